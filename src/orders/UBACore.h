// Billing awareness: the host's calls, the switch, the treatment-factor spellings and the saving
// of the orders' diagnoses and factors.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "orders/UBAGlobals.h"

namespace zelt {

class TOrder;

// Decides the switch once for the session; the hints are loaded when not yet.
void GetBAStatus(int64_t UserIEN, const std::string& DFN);
void rpcSetBillingAwareSwitch(int64_t UserIEN, const std::string& DFN);
bool rpcGetBAMasterSwStatus();
bool rpcIsPatientInsured(const std::string& DFN);
bool IsWUZQProvider(int64_t UserIEN);
bool IsUserNurseProvider(int64_t UserIEN);
rtl::TStringList& rpcNonBillableOrders(const rtl::TStrings& Orders);
void rpcBuildSCIEList(const std::vector<TOrder*>& Orders);
// "QBWDBA1 SCLST" for the patient. The caller sets the broker's second parameter, the
// numbered list of order IDs, just before; the reply stays in the broker's results.
void rpcGetSC4Orders();
// "QBWDBA1 SCLST" for the patient and the orders: its first line.
std::string GetPatientTFactors(const rtl::TStrings& Orders);
std::unique_ptr<rtl::TStringList> rpcRetrieveSelectedOrderInfo(const rtl::TStrings& Orders);
std::unique_ptr<rtl::TStringList> rpcGetUnsignedOrdersBillingData(const rtl::TStrings& Orders);
void LoadUnsignedOrderRec(TBAUnsignedBillingRec& Rec, const std::string& Line);
void CompleteUnsignedBillingInfo(const rtl::TStrings& Reply);
void SaveBillingData(const rtl::TStrings& Orders);
std::unique_ptr<rtl::TStringList> AttachDxToOrderList(const rtl::TStrings& Orders);
void rpcSaveWUZQData(const rtl::TStrings& Lines);
void rpcSaveNurseConsultOrder(const rtl::TStrings& Lines);
void CompleteConsultOrderRec(const std::string& OrderID, rtl::TStrings& DxList);
void LoadConsultOrderRec(TBAConsultOrderRec& Rec, const std::string& OrderID, rtl::TStrings& DxList);
std::string SetConsultFlags(const std::string& Factors, const std::string& Flags);
std::string ConvertPIMTreatmentFactors(const std::string& Text);
rtl::TStringList& rpcGetTFHintData();
void BuildTFHintRec();
std::string AttachPLTFactorsToDx(const std::string& ProblemLine);
std::string ProcessProblemTFactors(const std::string& Text);
std::string StripTFactors(const std::string& Text);
void CopyTreatmentFactorsDxsToCopiedOrder(const std::string& Source, const std::string& Target);
void CopyTreatmentFactorsDxsToRenewedOrder();
bool rpcAddToPersonalDxList(int64_t UserIEN, const rtl::TStrings& Codes);
int rpcDeleteFromPersonalDxList(int64_t UserIEN, const rtl::TStrings& Codes);
bool IsICD9CodeActive(const std::string& Code, const std::string& LexApp, double ADate);

inline int uDeleteFromPDL = 0;

}  // namespace zelt
