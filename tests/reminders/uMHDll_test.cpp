// The instrument library as the chart uses it: loaded only by a bare name from the shared
// components folder under the plug-in file rules, each status of its questionnaire window, the
// answers kept, filed and dropped on the host, the chart's context back after every call, the
// failure messages, and a time-out while the window is open.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/stat.h>

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <filesystem>
#include <functional>

#include "RemindersFixture.h"
#include "foundation/QBFn.h"
#include "reminders/uReminders.h"
#include "broker/QBNet.h"
#include "broker/Trpcb.h"
#include "platform/extension/ComponentLoader.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Animate.h"
#include "platform/ui/Graphics.h"
#include "reminders/rReminders.h"
#include "reminders/uMHDll.h"
#include "session/uCore.h"
#include "support/ui/ModalWatch.h"
#include "support/ScratchFolder.h"

namespace zelt::test {

namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

// The broker context that the chart works in. The instrument library switches to its own, so tests
// compare the current context with this name after each call that runs it.
constexpr const char* ChartContextName = "QB ZELT GUI CHART";

// Each test gets a scratch folder that holds a copy of the built instrument library and serves as
// the shared components folder. The patient is selected at location 11, which later shows up in
// the filed results. WhenShown has to be called before the window opens, because the call that
// opens it does not return until the window is closed.
class InstrumentTest : public RemindersTest {
protected:
    InstrumentTest() {
        SelectPatient(Ashford, 11);
        Install("ZeltInstruments.so", ZELT_INSTRUMENT_LIBRARY);
        rtl::SetSharedComponentsFolder(FFolder.String());
    }
    // The body runs before the members are destroyed, so the library is closed while its folder
    // still exists. The folder setting is global and is put back to the default for the tests that
    // follow.
    ~InstrumentTest() override {
        CloseMHDLL();
        rtl::SetSharedComponentsFolder("");
    }

    // The mode is set explicitly so that it does not depend on that of the build's own file. The
    // default 0644 lets only the owner write; a test passes 0664 to get a copy that is refused.
    void Install(const std::string& Name, const std::string& From, fs::perms Mode = fs::perms(0644)) {
        fs::copy_file(From, FFolder / Name, fs::copy_options::overwrite_existing);
        fs::permissions(FFolder / Name, Mode);
    }
    // Deletes first so that the user never has two values. With an empty Value the row is only
    // removed, which leaves the parameter unset for this user.
    void SetLibraryName(const std::string& Value) {
        FHost.DataStore().Execute("DELETE FROM parameter WHERE entity = 'USR.1201' AND name = 'QK JZW_A DLL NAME'");
        if (!Value.empty())
            FHost.DataStore().Execute(
                "INSERT INTO parameter (entity, name, instance, value) VALUES ('USR.1201', 'QK JZW_A DLL NAME', '1', ?1)",
                {Value});
    }
    // Runs Action on the questionnaire window once it is shown.
    void WhenShown(std::function<void(QDialog*)> Action) { FWatch.WhenShown("InstrumentWindow", std::move(Action)); }
    static void Click(QDialog* Window, const char* Name) { TModalWatch::Click(Window, Name); }
    // Returns "-" when no answers are kept, so that case cannot be confused with a row whose
    // answers are empty.
    std::string Kept(const std::string& Instrument) {
        return FHost.DataStore()
            .QueryValue("SELECT answers FROM mh_answer_kept WHERE dfn = ?1 AND instrument = ?2",
                        {std::stoll(Ashford), Instrument})
            .value_or("-");
    }
    std::string CurrentContext() const { return RPCBrokerV->CurrentContext(); }

    TScratchFolder FFolder{"zelt-instruments"};
    TModalWatch FWatch;
};

}  // namespace

// ComponentNameRefusal returns the reason for a refusal, and an empty text means the name is
// accepted. Separators of both kinds, a leading dot, control characters and the empty name are
// refused, while a blank inside the name is allowed.
TEST(ComponentNames, OnlyABareFileNameNamesAComponent) {
    struct Case {
        const char* name;
        bool taken;
    } cases[] = {{"ZeltInstruments.so", true}, {"MH Instruments 2.so", true}, {"", false},
                 {"../ZeltInstruments.so", false}, {"/usr/lib/ZeltInstruments.so", false},
                 {"sub/ZeltInstruments.so", false}, {"C:\\OSTREL\\MH.dll", false}, {"..", false},
                 {".hidden.so", false}, {"tab\tname.so", false}};
    for (const Case& c : cases) EXPECT_EQ(rtl::ComponentNameRefusal(c.name).empty(), c.taken) << c.name;
}

TEST(ComponentNames, TheSharedFolderOfABuildTreeIsBesideTheProgram) {
    // An empty setting brings back the default. On Linux /proc/self/exe links to the running
    // program, so the expected folder does not depend on the directory the test was started from.
    // Either way the result ends in a slash, also when the folder was set without one.
    rtl::SetSharedComponentsFolder("");
    const std::string folder = rtl::SharedComponentsFolder();
    EXPECT_EQ(folder, (fs::read_symlink("/proc/self/exe").parent_path() / "common").string() + "/");
    rtl::SetSharedComponentsFolder("/tmp/elsewhere");
    EXPECT_EQ(rtl::SharedComponentsFolder(), "/tmp/elsewhere/");
    // The setting is not part of any fixture here, so it has to be undone by hand.
    rtl::SetSharedComponentsFolder("");
}

// The samples cover the empty text, plain ASCII, characters that take one UTF-16 unit and a clef
// that takes two. Only a pointer crosses the boundary, so the terminating zero of c_str() marks
// the end, and a null pointer reads back as an empty text.
TEST(ComponentNames, TextsCrossTheBoundaryAsUtf16AndBack) {
    for (const std::string text : {"", "MOOD9", "Zo\u00eb \u2713", "clef \U0001D11E"}) {
        const std::u16string wide = rtl::ComponentText(text);
        EXPECT_EQ(rtl::ComponentTextUtf8(reinterpret_cast<const ZcChar*>(wide.c_str())), text);
    }
    EXPECT_EQ(rtl::ComponentText("\U0001D11E").size(), 2u);   // a surrogate pair
    EXPECT_EQ(rtl::ComponentTextUtf8(nullptr), "");
}

TEST(NamedPictures, EveryReminderPictureAndTheSearchAnimationAreCompiledIn) {
    for (const char* name : {"BMP_REMINDERS_DUE", "BMP_REMINDERS_APPLICABLE", "BMP_REMINDERS_OTHER",
                             "BMP_REMINDERS_UNKNOWN", "BMP_REMINDERS_NONE"}) {
        ui::TBitmap bitmap;
        bitmap.LoadFromResourceName(name);
        EXPECT_EQ(bitmap.Width(), 16) << name;
        EXPECT_EQ(bitmap.Height(), 16) << name;
    }
    ui::TBitmap missing;
    // An unknown name has to throw; a picture left blank would go unnoticed.
    EXPECT_THROW(missing.LoadFromResourceName("BMP_NO_SUCH_PICTURE"), rtl::Exception);
    ui::TAnimate animation(nullptr);
    animation.SetResName("REMSEARCHAVI");
    EXPECT_EQ(animation.FrameCount(), 8);
    EXPECT_EQ(animation.Width(), 16);
    EXPECT_FALSE(animation.Active());
    animation.SetActive(true);
    EXPECT_TRUE(animation.Active());
    animation.SetActive(false);
    EXPECT_FALSE(animation.Active());
    // A failed change must leave the animation as it was, so the earlier name is still there
    // afterwards.
    EXPECT_THROW(animation.SetResName("NOSUCHAVI"), rtl::Exception);
    EXPECT_EQ(animation.ResName(), "REMSEARCHAVI");
}

TEST_F(InstrumentTest, ACompletedScreenGivesItsScoreAndQuestionsAndKeepsTheAnswersOnTheHost) {
    // Registered first, because these clicks run inside PerformMHTest while its window is open.
    // The button names hold the question number and the answer value: q1a1 answers the first
    // question with 1 and q2a0 the second with 0, which gives the score 1 and the kept answers
    // "1,0".
    WhenShown([](QDialog* window) {
        Click(window, "q1a1");
        Click(window, "q2a0");
        Click(window, "btnFinish");
    });
    rtl::TStringList questions;
    std::string result;
    // The instrument is named in lower case, yet the answers are found under "MOOD2", so the name
    // is raised to capitals on the way to the host.
    PerformMHTest("old answers", "mood2", &questions, result, false);
    EXPECT_TRUE(FWatch.Shown);
    EXPECT_EQ(result, "New MH dll^COMPLETE^1");
    ASSERT_EQ(questions.Count(), 2);
    EXPECT_EQ(questions[0], "In the last two weeks, have you often felt down or without hope?: Yes");
    EXPECT_EQ(questions[1], "In the last two weeks, have you had little pleasure in doing things?: No");
    EXPECT_EQ(Kept("MOOD2"), "1,0");
    EXPECT_EQ(CurrentContext(), ChartContextName);
    EXPECT_FALSE(MHDLLHandle());   // unloaded again after the call
    // the library worked in its own context, and the chart put its own back
    EXPECT_FALSE(CallsOf("ZMHI QUESTIONS").empty());
    EXPECT_TRUE(FBoxes.empty()) << testing::PrintToString(FBoxes);
}

TEST_F(InstrumentTest, AContextThatCannotBePutBackIsReported) {
    // The context row disappears while the window is open, so opening the instrument still works
    // and only the switch back fails. The status of the window must survive that failure, and the
    // library must still be unloaded.
    WhenShown([this](QDialog* window) {
        // the user loses the chart's context while the library works in its own
        FHost.DataStore().Execute("DELETE FROM user_context WHERE user_ien = 1201 AND context = ?1",
                                  {std::string(ChartContextName)});
        Click(window, "btnCancel");
    });
    std::string result;
    PerformMHTest("", "MOOD2", nullptr, result, false);
    EXPECT_EQ(result, "New MH dll^CANCELLED^");
    EXPECT_EQ(FBoxes, (Strings{"Error: Error switching broker context"}));
    // The chart is really left in another context, so the box is the user's only sign that its
    // next calls may be refused.
    EXPECT_NE(CurrentContext(), ChartContextName);
    EXPECT_FALSE(MHDLLHandle());
}

// What was clicked decides the status, not only the button that closed the window. Finish with one
// answer gives INCOMPLETE and keeps "2,,,,,,,,", which is nine places with the first filled.
// Finish with no answer counts as cancelled, and Cancel keeps nothing even after a click.
TEST_F(InstrumentTest, EachWayOfLeavingTheWindowGivesItsStatus) {
    struct Case {
        const char* name;
        Strings clicks;
        const char* result;
        const char* kept;
    } cases[] = {
        {"part answered", {"q1a2", "btnFinish"}, "New MH dll^INCOMPLETE^", "2,,,,,,,,"},
        {"cancelled", {"q1a1", "btnCancel"}, "New MH dll^CANCELLED^", "-"},
        {"nothing answered", {"btnFinish"}, "New MH dll^CANCELLED^", "-"},
    };
    for (const Case& c : cases) {
        // The first case leaves a row behind, which would otherwise be found by the later ones
        // that expect none.
        FHost.DataStore().Execute("DELETE FROM mh_answer_kept");
        WhenShown([c](QDialog* window) {
            for (const std::string& name : c.clicks) Click(window, name.c_str());
        });
        std::string result;
        PerformMHTest("before", "MOOD9", nullptr, result, false);
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_EQ(Kept("MOOD9"), c.kept) << c.name;
        EXPECT_EQ(CurrentContext(), ChartContextName) << c.name;
    }
}

TEST_F(InstrumentTest, ARequiredInstrumentIsFinishedOnlyWithEveryQuestionAnswered) {
    // Both flags start at the opposite of what is expected, so the test also fails if the window
    // never opens and the action never runs.
    bool enabledAtFirst = true, enabledAfter = false;
    WhenShown([&](QDialog* window) {
        auto* finish = window->findChild<QPushButton*>("btnFinish");
        enabledAtFirst = finish->isEnabled();
        Click(window, "q1a0");
        Click(window, "q2a0");
        enabledAfter = finish->isEnabled();
        finish->click();
    });
    std::string result;
    PerformMHTest("", "MOOD2", nullptr, result, true);
    EXPECT_FALSE(enabledAtFirst);
    EXPECT_TRUE(enabledAfter);
    // Two answers of 0 make a score of 0, which is still a completed instrument and not an
    // unanswered one.
    EXPECT_EQ(result, "New MH dll^COMPLETE^0");
}

TEST_F(InstrumentTest, SavedAnswersAreFiledForTheDateAndLocationAndRemovedOnesDropped) {
    // The answers are put straight into the store, so filing is tested without a window. The nine
    // values add up to 1 + 1 + 1 + 2 = 5, the score expected below.
    FHost.DataStore().Execute(
        "INSERT INTO mh_answer_kept (dfn, instrument, answers, user_ien, kept_at) VALUES"
        " (100001, 'MOOD9', '1,1,1,0,0,0,2,0,0', 1201, '2026-12-31 10:00'),"
        " (100001, 'MOOD2', '0,1', 1201, '2026-12-31 10:00')");
    // Starting from the library's context shows that saving ends in the chart's context and does
    // not merely restore whatever it found.
    RPCBrokerV->CreateContext("QBQQ ZELT INSTRUMENTS");   // as a caller might have left it
    EXPECT_TRUE(SaveMHTest("mood9", "3261231", "11"));
    EXPECT_EQ(CurrentContext(), ChartContextName);
    auto rows = FHost.DataStore().Query(
        "SELECT score, given_at, location, user_ien FROM mh_result WHERE dfn = 100001 AND instrument = 'MOOD9'");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0].value_or(""), "5");
    EXPECT_EQ(rows[0][1].value_or(""), "3261231");
    // The location was passed as "11" and is stored as "11V", so the suffix is added on the way.
    EXPECT_EQ(rows[0][2].value_or(""), "11V");
    EXPECT_EQ(rows[0][3].value_or(""), "1201");
    // Filing uses up the kept answers: once the result is stored, the row they came from is gone.
    EXPECT_EQ(Kept("MOOD9"), "-");
    RemoveMHTest("");   // every instrument of the patient
    EXPECT_EQ(Kept("MOOD2"), "-");
    EXPECT_EQ(CurrentContext(), ChartContextName);
    EXPECT_FALSE(MHDLLHandle());
    EXPECT_TRUE(FBoxes.empty()) << testing::PrintToString(FBoxes);
}

TEST_F(InstrumentTest, ALibraryThatIsUnsafeOrNamedWithAFolderIsNeverLoaded) {
    Install("Writable.so", ZELT_INSTRUMENT_LIBRARY, fs::perms(0664));
    // Each name fails for its own reason: a file its group may write to, a relative path, an
    // absolute path, and a file that does not exist. Both paths lead to the good copy in the
    // scratch folder, so they are refused for their form and not for what they point to.
    struct Case {
        std::string name;
    } cases[] = {{"Writable.so"},
                 {std::string("../") + FFolder.Path().filename().string() + "/ZeltInstruments.so"},
                 {(FFolder / "ZeltInstruments.so").string()},
                 {"Missing.so"}};
    for (const Case& c : cases) {
        FBoxes.clear();
        SetLibraryName(c.name);
        EXPECT_FALSE(CheckforMHDll()) << c.name;
        // The text passed in as the old answers must come back unchanged, so a caller loses
        // nothing when the library cannot run.
        std::string result = "before";
        PerformMHTest("before", "MOOD2", nullptr, result, false);
        EXPECT_EQ(result, "before") << c.name;
        EXPECT_FALSE(SaveMHTest("MOOD2", "3261231", "11")) << c.name;
        RemoveMHTest("MOOD2");
        // Four calls give three boxes, in this order, and each names the library as the parameter
        // has it, folder included.
        EXPECT_EQ(FBoxes, (Strings{"Warning: Mental Health DLL not found.\r\n\r\nContact IRM to install the " + c.name +
                                       " file on this machine.",
                                   "Error: " + c.name + " not available", "Error: " + c.name + " not available"}))
            << c.name;
        EXPECT_FALSE(MHDLLHandle());
    }
    // No question was ever requested, so none of the refused files got as far as running its code.
    EXPECT_TRUE(CallsOf("ZMHI QUESTIONS").empty());
}

TEST_F(InstrumentTest, WithoutTheParameterTheLibraryIsAbsent) {
    SetLibraryName("");
    EXPECT_FALSE(MHDLLFound());
    // The box has no caption, so the recorded text starts directly with the colon that normally
    // follows one.
    EXPECT_EQ(FBoxes, (Strings{": The QK JZW_A DLL NAME parameter is not setup on this system. Please contact your IRM"}));
    SetLibraryName("ZeltInstruments.so");
    EXPECT_FALSE(MHDLLFound());   // asked once, and the answer kept
    // Unlike MHDLLFound, this does not rely on the answer kept from before, so it finds the
    // library as soon as the parameter is set. It only checks, and leaves nothing loaded.
    EXPECT_TRUE(CheckforMHDll());
    EXPECT_FALSE(MHDLLHandle());
}

TEST_F(InstrumentTest, ALibraryWithoutTheExportsSaysWhichIsMissing) {
    // dladdr tells which file holds the code of dlopen. That gives a genuine shared library which
    // loads without trouble but has none of the instrument functions, so the failure comes from
    // looking up the exports and not from loading.
    Dl_info info{};
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&dlopen), &info), 0);
    Install("Bare.so", info.dli_fname);
    SetLibraryName("Bare.so");
    std::string result = "before";
    PerformMHTest("before", "MOOD2", nullptr, result, false);
    EXPECT_FALSE(SaveMHTest("MOOD2", "3261231", "11"));
    RemoveMHTest("MOOD2");
    EXPECT_EQ(result, "before");
    // Each of the three calls looks up its own export and reports it in its own wording, and the
    // library is unloaded afterwards even though nothing in it could be called.
    EXPECT_EQ(FBoxes, (Strings{"Error: Function ShowInstrument not found within Bare.so not available",
                               "Error: Save Instrument Function not found within Bare.so.",
                               "Error: Remove Temp File function not found within Bare.so."}));
    EXPECT_FALSE(MHDLLHandle());
}

TEST_F(InstrumentTest, ATimeOutWhileTheWindowIsOpenClosesItAndUnloadsOnceTheCallReturns) {
    bool loadedAfterClose = false;
    WhenShown([&](QDialog* window) {
        Click(window, "q1a1");
        CloseMHDLL();   // as the main window's time-out does
        // Read straight after the close request, while the library's own window code is still on
        // the stack. Unloading at this point would make that code return into memory that is no
        // longer mapped, so the unload has to wait until the call is back.
        loadedAfterClose = MHDLLHandle();
    });
    std::string result;
    PerformMHTest("", "MOOD2", nullptr, result, false);
    EXPECT_TRUE(FWatch.Shown);
    EXPECT_TRUE(loadedAfterClose);   // its code was still running
    // One question had been answered, but a forced close counts as a cancel and so gives no score.
    EXPECT_EQ(result, "New MH dll^CANCELLED^");
    EXPECT_FALSE(MHDLLHandle());
    EXPECT_EQ(CurrentContext(), ChartContextName);
}

}  // namespace zelt::test

namespace zelt::test {
namespace {

// The mood screen's instrument prompt, run from its reminder dialog.
class InstrumentPromptTest : public InstrumentTest {
protected:
    // The base constructor has already selected the patient and installed the library. Dialog data
    // from an earlier test is freed before the reminder is fetched, so the prompt starts without a
    // value. Null is tolerated throughout, so a missing dialog shows up as a failed assertion in
    // the test and not as a crash here.
    InstrumentPromptTest() {
        FHost.DataStore().LoadFixture("demo_encounter");
        FreeReminderDialogInfo();
        FScreen = GetReminder("R605^Mood Screen");
        FElement = FScreen ? FScreen->ElementByDlgID("10") : nullptr;
        if (FElement) FElement->SetChecked(true);
    }
    // Frees the dialog data before the base class closes the library and the scratch folder goes.
    ~InstrumentPromptTest() override { FreeReminderDialogInfo(); }
    TRemPrompt* Instrument() const { return FElement && FElement->PromptCount() > 0 ? FElement->Prompt(0) : nullptr; }

    // Plain pointers into the loaded reminder data. This class does not delete them, and they must
    // not be used after FreeReminderDialogInfo.
    TReminder* FScreen = nullptr;
    TRemDlgElement* FElement = nullptr;
};

TEST_F(InstrumentPromptTest, EachWayOfLeavingTheInstrumentSetsThePromptAndItsText) {
    // The cases run in order on the same prompt, so each also shows what happens to the state left
    // by the one before. The incomplete run replaces the score with "X" and empties the text; the
    // cancelled run then clears the "X". The list of started instruments grows to 1 and 2, and the
    // cancelled run adds nothing to it.
    struct Case {
        const char* name;
        Strings clicks;
        int complete;
        const char* value;
        const char* text;
        int started;
    } cases[] = {
        {"complete", {"q1a1", "q2a1", "btnFinish"}, 1, "New MH dll^COMPLETE^2",
         "Mood screen positive: give the nine-question scale.~<br>"
         "In the last two weeks, have you often felt down or without hope?: Yes<br>"
         "In the last two weeks, have you had little pleasure in doing things?: Yes",
         1},
        {"incomplete", {"q1a1", "btnFinish"}, 2, "X", "", 2},
        {"cancelled", {"btnCancel"}, 0, "", "", 2},
    };
    ASSERT_NE(Instrument(), nullptr);
    EXPECT_EQ(Instrument()->PromptType(), ptMHTest);
    // not required here, so that part of it may be answered
    SetPiece(FElement->Data(0)->FRec3, '^', 13, "0");
    for (const Case& c : cases) {
        WhenShown([c](QDialog* window) {
            for (const std::string& name : c.clicks) Click(window, name.c_str());
        });
        Instrument()->DoMHTest(nullptr);
        EXPECT_EQ(Instrument()->FMHTestComplete, c.complete) << c.name;
        EXPECT_EQ(Instrument()->GetValue(), c.value) << c.name;
        EXPECT_EQ(Instrument()->FMiscText, c.text) << c.name;
        // Asserted because the checks below dereference the array, which is reached through a
        // pointer and may be null.
        ASSERT_NE(FScreen->FMHTestArray, nullptr);
        EXPECT_EQ(FScreen->FMHTestArray->Count(), c.started) << c.name;
        EXPECT_EQ((*FScreen->FMHTestArray)[0], "MOOD2^605") << c.name;
    }
    EXPECT_TRUE(FBoxes.empty()) << testing::PrintToString(FBoxes);
}

TEST_F(InstrumentPromptTest, AUserNotAuthorizedIsToldAndNothingRuns) {
    ASSERT_NE(Instrument(), nullptr);
    // The host's "0" has to stop the prompt before the library is used: no window appears, the
    // user sees one box naming the instrument, and the prompt keeps its empty value.
    Answer("QBWVOK MH TEST AUTHORIZED", "0");
    Instrument()->DoMHTest(nullptr);
    EXPECT_FALSE(FWatch.Shown);
    EXPECT_EQ(FBoxes, (Strings{"Insufficient Authorization: Not Authorized to score the MOOD2 test."}));
    EXPECT_EQ(Instrument()->GetValue(), "");
}

}  // namespace
}  // namespace zelt::test
