/*
 * Runs a real sshd on a loopback port for the tests, with its keys and settings in a temporary
 * folder that the destructor removes. Start writes the files, forks the server through Launch and
 * follows its log in WaitUntilListening until it reports that it listens, with a new port when the
 * first was taken. The log pipe, the collected log and the process id are shared: Launch sets them
 * up, reading moves text from the pipe into the log, and Stop ends the processes and closes the
 * pipe. Client configurations use the port and keys Start made, so Start comes first.
 */
#include "broker/SshServer.h"

#include <crypt.h>
#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/net/Socket.h"
#include "platform/shell/Shell.h"

namespace zelt::test {

namespace {

namespace fs = std::filesystem;

// A full path, because neither access nor execv searches PATH.
const char* const SshdProgram = "/usr/sbin/sshd";

// A file that cannot be opened gives an empty text, not an error.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteText(const fs::path& file, const std::string& text, fs::perms mode) {
    // The stream is a temporary, so the text is flushed and the file closed at the end of this
    // statement, before the permissions are set.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    fs::permissions(file, mode);
}

bool MakeKey(const fs::path& file, std::string& WhyNot) {
    rtl::TProcess keygen;
    // Starting, ending within 30 seconds and exit code zero are all required; the first that fails
    // stops the chain, and the tool's own output becomes the reason.
    if (!keygen.Start("ssh-keygen", {"-q", "-t", "ed25519", "-N", "", "-C", "zelt-test", "-f",
                                     file.string()}) ||
        !keygen.WaitForExit(30000) || keygen.ExitCode() != 0) {
        WhyNot = "ssh-keygen failed: " + keygen.ReadOutput();
        return false;
    }
    return true;
}

// "type key" of a public key file, without its comment.
std::string KeyOf(const fs::path& publicFile) {
    // Reading with >> splits at blanks, so the third field, the comment, is simply never read.
    std::istringstream fields(ReadText(publicFile));
    std::string type, key;
    fields >> type >> key;
    return type + " " + key;
}

// Waits until the process has ended, at most Milliseconds; false when it still runs.
bool WaitForChild(pid_t pid, int Milliseconds) {
    // A pidfd becomes readable when its process ends, which lets poll wait with a time limit that
    // waitpid does not offer.
    int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (pidfd >= 0) {
        pollfd waitOn{pidfd, POLLIN, 0};
        int ready = ::poll(&waitOn, 1, Milliseconds);
        ::close(pidfd);
        // Zero means the time ran out, a negative value an error. The child is not reaped in
        // either case, so Stop still has to kill it and wait for it.
        if (ready <= 0) return false;
    }
    int status = 0;
    // Also reaps the child. Its number may then be given to another process, so it must not be
    // signalled again.
    return ::waitpid(pid, &status, pidfd >= 0 ? WNOHANG : 0) == pid;
}

// Gives each server in this process a folder of its own; the process id in the folder's name keeps
// test runs side by side apart.
std::atomic<int> gServers{0};

}  // namespace

TSshServer::TSshServer() {
    FFolder = fs::temp_directory_path() /
              ("zelt-sshd-" + std::to_string(::getpid()) + "-" + std::to_string(++gServers));
    // A folder left by an earlier process with the same id would hold old keys, and ssh-keygen
    // asks before it overwrites one.
    fs::remove_all(FFolder);
    fs::create_directories(FFolder);
    // Left empty when the account has no entry; Start turns that into a reason.
    if (const passwd* account = ::getpwuid(::geteuid())) FUserName = account->pw_name;
}

TSshServer::~TSshServer() {
    // The server goes first, since it uses the files in the folder removed next.
    Stop();
    std::error_code ignored;
    // The form with an error code, so that a failed removal does not throw out of the destructor.
    fs::remove_all(FFolder, ignored);
}

bool TSshServer::RunsAsSuperUser() const { return ::geteuid() == 0; }

// An empty Password allows sign-on by key only. WhyNot may keep the text of a failed try even when
// a later one succeeds, so read it only when the answer is false.
bool TSshServer::Start(std::string& WhyNot, const std::string& Password) {
    if (::access(SshdProgram, X_OK) != 0) {
        WhyNot = std::string(SshdProgram) + " is not installed";
        return false;
    }
    if (FUserName.empty()) {
        WhyNot = "the user running the tests has no account name";
        return false;
    }
    if (!Password.empty() && !RunsAsSuperUser()) {
        // The server checks passwords against the system's shadow file, which only the
        // super-user's server can be shown a test copy of.
        WhyNot = "password sign-on needs the tests to run as the super-user";
        return false;
    }
    // The server is never given other_host_key; its public half goes into wrong_known_hosts, to
    // play a host whose key has changed.
    if (!MakeKey(FFolder / "host_key", WhyNot) || !MakeKey(FFolder / "other_host_key", WhyNot) ||
        !MakeKey(FFolder / "client_key", WhyNot))
        return false;
    WriteText(FFolder / "authorized_keys", ReadText(FFolder / "client_key.pub"),
              fs::perms::owner_read | fs::perms::owner_write);
    if (!Password.empty()) {
        crypt_data data{};
        const char* hash = ::crypt_r(Password.c_str(), "$6$zelttestsalt$", &data);
        // Depending on the library, crypt_r reports failure as null or as a text starting with
        // '*'. Neither may end up in the shadow file as a hash.
        if (!hash || hash[0] == '*') {
            WhyNot = "the password could not be hashed";
            return false;
        }
        WriteText(FFolder / "shadow", FUserName + ":" + hash + ":19000:0:99999:7:::\n",
                  fs::perms::owner_read | fs::perms::owner_write);
    }
    // The super-user's server needs its privilege separation folder; where the system has none,
    // it runs in a mount namespace of its own that has one (and the test's shadow file).
    const bool privateRun =
        RunsAsSuperUser() && (!Password.empty() || !fs::is_directory("/run/sshd"));

    // Only a port taken by another process earns a further try; any other failure returns at once.
    for (int attempt = 0; attempt < 3; ++attempt) {
        FPortHeld = std::make_unique<TReservedPort>();
        FPort = FPortHeld->Port();
        std::ostringstream config;
        config << "Port " << FPort << "\n"
               << "ListenAddress 127.0.0.1\n"
               << "HostKey " << (FFolder / "host_key").string() << "\n"
               << "AuthorizedKeysFile " << (FFolder / "authorized_keys").string() << "\n"
               << "PidFile none\n"
               << "UsePAM no\n"
               << "StrictModes no\n"
               << "PubkeyAuthentication yes\n"
               << "PasswordAuthentication " << (Password.empty() ? "no" : "yes") << "\n"
               << "KbdInteractiveAuthentication no\n"
               << "PermitRootLogin yes\n"
               << "AllowTcpForwarding local\n"
               << "AllowAgentForwarding no\n"
               << "X11Forwarding no\n"
               << "PermitTTY no\n"
               << "PrintMotd no\n"
               << "UseDNS no\n";
        WriteText(FFolder / "sshd_config", config.str(),
                  fs::perms::owner_read | fs::perms::owner_write);
        // Known-hosts entries for a non-standard port are written as [host]:port, so these files
        // depend on FPort and are written anew in each try.
        const std::string pattern = "[127.0.0.1]:" + std::to_string(FPort) + " ";
        WriteText(FFolder / "known_hosts", pattern + KeyOf(FFolder / "host_key.pub") + "\n",
                  fs::perms::owner_read | fs::perms::owner_write);
        WriteText(FFolder / "wrong_known_hosts",
                  pattern + KeyOf(FFolder / "other_host_key.pub") + "\n",
                  fs::perms::owner_read | fs::perms::owner_write);
        WriteText(FFolder / "empty_known_hosts", "", fs::perms::owner_read | fs::perms::owner_write);

        if (!Launch(privateRun, !Password.empty(), WhyNot)) return false;
        if (WaitUntilListening(WhyNot)) return true;
        const bool portTaken = FLog.find("Address already in use") != std::string::npos;
        // Needed before a further try as well: Launch overwrites FPid and FLogPipe, and the old
        // process and pipe would be lost.
        Stop();
        if (!portTaken) return false;
    }
    return false;
}

bool TSshServer::Launch(bool PrivateRun, bool WithShadow, std::string& WhyNot) {
    // Everything the child needs is made before the fork: it may only make system calls.
    const std::string configFile = (FFolder / "sshd_config").string();
    const std::string shadowFile = (FFolder / "shadow").string();
    // -D keeps sshd in the foreground, so the forked process stays the server itself; -e sends its
    // log to standard error, which leads into the pipe.
    std::vector<std::string> words = {SshdProgram, "-f", configFile, "-D", "-e"};
    std::vector<char*> argv;
    // argv points into the strings of words, so words must not change from here until execv.
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    int pipeEnds[2];
    // O_CLOEXEC closes both ends at execv. The copies made by dup2 do not carry the flag, so sshd
    // keeps the pipe only as its output and error.
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) {
        WhyNot = "no pipe for the server's log";
        return false;
    }
    pid_t pid = ::fork();
    if (pid < 0) {
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        WhyNot = "fork failed";
        return false;
    }
    if (pid == 0) {
        // The message goes into the log pipe once standard error leads there, so it shows up in
        // FLog. _exit leaves out the exit handlers and buffered output the child inherited from
        // the test process.
        auto fail = [](const char* what) {
            ssize_t ignored = ::write(STDERR_FILENO, what, __builtin_strlen(what));
            (void)ignored;
            ::_exit(120);
        };
        ::setpgid(0, 0);  // the server's connection processes go with it
        int devNull = ::open("/dev/null", O_RDONLY);
        ::dup2(devNull, STDIN_FILENO);
        ::dup2(pipeEnds[1], STDOUT_FILENO);
        ::dup2(pipeEnds[1], STDERR_FILENO);
        if (PrivateRun) {
            if (::unshare(CLONE_NEWNS) != 0) fail("no mount namespace for the server\n");
            // Has to come before the mounts below; where the system's mounts are shared, those
            // would otherwise spread out of this namespace.
            if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
                fail("the namespace's mounts could not be made private\n");
            if (::mount("tmpfs", "/run", "tmpfs", MS_NOSUID | MS_NODEV, "mode=0755") != 0)
                fail("no private /run for the server\n");
            if (::mkdir("/run/sshd", 0755) != 0) fail("no /run/sshd for the server\n");
            // The bind mount covers the system's file inside this namespace only; the file itself
            // is not changed.
            if (WithShadow &&
                ::mount(shadowFile.c_str(), "/etc/shadow", nullptr, MS_BIND, nullptr) != 0)
                fail("the test's shadow file could not be put in place\n");
        }
        ::execv(argv[0], argv.data());
        // Reached only when execv failed, since it does not return otherwise.
        fail("sshd could not be started\n");
    }
    ::close(pipeEnds[1]);
    // The parent's write end is closed by now, so reading gives 0 once the server's processes are
    // gone. With it open, a dead server would look like a silent one.
    FLogPipe = pipeEnds[0];
    ::fcntl(FLogPipe, F_SETFL, ::fcntl(FLogPipe, F_GETFL) | O_NONBLOCK);
    // Also the number of the process group the child makes for itself, which Stop signals.
    FPid = pid;
    // Start searches the log for a taken port, so the text of an earlier try must not remain.
    FLog.clear();
    return true;
}

bool TSshServer::WaitUntilListening(std::string& WhyNot) {
    // The closing dot matters: without it, port 2200 would also match a line about port 22001.
    const std::string ready = "Server listening on 127.0.0.1 port " + std::to_string(FPort) + ".";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (FLog.find(ready) == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            WhyNot = "sshd did not start listening: " + FLog;
            return false;
        }
        pollfd logEnd{FLogPipe, POLLIN, 0};
        // A time-out or an interrupted poll goes back to the deadline test above instead of ending
        // the wait.
        if (::poll(&logEnd, 1, static_cast<int>(left.count())) <= 0) continue;
        char buffer[4096];
        ssize_t got = ::read(FLogPipe, buffer, sizeof buffer);
        if (got > 0) {
            // The awaited line may arrive in pieces, which is why the loop searches the whole log
            // and not just the buffer.
            FLog.append(buffer, static_cast<size_t>(got));
        } else if (got == 0) {
            WhyNot = "sshd ended: " + FLog;
            return false;
        }
    }
    return true;
}

std::string TSshServer::Log() {
    char buffer[4096];
    ssize_t got;
    // The pipe does not block, so the loop ends when it is empty for now or at its end. After Stop
    // the descriptor is -1 and only the collected text is returned.
    while (FLogPipe >= 0 && (got = ::read(FLogPipe, buffer, sizeof buffer)) > 0)
        FLog.append(buffer, static_cast<size_t>(got));
    return FLog;
}

void TSshServer::Stop() {
    // Skipped when no server runs, so Stop may be called more than once.
    if (FPid > 0) {
        ::kill(-FPid, SIGTERM);
        // Five seconds to end after SIGTERM, then SIGKILL, after which the wait needs no limit.
        if (!WaitForChild(FPid, 5000)) {
            ::kill(-FPid, SIGKILL);
            int status = 0;
            ::waitpid(FPid, &status, 0);
        }
        FPid = -1;
    }
    if (FLogPipe >= 0) {
        // Takes in the last lines before the pipe is closed, so Log still gives them after the
        // server has ended.
        Log();
        ::close(FLogPipe);
        FLogPipe = -1;
    }
}

std::string TSshServer::WriteClientConfig(const std::string& Name, int Port,
                                          const std::string& KnownHosts, bool KeysOnly) {
    std::ostringstream config;
    // Allows either the key or a password, never both, so a refused key cannot be made up for by a
    // password. Host keys are looked up in the test's own file alone.
    config << "Host 127.0.0.1\n"
           << "  Port " << Port << "\n"
           << "  IdentityFile " << (FFolder / "client_key").string() << "\n"
           << "  IdentitiesOnly yes\n"
           << "  PubkeyAuthentication " << (KeysOnly ? "yes" : "no") << "\n"
           << "  PasswordAuthentication " << (KeysOnly ? "no" : "yes") << "\n"
           << "  KbdInteractiveAuthentication no\n"
           << "  UserKnownHostsFile " << (FFolder / KnownHosts).string() << "\n"
           << "  GlobalKnownHostsFile /dev/null\n"
           << "  UpdateHostKeys no\n"
           << "  ConnectTimeout 20\n";
    // Each call makes a new file and leaves earlier ones as they are. The counter is shared by all
    // names: client-1.config may be followed by other-2.config.
    const fs::path file = FFolder / (Name + "-" + std::to_string(++FConfigs) + ".config");
    WriteText(file, config.str(), fs::perms::owner_read | fs::perms::owner_write);
    return file.string();
}

std::string TSshServer::ClientConfig(THostKeys HostKeys, bool KeysOnly) {
    const char* knownHosts = HostKeys == THostKeys::Known   ? "known_hosts"
                             : HostKeys == THostKeys::Wrong ? "wrong_known_hosts"
                                                            : "empty_known_hosts";
    return WriteClientConfig("client", FPort, knownHosts, KeysOnly);
}

std::string TSshServer::ClientConfigForPort(int OtherPort) {
    // The entry in known_hosts names FPort, so a server at a different port is an unknown host to
    // this client.
    return WriteClientConfig("other", OtherPort, "known_hosts", true);
}

// Start leaves this file empty, so text found here later shows that a client has added a host key.
std::string TSshServer::EmptyKnownHostsText() const { return ReadText(FFolder / "empty_known_hosts"); }

}  // namespace zelt::test
