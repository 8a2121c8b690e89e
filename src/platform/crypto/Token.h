// Smart cards as PKCS#11 tokens: the configured module stands for the card middleware, a slot
// for a reader and an initialised token in it for an inserted card. A token's certificates with
// their private keys stand for the user's certificate store. Tests put their own token source in
// place to give states a software token cannot take (a locked PIN, a pulled card).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/crypto/Certificate.h"
#include "platform/crypto/Crypto.h"

namespace crypto {

// The signature algorithm of a signed message: RSA with this digest.
enum class TDigest { Sha1, Sha256, Sha384, Sha512 };

enum class TLoginResult {
    Ok,
    PinIncorrect,   // a wrong PIN: the token counted an attempt
    PinLocked,      // the token refuses every PIN now
    TokenGone,      // the card left its reader
    Failed          // anything else (module, session); the last error says what
};

// What the token tells of its PIN counter.
struct TPinState {
    bool CountLow = false;
    bool FinalTry = false;
    bool Locked = false;
};

class ICardToken {
public:
    virtual ~ICardToken() = default;
    virtual std::string Label() const = 0;
    virtual std::string Serial() const = 0;
    // The certificates that have a private key of the same ID on this token, in object order.
    virtual std::vector<TCertificate> Certificates() = 0;
    virtual TPinState PinState() = 0;
    // A user log-in with the PIN; one already logged in is logged out first, so that the PIN is
    // checked every time.
    virtual TLoginResult Login(const TSecureText& Pin) = 0;
    // The attached PKCS#7 signed message over Content with the key of Certificate, the signer's
    // certificate included and no signed attributes; after a successful Login.
    virtual TBytes SignMessage(const TCertificate& Certificate, const TBytes& Content, TDigest Digest) = 0;
};

// What a token source fails with, so that callers can tell the two apart.
class EModuleError : public ECryptoError {
public:
    using ECryptoError::ECryptoError;
};
class ESlotListError : public ECryptoError {
public:
    using ECryptoError::ECryptoError;
};

class ITokenSource {
public:
    virtual ~ITokenSource() = default;
    // The slots (readers) the module has.
    virtual int SlotCount() = 0;
    // The tokens present now, in slot order; only one of that label when the source was made
    // with a label.
    virtual std::vector<std::shared_ptr<ICardToken>> PresentTokens() = 0;
};

// The source over a PKCS#11 module file; the module is loaded once per process and stays.
// Raises EModuleError when it cannot be loaded.
std::shared_ptr<ITokenSource> OpenTokenSource(const std::string& ModulePath, const std::string& TokenLabel);

// Tests: a factory used in place of the module's; empty puts the module's back.
using TTokenSourceFactory =
    std::function<std::shared_ptr<ITokenSource>(const std::string& ModulePath, const std::string& TokenLabel)>;
TTokenSourceFactory SetTokenSourceFactory(TTokenSourceFactory Factory);

// The signed message with a software key (what a token does inside SignMessage); Key is an
// EVP_PKEY.
TBytes SignAttached(void* Key, const TCertificate& Certificate, const TBytes& Content, TDigest Digest);

}  // namespace crypto
