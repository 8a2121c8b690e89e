// Starting programs with argument lists (never through a command shell), opening documents and web
// addresses, and the list of running processes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rtl {

// ---- Starting programs ----

// Starts programs for the program; tests put their own in place to see what would be started.
class IProcessLauncher {
public:
    virtual ~IProcessLauncher() = default;
    // Starts Program with Arguments, each passed as one argument exactly as given, in
    // WorkingDirectory ('' for the current one). False when it could not be started.
    virtual bool StartDetached(const std::string& Program,
                               const std::vector<std::string>& Arguments,
                               const std::string& WorkingDirectory, int64_t* Pid) = 0;
};

// The launcher in use: the real one unless a test set another.
IProcessLauncher& ProcessLauncher();
// Puts Launcher in place (not owned); nullptr puts the real one back.
void SetProcessLauncher(IProcessLauncher* Launcher);

// Starts a program that runs on by itself, through the launcher in use.
bool StartDetachedProcess(const std::string& Program, const std::vector<std::string>& Arguments,
                          const std::string& WorkingDirectory = {}, int64_t* Pid = nullptr);

// Opens a document, folder or web address with the desktop's program for it ("xdg-open"),
// through the launcher in use. A relative path is made absolute first, so that no target can be
// read as an option of the opener.
bool OpenDocument(const std::string& Target);
// The user's documents folder where there is one, else the home folder; "" when neither is known.
std::string DocumentsFolder();

// A program the caller keeps track of while it runs (an SSH tunnel, say). Destroying a TProcess
// ends a program that still runs.
class TProcess {
public:
    TProcess();
    ~TProcess();
    TProcess(const TProcess&) = delete;
    TProcess& operator=(const TProcess&) = delete;

    // Starts Program with Arguments; StandardInput, when not empty, is written to the program's
    // input, which is then closed (a secret never goes on the command line). Waits until the
    // program has started; false when it could not be.
    bool Start(const std::string& Program, const std::vector<std::string>& Arguments,
               const std::string& WorkingDirectory = {}, const std::string& StandardInput = {});
    bool Running() const;
    int64_t Pid() const;
    // Ends the program: asked first, then forced when it has not ended within GraceMilliseconds.
    void Terminate(int GraceMilliseconds = 2000);
    // True when the program has ended within Milliseconds.
    bool WaitForExit(int Milliseconds);
    // The exit code once the program has ended normally; -1 before that or after a crash.
    int ExitCode() const;
    // What the program wrote to its standard output and error so far.
    std::string ReadOutput();

private:
    struct Impl;
    std::unique_ptr<Impl> FImpl;
};

// ---- Running processes ----

struct TProcessEntry {
    int64_t Pid = 0;
    std::string Name;     // the kernel's short name of the process (at most 15 characters)
    std::string ExePath;  // full path of its executable; '' when it may not be read
    std::string Arg0;     // the first word of its command line as it was started
};

class IProcessTable {
public:
    virtual ~IProcessTable() = default;
    virtual std::vector<TProcessEntry> Processes() const = 0;
};

// Reads the process list from a proc file system (normally /proc).
class TProcFileSystemTable : public IProcessTable {
public:
    explicit TProcFileSystemTable(std::string Root = "/proc") : FRoot(std::move(Root)) {}
    std::vector<TProcessEntry> Processes() const override;

private:
    std::string FRoot;
};

// The process table in use: /proc unless a test set another.
IProcessTable& ProcessTable();
// Puts Table in place (not owned); nullptr puts the real one back.
void SetProcessTable(IProcessTable* Table);

}  // namespace rtl
