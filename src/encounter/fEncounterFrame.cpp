// The encounter dialog frame.
#include "encounter/fEncounterFrame.h"

#include "accessibility/QZ508AccessibilityRouter.h"
#include "controls/QBCtrls.h"
#include "encounter/fDiagnoses.h"
#include "encounter/fEncVitals.h"
#include "encounter/fExam.h"
#include "encounter/fGAF.h"
#include "encounter/fHealthFactor.h"
#include "encounter/fImmunization.h"
#include "encounter/fPatientEd.h"
#include "encounter/fProcedure.h"
#include "encounter/fSkinTest.h"
#include "encounter/fVOKBase.h"
#include "encounter/fVisitType.h"
#include "encounter/mVisitRelated.h"
#include "encounter/rVitals.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StdCtrls.h"
#include "session/rCore.h"
#include "session/rMisc.h"
#include "session/uCore.h"

namespace zelt {

// Runs a modal tabbed dialog over one encounter record. RunEncounterFrame makes the working
// copies, CreateChildForms builds the tab list and its pages, and SynchVOKData fills them from the
// record before the window is shown. FormList decides which pages exist and which tab each one
// has, while the page pointers below give the frame and its pages a way to reach one another. On
// closing, FormCloseQuery runs the checks and then SendData, which stores vitals and GAF itself
// and writes the remaining pages through UpdateEncounter. SynchVOKData dereferences uEncVOKData
// and uVisitType, so both must be set before it runs.
TfrmEncounterFrame* frmEncounterFrame = nullptr;
// Borrowed pointers: gProviders and gVisitType own the objects, and RunEncounterFrame nulls these
// two before it frees them.
TVOKProviderList* uProviders = nullptr;
TVOKProc* uVisitType = nullptr;
// Held by value, so it is reset at the start of each run rather than freed at the end.
TSCConditions uSCCond;
// A page pointer stays null while its tab is not in FormList, which is why users pair HasPage with
// a null test.
TfrmVisitType* frmVisitType = nullptr;
TfrmImmunizations* frmImmunizations = nullptr;
TfrmSkinTests* frmSkinTests = nullptr;
TfrmPatientEd* frmPatientEd = nullptr;
TfrmHealthFactors* frmHealthFactors = nullptr;
TfrmExams* frmExams = nullptr;
TfrmDiagnoses* frmDiagnoses = nullptr;
TfrmProcedures* frmProcedures = nullptr;
TfrmEncVitals* frmEncVitals = nullptr;
TfrmGAF* frmGAF = nullptr;

namespace {

const char* const CRLF = "\r\n";
constexpr double FileLocation = 44;
constexpr int MinDialogWidth = 200;

// The working copies the pages edit; they live while the dialog does.
std::unique_ptr<TVOKProviderList> gProviders;
std::unique_ptr<TVOKProc> gVisitType;

// Page numbers and their tab names.
const char* const PageNames[11] = {"", CT_VisitNm, CT_DiagNm, CT_ProcNm, CT_ImmNm, CT_SkinNm,
                                   CT_PedNm, CT_HlthNm, CT_XamNm, CT_VitNm, CT_GAFNm};

}  // namespace

// Slot 0 is empty, so a page number indexes the table directly: 2 gives "Diagnoses", 10 gives
// "GAF", 0 or 11 gives "". Page numbers are not tab positions: Vitals is page 9 but sits on the
// fourth tab.
std::string FormIDToFName(int FormID) {
    if (FormID >= 1 && FormID <= 10) return PageNames[FormID];
    return {};
}

// Builds the empty shell; the tabs and pages wait for CreateChildForms because they depend on the
// location.
TfrmEncounterFrame::TfrmEncounterFrame(rtl::TComponent* AOwner) : TfrmBase508Form(AOwner) {
    SetName("frmEncounterFrame");
    SetBorderStyle(ui::bsSizeable);
    SetPosition(ui::poMainFormCenter);
    SetClientSize(640, 540);
    Constraints()->SetMinWidth(MinDialogWidth);
    // Must exist before any handler runs, since HasPage, PageOfTab and OnClose dereference it
    // without a test.
    FormList = std::make_unique<rtl::TStringList>();
    Bevel1 = ui::Place<ui::TBevel>(this, this, "Bevel1", 0, 0, 640, 2);
    Bevel1->SetAlign(ui::alTop);
    TabControl = ui::Place<ui::TTabControl>(this, this, "TabControl", 0, 2, 640, 24);
    TabControl->SetAlign(ui::alTop);
    StatusBar1 = ui::Place<ui::TStatusBar>(this, this, "StatusBar1", 0, 520, 640, 19);
    StatusBar1->SetAlign(ui::alBottom);
    pnlPage = ui::Place<ui::TPanel>(this, this, "pnlPage", 0, 26, 640, 494);
    pnlPage->SetCaption("");
    pnlPage->SetBevelOuter(ui::bvNone);
    pnlPage->SetAlign(ui::alClient);
    // Arms a one-time announcement: the first OnEnter of the tab control speaks and clears the
    // flag, and without an active screen reader it is never set.
    FGiveMultiTabMessage = ScreenReaderSystemActive();

    TabControl->OnChange = [this](rtl::TObject* Sender) { TabControlChange(Sender); };
    TabControl->OnChanging = [this](rtl::TObject* Sender, bool& Allow) { TabControlChanging(Sender, Allow); };
    TabControl->OnEnter = [this](rtl::TObject*) {
        if (!FGiveMultiTabMessage) return;
        FGiveMultiTabMessage = false;
        GetScreenReader()->Speak("Multi tab form");
    };
    OnCloseQuery = [this](rtl::TObject* Sender, bool& CanClose) { FormCloseQuery(Sender, CanClose); };
    OnClose = [this](rtl::TObject*, ui::TCloseAction&) {
        SaveUserBounds(this);
        // the pages are going: their lists stop acting on events
        for (int tab = 0; tab < FormList->Count(); ++tab)
            if (TfrmVOKBase* page = PageOfTab(tab)) page->FormClose();
    };
    // RunEncounterFrame picks the first tab before the window is showing, so focus is given here,
    // once the control can take it.
    OnShow = [this](rtl::TObject*) {
        if (TabControl->CanFocus()) TabControl->SetFocus();
    };
    // Pages are sized to the panel by hand, hidden ones included, so a page already fits when its
    // tab is chosen later.
    OnResize = [this](rtl::TObject*) {
        for (int i = 0; i < pnlPage->ControlCount(); ++i)
            if (auto* page = dynamic_cast<TfrmVOKBase*>(pnlPage->Controls(i)))
                page->SetBounds(0, 0, pnlPage->ClientWidth(), pnlPage->ClientHeight());
        Invalidate();
    };
    // the base form's keys (Ctrl+Enter, F1) first, then the tabs' own
    ui::TKeyEvent baseKeys = OnKeyDown;
    // A handler that uses up a key sets it to 0, so the frame sees only what the base form left
    // alone. The base handler was copied beforehand because this assignment replaces it.
    OnKeyDown = [this, baseKeys](rtl::TObject* Sender, ui::Word& Key, ui::TShiftState Shift) {
        if (baseKeys) baseKeys(Sender, Key, Shift);
        if (Key != 0) FrameKeyDown(Sender, Key, Shift);
    };
}

// The comparison keeps the destruction of one frame from clearing a pointer to another.
TfrmEncounterFrame::~TfrmEncounterFrame() {
    if (frmEncounterFrame == this) frmEncounterFrame = nullptr;
}

// FormList is filled first because the HasPage tests below read it, and its order is the tab
// order. GAF is added last and only when MHClinic accepts the location, giving ten tabs instead of
// nine.
void TfrmEncounterFrame::CreateChildForms(int Location) {
    FormList->Clear();
    for (const char* name : {CT_VisitNm, CT_DiagNm, CT_ProcNm, CT_VitNm, CT_ImmNm, CT_SkinNm, CT_PedNm, CT_HlthNm, CT_XamNm})
        FormList->Add(name);
    if (MHClinic(Location)) FormList->Add(CT_GAFNm);
    // Tab positions and FormList positions must stay the same, since PageOfTab turns a tab index
    // into a name through FormList.
    TabControl->Tabs()->Assign(FormList.get());
    // made in tab order
    if (HasPage(CT_VisitNm)) frmVisitType = TfrmVOKBase::CreateLinked<TfrmVisitType>(pnlPage);
    if (HasPage(CT_DiagNm)) frmDiagnoses = TfrmVOKBase::CreateLinked<TfrmDiagnoses>(pnlPage);
    if (HasPage(CT_ProcNm)) frmProcedures = TfrmVOKBase::CreateLinked<TfrmProcedures>(pnlPage);
    if (HasPage(CT_VitNm)) frmEncVitals = TfrmVOKBase::CreateLinked<TfrmEncVitals>(pnlPage);
    if (HasPage(CT_ImmNm)) frmImmunizations = TfrmVOKBase::CreateLinked<TfrmImmunizations>(pnlPage);
    if (HasPage(CT_SkinNm)) frmSkinTests = TfrmVOKBase::CreateLinked<TfrmSkinTests>(pnlPage);
    if (HasPage(CT_PedNm)) frmPatientEd = TfrmVOKBase::CreateLinked<TfrmPatientEd>(pnlPage);
    if (HasPage(CT_HlthNm)) frmHealthFactors = TfrmVOKBase::CreateLinked<TfrmHealthFactors>(pnlPage);
    if (HasPage(CT_XamNm)) frmExams = TfrmVOKBase::CreateLinked<TfrmExams>(pnlPage);
    if (HasPage(CT_GAFNm)) frmGAF = TfrmVOKBase::CreateLinked<TfrmGAF>(pnlPage);
    // the visit page's condition rows make the dialog taller rather than its lists shorter
    if (frmVisitType && frmVisitType->MiddleGrowth() > 0) SetClientHeight(ClientHeight() + frmVisitType->MiddleGrowth());
    // Walks page numbers, not tabs: number 9 (Vitals) is found at tab 3. The page at tab 0 is left
    // visible and the others hidden. A number without a tab, such as 10 when GAF was not added,
    // gives -1 and is skipped.
    for (int number = 1; number <= 10; ++number) {
        const int tab = FormList->IndexOf(FormIDToFName(number));
        if (tab < 0) continue;
        if (TfrmVOKBase* page = PageOfTab(tab)) page->SetVisible(tab == 0);
    }
}

// Goes by name rather than by position, so the tab order can change without touching this mapping.
// The range test also covers an index of -1, when no tab is selected.
TfrmVOKBase* TfrmEncounterFrame::PageOfTab(int TabIndex) const {
    if (TabIndex < 0 || TabIndex >= FormList->Count()) return nullptr;
    const std::string name = FormList->Strings(TabIndex);
    if (name == CT_VisitNm) return frmVisitType;
    if (name == CT_DiagNm) return frmDiagnoses;
    if (name == CT_ProcNm) return frmProcedures;
    if (name == CT_VitNm) return frmEncVitals;
    if (name == CT_GAFNm) return frmGAF;
    if (name == CT_ImmNm) return frmImmunizations;
    if (name == CT_SkinNm) return frmSkinTests;
    if (name == CT_PedNm) return frmPatientEd;
    if (name == CT_HlthNm) return frmHealthFactors;
    if (name == CT_XamNm) return frmExams;
    return nullptr;
}

// Must follow CreateChildForms, which makes the pages it fills. The record is read through a
// reference, so nothing here works on a private copy of it.
void TfrmEncounterFrame::SynchVOKData() {
    TVOKData& record = *uEncVOKData;
    if (HasPage(CT_VisitNm) && frmVisitType) {
        TQBListBox* sections = frmVisitType->lstVTypeSection;
        bool autoSelect = true;
        // The sections are fetched only while the list's tag is 10. Otherwise autoSelect stays
        // true and the first section already in the list is taken.
        if (sections->Tag() == 10) {
            ListVisitTypeSections(sections->Items());
            autoSelect = AutoSelectVisit(VOKRPCEncLocation());
        }
        // An empty list gets a placeholder row, and no click is run on it.
        if (sections->Items()->Count() == 0) {
            sections->Items()->Add("-1^No sections found");
        } else if (autoSelect) {
            sections->SetItemIndex(0);
            // The handler is called directly so that the page reacts to a selection made in code.
            frmVisitType->lstVTypeSectionClick(sections);
        }
        ListSCDisabilities(frmVisitType->memSCDisplay->Lines());
        // Filled only when there is a visit page; otherwise it keeps the blank value from
        // RunEncounterFrame.
        uSCCond = EligbleConditions();
        frmVisitType->fraVisitRelated->InitAllow(uSCCond);
        frmVisitType->fraVisitRelated->InitRelated(record);
    }
    // One row ties a tab name to its page, its section loader and its item copier, so a single
    // loop can start the pages.
    struct TItemPage {
        const char* Name;
        TfrmVOKBaseMain* Page;
        TVOKListSectionsProc Sections;
        TVOKCopyProc Copy;
    };
    // Each lambda refers to the dialog's record itself, so it copies the list as it stands at the
    // moment of the call.
    const TItemPage pages[] = {
        {CT_DiagNm, frmDiagnoses, ListDiagnosisSections,
         [&record](TVOKItemRefs& Dest) { TVOKData::CopyVOKItems(record.FDiagnoses, Dest); }},
        {CT_ImmNm, frmImmunizations, ListImmunizSections,
         [&record](TVOKItemRefs& Dest) { TVOKData::CopyVOKItems(record.FImmunizations, Dest); }},
        {CT_SkinNm, frmSkinTests, ListSkinSections,
         [&record](TVOKItemRefs& Dest) { TVOKData::CopyVOKItems(record.FSkinTests, Dest); }},
        {CT_PedNm, frmPatientEd, ListPatientSections,
         [&record](TVOKItemRefs& Dest) { TVOKData::CopyVOKItems(record.FPatientEds, Dest); }},
        {CT_HlthNm, frmHealthFactors, ListHealthSections,
         [&record](TVOKItemRefs& Dest) { TVOKData::CopyVOKItems(record.FHealthFactors, Dest); }},
        {CT_XamNm, frmExams, ListExamsSections,
         [&record](TVOKItemRefs& Dest) { TVOKData::CopyVOKItems(record.fExams, Dest); }},
    };
    for (const TItemPage& page : pages)
        if (HasPage(page.Name) && page.Page) page.Page->InitTab(page.Sections, page.Copy);
    // This call goes through TfrmProcedures, so name lookup for InitTab starts in that class and
    // not in the TfrmVOKBaseMain used by the table.
    if (HasPage(CT_ProcNm) && frmProcedures)
        frmProcedures->InitTab(ListProcedureSections,
                               [&record](TVOKItemRefs& Dest) { TVOKData::CopyVOKItems(record.FProcedures, Dest); });
    // Assigned after the automatic section click above, so the working copy holds the record's
    // visit type when MatchVType runs.
    uVisitType->Assign(record.FVisitType);
    if (HasPage(CT_VisitNm) && frmVisitType) frmVisitType->MatchVType();
}

// ---- Showing pages

void TfrmEncounterFrame::SwitchToPage(TfrmVOKBase* NewForm) {
    // Asking for the page already shown does nothing, so a repeated change notice cannot display
    // it twice. FLastPage is updated before DisplayPage, so code that runs during the display
    // already sees the new page as current.
    if (!NewForm || NewForm == FLastPage) return;
    if (FLastPage) FLastPage->Hide();
    FLastPage = NewForm;
    NewForm->DisplayPage();
}

void TfrmEncounterFrame::TabControlChange(rtl::TObject*) {
    if (TabControl->TabIndex() < 0) return;
    // Moves focus out of the old page before SwitchToPage hides it. On the opening call FLastPage
    // is still null and this is skipped.
    if (TabControl->CanFocus() && FLastPage && !TabControl->Focused()) TabControl->SetFocus();
    SwitchToPage(PageOfTab(TabControl->TabIndex()));
}

// The page being left may veto the change; with no current page, AllowChange keeps the caller's
// value.
void TfrmEncounterFrame::TabControlChanging(rtl::TObject*, bool& AllowChange) {
    if (FLastPage) FLastPage->AllowTabChange(AllowChange);
}

// Switches without asking the current page through TabControlChanging, unlike MoveTab. An unknown
// name leaves the current tab in place.
void TfrmEncounterFrame::SelectTab(const std::string& NewTabName) {
    const int tab = FormList->IndexOf(NewTabName);
    if (tab < 0) return;
    TabControl->SetTabIndex(tab);
    SwitchToPage(PageOfTab(tab));
}

// Asks the current page's permission by hand, then wraps around. With nine tabs, forward from 8
// gives (8 + 1) % 9 = 0 and backward from 0 gives 8. The test for an empty list must precede the
// modulo, which would otherwise divide by zero.
void TfrmEncounterFrame::MoveTab(bool Forward) {
    bool allow = true;
    TabControlChanging(TabControl, allow);
    if (!allow || FormList->Count() == 0) return;
    const int count = FormList->Count();
    const int current = TabControl->TabIndex();
    TabControl->SetTabIndex(Forward ? (current + 1) % count : (current <= 0 ? count - 1 : current - 1));
    TabControlChange(TabControl);
}

// Escape clicks the current page's Cancel button. Ctrl+Tab is tested before plain Tab so that it
// changes pages, and adding Shift reverses the direction. Tab with Alt is left untouched.
void TfrmEncounterFrame::FrameKeyDown(rtl::TObject*, ui::Word& Key, ui::TShiftState Shift) {
    if (Key == ui::VK_ESCAPE) {
        Key = 0;
        if (FLastPage) FLastPage->btnCancel->Click();
    } else if (Key == ui::VK_TAB && (Shift & ui::ssCtrl)) {
        Key = 0;
        MoveTab((Shift & ui::ssShift) == 0);
    } else if (Key == ui::VK_TAB && !(Shift & ui::ssAlt)) {
        const bool backward = (Shift & ui::ssShift) != 0;
        // TfrmProcedures is tested first because it is also a TfrmVOKBaseMain; in the other order
        // its ProcTabKey would never be reached. If the page declines, Key keeps its value and Tab
        // goes on as usual.
        if (auto* procedures = dynamic_cast<TfrmProcedures*>(FLastPage)) {
            if (procedures->ProcTabKey(backward)) Key = 0;
        } else if (auto* page = dynamic_cast<TfrmVOKBaseMain*>(FLastPage); page && page->TabKey(backward)) {
            Key = 0;
        }
    }
}

// ---- Closing

void TfrmEncounterFrame::UpdateEncounter(TVOKData& Target) {
    // This method can run twice in one close, first on a scratch copy and then on the real record,
    // so its steps must bear repeating.
    if (HasPage(CT_VisitNm) && frmVisitType) {
        Target.SetVisitType(*uVisitType);
        // the answers go where the pages go: a scratch copy must not reach the caller's record
        frmVisitType->fraVisitRelated->GetRelated(Target);
        Target.FProviders.Merge(*uProviders);
    }
    // Set is a pointer to a TVOKData method, so the loop below can store each page's grid with the
    // setter that belongs to it. Unlike the table in SynchVOKData, this one includes Procedures.
    struct TItemPage {
        const char* Name;
        TfrmVOKBaseMain* Page;
        void (TVOKData::*Set)(const rtl::TStrings*, bool);
    };
    const TItemPage pages[] = {
        {CT_DiagNm, frmDiagnoses, &TVOKData::SetDiagnoses},
        {CT_ProcNm, frmProcedures, &TVOKData::SetProcedures},
        {CT_ImmNm, frmImmunizations, &TVOKData::SetImmunizations},
        {CT_SkinNm, frmSkinTests, &TVOKData::SetSkinTests},
        {CT_PedNm, frmPatientEd, &TVOKData::SetPatientEds},
        {CT_HlthNm, frmHealthFactors, &TVOKData::SetHealthFactors},
        {CT_XamNm, frmExams, &TVOKData::SetExams},
    };
    for (const TItemPage& page : pages) {
        if (!HasPage(page.Name) || !page.Page) continue;
        // a comment still being typed belongs to the page's items
        page.Page->CommitComment();
        (Target.*page.Set)(page.Page->GridStrings().get(), true);
    }
}

// Vitals and GAF are stored here directly, whatever FAutoSave says; a failure there shows a
// message and does not stop the rest.
void TfrmEncounterFrame::SendData() {
    // The tests run left to right, so AssignVitals is reached only when the page has data, and
    // nothing is stored unless it answers true.
    if (HasPage(CT_VitNm) && frmEncVitals && frmEncVitals->HasData() && frmEncVitals->AssignVitals()) {
        // Success comes back as the text "True"; any other answer is shown to the user as it
        // stands.
        const std::string stored = ValAndStoreVitals(frmEncVitals->UvitalNew());
        if (stored != "True") ShowMsg(stored, smiNone, smbOK);
    }
    if (HasPage(CT_GAFNm) && frmGAF) {
        int score = 0;
        double date = 0;
        int64_t staff = 0;
        // An unusable entry comes back as score 0, so the test for a positive score also vouches
        // for the date and staff.
        frmGAF->GetGAFScore(score, date, staff);
        // a refused score must not be lost without a word; the rest of the save goes on
        if (score > 0 && !SaveGAFScore(score, date, staff)) ShowMsg("The GAF score could not be saved.", smiNone, smbOK);
    }
    UpdateEncounter(*uEncVOKData);
    // Saving here leaves FSaveNeeded false, so RunEncounterFrame does not tell its caller to save
    // again.
    if (FAutoSave)
        uEncVOKData->Save();
    else
        FSaveNeeded = true;
}

void TfrmEncounterFrame::FormCloseQuery(rtl::TObject*, bool& CanClose) {
    CanClose = true;
    // FAbort starts true, so a close that did not clear it asks first. No sets FCancel and closes
    // without saving; Yes goes through the same checks as an accepted close.
    if (FAbort)
        FCancel = InfoBox("Save Changes?", "Save Changes?", ui::MB_YESNO | ui::MB_ICONQUESTION) == ui::IDNO;
    if (FCancel) return;
    bool needed = true;
    // Without a primary provider, a trial run on a scratch copy shows whether the data about to be
    // saved needs one. The real record stays untouched if the close is then refused. With a
    // primary provider, needed simply stays true.
    if (uProviders->PrimaryIEN() == 0) {
        TVOKData scratch;
        uEncVOKData->CopyVOKData(scratch);
        UpdateEncounter(scratch);
        needed = scratch.NeedProviderInfo();
    }
    if (needed && NoPrimaryVOKProvider(*uProviders, *uEncVOKData)) {
        InfoBox(std::string("A primary encounter provider must be selected before encounter data can") + CRLF +
                    "be saved.  Select the Primary Encounter Provider on the VISIT TYPE tab." + CRLF +
                    "Otherwise, press <Cancel> to quit without saving data.",
                "Missing Primary Provider for Encounter", ui::MB_OK | ui::MB_ICONWARNING);
        CanClose = false;
        return;
    }
    // Set before SendData, because UpdateEncounter passes this working copy to SetVisitType.
    uVisitType->ProcProvider = uProviders->PrimaryIEN();
    if (HasPage(CT_VitNm) && frmEncVitals) CanClose = frmEncVitals->OK2SaveVitals();
    // Asked only once vitals have agreed. A refusal brings the Procedures tab forward, so the user
    // lands where the problem is.
    if (CanClose && HasPage(CT_ProcNm) && frmProcedures) {
        CanClose = frmProcedures->OK2SaveProcedures();
        if (!CanClose) SelectTab(CT_ProcNm);
    }
    if (CanClose) SendData();
}

// ---- Opening

bool RunEncounterFrame(TVOKData& VOKData, bool SaveOnExit) {
    // Provider and visit type edits go into these copies, so a cancelled dialog does not carry
    // them into VOKData.
    gProviders = std::make_unique<TVOKProviderList>();
    gVisitType = std::make_unique<TVOKProc>();
    uProviders = gProviders.get();
    uVisitType = gVisitType.get();
    uSCCond = TSCConditions{};
    // Kept so that the release step can put back whatever record was current before this run.
    TVOKData* const previousRecord = uEncVOKData;
    auto form = rtl::CreateUnique<TfrmEncounterFrame>(nullptr);
    frmEncounterFrame = form.get();
    // Runs on every way out, exceptions included. The form goes first, while the page pointers,
    // working copies and record pointer are still valid for code that runs during its destruction.
    rtl::TScopeExit release([&] {
        form.reset();
        frmEncounterFrame = nullptr;
        frmVisitType = nullptr;
        frmImmunizations = nullptr;
        frmSkinTests = nullptr;
        frmPatientEd = nullptr;
        frmHealthFactors = nullptr;
        frmExams = nullptr;
        frmDiagnoses = nullptr;
        frmProcedures = nullptr;
        frmEncVitals = nullptr;
        frmGAF = nullptr;
        uProviders = nullptr;
        uVisitType = nullptr;
        gProviders.reset();
        gVisitType.reset();
        uEncVOKData = previousRecord;
    });
    form->FAutoSave = SaveOnExit;
    uEncVOKData = &VOKData;
    // An empty record lacking a location or a visit time is switched to the current encounter,
    // provided that encounter does not still need a visit. A record that already holds data is
    // left alone.
    if (VOKData.Empty() && (VOKData.FEncLocation == 0 || VOKData.VisitDateTime() == 0) && Encounter &&
        !Encounter->NeedVisit())
        VOKData.SetEncUseCurr(true);
    form->SetCaption("Encounter Form for " + ExternalName(VOKData.FEncLocation, FileLocation) + "  (" +
                     FormatWQDateTime("mmm dd,yyyy@hh:nn", VOKData.VisitDateTime()) + ")");
    uProviders->Assign(&VOKData.FProviders);
    SetDefaultProvider(*uProviders, VOKData);
    const int64_t pending = uProviders->PendingIEN(false);
    // The pending provider is added only if not already listed, which avoids a duplicate, and only
    // where AutoCheckout holds for the location.
    if (pending != 0 && uProviders->IndexOfProvider(std::to_string(pending)) < 0 && AutoCheckout(VOKData.FEncLocation))
        uProviders->AddProvider(std::to_string(pending), uProviders->PendingName(false), false);
    // Comes before the font resizing so that the pages already exist when the form is adjusted.
    form->CreateChildForms(VOKData.FEncLocation);
    SetFormPosition(form.get());
    ResizeAnchoredFormToFont(form.get());
    // the GAF page lays its entry rows out for the font rather than by scaling them
    if (frmGAF) frmGAF->SetFontSize(MainFontSize());
    // Set before SynchVOKData, which reads it back through VOKRPCEncLocation().
    SetRPCEncLocation(VOKData.FEncLocation);
    form->SynchVOKData();
    form->TabControl->SetTabIndex(0);
    // Called directly so that the first page is displayed even if setting the index raises no
    // change event.
    form->TabControlChange(form->TabControl);
    form->ShowModal();
    // The result is read before the release step destroys the form, since a return value is
    // computed before local objects are destroyed.
    return form->FSaveNeeded;
}

}  // namespace zelt
