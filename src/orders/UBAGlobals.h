// Billing awareness: the diagnoses and treatment-factor letters of the current patient's billable
// orders, the lists the sign dialogs and the diagnosis dialogs share, and the problem-list entry.
// The switch itself (BILLING_AWARE) and the encounter's diagnoses live with the encounter data.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "encounter/uBillingAware.h"
#include "platform/rtl/Strings.h"

namespace zelt {

// Diagnoses of one order: record form, description ^ code.
struct TBADxRecord {
    std::string FExistingRecordID;
    std::string FOrderID;
    std::string FBADxCode, FBASecDx1, FBASecDx2, FBASecDx3;
    std::string FDxDescCode, FDxDesc1, FDxDesc2, FDxDesc3;
    std::string FTreatmentFactors;
};
// Empties the ID and diagnosis fields; the descriptions and factors stay.
void InitializeNewDxRec(TBADxRecord& Rec);

struct TBAUnsignedBillingRec {
    std::string FBAOrderID, FBASTSFlags, FBADxCode, FBASecDx1, FBASecDx2, FBASecDx3;
};
void InitializeUnsignedOrderRec(TBAUnsignedBillingRec& Rec);

struct TBAConsultOrderRec {
    std::string FBAOrderID, FBADxCode, FBASecDx1, FBASecDx2, FBASecDx3, FBATreatmentFactors;
};
void InitializeConsultOrderRec(TBAConsultOrderRec& Rec);

struct TBATreatmentFactorsInRec {
    std::string FBAOrderID, FBAEligible, FBATFactors;
};

// The factor hints of the legend and the boxes.
struct TBAFactorsRec {
    bool FBAFactorActive = false;
    std::string FBAFactorSC, FBAFactorMST, FBAFactorAO, FBAFactorIR, FBAFactorEC, FBAFactorHNC, FBAFactorCV,
        FBAFactorSHAD, FBAFactorCL;
};

struct TBAPLFactorsIN {
    std::string FPatientID, FBADxText, FBADxCode, FBASC, FBASC_YN, FBATreatFactors;
};

// What adding a problem needs to know of the patient ("QBQQPL INIT PT").
struct TBAPLPt {
    std::string PtQZMC, PtDead, PtBid;
    bool PtServiceConnected = false, PtAgentOrange = false, PtRadiation = false, PtEnvironmental = false,
         PtHNC = false, PtMST = false, PtSHAD = false, PtCL = false;
    TBAPLPt() = default;
    explicit TBAPLPt(const rtl::TStrings& Reply);
    static void rpcInitPt(const std::string& DFN, rtl::TStrings* Dest);
    // Fills Dest with the patient's reply and replaces BAPLPt by one made from it.
    static void LoadPatientParams(rtl::TStrings* Dest);
};

struct TBAPLRec {
    // The problem's field lines for "QBQQPL ADD SAVE" from code ^ description.
    static std::unique_ptr<rtl::TStringList> BuildProblemListDxEntry(const std::string& Dx);
};

inline std::vector<std::unique_ptr<TBADxRecord>> tempDxList;
inline bool tempDxListMade = false;
inline rtl::TStringList NonBillableOrderList;
inline rtl::TStringList OrderListSCEI;
inline rtl::TStringList BAUnSignedOrders;
inline rtl::TStringList BACopiedOrderFlags;
inline rtl::TStringList BAConsultDxList;
inline rtl::TStringList BAConsultPLFlags;
inline rtl::TStringList BANurseConsultOrders;
inline rtl::TStringList BATFHints;
inline TBAFactorsRec BAFactorsRec;
inline TBATreatmentFactorsInRec BAFactorsInRec;
inline rtl::TStringList BAtmpOrderList;
inline rtl::TStringList BAOrderList;
inline rtl::TStringList BAFlagsOUT;
inline rtl::TStringList PLFactorsIndexes;
inline std::string BAOrderID, SourceOrderID, TargetOrderID, BAFlagsIN;
inline std::string Dx1, Dx2, Dx3, Dx4;
inline std::string SC, AO, IR, EC, MST, HNC, CV, SHD, CL;
inline std::unique_ptr<TBAPLPt> BAPLPt;
inline int BALocation = 0;
inline bool BAFWarningShown = false;
// The encounter's diagnoses, as the encounter diagnoses page writes them.
rtl::TStringList& BAPCEDiagList();

// The main window's list of records: made when missing, else emptied.
void SetBADxList();
bool tempDxNodeExists(const std::string& OrderID);
// Appends a record for the order with Dx1 to Dx4 (nothing once the main window has timed out).
void SimpleAddTempDxList(const std::string& OrderID);
void PutBADxListForOrder(const TBADxRecord& Rec, const std::string& OrderID);
// The stored record's ID and diagnoses, each "^" turned into ":".
void GetBADxListForOrder(TBADxRecord& Rec, const std::string& OrderID);
void RemoveOrderFromDxList(const std::string& OrderID);
std::string GetUnsignedOrderFlags(const std::string& OrderID, const rtl::TStrings& List);
std::string GetConsultFlags(const std::string& OrderID, const rtl::TStrings& List, const std::string& Flags);
// The order IEN: the text before the first ";".
std::string PrepOrderID(const std::string& OrderID);
bool IsOrderBillable(const std::string& OrderID);
bool OrderRequiresSCEI(const std::string& OrderID);
void DeleteDCOrdersFromCopiedList(const std::string& OrderID);
void BACopyOrder(const rtl::TStrings& Reply);
// The record of the diagnosis dialog: nothing once the main window has timed out.
std::unique_ptr<TBADxRecord> LoadTempRec(const std::string& OrderID);

}  // namespace zelt
