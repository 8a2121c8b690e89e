// Tokens through libp11 over the configured PKCS#11 module.
#include "platform/crypto/Token.h"

#include <libp11.h>
#include <openssl/err.h>
#include <openssl/pkcs7.h>
#include <openssl/x509.h>

#include <map>
#include <mutex>

namespace crypto {
namespace {

// PKCS#11 return values the log-in tells apart.
constexpr unsigned long CkrPinIncorrect = 0xA0;
constexpr unsigned long CkrPinInvalid = 0xA1;
constexpr unsigned long CkrPinLenRange = 0xA2;
constexpr unsigned long CkrPinLocked = 0xA4;
constexpr unsigned long CkrDeviceRemoved = 0x32;
constexpr unsigned long CkrTokenNotPresent = 0xE0;
constexpr unsigned long CkrSessionHandleInvalid = 0xB3;
constexpr unsigned long CkrUserAlreadyLoggedIn = 0x100;

// Guards the module map in OpenTokenSource and the slot enumeration in Snapshot.
std::mutex gModuleLock;
std::map<std::string, PKCS11_CTX*>& Modules() {
    static std::map<std::string, PKCS11_CTX*> modules;   // loaded once, kept for the process
    return modules;
}

// While the stored function is empty, OpenTokenSource goes to the real module.
TTokenSourceFactory& Factory() {
    static TTokenSourceFactory factory;
    return factory;
}

// The PKCS#11 return value libp11 left on the error queue (0 for none), taken as the last error.
unsigned long TakePkcs11Error(const std::string& Fallback) {
    unsigned long reason = 0;
    // Looked at before SetLastErrorFromOpenSsl empties the queue. The library number is compared
    // as well, because a reason of another OpenSSL library could have the same number as a PKCS#11
    // value.
    const unsigned long code = ERR_peek_last_error();
    if (code != 0 && static_cast<int>(ERR_GET_LIB(code)) == ERR_get_CKR_code()) reason = ERR_GET_REASON(code);
    SetLastErrorFromOpenSsl(Fallback);
    // Keeps the library's text but stores the bare PKCS#11 value instead of the packed OpenSSL
    // code, so a wrong PIN reads as 0xA0.
    if (reason != 0) SetLastError(reason, LastError().Text);
    return reason;
}

const EVP_MD* DigestOf(TDigest Digest) {
    switch (Digest) {
        case TDigest::Sha256: return EVP_sha256();
        case TDigest::Sha384: return EVP_sha384();
        case TDigest::Sha512: return EVP_sha512();
        // Sha1 has no case of its own and is served here.
        default: return EVP_sha1();
    }
}

// One enumeration of the module's slots; the tokens taken from it keep it alive.
struct TSlotSnapshot {
    PKCS11_CTX* Context = nullptr;
    // Stays null until an enumeration succeeds, which tells the destructor that there is nothing
    // to release.
    PKCS11_SLOT* Slots = nullptr;
    unsigned Count = 0;
    ~TSlotSnapshot() {
        if (Slots) PKCS11_release_all_slots(Context, Slots, Count);
    }
};

class TPkcs11Token : public ICardToken {
public:
    TPkcs11Token(std::shared_ptr<TSlotSnapshot> Snapshot, PKCS11_SLOT* Slot)
        : FSnapshot(std::move(Snapshot)), FSlot(Slot) {}

    std::string Label() const override { return FSlot->token->label ? FSlot->token->label : ""; }
    std::string Serial() const override { return FSlot->token->serialnr ? FSlot->token->serialnr : ""; }

    std::vector<TCertificate> Certificates() override {
        PKCS11_CERT* certs = nullptr;
        unsigned count = 0;
        std::vector<TCertificate> result;
        // A failed read gives an empty list, as a token without usable certificates does; the last
        // error then holds the cause.
        if (PKCS11_enumerate_certs(FSlot->token, &certs, &count) != 0) {
            TakePkcs11Error("the token's certificates cannot be read");
            return result;
        }
        for (unsigned i = 0; i < count; ++i) {
            if (!certs[i].x509 || !PKCS11_find_key(&certs[i])) continue;   // no key: not the user's
            // The new TCertificate takes its own reference, so the list does not depend on
            // libp11's array.
            result.emplace_back(certs[i].x509);
        }
        return result;
    }

    // Turns the flags in libp11's token record into booleans, with no call to the token here.
    TPinState PinState() override {
        return {FSlot->token->userPinCountLow != 0, FSlot->token->userPinFinalTry != 0,
                FSlot->token->userPinLocked != 0};
    }

    TLoginResult Login(const TSecureText& Pin) override {
        int loggedIn = 0;
        if (PKCS11_is_logged_in(FSlot, 0, &loggedIn) == 0 && loggedIn) PKCS11_logout(FSlot);
        // Drops whatever the query or the log-out has queued, so that TakePkcs11Error sees only
        // the log-in's own failure.
        ERR_clear_error();
        if (PKCS11_login(FSlot, 0, Pin.CStr()) == 0) return TLoginResult::Ok;
        const unsigned long reason = TakePkcs11Error("the log-in to the token failed");
        switch (reason) {
            // 0xA0, 0xA1 and 0xA2 all mean that this PIN was not accepted, so they share one
            // result.
            case CkrPinIncorrect:
            case CkrPinInvalid:
            case CkrPinLenRange: return TLoginResult::PinIncorrect;
            case CkrPinLocked: return TLoginResult::PinLocked;
            // The token or its session is gone, so this object cannot be logged in to by trying
            // another PIN.
            case CkrDeviceRemoved:
            case CkrTokenNotPresent:
            case CkrSessionHandleInvalid: return TLoginResult::TokenGone;
            case CkrUserAlreadyLoggedIn: return TLoginResult::Ok;
            // Reached with reason 0 as well, when the newest queued error did not come from
            // PKCS#11.
            default: return TLoginResult::Failed;
        }
    }

    // Finds the certificate among the token's own, takes a handle to its private key and leaves
    // the message to SignAttached. The key stays on the token; the handle sends the signing
    // through the module. Each failure is thrown as ECryptoError with the last error set.
    TBytes SignMessage(const TCertificate& Certificate, const TBytes& Content, TDigest Digest) override {
        PKCS11_CERT* certs = nullptr;
        unsigned count = 0;
        if (PKCS11_enumerate_certs(FSlot->token, &certs, &count) != 0) {
            TakePkcs11Error("the token's certificates cannot be read");
            throw ECryptoError(LastError().Text, LastError().Code);
        }
        for (unsigned i = 0; i < count; ++i) {
            if (!certs[i].x509 || X509_cmp(certs[i].x509, Certificate.Handle()) != 0) continue;
            PKCS11_KEY* key = PKCS11_find_key(&certs[i]);
            EVP_PKEY* pkey = key ? PKCS11_get_private_key(key) : nullptr;
            if (!pkey) {
                TakePkcs11Error("the token holds no key for the certificate");
                throw ECryptoError(LastError().Text, LastError().Code);
            }
            // SignAttached reports failure by throwing, so the key handle has to be released on
            // both ways out.
            try {
                TBytes message = SignAttached(pkey, Certificate, Content, Digest);
                EVP_PKEY_free(pkey);
                return message;
            } catch (...) {
                EVP_PKEY_free(pkey);
                throw;
            }
        }
        // No certificate matched. No library call failed, hence the code 0.
        SetLastError(0, "the certificate is not on this token");
        throw ECryptoError(LastError().Text);
    }

private:
    std::shared_ptr<TSlotSnapshot> FSnapshot;
    // Points into the Slots array of FSnapshot, so it is valid only as long as that snapshot is
    // held.
    PKCS11_SLOT* FSlot;
};

class TPkcs11Source : public ITokenSource {
public:
    TPkcs11Source(PKCS11_CTX* Context, std::string TokenLabel)
        : FContext(Context), FTokenLabel(std::move(TokenLabel)) {}

    // Enumerates the slots again on each call and counts the empty ones too, which PresentTokens
    // leaves out.
    int SlotCount() override { return static_cast<int>(Snapshot()->Count); }

    std::vector<std::shared_ptr<ICardToken>> PresentTokens() override {
        std::shared_ptr<TSlotSnapshot> snapshot = Snapshot();
        std::vector<std::shared_ptr<ICardToken>> tokens;
        for (unsigned i = 0; i < snapshot->Count; ++i) {
            PKCS11_SLOT* slot = &snapshot->Slots[i];
            // an uninitialised token is an empty card slot, not a card
            if (!slot->token || !slot->token->initialized) continue;
            // Without a configured label every initialised token passes. With one the match is
            // exact, including case, and a token that has no label is left out.
            if (!FTokenLabel.empty() && (slot->token->label ? slot->token->label : "") != FTokenLabel) continue;
            // Each token shares the snapshot, so the slots are released only when the last of them
            // is gone.
            tokens.push_back(std::make_shared<TPkcs11Token>(snapshot, slot));
        }
        return tokens;
    }

private:
    std::shared_ptr<TSlotSnapshot> Snapshot() {
        auto snapshot = std::make_shared<TSlotSnapshot>();
        snapshot->Context = FContext;
        std::lock_guard lock(gModuleLock);
        ERR_clear_error();
        if (PKCS11_enumerate_slots(FContext, &snapshot->Slots, &snapshot->Count) != 0) {
            // The snapshot is destroyed as the exception leaves; the null keeps its destructor
            // from releasing slots that were never listed.
            snapshot->Slots = nullptr;
            TakePkcs11Error("the module's slot list cannot be read");
            throw ESlotListError(LastError().Text, LastError().Code);
        }
        return snapshot;
    }

    // Borrowed from Modules, which never removes an entry, so it outlives the source.
    PKCS11_CTX* FContext;
    std::string FTokenLabel;
};

}  // namespace

std::shared_ptr<ITokenSource> OpenTokenSource(const std::string& ModulePath, const std::string& TokenLabel) {
    // A factory that is set replaces the module altogether: nothing is loaded and Modules is not
    // touched.
    if (Factory()) return Factory()(ModulePath, TokenLabel);
    std::lock_guard lock(gModuleLock);
    auto found = Modules().find(ModulePath);
    if (found == Modules().end()) {
        PKCS11_CTX* context = PKCS11_CTX_new();
        ERR_clear_error();
        if (!context || ModulePath.empty() || PKCS11_CTX_load(context, ModulePath.c_str()) != 0) {
            TakePkcs11Error("the module " + ModulePath + " cannot be loaded");
            // A context that failed to load is not stored, so the next call with the same path
            // tries again from the start.
            if (context) PKCS11_CTX_free(context);
            throw EModuleError(LastError().Text, LastError().Code);
        }
        found = Modules().emplace(ModulePath, context).first;
    }
    return std::make_shared<TPkcs11Source>(found->second, TokenLabel);
}

TTokenSourceFactory SetTokenSourceFactory(TTokenSourceFactory NewFactory) {
    // Handed back to the caller, so that a test can restore what was there before.
    TTokenSourceFactory previous = std::move(Factory());
    Factory() = std::move(NewFactory);
    return previous;
}

TBytes SignAttached(void* Key, const TCertificate& Certificate, const TBytes& Content, TDigest Digest) {
    auto* pkey = static_cast<EVP_PKEY*>(Key);
    ERR_clear_error();
    BIO* input = BIO_new_mem_buf(Content.data(), static_cast<int>(Content.size()));
    // PKCS7_sign takes no digest, so it only starts a partial message here. The next steps add the
    // signer with the chosen digest and then read the content and sign it; the && stops at the
    // first step that fails.
    PKCS7* message = PKCS7_sign(nullptr, nullptr, nullptr, nullptr, PKCS7_BINARY | PKCS7_PARTIAL);
    bool signedOk = message &&
                    PKCS7_sign_add_signer(message, Certificate.Handle(), pkey, DigestOf(Digest), PKCS7_NOATTR) &&
                    PKCS7_final(message, input, PKCS7_BINARY);
    TBytes der;
    if (signedOk) {
        unsigned char* bytes = nullptr;
        // Given a null pointer, i2d_PKCS7 allocates the buffer itself, which is why it is freed
        // with OPENSSL_free.
        const int length = i2d_PKCS7(message, &bytes);
        if (length > 0) der.assign(bytes, bytes + length);
        OPENSSL_free(bytes);
    }
    PKCS7_free(message);
    BIO_free(input);
    // A failure in any step above leaves der empty, so this one test covers them all, after the
    // OpenSSL objects have been freed.
    if (der.empty()) {
        SetLastErrorFromOpenSsl("the message cannot be signed");
        throw ECryptoError(LastError().Text, LastError().Code);
    }
    return der;
}

}  // namespace crypto
