/*
 * Keeps one set of string lists and one activity record for graphing, both created by the first
 * graph-data form and released with the form that frmGraphData points to. User-level lists are
 * filled by GraphDataOnUser and survive a patient change, while ClearPtData empties the rest and
 * asks the host about the new patient. Questions about views and test groups are answered from the
 * cached views for the signed-on user and by the host for another user, in both cases through the
 * shared list GtslScratchTemp. The form doubles as a debug window that shows the lists in memos.
 */
#include "graphs/fGraphData.h"

#include <algorithm>
#include <array>
#include <memory>

#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "graphs/rGraphs.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "session/uCore.h"

namespace zelt {

TfrmGraphData* frmGraphData = nullptr;

rtl::TStringList* GtslAllTypes = nullptr;
rtl::TStringList* GtslAllViews = nullptr;
rtl::TStringList* GtslTestSpec = nullptr;
rtl::TStringList* GtslTypes = nullptr;
rtl::TStringList* GtslItems = nullptr;
rtl::TStringList* GtslData = nullptr;
rtl::TStringList* GtslCheck = nullptr;
rtl::TStringList* GtslDrugClass = nullptr;
rtl::TStringList* GtslViews = nullptr;
rtl::TStringList* GtslViewPersonal = nullptr;
rtl::TStringList* GtslViewPublic = nullptr;
rtl::TStringList* GtslLabGroup = nullptr;
rtl::TStringList* GtslNonNum = nullptr;
rtl::TStringList* GtslNonNumDates = nullptr;
rtl::TStringList* GtslScratchSwap = nullptr;
rtl::TStringList* GtslScratchTemp = nullptr;
rtl::TStringList* GtslScratchLab = nullptr;
rtl::TStringList* GtslTemp = nullptr;
rtl::TStringList* GtslTempCheck = nullptr;
rtl::TStringList* GtslSpec1 = nullptr;
rtl::TStringList* GtslSpec2 = nullptr;
rtl::TStringList* GtslSpec3 = nullptr;
rtl::TStringList* GtslSpec4 = nullptr;
rtl::TStringList* GtslMultiSpec = nullptr;
rtl::TStringList* GtslSelCopyTop = nullptr;
rtl::TStringList* GtslSelCopyBottom = nullptr;
rtl::TStringList* GtslSelPrevTopFloat = nullptr;
rtl::TStringList* GtslSelPrevBottomFloat = nullptr;
rtl::TStringList* GtslZoomHistoryFloat = nullptr;
rtl::TStringList* GtslZoomHistoryReport = nullptr;
rtl::TStringList* GtslSelPrevTopReport = nullptr;
rtl::TStringList* GtslSelPrevBottomReport = nullptr;

namespace {

// Every cache list, the per-user ones first.
constexpr size_t PerUserLists = 3;
// The position in this table is the key to everything else: CacheListNames, OwnedLists and the
// memos use the same index, and the first PerUserLists entries are those ClearPtData leaves alone.
// A new list needs its place here, its name at the same place below and a larger size; an entry
// left out would be a null pointer that CreateLists writes through.
const std::array<rtl::TStringList**, 32> CacheLists = {
    &GtslAllTypes, &GtslAllViews, &GtslTestSpec, &GtslTypes, &GtslItems, &GtslData, &GtslCheck,
    &GtslDrugClass, &GtslViews, &GtslViewPersonal, &GtslViewPublic, &GtslLabGroup, &GtslNonNum,
    &GtslNonNumDates, &GtslScratchSwap, &GtslScratchTemp, &GtslScratchLab, &GtslTemp, &GtslTempCheck,
    &GtslSpec1, &GtslSpec2, &GtslSpec3, &GtslSpec4, &GtslMultiSpec, &GtslSelCopyTop, &GtslSelCopyBottom,
    &GtslSelPrevTopFloat, &GtslSelPrevBottomFloat, &GtslZoomHistoryFloat, &GtslZoomHistoryReport,
    &GtslSelPrevTopReport, &GtslSelPrevBottomReport};

// Same order as CacheLists. The names label the memos and also form the component names by which
// btnRefreshClick finds the labels.
const std::array<const char*, CacheLists.size()> CacheListNames = {
    "GtslAllTypes", "GtslAllViews", "GtslTestSpec", "GtslTypes", "GtslItems", "GtslData", "GtslCheck",
    "GtslDrugClass", "GtslViews", "GtslViewPersonal", "GtslViewPublic", "GtslLabGroup", "GtslNonNum",
    "GtslNonNumDates", "GtslScratchSwap", "GtslScratchTemp", "GtslScratchLab", "GtslTemp", "GtslTempCheck",
    "GtslSpec1", "GtslSpec2", "GtslSpec3", "GtslSpec4", "GtslMultiSpec", "GtslSelCopyTop", "GtslSelCopyBottom",
    "GtslSelPrevTopFloat", "GtslSelPrevBottomFloat", "GtslZoomHistoryFloat", "GtslZoomHistoryReport",
    "GtslSelPrevTopReport", "GtslSelPrevBottomReport"};

// The owners of the lists; the Gtsl globals only point into them and must not be deleted.
std::array<std::unique_ptr<rtl::TStringList>, CacheLists.size()> OwnedLists;
std::unique_ptr<TGraphActivity> Activity;

// One pointer stands for all of them, since the lists are created and freed together.
bool ListsExist() { return GtslAllTypes != nullptr; }

// 0 when there is no user object yet.
std::int64_t SignedOnUser() { return User ? User->RUR() : 0; }

void CreateLists() {
    for (size_t i = 0; i < CacheLists.size(); ++i) {
        OwnedLists[i] = std::make_unique<rtl::TStringList>();
        *CacheLists[i] = OwnedLists[i].get();
    }
}

// Each global is cleared before its list is destroyed, so none is left pointing at a freed list.
void FreeLists() {
    for (size_t i = 0; i < CacheLists.size(); ++i) {
        *CacheLists[i] = nullptr;
        OwnedLists[i].reset();
    }
}

void LoadUserSettings(TGraphActivity& activity) {
    TGraphLines reply = rpcGetGraphSettings();
    if (reply->Count() == 0) return;
    std::string personal = reply->Strings(0);
    activity.PublicSetting = reply->Count() > 1 ? reply->Strings(1) : "";
    // Only "-1" means no cache; a missing third line counts as having one.
    activity.Cache = Piece(reply->Count() > 2 ? reply->Strings(2) : "", '^', 1) != "-1";
    // Without a personal setting the user works with the site's setting as it stands.
    if (personal.empty()) {
        activity.PersonalSetting = activity.PublicSetting;
    } else {
        // the bound of selected items is the site's, whatever the personal line says
        SetPiece(personal, '|', 8, Piece(activity.PublicSetting, '|', 8));
        // Piece 6 is the switch of the fast cache. It needs both the public setting and the host's
        // cache; failing either, the personal line is forced to "0" so that the text agrees with
        // TurboOn.
        if (Piece(activity.PublicSetting, '|', 6) != "0" && activity.Cache) {
            activity.TurboOn = true;
        } else {
            SetPiece(personal, '|', 6, "0");
            activity.TurboOn = false;
        }
        activity.PersonalSetting = personal;
    }
    activity.CurrentSetting = activity.PersonalSetting;
    activity.PublicEditor = rpcPublicEdit();
}

// One line of GtslAllViews taken apart. A VC of "V" marks the heading line of a view and "C" one
// of its components, tied to the heading by Number.
struct TViewLine {
    std::string Kind, VC, Number, Name, Type, Item;
};

// Name and type are put in upper case here, so that the name can be compared with the upper-cased
// request.
TViewLine ReadViewLine(const std::string& line) {
    return {Piece(line, '^', 1), Piece(line, '^', 2), Piece(line, '^', 3),
            rtl::UpperCase(Piece(line, '^', 4)), rtl::UpperCase(Piece(line, '^', 5)), Piece(line, '^', 6)};
}

// Appends to GtslScratchTemp, which the caller has cleared. A request of "1" lists the names of
// all views of the kind; any other request looks for one view by name and returns its components,
// as a line each when ext is 1 or else packed into a single line. An unknown name adds nothing.
void ViewsFromCache(const std::string& profiles, const std::string& permission, int ext) {
    const std::string wanted = rtl::UpperCase(profiles);
    const std::string kind = permission == "1" ? "-2" : "-1";
    const bool allNames = wanted == "1", fullText = ext == 1;
    std::string number, packed;
    bool found = false;
    for (int i = 0; i < GtslAllViews->Count(); ++i) {
        const TViewLine view = ReadViewLine(GtslAllViews->Strings(i));
        // Until the heading is found only headings of the wanted kind count. With allNames this
        // never ends, so the loop runs through the whole list and collects names.
        if (!found) {
            // a personal and a public view may share a name: the kind tells them apart
            if (view.Kind != kind || view.VC != "V") continue;
            if (allNames) {
                GtslScratchTemp->Add(view.Name);
            } else if (view.Name == wanted) {
                found = true;
                number = view.Number;
            }
            continue;
        }
        // The components follow their heading directly, so the first line that is not one of them
        // ends the view.
        if (view.VC != "C" || view.Number != number) break;
        // An item of "0" puts the zero in front of the type. Components with type T1 and item 0,
        // then type T2 and item 5, pack to "0~T1~|T2~5~|"; as full text they become "0^T1^NAME"
        // and "T2^5^NAME".
        if (fullText)
            GtslScratchTemp->Add(view.Item == "0" ? "0^" + view.Type + "^" + view.Name
                                                  : view.Type + "^" + view.Item + "^" + view.Name);
        else
            packed += view.Item == "0" ? "0~" + view.Type + "~|" : view.Type + "~" + view.Item + "~|";
    }
    if (!packed.empty()) GtslScratchTemp->Add(packed);
    // Names and full text were put in upper case by ReadViewLine and go through the case
    // conversion; the packed form stays as it is.
    if (allNames || fullText) MixedCaseList(GtslScratchTemp);
}

}  // namespace

// Builds the controls of the debug window, then the cache if there is none yet. The memos for the
// lists are left until btnTStringListsClick asks for them.
TfrmGraphData::TfrmGraphData(rtl::TComponent* AOwner) : ui::TForm(AOwner) {
    SetName("frmGraphData");
    SetCaption("GraphData - displayed only for testing");
    SetVisible(false);
    pnlData = rtl::Create<ui::TPanel>(this);
    pnlData->SetName("pnlData");
    pnlData->SetParent(this);
    pnlData->SetCaption("");
    pnlTop = rtl::Create<ui::TPanel>(this);
    pnlTop->SetName("pnlTop");
    pnlTop->SetParent(this);
    pnlTop->SetCaption("");
    pnlTop->SetHeight(64);
    pnlTop->SetAlign(ui::alTop);
    auto button = [this](const char* Name, const char* Caption, int Left) {
        auto* made = ui::Place<ui::TButton>(this, pnlTop, Name, Left, 6, 90, 25);
        made->SetCaption(Caption);
        return made;
    };
    btnRefresh = button("btnRefresh", "Refresh", 6);
    btnTStringLists = button("btnTStringLists", "TStringLists", 102);
    btnTesting = button("btnTesting", "Testing", 198);
    auto label = [this](const char* Name, int Left, int Top) {
        auto* made = ui::Place<ui::TLabel>(this, pnlTop, Name, Left, Top, 600, 16);
        made->SetCaption("");
        return made;
    };
    lblCurrentSetting = label("lblCurrentSetting", 300, 4);
    lblPersonalSetting = label("lblPersonalSetting", 300, 22);
    lblPublicSetting = label("lblPublicSetting", 300, 40);
    memTesting = rtl::Create<ui::TMemo>(this);
    memTesting->SetName("memTesting");
    memTesting->SetParent(this);
    memTesting->SetHeight(80);
    memTesting->SetAlign(ui::alBottom);
    memTesting->SetReadOnly(true);
    memTesting->SetScrollBars(ui::ssVertical);
    btnRefresh->OnClick = [this](rtl::TObject*) { btnRefreshClick(); };
    btnTStringLists->OnClick = [this](rtl::TObject*) { btnTStringListsClick(); };
    btnTesting->OnClick = [this](rtl::TObject*) { btnTestingClick(); };
    frmGraphData = this;
    // A further form made while the lists exist shares them, and so keeps the data already loaded.
    if (!ListsExist()) {
        Activity = std::make_unique<TGraphActivity>();
        LoadUserSettings(*Activity);
        CreateLists();
    }
}

// Only the form that frmGraphData points to releases the cache. If a newer form has taken over the
// pointer, destroying the older one leaves the lists in place.
TfrmGraphData::~TfrmGraphData() {
    if (frmGraphData == this) {
        frmGraphData = nullptr;
        FreeLists();
        Activity.reset();
    }
}

// Needs the lists, so it does nothing before a form has been made.
void TfrmGraphData::GraphDataOnUser() {
    if (!ListsExist()) return;
    TGraphLines types = rpcGetTypes("0", "0");
    GtslAllTypes->Clear();
    for (int i = 0; i < types->Count(); ++i) {
        std::string line = types->Strings(i);
        // The type code in the first piece is held in upper case; the rest of the line is kept as
        // the host sent it.
        SetPiece(line, '^', 1, rtl::UpperCase(Piece(line, '^', 1)));
        GtslAllTypes->Add(line);
    }
    GtslTestSpec->Assign(rpcGetTestSpec().get());
    // Three kinds of line share this list, told apart by their first piece: "-2" public views,
    // "-1" the user's own views and "-3" the user's lab groups. Assign replaces the old contents,
    // so it has to come before the two AddStrings calls.
    GtslAllViews->Assign(rpcGetViews("-2", 0).get());
    GtslAllViews->AddStrings(rpcGetViews("-1", SignedOnUser()).get());
    GtslAllViews->AddStrings(rpcGetViews("-3", SignedOnUser()).get());
}

bool TfrmGraphData::AllowContextChange(std::string&) { return true; }

void TfrmGraphData::ClearPtData() {
    if (!Activity || Activity->CurrentSetting.empty()) return;  // graphing is not configured
    for (ui::TMemo* memo : FMemos) memo->Lines()->Clear();
    memTesting->Lines()->Clear();
    // Starts behind the per-user lists, whose contents do not depend on the patient.
    for (size_t i = PerUserLists; i < CacheLists.size(); ++i) (*CacheLists[i])->Clear();
    pnlData->SetHint("");
    const std::string dfn = Patient ? Patient->DFN() : "";
    // With no patient chosen the lists stay empty and the host is not asked. OldDFN keeps the last
    // patient.
    if (dfn.empty()) return;
    GtslTypes->Assign(rpcGetTypes(dfn, "0").get());
    // The host gets the new patient together with the previous one, so OldDFN may be overwritten
    // only after this call.
    Activity->Cache = rpcFastTask(dfn, Activity->OldDFN) == "1";
    Activity->OldDFN = dfn;
}

void TfrmGraphData::DoClose(ui::TCloseAction& Action) {
    if (Activity && Activity->Cache) {
        // the host builds the cache in the background until told to stop
        const std::string dfn = Patient ? Patient->DFN() : Activity->OldDFN;
        // The flag is dropped only when the host answers "-1"; after another answer the cache
        // still counts as present.
        if (rpcFastTask("0", dfn) == "-1") Activity->Cache = false;
    }
    ui::TForm::DoClose(Action);
}

void TfrmGraphData::DoShow() {
    ui::TForm::DoShow();
    btnRefreshClick();
}

// Six memos to a row, the per-user lists full width above them.
void TfrmGraphData::btnTStringListsClick() {
    if (!ListsExist()) return;
    // The memos are built on the first click only; later clicks just refresh them.
    if (FMemos.empty()) {
        const int width = std::max(600, pnlData->Width() - 8), column = width / 6;
        int top = 4;
        for (size_t i = 0; i < CacheLists.size(); ++i) {
            const bool full = i < PerUserLists;
            const size_t at = full ? 0 : (i - PerUserLists) % 6;
            // A new row begins at every sixth list after the per-user ones, so at index 9, 15 and
            // so on. The step of 124 covers the 16 of the label, the 100 of the memo and a gap of
            // 8.
            if (!full && at == 0 && i > PerUserLists) top += 124;
            const int left = 4 + static_cast<int>(at) * column;
            // btnRefreshClick looks the label up by this name, so the "lbl" prefix has to match
            // there.
            auto* caption = ui::Place<ui::TLabel>(this, pnlData, (std::string("lbl") + CacheListNames[i]).c_str(), left,
                                                  top, full ? width : column - 4, 16);
            auto* memo = ui::Place<ui::TMemo>(this, pnlData, (std::string("mem") + CacheListNames[i]).c_str(), left,
                                              top + 16, full ? width : column - 4, full ? 60 : 100);
            memo->SetReadOnly(true);
            memo->SetScrollBars(ui::ssBoth);
            memo->SetTag(static_cast<int>(i));
            caption->SetTag(static_cast<int>(i));
            // Pushed in table order, which lets btnRefreshClick pair memo i with list i.
            FMemos.push_back(memo);
            if (full || at == 5 || i + 1 == CacheLists.size()) top += full ? 82 : 0;
        }
    }
    lblCurrentSetting->SetCaption("Current: " + GetCurrentSetting());
    lblPersonalSetting->SetCaption("Personal: " + GetPersonalSetting());
    lblPublicSetting->SetCaption("Public: " + GetPublicSetting());
    btnRefreshClick();
}

void TfrmGraphData::btnRefreshClick() {
    SetWindowState(ui::wsMaximized);
    // Does nothing to the lists' view until the memos have been built, or once the lists are gone.
    for (size_t i = 0; i < FMemos.size() && ListsExist(); ++i) {
        rtl::TStringList* list = *CacheLists[i];
        FMemos[i]->Lines()->Assign(list);
        // The label gets the list's name and line count, such as "GtslItems (12)"; if no label is
        // found, only the memo is updated.
        if (auto* caption = dynamic_cast<ui::TLabel*>(FindComponent(std::string("lbl") + CacheListNames[i])))
            caption->SetCaption(std::string(CacheListNames[i]) + " (" + std::to_string(list->Count()) + ")");
    }
}

void TfrmGraphData::btnTestingClick() { memTesting->Lines()->Assign(rpcTesting().get()); }

// The result is the shared scratch list, not a copy: the caller must not free it and should copy
// what it wants to keep. Null means that no cache exists yet.
rtl::TStrings* GetGraphProfiles(const std::string& profiles, const std::string& permission, int ext,
                                std::int64_t user) {
    if (!ListsExist()) return nullptr;
    // A user of 0 stands for the signed-on user. The cached personal views belong to that user
    // alone, so a request for another one has to go to the host.
    if (user != 0 && user != SignedOnUser()) {
        TGraphLines reply = rpcGetGraphProfiles(profiles, permission, ext, user);
        GtslScratchTemp->Assign(reply.get());
        return GtslScratchTemp;
    }
    GtslScratchTemp->Clear();
    ViewsFromCache(profiles, permission, ext);
    return GtslScratchTemp;
}

// Finds the group's heading among the "-3" lines and returns its tests as item^name. Null and the
// choice between cache and host work as in GetGraphProfiles.
rtl::TStrings* GetATestGroup(int testgroup, std::int64_t user) {
    if (!ListsExist()) return nullptr;
    if (user != 0 && user != SignedOnUser()) {
        TGraphLines reply = rpcATestGroup(testgroup, user);
        GtslScratchTemp->Assign(reply.get());
        return GtslScratchTemp;
    }
    GtslScratchTemp->Clear();
    std::string number;
    bool found = false;
    for (int i = 0; i < GtslAllViews->Count(); ++i) {
        const std::string line = GtslAllViews->Strings(i);
        if (Piece(line, '^', 1) != "-3") continue;
        const std::string vc = Piece(line, '^', 2);
        if (!found) {
            // The group number is the part of the heading's name before the bracket: "2) Name"
            // answers to test group 2.
            if (vc == "V" && rtl::StrToIntDef(Piece(Piece(line, '^', 4), ')', 1), 0) == testgroup) {
                found = true;
                number = Piece(line, '^', 3);
            }
            continue;
        }
        // The next heading ends the group.
        if (vc == "V") break;
        if (vc == "C" && Piece(line, '^', 3) == number)
            GtslScratchTemp->Add(Piece(line, '^', 6) + "^" + Piece(line, '^', 4));
    }
    return GtslScratchTemp;
}

// Without an activity record the getters here return an empty text and the setters do nothing.
std::string GetCurrentSetting() { return Activity ? Activity->CurrentSetting : ""; }
void SetCurrentSetting(const std::string& aString) {
    if (Activity) Activity->CurrentSetting = aString;
}
std::string GetPersonalSetting() { return Activity ? Activity->PersonalSetting : ""; }
void SetPersonalSetting(const std::string& aString) {
    if (Activity) Activity->PersonalSetting = aString;
}
std::string GetPublicSetting() { return Activity ? Activity->PublicSetting : ""; }
void SetPublicSetting(const std::string& aString) {
    if (Activity) Activity->PublicSetting = aString;
}
bool GraphPublicEditor() { return Activity && Activity->PublicEditor; }
// TurboOn is settled once when the settings are loaded, while Cache changes with the patient and
// when the form closes, so both are checked at each call.
bool GraphTurboOn() { return Activity && Activity->TurboOn && Activity->Cache; }
// The record stays owned here; the pointer is good only until the form that owns the cache is
// destroyed.
TGraphActivity* GraphActivity() { return Activity.get(); }

}  // namespace zelt
