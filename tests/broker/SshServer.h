// A real OpenSSH server on a free loopback port for the tunnel tests, with host and client keys,
// known-hosts files and a configuration of its own in a scratch folder.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <string>

#include "support/host/ReservedPort.h"

namespace zelt::test {

class TSshServer {
public:
    TSshServer();
    ~TSshServer();  // stops the server and every process it started, removes the folder
    TSshServer(const TSshServer&) = delete;
    TSshServer& operator=(const TSshServer&) = delete;

    // Starts the server. With a password (super-user only), the user's password for the server
    // is that one. False, with the reason, when the server cannot run here.
    bool Start(std::string& WhyNot, const std::string& Password = {});

    int Port() const { return FPort; }
    // The account the client signs on as: the user running the tests.
    const std::string& UserName() const { return FUserName; }
    bool RunsAsSuperUser() const;

    enum class THostKeys { Known, Wrong, Unknown };
    // A client configuration for 127.0.0.1: this server's port, the client key (unless
    // KeysOnly is false: then passwords only) and a known-hosts file as asked.
    std::string ClientConfig(THostKeys HostKeys, bool KeysOnly = true);
    // The same for another port (a listener that is no SSH server, say).
    std::string ClientConfigForPort(int OtherPort);
    const std::filesystem::path& Folder() const { return FFolder; }
    // The known-hosts file of THostKeys::Unknown as it is now.
    std::string EmptyKnownHostsText() const;

    // What the server has logged so far.
    std::string Log();

private:
    bool Launch(bool PrivateRun, bool WithShadow, std::string& WhyNot);
    bool WaitUntilListening(std::string& WhyNot);
    void Stop();
    std::string WriteClientConfig(const std::string& Name, int Port, const std::string& KnownHosts,
                                  bool KeysOnly);

    std::filesystem::path FFolder;
    std::string FUserName;
    int FPort = 0;
    std::unique_ptr<TReservedPort> FPortHeld;  // until the server is gone
    pid_t FPid = -1;
    int FLogPipe = -1;
    std::string FLog;
    int FConfigs = 0;
};

}  // namespace zelt::test
