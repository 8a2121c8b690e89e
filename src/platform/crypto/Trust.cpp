// Chains, revocation lists and the responder on OpenSSL's verification, HTTP and OCSP functions.
#include "platform/crypto/Trust.h"

#include <openssl/err.h>
#include <openssl/http.h>
#include <openssl/ocsp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>
#include <vector>

namespace crypto {
namespace {

// Makes a deleter type out of an OpenSSL free function, so that a unique_ptr needs no stored
// function pointer.
template <typename T, void (*Free)(T*)>
struct TFree {
    void operator()(T* p) const { Free(p); }
};
using TStore = std::unique_ptr<X509_STORE, TFree<X509_STORE, X509_STORE_free>>;
using TStoreCtx = std::unique_ptr<X509_STORE_CTX, TFree<X509_STORE_CTX, X509_STORE_CTX_free>>;

// Frees the stack together with its lists, so a list pushed onto such a stack must not be freed
// elsewhere.
void FreeCrls(STACK_OF(X509_CRL)* crls) { sk_X509_CRL_pop_free(crls, X509_CRL_free); }
void FreeCerts(STACK_OF(X509)* certs) { sk_X509_pop_free(certs, X509_free); }

// Where CollectStatus adds its bits. The callback has no parameter for it, so BuildChain points
// this at a variable just before each verification and sets it back to null right after, before
// that variable goes away.
thread_local unsigned* gStatus = nullptr;

// Folds OpenSSL's many verification errors into the few status bits of the result. An expired
// certificate gives TrustIsNotTimeValid, while an expired revocation list gives
// TrustRevocationStatusUnknown, since it says nothing about the certificate's own dates. An error
// not listed comes back as TrustInvalidExtension, so it is not lost.
unsigned BitOf(int Error) {
    switch (Error) {
        case X509_V_ERR_CERT_NOT_YET_VALID:
        case X509_V_ERR_CERT_HAS_EXPIRED:
        case X509_V_ERR_ERROR_IN_CERT_NOT_BEFORE_FIELD:
        case X509_V_ERR_ERROR_IN_CERT_NOT_AFTER_FIELD: return TrustIsNotTimeValid;
        case X509_V_ERR_CERT_REVOKED: return TrustIsRevoked;
        case X509_V_ERR_CERT_SIGNATURE_FAILURE:
        case X509_V_ERR_UNABLE_TO_DECRYPT_CERT_SIGNATURE:
        case X509_V_ERR_UNABLE_TO_DECODE_ISSUER_PUBLIC_KEY:
        case X509_V_ERR_CRL_SIGNATURE_FAILURE: return TrustIsNotSignatureValid;
        case X509_V_ERR_INVALID_PURPOSE:
        case X509_V_ERR_KEYUSAGE_NO_CERTSIGN:
        case X509_V_ERR_KEYUSAGE_NO_CRL_SIGN: return TrustIsNotValidForUsage;
        case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT:
        case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN:
        case X509_V_ERR_CERT_UNTRUSTED:
        case X509_V_ERR_CERT_REJECTED: return TrustIsUntrustedRoot;
        case X509_V_ERR_UNABLE_TO_GET_CRL:
        case X509_V_ERR_CRL_HAS_EXPIRED:
        case X509_V_ERR_CRL_NOT_YET_VALID:
        case X509_V_ERR_UNABLE_TO_GET_CRL_ISSUER:
        case X509_V_ERR_DIFFERENT_CRL_SCOPE:
        case X509_V_ERR_ERROR_IN_CRL_LAST_UPDATE_FIELD:
        case X509_V_ERR_ERROR_IN_CRL_NEXT_UPDATE_FIELD: return TrustRevocationStatusUnknown;
        case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT:
        case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY:
        case X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE: return TrustIsPartialChain;
        case X509_V_ERR_INVALID_CA:
        case X509_V_ERR_PATH_LENGTH_EXCEEDED: return TrustInvalidBasicConstraints;
        default: return TrustInvalidExtension;
    }
}

int CollectStatus(int Ok, X509_STORE_CTX* Context) {
    // OpenSSL calls this for passed checks too, with Ok set, and those add nothing. Bits add up:
    // an expired certificate whose revocation list is missing ends with both TrustIsNotTimeValid
    // and TrustRevocationStatusUnknown.
    if (!Ok && gStatus) *gStatus |= BitOf(X509_STORE_CTX_get_error(Context));
    return 1;   // go on, so that every fault of the chain is told
}

// Without a configured anchor file, OpenSSL's default locations are used. A configured file that
// cannot be read throws instead of falling back to them.
TStore AnchorStore(const TTrustSettings& Settings) {
    TStore store(X509_STORE_new());
    ERR_clear_error();
    const bool loaded = Settings.TrustAnchors.empty()
                            ? X509_STORE_set_default_paths(store.get()) == 1
                            : X509_STORE_load_file(store.get(), Settings.TrustAnchors.c_str()) == 1;
    if (!loaded) {
        SetLastErrorFromOpenSsl("the trust anchors cannot be read");
        throw ECryptoError(LastError().Text, LastError().Code);
    }
    X509_STORE_set_verify_cb(store.get(), CollectStatus);
    return store;
}

void AddCrlsFromBio(BIO* Bio, STACK_OF(X509_CRL)* Crls) {
    // DER first (what distribution points serve), then PEM
    if (X509_CRL* der = d2i_X509_CRL_bio(Bio, nullptr)) {
        // The stack now owns the list. DER input gives one list and ends here, while a PEM file
        // may give several.
        sk_X509_CRL_push(Crls, der);
        return;
    }
    (void)BIO_reset(Bio);
    while (X509_CRL* pem = PEM_read_bio_X509_CRL(Bio, nullptr, nullptr, nullptr)) sk_X509_CRL_push(Crls, pem);
    // The PEM loop ends by failing to find another list, and the DER attempt failed before it;
    // neither is an error worth keeping.
    ERR_clear_error();
}

// The http addresses of the certificate's distribution points.
std::vector<std::string> CrlAddresses(X509* Certificate) {
    std::vector<std::string> urls;
    auto* points = static_cast<STACK_OF(DIST_POINT)*>(
        X509_get_ext_d2i(Certificate, NID_crl_distribution_points, nullptr, nullptr));
    // The extension may be absent, in which case points is null and the result is empty.
    for (int i = 0; points && i < sk_DIST_POINT_num(points); ++i) {
        DIST_POINT* point = sk_DIST_POINT_value(points, i);
        // Type 0 is a full name; a point given relative to its issuer's name carries no address to
        // fetch.
        if (!point->distpoint || point->distpoint->type != 0) continue;
        GENERAL_NAMES* names = point->distpoint->name.fullname;
        for (int j = 0; j < sk_GENERAL_NAME_num(names); ++j) {
            GENERAL_NAME* name = sk_GENERAL_NAME_value(names, j);
            if (name->type != GEN_URI) continue;
            std::string url(reinterpret_cast<const char*>(ASN1_STRING_get0_data(name->d.uniformResourceIdentifier)),
                            static_cast<size_t>(ASN1_STRING_length(name->d.uniformResourceIdentifier)));
            if (url.rfind("http://", 0) == 0) urls.push_back(url);
        }
    }
    // The extension was decoded into a new structure, which is freed here; the addresses were
    // copied out as strings.
    sk_DIST_POINT_pop_free(points, DIST_POINT_free);
    return urls;
}

// Adds what the address serves to Crls and reports no failure. The gap shows later, when the
// verification with revocation checks finds no list for that issuer.
void FetchCrl(const std::string& Url, int TimeoutSeconds, STACK_OF(X509_CRL)* Crls) {
    BIO* reply = OSSL_HTTP_get(Url.c_str(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, nullptr,
                               nullptr, 1, 0, TimeoutSeconds);
    if (!reply) {
        ERR_clear_error();   // an unreachable list reads as unknown revocation status
        return;
    }
    AddCrlsFromBio(reply, Crls);
    BIO_free(reply);
}

unsigned InfoOf(STACK_OF(X509)* Chain) {
    const int size = Chain ? sk_X509_num(Chain) : 0;
    if (size == 0) return 0;
    X509* end = sk_X509_value(Chain, 0);
    // A chain of one has no separate issuer: a self-signed certificate counts as its own, anything
    // else gives no information bits.
    if (size == 1) return (X509_get_extension_flags(end) & EXFLAG_SS) ? TrustIsSelfSigned | TrustHasNameMatchIssuer : 0;
    unsigned info = TrustHasNameMatchIssuer | TrustHasPreferredIssuer;
    // Set when the end certificate carries an authority key identifier; without one the issuer was
    // found by name alone.
    if (X509_get0_authority_key_id(end)) info |= TrustHasKeyMatchIssuer;
    return info;
}

}  // namespace

// Verifies twice over one store. The first pass only finds the chain, whose certificates name the
// revocation lists; these are gathered from the configured file and the network, and the second
// pass checks with them and fills the result. The call can therefore take up to TimeoutSeconds for
// each address that does not answer.
TChainResult BuildChain(const TCertificate& Certificate, const TTrustSettings& Settings) {
    TChainResult result;
    TStore store = AnchorStore(Settings);

    // first the chain alone, to learn which lists are needed
    std::unique_ptr<STACK_OF(X509), decltype(&FreeCerts)> chain(nullptr, FreeCerts);
    {
        // Faults of the first pass go into a throwaway variable; the second pass meets them again
        // and records them in the result.
        unsigned ignored = 0;
        gStatus = &ignored;
        TStoreCtx context(X509_STORE_CTX_new());
        X509_STORE_CTX_init(context.get(), store.get(), Certificate.Handle(), nullptr);
        X509_verify_cert(context.get());
        // The get1 call returns a chain with its own references, so it survives the context that
        // ends with this block.
        chain.reset(X509_STORE_CTX_get1_chain(context.get()));
        gStatus = nullptr;
    }

    // Declared ahead of the second context, and so destroyed after it: that context only borrows
    // the lists.
    std::unique_ptr<STACK_OF(X509_CRL), decltype(&FreeCrls)> crls(sk_X509_CRL_new_null(), FreeCrls);
    if (!Settings.CrlFile.empty()) {
        if (BIO* file = BIO_new_file(Settings.CrlFile.c_str(), "rb")) {
            AddCrlsFromBio(file, crls.get());
            BIO_free(file);
        }
        // A file that is missing or unreadable is no failure of its own; its lists are simply not
        // there for the check.
        ERR_clear_error();
    }
    for (int i = 0; chain && i < sk_X509_num(chain.get()); ++i)
        for (const std::string& url : CrlAddresses(sk_X509_value(chain.get(), i)))
            FetchCrl(url, Settings.TimeoutSeconds, crls.get());

    gStatus = &result.ErrorStatus;
    TStoreCtx context(X509_STORE_CTX_new());
    X509_STORE_CTX_init(context.get(), store.get(), Certificate.Handle(), nullptr);
    X509_STORE_CTX_set0_crls(context.get(), crls.get());
    // The first flag checks the end certificate against the lists, the second extends that to the
    // whole chain.
    X509_STORE_CTX_set_flags(context.get(), X509_V_FLAG_CRL_CHECK | X509_V_FLAG_CRL_CHECK_ALL);
    const int verified = X509_verify_cert(context.get());
    gStatus = nullptr;
    // A negative result means the verification itself broke down, perhaps before the callback ran;
    // without this the status would read as if no fault had been found.
    if (verified < 0 && result.ErrorStatus == 0) result.ErrorStatus = TrustInvalidExtension;
    chain.reset(X509_STORE_CTX_get1_chain(context.get()));
    ERR_clear_error();

    result.ChainCount = 1;
    result.ChainSize = chain ? sk_X509_num(chain.get()) : 1;
    result.InfoStatus = InfoOf(chain.get());
    // The chain starts with the certificate itself, so index 1 is its issuer. A self-signed
    // certificate is its own issuer, and otherwise Issuer stays empty, which CheckOcsp tests for.
    if (chain && sk_X509_num(chain.get()) > 1) result.Issuer = TCertificate(sk_X509_value(chain.get(), 1));
    else if (Certificate.SelfSigned()) result.Issuer = Certificate;
    return result;
}

// Asks the first responder the certificate names. The request needs the issuer, so the chain is
// built first, including its downloads. Each outcome other than Good leaves its reason in the last
// error.
TOcspStatus CheckOcsp(const TCertificate& Certificate, const TTrustSettings& Settings) {
    STACK_OF(OPENSSL_STRING)* urls = X509_get1_ocsp(Certificate.Handle());
    std::string url = urls && sk_OPENSSL_STRING_num(urls) > 0 ? sk_OPENSSL_STRING_value(urls, 0) : "";
    // The address has been copied into url by now, so the list it came from can go.
    X509_email_free(urls);
    if (url.empty()) {
        SetLastError(0, "the certificate names no responder");
        return TOcspStatus::Failed;
    }
    TChainResult chain = BuildChain(Certificate, Settings);
    if (chain.Issuer.Empty()) {
        SetLastError(0, "the certificate's issuer is not known");
        return TOcspStatus::Failed;
    }

    ERR_clear_error();
    char *host = nullptr, *port = nullptr, *path = nullptr;
    int useTls = 0;
    if (!OSSL_HTTP_parse_url(url.c_str(), &useTls, nullptr, &host, &port, nullptr, &path, nullptr, nullptr)) {
        SetLastErrorFromOpenSsl("the responder's address cannot be read");
        return TOcspStatus::Failed;
    }
    // Identifies the certificate by its serial number and by hashes of its issuer's name and key,
    // which is why the issuer must be known.
    OCSP_CERTID* id = OCSP_cert_to_id(nullptr, Certificate.Handle(), chain.Issuer.Handle());
    OCSP_REQUEST* request = OCSP_REQUEST_new();
    // The request takes over the identifier it is given, so it gets a duplicate; id itself is
    // needed again to find the answer.
    OCSP_request_add0_id(request, OCSP_CERTID_dup(id));
    // A fresh random value for this request; an answer that carries a different one is refused
    // below.
    OCSP_request_add1_nonce(request, nullptr, -1);
    BIO* body = ASN1_item_i2d_mem_bio(ASN1_ITEM_rptr(OCSP_REQUEST), reinterpret_cast<const ASN1_VALUE*>(request));
    BIO* reply = OSSL_HTTP_transfer(nullptr, host, port, path, useTls, nullptr, nullptr, nullptr, nullptr, nullptr,
                                    nullptr, 0, nullptr, "application/ocsp-request", body,
                                    "application/ocsp-response", 1, 0, Settings.TimeoutSeconds, 0);
    OPENSSL_free(host);
    OPENSSL_free(port);
    OPENSSL_free(path);
    BIO_free(body);

    TOcspStatus status = TOcspStatus::Failed;
    OCSP_RESPONSE* response = reply ? d2i_OCSP_RESPONSE_bio(reply, nullptr) : nullptr;
    // Only a response with the successful status carries an answer to read; a refusal such as "try
    // later" leaves basic null.
    OCSP_BASICRESP* basic = response && OCSP_response_status(response) == OCSP_RESPONSE_STATUS_SUCCESSFUL
                                ? OCSP_response_get1_basic(response)
                                : nullptr;
    if (!reply) {
        SetLastErrorFromOpenSsl("the responder cannot be reached");
    } else if (!basic) {
        SetLastErrorFromOpenSsl("the responder gave no usable answer");
    } else {
        TStore store = AnchorStore(Settings);
        STACK_OF(X509)* issuer = sk_X509_new_null();
        // Pushed without a reference of its own, so the stack is later freed alone and the
        // certificate stays with chain.
        sk_X509_push(issuer, chain.Issuer.Handle());
        int certStatus = -1, reason = 0;
        // Both times are tested with 300 seconds of tolerance for clocks that differ: a nextUpdate
        // 200 seconds ago still passes, one 400 seconds ago does not. The -1 sets no limit on the
        // age of thisUpdate.
        ASN1_GENERALIZEDTIME *thisUpdate = nullptr, *nextUpdate = nullptr;
        if (OCSP_check_nonce(request, basic) == 0 || OCSP_basic_verify(basic, issuer, store.get(), 0) <= 0) {
            SetLastErrorFromOpenSsl("the responder's answer does not verify");
        } else if (!OCSP_resp_find_status(basic, id, &certStatus, &reason, nullptr, &thisUpdate, &nextUpdate) ||
                   !OCSP_check_validity(thisUpdate, nextUpdate, 300, -1)) {
            SetLastErrorFromOpenSsl("the responder's answer is not about this certificate or is out of date");
        } else if (certStatus == V_OCSP_CERTSTATUS_GOOD) {
            status = TOcspStatus::Good;
        } else if (certStatus == V_OCSP_CERTSTATUS_REVOKED) {
            status = TOcspStatus::Revoked;
            SetLastError(0, "the responder says the certificate is revoked");
        } else {
            // Unknown is a proper answer from the responder, unlike Failed, which means that no
            // usable answer was had.
            status = TOcspStatus::Unknown;
            SetLastError(0, "the responder does not know the certificate");
        }
        sk_X509_free(issuer);
    }
    // These free functions accept null, so the same lines serve the paths where no reply or no
    // answer came.
    OCSP_BASICRESP_free(basic);
    OCSP_RESPONSE_free(response);
    BIO_free(reply);
    OCSP_REQUEST_free(request);
    OCSP_CERTID_free(id);
    return status;
}

}  // namespace crypto
