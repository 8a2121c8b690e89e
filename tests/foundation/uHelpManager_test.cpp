// Help topics: the page chosen for a context, the Help folder beside the program, failures told in
// a message box, and one request at a time.
#include "foundation/uHelpManager.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/shell/ProgramInfo.h"
#include "platform/shell/Shell.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "support/ScratchFolder.h"

using namespace zelt;
using zelt::test::TScratchFolder;
namespace fs = std::filesystem;

namespace {

// Takes the place of the process launcher, so that no test opens a real viewer. It keeps what was
// asked for and gives the answer the test has set.
class TRecordingLauncher : public rtl::IProcessLauncher {
public:
    bool StartDetached(const std::string& Program, const std::vector<std::string>& Arguments,
                       const std::string&, int64_t*) override {
        // Recorded before the answer is given, so a refused start counts in Started too.
        Started.push_back({Program, Arguments});
        // Runs while ExecHelp is still waiting for the launcher, which lets a test make a second
        // request in the middle of the first.
        if (WhileStarting) WhileStarting();
        return Answer;
    }
    struct TStart {
        std::string Program;
        std::vector<std::string> Arguments;
    };
    std::vector<TStart> Started;
    bool Answer = true;
    std::function<void()> WhileStarting;
};

// Ends in a slash, so "Help/" can be appended directly.
std::string ProgramFolder() {
    return fs::path(rtl::ProgramFileName()).parent_path().string() + "/";
}

class HelpManagerTest : public ::testing::Test {
protected:
    // The manager is a shared instance that outlives each test, so its folder is reset here as
    // well as in TearDown. The box handler answers mrOk at once and keeps the request, so a
    // failure message can be read without anyone to close it.
    void SetUp() override {
        rtl::SetProcessLauncher(&launcher);
        previousBoxes = ui::SetMessageBoxHandler([this](const ui::TMessageBoxRequest& r) {
            boxes.push_back(r);
            return ui::mrOk;
        });
        manager = THelpManager::GetInstance();
        // An empty folder means the one the program lies in, as the first ExecHelp test shows.
        manager->SetProgramFolder("");
    }
    // The launcher and the box handler both refer to this fixture, so they must be taken out
    // before it is destroyed.
    void TearDown() override {
        manager->SetProgramFolder("");
        ui::SetMessageBoxHandler(std::move(previousBoxes));
        rtl::SetProcessLauncher(nullptr);
    }
    // A folder of its own standing for the program's.
    std::string Scratch() {
        // The folder belongs to the fixture; a second call in the same test would replace the
        // first one.
        scratch = std::make_unique<TScratchFolder>("zelt-help");
        return scratch->String() + "/";
    }
    bool Exec(int Context) {
        // Starts true so that the check below proves ExecHelp cleared it, whether or not the page
        // opened.
        bool callHelp = true;
        const bool result = manager->ExecHelp(HELP_CONTEXT, Context, callHelp);
        EXPECT_FALSE(callHelp) << "context " << Context;
        return result;
    }

    TRecordingLauncher launcher;
    ui::TMessageBoxHandler previousBoxes;
    std::vector<ui::TMessageBoxRequest> boxes;
    THelpManager* manager = nullptr;
    std::unique_ptr<TScratchFolder> scratch;
};

}  // namespace

TEST(HelpTopics, TableRunsFromNoneToUnknown) {
    EXPECT_EQ(HELP_TOPIC_COUNT, 118);
    EXPECT_EQ(CONTEXT_VALUES[hcNone], 0);
    EXPECT_STREQ(CONTEXT_FILES[hcNone], "zelt.htm");
    EXPECT_EQ(CONTEXT_VALUES[hcUnknown], -1);
    EXPECT_STREQ(CONTEXT_FILES[hcUnknown], "zelt.htm");
    // A set drops duplicates, so equal sizes mean that no context number occurs twice.
    std::set<int> values(CONTEXT_VALUES.begin(), CONTEXT_VALUES.end());
    EXPECT_EQ(values.size(), CONTEXT_VALUES.size()) << "each context number names one topic";
}

TEST(HelpTopics, PageChosenForAContext) {
    const std::pair<int, const char*> cases[] = {
        {4000, "Viewing_orders.htm"},
        {1, "Signing_In_to_ZELT.htm"},
        {20, "Selecting_a_Patient.htm"},
        {9067, "Start-Stop_(Patient_Selection).htm"},
        {9068, "Start-Stop_(Patient_Selection).htm"},  // two topics share a page
        {11300, "Write_a_New_Progress_Note.htm"},
        {2, "zelt.htm"},                                // topics of the main page
        {9999, "zelt.htm"},
        {0, "zelt.htm"},                                // no context
        {12345, "zelt.htm"},                            // not in the table
        {-1, "zelt.htm"},
    };
    for (const auto& [context, page] : cases)
        EXPECT_STREQ(CONTEXT_FILES[HelpTopicOf(context)], page) << "context " << context;
    // The page alone can't tell these apart: 0 and 12345 both open zelt.htm, but the first is
    // hcNone and the second hcUnknown.
    EXPECT_EQ(HelpTopicOf(12345), hcUnknown);
    EXPECT_EQ(HelpTopicOf(0), hcNone);
    EXPECT_EQ(HelpTopicOf(-1), hcUnknown);  // the last topic is never matched by its number
}

TEST(HelpTopics, MessagesForTheShellsFailures) {
    const std::string page = "Viewing_orders.htm", path = "/opt/zelt/Help/", file = path + page;
    // Each code puts different parts into its text: 2 the page and folder, 3 the folder alone, 5
    // the full file name, and 31 only the extension.
    EXPECT_EQ(HelpErrorMessage(2, page, path, file), "Help system: Viewing_orders.htm was not found in /opt/zelt/Help/.");
    EXPECT_EQ(HelpErrorMessage(3, page, path, file), "Help system: /opt/zelt/Help/ was not found.");
    EXPECT_EQ(HelpErrorMessage(5, page, path, file),
              "Help system: The operating system denied access to /opt/zelt/Help/Viewing_orders.htm.");
    EXPECT_EQ(HelpErrorMessage(31, page, path, file),
              "Help system: There is no application associated with the given file name extension. (.htm)");
    // rfind with position 0 can match only at the start, so this asks whether the text begins with
    // the prefix.
    for (int code : {0, 8, 11, 26, 27, 28, 29, 30, 32})
        EXPECT_EQ(HelpErrorMessage(code, page, path, file).rfind("Help system: ", 0), 0u) << code;
    // Codes without a message of their own give an empty string, not a general text.
    for (int code : {1, 4, 6, 7, 9, 10, 12, 25})
        EXPECT_EQ(HelpErrorMessage(code, page, path, file), "") << code;
}

TEST_F(HelpManagerTest, OpensThePageInTheHelpFolderBesideTheProgram) {
    EXPECT_EQ(manager->HelpFolder(), ProgramFolder() + "Help/");
    EXPECT_TRUE(Exec(4000));
    // Fatal, because the lines below index the first start.
    ASSERT_EQ(launcher.Started.size(), 1u);
    EXPECT_EQ(launcher.Started[0].Program, "xdg-open");
    EXPECT_EQ(launcher.Started[0].Arguments, std::vector<std::string>{ProgramFolder() + "Help/Viewing_orders.htm"});
    EXPECT_TRUE(boxes.empty());
}

TEST_F(HelpManagerTest, ContextNotInTheTableOpensTheMainPage) {
    EXPECT_TRUE(Exec(12345));
    ASSERT_EQ(launcher.Started.size(), 1u);
    EXPECT_EQ(launcher.Started[0].Arguments, std::vector<std::string>{ProgramFolder() + "Help/zelt.htm"});
}

TEST_F(HelpManagerTest, EveryPageOfTheTableIsInstalledAndReadsAsAPage) {
    // Reads the real files, so the Help folder must lie beside the test program. A page shared by
    // several topics is simply read again.
    for (const char* page : CONTEXT_FILES) {
        std::ifstream in(ProgramFolder() + "Help/" + page);
        ASSERT_TRUE(in) << page;
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_NE(text.find("<title>"), std::string::npos) << page;
        EXPECT_NE(text.find("<h1>"), std::string::npos) << page;
        EXPECT_NE(text.find("<p>"), std::string::npos) << page;
    }
}

TEST_F(HelpManagerTest, WithoutAHelpFolderTheMessageNamesTheFolder) {
    ui::TApplication& app = *ui::Application;
    const std::string oldTitle = app.Title();
    app.SetTitle("ZELT - Patient Chart");
    const std::string folder = Scratch();
    manager->SetProgramFolder(folder);
    EXPECT_FALSE(Exec(4000));
    // Put back before the first ASSERT, since a fatal failure leaves the test at once and later
    // tests would see the changed title.
    app.SetTitle(oldTitle);
    EXPECT_TRUE(launcher.Started.empty());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Text, "Help system: " + folder + "Help/ was not found.");
    EXPECT_EQ(boxes[0].Caption, "ZELT - Patient Chart");
    EXPECT_EQ(boxes[0].Buttons, std::vector<ui::TModalResult>{ui::mrOk});
    // A failed request must also end the request in progress, or the next one would open nothing.
    EXPECT_FALSE(manager->InProgress());
}

TEST_F(HelpManagerTest, WithoutThePageTheMessageNamesThePageAndFolder) {
    const std::string folder = Scratch();
    // With the folder there but empty, the message must be the one for a missing page, not for a
    // missing folder.
    fs::create_directory(folder + "Help");
    manager->SetProgramFolder(folder);
    EXPECT_FALSE(Exec(4000));
    EXPECT_TRUE(launcher.Started.empty());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Text, "Help system: Viewing_orders.htm was not found in " + folder + "Help/.");
}

TEST_F(HelpManagerTest, AnUnreadablePageIsDenied) {
    if (geteuid() == 0) GTEST_SKIP() << "the super-user reads every file";
    const std::string folder = Scratch();
    fs::create_directory(folder + "Help");
    // The temporary stream closes at the end of this statement, so the text is written before the
    // permissions are taken away.
    std::ofstream(folder + "Help/Viewing_orders.htm") << "<p>x</p>";
    fs::permissions(folder + "Help/Viewing_orders.htm", fs::perms::none);
    manager->SetProgramFolder(folder);
    EXPECT_FALSE(Exec(4000));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Text, "Help system: The operating system denied access to " + folder + "Help/Viewing_orders.htm.");
}

TEST_F(HelpManagerTest, ADesktopWithoutAnOpenerIsToldAndTheManagerStaysUsable) {
    // The page exists, so the request gets as far as the launcher; its refusal is told with the
    // text of code 31.
    launcher.Answer = false;
    EXPECT_FALSE(Exec(2000));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Text, "Help system: There is no application associated with the given file name extension. (.htm)");
    launcher.Answer = true;
    EXPECT_TRUE(Exec(2000));
    // The refused start is counted as well, which puts the second request at index 1.
    EXPECT_EQ(launcher.Started.size(), 2u);
    EXPECT_EQ(launcher.Started[1].Arguments, std::vector<std::string>{ProgramFolder() + "Help/Problem_List.htm"});
}

TEST_F(HelpManagerTest, ARequestWhileAnotherIsOpeningOpensNothing) {
    bool inner = false;
    launcher.WhileStarting = [&] {
        launcher.WhileStarting = nullptr;
        EXPECT_TRUE(manager->InProgress());
        inner = Exec(5000);
    };
    EXPECT_TRUE(Exec(4000));
    // The request turned away still reports success and shows no failure. As inner began false,
    // this also proves that the hook ran.
    EXPECT_TRUE(inner);
    EXPECT_EQ(launcher.Started.size(), 1u);  // the second request opened nothing
    EXPECT_FALSE(manager->InProgress());
}
