// The controlled-substance order's signed data, loaded from the host.
#include "orders/oPKIEncryptionDataDEAOrder.h"

#include "broker/MFunStr.h"
#include "broker/Trpcb.h"

namespace zelt {

// The base constructor has already run its own Clear; this one runs it again along with the
// order's fields, so the second signature ID drawn is the one that stays.
TPKIEncryptionDataDEAOrder::TPKIEncryptionDataDEAOrder() { TPKIEncryptionDataDEAOrder::Clear(); }

// HashData reads the text through this override, so the order of the fields is part of what is
// signed: moving one changes the hash, and earlier signatures no longer match. fDetoxNumber is
// left out, and the base class's fBuffer is not used.
std::string TPKIEncryptionDataDEAOrder::getBuffer() const {
    return fDEANumber + fDirections + fDrugName + fIssuanceDate + fOrderNumber + fPatientAddress + fPatientName +
           fProviderAddress + fProviderName + fQuantity;
}

void TPKIEncryptionDataDEAOrder::setBuffer(const std::string&) { throw EPKIEncryptionError(DLG_89802039); }

void TPKIEncryptionDataDEAOrder::Clear() {
    TPKIEncryptionData::Clear();
    fIsDEASig = false;
    for (std::string* field : {&fIssuanceDate, &fPatientName, &fPatientAddress, &fDrugName, &fQuantity, &fDirections,
                               &fDetoxNumber, &fProviderName, &fProviderAddress, &fDEANumber, &fOrderNumber})
        field->clear();
}

// SignData calls this before it hashes, so an order that fails here gets no hash and no signature.
void TPKIEncryptionDataDEAOrder::Validate() {
    if (getBuffer().empty()) throw EPKIEncryptionError(DLG_89802000);
    if (!fIsDEASig) throw EPKIEncryptionError(DLG_89802038);
    if (fDEANumber.empty()) throw EPKIEncryptionError(DLG_89802001);
}

// Sets only the fields named in Lines and leaves the others alone, so two replies can be read one
// after the other. If both hold the same key, the later value wins.
void TPKIEncryptionDataDEAOrder::ReadLines(const rtl::TStrings& Lines) {
    struct TKeyField {
        const char* Key;
        std::string* Field;
    };
    const TKeyField keys[] = {
        {"IssuanceDate", &fIssuanceDate}, {"PatientName", &fPatientName},   {"PatientAddress", &fPatientAddress},
        {"ProviderName", &fProviderName}, {"ProviderAddress", &fProviderAddress}, {"DeaNumber", &fDEANumber},
        {"DrugName", &fDrugName},         {"Quantity", &fQuantity},         {"Directions", &fDirections},
    };
    for (int i = 0; i < Lines.Count(); ++i) {
        const std::string line = Lines[i];
        const std::string key = MFunStr::Piece(line, ":", 1);
        if (key == "DetoxNumber") {
            fDetoxNumber.clear();   // never taken from the host
            continue;
        }
        // The value is pieces 2 to 30, so colons inside it survive: Directions:TAKE AT 8:00 gives
        // the key Directions and the value TAKE AT 8:00. Keys must match in case, and unknown ones
        // are ignored.
        for (const TKeyField& k : keys)
            if (key == k.Key) *k.Field = MFunStr::Piece(line, ":", 2, 30);
    }
}

void TPKIEncryptionDataDEAOrder::LoadFromOstrel(TRPCBroker* aBroker, const std::string& aDFN,
                                                const std::string& aUserRUR, const std::string& aOrderNumber) {
    // No value of an order loaded before may stay in the signed text. This also draws a new
    // signature ID.
    Clear();
    try {
        if (!aBroker) throw EPKIEncryptionError("no broker");
        rtl::TStringList reply;
        PKIBrokerCall(*aBroker, "QBDEA HASHINFO", {aDFN, aUserRUR}, reply);
        ReadLines(reply);
        PKIBrokerCall(*aBroker, "QBDEA ORDHINFO", {aOrderNumber}, reply);
        ReadLines(reply);
        // Set only after both calls have returned; if one throws, the flag stays false and
        // Validate refuses the order.
        fIsDEASig = true;
        fOrderNumber = aOrderNumber;
    } catch (const std::exception&) {
        throw EPKIEncryptionError("Error loading DEA Order Components from Ostrel");
    }
    // an order without what a prescription must name is not signed
    if (fDrugName.empty() || fQuantity.empty() || fDirections.empty() || fPatientName.empty())
        throw EPKIEncryptionError("Error loading DEA Order Components from Ostrel");
}

IPKIEncryptionDataDEAOrderPtr NewPKIEncryptionDataDEAOrder() {
    return std::make_shared<TPKIEncryptionDataDEAOrder>();
}

}  // namespace zelt
