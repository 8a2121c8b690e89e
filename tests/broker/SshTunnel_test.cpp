/*
 * Checks the parts of the tunnel that need no SSH server: reading the options, choosing how a
 * password travels, building the client's arguments, changing the window caption, telling who owns
 * a listener, the askpass helper and the two sign-on windows. Most tests walk a table of cases and
 * print the case with a failure. Settings flow from CheckSSH through ChoosePasswordRoute into
 * SecureConnectionArguments, and each step is tested by itself with settings made in the test. The
 * command line and the tunnel state are shared by the whole process, so a test that changes the
 * command line puts it back.
 */
#include "broker/SshTunnel.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <set>
#include <sstream>

#include "platform/net/Socket.h"
#include "platform/shell/ProgramInfo.h"
#include "platform/shell/Shell.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {
namespace {

// One command line and the settings it must leave. An empty port or user means that the option was
// absent or not accepted.
struct CheckCase {
    std::vector<std::string> arguments;
    TSecure kind;
    const char* port;
    const char* user;
    bool hide;
};

// Option names match in small letters too, but values keep their capitals. Repeats differ by
// option: of "SSH", "PLINK" the first kind holds, while of two SSHPORT options the last one wins,
// 9400 here. A port must be a number within the TCP range, so 93x0 and 70000 leave it empty. Names
// must match whole: SSHX, XSSH and SSH=1 set nothing.
TEST(CheckSSH, ReadsTheTunnelOptionsInCapitals) {
    const CheckCase cases[] = {
        {{"S=10.0.0.1", "ssh"}, secureAttachmate, "", "", false},
        {{"Plink", "SSHPORT=9300"}, securePlink, "9300", "", false},
        {{"SSH", "PLINK"}, secureAttachmate, "", "", false},         // the first kind holds
        {{"sshuser=JSmith", "SSHHIDE"}, secureNone, "", "JSmith", true},  // capitals kept
        {{"SSHPORT=93x0"}, secureNone, "", "", false},              // not a port number
        {{"SSHPORT=70000"}, secureNone, "", "", false},
        {{"SSHPORT=9300", "SSHPORT=9400"}, secureNone, "9400", "", false},
        {{"SSHUSER="}, secureNone, "", "", false},
        {{"SSHX", "XSSH", "SSH=1"}, secureNone, "", "", false},
    };
    for (const auto& c : cases) {
        // New settings for every case, because CheckSSH keeps a kind that is already set.
        TSecureSettings settings;
        CheckSSH(c.arguments, settings);
        std::string label = c.arguments.front();
        EXPECT_EQ(settings.Kind, c.kind) << label;
        EXPECT_EQ(settings.SSHport, c.port) << label;
        EXPECT_EQ(settings.SSHUser, c.user) << label;
        EXPECT_EQ(settings.SSHHide, c.hide) << label;
    }
}

TEST(CheckSSH, AKindAlreadySetStays) {
    TSecureSettings settings;
    settings.Kind = securePlink;
    settings.SSHUser = "given";
    CheckSSH({"SSH"}, settings);
    EXPECT_EQ(settings.Kind, securePlink);
    EXPECT_EQ(settings.SSHUser, "given");
}

TEST(CheckSSH, ReadsTheProgramsCommandLine) {
    // The first word is the program's name; the options follow it.
    rtl::SetCommandLine({"zelt", "s=lab", "PLINK", "SSHUSER=Ann"});
    TSecureSettings settings;
    CheckSSH(settings);
    // Put back before the checks, so that later tests in this process do not read these options.
    rtl::SetCommandLine({"zelt"});
    EXPECT_EQ(settings.Kind, securePlink);
    EXPECT_EQ(settings.SSHUser, "Ann");
}

// Everything the choice depends on: the settings' kind, password and hide flag, then whether there
// is a display and which askpass program was found.
struct RouteCase {
    TSecure kind;
    const char* password;
    bool hide, display;
    const char* askPass;
    TPasswordRoute want;
};

// A known password goes through the pipe for either kind, even with a hidden client. Without one,
// only secureAttachmate can let the client ask, and it needs three things together: not hidden, a
// display and an askpass program. Three rows each take away one of these and get None.
TEST(PasswordRoute, AsksOnlyWhereAPasswordCanBeGiven) {
    using R = TPasswordRoute;
    const RouteCase cases[] = {
        {securePlink, "pw", false, false, "", R::Pipe},
        {secureAttachmate, "pw", true, true, "/usr/bin/ssh-askpass", R::Pipe},
        {securePlink, "", false, true, "/usr/bin/ssh-askpass", R::None},   // its window was empty
        {secureAttachmate, "", false, true, "/usr/bin/ssh-askpass", R::ClientWindow},
        {secureAttachmate, "", true, true, "/usr/bin/ssh-askpass", R::None},  // hidden client
        {secureAttachmate, "", false, false, "/usr/bin/ssh-askpass", R::None},  // no display
        {secureAttachmate, "", false, true, "", R::None},                      // no askpass
        {secureNone, "pw", false, true, "/usr/bin/ssh-askpass", R::None},
    };
    for (const auto& c : cases) {
        TSecureSettings settings;
        settings.Kind = c.kind;
        settings.SSHpw = c.password;
        settings.SSHHide = c.hide;
        EXPECT_EQ(ChoosePasswordRoute(settings, {c.display, c.askPass}), c.want)
            << c.kind << " '" << c.password << "' hide " << c.hide << " display " << c.display
            << " askpass '" << c.askPass << "'";
    }
}

TEST(SecureArguments, PlinkForwardsToTheServersOwnLoopback) {
    TSecureSettings settings;
    CheckSSH({"PLINK", "SSHPORT=9300", "SSHUSER=JSmith"}, settings);
    // The Pipe route has to let the client ask, hence BatchMode=no, but only once, so a wrong
    // password ends it instead of being asked for again.
    EXPECT_EQ(SecureConnectionArguments(settings, "lab.example", 9200, 9300, TPasswordRoute::Pipe),
              (std::vector<std::string>{"-N", "-L", "127.0.0.1:9300:127.0.0.1:9200",
                                        "-o", "ExitOnForwardFailure=yes",
                                        "-o", "StrictHostKeyChecking=yes",
                                        "-o", "ControlMaster=no", "-o", "ControlPath=none",
                                        "-o", "BatchMode=no", "-o", "NumberOfPasswordPrompts=1",
                                        "-l", "JSmith", "--", "lab.example"}));
}

// Here the forward names the server itself, not its loopback, so the listener is reached at the
// address the server finds for that name. With route None the client must not ask anything:
// BatchMode=yes makes it fail instead of waiting for an answer.
TEST(SecureArguments, SshForwardsToTheServerByName) {
    TSecureSettings settings;
    settings.Kind = secureAttachmate;
    settings.SSHUser = "ann";
    EXPECT_EQ(SecureConnectionArguments(settings, "lab.example", 9200, 9200, TPasswordRoute::None,
                                        "/tmp/test-config"),
              (std::vector<std::string>{"-N", "-L", "127.0.0.1:9200:lab.example:9200",
                                        "-o", "ExitOnForwardFailure=yes",
                                        "-o", "StrictHostKeyChecking=yes",
                                        "-o", "ControlMaster=no", "-o", "ControlPath=none",
                                        "-o", "MACs=hmac-sha1", "-o", "BatchMode=yes",
                                        "-F", "/tmp/test-config", "-l", "ann", "--",
                                        "lab.example"}));
}

// Both names begin like an option. The user is the word after -l, which the client takes as that
// option's value; the server stands after "--", where options end.
TEST(SecureArguments, AServerOrUserLikeAnOptionStaysData) {
    TSecureSettings settings;
    settings.Kind = secureAttachmate;
    settings.SSHUser = "-oProxyCommand=touch /tmp/x";
    auto arguments = SecureConnectionArguments(settings, "-oProxyCommand=x", 9200, 9200,
                                               TPasswordRoute::None);
    // The sizes are unsigned, so with fewer than four arguments size() - 4 would wrap round to a
    // huge index. The last four are -l, the user, "--" and the server.
    ASSERT_GE(arguments.size(), 4u);
    EXPECT_EQ(arguments[arguments.size() - 4], "-l");
    EXPECT_EQ(arguments[arguments.size() - 2], "--");
    EXPECT_EQ(arguments.back(), "-oProxyCommand=x");
}

TEST(SecureArguments, AnIPv6ServerIsBracketedInTheForward) {
    TSecureSettings settings;
    settings.Kind = secureAttachmate;
    auto arguments = SecureConnectionArguments(settings, "fd00::5", 9200, 9201, TPasswordRoute::None);
    // Index 2 is the forward, after -N and -L. Its fields are separated by colons, so without
    // brackets the address's own colons could not be told from the separators.
    EXPECT_EQ(arguments[2], "127.0.0.1:9201:[fd00::5]:9200");
}

// The client parses every argument it is given (-G prints the configuration they make and ends);
// an option it does not know would end it with an error.
TEST(SecureArguments, TheClientKnowsEveryOption) {
    struct Case {
        TSecure kind;
        TPasswordRoute route;
    };
    const Case cases[] = {
        {secureAttachmate, TPasswordRoute::None},
        {secureAttachmate, TPasswordRoute::ClientWindow},
        {securePlink, TPasswordRoute::Pipe},
    };
    for (const auto& c : cases) {
        TSecureSettings settings;
        settings.Kind = c.kind;
        settings.SSHUser = "Ann";
        // The options under test follow -G, and /dev/null as the configuration file keeps the
        // machine's own SSH settings out of the output.
        std::vector<std::string> arguments = {"-G"};
        for (const std::string& a :
             SecureConnectionArguments(settings, "lab.example", 9200, 9300, c.route, "/dev/null"))
            arguments.push_back(a);
        rtl::TProcess client;
        ASSERT_TRUE(client.Start("ssh", arguments));
        ASSERT_TRUE(client.WaitForExit(10000));
        std::string output = client.ReadOutput();
        ASSERT_EQ(client.ExitCode(), 0) << output;
        // Kept as a set, since only the presence of a line matters and not its place in the
        // output.
        std::set<std::string> lines;
        std::istringstream in(output);
        for (std::string line; std::getline(in, line);) lines.insert(line);
        // These are the client's spellings, not the ones it was given: StrictHostKeyChecking=yes
        // is printed as true, ControlMaster=no as false, and -N as sessiontype none.
        const char* expected[] = {
            "user Ann", "hostname lab.example", "exitonforwardfailure yes",
            "stricthostkeychecking true", "controlmaster false", "sessiontype none",
        };
        for (const char* line : expected) EXPECT_TRUE(lines.count(line)) << line << "\n" << output;
        const char* forward = c.kind == securePlink
                                  ? "localforward [127.0.0.1]:9300 [127.0.0.1]:9200"
                                  : "localforward [127.0.0.1]:9300 [lab.example]:9200";
        EXPECT_TRUE(lines.count(forward)) << output;
        // Batch mode belongs to the None route alone. With it on, the client would never ask, and
        // a password from the pipe or the client's window could not reach it.
        EXPECT_EQ(lines.count("batchmode yes"), c.route == TPasswordRoute::None ? 1u : 0u);
    }
}

struct CaptionCase {
    const char* caption;
    const char* secure;
    const char* plain;
};

// A caption that has the suffix anywhere is not given a second one. Taking it away removes its
// leading space as well: "Chart (SSH Secure connection) - Doe" becomes "Chart - Doe", and an empty
// caption comes back empty.
TEST(SecureCaption, TheSuffixIsAddedOnceAndTakenAwayWhereItIs) {
    const CaptionCase cases[] = {
        {"Ostrel ZELT", "Ostrel ZELT (SSH Secure connection)", "Ostrel ZELT"},
        {"Ostrel ZELT (SSH Secure connection)", "Ostrel ZELT (SSH Secure connection)", "Ostrel ZELT"},
        // something written after the suffix stays when the suffix goes
        {"Chart (SSH Secure connection) - Doe", "Chart (SSH Secure connection) - Doe", "Chart - Doe"},
        {"", " (SSH Secure connection)", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SecureCaption(c.caption), c.secure) << c.caption;
        // Fed with the secure caption and not the original, so this checks the way there and back.
        EXPECT_EQ(PlainCaption(SecureCaption(c.caption)), c.plain) << c.caption;
    }
}

TEST(ListenerOwner, KnowsItsOwnListenersFromOthers) {
    rtl::TSocketHandle listener, other;
    ASSERT_EQ(rtl::ListenTcp("127.0.0.1", 0, 4, listener), 0);
    std::string address;
    int port = 0;
    ASSERT_EQ(rtl::LocalEnd(listener.Get(), address, port), 0);
    EXPECT_TRUE(ListenerOwnedBy(::getpid(), port));
    // The parent does not have this listener, so a check that only asked whether someone listens
    // on the port would fail here.
    EXPECT_FALSE(ListenerOwnedBy(::getppid(), port));  // the same port, another process
    EXPECT_FALSE(ListenerOwnedBy(::getpid(), 0));
    // a connected socket on a port is no listener
    ASSERT_EQ(rtl::ConnectTcp("127.0.0.1", port, other), 0);
    int otherPort = 0;
    ASSERT_EQ(rtl::LocalEnd(other.Get(), address, otherPort), 0);
    // This process does own the socket on otherPort, but it is the connecting end. Nothing has to
    // accept it: the connect completes in the listener's backlog.
    EXPECT_FALSE(ListenerOwnedBy(::getpid(), otherPort));
    listener.Close();
    EXPECT_FALSE(ListenerOwnedBy(::getpid(), port));
}

TEST(SecureConnection, NothingRunsUntilStarted) {
    EXPECT_FALSE(SecureConnectionRunning());
    EXPECT_EQ(SecureConnectionPid(), 0);
    // Ending must be harmless when nothing runs, since the tests against a real server end the
    // tunnel in their TearDown even when it never came up.
    EndSecureConnection();  // nothing to end
    EXPECT_FALSE(SecureConnectionRunning());
}

struct AskPassCase {
    const char* input;
    int exitCode;
    const char* output;
};

// Only the first line is the answer: "first" and "second" give "first". The output ends with a
// line end even where the input had none. With no input at all the helper prints nothing and exits
// with 1, which is how an askpass program tells the client that no password was given.
TEST(AskPassHelper, AnswersTheOneLineItWasGiven) {
    const AskPassCase cases[] = {
        {"s3cret pass\n", 0, "s3cret pass\n"},
        {"first\nsecond\n", 0, "first\n"},
        {"no line end", 0, "no line end\n"},
        {"", 1, ""},  // nothing handed over: the prompt is refused
    };
    for (const auto& c : cases) {
        rtl::TProcess helper;
        // TProcess sends no input when it is empty; the helper then reads the closed pipe's end
        ASSERT_TRUE(helper.Start(ZELT_TEST_ASKPASS, {"user@lab's password: "}, {}, c.input));
        ASSERT_TRUE(helper.WaitForExit(10000));
        EXPECT_EQ(helper.ExitCode(), c.exitCode) << c.input;
        EXPECT_EQ(helper.ReadOutput(), c.output) << c.input;
    }
}

TEST(TunnelWindows, TheUserNameWindowShowsItsTextsAndTakesTheNameAsTyped) {
    std::vector<std::string> seen;
    // Runs in place of the user while the window is open. The texts are copied out here and
    // compared after AskSSHUsername has returned.
    ui::TModalHandlerScope scope([&](ui::TCustomForm& form) {
        auto& window = dynamic_cast<TfrmSSHUsername&>(form);
        seen = {window.Caption(), window.lblPrompt->Caption(), window.lblCommandLine->Caption(),
                window.btnOK->Caption()};
        window.edtUsername->SetText("JSmith");
        // Clicks the button and returns the result that the click left, so the test also covers
        // what OK is set up to do; returning mrOk directly would not.
        window.btnOK->Click();
        return window.ModalResult();
    });
    std::string user;
    EXPECT_TRUE(AskSSHUsername(user));
    EXPECT_EQ(user, "JSmith");
    // The two spaces before "command" are part of the window's text, and the comparison is exact.
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "Enter SSH username", "Enter the username for the SSH connection:",
                        "Or Enter it on the  command line as  SSHUser=username", "OK"}));
}

// Text is typed into each window before it is cancelled, so an unchanged "before" shows that the
// typed text was dropped and not just that the field was empty.
TEST(TunnelWindows, ClosingAWindowWithoutOKKeepsWhatWasThere) {
    ui::TModalHandlerScope scope([](ui::TCustomForm& form) {
        // One handler serves both windows: a pointer cast gives null for the other type, so only
        // the matching line acts.
        if (auto* user = dynamic_cast<TfrmSSHUsername*>(&form)) user->edtUsername->SetText("typed");
        if (auto* pw = dynamic_cast<TfrmPlinkPassword*>(&form)) pw->edtPassword->SetText("typed");
        return ui::mrCancel;
    });
    std::string user = "before", password = "before";
    EXPECT_FALSE(AskSSHUsername(user));
    EXPECT_FALSE(AskPlinkPassword(password));
    EXPECT_EQ(user, "before");
    EXPECT_EQ(password, "before");
}

TEST(TunnelWindows, ThePasswordWindowMasksEveryCharacter) {
    std::string caption;
    // Starts as 0, so the check for '*' can hold only if the handler ran and read the mask.
    char32_t mask = 0;
    ui::TModalHandlerScope scope([&](ui::TCustomForm& form) {
        auto& window = dynamic_cast<TfrmPlinkPassword&>(form);
        caption = window.Caption();
        mask = window.edtPassword->PasswordChar();
        window.edtPassword->SetText("pa ss");
        window.btnOK->Click();
        return window.ModalResult();
    });
    std::string password;
    EXPECT_TRUE(AskPlinkPassword(password));
    // The mask changes only what is shown; the password comes back as typed, with its inner space.
    EXPECT_EQ(password, "pa ss");
    EXPECT_EQ(caption, "Enter Plink Password");
    EXPECT_EQ(mask, U'*');
}

}  // namespace
}  // namespace zelt
