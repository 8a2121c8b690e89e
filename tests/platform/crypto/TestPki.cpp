// The test PKI: OpenSSL for keys, certificates and the revocation list, the openssl command as
// the responder, and SoftHSM2 reached through its PKCS#11 functions for the tokens.
#include "platform/crypto/TestPki.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509v3.h>
#include <p11-kit/pkcs11.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "support/host/ReservedPort.h"

namespace zelt::test {
namespace {

// Builds a working PKI in a folder. The constructor runs in a fixed order: folder and SoftHSM2
// settings, the list server, the certificates with their list and index, and last the responder,
// which reads those files. Port numbers are settled before anything is issued, because they are
// written into the certificates. All end certificates share one user key, which is also what
// tokens receive and what the in-memory test token signs with. Tokens are made later, on request,
// through one module handle kept for the process. The in-memory token and its source at the end
// need no module at all.
constexpr const char* SoPin = "so-pin-0000";

// Marked noreturn so that functions may end in a call to it without returning a value, as SlotOf
// does.
[[noreturn]] void Fail(const std::string& What) { throw std::runtime_error("test PKI: " + What); }

// The caller owns the key and frees it with EVP_PKEY_free.
EVP_PKEY* NewKey() {
    EVP_PKEY* key = EVP_RSA_gen(2048);
    if (!key) Fail("no RSA key");
    return key;
}

// The value is in OpenSSL's configuration syntax, where a leading "critical," marks the extension
// critical. Some values are computed from the certificates in the context: "hash" from the
// subject's public key, "keyid" from the issuer's key identifier, so both must be in place before
// the call.
void AddExtension(X509* Cert, X509* Issuer, int Nid, const std::string& Value) {
    X509V3_CTX context;
    X509V3_set_ctx(&context, Issuer, Cert, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, Nid, Value.c_str());
    if (!extension) Fail("bad extension " + Value);
    // Position -1 appends. The certificate takes a copy, so the extension is freed here.
    X509_add_ext(Cert, extension, -1);
    X509_EXTENSION_free(extension);
}

// What varies from one certificate to the next. Fields left out of an initializer keep these
// defaults, and for an end certificate an empty string means that its extension is left out.
struct TIssue {
    std::string CommonName{};
    std::string Email{};          // as the subject's alternative name
    std::string KeyUsage = "critical,digitalSignature,nonRepudiation";   // empty: no extension
    // Days relative to the moment of issue; a negative ToDays gives a certificate that has already
    // run out. Starting a day back keeps a new one valid at once.
    int FromDays = -1, ToDays = 30;
    std::string OcspUrl{};
    std::string CrlUrl{};
    // Filled in by IssueAll for the end certificates; the two CAs give 1.
    long Serial = 0;
};

// Makes a CA when IssuerCert is null and an end certificate otherwise. For a CA the issuer key is
// ignored, as it signs with its own. The caller owns the result.
X509* Issue(const TIssue& Profile, EVP_PKEY* Key, X509* IssuerCert, EVP_PKEY* IssuerKey) {
    X509* cert = X509_new();
    // Versions count from zero, so 2 means X.509 version 3, which extensions require.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), Profile.Serial);
    // Days become seconds: -30 gives -2592000, thirty days before now.
    X509_gmtime_adj(X509_getm_notBefore(cert), static_cast<long>(Profile.FromDays) * 86400);
    X509_gmtime_adj(X509_getm_notAfter(cert), static_cast<long>(Profile.ToDays) * 86400);
    X509_NAME* subject = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(subject, "O", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>("Kestrel Vale"),
                               -1, -1, 0);
    X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_UTF8,
                               reinterpret_cast<const unsigned char*>(Profile.CommonName.c_str()), -1, -1, 0);
    // Has to precede the extensions, since the subject key identifier is a hash of this key.
    X509_set_pubkey(cert, Key);
    const bool selfSigned = IssuerCert == nullptr;
    X509_set_issuer_name(cert, selfSigned ? subject : X509_get_subject_name(IssuerCert));
    X509* issuer = selfSigned ? cert : IssuerCert;
    if (selfSigned) {
        AddExtension(cert, issuer, NID_basic_constraints, "critical,CA:TRUE");
        AddExtension(cert, issuer, NID_key_usage, "critical,keyCertSign,cRLSign,digitalSignature");
        // End certificates point back to this identifier through "keyid"; without it their
        // authority key identifier could not be made.
        AddExtension(cert, issuer, NID_subject_key_identifier, "hash");
    } else {
        AddExtension(cert, issuer, NID_basic_constraints, "critical,CA:FALSE");
        AddExtension(cert, issuer, NID_authority_key_identifier, "keyid");
        // Skipping the extension differs from issuing it empty: the "nokeyusage" profile needs a
        // certificate that says nothing about usage.
        if (!Profile.KeyUsage.empty()) AddExtension(cert, issuer, NID_key_usage, Profile.KeyUsage);
        if (!Profile.Email.empty()) AddExtension(cert, issuer, NID_subject_alt_name, "email:" + Profile.Email);
        if (!Profile.OcspUrl.empty()) AddExtension(cert, issuer, NID_info_access, "OCSP;URI:" + Profile.OcspUrl);
        if (!Profile.CrlUrl.empty()) AddExtension(cert, issuer, NID_crl_distribution_points, "URI:" + Profile.CrlUrl);
    }
    // Comes last because the signature covers everything set above; a later change would make it
    // invalid.
    if (!X509_sign(cert, selfSigned ? Key : IssuerKey, EVP_sha256())) Fail("cannot sign " + Profile.CommonName);
    return cert;
}

void WritePem(const std::string& File, X509* Cert) {
    FILE* f = std::fopen(File.c_str(), "w");
    if (!f) Fail("cannot write " + File);
    PEM_write_X509(f, Cert);
    std::fclose(f);
}

// The serial as the responder's index wants it, in whole bytes: 101 becomes "65", and a single
// digit such as "A" would become "0A".
std::string SerialHex(X509* Cert) {
    BIGNUM* bn = ASN1_INTEGER_to_BN(X509_get0_serialNumber(Cert), nullptr);
    char* hex = BN_bn2hex(bn);
    std::string text = hex;
    OPENSSL_free(hex);
    BN_free(bn);
    if (text.size() % 2) text = "0" + text;
    return text;
}

// The index's time format in UTC: two digits each for year, month, day, hour, minute and second,
// then Z, 13 characters in all.
std::string IndexTime(const ASN1_TIME* Time) {
    struct tm parts {};
    ASN1_TIME_to_tm(Time, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%y%m%d%H%M%SZ", &parts);
    return text;
}

// Gives the subject in the slash form used by the index, "/O=.../CN=...". With a null buffer
// OpenSSL allocates the text, so it is freed here after copying.
std::string SubjectLine(X509* Cert) {
    char* line = X509_NAME_oneline(X509_get_subject_name(Cert), nullptr, 0);
    std::string text = line;
    OPENSSL_free(line);
    return text;
}

// SoftHSM2's PKCS#11 functions, for making tokens.
CK_FUNCTION_LIST_PTR Module(const std::string& Path) {
    // Kept for the life of the process and never unloaded. Once it is set, the Path of later calls
    // is not looked at.
    static CK_FUNCTION_LIST_PTR functions = nullptr;
    if (functions) return functions;
    void* library = ::dlopen(Path.c_str(), RTLD_NOW);
    if (!library) Fail("cannot load " + Path);
    auto getList = reinterpret_cast<CK_RV (*)(CK_FUNCTION_LIST_PTR_PTR)>(::dlsym(library, "C_GetFunctionList"));
    if (!getList || getList(&functions) != CKR_OK) Fail("no function list");
    const CK_RV rv = functions->C_Initialize(nullptr);
    // The module may already have been initialized in this process by the code under test, so that
    // answer is accepted.
    if (rv != CKR_OK && rv != CKR_CRYPTOKI_ALREADY_INITIALIZED) Fail("C_Initialize failed");
    return functions;
}

void Check(CK_RV Rv, const char* What) {
    if (Rv != CKR_OK) Fail(std::string(What) + " failed: 0x" + std::to_string(Rv));
}

// Asks twice, as PKCS#11 intends: once with a null list for the count, then for the ids. With
// SoftHSM2 the result includes the free slot whose token is not yet initialized, and CreateToken
// relies on that.
std::vector<CK_SLOT_ID> SlotsWithTokens(CK_FUNCTION_LIST_PTR F) {
    CK_ULONG count = 0;
    Check(F->C_GetSlotList(CK_TRUE, nullptr, &count), "C_GetSlotList");
    std::vector<CK_SLOT_ID> slots(count);
    Check(F->C_GetSlotList(CK_TRUE, slots.data(), &count), "C_GetSlotList");
    // The second call may report fewer slots than the first, so the surplus entries are cut off.
    slots.resize(count);
    return slots;
}

// PKCS#11 labels are fixed-width, filled with blanks and without a closing zero. "LOGIN" at size
// 32 becomes five letters and 27 blanks; a longer text is cut.
std::string Padded(const std::string& Text, size_t Size) {
    std::string padded = Text.substr(0, Size);
    padded.resize(Size, ' ');
    return padded;
}

// Finds the slot by its padded label and throws if there is none. The first match wins, so two
// tokens with the same label could not be told apart.
CK_SLOT_ID SlotOf(CK_FUNCTION_LIST_PTR F, const std::string& Label) {
    for (CK_SLOT_ID slot : SlotsWithTokens(F)) {
        CK_TOKEN_INFO info{};
        // A slot that cannot be read or whose token is uninitialized is passed over, as it has no
        // label to compare.
        if (F->C_GetTokenInfo(slot, &info) != CKR_OK || !(info.flags & CKF_TOKEN_INITIALIZED)) continue;
        if (std::string(reinterpret_cast<char*>(info.label), 32) == Padded(Label, 32)) return slot;
    }
    Fail("no token " + Label);
}

// Big-endian without leading zeros, the form PKCS#11 uses for big integers.
std::vector<unsigned char> Bytes(const BIGNUM* Number) {
    std::vector<unsigned char> bytes(static_cast<size_t>(BN_num_bytes(Number)));
    BN_bn2bin(Number, bytes.data());
    return bytes;
}

std::vector<unsigned char> RsaPart(EVP_PKEY* Key, const char* Name) {
    // Must start as null so that OpenSSL allocates the number; it is then freed here, and wiped
    // first because it may be a private part.
    BIGNUM* number = nullptr;
    if (!EVP_PKEY_get_bn_param(Key, Name, &number)) Fail(std::string("no key part ") + Name);
    std::vector<unsigned char> bytes = Bytes(number);
    BN_clear_free(number);
    return bytes;
}

}  // namespace

// Serves the CA's revocation list over http on loopback, one request a connection, as a
// distribution point does.
struct TTestPki::TListServer {
    int Socket = -1;
    int Port = 0;
    std::string File;
    std::thread Thread;
    // The order matters. Shutting the socket down wakes the thread blocked in accept, the join
    // waits for it to finish, and only then is the descriptor closed, so the thread never works on
    // a closed or reused number. A server that failed before its thread started is handled too.
    ~TListServer() {
        if (Socket >= 0) ::shutdown(Socket, SHUT_RDWR);
        if (Thread.joinable()) Thread.join();
        if (Socket >= 0) ::close(Socket);
    }
    // Runs on the server's own thread and takes one connection after another. The requested path
    // is not looked at; whatever is asked for, the answer is the list.
    void Serve() {
        while (true) {
            const int client = ::accept(Socket, nullptr, nullptr);
            // This is the way out of the loop: accept fails once the destructor has shut the
            // socket down.
            if (client < 0) return;
            std::string request;
            char buffer[1024];
            // Reads up to the blank line that ends the request's headers, which may arrive in
            // several pieces.
            while (request.find("\r\n\r\n") == std::string::npos) {
                const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
                // The client closed or the read failed; the reply is still attempted and the
                // connection closed.
                if (got <= 0) break;
                request.append(buffer, static_cast<size_t>(got));
            }
            // Opened anew for each request, so the server may start before the file has been
            // written.
            std::ifstream in(File, std::ios::binary);
            const std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // The body is binary and may hold zero bytes, so the lengths come from the strings'
            // sizes.
            const std::string reply = "HTTP/1.0 200 OK\r\nContent-Type: application/pkix-crl\r\nContent-Length: " +
                                      std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
            ::send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
            ::close(client);
        }
    }
};

struct TTestPki::TPorts {
    TReservedPort Responder;
    TReservedPort Nobody;   // never listens: a responder that cannot be reached
};

// Made on first use and shared by all callers in the process, which spares each test the key
// generation. Tokens created in it stay, so callers need labels that differ.
TTestPki& TTestPki::Get() {
    static std::unique_ptr<TTestPki> pki = Make({});
    return *pki;
}

std::unique_ptr<TTestPki> TTestPki::Make(const TTestPkiOptions& Options) {
    return std::unique_ptr<TTestPki>(new TTestPki(Options));
}

// The ports are reserved in the initializer list, ahead of everything that writes an address. A
// folder given by the caller is kept at the end; a scratch folder is deleted.
TTestPki::TTestPki(const TTestPkiOptions& Options) : FPorts(std::make_unique<TPorts>()) {
    if (Options.Folder.empty()) {
        // A writable array, because mkdtemp replaces the X's in place with the name it chose.
        char folder[] = "/tmp/zelt-test-pki-XXXXXX";
        if (!::mkdtemp(folder)) Fail("no scratch folder");
        FFolder = folder;
    } else {
        // Made absolute because the path goes into the SoftHSM2 settings and the responder's
        // arguments, which may be used from another working directory.
        FFolder = std::filesystem::absolute(Options.Folder).string();
        FKeepFolder = true;
        std::error_code ignored;
        // Whatever the given folder already held is deleted, so it must be one set aside for this
        // purpose. An error here is ignored, but one in creating the folder throws.
        std::filesystem::remove_all(FFolder, ignored);
        std::filesystem::create_directories(FFolder);
    }
    // A port given by the caller wins over the reserved one; 0 or less means none was given.
    FResponderPort = Options.ResponderPort > 0 ? Options.ResponderPort : FPorts->Responder.Port();
    std::filesystem::create_directory(FFolder + "/tokens");
    const std::string conf = FFolder + "/softhsm2.conf";
    // The stream is a temporary, so the file is complete and closed at the end of this statement,
    // before the module reads it.
    std::ofstream(conf) << "directories.tokendir = " << FFolder << "/tokens\nobjectstore.backend = file\n"
                        << "log.level = ERROR\nslots.removable = false\n";
    ::setenv("SOFTHSM2_CONF", conf.c_str(), 1);   // before the module is first loaded
    // Two common install places; if both exist, the second is taken.
    for (const char* path : {"/usr/lib/softhsm/libsofthsm2.so", "/usr/lib/x86_64-linux-gnu/softhsm/libsofthsm2.so"})
        if (std::filesystem::exists(path)) FModulePath = path;
    if (FModulePath.empty()) Fail("SoftHSM2 is not installed");
    // Precedes IssueAll, because the "listed" certificate carries this server's port. The
    // responder comes after it, since it reads the index, the CA certificate and the key written
    // there.
    StartListServer();
    IssueAll();
    if (Options.StartResponder) StartResponder();
}

void TTestPki::StartListServer() {
    FListServer = std::make_unique<TListServer>();
    FListServer->File = FFolder + "/ca.der";
    FListServer->Socket = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays zero, so the system picks a free one, and getsockname reads it back into the
    // same structure.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(FListServer->Socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(FListServer->Socket, 8) != 0 ||
        ::getsockname(FListServer->Socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        Fail("the list server cannot listen");
    FListServer->Port = ntohs(address.sin_port);
    // Started last, when the file name and socket the thread reads have been set. It holds a plain
    // pointer, which stays good because the server's destructor joins the thread.
    FListServer->Thread = std::thread([server = FListServer.get()] { server->Serve(); });
}

TTestPki::~TTestPki() {
    // Ends the list server's thread first, before the folder it reads from is removed.
    FListServer.reset();
    // The test matters: kill with 0 or a negative number would signal a whole process group. The
    // wait that follows collects the child, so it does not stay behind as a zombie.
    if (FResponderPid > 0) {
        ::kill(FResponderPid, SIGTERM);
        ::waitpid(FResponderPid, nullptr, 0);
    }
    EVP_PKEY_free(static_cast<EVP_PKEY*>(FUserKey));
    if (FKeepFolder) return;
    std::error_code ignored;
    std::filesystem::remove_all(FFolder, ignored);
}

// Without the list file, revocation can only be learned from addresses inside the certificate.
// Tests that expect a connection to fail shorten the time limit in their copy.
crypto::TTrustSettings TTestPki::Trust(bool WithCrl) const {
    crypto::TTrustSettings settings;
    settings.TrustAnchors = FCaFile;
    if (WithCrl) settings.CrlFile = FCrlFile;
    settings.TimeoutSeconds = 30;
    return settings;
}

void TTestPki::IssueAll() {
    EVP_PKEY* caKey = NewKey();
    EVP_PKEY* otherKey = NewKey();
    EVP_PKEY* userKey = NewKey();
    // Kept in the object because tokens and signing need it later. The same key goes into every
    // end certificate, so whichever is chosen, its signatures fit.
    FUserKey = userKey;
    X509* ca = Issue({.CommonName = "Kestrel Vale Test CA", .FromDays = -10, .ToDays = 365, .Serial = 1}, caKey,
                     nullptr, nullptr);
    // A second CA whose certificate is never written to a file, so a certificate it issues leads
    // to no anchor.
    X509* other = Issue({.CommonName = "Elsewhere Test CA", .FromDays = -10, .ToDays = 365, .Serial = 1}, otherKey,
                        nullptr, nullptr);
    FCaFile = FFolder + "/ca.pem";
    WritePem(FCaFile, ca);
    {
        // Written without a passphrase, since the responder runs unattended and signs its answers
        // with this key.
        FILE* f = std::fopen((FFolder + "/ca-key.pem").c_str(), "w");
        PEM_write_PrivateKey(f, caKey, nullptr, nullptr, 0, nullptr, nullptr);
        std::fclose(f);
    }

    const std::string ocsp = "http://127.0.0.1:" + std::to_string(FResponderPort);
    // Looks like any other responder address, but nothing ever listens on this port.
    const std::string nobody = "http://127.0.0.1:" + std::to_string(FPorts->Nobody.Port());
    struct TNamed {
        const char* Name;
        TIssue Profile;
        bool FromOther;
    };
    // The order fixes the serial numbers, from 101 for "physician" to 112 for "unlisted", so new
    // profiles belong at the end. "listed" and "unlisted" differ in whether their list address
    // answers; the other profiles carry none.
    const TNamed profiles[] = {
        {"physician", {.CommonName = "TALLIS.MAREN.1201000001", .Email = TestUserEmail, .OcspUrl = ocsp}, false},
        {"nonrep", {.CommonName = "TALLIS.MAREN.1201000002", .Email = TestUserEmail,
                    .KeyUsage = "critical,digitalSignature", .OcspUrl = ocsp}, false},
        {"nokeyusage", {.CommonName = "TALLIS.MAREN.1201000003", .Email = TestUserEmail, .KeyUsage = "",
                        .OcspUrl = ocsp}, false},
        {"revoked", {.CommonName = "TALLIS.MAREN.1201000004", .Email = TestUserEmail, .OcspUrl = ocsp}, false},
        {"expired", {.CommonName = "TALLIS.MAREN.1201000005", .Email = TestUserEmail, .FromDays = -30, .ToDays = -1,
                     .OcspUrl = ocsp}, false},
        {"untrusted", {.CommonName = "TALLIS.MAREN.1201000006", .Email = TestUserEmail, .OcspUrl = ocsp}, true},
        {"unreachable", {.CommonName = "TALLIS.MAREN.1201000007", .Email = TestUserEmail, .OcspUrl = nobody}, false},
        {"smithson", {.CommonName = "SMITHSON.JANE.1234567890", .Email = "jane.smithson@kestrelvale.example",
                      .OcspUrl = ocsp}, false},
        {"tallis-paren", {.CommonName = "TALLIS MAREN (AFFILIATE)", .OcspUrl = ocsp}, false},
        {"givenname", {.CommonName = "MAREN TALLIS", .OcspUrl = ocsp}, false},
        {"listed", {.CommonName = "TALLIS.MAREN.1201000008", .Email = TestUserEmail, .OcspUrl = ocsp,
                    .CrlUrl = "http://127.0.0.1:" + std::to_string(FListServer->Port) + "/ca.crl"}, false},
        {"unlisted", {.CommonName = "TALLIS.MAREN.1201000009", .Email = TestUserEmail, .OcspUrl = ocsp,
                      .CrlUrl = nobody + "/ca.crl"}, false},
    };
    long serial = 100;
    std::string index;
    X509_CRL* crl = X509_CRL_new();
    // Counted from zero like certificate versions: 1 means a version 2 list.
    X509_CRL_set_version(crl, 1);
    X509_CRL_set_issuer_name(crl, X509_get_subject_name(ca));
    // The list starts an hour back and runs for seven days, so it is current as soon as it is
    // written.
    ASN1_TIME* now = X509_gmtime_adj(nullptr, -3600);
    ASN1_TIME* next = X509_gmtime_adj(nullptr, 7 * 86400);
    X509_CRL_set1_lastUpdate(crl, now);
    X509_CRL_set1_nextUpdate(crl, next);
    for (const TNamed& named : profiles) {
        // A copy, because the table is constant and the serial is only known here.
        TIssue profile = named.Profile;
        profile.Serial = ++serial;
        X509* cert = named.FromOther ? Issue(profile, userKey, other, otherKey) : Issue(profile, userKey, ca, caKey);
        FCerts.emplace(named.Name, crypto::TCertificate(cert));
        const bool revoked = std::string(named.Name) == "revoked";
        if (revoked) {
            X509_REVOKED* entry = X509_REVOKED_new();
            X509_REVOKED_set_serialNumber(entry, X509_get_serialNumber(cert));
            X509_REVOKED_set_revocationDate(entry, now);
            // The list takes over the entry, so it is not freed here.
            X509_CRL_add0_revoked(crl, entry);
        }
        // The index covers this CA's certificates only, so "untrusted" is left out. Its columns
        // are status, end, revocation time, serial, file and subject, separated by tabs.
        // "physician" gives V, its end, an empty column, 65, unknown and its subject; "expired"
        // also stays V.
        if (!named.FromOther)
            index += std::string(revoked ? "R" : "V") + "\t" + IndexTime(X509_get0_notAfter(cert)) + "\t" +
                     (revoked ? IndexTime(now) : "") + "\t" + SerialHex(cert) + "\tunknown\t" + SubjectLine(cert) +
                     "\n";
        X509_free(cert);
    }
    // Sorting comes before signing, because the signature covers the entries in their final order.
    X509_CRL_sort(crl);
    X509_CRL_sign(crl, caKey, EVP_sha256());
    FCrlFile = FFolder + "/ca.crl";
    FILE* f = std::fopen(FCrlFile.c_str(), "w");
    PEM_write_X509_CRL(f, crl);
    std::fclose(f);
    // The same list twice: PEM above for the settings that name a file, DER here for the list
    // server.
    f = std::fopen((FFolder + "/ca.der").c_str(), "wb");
    i2d_X509_CRL_fp(f, crl);
    std::fclose(f);
    std::ofstream(FFolder + "/index.txt") << index;
    std::ofstream(FFolder + "/index.txt.attr") << "unique_subject = no\n";
    ASN1_TIME_free(now);
    ASN1_TIME_free(next);
    X509_CRL_free(crl);
    X509_free(ca);
    X509_free(other);
    // Only the two CA keys go; the user key lives on in FUserKey until the destructor.
    EVP_PKEY_free(caKey);
    EVP_PKEY_free(otherKey);
}

// The program name comes first, so the list can serve directly as an argument vector. The CA signs
// the responder's answers itself, and each answer is valid for one day.
std::vector<std::string> TTestPki::ResponderArguments() const {
    return {"openssl", "ocsp",  "-index", FFolder + "/index.txt", "-port",  std::to_string(FResponderPort),
            "-rsigner", FCaFile, "-rkey",  FFolder + "/ca-key.pem", "-CA", FCaFile, "-ndays", "1"};
}

void TTestPki::StartResponder() {
    std::vector<std::string> args = ResponderArguments();
    // Holds pointers into args, so args must not change or go away before exec. The closing null
    // marks the end for execvp.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // the responder serves one connection at a time, so readiness is read from what it prints,
    // not probed with a connection it would wait on
    const std::string output = FFolder + "/responder.log";
    // a child that ends with the test program, also when the program crashes
    const pid_t parent = ::getpid();
    // The list server's thread is already running, and a child forked from a program with threads
    // should do very little. So the arguments and the log path are built beforehand, and the child
    // only makes system calls until exec.
    const pid_t pid = ::fork();
    if (pid < 0) Fail("the openssl command cannot be started");
    if (pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // The parent may have ended between the fork and the request for its death signal, in
        // which case that signal would never come. A changed parent id shows this.
        if (::getppid() != parent) ::_exit(1);
        const int log = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (log >= 0) {
            ::dup2(log, 1);
            ::dup2(log, 2);
        }
        ::execvp("openssl", argv.data());
        ::_exit(127);
    }
    FResponderPid = pid;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Reads the whole log again on each turn until the line appears. If openssl cannot be run, the
    // child exits with 127, and this shows up here as the full 20 seconds passing.
    while (std::chrono::steady_clock::now() < until) {
        std::ifstream log(output);
        const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
        if (text.find("waiting for OCSP client connections") != std::string::npos) return;
        std::this_thread::yield();
    }
    Fail("the responder did not start");
}

std::string TTestPki::CreateToken(const std::string& Label, const std::string& Pin) {
    CK_FUNCTION_LIST_PTR f = Module(FModulePath);
    CK_SLOT_ID free = 0;
    bool found = false;
    // Takes the first slot that is still uninitialized. SoftHSM2 offers a new one after each token
    // is made, so this can be repeated.
    for (CK_SLOT_ID slot : SlotsWithTokens(f)) {
        CK_TOKEN_INFO info{};
        if (f->C_GetTokenInfo(slot, &info) == CKR_OK && !(info.flags & CKF_TOKEN_INITIALIZED)) {
            free = slot;
            found = true;
            break;
        }
    }
    if (!found) Fail("no free slot");
    // C_InitToken takes exactly 32 characters with no length argument, hence the padding.
    std::string label = Padded(Label, 32);
    Check(f->C_InitToken(free, reinterpret_cast<CK_UTF8CHAR_PTR>(const_cast<char*>(SoPin)), std::strlen(SoPin),
                         reinterpret_cast<CK_UTF8CHAR_PTR>(label.data())),
          "C_InitToken");
    CK_SESSION_HANDLE session = 0;
    // The slot is looked up again by label, because SoftHSM2 may move a token to another slot id
    // when it is initialized.
    Check(f->C_OpenSession(SlotOf(f, Label), CKF_SERIAL_SESSION | CKF_RW_SESSION, nullptr, nullptr, &session),
          "C_OpenSession");
    // The user's PIN can only be set for the first time by the security officer, so this log-in
    // comes before C_InitPIN.
    Check(f->C_Login(session, CKU_SO, reinterpret_cast<CK_UTF8CHAR_PTR>(const_cast<char*>(SoPin)), std::strlen(SoPin)),
          "C_Login SO");
    Check(f->C_InitPIN(session, reinterpret_cast<CK_UTF8CHAR_PTR>(const_cast<char*>(Pin.c_str())), Pin.size()),
          "C_InitPIN");
    // A log-in holds for all of the process's sessions on the token. Leaving the officer logged in
    // would block the user's log-in later.
    f->C_Logout(session);
    f->C_CloseSession(session);
    return Label;
}

void TTestPki::AddCertificate(const std::string& Label, const std::string& Pin, const crypto::TCertificate& Cert,
                              bool WithoutKey) {
    CK_FUNCTION_LIST_PTR f = Module(FModulePath);
    CK_SESSION_HANDLE session = 0;
    Check(f->C_OpenSession(SlotOf(f, Label), CKF_SERIAL_SESSION | CKF_RW_SESSION, nullptr, nullptr, &session),
          "C_OpenSession");
    const CK_RV login =
        f->C_Login(session, CKU_USER, reinterpret_cast<CK_UTF8CHAR_PTR>(const_cast<char*>(Pin.c_str())), Pin.size());
    // The code under test may already be logged in to this token in the same process, which serves
    // just as well here.
    if (login != CKR_OK && login != CKR_USER_ALREADY_LOGGED_IN) Fail("C_Login failed");
    // Certificate and key get the same id, which is how a reader pairs them. Only the low byte of
    // the counter is used, so ids repeat after 256 additions.
    unsigned char id[2] = {0x45, static_cast<unsigned char>(++FIdCounter)};
    CK_BBOOL yes = CK_TRUE, no = CK_FALSE;
    // The attributes below hold only pointers, so this copy and the other values must live until
    // C_CreateObject returns.
    const crypto::TBytes der = Cert.Der();
    X509_NAME* subject = X509_get_subject_name(Cert.Handle());
    // Null makes i2d_X509_NAME allocate the buffer, which is freed once both objects exist.
    unsigned char* subjectDer = nullptr;
    const int subjectLength = i2d_X509_NAME(subject, &subjectDer);
    CK_OBJECT_CLASS certClass = CKO_CERTIFICATE;
    CK_CERTIFICATE_TYPE certType = CKC_X_509;
    char certLabel[] = "certificate";
    // Stored on the token and not private, so the certificate can be read before log-in. The
    // label's length leaves out the closing zero.
    CK_ATTRIBUTE certAttrs[] = {
        {CKA_CLASS, &certClass, sizeof certClass},
        {CKA_CERTIFICATE_TYPE, &certType, sizeof certType},
        {CKA_TOKEN, &yes, sizeof yes},
        {CKA_PRIVATE, &no, sizeof no},
        {CKA_LABEL, certLabel, sizeof certLabel - 1},
        {CKA_ID, id, sizeof id},
        {CKA_SUBJECT, subjectDer, static_cast<CK_ULONG>(subjectLength)},
        {CKA_VALUE, const_cast<unsigned char*>(der.data()), der.size()},
    };
    CK_OBJECT_HANDLE object = 0;
    Check(f->C_CreateObject(session, certAttrs, sizeof certAttrs / sizeof certAttrs[0], &object), "certificate");
    // Without a key the token holds a certificate nobody can sign with, the case in which listing
    // must pass it over.
    if (!WithoutKey) {
        auto* key = static_cast<EVP_PKEY*>(FUserKey);
        // The two primes, the exponents and the coefficient go in along with modulus and private
        // exponent, giving the token the complete RSA key.
        std::vector<unsigned char> n = RsaPart(key, OSSL_PKEY_PARAM_RSA_N), e = RsaPart(key, OSSL_PKEY_PARAM_RSA_E),
                                   d = RsaPart(key, OSSL_PKEY_PARAM_RSA_D),
                                   p = RsaPart(key, OSSL_PKEY_PARAM_RSA_FACTOR1),
                                   q = RsaPart(key, OSSL_PKEY_PARAM_RSA_FACTOR2),
                                   dp = RsaPart(key, OSSL_PKEY_PARAM_RSA_EXPONENT1),
                                   dq = RsaPart(key, OSSL_PKEY_PARAM_RSA_EXPONENT2),
                                   qi = RsaPart(key, OSSL_PKEY_PARAM_RSA_COEFFICIENT1);
        CK_OBJECT_CLASS keyClass = CKO_PRIVATE_KEY;
        CK_KEY_TYPE keyType = CKK_RSA;
        char keyLabel[] = "signing key";
        // visible before log-in, as a PIV card's keys are; using it needs the PIN
        CK_ATTRIBUTE keyAttrs[] = {
            {CKA_CLASS, &keyClass, sizeof keyClass},
            {CKA_KEY_TYPE, &keyType, sizeof keyType},
            {CKA_TOKEN, &yes, sizeof yes},
            {CKA_PRIVATE, &no, sizeof no},
            {CKA_SENSITIVE, &yes, sizeof yes},
            {CKA_SIGN, &yes, sizeof yes},
            {CKA_LABEL, keyLabel, sizeof keyLabel - 1},
            {CKA_ID, id, sizeof id},
            {CKA_SUBJECT, subjectDer, static_cast<CK_ULONG>(subjectLength)},
            {CKA_MODULUS, n.data(), n.size()},
            {CKA_PUBLIC_EXPONENT, e.data(), e.size()},
            {CKA_PRIVATE_EXPONENT, d.data(), d.size()},
            {CKA_PRIME_1, p.data(), p.size()},
            {CKA_PRIME_2, q.data(), q.size()},
            {CKA_EXPONENT_1, dp.data(), dp.size()},
            {CKA_EXPONENT_2, dq.data(), dq.size()},
            {CKA_COEFFICIENT, qi.data(), qi.size()},
        };
        Check(f->C_CreateObject(session, keyAttrs, sizeof keyAttrs / sizeof keyAttrs[0], &object), "key");
    }
    OPENSSL_free(subjectDer);
    // Ends the log-in for the whole process, including one made by the code under test, so
    // certificates are best added before that code logs in.
    f->C_Logout(session);
    f->C_CloseSession(session);
}

// Each call is counted, even when the card is gone, and a missing card is reported ahead of a
// locked one. A locked card refuses the right PIN too, and a right PIN does not restore the number
// of tries.
crypto::TLoginResult TTestToken::Login(const crypto::TSecureText& Pin) {
    ++Logins;
    if (Gone) return crypto::TLoginResult::TokenGone;
    if (State.Locked) return crypto::TLoginResult::PinLocked;
    if (Pin.View() == FPin) return crypto::TLoginResult::Ok;
    // With WrongUntilLocked at 3, the first wrong PIN leaves 2, the second leaves 1 and sets
    // FinalTry, and the third locks the card. The locking try itself still answers PinIncorrect;
    // PinLocked comes from the next call. A start of 0 never locks.
    if (WrongUntilLocked > 0 && --WrongUntilLocked == 0) State.Locked = true;
    if (WrongUntilLocked == 1) State.FinalTry = true;
    crypto::SetLastError(0xA0, "CKR_PIN_INCORRECT");
    return crypto::TLoginResult::PinIncorrect;
}

// Signs with the shared PKI's user key, so Cert has to be one of that PKI's end certificates. No
// earlier log-in is required here.
crypto::TBytes TTestToken::SignMessage(const crypto::TCertificate& Cert, const crypto::TBytes& Content,
                                       crypto::TDigest Digest) {
    if (Gone) throw crypto::ECryptoError("the card left its reader");
    return crypto::SignAttached(TTestPki::Get().UserKey(), Cert, Content, Digest);
}

TTestTokenSource::TTestTokenSource() {
    // From here on, opening a token source gives this object, whatever module and label are asked
    // for. The deleter does nothing because the object belongs to the test, so nobody may keep the
    // pointer beyond its life.
    FPrevious = crypto::SetTokenSourceFactory([this](const std::string&, const std::string&) {
        return std::shared_ptr<crypto::ITokenSource>(this, [](crypto::ITokenSource*) {});
    });
}

// Puts the earlier factory back. When several sources are nested they must end in reverse order,
// or an ended one would be installed again.
TTestTokenSource::~TTestTokenSource() { crypto::SetTokenSourceFactory(std::move(FPrevious)); }

// Hands out the same token objects the test holds, so a change the test makes to one is seen at
// once by the code using it.
std::vector<std::shared_ptr<crypto::ICardToken>> TTestTokenSource::PresentTokens() {
    return {Tokens.begin(), Tokens.end()};
}

}  // namespace zelt::test
