// Tabbed controls: the tab control (a row of tabs over one client area) and the page control
// with its tab sheets. Changes by code fire no events; the user's (a click on a tab, arrow keys
// on the focused tabs, Ctrl+Tab inside a page control) ask OnChanging first and fire OnChange.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/Strings.h"
#include "platform/ui/Controls.h"

namespace ui {

class TPageControl;

using TTabChangingEvent = std::function<void(TObject* Sender, bool& AllowChange)>;
class TCustomTabControl;
// Draws tab TabIndex (among the shown tabs) inside its frame, Rect, on the control's canvas;
// Active for the current tab.
using TDrawTabEvent = std::function<void(TCustomTabControl* Control, int TabIndex, const TRect& Rect, bool Active)>;

class TCustomTabControl : public TCustomControl {
public:
    explicit TCustomTabControl(TComponent* AOwner);
    // A fixed width for every tab; 0 sizes each tab to its caption.
    int TabWidth() const { return FTabWidth; }
    void SetTabWidth(int Value);
    // A fixed height for the tabs; 0 takes it from the font.
    int TabHeight() const { return FTabHeight; }
    void SetTabHeight(int Value);
    // Where tab Index (among the shown tabs) lies in the client area.
    TRect TabRect(int Index) const;
    // The shown tab at a point of the client area, or -1.
    int IndexOfTabAt(int X, int Y) const;
    // The area below the tabs, where the pages or the tab control's children go.
    TRect DisplayRect() const;
    void AdjustClientRect(TRect& Rect) const override;
    unsigned DialogCode() const override { return dlgcWantArrows; }

    // With OwnerDraw and OnDrawTab the control draws each tab's frame and OnDrawTab its inside.
    bool OwnerDraw() const { return FOwnerDraw; }
    void SetOwnerDraw(bool Value);

    TNotifyEvent OnChange;
    TTabChangingEvent OnChanging;
    TDrawTabEvent OnDrawTab;

protected:
    virtual int TabCount() const = 0;
    virtual std::string TabCaption(int Index) const = 0;
    virtual int CurrentTab() const = 0;
    // Moves to tab Index for the user: OnChanging may refuse, then OnChange fires.
    void UserSelectTab(int Index);
    virtual void SelectTab(int Index) = 0;
    virtual bool CanChange();
    virtual void Change();
    virtual void DrawTab(int TabIndex, const TRect& Rect, bool Active);
    int StripHeight() const;
    void TabsChanged();
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void FontChanged() override;

private:
    int FTabWidth = 0;
    int FTabHeight = 0;
    bool FOwnerDraw = false;
};

class TTabControl : public TCustomTabControl {
public:
    explicit TTabControl(TComponent* AOwner);
    ~TTabControl() override;
    rtl::TStrings* Tabs() const { return FTabs.get(); }
    // -1 for none. Setting it from code fires no event; an index outside the tabs is -1.
    int TabIndex() const { return FTabIndex; }
    void SetTabIndex(int Value);

protected:
    int TabCount() const override { return FTabs->Count(); }
    std::string TabCaption(int Index) const override { return FTabs->Strings(Index); }
    int CurrentTab() const override { return FTabIndex; }
    void SelectTab(int Index) override { FTabIndex = Index; TabsChanged(); }

private:
    std::unique_ptr<rtl::TStringList> FTabs;
    int FTabIndex = -1;
    int FLastTabCount = 0;
};

class TTabSheet : public TWinControl {
public:
    explicit TTabSheet(TComponent* AOwner);
    ~TTabSheet() override;
    TPageControl* PageControl() const { return FPageControl; }
    // Puts the sheet into a page control (its last page) or takes it out (nullptr).
    void SetPageControl(TPageControl* Value);
    // The sheet's place among all pages.
    int PageIndex() const;
    void SetPageIndex(int Value);
    // Whether the sheet has a tab; a sheet without one is not reached by the user.
    bool TabVisible() const { return FTabVisible; }
    void SetTabVisible(bool Value);
    // The sheet's place among the shown tabs, or -1 when its tab is hidden.
    int TabIndex() const;
    void SetParent(TWinControl* AParent) override;

protected:
    void TextChanged() override;

private:
    friend class TPageControl;
    TPageControl* FPageControl = nullptr;
    bool FTabVisible = true;
};

class TPageControl : public TCustomTabControl {
public:
    explicit TPageControl(TComponent* AOwner);
    ~TPageControl() override;
    int PageCount() const { return static_cast<int>(FPages.size()); }
    // Raises rtl::EListError outside the pages.
    TTabSheet* Pages(int Index) const;
    TTabSheet* ActivePage() const { return FActivePage; }
    // Shows the page and hides the one before; from code no event fires. A page of another
    // control is refused with EInvalidOperation.
    void SetActivePage(TTabSheet* Value);
    // Among all pages; -1 for none.
    int ActivePageIndex() const;
    void SetActivePageIndex(int Value);
    // The next (or previous) page with a tab after CurPage, wrapping round; nullptr for none.
    TTabSheet* FindNextPage(TTabSheet* CurPage, bool GoForward, bool CheckTabVisible) const;
    // The user's move to the next or previous tab: OnChanging, then OnChange.
    void SelectNextPage(bool GoForward, bool CheckTabVisible = true);

protected:
    friend class TTabSheet;
    int TabCount() const override;
    std::string TabCaption(int Index) const override;
    int CurrentTab() const override;
    void SelectTab(int Index) override;
    bool DoDialogKey(Word Key, TShiftState Shift) override;
    void InsertPage(TTabSheet* Page);
    void RemovePage(TTabSheet* Page);
    void MovePage(TTabSheet* Page, int Index);
    // The page whose tab is shown at Index, or nullptr.
    TTabSheet* PageOfTab(int Index) const;
    void PageTabVisibleChanged(TTabSheet* Page);

private:
    std::vector<TTabSheet*> FPages;
    TTabSheet* FActivePage = nullptr;
};

}  // namespace ui
