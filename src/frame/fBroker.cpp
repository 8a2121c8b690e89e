// The broker call viewer.
#include "frame/fBroker.h"

#include <chrono>

#include "broker/QBNet.h"
#include "foundation/QBFn.h"
#include "foundation/QBSystem.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/ListView.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/Spin.h"
#include "platform/ui/StdCtrls.h"
#include "session/rMisc.h"

namespace zelt {

namespace {

// Shows the calls retained by the call layer in a modal window and lets the user step through
// them, search them or mark the newest one. Entries go by index, from 0 for the oldest to the
// retained count minus one for the newest. Stepping reads straight from the call log, while the
// search and flag lists work on a copy held by the window. Start must run between construction and
// showing, since it sets the current index and looks for a stored flag. A row of the result list
// leads back to its entry through the row number kept in the copied record.
constexpr const char* ChartOption = "QB ZELT GUI CHART";
constexpr ui::TColor HighlightColor = 0x00FFFF;   // yellow

// Decodes UTF-8 into one element per code point. The lead byte gives the number of continuation
// bytes: for C3 A9, extra is 1, C3 masked with 1F leaves 3, and (3 << 6) | 29 gives E9. A stray
// continuation byte stands as its own value, and a sequence cut off at the end of the text yields
// the bits that were there.
std::u32string ToChars(const std::string& Text) {
    std::u32string chars;
    for (size_t i = 0; i < Text.size();) {
        unsigned char c = static_cast<unsigned char>(Text[i]);
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        char32_t value = extra ? (c & (0x3F >> extra)) : c;
        for (int k = 1; k <= extra && i + k < Text.size(); ++k)
            value = (value << 6) | (static_cast<unsigned char>(Text[i + k]) & 0x3F);
        chars.push_back(value);
        i += static_cast<size_t>(extra) + 1;
    }
    return chars;
}

// Length in the unit HighlightRange works in; size() would count a two-byte letter twice.
size_t CharCount(const std::string& Text) { return ToChars(Text).size(); }

// The entry's lines as shown: a line the log holds with line breaks inside is several lines.
void LoadEntry(rtl::TStrings& Dest, int ID) {
    // The lines pass through a list of their own because it is the assignment of the joined text
    // that splits embedded line breaks. What Dest held before is replaced.
    rtl::TStringList entry;
    LoadRPCData(entry, ID);
    Dest.SetText(entry.Text());
}

// The form owns the button and Parent only holds it on screen, so callers keep plain pointers and
// must not free them. A null Hint leaves hints off.
ui::TButton* NewButton(ui::TForm* Form, ui::TWinControl* Parent, const char* Name, const char* Caption,
                       const char* Hint, int Left, int Top, int Width) {
    auto* button = rtl::Create<ui::TButton>(Form);
    button->SetName(Name);
    button->SetParent(Parent);
    button->SetBounds(Left, Top, Width, 25);
    button->SetCaption(Caption);
    if (Hint) {
        button->SetHint(Hint);
        button->SetShowHint(true);
    }
    return button;
}

// Size is the width of a left-aligned panel and the height of any other. With alClient the
// alignment decides both, so 0 will do.
ui::TPanel* NewPanel(ui::TForm* Form, ui::TWinControl* Parent, const char* Name, ui::TAlign Align, int Size) {
    auto* panel = rtl::Create<ui::TPanel>(Form);
    panel->SetName(Name);
    panel->SetParent(Parent);
    panel->SetCaption("");
    panel->SetBevelOuter(ui::bvNone);
    if (Align == ui::alLeft)
        panel->SetWidth(Size);
    else
        panel->SetHeight(Size);
    panel->SetAlign(Align);
    return panel;
}

}  // namespace

// The debug panel and its splitter are built here but stay hidden until ShowDebugPanel. Handlers
// reach the controls through the members, so a control has to exist before an event that uses it
// can fire.
TfrmBroker::TfrmBroker(rtl::TComponent* AOwner) : TfrmBase508Form(AOwner) {
    SetName("frmBroker");
    SetCaption("Broker Calls");
    SetBorderIcons(ui::biSystemMenu);
    SetPosition(ui::poScreenCenter);
    SetKeyPreview(true);
    SetClientSize(860, 420);
    ui::TPanel* pnlTop = NewPanel(this, this, "pnlTop", ui::alTop, 64);
    cmdPrev = NewButton(this, pnlTop, "cmdPrev", "Prev", "Moves to the previous rpc in the list", 8, 6, 60);
    cmdNext = NewButton(this, pnlTop, "cmdNext", "Next", "Moves to the next rpc in the list", 72, 6, 60);
    cmdSearch = NewButton(this, pnlTop, "cmdSearch", "Search", "Search through the entire rpc list", 136, 6, 60);
    btnFlag = NewButton(this, pnlTop, "btnFlag", "Flag", "Mark any additional RPCs as flaged", 200, 6, 75);
    btnRLT = NewButton(this, pnlTop, "btnRLT", "Real Time", "Displays the time it takes an RPC to run at this moment",
                       279, 6, 75);
    lblMaxCalls = ui::Place<ui::TLabel>(this, pnlTop, "lblMaxCalls", 370, 10, 110, 16);
    lblMaxCalls->SetCaption("Max Calls Retained");
    txtMaxCalls = ui::Place<ui::TEdit>(this, pnlTop, "txtMaxCalls", 484, 7, 50, 21);
    lblMaxCalls->SetFocusControl(txtMaxCalls);
    udMax = ui::Place<ui::TUpDown>(this, pnlTop, "udMax", 534, 7, 16, 21);
    udMax->SetMin(1);
    udMax->SetMax(10000);
    udMax->SetPosition(10);
    udMax->OnClick = [this](rtl::TObject*, ui::TUDBtnType) { txtMaxCalls->SetText(std::to_string(udMax->Position())); };
    lblCallID = ui::Place<ui::TStaticText>(this, pnlTop, "lblCallID", 8, 40, 300, 17);
    lblCallID->SetCaption("Last Call Minus: 0");

    PnlDebug = NewPanel(this, this, "PnlDebug", ui::alLeft, 250);
    PnlSearch = NewPanel(this, PnlDebug, "PnlSearch", ui::alTop, 56);
    lblSearch = ui::Place<ui::TLabel>(this, PnlSearch, "lblSearch", 4, 4, 200, 16);
    lblSearch->SetCaption("Search Criteria");
    SearchTerm = ui::Place<ui::TEdit>(this, PnlSearch, "SearchTerm", 4, 24, 170, 21);
    lblSearch->SetFocusControl(SearchTerm);
    btnSearch = NewButton(this, PnlSearch, "btnSearch", "Search", nullptr, 178, 22, 66);
    btnSearch->SetEnabled(false);
    PnlDebugResults = NewPanel(this, PnlDebug, "PnlDebugResults", ui::alClient, 0);
    lblDebug = ui::Place<ui::TLabel>(this, PnlDebugResults, "lblDebug", 4, 4, 240, 16);
    ResultList = ui::Place<ui::TListView>(this, PnlDebugResults, "ResultList", 4, 24, 242, 270);
    ResultList->SetAnchors(ui::akLeft | ui::akTop | ui::akRight | ui::akBottom);
    ResultList->SetViewStyle(ui::vsReport);
    ResultList->SetRowSelect(true);
    ResultList->SetReadOnly(true);
    ResultList->Columns()->Add()->SetCaption("Index");
    ui::TListColumn* nameColumn = ResultList->Columns()->Add();
    nameColumn->SetCaption("RPC Name");
    nameColumn->SetWidth(200);
    PnlDebug->SetVisible(false);
    SplDebug = rtl::Create<ui::TSplitter>(this);
    SplDebug->SetName("SplDebug");
    SplDebug->SetParent(this);
    SplDebug->SetAlign(ui::alLeft);
    // Controls with the same alignment are ordered by their Left, so a value past the panel's
    // right edge puts the splitter to the right of it.
    SplDebug->SetLeft(PnlDebug->Width() + 10);
    SplDebug->SetVisible(false);

    memData = rtl::Create<ui::TRichEdit>(this);
    memData->SetName("memData");
    memData->SetParent(this);
    memData->SetAlign(ui::alClient);
    memData->SetReadOnly(true);
    memData->SetPlainText(true);
    memData->SetWordWrap(false);
    memData->SetScrollBars(ui::ssBoth);

    cmdPrev->OnClick = [this](rtl::TObject* Sender) { cmdPrevClick(Sender); };
    cmdNext->OnClick = [this](rtl::TObject* Sender) { cmdNextClick(Sender); };
    cmdSearch->OnClick = [this](rtl::TObject* Sender) { cmdSearchClick(Sender); };
    btnFlag->OnClick = [this](rtl::TObject* Sender) { btnFlagClick(Sender); };
    btnRLT->OnClick = [this](rtl::TObject* Sender) { btnRLTClick(Sender); };
    btnSearch->OnClick = [this](rtl::TObject* Sender) { btnSearchClick(Sender); };
    SearchTerm->OnChange = [this](rtl::TObject*) { btnSearch->SetEnabled(!rtl::Trim(SearchTerm->Text()).empty()); };
    SearchTerm->OnKeyDown = [this](rtl::TObject* Sender, ui::Word& Key, ui::TShiftState) {
        // Enter searches only while the button is enabled, that is, while the box holds more than
        // blanks. Setting Key to 0 marks the key as handled.
        if (Key == ui::VK_RETURN && btnSearch->Enabled()) {
            Key = 0;
            btnSearchClick(Sender);
        }
    };
    // The event also reports rows that lose the selection; those must not reload the text.
    ResultList->OnSelectItem = [this](rtl::TObject*, ui::TListItem* Item, bool Selected) {
        if (Selected && Item) ResultListSelect(Item->Index());
    };
    OnKeyDown = [this](rtl::TObject*, ui::Word& Key, ui::TShiftState) {
        if (Key == ui::VK_ESCAPE) {
            Key = 0;
            Close();
        }
    };
    OnResize = [this](rtl::TObject*) { memData->Invalidate(); };
    OnClose = [this](rtl::TObject* Sender, ui::TCloseAction& Action) { FormClose(Sender, Action); };

    // The limit in force replaces the starting value of 10. The box is filled separately because
    // the position is copied to it only on a click, and FormClose reads the box.
    udMax->SetPosition(GetRPCMax());
    txtMaxCalls->SetText(std::to_string(GetRPCMax()));
    // the hidden panel's room is given back until it shows
    SetWidth(Width() - PnlDebug->Width());
}

TfrmBroker::~TfrmBroker() = default;

// An empty log makes both indexes -1: ShowEntry then leaves the text empty and Prev and Next do
// nothing. FRetained is set only here and is the upper bound for Next.
void TfrmBroker::Start() {
    FRetained = RetainedRPCCount() - 1;
    FCurrent = FRetained;
    ShowEntry(FCurrent);
    fFlagRPC = FindPriorFlag();
    memData->SetSelStart(0);
    UpdateCallID();
}

void TfrmBroker::ShowEntry(int Index) {
    memData->Lines()->Clear();
    if (Index >= 0) LoadEntry(*memData->Lines(), Index);
}

// Counts back from the newest entry: with 10 entries FRetained is 9, so entry 7 shows 2.
void TfrmBroker::UpdateCallID() { lblCallID->SetCaption("Last Call Minus: " + std::to_string(FRetained - FCurrent)); }

void TfrmBroker::cmdPrevClick(rtl::TObject*) {
    if (FCurrent <= 0) return;
    --FCurrent;
    ShowEntry(FCurrent);
    UpdateCallID();
}

void TfrmBroker::cmdNextClick(rtl::TObject*) {
    if (FCurrent >= FRetained) return;
    ++FCurrent;
    ShowEntry(FCurrent);
    UpdateCallID();
}

// A changed limit takes effect only when the window closes. It comes from the text box, so typed
// values count too, and text that is no number gives 5.
void TfrmBroker::FormClose(rtl::TObject*, ui::TCloseAction&) {
    SetRetainedRPCMax(rtl::StrToIntDef(txtMaxCalls->Text(), 5));
}

// Copies the log on the first call and returns at once when copies exist, so the indexes and row
// numbers in the records keep their meaning while the window is open. If the log was empty, the
// next call tries again.
void TfrmBroker::CloneRPCList() {
    if (!RPCArray.empty()) return;
    const int count = RetainedRPCCount();
    for (int i = 0; i < count; ++i) {
        TRPCRecord record;
        record.RPCText = std::make_unique<rtl::TStringList>();
        LoadEntry(*record.RPCText, i);
        // The first line of an entry serves as its name; an entry without lines gets an empty one.
        record.RpcName = record.RPCText->Count() > 0 ? (*record.RPCText)[0] : std::string();
        record.CallIndex = i;
        RPCArray.push_back(std::move(record));
    }
    for (int c = 0; c < ResultList->Columns()->Count(); ++c) {
        ui::TListColumn* column = ResultList->Columns()->Items(c);
        // Widths can only grow here, so a caption fits with 14 to spare and the 200 given to the
        // name column is not lost.
        column->SetWidth(std::max(column->Width(), Canvas()->TextWidth(column->Caption()) + 14));
    }
}

// Gives back the width taken off at the end of the constructor and adds room for the splitter, so
// the text area is not squeezed. The early return keeps repeated calls from widening the window
// again.
void TfrmBroker::ShowDebugPanel() {
    if (PnlDebug->Visible()) return;
    SetWidth(Width() + PnlDebug->Width() + SplDebug->Width());
    PnlDebug->SetVisible(true);
    SplDebug->SetLeft(PnlDebug->Left() + PnlDebug->Width() + 10);
    SplDebug->SetVisible(true);
}

// The caption counts back from the newest call: with 10 retained, index 9 shows 0 and index 7
// shows -2. The new row's number is written into the caller's record, where ResultListSelect looks
// for it.
void TfrmBroker::ListRecord(TRPCRecord& Record) {
    ui::TListItem* item = ResultList->Items()->Add();
    item->SetCaption(std::to_string(Record.CallIndex - RetainedRPCCount() + 1));
    item->SubItems()->Add(Record.RpcName);
    Record.ResultListIndex = item->Index();
}

// Searches from the newest entry back for the stored text and, on a hit, lists that entry and the
// later ones: with 10 entries and a hit at 6, those are 6 to 9. A text that matches no entry is
// cleared, so the next opening does not search for it again.
int TfrmBroker::FindPriorFlag() {
    const std::string flag = GetRPCFlaged();
    if (flag.empty()) return -1;
    int hit = -1;
    rtl::TStringList entry;
    for (int i = RetainedRPCCount() - 1; i >= 0 && hit < 0; --i) {
        LoadEntry(entry, i);
        if (entry.Text().find(flag) != std::string::npos) hit = i;
    }
    if (hit < 0) {
        SetRPCFlaged("");
        return -1;
    }
    LoadEntry(entry, hit);
    std::string text = entry.Text();
    std::string time;
    size_t ranAt = text.find("Ran at:");
    if (ranAt != std::string::npos) {
        // Skips the 7 characters of the label and takes the rest of its line; Trim also removes a
        // carriage return left before the line feed. Without the label the time stays empty.
        size_t start = ranAt + 7;
        size_t end = text.find('\n', start);
        time = rtl::Trim(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    }
    btnFlag->SetCaption("Flag (set)");
    // Tells btnFlagClick that the next click is to remove the flag.
    btnFlag->SetTag(1);
    CloneRPCList();
    // Makes ResultListSelect highlight the first line of an entry instead of a search term.
    RPCLogAction = ShowFlag;
    lblDebug->SetCaption("RPCs ran after " + time);
    ui::Screen->SetCursor(ui::crHourGlass);
    ShowDebugPanel();
    PnlSearch->SetVisible(false);
    ResultList->Items()->Clear();
    int nameWidth = 0;
    for (TRPCRecord& record : RPCArray) {
        // Reset before the skip, so that an unlisted record cannot answer for a row number from an
        // earlier list.
        record.ResultListIndex = -1;
        if (record.CallIndex < hit) continue;
        ListRecord(record);
        nameWidth = std::max(nameWidth, ResultList->Canvas()->TextWidth(record.RpcName));
    }
    // the names as listed now decide the column's width, once
    ui::TListColumn* nameColumn = ResultList->Columns()->Items(1);
    nameColumn->SetWidth(std::max(nameColumn->Width(), nameWidth + 14));
    ui::Screen->SetCursor(ui::crDefault);
    return hit;
}

void TfrmBroker::btnFlagClick(rtl::TObject*) {
    if (btnFlag->Tag() == 1) {
        if (fFlagRPC >= 0) SetRPCFlaged("");
        btnFlag->SetTag(0);
        btnFlag->SetCaption("Flag");
        return;
    }
    rtl::TStringList newest;
    if (RetainedRPCCount() > 0) LoadEntry(newest, RetainedRPCCount() - 1);
    std::string flag;
    // Up to three lines of the newest entry identify it. They are joined with CR and LF because
    // FindPriorFlag looks for this exact text within an entry's joined text. With an empty log the
    // flag is empty, which FindPriorFlag takes as none.
    for (int i = 0; i < 3 && i < newest.Count(); ++i) flag += newest[i] + "\r\n";
    SetRPCFlaged(flag);
    fFlagDateTime = rtl::Now();
    btnFlag->SetCaption("Flag (set)");
}

// The panel and the search box must be visible before the box can take the focus. The copies are
// made here because btnSearchClick looks through them and not through the log.
void TfrmBroker::cmdSearchClick(rtl::TObject*) {
    ShowDebugPanel();
    lblDebug->SetCaption("Search Results");
    RPCLogAction = ShowSearch;
    PnlSearch->SetVisible(true);
    if (SearchTerm->CanFocus()) SearchTerm->SetFocus();
    CloneRPCList();
}

void TfrmBroker::btnSearchClick(rtl::TObject*) {
    const std::string term = rtl::UpperCase(rtl::Trim(SearchTerm->Text()));
    if (term.empty()) return;
    ui::Screen->SetCursor(ui::crHourGlass);
    ResultList->Items()->Clear();
    bool found = false;
    for (TRPCRecord& record : RPCArray) {
        // Each search renumbers the rows, so old row numbers are wiped even for records that do
        // not match this time.
        record.ResultListIndex = -1;
        if (rtl::UpperCase(record.RPCText->Text()).find(term) != std::string::npos) {
            ListRecord(record);
            found = true;
        }
    }
    ui::Screen->SetCursor(ui::crDefault);
    if (!found) ui::ShowMessage("no matches found");
}

// In a filtered list the row differs from the entry's index, so the record is found by its stored
// row. FCurrent follows the choice, and Prev and Next go on from there.
void TfrmBroker::ResultListSelect(int Row) {
    for (const TRPCRecord& record : RPCArray) {
        if (record.ResultListIndex != Row) continue;
        memData->Lines()->Assign(record.RPCText.get());
        FCurrent = record.CallIndex;
        lblCallID->SetCaption("Last Call Minus: " + std::to_string(RetainedRPCCount() - record.CallIndex - 1));
        if (RPCLogAction == ShowSearch) {
            std::string term = rtl::Trim(SearchTerm->Text());
            std::erase_if(term, [](char c) { return c == '\n' || c == '\r'; });
            HighlightText(term);
        } else if (memData->Lines()->Count() > 0) {
            HighlightRange(0, static_cast<int>(CharCount(memData->Lines()->Strings(0))));
        }
        // Highlighting works by selecting, so the selection is taken back to the start and emptied
        // afterwards.
        memData->SetSelStart(0);
        memData->SetSelLength(0);
        return;
    }
}

// The colour applies to whatever is selected, so the range has to be selected first. An empty
// range is left alone.
void TfrmBroker::HighlightRange(int Start, int Length) {
    if (Length <= 0) return;
    memData->SetSelStart(Start);
    memData->SetSelLength(Length);
    memData->SelAttributes()->SetBackColor(HighlightColor);
}

void TfrmBroker::HighlightText(const std::string& Term) {
    // An empty search text would match at every position.
    if (Term.empty()) return;
    // positions count characters as the edit does, not bytes
    const std::u32string text = ToChars(rtl::UpperCase(memData->Text()));
    const std::u32string wanted = ToChars(rtl::UpperCase(Term));
    // Going on at hit + 1 also finds overlapping matches: ANA in BANANA is found at 1 and at 3.
    for (size_t hit = text.find(wanted); hit != std::u32string::npos; hit = text.find(wanted, hit + 1))
        HighlightRange(static_cast<int>(hit), static_cast<int>(wanted.size()));
}

void TfrmBroker::btnRLTClick(rtl::TObject*) {
    const std::string version = ClientVersion(ui::Application->ExeName());
    // The client version is read before the clock starts, so only the server call is timed. The
    // steady clock is not moved by changes to the system time.
    auto started = std::chrono::steady_clock::now();
    ServerVersion(ChartOption, version);
    auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    InfoBox("Lapsed time (milliseconds) = " + std::to_string(elapsed.count()) + ".",
            "NOTE: Strictly relative indicator:", ui::MB_OK);
}

// Start fills the window before ShowModal, which returns only after it has closed; the form is
// freed on return.
void ShowBroker() {
    auto form = rtl::CreateUnique<TfrmBroker>(nullptr);
    ResizeAnchoredFormToFont(form.get());
    form->Start();
    form->ShowModal();
}

}  // namespace zelt
