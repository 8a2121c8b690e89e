// Finishing reminder dialogs through a stand-in for the window, against the in-process host and a
// note editor: the note text and its caret rules, the encounter records with their historical
// visits, the results filed, the orders, and what a stop leaves behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>

#include "ReminderDialogFixture.h"
#include "encounter/uVOK.h"
#include "foundation/QZUtils.h"
#include "platform/rtl/Component.h"
#include "platform/ui/Forms.h"
#include "platform/ui/RichEdit.h"
#include "reminders/rReminders.h"
#include "reminders/uRemDlgFinish.h"
#include "reminders/uReminders.h"
#include "session/uCore.h"

namespace zelt::test {
namespace {

// What the window does for Finish, counted.
class TestFinishHost : public IRemDlgFinishHost {
public:
    double VitalsDate() const override { return FVitalsDate; }
    void SetVitalsDate(double Value) override { FVitalsDate = Value; }
    TReminderDialog* Reminder() const override { return FReminder; }
    bool ProcessingTemplate() const override { return FTemplate; }
    // A dialog with no entry in FWipe gives an empty list. A test asks for a definition to be read
    // again only by putting the dialog's pointer in that map.
    std::vector<std::string> WipeIENs(TReminderDialog* Rem) const override {
        const auto found = FWipe.find(Rem);
        return found == FWipe.end() ? std::vector<std::string>{} : found->second;
    }
    // as the window: the reminders in process are freed
    void ResetProcessing() override {
        // Counted before the template check, so Resets tells how often Finish asked for a reset,
        // not how often reminders were freed.
        ++Resets;
        // A template's dialog belongs to the test that made it and is not in RemindersInProcess,
        // so there is nothing here to free.
        if (FTemplate) return;
        // The objects go first, while the list still refers to them; Clear alone is not relied on
        // to free them. From here on, pointers that InProcess returned are dangling, so after a
        // completed Finish the tests look at the host, the record and the editor instead.
        RemindersInProcess->KillObjects();
        RemindersInProcess->Clear();
    }
    // The calls are kept in order rather than as a last state, so a test can tell a Finish that
    // closed the window ({false}) from one that stopped and gave the button back ({false, true}).
    void SetFinishEnabled(bool Enabled) override { FEnabled.push_back(Enabled); }
    void HideWindow() override { ++Hides; }
    void CloseWindow() override { ++Closes; }

    double FVitalsDate = 0;
    TReminderDialog* FReminder = nullptr;
    bool FTemplate = false;
    std::map<TReminderDialog*, std::vector<std::string>> FWipe;
    std::vector<bool> FEnabled;
    int Resets = 0, Hides = 0, Closes = 0;
};

// the demo heading of 3 North, the encounter's location
constexpr const char* Heading = "  Clinical Reminder Activity";

// Sets up the globals a Finish reads: RemForm with a note editor and encounter record, and the
// finish services, which are answered from fields the tests set. The globals hold plain pointers
// and lambdas bound to this fixture, so the destructor has to take them all back before the
// members go.
class FinishTest : public ReminderDialogTest {
protected:
    FinishTest() {
        FForm = rtl::CreateUnique<ui::TForm>(nullptr);
        // The form is given as the editor's owner; the fixture keeps a plain pointer and does not
        // delete it, so FEditor must not be used once FForm is gone.
        FEditor = rtl::Create<ui::TRichEdit>(FForm.get());
        FRecord = std::make_unique<TVOKData>();
        FRecord->FEncLocation = 11;
        FRecord->FEncDateTime = VisitDate;
        FRecord->FEncSvcCat = 'A';
        // With a primary provider already on the record, the provider question stays out of most
        // tests. The cancelled-provider test clears the list to bring it on.
        FRecord->FProviders.AddProvider("1201", "TALLIS,MAREN", true);
        RemForm = {};
        RemForm.Form = FForm.get();
        RemForm.NewNoteRE = FEditor;
        RemForm.VOKObj = FRecord.get();
        RemForm.DisplayVOKProc = [this] { ++FRedisplays; };
        // The handler looks in FDefinitions when the call comes, not when it is registered, so
        // tests may fill or replace the map later. An ID that is not in the map gets FDefinition,
        // the fixture's single definition, which lets a test define just one dialog.
        FHost.On("QBQQKYJW REMINDER DIALOG", [this](const devserver::Request& Request) {
            const auto found = FDefinitions.find(Request.Params.empty() ? "" : Request.Params[0].Value);
            return devserver::Reply::Lines(found == FDefinitions.end() ? FDefinition : found->second);
        });
        TReminderFinishServices services;
        // A negative FVitalsAnswer stands for the user refusing the date: the result is false and
        // Date is left as it was. Any other answer is written to Date and accepted.
        services.ValidVitalsDate = [this](double& Date) {
            ++FVitalsAsked;
            if (FVitalsAnswer < 0) return false;
            Date = FVitalsAnswer;
            return true;
        };
        // FReady is a queue of answers, one used up per question. Once it is empty the answer is
        // yes, so {false, false} refuses twice and a third question would let the order through.
        services.ReadyForNewOrder = [this] { return FReady.empty() ? true : [this] {
            const bool ready = FReady.front();
            FReady.erase(FReady.begin());
            return ready;
        }(); };
        // Leaves one readable string per order opened, such as "Q PT1 (note)": the kind, the ID,
        // and the suffix only if the owner passed is the note's form.
        services.ActivateOne = [this](char Kind, const std::string& ID, rtl::TComponent* Owner) {
            FOpened.push_back(std::string(1, Kind) + " " + ID + (Owner == FForm.get() ? " (note)" : ""));
        };
        // A list of orders becomes one entry starting with "list", so a test can tell one list
        // from several single orders by the size of FOpened.
        services.ActivateList = [this](rtl::TStrings* Items, rtl::TComponent* Owner) {
            std::string list = "list";
            for (int i = 0; i < Items->Count(); ++i) list += " " + (*Items)[i];
            FOpened.push_back(list + (Owner == FForm.get() ? " (note)" : ""));
        };
        SetReminderFinishServices(services);
    }
    ~FinishTest() override {
        // The services and the provider seam capture this fixture or a test's locals. Left
        // installed, they would be called by a later test after those objects are gone.
        SetReminderFinishServices({});
        SetNoPrimaryVOKProviderSeam(nullptr);
        RemForm = {};
    }

    // A reminder in process with its elements checked.
    TReminder* InProcess(const std::string& RemData, const std::vector<std::string>& Checked) {
        // A missing reminder or element is reported as a failure but does not end the test, so a
        // caller that goes on to use the result must check it for null. The pointer is good only
        // until a Finish that completes resets the processing.
        TReminder* reminder = GetReminder(RemData);
        EXPECT_NE(reminder, nullptr) << RemData;
        if (!reminder) return nullptr;
        for (const std::string& id : Checked) {
            TRemDlgElement* element = reminder->ElementByDlgID(id);
            EXPECT_NE(element, nullptr) << id;
            if (element) element->SetChecked(true);
        }
        return reminder;
    }

    std::vector<std::string> Processed() const { return ToLines(*ProcessedReminders); }
    std::vector<std::vector<std::string>> Saves() const {
        // One inner list per save call, in the order the calls reached the host, so saves[0] is
        // the first record filed.
        std::vector<std::vector<std::string>> saves;
        for (const auto& call : CallsOf("QBWVOK SAVE")) saves.push_back(ListOf(call, 0));
        return saves;
    }
    static bool Has(const std::vector<std::string>& List, const std::string& Value) {
        return std::find(List.begin(), List.end(), Value) != List.end();
    }
    // Looks for the text anywhere in a line, not just at its start, because the lines carry their
    // list index in front: "1=VST^..." would not begin with "VST^".
    static bool HasPrefix(const std::vector<std::string>& List, const std::string& Prefix) {
        return std::any_of(List.begin(), List.end(), [&](const std::string& s) { return s.find(Prefix) != std::string::npos; });
    }

    // Dialog definitions by the ID the host is asked for, such as "601".
    std::map<std::string, Lines> FDefinitions;
    std::unique_ptr<ui::TForm> FForm;
    ui::TRichEdit* FEditor = nullptr;
    std::unique_ptr<TVOKData> FRecord;
    TestFinishHost FWindow;
    int FRedisplays = 0;
    int FVitalsAsked = 0;
    // Negative refuses the vitals date; a test that wants the vitals stored sets a real date.
    double FVitalsAnswer = -1;
    std::vector<bool> FReady;
    std::vector<std::string> FOpened;
};

// The third piece is the element's ID, the one InProcess checks ("10"); the second piece, 60110,
// is the key under which FBlocks holds that element's findings and prompts. A line starting with 1
// declares the element, and one starting with 2 gives its text.
const Lines FluDialog = {"601^0", "1^60110^10^S", "2^60110^10^Influenza vaccine given today."};
const Lines TobaccoDialog = {"604^0", "1^60410^10^S", "2^60410^10^Never smoked."};
// The leading R belongs to the reminder's data but not to the processed list, which is why the
// tests compare Processed() with Flu.substr(1).
const std::string Flu = "R601^Influenza Immunization^3261115^^1^1^1";
const std::string Tobacco = "R604^Tobacco Use Screen^3261115^^2^1^1";

TEST_F(FinishTest, TwoRemindersWriteEachTextOnceUnderOneHeadingHoweverOftenFinishRan) {
    FDefinitions = {{"601", FluDialog}, {"604", TobaccoDialog}};
    // What one Finish writes into an empty note: the heading once, then each reminder's name with
    // its text below. The second round is expected to add a blank line and the same text without
    // the heading, which is cut off together with its two-character line break.
    const std::string once = std::string(Heading) + "\r\n  Influenza Immunization:\r\n    Influenza vaccine given today.\r\n"
                             "  Tobacco Use Screen:\r\n    Never smoked.\r\n";
    for (int round = 1; round <= 2; ++round) {
        // Both reminders are made anew in each round, since the Finish before freed them. The
        // processed list must still hold each of them once after the second round.
        InProcess(Flu, {"10"});
        InProcess(Tobacco, {"10"});
        FinishReminderDialog(FWindow);
        EXPECT_EQ(FWindow.Closes, round);
        EXPECT_EQ(Processed(), (std::vector<std::string>{Flu.substr(1), Tobacco.substr(1)})) << round;
    }
    // the second Finish finds the heading above its text
    EXPECT_EQ(FEditor->Text(), once + "\r\n" + once.substr(std::string(Heading).size() + 2));
    EXPECT_EQ(FWindow.Resets, 2);
    EXPECT_EQ(FWindow.Hides, 2);
    EXPECT_EQ(FRedisplays, 2);
    EXPECT_EQ(FWindow.FEnabled, (std::vector<bool>{false, false}));   // the closed window is not touched again
    // The streamed front() is evaluated only when the check fails, and then the list is not empty,
    // so it cannot read a missing element.
    EXPECT_TRUE(FBoxes.empty()) << FBoxes.front();
}

TEST_F(FinishTest, TheTextGoesInByTheCaretRules) {
    struct Case {
        const char* name;
        const char* note;
        int caret;
        bool atCursor;
        const char* want;
    };
    const std::string text = "  Influenza Immunization:\r\n    Influenza vaccine given today.\r\n";
    const std::string head = std::string(Heading) + "\r\n";
    const Case cases[] = {
        {"the end of a last line without a break", "Subjective:\r\nfine", 0, false, ""},
        {"the end after a break", "Subjective:\r\n", 3, false, ""},
        {"the middle of a line, at the cursor", "ab\r\ncd\r\n", 1, true, ""},
        {"the start of the note, at the cursor", "cd", 0, true, ""},
        {"the heading already above", "", 0, false, ""},
        {"the heading only below", "x\r\n", 0, true, ""},
    };
    // Matched to cases by index, so the two arrays must stay in step. Without the cursor setting
    // the caret is ignored: the second case puts it at 3, yet the text lands at the end. With it,
    // a caret inside a line does not split the line: at 1 in "ab" the text goes in after "ab". In
    // the last case the heading stands below the insertion point and does not count, so another is
    // written.
    const std::string wants[] = {
        "Subjective:\r\nfine\r\n\r\n" + head + text,
        "Subjective:\r\n\r\n" + head + text,
        "ab\r\n\r\n" + head + text + "\r\ncd\r\n",
        head + text + "cd",
        head + "old\r\n\r\n" + text,
        head + text + "\r\nx\r\n" + head,
    };
    FDefinitions = {{"601", FluDialog}};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        ResetReminderCallCaches();
        // The setting is written straight to the host's store for the signed-on user. OR REPLACE
        // lets every round write the same parameter again with its own value.
        FHost.DataStore().Execute(std::string("INSERT OR REPLACE INTO parameter (entity, name, instance, value) VALUES"
                                              " ('USR.1201', 'QBQQKY REM INSERT AT CURSOR', '1', '") +
                                  (c.atCursor ? "1" : "0") + "')");
        std::string note = c.note;
        // These two notes contain the heading, which is joined together at run time and so cannot
        // stand in the table's literals.
        if (i == 4) note = head + "old\r\n";
        if (i == 5) note = "x\r\n" + head;
        FEditor->SetText(note);
        // Placed after the text is set, because the caret is an offset into that text.
        FEditor->SetSelStart(c.caret);
        FEditor->SetSelLength(0);
        InProcess(Flu, {"10"});
        FinishReminderDialog(FWindow);
        EXPECT_EQ(FEditor->Text(), wants[i]) << c.name;
    }
}

TEST_F(FinishTest, HistoricalItemsGoToOneRecordPerDateAndLocationUnderTheNotesVisit) {
    // Elements 20 to 22 have 1 in their eighth piece and are the historical ones. Element 10 lacks
    // it and belongs to the current visit.
    FDefinitions = {{"601", {"601^0", "1^60110^10^S", "2^60110^10^Given today.", "1^60120^20^S^^^^1",
                             "2^60120^20^Given elsewhere.", "1^60121^21^S^^^^1", "2^60121^21^Given at the pharmacy.",
                             "1^60122^22^S^^^^1", "2^60122^22^Skin test elsewhere."}}};
    auto block = [&](const std::string& id, const std::string& type, const std::string& code,
                     const std::string& name) {
        // The order of the prompt lines matters: the date becomes Prompt(0) and the place
        // Prompt(1), and the lambda below fills them by those positions.
        FBlocks[id] = {Finding(id, type, code, name), PromptLine(id, "VST_DATE", "Date:"),
                       PromptLine(id, "VST_LOC", "Where:")};
    };
    FBlocks["60110"] = {Finding("60110", "IMM", "15", "INFLUENZA")};
    block("60120", "IMM", "15", "INFLUENZA");
    block("60121", "IMM", "16", "PNEUMOCOCCAL");
    block("60122", "SK", "3", "PPD");
    TReminder* flu = InProcess(Flu, {"10", "20", "21", "22"});
    ASSERT_NE(flu, nullptr);
    auto prompts = [&](const std::string& id, const std::string& date, const std::string& where) {
        TRemDlgElement* element = flu->ElementByDlgID(id);
        ASSERT_EQ(element->PromptCount(), 2) << id;
        element->Prompt(0)->SetValue(date);
        element->Prompt(1)->SetValue(where);
    };
    // A place without a location number is given as 0 and a name; a known location is given by its
    // number alone, as 11 is for element 22. Elements 20 and 21 share both date and place, which
    // is what puts them in one record.
    prompts("20", "3260901", "0^Town Pharmacy");
    prompts("21", "3260901", "0^Town Pharmacy");
    prompts("22", "3250301", "11");
    FinishReminderDialog(FWindow);
    const auto saves = Saves();
    // Four checked elements make three records: the current visit with element 10, 3250301 at 11
    // with element 22, and 3260901 at Town Pharmacy with elements 20 and 21.
    ASSERT_EQ(saves.size(), 3u);
    EXPECT_TRUE(HasPrefix(saves[0], "IMM+^15^")) << "the current visit first";
    EXPECT_FALSE(HasPrefix(saves[0], "VST^VC^E"));
    std::string parent;
    // The parent line is cut from VST^PR^ on, dropping the list index, so that it can be looked
    // for in the other historical record even if it stands at another index there.
    for (const std::string& line : saves[1])
        if (line.find("VST^PR^") != std::string::npos) parent = line.substr(line.find("VST^PR^"));
    EXPECT_NE(parent, "");
    EXPECT_NE(parent, "VST^PR^0");
    // by date: the skin test of 2025 first, then both immunizations of 2026 together
    EXPECT_TRUE(HasPrefix(saves[1], "VST^DT^3250301"));
    EXPECT_TRUE(HasPrefix(saves[1], "VST^VC^E"));
    EXPECT_TRUE(HasPrefix(saves[1], "VST^OL^11"));
    EXPECT_TRUE(HasPrefix(saves[1], "SK+^3^"));
    EXPECT_TRUE(HasPrefix(saves[2], "VST^DT^3260901"));
    EXPECT_TRUE(HasPrefix(saves[2], "VST^OL^0^Town Pharmacy"));
    EXPECT_TRUE(HasPrefix(saves[2], "IMM+^15^"));
    EXPECT_TRUE(HasPrefix(saves[2], "IMM+^16^"));
    EXPECT_TRUE(HasPrefix(saves[2], parent)) << "both under the note's visit";
}

TEST_F(FinishTest, GeneralFindingsAreFiledUnderTheReminderTheyBelongTo) {
    FDefinitions = {{"610", {"610^0", "1^61050^50^S", "2^61050^50^Fall prevention education given."}},
                    {"601", FluDialog}};
    FBlocks["61050"] = {Finding("61050", "GFIND", "9001", "FALL PREVENTION EDUCATION", {{14, "9001"}})};
    InProcess("R610^Fall Risk Screen^3261115^^1^1^1", {"50"});
    // It comes second so that a finding filed under whichever reminder was handled last would show
    // up as 601 instead of 610.
    InProcess(Flu, {"10"});   // the last reminder in process
    FinishReminderDialog(FWindow);
    const auto calls = CallsOf("KYJWRPCG GENFUPD");
    ASSERT_EQ(calls.size(), 1u);
    const std::vector<std::string> list = ListOf(calls[0], 0);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], "0=" + std::string(Ashford) + "^" + Encounter->VisitStr());
    // Only the part before the first caret is compared: the reminder's number, a counter and the
    // finding, here 610, 1 and P9001.
    EXPECT_EQ(list[1].substr(0, list[1].find('^')), "610,1=P9001");
    EXPECT_EQ(FHost.DataStore().QueryValue("SELECT reminder_ien FROM reminder_general_finding"), "610");
    EXPECT_EQ(FHost.DataStore().QueryValue(
                  "SELECT COUNT(*) FROM reminder_finding WHERE dfn = 100001 AND finding = 'FALLS'"),
              "1");
}

TEST_F(FinishTest, OneOrderOpensByItsKindAndSeveralOpenTheOrderList) {
    auto define = [&](bool two) {
        Lines dialog = {"610^0", "1^61040^40^S", "2^61040^40^Refer to physical therapy."};
        if (two) dialog.insert(dialog.end(), {"1^61041^41^S", "2^61041^41^Order a walker."});
        FDefinitions = {{"610", dialog}};
        // The eleventh piece is the kind the order opens by: Q here, M for the walker, although
        // the fourth piece is Q in both. The sixth piece is the order's ID and the eighth its
        // name, which gives "55^M^WALKER" in the list.
        FBlocks["61040"] = {"3^61040^^Q^0^PT1^^PHYSICAL THERAPY CONSULT^^^Q"};
        FBlocks["61041"] = {"3^61041^^Q^0^55^^WALKER^^^M"};
        // The definition read for the previous part is cached, so without this the second element
        // would not be seen when the same dialog is defined again.
        FreeReminderDialogInfo();
    };
    const std::string fall = "R610^Fall Risk Screen^3261115^^1^1^1";
    define(false);
    InProcess(fall, {"40"});
    FinishReminderDialog(FWindow);
    EXPECT_EQ(FOpened, (std::vector<std::string>{"Q PT1 (note)"}));

    FOpened.clear();
    define(true);
    InProcess(fall, {"40", "41"});
    FinishReminderDialog(FWindow);
    ASSERT_EQ(FOpened.size(), 1u);
    // The walker stands first in the list although its element comes second in the dialog.
    EXPECT_EQ(FOpened[0], "list 55^M^WALKER PT1^Q^PHYSICAL THERAPY CONSULT (note)");

    // ordering refused: Retry asks again, Cancel places none
    FOpened.clear();
    // Two refusals for exactly two questions, the first and the one after Retry. If Finish asked a
    // third time the empty queue would say yes and the order would open, failing the check on
    // FOpened.
    FReady = {false, false};
    FBoxAnswer = ui::IDRETRY;
    define(false);
    InProcess(fall, {"40"});
    FBoxes.clear();
    int asked = 0;
    // While this scope lives it answers the message boxes: Retry to the first, Cancel to a further
    // retry question and OK to the closing message. The texts are recorded as caption and text so
    // they can be compared in order.
    ui::TMessageBoxHandlerScope answers([&](const ui::TMessageBoxRequest& Request) {
        FBoxes.push_back(Request.Caption + ": " + Request.Text);
        return ++asked == 1 ? ui::IDRETRY : Request.Caption == "Retry Orders?" ? ui::IDCANCEL : ui::IDOK;
    });
    FinishReminderDialog(FWindow);
    EXPECT_TRUE(FOpened.empty());
    EXPECT_EQ(FBoxes, (std::vector<std::string>{"Retry Orders?: Unable to place orders.",
                                                "Retry Orders?: Unable to place orders.",
                                                "Unable to Place Orders: No Orders Placed."}));
    // The count runs over the whole test: two earlier finishes and this one. Refused orders do not
    // keep the window from closing.
    EXPECT_EQ(FWindow.Closes, 3);
}

TEST_F(FinishTest, MissingRequiredItemsStopBeforeAnythingIsWritten) {
    FDefinitions = {{"601", {"601^0", "1^60110^10^S", "2^60110^10^Influenza vaccine given today."}}};
    // The 1 in the prompt's tenth piece makes the comment required, and it is left empty.
    FBlocks["60110"] = {Finding("60110", "IMM", "15", "INFLUENZA"), PromptLine("60110", "COM", "Comment:", {{10, "1"}})};
    InProcess(Flu, {"10"});
    FEditor->SetText("kept");
    FinishReminderDialog(FWindow);
    ASSERT_EQ(FBoxes.size(), 1u);
    EXPECT_EQ(FBoxes[0], "Required Items Missing: The following required items must be entered:\r\n\r\n"
                         "   Reminder: Influenza Immunization\r\n      Element: Influenza vaccine given today.\r\n"
                         "         Item: Comment");
    EXPECT_EQ(FEditor->Text(), "kept");
    EXPECT_TRUE(Saves().empty());
    EXPECT_TRUE(Processed().empty());
    EXPECT_EQ(FWindow.Closes, 0);
    // The button is disabled as Finish starts and enabled again when it stops, so the user can
    // fill in the item and try once more.
    EXPECT_EQ(FWindow.FEnabled, (std::vector<bool>{false, true}));
}

// Faults mended: the processed list waits for the saves; a cancelled provider takes the text
// back and files nothing; results the note names but the host did not get are told at the end.
TEST_F(FinishTest, AFinishStoppedByAFailedSaveLeavesTheReminderToBeProcessedAgain) {
    FDefinitions = {{"601", FluDialog}};
    FBlocks["60110"] = {Finding("60110", "IMM", "15", "INFLUENZA")};
    InProcess(Flu, {"10"});
    // The host's error reply comes out of Finish as an exception.
    FHost.On("QBWVOK SAVE", [](const devserver::Request&) { return devserver::Reply::Error("the encounter store is away"); });
    EXPECT_ANY_THROW(FinishReminderDialog(FWindow));
    EXPECT_TRUE(Processed().empty());
    EXPECT_EQ(FWindow.Closes, 0);
    // The exception must not skip turning the button back on, or the user could not try again.
    EXPECT_EQ(FWindow.FEnabled.back(), true);
}

TEST_F(FinishTest, ACancelledProviderTakesTheTextBackAndFilesNothing) {
    FRecord->FProviders.Clear();
    int asked = 0;
    // Returning true means the choice was cancelled. The first call cancels, and the second adds a
    // primary provider and returns false so that the save can go on.
    SetNoPrimaryVOKProviderSeam([&asked](TVOKProviderList& Providers, TVOKData&) {
        if (++asked == 1) return true;   // cancelled
        Providers.AddProvider("1201", "TALLIS,MAREN", true);
        return false;
    });
    FDefinitions = {{"610", {"610^0", "1^61030^30^S", "2^61030^30^Fall risk diagnosis."}}};
    FBlocks["61030"] = {Finding("61030", "POV", "W19", "FALL RISK")};
    const std::string fall = "R610^Fall Risk Screen^3261115^^1^1^1";
    InProcess(fall, {"30"});
    FEditor->SetText("Subjective:\r\n");
    FinishReminderDialog(FWindow);
    ASSERT_FALSE(FBoxes.empty());
    EXPECT_NE(FBoxes.back().find("Encounter Data Not Saved: No provider was chosen"), std::string::npos) << FBoxes.back();
    EXPECT_EQ(FEditor->Text(), "Subjective:\r\n");
    EXPECT_TRUE(Saves().empty());
    EXPECT_TRUE(FRecord->FDiagnoses.empty());
    EXPECT_TRUE(Processed().empty());
    EXPECT_EQ(FWindow.Closes, 0);

    // No reminder is set up again: the cancelled Finish left it in process with its element still
    // checked. The text must appear once, as the first attempt took its own back.
    FinishReminderDialog(FWindow);   // the provider chosen this time
    EXPECT_EQ(FEditor->Text(), "Subjective:\r\n\r\n" + std::string(Heading) +
                                   "\r\n  Fall Risk Screen:\r\n    Fall risk diagnosis.\r\n");
    ASSERT_EQ(Saves().size(), 1u);
    EXPECT_TRUE(HasPrefix(Saves()[0], "POV+^W19^"));
    EXPECT_EQ(Processed(), (std::vector<std::string>{fall.substr(1)}));
    EXPECT_EQ(FWindow.Closes, 1);
}

TEST_F(FinishTest, WhatTheNoteNamesButWasNotSavedIsToldOnceAtTheEnd) {
    FDefinitions = {{"610", {"610^0", "1^61010^10^S", "2^61010^10^Blood pressure taken.", "1^61020^20^S",
                             "2^61020^20^Gait exam done."}}};
    FBlocks["61010"] = {Finding("61010", "VIT", "BP", "BLOOD PRESSURE")};
    FBlocks["61020"] = {Finding("61020", "XAM", "21", "GAIT AND BALANCE")};
    TReminder* fall = InProcess("R610^Fall Risk Screen^3261115^^1^1^1", {"10", "20"});
    ASSERT_NE(fall, nullptr);
    TRemDlgElement* bp = fall->ElementByDlgID("10");
    // The block defines no prompt line, so the prompt for the reading comes from the VIT finding
    // itself.
    ASSERT_GT(bp->PromptCount(), 0);
    bp->Prompt(0)->SetValue("120/80");
    FVitalsAnswer = -1;   // the date is refused
    FinishReminderDialog(FWindow);
    EXPECT_EQ(FVitalsAsked, 1);
    EXPECT_TRUE(CallsOf("QBQQVI2 VITALS VAL & STORE").empty());
    ASSERT_EQ(Saves().size(), 1u);   // the rest is filed
    EXPECT_TRUE(HasPrefix(Saves()[0], "XAM+^21^"));
    ASSERT_EQ(FBoxes.size(), 1u);
    EXPECT_EQ(FBoxes[0], "Reminder Results Not Saved: The note names these results, but they were not saved:\r\n\r\n"
                         "  Vital signs: the date they were taken was not accepted.");
    // A refused vitals date costs only the vital signs: the exam is filed, the user is told, and
    // the window still closes.
    EXPECT_EQ(FWindow.Closes, 1);
}

TEST_F(FinishTest, VitalSignsAreStoredUnderTheConfirmedDateAndLeaveAFinding) {
    FDefinitions = {{"610", {"610^0", "1^61010^10^S", "2^61010^10^Blood pressure taken."}}};
    FBlocks["61010"] = {Finding("61010", "VIT", "BP", "BLOOD PRESSURE")};
    TReminder* fall = InProcess("R610^Fall Risk Screen^3261115^^1^1^1", {"10"});
    ASSERT_NE(fall, nullptr);
    fall->ElementByDlgID("10")->Prompt(0)->SetValue("120/80");
    FVitalsAnswer = VisitDate;
    FinishReminderDialog(FWindow);
    const auto calls = CallsOf("QBQQVI2 VITALS VAL & STORE");
    ASSERT_EQ(calls.size(), 1u);
    const std::vector<std::string> list = ListOf(calls[0], 0);
    ASSERT_EQ(list.size(), 4u);
    // Only the start of the date is compared, to the tens of minutes.
    EXPECT_NE(list[0].find("VST^DT^3261115.143"), std::string::npos) << list[0];
    EXPECT_NE(list[1].find("VST^PT^100001"), std::string::npos);
    EXPECT_NE(list[2].find("VST^HL^11"), std::string::npos);
    EXPECT_NE(list[3].find("VIT^BP^^^120/80^"), std::string::npos) << list[3];
    // The confirmed date is handed back to the window as well as sent with the results.
    EXPECT_EQ(FWindow.FVitalsDate, VisitDate);
    EXPECT_TRUE(FBoxes.empty()) << FBoxes.front();
    EXPECT_EQ(FHost.DataStore().QueryValue("SELECT COUNT(*) FROM reminder_finding WHERE dfn = 100001 AND finding = 'BP'"),
              "2");
}

TEST_F(FinishTest, InstrumentResultsAreFiledOrNamedAsNotSaved) {
    FHost.On("QBWVOK MHTESTOK", [](const devserver::Request&) { return devserver::Reply::Text("1"); });
    const Lines dialog = {"605^0", "1^60510^10^S", "2^60510^10^Two-question screen.", "1^60610^20^S",
                          "2^60610^20^Nine-question scale."};
    FDefinitions = {{"605", dialog}};
    FBlocks["60510"] = {"3^60510^^MH^0^MOOD2^MOOD2^MOOD2^^^^^1"};
    FBlocks["60610"] = {"3^60610^^MH^0^MOOD9^MOOD9^MOOD9^^^^^1"};
    TVOKData undated;   // the dialog's own encounter record, when it has one, dates the results
    // Opens the mood reminder with both instruments answered and marked complete. With dated
    // false, the reminder is pointed at a record that has no visit date. The ASSERT lines leave
    // only this lambda, not the test.
    auto open = [&](bool dated) {
        TReminder* mood = InProcess("R605^Mood Screen^3261115^^1^1^1", {"10", "20"});
        EXPECT_NE(mood, nullptr);
        if (!mood) return;
        if (!dated) mood->FVOKDataObj = &undated;
        TRemDlgElement* screen = mood->ElementByDlgID("10");
        TRemDlgElement* scale = mood->ElementByDlgID("20");
        ASSERT_EQ(screen->PromptCount(), 1);
        ASSERT_EQ(scale->PromptCount(), 1);
        screen->Prompt(0)->SetValue("New MH dll^COMPLETE^2");   // the library holds these answers
        scale->Prompt(0)->SetValue("111111111");
        screen->Prompt(0)->FMHTestComplete = 1;
        scale->Prompt(0)->FMHTestComplete = 1;
    };
    open(true);
    FinishReminderDialog(FWindow);
    const auto saved = CallsOf("QBQQKYJW MENTAL HEALTH SAVE");
    ASSERT_EQ(saved.size(), 1u);
    const std::vector<std::string> list = ListOf(saved[0], 0);
    EXPECT_TRUE(Has(list, "\"CODE\"=MOOD9")) << list[1];
    EXPECT_TRUE(Has(list, "\"R1\"=111111111"));
    // The nine answers of 1 add up to the score of 9.
    EXPECT_EQ(FHost.DataStore().QueryValue("SELECT score FROM mh_result WHERE instrument = 'MOOD9'"), "9");
    EXPECT_EQ(FHost.DataStore().QueryValue("SELECT COUNT(*) FROM reminder_finding WHERE dfn = 100001 AND finding = 'MOOD9'"),
              "1");
    // the library's own refusal, then the one message of what was not saved
    ASSERT_EQ(FBoxes.size(), 2u);
    EXPECT_EQ(FBoxes[0], "Error: ZeltInstruments.so not available");
    // MOOD9, which was filed, must not be named here: one instrument failing neither stops the
    // other nor puts it on the list.
    EXPECT_EQ(FBoxes[1], "Reminder Results Not Saved: The note names these results, but they were not saved:\r\n\r\n"
                         "  MOOD2: the instrument library could not file the answers.");

    // results dated 0 (their record has no visit date) are not sent
    FBoxes.clear();
    // The first Finish freed its reminder, so a new one is opened. The save count below stays at 1
    // because the calls of both finishes are counted together.
    open(false);
    FinishReminderDialog(FWindow);
    EXPECT_EQ(CallsOf("QBQQKYJW MENTAL HEALTH SAVE").size(), 1u);
    ASSERT_EQ(FBoxes.size(), 1u);
    EXPECT_EQ(FBoxes[0], "Reminder Results Not Saved: The note names these results, but they were not saved:\r\n\r\n"
                         "  MOOD2: the result has no date.\r\n  MOOD9: the result has no date.");
}

TEST_F(FinishTest, SexualTraumaAnswersAndWomensHealthResultsGoToTheirCalls) {
    FDefinitions = {{"610", {"610^0", "1^61020^20^S", "2^61020^20^Gait exam done.", "1^61060^60^S",
                             "2^61060^60^Mammogram result reviewed."}}};
    // The trauma question hangs on an ordinary exam finding, so one element has to feed two calls:
    // the exam goes to the encounter save and the answer to the MST update.
    FBlocks["61020"] = {Finding("61020", "XAM", "21", "GAIT AND BALANCE"), PromptLine("61020", "MST", "Trauma screen:")};
    FBlocks["61060"] = {"3^61060^^WHR^0^5501^^MAMMOGRAM RESULT", "3^61060^^WH^0^5502^^RESULT NOTIFICATION"};
    TReminder* fall = InProcess("R610^Fall Risk Screen^3261115^^1^1^1", {"20", "60"});
    ASSERT_NE(fall, nullptr);
    fall->FWHReviewIEN = "77";
    TRemDlgElement* exam = fall->ElementByDlgID("20");
    ASSERT_NE(exam->FMSTPrompt, nullptr);
    exam->FMSTPrompt->SetValue("N");
    TRemDlgElement* wh = fall->ElementByDlgID("60");
    wh->FWHResultChk = "N";
    wh->FWHResultNot = "AL";
    wh->FWHPrintDevice = "5^LASER 2";
    FinishReminderDialog(FWindow);
    const auto mst = CallsOf("QBQQKYJW MST UPDATE");
    ASSERT_EQ(mst.size(), 1u);
    const std::vector<std::string> params = Literals(mst[0]);
    ASSERT_EQ(params.size(), 7u);
    EXPECT_EQ(params[0], Ashford);
    EXPECT_EQ(params[2], "N");      // a health factor's answer is the status
    EXPECT_EQ(params[4], "");
    EXPECT_EQ(params[6], "HF");
    ASSERT_EQ(Saves().size(), 1u);
    EXPECT_TRUE(HasPrefix(Saves()[0], "XAM+^21^"));
    EXPECT_FALSE(HasPrefix(Saves()[0], "N;")) << "the trauma answer is not filed with the exam";
    const auto whSaves = CallsOf("QBQQKYJW WOMEN HEALTH SAVE");
    ASSERT_EQ(whSaves.size(), 1u);
    const std::vector<std::string> lines = ListOf(whSaves[0], 0);
    ASSERT_EQ(lines.size(), 2u);
    // The two lines come from different findings of one element: 5501 carries the result N from
    // FWHResultChk. The line for 5502 carries AL from FWHResultNot, 5 as the first piece of the
    // printer "5^LASER 2", and the review number 77 at its end.
    EXPECT_EQ(lines[0], "1=WHIEN:5501^DFN:100001^WHRES:N^Visit:" + Encounter->VisitStr());
    EXPECT_EQ(lines[1], "2=WHPur:5502^AL^5^DFN:100001^77");
    EXPECT_EQ(FHost.DataStore().QueryValue("SELECT COUNT(*) FROM wh_filed WHERE dfn = 100001"), "2");
    EXPECT_EQ(FHost.DataStore().QueryValue("SELECT COUNT(*) FROM mst_status WHERE dfn = 100001"), "1");
}

TEST_F(FinishTest, AGeriatricCareQuestionIsAskedOncePerReminderAndItsTextKeptOnTheFactors) {
    FDefinitions = {{"610", {"610^0", "1^61070^70^S", "2^61070^70^Help needed at home.", "1^61071^71^S",
                             "2^61071^71^Lives alone."}}};
    FBlocks["61070"] = {Finding("61070", "HF", "830", "HOME CARE NEEDS")};
    FBlocks["61071"] = {Finding("61071", "HF", "831", "LIVES ALONE")};
    // Two health factors are checked in the same reminder, so a question asked per finding would
    // show up as two GEC DIALOG calls.
    InProcess("R610^Fall Risk Screen^3261115^^1^1^1", {"70", "71"});
    // Yes to the question is what reaches the host as 1 in the second parameter.
    FBoxAnswer = ui::IDYES;
    FinishReminderDialog(FWindow);
    EXPECT_EQ(CallsOf("QBQQKYJW GEC DIALOG").size(), 1u);
    EXPECT_EQ(Literals(CallsOf("QBQQKYJW GEC DIALOG").at(0)).at(0), "R610");
    EXPECT_TRUE(Has(FBoxes, "Geriatric Extended Care: Help at home was recorded.\r\nIs the geriatric care referral finished?"));
    ASSERT_EQ(CallsOf("QBQQKYJW GEC FINISHED?").size(), 1u);
    EXPECT_EQ(Literals(CallsOf("QBQQKYJW GEC FINISHED?").at(0)).at(1), "1");
    ASSERT_EQ(FRecord->FHealthFactors.size(), 2u);
    for (const auto& factor : FRecord->FHealthFactors) EXPECT_EQ(factor->FGecRem, "GEC REFERRAL") << factor->Code;
}

TEST_F(FinishTest, ATemplatesDialogWritesAtTheCaretWithoutHeadingOrProcessedList) {
    Define({"900^0", Element("43", "1"), "2^43^1^Template text."});
    // The dialog lives on the stack and is not put among the reminders in process, so Finish has
    // to reach it through the window's Reminder().
    TReminderDialog dialog("900^Fall Template");
    dialog.Element(0)->SetChecked(true);
    FWindow.FTemplate = true;
    FWindow.FReminder = &dialog;
    FWindow.FWipe[&dialog] = {"900"};
    FEditor->SetText("ab\r\ncd");
    // Offset 4 is the start of "cd": two letters and a two-character line break come before it.
    // The text goes in right there, with no blank line in front.
    FEditor->SetSelStart(4);
    FinishReminderDialog(FWindow);
    EXPECT_EQ(FEditor->Text(), "ab\r\nTemplate text.\r\ncd");
    EXPECT_TRUE(CallsOf("QBQQKYJW PROGRESS NOTE HEADER").empty());
    EXPECT_TRUE(Processed().empty());
    EXPECT_EQ(FWindow.Closes, 1);
    EXPECT_EQ(ReminderDialogInfo, nullptr) << "a dialog that asks to be read again is dropped from the cache";
}

TEST_F(FinishTest, AFinishedReminderIsNoLongerDueWhenEvaluatedAgain) {
    FDefinitions = {{"601", FluDialog}};
    FBlocks["60110"] = {Finding("60110", "IMM", "15", "INFLUENZA")};
    // The sixth piece is 1 while the reminder is due and 0 once it is not. Checking it before
    // Finish shows that the later 0 comes from the vaccine being filed.
    EXPECT_EQ(Piece(EvaluateReminder("601"), '^', 6), "1");
    InProcess(Flu, {"10"});
    FinishReminderDialog(FWindow);
    ASSERT_EQ(Processed(), (std::vector<std::string>{Flu.substr(1)}));
    EXPECT_EQ(Piece(EvaluateReminder("601"), '^', 6), "0");
    // one finding, dated at the visit the vaccine was given in
    EXPECT_EQ(FHost.DataStore().QueryValue("SELECT COUNT(*) FROM reminder_finding WHERE dfn = 100001 AND finding = 'FLU'"),
              "1");
}

}  // namespace
}  // namespace zelt::test
