// The encounter record of a visit or a note: the visit, the condition answers, the visit type,
// the providers and seven lists of items; their lines on the wire, the sign-readiness check and
// the display texts; and the small code sets the encounter pages' combo boxes show.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/QBClasses.h"
#include "platform/rtl/Strings.h"

namespace ui {
class TListView;
}

namespace zelt {

class TQBComboBox;

// The value of a coded field that holds nothing, in memory and on the wire.
inline constexpr const char* NoVOKValue = "@";
// VOKForNote: the current encounter rather than a note.
inline constexpr int USE_CURRENT_VISITSTR = -2;
// The comment sequence number of the save being built; each save starts at 1.
extern int UNxtCommSeqNum;

// Piece numbers of the item lines.
inline constexpr int pnumCode = 2;
inline constexpr int pnumCategory = 3;
inline constexpr int pnumNarrative = 4;
inline constexpr int pnumDiagPrimary = 5;
inline constexpr int pnumProcQty = 5;
inline constexpr int pnumImmSeries = 5;
inline constexpr int pnumSkinResults = 5;
inline constexpr int pnumPEDLevel = 5;
inline constexpr int pnumHFLevel = 5;
inline constexpr int pnumExamResults = 5;
inline constexpr int pnumProvider = 6;
inline constexpr int pnumDiagAdd2PL = 7;
inline constexpr int pnumImmReaction = 7;
inline constexpr int pnumSkinReading = 7;
inline constexpr int pnumImmContra = 8;
inline constexpr int pnumSkinDTRead = 8;
inline constexpr int pnumCPTMods = 9;
inline constexpr int pnumImmRefused = 9;
inline constexpr int pnumSkinDTGiven = 9;
inline constexpr int pnumComment = 10;
inline constexpr int pnumPrvdrIEN = 2;
inline constexpr int pnumPrvdrName = 5;
inline constexpr int pnumPrvdrPrimary = 6;

// The code sets, by the tag of the combo box that shows them.
inline constexpr int TAG_IMMSERIES = 10;
inline constexpr int TAG_IMMREACTION = 20;
inline constexpr int TAG_SKRESULTS = 30;
inline constexpr int TAG_PEDLEVEL = 40;
inline constexpr int TAG_HFLEVEL = 50;
inline constexpr int TAG_XAMRESULTS = 60;
inline constexpr int TAG_HISTLOC = 70;
inline constexpr const char* SetOfCodesHeader = "{^~Codes~^}";
inline constexpr int SOCHeaderLen = 11;

enum TVOKDataCat {
    pdcVisit,
    pdcDiag,
    pdcProc,
    pdcImm,
    pdcSkin,
    pdcPED,
    pdcHF,
    pdcExam,
    pdcVital,
    pdcOrder,
    pdcMH,
    pdcMST,
    pdcHNC,
    pdcWHR,
    pdcWH,
    pdcGenFinding
};
enum TVOKType { ptEncounter, ptReminder, ptTemplate };
extern const char* const VOKTypeText[3];
extern const char* const VOKDataCatText[16];

enum tRequiredVOKDataType { ndDiag, ndProc, ndSC };
// A set of tRequiredVOKDataType as bits.
struct tRequiredVOKDataTypes {
    unsigned Bits = 0;
    bool Empty() const { return Bits == 0; }
    bool Has(tRequiredVOKDataType T) const { return (Bits & (1u << T)) != 0; }
    void Include(tRequiredVOKDataType T) { Bits |= 1u << T; }
};

// ---- Items

class TVOKItem : public rtl::TObject {
public:
    bool FDelete = false;
    bool FSend = false;
    int64_t Provider = 0;  // the provider of the server line; Match goes by it
    std::string Code;
    std::string Category;
    std::string Narrative;
    std::string FGecRem;

    const std::string& Comment() const { return FComment; }
    // Leading question marks are dropped.
    void SetComment(const std::string& Value);

    virtual void Assign(const TVOKItem& Src);
    virtual void Clear();
    virtual std::string DelimitedStr() const = 0;
    // The comment line; the save's sequence number advances.
    virtual std::string DelimitedStr2();
    virtual std::string ItemStr() const { return Narrative; }
    virtual void SetFromString(const std::string& X);
    virtual std::string HasCPTStr() const { return {}; }
    virtual std::unique_ptr<TVOKItem> NewCopy() const = 0;

    bool Match(const TVOKItem& AnItem) const;
    bool MatchProvider(const TVOKItem& AnItem) const { return Provider == AnItem.Provider; }

protected:
    // "+" or "-" as the item is filed or deleted.
    std::string Sign() const { return FDelete ? "-" : "+"; }
    std::string FComment;
};

class TVOKDiag : public TVOKItem {
public:
    int64_t fProvider = 0;  // the encounter provider stamped at save
    bool Primary = false;
    bool AddProb = false;
    std::string OldComment;
    bool SaveComment = false;

    void Assign(const TVOKItem& Src) override;
    void Clear() override;
    std::string DelimitedStr() const override;
    std::string DelimitedStr2() override;
    std::string ItemStr() const override;
    void SetFromString(const std::string& X) override;
    std::unique_ptr<TVOKItem> NewCopy() const override;
    void Send() { FSend = true; }
};

class TVOKProc : public TVOKItem {
public:
    bool FIsOldProcedure = false;
    int Quantity = 0;
    std::string Modifiers;     // modifier IENs, each followed by ";"
    int64_t ProcProvider = 0;  // the procedure's own provider, apart from the line's

    void Assign(const TVOKItem& Src) override;
    void Clear() override;
    std::string DelimitedStr() const override;
    std::string ItemStr() const override;
    void SetFromString(const std::string& X) override;
    std::unique_ptr<TVOKItem> NewCopy() const override;
    void CopyProc(TVOKProc& Dest) const;
    bool Empty() const;
    std::string ModText() const;
};

class TVOKImm : public TVOKItem {
public:
    std::string Series = NoVOKValue;
    std::string Reaction = NoVOKValue;
    bool Refused = false;
    bool Contraindicated = false;

    void Assign(const TVOKItem& Src) override;
    void Clear() override;
    std::string DelimitedStr() const override;
    std::string ItemStr() const override;
    void SetFromString(const std::string& X) override;
    std::string HasCPTStr() const override;
    std::unique_ptr<TVOKItem> NewCopy() const override;
};

class TVOKSkin : public TVOKItem {
public:
    std::string Results = NoVOKValue;
    int Reading = 0;
    double DTRead = 0;
    double DTGiven = 0;

    void Assign(const TVOKItem& Src) override;
    void Clear() override;
    std::string DelimitedStr() const override;
    std::string ItemStr() const override;
    void SetFromString(const std::string& X) override;
    std::string HasCPTStr() const override;
    std::unique_ptr<TVOKItem> NewCopy() const override;
};

// Education, health factors and exams share one shape: a level (or results) and a code type.
class TVOKLevelItem : public TVOKItem {
public:
    void Assign(const TVOKItem& Src) override;
    void Clear() override;
    std::string DelimitedStr() const override;
    std::string ItemStr() const override;
    void SetFromString(const std::string& X) override;
    std::string HasCPTStr() const override;

protected:
    virtual const char* LineCode() const = 0;
    virtual const char* CPTRoot() const = 0;
    virtual int CodeType() const = 0;
    std::string& Value() { return FValue; }
    const std::string& Value() const { return FValue; }
    std::string FValue = NoVOKValue;
};

class TVOKPat : public TVOKLevelItem {
public:
    std::string& Level() { return Value(); }
    const std::string& Level() const { return Value(); }
    std::unique_ptr<TVOKItem> NewCopy() const override;

protected:
    const char* LineCode() const override { return "PED"; }
    const char* CPTRoot() const override { return ";ZKQXEDT("; }
    int CodeType() const override { return TAG_PEDLEVEL; }
};

class TVOKHealth : public TVOKLevelItem {
public:
    std::string& Level() { return Value(); }
    const std::string& Level() const { return Value(); }
    std::string DelimitedStr() const override;
    void SetFromString(const std::string& X) override;
    std::unique_ptr<TVOKItem> NewCopy() const override;

protected:
    const char* LineCode() const override { return "HF"; }
    const char* CPTRoot() const override { return ";ZKQXHF("; }
    int CodeType() const override { return TAG_HFLEVEL; }
};

class TVOKExams : public TVOKLevelItem {
public:
    std::string& Results() { return Value(); }
    const std::string& Results() const { return Value(); }
    std::unique_ptr<TVOKItem> NewCopy() const override;

protected:
    const char* LineCode() const override { return "XAM"; }
    const char* CPTRoot() const override { return ";ZKQXEXAM("; }
    int CodeType() const override { return TAG_XAMRESULTS; }
};

// Owned items of one kind, in the record's order.
template <class T>
using TVOKList = std::vector<std::unique_ptr<T>>;
using TVOKItemRefs = std::vector<std::unique_ptr<TVOKItem>>;

// ---- Providers

struct TVOKProviderRec {
    int64_t IEN = 0;
    std::string Name;
    bool Primary = false;
    bool Delete = false;
};

// Lines "PRV^IEN^^^name^1" (primary) or "PRV-^..." for a provider to remove on the host.
class TVOKProviderList : public TQBStringList {
public:
    std::function<void(rtl::TObject* Sender)> FOnPrimaryChanged;

    int Add(const std::string& S) override;
    void Clear() override;
    void Delete(int Index) override;
    void Assign(const rtl::TPersistent* Source) override;

    int AddProvider(const std::string& AIEN, const std::string& AName, bool APrimary);
    int IndexOfProvider(const std::string& AIEN) const;
    int GetPrimaryIdx() const;
    void SetPrimaryIdx(int Value);
    int64_t PrimaryIEN() const;
    std::string PrimaryName() const;
    void SetPrimary(int Index, bool Primary);
    TVOKProviderRec GetProviderData(int Index) const;
    void SetProviderData(int Index, const TVOKProviderRec& Value);
    void Merge(const TVOKProviderList& AList);
    int64_t PendingIEN(bool ADefault) const;
    std::string PendingName(bool ADefault) const;
    void SetPendingDefault(const std::string& Value) { FPendingDefault = Value; }
    void SetPendingUser(const std::string& Value) { FPendingUser = Value; }
    int64_t VOKProvider() const;
    std::string VOKProviderName();

private:
    bool FNoUpdate = false;
    std::string FPendingDefault;
    std::string FPendingUser;
    int64_t FVOKProviderIEN = 0;
    std::string FVOKProviderName;
};

// ---- The record

class TVOKData : public rtl::TObject {
public:
    TVOKData();
    ~TVOKData() override;

    bool FUpdated = false;
    double FEncDateTime = 0;
    double FNoteDateTime = 0;
    int FEncLocation = 0;
    char FEncSvcCat = '\0';
    bool FEncInpatient = false;
    bool FEncUseCurr = false;
    bool FSCChanged = false;
    int FSCRelated = -1, FAORelated = -1, FIRRelated = -1, FECRelated = -1, FMSTRelated = -1,
        FHNCRelated = -1, FCVRelated = -1, FSHADRelated = -1, FCLRelated = -1;
    TVOKProc FVisitType;
    TVOKProviderList FProviders;
    TVOKList<TVOKDiag> FDiagnoses;
    TVOKList<TVOKProc> FProcedures;
    TVOKList<TVOKImm> FImmunizations;
    TVOKList<TVOKSkin> FSkinTests;
    TVOKList<TVOKPat> FPatientEds;
    TVOKList<TVOKHealth> FHealthFactors;
    TVOKList<TVOKExams> fExams;
    int FNoteTitle = 0;
    int FNoteIEN = 0;
    std::string FParent;
    std::string FHistoricalLocation;
    bool FStandAlone = false;
    bool FStandAloneLoaded = false;
    bool FProblemAdded = false;

    void Clear();
    void CopyVOKData(TVOKData& Dest) const;

    // Copies of the items not marked for deletion: a list view row or a string list line shows
    // ItemStr; the receiver owns the copies (FreeVOKCopies frees those of a list view).
    void CopyDiagnoses(ui::TListView* Dest) const { CopyVOKItems(FDiagnoses, Dest); }
    void CopyProcedures(ui::TListView* Dest) const { CopyVOKItems(FProcedures, Dest); }
    void CopyImmunizations(ui::TListView* Dest) const { CopyVOKItems(FImmunizations, Dest); }
    void CopySkinTests(ui::TListView* Dest) const { CopyVOKItems(FSkinTests, Dest); }
    void CopyPatientEds(ui::TListView* Dest) const { CopyVOKItems(FPatientEds, Dest); }
    void CopyHealthFactors(ui::TListView* Dest) const { CopyVOKItems(FHealthFactors, Dest); }
    void CopyExams(ui::TListView* Dest) const { CopyVOKItems(fExams, Dest); }
    template <class T>
    static void CopyVOKItems(const TVOKList<T>& Src, ui::TListView* Dest);
    template <class T>
    static void CopyVOKItems(const TVOKList<T>& Src, rtl::TStringList* Dest);
    template <class T>
    static void CopyVOKItems(const TVOKList<T>& Src, TVOKItemRefs& Dest);

    // Src's objects are items of the kind; with FromForm what Src lacks is to be deleted.
    void SetDiagnoses(const rtl::TStrings* Src, bool FromForm);
    void SetProcedures(const rtl::TStrings* Src, bool FromForm);
    void SetImmunizations(const rtl::TStrings* Src, bool FromForm);
    void SetSkinTests(const rtl::TStrings* Src, bool FromForm);
    void SetPatientEds(const rtl::TStrings* Src, bool FromForm);
    void SetHealthFactors(const rtl::TStrings* Src, bool FromForm);
    void SetExams(const rtl::TStrings* Src, bool FromForm);
    void SetVisitType(const TVOKProc& Value);

    void SetSCRelated(int Value) { SetAnswer(FSCRelated, Value); }
    void SetAORelated(int Value) { SetAnswer(FAORelated, Value); }
    void SetIRRelated(int Value) { SetAnswer(FIRRelated, Value); }
    void SetECRelated(int Value) { SetAnswer(FECRelated, Value); }
    void SetMSTRelated(int Value) { SetAnswer(FMSTRelated, Value); }
    void SetHNCRelated(int Value) { SetAnswer(FHNCRelated, Value); }
    void SetCVRelated(int Value) { SetAnswer(FCVRelated, Value); }
    void SetSHADRelated(int Value) { SetAnswer(FSHADRelated, Value); }
    void SetCLRelated(int Value) { SetAnswer(FCLRelated, Value); }
    void SetEncUseCurr(bool Value);

    std::string GetVisitString() const;
    double VisitDateTime() const;
    bool IsSecondaryVisit() const;
    double PersonClassDate() const;
    bool StandAlone();
    bool Empty() const;
    bool GetHasData() const;
    int getDocCount() const { return 1; }
    double GetICD10Date() const;
    std::string GetICDVersion() const;
    void GetHasCPTList(rtl::TStrings* AList) const;
    template <class T>
    static int MatchItem(const TVOKList<T>& AList, const TVOKItem& AnItem);
    template <class T>
    static void MarkDeletions(TVOKList<T>& PreList, const rtl::TStrings* PostList);

    // Lines on the wire.
    void BuildSaveList(rtl::TStrings* List);
    void Save();
    void VOKForNote(int NoteIEN, const TVOKData* EditObj);

    // Sign readiness.
    bool OK2SignNote();
    tRequiredVOKDataTypes NeededVOKData();
    bool GetCPTRequired();
    bool NeedProviderInfo();

    // Display texts.
    std::string StrDiagnoses() const;
    std::string StrProcedures() const;
    std::string StrImmunizations() const;
    std::string StrSkinTests() const;
    std::string StrPatientEds() const;
    std::string StrHealthFactors() const;
    std::string StrExams() const;
    std::string StrVisitType(int ASCRelated, int AAORelated, int AIRRelated, int AECRelated,
                             int AMSTRelated, int AHNCRelated, int ACVRelated, int ASHADRelated,
                             int ACLRelated) const;
    std::string StrVisitType() const;
    void AddStrData(rtl::TStrings* List) const;
    void AddVitalData(const rtl::TStrings* Data, rtl::TStrings* List) const;

private:
    // The host's lines of a note's encounter; restoring: a stay's note read under its own visit.
    void ReadVOKLines(const rtl::TStrings& Reply, bool Restoring, double EncDateTime);
    void SetAnswer(int& Answer, int Value);
    void AddChanges();
};

// The record the encounter dialog edits while it is open; the pick lists take its visit.
extern TVOKData* uEncVOKData;

// Frees the item copies a list view's rows hold and empties it.
void FreeVOKCopies(ui::TListView* Dest);

// ---- Sign readiness, default providers and helpers

bool IsOK2Sign(TVOKData* VOKData, int IEN);
// The encounter check a document tab makes before it signs a document of the review: IsOK2Sign on
// the encounter of the document shown (Shown; Show holds it), else on the host's. An encounter the
// check updated goes to Edit and ShowAgain shows the document again; Edit is emptied otherwise.
// Ok: whether the document may be signed. False when the main window closed meanwhile.
bool CheckEncounterToSign(int IEN, bool Shown, TVOKData* Show, TVOKData* Edit, const std::function<void()>& ShowAgain,
                          bool& Ok);
bool CanEditVOK(TVOKData* VOKData);
bool FutureEncounter(const TVOKData* VOKData);
bool MissingProviderInfo(TVOKData* VOKEdit, TVOKType VOKType = ptEncounter);
std::string InvalidVOKProviderTxt(int64_t AIEN, double ADate);
void SetDefaultProvider(TVOKProviderList& ProviderList, TVOKData& VOKData);
std::string GetVOKDataText(TVOKDataCat Cat, const std::string& Code, const std::string& Category,
                           const std::string& Narrative, bool PrimaryDiag, int Qty = 0);
void GetVitalsFromDate(rtl::TStrings* VitalStr, const TVOKData& VOKObj);
void GetVitalsFromNote(rtl::TStrings* VitalStr, const TVOKData& VOKObj, int ANoteIEN);
// What the document tabs show under a note read: Lines gets the encounter and the linked vitals of
// the note of document list line NoteLine (its piece 1 the IEN, up to a ";"), read into Shown
// (EditObj: the encounter being edited, whose data a note of the same visit takes). False, with no
// lines, when the user may not view the note. NoData: the note has no encounter data of its own.
bool ReadNoteEncounter(const std::string& NoteLine, TVOKData& Shown, TVOKData* EditObj, rtl::TStrings* Lines,
                       bool& NoData);
// The message to show, empty when the date stands; GafDate may be replaced.
std::string ValidateGAFDate(double& GafDate);

// The encounter dialog (fEncounterFrame) and the primary-provider question (fVOKProvider); a
// test may stand in for either through its seam.
using TUpdateVOKSeam = std::function<bool(TVOKData& VOKData, bool SaveOnExit)>;
using TNoPrimaryVOKProviderSeam =
    std::function<bool(TVOKProviderList& Providers, TVOKData& VOKData)>;
void SetUpdateVOKSeam(TUpdateVOKSeam Seam);
void SetNoPrimaryVOKProviderSeam(TNoPrimaryVOKProviderSeam Seam);
bool UpdateVOK(TVOKData& VOKData, bool SaveOnExit);
bool NoPrimaryVOKProvider(TVOKProviderList& Providers, TVOKData& VOKData);
// Whether the main window is closing; the frame puts its answer here.
void SetVOKFrameClosingSeam(std::function<bool()> Seam);
bool VOKFrameClosing();

// ---- Code sets

void GetVOKCodes(rtl::TStrings* List, int CodeType);
std::string GetVOKCodeString(int CodeType, const std::string& ID);
std::string GetVOKDisplayText(const std::string& ID, int Tag);
void VOKLoadQBCombo(TQBComboBox* Dest);
void VOKLoadQBCombo(TQBComboBox* Dest, int& Min, int& Max);
void GetComboBoxMinMax(TQBComboBox* Dest, int& Min, int& Max);
// Forgets the code sets and their measured widths (for tests).
void ResetVOKCodeSets();

// ---- The templates of the record

namespace vokdetail {
// Hands a copy to a list view row (the row's data owns it until FreeVOKCopies).
void AddListViewCopy(ui::TListView* Dest, std::unique_ptr<TVOKItem> Item);
}  // namespace vokdetail

template <class T>
void TVOKData::CopyVOKItems(const TVOKList<T>& Src, ui::TListView* Dest) {
    if (!Dest) return;
    for (const auto& item : Src)
        if (!item->FDelete) {
            auto copy = std::make_unique<T>();
            copy->Assign(*item);
            vokdetail::AddListViewCopy(Dest, std::move(copy));
        }
}

template <class T>
void TVOKData::CopyVOKItems(const TVOKList<T>& Src, rtl::TStringList* Dest) {
    if (!Dest) return;
    for (const auto& item : Src)
        if (!item->FDelete) {
            auto copy = std::make_unique<T>();
            copy->Assign(*item);
            const std::string text = copy->ItemStr();
            Dest->AddObject(text, copy.release());  // the list's owner frees its copies
        }
}

template <class T>
void TVOKData::CopyVOKItems(const TVOKList<T>& Src, TVOKItemRefs& Dest) {
    for (const auto& item : Src)
        if (!item->FDelete) {
            auto copy = std::make_unique<T>();
            copy->Assign(*item);
            Dest.push_back(std::move(copy));
        }
}

template <class T>
int TVOKData::MatchItem(const TVOKList<T>& AList, const TVOKItem& AnItem) {
    for (size_t i = 0; i < AList.size(); ++i)
        if (AList[i]->Match(AnItem) && AList[i]->MatchProvider(AnItem)) return static_cast<int>(i);
    return -1;
}

template <class T>
void TVOKData::MarkDeletions(TVOKList<T>& PreList, const rtl::TStrings* PostList) {
    for (auto& item : PreList) {
        bool kept = false;
        for (int j = 0; PostList && j < PostList->Count() && !kept; ++j) {
            auto* other = dynamic_cast<const TVOKItem*>(PostList->Objects(j));
            kept = other && item->Match(*other) && item->MatchProvider(*other);
        }
        if (!kept) {
            item->FDelete = true;
            item->FSend = true;
        }
    }
}

}  // namespace zelt
