#include "foundation/QZUtils.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <system_error>

#include "platform/registry/Registry.h"
#include "platform/rtl/SysUtils.h"
#include "platform/shell/ProgramInfo.h"
#include "platform/shell/Shell.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"

namespace zelt {

namespace {

// The first Delim at or after q, or the end of the text (end, or the first NUL, which ends it).
inline const char* NextDelim(const char* q, const char* end, char Delim) {
    while (q < end && *q != '\0' && *q != Delim) ++q;
    return q;
}

inline bool IsDelimAt(const char* q, const char* end) {
    return q < end && *q != '\0';
}

}  // namespace

std::string Piece(std::string_view S, char Delim, int PieceNum) {
    const char* end = S.data() + S.size();
    const char* start = S.data();
    const char* stop = NextDelim(start, end, Delim);
    for (int i = 1; i < PieceNum; ++i) {
        if (!IsDelimAt(stop, end)) return {};
        start = stop + 1;
        stop = NextDelim(start, end, Delim);
    }
    return std::string(start, stop);
}

std::string Pieces(std::string_view S, char Delim, int FirstNum, int LastNum) {
    if (LastNum < FirstNum) return {};
    std::string result;
    long long n = FirstNum;
    // Piece numbers of 0 and below each give piece 1 again.
    if (n < 1) {
        const std::string first = Piece(S, Delim, 1);
        for (; n < 1 && n <= LastNum; ++n) {
            result += first;
            if (n < LastNum) result += Delim;
        }
        if (n > LastNum) return result;
    }
    // Pieces n..LastNum lie side by side in S: copy that span, then pad for the missing ones.
    const char* end = S.data() + S.size();
    const char* start = S.data();
    const char* stop = NextDelim(start, end, Delim);
    for (long long i = 1; i < n; ++i) {
        if (!IsDelimAt(stop, end)) {
            result.append(static_cast<size_t>(LastNum - n), Delim);
            return result;
        }
        start = stop + 1;
        stop = NextDelim(start, end, Delim);
    }
    long long last = n;
    while (last < LastNum && IsDelimAt(stop, end)) {
        stop = NextDelim(stop + 1, end, Delim);
        ++last;
    }
    result.append(start, stop);
    result.append(static_cast<size_t>(LastNum - last), Delim);
    return result;
}

// --- Version-block values ------------------------------------------------------------------------

std::string FileVersionValue(const std::string& AFileName, const std::string& AValueName) {
    std::error_code ec;
    const std::string program = rtl::ProgramFileName();
    if (program.empty() || !std::filesystem::equivalent(AFileName, program, ec) || ec) return {};
    return rtl::ProgramVersionValue(AValueName);
}

// --- Folders -------------------------------------------------------------------------------------

namespace {

std::string WithDelim(std::string folder) {
    if (folder.empty()) return folder;
    return rtl::IncludeTrailingPathDelimiter(folder);
}

std::string HomeFolder() {
    return rtl::GetEnvironmentVariable("HOME");
}

std::string XdgFolder(const char* variable, const char* belowHome) {
    const std::string set = rtl::GetEnvironmentVariable(variable);
    if (!set.empty() && set[0] == '/') return set;
    const std::string home = HomeFolder();
    return home.empty() ? std::string() : rtl::IncludeTrailingPathDelimiter(home) + belowHome;
}

}  // namespace

std::string GetSpecialFolderPath(int SpecialFolderCSIDL) {
    switch (SpecialFolderCSIDL) {
        case CSIDL_PERSONAL:
            return WithDelim(HomeFolder());
        case CSIDL_APPDATA:
            return WithDelim(XdgFolder("XDG_CONFIG_HOME", ".config"));
        case CSIDL_LOCAL_APPDATA:
            return WithDelim(XdgFolder("XDG_DATA_HOME", ".local/share"));
        case CSIDL_PROGRAM_FILES:
            return "/usr/lib/";
        default:
            return {};
    }
}

std::string GetProgramFilesPath() {
    return GetSpecialFolderPath(CSIDL_PROGRAM_FILES);
}

std::string GetAlternateProgramFilesPath() {
    const std::filesystem::path program(rtl::ProgramFileName());
    if (program.empty()) return {};
    const auto prefix = program.parent_path().parent_path();
    const std::string alternate = rtl::IncludeTrailingPathDelimiter((prefix / "lib").string());
    return rtl::SameText(alternate, GetProgramFilesPath()) ? std::string() : alternate;
}

// --- Windows -----------------------------------------------------------------------------------

std::string GetWindowTitle(ui::HWND Handle) {
    ui::TWinControl* control = ui::FindControl(Handle);
    if (!control) return {};
    const std::string title = control->Caption();
    // At most 240 characters, cut between characters, not inside one.
    size_t bytes = 0;
    for (int chars = 0; bytes < title.size() && chars < 240; ++chars) {
        const auto lead = static_cast<unsigned char>(title[bytes]);
        const size_t len = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        bytes = std::min(title.size(), bytes + len);
    }
    return title.substr(0, bytes);
}

// --- Hexadecimal ---------------------------------------------------------------------------------

std::string FastIntToHex(uint32_t Value) {
    std::string result(8, '0');
    for (int b = 0; b < 4; ++b) {
        const auto& hex = HexChars[(Value >> (24 - 8 * b)) & 0xFF];
        result[static_cast<size_t>(2 * b)] = hex[0];
        result[static_cast<size_t>(2 * b + 1)] = hex[1];
    }
    return result;
}

namespace {

// The position in "0123456789ABCDEF" minus one: -1 for anything else.
int HexDigit(std::string_view s, size_t i) {
    if (i >= s.size()) return 0;
    const char c = s[i];
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

uint8_t FastHexToByte(std::string_view HexString) {
    return static_cast<uint8_t>(HexDigit(HexString, 0) * 16 + HexDigit(HexString, 1));
}

int32_t FastHexToInt(std::string_view HexString) {
    uint32_t value = 0;
    for (size_t i = 0; i < 8; ++i)
        value = value * 16 + static_cast<uint32_t>(HexDigit(HexString, i));
    return static_cast<int32_t>(value);
}

// --- Window-message handler chains ---------------------------------------------------------------

namespace detail {

struct TInterceptorState {
    TQZCustomMessageEventInterceptor* Owner = nullptr;  // nullptr once the interceptor is gone
    ui::TWinControl* Component = nullptr;                // nullptr once the control is gone
    ui::TMessageHandler OldWndMethod;

    void CallOld(ui::TMessage& Message) const {
        if (OldWndMethod)
            OldWndMethod(Message);
        else if (Component)
            Component->WndProc(Message);
    }
};

}  // namespace detail

namespace {

// The procedure put in front of a control's own.
struct TInterceptorProc {
    std::shared_ptr<detail::TInterceptorState> State;
    void operator()(ui::TMessage& Message) const {
        const auto state = State;  // this procedure may be taken out while it runs
        if (state->Owner)
            state->Owner->NewMessageHandler(Message);
        else
            state->CallOld(Message);
    }
};

// Told when a control with a chain is freed.
class TQZWinProcMonitor : public rtl::TComponent {
public:
    TQZWinProcMonitor() : rtl::TComponent(nullptr) {}

protected:
    void Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) override;
};

// Defined in this order so that they are freed in the reverse one at the end of the program.
std::vector<TQZCustomMessageEventInterceptor*> gInterceptors;  // every live interceptor
// The chains by control. The control itself is the key: its address written as 8 hexadecimal
// digits would let two controls share a key on a 64-bit build.
std::unique_ptr<std::map<const rtl::TComponent*, std::unique_ptr<TQZMessageEventHandler>>>
    uEventMessageHandlers;
std::unique_ptr<TQZWinProcMonitor> uWinProcMonitor;

struct TCleanupAtExit {
    ~TCleanupAtExit() { CleanupMessageHandlerSystem(); }
} gCleanupAtExit;

const rtl::TComponent* KeyOf(const ui::TWinControl* Control) { return Control; }

bool OtherInterceptorsOf(const ui::TWinControl* Control) {
    return std::any_of(gInterceptors.begin(), gInterceptors.end(),
                       [&](const TQZCustomMessageEventInterceptor* i) {
                           return i->Component() == Control;
                       });
}

void TQZWinProcMonitor::Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) {
    if (Operation == rtl::opRemove && AComponent) {
        // The control is half destroyed: its interceptors let go of it without touching it.
        const std::vector<TQZCustomMessageEventInterceptor*> live = gInterceptors;
        for (auto* interceptor : live)
            if (KeyOf(interceptor->Component()) == AComponent) interceptor->ComponentGone();
        if (uEventMessageHandlers) uEventMessageHandlers->erase(AComponent);
    }
    rtl::TComponent::Notification(AComponent, Operation);
}

}  // namespace

TQZCustomMessageEventInterceptor::TQZCustomMessageEventInterceptor(ui::TWinControl* Component)
    : FComponent(Component) {
    if (!Component) throw EInvalidPointer("Component parameter unassigned");
    if (uWinProcMonitor) Component->FreeNotification(uWinProcMonitor.get());
    FState = std::make_shared<detail::TInterceptorState>();
    FState->Owner = this;
    FState->Component = Component;
    FState->OldWndMethod = Component->WindowProc;
    Component->WindowProc = TInterceptorProc{FState};
    gInterceptors.push_back(this);
}

TQZCustomMessageEventInterceptor::~TQZCustomMessageEventInterceptor() {
    gInterceptors.erase(std::remove(gInterceptors.begin(), gInterceptors.end(), this),
                        gInterceptors.end());
    FState->Owner = nullptr;
    if (!FComponent) return;
    // Put the old procedure back only while ours is still in front; when someone has put another
    // in front since, ours stays in their chain and passes every message on.
    const auto* front = FComponent->WindowProc.target<TInterceptorProc>();
    if (front && front->State == FState) FComponent->WindowProc = FState->OldWndMethod;
}

void TQZCustomMessageEventInterceptor::ComponentGone() {
    FComponent = nullptr;
    FState->Component = nullptr;
}

void TQZCustomMessageEventInterceptor::NewMessageHandler(ui::TMessage& Message) {
    CallOldWndMethod(Message);
}

void TQZCustomMessageEventInterceptor::CallOldWndMethod(ui::TMessage& Message) const {
    const auto state = FState;
    state->CallOld(Message);
}

bool TQZCustomMessageEventInterceptor::StillIntercepting(
    const std::shared_ptr<detail::TInterceptorState>& State) {
    return State && State->Owner != nullptr;
}

void TQZMessageEventHandler::NewMessageHandler(ui::TMessage& Message) {
    // A handler may remove handlers, even the whole chain and with it this object.
    const auto state = State();
    std::vector<TQZMessageEvent> handlers;
    for (int i = 0; i < FMessageHandlerList.Count(); ++i)
        handlers.push_back(FMessageHandlerList.Methods(i));
    bool handled = false;
    for (const auto& handler : handlers) {
        if (!StillIntercepting(state)) break;
        if (FMessageHandlerList.IndexOf(handler) < 0) continue;
        handler(Message, handled);
        if (handled) return;
    }
    state->CallOld(Message);
}

bool uMessageHandlerSystemRunning = false;

void InitializeMessageHandlerSystem() {
    if (uMessageHandlerSystemRunning) return;
    uEventMessageHandlers =
        std::make_unique<std::map<const rtl::TComponent*, std::unique_ptr<TQZMessageEventHandler>>>();
    uWinProcMonitor = std::make_unique<TQZWinProcMonitor>();
    uMessageHandlerSystemRunning = true;
}

void CleanupMessageHandlerSystem() {
    if (!uMessageHandlerSystemRunning) return;
    uMessageHandlerSystemRunning = false;
    // Every handler object gives its control the old procedure back.
    auto handlers = std::move(uEventMessageHandlers);
    handlers.reset();
    uWinProcMonitor.reset();
}

void AddMessageHandler(ui::TWinControl* Control, const TQZMessageEvent& MessageHandler) {
    if (!Control) throw EInvalidPointer("Component parameter unassigned");
    if (!MessageHandler.HasCode() || !MessageHandler.Data()) return;
    InitializeMessageHandlerSystem();
    auto& chains = *uEventMessageHandlers;
    auto it = chains.find(KeyOf(Control));
    if (it == chains.end())
        it = chains.emplace(KeyOf(Control), std::make_unique<TQZMessageEventHandler>(Control)).first;
    it->second->MessageHandlerList().Add(MessageHandler);
}

namespace {

void DropChain(ui::TWinControl* Control) {
    auto it = uEventMessageHandlers->find(KeyOf(Control));
    if (it == uEventMessageHandlers->end()) return;
    auto handler = std::move(it->second);
    uEventMessageHandlers->erase(it);
    handler.reset();  // gives the control its old procedure back
    if (!OtherInterceptorsOf(Control) && uWinProcMonitor)
        Control->RemoveFreeNotification(uWinProcMonitor.get());
}

}  // namespace

void RemoveMessageHandler(ui::TWinControl* Control, const TQZMessageEvent& MessageHandler) {
    if (!uMessageHandlerSystemRunning || !Control) return;
    auto it = uEventMessageHandlers->find(KeyOf(Control));
    if (it == uEventMessageHandlers->end()) return;
    it->second->MessageHandlerList().Remove(MessageHandler);
    if (it->second->MessageHandlerList().Count() == 0) DropChain(Control);
}

void RemoveAllMessageHandlers(ui::TWinControl* Control) {
    if (!uMessageHandlerSystemRunning || !Control) return;
    DropChain(Control);
}

int MessageHandlerCount() {
    return uEventMessageHandlers ? static_cast<int>(uEventMessageHandlers->size()) : 0;
}

namespace detail {

void FreeLineObjectsForwards(rtl::TStrings* List) {
    for (int i = 0; i < List->Count(); ++i) {
        rtl::TObject* object = List->Objects(i);
        List->SetObjects(i, nullptr);  // a list that owns its objects must not free it again
        delete object;                 // ownership code: the caller hands over the objects
    }
}

}  // namespace detail

// --- Message boxes with named icons and buttons ---------------------------------------------------

namespace {

ui::UINT ShowMsgFlags(TShow508MessageIcon Icon, TShow508MessageButton Buttons) {
    ui::UINT flags = ui::MB_TOPMOST;
    switch (Icon) {
        case smiInfo: flags |= ui::MB_ICONINFORMATION; break;
        case smiWarning: flags |= ui::MB_ICONWARNING; break;
        case smiError: flags |= ui::MB_ICONERROR; break;
        case smiQuestion: flags |= ui::MB_ICONQUESTION; break;
        case smiNone: break;
    }
    switch (Buttons) {
        case smbOK: break;
        case smbOKCancel: flags |= ui::MB_OKCANCEL; break;
        case smbAbortRetryCancel: flags |= ui::MB_ABORTRETRYIGNORE; break;
        case smbYesNoCancel: flags |= ui::MB_YESNOCANCEL; break;
        case smbYesNo: flags |= ui::MB_YESNO; break;
        case smbRetryCancel: flags |= ui::MB_RETRYCANCEL; break;
    }
    return flags;
}

TShow508MessageResult ShowMsgResult(int Pressed) {
    switch (Pressed) {
        case ui::IDCANCEL: return srmCancel;
        case ui::IDABORT: return smrAbort;
        case ui::IDRETRY: return smrRetry;
        case ui::IDIGNORE: return smrIgnore;
        case ui::IDYES: return smrYes;
        case ui::IDNO: return smrNo;
        default: return smrOK;
    }
}

std::string ApplicationTitle() {
    return ui::Application ? ui::Application->Title() : std::string();
}

}  // namespace

TShow508MessageResult ShowMsg(const std::string& Msg, const std::string& Caption,
                              TShow508MessageIcon Icon, TShow508MessageButton Buttons) {
    const std::string caption = Caption.empty() ? ApplicationTitle() : Caption;
    const ui::UINT flags = ShowMsgFlags(Icon, Buttons);
    const int pressed = ui::Application ? ui::Application->MessageBox(Msg, caption, flags)
                                        : ui::MessageBox(Msg, caption, flags);
    return ShowMsgResult(pressed);
}

TShow508MessageResult ShowMsg(const std::string& Msg, TShow508MessageIcon Icon,
                              TShow508MessageButton Buttons) {
    std::string caption = ApplicationTitle();
    switch (Icon) {
        case smiInfo: caption += " Information"; break;
        case smiWarning: caption += " Warning"; break;
        case smiError: caption += " Error"; break;
        case smiQuestion: caption += " Inquiry"; break;
        case smiNone: break;
    }
    return ShowMsg(Msg, caption, Icon, Buttons);
}

}  // namespace zelt
