// One thread per connection, as a browser keeps spare connections open; each reads one request,
// answers it and closes.
#include "devserver/server/PageServer.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <regex>
#include <system_error>

namespace devserver {

namespace {

constexpr size_t MaxRequestBytes = 8192;
constexpr int ReadTimeoutMs = 5000;

std::string ContentType(const std::string& name) {
    auto ends = [&](const char* suffix) {
        const std::string s(suffix);
        return name.size() >= s.size() && name.compare(name.size() - s.size(), s.size(), s) == 0;
    };
    if (ends(".html") || ends(".htm")) return "text/html; charset=utf-8";
    if (ends(".css")) return "text/css; charset=utf-8";
    return "text/plain; charset=utf-8";
}

std::string Response(int status, const std::string& reason, const std::string& type, const std::string& body,
                     const std::string& extra = "") {
    return "HTTP/1.0 " + std::to_string(status) + " " + reason + "\r\nContent-Type: " + type +
           "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n" + extra +
           "Cache-Control: no-store\r\nConnection: close\r\n\r\n" + body;
}

std::set<std::string> PasswordNames(const PageServer::Pages& pages) {
    std::set<std::string> names;
    const std::regex input(R"(<input\b[^>]*>)", std::regex::icase);
    const std::regex password(R"(\btype\s*=\s*["']?password\b)", std::regex::icase);
    const std::regex name(R"(\bname\s*=\s*["']([^"']*)["'])", std::regex::icase);
    for (const auto& [page, text] : pages)
        for (auto it = std::sregex_iterator(text.begin(), text.end(), input); it != std::sregex_iterator(); ++it) {
            const std::string tag = it->str();
            std::smatch found;
            if (std::regex_search(tag, password) && std::regex_search(tag, found, name)) names.insert(found[1]);
        }
    return names;
}

}  // namespace

PageServer::PageServer(Pages pages) : FPages(std::move(pages)), FPasswords(PasswordNames(FPages)) {}

PageServer::~PageServer() { Stop(); }

int PageServer::Start(int port) {
    std::lock_guard lock(FMutex);
    if (FListener.Valid()) return FPort;
    Fd listener = ListenTcp("127.0.0.1", port, 16);
    int pipes[2];
    if (::pipe(pipes) != 0) throw std::system_error(errno, std::generic_category(), "pipe");
    FWakeRead = Fd(pipes[0]);
    FWakeWrite = Fd(pipes[1]);
    FPort = LocalPort(listener.Get());
    FListener = std::move(listener);
    FStopping = false;
    FAcceptThread = std::thread([this] { AcceptLoop(); });
    return FPort;
}

void PageServer::Stop() {
    std::list<std::pair<int, std::thread>> connections;
    {
        std::lock_guard lock(FMutex);
        if (!FListener.Valid()) return;
        FStopping = true;
        const char wake = 1;
        (void)!::write(FWakeWrite.Get(), &wake, 1);
        // a connection waiting for its request ends now
        for (auto& connection : FConnections) ::shutdown(connection.first, SHUT_RDWR);
    }
    if (FAcceptThread.joinable()) FAcceptThread.join();
    {
        std::lock_guard lock(FMutex);
        connections.swap(FConnections);
    }
    for (auto& connection : connections)
        if (connection.second.joinable()) connection.second.join();
    std::lock_guard lock(FMutex);
    FListener.Reset();
    FWakeRead.Reset();
    FWakeWrite.Reset();
}

int PageServer::Port() const {
    std::lock_guard lock(FMutex);
    return FPort;
}

std::string PageServer::Address(const std::string& name) {
    return "http://127.0.0.1:" + std::to_string(Start()) + "/" + name;
}

std::vector<std::string> PageServer::Requests() const {
    std::lock_guard lock(FMutex);
    return FRequests;
}

void PageServer::AcceptLoop() {
    for (;;) {
        pollfd fds[2] = {{FListener.Get(), POLLIN, 0}, {FWakeRead.Get(), POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (fds[1].revents) return;
        if (!(fds[0].revents & POLLIN)) continue;
        const int fd = ::accept(FListener.Get(), nullptr, nullptr);
        if (fd < 0) continue;
        std::lock_guard lock(FMutex);
        if (FStopping) {
            ::close(fd);
            return;
        }
        // threads of ended connections are joined as new ones come
        for (auto it = FConnections.begin(); it != FConnections.end();)
            if (it->first < 0 && it->second.joinable()) {
                it->second.join();
                it = FConnections.erase(it);
            } else {
                ++it;
            }
        auto& entry = FConnections.emplace_back(fd, std::thread());
        entry.second = std::thread([this, fd, &entry] {
            Serve(fd);
            std::lock_guard done(FMutex);
            ::close(fd);
            entry.first = -1;
        });
    }
}

void PageServer::Serve(int fd) {
    std::string request;
    char buffer[1024];
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < MaxRequestBytes) {
        pollfd pfd{fd, POLLIN, 0};
        if (::poll(&pfd, 1, ReadTimeoutMs) <= 0) return;
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) return;
        request.append(buffer, static_cast<size_t>(n));
    }
    const std::string line = request.substr(0, request.find("\r\n"));
    const size_t space1 = line.find(' ');
    const size_t space2 = space1 == std::string::npos ? std::string::npos : line.find(' ', space1 + 1);
    std::string reply;
    int status = 400;
    std::string asked = "(unreadable request)";
    if (space2 == std::string::npos) {
        reply = Response(400, "Bad Request", "text/plain; charset=utf-8", "Bad request\n");
    } else {
        const std::string method = line.substr(0, space1);
        std::string target = line.substr(space1 + 1, space2 - space1 - 1);
        target = target.substr(0, target.find_first_of("?#"));
        asked = method + " " + target;
        {
            std::lock_guard lock(FMutex);
            FRequests.push_back(asked);
        }
        // only the names the server holds: nothing in the target reaches a path
        auto page = target.size() > 1 && target[0] == '/' ? FPages.find(target.substr(1)) : FPages.end();
        status = method != "GET" ? 405 : page == FPages.end() ? 404 : 200;
        if (method != "GET")
            reply = Response(405, "Method Not Allowed", "text/plain; charset=utf-8", "Only GET\n", "Allow: GET\r\n");
        else if (page == FPages.end())
            reply = Response(404, "Not Found", "text/plain; charset=utf-8", "No such page\n");
        else
            reply = Response(200, "OK", ContentType(page->first), page->second);
    }
    SendAll(fd, reply.data(), reply.size());
    if (FOnRequest) FOnRequest(asked + " " + std::to_string(status));
}

PageServer& HostPages() {
    static PageServer pages(HostPageFiles());
    return pages;
}

}  // namespace devserver
