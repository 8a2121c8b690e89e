// ostrel-devserver: the development host, speaking the broker protocol over a SQLite store.
#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "devserver/rpc/Areas.h"
#include "devserver/server/PageServer.h"
#include "devserver/server/Server.h"
#include "devserver/store/Store.h"

namespace {

// Reads the command line, opens or creates the store, registers the host procedures and runs the
// broker and page servers until a stop signal comes. Whether the store is new is decided before it
// is opened, since from then on the file may exist. The site switches are applied after the demo
// data they change and before the server starts. The exit status is 0 after help or a normal stop,
// 1 when an exception ends the run and 2 for a bad command line.
constexpr const char* Usage =
    "usage: ostrel-devserver [--port N] [--db FILE] [--listen ADDR] [--print-spool DIR]\n"
    "  --port N       port to listen on (default 9200); 0 picks a free port\n"
    "  --db FILE      the SQLite store; a new file is filled with the demo data\n"
    "                 (default: a demo store in memory)\n"
    "  --listen ADDR  IPv4 address to listen on (default 127.0.0.1)\n"
    "  --print-spool DIR  also write each print job of orders to DIR, as a text file named\n"
    "                 after its device\n"
    "  --billing-aware  turn the site's billing-awareness switch on in the store\n"
    "  --older-med-dialogs  keep the newer medication dialog off, so the chart opens the older\n"
    "                 inpatient and outpatient medication dialogs\n"
    "  --no-graphing  leave graphing unconfigured at the site: no graph settings in the store\n";

// An empty Db stands for the store in memory.
struct Options {
    int Port = 9200;
    std::string Db;
    std::string Listen = "127.0.0.1";
    std::string PrintSpool;
    bool Help = false;
    bool BillingAware = false;
    bool OlderMedDialogs = false;
    bool NoGraphing = false;
};

// Takes digits alone, without sign or blanks. Five of them make at most 99999, so the sum cannot
// overflow before the range test, which then refuses 65536 and up.
std::optional<int> ParsePort(const std::string& text) {
    if (text.empty() || text.size() > 5) return std::nullopt;
    int port = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        port = port * 10 + (c - '0');
    }
    if (port > 65535) return std::nullopt;
    return port;
}

// Returns nothing and sets error at the first bad argument. --help does not end the loop, so a
// wrong option after it still gives the error and not the help.
std::optional<Options> ParseArgs(int argc, char** argv, std::string& error) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            options.Help = true;
            continue;
        }
        if (arg == "--billing-aware") {
            options.BillingAware = true;
            continue;
        }
        if (arg == "--older-med-dialogs") {
            options.OlderMedDialogs = true;
            continue;
        }
        if (arg == "--no-graphing") {
            options.NoGraphing = true;
            continue;
        }
        // Whatever passes here takes a value, and the last else below can only be --listen.
        if (arg != "--port" && arg != "--db" && arg != "--listen" && arg != "--print-spool") {
            error = "unknown option \"" + arg + "\"";
            return std::nullopt;
        }
        if (i + 1 >= argc) {
            error = arg + " needs a value";
            return std::nullopt;
        }
        // The next argument is the value whatever it looks like, so "--db --port" names a file
        // called "--port". Moving i on keeps it from being read as an option.
        std::string value = argv[++i];
        if (arg == "--port") {
            std::optional<int> port = ParsePort(value);
            if (!port) {
                error = "\"" + value + "\" is not a port number";
                return std::nullopt;
            }
            options.Port = *port;
        } else if (arg == "--db") {
            options.Db = value;
        } else if (arg == "--print-spool") {
            options.PrintSpool = value;
        } else {
            options.Listen = value;
        }
    }
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    std::optional<Options> options = ParseArgs(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "ostrel-devserver: %s\n%s", error.c_str(), Usage);
        return 2;
    }
    if (options->Help) {
        std::fputs(Usage, stdout);
        return 0;
    }

    // every thread inherits the mask, so the main thread alone takes the stop signals
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // A stop signal that comes during start-up stays pending until sigwait takes it below, and
    // does not end the process halfway.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    std::string path = options->Db.empty() ? devserver::Store::InMemory : options->Db;
    bool inMemory = path == devserver::Store::InMemory;
    bool fresh = inMemory || !std::filesystem::exists(path);
    // a journal left beside a store that was removed would be read into the new one
    auto removeJournal = [&path] {
        // The error is dropped because these files are usually not there.
        std::error_code ignored;
        for (const char* end : {"-wal", "-shm"}) std::filesystem::remove(path + end, ignored);
    };
    // Only for a new file: beside an existing store the journal may hold committed data that
    // SQLite has still to move into it.
    if (fresh && !inMemory) removeJournal();
    try {
        devserver::Store store(path);
        if (fresh) {
            try {
                store.LoadDemo();
            } catch (...) {
                // a new file without its demo data would be taken as a store at the next start
                if (!inMemory) {
                    std::filesystem::remove(path);
                    removeJournal();
                }
                // Passed on to the outer handler, which prints the reason and returns 1.
                throw;
            }
        }
        // The three switches write to the store, so with --db they stay in force at later starts
        // without the option.
        if (options->BillingAware) store.Execute("UPDATE billing_site SET enabled = 1 WHERE id = 1");
        if (options->OlderMedDialogs)
            store.Execute("UPDATE setting SET value = '0' WHERE name = 'new medication dialog'");
        if (options->NoGraphing) store.Execute("DELETE FROM graph_setting");
        // Declared after the store and so destroyed before it.
        devserver::Server server(store, {.ListenAddress = options->Listen, .Port = options->Port});
        devserver::RegisterHostProcedures(server.Procedures(), {.PrintSpool = options->PrintSpool});
        // The listeners are set before Start, so the first call is logged too. They write to
        // stderr and leave stdout to the address lines.
        server.Log().SetListener([](const devserver::CallRecord& record) {
            std::fprintf(stderr, "%s\n", devserver::FormatCallRecord(record).c_str());
        });
        server.SetDiagnostics([](const std::string& text) {
            std::fprintf(stderr, "ostrel-devserver: %s\n", text.c_str());
        });
        devserver::HostPages().SetListener([](const std::string& request) {
            std::fprintf(stderr, "page %s\n", request.c_str());
        });
        // The port printed is the one Start returns, as the option may be 0 for a free port.
        int port = server.Start();
        std::printf("ostrel-devserver listening on %s:%d\n", options->Listen.c_str(), port);
        // the HTML ordering pages are for this machine's chart only
        std::printf("ostrel-devserver serving pages on 127.0.0.1:%d\n", devserver::HostPages().Start());
        // Output to a pipe or file is buffered, so without the flush a program reading the port
        // would wait while this one sits in sigwait.
        std::fflush(stdout);
        int signal = 0;
        // Takes the signal as an ordinary return value and not in a handler, so Stop may do work
        // that a signal handler must not.
        sigwait(&stopSignals, &signal);
        server.Stop();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ostrel-devserver: %s\n", e.what());
        return 1;
    }
    return 0;
}
