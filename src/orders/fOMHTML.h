// HTML ordering: the host's ordering pages in a web view; the ticks and fields of the marked pages
// are kept per page while the user goes back and forth, and on OK the host turns them into the
// set items the controller then runs as an order set.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "orders/fOMAction.h"
#include "orders/rOrders.h"
#include "platform/rtl/Strings.h"

namespace ui {
class TButton;
class TPanel;
class TWebView;
struct TWebElement;
}  // namespace ui

namespace zelt {

class TPageState : public rtl::TObject {
public:
    std::string FURL;
    rtl::TStringList FTagStates;   // key TAB state
    rtl::TStringList FSubmitData;  // name TAB value
    // The names of the page's password inputs: their values go with the order and nowhere else.
    std::set<std::string> FSecretNames;
};

// The page's address for a dialog; "about:URL not found" when the host has none.
std::string GetURLforDialog(int AnIEN);
// The submit lines as one displayable line per selection (each line cut to 245 characters).
void NameValueToViewList(const rtl::TStrings& Src, rtl::TStrings& Dest);
// The submit lines as set item lines; a value of several lines goes as word-processing lines.
void NameValueToOrderSet(const rtl::TStrings& Src, rtl::TStrings& Dest);

class TfrmOMHTML : public TfrmOMAction {
public:
    explicit TfrmOMHTML(rtl::TComponent* AOwner);
    ~TfrmOMHTML() override;

    ui::TPanel* pnlWeb;
    ui::TWebView* webView;
    ui::TPanel* pnlButtons;
    ui::TButton* btnBack;
    ui::TButton* btnShow;
    ui::TButton* btnOK;
    ui::TButton* btnCancel;

    // Records the dialog and goes to its page.
    void SetDialog(int Value);
    int Dialog() const { return FDialog; }
    void SetEventDelay(const TOrderDelayEvent& AnEvent) { FDelayEvent = AnEvent; }
    const TOrderDelayEvent& DelayEvent() const { return FDelayEvent; }
    // Who is told (UM_DESTROY with this number) when the window closes.
    void SetOwnedBy(rtl::TComponent* Value) { FOwnedBy = Value; }
    void SetOwnerRefNum(int Value) { FOwnerRefNum = Value; }
    // After the window ended: the set item lines to run; empty after Cancel.
    const rtl::TStringList& SetList() const { return FSetList; }

    void btnOKClick(rtl::TObject* Sender);
    void btnCancelClick(rtl::TObject* Sender);
    void btnBackClick(rtl::TObject* Sender);
    void btnShowClick(rtl::TObject* Sender);

    // The page cache in the order the pages were first seen, the shown page and the history.
    int PageCount() const { return static_cast<int>(FPageCache.size()); }
    const TPageState& Page(int Index) const { return *FPageCache[static_cast<size_t>(Index)]; }
    int CurrentIndex() const { return FCurrentIndex; }
    const std::string& CurrentURL() const { return FCurrentURL; }
    const rtl::TStringList& History() const { return FHistoryStack; }

private:
    void DocumentComplete(const std::string& URL);
    void BeforeNavigate(const std::string& URL, bool& Cancel);
    void SaveState();
    void RestoreState();
    void GatherSubmitData(rtl::TStrings& Dest, bool ForDisplay) const;
    void DestroyingHTML();

    rtl::TComponent* FOwnedBy = nullptr;
    int FOwnerRefNum = 0;
    int FDialog = 0;
    rtl::TStringList FSetList;
    std::vector<std::unique_ptr<TPageState>> FPageCache;
    int FCurrentIndex = -1;
    bool FRestoring = false;
    std::string FCurrentURL;
    TOrderDelayEvent FDelayEvent;
    rtl::TStringList FHistoryStack;
    bool FHTMLDestroyed = false;
};

}  // namespace zelt
