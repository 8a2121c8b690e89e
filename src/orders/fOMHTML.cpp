/*
 * Shows a dialog's ordering pages and turns what the user entered on them into order set lines.
 * SetDialog starts the first page; each page that arrives is put on the history and given an entry
 * in the page cache, or its earlier entry is put back into its fields. Before any navigation, and
 * on OK or Show, SaveState reads the shown page into its entry. OK gathers the submit lines of the
 * cached pages, has the host convert them into FSetList and closes; the window's end is then told
 * to FOwnedBy.
 */
#include "orders/fOMHTML.h"

#include "broker/QBNet.h"
#include "foundation/QBFn.h"
#include "foundation/uConst.h"
#include "orders/uOrderMenus.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Messages.h"
#include "platform/ui/StdCtrls.h"
#include "platform/web/WebView.h"
#include "session/rMisc.h"

namespace zelt {

namespace {

constexpr const char* PageMarkerName = "Ostreluse";
constexpr const char* PageMarkerContent = "QBWDSET";
constexpr size_t DisplayLineLength = 245;

// Both the name and the content have to match, in either letter case. SaveState keeps nothing from
// a page without this marker.
bool IsMarkedPage(const std::vector<ui::TWebElement>& Elements) {
    for (const ui::TWebElement& e : Elements)
        if (e.Tag == "META" && rtl::SameText(e.Name, PageMarkerName) && rtl::SameText(e.Value, PageMarkerContent))
            return true;
    return false;
}

// Keeps lines that are wholly empty out of the lists; a line with a name and an empty value still
// holds its tab and is added.
void AddLine(rtl::TStrings& List, const std::string& Line) {
    if (!Line.empty()) List.Add(Line);
}

std::string Flag(bool Value) { return Value ? "1" : "0"; }

// What follows the first tab: a text area's value may hold tabs of its own.
std::string AfterTab(const std::string& Line) {
    const size_t tab = Line.find('\t');
    return tab == std::string::npos ? std::string() : Line.substr(tab + 1);
}

// A line without a tab is all name: find gives npos and substr then returns the whole line, while
// AfterTab gives an empty value.
std::string BeforeTab(const std::string& Line) { return Line.substr(0, Line.find('\t')); }

// The first line with the key wins. An unknown key gives an empty string, which RestoreState takes
// as not ticked or as an empty field.
std::string StateOf(const rtl::TStrings& States, const std::string& Key) {
    for (int i = 0; i < States.Count(); ++i)
        if (BeforeTab(States[i]) == Key) return AfterTab(States[i]);
    return {};
}

// Splits at LF and drops a CR before it, so "a", CR, LF, "b" gives two lines. There is at least
// one line, even for an empty value, and a value ending in LF gives an empty last line, so it
// counts as having several.
std::vector<std::string> ValueLines(const std::string& Value) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        const size_t end = Value.find('\n', start);
        std::string line = Value.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

// Copies the broker's reply by way of a list of its own. It has to run straight after the call, as
// it reads whatever the broker's results hold at that moment.
void CopyResults(rtl::TStrings& Dest) {
    const rtl::TStrings& reply = RPCBrokerV->Results();
    rtl::TStringList lines;
    lines.Assign(&reply);
    Dest.Assign(&lines);
}

}  // namespace

std::string GetURLforDialog(int AnIEN) {
    std::string url = sCallV("QBWDHTM URL", {std::to_string(AnIEN)});
    if (url.empty()) url = "about:URL not found";
    return url;
}

void NameValueToViewList(const rtl::TStrings& Src, rtl::TStrings& Dest) {
    std::vector<std::pair<std::string, std::string>> list;
    // The host gets the lines numbered from 1. The cut counts the name and the tab as well as the
    // value.
    for (int i = 0; i < Src.Count(); ++i) list.emplace_back(std::to_string(i + 1), Src[i].substr(0, DisplayLineLength));
    CallWithParams("QBWDHTM NV2DNM", {TCallParam::ListOf(std::move(list))});
    CopyResults(Dest);
}

// A value of one line goes as it stands. For a third line COMMENT TAB "a" LF "b", the list gets
// "WP",3 holding COMMENT TAB NMVAL("WP",3), then "WP",3,1,0 holding a and "WP",3,2,0 holding b.
// Src and Dest may be the same list, as btnOKClick passes them: Src is read to its end before Dest
// is written.
void NameValueToOrderSet(const rtl::TStrings& Src, rtl::TStrings& Dest) {
    std::vector<std::pair<std::string, std::string>> list;
    for (int i = 0; i < Src.Count(); ++i) {
        const std::string n = std::to_string(i + 1);
        const std::vector<std::string> lines = ValueLines(AfterTab(Src[i]));
        if (lines.size() <= 1) {
            list.emplace_back(n, Src[i]);
            continue;
        }
        const std::string wp = "\"WP\"," + n;
        list.emplace_back(wp, BeforeTab(Src[i]) + "\tNMVAL(\"WP\"," + n + ")");
        for (size_t j = 0; j < lines.size(); ++j) list.emplace_back(wp + "," + std::to_string(j + 1) + ",0", lines[j]);
    }
    CallWithParams("QBWDHTM NV2SET", {TCallParam::ListOf(std::move(list))});
    CopyResults(Dest);
}

TfrmOMHTML::TfrmOMHTML(rtl::TComponent* AOwner) : TfrmOMAction(AOwner) {
    FAutoSizeDisabled = true;
    SetName("frmOMHTML");
    SetCaption("HTML Ordering");
    SetClientSize(600, 460);
    SetBorderStyle(ui::bsSizeable);
    pnlButtons = ui::Place<ui::TPanel>(this, this, "pnlButtons", 0, 424, 600, 36);
    pnlButtons->SetAlign(ui::alBottom);
    pnlButtons->SetBevelOuter(ui::bvNone);
    pnlButtons->SetCaption("");
    pnlWeb = ui::Place<ui::TPanel>(this, this, "pnlWeb", 0, 0, 600, 424);
    pnlWeb->SetAlign(ui::alClient);
    pnlWeb->SetBevelOuter(ui::bvLowered);
    pnlWeb->SetCaption("");
    webView = ui::Place<ui::TWebView>(this, pnlWeb, "webView", 1, 1, 598, 422);
    webView->SetAlign(ui::alClient);
    // the page first, then the buttons
    pnlWeb->SetTabOrder(0);
    SetActiveControl(webView);
    btnBack = ui::Place<ui::TButton>(this, pnlButtons, "btnBack", 8, 6, 75, 25);
    btnBack->SetCaption("< Back");
    btnBack->SetEnabled(false);
    btnShow = ui::Place<ui::TButton>(this, pnlButtons, "btnShow", 90, 6, 120, 25);
    btnShow->SetCaption("Show Selections....");
    btnOK = ui::Place<ui::TButton>(this, pnlButtons, "btnOK", 436, 6, 75, 25);
    btnOK->SetCaption("OK");
    btnOK->SetAnchors(ui::akTop | ui::akRight);
    btnCancel = ui::Place<ui::TButton>(this, pnlButtons, "btnCancel", 517, 6, 75, 25);
    btnCancel->SetCaption("Cancel");
    btnCancel->SetCancel(true);
    btnCancel->SetAnchors(ui::akTop | ui::akRight);
    btnOK->OnClick = [this](rtl::TObject* S) { btnOKClick(S); };
    btnCancel->OnClick = [this](rtl::TObject* S) { btnCancelClick(S); };
    btnBack->OnClick = [this](rtl::TObject* S) { btnBackClick(S); };
    btnShow->OnClick = [this](rtl::TObject* S) { btnShowClick(S); };
    webView->OnDocumentComplete = [this](rtl::TObject*, const std::string& URL) { DocumentComplete(URL); };
    // Cancel is passed on but BeforeNavigate leaves it as it is; the event serves to read the page
    // while it is still shown.
    webView->OnBeforeNavigate = [this](rtl::TObject*, const std::string& URL, bool& Cancel) {
        BeforeNavigate(URL, Cancel);
    };
    // Tells FOwnedBy with FOwnerRefNum that the window closed. This is apart from the message
    // Destroying sends later to the component owner with the form's own reference number.
    OnClose = [this](rtl::TObject*, ui::TCloseAction&) {
        SaveUserBounds(this);
        if (auto* owner = dynamic_cast<ui::TWinControl*>(FOwnedBy))
            ui::SendMessage(owner->Handle(), UM_DESTROY, static_cast<ui::WPARAM>(FOwnerRefNum), 0);
    };
    // Takes the place of the handler the base constructor set, which is why DestroyingHTML must
    // call Destroying itself.
    OnDestroy = [this](rtl::TObject*) { DestroyingHTML(); };
}

TfrmOMHTML::~TfrmOMHTML() { DestroyingHTML(); }

// Reached from OnDestroy and from the destructor; the flag lets the first one through. The index
// goes back to -1 with the cache, so a late SaveState or RestoreState returns before it indexes an
// empty vector.
void TfrmOMHTML::DestroyingHTML() {
    if (FHTMLDestroyed) return;
    FHTMLDestroyed = true;
    FPageCache.clear();
    FCurrentIndex = -1;
    DestroyingOrderHTML();
    // the action form's own end (its exit call and the word to its owner) follows
    Destroying();
}

void TfrmOMHTML::SetDialog(int Value) {
    FDialog = Value;
    SetOrderDialog(Value);
    const std::string url = GetURLforDialog(Value);
    // the pages may lead only where the host's first page came from
    webView->SetAllowedOrigin(url);
    webView->Navigate(url);
}

void TfrmOMHTML::DocumentComplete(const std::string& URL) {
    if (!webView->HasDocument()) return;
    FCurrentURL = URL;
    // Every arrival is added, also that of a page seen before; btnBackClick counts on this.
    FHistoryStack.Add(URL);
    btnBack->SetEnabled(FHistoryStack.Count() > 1);
    // A page is known by its exact address. One already in the cache gets its fields back and
    // keeps its place, so the order of first sight also stays the order of the submit lines.
    for (size_t i = 0; i < FPageCache.size(); ++i)
        if (FPageCache[i]->FURL == URL) {
            FCurrentIndex = static_cast<int>(i);
            RestoreState();
            return;
        }
    auto page = std::make_unique<TPageState>();
    page->FURL = URL;
    FPageCache.push_back(std::move(page));
    FCurrentIndex = static_cast<int>(FPageCache.size()) - 1;
}

// FCurrentIndex still names the page being left, as it moves on in DocumentComplete, so the state
// is filed under the right page.
void TfrmOMHTML::BeforeNavigate(const std::string&, bool&) { SaveState(); }

void TfrmOMHTML::SaveState() {
    // A page being given its state back still holds none of its own; one that cannot be read
    // (an error page shown in its place, an engine slow to answer) keeps what was read before.
    if (FCurrentIndex < 0 || FRestoring) return;
    std::vector<ui::TWebElement> elements;
    // Reading comes before clearing, so a failed read leaves the earlier entry whole.
    if (!webView->ReadElements(elements)) return;
    TPageState& page = *FPageCache[static_cast<size_t>(FCurrentIndex)];
    page.FTagStates.Clear();
    page.FSubmitData.Clear();
    page.FSecretNames.clear();
    if (!IsMarkedPage(elements)) return;
    // An OPTION is taken to belong to the last SELECT before it, so the elements have to be walked
    // in page order.
    std::string selectName;
    for (const ui::TWebElement& e : elements) {
        if (e.Tag == "INPUT") {
            if (e.Type == "checkbox") {
                // The state list notes ticked and unticked boxes alike; the submit list gets the
                // ticked ones.
                AddLine(page.FTagStates, e.Name + "\t" + Flag(e.Checked));
                if (e.Checked) AddLine(page.FSubmitData, e.Name + "\t1");
            } else if (e.Type == "radio") {
                // Radio buttons of a group share a name, so the value is part of the key. ROUTE
                // with value PO, when chosen, is kept as ROUTEPO TAB 1 and submitted as PO TAB 1.
                AddLine(page.FTagStates, e.Name + e.Value + "\t" + Flag(e.Checked));
                if (e.Checked) AddLine(page.FSubmitData, e.Value + "\t1");
            } else if (e.Type == "password") {
                // goes with the order only: not kept to be put back, not shown
                page.FSecretNames.insert(e.Name);
                AddLine(page.FSubmitData, e.Name + "\t" + e.Value);
            } else if (e.Type == "hidden" || e.Type == "text") {
                AddLine(page.FTagStates, e.Name + "\t" + e.Value);
                AddLine(page.FSubmitData, e.Name + "\t" + e.Value);
            }
        } else if (e.Tag == "SELECT") {
            selectName = e.Name;
        } else if (e.Tag == "OPTION") {
            // An option without a value is known by its text; RestoreState must build the same
            // key. MG under UNIT is kept as UNITMG TAB 1 and submitted as UNIT TAB MG.
            const std::string value = e.Value.empty() ? e.Text : e.Value;
            AddLine(page.FTagStates, selectName + value + "\t" + Flag(e.Checked));
            if (e.Checked) AddLine(page.FSubmitData, selectName + "\t" + value);
        } else if (e.Tag == "TEXTAREA") {
            AddLine(page.FTagStates, e.Name + "\t" + e.Value);
            AddLine(page.FSubmitData, e.Name + "\t" + e.Value);
        }
    }
}

void TfrmOMHTML::RestoreState() {
    if (FCurrentIndex < 0) return;
    const TPageState& page = *FPageCache[static_cast<size_t>(FCurrentIndex)];
    // Nothing was kept, as for an unmarked page: going on would untick and empty its fields, since
    // a missing key reads as empty.
    if (page.FTagStates.Count() == 0) return;
    // the engine's answers come in a loop of their own, where the user may already be leaving
    FRestoring = true;
    // Resets FRestoring on every way out, an exception included; left set, it would stop SaveState
    // for good.
    struct TRestored {
        bool& Flag;
        ~TRestored() { Flag = false; }
    } restored{FRestoring};
    std::vector<ui::TWebElement> elements = webView->Elements();
    std::string selectName;
    for (ui::TWebElement& e : elements) {
        if (e.Tag == "INPUT") {
            if (e.Type == "checkbox") e.Checked = StateOf(page.FTagStates, e.Name) == "1";
            else if (e.Type == "radio") e.Checked = StateOf(page.FTagStates, e.Name + e.Value) == "1";
            else if (e.Type == "hidden" || e.Type == "text") e.Value = StateOf(page.FTagStates, e.Name);
        } else if (e.Tag == "SELECT") {
            selectName = e.Name;
        } else if (e.Tag == "OPTION") {
            e.Checked = StateOf(page.FTagStates, selectName + (e.Value.empty() ? e.Text : e.Value)) == "1";
        } else if (e.Tag == "TEXTAREA") {
            e.Value = StateOf(page.FTagStates, e.Name);
        }
    }
    // The changes so far were made to a copy of the elements; this call hands them to the page.
    webView->SetElements(elements);
}

// Joins the submit lines of the cached pages in order of first sight, with no check for a name
// that occurs on two pages.
void TfrmOMHTML::GatherSubmitData(rtl::TStrings& Dest, bool ForDisplay) const {
    Dest.Clear();
    for (const auto& page : FPageCache)
        for (int i = 0; i < page->FSubmitData.Count(); ++i) {
            const std::string& line = page->FSubmitData[i];
            // Password lines are left out by name, within their own page; a like name on another
            // page is not touched.
            if (ForDisplay && page->FSecretNames.count(BeforeTab(line))) continue;
            Dest.Add(line);
        }
}

void TfrmOMHTML::btnOKClick(rtl::TObject*) {
    // The page on screen has not been left yet, so its latest entries are not in the cache until
    // this call.
    SaveState();
    GatherSubmitData(FSetList, false);
    NameValueToOrderSet(FSetList, FSetList);
    Close();
}

void TfrmOMHTML::btnCancelClick(rtl::TObject*) {
    // The empty list is what tells the caller that there is nothing to run.
    FSetList.Clear();
    Close();
}

void TfrmOMHTML::btnBackClick(rtl::TObject*) {
    if (FHistoryStack.Count() <= 1) return;
    // With A, B, C on the list, C is dropped, B is taken as the target and dropped too, leaving A.
    // When B arrives DocumentComplete adds it again, giving A, B.
    FHistoryStack.Delete(FHistoryStack.Count() - 1);
    const std::string url = FHistoryStack[FHistoryStack.Count() - 1];
    // it comes back on the list when it arrives
    FHistoryStack.Delete(FHistoryStack.Count() - 1);
    // Counts what is left without the page on its way, so the button may stay off until that page
    // arrives.
    btnBack->SetEnabled(FHistoryStack.Count() >= 2);
    webView->Navigate(url);
}

void TfrmOMHTML::btnShowClick(rtl::TObject*) {
    // Works on lists of its own: FSetList must stay as it is until OK or Cancel.
    SaveState();
    rtl::TStringList lines, selections;
    GatherSubmitData(lines, true);
    NameValueToViewList(lines, selections);
    std::string text;
    for (int i = 0; i < selections.Count(); ++i) text += (i ? "\r\n" : "") + selections[i];
    InfoBox(text, "Current Selections", ui::MB_OK);
}

}  // namespace zelt
