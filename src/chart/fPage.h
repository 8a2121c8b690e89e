// The base of every chart tab: the one protocol the main window calls on all pages (may the
// context change, clear the patient's data, display, an order was acted on, print, font size),
// and the counts that tell a page whether it is shown for the first time and why.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "chart/uChartFrame.h"
#include "foundation/fAutoSz.h"
#include "foundation/uConst.h"  // CC_CLICK ...: why a page is being shown

namespace ui {
class TAnimate;
class TButton;
class TImage;
class TLabel;
class TMainMenu;
class TMenuItem;
class TPanel;
class TShape;
class TSplitter;
}  // namespace ui

namespace zelt {

class TOrder;

// The View menu's "Chart Tab" items in their order, in the main window's menu and in a page's own
// View menu alike: Ctrl+letter each, tagged with the page it shows. Fields receive the items.
inline constexpr int ChartTabItemCount = 10;
void AddChartTabItems(rtl::TComponent* Owner, ui::TMenuItem* Parent,
                      ui::TMenuItem** const (&Fields)[ChartTabItemCount], const rtl::TNotifyEvent& OnClick);

// A page's "Chart &Tab" submenu of its View menu, whose items show the main window's pages.
ui::TMenuItem* AddPageChartTabMenu(rtl::TComponent* Owner, ui::TMenuItem* View,
                                   ui::TMenuItem** const (&Fields)[ChartTabItemCount]);

// A menu item added at the end of Parent; no name for a nameless one.
ui::TMenuItem* AddMenuItem(rtl::TComponent* Owner, ui::TMenuItem* Parent, const char* Name, const std::string& Caption,
                           int Tag = 0);

// The View menu's "Information" items in their order, tagged 1 to 9 with the header's viewer each
// opens, in the main window's menu and in a page's own View menu alike.
inline constexpr int InformationItemCount = 9;
void AddInformationItems(rtl::TComponent* Owner, ui::TMenuItem* Parent,
                         ui::TMenuItem** const (&Fields)[InformationItemCount], const rtl::TNotifyEvent& OnClick);

class TfrmPage : public TfrmBase508Form {
public:
    explicit TfrmPage(rtl::TComponent* AOwner);

    // The page's protocol, in this order after the base form's.
    virtual bool AllowContextChange(std::string& WhyNot);
    virtual void ClearPtData();
    virtual void DisplayPage();
    virtual void NotifyOrder(int OrderAction, TOrder* AnOrder);
    virtual void RequestPrint();
    virtual void SetFontSize(int NewFontSize);
    // The page's own menus, merged into the main menu while the page shows; nullptr for none.
    virtual ui::TMainMenu* PageMenu() const { return nullptr; }

    // The very first display in the session.
    bool InitPage() const { return DisplayCount == 1; }
    // The first display for the current patient.
    bool InitPatient() const { return PatientCount == 1; }
    bool PatientViewed() const { return PatientCount > 0; }
    int CallingContext() const { return FCallingContext; }
    int PageID() const { return FPageID; }
    // Given by the main window when it creates the tab.
    void SetPageID(int Value) { FPageID = Value; }

    // Focuses the first control in tab order, unless the main window cannot take it or the
    // session has timed out.
    void FocusFirstControl();

    int DisplayCount = 0;  // displays since creation
    int PatientCount = 0;  // displays since the last patient change
    rtl::TNotifyEvent OldEnter;  // the form's own enter handler, chained
    ui::TShape* shpPageBottom = nullptr;

protected:
    void Loaded() override;
    void DoCreate() override;

private:
    void frmPageEnter(rtl::TObject* Sender);
    void FormClose(rtl::TObject* Sender, ui::TCloseAction& Action);

    int FCallingContext = CC_CLICK;
    int FPageID = 0;
    int FDesignedWidth = 0;
    int FDesignedHeight = 0;
};

// A page of two panes side by side, divided by a splitter.
class TfrmHSplit : public TfrmPage {
public:
    explicit TfrmHSplit(rtl::TComponent* AOwner);

    ui::TPanel* pnlLeft;
    ui::TSplitter* sptHorz;
    ui::TPanel* pnlRight;
};

// A page that keeps its direct children in proportion to its size.
class TfrmAutoResize : public TfrmPage {
public:
    explicit TfrmAutoResize(rtl::TComponent* AOwner);
    const std::vector<std::unique_ptr<TSizeRatio>>& Sizes() const { return FSizes; }

protected:
    void Loaded() override;
    void Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) override;

private:
    void FormResize(rtl::TObject* Sender);
    std::vector<std::unique_ptr<TSizeRatio>> FSizes;
};

// A line of the main window's page table: page ID, tab caption, how the page is made and found,
// and who may see it.
struct TChartPage {
    int PageID;
    const char* Caption;
    TfrmPage* (*Create)(rtl::TComponent* Owner);
    TfrmPage* (*Instance)();
    bool (*Allowed)();  // nullptr: whoever may use the chart
};

}  // namespace zelt
