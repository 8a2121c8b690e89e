// The tab strip shared by the tab and page controls, the tab control's tabs, and the pages.
#include "platform/ui/PageControl.h"

#include <algorithm>

#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"

namespace ui {

namespace {

// Draws a row of tabs and turns clicks and keys on it into a change of tab, leaving the list of
// tabs to two subclasses: one keeps captions in a string list, the other derives its tabs from the
// sheets put into it. The shared base asks for count, caption and current tab through virtual
// calls, and a user's move passes through UserSelectTab, which asks CanChange, then calls
// SelectTab and Change. Page positions count all sheets while tab positions count those with a
// shown tab, so the two numberings drift apart once a tab is hidden. A sheet and its page control
// point at each other, and InsertPage and RemovePage keep both ends in step.
constexpr int StripInset = 2;  // the tabs start this far in from the left and the top
constexpr int PageBorder = 4;  // the frame round the display area

}  // namespace

// --- the tab strip -------------------------------------------------------------------------------

TCustomTabControl::TCustomTabControl(TComponent* AOwner) : TCustomControl(AOwner) {
    SetControlStyle(ControlStyle() | csAcceptsControls);
    SetParentColor(false);
    SetColor(clBtnFace);
    SetBounds(0, 0, 289, 193);
    SetTabStop(true);
}

void TCustomTabControl::SetTabWidth(int Value) {
    FTabWidth = std::max(0, Value);
    TabsChanged();
}

// The height moves the top of the display area, so the children are laid out again; a new tab
// width shifts tabs along the strip only, and SetTabWidth gets by with a repaint.
void TCustomTabControl::SetTabHeight(int Value) {
    FTabHeight = std::max(0, Value);
    TabsChanged();
    Realign();
}

void TCustomTabControl::SetOwnerDraw(bool Value) {
    if (FOwnerDraw == Value) return;
    FOwnerDraw = Value;
    Invalidate();
}

void TCustomTabControl::DrawTab(int TabIndex, const TRect& Rect, bool Active) {
    if (OnDrawTab) OnDrawTab(this, TabIndex, Rect, Active);
}

int TCustomTabControl::StripHeight() const {
    if (FTabHeight > 0) return FTabHeight;
    return Canvas()->TextHeight("Wg") + 6;
}

// Adds up the widths of the tabs before Index, measuring captions afresh when no fixed width is
// set. With TabWidth 50, tab 2 starts at 2 + 50 + 50 = 102 and ends at 152. An index outside the
// tabs gives an empty rectangle, which no point hits.
TRect TCustomTabControl::TabRect(int Index) const {
    if (Index < 0 || Index >= TabCount()) return Rect(0, 0, 0, 0);
    int x = StripInset;
    int width = 0;
    for (int i = 0; i <= Index; ++i) {
        x += width;
        width = FTabWidth > 0 ? FTabWidth : Canvas()->TextWidth(TabCaption(i)) + 12;
    }
    return Rect(x, StripInset, x + width, StripInset + StripHeight());
}

int TCustomTabControl::IndexOfTabAt(int X, int Y) const {
    for (int i = 0; i < TabCount(); ++i)
        if (PtInRect(TabRect(i), TPoint{X, Y})) return i;
    return -1;
}

// With TabHeight 20 and a client area of 289 by 193, the result runs from (4, 26) to (285, 189),
// the top being 2 + 20 + 4.
TRect TCustomTabControl::DisplayRect() const {
    TRect r = ClientRect();
    r.Left += PageBorder;
    r.Top += StripInset + StripHeight() + PageBorder;
    r.Right -= PageBorder;
    r.Bottom -= PageBorder;
    // A control smaller than its strip and borders gets an empty area here instead of one with its
    // edges crossed.
    if (r.Right < r.Left) r.Right = r.Left;
    if (r.Bottom < r.Top) r.Bottom = r.Top;
    return r;
}

// Narrows the incoming rectangle to the display area, so that aligned children, such as the
// alClient sheets, stay below the tabs.
void TCustomTabControl::AdjustClientRect(TRect& Rect) const {
    TRect display = DisplayRect();
    Rect.Left = std::max(Rect.Left, display.Left);
    Rect.Top = std::max(Rect.Top, display.Top);
    Rect.Right = std::min(Rect.Right, display.Right);
    Rect.Bottom = std::min(Rect.Bottom, display.Bottom);
    TCustomControl::AdjustClientRect(Rect);
}

// Without a handler the change is allowed, since the flag starts true and OnChanging can only
// clear it.
bool TCustomTabControl::CanChange() {
    bool allow = true;
    if (OnChanging) OnChanging(this, allow);
    return allow;
}

void TCustomTabControl::Change() {
    if (OnChange) OnChange(this);
}

// Choosing the current tab again ends here before OnChanging is asked, so neither event fires for
// it.
void TCustomTabControl::UserSelectTab(int Index) {
    if (Index < 0 || Index >= TabCount() || Index == CurrentTab()) return;
    if (!CanChange()) return;
    SelectTab(Index);
    Change();
}

// A repaint is enough because no tab positions are stored: TabRect works them out on each call.
void TCustomTabControl::TabsChanged() { Invalidate(); }

void TCustomTabControl::FontChanged() {
    TCustomControl::FontChanged();
    Realign();  // the strip's height follows the font
}

void TCustomTabControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbLeft) {
        int tab = IndexOfTabAt(X, Y);
        if (tab >= 0) {
            // The focus moves before the tab does, so it has already left the previous control
            // when OnChanging runs.
            if (CanFocus() && !Focused()) SetFocus();
            UserSelectTab(tab);
        }
    }
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TCustomTabControl::KeyDown(Word& Key, TShiftState Shift) {
    // The inherited handling comes first and takes Key by reference, so the switch below works on
    // whatever it leaves there.
    TCustomControl::KeyDown(Key, Shift);
    // Besides having nothing to select, an empty strip would give the clamp below an upper bound
    // of -1, under its lower bound of 0.
    if (TabCount() == 0) return;
    int current = CurrentTab();
    int target = current;
    switch (Key) {
        case VK_LEFT: case VK_UP: target = current - 1; break;
        case VK_RIGHT: case VK_DOWN: target = current + 1; break;
        case VK_HOME: target = 0; break;
        case VK_END: target = TabCount() - 1; break;
        default: return;
    }
    // The key counts as used even at the ends of the strip. Left on tab 0 gives -1, clamped back
    // to 0, which UserSelectTab ignores as the current tab. With no current tab (-1), left and
    // right both lead to tab 0.
    Key = 0;
    UserSelectTab(std::clamp(target, 0, TabCount() - 1));
}

void TCustomTabControl::Paint() {
    TCanvas* c = Canvas();
    c->Font()->Assign(Font());
    c->Brush()->SetColor(Color());
    c->FillRect(ClientRect());
    TRect page = DisplayRect();
    // The page frame lies in the border round the display area, two pixels outside the space given
    // to the children.
    InflateRect(page, 2, 2);
    Frame3D(c, page, clBtnHighlight, clBtnShadow, 1);
    const int current = CurrentTab();
    for (int i = 0; i < TabCount(); ++i) {
        TRect r = TabRect(i);
        // The current tab grows by two pixels on each side. StripInset leaves exactly that room,
        // so the first tab's left edge goes from 2 to 0, and the grown bottom edge meets the top
        // of the page frame.
        if (i == current) InflateRect(r, 2, 2);
        TRect frame = r;
        Frame3D(c, frame, clBtnHighlight, clBtnShadow, 1);
        if (FOwnerDraw && OnDrawTab) {
            // The handler draws on this same canvas and may change its font or brush, so both are
            // set again for each tab.
            c->Font()->Assign(Font());
            c->Brush()->SetColor(Color());
            c->Brush()->SetStyle(bsSolid);
            DrawTab(i, frame, i == current);
        } else {
            c->Brush()->SetStyle(bsClear);
            c->DrawText(TabCaption(i), frame, DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX);
            c->Brush()->SetStyle(bsSolid);
        }
        if (i == current && Focused()) {
            InflateRect(frame, -2, -2);
            c->DrawFocusRect(frame);
        }
    }
}

// --- the tab control -----------------------------------------------------------------------------

TTabControl::TTabControl(TComponent* AOwner)
    : TCustomTabControl(AOwner), FTabs(std::make_unique<rtl::TStringList>()) {
    // Runs after each change of the list to keep FTabIndex within it. Deleting the last of three
    // tabs while index 2 is current leaves a count of 2, so the index becomes -1; FLastTabCount is
    // still 3 then, which keeps the first tab from being chosen in its place.
    FTabs->OnChange = [this](TObject*) {
        // a tab index past the tabs left means no tab is chosen, as the native control has it
        if (FTabIndex >= FTabs->Count()) FTabIndex = -1;
        // and the first tab into an empty control is chosen
        if (FTabIndex < 0 && FLastTabCount == 0 && FTabs->Count() > 0) FTabIndex = 0;
        FLastTabCount = FTabs->Count();
        TabsChanged();
    };
}

TTabControl::~TTabControl() = default;

void TTabControl::SetTabIndex(int Value) {
    // Normalised before the comparison, so a wrong index on a control without a chosen tab changes
    // nothing and causes no repaint.
    if (Value < 0 || Value >= FTabs->Count()) Value = -1;
    if (Value == FTabIndex) return;
    FTabIndex = Value;
    TabsChanged();
}

// --- tab sheets ----------------------------------------------------------------------------------

TTabSheet::TTabSheet(TComponent* AOwner) : TWinControl(AOwner) {
    SetControlStyle(ControlStyle() | csAcceptsControls);
    SetAlign(alClient);
    // A sheet starts hidden and is shown when its page control makes it the active page.
    SetVisible(false);
}

// Leaves the page list first, so that FPages never keeps a pointer to a destroyed sheet.
TTabSheet::~TTabSheet() {
    if (FPageControl) FPageControl->RemovePage(this);
}

void TTabSheet::SetPageControl(TPageControl* Value) {
    if (Value == FPageControl) return;
    if (FPageControl) FPageControl->RemovePage(this);
    // Calls the inherited SetParent on purpose: the override in this class sends a page control
    // back to SetPageControl and would recurse without end.
    TWinControl::SetParent(Value);
    if (Value) Value->InsertPage(this);
}

// Setting a page control as parent is the same as joining it as a page; another parent, or
// nullptr, takes the sheet out of its pages first.
void TTabSheet::SetParent(TWinControl* AParent) {
    if (auto* pages = dynamic_cast<TPageControl*>(AParent)) {
        SetPageControl(pages);
        return;
    }
    if (FPageControl) FPageControl->RemovePage(this);
    TWinControl::SetParent(AParent);
}

int TTabSheet::PageIndex() const {
    if (!FPageControl) return -1;
    const auto& pages = FPageControl->FPages;
    return static_cast<int>(std::find(pages.begin(), pages.end(), this) - pages.begin());
}

void TTabSheet::SetPageIndex(int Value) {
    if (FPageControl) FPageControl->MovePage(this, Value);
}

void TTabSheet::SetTabVisible(bool Value) {
    if (Value == FTabVisible) return;
    // Stored before the page control is told, because PageTabVisibleChanged reads the new value
    // back through TabVisible.
    FTabVisible = Value;
    if (FPageControl) FPageControl->PageTabVisibleChanged(this);
}

// Counts the shown tabs ahead of this sheet. With sheets A, B and C and B's tab hidden, C has page
// index 2 but tab index 1.
int TTabSheet::TabIndex() const {
    if (!FPageControl || !FTabVisible) return -1;
    int index = 0;
    for (TTabSheet* page : FPageControl->FPages) {
        if (page == this) return index;
        if (page->FTabVisible) ++index;
    }
    return -1;
}

void TTabSheet::TextChanged() {
    TWinControl::TextChanged();
    if (FPageControl) FPageControl->TabsChanged();
}

// --- the page control ----------------------------------------------------------------------------

TPageControl::TPageControl(TComponent* AOwner) : TCustomTabControl(AOwner) {}

// Clearing the back pointers matters when a sheet outlives the control: its destructor would
// otherwise call RemovePage on an object that is gone.
TPageControl::~TPageControl() {
    // the sheets belong to their owner; they only stop being pages here
    for (TTabSheet* page : FPages) page->FPageControl = nullptr;
    FPages.clear();
    FActivePage = nullptr;
}

TTabSheet* TPageControl::Pages(int Index) const {
    if (Index < 0 || Index >= PageCount())
        throw rtl::EListError("List index out of bounds (" + std::to_string(Index) + ")");
    return FPages[static_cast<size_t>(Index)];
}

void TPageControl::InsertPage(TTabSheet* Page) {
    FPages.push_back(Page);
    // Must precede SetActivePage, which refuses a sheet whose FPageControl is not this control.
    Page->FPageControl = this;
    // the first page with a tab shows at once; later ones wait to be chosen
    if (!FActivePage && Page->TabVisible()) SetActivePage(Page);
    else Page->SetVisible(Page == FActivePage);
    TabsChanged();
}

// Also called from the sheet's destructor. If the active page goes, the next one with a tab
// follows, wrapping round: removing C from A, B, C activates A. No event fires.
void TPageControl::RemovePage(TTabSheet* Page) {
    auto it = std::find(FPages.begin(), FPages.end(), Page);
    if (it == FPages.end()) return;
    // Looked up before the erase, since FindNextPage starts from the page's place in the list. It
    // comes back to Page itself when no other page has a tab, and then nothing is left to
    // activate.
    TTabSheet* next = Page == FActivePage ? FindNextPage(Page, true, true) : FActivePage;
    if (next == Page) next = nullptr;
    FPages.erase(it);
    Page->FPageControl = nullptr;
    if (Page == FActivePage) {
        // Cleared first so that SetActivePage sees no old page and does not touch the departing
        // sheet, which may be in the middle of its destruction.
        FActivePage = nullptr;
        if (!FDestroying) SetActivePage(next);
    }
    if (!FDestroying) TabsChanged();
}

// Index is the place after the move, as the page is taken out before the insertion: in A, B, C, D,
// moving A to 2 gives B, C, A, D. The active page is held by pointer and stays the same.
void TPageControl::MovePage(TTabSheet* Page, int Index) {
    auto it = std::find(FPages.begin(), FPages.end(), Page);
    if (it == FPages.end()) return;
    FPages.erase(it);
    Index = std::clamp(Index, 0, PageCount());
    FPages.insert(FPages.begin() + Index, Page);
    TabsChanged();
}

void TPageControl::PageTabVisibleChanged(TTabSheet* Page) {
    if (Page == FActivePage && !Page->TabVisible()) {
        // a page without its tab cannot stay chosen: the next one with a tab takes its place
        TTabSheet* next = FindNextPage(Page, true, true);
        SetActivePage(next == Page ? nullptr : next);
    } else if (!FActivePage && Page->TabVisible()) {
        SetActivePage(Page);
    }
    TabsChanged();
}

// Accepts a page whose tab is hidden; CurrentTab is then -1 and no tab is drawn as current.
// nullptr leaves no page showing.
void TPageControl::SetActivePage(TTabSheet* Value) {
    if (Value && Value->FPageControl != this)
        throw rtl::EInvalidOperation("The sheet is not a page of this control");
    if (Value == FActivePage) return;
    TTabSheet* old = FActivePage;
    FActivePage = Value;
    if (Value) {
        // The new page is shown before the old one is hidden, so the display area is not left bare
        // in between.
        Value->SetVisible(true);
        Value->BringToFront();
    }
    if (old) old->SetVisible(false);
    TabsChanged();
}

int TPageControl::ActivePageIndex() const { return FActivePage ? FActivePage->PageIndex() : -1; }

void TPageControl::SetActivePageIndex(int Value) {
    SetActivePage(Value >= 0 && Value < PageCount() ? FPages[static_cast<size_t>(Value)] : nullptr);
}

// Tries each page once and reaches CurPage last, so the only page with a tab is its own successor.
// For a CurPage not in the list, nullptr included, the start is set so that the first step lands
// on page 0 going forward and on the last page going back.
TTabSheet* TPageControl::FindNextPage(TTabSheet* CurPage, bool GoForward, bool CheckTabVisible) const {
    if (FPages.empty()) return nullptr;
    const int count = PageCount();
    auto it = std::find(FPages.begin(), FPages.end(), CurPage);
    int start = it == FPages.end() ? (GoForward ? count - 1 : 0) : static_cast<int>(it - FPages.begin());
    int i = start;
    for (int n = 0; n < count; ++n) {
        // Adding count keeps the backward step from going negative: from page 0 of 3, (0 + 3 - 1)
        // % 3 is 2.
        i = GoForward ? (i + 1) % count : (i + count - 1) % count;
        TTabSheet* page = FPages[static_cast<size_t>(i)];
        if (!CheckTabVisible || page->TabVisible()) return page;
    }
    return nullptr;
}

void TPageControl::SelectNextPage(bool GoForward, bool CheckTabVisible) {
    TTabSheet* page = FindNextPage(FActivePage, GoForward, CheckTabVisible);
    // OnChanging is asked only once there is a different page to go to.
    if (page && page != FActivePage && CanChange()) {
        SetActivePage(page);
        Change();
    }
}

int TPageControl::TabCount() const {
    return static_cast<int>(std::count_if(FPages.begin(), FPages.end(), [](TTabSheet* p) { return p->TabVisible(); }));
}

TTabSheet* TPageControl::PageOfTab(int Index) const {
    // Index drops only at pages with a tab, as the test on the left is made first. With B hidden
    // among A, B and C, index 1 falls to 0 at A, passes B and matches C.
    for (TTabSheet* page : FPages)
        if (page->TabVisible() && Index-- == 0) return page;
    return nullptr;
}

std::string TPageControl::TabCaption(int Index) const {
    TTabSheet* page = PageOfTab(Index);
    return page ? page->Caption() : std::string();
}

int TPageControl::CurrentTab() const { return FActivePage ? FActivePage->TabIndex() : -1; }

void TPageControl::SelectTab(int Index) { SetActivePage(PageOfTab(Index)); }

bool TPageControl::DoDialogKey(Word Key, TShiftState Shift) {
    // Ctrl+Tab and Ctrl+Shift+Tab turn the pages while the focus is inside the control
    if (Key != VK_TAB || !(Shift & ssCtrl)) return false;
    TCustomForm* form = GetParentForm(this);
    TWinControl* focused = form ? form->ActiveControl() : nullptr;
    if (!focused || (focused != this && !ContainsControl(focused))) return false;
    SelectNextPage(!(Shift & ssShift));
    // The key is consumed even if the page stayed the same, for instance because OnChanging
    // refused.
    return true;
}

}  // namespace ui
