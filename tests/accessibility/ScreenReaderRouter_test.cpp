// The screen-reader router against a recording plug-in: which folders are searched and which files
// are refused, the support decision, the late-start message, behaviour storage and replay, custom
// keys, speech, and data requests from the reader's own thread.
#include "accessibility/QZ508AccessibilityRouter.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <sstream>
#include <thread>

#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "support/ui/UiTestSupport.h"
#include "ReaderFixture.h"

using namespace zelt;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace fs = std::filesystem;

using zelt::test::RouterTest;
using zelt::test::TFakeReader;

// --- Finding plug-ins -----------------------------------------------------------------------------

TEST_F(RouterTest, FoldersAreSearchedInOrderUntilOneEndsWithAValidFile) {
    // The plug-in in the third folder is made just like the one in the second, so its absence from
    // the list is what shows that the search stopped before reaching it.
    const std::string first = Folder("first"), second = Folder("second"), third = Folder("third");
    const std::string inSecond = AddPlugin("second", "b.SR3");
    const std::string inThird = AddPlugin("third", "c.SR3");
    TQZ508AccessibilitySystem& system = MakeSystem({first, second, third});
    EXPECT_TRUE(system.ScreenReaderDLLsExist());
    EXPECT_THAT(system.ValidSRFiles(), ElementsAre(inSecond));  // the first folder held none
}

// What stops the search is the last file examined in a folder, not whether the folder held a valid
// one. Here a.SR3 is accepted and z.SR3 is refused after it, so the second folder is searched as
// well and both valid files are listed. The names matter: with the refused file examined first,
// the search would end in the first folder.
TEST_F(RouterTest, AFolderWhoseLastFileIsInvalidLetsTheSearchGoOn) {
    const std::string valid1 = AddPlugin("first", "a.SR3");
    AddPlugin("first", "z.SR3", "NoEntryScreenReader.SR3");
    const std::string valid2 = AddPlugin("second", "b.sr3");  // the extension in any case
    TQZ508AccessibilitySystem& system = MakeSystem({Folder("first"), Folder("second")});
    EXPECT_TRUE(system.ScreenReaderDLLsExist());
    EXPECT_THAT(system.ValidSRFiles(), ElementsAre(valid1, valid2));
    // An assertion that ends the test, because the next line reads element 0, which an empty list
    // does not have.
    ASSERT_EQ(system.RejectedSRFiles().size(), 1u);
    EXPECT_EQ(system.RejectedSRFiles()[0].Reason, "lacks an entry point");
}

// Each decoy fails on one point: a leading dot, a further extension after .SR3, another extension,
// and a directory instead of a file. They are passed over before any examination, which is why
// they do not count as refusals and the list of rejected files stays empty too.
TEST_F(RouterTest, OnlyVisibleFilesWithThePluginExtensionAreExamined) {
    AddPlugin("common", ".hidden.SR3");
    AddPlugin("common", "reader.SR3.old");
    AddPlugin("common", "reader.so");
    Folder("common/folder.SR3");
    TQZ508AccessibilitySystem& system = MakeSystem({Folder("common")});
    EXPECT_FALSE(system.ScreenReaderDLLsExist());
    EXPECT_THAT(system.RejectedSRFiles(), IsEmpty());
}

TEST_F(RouterTest, UnsafeFilesAreNeitherLoadedNorListedAndAreReported) {
    struct Case {
        const char* name;
        mode_t fileMode;
        mode_t folderMode;
        bool link;
        const char* reason;
    };
    // Write permission for the group and for others lead to the same reason, since either lets
    // somebody else replace the code. In the third case the file's own mode is fine and only the
    // folder is at fault, which has a reason text of its own.
    const Case cases[] = {
        {"writable by others", 0646, 0755, false, "is owned by another user or writable by others"},
        {"writable by the group", 0664, 0755, false, "is owned by another user or writable by others"},
        {"in a folder others can write", 0644, 0777, false,
         "folder is owned by another user or writable by others"},
        {"a link to a plug-in", 0644, 0755, true, "is a symbolic link"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case searches a folder of its own, so a file or mode left by an earlier case cannot
        // add a second entry to the rejected list, which must hold exactly one.
        const std::string folderName = "case" + std::to_string(n++);
        std::string file;
        if (c.link) {
            // The target is an ordinary plug-in in a folder that is not searched. Nothing but the
            // link itself can therefore be the cause of the refusal.
            const std::string target = AddPlugin("elsewhere", "real.SR3");
            file = Folder(folderName) + "/reader.SR3";
            fs::create_symlink(target, file);
        } else {
            file = AddPlugin(folderName, "reader.SR3", "FakeScreenReader.SR3", c.fileMode);
        }
        // The mode is set by chmod after the folder exists because a mode given at creation is
        // reduced by the umask: with a umask of 022, 0777 would become 0755 and the third case
        // would test nothing.
        chmod((FRoot + "/" + folderName).c_str(), c.folderMode);
        TQZ508AccessibilitySystem& system = MakeSystem({FRoot + "/" + folderName});
        EXPECT_FALSE(system.ScreenReaderSystemActive());
        EXPECT_THAT(system.ValidSRFiles(), IsEmpty());
        ASSERT_EQ(system.RejectedSRFiles().size(), 1u);
        // The entry names the path found in the searched folder, so for the link it is the link's
        // own path and not its target.
        EXPECT_EQ(system.RejectedSRFiles()[0].FileName, file);
        EXPECT_EQ(system.RejectedSRFiles()[0].Reason, c.reason);
        EXPECT_EQ(dynamic_cast<TNullScreenReader*>(system.GetScreenReader()) != nullptr, true);
    }
}

// --- The support decision -------------------------------------------------------------------------

TEST_F(RouterTest, WithoutAnyPluginEverythingGoesToTheDoNothingReader) {
    // One folder is empty and the other does not exist. A missing folder counts as one without
    // plug-ins and is no error.
    TQZ508AccessibilitySystem& system = MakeSystem({Folder("empty"), FRoot + "/missing"});
    EXPECT_FALSE(system.ScreenReaderSystemActive());
    EXPECT_NE(dynamic_cast<TNullScreenReader*>(system.GetScreenReader()), nullptr);
    EXPECT_EQ(system.MasterScreenReader(), nullptr);
    // The timer waits for a reader that starts late, so it needs a plug-in file to be there;
    // compare the test of the reader started later, where the file exists and the timer does too.
    EXPECT_EQ(system.ActivationTimer(), nullptr);  // nothing else of the framework exists
    // Plugin() can be called with nothing loaded; callers must expect null entry points then.
    EXPECT_EQ(system.Plugin().Initialize, nullptr);
}

TEST_F(RouterTest, ARunningReaderIsAskedForItsVersionAndLinked) {
    const std::string file = AddPlugin("common", "reader.SR3");
    TFakeReader& fake = Fake(file);
    TQZ508AccessibilitySystem& system = MakeSystem({Folder("common")});
    EXPECT_TRUE(system.ScreenReaderSystemActive());
    // The order is part of the contract: the plug-in is asked whether its reader runs before it is
    // initialised.
    EXPECT_THAT(fake.Lines(), ElementsAre("IsRunning 1 10", "Initialize"));
    TQZ508ScreenReader* reader = system.GetScreenReader();
    EXPECT_NE(system.MasterScreenReader(), nullptr);
    // When a plug-in is linked, the general reader and the master reader are one object, so calls
    // made through either share the same stored behaviours and keys.
    EXPECT_EQ(reader, system.MasterScreenReader());
    EXPECT_TRUE(system.ScreenReaderSystemActive());  // decided once
    // Still two lines, so the second question about support was answered from the stored decision
    // and did not reach the plug-in again.
    EXPECT_EQ(fake.Lines().size(), 2u);
}

TEST_F(RouterTest, ThePluginIsShutDownWhenTheSystemEnds) {
    TFakeReader* fake = nullptr;
    // LinkedRouter returns with support on and the start-up calls already cleared from the log;
    // otherwise IsRunning and Initialize would stand before ShutDown below.
    LinkedRouter(fake);
    SetAccessibilitySystem(nullptr);
    // The fake is read after the system is gone, so the recording must not belong to the system.
    EXPECT_THAT(fake->Lines(), ElementsAre("ShutDown"));
}

TEST_F(RouterTest, SupportStaysOffWhenThePluginRefusesOrTheReaderDoesNotRun) {
    struct Case {
        const char* name;
        int32_t running;
        int32_t initializeResult;
        std::vector<std::string> calls;
    };
    // A reader that does not run is never initialised and gets no ShutDown. A failed Initialize is
    // followed by ShutDown all the same, so a plug-in must bear being shut down after it has
    // refused.
    const Case cases[] = {
        {"reader not running", 0, 1, {"IsRunning 1 10"}},
        {"initialisation fails", 1, 0, {"IsRunning 1 10", "Initialize", "ShutDown"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folderName = "case" + std::to_string(n++);
        TFakeReader& fake = Fake(AddPlugin(folderName, "reader.SR3"));
        // The answers are set before the system is asked anything, because the decision is made
        // once and a later change would have no effect on it.
        fake.SetRunning(c.running);
        fake.SetInitializeResult(c.initializeResult);
        TQZ508AccessibilitySystem& system = MakeSystem({Folder(folderName)});
        EXPECT_FALSE(system.ScreenReaderSystemActive());
        EXPECT_NE(dynamic_cast<TNullScreenReader*>(system.GetScreenReader()), nullptr);
        EXPECT_EQ(fake.Lines(), c.calls);
        EXPECT_EQ(system.Plugin().SpeakText, nullptr);  // unloaded
    }
}

TEST_F(RouterTest, TheDesignerHostingTheProgramKeepsSupportOff) {
    TFakeReader& fake = Fake(AddPlugin("common", "reader.SR3"));
    // The reader counts as running here, so the path of the hosting program is all that keeps
    // support off. That check comes before any call to the plug-in, hence the empty log.
    TQZ508AccessibilitySystem& system = MakeSystem({Folder("common")}, true, "/usr/bin/Designer");
    EXPECT_FALSE(system.ScreenReaderSystemActive());
    EXPECT_THAT(fake.Lines(), IsEmpty());
}

TEST_F(RouterTest, AReaderStartedLaterAsksForARestartOnceAndSupportStaysOff) {
    TFakeReader& fake = Fake(AddPlugin("common", "reader.SR3"));
    // The second argument says that the reader's process is absent when the system is made. The
    // plug-in file itself is valid, which is what makes waiting for the reader worthwhile.
    TQZ508AccessibilitySystem& system = MakeSystem({Folder("common")}, false, "/opt/ostrel/zelt.bin");
    std::vector<ui::TMessageBoxRequest> boxes;
    // The handler answers the message box in place of a user and keeps the request for the checks
    // below. It has to be in place before the first tick.
    ui::TMessageBoxHandlerScope answer([&](const ui::TMessageBoxRequest& Request) {
        boxes.push_back(Request);
        return ui::mrOk;
    });
    EXPECT_FALSE(system.ScreenReaderSystemActive());
    ASSERT_NE(system.ActivationTimer(), nullptr);
    EXPECT_TRUE(system.ActivationTimer()->Enabled());
    EXPECT_EQ(system.ActivationTimer()->Interval(), 30000u);

    // nothing is said to a plug-in while support is off
    GetScreenReader()->Speak("Chart ready");
    GetScreenReader()->RegisterCustomClassBehavior("TQBListBox", "ListBox");
    SpecifyFormIsNotADialog("TfrmFrame");
    system.ApplicationInitialized();
    // The log lacks even IsRunning: as long as the reader's process is missing, the plug-in is not
    // questioned, and the registrations above are not sent by ApplicationInitialized either.
    EXPECT_THAT(fake.Lines(), IsEmpty());

    // The tick is run by hand, so the test does not wait for the interval to pass.
    system.ActivationTimer()->Timer();  // the reader's process is not running yet
    EXPECT_THAT(boxes, IsEmpty());
    // A tick that finds no reader must leave the timer in place and enabled, or a reader started
    // after it would go unnoticed.
    ASSERT_NE(system.ActivationTimer(), nullptr);
    EXPECT_TRUE(system.ActivationTimer()->Enabled());

    // This flag of the fixture stands for the reader's process starting; the system sees the
    // change at its next tick.
    FRunningNow = true;
    system.ActivationTimer()->Timer();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Caption, "Accessibility Component Information");
    // The searched pieces span line breaks on purpose, so the check covers where the text is
    // broken as well as its words.
    EXPECT_NE(boxes[0].Text.find("has created a special Accessibility\r\nFramework"), std::string::npos);
    EXPECT_NE(boxes[0].Text.find("applications.\r\n\r\nThe Accessibility"), std::string::npos);
    // The program is called zelt in the message, without the folder and the .bin of the path given
    // above.
    EXPECT_NE(boxes[0].Text.find("Please restart zelt to take advantage"), std::string::npos);
    // The mask leaves other flags of the box free; only the topmost flag is required.
    EXPECT_EQ(boxes[0].Flags & ui::MB_TOPMOST, ui::MB_TOPMOST);
    // The tick removes its own timer, so a pointer to it taken before the tick must not be used
    // afterwards. This is also why the test fetches ActivationTimer() anew each time.
    EXPECT_EQ(system.ActivationTimer(), nullptr);  // stopped and gone
    EXPECT_FALSE(system.ScreenReaderSystemActive());
    // IsRunning is asked once the process is there, but no Initialize follows: the decision made
    // at the start holds until the program is restarted.
    EXPECT_THAT(fake.Lines(), ElementsAre("IsRunning 1 10"));
}

// --- Behaviours -----------------------------------------------------------------------------------

TEST(BehaviorCode, EncodesLengthsInCharactersAndDecodesBack) {
    struct Case {
        int32_t action;
        std::string before, after, code;
    };
    // Each of the three parts is preceded by its length as two hexadecimal digits, while the
    // action itself is written in decimal. Action 12 gives 02 and then 12, and a text of 255
    // characters gets FF, the largest length two digits can express. An empty text is just 00, so
    // action 8 without texts becomes 01, 8, 00, 00.
    const Case cases[] = {
        // the action's digits follow their length too: 01, 2, 0A, TQBListBox, 07, ListBox
        {2, "TQBListBox", "ListBox", "0120ATQBListBox07ListBox"},
        {4, "TQBTreeView", "", "0140BTQBTreeView00"},
        {8, "", "", "0180000"},
        {1, "Größe", "size", "01105Größe04size"},  // characters, not bytes
        {7, "short12", std::string(255, 'x'), "01707short12FF" + std::string(255, 'x')},
        {12, "a", "b", "021201a01b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(TMasterScreenReader::EncodeBehavior(c.action, c.before, c.after), c.code);
        // No case uses action 0, so a decoder that left its output untouched would be noticed.
        int32_t action = 0;
        std::string before, after;
        TMasterScreenReader::DecodeBehavior(c.code, action, before, after);
        EXPECT_EQ(action, c.action);
        EXPECT_EQ(before, c.before);
        EXPECT_EQ(after, c.after);
    }
}

TEST(BehaviorCode, RefusesTooLongTextsAndCorruptedCodes) {
    try {
        // One character over the limit: 256 is 100 in hexadecimal and does not fit the two digits
        // of a length.
        TMasterScreenReader::EncodeBehavior(1, std::string(256, 'a'), "");
        ADD_FAILURE() << "no exception";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "RegisterCustomBehavior parameter can not be more than 255 characters long");
    }
    // The codes break off early, carry something other than digits, or have text left over. In
    // 0120ATQBList the length 0A promises ten characters and seven follow; in 01x00 the action is
    // no number; Tail stands after the last text. A code without the action's length fails as
    // well: 20ATQBListBox07ListBox would start with a length of 20, which is 32 characters, more
    // than there are.
    for (const char* code : {"", "2", "20ATQBList", "203abc", "2xx", "A03abc00", "203abc01", "0120ATQBList",
                             "01x00", "0120ATQBListBox07ListBoxTail", "20ATQBListBox07ListBox"}) {
        SCOPED_TRACE(code);
        int32_t action = 0;
        std::string before, after;
        try {
            TMasterScreenReader::DecodeBehavior(code, action, before, after);
            ADD_FAILURE() << "decoded";
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.Message(), "Corrupted Custom Behavior");
        }
    }
}

// Before ApplicationInitialized the router only stores registrations; that call then sends them in
// one go. Registrations after it take the direct way, which the next test covers.
TEST_F(RouterTest, BehavioursBeforeInitialisationAreSentThenAfterTheDialogFormsAndThePurge) {
    TFakeReader& fake = Fake(AddPlugin("common", "reader.SR3"));
    TQZ508AccessibilitySystem& system = MakeSystem({Folder("common")});
    // The form classes must be known before ApplicationInitialized, which goes through them to
    // register the dialogs.
    system.SetFormClassNames({"TfrmFrame", "TfrmOptions"});
    TQZ508ScreenReader* reader = system.GetScreenReader();
    fake.ClearLog();
    reader->RegisterCustomClassBehavior("TQBListBox", "ListBox");
    system.SpecifyFormIsNotADialog("TfrmFrame");
    reader->RegisterDictionaryChange("BID", "twice daily");
    EXPECT_THAT(fake.Lines(), IsEmpty());  // held until the application is initialised

    system.ApplicationInitialized();
    // The line with action 8 comes first, then the stored registrations in the order they were
    // made, then the dialogs. One class behaviour gives two lines, with actions 2 and 5. TfrmFrame
    // was declared not to be a dialog, so of the two form classes only TfrmOptions is registered
    // as one.
    EXPECT_THAT(fake.Lines(),
                ElementsAre("RegisterCustomBehavior 8 |",
                            "RegisterCustomBehavior 2 TQBListBox|ListBox",
                            "RegisterCustomBehavior 5 TQBListBox|ListBox",
                            "RegisterCustomBehavior 3 TfrmFrame|",
                            "RegisterCustomBehavior 1 BID|twice daily",
                            "RegisterCustomBehavior 2 TfrmOptions|Dialog",
                            "RegisterCustomBehavior 5 TfrmOptions|Dialog"));
    EXPECT_TRUE(system.MasterScreenReader()->DataHasBeenRegistered());

    fake.ClearLog();
    // A registration sent from the store counts as known, so repeating it after initialisation
    // sends nothing.
    reader->RegisterCustomClassBehavior("TQBListBox", "ListBox");  // known already
    EXPECT_THAT(fake.Lines(), IsEmpty());
}

TEST_F(RouterTest, BehavioursAfterInitialisationAreSentAtOnce) {
    TFakeReader* fake = nullptr;
    TMasterScreenReader& router = LinkedRouter(fake);
    router.RegisterClassAsMSAA("TQBTreeView");
    router.RegisterCustomClassBehavior("TQZ508StaticText", "StaticText");
    router.RegisterCustomClassBehavior("TQZ508StaticText", "StaticText");
    router.RegisterDictionaryChange("PRN", "as needed");
    SpecifyFormIsNotADialog("TfrmPage");
    SpecifyFormIsNotADialog("tfrmpage");  // the same class, in another case
    // The repeated TQZ508StaticText appears once. The two spellings of TfrmPage are both sent,
    // because repeats are recognised by exact text, although the lookup below ignores case. A
    // missing second text shows as <null> here, whereas the same call sent from the store in the
    // test above shows an empty text.
    EXPECT_THAT(fake->Lines(),
                ElementsAre("RegisterCustomBehavior 4 TQBTreeView|<null>",
                            "RegisterCustomBehavior 3 TQBTreeView|<null>",
                            "RegisterCustomBehavior 2 TQZ508StaticText|StaticText",
                            "RegisterCustomBehavior 5 TQZ508StaticText|StaticText",
                            "RegisterCustomBehavior 1 PRN|as needed",
                            "RegisterCustomBehavior 3 TfrmPage|<null>",
                            "RegisterCustomBehavior 3 tfrmpage|<null>"));
    EXPECT_TRUE(AccessibilitySystem().IsNonDialogClass("TFRMPAGE"));
}

// --- Custom keys ----------------------------------------------------------------------------------

namespace {
// A key procedure is a plain function without arguments and has no object to count in, so the runs
// are counted in globals. They outlast a test, and whoever reads them has to reset them first.
int gKeyOneRuns = 0;
int gKeyTwoRuns = 0;
void KeyOne() { ++gKeyOneRuns; }
void KeyTwo() { ++gKeyTwoRuns; }
}  // namespace

// Keys are numbered from 1 in the order they are registered. The number is the only tie between
// the three lines of a key: Ctrl+Shift+N is sent with 2, and its descriptions go under short2 and
// long2.
TEST_F(RouterTest, AKeyMappingRegistersTheKeyAndBothDescriptionsUnderItsNumber) {
    TFakeReader* fake = nullptr;
    TMasterScreenReader& router = LinkedRouter(fake);
    router.RegisterCustomKeyMapping("Ctrl+Shift+R", &KeyOne, "Read result", "Reads the lab result");
    router.RegisterCustomKeyMapping("Ctrl+Shift+N", &KeyTwo, "Next", "Moves to the next item");
    EXPECT_THAT(fake->Lines(),
                ElementsAre("RegisterCustomBehavior 6 Ctrl+Shift+R|1",
                            "RegisterCustomBehavior 7 short1|Read result",
                            "RegisterCustomBehavior 7 long1|Reads the lab result",
                            "RegisterCustomBehavior 6 Ctrl+Shift+N|2",
                            "RegisterCustomBehavior 7 short2|Next",
                            "RegisterCustomBehavior 7 long2|Moves to the next item"));
}

TEST_F(RouterTest, ATooLongDescriptionRegistersNothingOfTheKey) {
    struct Case {
        const char* name;
        std::string shortText, longText;
        bool refused;
    };
    // "short1=" is 7 characters, "long1=" 6: the limit is 255 with them
    const Case cases[] = {
        {"short at the limit", std::string(248, 's'), "l", false},
        {"short over the limit", std::string(249, 's'), "l", true},
        {"long at the limit", "s", std::string(249, 'l'), false},
        {"long over the limit", "s", std::string(250, 'l'), true},
        {"characters, not bytes", std::string(), "", false},
    };
    int n = 0;
    // The case is copied, not referenced, because the last one gets its text filled in below and
    // the table is constant.
    for (Case c : cases) {
        SCOPED_TRACE(c.name);
        if (c.shortText.empty()) {
            // In UTF-8 this letter takes two bytes, so the text has 496 bytes but 248 characters.
            // With the seven of the prefix that makes exactly 255, which is accepted only if
            // characters are counted.
            for (int i = 0; i < 248; ++i) c.shortText += "é";
        }
        // Ending the previous system makes the numbering start again at 1, which the check for F11
        // relies on.
        SetAccessibilitySystem(nullptr);
        const std::string folderName = "case" + std::to_string(n++);
        TFakeReader& fake = Fake(AddPlugin(folderName, "reader.SR3"));
        TQZ508AccessibilitySystem& system = MakeSystem({Folder(folderName)});
        system.ApplicationInitialized();
        TQZ508ScreenReader* reader = system.GetScreenReader();
        fake.ClearLog();
        if (c.refused) {
            try {
                reader->RegisterCustomKeyMapping("F12", &KeyOne, c.shortText, c.longText);
                ADD_FAILURE() << "accepted";
            } catch (const rtl::Exception& e) {
                EXPECT_EQ(e.Message(), "Key Mapping description for F12 exceeds 255 characters");
            }
            // Both descriptions are checked before anything is sent. Otherwise a long text over
            // the limit would leave the key and its short text registered without the rest.
            EXPECT_THAT(fake.Lines(), IsEmpty());
            // the refused key took no number
            reader->RegisterCustomKeyMapping("F11", &KeyTwo, "s", "l");
            EXPECT_EQ(fake.Lines().front(), "RegisterCustomBehavior 6 F11|1");
        } else {
            reader->RegisterCustomKeyMapping("F12", &KeyOne, c.shortText, c.longText);
            // One line for the key and one for each description.
            EXPECT_EQ(fake.Lines().size(), 3u);
        }
    }
}

TEST_F(RouterTest, ACustomKeyRequestRunsThatKeysProcedureOnly) {
    TFakeReader* fake = nullptr;
    TMasterScreenReader& router = LinkedRouter(fake);
    router.RegisterCustomKeyMapping("F11", &KeyOne, "one", "first");
    router.RegisterCustomKeyMapping("F12", &KeyTwo, "two", "second");
    struct Case {
        int32_t number;
        int one, two;
    };
    // Two keys are registered, so 0 and 3 lie just outside the valid numbers on either side; such
    // a request runs nothing and raises no error.
    const Case cases[] = {{1, 1, 0}, {2, 0, 1}, {0, 0, 0}, {3, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        gKeyOneRuns = gKeyTwoRuns = 0;
        fake->ClearLog();
        // The key's number travels in the same integer as the flag that marks the request as a key
        // command, so the router has to separate the two before it looks the key up.
        fake->Request(0, DATA_CUSTOM_KEY_COMMAND | c.number);
        EXPECT_EQ(gKeyOneRuns, c.one);
        EXPECT_EQ(gKeyTwoRuns, c.two);
        EXPECT_THAT(fake->Lines(), IsEmpty());  // a key is no data request
    }
}

// --- Speech and data requests ---------------------------------------------------------------------

TEST_F(RouterTest, SpeechPassesNonEmptyTextsInTheReadersCharacters) {
    TFakeReader* fake = nullptr;
    TMasterScreenReader& router = LinkedRouter(fake);
    // An empty text is dropped by the router; the log below holds the second text alone.
    router.Speak("");
    router.Speak("Größe 5 ½ cm");
    EXPECT_THAT(fake->Lines(), ElementsAre("SpeakText Größe 5 ½ cm"));
}

namespace {

// A data-request handler with fixed answers; it notes the thread it ran on.
struct TAnswerer {
    // The texts are members because Answer hands out bare pointers into them. They must stay alive
    // and unchanged until the plug-in has read them; strings local to Answer would be gone by
    // then.
    std::u16string Caption = u"Allergies";
    std::u16string ControlType = u"Check Box";
    int32_t Bits = DATA_CAPTION | DATA_CONTROL_TYPE;
    std::thread::id Thread;
    int Calls = 0;
    enum { answer, throwGeneral, throwOther } Mode = answer;

    // The parameters Caption and ControlType hide the members of the same names, hence the this->
    // below. Outputs that are not assigned stay null and show as <null> in the log.
    void Answer(ui::HWND, int32_t& DataStatus, const char16_t*& Caption, const char16_t*&,
                const char16_t*&, const char16_t*& ControlType, const char16_t*&, const char16_t*&,
                const char16_t*&) {
        // The call and its thread are noted before a mode can throw, so failed calls are counted
        // too.
        ++Calls;
        Thread = std::this_thread::get_id();
        if (Mode == throwGeneral) throw rtl::Exception("the control went away");
        if (Mode == throwOther) throw std::logic_error("broken adapter");
        DataStatus = Bits;
        Caption = this->Caption.c_str();
        ControlType = this->ControlType.c_str();
    }
};

}  // namespace

TEST_F(RouterTest, TheHandlersAnswerIsHandedToThePlugin) {
    TFakeReader* fake = nullptr;
    TMasterScreenReader& router = LinkedRouter(fake);
    TAnswerer answerer;
    // The handler is kept in a variable so that the same object and method can be named again when
    // it is removed.
    const TComponentDataNeededEvent handler(&answerer, &TAnswerer::Answer);
    router.AddComponentDataNeededEventHandler(handler);
    // Three items are requested but the handler supplies two. The plug-in receives the status the
    // handler set, 5 for caption and control type, and not the 13 that was asked for.
    fake->Request(77, DATA_CAPTION | DATA_CONTROL_TYPE | DATA_STATE);
    EXPECT_THAT(fake->Lines(),
                ElementsAre("ComponentData 77 5 Allergies|<null>|<null>|Check Box|<null>|<null>|<null>"));

    router.RemoveComponentDataNeededEventHandler(handler);
    fake->ClearLog();
    // With no handler left the plug-in still gets an answer: the requested status 8 comes back
    // unchanged and every text is null.
    fake->Request(77, DATA_STATE);
    EXPECT_THAT(fake->Lines(),
                ElementsAre("ComponentData 77 8 <null>|<null>|<null>|<null>|<null>|<null>|<null>"));
    EXPECT_EQ(answerer.Calls, 1);
}

TEST_F(RouterTest, ARequestFromAnotherThreadIsAnsweredOnTheUserInterfaceThread) {
    TFakeReader* fake = nullptr;
    TMasterScreenReader& router = LinkedRouter(fake);
    TAnswerer answerer;
    router.AddComponentDataNeededEventHandler({&answerer, &TAnswerer::Answer});
    fake->RequestFromThread(12, DATA_CAPTION);
    // The request has only been queued at this point. Handlers may touch controls, so they must
    // not run on the thread of the reader.
    EXPECT_EQ(answerer.Calls, 0);  // waits for the user-interface thread
    // The queued request is run while this waits; the time limit keeps a lost request from hanging
    // the test.
    ASSERT_TRUE(ui::test::WaitFor([&] { return !fake->Lines().empty(); }));
    EXPECT_EQ(answerer.Thread, std::this_thread::get_id());
    // Only the caption was asked for, yet the status is 5, since the handler decides what it
    // reports.
    EXPECT_THAT(fake->Lines(), ElementsAre(::testing::StartsWith("ComponentData 12 5 Allergies|")));
}

TEST_F(RouterTest, AFailingHandlerNeverUnwindsIntoThePlugin) {
    TFakeReader* fake = nullptr;
    TMasterScreenReader& router = LinkedRouter(fake);
    TAnswerer answerer;
    router.AddComponentDataNeededEventHandler({&answerer, &TAnswerer::Answer});
    // Both kinds of exception must stop before they reach the plug-in, although the router itself
    // swallows just one of them. The callback that the plug-in calls therefore needs a barrier of
    // its own for the rest.
    for (auto mode : {TAnswerer::throwGeneral, TAnswerer::throwOther}) {
        SCOPED_TRACE(static_cast<int>(mode));
        answerer.Mode = mode;
        answerer.Calls = 0;
        fake->ClearLog();
        EXPECT_NO_THROW(fake->Request(9, DATA_CAPTION));
        // Exactly one call: a request that failed is not tried again.
        EXPECT_EQ(answerer.Calls, 1);
        EXPECT_THAT(fake->Lines(), IsEmpty());  // no answer after a failed request
    }
    // an exception of the general class is swallowed by the router itself; others go on to the
    // caller inside the program
    answerer.Mode = TAnswerer::throwGeneral;
    EXPECT_NO_THROW(router.ComponentDataRequested(9, DATA_CAPTION));
    answerer.Mode = TAnswerer::throwOther;
    EXPECT_THROW(router.ComponentDataRequested(9, DATA_CAPTION), std::logic_error);
}

TEST_F(RouterTest, ARequestQueuedForAnEndedSystemIsDropped) {
    TFakeReader* fake = nullptr;
    TMasterScreenReader& router = LinkedRouter(fake);
    TAnswerer answerer;
    router.AddComponentDataNeededEventHandler({&answerer, &TAnswerer::Answer});
    fake->RequestFromThread(5, DATA_CAPTION);
    SetAccessibilitySystem(nullptr);  // shuts the plug-in down before the request is run
    // Removes the ShutDown line, so that whatever the log holds afterwards can come only from the
    // queued request.
    fake->ClearLog();
    // Gives the queued request its chance to run. Without this the checks below would hold even if
    // the request were still waiting to reach a router that has been destroyed.
    ui::Application->ProcessMessages();
    EXPECT_EQ(answerer.Calls, 0);
    EXPECT_THAT(fake->Lines(), IsEmpty());
}
