/*
 * Starts programs, opens documents and lists processes by way of two replaceable objects, a
 * launcher and a process table, each a file-level pointer that falls back to a real implementation
 * when null. Detached starts and OpenDocument both pass through ProcessLauncher, so a replacement
 * sees them all. TProcess does not: it drives its own QProcess with blocking waits, and its other
 * methods read the state that Start leaves behind. The process table reads a proc folder afresh on
 * each call and tolerates processes that vanish meanwhile.
 */
#include "platform/shell/Shell.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <cctype>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace rtl {

namespace {

QString ToQt(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

QStringList ToQt(const std::vector<std::string>& list) {
    QStringList result;
    result.reserve(static_cast<qsizetype>(list.size()));
    for (const auto& s : list) result << ToQt(s);
    return result;
}

class TRealLauncher : public IProcessLauncher {
public:
    bool StartDetached(const std::string& Program, const std::vector<std::string>& Arguments,
                       const std::string& WorkingDirectory, int64_t* Pid) override {
        if (Program.empty()) return false;
        qint64 pid = 0;
        const bool started =
            QProcess::startDetached(ToQt(Program), ToQt(Arguments), ToQt(WorkingDirectory), &pid);
        // The caller's Pid is set to 0 on a failed start, so it never keeps a stale number.
        if (Pid) *Pid = started ? pid : 0;
        return started;
    }
};

TRealLauncher gRealLauncher;
IProcessLauncher* gLauncher = nullptr;

TProcFileSystemTable gRealTable;
IProcessTable* gTable = nullptr;

// "http:", "mailto:", "file:" ... : a scheme is a letter followed by letters, digits, + - or .
bool HasUrlScheme(const std::string& s) {
    if (s.empty() || !std::isalpha(static_cast<unsigned char>(s[0]))) return false;
    for (size_t i = 1; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c == ':') return i > 1;  // one letter before ":" is a drive, not a scheme
        // Any other character before the first colon rules a scheme out: "my notes: May.txt" stops
        // at the space and is treated as a path.
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
    }
    return false;
}

std::string ReadSmallFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    // A process that ends between the open and the read fails the read (ESRCH); the stream's
    // read turns that into a bad state, where a buffer iterator would let the exception out.
    std::string text;
    char buffer[4096];
    // The last block usually falls short of the buffer, which makes read fail although bytes
    // arrived; gcount lets them be appended before the loop stops. A file of 5000 bytes is taken
    // as 4096 and then 904.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, static_cast<size_t>(in.gcount()));
        if (!in) break;
    }
    if (in.bad()) return {};
    return text;
}

}  // namespace

// ---- Starting programs ----

IProcessLauncher& ProcessLauncher() {
    return gLauncher ? *gLauncher : gRealLauncher;
}

void SetProcessLauncher(IProcessLauncher* Launcher) {
    gLauncher = Launcher;
}

bool StartDetachedProcess(const std::string& Program, const std::vector<std::string>& Arguments,
                          const std::string& WorkingDirectory, int64_t* Pid) {
    return ProcessLauncher().StartDetached(Program, Arguments, WorkingDirectory, Pid);
}

bool OpenDocument(const std::string& Target) {
    if (Target.empty()) return false;
    std::string target = Target;
    if (!HasUrlScheme(target)) {
        std::error_code ec;
        // This only joins the path to the current folder and does not need the target to exist, so
        // a missing file is left for the opener to deal with. "-v" becomes a path starting with
        // "/".
        const auto absolute = std::filesystem::absolute(target, ec);
        if (ec) return false;
        target = absolute.string();
    }
    return ProcessLauncher().StartDetached("xdg-open", {target}, {}, nullptr);
}

std::string DocumentsFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Qt can name a documents folder that has not been created, hence the check on disk before it
    // is returned.
    if (!documents.isEmpty() && QDir(documents).exists()) return documents.toStdString();
    const QString home = QDir::homePath();
    return QDir(home).exists() ? home.toStdString() : std::string();
}

// ---- TProcess ----

struct TProcess::Impl {
    QProcess Process;
};

TProcess::TProcess() : FImpl(std::make_unique<Impl>()) {}

TProcess::~TProcess() {
    // The program is killed without being asked first, and the wait of up to 5 seconds lets it be
    // reaped before the QProcess goes away. Callers wanting a gentle end call Terminate
    // beforehand.
    if (Running()) {
        FImpl->Process.kill();
        FImpl->Process.waitForFinished(5000);
    }
}

bool TProcess::Start(const std::string& Program, const std::vector<std::string>& Arguments,
                     const std::string& WorkingDirectory, const std::string& StandardInput) {
    // One object follows one program at a time: a second Start is refused while the first still
    // runs.
    if (Running() || Program.empty()) return false;
    QProcess& p = FImpl->Process;
    // Merging puts standard error into the same stream as standard output, which is why ReadOutput
    // needs a single read.
    p.setProcessChannelMode(QProcess::MergedChannels);
    if (!WorkingDirectory.empty()) p.setWorkingDirectory(ToQt(WorkingDirectory));
    p.start(ToQt(Program), ToQt(Arguments));
    if (!p.waitForStarted(10000)) return false;
    if (!StandardInput.empty()) {
        p.write(StandardInput.data(), static_cast<qint64>(StandardInput.size()));
        p.waitForBytesWritten(5000);
    }
    // Closing the channel gives the program an end of input. Without it, a program that reads its
    // input to the end would wait forever, even when there was nothing to send.
    p.closeWriteChannel();
    return true;
}

bool TProcess::Running() const {
    // A program that is still starting counts as running too.
    return FImpl->Process.state() != QProcess::NotRunning;
}

int64_t TProcess::Pid() const {
    return FImpl->Process.processId();
}

void TProcess::Terminate(int GraceMilliseconds) {
    QProcess& p = FImpl->Process;
    if (!Running()) return;
    p.terminate();
    if (!p.waitForFinished(GraceMilliseconds)) {
        p.kill();
        p.waitForFinished(5000);
    }
}

bool TProcess::WaitForExit(int Milliseconds) {
    // Checked first because waitForFinished returns false when nothing is running, which would
    // look like a timeout.
    if (!Running()) return true;
    return FImpl->Process.waitForFinished(Milliseconds);
}

int TProcess::ExitCode() const {
    const QProcess& p = FImpl->Process;
    if (p.state() != QProcess::NotRunning || p.exitStatus() != QProcess::NormalExit) return -1;
    // A failed start also leaves the state at NotRunning with a normal exit status, so it has to
    // be recognised by its error.
    if (p.error() == QProcess::FailedToStart) return -1;
    return p.exitCode();
}

std::string TProcess::ReadOutput() {
    // Reading takes the bytes out of the buffer: each call returns only what has arrived since the
    // previous one, and callers wanting the whole output must join the pieces.
    const QByteArray bytes = FImpl->Process.readAll();
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

// ---- Running processes ----

std::vector<TProcessEntry> TProcFileSystemTable::Processes() const {
    std::vector<TProcessEntry> result;
    std::error_code ec;
    std::filesystem::directory_iterator it(FRoot, ec);
    // A root that cannot be opened yields an empty list, not an error.
    if (ec) return result;
    // Processes come and go while the folder is read: an error while stepping ends the list
    // instead of throwing.
    for (; it != std::filesystem::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        const auto& entry = *it;
        const std::string name = entry.path().filename().string();
        // Processes are the folders with purely numeric names: "1234" is kept, "self" and
        // "meminfo" are passed over.
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
        TProcessEntry process;
        if (std::from_chars(name.data(), name.data() + name.size(), process.Pid).ec != std::errc())
            continue;
        process.Name = ReadSmallFile(entry.path() / "comm");
        while (!process.Name.empty() &&
               (process.Name.back() == '\n' || process.Name.back() == '\0'))
            process.Name.pop_back();
        std::error_code linkError;
        // The link of another user's process often cannot be read; ExePath then stays empty and
        // the entry is still listed under its other fields.
        const auto exe = std::filesystem::read_symlink(entry.path() / "exe", linkError);
        if (!linkError) process.ExePath = exe.string();
        const std::string cmdline = ReadSmallFile(entry.path() / "cmdline");
        // Arguments in cmdline are separated by NUL bytes, so the text before the first one is the
        // program as started: "ssh\0-N\0host\0" gives "ssh". Without a NUL the whole text is
        // taken.
        process.Arg0 = cmdline.substr(0, cmdline.find('\0'));
        // A process that ended while it was being read leaves nothing to know it by.
        if (process.Name.empty() && process.ExePath.empty() && process.Arg0.empty()) continue;
        result.push_back(std::move(process));
    }
    return result;
}

IProcessTable& ProcessTable() {
    return gTable ? *gTable : gRealTable;
}

void SetProcessTable(IProcessTable* Table) {
    gTable = Table;
}

}  // namespace rtl
