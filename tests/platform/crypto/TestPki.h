// A test PKI in a scratch folder of the test run: a CA with its revocation list and an OCSP
// responder (the openssl command) on a reserved loopback port, the certificates the tests need,
// SoftHSM2 tokens made in the same folder (SOFTHSM2_CONF names it, never the system's), and a
// token of the test's own for the states a software token cannot take.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/crypto/Certificate.h"
#include "platform/crypto/Token.h"
#include "platform/crypto/Trust.h"

namespace zelt::test {

inline constexpr const char* TestUserEmail = "maren.tallis@kestrelvale.example";

// The certificates the PKI issues at start, by name:
//   "physician"    TALLIS.MAREN.1201000001, the e-mail name, signature and non-repudiation
//   "nonrep"       the same e-mail name, signature only
//   "nokeyusage"   the same e-mail name, no key-usage extension
//   "revoked"      the same e-mail name, revoked (list and responder)
//   "expired"      the same e-mail name, ended yesterday
//   "untrusted"    the same e-mail name, from a CA no anchor names
//   "unreachable"  the same e-mail name, its responder address has nobody listening
//   "smithson"     SMITHSON.JANE.1234567890, jane.smithson@kestrelvale.example
//   "tallis-paren" TALLIS MAREN (AFFILIATE), no e-mail name
//   "givenname"    MAREN TALLIS, no e-mail name
//   "listed"       the e-mail name, its revocation list at a distribution point the PKI serves
//   "unlisted"     the e-mail name, its distribution point has nobody listening
struct TTestPkiOptions {
    std::string Folder;          // empty: a new scratch folder, removed at the end
    int ResponderPort = 0;       // 0: a reserved loopback port
    bool StartResponder = true;  // else the responder's arguments are only written down
};

class TTestPki {
public:
    // Made on first use; the responder runs until the test program ends.
    static TTestPki& Get();
    static std::unique_ptr<TTestPki> Make(const TTestPkiOptions& Options);

    const std::string& Folder() const { return FFolder; }
    const std::string& CaFile() const { return FCaFile; }
    const std::string& CrlFile() const { return FCrlFile; }
    const std::string& ModulePath() const { return FModulePath; }
    crypto::TTrustSettings Trust(bool WithCrl = true) const;

    const crypto::TCertificate& Cert(const std::string& Name) const { return FCerts.at(Name); }
    // The private key of every certificate of the PKI but the CAs' (an EVP_PKEY).
    void* UserKey() const { return FUserKey; }

    // A new SoftHSM2 token with the user PIN; answers its label.
    std::string CreateToken(const std::string& Label, const std::string& Pin);
    // Puts the certificate on the token, with the user's key of the same ID unless WithoutKey.
    void AddCertificate(const std::string& Label, const std::string& Pin, const crypto::TCertificate& Cert,
                        bool WithoutKey = false);

    // The openssl command's arguments that run this PKI's responder.
    std::vector<std::string> ResponderArguments() const;

    ~TTestPki();

private:
    explicit TTestPki(const TTestPkiOptions& Options);
    void IssueAll();
    void StartResponder();
    void StartListServer();

    std::string FFolder, FCaFile, FCrlFile, FModulePath;
    std::map<std::string, crypto::TCertificate> FCerts;
    void* FUserKey = nullptr;
    int FResponderPid = 0;
    int FResponderPort = 0;
    bool FKeepFolder = false;
    int FIdCounter = 0;
    struct TPorts;
    std::unique_ptr<TPorts> FPorts;
    struct TListServer;
    std::unique_ptr<TListServer> FListServer;
};

// A token whose PIN state and answers the test sets: a locked card, one at its final try, a card
// pulled out of the reader. It signs with the PKI's user key.
class TTestToken : public crypto::ICardToken {
public:
    TTestToken(std::string Pin, std::vector<crypto::TCertificate> Certs)
        : FPin(std::move(Pin)), FCerts(std::move(Certs)) {}

    std::string Label() const override { return "TEST TOKEN"; }
    std::string Serial() const override { return "0001"; }
    std::vector<crypto::TCertificate> Certificates() override { return FCerts; }
    crypto::TPinState PinState() override { return State; }
    crypto::TLoginResult Login(const crypto::TSecureText& Pin) override;
    crypto::TBytes SignMessage(const crypto::TCertificate& Cert, const crypto::TBytes& Content,
                               crypto::TDigest Digest) override;

    crypto::TPinState State;
    bool Gone = false;          // log-ins answer that the card left
    int WrongUntilLocked = 0;   // this many wrong PINs more lock it (0: never)
    int Logins = 0;

private:
    std::string FPin;
    std::vector<crypto::TCertificate> FCerts;
};

// Puts a source of test tokens in place of the module's for as long as it lives.
class TTestTokenSource : public crypto::ITokenSource {
public:
    TTestTokenSource();
    ~TTestTokenSource() override;
    int SlotCount() override { return Slots; }
    std::vector<std::shared_ptr<crypto::ICardToken>> PresentTokens() override;

    int Slots = 1;
    std::vector<std::shared_ptr<TTestToken>> Tokens;

private:
    crypto::TTokenSourceFactory FPrevious;
};

}  // namespace zelt::test
