// The main window's controls as its constructor makes them: the menus, the body with the tabs
// and the page panel, and the patient header with its panels.
#include "frame/fFrame.h"

#include <string>

#include "controls/QBCtrls.h"
#include "accessibility/QZ508AccessibilityManager.h"
#include "foundation/QBFn.h"
#include "foundation/fAbout.h"
#include "consults/fConsults.h"
#include "dcsumm/fDCSumm.h"
#include "documents/fNotes.h"
#include "foundation/uConst.h"
#include "frame/fBroker.h"
#include "frame/fDbgList.h"
#include "frame/fDbgServer.h"
#include "options/fOptions.h"
#include "orders/oPKIEncryption.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Menus.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/StdCtrls.h"
#include "templates/fields/uQZ508ZELTCompatibility.h"

namespace zelt {

using namespace ui;

namespace {

// Creates the main window's fixed controls in code and ties them to the form's handlers.
// BuildMenus makes the menu bar, BuildBody the status bar, tabs and page area, and BuildHeader the
// row of patient panels; three small helpers give items, panels and labels their common settings.
// The form owns the controls made here, so they go when it does. Some menu items get no click
// handler here: BuildLinkAlertAndToolMenus adds those and moves some items, so it has to run after
// BuildMenus. The alert walk in turn relies on the status panels from BuildBody.
constexpr const char* TX_NO_PATIENT = "No patient is selected.";

// Appends to Parent, so the order of the calls is the order on screen. A null Parent leaves the
// item for the caller to place, and a shortcut of 0 means none.
TMenuItem* Item(TComponent* Owner, TMenuItem* Parent, const char* Name, const std::string& Caption,
                TShortCut ShortCut = 0) {
    auto* item = rtl::Create<TMenuItem>(Owner);
    item->SetName(Name);
    item->SetCaption(Caption);
    if (ShortCut) item->SetShortCut(ShortCut);
    if (Parent) Parent->Add(item);
    return item;
}

// Panels made here can be reached with Tab; those that merely hold other controls turn that off
// again after the call.
TPanel* HeaderPanel(TComponent* Owner, TWinControl* Parent, const char* Name, TAlign Align,
                    int Width, const std::string& Hint) {
    auto* panel = rtl::Create<TPanel>(Owner);
    panel->SetName(Name);
    panel->SetParent(Parent);
    panel->SetCaption("");
    panel->SetWidth(Width);
    panel->SetAlign(Align);
    panel->SetHint(Hint);
    // Without hint text the panel shows no hint of its own.
    panel->SetShowHint(!Hint.empty());
    panel->SetTabStop(true);
    // the caption is what a screen reader says; the labels show the text
    panel->SetShowCaption(false);
    return panel;
}

TLabel* HeaderLabel(TComponent* Owner, TWinControl* Parent, const char* Name, int Left, int Top) {
    auto* label = rtl::Create<TLabel>(Owner);
    label->SetName(Name);
    label->SetParent(Parent);
    label->SetCaption("");
    label->SetLeft(Left);
    label->SetTop(Top);
    // Names and locations are data, not captions: with accelerators on, "Ear & Throat" would lose
    // its ampersand and show an underlined character instead.
    label->SetShowAccelChar(false);
    return label;
}

}  // namespace

// Items must be created parent first, since each is attached as it is made. The click handlers
// look up pages and the focused control when they run, so no page has to exist yet.
void TfrmFrame::BuildMenus() {
    mnuFrame = rtl::Create<TMainMenu>(this);
    mnuFrame->SetName("mnuFrame");
    TMenuItem* root = mnuFrame->Items();
    auto line = [this](TMenuItem* Parent) { Item(this, Parent, "", "-"); };

    mnuFile = Item(this, root, "mnuFile", "&File");
    // Group numbers rise from left to right: 1, 2 and 3 for File, Edit and View, 8 and 9 for Tools
    // and Help. The gap from 4 to 7 lets a page's own menus merge in between View and Tools.
    mnuFile->SetGroupIndex(1);
    mnuFileOpen = Item(this, mnuFile, "mnuFileOpen", "Select &New Patient...");
    mnuFileOpen->OnClick = [this](rtl::TObject* Sender) { mnuFileOpenClick(Sender); };
    mnuFileRefresh = Item(this, mnuFile, "mnuFileRefresh", "Refresh Patient &Information");
    mnuFileRefresh->OnClick = [this](rtl::TObject* Sender) { mnuFileRefreshClick(Sender); };
    mnuFileEncounter = Item(this, mnuFile, "mnuFileEncounter", "&Update Provider / Location...");
    mnuFileEncounter->OnClick = [this](rtl::TObject* Sender) { mnuFileEncounterClick(Sender); };
    mnuFileReview = Item(this, mnuFile, "mnuFileReview", "&Review/Sign Changes...");
    mnuFileReview->OnClick = [this](rtl::TObject* Sender) { mnuFileReviewClick(Sender); };
    mnuFileNext = Item(this, mnuFile, "mnuFileNext", "Next Noti&fication");
    // Both notification items start disabled, since no walk is running yet; the walk enables them
    // and StopAlertWalk disables them again.
    mnuFileNext->SetEnabled(false);
    mnuFileNotifRemove = Item(this, mnuFile, "mnuFileNotifRemove", "Remo&ve Current Notification");
    mnuFileNotifRemove->SetEnabled(false);
    line(mnuFile);
    mnuFileResumeContext = Item(this, mnuFile, "mnuFileResumeContext", "Rejoin patient link");
    mnuFileBreakContext = Item(this, mnuFile, "mnuFileBreakContext", "Break patient link");
    line(mnuFile);
    mnuFilePrintSetup = Item(this, mnuFile, "mnuFilePrintSetup", "Print &Setup...");
    mnuFilePrintSetup->OnClick = [this](rtl::TObject* Sender) { mnuFilePrintSetupClick(Sender); };
    mnuFilePrint = Item(this, mnuFile, "mnuFilePrint", "&Print...");
    // The item's Tag holds the ID of the page to print, so it has to be kept in step with the
    // shown page. If PageOfID finds no page, the click does nothing.
    mnuFilePrint->OnClick = [this](rtl::TObject*) {
        if (TfrmPage* page = PageOfID(static_cast<int>(mnuFilePrint->Tag()))) page->RequestPrint();
    };
    mnuFilePrintSelectedItems = Item(this, mnuFile, "mnuFilePrintSelectedItems", "Print Selected Items");
    // the shown page's chooser of documents to print
    mnuFilePrintSelectedItems->OnClick = [this](rtl::TObject*) {
        // Compares the same Tag as Print does. The page pointer is tested too, because the page
        // may not have been created; on pages other than these three the click has no effect.
        if (mnuFilePrint->Tag() == CT_NOTES && frmNotes) frmNotes->LstNotesToPrint();
        if (mnuFilePrint->Tag() == CT_CONSULTS && frmConsults) frmConsults->LstConsultsToPrint();
        if (mnuFilePrint->Tag() == CT_DCSUMM && frmDCSumm) frmDCSumm->LstSummsToPrint();
    };
    line(mnuFile);
    mnuFileExit = Item(this, mnuFile, "mnuFileExit", "E&xit");
    mnuFileExit->OnClick = [this](rtl::TObject* Sender) { mnuFileExitClick(Sender); };

    mnuEdit = Item(this, root, "mnuEdit", "&Edit");
    mnuEdit->SetGroupIndex(2);
    mnuEdit->OnClick = [this](rtl::TObject* Sender) { mnuEditClick(Sender); };
    mnuEditUndo = Item(this, mnuEdit, "mnuEditUndo", "&Undo", scCtrl | 'Z');
    mnuEditRedo = Item(this, mnuEdit, "mnuEditRedo", "Re&do", scCtrl | 'Y');
    line(mnuEdit);
    mnuEditCut = Item(this, mnuEdit, "mnuEditCut", "Cu&t", scCtrl | 'X');
    mnuEditCopy = Item(this, mnuEdit, "mnuEditCopy", "&Copy", scCtrl | 'C');
    mnuEditPaste = Item(this, mnuEdit, "mnuEditPaste", "&Paste", scCtrl | 'V');
    // Builds one handler for each edit command from a pointer to the method. The handler keeps its
    // own copy of that pointer, since it outlives this function.
    auto editAction = [this](void (TCustomEdit::*Action)()) {
        return [this, Action](rtl::TObject*) {
            // The target is found at the moment of the click. Using the menu does not move the
            // focus, so this is still the control the user was typing in; when it is not an edit
            // control, nothing happens.
            auto* edit = Screen ? dynamic_cast<TCustomEdit*>(Screen->ActiveControl()) : nullptr;
            if (edit) (edit->*Action)();
        };
    };
    mnuEditUndo->OnClick = editAction(&TCustomEdit::Undo);
    mnuEditRedo->OnClick = editAction(&TCustomEdit::Redo);
    mnuEditCut->OnClick = editAction(&TCustomEdit::CutToClipboard);
    mnuEditCopy->OnClick = editAction(&TCustomEdit::CopyToClipboard);
    mnuEditPaste->OnClick = editAction(&TCustomEdit::PasteFromClipboard);
    line(mnuEdit);
    mnuEditPref = Item(this, mnuEdit, "mnuEditPref", "P&references");
    mnuPrefFonts = Item(this, mnuEditPref, "mnuPrefFonts", "&Fonts");
    // The loop below and the mnuFontSize array both count on five sizes, so adding one means
    // changing all three places.
    const int sizes[5] = {8, 10, 12, 14, 18};
    for (int i = 0; i < 5; ++i) {
        // Size 8 gives the name "mnuFontSize8" and the caption "8 pt".
        const std::string name = "mnuFontSize" + std::to_string(sizes[i]);
        mnuFontSize[i] = Item(this, mnuPrefFonts, name.c_str(), std::to_string(sizes[i]) + " pt");
        // Radio items with one group index exclude each other, so checking one size clears the
        // mark on the size before it.
        mnuFontSize[i]->SetRadioItem(true);
        mnuFontSize[i]->SetGroupIndex(1);
        // Carries the point size to mnuFontSizeClick, which is shared by all the sizes and has
        // just the sender to tell them apart.
        mnuFontSize[i]->SetTag(sizes[i]);
        mnuFontSize[i]->OnClick = [this](rtl::TObject* Sender) { mnuFontSizeClick(Sender); };
    }

    mnuView = Item(this, root, "mnuView", "&View");
    mnuView->SetGroupIndex(3);  // a page's menus merge by group
    mnuViewChart = Item(this, mnuView, "mnuViewChart", "Chart &Tab");
    // The addresses of the members are passed, not their values, because the items do not exist
    // yet. A single handler serves all the tabs.
    AddChartTabItems(this, mnuViewChart,
                     {&mnuChartCover, &mnuChartProbs, &mnuChartMeds, &mnuChartOrders, &mnuChartNotes,
                      &mnuChartCslts, &mnuChartSurgery, &mnuChartDCSumm, &mnuChartLabs, &mnuChartReports},
                     [this](rtl::TObject* Sender) { mnuChartTabClick(Sender); });
    mnuViewInformation = Item(this, mnuView, "mnuViewInformation", "Info&rmation");
    mnuViewInformation->OnClick = [this](rtl::TObject* Sender) { mnuViewInformationClick(Sender); };
    AddInformationItems(this, mnuViewInformation,
                        {&mnuViewDemo, &mnuViewVisits, &mnuViewPrimaryCare, &mnuViewMyTarvolin, &mnuInsurance,
                         &mnuViewFlags, &mnuViewRemoteData, &mnuViewReminders, &mnuViewPostings},
                        [this](rtl::TObject* Sender) { ViewInfo(Sender); });

    mnuTools = Item(this, root, "mnuTools", "&Tools");
    mnuTools->SetGroupIndex(8);
    // Made first here, but BuildLinkAlertAndToolMenus later takes it out and appends it at the end
    // of the menu.
    mnuToolsDigitalSigning = Item(this, mnuTools, "mnuToolsDigitalSigning", "Digital Signing Setup...");
    mnuToolsDigitalSigning->OnClick = [](rtl::TObject*) { DigitalSigningSetup(); };
    mnuToolsOptions = Item(this, mnuTools, "mnuToolsOptions", "&Options...");
    mnuToolsOptions->OnClick = [](rtl::TObject*) {
        int actionType = 0;
        DialogOptions(actionType);
    };

    mnuHelp = Item(this, root, "mnuHelp", "&Help");
    mnuHelp->SetGroupIndex(9);
    mnuHelpContents = Item(this, mnuHelp, "mnuHelpContents", "&Contents");
    mnuHelpTutor = Item(this, mnuHelp, "mnuHelpTutor", "&Brief Tutorial");
    line(mnuHelp);
    mnuHelpDebugReport = Item(this, mnuHelp, "mnuHelpDebugReport", "Debug Report");
    mnuHelpDebugReport->OnClick = [this](rtl::TObject* Sender) { mnuHelpDebugReportClick(Sender); };
    mnuHelpBroker = Item(this, mnuHelp, "mnuHelpBroker", "Last Broker Call");
    mnuHelpBroker->OnClick = [](rtl::TObject*) { ShowBroker(); };
    mnuHelpLists = Item(this, mnuHelp, "mnuHelpLists", "Show ListBox Data");
    mnuHelpLists->OnClick = [](rtl::TObject*) {
        // The menu leaves the focus alone, so the list box the user was in is still the active
        // control; with anything else in focus a message says so.
        auto* focused = Screen ? dynamic_cast<TListBox*>(Screen->ActiveControl()) : nullptr;
        if (focused) DebugListItems(focused);
        else InfoBox("Focus control is not a listbox", "ListBox Data", MB_OK);
    };
    mnuHelpSymbolTable = Item(this, mnuHelp, "mnuHelpSymbolTable", "Symbol Table");
    mnuHelpSymbolTable->OnClick = [](rtl::TObject*) { DebugShowServer(); };
    mnuHelpShowFocus = Item(this, mnuHelp, "mnuHelpShowFocus", "Show Focus Changes");
    // The item switches its own check mark at each click, so it needs no handler to do that.
    mnuHelpShowFocus->SetAutoCheck(true);
    mnuHelpSep = Item(this, mnuHelp, "mnuHelpSep", "-");
    mnuHelpAbout = Item(this, mnuHelp, "mnuHelpAbout", "&About ZELT");
    mnuHelpAbout->OnClick = [](rtl::TObject*) { ShowAbout(); };
    // Done last, so the window receives a menu bar that is already filled.
    SetMenu(mnuFrame);
}

// Makes the parts around the chart pages. The page area takes whatever room the header, tabs and
// status bar leave.
void TfrmFrame::BuildBody() {
    stsArea = rtl::Create<TStatusBar>(this);
    stsArea->SetName("stsArea");
    stsArea->SetParent(this);
    // The order matters, because other code addresses these panels by index: 1 shows the text of
    // the current alert, and 2 lies beneath the Next button, which takes its position and width
    // from the first three.
    for (int width : {200, 224, 50, 94, 38, 33}) stsArea->Panels()->Add()->SetWidth(width);
    stsArea->Panels()->Items(2)->SetStyle(psOwnerDraw);

    tabPage = rtl::Create<TTabControl>(this);
    tabPage->SetName("tabPage");
    tabPage->SetParent(this);
    tabPage->SetAlign(alBottom);
    // Follows the font, so the tabs stay readable at larger sizes: a font height of 13 gives tabs
    // 20 high.
    tabPage->SetHeight(MainFontHeight() + 7);
    tabPage->OnChange = [this](rtl::TObject* Sender) { tabPageChange(Sender); };
    // Marks that the user pressed the mouse on the tabs, which OnChange alone does not tell. The
    // flag is set here and not cleared here.
    tabPage->OnMouseDown = [](rtl::TObject*, TMouseButton, TShiftState, int, int) {
        TabCtrlClicked = true;
    };
    tabPage->OnMouseUp = [this](rtl::TObject*, TMouseButton, TShiftState, int, int) {
        // Stored as a page ID and not as a tab index, because a page without a tab shifts the
        // index of those after it.
        LastTab = TabToPageID(tabPage->TabIndex());
    };
    // a screen reader hears the tab by its full name
    Register508CompatibilityChanges();
    auto* accTabPage = rtl::Create<TQZ508ComponentAccessibility>(this);
    accTabPage->SetName("accTabPage");
    accTabPage->SetComponent(tabPage);
    // The text is fetched for each query, so the spoken name follows the tab without having to be
    // updated when the tab changes.
    accTabPage->OnCaptionQuery = [](rtl::TObject*, std::string& Text) { Text = GetTabText(); };

    pnlPage = rtl::Create<TPanel>(this);
    pnlPage->SetName("pnlPage");
    pnlPage->SetParent(this);
    pnlPage->SetCaption("");
    pnlPage->SetBevelOuter(bvNone);
    pnlPage->SetAlign(alClient);

    // Fills the page area when shown, and starts hidden; it lies inside pnlPage, so the header and
    // tabs stay visible around it.
    pnlNoPatientSelected = rtl::Create<TPanel>(this);
    pnlNoPatientSelected->SetName("pnlNoPatientSelected");
    pnlNoPatientSelected->SetParent(pnlPage);
    pnlNoPatientSelected->SetAlign(alClient);
    pnlNoPatientSelected->SetCaption(TX_NO_PATIENT);
    pnlNoPatientSelected->SetVisible(false);
}

// Nested panels need their parent made first. The order of creation does not settle the order on
// screen: that is done by the left edges set further down, once the panels of the toolbar all
// exist.
void TfrmFrame::BuildHeader() {
    pnlToolbar = rtl::Create<TPanel>(this);
    pnlToolbar->SetName("pnlToolbar");
    pnlToolbar->SetParent(this);
    pnlToolbar->SetCaption("");
    pnlToolbar->SetBevelOuter(bvNone);
    pnlToolbar->SetAlign(alTop);
    pnlToolbar->SetHeight(42);

    pnlCCOW = HeaderPanel(this, pnlToolbar, "pnlCCOW", alLeft, 24, "");
    // Holds nothing to activate from the keyboard, so Tab passes it by.
    pnlCCOW->SetTabStop(false);
    pnlPatient = HeaderPanel(this, pnlToolbar, "pnlPatient", alLeft, 190,
                             "Click for more patient information.");
    lblPtName = HeaderLabel(this, pnlPatient, "lblPtName", 6, 4);
    lblPtSSN = HeaderLabel(this, pnlPatient, "lblPtSSN", 6, 20);
    lblPtAge = HeaderLabel(this, pnlPatient, "lblPtAge", 110, 20);
    pnlVisit = HeaderPanel(this, pnlToolbar, "pnlVisit", alLeft, 190,
                           "Click to change provider/location.");
    lblPtLocation = HeaderLabel(this, pnlVisit, "lblPtLocation", 6, 4);
    lblPtProvider = HeaderLabel(this, pnlVisit, "lblPtProvider", 6, 20);

    // A holder for two panels: OstrelWeb takes the top, and pnlTAZQ fills the rest.
    pnlRemoteData = HeaderPanel(this, pnlToolbar, "pnlRemoteData", alRight, 70, "");
    pnlOstrelWeb = HeaderPanel(this, pnlRemoteData, "pnlOstrelWeb", alTop, 70, "");
    lblOstrelWeb = HeaderLabel(this, pnlOstrelWeb, "lblOstrelWeb", 4, 2);
    lblOstrelWeb->SetCaption("OstrelWeb");
    lblOstrelWeb->SetHint("Click to open OstrelWeb");
    pnlTAZQ = HeaderPanel(this, pnlRemoteData, "pnlTAZQ", alClient, 70, "");
    lblTAZQ = HeaderLabel(this, pnlTAZQ, "lblTAZQ", 4, 2);
    lblTAZQ->SetCaption("Remote Data");
    // Stacks the combat veteran button above the flag panel. While the button is hidden it takes
    // up no room, and pnlFlag, aligned to the client area, fills the whole height.
    pnlCVnFlag = HeaderPanel(this, pnlToolbar, "pnlCVnFlag", alRight, 40, "");
    pnlCVnFlag->SetTabStop(false);
    btnCombatVet = rtl::Create<TButton>(this);
    btnCombatVet->SetName("btnCombatVet");
    btnCombatVet->SetParent(pnlCVnFlag);
    btnCombatVet->SetAlign(alTop);
    btnCombatVet->SetHint("Click to display combat veteran eligibility details.");
    btnCombatVet->SetVisible(false);
    pnlFlag = HeaderPanel(this, pnlCVnFlag, "pnlFlag", alClient, 40,
                          "Click to display patient record flags.");
    lblFlag = HeaderLabel(this, pnlFlag, "lblFlag", 4, 4);
    lblFlag->SetCaption("Flag");
    txtCmdFlags = rtl::Create<TStaticText>(this);
    txtCmdFlags->SetName("txtCmdFlags");
    txtCmdFlags->SetParent(pnlFlag);
    txtCmdFlags->SetCaption("Flags Button Disabled");
    txtCmdFlags->SetVisible(false);
    paQZA = HeaderPanel(this, pnlToolbar, "paQZA", alRight, 56, "");
    paQZA->SetTabStop(false);
    laQZA2 = rtl::Create<TButton>(this);
    laQZA2->SetName("laQZA2");
    laQZA2->SetParent(paQZA);
    laQZA2->SetAlign(alTop);
    laQZA2->SetHint("Click to display patient insurance data");
    laTKQ = rtl::Create<TButton>(this);
    laTKQ->SetName("laTKQ");
    laTKQ->SetParent(paQZA);
    laTKQ->SetAlign(alTop);
    laTKQ->SetCaption("TKQ");
    laTKQ->SetHint("Click to display TKQ data");
    pnlPostings = HeaderPanel(this, pnlToolbar, "pnlPostings", alRight, 90,
                              "Click to display patient postings.");
    lblPtPostings = HeaderLabel(this, pnlPostings, "lblPtPostings", 6, 4);
    lblPtCWAD = HeaderLabel(this, pnlPostings, "lblPtCWAD", 6, 20);
    pnlReminders = HeaderPanel(this, pnlToolbar, "pnlReminders", alRight, 80, "");
    // This caption is not drawn, because HeaderPanel turned that off; it gives a screen reader a
    // name for the panel.
    pnlReminders->SetCaption("Reminders");
    pnlReminders->SetVisible(false);
    // Comes after pnlReminders has been made, since the call fills that panel.
    BuildRemindersPanel();
    // Takes the width left between the panels on the left and those on the right, so the 100 is a
    // starting value and does not last.
    pnlPrimaryCare = HeaderPanel(this, pnlToolbar, "pnlPrimaryCare", alClient, 100,
                                 "Primary Care Team / Primary Care Provider");
    lblPtCare = HeaderLabel(this, pnlPrimaryCare, "lblPtCare", 6, 4);
    lblPtAttending = HeaderLabel(this, pnlPrimaryCare, "lblPtAttending", 6, 20);
    lblPtMHTC = HeaderLabel(this, pnlPrimaryCare, "lblPtMHTC", 6, 34);

    // Aligned panels keep the order of their left edges: left to right as listed.
    int left = 0;
    // The edges become 0 for pnlCCOW, 1000 for pnlPatient and so on up to 8000 for pnlRemoteData.
    // The step is wider than any panel, so each one is placed to the right of all those before it;
    // alignment then closes the gaps. A new toolbar panel has to be added to this list at its
    // place.
    for (TPanel* panel : {pnlCCOW, pnlPatient, pnlVisit, pnlPrimaryCare, pnlReminders, pnlPostings, paQZA,
                          pnlCVnFlag, pnlRemoteData}) {
        panel->SetLeft(left);
        left += 1000;
    }

    lstTAZQLocations = rtl::Create<TQBListBox>(this);
    lstTAZQLocations->SetName("lstTAZQLocations");
    // The parent is the window and not the toolbar, which is 42 high and would cut the list off.
    lstTAZQLocations->SetParent(this);
    lstTAZQLocations->SetVisible(false);
    // Several locations can be ticked at once, which the highlighted line of a list could not
    // show.
    lstTAZQLocations->SetCheckBoxes(true);
    lstTAZQLocations->Font()->SetColor(clBlue);
    lstTAZQLocations->OnClick = [this](rtl::TObject* Sender) { lstTAZQLocationsClick(Sender); };

    // Clicking a header panel or one of its labels runs its information action.
    auto bind = [this](int Action, std::initializer_list<TControl*> Controls) {
        // Labels take the mouse click themselves and do not pass it to the panel beneath, so each
        // gets the same handler as its panel.
        for (TControl* control : Controls)
            control->OnClick = [this, Action](rtl::TObject* Sender) { PanelClick(Action, Sender); };
    };
    // The numbers are the actions PanelClick tells apart, so they must agree with the ones it
    // expects. Panels left out of these lists get no action here.
    bind(1, {pnlPatient, lblPtName, lblPtSSN, lblPtAge});
    bind(2, {pnlVisit, lblPtLocation, lblPtProvider});
    bind(3, {pnlPrimaryCare, lblPtCare, lblPtAttending, lblPtMHTC});
    bind(9, {pnlPostings, lblPtPostings, lblPtCWAD});
    bind(6, {pnlFlag, lblFlag});
    bind(7, {pnlRemoteData, pnlTAZQ, lblTAZQ});
    bind(4, {laTKQ});
    bind(5, {laQZA2});
    // Shares action 7 with the remote data panel. uUseOstrelWeb is what tells the two apart, so it
    // has to be set before PanelClick and taken back after it; otherwise the next click on Remote
    // Data would count as one on OstrelWeb.
    pnlOstrelWeb->OnClick = lblOstrelWeb->OnClick = [this](rtl::TObject* Sender) {
        uUseOstrelWeb = true;
        pnlOstrelWeb->SetBevelOuter(bvLowered);
        PanelClick(7, Sender);
        uUseOstrelWeb = false;
    };

    // The header panels draw no focus of their own: the one the focus enters shows it with an
    // inner bevel, lowered under a pressed speed button, and loses it when the focus leaves.
    for (TPanel* panel : {pnlPatient, pnlVisit, pnlPrimaryCare, pnlReminders, pnlPostings, pnlRemoteData,
                          pnlOstrelWeb, pnlTAZQ}) {
        panel->OnEnter = [panel](rtl::TObject*) {
            // Looks at the first child only, and after checking that there is one. In pnlPatient
            // that is a label, so the cast gives null and the bevel is raised; a pressed speed
            // button in first place gives the lowered one.
            auto* button = panel->ControlCount() > 0 ? dynamic_cast<TSpeedButton*>(panel->Controls(0)) : nullptr;
            panel->SetBevelInner(button && button->Down() ? bvLowered : bvRaised);
        };
        panel->OnExit = [panel](rtl::TObject*) { panel->SetBevelInner(bvNone); };
    }
    // The flag panel is kept out of the loop above because it has a raised outer edge when not
    // focused. On entry the raised edge moves inside and widens to 3.
    pnlFlag->OnEnter = [this](rtl::TObject*) {
        pnlFlag->SetBevelInner(bvRaised);
        pnlFlag->SetBevelOuter(bvNone);
        pnlFlag->SetBevelWidth(3);
    };
    // Undoes all three settings made on entry, back to a raised outer edge of width 2; one left
    // out would make the panel look focused after the focus had gone.
    pnlFlag->OnExit = [this](rtl::TObject*) {
        pnlFlag->SetBevelWidth(2);
        pnlFlag->SetBevelInner(bvNone);
        pnlFlag->SetBevelOuter(bvRaised);
    };
}

}  // namespace zelt
