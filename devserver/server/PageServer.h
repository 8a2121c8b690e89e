// The host's page server: its HTML ordering pages over HTTP on the loopback address, GET only,
// from the pages it was given (the host's own are built into the program from devserver/pages),
// never from the file system.
#pragma once

#include <functional>
#include <list>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "devserver/server/Socket.h"

namespace devserver {

class PageServer {
public:
    // Page names ("intake.html") and their contents.
    using Pages = std::map<std::string, std::string>;

    explicit PageServer(Pages pages);
    ~PageServer();   // stops
    PageServer(const PageServer&) = delete;
    PageServer& operator=(const PageServer&) = delete;

    // Listens on 127.0.0.1 (port 0: one the system picks) and gives the port; a second call
    // gives the same port. Failures are std::system_error.
    int Start(int port = 0);
    void Stop();
    int Port() const;
    // The page's address: "http://127.0.0.1:<port>/<name>"; starts the server when it is not yet.
    std::string Address(const std::string& name);
    // The request lines ("GET /intake.html") answered, oldest first.
    std::vector<std::string> Requests() const;
    // Told of each request answered: "GET /intake.html 200". Set it before Start.
    void SetListener(std::function<void(const std::string&)> listener) { FOnRequest = std::move(listener); }
    // The names of the password inputs on the pages: what the host keeps out of its call log.
    const std::set<std::string>& PasswordFields() const { return FPasswords; }

private:
    void AcceptLoop();
    void Serve(int fd);

    Pages FPages;
    std::set<std::string> FPasswords;
    mutable std::mutex FMutex;
    Fd FListener;
    Fd FWakeRead, FWakeWrite;
    int FPort = 0;
    bool FStopping = false;
    std::thread FAcceptThread;
    std::list<std::pair<int, std::thread>> FConnections;
    std::vector<std::string> FRequests;
    std::function<void(const std::string&)> FOnRequest;
};

// The host's own pages, built into the program.
const PageServer::Pages& HostPageFiles();
// The one page server of this process over the host's pages (not started until asked).
PageServer& HostPages();

}  // namespace devserver
