// The chart's tab-page base.
#include "chart/fPage.h"

#include <cmath>
#include <utility>

#include "accessibility/QZ508AccessibilityRouter.h"
#include "chart/uChartFrame.h"
#include "chart/uInit.h"
#include "foundation/QBFn.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

namespace {

// Pages are embedded in the main window, never dialogs of their own.
struct TRegisterPages {
    // Runs when the RegisterPages object below is initialized, so no page constructor has to make
    // these calls.
    TRegisterPages() {
        SpecifyFormIsNotADialog("TfrmPage");
        SpecifyFormIsNotADialog("TfrmHSplit");
    }
} RegisterPages;

constexpr int DesignedPageWidth = 696;
constexpr int DesignedPageHeight = 445;

}  // namespace

TfrmPage::TfrmPage(rtl::TComponent* AOwner) : TfrmBase508Form(AOwner) {
    SetName("frmPage");
    SetCaption("Basic Page");
    SetClientSize(DesignedPageWidth, DesignedPageHeight);
    shpPageBottom = rtl::Create<ui::TShape>(this);
    shpPageBottom->SetName("shpPageBottom");
    shpPageBottom->SetParent(this);
    shpPageBottom->SetHeight(1);
    shpPageBottom->SetAlign(ui::alBottom);
    OnClose = [this](rtl::TObject* Sender, ui::TCloseAction& Action) { FormClose(Sender, Action); };
}

// The handler already in OnEnter moves to OldEnter before frmPageEnter takes its place, so both
// run on enter. This must happen once per page: a second run would store frmPageEnter as its own
// predecessor, and entering the page would then recurse without end.
void TfrmPage::DoCreate() {
    const std::string appHelp = ui::Application ? ui::Application->HelpFile() : std::string();
    // The application's help file goes in front of the page's own, so "a.chm" and "b.htm" become
    // "a.chm>b.htm".
    SetHelpFile(appHelp + ">" + HelpFile());
    DisplayCount = 0;
    PatientCount = 0;
    OldEnter = std::move(OnEnter);
    OnEnter = [this](rtl::TObject* Sender) { frmPageEnter(Sender); };
    TfrmBase508Form::DoCreate();
}

// The size is read before anything else and put back last, because taking off the border and
// creating the window in between may alter it.
void TfrmPage::Loaded() {
    FDesignedWidth = Width();
    FDesignedHeight = Height();
    TfrmBase508Form::Loaded();
    SetVisible(false);
    SetPosition(ui::poDefault);
    SetBorderIcons(0);
    SetBorderStyle(ui::bsNone);
    Handle();  // the page has its window from the start
    SetBounds(0, 0, FDesignedWidth, FDesignedHeight);
}

bool TfrmPage::AllowContextChange(std::string&) { return true; }

void TfrmPage::ClearPtData() { PatientCount = 0; }

// An overriding page must call this before it reads InitPage, InitPatient or CallingContext, since
// the counts and the context are brought up to date here.
void TfrmPage::DisplayPage() {
    BringToFront();
    if (ui::TWinControl* active = ActiveControl(); active && active->CanFocus()) FocusControl(active);
    // Taken before the counts go up; after the increment PatientCount could no longer be 0.
    const bool firstForPatient = PatientCount == 0;
    ++DisplayCount;
    ++PatientCount;
    const int source = ChartFrame() ? ChartFrame()->ChangeSource() : CC_CLICK;
    // Only a plain click is turned into CC_INIT_PATIENT. After ClearPtData a first click gives
    // CC_INIT_PATIENT and the next one CC_CLICK, while a display from the alert queue keeps its
    // source even when it is the patient's first.
    FCallingContext = source == CC_CLICK && firstForPatient ? CC_INIT_PATIENT : source;
}

void TfrmPage::NotifyOrder(int, TOrder*) {}

void TfrmPage::RequestPrint() {}

// The size passed in is not used here; the helper gets just the form. The page is then stretched
// over its parent's client area again, and OnResize is called directly so that the layout is
// redone even if the bounds did not change.
void TfrmPage::SetFontSize(int) {
    ResizeAnchoredFormToFont(this);
    if (ui::TWinControl* parent = Parent()) {
        SetWidth(parent->ClientWidth());
        SetHeight(parent->ClientHeight());
    }
    if (OnResize) OnResize(this);
}

// Keeps the selected tab in step when focus reaches the page by some way other than a click on its
// tab.
void TfrmPage::frmPageEnter(rtl::TObject* Sender) {
    if (IChartFrame* frame = ChartFrame()) frame->SelectTabOfPage(FPageID);
    if (OldEnter) OldEnter(Sender);
}

void TfrmPage::FocusFirstControl() {
    if (IChartFrame* frame = ChartFrame(); frame && frame->Enabled() && frame->Visible() && !TimedOut()) SelectFirst();
}

// Closing a page destroys it instead of hiding it, so pointers to it must not be used afterwards.
void TfrmPage::FormClose(rtl::TObject*, ui::TCloseAction& Action) { Action = ui::caFree; }

TfrmHSplit::TfrmHSplit(rtl::TComponent* AOwner) : TfrmPage(AOwner) {
    SetName("frmHSplit");
    SetCaption("Basic Splitter Page");
    pnlLeft = rtl::Create<ui::TPanel>(this);
    pnlLeft->SetName("pnlLeft");
    pnlLeft->SetParent(this);
    pnlLeft->SetCaption("");
    pnlLeft->SetWidth(185);
    pnlLeft->SetAlign(ui::alLeft);
    sptHorz = rtl::Create<ui::TSplitter>(this);
    sptHorz->SetName("sptHorz");
    sptHorz->SetParent(this);
    // Both this and pnlLeft align left, so the splitter starts at the panel's right edge to be
    // placed after it. At the designed client width of 696, pnlRight is left with 696 - 185 - 3 =
    // 508.
    sptHorz->SetLeft(pnlLeft->Width());
    sptHorz->SetWidth(3);
    sptHorz->SetAlign(ui::alLeft);
    pnlRight = rtl::Create<ui::TPanel>(this);
    pnlRight->SetName("pnlRight");
    pnlRight->SetParent(this);
    pnlRight->SetCaption("");
    pnlRight->SetAlign(ui::alClient);
}

TfrmAutoResize::TfrmAutoResize(rtl::TComponent* AOwner) : TfrmPage(AOwner) {
    SetName("frmAutoResize");
    SetCaption("Basic Auto-Resize Page");
    OnResize = [this](rtl::TObject* Sender) { FormResize(Sender); };
}

// Records each child's bounds as fractions of the client area, before the base's Loaded changes
// the border and bounds. A child added later has no entry and is not scaled. The fallback of 1
// avoids a division by zero.
void TfrmAutoResize::Loaded() {
    const double width = ClientWidth() > 0 ? ClientWidth() : 1;
    const double height = ClientHeight() > 0 ? ClientHeight() : 1;
    for (int i = 0; i < ControlCount(); ++i) {
        ui::TControl* c = Controls(i);
        if (c->Owner() != this) FreeNotification(c);  // the page hears of its own components' end
        FSizes.push_back(std::make_unique<TSizeRatio>(c, c->Left() / width, c->Top() / height,
                                                      c->Width() / width, c->Height() / height));
    }
    TfrmPage::Loaded();
}

void TfrmAutoResize::Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) {
    TfrmPage::Notification(AComponent, Operation);
    if (Operation != rtl::opRemove) return;
    // Without this, FormResize would reach a freed control through its entry. The pointers are
    // only compared, so the component being removed is not touched.
    std::erase_if(FSizes, [&](const std::unique_ptr<TSizeRatio>& s) { return s->FControl == AComponent; });
}

// Works from the stored fractions, not the present bounds, so rounding does not build up over many
// resizes. A control at left 174 of 696 has the fraction 0.25 and goes to 250 when the page is
// 1000 wide.
void TfrmAutoResize::FormResize(rtl::TObject*) {
    for (const auto& size : FSizes) {
        ui::TControl* c = size->FControl;
        const int left = static_cast<int>(std::lround(Width() * size->CLeft));
        const int top = static_cast<int>(std::lround(Height() * size->CTop));
        if (dynamic_cast<ui::TLabel*>(c)) {
            c->SetBounds(left, top, c->Width(), c->Height());  // labels keep their size
        } else {
            c->SetBounds(left, top, static_cast<int>(std::lround(Width() * size->CWidth)),
                         static_cast<int>(std::lround(Height() * size->CHeight)));
        }
    }
}

void AddChartTabItems(rtl::TComponent* Owner, ui::TMenuItem* Parent,
                      ui::TMenuItem** const (&Fields)[ChartTabItemCount], const rtl::TNotifyEvent& OnClick) {
    struct TChartItem {
        const char* Name;
        const char* Caption;
        char Key;
        int PageID;
    };
    // A row's position also picks the entry of Fields that receives its item, so callers must list
    // their fields in this same order. Adding a row means raising ChartTabItemCount and extending
    // each caller's array.
    static constexpr TChartItem chartItems[ChartTabItemCount] = {
        {"mnuChartCover", "Cover &Sheet", 'S', CT_COVER},
        {"mnuChartProbs", "&Problem List", 'P', CT_PROBLEMS},
        {"mnuChartMeds", "&Medications", 'M', CT_MEDS},
        {"mnuChartOrders", "&Orders", 'O', CT_ORDERS},
        {"mnuChartNotes", "Progress &Notes", 'N', CT_NOTES},
        {"mnuChartCslts", "Consul&ts", 'T', CT_CONSULTS},
        {"mnuChartSurgery", "S&urgery", 'U', CT_SURGERY},
        {"mnuChartDCSumm", "&Discharge Summaries", 'D', CT_DCSUMM},
        {"mnuChartLabs", "&Laboratory", 'L', CT_LABS},
        {"mnuChartReports", "&Reports", 'R', CT_REPORTS},
    };
    for (int i = 0; i < ChartTabItemCount; ++i) {
        const TChartItem& c = chartItems[i];
        auto* item = rtl::Create<ui::TMenuItem>(Owner);
        item->SetName(c.Name);
        item->SetCaption(c.Caption);
        // The key code of a letter key equals its capital letter, so Key must be upper case: 'S'
        // gives Ctrl+S.
        item->SetShortCut(static_cast<ui::TShortCut>(ui::scCtrl | c.Key));
        item->SetTag(c.PageID);
        item->OnClick = OnClick;
        Parent->Add(item);
        *Fields[i] = item;
    }
}

ui::TMenuItem* AddPageChartTabMenu(rtl::TComponent* Owner, ui::TMenuItem* View,
                                   ui::TMenuItem** const (&Fields)[ChartTabItemCount]) {
    ui::TMenuItem* menu = AddMenuItem(Owner, View, "mnuViewChart", "Chart &Tab");
    // The frame is looked up at each click and not captured, so the items follow whichever main
    // window is in place and do nothing when there is none.
    AddChartTabItems(Owner, menu, Fields, [](rtl::TObject* Sender) {
        if (IChartFrame* frame = ChartFrame()) frame->ChartTabClick(Sender);
    });
    return menu;
}

ui::TMenuItem* AddMenuItem(rtl::TComponent* Owner, ui::TMenuItem* Parent, const char* Name, const std::string& Caption,
                           int Tag) {
    auto* item = rtl::Create<ui::TMenuItem>(Owner);
    if (Name) item->SetName(Name);
    item->SetCaption(Caption);
    item->SetTag(Tag);
    Parent->Add(item);
    return item;
}

void AddInformationItems(rtl::TComponent* Owner, ui::TMenuItem* Parent,
                         ui::TMenuItem** const (&Fields)[InformationItemCount], const rtl::TNotifyEvent& OnClick) {
    // As with the chart tabs, the row order decides both the field filled and, here, the tag.
    static constexpr std::pair<const char*, const char*> infoItems[InformationItemCount] = {
        {"mnuViewDemo", "De&mographics..."},     {"mnuViewVisits", "Visits/Pr&ovider..."},
        {"mnuViewPrimaryCare", "Primary &Care..."}, {"mnuViewMyTarvolin", "MyTarvo&lin..."},
        {"mnuInsurance", "&Insurance..."},       {"mnuViewFlags", "&Flags..."},
        {"mnuViewRemoteData", "Remote &Data..."}, {"mnuViewReminders", "&Reminders..."},
        {"mnuViewPostings", "&Postings..."},
    };
    for (int i = 0; i < InformationItemCount; ++i) {
        auto* item = rtl::Create<ui::TMenuItem>(Owner);
        item->SetName(infoItems[i].first);
        item->SetCaption(infoItems[i].second);
        // Tags start at 1, so the first row gets 1 and the ninth 9; 0 stays the value AddMenuItem
        // gives an item by default.
        item->SetTag(i + 1);
        item->OnClick = OnClick;
        Parent->Add(item);
        *Fields[i] = item;
    }
}

}  // namespace zelt
