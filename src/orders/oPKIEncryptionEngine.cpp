// The smart-card signing engine.
#include "orders/oPKIEncryptionEngine.h"

#include <cstdio>

#include "broker/EBrokerError.h"
#include "broker/Trpcb.h"
#include "orders/QvzMime.h"
#include "orders/oPKIEncryptionCertificate.h"
#include "orders/oPKIEncryptionData.h"
#include "platform/crypto/Message.h"
#include "platform/net/CodePage.h"
#include "platform/registry/Registry.h"
#include "platform/rtl/SysUtils.h"

namespace zelt {
namespace {

constexpr const char* EngineClassName = "TPKIEncryptionEngine";

// Lets a name that arrives with its terminator compare equal to one without: ABC followed by a NUL
// becomes ABC.
std::string TrimNul(std::string Text) {
    while (!Text.empty() && Text.back() == '\0') Text.pop_back();
    return Text;
}

// Format must take an int and then a string. The result is cut at 511 characters, and a NUL inside
// Text ends the text there.
std::string Printf(const char* Format, int Number, const std::string& Text) {
    char line[512];
    std::snprintf(line, sizeof line, Format, Number, Text.c_str());
    return line;
}

}  // namespace

// Compares the whole status, not single flags: a word with two flags set, such as revoked and
// partial chain, equals no case and gets the default text with its decimal number.
std::string PKIChainFailureText(unsigned ErrorStatus) {
    switch (ErrorStatus) {
        case crypto::TrustIsNotTimeValid:
        case crypto::TrustCtlIsNotTimeValid: return DLG_89802020;
        case crypto::TrustIsNotTimeNested: return DLG_89802023;
        case crypto::TrustIsRevoked: return DLG_89802032;
        case crypto::TrustIsNotSignatureValid:
        case crypto::TrustCtlIsNotSignatureValid: return DLG_89802029;
        case crypto::TrustIsNotValidForUsage:
        case crypto::TrustCtlIsNotValidForUsage: return DLG_89802030;
        case crypto::TrustIsUntrustedRoot: return DLG_89802025;
        case crypto::TrustRevocationStatusUnknown: return DLG_89802026;
        case crypto::TrustIsCyclic: return DLG_89802027;
        case crypto::TrustIsPartialChain: return DLG_89802028;
        default:
            return std::string(DLG_89802010) +
                   "An unknown error code returned from PChainContext.TrustStatus.DwErrorStatus [" +
                   std::to_string(ErrorStatus) + "]";
    }
}

namespace {

// The match for an account without a SAN. For the user SMITH,JANE the surname is SMITH; the name
// SMITH.JANE.1234567890 splits into SMITH, JANE and 1234567890, and the first part matches. Both
// sides are upper-cased, so case does not count. A user name without a comma matches nothing.
bool SurnameMatches(const std::string& DisplayName, const std::string& UserName) {
    const size_t comma = UserName.find(',');
    if (comma == std::string::npos) return false;
    const std::string surname = rtl::UpperCase(UserName.substr(0, comma));
    const std::string upper = rtl::UpperCase(DisplayName);
    // The name must start with a letter from A to Z and end in a digit or a closing parenthesis,
    // so SMITH.JANE is refused before its parts are compared.
    if (surname.empty() || upper.empty() || upper.front() < 'A' || upper.front() > 'Z') return false;
    if (std::string_view("0123456789)").find(upper.back()) == std::string_view::npos) return false;
    // a whole part of the name, not merely text inside it: SMITH is no part of SMITHSON.JANE.1234567890
    size_t start = 0;
    // Each turn takes the text from start to the next dot or space; the last part has no separator
    // after it and leaves through the break.
    while (start <= upper.size()) {
        const size_t end = upper.find_first_of(". ", start);
        const std::string part = upper.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part == surname) return true;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return false;
}

}  // namespace

// Reports the crypto library's last error, so call it right after the failure, before another
// crypto call can replace that error. The code is padded to eight places with spaces: code 5 gives
// an x, seven spaces and the 5.
std::string GetLastSystemError() {
    const crypto::TSystemError error = crypto::LastError();
    char code[32];
    std::snprintf(code, sizeof code, "%8lX", error.Code);
    return std::string(DLG_89802010) + " x" + code + ": " + error.Text;
}

// If neither key opens, the defaults are returned and nothing is thrown. Once a key is open, a
// failed read or an unknown algorithm throws. The second key is tried only when the first does not
// open.
TPKIEngineConfig ReadPKIEngineConfig() {
    TPKIEngineConfig config;
    config.CSPName = PKI_DEFAULT_MODULE;
    try {
        rtl::TRegistry registry(rtl::HKEY_LOCAL_MACHINE);
        if (!registry.OpenKeyReadOnly(PKI_ENGINE_KEY) && !registry.OpenKeyReadOnly(PKI_ENGINE_KEY_WOW)) return config;
        // values as read, also when empty
        config.CSPName = registry.ReadString("CSPName");
        const std::string algorithm = registry.ReadString("HashAlgorithm");
        bool known = false;
        // The name table is indexed by the enum's value, so names and enumerators must keep the
        // same order. Case does not count.
        for (int i = ha128; i <= ha512; ++i)
            if (rtl::SameText(algorithm, PKI_HASH_ALGORITHM[i])) {
                config.HashAlgorithm = static_cast<TPKIHashAlgorithm>(i);
                known = true;
            }
        // Ends in the handler below, which replaces this text with the general setup message.
        if (!known) throw EPKIEncryptionError("unknown hash algorithm");
        config.TokenLabel = registry.ReadString("TokenLabel");
        config.Trust.TrustAnchors = registry.ReadString("TrustAnchors");
        config.Trust.CrlFile = registry.ReadString("CRLFile");
    } catch (const std::exception&) {
        throw EPKIEncryptionError("Unable to properly setup the Crypto Service Provider (CSP)");
    }
    return config;
}

// Opens no module and reads no card; that waits for the first call of Source. aBroker may be null:
// the user name and the server's SAN then read as empty, and setOstrelSAN throws.
TPKIEncryptionEngine::TPKIEncryptionEngine(TRPCBroker* aBroker, TPKIEngineConfig aConfig)
    : fCSPName(std::move(aConfig.CSPName)),
      fHashAlgorithm(aConfig.HashAlgorithm),
      fTokenLabel(std::move(aConfig.TokenLabel)),
      fTrust(std::move(aConfig.Trust)),
      fRPCBroker(aBroker) {}

// The PIN is kept between calls for later logins, so it has to be cleared here at the latest.
TPKIEncryptionEngine::~TPKIEncryptionEngine() { fCurrentPIN.Clear(); }

void TPKIEncryptionEngine::Log(const std::string& Message) const {
    if (fOnLogEvent) fOnLogEvent(Message);
}

// The order of logging and assigning matters: the stop message goes through the old handler before
// it is dropped, the start messages through the new one. Replacing one handler with another sends
// no stop message.
void TPKIEncryptionEngine::setOnLogEvent(TPKIEncryptionLogEvent Value) {
    if (!Value) {
        Log(std::string(EngineClassName) + " logging stopped");
        fOnLogEvent = nullptr;
        return;
    }
    fOnLogEvent = std::move(Value);
    Log(std::string(EngineClassName) + " logging started");
    Log(std::string(EngineClassName) + " version: " + PKI_ENGINE_VERSION);
}

// Opens the module on first use and keeps it. If opening throws, fSource stays empty and the next
// call tries again.
std::shared_ptr<crypto::ITokenSource> TPKIEncryptionEngine::Source() {
    if (!fSource) fSource = crypto::OpenTokenSource(fCSPName, fTokenLabel);
    return fSource;
}

std::string TPKIEncryptionEngine::getOstrelUserName() { return fRPCBroker ? fRPCBroker->User().Name : ""; }

// False means only that no card is present. A module that cannot be opened and a reader list that
// is empty or unreadable throw, each with its own message.
bool TPKIEncryptionEngine::getIsCardReaderReady() {
    Log("Checking Card Reader Status");
    try {
        std::shared_ptr<crypto::ITokenSource> source;
        try {
            source = Source();
        } catch (const crypto::EModuleError&) {
            throw EPKIEncryptionError(DLG_89802034);
        }
        std::vector<std::shared_ptr<crypto::ICardToken>> tokens;
        try {
            // Thrown for the handler just below, so having no reader gives the same message as a
            // failed listing.
            if (source->SlotCount() == 0) throw crypto::ESlotListError("no slots");
            tokens = source->PresentTokens();
        } catch (const crypto::ESlotListError&) {
            throw EPKIEncryptionError(DLG_89802006);
        }
        if (tokens.empty()) {
            Log("No card in any reader");
            return false;
        }
        Log("Got Card Reader: " + tokens.front()->Label());
        return true;
    } catch (const EPKIEncryptionError&) {
        // Lets the messages chosen above through unchanged; the next handler would put the general
        // prefix before them.
        throw;
    } catch (const std::exception& e) {
        throw EPKIEncryptionError(std::string(DLG_89802010) + e.what());
    }
}

// Without a broker or a reply line the result is empty, which callers treat like an account that
// has no SAN.
std::string TPKIEncryptionEngine::getSANFromOstrel() {
    if (!fRPCBroker) return "";
    rtl::TStringList reply;
    PKIBrokerCall(*fRPCBroker, "YKS PKI GET UPN", {}, reply);
    return reply.Count() > 0 ? reply[0] : "";
}

// Succeeds only when the first reply line is the number 1, blanks around it allowed; 0, other text
// or no line at all throws.
void TPKIEncryptionEngine::setOstrelSAN(const std::string& Value) {
    if (!fRPCBroker) throw EPKIEncryptionError(DLG_89802049);
    rtl::TStringList reply;
    PKIBrokerCall(*fRPCBroker, "YKS PKI SET UPN", {Value}, reply);
    if (reply.Count() == 0 || rtl::StrToIntDef(rtl::Trim(reply[0]), 0) != 1) throw EPKIEncryptionError(DLG_89802049);
}

// With a SAN on the server only the e-mail name counts, and the surname is not looked at. Without
// one, the display name has to contain the user's surname.
bool TPKIEncryptionEngine::IsCandidate(const crypto::TCertificate& Certificate, const std::string& UserName,
                                       const std::string& ServerSAN) const {
    if (!ServerSAN.empty()) {
        const std::string email = TrimNul(Certificate.EmailName());
        return !email.empty() && rtl::SameText(email, ServerSAN);
    }
    const std::string display = TrimNul(Certificate.DisplayName());
    // SelectCertificate calls this outside its try block, so a nameless certificate ends the
    // search instead of being passed over.
    if (display.empty()) throw rtl::Exception("Error in CertGetNameString");
    return SurnameMatches(display, UserName);
}

// Returns the first certificate, in token order, that passes the match, usage, time, chain and
// revocation tests. Its token comes with it, because the caller has to log in to that same card. A
// certificate that fails a test is passed over, and nullopt means that none was left.
std::optional<TPKIEncryptionEngine::TSelected> TPKIEncryptionEngine::SelectCertificate() {
    std::vector<std::shared_ptr<crypto::ICardToken>> tokens;
    try {
        tokens = Source()->PresentTokens();
    } catch (const std::exception&) {
        throw EPKIEncryptionError(std::string(DLG_89802010) + "Could not open the 'MY' Cert Store");
    }
    const std::string userName = getOstrelUserName();
    // Demanded even when a SAN is set and the name would not be compared; an engine without a
    // broker stops here.
    if (userName.empty())
        throw EPKIEncryptionError(std::string(DLG_89802010) + "Unable to get certificate without Ostrel User Name");
    const std::string serverSAN = getSANFromOstrel();
    for (const auto& token : tokens) {
        for (const crypto::TCertificate& certificate : token->Certificates()) {
            if (!IsCandidate(certificate, userName, serverSAN)) continue;
            const int usage = certificate.KeyUsageByte();
            if ((usage & crypto::KeyUsageDigitalSignature) == 0 || (usage & crypto::KeyUsageNonRepudiation) == 0) {
                Log("Certificate lacks the signature or non-repudiation usage: " + certificate.DisplayName());
                continue;
            }
            if (certificate.TimeValidity() != 0) {
                Log("Certificate is not time-valid: " + certificate.DisplayName());
                continue;
            }
            // Both checks report a bad certificate by throwing. Here that only means trying the
            // next one, while ValidateSignature lets the same exceptions out.
            try {
                ChainCheck(certificate);
                RevocationCheck(certificate);
            } catch (const EPKIEncryptionError& e) {
                Log(e.Message());
                continue;
            }
            return TSelected{certificate, token};
        }
    }
    return std::nullopt;
}

// Returns normally only for error status 0. A failed build and a bad status both come out as
// EPKIEncryptionError, the one type that the loop in SelectCertificate catches.
void TPKIEncryptionEngine::ChainCheck(const crypto::TCertificate& Certificate) {
    crypto::TChainResult chain;
    try {
        chain = crypto::BuildChain(Certificate, fTrust);
    } catch (const crypto::ECryptoError&) {
        throw EPKIEncryptionError(GetLastSystemError());
    }
    Log("Chain Size: " + std::to_string(chain.ChainSize));
    Log("Chain Count: " + std::to_string(chain.ChainCount));
    Log("Chain Error Status: " + std::to_string(chain.ErrorStatus));
    if (chain.ErrorStatus == 0) {
        Log("Chain Info Status: " + std::to_string(chain.InfoStatus));
        const TPKIEncryptionCertificate summary(Certificate, fTrust);
        Log(std::string("Has Name Match Issuer: ") + (chain.InfoStatus & crypto::TrustHasNameMatchIssuer ? "1" : "0"));
        Log(std::string("Has Key Match Issuer: ") + (chain.InfoStatus & crypto::TrustHasKeyMatchIssuer ? "1" : "0"));
        Log(std::string("Has Preferred Issuer: ") + (chain.InfoStatus & crypto::TrustHasPreferredIssuer ? "1" : "0"));
        Log(std::string("Is Self Signed: ") + (chain.InfoStatus & crypto::TrustIsSelfSigned ? "1" : "0"));
        Log("Certificate Chain Check OK");
        return;
    }
    const std::string failure = PKIChainFailureText(chain.ErrorStatus);
    Log("Certificate Chain Check Failure");
    Log(failure);
    throw EPKIEncryptionError(failure);
}

// Only Good passes. Any other status, and a check that throws ECryptoError, count as failed, so
// without a clear answer the certificate is refused.
void TPKIEncryptionEngine::RevocationCheck(const crypto::TCertificate& Certificate) {
    crypto::TOcspStatus status = crypto::TOcspStatus::Failed;
    try {
        status = crypto::CheckOcsp(Certificate, fTrust);
    } catch (const crypto::ECryptoError&) {
        status = crypto::TOcspStatus::Failed;
    }
    if (status == crypto::TOcspStatus::Good) {
        Log("OCSP - PASS");
        return;
    }
    Log("OCSP - FAIL");
    throw EPKIEncryptionError(GetLastSystemError());
}

// Can return an empty string, since a certificate chosen by surname need not hold an e-mail name.
// Having no usable certificate throws instead.
std::string TPKIEncryptionEngine::getSANFromCard() {
    std::optional<TSelected> selected = SelectCertificate();
    if (!selected) throw EPKIEncryptionError(DLG_89802004);
    return TrimNul(selected->Certificate.EmailName());
}

// The order of the tests decides: when both SANs are empty the answer is slNoCertFound, not
// slBlankOstrel. Tokens that cannot be read also give slNoCertFound, because SelectCertificate
// reports them as EPKIEncryptionError.
TPKISANLink TPKIEncryptionEngine::getSANLink() {
    try {
        const std::string serverSAN = getSANFromOstrel();
        const std::string cardSAN = getSANFromCard();
        if (cardSAN.empty()) return slNoCertFound;
        if (serverSAN.empty()) return slBlankOstrel;
        return rtl::SameText(serverSAN, cardSAN) ? slOK : slMisMatch;
    } catch (const EBrokerError&) {
        return slOstrelError;
    } catch (const EPKIEncryptionError&) {
        return slNoCertFound;
    } catch (const std::exception&) {
        return slError;
    }
}

// The empty test comes first, so no login is attempted without a PIN.
bool TPKIEncryptionEngine::LoginWithCurrentPIN(crypto::ICardToken& Token) {
    return !fCurrentPIN.Empty() && Token.Login(fCurrentPIN) == crypto::TLoginResult::Ok;
}

// Needs a PIN that CheckPIN has accepted before. The SAN is written last, after the certificate,
// its e-mail name and the login have all held, so an earlier failure leaves the account as it was.
void TPKIEncryptionEngine::LinkSANtoOstrel() {
    Log("Linking PIV Card SAN to Ostrel Account '" + getOstrelUserName() + " (RUR:" +
        (fRPCBroker ? fRPCBroker->User().RUR : std::string()) + ")'");
    try {
        std::optional<TSelected> selected = SelectCertificate();
        if (!selected) throw EPKIEncryptionError(DLG_89802004);
        const std::string cardSAN = TrimNul(selected->Certificate.EmailName());
        if (cardSAN.empty()) throw EPKIEncryptionError(DLG_89802041);
        // only the card whose PIN the user just gave may be linked
        if (!LoginWithCurrentPIN(*selected->Token)) throw EPKIEncryptionError(DLG_89802014);
        setOstrelSAN(cardSAN);
    } catch (const EBrokerError&) {
        throw EPKIEncryptionError(DLG_89802047);
    }
}

bool TPKIEncryptionEngine::getIsValidPIN(const std::string& aPIN, std::string& aMessage) {
    return CheckPIN(crypto::TSecureText(aPIN), aMessage);
}

// Takes pin by value because SignData passes fCurrentPIN itself, and clearing or replacing that
// member must not touch the argument. The first token is the one checked. Success stores pin for
// later logins; each other login result clears the stored one.
bool TPKIEncryptionEngine::CheckPIN(crypto::TSecureText pin, std::string& aMessage) {
    // Set in advance, so leaving by an exception or through the default branch reports pcError and
    // no final try.
    fLastPINCheck = pcError;
    fPINFinalTry = false;
    if (!getIsCardReaderReady()) throw EPKIEncryptionError(DLG_89802035);
    std::vector<std::shared_ptr<crypto::ICardToken>> tokens = Source()->PresentTokens();
    if (tokens.empty()) throw EPKIEncryptionError(DLG_89802035);
    crypto::ICardToken& token = *tokens.front();
    // Tested before Login, so no attempt is made on a card already known to be locked.
    if (token.PinState().Locked) {
        fCurrentPIN.Clear();
        fLastPINCheck = pcLocked;
        aMessage = PKI_PIN_MESSAGE[prLocked];
        return false;
    }
    switch (token.Login(pin)) {
        case crypto::TLoginResult::Ok:
            fCurrentPIN = std::move(pin);
            fLastPINCheck = pcValid;
            aMessage = "PIN Verified";
            Log("PIN Verified");
            return true;
        case crypto::TLoginResult::PinIncorrect: {
            fCurrentPIN.Clear();
            aMessage = GetLastSystemError();
            fLastPINCheck = pcIncorrect;
            // the token's counter as it stands after this attempt
            for (const auto& again : Source()->PresentTokens()) {
                // The tokens were listed anew, and the serial number finds the same card among
                // them. If it has been taken out meanwhile, nothing matches and pcIncorrect stays.
                if (again->Serial() != token.Serial()) continue;
                const crypto::TPinState after = again->PinState();
                if (after.Locked) fLastPINCheck = pcLocked;
                fPINFinalTry = after.FinalTry;
            }
            return false;
        }
        case crypto::TLoginResult::PinLocked:
            fCurrentPIN.Clear();
            fLastPINCheck = pcLocked;
            aMessage = PKI_PIN_MESSAGE[prLocked];
            return false;
        case crypto::TLoginResult::TokenGone:
            fCurrentPIN.Clear();
            throw EPKIEncryptionError(DLG_89802035);
        default:
            fCurrentPIN.Clear();
            aMessage = GetLastSystemError();
            return false;
    }
}

// The text goes from UTF-8 to Windows-1252 before hashing, so an e with an acute accent counts as
// the byte E9 and not as C3 A9; another encoding would give another hash. Data without the
// writable interface is hashed, but the result is not stored.
void TPKIEncryptionEngine::HashData(const IPKIEncryptionDataPtr& aData) {
    crypto::TBytes digest;
    try {
        digest = crypto::Sha256(rtl::Utf8ToWindows1252(aData->getBuffer()));
    } catch (const crypto::ECryptoError&) {
        throw EPKIEncryptionError(GetLastSystemError());
    }
    const std::string raw(digest.begin(), digest.end());
    if (auto writable = std::dynamic_pointer_cast<IPKIEncryptionDataEx>(aData)) {
        writable->setHashValue(raw);
        writable->setHashHex(crypto::HexText(digest));
        writable->setHashText(MimeEncodeString(raw));
    }
    Log("We have hashed the data successfully");
}

// The raw hash is signed, not the text: it becomes the message's content, which ValidateSignature
// compares later. The signature and its time are stored last, so a step that throws leaves earlier
// ones in place, though the hash fields may already be new.
void TPKIEncryptionEngine::SignData(const IPKIEncryptionDataPtr& aData) {
    try {
        std::string message;
        // The stored PIN is tried again, so a card removed or locked since then is noticed before
        // any other work. A false result gives one message for all causes; the cause itself stays
        // in fLastPINCheck.
        if (fCurrentPIN.Empty() || !CheckPIN(fCurrentPIN, message))
            throw EPKIEncryptionError(DLG_89802014);
        Log("Starting to sign the data");
        aData->Validate();
        HashData(aData);
        auto writable = std::dynamic_pointer_cast<IPKIEncryptionDataEx>(aData);
        // HashData passes over such data without a word, so it is refused here, before anything is
        // signed.
        if (!writable) throw EPKIEncryptionError(DLG_89802031);
        // An account without a linked SAN cannot sign, even where SelectCertificate could find a
        // certificate by surname.
        if (getSANFromOstrel().empty()) throw EPKIEncryptionError(DLG_89802048);
        std::optional<TSelected> selected = SelectCertificate();
        if (!selected) throw EPKIEncryptionError(DLG_89802004);
        // CheckPIN logged in to the first token, but the chosen certificate may be on another one.
        if (!LoginWithCurrentPIN(*selected->Token)) throw EPKIEncryptionError(DLG_89802014);
        const std::string hash = writable->getHashValue();
        // Indexed by fHashAlgorithm, so the entries must keep the order of that enum.
        static const crypto::TDigest digests[] = {crypto::TDigest::Sha1, crypto::TDigest::Sha256,
                                                  crypto::TDigest::Sha384, crypto::TDigest::Sha512};
        crypto::TBytes signedMessage;
        try {
            signedMessage = selected->Token->SignMessage(selected->Certificate, crypto::TBytes(hash.begin(), hash.end()),
                                                         digests[fHashAlgorithm]);
        } catch (const crypto::ECryptoError&) {
            throw EPKIEncryptionError(GetLastSystemError());
        }
        writable->setSignature(MimeEncodeString(std::string(signedMessage.begin(), signedMessage.end())));
        writable->setDateTimeSigned(rtl::Now());
        Log("We have signed the data successfully");
    } catch (const EPKIEncryptionError&) {
        throw;
    } catch (const std::exception& e) {
        throw EPKIEncryptionError(std::string(DLG_89802010) + e.what());
    }
}

// Needs neither card nor PIN. Returning normally means that all tests held; a failed one throws.
// The text is hashed by HashData, as in signing, so both sides use the same encoding.
void TPKIEncryptionEngine::ValidateSignature(const std::shared_ptr<IPKIEncryptionSignature>& aSignature) {
    IPKIEncryptionDataPtr fresh = NewPKIEncryptionData();
    fresh->setBuffer(aSignature->getSignedText());
    HashData(fresh);
    const std::string der = MimeDecodeString(aSignature->getSignature());
    crypto::TSignedMessage message;
    try {
        message = crypto::TSignedMessage::Decode(crypto::TBytes(der.begin(), der.end()));
    } catch (const crypto::ECryptoError&) {
        throw EPKIEncryptionError(DLG_89802015);
    }
    const std::string content(message.Content().begin(), message.Content().end());
    // A difference means that the text is not the one that was signed.
    if (content != fresh->getHashValue()) throw EPKIEncryptionError(DLG_89802016);
    if (message.Signer().Empty()) {
        // No crypto call has failed at this point, so the error is set by hand; GetLastSystemError
        // would otherwise report whatever came before.
        crypto::SetLastError(0, "the message holds no signer's certificate");
        throw EPKIEncryptionError(GetLastSystemError());
    }
    if (message.Signer().DisplayName().empty()) throw EPKIEncryptionError(DLG_89802033);
    if (!message.VerifySignature()) throw EPKIEncryptionError(GetLastSystemError());
    // The sign picks one of two messages, and 0 goes on to the chain and revocation checks.
    const int validity = message.Signer().TimeValidity();
    if (validity < 0) throw EPKIEncryptionError(DLG_89802019);
    if (validity > 0) throw EPKIEncryptionError(DLG_89802020);
    ChainCheck(message.Signer());
    RevocationCheck(message.Signer());
}

// Lists the certificates of all present tokens without the tests of SelectCertificate, so expired
// and unsuitable ones appear too.
void TPKIEncryptionEngine::GetCertificates(rtl::TStrings* aList) {
    std::shared_ptr<crypto::ITokenSource> source;
    try {
        source = Source();
    } catch (const std::exception&) {
        throw rtl::Exception("Crap");
    }
    std::vector<std::shared_ptr<crypto::ICardToken>> tokens;
    try {
        tokens = source->PresentTokens();
    } catch (const std::exception&) {
        throw EPKIEncryptionError(std::string(DLG_89802010) + "Could not open the 'MY' Cert Store");
    }
    // Emptied only after the tokens have been read, so a failure above leaves the caller's list
    // unchanged. Each entry then gets a new summary object, to which no pointer is kept here.
    aList->Clear();
    for (const auto& token : tokens)
        for (const crypto::TCertificate& certificate : token->Certificates())
            aList->AddObject(certificate.DisplayName(), new TPKIEncryptionCertificate(certificate, fTrust));
}

// Writes only to the log: a std::exception ends up there as text, and the END line still follows.
void TPKIEncryptionEngine::DisplayProviders() {
    Log("DISPLAY PROVIDERS - START");
    try {
        int slot = 0;
        // slot counts the tokens present and is not a reader number: the first line starts with
        // 0000, the second with 0001.
        for (const auto& token : Source()->PresentTokens()) Log(Printf("%0.4d: %s", slot++, token->Label()));
        Log("Default module: " + fCSPName);
        char header[128];
        std::snprintf(header, sizeof header, "%-8s  %4s  %-15s %s", "ID", "Bits", "Type", "Name");
        Log(header);
        static const struct {
            unsigned Id;
            int Bits;
            const char* Type;
            const char* Name;
        } algorithms[] = {{0x8004, 160, "Hash", "SHA-1"},   {0x800C, 256, "Hash", "SHA-256"},
                          {0x800D, 384, "Hash", "SHA-384"}, {0x800E, 512, "Hash", "SHA-512"},
                          {0x2400, 2048, "Signature", "RSA_SIGN"}};
        // The table is fixed and not asked of the module. The second row prints 0000800c, then
        // 256, Hash and SHA-256 under the header's columns.
        for (const auto& a : algorithms) {
            char line[128];
            std::snprintf(line, sizeof line, "%.8x  %4d  %-15s %s", a.Id, a.Bits, a.Type, a.Name);
            Log(line);
        }
    } catch (const std::exception& e) {
        Log(e.what());
    }
    Log("DISPLAY PROVIDERS - END");
}

// Reads the configuration anew for each engine and lets its exception through, so a changed
// setting reaches only engines made afterwards.
IPKIEncryptionEnginePtr NewPKIEncryptionEngine(TRPCBroker* aBroker) {
    return std::make_shared<TPKIEncryptionEngine>(aBroker, ReadPKIEngineConfig());
}

}  // namespace zelt
