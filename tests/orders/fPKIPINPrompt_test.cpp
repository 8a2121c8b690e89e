// PIN entry, signing readiness and card linking with the user: what is shown and answered, and
// what reaches the host.
#include <gtest/gtest.h>

#include "broker/QBNet.h"
#include "orders/PkiFixture.h"
#include "orders/fPKIPINPrompt.h"
#include "orders/oPKIEncryptionEngine.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/WindowTimers.h"
#include "support/ui/UiTestSupport.h"

namespace zelt::test {
namespace {

// Runs VerifyPKIPIN and IsDigitalSignatureAvailable against a test token and a test host, with the
// user's part scripted beforehand. FPins holds what is typed into successive PIN dialogs and
// FAnswers the replies to message boxes, while FBoxes and FPinDialogs record what the user saw.
// PinEntry covers the PIN loop alone; Readiness builds on it for finding a card, matching it with
// the name the host holds, and linking. The script must be filled before the call, because the
// dialogs are answered while it runs. Boxes are compared as caption, colon and text, in the order
// shown.
const std::string WrongFirst = "Information: Invalid PIN Value Entered. You have 2 attempts left.";
const std::string WrongSecond =
    "Information: Invalid PIN Value Entered. You have one attempt left before the card is locked.";
const std::string Locked = "Error: Card is locked due to repeated invalid attempts.";

class PinEntry : public PkiTest {
protected:
    PinEntry() {
        FToken = std::make_shared<TTestToken>("1111", std::vector{FPki.Cert("physician")});
        FSource.Tokens.push_back(FToken);
        Configure("TEST TOKEN");
        // Made last, so that the token and the configured name are in place whenever the engine
        // first looks for them.
        FEngine = NewPKIEncryptionEngine(RPCBrokerV);
    }
    TTestTokenSource FSource;
    std::shared_ptr<TTestToken> FToken;
    IPKIEncryptionEnginePtr FEngine;
};

TEST_F(PinEntry, AWrongPinThenTheRightOne) {
    FPins = {"0000", "1111"};
    EXPECT_EQ(VerifyPKIPIN(FEngine), prOK);
    EXPECT_EQ(FBoxes, (std::vector<std::string>{WrongFirst}));
    EXPECT_EQ(FPinDialogs, 2);
}

// The count of wrong tries runs on from dialog to dialog: 0000 leaves two, 0001 leaves one, and
// 0002 locks the card. The lock ends the loop, so no fourth dialog comes.
TEST_F(PinEntry, ThreeWrongPinsEndLocked) {
    FPins = {"0000", "0001", "0002"};
    EXPECT_EQ(VerifyPKIPIN(FEngine), prLocked);
    EXPECT_EQ(FBoxes, (std::vector<std::string>{WrongFirst, WrongSecond, Locked}));
    EXPECT_EQ(FPinDialogs, 3);
}

TEST_F(PinEntry, CancelTellsOfLoggedAttemptsOnlyAfterAWrongPin) {
    FPins = {"<cancel>"};
    EXPECT_EQ(VerifyPKIPIN(FEngine), prCancel);
    EXPECT_TRUE(FBoxes.empty());
    // The first cancel added no box and used up no try, so the list checked below belongs to this
    // second call alone.
    FPins = {"0000", "<cancel>"};
    EXPECT_EQ(VerifyPKIPIN(FEngine), prCancel);
    EXPECT_EQ(FBoxes, (std::vector<std::string>{
                          WrongFirst, "Confirm: PKI PIN Entry Cancelled. Note: The invalid attempts are still logged "
                                      "on your card."}));
}

TEST_F(PinEntry, APulledCardIsAnErrorNotAWrongPin) {
    FToken->Gone = true;
    // The PIN is the right one, so the missing card is the one thing that can make the check fail.
    FPins = {"1111"};
    EXPECT_EQ(VerifyPKIPIN(FEngine), prError);
    EXPECT_TRUE(FBoxes.empty());
}

// The lock shows when a PIN is checked, not before: one dialog still appears, and even the right
// PIN then ends in prLocked.
TEST_F(PinEntry, ALockedCardEndsAtOnce) {
    FToken->State.Locked = true;
    FPins = {"1111"};
    EXPECT_EQ(VerifyPKIPIN(FEngine), prLocked);
    EXPECT_EQ(FBoxes, (std::vector<std::string>{Locked}));
    EXPECT_EQ(FPinDialogs, 1);
}

TEST_F(PinEntry, ACardAtItsFinalTryIsToldTrulyAndLocksOnTheNextWrongPin) {
    // Two wrong tries now lock the card. The first must therefore already warn of one attempt
    // left; a count kept by the dialog and started afresh would wrongly promise two.
    FToken->WrongUntilLocked = 2;
    FPins = {"0000", "0001"};
    EXPECT_EQ(VerifyPKIPIN(FEngine), prLocked);
    EXPECT_EQ(FBoxes, (std::vector<std::string>{WrongSecond, Locked}));
}

TEST_F(PinEntry, TheFieldIsEmptyAfterEveryCheck) {
    FPins = {"0000", "1111"};
    std::vector<std::string> shownWith;
    // This handler answers the dialogs itself and takes the PINs off the list, so two entries
    // serve exactly two showings.
    ui::TModalHandlerScope watch([&](ui::TCustomForm& form) {
        auto& prompt = dynamic_cast<TfrmPKIPINPrompt&>(form);
        shownWith.push_back(prompt.edtPINValue->Text());
        EXPECT_EQ(prompt.edtPINValue->PasswordChar(), U'*');
        EXPECT_EQ(prompt.Caption(), "PIV card PIN entry");
        prompt.edtPINValue->SetText(FPins.front());
        FPins.pop_front();
        return ui::mrOk;
    });
    EXPECT_EQ(VerifyPKIPIN(FEngine), prOK);
    // The second entry is the telling one: 0000 had been typed and refused, yet the field came up
    // empty.
    EXPECT_EQ(shownWith, (std::vector<std::string>{"", ""}));
}

TEST_F(PinEntry, Screenshot) {
    auto dialog = rtl::CreateUnique<TfrmPKIPINPrompt>(nullptr);
    dialog->edtPINValue->SetText("1234");
    EXPECT_TRUE(ui::test::SaveScreenshot(dialog.get(), "pki-pin-prompt.png"));
}

class Readiness : public PinEntry {
protected:
    // An empty name on the host means the account is not linked, so with a card in, these tests
    // reach the link question unless they set a name of their own.
    Readiness() { SetHostSAN(""); }
    std::string FMessage;
};

TEST_F(Readiness, RetryWaitsFourSecondsEachTimeUntilACardIsIn) {
    FSource.Tokens.clear();
    // With the name already matching the card, the link question stays away and the insert-card
    // box is the only one the handler has to answer.
    SetHostSAN(TestUserEmail);
    ui::TWindowTimerClock::SetManual(true);
    const std::int64_t start = ui::TWindowTimerClock::Now();
    std::vector<std::int64_t> askedAt;
    ui::TMessageBoxHandlerScope retry([&](const ui::TMessageBoxRequest& request) {
        EXPECT_EQ(request.Caption, "Card Reader Not Ready");
        EXPECT_EQ(request.Text, "Please insert your PIV card or press cancel to exit.");
        askedAt.push_back(ui::TWindowTimerClock::Now() - start);
        // The card goes in during the second box, yet the wait after Retry still runs in full
        // before the source is looked at again.
        if (askedAt.size() == 2) FSource.Tokens.push_back(FToken);   // inserted while the box shows
        return ui::mrRetry;
    });
    EXPECT_TRUE(IsDigitalSignatureAvailable(FEngine, FMessage, ""));
    EXPECT_EQ(FMessage, "OK");
    EXPECT_EQ(askedAt, (std::vector<std::int64_t>{0, 4000}));
    // Two retries at 4000 ms each: asked at 0, asked again at 4000, card found at 8000.
    EXPECT_EQ(ui::TWindowTimerClock::Now() - start, 8000);
    // The clock setting is static and not part of the fixture, so it is put back for the tests
    // that follow.
    ui::TWindowTimerClock::SetManual(false);
}

TEST_F(Readiness, CancelWithoutACardFails) {
    FSource.Tokens.clear();
    FAnswers = {ui::mrCancel};
    EXPECT_FALSE(IsDigitalSignatureAvailable(FEngine, FMessage, ""));
    EXPECT_EQ(FMessage, DLG_89802035);
}

TEST_F(Readiness, NoToLinkingStoresNothing) {
    FAnswers = {ui::mrNo};
    EXPECT_FALSE(IsDigitalSignatureAvailable(FEngine, FMessage, "\r\nnotice"));
    EXPECT_EQ(FMessage, DLG_89802048);
    EXPECT_EQ(HostSAN(), "");
    // An unchanged name could also come from a refused call, so this checks that the storing call
    // was never sent at all.
    for (const std::string& call : SentNames()) EXPECT_NE(call, "YKS PKI SET UPN");
}

TEST_F(Readiness, YesLinksOnlyAfterThePinAndShowsTheNotice) {
    FAnswers = {ui::mrYes};
    FPins = {"1111"};
    // The notice brings its own leading line break and one more is put before it, which gives the
    // blank line expected in the second box.
    EXPECT_TRUE(IsDigitalSignatureAvailable(FEngine, FMessage, "\r\nKeep your card with you."));
    EXPECT_EQ(HostSAN(), TestUserEmail);
    ASSERT_EQ(FBoxes.size(), 2u);
    EXPECT_EQ(FBoxes[0],
              "Link PIV Card: Your Ostrel account has not been linked to this PIV card.\r\nWould you like to link this "
              "PIV card now?");
    EXPECT_EQ(FBoxes[1],
              "Successfully Linked: Your PIV card (TALLIS,MAREN) has been successfully linked\r\nto your Ostrel "
              "account, which will allow you to digitally sign.\r\n\r\nKeep your card with you.");
}

// With an empty notice the extra line break is left out too; ends_with would fail on a trailing
// one.
TEST_F(Readiness, WithoutALinkMessageTheSuccessEndsAtTheSentence) {
    FAnswers = {ui::mrYes};
    FPins = {"1111"};
    EXPECT_TRUE(IsDigitalSignatureAvailable(FEngine, FMessage, ""));
    ASSERT_EQ(FBoxes.size(), 2u);
    EXPECT_TRUE(FBoxes[1].ends_with("which will allow you to digitally sign.")) << FBoxes[1];
}

TEST_F(Readiness, YesWithoutTheRightPinStoresNothing) {
    FAnswers = {ui::mrYes};
    FPins = {"<cancel>"};
    EXPECT_FALSE(IsDigitalSignatureAvailable(FEngine, FMessage, ""));
    // Cancelling the PIN after Yes gives the same message as answering No to the link question.
    EXPECT_EQ(FMessage, DLG_89802048);
    EXPECT_EQ(HostSAN(), "");
}

TEST_F(Readiness, ACardTheHostGaveAnotherAccountFailsWithTheLinkText) {
    // Written straight to the data store, the card's name is taken before the user says Yes. The
    // question and the PIN still pass, and the refusal comes from the host when the link is
    // stored.
    FHost.DataStore().Execute("INSERT INTO setting (name, value) VALUES ('upn 1210', ?1)", {TestUserEmail});
    FAnswers = {ui::mrYes};
    FPins = {"1111"};
    EXPECT_FALSE(IsDigitalSignatureAvailable(FEngine, FMessage, ""));
    EXPECT_EQ(FMessage,
              "TALLIS,MAREN\r\nOstrel was not able to link this PIV card to your account.\r\nOne possible cause is "
              "that your card is already linked to another Ostrel account.");
}

TEST_F(Readiness, AHostNameMatchingNoCertificateIsNoSanFromTheCard) {
    // A name that is present but matches no certificate is not treated as unlinked: the call fails
    // with its own message instead of offering to link.
    SetHostSAN("someone.else@kestrelvale.example");
    EXPECT_FALSE(IsDigitalSignatureAvailable(FEngine, FMessage, ""));
    EXPECT_EQ(FMessage, DLG_89802041);
}

}  // namespace
}  // namespace zelt::test
