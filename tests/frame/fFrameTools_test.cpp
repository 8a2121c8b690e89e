// The Tools menu: site commands placed as the host lists them, command lines expanded and started
// with argument lists (never a shell), web pages opened for http and https only.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "FrameWindow.h"
#include "broker/QBNet.h"
#include "broker/Trpcb.h"
#include "frame/fFrameTools.h"
#include "platform/shell/Shell.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Menus.h"
#include "session/rMisc.h"
#include "session/uCore.h"
#include "support/ScratchFolder.h"

namespace zelt::test {
namespace {

// One start request as the launcher received it, with the arguments still separate, so a test can
// tell one argument with blanks from several.
struct TStarted {
    std::string Program;
    std::vector<std::string> Arguments;
};

// Stands in for the process launcher and notes requests, so no test starts a real program. It
// registers itself when built and takes itself out when destroyed, which ties the replacement to
// its own lifetime.
class TRecordingLauncher : public rtl::IProcessLauncher {
public:
    TRecordingLauncher() { rtl::SetProcessLauncher(this); }
    ~TRecordingLauncher() override { rtl::SetProcessLauncher(nullptr); }
    bool StartDetached(const std::string& Program, const std::vector<std::string>& Arguments, const std::string&,
                       int64_t*) override {
        // Programs listed as missing are noted apart and reported as not started, so Started never
        // contains them.
        if (Missing.count(Program)) {
            Failed.push_back({Program, Arguments});
            return false;
        }
        // Noted before the outcome is returned, so the request is in Started even when Succeed is
        // false.
        Started.push_back({Program, Arguments});
        return Succeed;
    }
    std::vector<TStarted> Started;
    std::vector<TStarted> Failed;    // programs in Missing, as if not found
    std::set<std::string> Missing;
    bool Succeed = true;
};

using Args = std::vector<std::string>;

TEST(ToolCommands, SplitIntoTheProgramAndArgumentsWithQuotesHoldingBlanks) {
    struct Case {
        const char* line;
        const char* program;
        Args arguments;
    };
    // Quotes group blanks and are dropped, and they may begin inside a word: x"y z" gives the
    // single argument xy z. A run of blanks separates once and a trailing blank adds nothing, but
    // "" does count as an empty argument. An unclosed quote runs to the end of the line, and an
    // empty line gives an empty program.
    const Case cases[] = {
        {"\"/opt/site tools/viewer\" -p %DFN", "/opt/site tools/viewer", {"-p", "%DFN"}},
        {"\"/opt/site tools/viewer\"", "/opt/site tools/viewer", {}},
        {"viewer  a   b ", "viewer", {"a", "b"}},
        {"viewer \"two words\" x\"y z\"", "viewer", {"two words", "xy z"}},
        {"viewer \"\"", "viewer", {""}},
        {"\"unclosed path", "unclosed path", {}},
        {"", "", {}},
    };
    for (const Case& c : cases) {
        const TToolCommand command = SplitToolCommand(c.line);
        EXPECT_EQ(command.Program, c.program) << c.line;
        EXPECT_EQ(command.Arguments, c.arguments) << c.line;
    }
}

TEST(ToolCommands, OnlyHttpAndHttpsAreWebPagesAndOtherSchemesAreRefused) {
    EXPECT_EQ(ToolTargetOf("http://intranet.example/tool"), TToolTarget::WebPage);
    // The scheme is compared without regard to case.
    EXPECT_EQ(ToolTargetOf("HTTPS://intranet.example/tool"), TToolTarget::WebPage);
    EXPECT_EQ(ToolTargetOf("file:///etc/passwd"), TToolTarget::Refused);
    EXPECT_EQ(ToolTargetOf("javascript:alert(1)"), TToolTarget::Refused);
    EXPECT_EQ(ToolTargetOf("smb://share/tool.exe"), TToolTarget::Refused);
    // A target without a scheme is taken as a program, whether it is a bare name or a full path.
    EXPECT_EQ(ToolTargetOf("viewer"), TToolTarget::Program);
    EXPECT_EQ(ToolTargetOf("/bin/sh"), TToolTarget::Program);
}

class ToolsMenu : public FrameWindowTest {
protected:
    // FLauncher is a member, so it is built before this body runs and is already registered when
    // the window is made. It also goes before the base class does.
    ToolsMenu() {
        AddPatient({"7", "OAK,OLIVE", "", false});
        MakeFrame();
    }
    // Looks at the direct children alone and compares the whole caption, including any &. Items in
    // sub-menus are not found; the result is then null.
    ui::TMenuItem* ToolNamed(ui::TMenuItem* Parent, const std::string& Caption) {
        for (int i = 0; i < Parent->Count(); ++i)
            if (Parent->Items(i)->Caption() == Caption) return Parent->Items(i);
        return nullptr;
    }
    // The answer must be in place before SetUserTools, which asks the host for the list while it
    // runs.
    void SetTools(const Lines& Tools) {
        Answer("QBWU TOOLMENU", Tools);
        FFrame->SetUserTools();
    }
    TRecordingLauncher FLauncher;
};

TEST_F(ToolsMenu, SiteToolsStandAboveTheFixedItemsAndASubMenuEntryFindsAHeadingListedLater) {
    // Scan carries the key IMG and comes before the entry that opens the IMG sub-menu. It must
    // still end up inside Imaging, so the top level reads Viewer, Imaging, Atlas.
    SetTools({"Viewer=viewer %DFN", "Scan[IMG]=scanner", "Imaging=SUBMENU [IMG]", "Atlas=atlas"});
    ui::TMenuItem* tools = FFrame->mnuTools;
    ASSERT_GE(tools->Count(), 4);
    EXPECT_EQ(tools->Items(0)->Caption(), "Viewer");
    EXPECT_EQ(tools->Items(1)->Caption(), "Imaging");
    EXPECT_EQ(tools->Items(2)->Caption(), "Atlas");
    EXPECT_EQ(tools->Items(3), FFrame->mnuToolsSep);
    ui::TMenuItem* imaging = tools->Items(1);
    ASSERT_EQ(imaging->Count(), 1);
    EXPECT_EQ(imaging->Items(0)->Caption(), "Scan");
    // The command line is kept in the item's hint, with its tokens unexpanded; they are filled in
    // when the tool is clicked.
    EXPECT_EQ(imaging->Items(0)->Hint(), "scanner");
    EXPECT_EQ(tools->Items(0)->Hint(), "viewer %DFN");
    // The shared list used while building the menu must be empty afterwards, or its entries could
    // turn up in the next build.
    EXPECT_TRUE(uToolMenuItems.empty());
}

TEST_F(ToolsMenu, TheWorkloadInterfaceIsListedOnlyForUsersWhoMayUseIt) {
    SetTools({"Tarsel Interface=C:\\Program Files\\WZJ\\WZJ GUI.exe", "Atlas=atlas"});
    // Just the one entry is left out; the tool listed after it still appears.
    EXPECT_EQ(ToolNamed(FFrame->mnuTools, "Tarsel Interface"), nullptr);
    EXPECT_NE(ToolNamed(FFrame->mnuTools, "Atlas"), nullptr);
}

TEST_F(ToolsMenu, AReportsOnlyUserHasOnlyOptions) {
    MakeFrame(false, "42^MOSS,ADA^3^1^1^1^0^300^10^0^0^5^ZZ.ORG^0^180^1^0^0^0^0^^0^1^500^0^1");
    // The rest of the test depends on this user record being read as reports-only, so that is
    // settled first.
    ASSERT_TRUE(User->IsReportsOnly());
    SetTools({"Viewer=viewer"});
    ASSERT_EQ(FFrame->mnuTools->Count(), 1);
    EXPECT_EQ(FFrame->mnuTools->Items(0)->Caption(), "Options...");
    EXPECT_EQ(FFrame->mnuTools->Items(0)->Hint(), "Options");
    // The host is not even asked, so the answer prepared by SetTools goes unused.
    EXPECT_EQ(CallCount("QBWU TOOLMENU"), 0);
}

TEST_F(ToolsMenu, ExpandCommandReplacesTheFirstOfEachTokenOnly) {
    ShowPatient("7");
    // Set by hand so that %H has a known value to compare with.
    RPCBrokerV->LogIn().LogInHandle = "HANDLE9";
    const std::string port = std::to_string(RPCBrokerV->ListenerPort());
    // The second %DFN stays as text, since each token is replaced once per command.
    EXPECT_EQ(FFrame->ExpandCommand("t %DFN %DFN"), "t 7 %DFN");
    EXPECT_EQ(FFrame->ExpandCommand("t s=%SRV p=%PORT u=%RUR h=%H"), "t s=127.0.0.1 p=" + port + " u=42 h=HANDLE9");
    // This token needs a value from the host, which costs one call. The checks compare just the
    // fixed start of the result and then the call count.
    const std::string mref = FFrame->ExpandCommand("%MREF");
    EXPECT_EQ(mref.rfind("^TMP('QBWCHART',", 0), 0u) << mref;
    EXPECT_EQ(CallCount("JQW GET VARIABLE VALUE"), 1);
    EXPECT_EQ(FFrame->ExpandCommand("no tokens"), "no tokens");
    EXPECT_EQ(CallCount("JQW GET VARIABLE VALUE"), 1);  // only asked when the command holds it
}

TEST_F(ToolsMenu, AToolIsStartedWithAnArgumentListAndAValuePutInStaysOneArgument) {
    ShowPatient("7");
    // a value with blanks, quotes and shell characters in it must reach the tool as it is
    RPCBrokerV->LogIn().LogInHandle = "a b\" ; rm -rf ~ $(id)";
    // The line is split first and the values are put in afterwards. Put in earlier, the blanks and
    // the quote in the handle would cut it into several arguments. The first %DFN in the command
    // is used up by --patient, so the one in --title stays as it is.
    SetTools({"Viewer=\"/opt/site tools/viewer\" --patient=%DFN \"--title=Chart of %DFN\" %H"});
    FFrame->ToolClick(ToolNamed(FFrame->mnuTools, "Viewer"));
    ASSERT_EQ(FLauncher.Started.size(), 1u);
    EXPECT_EQ(FLauncher.Started[0].Program, "/opt/site tools/viewer");
    EXPECT_EQ(FLauncher.Started[0].Arguments,
              (Args{"--patient=7", "--title=Chart of %DFN", "a b\" ; rm -rf ~ $(id)"}));
}

TEST_F(ToolsMenu, WebAddressesOpenInTheBrowserAndOtherSchemesAreNotOpened) {
    ShowPatient("7");
    SetTools({"Site=https://intranet.example/chart?dfn=%DFN", "Local=file:///etc/passwd", "Script=javascript:x()"});
    FFrame->ToolClick(ToolNamed(FFrame->mnuTools, "Site"));
    FFrame->ToolClick(ToolNamed(FFrame->mnuTools, "Local"));
    FFrame->ToolClick(ToolNamed(FFrame->mnuTools, "Script"));
    // Three clicks give one start: the https address. The refused schemes do not reach the
    // launcher at all.
    ASSERT_EQ(FLauncher.Started.size(), 1u);
    EXPECT_EQ(FLauncher.Started[0].Program, "xdg-open");
    // The address is expanded like any other command and handed over as one argument.
    EXPECT_EQ(FLauncher.Started[0].Arguments, Args{"https://intranet.example/chart?dfn=7"});
}

TEST_F(ToolsMenu, TheWorkloadInterfaceIsRefusedToAUserWithoutItsContext) {
    ShowPatient("7");
    FFrame->mnuTools->Clear();
    // The item is added by hand because SetUserTools would leave it out for this user. The check
    // at the click must therefore hold by itself, and it must know the caption with its & in it.
    auto* item = rtl::Create<ui::TMenuItem>(FFrame.get());
    item->SetCaption("&Tarsel Interface");
    item->SetHint("\"/opt/wzj/WZJ GUI\" -x");
    FFrame->mnuTools->Add(item);
    std::vector<std::string> shown;
    ui::TMessageBoxHandlerScope box([&](const ui::TMessageBoxRequest& Request) {
        shown.push_back(Request.Text);
        return ui::mrOk;
    });
    FFrame->ToolClick(item);
    EXPECT_EQ(shown, std::vector<std::string>{"You don't have permission to use WZJ."});
    // The message alone is not enough; the refusal must also come before the program is started.
    EXPECT_TRUE(FLauncher.Started.empty());
}

TEST_F(ToolsMenu, TheGeriatricReferralStatusIsShownAndTheAnswerGoesToTheHost) {
    devserver::Store& store = FHost.DataStore();
    store.Execute("INSERT INTO patient (dfn, name, sex, dob, ssn, icn) VALUES (7, 'OAK,OLIVE', 'F', '1945-01-01',"
                  " '666012345', '1001V7')");
    // The value holds the text, then the box's caption, separated by ^. Each ~ in the text stands
    // for a line break, so the box shows two lines joined by \r\n.
    store.Execute("INSERT INTO parameter (entity, name, value) VALUES ('DPT.7', 'QBQQKYJW GEC STATUS',"
                  " 'Referral sent.~Home visit due.^GEC Referral^1')");
    // Shown after the rows are stored, so the window works with a patient the host already knows.
    ShowPatient("7");
    std::vector<ui::TMessageBoxRequest> boxes;
    ui::TMessageBoxHandlerScope box([&](const ui::TMessageBoxRequest& Request) {
        boxes.push_back(Request);
        return ui::mrYes;
    });
    FFrame->mnuGECStatusClick(nullptr);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Caption, "GEC Referral");
    EXPECT_EQ(boxes[0].Text, "Referral sent.\r\nHome visit due.");
    // No is the default button, so pressing Enter without reading does not give the answer Yes.
    EXPECT_EQ(boxes[0].DefaultButton, ui::mrNo);
    // Yes is stored for the patient as 1^42, the answer followed by the user's number.
    EXPECT_EQ(store.QueryValue("SELECT value FROM parameter WHERE entity = 'DPT.7' AND name = 'QBQQKYJW GEC FINISHED'")
                  .value_or(""),
              "1^42");

    store.Execute("UPDATE parameter SET value = '0' WHERE name = 'QBQQKYJW GEC STATUS'");
    FFrame->mnuGECStatusClick(nullptr);
    EXPECT_EQ(boxes.size(), 1u);  // nothing to show
}

TEST_F(ToolsMenu, AUserWithReferralRightsGetsTheStatusItemBelowTheFixedOnes) {
    MakeFrame(false, "42^MOSS,ADA^3^1^1^1^0^300^10^0^0^5^ZZ.ORG^0^180^1^0^0^0^0^^1^1^500^1^1");
    // With an empty site list just the window's own items are left, and the status item must be
    // the last of them.
    SetTools({});
    ui::TMenuItem* tools = FFrame->mnuTools;
    EXPECT_EQ(tools->Items(tools->Count() - 1)->Caption(), "GEC Referral Status Display");
}

TEST_F(ToolsMenu, TheWorkloadInterfacesParametersNameTheServerUserPatientVisitAndDivision) {
    ShowPatient("7");
    Encounter->SetProvider(42);
    std::string parameters;
    FFrame->UpdateWZJParameter(parameters);
    // The text begins with a blank, so it can be put straight after a command. A value that is not
    // known keeps its name with nothing behind it, as in vstIEN=, while the location and date that
    // were not chosen read 0.
    EXPECT_EQ(parameters, " Svr=127.0.0.1 SvrPort=" + std::to_string(RPCBrokerV->ListenerPort()) +
                              " VUser=42 PtIEN=7 PdIEN=42 vstIEN= locIEN=0 Date=0 Division=");
    EXPECT_EQ(CallCount("QBWZJ01 GETDIV"), 1);
}

// The workload-capture program is not where the site's command says: the user is asked whether to
// look for it and chooses the file.
class WorkloadSearch : public ToolsMenu {
protected:
    WorkloadSearch() {
        // Without this right the click would be refused before any search for the program begins.
        FFrame->SetWZJAuthUser(true);
        ShowPatient("7");
        namespace fs = std::filesystem;
        fs::create_directories(FDir / "Site Apps");
        // A real file with execute rights, in a folder whose name has a blank, so the path must
        // survive quoting and splitting.
        FChosen = (FDir / "Site Apps" / "WZJ GUI.exe").string();
        std::ofstream(FChosen) << "#!/bin/sh\n";
        fs::permissions(FChosen, fs::perms::owner_all);
        // Both commands used by these tests fail to start, which is what leads to the question.
        FLauncher.Missing = {"/nowhere/WZJ GUI.exe", "/nowhere/wzjreport"};
    }
    ui::TMenuItem* AddTool(const std::string& Caption, const std::string& Command) {
        auto* item = rtl::Create<ui::TMenuItem>(FFrame.get());
        item->SetCaption(Caption);
        item->SetHint(Command);
        FFrame->mnuTools->Add(item);
        return item;
    }
    // Answers the question with Answer and the open dialog with File ("" cancels).
    void Click(ui::TMenuItem* Item, ui::TModalResult Answer, const std::string& File) {
        ui::TMessageBoxHandlerScope boxes([&](const ui::TMessageBoxRequest& Request) {
            Boxes.push_back(Request);
            // A box with one button is a notice and gets that button; a box with more is the
            // question and gets the test's answer.
            return Request.Buttons.size() == 1 ? Request.Buttons.front() : Answer;
        });
        ui::TOpenDialogHandlerScope dialogs([&](ui::TOpenDialog& Dialog) {
            // Noted before the cancel check, so Filters counts the dialogs opened, cancelled ones
            // included.
            Filters.push_back(Dialog.Filter());
            if (File.empty()) return false;
            Dialog.SetFileName(File);
            return true;
        });
        FFrame->ToolClick(Item);
    }
    std::string SavedPath() {
        // A missing row and an empty value both come back as an empty string.
        return FHost.DataStore()
            .QueryValue("SELECT value FROM parameter WHERE entity = 'USR.42' AND name = 'QBWZJ01 USER PATH'"
                        " AND instance = 'Tarsel Interface'")
            .value_or("");
    }
    TScratchFolder FDir{"zelt-wzj"};
    std::string FChosen;
    std::vector<ui::TMessageBoxRequest> Boxes;
    std::vector<std::string> Filters;
};

TEST_F(WorkloadSearch, TheChosenInterfaceIsStartedWithItsArgumentsAndRememberedOnTheHost) {
    ui::TMenuItem* item = AddTool("&Tarsel Interface", "\"/nowhere/WZJ GUI.exe\" -x");
    Click(item, ui::mrYes, FChosen);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Caption, "Application Not Found");
    EXPECT_EQ(Boxes[0].Text, "The WZJ application is not found at the default directory,\rwould you like manually search it?");
    EXPECT_EQ(Boxes[0].Buttons, (std::vector<ui::TModalResult>{ui::mrYes, ui::mrNo}));
    EXPECT_EQ(Boxes[0].Type, ui::mtError);
    EXPECT_EQ(Filters, std::vector<std::string>{"Exe file (*.exe)|*.exe"});
    // One click makes two tries: the site's path, which fails, and then the chosen file, which
    // starts.
    ASSERT_EQ(FLauncher.Failed.size(), 1u);
    ASSERT_EQ(FLauncher.Started.size(), 1u);
    EXPECT_EQ(FLauncher.Started[0].Program, FChosen);
    const Args& args = FLauncher.Started[0].Arguments;
    ASSERT_GE(args.size(), 3u);
    // The command's own argument stays in front of the parameters added for the interface, and the
    // sign-on token comes last.
    EXPECT_EQ(args[0], "-x");
    EXPECT_EQ(args[1], "Svr=127.0.0.1");
    EXPECT_EQ(args.back().rfind("H=", 0), 0u);
    // the same list as the first try, with a new sign-on token
    const Args& first = FLauncher.Failed[0].Arguments;
    // The last argument is left out on both sides because each try carries its own token.
    EXPECT_EQ(Args(args.begin(), args.end() - 1), Args(first.begin(), first.end() - 1));
    EXPECT_EQ(CallCount("QBWZJ01 SAVPATH"), 1);
    EXPECT_EQ(SavedPath(), FChosen);
    // The path is put in quotes because it contains blanks; unquoted, the next click would split
    // it and look for a program that ends at the first blank.
    EXPECT_EQ(item->Hint(), "\"" + FChosen + "\"");

    // the next click starts the remembered program at once
    Click(item, ui::mrYes, FChosen);
    EXPECT_EQ(FLauncher.Started.size(), 2u);
    EXPECT_EQ(FLauncher.Started[1].Program, FChosen);
    // Still the one box from the first click, so no question was asked this time.
    EXPECT_EQ(Boxes.size(), 1u);

    // and the host lists the user's tool menu with it
    FHost.DataStore().Execute("INSERT INTO parameter (entity, name, instance, value) VALUES"
                              " ('USR.42', 'QB TOOL MENU', '1', 'Tarsel Interface=/nowhere/WZJ GUI.exe'),"
                              " ('USR.42', 'QB TOOL MENU', '2', 'Atlas=atlas')");
    FFrame->mnuTools->Clear();
    FFrame->SetUserTools();
    ui::TMenuItem* listed = ToolNamed(FFrame->mnuTools, "Tarsel Interface");
    ASSERT_NE(listed, nullptr);
    // The stored list still names the old path, so the chosen one must come from the user's saved
    // path. The other tool keeps its command.
    EXPECT_EQ(listed->Hint(), "\"" + FChosen + "\"");
    EXPECT_EQ(ToolNamed(FFrame->mnuTools, "Atlas")->Hint(), "atlas");
}

TEST_F(WorkloadSearch, NoCancelOrAnotherFileStartsNothingAndKeepsNothing) {
    struct Case {
        const char* name;
        ui::TModalResult answer;
        std::string file;
        size_t dialogs;
        bool invalid;
    };
    // The last two columns say how many file dialogs open and whether a notice follows. No ends
    // before the dialog; Cancel opens it once; a file that is not the interface opens it once and
    // adds the notice, which makes two boxes.
    const Case cases[] = {
        {"No", ui::mrNo, FChosen, 0, false},
        {"Cancel", ui::mrYes, "", 1, false},
        {"not the program", ui::mrYes, "/bin/sh", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The records of boxes, dialogs and failed tries start afresh for each case. Started is
        // not cleared, since it must stay empty over all three.
        Boxes.clear();
        Filters.clear();
        FLauncher.Failed.clear();
        ui::TMenuItem* item = AddTool("Tarsel Interface", "\"/nowhere/WZJ GUI.exe\"");
        Click(item, c.answer, c.file);
        EXPECT_TRUE(FLauncher.Started.empty());
        EXPECT_EQ(FLauncher.Failed.size(), 1u);  // a give-up is no failure to try again
        EXPECT_EQ(Filters.size(), c.dialogs);
        ASSERT_EQ(Boxes.size(), c.invalid ? 2u : 1u);
        if (c.invalid) { EXPECT_EQ(Boxes[1].Text, "This is not a valid WZJ application."); }
        // The command stays as the site gave it, so the next click asks again.
        EXPECT_EQ(item->Hint(), "\"/nowhere/WZJ GUI.exe\"");
    }
    EXPECT_EQ(CallCount("QBWZJ01 SAVPATH"), 0);
    EXPECT_EQ(SavedPath(), "");
}

TEST_F(WorkloadSearch, AnotherWorkloadToolChosenByHandIsStartedButNotRemembered) {
    ui::TMenuItem* item = AddTool("Workload Report", "/nowhere/wzjreport --patient=%DFN");
    Click(item, ui::mrYes, FChosen);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Caption, "Application Not Found");
    ASSERT_EQ(FLauncher.Started.size(), 1u);
    EXPECT_EQ(FLauncher.Started[0].Program, FChosen);
    // This tool gets its own expanded arguments and none of the interface's parameters or token.
    EXPECT_EQ(FLauncher.Started[0].Arguments, Args{"--patient=7"});
    EXPECT_EQ(CallCount("QBWZJ01 SAVPATH"), 0);
    // The hint still holds %DFN: expansion works on a copy, so a later click fills in the patient
    // shown at that time.
    EXPECT_EQ(item->Hint(), "/nowhere/wzjreport --patient=%DFN");
}

}  // namespace
}  // namespace zelt::test
