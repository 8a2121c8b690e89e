#include "broker/SshTunnel.h"

#include <arpa/inet.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "broker/EBrokerError.h"
#include "platform/net/Winsock.h"
#include "platform/rtl/SysUtils.h"
#include "platform/shell/ProgramInfo.h"
#include "platform/shell/Shell.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

#ifndef ZELT_ASKPASS_BUILD_PATH
#define ZELT_ASKPASS_BUILD_PATH ""
#endif

namespace zelt {

namespace {

namespace fs = std::filesystem;

const char* const AskPassHelperName = "zelt-askpass";

// The one tunnel of the process, as the broker's connects share it.
std::unique_ptr<rtl::TProcess>& TunnelProcess() {
    static std::unique_ptr<rtl::TProcess> process;
    return process;
}

bool IsExecutable(const std::string& Path) {
    return !Path.empty() && ::access(Path.c_str(), X_OK) == 0 && !fs::is_directory(Path);
}

// A port number 1 to 65535 written in digits only; 0 otherwise.
int PortNumber(const std::string& Text) {
    if (Text.empty() || Text.size() > 5 || Text.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    int port = 0;
    std::from_chars(Text.data(), Text.data() + Text.size(), port);
    return port <= 65535 ? port : 0;
}

std::string AskPassHelper() {
    const std::string& configured = SshClientSetup().AskPassHelper;
    if (!configured.empty()) return configured;
    std::string beside = rtl::ExtractFilePath(rtl::ProgramFileName()) + AskPassHelperName;
    if (IsExecutable(beside)) return beside;
    return ZELT_ASKPASS_BUILD_PATH;  // a build tree's program finds the build's helper
}

std::string LastMessageLine(const std::string& Output) {
    std::istringstream lines(Output);
    std::string line, last;
    while (std::getline(lines, line))
        if (!rtl::Trim(line).empty()) last = rtl::Trim(line);
    return last;
}

[[noreturn]] void TunnelFailed(int Code) {
    std::unique_ptr<rtl::TProcess>& process = TunnelProcess();
    std::string said;
    if (process) {
        process->Terminate(1000);
        said = LastMessageLine(process->ReadOutput());
        process.reset();
    }
    EBrokerError error = MakeBrokerError("connect", Code);
    if (!said.empty()) error.SetMessage(error.Message() + "\r\n" + said);
    throw error;
}

}  // namespace

// ---- Options

void CheckSSH(TSecureSettings& Settings) {
    std::vector<std::string> arguments;
    for (int i = 1; i <= rtl::ParamCount(); ++i) arguments.push_back(rtl::ParamStr(i));
    CheckSSH(arguments, Settings);
}

void CheckSSH(const std::vector<std::string>& Arguments, TSecureSettings& Settings) {
    for (const std::string& argument : Arguments) {
        const std::string upper = rtl::UpperCase(argument);
        if (upper == "SSH") {
            if (Settings.Kind == secureNone) Settings.Kind = secureAttachmate;
        } else if (upper == "PLINK") {
            if (Settings.Kind == secureNone) Settings.Kind = securePlink;
        } else if (upper.rfind("SSHPORT=", 0) == 0) {
            // a local port that is no port number would only make the client refuse to start
            if (PortNumber(argument.substr(8)) > 0) Settings.SSHport = argument.substr(8);
        } else if (upper.rfind("SSHUSER=", 0) == 0) {
            if (argument.size() > 8) Settings.SSHUser = argument.substr(8);
        } else if (upper == "SSHHIDE") {
            Settings.SSHHide = true;
        }
    }
}

TAskPassDesktop CurrentAskPassDesktop() {
    TAskPassDesktop desktop;
    desktop.HasDisplay = !rtl::GetEnvironmentVariable("DISPLAY").empty() ||
                         !rtl::GetEnvironmentVariable("WAYLAND_DISPLAY").empty();
    std::string program = rtl::GetEnvironmentVariable("SSH_ASKPASS");
    if (!IsExecutable(program)) program = "/usr/bin/ssh-askpass";
    if (IsExecutable(program)) desktop.AskPassProgram = program;
    return desktop;
}

TPasswordRoute ChoosePasswordRoute(const TSecureSettings& Settings, const TAskPassDesktop& Desktop) {
    if (Settings.Kind == secureNone) return TPasswordRoute::None;
    if (!Settings.SSHpw.empty()) return TPasswordRoute::Pipe;
    // The "SSH" kind lets the client ask in a window of its own; a hidden client shows none.
    if (Settings.Kind == secureAttachmate && !Settings.SSHHide && Desktop.HasDisplay &&
        !Desktop.AskPassProgram.empty())
        return TPasswordRoute::ClientWindow;
    return TPasswordRoute::None;
}

TSshClientSetup& SshClientSetup() {
    static TSshClientSetup setup;
    return setup;
}

// The options of the two client programs the tunnel was made for, in OpenSSH's terms:
//   -L port:host:port   -L 127.0.0.1:port:host:port, so that only this machine reaches the
//                       forward; "PLINK" forwards to the server's own 127.0.0.1
//   -S (no session)     -N (OpenSSH's -S names a control socket instead)
//   MACs=hmac-sha1      MACs=hmac-sha1, for the "SSH" kind as before
//   FipsMode yes        no counterpart: FIPS mode belongs to the system's crypto library
//   connectionReuse no  ControlMaster=no and ControlPath=none, for both kinds, so that a shared
//                       connection of the user's cannot own the forward in another process
//   StrictHostKeyChecking yes   the same: an unknown or changed host key ends the client
//   user@Server         -l user -- Server, so that neither can be read as an option
// and, of OpenSSH's own, ExitOnForwardFailure=yes (a forward that cannot listen ends the client)
// and BatchMode=yes when no password can be asked for. A hidden or minimised window has no
// counterpart: the client has no window here.
std::vector<std::string> SecureConnectionArguments(const TSecureSettings& Settings,
                                                   const std::string& Server, int ListenerPort,
                                                   int LocalPort, TPasswordRoute Route,
                                                   const std::string& ConfigFile) {
    std::string target = Settings.Kind == securePlink ? "127.0.0.1" : Server;
    if (target.find(':') != std::string::npos) target = "[" + target + "]";
    std::vector<std::string> arguments = {
        "-N",
        "-L", "127.0.0.1:" + std::to_string(LocalPort) + ":" + target + ":" +
                  std::to_string(ListenerPort),
        "-o", "ExitOnForwardFailure=yes",
        "-o", "StrictHostKeyChecking=yes",
        "-o", "ControlMaster=no",
        "-o", "ControlPath=none",
    };
    if (Settings.Kind == secureAttachmate) arguments.insert(arguments.end(), {"-o", "MACs=hmac-sha1"});
    switch (Route) {
        case TPasswordRoute::None:
            arguments.insert(arguments.end(), {"-o", "BatchMode=yes"});
            break;
        case TPasswordRoute::Pipe:
            // the helper answers once; a wrong password ends the client
            arguments.insert(arguments.end(),
                             {"-o", "BatchMode=no", "-o", "NumberOfPasswordPrompts=1"});
            break;
        case TPasswordRoute::ClientWindow:
            arguments.insert(arguments.end(), {"-o", "BatchMode=no"});
            break;
    }
    if (!ConfigFile.empty()) arguments.insert(arguments.end(), {"-F", ConfigFile});
    arguments.insert(arguments.end(), {"-l", Settings.SSHUser, "--", Server});
    return arguments;
}

// ---- The tunnel

TTunnelEnd StartSecureConnection(TSecureSettings& Settings, const std::string& Server,
                                 int ListenerPort) {
    EndSecureConnection();
    int localPort = PortNumber(Settings.SSHport);
    if (localPort == 0) localPort = ListenerPort;

    if (Settings.SSHUser.empty()) AskSSHUsername(Settings.SSHUser);
    if (Settings.Kind == securePlink && Settings.SSHpw.empty()) AskPlinkPassword(Settings.SSHpw);

    const TSshClientSetup& setup = SshClientSetup();
    const TAskPassDesktop desktop = CurrentAskPassDesktop();
    const TPasswordRoute route = ChoosePasswordRoute(Settings, desktop);
    std::vector<std::string> arguments =
        SecureConnectionArguments(Settings, Server, ListenerPort, localPort, route, setup.ConfigFile);

    // The askpass settings go in through env, the rest of the line is the client's own.
    std::string program = setup.Program;
    std::string input;
    if (route != TPasswordRoute::None) {
        const std::string askPass =
            route == TPasswordRoute::Pipe ? AskPassHelper() : desktop.AskPassProgram;
        std::vector<std::string> wrapped = {"SSH_ASKPASS=" + askPass, "SSH_ASKPASS_REQUIRE=force",
                                            program};
        wrapped.insert(wrapped.end(), arguments.begin(), arguments.end());
        arguments = std::move(wrapped);
        program = "/usr/bin/env";
        // the client's input is a pipe that only it and its helper read
        if (route == TPasswordRoute::Pipe) input = Settings.SSHpw + "\n";
    }

    std::unique_ptr<rtl::TProcess>& process = TunnelProcess();
    process = std::make_unique<rtl::TProcess>();
    bool started = process->Start(program, arguments, {}, input);
    WipeText(input);
    if (!started) TunnelFailed(rtl::WSAECONNREFUSED);

    // Connect only once the forward listens, and only to a listener of this client: anything
    // else on the port would receive the sign-on codes.
    const int limit = route == TPasswordRoute::ClientWindow ? setup.ClientWindowLimitMs
                                                            : setup.StartLimitMs;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limit);
    for (;;) {
        if (process->Running() && ListenerOwnedBy(process->Pid(), localPort)) break;
        if (!process->Running()) TunnelFailed(rtl::WSAECONNREFUSED);
        if (std::chrono::steady_clock::now() >= deadline) TunnelFailed(rtl::WSAETIMEDOUT);
        process->WaitForExit(20);
    }
    return {"127.0.0.1", localPort};
}

void EndSecureConnection() {
    std::unique_ptr<rtl::TProcess>& process = TunnelProcess();
    if (!process) return;
    process->Terminate(2000);
    process.reset();
}

bool SecureConnectionRunning() {
    const std::unique_ptr<rtl::TProcess>& process = TunnelProcess();
    return process && process->Running();
}

int64_t SecureConnectionPid() { return SecureConnectionRunning() ? TunnelProcess()->Pid() : 0; }

std::string SecureCaption(const std::string& Caption) {
    if (Caption.find("(SSH Secure connection)") != std::string::npos) return Caption;
    return Caption + SecureCaptionSuffix;
}

std::string PlainCaption(const std::string& Caption) {
    // The suffix itself goes, wherever it ended up; what came after it stays.
    const std::string suffix = SecureCaptionSuffix;
    size_t at = Caption.rfind(suffix);
    if (at == std::string::npos) return Caption;
    return Caption.substr(0, at) + Caption.substr(at + suffix.size());
}

bool ListenerOwnedBy(int64_t Pid, int Port) {
    if (Pid <= 0 || Port <= 0) return false;
    // The listening sockets on 127.0.0.1:Port, by inode.
    std::vector<std::string> inodes;
    std::ifstream table("/proc/net/tcp");
    std::string line;
    std::getline(table, line);  // the heading
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, inode;
        if (!(fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >>
              timeout >> inode))
            continue;
        size_t colon = local.find(':');
        if (colon == std::string::npos || state != "0A") continue;  // 0A: listening
        // The address is the kernel's 32-bit value in hexadecimal, the port in host order.
        uint32_t address = 0;
        int port = 0;
        const char* text = local.data();
        if (std::from_chars(text, text + colon, address, 16).ec != std::errc() ||
            std::from_chars(text + colon + 1, text + local.size(), port, 16).ec != std::errc())
            continue;
        if (address == htonl(INADDR_LOOPBACK) && port == Port) inodes.push_back(inode);
    }
    if (inodes.empty()) return false;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(Pid) + "/fd", error)) {
        std::error_code linkError;
        const std::string target = fs::read_symlink(entry.path(), linkError).string();
        if (linkError) continue;
        for (const std::string& inode : inodes)
            if (target == "socket:[" + inode + "]") return true;
    }
    return false;
}

// ---- The windows

TfrmSSHUsername::TfrmSSHUsername(rtl::TComponent* AOwner) : ui::TForm(AOwner) {
    SetName("frmSSHUsername");
    SetCaption("Enter SSH username");
    SetBorderStyle(ui::bsDialog);
    SetPosition(ui::poScreenCenter);
    SetFormStyle(ui::fsStayOnTop);
    SetClientSize(320, 124);
    lblPrompt = ui::Place<ui::TLabel>(this, this, "lblPrompt", 12, 12, 296, 16);
    lblPrompt->SetCaption("Enter the username for the SSH connection:");
    edtUsername = ui::Place<ui::TEdit>(this, this, "edtUsername", 12, 32, 296, 21);
    lblCommandLine = ui::Place<ui::TLabel>(this, this, "lblCommandLine", 12, 60, 296, 16);
    lblCommandLine->SetCaption("Or Enter it on the  command line as  SSHUser=username");
    btnOK = ui::Place<ui::TButton>(this, this, "btnOK", 122, 88, 75, 25);
    btnOK->SetCaption("OK");
    btnOK->SetDefault(true);
    btnOK->SetModalResult(ui::mrOk);
    SetActiveControl(edtUsername);
}

TfrmPlinkPassword::TfrmPlinkPassword(rtl::TComponent* AOwner) : ui::TForm(AOwner) {
    SetName("frmPlinkPassword");
    SetCaption("Enter Plink Password");
    SetBorderStyle(ui::bsDialog);
    SetPosition(ui::poScreenCenter);
    SetFormStyle(ui::fsStayOnTop);
    SetClientSize(280, 84);
    edtPassword = ui::Place<ui::TEdit>(this, this, "edtPassword", 12, 12, 256, 21);
    edtPassword->SetPasswordChar(U'*');
    btnOK = ui::Place<ui::TButton>(this, this, "btnOK", 102, 48, 75, 25);
    btnOK->SetCaption("OK");
    btnOK->SetDefault(true);
    btnOK->SetModalResult(ui::mrOk);
    SetActiveControl(edtPassword);
}

bool AskSSHUsername(std::string& UserName) {
    std::unique_ptr<TfrmSSHUsername> form = rtl::CreateUnique<TfrmSSHUsername>(nullptr);
    if (form->ShowModal() != ui::mrOk) return false;
    UserName = form->edtUsername->Text();  // as typed; an empty name goes to the server as such
    return true;
}

bool AskPlinkPassword(std::string& Password) {
    std::unique_ptr<TfrmPlinkPassword> form = rtl::CreateUnique<TfrmPlinkPassword>(nullptr);
    bool taken = form->ShowModal() == ui::mrOk;
    std::string typed = form->edtPassword->Text();
    form->edtPassword->SetText("");
    if (taken) Password = typed;
    WipeText(typed);
    return taken;
}

}  // namespace zelt
