// A controlled-substance order as it is signed: ten fields, nine loaded from the host for one
// patient, prescriber and order, joined in a fixed order into the signed text.
#pragma once

#include "orders/oPKIEncryptionData.h"

namespace zelt {

// Adds named fields to the plain signed data. LoadFromOstrel fills them, Validate checks them and
// SignData signs what getBuffer joins; the hash, signature and signing time are kept by the base
// class.
class TPKIEncryptionDataDEAOrder : public TPKIEncryptionData, public IPKIEncryptionDataDEAOrder {
public:
    TPKIEncryptionDataDEAOrder();

    // The signed text: the ten fields in alphabetical order of their names, nothing between.
    std::string getBuffer() const override;
    // Throws for any text, an empty one too: the signed text changes only through the fields.
    void setBuffer(const std::string& Value) override;
    // Also clears the base class's hash, signature and signing time.
    void Clear() override;
    void Validate() override;

    std::string getDEANumber() const override { return fDEANumber; }
    // Not part of the signed text, and emptied by ReadLines when a reply holds one.
    std::string getDetoxNumber() const override { return fDetoxNumber; }
    std::string getDirections() const override { return fDirections; }
    std::string getDrugName() const override { return fDrugName; }
    bool getIsDEASig() const override { return fIsDEASig; }
    std::string getIssuanceDate() const override { return fIssuanceDate; }
    std::string getOrderNumber() const override { return fOrderNumber; }
    std::string getPatientAddress() const override { return fPatientAddress; }
    std::string getPatientName() const override { return fPatientName; }
    std::string getProviderAddress() const override { return fProviderAddress; }
    std::string getProviderName() const override { return fProviderName; }
    std::string getQuantity() const override { return fQuantity; }
    // The setters do not touch a hash or signature already stored, so after a change the order has
    // to be signed again for them to match.
    void setDEANumber(const std::string& Value) override { fDEANumber = Value; }
    void setDetoxNumber(const std::string& Value) override { fDetoxNumber = Value; }
    void setDirections(const std::string& Value) override { fDirections = Value; }
    void setDrugName(const std::string& Value) override { fDrugName = Value; }
    // Validate rejects the order while this is false; LoadFromOstrel sets it by itself.
    void setIsDEASig(bool Value) override { fIsDEASig = Value; }
    void setIssuanceDate(const std::string& Value) override { fIssuanceDate = Value; }
    void setOrderNumber(const std::string& Value) override { fOrderNumber = Value; }
    void setPatientAddress(const std::string& Value) override { fPatientAddress = Value; }
    void setPatientName(const std::string& Value) override { fPatientName = Value; }
    void setProviderAddress(const std::string& Value) override { fProviderAddress = Value; }
    void setProviderName(const std::string& Value) override { fProviderName = Value; }
    void setQuantity(const std::string& Value) override { fQuantity = Value; }
    // Needs a broker, and throws when the drug name, quantity, directions or patient name is still
    // empty after both replies.
    void LoadFromOstrel(TRPCBroker* aBroker, const std::string& aDFN, const std::string& aUserRUR,
                        const std::string& aOrderNumber) override;

private:
    // Runs once for each of the two replies of a load.
    void ReadLines(const rtl::TStrings& Lines);

    bool fIsDEASig = false;
    std::string fIssuanceDate;
    std::string fPatientName;
    std::string fPatientAddress;
    std::string fDrugName;
    std::string fQuantity;
    std::string fDirections;
    std::string fDetoxNumber;
    std::string fProviderName;
    std::string fProviderAddress;
    std::string fDEANumber;
    // Comes from LoadFromOstrel's argument and not from a reply, as ReadLines has no key for it.
    std::string fOrderNumber;
};

}  // namespace zelt
