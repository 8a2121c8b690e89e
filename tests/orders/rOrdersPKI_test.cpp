// The orders' signing calls and the host behind them: the switches, the drug schedule, storing a
// signature, the host's refusals, and whole signing runs against the demo store.
#include <gtest/gtest.h>

#include "broker/MFunStr.h"
#include "broker/QBNet.h"
#include "orders/PkiFixture.h"
#include "orders/QvzMime.h"
#include "orders/oPKIEncryption.h"
#include "orders/rOrders.h"
#include "platform/crypto/Crypto.h"
#include "platform/net/CodePage.h"

namespace zelt::test {
namespace {

using OrdersPKI = PkiTest;

// The host's reason follows this prefix directly, so the tests search for both as one string.
const std::string StoreFailed = "Storage of Digital Signature FAILED: ";

// Neither switch is kept by the client: after a change in the store the next call gives the new
// value, with no reset between. GetPKIUse follows the user's smart_card field, GetPKISite the site
// setting.
TEST_F(OrdersPKI, SwitchesAndScheduleComeFromTheHost) {
    EXPECT_TRUE(GetPKISite());
    EXPECT_TRUE(GetPKIUse());
    EXPECT_EQ(GetDrugSchedule("5003;1"), "2");
    EXPECT_EQ(GetDrugSchedule("5451;1"), "4");
    EXPECT_EQ(GetDrugSchedule("5001;1"), "");   // not a controlled substance
    FHost.DataStore().Execute("UPDATE prescriber_dea SET smart_card = 0 WHERE user_ien = 1201");
    EXPECT_FALSE(GetPKIUse());
    FHost.DataStore().Execute("UPDATE setting SET value = '0' WHERE name = 'pki site'");
    EXPECT_FALSE(GetPKISite());
}

TEST_F(OrdersPKI, ALongSignatureGoesIn240CharacterLines) {
    FHost.On("QBWOR1 SIG", [](const devserver::Request&) { return devserver::Reply::Text("1"); });
    const std::string signature = std::string(240, 'A') + "B";
    std::string error;
    // Drops the calls recorded during set-up, so that the count of one below speaks for
    // StoreDigitalSig alone.
    ForgetSent();
    StoreDigitalSig("5003;1", "HASH=", 1201, signature, "", "100013", error);
    EXPECT_EQ(error, "");
    ASSERT_EQ(Sent().size(), 1u);
    // The 241 is the length of the whole signature, not of a line, and the host checks it against
    // what arrives. The 100 is not among the arguments passed above; StoreDigitalSig adds it.
    EXPECT_EQ(Sent()[0], "QBWOR1 SIG(5003;1,HASH=,241,100,1201,{1=" + std::string(240, 'A') + ";2=B},,100013)");
    EXPECT_TRUE(FBoxes.empty());
}

// StoreDigitalSig reports failure in two ways at once: Error becomes "1" and a message box shows
// the reason. A reply with no lines at all counts as a failure with a reason of its own, so
// silence never passes for a stored signature.
TEST_F(OrdersPKI, ARefusalOrNoAnswerIsNotAStoredSignature) {
    struct TCase {
        std::vector<std::string> Reply;
        // A null Reason marks the case that must succeed without a message box.
        const char* Reason;
        const char* Error;
    };
    const TCase cases[] = {
        {{"1"}, nullptr, ""},
        {{"-1^The order is not this patient's."}, "The order is not this patient's.", "1"},
        {{}, "no answer from the host", "1"},
    };
    for (const TCase& c : cases) {
        FHost.On("QBWOR1 SIG", [reply = c.Reply](const devserver::Request&) { return devserver::Reply::Lines(reply); });
        // Boxes of the previous case would otherwise be counted in this one.
        FBoxes.clear();
        std::string error;
        StoreDigitalSig("5003;1", "HASH=", 1201, "SIG", "", "100013", error);
        EXPECT_EQ(error, c.Error);
        if (!c.Reason) {
            EXPECT_TRUE(FBoxes.empty());
            continue;
        }
        ASSERT_EQ(FBoxes.size(), 1u);
        EXPECT_NE(FBoxes[0].find(StoreFailed + c.Reason + "\r\n\r\nThis error will prevent this order from being sent"),
                  std::string::npos)
            << FBoxes[0];
        EXPECT_NE(FBoxes[0].find("needs to be reported through the proper channels."), std::string::npos);
    }
}

// Makes ready what a successful run needs: a physician's card with its PIN, the client configured
// for that card, and the host account holding the same address. A test then queues its PIN entries
// in FPins and chooses orders and patient.
class SigningRun : public PkiTest {
protected:
    SigningRun() {
        MakeCard("RUN", {"physician"}, "123456");
        Configure("RUN");
        SetHostSAN(TestUserEmail);
    }
    int StoredSignatures() {
        // QueryValue returns an optional; the "0" gives stoi digits to read when there is no
        // value.
        return std::stoi(FHost.DataStore().QueryValue("SELECT COUNT(*) FROM order_signature").value_or("0"));
    }
};

TEST_F(SigningRun, SignsAndStoresEachControlledSubstanceOrder) {
    FPins = {"123456"};
    // FPins holds a single entry for two orders, so the run must reuse the first PIN instead of
    // asking again.
    const TPKISigningRun run = SignControlledSubstanceOrders({"5003;1", "5451;1"}, "100013", 1201);
    EXPECT_EQ(run.FailureText, "");
    EXPECT_EQ(run.PINResult, prOK);
    EXPECT_EQ(run.StoredOrderIDs, (std::vector<std::string>{"5003;1", "5451;1"}));
    EXPECT_EQ(StoredSignatures(), 2);
    EXPECT_EQ(FPinDialogs, 1);   // one PIN for the run
}

TEST_F(SigningRun, AnotherPatientsDataNeverStores) {
    FPins = {"123456"};
    // order 5003 is JESSUP's: signed with GALLOWAY's record the host's own text differs
    const TPKISigningRun run = SignControlledSubstanceOrders({"5003;1"}, "100010", 1201);
    EXPECT_TRUE(run.StoredOrderIDs.empty());
    EXPECT_EQ(StoredSignatures(), 0);
    ASSERT_EQ(FBoxes.size(), 1u);
    EXPECT_NE(FBoxes[0].find(StoreFailed + "The order is not this patient's."), std::string::npos) << FBoxes[0];
}

TEST_F(SigningRun, AnOrderWithoutDrugDataEndsTheRun) {
    FPins = {"123456"};
    // Order 5001 is no controlled substance and has no components to sign. It stands first on
    // purpose: 5003 could be signed on its own, yet it stays unstored because the failure ends the
    // whole run.
    const TPKISigningRun run = SignControlledSubstanceOrders({"5001;1", "5003;1"}, "100013", 1201);
    EXPECT_EQ(run.FailureText,
              "PKI error encountered during digital signing of data: Error loading DEA Order Components from Ostrel");
    EXPECT_TRUE(run.StoredOrderIDs.empty());
}

TEST_F(SigningRun, CancelledPinSignsNothing) {
    // This entry makes the PIN dialog end as cancelled instead of supplying a PIN.
    FPins = {"<cancel>"};
    const TPKISigningRun run = SignControlledSubstanceOrders({"5003;1"}, "100013", 1201);
    EXPECT_EQ(run.PINResult, prCancel);
    EXPECT_EQ(run.FailureText, "You have cancelled the digital signing process.");
    EXPECT_TRUE(run.StoredOrderIDs.empty());
    EXPECT_EQ(StoredSignatures(), 0);
}

// The empty text for prOK matters as much as the messages, since a run with empty FailureText
// counts as one without failure. No fixture is needed because PINFailureText works from its
// argument alone.
TEST(SigningTexts, EachPinOutcomeSaysWhatTheUserMustRead) {
    struct Case {
        TPKIPINResult Result;
        const char* Want;
    };
    const Case cases[] = {
        {prOK, ""},
        {prCancel, "You have cancelled the digital signing process."},
        {prLocked, "Your card has been locked and you cannot continue the digital signing process."},
        {prError, "There was a problem getting your PIN and the digital signing process has been stopped."},
    };
    for (const Case& c : cases) EXPECT_EQ(PINFailureText(c.Result), c.Want) << PKI_PIN_RESULT[c.Result];
}

TEST_F(OrdersPKI, HostRefusesWhatIsNotItsOwnUnsignedControlledOrder) {
    // Calls the host directly, past the client's signing code, so that parameters the client would
    // not send can be tried. The length 4 fits the single four-character line, which keeps the
    // completeness check out of these cases.
    auto store = [&](const std::string& id, const std::string& hash, const std::string& dfn) {
        rtl::TStringList lines;
        lines.Add("QUJD");
        return sCallV("QBWOR1 SIG", {id, hash, 4, "100", 1201, &lines, "", dfn});
    };
    EXPECT_EQ(store("5003;1", "x", "100010"), "-1^The order is not this patient's.");
    EXPECT_EQ(store("5001;1", "x", "100013"), "-1^The order is not for a controlled substance.");
    FHost.DataStore().Execute("UPDATE order_entry SET status = 'ACTIVE' WHERE ien = 5451");
    EXPECT_EQ(store("5451;1", "x", "100013"), "-1^The order is not waiting for a signature.");
    // The other cases send "x", which matches no hash either, yet they get their own refusals. The
    // host thus checks patient, drug, status, action and DEA number before it compares the hash.
    EXPECT_EQ(store("5003;1", "bm90IHRoZSBoYXNo", "100013"), "-1^The hash does not match this order and patient.");
    EXPECT_EQ(store("5003;2", "x", "100013"), "-1^The order action is not the one waiting.");
    FHost.DataStore().Execute("UPDATE prescriber_dea SET dea_number = '' WHERE user_ien = 1201");
    EXPECT_EQ(store("5003;1", "x", "100013"), "-1^The prescriber has no DEA number.");
}

TEST_F(OrdersPKI, HostRefusesASignatureThatIsNotOverItsHash) {
    // the right hash of the host's own text, with a signature that is no signed message
    rtl::TStringList info;
    tCallV(&info, "QBDEA HASHINFO", {"100013", "1201"});
    // Returns what follows "key:" on the first line that starts with it, or an empty string when
    // no line does. The extra 1 in substr skips the colon.
    auto value = [&](const rtl::TStrings& lines, const std::string& key) {
        for (int i = 0; i < lines.Count(); ++i)
            if (lines[i].rfind(key + ":", 0) == 0) return lines[i].substr(key.size() + 1);
        return std::string();
    };
    rtl::TStringList order;
    tCallV(&order, "QBDEA ORDHINFO", {"5003"});
    // The fields are joined in this fixed order without separators, and the order number stands
    // between the issuance date and the patient's address. The host builds the same text itself,
    // so a changed order or a dropped field would end in the hash refusal and never reach the
    // signature check.
    const std::string text = value(info, "DeaNumber") + value(order, "Directions") + value(order, "DrugName") +
                             value(info, "IssuanceDate") + "5003" + value(info, "PatientAddress") +
                             value(info, "PatientName") + value(info, "ProviderAddress") +
                             value(info, "ProviderName") + value(order, "Quantity");
    // The text is hashed as Windows-1252 bytes, so a character outside ASCII would give another
    // digest if it were left in UTF-8. What is then encoded is the raw digest, not its hexadecimal
    // form.
    const crypto::TBytes digest = crypto::Sha256(rtl::Utf8ToWindows1252(text));
    const std::string hash = MimeEncodeString(std::string(digest.begin(), digest.end()));
    rtl::TStringList lines;
    lines.Add("QUJD");
    // The hash is right this time, so the host goes on to the signature and refuses that. The next
    // two calls change one parameter each: a length of 9 for four characters sent, and a user
    // other than the one signed on.
    EXPECT_EQ(sCallV("QBWOR1 SIG", {"5003;1", hash, 4, "100", 1201, &lines, "", "100013"}),
              "-1^The signature does not hold: the signature is not a signed message.");
    EXPECT_EQ(sCallV("QBWOR1 SIG", {"5003;1", hash, 9, "100", 1201, &lines, "", "100013"}),
              "-1^The signature is not complete.");
    EXPECT_EQ(sCallV("QBWOR1 SIG", {"5003;1", hash, 4, "100", 1210, &lines, "", "100013"}),
              "-1^Only the signed-on user may store his own signature.");
}

TEST_F(OrdersPKI, HostKeepsOneAccountPerCard) {
    FHost.DataStore().Execute("INSERT INTO setting (name, value) VALUES ('upn 1210', 'card@kestrelvale.example')");
    // The address is already held by user 1210 in lower case, so the refusal shows that case is
    // ignored. Piece 1 alone is compared, leaving the text after the "^" open.
    EXPECT_EQ(MFunStr::Piece(sCallV("YKS PKI SET UPN", {"CARD@kestrelvale.example"}), "^", 1), "0");
    // The refused call must not have stored anything for this user.
    EXPECT_EQ(HostSAN(), "");
    EXPECT_EQ(sCallV("YKS PKI SET UPN", {"mine@kestrelvale.example"}), "1");
    EXPECT_EQ(HostSAN(), "mine@kestrelvale.example");
    EXPECT_EQ(sCallV("YKS PKI GET UPN", {}), "mine@kestrelvale.example");
    EXPECT_EQ(sCallV("QBDEA LNKMSG", {}), "Your card now signs controlled-substance orders at this site.");
}

}  // namespace
}  // namespace zelt::test
