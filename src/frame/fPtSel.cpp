// The patient selection dialog and its alert half.
#include "frame/fPtSel.h"

#include <algorithm>
#include <memory>

#include "accessibility/QZ508AccessibilityRouter.h"
#include "broker/QBNet.h"
#include "chart/uPtSelKeys.h"
#include "controls/QBCtrls.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "frame/fAlertForward.h"
#include "frame/fAlertWalk.h"
#include "frame/fDeferDialog.h"
#include "frame/fDupPts.h"
#include "frame/fFrame.h"
#include "frame/fPtSelDemog.h"
#include "frame/fPtSelOptns.h"
#include "orders/fReview.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Messages.h"
#include "platform/ui/StdCtrls.h"
#include "reports/fRptBox.h"
#include "session/rCore.h"
#include "session/rMisc.h"
#include "session/uCore.h"
#include "session/uOrPtf.h"

namespace zelt {

using ui::Place;

// Points at the open dialog. SelectPatient sets it and the destructor clears it.
TfrmPtSel* frmPtSel = nullptr;
// Names the list that MakeRPLPtList built. SetPtListTop fills it, cboPatientNeedData and FormClose
// use it.
std::string RPLJob;
// SetPtListTop raises this when no patient list can be built, and SelectPatient tests it before
// showing the dialog. It is cleared at the start of SelectPatient.
bool RPLProblem = false;

namespace {

constexpr const char* NoPatientText = "A patient has not been selected.";
constexpr const char* NoPatientCaption = "No Patient Selected";
constexpr int CommentWidth = 74;

// Left is 0 for all of them, since AdjustButtonSizes spreads them out. The array there, not the
// order of creation, sets their order on screen.
ui::TButton* AlertButton(TfrmPtSel* Form, const char* Name, const char* Caption) {
    auto* button = Place<ui::TButton>(Form, Form->pnlNotifications, Name, 0, 6, 80, 25);
    button->SetCaption(Caption);
    return button;
}

}  // namespace

// ---- The gauge

TAlertGauge::TAlertGauge(rtl::TComponent* AOwner) : ui::TPanel(AOwner) {
    SetCaption("");
    SetBevelOuter(ui::bvLowered);
    // The bar is a child panel whose width shows the progress. It starts at width 0 and is resized
    // by Fill.
    FBar = rtl::Create<ui::TPanel>(this);
    FBar->SetParent(this);
    FBar->SetCaption("");
    FBar->SetBevelOuter(ui::bvNone);
    FBar->SetColor(ui::clHighlight);
    FBar->SetBounds(1, 1, 0, 10);
}

void TAlertGauge::SetMaxValue(int Value) {
    // At least 1, because Fill divides by it.
    FMax = std::max(1, Value);
    Fill();
}

void TAlertGauge::SetProgress(int Value) {
    // Held between 0 and the maximum, so the bar cannot run out of the gauge. Set the maximum
    // first, since the clamp uses it.
    FProgress = std::clamp(Value, 0, FMax);
    Fill();
}

void TAlertGauge::Fill() {
    // One pixel is left free on each side. In a gauge 300 wide, 3 of 4 gives 298 * 3 / 4 = 223;
    // dividing before multiplying would give 0 until the end.
    const int inner = std::max(0, Width() - 2);
    FBar->SetBounds(1, 1, inner * FProgress / FMax, std::max(0, Height() - 2));
}

// ---- The dialog

TfrmPtSel::TfrmPtSel(rtl::TComponent* AOwner) : TfrmBase508Form(AOwner) {
    SetName("frmPtSel");
    SetCaption("Patient Selection");
    SetBorderIcons(ui::TBorderIcons(ui::biSystemMenu));
    SetPosition(ui::poMainFormCenter);
    SetClientSize(800, 600);

    pnlPtSel = Place<ui::TPanel>(this, this, "pnlPtSel", 0, 0, 800, 330);
    pnlPtSel->SetAlign(ui::alTop);
    pnlPtSel->SetCaption("");
    pnlPtSel->SetBevelOuter(ui::bvNone);
    lblPatient = Place<ui::TLabel>(pnlPtSel, pnlPtSel, "lblPatient", 202, 4, 260, 16);
    lblPatient->SetCaption("Patient");
    cboPatient = Place<TQBComboBox>(this, pnlPtSel, "cboPatient", 202, 22, 300, 300);
    cboPatient->SetStyle(qbcsSimple);
    cboPatient->SetLongList(true);
    cboPatient->SetCaption("Patient");
    cboPatient->SetHint("Enter name or use \"Last 4\" (x1234) format");
    cboPatient->SetShowHint(true);
    // These are the starting pieces and tabs. SetPtListTop replaces them with the layout of the
    // chosen list source.
    cboPatient->SetPieces("2,3");
    cboPatient->SetTabPositions("20,25,30");
    cboPatient->SetLookupPiece(2);
    cboPatient->SetSynonymChars("<>");
    cboPatient->SetUniqueAutoComplete(true);
    cboPatient->OnNeedData = [this](rtl::TObject*, const std::string& StartFrom, int Direction, int InsertAt) {
        cboPatientNeedData(StartFrom, Direction, InsertAt);
    };
    // OnChange acts on a complete last-5 or full SSN alone. Demographics wait for a pause in the
    // keys or a click, so that they are not fetched for each patient passed on the way.
    cboPatient->OnChange = [this](rtl::TObject*) { cboPatientChange(); };
    cboPatient->OnKeyPause = [this](rtl::TObject*) { ShowHighlighted(); };
    cboPatient->OnMouseClick = [this](rtl::TObject*) { ShowHighlighted(); };
    cboPatient->OnDblClick = [this](rtl::TObject*) {
        // A double click on a prompt or separator has no ID and is ignored here, without the
        // message cmdOKClick would show.
        if (!cboPatient->ItemID().empty()) cmdOKClick();
    };
    // OK is the default button just while the patient box has the focus, so that Enter in the
    // alert list processes alerts instead of accepting a patient.
    cboPatient->OnEnter = [this](rtl::TObject*) {
        cmdOK->SetDefault(true);
        if (cboPatient->ItemIndex() >= 0) ShowHighlighted();
    };
    cboPatient->OnExit = [this](rtl::TObject*) { cmdOK->SetDefault(false); };
    cboPatient->OnKeyDown = [this](rtl::TObject*, ui::Word& Key, ui::TShiftState Shift) {
        // Backspace in an empty box drops the selection too, so that a patient picked before does
        // not stay chosen behind empty text.
        if (Key == ui::VK_BACK && cboPatient->Text().empty()) cboPatient->SetItemIndex(-1);
        if ((Key == 'D' || Key == 'd') && (Shift & ui::ssCtrl)) {
            frmPtSelDemog->ToggleMemo();
            // A key set to 0 counts as handled and is not passed on to the box.
            Key = 0;
        }
    };
    cmdOK = Place<ui::TButton>(this, pnlPtSel, "cmdOK", 510, 22, 75, 25);
    cmdOK->SetCaption("OK");
    cmdOK->OnClick = [this](rtl::TObject*) { cmdOKClick(); };
    cmdCancel = Place<ui::TButton>(this, pnlPtSel, "cmdCancel", 591, 22, 75, 25);
    cmdCancel->SetCaption("Cancel");
    cmdCancel->SetCancel(true);
    cmdCancel->OnClick = [this](rtl::TObject*) { cmdCancelClick(); };
    lblPtDemo = Place<ui::TLabel>(pnlPtSel, pnlPtSel, "lblPtDemo", 511, 52, 200, 16);
    lblPtDemo->SetCaption("Patient Demographics");
    cmdSaveList = Place<ui::TButton>(this, pnlPtSel, "cmdSaveList", 4, 298, 190, 25);
    cmdSaveList->SetCaption("Save Patient List Settings");

    // the two embedded forms
    frmPtSelDemog = rtl::Create<TfrmPtSelDemog>(this);
    frmPtSelDemog->SetParent(pnlPtSel);
    // Taken from the neighbours' bounds, so it follows them when they move: 202 + 300 + 9 = 511
    // for the left edge, and 800 - 511 - 2 = 287 for the width.
    const int demogLeft = cboPatient->Left() + cboPatient->Width() + 9;
    const int demogTop = lblPtDemo->Top() + lblPtDemo->Height() + 2;
    frmPtSelDemog->SetBounds(demogLeft, demogTop, pnlPtSel->Width() - demogLeft - 2, 250);
    frmPtSelDemog->SetTabOrder(cmdCancel->TabOrder() + 1);
    frmPtSelDemog->Show();
    // With a screen reader running, the memo is shown from the start and put in front. Otherwise
    // Ctrl+D toggles it.
    if (ScreenReaderSystemActive()) {
        frmPtSelDemog->Memo->SetVisible(true);
        frmPtSelDemog->Memo->BringToFront();
    }
    frmPtSelOptns = rtl::Create<TfrmPtSelOptns>(this);
    frmPtSelOptns->SetParent(pnlPtSel);
    frmPtSelOptns->SetBounds(4, 4, cboPatient->Left() - 8, 290);
    // The options form tells of a changed source through these two callbacks. They hold this
    // dialog, which owns that form, so they do not outlive it.
    frmPtSelOptns->FSetCaptionTop = [this] { SetCaptionTop(); };
    frmPtSelOptns->FSetPtListTop = [this](int64_t IEN) { SetPtListTop(IEN); };
    // the list sources come before the button that saves them, not after it
    frmPtSelOptns->SetTabOrder(cmdSaveList->TabOrder());
    frmPtSelOptns->Show();
    cmdSaveList->OnClick = [this](rtl::TObject* Sender) { frmPtSelOptns->cmdSaveListClick(Sender); };

    sptVert = Place<ui::TSplitter>(this, this, "sptVert", 0, 330, 800, 4);
    sptVert->SetAlign(ui::alTop);
    sptVert->SetHeight(4);
    // It has to lie directly below pnlPtSel, whose height it changes. That height is what
    // SelectPatient keeps as the divider position.
    sptVert->SetTop(pnlPtSel->Height());

    // the alert half
    pnlDivide = Place<ui::TPanel>(this, this, "pnlDivide", 0, 334, 800, 22);
    pnlDivide->SetAlign(ui::alTop);
    pnlDivide->SetCaption("");
    pnlDivide->SetBevelOuter(ui::bvNone);
    lblNotifications = Place<ui::TLabel>(pnlDivide, pnlDivide, "lblNotifications", 4, 4, 120, 16);
    lblNotifications->SetCaption("Notifications");
    ggeInfo = Place<TAlertGauge>(this, pnlDivide, "ggeInfo", 130, 4, 300, 14);
    ggeInfo->SetVisible(false);
    pnlNotifications = Place<ui::TPanel>(this, this, "pnlNotifications", 0, 562, 800, 38);
    pnlNotifications->SetAlign(ui::alBottom);
    pnlNotifications->SetCaption("");
    pnlNotifications->SetBevelOuter(ui::bvNone);
    lstvAlerts = Place<ui::TListView>(this, this, "lstvAlerts", 0, 356, 800, 206);
    lstvAlerts->SetAlign(ui::alClient);
    lstvAlerts->SetViewStyle(ui::vsReport);
    lstvAlerts->SetMultiSelect(true);
    lstvAlerts->SetRowSelect(true);
    lstvAlerts->SetReadOnly(true);
    lstvAlerts->SetHideSelection(false);
    // an item's tip is its forwarding comment
    lstvAlerts->SetShowHint(true);
    // The hint is set anew on each move, and emptied where no item lies under the mouse, so that
    // one alert's comment does not show for another.
    lstvAlerts->OnMouseMove = [this](rtl::TObject*, ui::TShiftState, int X, int Y) {
        ui::TListItem* item = lstvAlerts->GetItemAt(X, Y);
        lstvAlerts->SetHint(item ? RowOf(item).Comment() : std::string());
    };
    for (int i = 0; i < AlertColumnCount; ++i) {
        ui::TListColumn* column = lstvAlerts->Columns()->Add();
        column->SetCaption(AlertColumnCaptions[i]);
        column->SetWidth(AlertColumnDefaultWidths[i]);
    }
    lstvAlerts->OnColumnClick = [this](rtl::TObject*, ui::TListColumn* Column) {
        lstvAlertsColumnClick(Column->Index());
    };
    // With a screen reader the button update is posted to the window and done after the selection
    // event. Until WndProc gets that message, FAlertsNotReady makes the alert commands return at
    // once.
    lstvAlerts->OnSelectItem = [this](rtl::TObject*, ui::TListItem*, bool) {
        if (ScreenReaderSystemActive()) {
            FAlertsNotReady = true;
            ui::PostMessage(Handle(), UM_MISC_PTSEL, 0, 0);
        } else {
            MakeAlertsReady();
        }
    };
    lstvAlerts->OnDblClick = [this](rtl::TObject*) { cmdProcessClick(); };
    lstvAlerts->OnKeyDown = [this](rtl::TObject*, ui::Word& Key, ui::TShiftState Shift) {
        lstvAlertsKeyDown(Key, Shift);
    };

    cmdProcessInfo = AlertButton(this, "cmdProcessInfo", "Process Info");
    cmdProcessAll = AlertButton(this, "cmdProcessAll", "Process All");
    cmdProcess = AlertButton(this, "cmdProcess", "Process");
    cmdForward = AlertButton(this, "cmdForward", "Forward");
    cmdComments = AlertButton(this, "cmdComments", "Show Comments");
    cmdRemove = AlertButton(this, "cmdRemove", "Remove");
    cmdDefer = AlertButton(this, "cmdDefer", "Defer");
    cmdProcessInfo->OnClick = [this](rtl::TObject*) { cmdProcessInfoClick(); };
    cmdProcessAll->OnClick = [this](rtl::TObject*) { cmdProcessAllClick(); };
    cmdProcess->OnClick = [this](rtl::TObject*) { cmdProcessClick(); };
    cmdForward->OnClick = [this](rtl::TObject*) { cmdForwardClick(); };
    cmdComments->OnClick = [this](rtl::TObject*) { cmdCommentsClick(); };
    cmdRemove->OnClick = [this](rtl::TObject*) { cmdRemoveClick(); };
    cmdDefer->OnClick = [this](rtl::TObject*) { cmdDeferClick(); };
    // These tiny labels stand in for disabled buttons. They stay hidden until ShowButts finds a
    // screen reader running and the matching button disabled.
    auto readerText = [this](const char* Name, const char* Caption) {
        auto* text = Place<ui::TStaticText>(this, pnlNotifications, Name, 0, 0, 1, 1);
        text->SetCaption(Caption);
        text->SetVisible(false);
        return text;
    };
    txtCmdProcess = readerText("txtCmdProcess", "Process Button Disabled");
    txtCmdRemove = readerText("txtCmdRemove", "Remove Button Disabled");
    txtCmdForward = readerText("txtCmdForward", "Forward Button Disabled");
    txtCmdComments = readerText("txtCmdComments", "Show Comments Button Disabled");

    popNotifications = rtl::Create<ui::TPopupMenu>(this);
    popNotifications->SetName("popNotifications");
    // The action is copied into the handler, because the menu item lives on after this lambda's
    // arguments are gone.
    auto menuItem = [this](const char* Name, const char* Caption, std::function<void()> Action) {
        auto* item = rtl::Create<ui::TMenuItem>(this);
        item->SetName(Name);
        item->SetCaption(Caption);
        item->OnClick = [Action](rtl::TObject*) { Action(); };
        popNotifications->Items()->Add(item);
        return item;
    };
    mnuProcess = menuItem("mnuProcess", "Process", [this] { cmdProcessClick(); });
    mnuForward = menuItem("mnuForward", "Forward", [this] { cmdForwardClick(); });
    mnuRemove = menuItem("mnuRemove", "Remove", [this] { cmdRemoveClick(); });
    lstvAlerts->SetPopupMenu(popNotifications);
    // the list before its buttons, though the buttons' panel was made first to keep to the bottom
    lstvAlerts->SetTabOrder(pnlNotifications->TabOrder());

    OnClose = [this](rtl::TObject*, ui::TCloseAction& Action) { FormClose(Action); };
    OnResize = [this](rtl::TObject*) { FormResize(); };
    // Sorting waits until the dialog is shown, when SelectPatient has filled the list.
    // SelectPatient removes this handler if the alert half is hidden.
    OnShow = [this](rtl::TObject*) { ApplySort(); };
    // No flags are loaded yet, so the first patient looked at has to fetch them.
    FLastPt.clear();
    ShowButts(false);
    AdjustButtonSizes();
    SetActiveControl(cboPatient);
}

TfrmPtSel::~TfrmPtSel() {
    // The test keeps the pointer of another dialog, should one have been set in the meantime.
    if (frmPtSel == this) frmPtSel = nullptr;
}

void TfrmPtSel::WndProc(ui::TMessage& Message) {
    // The message posted by the alert list's OnSelectItem ends here and is not handed to the base
    // form.
    if (Message.Msg == UM_MISC_PTSEL) {
        MakeAlertsReady();
        return;
    }
    TfrmBase508Form::WndProc(Message);
}

void TfrmPtSel::FormResize() { AdjustButtonSizes(); }

void TfrmPtSel::FormClose(ui::TCloseAction&) {
    // OK, Cancel and processed alerts all leave through Close, so the list made for a restricted
    // user is removed in each of these cases. Without a job name there is nothing to remove.
    if (IsRPL == "1" && !RPLJob.empty()) KillRPLPtList(RPLJob);
}

// ---- The patient list

void TfrmPtSel::AddSeparator() {
    cboPatient->Items()->Add(PromptSeparator);
    // The first piece is empty where a patient line has its DFN, so choosing this line yields no
    // ID.
    cboPatient->Items()->Add("^ ");
}

void TfrmPtSel::SetCaptionTop() {
    lblPatient->SetCaption("Patients");
    // Users limited to reports get the plain caption and no prompt to choose a source.
    if (User && User->IsReportsOnly()) return;
    const int type = frmPtSelOptns->SrcType();
    if (type == TAG_SRC_DFLT) lblPatient->SetCaption("Patients (" + FDfltSrc + ")");
    const std::string word = SourceWord(type);
    // A source without a word needs no second choice, so the list is left for SetPtListTop to
    // fill.
    if (word.empty()) return;
    frmPtSelDemog->ClearIDInfo();
    cboPatient->ClearTop();
    cboPatient->SetText("");
    // The leading caret leaves the ID empty: the prompt can be highlighted but not accepted.
    cboPatient->Items()->Add("^Select a " + word + "...");
    AddSeparator();
    cboPatient->InitLongList("");
}

void TfrmPtSel::SetPtListTop(int64_t IEN) {
    // Read again on each call, because the flag decides below between the normal sources and the
    // user's own list. Empty means it is not set, and no list is built.
    IsRPL = User ? User->IsRPL() : std::string();
    if (IsRPL.empty()) {
        InfoBox("Patient selection list flag not set.", "Incomplete User Information", ui::MB_OK);
        RPLProblem = true;
        return;
    }
    const int type = frmPtSelOptns->SrcType();
    const TPtListLayout layout = PtListLayout(type, FDfltSrc, FDfltSrcType);
    cboPatient->SetPieces(layout.Pieces);
    cboPatient->SetTabPositions(layout.TabPositions);
    std::string firstDt, lastDt, range;
    if (type == TAG_SRC_CLIN) {
        range = frmPtSelOptns->DateRangeID();
        // A clinic list needs a date range. Without one the method leaves before the key is
        // stored, so choosing the same clinic again asks once more.
        if (range.empty()) return;
        // The range holds both ends in one string: "A;B" gives A as the first date and B as the
        // last.
        firstDt = Piece(range, ';', 1);
        lastDt = Piece(range, ';', 2);
    }
    // Source, entry and range together identify the list. If they are unchanged, the lines already
    // there are kept and the host is not asked again.
    const std::string key = TopListKey(type, IEN, range);
    if (key == frmPtSelOptns->FLastTopList) return;
    frmPtSelOptns->FLastTopList = key;
    cboPatient->Items()->BeginUpdate();
    // Ends the update on each way out, including the early return below and an exception. Without
    // it the box would stay frozen.
    struct TResume {
        TQBComboBox* Box;
        ~TResume() { Box->Items()->EndUpdate(); }
    } resume{cboPatient};
    frmPtSelDemog->ClearIDInfo();
    cboPatient->ClearTop();
    cboPatient->SetText("");
    rtl::TStringList top;
    // A restricted user gets none of the sources below. For him the top part stays empty and the
    // patients come page by page from the job made here.
    if (IsRPL != "1") {
        switch (type) {
            case TAG_SRC_DFLT: ListPtByDflt(&top); break;
            case TAG_SRC_PROV: ListPtByProvider(&top, IEN); break;
            case TAG_SRC_TEAM: ListPtByTeam(&top, IEN); break;
            case TAG_SRC_SPEC: ListPtBySpecialty(&top, IEN); break;
            case TAG_SRC_CLIN: ListPtByClinic(&top, IEN, firstDt, lastDt); break;
            case TAG_SRC_WARD: ListPtByWard(&top, IEN); break;
            case TAG_SRC_PCMM: ListPtByTqwzTeam(&top, IEN); break;
            case TAG_SRC_ALL: ListPtTop(&top); break;
            default: break;
        }
    } else {
        RPLJob = MakeRPLPtList(User->RPLList());
        if (RPLJob.empty()) {
            InfoBox("Assignment of valid KM/TX Team List Needed.", "Unable to build Patient List", ui::MB_OK);
            // SelectPatient sees this after setting the default list and gives up before the
            // dialog is shown.
            RPLProblem = true;
            return;
        }
    }
    for (int i = 0; i < top.Count(); ++i) cboPatient->Items()->Add(top[i]);
    if (frmPtSelOptns->cboList->Visible())
        lblPatient->SetCaption("Patients (" + frmPtSelOptns->cboList->Text() + ")");
    // Comes after the caption taken from the source list, so that it wins when all patients are
    // chosen.
    if (type == TAG_SRC_ALL) lblPatient->SetCaption("Patients (All Patients)");
    // The separator marks off the short top list from the long list under it. With no top lines
    // there is nothing to mark off.
    if (cboPatient->Items()->Count() > 0) AddSeparator();
    cboPatient->SetCaption(lblPatient->Caption());
    cboPatient->InitLongList("");
}

void TfrmPtSel::cboPatientNeedData(const std::string& StartFrom, int Direction, int) {
    const int count = cboPatient->Items()->Count();
    // More items than the short top part means that pages of the long list are already loaded.
    // PagingStart needs this, and the last line, to work out where the next page begins.
    const bool longLines = count > cboPatient->ShortCount();
    const std::string last = count > 0 ? cboPatient->Items()->Strings(count - 1) : std::string();
    const std::string start = PagingStart(StartFrom, Direction, longLines, last);
    if (IsRPL != "1") {
        rtl::TStrings& lines = SubSetOfPatients(start, Direction);
        // The lines are copied and marked before they go to the box, so the list returned by
        // reference is left as it was.
        std::vector<std::string> marked;
        for (int i = 0; i < lines.Count(); ++i) marked.push_back(MarkAlias(lines[i]));
        cboPatient->ForDataUse(marked);
    } else {
        // The restricted list is paged from its own job, so patients outside it do not turn up
        // while scrolling.
        cboPatient->ForDataUse(ReadRPLPtList(RPLJob, start, Direction));
    }
}

void TfrmPtSel::cboPatientChange() {
    const std::string typed = cboPatient->Text();
    rtl::TStringList found;
    const bool restricted = IsRPL == "1";
    // A full match such as x1234 is looked up at once. The restricted lookups are used for a
    // restricted user, so that typing an identifier does not get round his list.
    if (IsLast5(typed)) {
        if (restricted) ListPtByRPLLast5(&found, typed);
        else ListPtByLast5(&found, typed);
    } else if (IsFullSSN(typed)) {
        std::string bare;
        // Hyphens are dropped for the lookup: 000-00-0000 is sent as 000000000.
        for (char c : typed)
            if (c != '-') bare += c;
        if (restricted) ListPtByRPLFullSSN(&found, bare);
        else ListPtByFullSSN(&found, bare);
    } else {
        // Other text is left to the box's own search through the long list.
        return;
    }
    frmPtSelDemog->ClearIDInfo();
    // The old top lines go even when nothing was found, so that they are not taken for matches of
    // the typed text.
    cboPatient->ClearTop();
    for (int i = 0; i < found.Count(); ++i) cboPatient->Items()->Add(found[i]);
    if (found.Count() > 0) {
        // A single match is selected and shown at once. With several, the user has to pick.
        if (found.Count() == 1) {
            cboPatient->SetItemIndex(0);
            frmPtSelDemog->ShowDemog(cboPatient->ItemID());
            ShowFlagInfo();
        }
        AddSeparator();
    }
    cboPatient->InitLongList("");
    // Selected again after the long list has been restarted, so that the match is the chosen item
    // in the end.
    if (found.Count() == 1) cboPatient->SetItemIndex(0);
}

void TfrmPtSel::ShowHighlighted() {
    // Prompts and separators have no ID. The details are cleared, so that those of the patient
    // shown before do not stand beside them.
    if (cboPatient->ItemID().empty()) {
        frmPtSelDemog->ClearIDInfo();
        return;
    }
    frmPtSelDemog->ShowDemog(cboPatient->ItemID());
    ShowFlagInfo();
}

void TfrmPtSel::LoadFlags(const std::string& DFN) {
    // kept here: the session's flags change only once the patient is accepted
    FPtFlags.Clear();
    FPtHasFlag = false;
    HasActiveFlg(&FPtFlags, FPtHasFlag, DFN);
    // Remembers whose flags are held. ShowFlagInfo and cmdOKClick load again just when the DFN
    // differs.
    FLastPt = DFN;
}

void TfrmPtSel::ShowFlagInfo() {
    // For a patient marked sensitive no flags are fetched while browsing. cmdOKClick loads them
    // once access has been allowed.
    if (frmPtSelDemog->lblPtSSN->Caption().find("*SENSITIVE*") != std::string::npos) return;
    const std::string id = cboPatient->ItemID();
    if (!id.empty() && id != FLastPt) LoadFlags(id);
}

// Returns false if the user cancels and true to go on. DFN may come back changed, because the user
// can pick another of the similar patients.
bool TfrmPtSel::DupLastSSN(std::string& DFN) {
    rtl::TStringList reply;
    tCallV(&reply, "VX CHK BS5 XREF ARRAY", {DFN});
    // An empty reply, or one that does not begin with a line "1", means there is no choice to
    // offer, and DFN stays as it is.
    if (reply.Count() == 0 || reply[0] != "1") return true;
    PtStrs.Clear();
    for (int i = 1; i < reply.Count(); ++i) {
        const std::string& line = reply[i];
        // Lines starting with 1 are the ones offered. The marker is dropped and the fourth piece
        // formatted as a date: "1^a^b^d^e" becomes "a^b^(date)^e".
        if (Piece(line, '^', 1) != "1") continue;
        PtStrs.Add(Piece(line, '^', 2) + "^" + Piece(line, '^', 3) + "^" +
                   FormatWQDateTimeStr("mmm dd,yyyy", Piece(line, '^', 4)) + "^" + Piece(line, '^', 5));
    }
    auto* dialog = rtl::Create<TfrmDupPts>(this);
    dialog->ShowModal();
    ui::FreeComponent(dialog);
    // The dialog leaves its answer in DupDFN, which is why it can be read after the dialog has
    // been freed.
    if (DupDFN == "Cancel") return false;
    DFN = DupDFN;
    return true;
}

void TfrmPtSel::SeedEncounter(const std::string& DFN) {
    // only the chosen patient's own line tells his appointment
    std::string line;
    // The selected line is tried first, because a patient can appear more than once with different
    // appointments. It is passed over if DupLastSSN switched to another patient; then the first
    // line with the DFN counts, and without one the line stays empty.
    const int selected = cboPatient->ItemIndex();
    if (selected >= 0 && Piece(cboPatient->Items()->Strings(selected), '^', 1) == DFN) {
        line = cboPatient->Items()->Strings(selected);
    } else {
        for (int i = 0; i < cboPatient->Items()->Count(); ++i)
            if (Piece(cboPatient->Items()->Strings(i), '^', 1) == DFN) {
                line = cboPatient->Items()->Strings(i);
                break;
            }
    }
    const int type = frmPtSelOptns->SrcType();
    // 0 unless the list came from a clinic, or if the clinic's ID is not a number.
    const int64_t clinic = type == TAG_SRC_CLIN ? rtl::StrToInt64Def(frmPtSelOptns->cboList->ItemID(), 0) : 0;
    // The host is asked for the kind of default source just when that source is in use and a line
    // was found.
    const char dfltSrc = type == TAG_SRC_DFLT && !line.empty() ? DfltPtListSrc() : '\0';
    const TVisitSeed seed = SeedFromListLine(type, clinic, dfltSrc, FDfltSrc, line);
    if (seed.Found) {
        Encounter->SetLocation(seed.Location);
        Encounter->SetDateTime(seed.DateTime);
    } else {
        // With no appointment to go by, location and time are taken from an inpatient stay.
        SeedEncounterFromInpatientStay();
    }
    if (User->IsProvider()) Encounter->SetProvider(User->RUR());
}

void TfrmPtSel::cmdOKClick() {
    std::string dfn = cboPatient->ItemID();
    if (dfn.empty()) {
        InfoBox(NoPatientText, NoPatientCaption, ui::MB_OK);
        return;
    }
    // Has to come first, since it can change the patient. The access check, the date of death and
    // the flags must all concern the one finally chosen.
    if (!DupLastSSN(dfn)) return;
    int accessStatus = 0;
    if (!AllowAccessToSensitivePatient(dfn, accessStatus)) return;
    if (const double died = DateOfDeath(dfn); died > 0) {
        // No is the default button, so a hasty Enter does not open the chart of a deceased
        // patient.
        if (InfoBox("This patient died " + FormatWQDateTime("mmm dd,yyyy hh:nn", died) + "\r\n" +
                        "Do you wish to continue?",
                    "Deceased Patient", ui::MB_YESNO | ui::MB_DEFBUTTON2) == ui::IDNO)
            return;
    }
    // the flags of the patient now accepted, fetched only after the access check
    if (dfn != FLastPt) LoadFlags(dfn);
    // Nothing of the session is changed before this point. Each return above leaves the earlier
    // patient in place and the dialog open.
    Patient->SetDFN(dfn);
    if (FlagList) FlagList->Assign(&FPtFlags);
    HasFlag = FPtHasFlag;
    Encounter->Clear();
    Changes->Clear();
    // After Clear, which would wipe the location, time and provider set here.
    SeedEncounter(dfn);
    FUserCancelled = false;
    Close();
}

void TfrmPtSel::cmdCancelClick() {
    // SelectPatient hands this flag to its caller once the dialog has closed. The session's
    // patient is not touched.
    FUserCancelled = true;
    Close();
}

// ---- The alert half

TAlertRow TfrmPtSel::RowOf(const ui::TListItem* Item) {
    // A copy of the item's texts, which stays usable when the item is refilled or deleted.
    TAlertRow row;
    row.Caption = Item->Caption();
    for (int i = 0; i < Item->SubItems()->Count(); ++i) row.SubItems.push_back(Item->SubItems()->Strings(i));
    return row;
}

namespace {

void FillItem(ui::TListItem* Item, const TAlertRow& Row) {
    Item->SetCaption(Row.Caption);
    // Sorting refills existing items, so the old columns have to go before the new ones are added.
    Item->SubItems()->Clear();
    for (const std::string& sub : Row.SubItems) Item->SubItems()->Add(sub);
}

}  // namespace

void TfrmPtSel::AlertList() {
    lstvAlerts->Items()->BeginUpdate();
    // Clearing also drops the selection and the order. Callers therefore sort again and bring the
    // buttons up to date.
    lstvAlerts->Items()->Clear();
    rtl::TStringList lines;
    LoadNotifications(&lines);
    std::vector<std::string> raw;
    for (int i = 0; i < lines.Count(); ++i) raw.push_back(lines[i]);
    for (const TAlertRow& row : ParseAlertLines(raw)) FillItem(lstvAlerts->Items()->Add(), row);
    lstvAlerts->Items()->EndUpdate();
    // The widths kept by an earlier dialog in this session, as SelectPatient wrote them. With no
    // main form the text is empty.
    const std::string kept = frmFrame ? frmFrame->EnduringPtSelColumns : std::string();
    const auto widths = AlertColumnWidths(kept);
    for (int i = 0; i < AlertColumnCount; ++i) lstvAlerts->Columns()->Items(i)->SetWidth(widths[i]);
}

void TfrmPtSel::ApplySort() {
    const std::string sort = GetSortMethod();
    std::string method = Piece(sort, '^', 1);
    // Without a saved method the alerts are sorted by date.
    if (method.empty()) method = "D";
    // F stands for ascending. With "D^R" saved and no sort column yet, this is false and the click
    // below keeps it. If the date column is already sorted, the next step makes it true and the
    // click turns it back to false.
    FsortAscending = Piece(sort, '^', 2) == "F";
    const int column = SortColumnOf(method[0]);
    // A letter that belongs to no column leaves the rows in the order they were loaded.
    if (column < 0) return;
    // the click below flips the order when the column is already the sort column
    if (column == FsortCol) FsortAscending = !FsortAscending;
    lstvAlertsColumnClick(column);
}

void TfrmPtSel::lstvAlertsColumnClick(int Column) {
    // A second click on the same column turns the order round. Another column takes over the
    // direction in force.
    if (Column == FsortCol) FsortAscending = !FsortAscending;
    FsortDirection = FsortAscending ? "F" : "R";
    FsortCol = Column;
    struct TEntry {
        TAlertRow Row;
        bool Selected;
    };
    std::vector<TEntry> entries;
    for (int i = 0; i < lstvAlerts->Items()->Count(); ++i) {
        ui::TListItem* item = lstvAlerts->Items()->Item(i);
        // The selection is kept with its row, because the items stay where they are and just their
        // texts move.
        entries.push_back({RowOf(item), item->Selected()});
    }
    const int dateColumn = SortColumnOf('D');
    // The shown date does not sort correctly as text, so it is changed to a sortable form for the
    // comparison and back again before the rows are displayed.
    if (Column == dateColumn)
        for (TEntry& e : entries) e.Row.SetSubItem(3, AlertDateToSortable(e.Row.DateTime()));
    // Stable, so rows that compare equal keep their present order, and an earlier sort by another
    // column still shows within them.
    std::stable_sort(entries.begin(), entries.end(), [&](const TEntry& A, const TEntry& B) {
        return CompareAlertRows(A.Row, B.Row, Column, FsortAscending) < 0;
    });
    if (Column == dateColumn)
        for (TEntry& e : entries) e.Row.SetSubItem(3, AlertDateFromSortable(e.Row.DateTime()));
    lstvAlerts->Items()->BeginUpdate();
    for (size_t i = 0; i < entries.size(); ++i) {
        ui::TListItem* item = lstvAlerts->Items()->Item(static_cast<int>(i));
        FillItem(item, entries[i].Row);
        // Set for unselected rows as well, since the item may have been selected for the row it
        // held before.
        item->SetSelected(entries[i].Selected);
    }
    lstvAlerts->Items()->EndUpdate();
    // Saved at once, so that ApplySort finds the same column and direction next time.
    SetSortMethod(std::string(1, SortLetterOf(Column)), FsortDirection);
}

void TfrmPtSel::lstvAlertsKeyDown(ui::Word& Key, ui::TShiftState Shift) {
    // Keys are ignored while the buttons are not yet up to date, or when another control has the
    // focus.
    if (FAlertsNotReady || !lstvAlerts->Focused()) return;
    if (Key == ui::VK_RETURN) {
        cmdProcessClick();
        Key = 0;
        return;
    }
    if (Shift & ui::ssCtrl) {
        // Ctrl with a column's letter sorts by it. The limit matters because the cast keeps just
        // the low byte: key code 0x144 would otherwise pass for D, 0x44.
        const int column = Key < 128 ? SortColumnOf(static_cast<char>(Key)) : -1;
        if (column >= 0) {
            lstvAlertsColumnClick(column);
            Key = 0;
        }
    }
}

void TfrmPtSel::MakeAlertsReady() {
    // The buttons are set before the flag is cleared, so commands are let through when their
    // states match the selection.
    ShowButts(lstvAlerts->SelCount() > 0);
    FAlertsNotReady = false;
}

void TfrmPtSel::ShowButts(bool Enabled) {
    const int selected = lstvAlerts->SelCount();
    cmdProcess->SetEnabled(Enabled);
    mnuProcess->SetEnabled(Enabled);
    cmdForward->SetEnabled(Enabled);
    mnuForward->SetEnabled(Enabled);
    cmdRemove->SetEnabled(Enabled);
    mnuRemove->SetEnabled(Enabled);
    bool comment = false;
    // Comments can be shown for one alert at a time, and just if it has any. Defer also needs
    // exactly one.
    if (Enabled && selected == 1) comment = !RowOf(lstvAlerts->Selected()).Comment().empty();
    cmdComments->SetEnabled(comment);
    cmdDefer->SetEnabled(Enabled && selected == 1);
    // Read after the buttons have been set, because each text depends on the final state of its
    // button.
    const bool reader = ScreenReaderSystemActive();
    txtCmdProcess->SetVisible(reader && !cmdProcess->Enabled());
    txtCmdRemove->SetVisible(reader && !cmdRemove->Enabled());
    txtCmdForward->SetVisible(reader && !cmdForward->Enabled());
    txtCmdComments->SetVisible(reader && !cmdComments->Enabled());
}

void TfrmPtSel::AfterAlertChange() {
    // Switches buttons off but not on. With a selection left, they are kept as they are.
    if (lstvAlerts->Items()->Count() == 0 || lstvAlerts->SelCount() == 0) ShowButts(false);
}

void TfrmPtSel::cmdProcessClick() {
    if (FAlertsNotReady) return;
    // The selected items are collected first. Their pointers stay good through the loop, as the
    // list is not reloaded until after it.
    std::vector<ui::TListItem*> chosen;
    int infoCount = 0;
    for (int i = 0; i < lstvAlerts->Items()->Count(); ++i) {
        ui::TListItem* item = lstvAlerts->Items()->Item(i);
        if (!item->Selected()) continue;
        chosen.push_back(item);
        if (item->Caption() == "I") ++infoCount;
    }
    // The gauge counts information alerts alone and stays hidden when there are none.
    if (infoCount > 0) {
        ggeInfo->SetMaxValue(infoCount);
        ggeInfo->SetProgress(0);
        ggeInfo->SetVisible(true);
    }
    bool queued = false;
    for (ui::TListItem* item : chosen) {
        const TAlertRow row = RowOf(item);
        switch (AlertKind(row)) {
            case TAlertKind::Info:
                ggeInfo->SetProgress(ggeInfo->Progress() + 1);
                // gone from this user's list only: the other recipients keep theirs
                DeleteAlertForUser(row.XQAID());
                break;
            case TAlertKind::Order:
                // Orders and documents are not handled here. They are queued in Notifications with
                // their patient and worked off after the dialog has closed.
                Notifications->Add(OrderAlertDFN(row.XQAID()), OrderAlertFollowUp(row.XQAID()), row.RecordID(),
                                   row.DateTime());
                queued = true;
                break;
            case TAlertKind::DocumentError:
                InfoBox(row.Title() + "\r\n\r\n" +
                            "The ZELT GUI cannot yet process this type of alert.  Please use Rostline.",
                        "Unable to Process Alert", ui::MB_OK);
                break;
            case TAlertKind::Document: {
                // The reply carries the patient in piece 2 and the document data in piece 3. With
                // "x^25^310;A" the entry is for patient 25, with 310 as its number and "^^310;A"
                // added to the record ID.
                const std::string info = GetDNXAlertInfo(row.XQAID());
                const std::string dfn = Piece(info, '^', 2);
                if (!dfn.empty()) {
                    const std::string data = Piece(info, '^', 3);
                    Notifications->Add(dfn, ExtractInteger(Piece(data, ';', 1)), row.RecordID() + "^^" + data);
                    queued = true;
                } else {
                    // An alert without a patient cannot be opened, so it is taken off the user's
                    // list.
                    DeleteAlertForUser(row.XQAID());
                }
                break;
            }
            case TAlertKind::Other:
                InfoBox("This alert cannot be processed by the ZELT GUI.", row.Title(), ui::MB_OK);
                break;
        }
    }
    // One queued alert is enough to close. This does not count as cancelling, and the list needs
    // no reload, as it goes away with the dialog.
    if (queued) {
        FUserCancelled = false;
        Close();
        return;
    }
    ggeInfo->SetVisible(false);
    // Nothing was queued, so the dialog stays open and reads the list again to drop the alerts
    // just deleted. The sort column is reset because the fresh rows are unsorted.
    AlertList();
    FsortCol = -1;
    ApplySort();
    AfterAlertChange();
}

void TfrmPtSel::cmdProcessInfoClick() {
    if (FAlertsNotReady || lstvAlerts->Items()->Count() == 0) return;
    if (InfoBox("You are about to process all your INFORMATION alerts.\r\n"
                "These alerts will not be presented to you for individual\r\n"
                "review and they will be permanently removed from your\r\n"
                "alert list.  Do you wish to continue?",
                "Warning", ui::MB_YESNO | ui::MB_ICONWARNING) != ui::IDYES)
        return;
    // Alerts the user had marked before must not be processed along with the information alerts he
    // was asked about.
    lstvAlerts->ClearSelection();
    for (int i = 0; i < lstvAlerts->Items()->Count(); ++i) {
        ui::TListItem* item = lstvAlerts->Items()->Item(i);
        if (item->Caption() == "I") item->SetSelected(true);
    }
    cmdProcessClick();
    ShowButts(false);
}

void TfrmPtSel::cmdProcessAllClick() {
    if (FAlertsNotReady) return;
    bool anyInfo = false;
    for (int i = 0; i < lstvAlerts->Items()->Count(); ++i)
        if (lstvAlerts->Items()->Item(i)->Caption() == "I") anyInfo = true;
    // the information alerts go for good: the user is warned as Process Info warns him
    if (anyInfo &&
        InfoBox("You are about to process all your INFORMATION alerts.\r\n"
                "These alerts will not be presented to you for individual\r\n"
                "review and they will be permanently removed from your\r\n"
                "alert list.  Do you wish to continue?",
                "Warning", ui::MB_YESNO | ui::MB_ICONWARNING) != ui::IDYES)
        return;
    lstvAlerts->SelectAll();
    cmdProcessClick();
    ShowButts(false);
}

void TfrmPtSel::cmdRemoveClick() {
    if (FAlertsNotReady) return;
    // Rows are copied first, so that the deletions do not depend on the list items.
    std::vector<TAlertRow> chosen;
    for (int i = 0; i < lstvAlerts->Items()->Count(); ++i)
        if (lstvAlerts->Items()->Item(i)->Selected()) chosen.push_back(RowOf(lstvAlerts->Items()->Item(i)));
    for (const TAlertRow& row : chosen) {
        // The Remove button is enabled for any selection, so each alert is tested here. One that
        // must stay brings a message, and the others are still removed.
        if (!row.Removable()) InfoBox("This alert cannot be removed.", row.Title(), ui::MB_OK);
        else DeleteAlertForUser(row.XQAID());
    }
    AlertList();
    FsortCol = -1;
    ApplySort();
    AfterAlertChange();
}

void TfrmPtSel::cmdForwardClick() {
    if (FAlertsNotReady) return;
    for (int i = 0; i < lstvAlerts->Items()->Count(); ++i) {
        ui::TListItem* item = lstvAlerts->Items()->Item(i);
        if (!item->Selected()) continue;
        const TAlertRow row = RowOf(item);
        // Takes the alert out of the selection when its turn ends, even if forwarding throws. By
        // the end none is selected and the buttons go off.
        rtl::TScopeExit restore([&] { item->SetSelected(false); });
        ForwardAlertTo(row.XQAID() + "^" + row.Title());
    }
    if (lstvAlerts->SelCount() == 0) ShowButts(false);
}

void TfrmPtSel::cmdCommentsClick() {
    if (FAlertsNotReady || lstvAlerts->SelCount() != 1) return;
    const TAlertRow row = RowOf(lstvAlerts->Selected());
    rtl::TStringList text;
    for (const std::string& line : AlertCommentLines(row)) text.Add(line);
    ReportBox(&text, "Forwarded by: " + row.ForwardedBy(), true);
    // Back to the list after the report box, so that the keyboard goes on working there.
    if (lstvAlerts->CanFocus()) lstvAlerts->SetFocus();
}

void TfrmPtSel::cmdDeferClick() {
    if (FAlertsNotReady || lstvAlerts->SelCount() != 1) return;
    ui::TListItem* item = lstvAlerts->Selected();
    const TAlertRow row = RowOf(item);
    auto* dialog = rtl::Create<TfrmDeferDialog>(this);
    dialog->SetTitle("Defer Patient Notification");
    std::string description;
    // Up to six columns describe the alert, one to a line. A row with fewer columns gives a
    // shorter text.
    for (int i = 0; i < 6 && i < static_cast<int>(row.SubItems.size()); ++i) {
        if (i > 0) description += "\r\n";
        description += row.SubItems[i];
    }
    dialog->SetDescription(description);
    const bool ok = dialog->Execute();
    // Read before the dialog is freed.
    const std::string until = dialog->DeferUntilWQ();
    ui::FreeComponent(dialog);
    if (!ok) return;
    const std::string reply = sCallV("QBB3UTL DEFER", {User->RUR(), row.XQAID(), until});
    // Any reply but "1" is a failure. The text after the caret is shown, so "0^Busy" appears as
    // Busy; a reply without a caret is shown whole.
    if (reply == "1") {
        InfoBox("Notification successfully deferred.", "Defer Patient Notification", ui::MB_OK | ui::MB_ICONINFORMATION);
        // The one deferred item is taken out without reading the list again, so order and widths
        // stay. The item must not be used after this.
        item->Delete();
        AfterAlertChange();
    } else {
        const size_t caret = reply.find('^');
        InfoBox(caret == std::string::npos ? reply : reply.substr(caret + 1), "Defer Patient Notification",
                ui::MB_OK | ui::MB_ICONERROR);
    }
}

void TfrmPtSel::AdjustButtonSizes() {
    ui::TButton* buttons[] = {cmdProcessInfo, cmdProcessAll, cmdProcess, cmdForward, cmdComments, cmdRemove, cmdDefer};
    // The main form's font is used when there is one, so that the captions fit at the size the
    // user has chosen.
    const ui::TFont* font = frmFrame ? frmFrame->Font() : Font();
    bool widened = false;
    for (ui::TButton* button : buttons) {
        const int width = TextWidthByFont(font, button->Caption()) + 10;
        const int height = TextHeightByFont(font, button->Caption()) + 5;
        // Buttons grow to fit their captions but do not shrink again.
        if (button->Width() < width) {
            button->SetWidth(width);
            widened = true;
        }
        if (button->Height() < height) button->SetHeight(height);
    }
    // Positions depend on the widths alone, so they are set on the first call and after a button
    // has become wider.
    if (!widened && FNotificationBtnsAdjusted) return;
    FNotificationBtnsAdjusted = true;
    // Seven buttons 80 wide would stand at 4, 94, 184, 274 and 364, then, after the wider gap, at
    // 484 and 574.
    int left = 4;
    for (ui::TButton* button : buttons) {
        if (button == cmdRemove) left += 30;   // 40 before Remove, 10 before the others
        button->SetLeft(left);
        left += button->Width() + 10;
    }
}

// ---- Entry points

void SelectPatient(bool ShowNotif, int FontSize, bool& UserCancelled) {
    RPLProblem = false;
    auto* dialog = rtl::Create<TfrmPtSel>(ui::Application);
    frmPtSel = dialog;
    // Frees the dialog on each way out. Its layout is kept just when it was shown, as an unshown
    // one holds no choice of the user.
    struct TRelease {
        TfrmPtSel* Dialog;
        bool Shown = false;
        ~TRelease() {
            if (!Shown) {
                ui::FreeComponent(Dialog);
                return;
            }
            // what the session keeps of the dialog: its size, the divider and the columns
            try {
                SaveUserBounds(Dialog);
            } catch (...) {
            }
            if (frmFrame) {
                frmFrame->EnduringPtSelSplitterPos = Dialog->pnlPtSel->Height();
                std::string widths;
                for (int i = 0; i < AlertColumnCount; ++i) {
                    if (i > 0) widths += ",";
                    // Joined with commas, the form in which AlertList reads them back for the next
                    // dialog.
                    widths += std::to_string(Dialog->lstvAlerts->Columns()->Items(i)->Width());
                }
                frmFrame->EnduringPtSelColumns = widths;
            }
            ui::FreeComponent(Dialog);
        }
    } release{dialog};

    SetFormPosition(dialog);
    (void)FontSize;
    ResizeFormToFont(dialog);
    if (ShowNotif) {
        dialog->pnlPtSel->SetBevelOuter(ui::bvRaised);
    } else {
        dialog->sptVert->SetVisible(false);
        dialog->pnlDivide->SetVisible(false);
        dialog->lstvAlerts->SetVisible(false);
        dialog->pnlNotifications->SetVisible(false);
        // With the alert half hidden, the form shrinks to the patient panel.
        dialog->SetClientHeight(dialog->pnlPtSel->Height());
    }
    ui::TRect bounds = dialog->BoundsRect();
    // Checked after the font has changed the size, since a form that grew may reach past the
    // screen edge.
    ForceInsideWorkArea(bounds);
    dialog->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
    // The position from this session comes first. 0 means there is none, and then the user's saved
    // one is looked up. If that is missing too, the panel keeps its height.
    int splitter = frmFrame ? frmFrame->EnduringPtSelSplitterPos : 0;
    if (splitter == 0) {
        int top = 0, width = 0, height = 0;
        SetUserBounds2("frmPtSel.sptVert", splitter, top, width, height);
    }
    if (splitter > 0) dialog->pnlPtSel->SetHeight(splitter);
    // Called again because the font and the size may have changed since the constructor.
    dialog->AdjustButtonSizes();

    const std::string dflt = DfltPtList();
    FDfltSrcType = Piece(dflt, '^', 2);
    FDfltSrc = Piece(dflt, '^', 1);
    IsRPL = User ? User->IsRPL() : std::string();
    // A restricted user gets no default source, because his patients come from his own list.
    if (IsRPL == "1") FDfltSrc.clear();
    // Setting the default can call back into SetPtListTop, which raises RPLProblem if no list can
    // be built. The test has to follow directly.
    dialog->frmPtSelOptns->SetDefaultPtList(FDfltSrc);
    if (RPLProblem) return;
    // Queued alerts are discarded only now, so a dialog that fails to open leaves them alone.
    if (Notifications) Notifications->Clear();
    if (ShowNotif) {
        // No column counts as sorted yet. The list is filled here and sorted by OnShow.
        dialog->SetSortCol(-1);
        dialog->AlertList();
    }
    dialog->frmPtSelDemog->ClearIDInfo();
    if (IsRPL == "1") {
        dialog->frmPtSelOptns->SetVisible(false);
        dialog->cmdSaveList->SetVisible(false);
    }
    // There are no alerts to sort when that half is hidden.
    if (!ShowNotif) dialog->OnShow = nullptr;
    dialog->SetUserCancelled(false);
    // Set before ShowModal, so that the layout is kept even if the dialog ends with an exception.
    release.Shown = true;
    dialog->ShowModal();
    // Read here because the guard frees the dialog on return.
    UserCancelled = dialog->UserCancelled();
}

void RegisterPatientSelection() {
    // The rest of the program opens the dialog through this hook. UserCancelled is passed by
    // reference, so the answer reaches the caller.
    SetSelectPatient([](bool ShowNotif, int FontSize, bool& UserCancelled) {
        SelectPatient(ShowNotif, FontSize, UserCancelled);
    });
    // and the review of the session's unsigned work before the patient changes or the chart closes;
    // with nobody at the screen (windows answered unattended) it runs as after a timeout, so that
    // closing is not refused by a review nobody can answer
    SetReviewChanges([](bool TimedOut, bool IsEvtChange) {
        const bool nobody = static_cast<bool>(ui::UnattendedHandlers().Modal);
        return TfrmReview::ReviewChanges(TimedOut || nobody, IsEvtChange);
    });
    // the alert walk's Forward opens the same dialog as the alert list's
    SetAlertForwarder([](const std::string& Item) { ForwardAlertTo(Item); });
}

}  // namespace zelt
