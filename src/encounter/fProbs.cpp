/*
 * Runs the problem list page: it loads a patient's problems, paints them in an owner-drawn grid
 * under a column header, and carries out the actions on them. LoadPatientProblems turns the reply
 * lines into '^'-delimited rows, ApplyViewFilters flags which rows are visible, and RefreshList
 * fills the list box and records in FItemData which row stands behind each line. Menus, popup and
 * buttons meet in lstProbActsClick. Add and edit work through one dialog at a time, opened by
 * ShowDialog and ended by DialogClosed. The user's parameters must be loaded before the patient's
 * problems, because they choose the view, the marks and the comments.
 */
#include "encounter/fProbs.h"

#include <algorithm>
#include <cmath>

#include "accessibility/QZ508AccessibilityRouter.h"
#include "controls/QBCtrls.h"
#include "controls/QBCtrlsCaption.h"
#include "encounter/fEncnt.h"
#include "encounter/fProbCmt.h"
#include "encounter/fProbEdt.h"
#include "encounter/fProbLex.h"
#include "encounter/fProbflt.h"
#include "encounter/rProbs.h"
#include "encounter/uProbs.h"
#include "encounter/rVOK.h"
#include "reports/fReports.h"
#include "reports/fReportsPrint.h"
#include "reports/fRptBox.h"
#include "foundation/HeaderControlFix.h"
#include "foundation/QBFn.h"
#include "foundation/uConst.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/HeaderControl.h"
#include "platform/ui/InputHooks.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "session/rCore.h"
#include "session/uCore.h"

namespace zelt {

// The current page. The constructor sets it as its last step, and the destructor clears it only
// while it still points to the page being destroyed, so a newer page keeps its entry.
TfrmProblems* frmProblems = nullptr;

namespace {

// The count of '^' pieces in a stored row and of sections in the header alike: section s shows
// piece s + 1. The width table, the section texts and the width loops all rely on this number, so
// a new column has to be added to each of them.
constexpr int RowPieces = 16;
// width in characters per column; -1 takes what the others leave
constexpr int GridColWidths[RowPieces] = {0, 5, -1, 9, 9, 0, 12, 12, 12, 0, 0, 0, 0, 0, 0, 0};
// The texts serve twice: as the header captions, and in RowText as the label before each value of
// a line. Changing one changes both.
const char* const SectionTexts[RowPieces] = {"Column 0", "Stat/Ver", "Description", "Onset Date", "Last Updated",
                                             "Column 5", "Location",  "Provider",    "Service",    "Column 9",
                                             "Column 10", "Column 11", "Column12",   "Column 13",  "Column 14",
                                             "Inactive Flag"};
constexpr const char* NoPatient = "Problem list is unavailable:  Patient DFN is undefined.";
constexpr const char* NoPatientTitle = "No patient is selected";
constexpr int MinRowHeight = 13;
// A Windows list box keeps an item height of at most 255 pixels, so a longer description is cut
// off there instead of making the row taller.
constexpr int MaxRowHeight = 255;

// The constructor of this one static object runs during static initialisation, so the page's class
// name is registered before the program creates a form from it.
struct TRegisterProblemsPage {
    TRegisterProblemsPage() { SpecifyFormIsNotADialog("TfrmProblems"); }
} RegisterProblemsPage;

// Strips spaces only; tabs and line breaks stay. A blank text gives an empty string, and that
// early return is needed because substr with a start of npos would throw.
std::string Trimmed(const std::string& Text) {
    size_t start = Text.find_first_not_of(' ');
    if (start == std::string::npos) return {};
    return Text.substr(start, Text.find_last_not_of(' ') - start + 1);
}

std::string UpperText(std::string Text) {
    // The cast to unsigned char is required: toupper is undefined for the negative values that a
    // plain char can take for letters outside ASCII.
    for (char& c : Text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return Text;
}

// A WQ date of a list line as "MMM dd yyyy"; '' for none.
std::string ShownDate(const std::string& WQ) {
    // An empty date would make stod throw and so come back unchanged as well; the early return
    // just spares the exception.
    if (WQ.empty()) return {};
    try {
        return FormatWQDateTime("mmm dd yyyy", std::stod(WQ));
    } catch (const std::exception&) {
        // A text that stod can't read is shown as it came, so one odd date doesn't stop the whole
        // list from loading.
        return WQ;
    }
}

// Without a carriage return, find gives npos and substr returns the whole text. For
// "Asthma\r\nICD-10-CM Text: ..." the result is "Asthma", which is how the callers drop the code
// text and the comments.
std::string FirstLine(const std::string& Text) { return Text.substr(0, Text.find('\r')); }

std::string ViewTitle(char View) {
    switch (View) {
        case 'B': return "Active and Inactive Problems";
        case 'I': return "Inactive Problems";
        case 'R': return "Removed Problems";
        default: return "Active Problems";
    }
}

bool InList(const rtl::TStringList& List, const std::string& Value) { return List.IndexOf(Value) >= 0; }

}  // namespace

// Builds the controls, menus and handlers in code. Some steps depend on earlier ones: the popup
// menu exists before the grid takes it, bbCancel before its tab position is read, and all controls
// before the mouse and exit handlers are chained onto them. Handlers that may call the server go
// through Guarded, so an exception ends that action and not the page.
TfrmProblems::TfrmProblems(rtl::TComponent* AOwner) : TfrmHSplit(AOwner) {
    SetName("frmProblems");
    SetCaption("Problem List Page");
    SetPageID(CT_PROBLEMS);

    lblView = rtl::Create<ui::TLabel>(this);
    lblView->SetName("lblView");
    lblView->SetParent(pnlLeft);
    lblView->SetAlign(ui::alTop);
    lblView->SetCaption("View options");
    lstView = rtl::Create<TQBListBox>(this);
    lstView->SetName("lstView");
    lstView->SetParent(pnlLeft);
    lstView->SetAlign(ui::alTop);
    // alTop controls stack in the order of their tops
    static_cast<ui::TControl*>(lstView)->SetTop(1000);
    lstView->SetHeight(70);
    lstView->SetPieces("2");
    // Shared by the click and the arrow keys. OnlyOther is set for the key release and skips the
    // load when the highlighted view is already the current one, for example when Up is pressed on
    // the first line. The letter is copied out before SetView runs, so nothing depends on the list
    // afterwards.
    auto chooseView = [this](bool OnlyOther) {
        const int index = lstView->ItemIndex();
        if (index < 0) return;
        const std::string letter = Piece(lstView->Items()->Strings(index), '^', 1);
        if (OnlyOther && PLUser && PLUser->usViewAct == letter) return;
        Guarded([this, letter] {
            SetView(letter.empty() ? 'A' : letter[0]);
            mnuOptimizeFieldsClick();
        });
    };
    lstView->OnClick = [chooseView](rtl::TObject*) { chooseView(false); };
    // the arrow keys choose a view as a click does
    lstView->OnKeyUp = [chooseView](rtl::TObject*, ui::Word& Key, ui::TShiftState) {
        if (Key == ui::VK_UP || Key == ui::VK_DOWN) chooseView(true);
    };
    bbNewProb = rtl::Create<ui::TButton>(this);
    bbNewProb->SetName("bbNewProb");
    bbNewProb->SetParent(pnlLeft);
    bbNewProb->SetAlign(ui::alTop);
    bbNewProb->SetTop(2000);
    bbNewProb->SetCaption("New problem");
    bbNewProb->SetTag(100);
    bbNewProb->OnClick = [this](rtl::TObject*) { Guarded([this] { lstProbActsClick(100); }); };

    lblProbList = rtl::Create<ui::TLabel>(this);
    lblProbList->SetName("lblProbList");
    lblProbList->SetParent(pnlRight);
    lblProbList->SetAlign(ui::alTop);
    lblProbList->SetShowAccelChar(false);
    lblProbList->SetCaption("Active Problems List");
    hdrProbList = rtl::Create<ui::THeaderControl>(this);
    hdrProbList->SetName("hdrProbList");
    hdrProbList->SetParent(pnlRight);
    hdrProbList->SetAlign(ui::alTop);
    hdrProbList->SetTop(1000);
    hdrProbList->SetHeight(17);
    // Sections start with width 0, which means hidden throughout the page: RowText,
    // mnuOptimizeFieldsClick and lstProbListDrawItem all leave out a section without width.
    // SetGridPieces gives the chosen ones their widths later.
    for (const char* text : SectionTexts) {
        ui::THeaderSection* section = hdrProbList->Sections()->Add();
        section->SetText(text);
        section->SetWidth(0);
    }
    FixHeaderControl2006Bug(hdrProbList);
    hdrProbList->OnSectionClick = [this](ui::THeaderControl*, ui::THeaderSection*) { mnuOptimizeFieldsClick(); };
    hdrProbList->OnSectionResize = [this](ui::THeaderControl*, ui::THeaderSection*) { lstProbList->Invalidate(); };
    // a drag that leaves the columns wider than the grid gives the widths before it back
    hdrProbList->OnMouseDown = [this](rtl::TObject*, ui::TMouseButton, ui::TShiftState, int, int) {
        for (int i = 0; i < RowPieces; ++i) origWidths[i] = hdrProbList->Sections()->Items(i)->Width();
    };
    hdrProbList->OnMouseUp = [this](rtl::TObject*, ui::TMouseButton, ui::TShiftState, int, int) {
        int now = 0, before = 0;
        for (int i = 0; i < RowPieces; ++i) {
            now += hdrProbList->Sections()->Items(i)->Width();
            before += origWidths[i];
        }
        // With a grid 805 wide the limit is 800. If the columns took 700 before the drag and take
        // 820 after it, all 16 old widths are put back. A drag that makes the total smaller, or
        // leaves it as it was, is kept even if the total is above the limit.
        if (now > lstProbList->Width() - 5 && before < now) {
            for (int i = 0; i < RowPieces; ++i) hdrProbList->Sections()->Items(i)->SetWidth(origWidths[i]);
            lstProbList->Invalidate();
        }
    };

    popProb = rtl::Create<ui::TPopupMenu>(this);
    popProb->SetName("popProb");
    // Creates a popup entry whose click passes its tag to lstProbActsClick. The Action menu uses
    // the same tags, so both menus run the same code, and UpdateActionStates enables the entries
    // in pairs.
    auto popItem = [this](const char* Name, const std::string& Caption, int Tag) {
        auto* item = rtl::Create<ui::TMenuItem>(this);
        item->SetName(Name);
        item->SetCaption(Caption);
        item->SetTag(Tag);
        item->OnClick = [this, Tag](rtl::TObject*) { Guarded([this, Tag] { lstProbActsClick(Tag); }); };
        popProb->Items()->Add(item);
        return item;
    };
    popChange = popItem("popChange", "&Change...", 400);
    popInactivate = popItem("popInactivate", "&Inactivate", 200);
    popVerify = popItem("popVerify", "&Verify...", 250);
    popAnnotate = popItem("popAnnotate", "&Annotate...", 600);
    popRemove = popItem("popRemove", "&Remove...", 500);
    popRestore = popItem("popRestore", "Re&store", 550);
    popDetails = popItem("popDetails", "View Details", 300);
    popAdjust = rtl::Create<ui::TMenuItem>(this);
    popAdjust->SetName("popAdjust");
    popAdjust->SetCaption("Adjust Column Size");
    popAdjust->OnClick = [this](rtl::TObject*) { mnuOptimizeFieldsClick(); };
    popProb->Items()->Add(popAdjust);

    lstProbList = rtl::Create<TCaptionListBox>(this);
    lstProbList->SetName("lstProbList");
    lstProbList->SetParent(pnlRight);
    lstProbList->SetAlign(ui::alClient);
    lstProbList->SetColor(ui::clCream);
    lstProbList->SetMultiSelect(true);
    lstProbList->SetPopupMenu(popProb);
    lstProbList->SetCaption("Active Problems List");
    lstProbList->OnMeasureItem = [this](ui::TWinControl*, int Index, int& Height) {
        lstProbListMeasureItem(Index, Height);
    };
    lstProbList->OnDrawItem = [this](ui::TWinControl*, int Index, ui::TRect Rect, ui::TOwnerDrawState State) {
        lstProbListDrawItem(Index, Rect, State);
    };
    // The style is set after the measure and draw handlers, so the list is not owner-drawn before
    // it has someone to ask for heights and painting.
    lstProbList->SetStyle(ui::lbOwnerDrawVariable);
    lstProbList->OnClick = [this](rtl::TObject*) { UpdateActionStates(); };
    lstProbList->OnDblClick = [this](rtl::TObject*) { Guarded([this] { lstProbActsClick(300); }); };

    pnlPick = rtl::Create<ui::TPanel>(this);
    pnlPick->SetName("pnlPick");
    pnlPick->SetParent(pnlLeft);
    pnlPick->SetAlign(ui::alClient);
    pnlPick->SetBevelOuter(ui::bvNone);
    pnlPick->SetCaption("");
    pnlPick->SetVisible(false);
    edProbEnt = rtl::Create<ui::TEdit>(this);
    edProbEnt->SetName("edProbEnt");
    edProbEnt->SetParent(pnlPick);
    edProbEnt->SetAlign(ui::alTop);
    edProbEnt->OnKeyDown = [this](rtl::TObject*, ui::Word& Key, ui::TShiftState) {
        if (Key != ui::VK_RETURN || Trimmed(edProbEnt->Text()).empty()) return;
        // Clearing the key marks Return as handled, so it does nothing more after the problem is
        // added.
        Key = 0;
        const std::string text = Trimmed(edProbEnt->Text());
        // The text takes the shape of a pick list line: an empty first piece, the typed text
        // second and 799.9 as the code in the third. For "Asthma" that is "^Asthma^799.9^".
        // HighlightDuplicate reads the same three pieces.
        Guarded([this, text] { AddProblem("^" + text + "^799.9^"); });
    };
    lstCatPick = rtl::Create<TQBListBox>(this);
    lstCatPick->SetName("lstCatPick");
    lstCatPick->SetParent(pnlPick);
    lstCatPick->SetAlign(ui::alTop);
    lstCatPick->SetHeight(90);
    lstCatPick->SetPieces("2");
    lstCatPick->SetHint("Select problem category");
    lstCatPick->OnClick = [this](rtl::TObject*) {
        const int index = lstCatPick->ItemIndex();
        if (index < 0) return;
        const std::string category = Piece(lstCatPick->Items()->Strings(index), '^', 1);
        Guarded([this, category] {
            lstProbPick->Clear();
            // "-1" is the line LoadCategories puts in when no category exists, so there are no
            // problems to ask for and the list just stays empty.
            if (category != "-1") UserProblemList(lstProbPick->Items(), category);
        });
    };
    lstProbPick = rtl::Create<TQBListBox>(this);
    lstProbPick->SetName("lstProbPick");
    lstProbPick->SetParent(pnlPick);
    lstProbPick->SetAlign(ui::alClient);
    lstProbPick->SetPieces("2,3");
    lstProbPick->SetHint("Select problem to add");
    // Nothing is added while removed problems are shown. The line is copied before AddProblem is
    // called, because adding can reload lists and open message boxes.
    lstProbPick->OnDblClick = [this](rtl::TObject*) {
        const int index = lstProbPick->ItemIndex();
        if (index < 0 || (PLUser && PLUser->usViewAct == "R")) return;
        const std::string selection = lstProbPick->Items()->Strings(index);
        Guarded([this, selection] { AddProblem(selection); });
    };
    // a click, or Return on the highlighted line, adds the problem
    lstProbPick->OnClick = [this](rtl::TObject* Sender) { lstProbPick->OnDblClick(Sender); };
    bbCancel = rtl::Create<ui::TButton>(this);
    bbCancel->SetName("bbCancel");
    bbCancel->SetParent(pnlPick);
    bbCancel->SetAlign(ui::alBottom);
    bbCancel->SetCaption("Cancel");
    bbCancel->OnClick = [this](rtl::TObject*) {
        pnlPick->SetVisible(false);
        // the page's own move, which the keyboard rules leave alone
        FRedirecting = true;
        // The scope exit clears the flag even if SetFocus throws; left set, it would switch off
        // the keyboard rules in FocusLeft for good.
        rtl::TScopeExit done([this] { FRedirecting = false; });
        if (lstView->CanFocus()) lstView->SetFocus();
    };
    bbOtherProb = rtl::Create<ui::TButton>(this);
    bbOtherProb->SetName("bbOtherProb");
    bbOtherProb->SetParent(pnlPick);
    bbOtherProb->SetAlign(ui::alBottom);
    bbOtherProb->SetCaption("Other Problem");
    bbOtherProb->SetVisible(false);
    bbOtherProb->OnClick = [this](rtl::TObject*) { Guarded([this] { bbOtherProbClick(); }); };

    pnlProbDlg = rtl::Create<ui::TPanel>(this);
    pnlProbDlg->SetName("pnlProbDlg");
    pnlProbDlg->SetParent(pnlRight);
    pnlProbDlg->SetAlign(ui::alBottom);
    pnlProbDlg->SetHeight(424);
    pnlProbDlg->SetBevelOuter(ui::bvNone);
    pnlProbDlg->SetCaption("");
    pnlProbDlg->SetVisible(false);

    mnuProbs = rtl::Create<ui::TMainMenu>(this);
    mnuProbs->SetName("mnuProbs");
    mnuView = AddMenuItem(this, mnuProbs->Items(), "mnuView", "&View");
    mnuView->SetGroupIndex(3);  // stands in for the main window's View menu
    ui::TMenuItem *cover, *probs, *meds, *orders, *notes, *cslts, *surgery, *dcsumm, *labs, *reports;
    mnuViewChart = AddPageChartTabMenu(
        this, mnuView, {&cover, &probs, &meds, &orders, &notes, &cslts, &surgery, &dcsumm, &labs, &reports});
    mnuViewInformation = AddMenuItem(this, mnuView, "mnuViewInformation", "Information");
    mnuViewInformation->OnClick = [this](rtl::TObject*) { ViewInformationPopup(); };
    ui::TMenuItem *demo, *visits, *primary, *mytarvolin, *insurance, *flags, *remote, *reminders, *postings;
    AddInformationItems(this, mnuViewInformation,
                        {&demo, &visits, &primary, &mytarvolin, &insurance, &flags, &remote, &reminders, &postings},
                        [this](rtl::TObject* Sender) {
                            Guarded([Sender] {
                                if (IChartFrame* frame = ChartFrame()) frame->ViewInfoClick(Sender);
                            });
                        });
    AddMenuItem(this, mnuView, nullptr, "-");
    // The click uses the captured view letter and not the tag. SetView is the common path of these
    // entries and of the list of views on the left.
    auto viewItem = [this](const char* Name, const std::string& Caption, char Letter, int Tag) {
        ui::TMenuItem* item = AddMenuItem(this, mnuView, Name, Caption, Tag);
        item->OnClick = [this, Letter](rtl::TObject*) { Guarded([this, Letter] { SetView(Letter); }); };
        return item;
    };
    mnuViewActive = viewItem("mnuViewActive", "&Active Problems", 'A', 700);
    mnuViewInactive = viewItem("mnuViewInactive", "&Inactive Problems", 'I', 800);
    mnuViewBoth = viewItem("mnuViewBoth", "&Both Active/Inactive Problems", 'B', 900);
    mnuViewRemoved = viewItem("mnuViewRemoved", "&Removed Problems", 'R', 950);
    mnuViewFilters = AddMenuItem(this, mnuView, "mnuViewFilters", "Fi&lters...", 975);
    mnuViewFilters->OnClick = [this](rtl::TObject*) { Guarded([this] { mnuViewFiltersClick(); }); };
    AddMenuItem(this, mnuView, nullptr, "-");
    mnuViewComments = AddMenuItem(this, mnuView, "mnuViewComments", "Show &Comments");
    mnuViewComments->OnClick = [this](rtl::TObject*) { Guarded([this] { mnuViewCommentsClick(); }); };
    mnuViewSave = AddMenuItem(this, mnuView, "mnuViewSave", "Sa&ve as Default View");
    mnuViewSave->OnClick = [this](rtl::TObject*) { Guarded([this] { mnuViewSaveClick(); }); };
    mnuViewReset = AddMenuItem(this, mnuView, "mnuViewReset", "Return to De&fault View");
    mnuViewReset->OnClick = [this](rtl::TObject*) { Guarded([this] { mnuViewResetClick(); }); };

    mnuAct = AddMenuItem(this, mnuProbs->Items(), "mnuAct", "&Action");
    mnuAct->SetGroupIndex(4);
    auto actItem = [this](const char* Name, const std::string& Caption, int Tag) {
        ui::TMenuItem* item = AddMenuItem(this, mnuAct, Name, Caption, Tag);
        item->OnClick = [this, Tag](rtl::TObject*) { Guarded([this, Tag] { lstProbActsClick(Tag); }); };
        return item;
    };
    mnuActNew = actItem("mnuActNew", "&New Problem...", 100);
    mnuActChange = actItem("mnuActChange", "&Change...", 400);
    mnuActInactivate = actItem("mnuActInactivate", "&Inactivate", 200);
    mnuActVerify = actItem("mnuActVerify", "&Verify...", 250);
    mnuActAnnotate = actItem("mnuActAnnotate", "&Annotate...", 600);
    mnuActRemove = actItem("mnuActRemove", "&Remove", 500);
    mnuActRestore = actItem("mnuActRestore", "Re&store", 550);
    mnuActDetails = actItem("mnuActDetails", "View &Details", 300);

    pnlRight->OnResize = [this](rtl::TObject*) { pnlRightResize(); };
    sptHorz->OnMoved = [this](rtl::TObject*) { mnuOptimizeFieldsClick(); };

    // Other Problem above Cancel, in tab order too: the control after Cancel is past the buttons
    bbOtherProb->SetTabOrder(bbCancel->TabOrder());
    // the pointer over the page: a focus change soon after it is the mouse's
    for (ui::TControl* control :
         std::initializer_list<ui::TControl*>{this, pnlLeft, pnlRight, lblView, lstView, bbNewProb, pnlPick, edProbEnt,
                                              lstCatPick, lstProbPick, bbOtherProb, bbCancel, lblProbList, hdrProbList,
                                              lstProbList, pnlProbDlg}) {
        // The earlier handler is kept and called after the time is noted, so what a control
        // already did on a mouse move still happens.
        ui::TMouseMoveEvent old = control->OnMouseMove;
        control->OnMouseMove = [this, old](rtl::TObject* Sender, ui::TShiftState Shift, int X, int Y) {
            MouseSeen();
            if (old) old(Sender, Shift, X, Y);
        };
    }
    // a press moves the focus before any move reaches the control; the pointer that presses the
    // patient panel has crossed the page, where no move is seen without a button held
    FMouseHook = ui::AddMouseTargetHook([this](ui::UINT, ui::TControl* Target) {
        if (!Target) return;
        ui::TPanel* patient = FHookedPatientPanel;
        if (Target == this || ContainsControl(Target) ||
            (patient && (Target == patient || patient->ContainsControl(Target))))
            MouseSeen();
    });
    for (ui::TWinControl* control : std::initializer_list<ui::TWinControl*>{lstView, edProbEnt, lstCatPick, pnlRight,
                                                                           bbNewProb, bbOtherProb, bbCancel}) {
        rtl::TNotifyEvent old = control->OnExit;
        // Chained like the mouse handler: the earlier exit handler runs first, then FocusLeft
        // decides whether the keyboard focus should go elsewhere.
        control->OnExit = [this, old, control](rtl::TObject* Sender) {
            if (old) old(Sender);
            FocusLeft(control);
        };
    }
    frmProblems = this;
}

TfrmProblems::~TfrmProblems() {
    // The mouse hook, the patient panel and the child controls all hold functions that use this
    // object, and they can outlive this body. Each is detached here, because members of this class
    // are gone by the time the base class destructor runs. The patient panel belongs to the frame,
    // so it gets its own exit handler back.
    ui::RemoveHook(FMouseHook);
    if (FHookedPatientPanel) {
        FHookedPatientPanel->OnExit = FOldFramePnlPatientExit;
        FHookedPatientPanel->RemoveFreeNotification(this);
        FHookedPatientPanel = nullptr;
    }
    pnlRight->OnResize = nullptr;
    sptHorz->OnMoved = nullptr;
    lstProbList->OnMeasureItem = nullptr;
    lstProbList->OnDrawItem = nullptr;
    // An open dialog may still close later; without its OnClosed it no longer calls DialogClosed
    // on a page that is being destroyed.
    if (dlgProbs) dlgProbs->OnClosed = nullptr;
    if (frmProblems == this) frmProblems = nullptr;
}

// Runs a handler and hands whatever it throws to the application's exception handler. Handlers
// wrapped here may throw freely, but the steps after the throwing call are skipped, so state that
// must be restored needs a scope exit or a catch of its own.
void TfrmProblems::Guarded(const std::function<void()>& Handler) {
    try {
        Handler();
    } catch (...) {
        // a server error ends the action; the page goes on
        if (ui::Application) ui::Application->HandleException(this);
    }
}

// ---- Page operations

bool TfrmProblems::AllowContextChange(std::string& WhyNot) {
    bool result = TfrmHSplit::AllowContextChange(WhyNot);
    if (!dlgProbs) return result;
    // On "COMMIT" the dialog is told to be silent and is closed, and the answer stays that of the
    // base page: an open dialog doesn't block the change.
    if (WhyNot == "COMMIT") {
        dlgProbs->FSilent = true;
        dlgProbs->bbQuitClick();
        return result;
    }
    dlgProbs->bbQuitClick();
    // DialogClosed sets dlgProbs to null, so null here means that the dialog really closed. If it
    // is still open after bbQuitClick, the change of context is refused.
    return dlgProbs == nullptr;
}

void TfrmProblems::ClearPtData() {
    TfrmHSplit::ClearPtData();
    // The four vectors are cleared together with the list box. FComments and FProblemsVisible run
    // parallel to FAllProblems, and FItemData holds indexes into it, so clearing just one would
    // leave indexes pointing at rows that are gone.
    FAllProblems.clear();
    FComments.clear();
    FProblemsVisible.clear();
    FItemData.clear();
    lstProbList->Clear();
    lblProbList->SetCaption("");
    lstProbList->SetCaption("");
    // The warning about inactive codes is given once per patient, so the next patient must start
    // with it unset.
    FWarningShown = false;
}

void TfrmProblems::DisplayPage() {
    TfrmHSplit::DisplayPage();
    // a new-term request belongs to the free text it was made for
    RequestKZQY = false;
    KZQYComment.clear();
    if (IChartFrame* frame = ChartFrame()) {
        frame->ShowChartTabMenus();
        frame->EnablePrintFor(CT_PROBLEMS);
    }
    // For a new patient the user parameters are dropped, which makes LoadProblems read them again
    // and return to the default view. A mere refresh request keeps PLUser, and with it the view
    // the user has chosen.
    if (InitPatient()) {
        FWarningShown = false;
        PLUser.reset();
        LoadProblems();
    } else if (Changes && Changes->RefreshProblemList()) {
        LoadProblems();
        Changes->SetRefreshProblemList(false);
    }
    if (bbNewProb->CanFocus()) bbNewProb->SetFocus();
}

void TfrmProblems::DoShow() {
    TfrmHSplit::DoShow();
    IChartFrame* frame = ChartFrame();
    ui::TPanel* panel = frame ? frame->PatientPanel() : nullptr;
    // A panel already hooked must not be hooked again: the saved handler would then be the one set
    // below, which calls the saved handler, and leaving the panel would recurse without end.
    if (!panel || panel == FHookedPatientPanel) return;
    FHookedPatientPanel = panel;
    // Asks to be told when the panel is destroyed, so that Notification can drop the pointer
    // before DoHide or the destructor uses it.
    panel->FreeNotification(this);
    FOldFramePnlPatientExit = panel->OnExit;
    panel->OnExit = [this](rtl::TObject* Sender) {
        if (FOldFramePnlPatientExit) FOldFramePnlPatientExit(Sender);
        if (FHookedPatientPanel) FocusLeft(FHookedPatientPanel);
    };
}

void TfrmProblems::DoHide() {
    // The hook lasts only while the page is shown. The frame's own exit handler goes back, and the
    // pointer is cleared so that the next DoShow hooks the panel anew.
    if (FHookedPatientPanel) {
        FHookedPatientPanel->OnExit = FOldFramePnlPatientExit;
        FHookedPatientPanel->RemoveFreeNotification(this);
        FHookedPatientPanel = nullptr;
        FOldFramePnlPatientExit = nullptr;
    }
    TfrmHSplit::DoHide();
}

void TfrmProblems::Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) {
    TfrmHSplit::Notification(AComponent, Operation);
    // The panel is being destroyed, so it is only forgotten here; its handler is not put back.
    if (Operation == rtl::opRemove && AComponent == FHookedPatientPanel) {
        FHookedPatientPanel = nullptr;
        FOldFramePnlPatientExit = nullptr;
    }
}

// Notes the time of the last mouse activity, which FocusLeft compares with the moment a control
// loses the focus.
void TfrmProblems::MouseSeen() { FMousing = FocusClock(); }

// Corrects the order of keyboard movement after the focus has already changed. Left is the control
// just left and the form's active control is where the focus landed; the pair of them decides the
// target. The effect is that the left panel's buttons are reached after the right panel and not
// before it, with the patient panel closing the circle. Pairs not listed leave the focus where it
// is.
void TfrmProblems::FocusLeft(ui::TWinControl* Left) {
    if (FRedirecting) return;
    // no key takes the focus off a control disabled meanwhile ("Other Problem" while its problem
    // opens): the program moved it, as into the dialog's status, and it stays there
    if (!Left->Enabled()) return;
    // within a second of the mouse the user chose the control; only the keyboard is redirected
    if (FocusClock() - FMousing <= std::chrono::seconds(1)) return;
    ui::TCustomForm* form = ui::GetParentForm(this);
    ui::TWinControl* now = form ? form->ActiveControl() : nullptr;
    if (!now) return;
    ui::TPanel* patient = FHookedPatientPanel;
    auto next = [form](ui::TWinControl* From, bool Forward) { return form->FindNextControl(From, Forward, true, false); };
    auto button = [this](const ui::TWinControl* Control) {
        return Control == bbNewProb || Control == bbOtherProb || Control == bbCancel;
    };
    auto dialogOrGrid = [this](ui::TWinControl* Control) {
        return Control == lstProbList || Control == pnlProbDlg || pnlProbDlg->ContainsControl(Control);
    };
    ui::TWinControl* target = nullptr;
    if ((Left == lstView || Left == edProbEnt || Left == lstCatPick) && button(now)) {
        // From the view list, the entry field or the categories the focus would land on a button;
        // it moves on to the control after Cancel, which lies past all the buttons.
        target = next(bbCancel, true);
    } else if (Left == pnlRight && patient && now == patient) {
        target = next(lstView->Visible() ? static_cast<ui::TWinControl*>(lstView) : edProbEnt, true);
    } else if (Left == pnlRight && button(now)) {
        target = next(bbNewProb->Visible() ? bbNewProb : bbOtherProb, false);
    } else if (button(Left) && dialogOrGrid(now)) {
        // The buttons come last in the round, so going on from one of them into the grid or dialog
        // leads to the patient panel. Without that panel the target stays null and the focus is
        // not moved.
        target = patient;
    } else if (button(Left) && (now == lstView || now == lstCatPick)) {
        target = patient ? next(patient, false) : nullptr;
    } else if (patient && Left == patient && dialogOrGrid(now)) {
        target = next(pnlProbDlg, false);
    }
    FMousing = {};
    if (!target || target == now || !target->CanFocus()) return;
    FRedirecting = true;
    // SetFocus makes the current control lose the focus, which can call FocusLeft again. The flag
    // stops this nested call from redirecting a second time.
    rtl::TScopeExit done([this] { FRedirecting = false; });
    target->SetFocus();
}

void TfrmProblems::SetFontSize(int NewFontSize) {
    // an open dialog is rescaled on its own, once, not again as a part of the page
    TfrmdlgProb* dialog = dlgProbs;
    if (dialog) {
        dialog->SetVisible(false);
        dialog->SetParent(nullptr);
    }
    TfrmHSplit::SetFontSize(NewFontSize);
    if (dialog) {
        dialog->SetParent(pnlProbDlg);
        dialog->SetAlign(ui::alClient);
        ResizeAnchoredFormToFont(dialog);
        dialog->SetVisible(true);
    }
    mnuOptimizeFieldsClick();
}

// ---- Loading

void TfrmProblems::LoadProblems() {
    // The provider is unset until EncounterPresent fills it in for an action.
    pProviderID = 0;
    lstView->SetItemIndex(-1);
    IChartFrame* frame = ChartFrame();
    if (frame) frame->SetStatusPanelText(1, "Retrieving problem list...");
    // True when the parameters were dropped by DisplayPage or mnuViewResetClick, or when the
    // patient is new. Only then are the user's settings read and the context and filter strings
    // set to the defaults; otherwise the current choices stay.
    const bool firstUser = !PLUser || InitPatient();
    if (firstUser) {
        rtl::TStringList info;
        InitUser(&info, User ? User->RUR() : 0);
        PLUser = std::make_unique<TPLUserParams>(&info, Patient && Patient->Inpatient());
        FContextString = PLUser->usDefaultContext;
        // The filter string is the view followed by the chosen ids, each closed by '/'. With ids
        // 12 and 40 it is the view, then "/12/40/". "-1", the entry for none recorded, is left
        // out.
        FFilterString = PLUser->usDefaultView + "/";
        if (PLFilters) {
            const rtl::TStringList& list =
                PLUser->usDefaultView == std::string(1, PL_OP_VIEW) ? PLFilters->ClinicList : PLFilters->ServiceList;
            for (int i = 0; i < list.Count(); ++i)
                if (list[i] != "-1") FFilterString += list[i] + "/";
        }
        mnuViewComments->SetChecked(PLUser->usViewComments == "1");
        if (PLUser->usTesting)
            InfoBox("WARNING - Test User Parameters in Effect", "Warning", ui::MB_OK | ui::MB_ICONWARNING);
    }
    if (Patient && !Patient->DFN().empty()) {
        rtl::TStringList info;
        InitPt(&info, Patient->DFN());
        PLPt = std::make_unique<TPLPt>(&info);
    }
    lstView->Items()->Clear();
    lstView->Items()->Add("A^Active");
    lstView->Items()->Add("I^Inactive");
    lstView->Items()->Add("B^Both active and inactive");
    // Removed problems are offered only to users with usPrimeUser set; the menu entry next to it
    // follows the same rule.
    if (PLUser->usPrimeUser) lstView->Items()->Add("R^Removed");
    mnuViewRemoved->SetEnabled(PLUser->usPrimeUser);
    LoadPatientProblems(PLUser->usViewAct.empty() ? 'A' : PLUser->usViewAct[0], true);
    if (frame) frame->SetStatusPanelText(1, "");
}

// Loads the list for one status and rebuilds all rows from scratch. The steps are ordered: columns
// first, since RowText depends on their widths, then rows, filters and list. FirstLoad chooses
// between InitViewFilters and SetViewFilters; both run before ApplyViewFilters reads the filter
// lists.
void TfrmProblems::LoadPatientProblems(char Status, bool FirstLoad) {
    // Becomes true when the first piece of the encounter's code version is anything but "ICD".
    // Without an encounter it stays false. While it is true, "#" in piece 18 is not treated as an
    // inactive code.
    FI10Active = Encounter && Piece(Encounter->GetICDVersion(), '^', 1) != "ICD";
    if (!PLFilters) PLFilters = std::make_unique<TPLFilters>();
    lstProbList->Clear();
    FAllProblems.clear();
    FComments.clear();
    FProblemsVisible.clear();
    FItemData.clear();
    InactiveIcdCount = InactiveSctCount = 0;
    rtl::TStringList lines;
    if (PLPt && Patient) {
        if (Status == '\0') Status = 'A';
        // An inpatient's codes are judged as of now, an outpatient's as of the encounter. Without
        // an encounter the date passed is 0.
        const double date = Patient->Inpatient() ? WQNow() : (Encounter ? Encounter->DateTime() : 0);
        ProblemList(&lines, Patient->DFN(), std::string(1, Status), date);
    } else {
        InfoBox(NoPatient, NoPatientTitle, ui::MB_OK | ui::MB_ICONWARNING);
        lines.Add("No data available");
    }
    // In the removed view the status column (piece 2) is left out. pnlRightResize may choose the
    // columns again further down, depending on the current view.
    SetGridPieces(Status == 'R' ? "3,4,5,7,8,9" : "2,3,4,5,7,8,9");
    std::vector<std::string> problems;
    for (int i = 0; i < lines.Count(); ++i) problems.push_back(lines[i]);
    // With more than one line the first is not a problem and is dropped before sorting, or it
    // would be sorted in among the rows. A single line is kept, because "No data available" comes
    // alone and is looked for below.
    if (problems.size() > 1) problems.erase(problems.begin());
    // Sorts by piece 6, the date of the last update, compared as text. The sort is stable, so
    // problems with the same value keep the order of the reply; the reversal below turns that
    // order round too.
    std::stable_sort(problems.begin(), problems.end(), [](const std::string& a, const std::string& b) {
        return UpperText(Piece(a, '^', 6)) < UpperText(Piece(b, '^', 6));
    });
    if (PLUser && PLUser->usReverseChronDisplay) std::reverse(problems.begin(), problems.end());
    if (problems.size() == 1 && problems[0].find("No data available") != std::string::npos) {
        // The placeholder row has an empty first piece. Code that counts, filters or enables
        // actions tests that piece to tell it from a real problem.
        FAllProblems.push_back("^^No problems found.");
        FComments.emplace_back();
        FProblemsVisible.push_back(true);
        RefreshList();
        GetRowCount();
        UpdateActionStates();
        return;
    }
    const bool verify = PLUser && PLUser->usVerifyTranscribed;
    const bool showComments = PLUser && PLUser->usViewComments == "1";
    for (const std::string& p : problems) {
        auto piece = [&p](int n) { return Piece(p, '^', n); };
        // The mark is always three characters or "#", and it is chosen by rank: an inactive ICD
        // code first, then an inactive SNOMED CT code, then unverified. A problem with an inactive
        // code therefore doesn't show "(u)". Only active problems are counted for the warning.
        std::string mark = "   ";
        const std::string status = piece(2);
        if (piece(18) == "#" && !FI10Active) {
            mark = "#";
            if (status == "A") ++InactiveIcdCount;
        } else if (piece(18) == "$") {
            mark = "#";
            if (status == "A") ++InactiveSctCount;
        } else if (verify && piece(9) == "T") {
            mark = "(u)";
        }
        const std::string priority = piece(14) == "A" ? " * " : "   ";
        std::vector<std::string> comments;
        // Comments are fetched even when they are not shown. FComments keeps them so that
        // RebuildCommentRows can switch them on and off without another load.
        if (piece(15) == "1") {
            rtl::TStringList reply;
            GetProblemComments(&reply, piece(1));
            for (int i = 0; i < reply.Count(); ++i) comments.push_back(reply[i]);
        }
        std::string text = piece(3);
        if (!piece(19).empty()) {
            const std::string system = piece(20) == "ICD" ? "ICD-9-CM" : piece(20) == "10D" ? "ICD-10-CM" : piece(20);
            text += "\r\n" + system + " Text: " + MixedCase(piece(19));
        }
        if (showComments && !comments.empty()) {
            text += "\r\n";
            for (const std::string& c : comments) text += "         " + c + "\r\n";
        }
        auto name = [&](int n) { return MixedCase(Piece(piece(n), ';', 2)); };
        auto ien = [&](int n) { return Piece(piece(n), ';', 1); };
        // Builds the stored row. Piece 1 is the id, 2 the status with priority and mark, 3 the
        // text, 4 and 5 the dates, 7 to 9 the names of location, provider and service, 10 to 12
        // the ids of provider, location and service, and 14 the code. An active unverified problem
        // with priority has "A * (u)" in piece 2. Other methods address these pieces by number, so
        // a new one must not shift them.
        FAllProblems.push_back(piece(1) + "^" + status + priority + mark + "^" + text + "^" +
                               Trimmed(ShownDate(piece(5))) + "^" + Trimmed(ShownDate(piece(6))) + "^" + piece(7) +
                               "^" + name(10) + "^" + name(12) + "^" + name(13) + "^" + ien(12) + "^" + ien(10) +
                               "^" + ien(13) + "^" + piece(11) + "^" + piece(4) + "^" + piece(17) + "^" + piece(18));
        FComments.push_back(std::move(comments));
        FProblemsVisible.push_back(true);
    }
    rtl::TStringList none;
    if (FirstLoad)
        InitViewFilters(&none);
    else
        SetViewFilters(&none);
    ApplyViewFilters();
    RefreshList();
    UpdateActionStates();
    // Filters and refills a second time, because the current view may call for other columns, and
    // the text of each line depends on which columns are shown.
    pnlRightResize();
    // Shown once until FWarningShown is reset, and not for the inactive or removed views. Changing
    // between active and both doesn't repeat it.
    if (!FWarningShown && (Status == 'A' || Status == 'B') && (InactiveIcdCount > 0 || InactiveSctCount > 0)) {
        FWarningShown = true;
        const std::string n = std::to_string(InactiveIcdCount), m = std::to_string(InactiveSctCount);
        if (InactiveIcdCount > 0 && InactiveSctCount > 0)
            InfoBox("There are " + n + " active problem(s) flagged with a \"#\" as having "
                    "inactive ICD codes as of the Encounter date. There are also " + m +
                        " active problem(s) flagged with a \"#\" as having inactive SNOMED CT codes as of "
                        "the Encounter date. You may correct these problems using the \"Change\" option.",
                    "Inactive ICD & SNOMED CT Codes Found", ui::MB_OK | ui::MB_ICONWARNING);
        else if (InactiveIcdCount > 0)
            InfoBox("There are " + n + " active problem(s) flagged with a \"#\" as having "
                    "inactive ICD codes as of the Encounter date. You may correct these problems using the "
                    "\"Change\" option.",
                    "Inactive ICD Codes Found", ui::MB_OK | ui::MB_ICONWARNING);
        else
            InfoBox("There are " + m + " active problem(s) flagged with a \"#\" as having "
                    "inactive SNOMED CT codes as of the Encounter date. You may correct these problems "
                    "using the \"Change\" option.",
                    "Inactive SNOMED CT Codes Found", ui::MB_OK | ui::MB_ICONWARNING);
    }
}

// Sets only the visibility flags; the list box doesn't change until RefreshList runs. It starts by
// making all rows visible, so each call depends on the filters alone and not on the call before. A
// first entry of "0", or an empty list, means no restriction. The placeholder row is never hidden.
void TfrmProblems::ApplyViewFilters() {
    if (!PLFilters) return;
    for (size_t i = 0; i < FProblemsVisible.size(); ++i) FProblemsVisible[i] = true;
    const rtl::TStringList& providers = PLFilters->ProviderList;
    if (providers.Count() > 0 && providers[0] != "0")
        for (size_t i = 0; i < FAllProblems.size(); ++i)
            if (!Piece(FAllProblems[i], '^', 1).empty() && !InList(providers, Piece(FAllProblems[i], '^', 10)))
                FProblemsVisible[i] = false;
    const std::string view = PLUser ? PLUser->usCurrentView : std::string();
    if (view == std::string(1, PL_UF_VIEW)) return;
    const bool clinics = view == std::string(1, PL_OP_VIEW);
    const rtl::TStringList& list = clinics ? PLFilters->ClinicList : PLFilters->ServiceList;
    if (list.Count() == 0 || list[0] == "0") return;
    for (size_t i = 0; i < FAllProblems.size(); ++i) {
        if (!FProblemsVisible[i] || Piece(FAllProblems[i], '^', 1).empty()) continue;
        // The outpatient view compares the clinic id in piece 11, other filtered views the service
        // id in piece 12. With a clinic list of "12" and "-1", rows of clinic 12 and rows without
        // a clinic stay, and a row of clinic 40 is hidden.
        std::string where = Piece(FAllProblems[i], '^', clinics ? 11 : 12);
        // a problem without a clinic comes as "0", which "<None recorded>" ("-1") keeps
        if (where == "0") where.clear();
        if (where.empty() ? !InList(list, "-1") : !InList(list, where)) FProblemsVisible[i] = false;
    }
}

// The text of a line as the list box holds it, which is not what is painted: lstProbListDrawItem
// takes its cells from the row. Each shown column with a value gives one "label: value" line, for
// example "Description: Asthma". It depends on the section widths, so it has to be built again
// when other columns are shown.
std::string TfrmProblems::RowText(size_t Row) const {
    const std::string& row = FAllProblems[Row];
    if (Piece(row, '^', 1).empty()) return row;
    std::string text;
    for (int s = 0; s < RowPieces; ++s) {
        if (hdrProbList->Sections()->Items(s)->Width() <= 0) continue;
        const std::string value = Trimmed(FirstLine(Piece(row, '^', s + 1)));
        if (value.empty()) continue;
        text += (text.empty() ? "" : "\r\n") + std::string(SectionTexts[s]) + ": " + value;
    }
    return text;
}

void TfrmProblems::RefreshList() {
    lstProbList->Items()->BeginUpdate();
    lstProbList->Clear();
    FItemData.clear();
    for (size_t i = 0; i < FAllProblems.size(); ++i) {
        if (!FProblemsVisible[i]) continue;
        // The row index goes in before the line is added. An owner-drawn list with variable
        // heights asks for the height as the line is added, and the answer comes through MString
        // from FItemData.
        FItemData.push_back(static_cast<int>(i));
        lstProbList->Items()->Add(RowText(i));
    }
    lstProbList->Items()->EndUpdate();
}

// Reads a piece of the row behind a list line; index 0 gives the whole row. The line goes through
// FItemData, because hidden rows make line and row numbers differ. A line out of range gives an
// empty string, so callers may pass an ItemIndex of -1.
std::string TfrmProblems::MString(int Line, int Index) const {
    if (Line < 0 || Line >= static_cast<int>(FItemData.size())) return {};
    const std::string& row = FAllProblems[static_cast<size_t>(FItemData[static_cast<size_t>(Line)])];
    return Index == 0 ? row : Piece(row, '^', Index);
}

// Shows the listed columns, numbered from 1, and hides the others. For "2,3,4,5,7" the sections 1,
// 3, 4 and 6 get 5, 9, 9 and 12 characters, 35 in all, and the description in section 2 takes what
// is left. Numbers outside 1 to 16 are ignored, and the first empty piece ends the list.
void TfrmProblems::SetGridPieces(const std::string& Pieces) {
    bool shown[RowPieces] = {};
    for (int i = 1;; ++i) {
        const std::string piece = Piece(Pieces, ',', i);
        if (piece.empty()) break;
        const int n = std::atoi(piece.c_str());
        if (n >= 1 && n <= RowPieces) shown[n - 1] = true;
    }
    int fontWidth = 0, fontHeight = 0;
    GetFontInfo(Font(), fontWidth, fontHeight);
    int used = 0, adjusting = -1;
    for (int s = 0; s < RowPieces; ++s) {
        ui::THeaderSection* section = hdrProbList->Sections()->Items(s);
        if (shown[s] && GridColWidths[s] == -1) {
            adjusting = s;
            section->SetMaxWidth(10000);
        } else if (shown[s] && GridColWidths[s] > 0) {
            // The maximum is raised before the width is set, because a section hidden earlier has
            // a maximum of 0, which would hold its width at 0.
            section->SetMaxWidth(10000);
            section->SetWidth(ForChars(GridColWidths[s], fontWidth));
            used += section->Width();
        } else {
            section->SetWidth(0);
            // A maximum of 0 keeps the user from dragging a hidden column open.
            section->SetMaxWidth(0);
        }
    }
    // Comes after the loop because the rest is known only when all fixed columns have been added
    // up. In a narrow panel the result is 0 and never negative.
    if (adjusting >= 0) hdrProbList->Sections()->Items(adjusting)->SetWidth(std::max(0, hdrProbList->Width() - used));
}

void TfrmProblems::pnlRightResize() {
    if (PLUser) {
        // The inpatient view leaves out the location and the outpatient view the provider and
        // service. In another view the columns set by LoadPatientProblems stay.
        if (PLUser->usCurrentView == std::string(1, PL_IP_VIEW))
            SetGridPieces("2,3,4,5,8,9");
        else if (PLUser->usCurrentView == std::string(1, PL_OP_VIEW))
            SetGridPieces("2,3,4,5,7");
    }
    ApplyViewFilters();
    RefreshList();
    GetRowCount();
}

void TfrmProblems::GetRowCount() {
    // The placeholder line counts as no problem, so an empty list reads "0 of 0". With 12 problems
    // loaded and 3 left by the filters the caption is "Active Problems   (3 of 12)".
    const int shown = lstProbList->Count() > 0 && !MString(0, 1).empty() ? lstProbList->Count() : 0;
    const int total =
        !FAllProblems.empty() && !Piece(FAllProblems[0], '^', 1).empty() ? static_cast<int>(FAllProblems.size()) : 0;
    const char view = PLUser && !PLUser->usViewAct.empty() ? PLUser->usViewAct[0] : 'A';
    lblProbList->SetCaption(ViewTitle(view) + "   (" + std::to_string(shown) + " of " + std::to_string(total) + ")");
    lstProbList->SetCaption(lblProbList->Caption());
}

void TfrmProblems::mnuOptimizeFieldsClick() {
    const int w = pnlRight->Width() - 3;
    if (w < 16) return;
    // Divides the panel into sixteenths. At a width of 803 a is 50; the description gets 803 - 550
    // - 5 = 248, and the others get 50 or 100 each. The 11 parts taken off count all the other
    // columns, including section 15, whether they are shown or not.
    const int a = static_cast<int>(std::nearbyint(w / 16.0));
    auto set = [this](int Section, int Width) {
        ui::THeaderSection* s = hdrProbList->Sections()->Items(Section);
        // A hidden column stays hidden: giving it a width here would bring it back into the
        // painting and into RowText.
        if (s->Width() > 0) s->SetWidth(Width);
    };
    set(1, a);
    hdrProbList->Sections()->Items(2)->SetWidth(std::max(0, pnlRight->Width() - 11 * a - 5));
    set(3, 2 * a);
    set(4, 2 * a);
    set(6, a);
    set(7, 2 * a);
    set(8, 2 * a);
    set(15, a);
    lstProbList->Invalidate();
}

void TfrmProblems::lstProbListMeasureItem(int Index, int& Height) {
    // Only the description wraps over several lines, so it alone decides the height: section 2
    // gives the width and piece 3 the text.
    Height = std::clamp(ListGridCellHeight(lstProbList, hdrProbList, 2, MString(Index, 3)), MinRowHeight, MaxRowHeight);
}

void TfrmProblems::lstProbListDrawItem(int Index, ui::TRect Rect, ui::TOwnerDrawState State) {
    ui::TCanvas* canvas = lstProbList->Canvas();
    if ((State & ui::odSelected) != 0) {
        canvas->Brush()->SetColor(ui::clHighlight);
        canvas->Font()->SetColor(ui::clHighlightText);
    }
    DrawRowRule(canvas, Rect);
    // x moves on by each section's width, so the cells stand under their headers and hidden
    // sections take no room. Each cell is drawn 2 pixels in from both edges.
    int x = 0;
    for (int s = 0; s < RowPieces; ++s) {
        const int width = hdrProbList->Sections()->Items(s)->Width();
        if (width > 0) {
            ui::TRect cell = ui::Rect(x + 2, Rect.Top, x + width - 2, Rect.Bottom);
            // DT_NOPREFIX paints an '&' in a problem's text as it is, instead of underlining the
            // next letter.
            canvas->DrawText(MString(Index, s + 1), cell, (s == 2 ? ui::DT_WORDBREAK : ui::DT_SINGLELINE) | ui::DT_NOPREFIX);
            canvas->MoveTo(x + width - 1, Rect.Bottom - 1);
            canvas->LineTo(x + width - 1, Rect.Top);
        }
        x += width;
    }
}

// ---- Views

void TfrmProblems::SetView(char Letter) {
    if (!PLUser) return;
    // The new view is stored before loading, because GetRowCount and UpdateActionStates, which run
    // during the load, read it from PLUser. Piece 3 of the context string follows, so that saving
    // the default view saves this status.
    PLUser->usViewAct = std::string(1, Letter);
    LoadPatientProblems(Letter, false);
    SetPiece(FContextString, ';', 3, std::string(1, Letter));
    GetRowCount();
}

// Adds or removes the comment lines in the stored rows without loading again. It finds them by a
// line break followed by the same nine spaces that LoadPatientProblems puts before each comment;
// change that indentation in one place and old comments are no longer removed. The list box needs
// a RefreshList afterwards.
void TfrmProblems::RebuildCommentRows() {
    const bool show = PLUser && PLUser->usViewComments == "1";
    for (size_t i = 0; i < FAllProblems.size(); ++i) {
        if (FComments[i].empty()) continue;
        std::string text = Piece(FAllProblems[i], '^', 3);
        // the description keeps its code text line; the comment lines follow it
        const size_t commentsAt = text.find("\r\n         ");
        if (commentsAt != std::string::npos) text.erase(commentsAt);
        if (show) {
            text += "\r\n";
            for (const std::string& c : FComments[i]) text += "         " + c + "\r\n";
        }
        SetPiece(FAllProblems[i], '^', 3, text);
    }
}

void TfrmProblems::mnuViewFiltersClick() {
    if (!PLPt || !PLUser) {
        InfoBox(NoPatient, NoPatientTitle, ui::MB_OK | ui::MB_ICONWARNING);
        return;
    }
    lstView->SetItemIndex(-1);
    if (!PLFilters) PLFilters = std::make_unique<TPLFilters>();
    // In the context string piece 3 between semicolons is the status and piece 4 the comment
    // setting: with the active view and comments on it starts as "^;;A;1". The dialog's answer is
    // read back from the same pieces.
    std::string context = "^;;" + PLUser->usViewAct + ";" + PLUser->usViewComments, filter;
    bool changed = false;
    GetViewFilters(Font()->Size(), PLFilters.get(), context, changed, filter);
    if (changed) {
        FContextString = context;
        FFilterString = filter;
        const std::string letter = Piece(context, ';', 3);
        // The status is handled before the comments: the reload still builds the rows with the old
        // comment setting, and RebuildCommentRows then brings them to the new one.
        if (!letter.empty() && letter != PLUser->usViewAct) {
            PLUser->usViewAct = letter;
            LoadPatientProblems(letter[0], false);
        }
        const std::string comments = Piece(context, ';', 4);
        if (comments != PLUser->usViewComments) {
            PLUser->usViewComments = comments;
            RebuildCommentRows();
            mnuViewComments->SetChecked(comments == "1");
            RefreshList();
        }
    }
    // Also runs when no status changed, since a new choice of clinics, services or provider needs
    // only the filters applied again and no load.
    pnlRightResize();
}

void TfrmProblems::mnuViewCommentsClick() {
    if (!PLPt || !PLUser) {
        InfoBox(NoPatient, NoPatientTitle, ui::MB_OK | ui::MB_ICONWARNING);
        return;
    }
    mnuViewComments->SetChecked(!mnuViewComments->Checked());
    PLUser->usViewComments = mnuViewComments->Checked() ? "1" : "0";
    SetPiece(FContextString, ';', 4, PLUser->usViewComments);
    RebuildCommentRows();
    RefreshList();
}

void TfrmProblems::mnuViewSaveClick() {
    if (!PLPt || !PLUser) {
        InfoBox(NoPatient, NoPatientTitle, ui::MB_OK | ui::MB_ICONWARNING);
        return;
    }
    // PLUser's defaults are updated along with the stored preference, so the values in memory
    // agree with what was saved. The view is the part of the filter string before the first '/'.
    if (InfoBox("Replace current defaults?", "Confirmation", ui::MB_YESNO | ui::MB_ICONQUESTION) != ui::IDYES) return;
    PLUser->usDefaultContext = FContextString;
    PLUser->usDefaultView = Piece(FFilterString, '/', 1);
    SaveViewPreferences(FFilterString + "^" + FContextString);
}

void TfrmProblems::mnuViewResetClick() {
    if (!PLPt) {
        InfoBox(NoPatient, NoPatientTitle, ui::MB_OK | ui::MB_ICONWARNING);
        return;
    }
    // Dropping both objects is what resets the view: without PLUser, LoadProblems reads the user's
    // settings again, and LoadPatientProblems creates new filters and initialises them.
    PLFilters.reset();
    PLUser.reset();
    LoadProblems();
}

// ---- Actions

void TfrmProblems::UpdateActionStates() {
    std::vector<int> selected;
    for (int i = 0; i < lstProbList->Count(); ++i)
        if (lstProbList->Selected(i) && !MString(i, 1).empty()) selected.push_back(i);
    const bool prime = PLUser && PLUser->usPrimeUser;
    const bool verifies = PLUser && PLUser->usVerifyTranscribed && prime;
    bool anyActive = false, anyUnverified = false;
    for (int line : selected) {
        const std::string mark = MString(line, 2);
        anyActive = anyActive || (!mark.empty() && mark[0] == 'A');
        // With "A * (u)" the status is at 0, the priority at 1 to 3 and the mark from 4, so
        // substr(4, 3) gives "(u)". The min keeps a shorter text from making substr throw.
        anyUnverified = anyUnverified || (selected.size() == 1 ? mark.substr(std::min<size_t>(4, mark.size()), 3) == "(u)"
                                                               : mark.find("(u)") != std::string::npos);
    }
    // Details, change, annotate, restore and remove work on a single problem; inactivate and
    // verify accept several and need only one among them that fits. ActInactivateOrVerify tells
    // the user about the ones that don't.
    const bool one = selected.size() == 1;
    const bool removedView = PLUser && PLUser->usViewAct == "R";
    auto set = [](std::initializer_list<ui::TMenuItem*> Items, bool Enabled) {
        for (ui::TMenuItem* item : Items) item->SetEnabled(Enabled);
    };
    set({mnuActDetails, popDetails}, one);
    set({mnuActChange, popChange, mnuActAnnotate, popAnnotate}, one && !removedView);
    set({mnuActRestore, popRestore}, one && prime);
    set({mnuActRemove, popRemove}, one && prime && !removedView);
    set({mnuActVerify, popVerify}, verifies && anyUnverified && !removedView);
    set({mnuActInactivate, popInactivate}, anyActive && !removedView);
}

namespace {

// The date of interest of the codes: now for a visit of category E or H, else the encounter's.
double DateOfInterest() {
    if (!Encounter) return WQNow();
    const char category = Encounter->VisitCategory();
    return category == 'E' || category == 'H' ? WQNow() : Encounter->DateTime();
}

// The encounter's provider and location, asking for them when one is missing.
bool EncounterPresent() {
    if (Encounter && (Encounter->Provider() == 0 || Encounter->Location() == 0)) {
        UpdateEncounter(NPF_PROVIDER);
        if (IChartFrame* frame = ChartFrame()) frame->DisplayEncounterText();
    }
    // Tested again because the user may have left the encounter form without choosing. The
    // provider is copied for UpdateProblem and ActAnnotate, which send it with the change, so both
    // must come after a successful call of this function.
    if (Encounter && Encounter->Provider() != 0 && Encounter->Location() != 0) {
        pProviderID = Encounter->Provider();
        pProviderName = Encounter->ProviderName();
        return true;
    }
    InfoBox("A provider and location must be selected before\r\nentering or making any change to a problem.",
            "Incomplete Information", ui::MB_OK | ui::MB_ICONWARNING);
    return false;
}

}  // namespace

// Common entry for the popup, the Action menu, the New button and the double click. A tag of 0
// does nothing, and no action starts without a loaded patient. Conditions are tested here again
// even where the menu entry is disabled, since buttons and double clicks don't go through the
// menus.
void TfrmProblems::lstProbActsClick(int Tag) {
    if (Tag == 0) return;
    if (!PLPt) {
        InfoBox(NoPatient, NoPatientTitle, ui::MB_OK | ui::MB_ICONWARNING);
        return;
    }
    switch (Tag) {
        case 200: ActInactivateOrVerify('I'); break;
        case 250: ActInactivateOrVerify('V'); break;
        case 550: ActRestore(); break;
        case 600: ActAnnotate(); break;
        case 300: ActDetails(); break;
        case 100:
            if (PLUser && PLUser->usViewAct == "R") {
                InfoBox("Cannot add to the \"Removed Problem List\"", "Unable to add", ui::MB_OK | ui::MB_ICONINFORMATION);
                break;
            }
            if (!EncounterPresent()) break;
            // AddProblem prefers PLProblem to the line it is given, so a leftover from an earlier
            // search would replace the user's new choice.
            PLProblem.clear();
            pnlPick->SetVisible(true);
            pnlPick->BringToFront();
            if (PLUser && PLUser->usUseLexicon) {
                edProbEnt->SetVisible(false);
                lstCatPick->SetVisible(true);
                lstProbPick->SetVisible(true);
                bbOtherProb->SetVisible(true);
                LoadCategories();
                if (lstProbPick->CanFocus()) lstProbPick->SetFocus();
                // With only the placeholder category there is nothing to pick, so the search opens
                // at once.
                if (lstCatPick->Count() == 1 && Piece(lstCatPick->Items()->Strings(0), '^', 1) == "-1")
                    bbOtherProbClick();
            } else {
                lstCatPick->SetVisible(false);
                lstProbPick->SetVisible(false);
                bbOtherProb->SetVisible(false);
                edProbEnt->SetVisible(true);
                edProbEnt->SetText("");
                if (edProbEnt->CanFocus()) edProbEnt->SetFocus();
            }
            break;
        case 400:
            if (PLUser && PLUser->usViewAct == "R") {
                InfoBox("Cannot select a problem to edit from the \"Removed Problem List\"", "Information",
                        ui::MB_OK | ui::MB_ICONINFORMATION);
                break;
            }
            if (lstProbList->ItemIndex() < 0) {
                InfoBox("Select a problem from the grid to Edit", "Information", ui::MB_OK | ui::MB_ICONINFORMATION);
                break;
            }
            if (EncounterPresent()) EditProblem('E');
            break;
        case 500:
            if (!(PLUser && PLUser->usPrimeUser)) break;
            if (PLUser->usViewAct == "R") {
                InfoBox("Cannot remove from the \"Removed Problem List\"\r\nUse \"Restore Problem\"", "Information",
                        ui::MB_OK | ui::MB_ICONINFORMATION);
                break;
            }
            if (lstProbList->ItemIndex() < 0) {
                InfoBox("Select a problem from the grid to remove", "Information", ui::MB_OK | ui::MB_ICONINFORMATION);
                break;
            }
            if (EncounterPresent()) EditProblem('R');
            break;
        default: break;
    }
}

// Shows the lexicon search modally. The chosen problem doesn't come back from ShowModal: it is
// left in PLProblem, and WndProc adds it when UM_PLLEX arrives.
void TfrmProblems::bbOtherProbClick() {
    if (!(PLUser && PLUser->usUseLexicon)) return;
    auto form = rtl::CreateUnique<TfrmPLLex>(this);
    ResizeFormToFont(form.get());
    form->ShowModal();
}

void TfrmProblems::WndProc(ui::TMessage& Message) {
    if (Message.Msg == UM_PLLEX) {
        // the lexicon search has closed with a problem; none is added while the dialog is open
        if (!PLProblem.empty() && !dlgProbs) Guarded([this] { AddProblem(PLProblem); });
        return;
    }
    TfrmHSplit::WndProc(Message);
}

void TfrmProblems::LoadCategories() {
    lstCatPick->Clear();
    lstProbPick->Clear();
    if (!(PLUser && PLUser->usUseLexicon)) return;
    UserProblemCategories(lstCatPick->Items(), Encounter ? Encounter->Provider() : 0,
                          Encounter ? Encounter->Location() : 0);
    if (lstCatPick->Count() > 0) {
        lstCatPick->SetItemIndex(0);
        UserProblemList(lstProbPick->Items(), Piece(lstCatPick->Items()->Strings(0), '^', 1));
    } else {
        // The placeholder keeps the category list from being blank; its "-1" is recognised by the
        // click handler and by lstProbActsClick.
        lstCatPick->Items()->Add("-1^None defined - use OTHER");
        lstProbPick->SetVisible(false);
    }
}

void TfrmProblems::AddProblem(const std::string& Selection) {
    if (Patient && Patient->DateDied() > 0 &&
        InfoBox("This Patient has been deceased since " + FormatWQDateTime("mm/dd/yy", Patient->DateDied()) +
                    "\r\n        Proceed with problem addition?",
                "Confirmation", ui::MB_YESNO | ui::MB_ICONQUESTION) != ui::IDYES)
        return;
    // Must be a copy: WndProc passes PLProblem itself as Selection, and the next line clears it.
    std::string problem = !PLProblem.empty() ? PLProblem : Selection;
    PLProblem.clear();
    if (problem.empty()) return;
    // Both buttons stay disabled while the duplicate question is open and on through the dialog.
    // DialogClosed enables them again, or ShowDialog if the dialog can't be set up.
    bbCancel->SetEnabled(false);
    bbOtherProb->SetEnabled(false);
    if (HighlightDuplicate(problem, "This problem looks similar to the highlighted problem\r\n        Proceed?", "ADD",
                           true)) {
        bbCancel->SetEnabled(true);
        bbOtherProb->SetEnabled(true);
        return;
    }
    if (dlgProbs || ProbRec) {
        InfoBox("Current Add/Edit/Display activity must be completed\r\nbefore another record may be added",
                "Information", ui::MB_OK | ui::MB_ICONINFORMATION);
        return;
    }
    auto* dialog = rtl::Create<TfrmdlgProb>(pnlProbDlg);
    dialog->Reason = 'A';
    dialog->subjProb = problem;
    ShowDialog(dialog, "Add Problem");
}

// Asks for a duplicate of the problem and, if one is found, highlights it in the grid and shows
// the message. Returns true when the caller should stop. A duplicate that can't be found in the
// loaded rows gives false, and the caller goes on without a question.
bool TfrmProblems::HighlightDuplicate(const std::string& Problem, const std::string& Message,
                                      const std::string& Action, bool Confirm) {
    const std::string term = Piece(Problem, '^', 1), text = Piece(Piece(Problem, '^', 2), '|', 1);
    const std::string dup = CheckForDuplicateProblem(term.empty() ? "1" : term, text);
    if (dup.empty() || Piece(dup, '^', 1) == "0") return false;
    const std::string ien = Piece(dup, '^', 1);
    // The problem being changed is reported as its own duplicate; that is no conflict.
    if (Action == "CHANGE" && ProbRec && ProbRec->fPIFN == ien) return false;
    if (Action != "ADD" && Action != "CHANGE") return false;
    const std::string status = Piece(dup, '^', 2);
    // The duplicate may be in a status the current view doesn't load. The view then changes to
    // that status and the list is loaded again, which is why the rows are searched only
    // afterwards. In view "B" no change is made.
    if (PLUser && !status.empty() && status != PLUser->usViewAct && PLUser->usViewAct != "B") {
        for (int i = 0; i < lstView->Count(); ++i)
            if (Piece(lstView->Items()->Strings(i), '^', 1) == status) lstView->SetItemIndex(i);
        SetView(status[0]);
    }
    auto trimRight = [](std::string Value) {
        // For a blank text find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole text
        // is erased.
        Value.erase(Value.find_last_not_of(' ') + 1);
        return Value;
    };
    auto shortText = [&](std::string Value) {
        // Cuts at the first '*' and then at the first '(', so "Asthma (mild) *" and "Asthma"
        // compare as equal.
        Value = Value.substr(0, Value.find('*'));
        return trimRight(Value.substr(0, Value.find('(')));
    };
    int row = -1;
    // Three searches in falling order of certainty: the id, then the code in piece 14, then the
    // shortened description. Each runs only while no row has been found, and the code search is
    // skipped when the problem has no code.
    for (size_t i = 0; i < FAllProblems.size() && row < 0; ++i)
        if (trimRight(Piece(FAllProblems[i], '^', 1)) == ien) row = static_cast<int>(i);
    const std::string code = trimRight(Piece(Problem, '^', 3));
    for (size_t i = 0; i < FAllProblems.size() && row < 0 && !code.empty(); ++i)
        if (trimRight(Piece(FAllProblems[i], '^', 14)) == code) row = static_cast<int>(i);
    for (size_t i = 0; i < FAllProblems.size() && row < 0; ++i)
        if (shortText(FirstLine(Piece(FAllProblems[i], '^', 3))) == shortText(text)) row = static_cast<int>(i);
    if (row < 0) return false;
    int line = -1;
    for (size_t i = 0; i < FItemData.size() && line < 0; ++i)
        if (FItemData[i] == row) line = static_cast<int>(i);
    // a problem the filters hide is shown for the question as a first line of its own
    const bool added = line < 0;
    if (added) {
        // FItemData and the list box must get the extra line at the same place, index first, or
        // each line below would show and act on the wrong row. Both are removed again after the
        // question.
        FItemData.insert(FItemData.begin(), row);
        lstProbList->Items()->Insert(0, RowText(static_cast<size_t>(row)));
        line = 0;
    }
    const int top = added ? 0 : lstProbList->TopIndex();
    for (int i = 0; i < lstProbList->Count(); ++i) lstProbList->SetSelected(i, i == line);
    lstProbList->SetItemIndex(line);
    lstProbList->SetTopIndex(line);
    bool stop = false;
    if (Confirm)
        stop = InfoBox(Message, "Confirmation", ui::MB_YESNO | ui::MB_ICONQUESTION) != ui::IDYES;
    else
        InfoBox(Message, "Information", ui::MB_OK | ui::MB_ICONINFORMATION);
    if (added) {
        lstProbList->Items()->Delete(0);
        FItemData.erase(FItemData.begin());
    }
    // scrolled to the duplicate for the question only: left there, the rows above it were out of
    // sight until the view was chosen again
    lstProbList->SetTopIndex(top);
    // a change told of a duplicate stops too
    return Confirm ? stop : true;
}

void TfrmProblems::EditProblem(char Reason) {
    const int line = lstProbList->ItemIndex();
    // One test for three cases: no line or the placeholder chosen, a dialog open, or a record
    // still held in ProbRec. All of them give the same message.
    if (line < 0 || MString(line, 1).empty() || dlgProbs || ProbRec) {
        InfoBox(std::string("Current Add/Edit/Display activity must be completed\r\nbefore another record may be ") +
                    (Reason == 'R' ? "Removed" : "Edited"),
                "Information", ui::MB_OK | ui::MB_ICONINFORMATION);
        return;
    }
    std::string text = FirstLine(MString(line, 3));
    text = Trimmed(text.substr(0, text.find('(')));
    bbCancel->SetEnabled(false);
    bbOtherProb->SetEnabled(false);
    auto* dialog = rtl::Create<TfrmdlgProb>(pnlProbDlg);
    dialog->Reason = Reason;
    // The dialog gets id, name and code. The name is the first line up to the first '(', so
    // "Asthma (mild)" becomes "Asthma".
    dialog->subjProb = MString(line, 1) + "^" + text + "^" + MString(line, 14);
    ShowDialog(dialog, Reason == 'R' ? "Remove Problem" : "Edit Problem");
}

// Takes over the dialog, parents it to the panel and shows it. If Setup fails the dialog is
// deleted here, before dlgProbs is set, so the page never holds a pointer to it. Callers must not
// use the dialog after this call.
void TfrmProblems::ShowDialog(TfrmdlgProb* Dialog, const std::string& Title) {
    FListCaption = lblProbList->Caption();
    Dialog->SetParent(pnlProbDlg);
    Dialog->SetAlign(ui::alClient);
    if (!Dialog->Setup()) {
        delete Dialog;
        bbCancel->SetEnabled(true);
        bbOtherProb->SetEnabled(true);
        return;
    }
    dlgProbs = Dialog;
    lblProbList->SetCaption(Title);
    lstProbList->SetCaption(Title);
    Dialog->OnClosed = [this](bool Filed) { DialogClosed(Filed); };
    pnlProbDlg->SetVisible(true);
    Dialog->Show();
    // The view list and the New button are off while the dialog is open, so neither can load
    // another list or start a second problem under it.
    lstView->SetEnabled(false);
    bbNewProb->SetEnabled(false);
    if (Dialog->rgStatus->CanFocus()) Dialog->rgStatus->SetFocus();
    // and again once what is pending has run: a lexicon window closing still holds the keyboard
    ui::PostMessage(Dialog->Handle(), UM_TAKEFOCUS, 0, 0);
}

void TfrmProblems::DialogClosed(bool Filed) {
    TfrmdlgProb* dialog = dlgProbs;
    // Cleared first, since the reload below and AllowContextChange take a null dlgProbs to mean
    // that no dialog is open. The local pointer is kept for the release.
    dlgProbs = nullptr;
    pnlProbDlg->SetVisible(false);
    pnlPick->SetVisible(false);
    edProbEnt->SetText("");
    lstView->SetEnabled(true);
    bbNewProb->SetEnabled(true);
    bbCancel->SetEnabled(true);
    bbOtherProb->SetEnabled(true);
    lblProbList->SetCaption(FListCaption);
    lstProbList->SetCaption(FListCaption);
    // the dialog is freed once its own handler has returned
    if (dialog) dialog->Release();
    // The list is loaded again only if something was filed; after a cancel the rows are still
    // right. GetRowCount then writes the caption with current numbers.
    if (Filed && PLUser) LoadPatientProblems(PLUser->usViewAct.empty() ? 'A' : PLUser->usViewAct[0], false);
    GetRowCount();
}

// Works through all selected lines, 'I' to inactivate and 'V' to verify. Problems that don't
// qualify are reported by name and skipped, and the rest still go on.
void TfrmProblems::ActInactivateOrVerify(char Reason) {
    if (Reason == 'V' && !(PLUser && PLUser->usVerifyTranscribed)) return;
    const bool removedView = PLUser && PLUser->usViewAct == "R";
    if (removedView) {
        InfoBox(Reason == 'I' ? "Cannot inactivate a problem on the \"Removed Problem List\""
                              : "Cannot verify a problem on the \"Removed Problem List\"",
                "Information", ui::MB_OK | ui::MB_ICONINFORMATION);
        return;
    }
    std::vector<int> lines;
    for (int i = 0; i < lstProbList->Count(); ++i)
        if (lstProbList->Selected(i) && !MString(i, 3).empty()) lines.push_back(i);
    if (lines.empty()) {
        InfoBox("Select a patient problem from the grid on right", "Information", ui::MB_OK | ui::MB_ICONINFORMATION);
        return;
    }
    if (!EncounterPresent()) return;
    // the rows behind the chosen lines, before any update moves the lines
    std::vector<size_t> rows;
    for (int line : lines) rows.push_back(static_cast<size_t>(FItemData[static_cast<size_t>(line)]));
    for (size_t row : rows) {
        const std::string mark = Piece(FAllProblems[row], '^', 2);
        const std::string name = UpperText(Trimmed(FirstLine(Piece(FAllProblems[row], '^', 3))));
        if (Reason == 'I') {
            if (!mark.empty() && mark[0] == 'A')
                UpdateProblem('I', row);
            else
                InfoBox("Problem \"" + name + "\" is already inactive.", "Problem not updated", ui::MB_OK);
        } else if (mark.find('#') != std::string::npos) {
            InfoBox("Problem \"" + name + "\" \r\nreferences an inactive ICD code, and must be updated\r\n"
                    "using the 'Change' option before it can be verified.",
                    "Inactive Code", ui::MB_OK | ui::MB_ICONWARNING);
        } else if (mark.find("(u)") != std::string::npos) {
            UpdateProblem('V', row);
        } else {
            InfoBox("Problem \"" + name + "\" is already verified.", "Problem not updated", ui::MB_OK);
        }
    }
    // UpdateProblem changes only the stored row or its flag, so the list is refilled once at the
    // end. In the active view it is also loaded again after inactivating, because ApplyViewFilters
    // would otherwise make the hidden row visible at its next call.
    RefreshList();
    if (Reason == 'V') {
        mnuActVerify->SetEnabled(false);
        popVerify->SetEnabled(false);
    } else if (PLUser && PLUser->usViewAct == "A") {
        LoadPatientProblems('A', false);
    }
    GetRowCount();
}

// Loads the problem's record, files one change and brings the stored row into line if the reply is
// "1". The record is held in ProbRec, and both early returns as well as the end reset it:
// AddProblem and EditProblem refuse to start while it is set.
void TfrmProblems::UpdateProblem(char Reason, size_t Row) {
    const std::string ien = Piece(FAllProblems[Row], '^', 1);
    rtl::TStringList lines;
    EditLoad(&lines, ien);
    ProbRec = std::make_unique<TProbRec>(&lines);
    ProbRec->fPIFN = ien;
    ProbRec->fRespProv->DHCPtoKeyVal(std::to_string(pProviderID) + "^" + pProviderName);
    rtl::TStringList reply;
    if (Reason == 'I') {
        ProbRec->SetStatus("I");
        ProbRec->SetResDatStr("T");
        ProbRec->SetModDatStr("T");
        ProblemUpdate(&reply, ProbRec->GetAltFilerObject());
    } else {
        const double date = DateOfInterest();
        const std::string sctConcept = ProbRec->fSCTConcept->intern;
        if (!IsActiveICDCode(ProbRec->fDiagnosis->extern_, date)) {
            InfoBox("This problem references an inactive ICD code,\r\nand must be updated using the 'Change' option.",
                    "Inactive ICD code", ui::MB_OK | ui::MB_ICONWARNING);
            ProbRec.reset();
            if (Changes) Changes->SetRefreshCoverPL(true);
            return;
        }
        // A problem without a SNOMED CT concept has nothing to test, so only a recorded concept is
        // checked.
        if (!sctConcept.empty() && !IsActiveSCTCode(sctConcept, date)) {
            InfoBox("This problem references an inactive SNOMED CT code,\r\nand must be updated using the 'Change' "
                    "option.",
                    "Inactive SNOMED CT code", ui::MB_OK | ui::MB_ICONWARNING);
            ProbRec.reset();
            if (Changes) Changes->SetRefreshCoverPL(true);
            return;
        }
        ProbRec->SetCondition("P");
        ProbRec->SetModDatStr("T");
        ProblemVerify(&reply, ien);
    }
    if (reply.Count() == 0) {
        InfoBox("Unable to update record ", "Information", ui::MB_OK | ui::MB_ICONINFORMATION);
    } else if (reply[0] != "1") {
        // only "1" is success: "ERROR..." and "0" are refusals alike
        InfoBox("Unable to update record: \r\n " + (reply.Count() > 1 ? reply[1] : std::string()) + " (" + ien + ")",
                "Information", ui::MB_OK | ui::MB_ICONINFORMATION);
    } else if (Reason == 'I') {
        if (PLUser && PLUser->usViewAct == "A")
            FProblemsVisible[Row] = false;
        else
            SetPiece(FAllProblems[Row], '^', 2, "I" + Piece(FAllProblems[Row], '^', 2).substr(1));
    } else {
        // Keeps the status and priority and drops the mark: "A * (u)" becomes "A * ".
        SetPiece(FAllProblems[Row], '^', 2, Piece(FAllProblems[Row], '^', 2).substr(0, 4));
    }
    if (Changes) Changes->SetRefreshCoverPL(true);
    ProbRec.reset();
}

void TfrmProblems::ActAnnotate() {
    if (PLUser && PLUser->usViewAct == "R") {
        InfoBox("Cannot add a comment to a removed problem", "Information", ui::MB_OK | ui::MB_ICONINFORMATION);
        return;
    }
    const int line = lstProbList->ItemIndex();
    if (line < 0 || MString(line, 1).empty()) {
        InfoBox("Select a problem to annotate from the grid on right", "Information", ui::MB_OK | ui::MB_ICONINFORMATION);
        return;
    }
    if (!EncounterPresent()) return;
    const std::string ien = MString(line, 1);
    rtl::TStringList lines;
    EditLoad(&lines, ien);
    if (lines.Count() == 0) {
        InfoBox("No Data on Host for problem " + ien, "Information", ui::MB_OK | ui::MB_ICONINFORMATION);
        return;
    }
    // A local record is used and not ProbRec, so an annotation doesn't disturb a record that an
    // open dialog may hold.
    TProbRec record(&lines);
    record.fPIFN = ien;
    if (record.CmtIsXHTML()) {
        InfoBox(record.CmtNoEditReason(), "Unable to add new comment", ui::MB_OK | ui::MB_ICONWARNING);
        return;
    }
    const std::string answer = NewComment();
    // The answer must have a positive first piece and a text in the third; otherwise nothing is
    // saved and the list isn't loaded again.
    if (std::atoi(Piece(answer, '^', 1).c_str()) <= 0 || Piece(answer, '^', 3).empty()) return;
    record.AddNewComment(Piece(answer, '^', 3));
    rtl::TStringList reply;
    EditSave(&reply, ien, PLPt ? PLPt->PtQZMC : std::string(), PLUser && PLUser->usPrimeUser ? "1" : "", "",
             record.GetFilerObject(), pProviderID);
    // a refusal is told as the direct update tells it
    if (reply.Count() == 0)
        InfoBox("Unable to update record ", "Information", ui::MB_OK | ui::MB_ICONINFORMATION);
    else if (reply[0] != "1")
        InfoBox("Unable to update record: \r\n " + (reply.Count() > 1 ? reply[1] : std::string()) + " (" + ien + ")",
                "Information", ui::MB_OK | ui::MB_ICONINFORMATION);
    LoadPatientProblems(PLUser && !PLUser->usViewAct.empty() ? PLUser->usViewAct[0] : 'A', true);
}

void TfrmProblems::ActDetails() {
    const int line = lstProbList->ItemIndex();
    // In a multi-select list the line with the focus need not be selected, so both are tested.
    if (line < 0 || !lstProbList->Selected(line)) {
        InfoBox("Select a problem from the grid for Detail Display", "Information", ui::MB_OK | ui::MB_ICONINFORMATION);
        return;
    }
    const std::string ien = Trimmed(MString(line, 1));
    // stoll throws on text that isn't a number, so the digits are checked first; the placeholder's
    // empty id ends here too.
    if (ien.empty() || ien.find_first_not_of("0123456789") != std::string::npos || std::stoll(ien) < 1) return;
    rtl::TStringList text;
    text.Assign(&DetailProblem(std::stoll(ien)));
    ReportBox(&text, Trimmed(FirstLine(MString(line, 3))), true);
}

void TfrmProblems::RequestPrint() {
    TfrmHSplit::RequestPrint();
    if (!PLPt) {
        InfoBox(NoPatient, NoPatientTitle, ui::MB_OK | ui::MB_ICONWARNING);
        return;
    }
    if (frmReports) frmReports->uReportType.clear();
    PrintReports("21", "Problem List");
}

void TfrmProblems::ViewInformationPopup() {
    IChartFrame* frame = ChartFrame();
    for (int i = 0; i < mnuViewInformation->Count(); ++i) {
        ui::TMenuItem* item = mnuViewInformation->Items(i);
        // Runs when the menu opens, so the entries follow the patient's current state. Without a
        // frame all are disabled.
        item->SetEnabled(frame && frame->InformationEnabled(static_cast<int>(item->Tag())));
    }
}

void TfrmProblems::ActRestore() {
    if (!(PLUser && PLUser->usPrimeUser)) return;
    if (PLUser->usViewAct != "R") {
        InfoBox("View the Removed Problems Display, and select a record to restore.", "Information",
                ui::MB_OK | ui::MB_ICONINFORMATION);
        return;
    }
    const int line = lstProbList->ItemIndex();
    if (line < 0 || MString(line, 1).empty() || !lstProbList->Selected(line)) {
        InfoBox("Select a problem to restore from the grid on right", "Information", ui::MB_OK | ui::MB_ICONINFORMATION);
        return;
    }
    if (!EncounterPresent()) return;
    const std::string ien = MString(line, 1);
    rtl::TStringList lines;
    EditLoad(&lines, ien);
    TProbRec record(&lines);
    record.fPIFN = ien;
    // Only a problem whose ICD code is active on the date of interest is restored directly, and
    // the removed view is then loaded again so that it leaves the list. With an inactive code the
    // user may open the edit dialog instead, with reason 'C'.
    if (IsActiveICDCode(record.fDiagnosis->extern_, DateOfInterest())) {
        rtl::TStringList reply;
        ProblemReplace(&reply, ien);
        if (reply.Count() == 0 || reply[0] != "1")
            InfoBox("Unable to restore the problem record: \r\n (" + ien + ")", "Information",
                    ui::MB_OK | ui::MB_ICONINFORMATION);
        else
            LoadPatientProblems('R', false);
    } else if (InfoBox("This problem references an inactive ICD code,\r\nand must be updated using the 'Change' "
                       "option\r\nbefore it can be restored.\r\n\r\nWould you like to edit this problem?",
                       "Unable to restore", ui::MB_YESNO | ui::MB_ICONQUESTION) == ui::IDYES) {
        EditProblem('C');
    }
    GetRowCount();
    if (Changes) Changes->SetRefreshCoverPL(true);
}

}  // namespace zelt
