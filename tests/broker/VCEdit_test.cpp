// The verify-code change rules and the "YKS CVC" exchange against a scripted host.
#include <gtest/gtest.h>

#include "BrokerFixture.h"
#include "broker/VCEdit.h"

namespace zelt::test {
namespace {

class VerifyCodeChange : public BrokerFixture {
protected:
    void SetUp() override {
        FBroker = NewBroker();
        FBroker->SetConnected(true);
        FEditor = std::make_unique<TVCEdit>(nullptr, FBroker.get());
    }
    std::unique_ptr<TRPCBroker> FBroker;
    std::unique_ptr<TVCEdit> FEditor;
};

TEST_F(VerifyCodeChange, MismatchedConfirmationsClearMoreFromTheFourthOn) {
    struct Step { bool clearNew; TVCEditResult::TFocus focus; const char* reason; };
    const Step steps[] = {
        {false, TVCEditResult::fcConfirmCode, "The confirmation code does not match.  Try again."},
        {false, TVCEditResult::fcConfirmCode, "The confirmation code does not match.  Try again."},
        {false, TVCEditResult::fcConfirmCode, "The confirmation code does not match.  Try again."},
        {true, TVCEditResult::fcNewCode, "The confirmation code does not match."},
        {true, TVCEditResult::fcNewCode, "The confirmation code does not match."},
    };
    int n = 0;
    for (const Step& step : steps) {
        ++n;
        TVCEditResult result = FEditor->Submit("OLD1234!", "NEW1234!", "NEW9999!");
        EXPECT_FALSE(result.Changed);
        EXPECT_EQ(result.ClearNewCode, step.clearNew) << "mismatch " << n;
        EXPECT_TRUE(result.ClearConfirmCode);
        EXPECT_EQ(result.Focus, step.focus) << "mismatch " << n;
        EXPECT_EQ(result.Message, std::string("Your VERIFY code was not changed.\r") + step.reason + "\r");
    }
    EXPECT_EQ(FHost.Count("YKS CVC"), 0);
}

TEST_F(VerifyCodeChange, ChangingTheNewCodeStartsTheCountAgain) {
    for (int i = 0; i < 3; ++i) FEditor->Submit("OLD1234!", "NEW1234!", "NEW9999!");
    FEditor->NewCodeChanged();
    TVCEditResult result = FEditor->Submit("OLD1234!", "NEW1234!", "NEW9999!");
    EXPECT_FALSE(result.ClearNewCode);
    EXPECT_EQ(FEditor->ConfirmFailCnt(), 1);
}

TEST_F(VerifyCodeChange, TheSameCodeIsRefusedWhateverItsCase) {
    for (const char* newCode : {"OLD1234!", "old1234!"}) {
        TVCEditResult result = FEditor->Submit("OLD1234!", newCode, newCode);
        EXPECT_FALSE(result.Changed) << newCode;
        EXPECT_EQ(result.Message,
                  "Your VERIFY code was not changed.\rThe new code is the same as the current one.\r");
        EXPECT_TRUE(result.ClearNewCode);
        EXPECT_EQ(result.Focus, TVCEditResult::fcNewCode);
    }
    EXPECT_EQ(FHost.Count("YKS CVC"), 0);
}

TEST_F(VerifyCodeChange, CodesGoInCapitalsEachScrambled) {
    TVCEditResult result = FEditor->Submit("old1234!", "new1234!", "NEW1234!");
    EXPECT_TRUE(result.Changed);
    EXPECT_EQ(result.Message, "Your VERIFY CODE has been changed");
    ASSERT_EQ(FHost.Seen().CVC.size(), 1u);
    EXPECT_EQ(FHost.Seen().CVC[0], (std::vector<std::string>{"OLD1234!", "NEW1234!", "NEW1234!"}));
}

TEST_F(VerifyCodeChange, TheHostsRefusalGivesItsReason) {
    struct Case { std::vector<std::string> reply; const char* reason; };
    const Case cases[] = {
        {{"1", "Code must hold a digit."}, "Code must hold a digit."},
        {{"1"}, ""},  // no reason line
        {{}, ""},
    };
    for (const Case& c : cases) {
        FHost.Script([&](THostScript& script) { script.CVCReply = c.reply; });
        TVCEditResult result = FEditor->Submit("OLD1234!", "NEW1234!", "NEW1234!");
        EXPECT_FALSE(result.Changed);
        EXPECT_EQ(result.Message, std::string("Your VERIFY code was not changed.\r") + c.reason + "\r");
        EXPECT_TRUE(result.ClearNewCode);
        EXPECT_TRUE(result.ClearConfirmCode);
        EXPECT_EQ(result.Focus, TVCEditResult::fcNewCode);
    }
}

TEST_F(VerifyCodeChange, HelpIsAskedOnceAndSaysWhatToEnter) {
    std::string first = FEditor->HelpText();
    EXPECT_EQ(first,
              "Enter your current verify code first.\r\nEnter a new verify code and then confirm "
              "it.\r\rCodes are 8 to 20 characters.");
    EXPECT_EQ(FEditor->HelpText(), first);
    EXPECT_EQ(FHost.Count("YKS AV HELP"), 1);

    TVCEdit known(nullptr, FBroker.get());
    SetSignonWindows({.ChangeVerifyCode = [](TVCEdit& editor) {
        EXPECT_TRUE(editor.OldVCSet());
        EXPECT_EQ(editor.OldVC(), "OLD1234!");
        EXPECT_EQ(editor.HelpText().rfind("Enter a new verify code", 0), 0u);
        return true;
    }});
    EXPECT_TRUE(known.ChangeVCKnowOldVC("OLD1234!"));
    EXPECT_FALSE(known.OldVCSet());  // unknown again afterwards
    EXPECT_EQ(known.OldVC(), "");
}

TEST_F(VerifyCodeChange, AWindowThatFailsFollowsTheBrokersErrorPolicy) {
    SetSignonWindows({.ChangeVerifyCode = [](TVCEdit&) -> bool {
        throw rtl::Exception("window could not be made");
    }});
    EXPECT_THROW(FEditor->ChangeVC(), rtl::Exception);
    EXPECT_EQ(FBroker->RPCBError(), "window could not be made");

    FBroker->SetShowErrorMsgs(semQuiet);
    EXPECT_FALSE(FEditor->ChangeVC());

    int failures = 0;
    FBroker->OnRPCBFailure = [&](TRPCBroker*) { ++failures; };
    EXPECT_FALSE(FEditor->ChangeVC());
    EXPECT_EQ(failures, 1);
}

}  // namespace
}  // namespace zelt::test
