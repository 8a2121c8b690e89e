// The main window's Tools menu: the site's tool commands with the patient, user and server put into
// their command lines, and the workload-capture interface with its own start-up rules.
#include "frame/fFrameTools.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <utility>

#include "broker/QBNet.h"
#include "broker/Trpcb.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "frame/fFrame.h"
#include "options/fOptions.h"
#include "platform/rtl/SysUtils.h"
#include "platform/shell/ProgramInfo.h"
#include "platform/shell/Shell.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Menus.h"
#include "reports/rWZJ.h"
#include "session/rCore.h"
#include "session/rMisc.h"
#include "session/uCore.h"

namespace zelt {

using ui::TMenuItem;

namespace {

constexpr const char* WZJCaption = "Tarsel Interface";

bool StartsWithNoCase(const std::string& Text, const std::string& Prefix) {
    return Text.size() >= Prefix.size() && rtl::SameText(Text.substr(0, Prefix.size()), Prefix);
}

// A token's value is asked for only when the command holds the token ("%MREF" costs a call).
struct TToken {
    const char* Name;
    std::function<std::string()> Value;
};

// Replaces the first occurrence of each token, in the tokens' order.
void ExpandTokens(std::string& x, const std::vector<TToken>& Tokens) {
    for (const TToken& token : Tokens) {
        const size_t at = x.find(token.Name);
        if (at != std::string::npos) x.replace(at, std::string(token.Name).size(), token.Value());
    }
}

// A relative document path of a site command ("help\zelt.htm") is read from the program's folder,
// with each part matched without regard to case as the site's workstations did.
std::string LocateDocument(const std::string& Path) {
    namespace fs = std::filesystem;
    fs::path path(Path);
    if (path.is_absolute()) return Path;
    std::error_code ec;
    fs::path found = fs::path(rtl::ProgramFileName()).parent_path();
    for (const fs::path& part : path) {
        fs::path next = found / part;
        if (!fs::exists(next, ec)) {
            for (const auto& entry : fs::directory_iterator(found, ec))
                if (rtl::SameText(entry.path().filename().string(), part.string())) next = entry.path();
        }
        found = next;
    }
    return fs::exists(found, ec) ? found.string() : Path;
}

// Starts or opens a tool as ToolTargetOf says; false when it could not be.
bool OpenTool(const TToolCommand& Command) {
    std::string program = Command.Program;
    std::replace(program.begin(), program.end(), '\\', '/');
    switch (ToolTargetOf(program)) {
        case TToolTarget::WebPage: return rtl::OpenDocument(program);
        case TToolTarget::Refused:
            std::fprintf(stderr, "zelt: a tool address that is not a web page was not opened: %s\n",
                         program.c_str());
            return false;
        case TToolTarget::Document: return rtl::OpenDocument(LocateDocument(program));
        case TToolTarget::Program: break;
    }
    return rtl::StartDetachedProcess(program, Command.Arguments);
}

}  // namespace

TToolCommand SplitToolCommand(const std::string& CommandLine) {
    TToolCommand result;
    size_t pos = 0;
    if (!CommandLine.empty() && CommandLine[0] == '"') {
        const size_t close = CommandLine.find('"', 1);
        result.Program = CommandLine.substr(1, close == std::string::npos ? std::string::npos : close - 1);
        pos = close == std::string::npos ? CommandLine.size() : close + 1;
    } else {
        pos = CommandLine.find(' ');
        result.Program = CommandLine.substr(0, pos);
        if (pos == std::string::npos) pos = CommandLine.size();
    }
    std::string word;
    bool inWord = false, quoted = false;
    for (; pos < CommandLine.size(); ++pos) {
        const char c = CommandLine[pos];
        if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if (c == ' ' && !quoted) {
            if (inWord) result.Arguments.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) result.Arguments.push_back(word);
    return result;
}

TToolTarget ToolTargetOf(const std::string& Program) {
    if (StartsWithNoCase(Program, "http://") || StartsWithNoCase(Program, "https://")) return TToolTarget::WebPage;
    // a scheme has two letters at least, so a drive letter ("C:") is no address
    const size_t colon = Program.find(':');
    if (colon != std::string::npos && colon >= 2 && std::isalpha(static_cast<unsigned char>(Program[0])) &&
        std::all_of(Program.begin(), Program.begin() + static_cast<std::ptrdiff_t>(colon), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
        }))
        return TToolTarget::Refused;
    std::error_code ec;
    const std::filesystem::path path(Program);
    const bool isFile = path.has_parent_path() || path.has_extension();
    if (isFile) {
        const std::string located = LocateDocument(Program);
        if (std::filesystem::is_regular_file(located, ec)) {
            const auto perms = std::filesystem::status(located, ec).permissions();
            const bool executable = (perms & std::filesystem::perms::owner_exec) != std::filesystem::perms::none;
            return executable ? TToolTarget::Program : TToolTarget::Document;
        }
    }
    return TToolTarget::Program;
}

// ---- the menu

void TfrmFrame::SetUserTools() {
    if (User->IsReportsOnly()) {
        mnuTools->Clear();
        TMenuItem* options = rtl::Create<TMenuItem>(this);
        options->SetCaption("Options...");
        options->SetHint("Options");
        options->OnClick = [](rtl::TObject*) {
            int actionType = 0;
            DialogOptions(actionType);
        };
        mnuTools->Add(options);
        mnuToolsOptions = options;
        return;
    }
    if (User->GECStatus()) {
        mnuGECStatus = rtl::Create<TMenuItem>(this);
        mnuGECStatus->SetName("mnuGECStatus");
        mnuGECStatus->SetCaption("GEC Referral Status Display");
        mnuGECStatus->SetHint("GEC Referral Status Display");
        mnuGECStatus->OnClick = [this](rtl::TObject* Sender) { mnuGECStatusClick(Sender); };
        mnuTools->Add(mnuGECStatus);
    }
    GetToolMenu();
    if (!FWZJAuthUser) {
        for (auto it = uToolMenuItems.rbegin(); it != uToolMenuItems.rend(); ++it) {
            if (rtl::SameText((*it)->Caption, WZJCaption)) {
                uToolMenuItems.erase(std::next(it).base());
                break;
            }
        }
    }
    std::vector<std::pair<std::string, TMenuItem*>> headings;
    auto headingOf = [&](const std::string& MenuID) -> TMenuItem* {
        for (const auto& heading : headings)
            if (heading.first == MenuID) return heading.second;
        return nullptr;
    };
    std::vector<bool> placed(uToolMenuItems.size(), false);
    int topIndex = 0;
    bool progress = true;
    while (progress) {
        progress = false;
        for (size_t i = 0; i < uToolMenuItems.size(); ++i) {
            TToolMenuItem& entry = *uToolMenuItems[i];
            if (placed[i]) continue;
            TMenuItem* parent = entry.SubMenuID.empty() ? nullptr : headingOf(entry.SubMenuID);
            if (!entry.SubMenuID.empty() && !parent) continue;
            TMenuItem* item = rtl::Create<TMenuItem>(this);
            item->SetCaption(entry.Caption);
            if (!entry.Action.empty()) {
                item->SetHint(entry.Action);
                item->OnClick = [this](rtl::TObject* Sender) { ToolClick(Sender); };
            }
            if (parent) {
                parent->Add(item);
            } else {
                mnuTools->Insert(topIndex++, item);
            }
            entry.MenuItem = item;
            if (!entry.MenuID.empty()) headings.emplace_back(entry.MenuID, item);
            placed[i] = true;
            progress = true;
        }
    }
    uToolMenuItems.clear();
}

// ---- running a tool

std::string TfrmFrame::ExpandCommand(const std::string& x) const {
    std::string result = x;
    ExpandTokens(result, {
        {"%MREF", [this] {
             return "^TMP('QBWCHART'," + MScalar("$J") + ",'" + DottedIPStr() + "'," +
                    rtl::IntToHex(static_cast<uint32_t>(const_cast<TfrmFrame*>(this)->Handle()), 8) + ")";
         }},
        {"%SRV", [] { return RPCBrokerV ? RPCBrokerV->Server() : std::string(); }},
        {"%PORT", [] { return RPCBrokerV ? std::to_string(RPCBrokerV->ListenerPort()) : std::string(); }},
        {"%DFN", [] { return Patient ? Patient->DFN() : std::string(); }},
        {"%RUR", [] { return User ? std::to_string(User->RUR()) : std::string(); }},
        {"%H", [] { return RPCBrokerV ? RPCBrokerV->LogIn().LogInHandle : std::string(); }},
    });
    return result;
}

namespace {

// The workload-capture interface's own parameters, one argument each.
std::vector<std::string> WZJArguments() {
    if (!RPCBrokerV) return {"Svr=", "SvrPort=", "VUser=", "PtIEN=", "PdIEN=", "vstIEN=", "locIEN=", "Date=0",
                             "Division="};
    return {"Svr=" + RPCBrokerV->Server(),
            "SvrPort=" + std::to_string(RPCBrokerV->ListenerPort()),
            "VUser=" + std::to_string(User ? User->RUR() : 0),
            "PtIEN=" + (Patient ? Patient->DFN() : std::string()),
            "PdIEN=" + std::to_string(Encounter ? Encounter->Provider() : 0),
            "vstIEN=" + GetVisitID(),
            "locIEN=" + std::to_string(Encounter ? Encounter->Location() : 0),
            "Date=0",
            "Division=" + GetDivisionID()};
}

// The workload-capture program was not where the command says: the user may point to it. The
// chosen program, or empty when nothing more is to be done.
std::string SearchWZJManually() {
    if (InfoBox("The WZJ application is not found at the default directory,\rwould you like manually search it?",
                "Application Not Found", ui::MB_YESNO | ui::MB_ICONSTOP) != ui::IDYES)
        return {};
    ui::TOpenDialog QBOpenDlg(nullptr);
    QBOpenDlg.SetFilter("Exe file (*.exe)|*.exe");
    if (!QBOpenDlg.Execute()) return {};
    if (rtl::LowerCase(QBOpenDlg.FileName()).find("wzj gui.exe") == std::string::npos) {
        ShowMsg("This is not a valid WZJ application.", smiNone, smbOK);
        return {};
    }
    return QBOpenDlg.FileName();
}

// A workload-capture tool other than the interface; true also when the user gave up the search.
bool ExcuteEC(const TToolCommand& Command) {
    if (OpenTool(Command)) return true;
    const std::string chosen = SearchWZJManually();
    if (chosen.empty()) return true;
    return OpenTool({chosen, Command.Arguments});
}

// Starts the workload-capture interface with the session's hand-off token, which it signs on with.
bool StartWZJ(const std::string& File, const std::vector<std::string>& Params) {
    std::vector<std::string> arguments = Params;
    arguments.push_back("H=" + (RPCBrokerV ? GetAppHandle(*RPCBrokerV) : std::string()));
    std::string program = File;
    std::replace(program.begin(), program.end(), '\\', '/');
    return rtl::StartDetachedProcess(program, arguments);
}

// When the program cannot be started the user may choose it; the choice is kept on the host and
// curPath gets the path the host now holds.
bool ExcuteWZJ(const TToolCommand& Command, std::string& curPath) {
    if (StartWZJ(Command.Program, Command.Arguments)) return true;
    const std::string chosen = SearchWZJManually();
    if (chosen.empty()) return true;
    SaveUserPath(std::string(WZJCaption) + "=" + chosen, curPath);
    return StartWZJ(chosen, Command.Arguments);
}

}  // namespace

void TfrmFrame::UpdateWZJParameter(std::string& CmdParameter) {
    CmdParameter.clear();
    for (const std::string& argument : WZJArguments()) CmdParameter += " " + argument;
}

bool TfrmFrame::ValidWZJUser() {
    if (!RPCBrokerV) return false;
    try {
        return RPCBrokerV->CreateContext("WZ GUI CONTEXT");
    } catch (const rtl::Exception&) {
        return false;
    }
}

void TfrmFrame::ToolClick(rtl::TObject* Sender) {
    auto* item = dynamic_cast<TMenuItem*>(Sender);
    if (!item) return;
    const std::string caption = rtl::LowerCase(item->Caption());
    const std::string capNm = Piece(caption, '&', 1) + Piece(caption, '&', 2);
    const bool isWZJ = rtl::SameText(capNm, WZJCaption);
    if (isWZJ && !FWZJAuthUser) {
        ShowMsg("You don't have permission to use WZJ.", smiNone, smbOK);
        return;
    }
    // Split before expanding: a value put in (a name with blanks, say) stays one argument.
    TToolCommand command = SplitToolCommand(item->Hint());
    std::vector<std::string> words{command.Program};
    words.insert(words.end(), command.Arguments.begin(), command.Arguments.end());
    {
        // the tokens are replaced once over the whole line, as ExpandCommand does, word by word
        std::string line;
        for (size_t i = 0; i < words.size(); ++i) line += (i ? "\x01" : "") + words[i];
        line = ExpandCommand(line);
        std::vector<std::string> expanded;
        size_t start = 0;
        for (size_t at; (at = line.find('\x01', start)) != std::string::npos; start = at + 1)
            expanded.push_back(line.substr(start, at - start));
        expanded.push_back(line.substr(start));
        if (expanded.size() == words.size()) words = expanded;
    }
    command.Program = words[0];
    command.Arguments.assign(words.begin() + 1, words.end());
    if (isWZJ) {
        const std::vector<std::string> own = WZJArguments();
        command.Arguments.insert(command.Arguments.end(), own.begin(), own.end());
        std::string curPath;
        if (!ExcuteWZJ(command, curPath)) ExcuteWZJ(command, curPath);
        // the next click starts the chosen program; quoted, so that its blanks stay in the path
        if (!curPath.empty())
            item->SetHint(curPath.find(' ') == std::string::npos ? curPath : "\"" + curPath + "\"");
        return;
    }
    // A tool that cannot be found or started is not reported; a workload-capture one the user may
    // search for, and it is tried twice.
    if (rtl::LowerCase(command.Program).find("wzj") == std::string::npos)
        OpenTool(command);
    else if (!ExcuteEC(command))
        ExcuteEC(command);
}

void TfrmFrame::mnuGECStatusClick(rtl::TObject*) {
    const std::string dfn = Patient ? Patient->DFN() : std::string();
    const std::string reply = sCallV("QBQQKYJW GEC STATUS PROMPT", {dfn});
    if (Piece(reply, '^', 1) == "0") return;
    const std::string title = Piece(reply, '^', 2);
    std::string text;
    const std::string body = Piece(reply, '^', 1);
    size_t start = 0;
    for (size_t at; (at = body.find('~', start)) != std::string::npos; start = at + 1)
        text += body.substr(start, at - start) + "\r\n";
    text += body.substr(start);
    if (Piece(reply, '^', 3) != "1") {
        InfoBox(text, title, ui::MB_OK);
        return;
    }
    const int answer = InfoBox(text, title, ui::MB_YESNO | ui::MB_DEFBUTTON2);
    CallV("QBQQKYJW GEC FINISHED?", {dfn, answer == ui::IDYES ? "1" : "0"});
}

}  // namespace zelt
