// Smart-card signing of controlled-substance orders: the engine's and the order data's interfaces
// and factories, their enumerations and texts, the coded failures, and the dialogue with the user
// around the card (readiness, linking, PIN entry) that the signing dialogs run.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Strings.h"

namespace zelt {

class TRPCBroker;

inline constexpr const char* PKI_ENGINE_VERSION = "1.0.0.1";

enum TPKIHashAlgorithm { ha128, ha256, ha384, ha512 };
inline constexpr const char* PKI_HASH_ALGORITHM[] = {"SHA1RSA", "SHA256RSA", "SHA384RSA", "SHA512RSA"};

enum TPKISANLink { slOK, slBlankOstrel, slMisMatch, slNoCertFound, slOstrelError, slError };
inline constexpr const char* PKI_SAN_LINK_RESULT[] = {
    "OK", "Blank value in Ostrel", "Ostrel and PIV card values do not match", "No certificate found on the card",
    "Error getting SAN from Ostrel", "Unknown system error"};

enum TPKIPINResult { prOK, prCancel, prLocked, prError };
inline constexpr const char* PKI_PIN_RESULT[] = {"OK", "PIN Canceled", "Card Locked", "PIN Error"};
inline constexpr const char* PKI_PIN_MESSAGE[] = {"OK", "User canceled signing.", "User card is locked.", "PIN Error"};

// What the token said of the latest PIN check: the PIN dialog tells the user only what is so.
enum TPKIPINCheck { pcNone, pcValid, pcIncorrect, pcLocked, pcError };

// The coded failures: code, "^", text.
inline constexpr const char* DLG_89802000 = "89802000^Order text to be signed is empty.";
inline constexpr const char* DLG_89802001 = "89802001^User's DEA # is missing.";
inline constexpr const char* DLG_89802004 = "89802004^Valid Certificate was not found.";
inline constexpr const char* DLG_89802006 = "89802006^Smart Card Reader not found.";
inline constexpr const char* DLG_89802010 = "89802010^Error reported by the Crypto API: ";
inline constexpr const char* DLG_89802014 = "89802014^Unable to sign without valid PIN entry.";
inline constexpr const char* DLG_89802015 = "89802015^Corrupted (Decode failure).";
inline constexpr const char* DLG_89802016 = "89802016^Corrupted (Hash mismatch).";
inline constexpr const char* DLG_89802019 = "89802019^Before the certificate effective date.";
inline constexpr const char* DLG_89802020 =
    "89802020^This certificate or one of the certificates in the certificate chain is not time-valid.";
inline constexpr const char* DLG_89802023 = "89802023^Certificate trust is not properly time-nested.";
inline constexpr const char* DLG_89802025 =
    "89802025^The certificate or certificate chain is based on an untrusted root.";
inline constexpr const char* DLG_89802026 =
    "89802026^The revocation status of the certificate or one of the certificates in the certificate chain is "
    "unknown.";
inline constexpr const char* DLG_89802027 =
    "89802027^One of the certificates in the chain was issued by a certification authority that the original "
    "certificate had certified.";
inline constexpr const char* DLG_89802028 = "89802028^The certificate chain is not complete.";
inline constexpr const char* DLG_89802029 =
    "89802029^The certificate or one of the certificates in the certificate chain does not have a valid "
    "signature.";
inline constexpr const char* DLG_89802030 =
    "89802030^The certificate or certificate chain is not valid in its proposed usage.";
inline constexpr const char* DLG_89802031 =
    "89802031^Unable to access encryption data via IPKIEncryptionDataEx Interface.";
inline constexpr const char* DLG_89802032 =
    "89802032^Trust for this certificate or one of the certificates in the certificate chain has been revoked.";
inline constexpr const char* DLG_89802033 = "89802033^Error getting name value from certificate.";
inline constexpr const char* DLG_89802034 = "89802034^Error establishing context with the card reader.";
inline constexpr const char* DLG_89802035 = "89802035^Card reader not ready or card not inserted properly.";
inline constexpr const char* DLG_89802038 = "89802038^Not marked as DEA Order.";
inline constexpr const char* DLG_89802039 = "89802039^DEA Orders can only be initialized via individual property values.";
inline constexpr const char* DLG_89802041 = "89802041^Unable to retrieve SAN from card.";
inline constexpr const char* DLG_89802046 = "89802046^Subject Alternate Name (SAN) on card and in Ostrel do not Match.";
inline constexpr const char* DLG_89802047 = "89802047^Error communicating with Ostrel via the RPC Broker Connection.";
inline constexpr const char* DLG_89802048 = "89802048^Ostrel Subject Alternate Name (SAN) is blank.";
inline constexpr const char* DLG_89802049 = "89802049^Unable to update Ostrel Subject Alternate Name (SAN).";

class EPKIEncryptionError : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

// "89802010^Error reported by the Crypto API: " x<code>: <text>, from the latest OpenSSL or PKCS#11
// failure of this thread.
std::string GetLastSystemError();

// The signing time as a WQ date-time text: YYYMMDD, with the time .HHMM[SS], trailing zeros and
// the point dropped.
std::string TDateTime2WQDateTime(rtl::TDateTime aDateTime, bool IncludeTime = true, bool IncludeSeconds = true);

using TPKIEncryptionLogEvent = std::function<void(const std::string& Message)>;

// ---- Signed data ---------------------------------------------------------------------------

class IPKIEncryptionData {
public:
    virtual ~IPKIEncryptionData() = default;
    virtual std::string getBuffer() const = 0;
    virtual std::string getHashText() const = 0;
    virtual std::string getHashHex() const = 0;
    virtual std::string getHashValue() const = 0;   // raw bytes
    virtual std::string getSignature() const = 0;
    virtual std::string getSignatureID() const = 0;
    virtual std::string getCrlURL() const = 0;
    virtual rtl::TDateTime getDateTimeSigned() const = 0;
    virtual std::string getWQDateTimeSigned() const = 0;
    virtual void setBuffer(const std::string& Value) = 0;
    virtual void AppendToBuffer(const std::vector<std::string>& Lines) = 0;
    virtual void Clear() = 0;
    virtual void Validate() = 0;
};

// The engine's write access to a data object.
class IPKIEncryptionDataEx {
public:
    virtual ~IPKIEncryptionDataEx() = default;
    virtual std::string getHashValue() const = 0;
    virtual void setHashValue(const std::string& Value) = 0;
    virtual void setHashText(const std::string& Value) = 0;
    virtual void setHashHex(const std::string& Value) = 0;
    virtual void setDateTimeSigned(rtl::TDateTime Value) = 0;
    virtual void setCrlURL(const std::string& Value) = 0;
    virtual void setSignature(const std::string& Value) = 0;
    virtual void setSignatureID(const std::string& Value) = 0;
};

class IPKIEncryptionDataDEAOrder : public virtual IPKIEncryptionData {
public:
    virtual std::string getDEANumber() const = 0;
    virtual std::string getDetoxNumber() const = 0;
    virtual std::string getDirections() const = 0;
    virtual std::string getDrugName() const = 0;
    virtual bool getIsDEASig() const = 0;
    virtual std::string getIssuanceDate() const = 0;
    virtual std::string getOrderNumber() const = 0;
    virtual std::string getPatientAddress() const = 0;
    virtual std::string getPatientName() const = 0;
    virtual std::string getProviderAddress() const = 0;
    virtual std::string getProviderName() const = 0;
    virtual std::string getQuantity() const = 0;
    virtual void setDEANumber(const std::string& Value) = 0;
    virtual void setDetoxNumber(const std::string& Value) = 0;
    virtual void setDirections(const std::string& Value) = 0;
    virtual void setDrugName(const std::string& Value) = 0;
    virtual void setIsDEASig(bool Value) = 0;
    virtual void setIssuanceDate(const std::string& Value) = 0;
    virtual void setOrderNumber(const std::string& Value) = 0;
    virtual void setPatientAddress(const std::string& Value) = 0;
    virtual void setPatientName(const std::string& Value) = 0;
    virtual void setProviderAddress(const std::string& Value) = 0;
    virtual void setProviderName(const std::string& Value) = 0;
    virtual void setQuantity(const std::string& Value) = 0;
    // Loads the order's fields with "QBDEA HASHINFO" and "QBDEA ORDHINFO" on the given broker.
    virtual void LoadFromOstrel(TRPCBroker* aBroker, const std::string& aDFN, const std::string& aUserRUR,
                                const std::string& aOrderNumber) = 0;
};

// A stored signature to check; nothing of the program makes one.
class IPKIEncryptionSignature {
public:
    virtual ~IPKIEncryptionSignature() = default;
    virtual std::string getSignedText() const = 0;
    virtual std::string getSignatureID() const = 0;
    virtual std::string getSignature() const = 0;   // Base64
};

using IPKIEncryptionDataPtr = std::shared_ptr<IPKIEncryptionData>;
using IPKIEncryptionDataDEAOrderPtr = std::shared_ptr<IPKIEncryptionDataDEAOrder>;

IPKIEncryptionDataPtr NewPKIEncryptionData();
IPKIEncryptionDataDEAOrderPtr NewPKIEncryptionDataDEAOrder();

// ---- The engine ----------------------------------------------------------------------------

class IPKIEncryptionEngine {
public:
    virtual ~IPKIEncryptionEngine() = default;
    virtual std::string getOstrelUserName() = 0;
    virtual bool getIsCardReaderReady() = 0;
    virtual std::string getSANFromCard() = 0;
    virtual std::string getSANFromOstrel() = 0;
    virtual TPKISANLink getSANLink() = 0;
    virtual std::string getEngineVersion() = 0;
    virtual std::string getCSPName() = 0;
    virtual std::string getHashAlgorithm() = 0;
    virtual void setOnLogEvent(TPKIEncryptionLogEvent Value) = 0;
    virtual void ClearPIN() = 0;
    virtual void DisplayProviders() = 0;
    // Clears the list and adds each certificate's friendly name with a TPKIEncryptionCertificate
    // the caller owns.
    virtual void GetCertificates(rtl::TStrings* aList) = 0;
    virtual void HashData(const IPKIEncryptionDataPtr& aData) = 0;
    virtual void LinkSANtoOstrel() = 0;
    virtual void SignData(const IPKIEncryptionDataPtr& aData) = 0;
    virtual void ValidateSignature(const std::shared_ptr<IPKIEncryptionSignature>& aSignature) = 0;
    virtual void SaveSignature(const IPKIEncryptionDataPtr& aData) = 0;
};

class IPKIEncryptionEngineEx : public IPKIEncryptionEngine {
public:
    virtual bool getIsValidPIN(const std::string& aPIN, std::string& aMessage) = 0;
    virtual void setOstrelSAN(const std::string& Value) = 0;
    // What the latest getIsValidPIN learned from the token.
    virtual TPKIPINCheck getLastPINCheck() = 0;
    // After an incorrect PIN: the token says the next wrong one locks it.
    virtual bool getPINFinalTry() = 0;
};

using IPKIEncryptionEnginePtr = std::shared_ptr<IPKIEncryptionEngine>;

// Raises EPKIEncryptionError when the configuration cannot be read or is not valid.
IPKIEncryptionEnginePtr NewPKIEncryptionEngine(TRPCBroker* aBroker);

// ---- With the user -------------------------------------------------------------------------

TPKIPINResult VerifyPKIPIN(const IPKIEncryptionEnginePtr& aPKIEncryptionEngine);
// True when signing can go ahead; on false aMessage holds the reason. Offers to link a card
// that no account holds, after its PIN was verified.
bool IsDigitalSignatureAvailable(const IPKIEncryptionEnginePtr& aPKIEncryptionEngine, std::string& aMessage,
                                 const std::string& aSuccessfulLinkMessage);

// How the readiness dialogue waits between card retries: on the window timers' clock, so that a
// test with the manual clock moves time on instead of sleeping.
void PKICardRetryWait(unsigned Milliseconds);

// Tools > Digital Signing Setup: link a card ahead of signing.
void DigitalSigningSetup();

// The smart-card part of signing: readiness, the PIN, then per order load, sign and store.
struct TPKISigningRun {
    std::vector<std::string> StoredOrderIDs;   // signed and stored, in the order given
    TPKIPINResult PINResult = prError;         // prOK when the PIN was accepted
    bool Available = false;                    // the readiness check passed
    std::string FailureText;                   // why the run stopped; empty when every order was done
};
TPKISigningRun SignControlledSubstanceOrders(const std::vector<std::string>& OrderIDs, const std::string& DFN,
                                             std::int64_t UserRUR);
// What signing tells the user when the PIN step did not end with OK; empty for prOK.
std::string PINFailureText(TPKIPINResult Result);

}  // namespace zelt
