// Signed data.
#include "orders/oPKIEncryptionData.h"

#include "broker/Trpcb.h"
#include "platform/crypto/Crypto.h"
#include "platform/rtl/SysUtils.h"

namespace zelt {

// The masks keep the random low bits and force the fixed high ones: A7 in byte 6 becomes 47, and
// F3 in byte 8 becomes B3.
std::string NewPKISignatureID() {
    crypto::TBytes bytes = crypto::RandomBytes(16);
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);   // version 4
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);   // the standard variant
    return rtl::LowerCase(crypto::HexText(bytes));
}

void PKIBrokerCall(TRPCBroker& Broker, const std::string& RPCName, const std::vector<std::string>& Literals,
                   rtl::TStrings& Reply) {
    Broker.SetRemoteProcedure(RPCName);
    // Parameters of an earlier call would otherwise go out with this one, for instance when
    // Literals is empty.
    Broker.Param().Clear();
    for (size_t i = 0; i < Literals.size(); ++i) {
        Broker.Param()[static_cast<int>(i)].SetPType(TParamType::literal);
        Broker.Param()[static_cast<int>(i)].SetValue(Literals[i]);
    }
    // Emptied before the call, so a call that throws leaves no lines of an earlier reply.
    Reply.Clear();
    Broker.lstCall(Reply);
}

TPKIEncryptionData::TPKIEncryptionData() { TPKIEncryptionData::Clear(); }

std::string TPKIEncryptionData::getWQDateTimeSigned() const {
    return TDateTime2WQDateTime(fDateTimeSigned, true, true);
}

void TPKIEncryptionData::AppendToBuffer(const std::vector<std::string>& Lines) {
    // Nothing goes between the lines: AB and CD are appended as ABCD.
    for (const std::string& line : Lines) fBuffer += line;
}

void TPKIEncryptionData::Clear() {
    fBuffer.clear();
    fSignature.clear();
    fCrlURL.clear();
    fHashValue.clear();
    fHashText.clear();
    fHashHex.clear();
    fDateTimeSigned = 0;
    // A reused object gets a new identifier, and one given earlier through setSignatureID is lost.
    fSignatureID = NewPKISignatureID();
}

IPKIEncryptionDataPtr NewPKIEncryptionData() { return std::make_shared<TPKIEncryptionData>(); }

}  // namespace zelt
