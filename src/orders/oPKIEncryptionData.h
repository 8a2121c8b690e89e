// The data a smart card signs: a text, the three forms of its hash, the signature and when it
// was made.
#pragma once

#include <string>
#include <vector>

#include "orders/oPKIEncryption.h"

namespace zelt {

class TPKIEncryptionData : public virtual IPKIEncryptionData, public IPKIEncryptionDataEx {
public:
    TPKIEncryptionData();

    std::string getBuffer() const override { return fBuffer; }
    std::string getSignature() const override { return fSignature; }
    std::string getSignatureID() const override { return fSignatureID; }
    std::string getCrlURL() const override { return fCrlURL; }
    std::string getHashValue() const override { return fHashValue; }
    std::string getHashHex() const override { return fHashHex; }
    std::string getHashText() const override { return fHashText; }
    rtl::TDateTime getDateTimeSigned() const override { return fDateTimeSigned; }
    std::string getWQDateTimeSigned() const override;
    void setBuffer(const std::string& Value) override { fBuffer = Value; }
    void setSignature(const std::string& Value) override { fSignature = Value; }
    void setSignatureID(const std::string& Value) override { fSignatureID = Value; }
    void setCrlURL(const std::string& Value) override { fCrlURL = Value; }
    void setHashHex(const std::string& Value) override { fHashHex = Value; }
    void setHashText(const std::string& Value) override { fHashText = Value; }
    void setHashValue(const std::string& Value) override { fHashValue = Value; }
    void setDateTimeSigned(rtl::TDateTime Value) override { fDateTimeSigned = Value; }
    void AppendToBuffer(const std::vector<std::string>& Lines) override;
    void Clear() override;
    void Validate() override {}

protected:
    std::string fBuffer;
    std::string fSignature;
    std::string fSignatureID;
    std::string fCrlURL;
    std::string fHashValue;
    std::string fHashText;
    std::string fHashHex;
    rtl::TDateTime fDateTimeSigned = 0;
};

// A new signing's identifier: 32 lower-case hexadecimal digits of a random GUID.
std::string NewPKISignatureID();

// A call straight on the given broker (in its current context, outside the call log) with
// literal parameters; the reply's lines go into Reply.
void PKIBrokerCall(TRPCBroker& Broker, const std::string& RPCName, const std::vector<std::string>& Literals,
                   rtl::TStrings& Reply);

}  // namespace zelt
