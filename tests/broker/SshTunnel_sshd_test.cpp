// The tunnel against a real OpenSSH server on loopback: up, a call through it to the test host,
// down; and each way it must refuse to come up.
#include <gtest/gtest.h>

#include <fstream>
#include <list>
#include <sstream>

#include "broker/EBrokerError.h"
#include "broker/SshServer.h"
#include "broker/SshTunnel.h"
#include "broker/Trpcb.h"
#include "broker/Wsockc.h"
#include "platform/net/Socket.h"
#include "platform/net/Winsock.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StdCtrls.h"
#include "support/host/TestHost.h"

namespace zelt {
namespace {

using test::TReservedPort;
using test::TSshServer;
using THostKeys = TSshServer::THostKeys;

// What StartRefused caught, copied out so that a test can look at it after the exception is gone.
// Raised stays false when the tunnel came up; Code and Message then keep their empty defaults.
struct TRefusal {
    bool Raised = false;
    int Code = 0;
    std::string Message;
};

// Gives each test its own broker host and its own SSH server object. TearDown runs before the
// members are destroyed, so the client ends while the server, the host and the reserved ports are
// still there.
class SshTunnelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SshClientSetup() hands out shared state that outlives a test. The tests write ConfigFile
        // and StartLimitMs into it as well, so a copy is taken before the first change and put
        // back in TearDown.
        FSaved = SshClientSetup();
        SshClientSetup().AskPassHelper = ZELT_TEST_ASKPASS;
        // Replies with "echo:" and the first parameter, or "echo:" alone for a call without
        // parameters. CallThrough sends "through the tunnel", so a call that made the whole way
        // returns "echo:through the tunnel".
        FHost.On("ZZ ECHO", [](const devserver::Request& request) {
            return devserver::Reply::Text("echo:" +
                                          (request.Params.empty() ? "" : request.Params[0].Value));
        });
    }
    void TearDown() override {
        // Also catches a tunnel left by a test that stopped at a failed ASSERT, since TearDown
        // runs then too.
        EndSecureConnection();
        SshClientSetup() = FSaved;
    }

    // Starts the server; when it cannot run here, FWhyNot says why and the test is skipped.
    bool StartServer(const std::string& Password = {}) { return FServer.Start(FWhyNot, Password); }

    // Settings for a sign-on by key as the server's own user. Each call reserves another local
    // port, so two calls in one test give two tunnels that do not compete for a port.
    TSecureSettings KeySettings() {
        TSecureSettings settings;
        settings.Kind = secureAttachmate;
        settings.SSHUser = FServer.UserName();
        settings.SSHHide = true;  // no desktop askpass window, whatever the machine has
        settings.SSHport = std::to_string(ReservePort());
        return settings;
    }

    // Takes the settings by value: whatever the start fills in, such as a user name or password,
    // stays in the copy. Only EBrokerError counts as a refusal; another exception leaves this
    // method and fails the test.
    TRefusal StartRefused(TSecureSettings Settings) {
        TRefusal refusal;
        try {
            // The returned end is dropped. If the tunnel comes up after all, Raised stays false
            // for the test to report, and TearDown ends the client.
            StartSecureConnection(Settings, "127.0.0.1", FHost.Port());
        } catch (const EBrokerError& error) {
            refusal.Raised = true;
            refusal.Code = error.Code();
            refusal.Message = error.Message();
        }
        return refusal;
    }

    // A local port for the tunnel, held until the test ends so that no test beside this one
    // takes it before the client listens on it.
    int ReservePort() { return FPorts.emplace_back().Port(); }

    // One call over the broker protocol to the local end.
    std::string CallThrough(int Port) {
        TJQWWinsock layer;
        int socket = layer.NetworkConnect(false, "127.0.0.1", 30, Port);
        // An EXPECT, as ASSERT cannot be used in a function that returns a value; the call below
        // is tried even without a connection.
        EXPECT_TRUE(layer.IsConnected);
        auto params = rtl::CreateUnique<TParams>(nullptr);
        (*params)[0].SetPType(TParamType::literal);
        (*params)[0].SetValue("through the tunnel");
        std::string application, security;
        std::string reply = layer.tCall(socket, "ZZ ECHO", 30, application, security, *params, "0");
        layer.NetworkDisconnect(socket);
        return reply;
    }

    devserver::TestHost FHost;
    TSshServer FServer;
    TSshClientSetup FSaved;
    std::string FWhyNot;
    // A list keeps its elements in place while more are added, so a reservation is not moved by a
    // later one.
    std::list<TReservedPort> FPorts;
};

TEST_F(SshTunnelTest, ComesUpCarriesACallAndGoesDown) {
    if (!StartServer()) GTEST_SKIP() << "no SSH server can run here: " << FWhyNot;
    SshClientSetup().ConfigFile = FServer.ClientConfig(THostKeys::Known);
    TSecureSettings settings = KeySettings();
    const int localPort = std::stoi(settings.SSHport);

    TTunnelEnd end = StartSecureConnection(settings, "127.0.0.1", FHost.Port());
    EXPECT_EQ(end.Address, "127.0.0.1");
    EXPECT_EQ(end.Port, localPort);
    // Stops here on failure, with the server's log as the reason, because the process id and the
    // call below mean nothing without a running client.
    ASSERT_TRUE(SecureConnectionRunning()) << FServer.Log();
    // Kept now because it is needed after the end, to show that this very process no longer has
    // the listener.
    const int64_t pid = SecureConnectionPid();
    EXPECT_TRUE(ListenerOwnedBy(pid, localPort));

    EXPECT_EQ(CallThrough(end.Port), "echo:through the tunnel");
    ASSERT_TRUE(FHost.WaitForCalls(1, std::chrono::seconds(10)));
    EXPECT_EQ(FHost.Calls().back().Name, "ZZ ECHO");

    EndSecureConnection();
    EXPECT_FALSE(SecureConnectionRunning());
    EXPECT_FALSE(ListenerOwnedBy(pid, localPort));
    rtl::TSocketHandle socket;
    // FPorts still holds the number, so no test beside this one can be listening there and answer
    // in place of the ended client.
    EXPECT_EQ(rtl::ConnectTcp("127.0.0.1", localPort, socket), rtl::WSAECONNREFUSED);
}

// "PLINK" with no user name and no password: both windows are asked, the empty password leaves
// the key, and the forward goes to the server's own loopback at the listener port, from a local
// port given on the command line.
TEST_F(SshTunnelTest, PlinkAsksForUserAndPasswordAndForwardsToTheServersLoopback) {
    if (!StartServer()) GTEST_SKIP() << "no SSH server can run here: " << FWhyNot;
    SshClientSetup().ConfigFile = FServer.ClientConfig(THostKeys::Known);
    const int localPort = ReservePort();
    TSecureSettings settings;
    CheckSSH({"PLINK", "SSHPORT=" + std::to_string(localPort)}, settings);

    std::vector<std::string> asked;
    // Must be in force before the start, which opens the windows. The cast tells them apart: the
    // user name is filled in, while the password window gets OK with its field untouched, which is
    // the empty password.
    ui::TModalHandlerScope scope([&](ui::TCustomForm& form) {
        asked.push_back(form.Caption());
        if (auto* user = dynamic_cast<TfrmSSHUsername*>(&form))
            user->edtUsername->SetText(FServer.UserName());
        return ui::mrOk;
    });
    TTunnelEnd end = StartSecureConnection(settings, "127.0.0.1", FHost.Port());
    EXPECT_EQ(asked, (std::vector<std::string>{"Enter SSH username", "Enter Plink Password"}));
    // The name typed in the window is written back into the caller's settings.
    EXPECT_EQ(settings.SSHUser, FServer.UserName());
    EXPECT_EQ(end.Port, localPort);
    EXPECT_EQ(CallThrough(end.Port), "echo:through the tunnel");
}

// "SSH" without "SSHPORT=": the local end takes the listener's port number.
TEST_F(SshTunnelTest, WithoutALocalPortTheListenerPortIsUsed) {
    if (!StartServer()) GTEST_SKIP() << "no SSH server can run here: " << FWhyNot;
    SshClientSetup().ConfigFile = FServer.ClientConfig(THostKeys::Known);
    TSecureSettings settings;
    CheckSSH({"SSH", "SSHHIDE", "SSHUSER=" + FServer.UserName()}, settings);
    // Guards the premise: with a port already set, the test would pass without using the fallback.
    ASSERT_TRUE(settings.SSHport.empty());
    // Not FHost.Port(): the client must listen on this same number on the same machine, where
    // FHost would already have it. Nothing answers at the far end, so this test makes no call.
    const int listenerPort = ReservePort();
    TTunnelEnd end = StartSecureConnection(settings, "127.0.0.1", listenerPort);
    EXPECT_EQ(end.Address, "127.0.0.1");
    EXPECT_EQ(end.Port, listenerPort);
    EXPECT_TRUE(ListenerOwnedBy(SecureConnectionPid(), listenerPort));
}

TEST_F(SshTunnelTest, AChangedHostKeyIsRefused) {
    if (!StartServer()) GTEST_SKIP() << "no SSH server can run here: " << FWhyNot;
    SshClientSetup().ConfigFile = FServer.ClientConfig(THostKeys::Wrong);
    TRefusal refusal = StartRefused(KeySettings());
    EXPECT_TRUE(refusal.Raised);
    // The client ended before its local port was listening, so the caller sees the code of a
    // refused connect; the client's own words come in the message.
    EXPECT_EQ(refusal.Code, rtl::WSAECONNREFUSED);
    EXPECT_NE(refusal.Message.find("Function was: connect"), std::string::npos) << refusal.Message;
    EXPECT_NE(refusal.Message.find("Host key verification failed."), std::string::npos)
        << refusal.Message;
    EXPECT_FALSE(SecureConnectionRunning());
}

TEST_F(SshTunnelTest, AnUnknownHostKeyIsRefusedAndNotLearnt) {
    if (!StartServer()) GTEST_SKIP() << "no SSH server can run here: " << FWhyNot;
    SshClientSetup().ConfigFile = FServer.ClientConfig(THostKeys::Unknown);
    TRefusal refusal = StartRefused(KeySettings());
    EXPECT_TRUE(refusal.Raised);
    EXPECT_NE(refusal.Message.find("Host key verification failed."), std::string::npos)
        << refusal.Message;
    // The file began empty, so still being empty shows that the client did not add the key it had
    // just been offered.
    EXPECT_EQ(FServer.EmptyKnownHostsText(), "");
    EXPECT_FALSE(SecureConnectionRunning());
}

TEST_F(SshTunnelTest, AnAccountTheServerDoesNotKnowIsRefused) {
    if (!StartServer()) GTEST_SKIP() << "no SSH server can run here: " << FWhyNot;
    SshClientSetup().ConfigFile = FServer.ClientConfig(THostKeys::Known);
    TSecureSettings settings = KeySettings();
    // The host key is a known one here, so the refusal comes from the sign-on and not from the
    // check before it.
    settings.SSHUser = "no-such-user-here";
    TRefusal refusal = StartRefused(settings);
    EXPECT_TRUE(refusal.Raised);
    EXPECT_NE(refusal.Message.find("Permission denied"), std::string::npos) << refusal.Message;
    EXPECT_FALSE(SecureConnectionRunning());
}

// Another program listening on the local port must not get the connection: the client cannot
// forward, ends, and the connect fails.
TEST_F(SshTunnelTest, ALocalPortTakenByAnotherProgramEndsTheClient) {
    if (!StartServer()) GTEST_SKIP() << "no SSH server can run here: " << FWhyNot;
    SshClientSetup().ConfigFile = FServer.ClientConfig(THostKeys::Known);
    rtl::TSocketHandle squatter;
    // Port 0 lets the system pick a free port; LocalEnd then reads which one it was.
    ASSERT_EQ(rtl::ListenTcp("127.0.0.1", 0, 4, squatter), 0);
    std::string address;
    int port = 0;
    ASSERT_EQ(rtl::LocalEnd(squatter.Get(), address, port), 0);
    TSecureSettings settings = KeySettings();
    // Replaces the reserved port from KeySettings with the one already being listened on.
    settings.SSHport = std::to_string(port);
    TRefusal refusal = StartRefused(settings);
    EXPECT_TRUE(refusal.Raised);
    EXPECT_EQ(refusal.Code, rtl::WSAECONNREFUSED);
    EXPECT_NE(refusal.Message.find("forwarding"), std::string::npos) << refusal.Message;
    EXPECT_FALSE(SecureConnectionRunning());
}

// A server that never answers: the tunnel does not come up in the time given and is ended.
TEST_F(SshTunnelTest, ATunnelThatDoesNotComeUpInTimeIsEnded) {
    if (!StartServer()) GTEST_SKIP() << "no SSH server can run here: " << FWhyNot;
    rtl::TSocketHandle silent;  // takes connections into its backlog and never speaks
    ASSERT_EQ(rtl::ListenTcp("127.0.0.1", 0, 4, silent), 0);
    std::string address;
    int port = 0;
    ASSERT_EQ(rtl::LocalEnd(silent.Get(), address, port), 0);
    SshClientSetup().ConfigFile = FServer.ClientConfigForPort(port);
    // Keeps the wait short. TearDown restores the usual limit with the rest of the setup.
    SshClientSetup().StartLimitMs = 300;
    TRefusal refusal = StartRefused(KeySettings());
    EXPECT_TRUE(refusal.Raised);
    // A timeout, not WSAECONNREFUSED: the client was still waiting for the server to speak when
    // the limit passed, and had not ended by itself.
    EXPECT_EQ(refusal.Code, rtl::WSAETIMEDOUT);
    EXPECT_FALSE(SecureConnectionRunning());
}

TEST_F(SshTunnelTest, StartingAgainEndsTheTunnelThatRuns) {
    if (!StartServer()) GTEST_SKIP() << "no SSH server can run here: " << FWhyNot;
    SshClientSetup().ConfigFile = FServer.ClientConfig(THostKeys::Known);
    TSecureSettings first = KeySettings();
    TTunnelEnd firstEnd = StartSecureConnection(first, "127.0.0.1", FHost.Port());
    // Read before the second start, after which SecureConnectionPid() tells of the new client.
    const int64_t firstPid = SecureConnectionPid();
    TSecureSettings second = KeySettings();
    TTunnelEnd secondEnd = StartSecureConnection(second, "127.0.0.1", FHost.Port());
    EXPECT_NE(SecureConnectionPid(), firstPid);
    // The two tunnels have different local ports, so this looks at the first client's listener
    // alone.
    EXPECT_FALSE(ListenerOwnedBy(firstPid, firstEnd.Port));
    EXPECT_EQ(CallThrough(secondEnd.Port), "echo:through the tunnel");
}

// Adds a server that accepts a known password and a client configuration that offers no key, so a
// sign-on can succeed by password only.
class SshPasswordTest : public SshTunnelTest {
protected:
    // Only the super-user's server can be given a test password; elsewhere these are skipped.
    bool StartPasswordServer() {
        if (!FServer.RunsAsSuperUser()) {
            // Start is not reached on this path, so the reason for the skip is set here; otherwise
            // Start fills it in.
            FWhyNot = "password sign-on needs the tests to run as the super-user";
            return false;
        }
        if (!StartServer("correct horse")) return false;
        SshClientSetup().ConfigFile = FServer.ClientConfig(THostKeys::Known, false);
        return true;
    }
};

TEST_F(SshPasswordTest, ThePasswordReachesTheClientOffItsCommandLine) {
    if (!StartPasswordServer()) GTEST_SKIP() << FWhyNot;
    TSecureSettings settings = KeySettings();
    settings.Kind = securePlink;
    ui::TModalHandlerScope scope([](ui::TCustomForm& form) {
        // KeySettings already names the user, so only the password window is expected. A cast to a
        // reference throws on any other window, where a pointer would be null.
        dynamic_cast<TfrmPlinkPassword&>(form).edtPassword->SetText("correct horse");
        return ui::mrOk;
    });
    TTunnelEnd end = StartSecureConnection(settings, "127.0.0.1", FHost.Port());
    EXPECT_EQ(settings.SSHpw, "correct horse");  // kept for the next connect to this server
    // Linux shows a process's arguments here, and only while it runs, so this is read before the
    // tunnel ends.
    std::ifstream cmdline("/proc/" + std::to_string(SecureConnectionPid()) + "/cmdline");
    std::stringstream words;
    words << cmdline.rdbuf();
    // Looks for the first word alone, which finds the password whether it was passed as one
    // argument or split at the space.
    EXPECT_EQ(words.str().find("correct"), std::string::npos);
    EXPECT_EQ(CallThrough(end.Port), "echo:through the tunnel");
    // Proves that the password signed the user on, and not some other method.
    EXPECT_NE(FServer.Log().find("Accepted password for " + FServer.UserName()), std::string::npos)
        << FServer.Log();
}

TEST_F(SshPasswordTest, AWrongPasswordIsTriedOnceAndEndsTheClient) {
    if (!StartPasswordServer()) GTEST_SKIP() << FWhyNot;
    TSecureSettings settings = KeySettings();
    settings.Kind = securePlink;
    settings.SSHpw = "battery staple";  // known already: no window
    TRefusal refusal = StartRefused(settings);
    EXPECT_TRUE(refusal.Raised);
    EXPECT_NE(refusal.Message.find("Permission denied"), std::string::npos) << refusal.Message;
    EXPECT_FALSE(SecureConnectionRunning());
    const std::string log = FServer.Log();
    size_t first = log.find("Failed password");
    EXPECT_NE(first, std::string::npos) << log;
    // Starts one past the first hit, so it finds only a second attempt. Without a first hit the
    // check above has failed already, and npos + 1 wraps to 0, which is still a valid place to
    // search from.
    EXPECT_EQ(log.find("Failed password", first + 1), std::string::npos) << log;
}

}  // namespace
}  // namespace zelt
