// The crypto layer: certificate names and usage, tokens and their log-in, signed messages, the
// chain's status bits and the responder, against the run's own test PKI.
#include <gtest/gtest.h>

#include <algorithm>

#include <openssl/pkcs7.h>
#include <openssl/x509.h>

#include "platform/crypto/Message.h"
#include "platform/crypto/TestPki.h"

namespace zelt::test {
namespace {

using crypto::TCertificate;

// Checks the crypto layer against certificates, a revocation list, a responder and software tokens
// that the shared test PKI provides. Certificates are picked by profile name, and each profile
// differs in what its test looks at, such as key usage, end date or a revocation entry. Chain and
// responder tests vary the trust settings they pass in. Token tests create a token, add
// certificates, open it through the module and then log in or sign. The PKI lives for the whole
// run, so each of these tests uses a token label of its own.
TEST(CryptoCertificate, ReadsNamesUsageAndValidity) {
    TTestPki& pki = TTestPki::Get();
    struct TCase {
        const char* Cert;
        const char* Display;
        const char* Email;
        int Usage;
        int Validity;
    };
    // 0xC0 is digitalSignature (0x80) plus nonRepudiation (0x40). The "nonrep" profile is issued
    // with digitalSignature alone, hence 0x80. Validity is 0 inside the period and 1 after its
    // end: "expired" ran out a day before the PKI was made. "tallis-paren" has no alternative
    // name, so its e-mail is empty.
    const TCase cases[] = {
        {"physician", "TALLIS.MAREN.1201000001", TestUserEmail, 0xC0, 0},
        {"nonrep", "TALLIS.MAREN.1201000002", TestUserEmail, 0x80, 0},
        {"nokeyusage", "TALLIS.MAREN.1201000003", TestUserEmail, 0, 0},   // not OpenSSL's all bits
        {"expired", "TALLIS.MAREN.1201000005", TestUserEmail, 0xC0, 1},
        {"tallis-paren", "TALLIS MAREN (AFFILIATE)", "", 0xC0, 0},
    };
    for (const TCase& c : cases) {
        const TCertificate& cert = pki.Cert(c.Cert);
        EXPECT_EQ(cert.DisplayName(), c.Display) << c.Cert;
        EXPECT_EQ(cert.EmailName(), c.Email) << c.Cert;
        EXPECT_EQ(cert.KeyUsageByte(), c.Usage) << c.Cert;
        EXPECT_EQ(cert.TimeValidity(), c.Validity) << c.Cert;
    }
}

// The expected text depends on the order of the PKI's profiles: serials count up from 101, and
// "physician" is the first. A profile put before it would change this value.
TEST(CryptoCertificate, SerialReadsFromTheLastByte) {
    // serial 101 is one byte, 0x65
    EXPECT_EQ(TTestPki::Get().Cert("physician").SerialText(), "65");
    // A certificate rebuilt from its own encoding must read the same.
    const TCertificate again = TCertificate::FromDer(TTestPki::Get().Cert("physician").Der());
    EXPECT_EQ(again.DisplayName(), "TALLIS.MAREN.1201000001");
}

TEST(CryptoChain, StatusBitsAsTheStoreWouldGiveThem) {
    TTestPki& pki = TTestPki::Get();
    crypto::TTrustSettings otherAnchors = pki.Trust();
    // Names a file that does not exist in the PKI's folder. Missing anchors must throw, not count
    // as an untrusted chain.
    otherAnchors.TrustAnchors = pki.Folder() + "/none.pem";
    struct TCase {
        const char* Cert;
        bool WithCrl;
        unsigned Want;
    };
    // The bits add up: an expired certificate checked without a list reports both conditions, 0x01
    // and 0x40.
    const TCase cases[] = {
        {"physician", true, 0},
        {"revoked", true, crypto::TrustIsRevoked},
        {"expired", true, crypto::TrustIsNotTimeValid},
        {"physician", false, crypto::TrustRevocationStatusUnknown},   // no list at all
        {"expired", false, crypto::TrustIsNotTimeValid | crypto::TrustRevocationStatusUnknown},   // 0x41
    };
    for (const TCase& c : cases) {
        const crypto::TChainResult chain = crypto::BuildChain(pki.Cert(c.Cert), pki.Trust(c.WithCrl));
        EXPECT_EQ(chain.ErrorStatus, c.Want) << c.Cert << (c.WithCrl ? " with" : " without") << " the list";
    }
    const crypto::TChainResult good = crypto::BuildChain(pki.Cert("physician"), pki.Trust());
    // Two certificates, the physician's own and the CA that issued it, in a single chain.
    EXPECT_EQ(good.ChainSize, 2);
    EXPECT_EQ(good.ChainCount, 1);
    EXPECT_FALSE(good.Issuer.Empty());
    EXPECT_TRUE(good.InfoStatus & crypto::TrustHasKeyMatchIssuer);

    // Signed by the second CA, which is in no anchor file, so the chain cannot be completed. Only
    // the one bit is tested, as others may be set along with it.
    const crypto::TChainResult foreign = crypto::BuildChain(pki.Cert("untrusted"), pki.Trust());
    EXPECT_TRUE(foreign.ErrorStatus & crypto::TrustIsPartialChain) << foreign.ErrorStatus;
    EXPECT_THROW(crypto::BuildChain(pki.Cert("physician"), otherAnchors), crypto::ECryptoError);
}

TEST(CryptoChain, ListsComeFromDistributionPointsOverHttp) {
    TTestPki& pki = TTestPki::Get();
    // Trust(false) names no list file, so a status of 0 means the list was fetched from the
    // address inside the certificate, where the PKI's own list server answers.
    EXPECT_EQ(crypto::BuildChain(pki.Cert("listed"), pki.Trust(false)).ErrorStatus, 0u);
    crypto::TTrustSettings quick = pki.Trust(false);
    quick.TimeoutSeconds = 1;   // a refused connection is retried until the time is up
    // This certificate's list address is a port where nobody listens. A list that cannot be
    // fetched leaves revocation unknown; it does not count as revoked and does not throw.
    EXPECT_EQ(crypto::BuildChain(pki.Cert("unlisted"), quick).ErrorStatus, crypto::TrustRevocationStatusUnknown);
}

TEST(CryptoOcsp, ResponderSaysGoodRevokedOrCannotBeReached) {
    TTestPki& pki = TTestPki::Get();
    // The responder answers from the index the PKI writes, where "revoked" is the one entry marked
    // R.
    EXPECT_EQ(crypto::CheckOcsp(pki.Cert("physician"), pki.Trust()), crypto::TOcspStatus::Good);
    EXPECT_EQ(crypto::CheckOcsp(pki.Cert("revoked"), pki.Trust()), crypto::TOcspStatus::Revoked);
    // the library retries a refused connection until the time is up: a short limit keeps the test quick
    crypto::TTrustSettings quick = pki.Trust();
    quick.TimeoutSeconds = 1;
    // This certificate's responder address is the port nobody listens on. Failed is a status of
    // its own, so it cannot be mistaken for Good or Revoked, and the reason is left in LastError.
    EXPECT_EQ(crypto::CheckOcsp(pki.Cert("unreachable"), quick), crypto::TOcspStatus::Failed);
    EXPECT_FALSE(crypto::LastError().Text.empty());
}

TEST(CryptoToken, ListsOnlyCertificatesWithTheirKeys) {
    TTestPki& pki = TTestPki::Get();
    pki.CreateToken("LISTING", "246810");
    pki.AddCertificate("LISTING", "246810", pki.Cert("physician"));
    // Stored without its private key, so it must be missing from the names below.
    pki.AddCertificate("LISTING", "246810", pki.Cert("nonrep"), true);
    pki.AddCertificate("LISTING", "246810", pki.Cert("smithson"));
    auto source = crypto::OpenTokenSource(pki.ModulePath(), "LISTING");
    auto tokens = source->PresentTokens();
    // The source is opened by label, so tokens that other tests left in the module are not
    // counted.
    ASSERT_EQ(tokens.size(), 1u);
    EXPECT_EQ(tokens[0]->Label(), "LISTING");
    std::vector<std::string> names;
    for (const TCertificate& cert : tokens[0]->Certificates()) names.push_back(cert.DisplayName());
    std::sort(names.begin(), names.end());   // the module decides the object order
    EXPECT_EQ(names, (std::vector<std::string>{"SMITHSON.JANE.1234567890", "TALLIS.MAREN.1201000001"}));
    // A label that no token bears gives an empty list, not an error.
    EXPECT_TRUE(crypto::OpenTokenSource(pki.ModulePath(), "NO SUCH CARD")->PresentTokens().empty());
    EXPECT_GE(source->SlotCount(), 2);   // the card's slot and the module's free one
}

TEST(CryptoToken, LoginTellsAWrongPinFromARightOne) {
    TTestPki& pki = TTestPki::Get();
    pki.CreateToken("LOGIN", "135790");
    // The source is a temporary, so the token must stay usable after it is gone. at(0) throws if
    // the token was not found.
    auto token = crypto::OpenTokenSource(pki.ModulePath(), "LOGIN")->PresentTokens().at(0);
    EXPECT_EQ(token->Login(crypto::TSecureText("000000")), crypto::TLoginResult::PinIncorrect);
    // 0xA0 is PKCS#11's CKR_PIN_INCORRECT.
    EXPECT_EQ(crypto::LastError().Code, 0xA0u);
    EXPECT_EQ(token->Login(crypto::TSecureText("135790")), crypto::TLoginResult::Ok);
    EXPECT_EQ(token->Login(crypto::TSecureText("135790")), crypto::TLoginResult::Ok);   // checked again
    // The token is already logged in here. A wrong PIN must still be refused, so an open log-in
    // cannot stand in for checking the PIN.
    EXPECT_EQ(token->Login(crypto::TSecureText("999999")), crypto::TLoginResult::PinIncorrect);
}

TEST(CryptoToken, AModuleThatCannotLoadIsAModuleError) {
    EXPECT_THROW(crypto::OpenTokenSource("/nonexistent/module.so", ""), crypto::EModuleError);
}

// The digest itself is the content of the message, not the order text. It is signed once with each
// algorithm, then checked by the crypto layer's own decoder and independently by OpenSSL.
TEST(CryptoMessage, SignedMessageHoldsTheDigestAndVerifiesAgainstTheCa) {
    TTestPki& pki = TTestPki::Get();
    pki.CreateToken("SIGNING", "112233");
    pki.AddCertificate("SIGNING", "112233", pki.Cert("physician"));
    auto token = crypto::OpenTokenSource(pki.ModulePath(), "SIGNING")->PresentTokens().at(0);
    ASSERT_EQ(token->Login(crypto::TSecureText("112233")), crypto::TLoginResult::Ok);
    const crypto::TBytes digest = crypto::Sha256("order text");
    ASSERT_EQ(digest.size(), 32u);
    X509_STORE* store = X509_STORE_new();
    // The store holds the CA alone; the signer's certificate has to come from the message.
    ASSERT_EQ(X509_STORE_load_file(store, pki.CaFile().c_str()), 1);
    for (crypto::TDigest algorithm : {crypto::TDigest::Sha1, crypto::TDigest::Sha256}) {
        const crypto::TBytes der = token->SignMessage(pki.Cert("physician"), digest, algorithm);
        const crypto::TSignedMessage message = crypto::TSignedMessage::Decode(der);
        EXPECT_EQ(message.Content(), digest);
        EXPECT_EQ(message.Signer().DisplayName(), "TALLIS.MAREN.1201000001");
        EXPECT_TRUE(message.VerifySignature());
        // the whole message against the CA, as a peer would check it
        const unsigned char* p = der.data();
        // d2i_PKCS7 moves the pointer it is given past what it read, so it gets the copy p.
        PKCS7* p7 = d2i_PKCS7(nullptr, &p, static_cast<long>(der.size()));
        ASSERT_NE(p7, nullptr);
        EXPECT_EQ(sk_PKCS7_SIGNER_INFO_num(PKCS7_get_signer_info(p7)), 1);
        PKCS7_SIGNER_INFO* si = sk_PKCS7_SIGNER_INFO_value(PKCS7_get_signer_info(p7), 0);
        // Without signed attributes the signature covers the content directly.
        EXPECT_EQ(PKCS7_get_signed_attributes(si), nullptr);   // none
        BIO* content = BIO_new_mem_buf(digest.data(), static_cast<int>(digest.size()));
        // No extra certificates are passed, so this fails if the signer's certificate was not
        // embedded. The content is checked against the digest held here.
        EXPECT_EQ(PKCS7_verify(p7, nullptr, store, content, nullptr, PKCS7_BINARY), 1);
        BIO_free(content);
        PKCS7_free(p7);
    }
    X509_STORE_free(store);
}

// Bytes of another kind and an empty buffer must both throw, so a caller never gets a message
// without content or signer.
TEST(CryptoMessage, DecodingRefusesWhatIsNoSignedMessage) {
    EXPECT_THROW(crypto::TSignedMessage::Decode({0x30, 0x03, 0x02, 0x01, 0x01}), crypto::ECryptoError);
    EXPECT_THROW(crypto::TSignedMessage::Decode({}), crypto::ECryptoError);
}

// The copy must hold its own text: clearing the original leaves it whole. A cleared text still
// gives an empty C string, not a null pointer.
TEST(CryptoBasics, DigestAndSecureText) {
    EXPECT_EQ(crypto::HexText(crypto::Sha256("abc")),
              "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD");
    crypto::TSecureText pin("1234");
    crypto::TSecureText copy = pin;
    pin.Clear();
    EXPECT_TRUE(pin.Empty());
    EXPECT_EQ(copy.View(), "1234");
    EXPECT_STREQ(pin.CStr(), "");
}

}  // namespace
}  // namespace zelt::test
