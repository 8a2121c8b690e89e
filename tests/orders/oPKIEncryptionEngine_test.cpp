// The signing engine against SoftHSM2 tokens and the test PKI: card readiness, certificate
// selection and the card's link, the PIN check, signing, checking a signature, and linking.
#include <gtest/gtest.h>

#include <algorithm>

#include <openssl/objects.h>
#include <openssl/pkcs7.h>
#include <openssl/x509.h>

#include "broker/QBNet.h"
#include "orders/PkiFixture.h"
#include "orders/QvzMime.h"
#include "orders/oPKIEncryptionCertificate.h"
#include "orders/oPKIEncryptionEngine.h"
#include "platform/crypto/Message.h"
#include "platform/registry/Registry.h"

namespace zelt::test {
namespace {

std::string CodeOf(const std::function<void()>& Action) {
    try {
        Action();
    } catch (const EPKIEncryptionError& e) {
        return e.Message();
    }
    return "";
}

IPKIEncryptionDataDEAOrderPtr FilledOrder() {
    IPKIEncryptionDataDEAOrderPtr order = NewPKIEncryptionDataDEAOrder();
    order->setDEANumber("BT0123453");
    order->setDirections("GIVE 5MG BY MOUTH EVERY 6 HOURS AS NEEDED FOR PAIN");
    order->setDrugName("OXYCODONE TAB 5MG");
    order->setIssuanceDate("12/31/2026");
    order->setOrderNumber("5003");
    order->setPatientName("JESSUP,WILHELMINA");
    order->setProviderName("TALLIS,MAREN");
    order->setQuantity("20");
    order->setIsDEASig(true);
    return order;
}

class StoredSignature : public IPKIEncryptionSignature {
public:
    StoredSignature(std::string Text, std::string Signature) : FText(std::move(Text)), FSignature(std::move(Signature)) {}
    std::string getSignedText() const override { return FText; }
    std::string getSignatureID() const override { return ""; }
    std::string getSignature() const override { return FSignature; }

private:
    std::string FText, FSignature;
};

using EngineTest = PkiTest;

TEST_F(EngineTest, ReadinessWithAnEmptyAndAFilledSlot) {
    Configure("NO CARD HERE");
    EXPECT_FALSE(NewPKIEncryptionEngine(RPCBrokerV)->getIsCardReaderReady());
    MakeCard("READY", {"physician"});
    Configure("READY");
    EXPECT_TRUE(NewPKIEncryptionEngine(RPCBrokerV)->getIsCardReaderReady());
}

TEST_F(EngineTest, AModuleThatCannotLoadIsTheReaderContextFailure) {
    Configure("ANY");
    rtl::TRegistry registry(rtl::HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(registry.OpenKey(PKI_ENGINE_KEY, false));
    registry.WriteString("CSPName", FPki.Folder() + "/no-such-module.so");
    registry.CloseKey();
    IPKIEncryptionEnginePtr engine = NewPKIEncryptionEngine(RPCBrokerV);
    EXPECT_EQ(CodeOf([&] { engine->getIsCardReaderReady(); }), DLG_89802034);
}

TEST_F(EngineTest, SelectsTheUsersCertificateByTheHostsNameOrTheSurname) {
    struct TCase {
        const char* Label;
        std::vector<std::string> Certs;
        std::string HostSAN;
        std::string UserName;
        TPKISANLink Want;
    };
    const std::string upper = "MAREN.TALLIS@KESTRELVALE.EXAMPLE";
    const TCase cases[] = {
        {"CASE-A", {"physician"}, upper, "TALLIS,MAREN", slOK},   // letter case does not matter
        {"CASE-B", {"nonrep"}, TestUserEmail, "TALLIS,MAREN", slNoCertFound},
        {"CASE-C", {"nonrep", "physician"}, TestUserEmail, "TALLIS,MAREN", slOK},
        {"CASE-D", {"physician"}, "", "TALLIS,MAREN", slBlankOstrel},
        {"CASE-E", {"givenname"}, "", "TALLIS,MAREN", slNoCertFound},   // ends in no digit
        {"CASE-F", {"smithson"}, "", "SMITH,JOHN", slNoCertFound},      // SMITH is no part of SMITHSON
        {"CASE-G", {"smithson"}, "", "SMITHSON,JANE", slBlankOstrel},
        {"CASE-H", {"physician"}, "someone.else@kestrelvale.example", "TALLIS,MAREN", slNoCertFound},
        {"CASE-I", {"revoked", "expired", "untrusted", "nokeyusage"}, TestUserEmail, "TALLIS,MAREN", slNoCertFound},
        {"CASE-J", {"tallis-paren"}, "", "TALLIS,MAREN", slNoCertFound},   // chosen, but names no e-mail
        {"CASE-K", {"physician"}, "", "TALLIS", slNoCertFound},            // no comma, no surname
    };
    const std::string signedOn = RPCBrokerV->User().Name;
    for (const TCase& c : cases) {
        MakeCard(c.Label, c.Certs);
        Configure(c.Label);
        SetHostSAN(c.HostSAN);
        RPCBrokerV->User().Name = c.UserName;
        IPKIEncryptionEnginePtr engine = NewPKIEncryptionEngine(RPCBrokerV);
        EXPECT_EQ(engine->getSANLink(), c.Want) << c.Label;
    }
    RPCBrokerV->User().Name = signedOn;
}

TEST_F(EngineTest, CardNameIsTheChosenCertificatesEmailName) {
    MakeCard("SAN", {"physician"});
    MakeCard("NO-EMAIL", {"tallis-paren"});
    Configure("NO-EMAIL");
    SetHostSAN("");
    EXPECT_EQ(NewPKIEncryptionEngine(RPCBrokerV)->getSANFromCard(), "");   // chosen, but it names none
    Configure("SAN");
    IPKIEncryptionEnginePtr engine = NewPKIEncryptionEngine(RPCBrokerV);
    SetHostSAN(TestUserEmail);
    EXPECT_EQ(engine->getSANFromCard(), TestUserEmail);
    SetHostSAN("nobody@kestrelvale.example");
    EXPECT_EQ(CodeOf([&] { engine->getSANFromCard(); }), DLG_89802004);
}

TEST_F(EngineTest, SignedMessageHoldsTheDigestAndVerifiesAgainstTheCa) {
    MakeCard("SIGNING", {"physician"});
    SetHostSAN(TestUserEmail);
    struct TCase {
        const char* Algorithm;
        int DigestNid;
    };
    for (const TCase& c : {TCase{"SHA1RSA", NID_sha1}, TCase{"SHA256RSA", NID_sha256}}) {
        Configure("SIGNING", c.Algorithm);
        IPKIEncryptionEnginePtr engine = NewPKIEncryptionEngine(RPCBrokerV);
        auto ex = std::dynamic_pointer_cast<IPKIEncryptionEngineEx>(engine);
        ASSERT_NE(ex, nullptr);
        std::string message;
        ASSERT_TRUE(ex->getIsValidPIN("123456", message)) << message;
        EXPECT_EQ(message, "PIN Verified");
        IPKIEncryptionDataDEAOrderPtr order = FilledOrder();
        engine->SignData(order);
        EXPECT_EQ(order->getHashValue().size(), 32u);
        EXPECT_EQ(order->getHashText(), MimeEncodeString(order->getHashValue()));
        EXPECT_EQ(order->getHashHex().size(), 64u);
        EXPECT_GT(order->getDateTimeSigned(), 0);
        const std::string der = MimeDecodeString(order->getSignature());
        const crypto::TSignedMessage decoded = crypto::TSignedMessage::Decode(crypto::TBytes(der.begin(), der.end()));
        EXPECT_EQ(std::string(decoded.Content().begin(), decoded.Content().end()), order->getHashValue());
        const unsigned char* p = reinterpret_cast<const unsigned char*>(der.data());
        PKCS7* p7 = d2i_PKCS7(nullptr, &p, static_cast<long>(der.size()));
        ASSERT_NE(p7, nullptr);
        PKCS7_SIGNER_INFO* si = sk_PKCS7_SIGNER_INFO_value(PKCS7_get_signer_info(p7), 0);
        EXPECT_EQ(OBJ_obj2nid(si->digest_alg->algorithm), c.DigestNid) << c.Algorithm;
        X509_STORE* store = X509_STORE_new();
        X509_STORE_load_file(store, FPki.CaFile().c_str());
        const std::string hash = order->getHashValue();
        BIO* content = BIO_new_mem_buf(hash.data(), static_cast<int>(hash.size()));
        EXPECT_EQ(PKCS7_verify(p7, nullptr, store, content, nullptr, PKCS7_BINARY), 1) << c.Algorithm;
        BIO_free(content);
        X509_STORE_free(store);
        PKCS7_free(p7);

        // the stored signature checks out; another text or a changed message does not
        EXPECT_EQ(CodeOf([&] {
                      engine->ValidateSignature(std::make_shared<StoredSignature>(order->getBuffer(), order->getSignature()));
                  }),
                  "");
        EXPECT_EQ(CodeOf([&] {
                      engine->ValidateSignature(
                          std::make_shared<StoredSignature>(order->getBuffer() + "X", order->getSignature()));
                  }),
                  DLG_89802016);
        std::string tampered = der;
        tampered[tampered.size() - 10] ^= 0x01;   // inside the RSA signature value
        const std::string result = CodeOf([&] {
            engine->ValidateSignature(std::make_shared<StoredSignature>(order->getBuffer(), MimeEncodeString(tampered)));
        });
        EXPECT_EQ(result.rfind("89802010^", 0), 0u) << result;
        EXPECT_EQ(CodeOf([&] {
                      engine->ValidateSignature(std::make_shared<StoredSignature>(order->getBuffer(), "bm90IGEgbWVzc2FnZQ=="));
                  }),
                  DLG_89802015);
    }
}

TEST_F(EngineTest, SigningNeedsAnAcceptedPinAndTheHostsCardName) {
    MakeCard("NEEDS", {"physician"});
    Configure("NEEDS");
    SetHostSAN(TestUserEmail);
    IPKIEncryptionEnginePtr engine = NewPKIEncryptionEngine(RPCBrokerV);
    auto ex = std::dynamic_pointer_cast<IPKIEncryptionEngineEx>(engine);
    EXPECT_EQ(CodeOf([&] { engine->SignData(FilledOrder()); }), DLG_89802014);
    std::string message;
    EXPECT_FALSE(ex->getIsValidPIN("000000", message));
    EXPECT_EQ(ex->getLastPINCheck(), pcIncorrect);
    EXPECT_EQ(message.rfind("89802010^Error reported by the Crypto API:  x      A0: ", 0), 0u) << message;
    EXPECT_EQ(CodeOf([&] { engine->SignData(FilledOrder()); }), DLG_89802014);
    ASSERT_TRUE(ex->getIsValidPIN("123456", message));
    IPKIEncryptionDataDEAOrderPtr noDea = FilledOrder();
    noDea->setDEANumber("");
    EXPECT_EQ(CodeOf([&] { engine->SignData(noDea); }), DLG_89802001);
    SetHostSAN("");
    EXPECT_EQ(CodeOf([&] { engine->SignData(FilledOrder()); }), DLG_89802048);
    engine->ClearPIN();
    SetHostSAN(TestUserEmail);
    EXPECT_EQ(CodeOf([&] { engine->SignData(FilledOrder()); }), DLG_89802014);
}

TEST_F(EngineTest, PinIsCheckedAgainBeforeSigningAndAPulledCardStopsIt) {
    TTestTokenSource source;
    source.Tokens.push_back(std::make_shared<TTestToken>("1111", std::vector{FPki.Cert("physician")}));
    Configure("TEST TOKEN");
    SetHostSAN(TestUserEmail);
    IPKIEncryptionEnginePtr engine = NewPKIEncryptionEngine(RPCBrokerV);
    auto ex = std::dynamic_pointer_cast<IPKIEncryptionEngineEx>(engine);
    std::string message;
    ASSERT_TRUE(ex->getIsValidPIN("1111", message));
    const int loginsBefore = source.Tokens[0]->Logins;
    engine->SignData(FilledOrder());
    EXPECT_GT(source.Tokens[0]->Logins, loginsBefore);   // the PIN was checked with the card again
    source.Tokens.clear();                                // the card is pulled
    EXPECT_EQ(CodeOf([&] { engine->SignData(FilledOrder()); }), DLG_89802035);
    EXPECT_EQ(CodeOf([&] { ex->getIsValidPIN("1111", message); }), DLG_89802035);
}

TEST_F(EngineTest, PinCheckTellsLockedAndFinalTryCards) {
    TTestTokenSource source;
    auto token = std::make_shared<TTestToken>("1111", std::vector{FPki.Cert("physician")});
    source.Tokens.push_back(token);
    Configure("TEST TOKEN");
    auto ex = std::dynamic_pointer_cast<IPKIEncryptionEngineEx>(NewPKIEncryptionEngine(RPCBrokerV));
    std::string message;
    token->WrongUntilLocked = 2;
    EXPECT_FALSE(ex->getIsValidPIN("2222", message));
    EXPECT_EQ(ex->getLastPINCheck(), pcIncorrect);
    EXPECT_TRUE(ex->getPINFinalTry());
    EXPECT_FALSE(ex->getIsValidPIN("2222", message));
    EXPECT_EQ(ex->getLastPINCheck(), pcLocked);
    EXPECT_FALSE(ex->getIsValidPIN("1111", message));   // even the right PIN, once locked
    EXPECT_EQ(ex->getLastPINCheck(), pcLocked);
}

TEST_F(EngineTest, LinkingNeedsThePinOfTheCardItLinks) {
    MakeCard("LINK", {"physician"});
    Configure("LINK");
    SetHostSAN("");
    IPKIEncryptionEnginePtr engine = NewPKIEncryptionEngine(RPCBrokerV);
    EXPECT_EQ(CodeOf([&] { engine->LinkSANtoOstrel(); }), DLG_89802014);
    EXPECT_EQ(HostSAN(), "");
    std::string message;
    ASSERT_TRUE(std::dynamic_pointer_cast<IPKIEncryptionEngineEx>(engine)->getIsValidPIN("123456", message));
    engine->LinkSANtoOstrel();
    EXPECT_EQ(HostSAN(), TestUserEmail);
    EXPECT_EQ(engine->getSANLink(), slOK);
}

TEST_F(EngineTest, ACardLinkedToAnotherAccountIsNotLinkedAgain) {
    MakeCard("TAKEN", {"physician"});
    Configure("TAKEN");
    SetHostSAN("");
    FHost.DataStore().Execute("INSERT INTO setting (name, value) VALUES ('upn 1210', ?1)", {TestUserEmail});
    IPKIEncryptionEnginePtr engine = NewPKIEncryptionEngine(RPCBrokerV);
    std::string message;
    ASSERT_TRUE(std::dynamic_pointer_cast<IPKIEncryptionEngineEx>(engine)->getIsValidPIN("123456", message));
    EXPECT_EQ(CodeOf([&] { engine->LinkSANtoOstrel(); }), DLG_89802049);
    EXPECT_EQ(HostSAN(), "");
}

TEST_F(EngineTest, LogListenerHearsTheStepsButNeverThePin) {
    MakeCard("LOGGED", {"physician"});
    Configure("LOGGED");
    SetHostSAN(TestUserEmail);
    IPKIEncryptionEnginePtr engine = NewPKIEncryptionEngine(RPCBrokerV);
    std::vector<std::string> lines;
    engine->setOnLogEvent([&](const std::string& line) { lines.push_back(line); });
    std::string message;
    ASSERT_TRUE(std::dynamic_pointer_cast<IPKIEncryptionEngineEx>(engine)->getIsValidPIN("123456", message));
    engine->SignData(FilledOrder());
    engine->setOnLogEvent(nullptr);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "TPKIEncryptionEngine logging started");
    EXPECT_EQ(lines[1], "TPKIEncryptionEngine version: 1.0.0.1");
    EXPECT_EQ(lines.back(), "TPKIEncryptionEngine logging stopped");
    for (const char* step : {"PIN Verified", "Certificate Chain Check OK", "OCSP - PASS",
                             "We have hashed the data successfully"})
        EXPECT_NE(std::find(lines.begin(), lines.end(), step), lines.end()) << step;
    for (const std::string& line : lines) EXPECT_EQ(line.find("123456"), std::string::npos) << line;
}

TEST_F(EngineTest, CertificateListHasASummaryOfEach) {
    MakeCard("LIST", {"physician", "nonrep"});
    Configure("LIST");
    IPKIEncryptionEnginePtr engine = NewPKIEncryptionEngine(RPCBrokerV);
    rtl::TStringList list;
    engine->GetCertificates(&list);
    ASSERT_EQ(list.Count(), 2);
    for (int i = 0; i < list.Count(); ++i) {
        // in the token's object order, which the module decides
        std::unique_ptr<TPKIEncryptionCertificate> summary(dynamic_cast<TPKIEncryptionCertificate*>(list.Objects(i)));
        ASSERT_NE(summary, nullptr);
        EXPECT_EQ(summary->CertFriendlyName(), list[i]);
        EXPECT_TRUE(summary->CertDigitalSignatureKeyUsage());
        EXPECT_EQ(summary->CertNonRepudiationKeyUsage(), list[i] == "TALLIS.MAREN.1201000001") << list[i];
        EXPECT_TRUE(summary->CertTrustNoError());
        EXPECT_EQ(summary->CertChainSize(), 2);
    }
}

}  // namespace
}  // namespace zelt::test
