// Smart-card signing of controlled-substance orders: the card name linked to each account, the
// site's and the user's switches, the fields the signed text is built from, the drug schedule,
// and the storage of a signature, which the host checks against its own records.
#include <openssl/evp.h>
#include <openssl/pkcs7.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <memory>

#include "devserver/rpc/SessionArea.h"
#include "devserver/server/CodePage.h"

namespace devserver {
namespace {

using namespace area;

std::string Text(const SqlRow& row, size_t i) { return row[i].value_or(""); }

std::string UpnKey(const Session& session) { return "upn " + session.User; }

bool SameTextIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// "1" when the card name is now the user's; one linked to another account stays that account's.
Reply SetUpn(const Request& request, Session& session, Store& store) {
    if (!session.SignedOn()) throw ParamError("YKS PKI SET UPN: no user is signed on.");
    const std::string& upn = LiteralParam(request, 0);
    if (upn.empty() || upn.find('^') != std::string::npos)
        throw ParamError("YKS PKI SET UPN: \"" + upn + "\" is not a card name.");
    for (const SqlRow& row : store.Query("SELECT name, value FROM setting WHERE name LIKE 'upn %'"))
        if (Text(row, 0) != UpnKey(session) && SameTextIgnoringCase(Text(row, 1), upn))
            return Reply::Text("0^The card is linked to another account.");
    store.Execute("INSERT INTO setting (name, value) VALUES (?1, ?2)"
                  " ON CONFLICT (name) DO UPDATE SET value = excluded.value",
                  {UpnKey(session), upn});
    return Reply::Text("1");
}

Reply PkiSite(const Request&, Session&, Store& store) { return Reply::Text(store.Setting("pki site", "0")); }

Reply PkiUse(const Request&, Session& session, Store& store) {
    std::optional<std::string> card =
        store.QueryValue("SELECT smart_card FROM prescriber_dea WHERE user_ien = ?1", {SessionUser(session)});
    return Reply::Text(card && *card == "1" ? "1" : "0");
}

Reply LinkMessage(const Request&, Session&, Store& store) {
    return Reply::Lines(TextLines(store.Setting("pki link message", "")));
}

struct Prescription {
    std::string IssuanceDate, PatientName, PatientAddress, ProviderName, ProviderAddress, DeaNumber, DetoxNumber;
    std::string DrugName, Quantity, Directions;
};

std::string IssuanceDate(const HostNow& clock) {
    const LocalTime today = clock.Today();
    char text[16];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", today.Month, today.Day, today.Year);
    return text;
}

// The patient's and prescriber's part; the prescriber must be the user signed on.
Prescription PersonFields(const Request& request, Session& session, Store& store, const HostNow& clock,
                          std::int64_t dfn, std::int64_t rur) {
    RequireChartAccess(store, session, dfn, clock);
    if (rur != SessionUser(session))
        throw ParamError(request.Name + ": only the signed-on user's own prescriber record may be read.");
    Prescription p;
    p.IssuanceDate = IssuanceDate(clock);
    std::vector<SqlRow> patient = store.Query(
        "SELECT p.name, COALESCE(a.address, '') FROM patient p LEFT JOIN patient_address a ON a.dfn = p.dfn"
        " WHERE p.dfn = ?1",
        {dfn});
    if (patient.empty()) throw ParamError(request.Name + ": there is no patient " + std::to_string(dfn) + ".");
    p.PatientName = Text(patient[0], 0);
    p.PatientAddress = Text(patient[0], 1);
    std::vector<SqlRow> provider = store.Query(
        "SELECT u.name, COALESCE(d.address, ''), COALESCE(d.dea_number, ''), COALESCE(d.detox_number, '')"
        " FROM user_account u LEFT JOIN prescriber_dea d ON d.user_ien = u.ien WHERE u.ien = ?1",
        {rur});
    if (provider.empty()) throw ParamError(request.Name + ": there is no user " + std::to_string(rur) + ".");
    p.ProviderName = Text(provider[0], 0);
    p.ProviderAddress = Text(provider[0], 1);
    p.DeaNumber = Text(provider[0], 2);
    p.DetoxNumber = Text(provider[0], 3);
    return p;
}

struct ControlledOrder {
    std::int64_t Ien = 0, Dfn = 0, Action = 0;
    std::string Status, DrugName, Quantity, Directions, Schedule;
    bool Controlled = false, HasDrugData = false;
};

std::optional<ControlledOrder> FindOrder(Store& store, std::int64_t ien) {
    std::vector<SqlRow> rows = store.Query(
        "SELECT o.ien, o.dfn, o.action, o.status, o.controlled, c.drug_name, c.quantity, c.directions, c.schedule,"
        " c.order_ien IS NOT NULL FROM order_entry o LEFT JOIN controlled_order c ON c.order_ien = o.ien"
        " WHERE o.ien = ?1",
        {ien});
    if (rows.empty()) return std::nullopt;
    const SqlRow& r = rows[0];
    return ControlledOrder{std::stoll(Text(r, 0)), std::stoll(Text(r, 1)), std::stoll(Text(r, 2)), Text(r, 3),
                           Text(r, 5), Text(r, 6), Text(r, 7), Text(r, 8), Text(r, 4) == "1", Text(r, 9) == "1"};
}

// An order ID "ien;action" or the IEN alone.
std::int64_t OrderIen(const Request& request, size_t index) {
    const std::string& id = LiteralParam(request, index);
    const std::string ien = Piece(id, ';', 1);
    if (!IsWholeNumber(ien)) throw ParamError(request.Name + ": \"" + id + "\" is not an order ID.");
    return std::stoll(ien);
}

Reply HashInfo(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const Prescription p =
        PersonFields(request, session, store, clock, NumberParam(request, 0), NumberParam(request, 1));
    return Reply::Lines({"IssuanceDate:" + p.IssuanceDate, "PatientName:" + p.PatientName,
                         "PatientAddress:" + p.PatientAddress, "ProviderName:" + p.ProviderName,
                         "ProviderAddress:" + p.ProviderAddress, "DeaNumber:" + p.DeaNumber,
                         "DetoxNumber:" + p.DetoxNumber});
}

Reply OrderHashInfo(const Request& request, Session& session, Store& store, const HostNow& clock) {
    std::optional<ControlledOrder> order = FindOrder(store, OrderIen(request, 0));
    if (!order) throw ParamError(request.Name + ": there is no such order.");
    RequireChartAccess(store, session, order->Dfn, clock);
    if (!order->HasDrugData) return Reply::Lines({});
    return Reply::Lines(
        {"DrugName:" + order->DrugName, "Quantity:" + order->Quantity, "Directions:" + order->Directions});
}

Reply DrugSchedule(const Request& request, Session& session, Store& store, const HostNow& clock) {
    std::optional<ControlledOrder> order = FindOrder(store, OrderIen(request, 0));
    if (!order) throw ParamError(request.Name + ": there is no such order.");
    RequireChartAccess(store, session, order->Dfn, clock);
    return Reply::Text(order->Schedule);
}

std::string Base64(const std::string& bytes) {
    std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()),
                                       reinterpret_cast<const unsigned char*>(bytes.data()),
                                       static_cast<int>(bytes.size()));
    text.resize(static_cast<size_t>(length));
    return text;
}

std::optional<std::string> FromBase64(const std::string& text) {
    if (text.empty() || text.size() % 4 != 0) return std::nullopt;
    std::string bytes(text.size() / 4 * 3, '\0');
    const int length = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                                       reinterpret_cast<const unsigned char*>(text.data()),
                                       static_cast<int>(text.size()));
    if (length < 0) return std::nullopt;
    size_t padding = 0;
    while (padding < 2 && text[text.size() - 1 - padding] == '=') ++padding;
    bytes.resize(static_cast<size_t>(length) - padding);
    return bytes;
}

std::string Sha256(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr);
    return std::string(reinterpret_cast<char*>(digest), length);
}

// The signed message must carry the digest as its content, verify with its signer's key, and
// come from the card linked to the user's account.
std::string SignatureFault(const std::string& der, const std::string& digest, const std::string& upn) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(der.data());
    std::unique_ptr<PKCS7, decltype(&PKCS7_free)> message(d2i_PKCS7(nullptr, &p, static_cast<long>(der.size())),
                                                          PKCS7_free);
    if (!message || !PKCS7_type_is_signed(message.get())) return "the signature is not a signed message";
    PKCS7* inner = message->d.sign->contents;
    if (!inner || !PKCS7_type_is_data(inner) || !inner->d.data) return "the signed message has no content";
    const std::string content(reinterpret_cast<const char*>(ASN1_STRING_get0_data(inner->d.data)),
                              static_cast<size_t>(ASN1_STRING_length(inner->d.data)));
    if (content != digest) return "the signed content is not the hash of this order";
    BIO* data = BIO_new_mem_buf(content.data(), static_cast<int>(content.size()));
    const int verified = PKCS7_verify(message.get(), nullptr, nullptr, data, nullptr, PKCS7_NOVERIFY | PKCS7_BINARY);
    BIO_free(data);
    if (verified != 1) return "the signature does not verify";
    STACK_OF(X509)* signers = PKCS7_get0_signers(message.get(), nullptr, 0);
    std::string email;
    if (signers && sk_X509_num(signers) > 0) {
        STACK_OF(OPENSSL_STRING)* emails = X509_get1_email(sk_X509_value(signers, 0));
        if (emails && sk_OPENSSL_STRING_num(emails) > 0) email = sk_OPENSSL_STRING_value(emails, 0);
        X509_email_free(emails);
    }
    sk_X509_free(signers);
    if (upn.empty() || !SameTextIgnoringCase(email, upn)) return "the signature is not from the card linked to the account";
    return {};
}

// Parameters: order ID, hash (Base64), signature length, "100", provider, signature lines, CRL
// address, DFN. "1" when stored, else "-1^reason".
Reply StoreSignature(const Request& request, Session& session, Store& store, const HostNow& clock) {
    const std::string& id = LiteralParam(request, 0);
    const std::int64_t ien = OrderIen(request, 0);
    const std::string action = id.find(';') == std::string::npos ? "1" : Piece(id, ';', 2);
    if (!IsWholeNumber(action)) throw ParamError(request.Name + ": \"" + id + "\" is not an order ID.");
    const std::string& hash = LiteralParam(request, 1);
    const std::string& length = LiteralParam(request, 2);
    const std::int64_t rur = NumberParam(request, 4);
    if (request.Params.size() < 8 || request.Params[5].Type != ParamType::List)
        throw ParamError(request.Name + ": parameter 6 must be the list of signature lines.");
    const std::string& crlUrl = OptionalLiteral(request, 6);
    const std::int64_t dfn = NumberParam(request, 7);
    RequireChartAccess(store, session, dfn, clock);

    auto refuse = [](const std::string& reason) { return Reply::Text("-1^" + reason); };
    if (rur != SessionUser(session)) return refuse("Only the signed-on user may store his own signature.");
    std::optional<ControlledOrder> order = FindOrder(store, ien);
    if (!order || order->Dfn != dfn) return refuse("The order is not this patient's.");
    if (!order->Controlled || !order->HasDrugData) return refuse("The order is not for a controlled substance.");
    if (order->Status != "UNSIGNED") return refuse("The order is not waiting for a signature.");
    if (std::to_string(order->Action) != action) return refuse("The order action is not the one waiting.");

    const Prescription p = PersonFields(request, session, store, clock, dfn, rur);
    const std::string signedText = p.DeaNumber + order->Directions + order->DrugName + p.IssuanceDate +
                                   std::to_string(order->Ien) + p.PatientAddress + p.PatientName +
                                   p.ProviderAddress + p.ProviderName + order->Quantity;
    const std::string digest = Sha256(ToWire(signedText));
    if (p.DeaNumber.empty()) return refuse("The prescriber has no DEA number.");
    if (hash != Base64(digest)) return refuse("The hash does not match this order and patient.");

    std::string signature;
    for (const auto& [subscript, value] : request.Params[5].List) signature += value;
    if (!IsWholeNumber(length) || std::to_string(signature.size()) != length)
        return refuse("The signature is not complete.");
    std::optional<std::string> der = FromBase64(signature);
    if (!der) return refuse("The signature is not Base64 text.");
    const std::string fault = SignatureFault(*der, digest, store.Setting(UpnKey(session), ""));
    if (!fault.empty()) return refuse("The signature does not hold: " + fault + ".");

    store.Execute(
        "INSERT INTO order_signature (order_ien, action, user_ien, hash, signature, crl_url, signed_at)"
        " VALUES (?1, ?2, ?3, ?4, ?5, ?6, datetime('now', 'localtime'))"
        " ON CONFLICT (order_ien, action) DO UPDATE SET user_ien = excluded.user_ien, hash = excluded.hash,"
        " signature = excluded.signature, crl_url = excluded.crl_url, signed_at = excluded.signed_at",
        {order->Ien, std::stoll(action), rur, hash, signature, crlUrl});
    return Reply::Text("1");
}

}  // namespace

void RegisterPkiProcedures(RpcTable& table, const HostOptions& options) {
    const ChartProcedures chart(table, options);
    table.Register({.Name = "YKS PKI SET UPN", .Run = SetUpn});
    chart("QBWOR PKISITE", PkiSite);
    chart("QBWOR PKIUSE", PkiUse);
    chart("QBDEA LNKMSG", LinkMessage);
    chart("QBDEA HASHINFO", chart.Dated(HashInfo));
    chart("QBDEA ORDHINFO", chart.Dated(OrderHashInfo));
    chart("QBWOR1 GETDSCH", chart.Dated(DrugSchedule));
    chart("QBWOR1 SIG", chart.Dated(StoreSignature));
}

}  // namespace devserver
