// The "Options" dialog of the Tools menu.
#include "options/fOptions.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "accessibility/QZ508AccessibilityRouter.h"
#include "chart/fPage.h"
#include "controls/QBCtrlsCaption.h"
#include "documents/copypaste/CopyMonitor.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "graphs/fGraphProfiles.h"
#include "graphs/fGraphSettings.h"
#include "options/fOptionsCombinations.h"
#include "options/fOptionsDays.h"
#include "options/fOptionsLists.h"
#include "options/fOptionsNotes.h"
#include "options/fOptionsOther.h"
#include "options/fOptionsPatientSelection.h"
#include "options/fOptionsReminders.h"
#include "options/fOptionsReportsCustom.h"
#include "options/fOptionsReportsDefault.h"
#include "options/fOptionsSurrogate.h"
#include "options/fOptionsTeams.h"
#include "options/fOptionsTitles.h"
#include "options/rOptions.h"
#include "options/uOptions.h"
#include "orders/UBACore.h"
#include "orders/fBAOptionsDiagnoses.h"
#include "platform/ui/CheckLst.h"
#include "platform/ui/ColorBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ListView.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/StdCtrls.h"
#include "session/uCore.h"

namespace zelt {

using ui::Place;

namespace {

// The highlight colour box tells the dialog of each change of its font.
class THighlightColorBox : public ui::TColorBox {
public:
    using ui::TColorBox::TColorBox;
    // Empty until CreatePages sets it, so a font change before that passes without a call.
    std::function<void()> FontChangedHook;

protected:
    void FontChanged() override {
        ui::TColorBox::FontChanged();
        if (FontChangedHook) FontChangedHook();
    }
};

constexpr const char* ListCaption = "You can turn on or off these notifications except those that are mandatory.";
// Compared with the comment column, letter for letter, to find the rules a user may not turn off.
constexpr const char* Mandatory = "Mandatory";
// These numbers are the row indexes of cbCopyPaste. The order of the items added there, the style
// table of its draw handler and the order of the flags in the saved string all follow them, so a
// change here has to be made in those places too.
enum { cpBold, cpItalics, cpUnderline, cpHighlight };

// A description: read-only text that takes no focus, so Tab goes from button to button.
ui::TLabel* Describe(TfrmOptions* Form, ui::TWinControl* Parent, const char* Name, int Left, int Top, int Width,
                     int Height, std::initializer_list<const char*> Lines) {
    auto* label = Place<ui::TLabel>(Form, Parent, Name, Left, Top, Width, Height);
    label->SetAutoSize(false);
    label->SetWordWrap(true);
    std::string text;
    // The line break goes in front of a line once there is text, so an empty entry between two
    // others leaves a blank line: "a", "" and "b" give "a", an empty line and "b".
    for (const char* line : Lines) text += std::string(text.empty() ? "" : "\n") + line;
    label->SetCaption(text);
    return label;
}

ui::TLabel* Heading(TfrmOptions* Form, ui::TWinControl* Parent, const char* Name, int Left, int Top,
                    const char* Caption) {
    auto* label = Place<ui::TLabel>(Form, Parent, Name, Left, Top, 300, 16);
    label->SetCaption(Caption);
    label->Font()->SetStyle(ui::fsBold);
    return label;
}

ui::TButton* Button(TfrmOptions* Form, ui::TWinControl* Parent, const char* Name, int Left, int Top, int Width,
                    const char* Caption, bool Enabled = true) {
    auto* button = Place<ui::TButton>(Form, Parent, Name, Left, Top, Width, 25);
    button->SetCaption(Caption);
    // the dialogs of later issues keep their place on the page until they are built
    button->SetEnabled(Enabled);
    return button;
}

ui::TTabSheet* Sheet(TfrmOptions* Form, ui::TPageControl* Pages, const char* Name, const char* Caption) {
    auto* sheet = rtl::Create<ui::TTabSheet>(Form);
    sheet->SetName(Name);
    sheet->SetPageControl(Pages);
    sheet->SetCaption(Caption);
    // the page's own background, whatever the dialog's colour
    sheet->SetColor(ui::clBtnFace);
    return sheet;
}

TCaptionListView* RuleList(TfrmOptions* Form, ui::TWinControl* Parent, const char* Name, int Top, int Height,
                           const char* FirstColumn) {
    auto* list = Place<TCaptionListView>(Form, Parent, Name, 8, Top, 438, Height);
    list->SetViewStyle(ui::vsReport);
    list->SetCheckboxes(true);
    list->SetRowSelect(true);
    list->SetReadOnly(true);
    list->SetCaption(ListCaption);
    // The first column shows the item's caption and the other two its subitems 0 and 1, in the
    // order FillList adds them. The sort in OnCompare and the helpers WordOf and CommentOf count
    // on that order.
    const std::pair<const char*, int> columns[] = {{FirstColumn, 200}, {"On/Off", 50}, {"Comment", 130}};
    for (const auto& [caption, width] : columns) {
        ui::TListColumn* column = list->Columns()->Add();
        column->SetCaption(caption);
        column->SetWidth(width);
    }
    return list;
}

}  // namespace

TfrmOptions::TfrmOptions(rtl::TComponent* AOwner) : TfrmAutoSz(AOwner) {
    SetName("frmOptions");
    SetCaption("Options");
    SetBorderStyle(ui::bsDialog);
    SetPosition(ui::poScreenCenter);
    SetClientSize(470, 440);
    // The pages come first because the loading steps below write straight into their controls, and
    // the handlers they can set off read btnApply and cbCopyPaste.
    CreatePages();
    // creating: the lists, the bulletin and erase right, the surrogate, the copy/paste marks
    LoadNotifications();
    LoadOrderChecks();
    // Filling the controls can run their change handlers, which mark groups as changed. The flags
    // are therefore cleared after the notifications and order checks are loaded, so that a freshly
    // opened dialog has nothing of these groups to save.
    FdirtyNotifications = FdirtyOrderChecks = FdirtyOtherStuff = false;
    LoadCopyPaste();
    CheckApply();
    // Holds the spoken hint back until the page control first gets the focus, and drops it
    // altogether when no screen reader is running.
    FGiveMultiTabMessage = ScreenReaderSystemActive();
}

TfrmOptions::~TfrmOptions() = default;

// Builds every page and button and connects the handlers, without asking the server for the lists'
// contents. Buttons that open another dialog share one pattern: work out a position from this
// form's corner, then pass it on with the main font size. The action value the called dialog gets
// is local and is not looked at afterwards.
void TfrmOptions::CreatePages() {
    pagOptions = Place<ui::TPageControl>(this, this, "pagOptions", 8, 8, 454, 392);
    pagOptions->SetOwnerDraw(true);
    pagOptions->OnDrawTab = [this](ui::TCustomTabControl*, int TabIndex, const ui::TRect& Rect, bool Active) {
        pagOptionsDrawTab(TabIndex, Rect, Active);
    };
    pagOptions->OnEnter = [this](rtl::TObject*) {
        if (!FGiveMultiTabMessage) return;
        // Cleared before speaking, so the hint is given once for each opened dialog and not on
        // every return to the tabs.
        FGiveMultiTabMessage = false;
        GetScreenReader()->Speak("Multi Tab Form");
    };
    tsCoverSheet = Sheet(this, pagOptions, "tsCoverSheet", "General");
    Heading(this, tsCoverSheet, "lblCoverDays", 8, 8, "Date Range defaults");
    Describe(this, tsCoverSheet, "memCoverDays", 8, 26, 284, 36,
             {"Change the default date ranges for displaying patient", "information on your cover sheet."});
    btnCoverDays = Button(this, tsCoverSheet, "btnCoverDays", 300, 30, 140, "&Date Range Defaults...");
    Heading(this, tsCoverSheet, "lblCoverReminders", 8, 80, "Clinical Reminders");
    Describe(this, tsCoverSheet, "memCoverReminders", 8, 98, 284, 36,
             {"Configure and arrange which clinical reminders are", "displayed on your cover sheet."});
    btnCoverReminders = Button(this, tsCoverSheet, "btnCoverReminders", 300, 102, 140, "&Clinical Reminders...");
    Heading(this, tsCoverSheet, "lblOtherParameters", 8, 152, "Other Parameters");
    Describe(this, tsCoverSheet, "memOtherParameters", 8, 170, 284, 80,
             {"Configure chart tab setting.", "", "Change display date range on Meds tab.", "",
              "Change Encounter Appointments date range."});
    btnOtherParameters = Button(this, tsCoverSheet, "btnOtherParameters", 300, 174, 140, "&Other Parameters...");
    btnCoverDays->OnClick = [this](rtl::TObject*) {
        int top = 0, left = 0, action = 0;
        SubDialogPosition(-60, -60, top, left);
        DialogOptionsDays(top, left, MainFontSize(), action);
    };
    btnCoverReminders->OnClick = [this](rtl::TObject*) {
        int top = 0, left = 0, action = 0;
        SubDialogPosition(-60, -60, top, left);
        DialogOptionsReminders(top, left, MainFontSize(), action);
    };
    btnOtherParameters->OnClick = [this](rtl::TObject*) {
        int top = 0, left = 0, action = 0;
        // Positive offsets put this dialog below and to the right of the form's corner, where the
        // others on this page go 60 up and to the left.
        SubDialogPosition(40, 40, top, left);
        DialogOptionsOther(top, left, MainFontSize(), action);
    };

    tsNotifications = Sheet(this, pagOptions, "tsNotifications", "Notifications");
    Heading(this, tsNotifications, "lblNotifications", 8, 8, "Notifications");
    Describe(this, tsNotifications, "memNotifications", 8, 26, 284, 18, {"Change your notification options."});
    btnNotificationsRemove =
        Button(this, tsNotifications, "btnNotificationsRemove", 270, 46, 176, "&Remove Pending Notifications...");
    btnNotificationsRemove->OnClick = [this](rtl::TObject*) { btnNotificationsRemoveClick(); };
    chkNotificationsFlagged = Place<ui::TCheckBox>(this, tsNotifications, "chkNotificationsFlagged", 8, 78, 438, 20);
    chkNotificationsFlagged->SetCaption("Send me a Kestrin bulletin for flagged orders");
    chkNotificationsFlagged->OnClick = [this](rtl::TObject*) {
        // Any click counts as a change, even one that restores the loaded state; the current value
        // is then sent again.
        FdirtyOtherStuff = true;
        CheckApply();
    };
    auto* surrogate = Place<ui::TLabel>(this, tsNotifications, "lblNotificationsSurrogate", 8, 106, 60, 16);
    surrogate->SetCaption("Surrogate:");
    lblNotificationsSurrogateText =
        Place<ui::TLabel>(this, tsNotifications, "lblNotificationsSurrogateText", 70, 106, 250, 16);
    lblNotificationsSurrogateText->SetCaption("<no surrogate designated>");
    btnSurrogateChange = Button(this, tsNotifications, "btnSurrogateChange", 326, 102, 120, "Surrogate Settings...");
    btnSurrogateChange->OnClick = [this](rtl::TObject*) { btnSurrogateChangeClick(); };
    Describe(this, tsNotifications, "memNotificationsList", 8, 132, 438, 18, {ListCaption});
    lvwNotifications = RuleList(this, tsNotifications, "lvwNotifications", 152, 208, "Notification");

    tsOrderChecks = Sheet(this, pagOptions, "tsOrderChecks", "Order Checks");
    Heading(this, tsOrderChecks, "lblOrderChecks", 8, 8, "Order Checks");
    Describe(this, tsOrderChecks, "memOrderChecks", 8, 26, 438, 36,
             {"Enable or disable your order checks.", ListCaption});
    lvwOrderChecks = RuleList(this, tsOrderChecks, "lvwOrderChecks", 66, 294, "Order Check");
    // Both rule lists get the same handlers, each holding its own list pointer. FsortCol,
    // FsortAscending and FLastClickedItem are single fields of the form, so the two lists share
    // them.
    for (ui::TListView* list : {static_cast<ui::TListView*>(lvwNotifications), static_cast<ui::TListView*>(lvwOrderChecks)}) {
        list->OnChange = [this, list](rtl::TObject*, ui::TListItem* Item, ui::TItemChange) { lvwChange(list, Item); };
        list->OnDblClick = [this, list](rtl::TObject*) { lvwDblClick(list); };
        list->OnColumnClick = [this, list](rtl::TObject*, ui::TListColumn* Column) { lvwColumnClick(list, Column->Index()); };
        list->OnMouseDown = [this, list](rtl::TObject*, ui::TMouseButton, ui::TShiftState, int X, int Y) {
            // Remembers the row under the pointer for lvwDblClick, which toggles a row when it is
            // both the selected one and the one last pressed. A double-click beside the rows thus
            // leaves the selected row as it is.
            FLastClickedItem = list->GetItemAt(X, Y);
        };
        list->OnEnter = [list](rtl::TObject*) {
            // Gives keyboard users a row to act on when they tab into a list with nothing
            // selected; an existing selection is kept.
            if (list->Items()->Count() > 0 && !list->Selected()) list->SetItemIndex(0);
        };
        list->OnCompare = [this](rtl::TObject*, ui::TListItem* Item1, ui::TListItem* Item2, int, int& Compare) {
            auto text = [this](ui::TListItem* item) {
                // Column 0 is the caption and column n is subitem n - 1. A row that has no such
                // subitem yet sorts as empty text instead of being read out of range.
                if (FsortCol == 0) return item->Caption();
                return FsortCol - 1 < item->SubItems()->Count() ? item->SubItems()->Strings(FsortCol - 1) : std::string();
            };
            // The comparison is by character code, so capitals come before small letters. In the
            // On/Off column "Off" stands before "On", since "f" is lower than "n"; descending
            // order turns that round, and equal rows stay equal because -0 is 0.
            const int order = text(Item1).compare(text(Item2));
            Compare = order < 0 ? -1 : order > 0 ? 1 : 0;
            if (!FsortAscending) Compare = -Compare;
        };
    }

    tsListsTeams = Sheet(this, pagOptions, "tsListsTeams", "Lists/Teams");
    Heading(this, tsListsTeams, "lblPatientSelection", 8, 8, "Patient Selection defaults");
    Describe(this, tsListsTeams, "memPatientSelection", 8, 26, 284, 54,
             {"Change the defaults for selecting patients. If your List", "Source is Combination, the criteria is defined using",
              "Source Combinations."});
    btnPatientSelection = Button(this, tsListsTeams, "btnPatientSelection", 300, 30, 140, "Patient &Selection Defaults...");
    btnCombinations = Button(this, tsListsTeams, "btnCombinations", 300, 60, 140, "Source &Combinations...");
    btnCombinations->OnClick = [this](rtl::TObject*) {
        int top = 0, left = 0, action = 0;
        SubDialogPosition(-60, -60, top, left);
        DialogOptionsCombinations(top, left, MainFontSize(), action);
    };
    btnPatientSelection->OnClick = [this](rtl::TObject*) {
        int top = 0, left = 0, action = 0;
        SubDialogPosition(-60, -60, top, left);
        DialogOptionsPatientSelection(top, left, MainFontSize(), action);
    };
    Heading(this, tsListsTeams, "lblPersonalLists", 8, 100, "Personal Lists and Teams");
    Describe(this, tsListsTeams, "memPersonalLists", 8, 118, 284, 54,
             {"Edit your personal lists of patients and diagnoses. View", "the teams you are on and the patients associated with",
              "those teams."});
    btnPersonalLists = Button(this, tsListsTeams, "btnPersonalLists", 300, 122, 140, "Personal &Lists...");
    btnPersonalLists->OnClick = [this](rtl::TObject*) {
        int top = 0, left = 0, action = 0;
        SubDialogPosition(-60, -60, top, left);
        DialogOptionsLists(top, left, MainFontSize(), action);
    };
    btnTeamsInfo = Button(this, tsListsTeams, "btnTeamsInfo", 300, 152, 140, "&Teams Information...");
    btnTeamsInfo->OnClick = [this](rtl::TObject*) {
        int top = 0, left = 0, action = 0;
        SubDialogPosition(-60, -60, top, left);
        DialogOptionsTeams(top, left, MainFontSize(), action);
    };
    // Made disabled; the state is decided just below, once the user and the encounter have been
    // looked at.
    btnDiagnoses = Button(this, tsListsTeams, "btnDiagnoses", 300, 182, 140, "Personal &Diagnoses List...", false);
    // the personal diagnosis list of billing awareness
    const bool billingProvider = User && IsWUZQProvider(User->RUR());
    btnDiagnoses->SetEnabled(billingProvider || (Encounter && Encounter->Provider() != 0));
    btnDiagnoses->OnClick = [this](rtl::TObject*) {
        if (!User || !IsWUZQProvider(User->RUR())) return;
        int top = 0, left = 0, action = 0;
        SubDialogPosition(-60, -60, top, left);
        DialogOptionsDiagnoses(top, left, MainFontSize(), action);
    };

    tsNotes = Sheet(this, pagOptions, "tsNotes", "Notes");
    Heading(this, tsNotes, "lblNotes", 8, 8, "Notes");
    Describe(this, tsNotes, "memNotes", 8, 26, 284, 18, {"Configure defaults for editing and saving notes."});
    btnNotesNotes = Button(this, tsNotes, "btnNotesNotes", 300, 22, 140, "&Notes...");
    btnNotesNotes->OnClick = [this](rtl::TObject*) {
        int top = 0, left = 0, action = 0;
        SubDialogPosition(-60, -60, top, left);
        DialogOptionsNotes(top, left, MainFontSize(), action);
    };
    Heading(this, tsNotes, "lblNotesTitles", 8, 60, "Document Titles");
    Describe(this, tsNotes, "memNotesTitles", 8, 78, 284, 18, {"Configure document list preferences."});
    btnNotesTitles = Button(this, tsNotes, "btnNotesTitles", 300, 74, 140, "&Document Titles...");
    btnNotesTitles->OnClick = [this](rtl::TObject*) {
        int top = 0, left = 0, action = 0;
        SubDialogPosition(-60, -60, top, left);
        DialogOptionsTitles(top, left, MainFontSize(), action);
    };
    Heading(this, tsNotes, "lblCopyPaste", 8, 112, "Copy / Paste");
    Describe(this, tsNotes, "memCopyPaste", 8, 130, 438, 18, {"Configure visual element(s) for copy / paste"});
    lblCopyPasteDisabled = Describe(this, tsNotes, "lblCopyPasteDisabled", 8, 150, 438, 36,
                                    {"Copy/Paste viewing is currently disabled. Toggling any of these", "settings will re-enable."});
    cbCopyPaste = Place<ui::TCheckListBox>(this, tsNotes, "cbCopyPaste", 8, 190, 220, 72);
    cbCopyPaste->SetColumns(2);
    cbCopyPaste->SetStyle(ui::lbOwnerDrawFixed);
    // Added in the order of the cp constants, which are used as indexes into this list.
    for (const char* item : {"Bold", "Italics", "Underline", "Highlight"}) cbCopyPaste->Items()->Add(item);
    cbCopyPaste->OnClickCheck = [this](rtl::TObject*) { cbCopyPasteClickCheck(); };
    cbCopyPaste->OnDrawItem = [this](ui::TWinControl*, int Index, ui::TRect Rect, ui::TOwnerDrawState State) {
        ui::TCanvas* canvas = cbCopyPaste->Canvas();
        static const ui::TFontStyles styles[] = {ui::fsBold, ui::fsItalic, ui::fsUnderline, 0};
        // Each row is drawn in the style it stands for. Highlight has no font style of its own, so
        // its entry is 0, and the range test keeps an index outside the four rows from reading
        // past the table.
        canvas->Font()->SetStyle(Index >= 0 && Index < 4 ? styles[Index] : 0);
        // The highlight row doubles as a sample of the chosen colour. While it is selected the
        // brush is left alone, so that the selection stays visible.
        if (Index == cpHighlight && !(State & ui::odSelected)) canvas->Brush()->SetColor(CopyPasteColor);
        canvas->FillRect(Rect);
        canvas->TextOut(Rect.Left + 2, Rect.Top, cbCopyPaste->Items()->Strings(Index));
        // Drawn last, because the fill above would paint over the focus frame.
        if (State & ui::odFocused) canvas->DrawFocusRect(Rect);
    };
    lblHighlightColor = Place<ui::TLabel>(this, tsNotes, "lblHighlightColor", 246, 192, 150, 16);
    lblHighlightColor->SetCaption("Highlight color");
    auto* colorBox = Place<THighlightColorBox>(this, tsNotes, "cbHighlightColor", 246, 210, 150, 22);
    // The hook exists only in the local class, which the form's header cannot name, so it is set
    // through the local pointer before the box is stored in the member.
    colorBox->FontChangedHook = [this] { cbHighlightColorFontChanged(); };
    cbHighlightColor = colorBox;
    cbHighlightColor->OnChange = [this](rtl::TObject*) { cbHighlightColorChange(); };

    tsCprsReports = Sheet(this, pagOptions, "tsCprsReports", "Reports");
    Heading(this, tsCprsReports, "lblReportsAll", 8, 8, "All Reports");
    // Left empty here: PrepareAllPages writes the text, as its wording depends on whether the user
    // may edit the report settings.
    memReportsAll = Describe(this, tsCprsReports, "memReportsAll", 8, 26, 284, 54, {});
    btnReportsDefault = Button(this, tsCprsReports, "btnReportsDefault", 300, 30, 140, "Set All Reports...");
    btnReportsDefault->OnClick = [this](rtl::TObject*) {
        int top = 0, left = 0, action = 0;
        SubDialogPosition(90, 23, top, left);
        DialogOptionsHSDefault(top, left, MainFontSize(), action);
    };
    Heading(this, tsCprsReports, "lblReportsIndividual", 8, 96, "Individual Reports");
    memReportsIndividual = Describe(this, tsCprsReports, "memReportsIndividual", 8, 114, 284, 54, {});
    btnReportsIndividual =
        Button(this, tsCprsReports, "btnReportsIndividual", 300, 118, 140, "Set Individual Reports...");
    btnReportsIndividual->OnClick = [this](rtl::TObject*) {
        int top = 0, left = 0, action = 0;
        SubDialogPosition(-18, -15, top, left);
        DialogOptionsHSCustom(top, left, MainFontSize(), action);
    };
    Heading(this, tsCprsReports, "lblRemoteData", 8, 184, "Remote Data Tool");
    Describe(this, tsCprsReports, "memRemoteData", 8, 202, 438, 54,
             {"The remote data viewers are now opened directly from the main toolbar,",
              "so there are no remote data tool settings any more."});

    tsGraphs = Sheet(this, pagOptions, "tsGraphs", "Graphs");
    Heading(this, tsGraphs, "lblGraphSettings", 8, 8, "Default Settings");
    Describe(this, tsGraphs, "memGraphSettings", 8, 26, 284, 54,
             {"Configure default settings for graphs. Changes can be", "made to the types of data displayed and the styles of",
              "presentation. These settings are saved as your default."});
    btnGraphSettings = Button(this, tsGraphs, "btnGraphSettings", 300, 30, 140, "Default Graph Settings...");
    btnGraphSettings->OnClick = [this](rtl::TObject*) {
        int top = 0, left = 0, action = 0;
        SubDialogPosition(-60, -60, top, left);
        DialogOptionsGraphSettings(top, left, MainFontSize(), action);
    };
    Heading(this, tsGraphs, "lblGraphViews", 8, 96, "View Definitions");
    Describe(this, tsGraphs, "memGraphViews", 8, 114, 284, 36,
             {"Define collections of data as views. Views are used for", "common selections of multiple items."});
    btnGraphViews = Button(this, tsGraphs, "btnGraphViews", 300, 118, 140, "View Definitions...");
    // The one dialog button whose dialog takes neither a position nor a font size, so the handler
    // needs nothing from the form.
    btnGraphViews->OnClick = [](rtl::TObject*) {
        int action = 0;
        DialogOptionsGraphProfiles(action);
    };

    btnOK = Button(this, this, "btnOK", 228, 408, 75, "OK");
    btnOK->SetDefault(true);
    // OK and Apply run the same handler, which tells them apart by Sender. Only OK closes the
    // dialog.
    btnOK->OnClick = [this](rtl::TObject* Sender) { btnOKClick(Sender); };
    btnCancel = Button(this, this, "btnCancel", 308, 408, 75, "Cancel");
    btnCancel->SetCancel(true);
    // Cancel has no handler; its modal result closes the dialog and drops whatever has not been
    // sent. Changes already sent with Apply stay in force.
    btnCancel->SetModalResult(ui::mrCancel);
    btnApply = Button(this, this, "btnApply", 388, 408, 75, "Apply");
    btnApply->OnClick = [this](rtl::TObject* Sender) { btnOKClick(Sender); };
}

// Fills a rule list from lines of the form IEN, text, state and comment, parted by "^".
// "12^Abnormal result^On^Mandatory" becomes a ticked row "Abnormal result" with "On" and
// "Mandatory" beside it, and a TRule that remembers 12 and "On" for SaveRules to compare with
// later.
void TfrmOptions::FillList(ui::TListView* List, const rtl::TStrings& Lines) {
    // Ticking a row below can call lvwChange. With this off the handler returns at once, so
    // loading neither marks the list as changed nor runs the mandatory check on half-built rows.
    FuseCheckBoxes = false;
    List->Items()->Clear();
    // Sorting is off while rows are added; otherwise a new row could be compared and moved before
    // its subitems are there. Turning it on again after the loop sorts the finished rows.
    List->SetSortType(ui::stNone);
    for (int i = 0; i < Lines.Count(); ++i) {
        const std::string line = Lines[i];
        auto rule = std::make_unique<TRule>();
        rule->IEN = Piece(line, '^', 1);
        rule->ItemText = Piece(line, '^', 2);
        rule->OriginalValue = Piece(line, '^', 3);
        ui::TListItem* item = List->Items()->Add();
        item->SetCaption(rule->ItemText);
        item->SubItems()->Add(rule->OriginalValue);
        item->SubItems()->Add(Piece(line, '^', 4));
        // A third subitem with no column to show it, as RuleList makes three columns and the
        // caption takes the first.
        item->SubItems()->Add("rule object");
        // The row keeps a bare pointer and does not own the rule. FRules owns it, and moving the
        // owner into the vector leaves the rule at the same address, so the pointer holds even
        // when the vector grows.
        item->SetData(rule.get());
        item->SetChecked(rule->OriginalValue == "On");
        FRules.push_back(std::move(rule));
    }
    List->SetSortType(ui::stBoth);
    FuseCheckBoxes = true;
}

void TfrmOptions::LoadNotifications() {
    rtl::TStringList lines;
    // The call hands back a list by reference; the copy keeps the lines independent of what later
    // calls do with it.
    lines.Assign(&rpcGetNotifications());
    FillList(lvwNotifications, lines);
    // Goes through the click handler so that the sort fields and the shown order agree. As with a
    // click, a column that is already the sort column has its direction reversed.
    lvwColumnClick(lvwNotifications, 0);
    const std::string defaults = rpcGetNotificationDefaults();
    // Piece 2 is the bulletin tick and piece 3 the right to erase: "^1^0" ticks the box and
    // disables the Remove button. Setting the tick can run the box's click handler, which is one
    // reason the constructor clears the flags after this.
    chkNotificationsFlagged->SetChecked(Piece(defaults, '^', 2) == "1");
    btnNotificationsRemove->SetEnabled(Piece(defaults, '^', 3) == "1");
    FSurrogateInfo = rpcGetSurrogateInfo();
    LabelSurrogate(FSurrogateInfo, lblNotificationsSurrogateText);
}

void TfrmOptions::LoadOrderChecks() {
    rtl::TStringList lines;
    lines.Assign(&rpcGetOrderChecks());
    FillList(lvwOrderChecks, lines);
    lvwOrderChecks->SetCheckboxes(true);
}

// Returns the TRule that FillList attached, or null for a missing row. The caller must not free
// it.
TRule* TfrmOptions::RuleOf(ui::TListItem* Item) { return Item ? static_cast<TRule*>(Item->Data()) : nullptr; }

namespace {
// Subitem 1 is the comment and subitem 0, read by WordOf, the "On" or "Off" word. A row without
// them yet gives empty text.
std::string CommentOf(ui::TListItem* Item) { return Item->SubItems()->Count() > 1 ? Item->SubItems()->Strings(1) : ""; }
std::string WordOf(ui::TListItem* Item) { return Item->SubItems()->Count() > 0 ? Item->SubItems()->Strings(0) : ""; }
}  // namespace

void TfrmOptions::MarkChanged(ui::TListView* List) {
    // Two lists use this, so whatever is not the notification list is the order check list.
    if (List == lvwNotifications) FdirtyNotifications = true;
    else FdirtyOrderChecks = true;
    CheckApply();
}

// Keeps the On/Off word in step with the tick and marks the list as changed. The event also comes
// for changes that have nothing to do with the tick, so the word serves as the memory of the last
// state: unticking an "On" row writes "Off" and marks the list, and a further event for that row
// finds "Off" and does nothing.
void TfrmOptions::lvwChange(ui::TListView* List, ui::TListItem* Item) {
    if (!FuseCheckBoxes || !List->Checkboxes() || !Item) return;
    if (CommentOf(Item) == Mandatory && !Item->Checked()) {
        // This can call the handler again. The row is ticked by then, so the test above no longer
        // applies and the calls come to an end.
        Item->SetChecked(true);  // a mandatory rule cannot be turned off
        return;
    }
    if (Item->Checked() && WordOf(Item) != "On") {
        Item->SubItems()->SetStrings(0, "On");
        MarkChanged(List);
    } else if (!Item->Checked() && WordOf(Item) != "Off") {
        Item->SubItems()->SetStrings(0, "Off");
        MarkChanged(List);
    }
}

void TfrmOptions::lvwDblClick(ui::TListView* List) {
    ui::TListItem* item = List->Selected();
    // A row counts only if the last mouse press was on it, and mandatory rows are left out here as
    // well, before their tick can flicker off and on.
    if (!List->Checkboxes() || !item || CommentOf(item) == Mandatory || item != FLastClickedItem) return;
    item->SetChecked(!item->Checked());  // the change handler marks it and sets its word
}

// A click on the current sort column reverses the direction, while another column starts
// ascending. The fields are set before AlphaSort because OnCompare reads them for every pair of
// rows.
void TfrmOptions::lvwColumnClick(ui::TListView* List, int Column) {
    if (Column == FsortCol) {
        FsortAscending = !FsortAscending;
    } else {
        FsortCol = Column;
        FsortAscending = true;
    }
    List->AlphaSort();
}

// Sends the rows whose word differs from the loaded one, as "IEN^ON" or "IEN^OFF": rule 12 loaded
// as "On" and now "Off" gives "12^OFF". A row switched there and back is left out. If no row
// differs, Send still gets an empty list.
void TfrmOptions::SaveRules(ui::TListView* List, bool LeaveOutMandatory, void (*Send)(const rtl::TStrings*)) {
    rtl::TStringList lines;
    std::vector<TRule*> sent;
    for (int i = 0; i < List->Items()->Count(); ++i) {
        ui::TListItem* item = List->Items()->Item(i);
        TRule* rule = RuleOf(item);
        if (!rule || (LeaveOutMandatory && CommentOf(item) == Mandatory)) continue;
        const std::string word = WordOf(item);
        if (rtl::UpperCase(word) == rtl::UpperCase(rule->OriginalValue)) continue;
        lines.Add(rule->IEN + "^" + rtl::UpperCase(word));
        sent.push_back(rule);
    }
    Send(&lines);
    // The sent words become the new originals, so a second Apply sends just what changed since.
    // This comes after Send, so if Send throws, the rows still count as unsaved.
    for (TRule* rule : sent)
        for (int i = 0; i < List->Items()->Count(); ++i)
            if (RuleOf(List->Items()->Item(i)) == rule) rule->OriginalValue = WordOf(List->Items()->Item(i));
}

// Saves each changed group in turn and clears its flag once its call has returned. The copy/paste
// marks have no flag: CopyPasteChanged compares them with the monitor. They come last because
// their check may keep the dialog open, and by then the other groups are already saved.
void TfrmOptions::btnOKClick(rtl::TObject* Sender) {
    if (FdirtyNotifications) {
        SaveRules(lvwNotifications, true, rpcSetNotifications);
        FdirtyNotifications = false;
    }
    if (FdirtyOrderChecks) {
        SaveRules(lvwOrderChecks, false, rpcSetOrderChecks);
        FdirtyOrderChecks = false;
    }
    if (FdirtyOtherStuff) {
        // The value goes in piece 2, the place LoadNotifications reads it from.
        rpcSetOtherStuff(chkNotificationsFlagged->Checked() ? "^1" : "^0");
        FdirtyOtherStuff = false;
    }
    if (CopyPasteChanged()) {
        switch (CopyPasteSaveCheck(Sender == btnOK)) {
            case cpSave: ApplyCopyPaste(); break;
            // Leaves before the modal result is set, so OK does not close the dialog and the user
            // can correct the marks.
            case cpStay: CheckApply(); return;
            // Nothing is saved for copy/paste, but the handler goes on, so OK still closes the
            // dialog.
            case cpSkip: break;
        }
    }
    CheckApply();
    if (Sender == btnOK) SetModalResult(ui::mrOk);
}

void TfrmOptions::btnNotificationsRemoveClick() {
    const std::string question =
        "CAUTION: This will clear all the current notifications you have pending.\r"
        "If you say YES, these changes will take place immediately.\r"
        "Are you sure you want to erase all of your notifications?";
    // Takes effect at once after Yes, outside the Apply and OK path, so Cancel cannot bring the
    // notifications back.
    if (InfoBox(question, "Warning", ui::MB_YESNO | ui::MB_ICONWARNING) == ui::IDYES) rpcClearNotifications();
}

void TfrmOptions::btnSurrogateChangeClick() {
    int top = 0, left = 0;
    SubDialogPosition(-30, -30, top, left);
    DialogOptionsSurrogate(top, left, MainFontSize(), FSurrogateInfo);
    // The label is written again from FSurrogateInfo, the same field the dialog was given, and no
    // new server query is made here.
    LabelSurrogate(FSurrogateInfo, lblNotificationsSurrogateText);
}

// Gives the top before the left, both for the offsets and the results, and stops at the screen's
// zero edge. With the form at top 100 and left 40, offsets of -60 give 40 and 0.
void TfrmOptions::SubDialogPosition(int TopOffset, int LeftOffset, int& ATop, int& ALeft) const {
    ATop = std::max(0, Top() + TopOffset);
    ALeft = std::max(0, Left() + LeftOffset);
}

// Null while there is no main window. LoadCopyPaste and CopyPasteChanged test for that.
// CopyPasteSaveCheck and ApplyCopyPaste do not: btnOKClick calls them after CopyPasteChanged has
// returned true, which it cannot do without a monitor. Another caller has to make sure of the
// same.
TCopyApplicationMonitor* TfrmOptions::Monitor() const { return ChartFrame() ? ChartFrame()->CopyMonitor() : nullptr; }

void TfrmOptions::LoadCopyPaste() {
    TCopyApplicationMonitor* monitor = Monitor();
    if (!monitor) {
        // no main window: nothing to edit
        lblCopyPasteDisabled->SetVisible(false);
        cbCopyPaste->SetEnabled(false);
        ShowHighlightColor(false);
        return;
    }
    // Comes before the reads below, which take the viewing switch, the marks and the colour from
    // the monitor's fields.
    monitor->LoadTheProperties();
    if (monitor->DisplayPaste) {
        lblCopyPasteDisabled->SetVisible(false);
        cbCopyPaste->SetChecked(cpBold, monitor->MatchStyle & msBold);
        cbCopyPaste->SetChecked(cpItalics, monitor->MatchStyle & msItalic);
        cbCopyPaste->SetChecked(cpUnderline, monitor->MatchStyle & msUnderline);
        cbCopyPaste->SetChecked(cpHighlight, monitor->MatchHighlight);
        CopyPasteColor = monitor->HighlightColor;
        cbHighlightColor->SetSelected(CopyPasteColor);
        ShowHighlightColor(monitor->MatchHighlight);
    } else {
        lblCopyPasteDisabled->SetVisible(true);
        for (int i = cpBold; i <= cpHighlight; ++i) cbCopyPaste->SetChecked(i, false);
        // The highlight tick was just removed, so the monitor's value is brought in line;
        // otherwise CopyPasteChanged would see a difference the user did not make.
        monitor->MatchHighlight = false;
        // The check list's own background colour stands for "no colour chosen". CopyPasteChanged
        // leaves the colour out of the comparison as long as it has this value.
        CopyPasteColor = cbCopyPaste->Color();
        ShowHighlightColor(false);
    }
}

void TfrmOptions::ShowHighlightColor(bool Value) {
    lblHighlightColor->SetVisible(Value);
    cbHighlightColor->SetVisible(Value);
}

// Compares the ticks and the colour with the monitor, so undoing a change by hand makes the answer
// false again.
bool TfrmOptions::CopyPasteChanged() const {
    const TCopyApplicationMonitor* monitor = Monitor();
    if (!monitor) return false;
    // The masks are turned into bool first. A mask result such as 2 would otherwise differ from a
    // tick, which compares as 1.
    if (cbCopyPaste->Checked(cpBold) != bool(monitor->MatchStyle & msBold) ||
        cbCopyPaste->Checked(cpItalics) != bool(monitor->MatchStyle & msItalic) ||
        cbCopyPaste->Checked(cpUnderline) != bool(monitor->MatchStyle & msUnderline) ||
        cbCopyPaste->Checked(cpHighlight) != monitor->MatchHighlight)
        return true;
    if (CopyPasteColor != cbCopyPaste->Color()) return CopyPasteColor != monitor->HighlightColor;
    return false;
}

void TfrmOptions::CheckApply() {
    // Runs after each change and after saving. It sets the button's state alone; btnOKClick tests
    // the groups again for itself.
    btnApply->SetEnabled(FdirtyNotifications || FdirtyOrderChecks || FdirtyOtherStuff || CopyPasteChanged());
}

void TfrmOptions::cbCopyPasteClickCheck() {
    const bool highlight = cbCopyPaste->Checked(cpHighlight);
    // The colour box is set up when highlight goes on and the box is still hidden. Ticking Bold
    // while highlight is already on therefore neither resets the selected colour nor repeats the
    // spoken hint.
    if (highlight && !cbHighlightColor->Visible()) {
        cbHighlightColor->SetSelected(CopyPasteColor);
        ShowHighlightColor(true);
        if (ScreenReaderSystemActive()) GetScreenReader()->Speak("Highlight color selection box now available.");
    } else if (!highlight) {
        ShowHighlightColor(false);
    }
    CheckApply();
}

// TabIndex counts the visible tabs, whereas Pages also holds the hidden ones, so the page is found
// by counting. With Notifications as the only visible page of the first four, index 1 is Notes,
// although Notes is page 4.
void TfrmOptions::pagOptionsDrawTab(int TabIndex, const ui::TRect& Rect, bool) {
    std::string caption;
    for (int i = 0, shown = 0; i < pagOptions->PageCount(); ++i) {
        if (!pagOptions->Pages(i)->TabVisible()) continue;
        if (shown++ == TabIndex) caption = pagOptions->Pages(i)->Caption();
    }
    ui::TCanvas* canvas = pagOptions->Canvas();
    canvas->FillRect(Rect);
    const int width = Rect.Right - Rect.Left, height = Rect.Bottom - Rect.Top;
    // Centres the caption both ways: a tab 80 wide with text 30 wide starts it at 40 - 15 = 25
    // from the left edge.
    canvas->TextOut(Rect.Left + (width / 2) - (canvas->TextWidth(caption) / 2),
                    Rect.Top + (height / 2) - (canvas->TextHeight(caption) / 2), caption);
}

void TfrmOptions::cbHighlightColorFontChanged() {
    // rows and box as tall as the font needs, the list closed so that it opens at the new size
    cbHighlightColor->SetDroppedDown(false);
    // A font height may be negative, hence the absolute value: -13 gives 13 + 8 = 21.
    const int height = std::abs(cbHighlightColor->Font()->Height()) + 8;
    // The larger value wins, so the rows grow with the font and do not shrink again when it gets
    // smaller.
    cbHighlightColor->SetItemHeight(std::max(height, cbHighlightColor->ItemHeight()));
    // Kept and put back, so that setting the height leaves the box as wide as it was.
    const int width = cbHighlightColor->Width();
    cbHighlightColor->SetHeight(height);
    cbHighlightColor->SetWidth(width);
}

void TfrmOptions::cbHighlightColorChange() {
    // What is stored is the colour the accessibility helper returns for the selection, and that
    // value is drawn, compared and saved. The list is repainted because its highlight row uses it
    // as background.
    CopyPasteColor = Get508CompliantColor(cbHighlightColor->Selected());
    cbCopyPaste->Invalidate();
    CheckApply();
}

// Decides what becomes of changed copy/paste marks, asking the user where needed. The answer tells
// btnOKClick to save, to stay open, or to go on without saving. It must run before ApplyCopyPaste,
// which turns viewing on and would hide the state asked about here.
TfrmOptions::TCopyPasteAnswer TfrmOptions::CopyPasteSaveCheck(bool FromOK) {
    TCopyApplicationMonitor* monitor = Monitor();
    bool anything = false;
    for (int i = cpBold; i <= cpHighlight; ++i) anything = anything || cbCopyPaste->Checked(i);
    // With viewing on, at least one mark is required. Ignore is offered when OK was pressed and
    // lets the dialog close unsaved; after Apply there is just OK, which leads back to the marks.
    if (monitor->DisplayPaste && !anything) {
        const ui::TModalResult answer = ui::MessageDlg(
            "Copy/Paste GUI options DID NOT save. You must have at least one option selected.\r\n"
            "Click OK to reverify your selection",
            ui::mtError, FromOK ? ui::mbOK | ui::mbIgnore : ui::mbOK);
        return answer == ui::mrIgnore ? cpSkip : cpStay;
    }
    if (monitor->DisplayPaste || !anything) return cpSave;
    // Viewing is off and something is ticked, so saving would switch it on again; that needs a
    // Yes.
    if (ui::MessageDlg("Saving will re-enable copy/paste. Are you sure?", ui::mtWarning, ui::mbYesNo) == ui::mrYes)
        return cpSave;
    // After No the ticks are taken back and the colour box is hidden, which returns the page to
    // the look LoadCopyPaste gives it while viewing is off.
    for (int i = cpBold; i <= cpHighlight; ++i) cbCopyPaste->SetChecked(i, false);
    monitor->MatchHighlight = false;
    ShowHighlightColor(false);
    return cpSkip;
}

// Writes the marks into the monitor first, so that they apply in the running program, and then
// sends them to the server. Once the monitor holds them, CopyPasteChanged finds the ticks equal
// and Apply can go grey.
void TfrmOptions::ApplyCopyPaste() {
    TCopyApplicationMonitor* monitor = Monitor();
    // Built up from zero, so a mark that is no longer ticked loses its bit.
    unsigned style = 0;
    if (cbCopyPaste->Checked(cpBold)) style |= msBold;
    if (cbCopyPaste->Checked(cpItalics)) style |= msItalic;
    if (cbCopyPaste->Checked(cpUnderline)) style |= msUnderline;
    monitor->MatchStyle = style;
    monitor->MatchHighlight = cbCopyPaste->Checked(cpHighlight);
    monitor->HighlightColor = CopyPasteColor;
    monitor->DisplayPaste = true;
    lblCopyPasteDisabled->SetVisible(false);
    std::string value;
    // Four flags in the order of the cp constants, each with a comma, and then the colour number.
    // Bold and Highlight ticked with a colour of 255 give "1,0,0,1,255".
    for (int i = cpBold; i <= cpHighlight; ++i) value += cbCopyPaste->Checked(i) ? "1," : "0,";
    // the check list's own background stands for "no colour chosen"; the host keeps a real colour
    rpcSetCopyPaste(value + std::to_string(static_cast<long long>(ui::ColorToRGB(CopyPasteColor))));
}

// Sets up the dialog for opening with all pages, then narrows it by the user's rights. The editing
// texts are written first and replaced further down for a user who may only view the report
// settings.
void TfrmOptions::PrepareAllPages() {
    // DialogOptions has hidden these four before calling; the remaining pages were not touched and
    // need no reset.
    for (ui::TTabSheet* sheet : {tsCoverSheet, tsNotifications, tsOrderChecks, tsListsTeams}) sheet->SetTabVisible(true);
    pagOptions->SetActivePage(tsCoverSheet);
    memReportsAll->SetText(
        "Change the default date range and occurrence limits for all reports on the ZELT Reports tab (excluding "
        "health summary reports) .");
    memReportsIndividual->SetText(
        "Change the individual date range and occurrence limits for each report on the ZELT Reports tab (excluding "
        "health summary reports) .");
    btnReportsDefault->SetCaption("Set All Reports...");
    btnReportsIndividual->SetCaption("Set Individual Reports...");
    if (User && User->IsReportsOnly()) {
        // A reports-only user also loses Notes, which leaves Reports and Graphs. The active page
        // has to move as well, because the cover sheet chosen above is now hidden.
        for (ui::TTabSheet* sheet : {tsCoverSheet, tsNotifications, tsOrderChecks, tsListsTeams, tsNotes})
            sheet->SetTabVisible(false);
        pagOptions->SetActivePage(tsCprsReports);
        if (!User->ToolsRptEdit()) {
            // This user can change no report settings, so the saving buttons go and Cancel reads
            // "Close".
            btnOK->SetVisible(false);
            btnApply->SetVisible(false);
            btnCancel->SetCaption("Close");
        }
    }
    // Tested apart from the reports-only case: a user with all pages but without the edit right
    // gets the viewing texts too, yet keeps OK and Apply for the other pages.
    if (User && !User->ToolsRptEdit()) {
        memReportsAll->SetText(
            "View the default date range and occurrence limits for all reports on the ZELT Reports tab (excluding "
            "health summary reports) .");
        memReportsIndividual->SetText(
            "View the individual date range and occurrence limits for each report on the ZELT Reports tab (excluding "
            "health summary reports) .");
        btnReportsDefault->SetCaption("View All Report Settings...");
        btnReportsIndividual->SetCaption("View Individual Report Settings...");
    }
}

// Opens the dialog and waits until it is closed. An actionType from 1 to 4 shows that one of the
// first four pages, so 2 opens Notifications with the other three hidden; any other value prepares
// all pages. The value is set to 0 on return, however the dialog was closed.
void DialogOptions(int& actionType) {
    auto form = rtl::CreateUnique<TfrmOptions>(nullptr);
    // The order gives the page numbers: actionType - 1 is the index into this array.
    ui::TTabSheet* firstFour[] = {form->tsCoverSheet, form->tsNotifications, form->tsOrderChecks, form->tsListsTeams};
    for (ui::TTabSheet* sheet : firstFour) sheet->SetTabVisible(false);
    if (actionType >= 1 && actionType <= 4) {
        firstFour[actionType - 1]->SetTabVisible(true);
        form->pagOptions->SetActivePage(firstFour[actionType - 1]);
    } else {
        form->PrepareAllPages();
    }
    // Resizing comes before the buttons are placed, since their positions are worked out from the
    // final widths.
    ResizeAnchoredFormToFont(form.get());
    // Lines the buttons up from the right edge of the pages, each taking its place from the one
    // before, so the order matters. At the built sizes Apply lands at 8 + 454 - 75 = 387, Cancel
    // at 307 and OK at 227.
    form->btnApply->SetLeft(form->pagOptions->Left() + form->pagOptions->Width() - form->btnApply->Width());
    form->btnCancel->SetLeft(form->btnApply->Left() - 5 - form->btnCancel->Width());
    form->btnOK->SetLeft(form->btnCancel->Left() - 5 - form->btnOK->Width());
    form->ShowModal();
    actionType = 0;
}

}  // namespace zelt
