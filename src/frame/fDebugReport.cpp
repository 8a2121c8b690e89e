// The debug report window and its sending.
#include "frame/fDebugReport.h"

#include "broker/QBNet.h"
#include "broker/Trpcb.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Threads.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "session/uCore.h"

namespace zelt {

namespace {

// Collects a description from the user and sends it, followed by the retained calls, to the host
// over a second broker connection. SendReport opens that connection from the details of the
// current session, and SendLines makes one remote call for the description and one for each entry,
// all under the same key. Each line is cleaned by DebugReportLine on its way out. CleanUp drops
// the copies and the connection, both after sending and on destruction.
constexpr int TabWidth = 8;

ui::TLabel* NewLabel(ui::TForm* Form, ui::TWinControl* Parent, const char* Name, const char* Caption, int Left,
                     int Top) {
    auto* label = rtl::Create<ui::TLabel>(Form);
    label->SetName(Name);
    label->SetParent(Parent);
    label->SetBounds(Left, Top, 300, 16);
    label->SetCaption(Caption);
    return label;
}

// The next code point of UTF-8 text; a byte that starts no valid sequence reads as itself.
char32_t NextCodePoint(const std::string& S, size_t& I) {
    const rtl::TUtf8Char c = rtl::Utf8Decode(S, I);
    const char32_t code = c.Valid ? c.Code : static_cast<unsigned char>(S[I]);
    I += c.Length;
    return code;
}

}  // namespace

// A maximum of at least 1 keeps the division in Paint defined, and a position beyond the new
// maximum is pulled back to it.
void TDebugProgressBar::SetMax(int Value) {
    FMax = Value > 0 ? Value : 1;
    if (FPosition > FMax) FPosition = FMax;
    Invalidate();
}

void TDebugProgressBar::SetPosition(int Value) {
    FPosition = std::clamp(Value, 0, FMax);
    Invalidate();
}

void TDebugProgressBar::Paint() {
    ui::TCanvas* canvas = Canvas();
    canvas->Brush()->SetColor(ui::clBtnFace);
    canvas->FillRect(ui::Rect(0, 0, Width(), Height()));
    canvas->Brush()->SetColor(ui::clHighlight);
    // Multiplying before dividing matters in whole numbers: with width 504, position 5 and maximum
    // 13 this fills 193, while 5 / 13 alone would give 0.
    canvas->FillRect(ui::Rect(0, 0, Width() * FPosition / FMax, Height()));
    canvas->FrameRect(ui::Rect(0, 0, Width(), Height()));
}

std::string DebugReportLine(const std::string& Line) {
    std::string out;
    int columns = 0;   // characters written, for the tab stops
    for (size_t i = 0; i < Line.size();) {
        char32_t c = NextCodePoint(Line, i);
        if (c == '\t') {
            // Fills up to the next multiple of 8: after "ab" columns is 2 and 6 blanks follow,
            // while at column 8 a full 8 are added.
            int blanks = TabWidth - columns % TabWidth;
            out.append(static_cast<size_t>(blanks), ' ');
            columns += blanks;
            continue;
        }
        if (c == '\n' || c == '\r' || c == 160) {
            out += ' ';
        } else if (c >= 32 && c <= 127) {
            out += static_cast<char>(c);
        } else if (c >= 128 && c <= 159) {
            out += '?';
        } else if (c >= 161 && c <= 255) {
            rtl::AppendUtf8(out, c);
        } else {
            continue;
        }
        // Counts characters and not bytes, so a letter written as two bytes still takes one
        // column. Dropped characters skip this line and do not shift the tab stops.
        ++columns;
    }
    if (!out.empty() && out.back() == ' ') {
        while (!out.empty() && out.back() == ' ') out.pop_back();
        // One blank stays as a sign that there were some: "abc" with three blanks keeps one, and a
        // line of blanks only becomes a single blank. An empty line stays empty.
        out += ' ';
    }
    return out;
}

// In the format "nn" stands for minutes, since "mm" is the month.
std::string DebugReportKey(int64_t RUR, double When) {
    return std::to_string(RUR) + "^" + rtl::FormatDateTime("mm/dd/yyyy hh:nn:ss", When);
}

TfrmDebugReport::TfrmDebugReport(rtl::TComponent* AOwner) : ui::TForm(AOwner) {
    SetName("frmDebugReport");
    SetCaption("Debug Report");
    SetBorderStyle(ui::bsDialog);
    // Without border icons there is no close box, so the window is left through its buttons.
    SetBorderIcons(0);
    SetFormStyle(ui::fsStayOnTop);
    SetPosition(ui::poMainFormCenter);
    SetClientSize(520, 330);
    PnlProg = rtl::Create<ui::TPanel>(this);
    PnlProg->SetName("PnlProg");
    PnlProg->SetParent(this);
    PnlProg->SetCaption("");
    PnlProg->SetHeight(44);
    PnlProg->SetAlign(ui::alBottom);
    lblProg = NewLabel(this, PnlProg, "lblProg", "Saving Report....Please wait....", 8, 4);
    DebugProgBar = ui::Place<TDebugProgressBar>(this, PnlProg, "DebugProgBar", 8, 22, 504, 16);
    PnlProg->SetVisible(false);
    pnlLeft = rtl::Create<ui::TPanel>(this);
    pnlLeft->SetName("pnlLeft");
    pnlLeft->SetParent(this);
    pnlLeft->SetCaption("");
    pnlLeft->SetWidth(80);
    pnlLeft->SetAlign(ui::alLeft);
    img1 = ui::Place<ui::TImage>(this, pnlLeft, "img1", 8, 8, 64, 64);
    lblInstructions = NewLabel(this, this, "lblInstructions", "Report Instructions:", 88, 8);
    IssueMemo = ui::Place<ui::TMemo>(this, this, "IssueMemo", 88, 26, 424, 70);
    IssueMemo->SetReadOnly(true);
    IssueMemo->SetColor(ui::clCream);
    IssueMemo->Lines()->Add("Provide a brief description below of why you are creating this ");
    IssueMemo->Lines()->Add("debug report. Once the report if finished a Kestrin message will ");
    IssueMemo->Lines()->Add("be delivered to your IRM informing them on how to retrieve this ");
    IssueMemo->Lines()->Add("information.");
    lblDescription = NewLabel(this, this, "lblDescription", "Please provide a brief description:", 88, 104);
    ActionMemo = ui::Place<ui::TMemo>(this, this, "ActionMemo", 88, 122, 424, 160);
    ActionMemo->SetScrollBars(ui::ssVertical);
    lblDescription->SetFocusControl(ActionMemo);
    btnSend = ui::Place<ui::TBitBtn>(this, this, "btnSend", 326, 290, 100, 27);
    btnSend->SetCaption("Create Report");
    btnSend->SetEnabled(false);
    btnCancel = ui::Place<ui::TBitBtn>(this, this, "btnCancel", 432, 290, 80, 27);
    btnCancel->SetCaption("Don't Send");
    // A report needs a description: the button is enabled only while the text holds more than
    // blanks.
    ActionMemo->OnChange = [this](rtl::TObject*) { btnSend->SetEnabled(!rtl::Trim(ActionMemo->Text()).empty()); };
    btnSend->OnClick = [this](rtl::TObject* Sender) { btnSendClick(Sender); };
    btnCancel->OnClick = [this](rtl::TObject* Sender) { btnCancelClick(Sender); };
    OnShow = [this](rtl::TObject* Sender) { FormShow(Sender); };
}

// Covers a form destroyed without sending. After a send CleanUp has already run, and a second run
// finds nothing to release.
TfrmDebugReport::~TfrmDebugReport() { CleanUp(); }

void TfrmDebugReport::FormShow(rtl::TObject*) {
    ActionMemo->Clear();
    btnSend->SetEnabled(false);
    if (ActionMemo->CanFocus()) ActionMemo->SetFocus();
    PnlProg->SetVisible(false);
}

void TfrmDebugReport::btnCancelClick(rtl::TObject*) { Close(); }

void TfrmDebugReport::btnSendClick(rtl::TObject*) {
    ui::Screen->SetCursor(ui::crHourGlass);
    // Runs on every way out of this method, also when SendReport throws, so the connection is
    // dropped, the cursor restored and the window closed in that order.
    rtl::TScopeExit restore([&] {
        CleanUp();
        ui::Screen->SetCursor(ui::crDefault);
        Close();
    });
    SendReport();
}

void TfrmDebugReport::SendLines(const std::string& RPCName, const std::string& Key, const rtl::TStrings& Lines) {
    TRPCBroker& broker = *DebugReportBroker;
    broker.SetRemoteProcedure(RPCName);
    // One broker serves all the calls, so parameters of the call before must go first; otherwise
    // list items from a longer entry would stay in.
    broker.Param().Clear();
    broker.Param()[0].SetPType(TParamType::literal);
    broker.Param()[0].SetValue(Key);
    broker.Param()[1].SetPType(TParamType::list);
    for (int i = 0; i < Lines.Count(); ++i)
        broker.Param()[1].Mult().SetValue(std::to_string(i), DebugReportLine(Lines[i]));
    broker.Call();
}

void TfrmDebugReport::SendReport() {
    DebugReportBroker = rtl::CreateUnique<TRPCThreadBroker>(nullptr);
    RPCS.clear();
    const int retained = RetainedRPCCount();
    // Three steps besides the entries: connecting, sending the description and collecting the log.
    // With 10 entries the maximum is 13.
    DebugProgBar->SetMax(retained + 3);
    DebugProgBar->SetPosition(0);
    PnlProg->SetVisible(true);
    // Painted at once, because the calls that follow keep this method busy and the panel would
    // otherwise not show in time.
    Repaint();

    // Has to come before RPCBrokerV is dereferenced.
    EnsureBroker();
    TRPCBroker& session = *RPCBrokerV;
    DebugReportBroker->SetServer(session.Server());
    DebugReportBroker->SetListenerPort(session.ListenerPort());
    DebugReportBroker->LogIn().LogInHandle = GetAppHandle(session);
    DebugReportBroker->LogIn().Division = session.User().Division;
    DebugReportBroker->LogIn().Mode = lmAppHandle;
    DebugReportBroker->SetKernelLogIn(false);
    DebugReportBroker->SetConnected(true);
    if (!DebugReportBroker->CreateContext(session.CurrentContext())) ui::ShowMessage("Error switching broker context");
    DebugProgBar->StepIt();

    // Built once, so that the description and all entries carry the same time even if sending
    // takes several seconds. Without a user the first piece is 0.
    const std::string key = DebugReportKey(User ? User->RUR() : 0, rtl::Now());
    SendLines("QBDEBUG SAVEDESC", key, *ActionMemo->Lines());
    DebugProgBar->StepIt();

    // the log as the call layer keeps it, its secrets already masked
    for (int i = retained - 1; i >= 0; --i) {
        auto entry = std::make_unique<rtl::TStringList>();
        rtl::TStringList held;
        LoadRPCData(held, i);
        // Setting the joined text splits lines with embedded breaks, so each part is sent as a
        // list item of its own.
        entry->SetText(held.Text());
        RPCS.push_back(std::move(entry));
    }
    DebugProgBar->StepIt();

    // The entries were collected from the newest back, so walking in reverse sends the oldest
    // first.
    for (auto it = RPCS.rbegin(); it != RPCS.rend(); ++it) {
        SendLines("QBDEBUG SAVERPCS", key, **it);
        DebugProgBar->StepIt();
    }
    // Setting SettleMilliseconds to 0 skips the wait.
    if (SettleMilliseconds > 0) rtl::Sleep(SettleMilliseconds);
}

void TfrmDebugReport::CleanUp() {
    RPCS.clear();
    if (DebugReportBroker) {
        // Disconnects before the broker is destroyed, and only if a connection was made.
        if (DebugReportBroker->Connected()) DebugReportBroker->SetConnected(false);
        DebugReportBroker.reset();
    }
}

}  // namespace zelt
