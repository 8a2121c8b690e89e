// The problem list's model: one problem being edited (its fields as the host sends them, its
// comments, and the filer lists it goes back as), the patient's and the user's problem-list
// settings, the problems page's view filter, and the globals through which the page, the problem
// dialog, the lookups and the encounter diagnoses page hand a problem to each other.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Strings.h"

namespace ui {
class TFont;
}

namespace zelt {

// Separates the tag, the field number and the value of an edit-load line (character 254).
inline const std::string v = "\u00FE";
inline constexpr char PL_OP_VIEW = 'C';
inline constexpr char PL_IP_VIEW = 'S';
inline constexpr char PL_UF_VIEW = 'U';

// One field of a problem: its values to file and the values the host holds.
class TKeyVal : public rtl::TObject {
public:
    std::string Id, name, intern, extern_, internOrig, externOrig;
    std::string GetDHCPField() const { return intern + "^" + extern_; }
    std::string DHCPField() const { return GetDHCPField(); }
    void DHCPtoKeyVal(const std::string& S);
};

class TComment : public rtl::TObject {
public:
    // IFN ^ facility ^ narrative ^ status ^ date added (WQ) ^ author IEN ^ author name.
    explicit TComment(const std::string& S);
    std::string IFN, Facility, Narrative, Status, DateAdd, AuthorID, AuthorName, StatusFlag;
    std::string ExtDateAdd() const;
    bool GetAge() const;
    bool IsNew() const { return GetAge(); }
    // The filer value: an existing comment's pieces, or a new comment's narrative; its quotes
    // are doubled either way when the filer line is made.
    std::string TComtoDHCPCom() const;
};

class TCoordExpr : public rtl::TObject {
public:
    explicit TCoordExpr(const std::string& S);
    std::string IFN, icdId, icdCode, snomedConcept, snomedDesignation, snomedConceptVUID, snomedDesignationVUID;
    std::string TCoordExprtoDHCPCoordExpr() const;
};

class TPLPt : public rtl::TObject {
public:
    explicit TPLPt(const rtl::TStrings* PtInfo);
    std::string PtQZMC, PtDead, PtBid;
    bool PtServiceConnected = false, PtAgentOrange = false, PtRadiation = false, PtEnvironmental = false,
         PtHNC = false, PtMST = false, PtSHAD = false, PtCL = false;
    // dfn ^ name ^ identifier ^ date of death, the patient of a new problem.
    std::string GetKJWDFN(const std::string& DFN, const std::string& Name) const;
    // The host's today: WQ date ^ "mmm dd yyyy".
    static std::string Today();
};

class TPLUserParams : public rtl::TObject {
public:
    // Inpatient gives the default view when the user has none.
    TPLUserParams(const rtl::TStrings* UserInfo, bool Inpatient);
    bool usPrimeUser = false;
    std::string usDefaultView;
    bool usVerifyTranscribed = true, usPromptforCopy = false, usUseLexicon = false, usReverseChronDisplay = true;
    std::string usViewAct = "A", usViewProv = "0^All", usService, usViewServ, usViewClin;
    bool usTesting = false;
    std::string usViewComments = "0";
    bool usSuppressCodes = false;
    std::string usCurrentView, usDefaultContext;
    rtl::TStringList usClinList, usServList;
};

class TPLFilters : public rtl::TObject {
public:
    rtl::TStringList ProviderList, ClinicList, ServiceList;
};

class TProbRec : public rtl::TObject {
public:
    explicit TProbRec(const rtl::TStrings* AList);
    ~TProbRec() override;

    void AddNewComment(const std::string& Txt);
    // The KJWFLD and KJWORIG lines to file; rebuilt at each call, owned by the record.
    rtl::TStringList* GetFilerObject();
    rtl::TStringList* FilerObject() { return GetFilerObject(); }
    // The QBARRAY lines of a status update.
    rtl::TStringList* GetAltFilerObject();
    rtl::TStringList* AltFilerObject() { return GetAltFilerObject(); }
    bool FieldChanged(const std::string& Fld) const;
    // Copies both values; says so and changes nothing when either is empty.
    void SetNarrative(const TKeyVal& Value);

    std::string GetStatus() const;
    void SetStatus(const std::string& Value);
    std::string GetPriority() const;
    void SetPriority(const std::string& Value);
    std::string GetCondition() const { return fCondition->intern; }
    void SetCondition(const std::string& Value);
    std::string SCProblem() const { return fServCon->intern; }
    void SetSCProblem(const std::string& Value);
    std::string AOProblem() const { return fAOExposure->intern; }
    void SetAOProblem(const std::string& Value);
    std::string RADProblem() const { return fRadExposure->intern; }
    void SetRADProblem(const std::string& Value);
    std::string ENVProblem() const { return fGulfExposure->intern; }
    void SetENVProblem(const std::string& Value);
    std::string HNCProblem() const { return fHNC->intern; }
    void SetHNCProblem(const std::string& Value);
    std::string MSTProblem() const { return fMST->intern; }
    void SetMSTProblem(const std::string& Value);
    std::string SHADProlem() const { return fSHAD->intern; }
    void SetSHADProblem(const std::string& Value);
    std::string CLProblem() const { return fCL->intern; }
    void SetCLProblem(const std::string& Value);

    // Date fields: as texts through the host's date reading, or as local dates.
    void SetModDatStr(const std::string& Value) { SetDateString(*fModDate, Value); }
    void SetEntDatStr(const std::string& Value) { SetDateString(*fEntDate, Value); }
    void SetOnsetDatStr(const std::string& Value) { SetDateString(*fOnsetDate, Value); }
    void SetResDatStr(const std::string& Value) { SetDateString(*fResolveDate, Value); }
    void SetRecDatStr(const std::string& Value) { SetDateString(*fRecordDate, Value); }
    void SetCodeDateStr(const std::string& Value) { SetDateString(*fCodeDate, Value); }
    std::string DateModStr() const { return fModDate->extern_; }
    std::string DateOnsetStr() const { return fOnsetDate->extern_; }
    std::string CodeDateStr() const { return fCodeDate->extern_; }
    void SetDateOnset(rtl::TDateTime Value) { SetDate(*fOnsetDate, Value); }
    rtl::TDateTime DateOnset() const { return GetDate(*fOnsetDate); }
    void SetDateModified(rtl::TDateTime Value) { SetDate(*fModDate, Value); }
    rtl::TDateTime DateModified() const { return GetDate(*fModDate); }
    void SetDateResolved(rtl::TDateTime Value) { SetDate(*fResolveDate, Value); }
    rtl::TDateTime DateResolved() const { return GetDate(*fResolveDate); }

    int CommentCount() const { return static_cast<int>(fComments.size()); }
    const rtl::TStringList& RawNewRec() const { return fNewrec; }
    const rtl::TStringList& RawOrigRec() const { return fOrigRec; }
    bool CmtIsXHTML() const { return fCmtIsXHTML; }
    const std::string& CmtNoEditReason() const { return fCmtNoEditReason; }
    // The field of that number; nullptr for none.
    TKeyVal* Field(const std::string& Number) const;

    rtl::TStringList fNewrec, fOrigRec;
    std::string fPIFN;
    std::unique_ptr<TKeyVal> fDiagnosis, fModDate, fNarrative, fEntDate, fStatus, fOnsetDate, fProblem, fCondition,
        fEntBy, fRecBy, fRespProv, fService, fResolveDate, fClinic, fRecordDate, fServCon, fAOExposure, fRadExposure,
        fGulfExposure, fPriority, fHNC, fMST, fCV, fSHAD, fCL, fSCTConcept, fSCTDesignation, fKZQYRequested,
        fKZQYComment, fCodeDate, fCodeSystem;
    std::vector<std::unique_ptr<TComment>> fComments;
    std::vector<std::unique_ptr<TCoordExpr>> fCoordExprs;

private:
    void SetDateString(TKeyVal& Field, const std::string& Value);
    static void SetDate(TKeyVal& Field, rtl::TDateTime Value);
    static rtl::TDateTime GetDate(const TKeyVal& Field);

    // field key -> field object or comment, in insertion order
    struct TEntry {
        std::string Key;
        TKeyVal* Field = nullptr;
        TComment* Comment = nullptr;
    };
    std::vector<TEntry> fFieldList;
    rtl::TStringList fFilerObj;
    bool fCmtIsXHTML = false;
    std::string fCmtNoEditReason;
};

// "mmm dd yyyy" of a typed date read by the host; '' for an empty text; "ERROR" when no date.
std::string DateStringOK(const std::string& DateStr);
// Every double quote doubled.
std::string FixQuotes(const std::string& Instring);
// The choices of the view filter dialog from the page's problem rows (row pieces 12 and 11).
void GetListforIP(rtl::TStrings* Alist, const rtl::TStrings* Rows);
void GetListforOP(rtl::TStrings* Alist, const rtl::TStrings* Rows);
void LoadFilterList(const rtl::TStrings* Alist, rtl::TStrings* DestList);
void ShowFilterStatus(char View);
void SetViewFilters(const rtl::TStrings* Alist);
void InitViewFilters(const rtl::TStrings* Alist);
int ForChars(int Num, int FontWidth);
void GetFontInfo(const ui::TFont* AFont, int& FontWidth, int& FontHeight);

extern std::unique_ptr<TProbRec> ProbRec;
extern std::unique_ptr<TPLPt> PLPt;
extern std::unique_ptr<TPLUserParams> PLUser;
extern std::unique_ptr<TPLFilters> PLFilters;
extern std::string PLProblem;
extern int64_t pProviderID;
extern std::string pProviderName;
extern bool RequestKZQY;
extern std::string KZQYComment;

}  // namespace zelt
