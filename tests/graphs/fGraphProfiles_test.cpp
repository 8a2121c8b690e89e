// The views dialog through the modal and message handlers: both modes, the sources and their
// item lists, adding and removing, saving, renaming and deleting with their questions, the
// stored view's lines and the definitions report.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "GraphsFixture.h"
#include "controls/QBCtrls.h"
#include "foundation/QZUtils.h"
#include "graphs/fGraphData.h"
#include "graphs/fGraphOthers.h"
#include "graphs/fGraphProfiles.h"
#include "graphs/uGraphs.h"
#include "platform/ui/StdCtrls.h"
#include "reports/uRptBox.h"

namespace zelt::test {
namespace {

// Runs the views dialogs through their real entry functions while a modal handler plays the user.
// The handler receives each form as it opens, sets selections, calls the click methods and returns
// a modal result. Tests then compare the form's lists, the message boxes in FBoxes, the calls the
// host recorded and the views in its data store. Names and box answers are queued in FNames and
// FBoxAnswers before the click that needs them. Opening from the Options only defines views, while
// opening from the graph also hands items back through the arguments.
std::vector<std::string> Rows(const rtl::TStrings* List) {
    std::vector<std::string> rows;
    for (int i = 0; i < List->Count(); ++i) rows.push_back(List->Strings(i));
    return rows;
}

// Finds a row by its kind, compared exactly, and its name, compared without case, since one name
// can occur under several kinds. Gives -1 when there is none.
int SourceRow(const TfrmGraphProfiles& Form, const std::string& Kind, const std::string& Name) {
    for (int i = 0; i < Form.lstSources->Items()->Count(); ++i) {
        const std::string row = Form.lstSources->Items()->Strings(i);
        if (Piece(row, '^', 1) == Kind && rtl::UpperCase(Piece(row, '^', 2)) == rtl::UpperCase(Name)) return i;
    }
    return -1;
}

// Picks a source as a user would: the row is selected, then SourceClick fills the item list for
// it. If the row is missing, the assertion leaves this function but not the calling test, which
// goes on with the old selection.
void Choose(TfrmGraphProfiles& Form, const std::string& Kind, const std::string& Name) {
    const int row = SourceRow(Form, Kind, Name);
    ASSERT_GE(row, 0) << Kind << " " << Name;
    Form.lstSources->SetItemIndex(row);
    Form.SourceClick();
}

// CaptureReport is a free function with no fixture of its own, so it reaches the running test's
// members through these two pointers. They are null between tests, and it then stores nothing.
std::vector<std::string>* ReportLines = nullptr;
std::string* ReportTitle = nullptr;
void CaptureReport(const rtl::TStrings* Text, const std::string& Title, bool) {
    if (ReportLines) *ReportLines = Rows(Text);
    if (ReportTitle) *ReportTitle = Title;
}

// Loads the graph data first, as the dialogs work on its global lists, and diverts the report
// window into FReport. The constructor ends by forgetting its own calls, so a test counts just
// what it causes itself.
class GraphProfiles : public GraphsTest {
protected:
    explicit GraphProfiles(const std::string& Codes = PhysicianCodes, bool WithGraphs = true)
        : GraphsTest(Codes, WithGraphs), FData(std::make_unique<TfrmGraphData>(nullptr)) {
        FData->GraphDataOnUser();
        ReportLines = &FReport;
        ReportTitle = &FReportTitle;
        SetReportBoxForm(CaptureReport);
        ForgetCalls();
    }
    // The report hook and the pointers go before the members they point to, because a destructor's
    // body runs ahead of the destruction of its members.
    ~GraphProfiles() override {
        SetReportBoxForm(nullptr);
        ReportLines = nullptr;
        ReportTitle = nullptr;
    }
    // Opens the dialog from the Options dialog; the view names asked for come from FNames in turn.
    void FromOptions(const std::function<void(TfrmGraphProfiles&)>& Act) {
        // One handler serves two levels. The views dialog opens first and runs Act; when Act
        // clicks Save or Rename, the name prompt opens and enters this same handler again while
        // the outer call is still waiting.
        ui::TModalHandlerScope modal([&](ui::TCustomForm& form) {
            if (auto* prompt = dynamic_cast<TfrmGraphViewName*>(&form)) {
                // The prompt is noted before its text is replaced, so the brackets show the name
                // the dialog proposed and not the one the test enters.
                FPrompts.push_back(form.Caption() + ": " + prompt->lblPrompt->Caption() + " [" + prompt->txtName->Text() + "]");
                // With no name left in the queue the prompt is cancelled, so a test that expects
                // no prompt needs no setup.
                if (FNames.empty()) return ui::mrCancel;
                prompt->txtName->SetText(FNames.front());
                FNames.pop_front();
                return ui::mrOk;
            }
            auto* views = dynamic_cast<TfrmGraphProfiles*>(&form);
            EXPECT_NE(views, nullptr) << form.Caption();
            if (views) Act(*views);
            return ui::mrOk;
        });
        // Starting from -1 shows that the entry function sets the action itself.
        int action = -1;
        DialogOptionsGraphProfiles(action);
        EXPECT_EQ(action, 0);
    }
    // Reads the names straight from the host's data store, past the dialog's own lists. They are
    // stored in capitals, and public views have owner 0.
    std::vector<std::string> ViewNames(int Kind, std::int64_t Owner) {
        std::vector<std::string> names;
        for (const auto& row : FHost.DataStore().Query("SELECT name FROM graph_view WHERE kind = ?1 AND owner = ?2 ORDER BY name",
                                                       {std::int64_t{Kind}, Owner}))
            names.push_back(row.size() ? row[0].value_or("") : "");
        return names;
    }
    std::unique_ptr<TfrmGraphData> FData;
    std::deque<std::string> FNames;
    std::vector<std::string> FPrompts, FReport;
    std::string FReportTitle;
};

TEST_F(GraphProfiles, FromTheOptionsItOnlyDefinesViews) {
    FromOptions([&](TfrmGraphProfiles& form) {
        EXPECT_EQ(form.Caption(), "Define Views");
        EXPECT_FALSE(form.pnlApply->Visible());
        EXPECT_EQ(form.btnClose->Caption(), "Close");
        const std::vector<std::string> rows = Rows(form.lstSources->Items());
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows.front(), "^____[Types]___________________^0");
        // Gives a row's position, or the number of rows when it is missing. A missing heading on
        // the left side of a comparison therefore fails it.
        const auto at = [&](const std::string& row) { return std::find(rows.begin(), rows.end(), row) - rows.begin(); };
        EXPECT_LT(at("^____[Types]___________________^0"), at("^____[Temporary Views]_________^0"));
        EXPECT_LT(at("^____[Temporary Views]_________^0"), at("^____[Personal Views]__________^0"));
        EXPECT_LT(at("^____[Personal Views]__________^0"), at("^____[Public Views]____________^0"));
        EXPECT_LT(at("^____[Public Views]____________^0"), at("^____[Lab Groups]______________^0"));
        // the physician's personal views sorted, the site's public ones, her lab groups
        EXPECT_LT(SourceRow(form, "-1", "Kidney Problems"), SourceRow(form, "-1", "My Diabetes"));
        EXPECT_GE(SourceRow(form, "-1", "Renal Function"), 0);
        EXPECT_GE(SourceRow(form, "-2", "Renal Function"), 0);
        EXPECT_LT(SourceRow(form, "-3", "ANAEMIA"), SourceRow(form, "-3", "RENAL"));
        EXPECT_FALSE(form.btnSave->Enabled());
        EXPECT_FALSE(form.btnRename->Enabled());
        form.btnClose->Click();
    });
    EXPECT_EQ(GtslViews->Count(), 0) << "no temporary view from the Options dialog";
    EXPECT_TRUE(FBoxes.empty());
}

TEST_F(GraphProfiles, ATypeListsItsItemsAndTheWholeTypeFirst) {
    FromOptions([&](TfrmGraphProfiles& form) {
        Choose(form, "120.5", "Vitals");
        const std::vector<std::string> rows = Rows(form.cboAllItems->Items());
        ASSERT_GE(rows.size(), 3u);
        // The whole type has 0 in front and its type number second, while an ordinary row is
        // type^item^name. The separator has both leading pieces empty, which is how it can be told
        // from an item.
        EXPECT_EQ(rows[0], "0^120.5^ Vitals <any>");
        EXPECT_EQ(rows[1], "^^" + std::string(76, '_'));
        EXPECT_EQ(Piece(rows[2], '^', 1), "120.5");
        EXPECT_FALSE(CallsOf("QBWGRPC LOOKUP").empty());
        EXPECT_TRUE(form.btnAddAll->Enabled());
        // Adding everything needs just a source, but adding one item needs a selected row, and
        // none is selected yet.
        EXPECT_FALSE(form.btnAdd->Enabled());
        EXPECT_EQ(rows[2], "120.5^Bp^Blood Pressure") << "item lines show their names";
    });
}

// Walks one dialog through a chain of additions, each step starting from the list the last one
// left: separator, single item, whole type, a view that is already covered, a lab group, then
// removal.
TEST_F(GraphProfiles, AddingFromTheListsFollowsTheRowKinds) {
    FromOptions([&](TfrmGraphProfiles& form) {
        Choose(form, "120.5", "Vitals");
        // the separator adds nothing and keeps the list and its selection
        const int count = form.cboAllItems->Items()->Count();
        form.cboAllItems->SetItemIndex(1);
        form.AddSelected(false);
        EXPECT_EQ(form.FDisplayed.Count(), 0);
        EXPECT_EQ(form.cboAllItems->Items()->Count(), count);
        EXPECT_EQ(form.cboAllItems->ItemIndex(), 1);
        // a single item keeps the list, only its selection goes
        form.cboAllItems->SetItemIndex(2);
        const std::string item = form.cboAllItems->Items()->Strings(2);
        form.AddSelected(false);
        // The item goes over in capitals: the list shows "120.5^Bp^..." and the displayed line
        // holds "120.5^BP^...".
        EXPECT_EQ(Rows(&form.FDisplayed), (std::vector<std::string>{"120.5^BP^" + Piece(item, '^', 3)}));
        EXPECT_EQ(form.cboAllItems->Items()->Count(), count);
        EXPECT_EQ(form.cboAllItems->ItemIndex(), -1);
        EXPECT_TRUE(form.btnSave->Enabled());
        EXPECT_TRUE(form.btnSavePublic->Enabled()) << "the physician is a public editor";
        // ">>" on a type: the whole type takes the item's place and the item list empties
        form.AddSelected(true);
        // Listing both would show blood pressure twice, so the item is dropped once its whole type
        // is there. One line remains, not two.
        EXPECT_EQ(Rows(&form.FDisplayed), (std::vector<std::string>{"0^120.5^ Vitals <any>"}));
        EXPECT_EQ(form.cboAllItems->Items()->Count(), 0);
        EXPECT_FALSE(form.btnAdd->Enabled());
        EXPECT_FALSE(form.btnAddAll->Enabled());
        EXPECT_EQ(form.lstSources->ItemIndex(), -1);
        // ">>" on a view adds its components not already covered
        Choose(form, "-2", "Vital Signs");
        ASSERT_GE(form.cboAllItems->Items()->Count(), 3);
        EXPECT_EQ(form.cboAllItems->Items()->Strings(0), "0^-2^ Vital Signs");
        form.AddSelected(true);
        // Vital Signs holds nothing outside type 120.5, so with the whole type already listed it
        // adds no line.
        EXPECT_EQ(Rows(&form.FDisplayed), (std::vector<std::string>{"0^120.5^ Vitals <any>"}));
        Choose(form, "-3", "RENAL");
        form.AddSelected(true);
        EXPECT_EQ(form.FDisplayed.Count(), 4) << "the lab group's three tests join the vitals";
        EXPECT_EQ(Piece(form.FDisplayed.Strings(0), '^', 1), "0");
        for (int i = 1; i < form.FDisplayed.Count(); ++i) EXPECT_EQ(Piece(form.FDisplayed.Strings(i), '^', 1), "63");
        // removing and clearing
        form.lstItemsDisplayed->SetItemIndex(0);
        // The selection was set from code, so the buttons are brought up to date by hand before
        // they are checked.
        form.UpdateButtons();
        EXPECT_TRUE(form.btnRemoveOne->Enabled());
        form.RemoveOne();
        EXPECT_EQ(form.FDisplayed.Count(), 3);
        form.RemoveAll();
        EXPECT_EQ(form.FDisplayed.Count(), 0);
        EXPECT_FALSE(form.btnSave->Enabled());
        EXPECT_FALSE(form.btnRemoveAll->Enabled());
    });
}

TEST_F(GraphProfiles, PatientItemsAreReadOncePerDialog) {
    SelectPatient("100001");
    FData->ClearPtData();
    // This line has to come after ClearPtData, which empties GtslItems.
    GtslItems->Add("63^4^^Glucose (serum)");  // the graph window has loaded her items
    ForgetCalls();
    FromOptions([&](TfrmGraphProfiles& form) {
        EXPECT_TRUE(form.radSourcePat->Enabled());
        form.radSourcePat->SetChecked(true);
        Choose(form, "63", "Lab Tests");
        // With the patient as source the items appear in lstItemsSelection and no longer in
        // cboAllItems, which the tests above read.
        const std::vector<std::string> rows = Rows(form.lstItemsSelection->Items());
        ASSERT_GE(rows.size(), 2u);
        EXPECT_EQ(rows[0], "0^63^ Lab Tests <any>");
        // Rows 0 and 1 are the whole type and the separator, so items begin at 2. The order check
        // below begins at 3 because it looks back one row.
        for (size_t i = 2; i < rows.size(); ++i) EXPECT_EQ(Piece(rows[i], '^', 1), "63") << rows[i];
        for (size_t i = 3; i < rows.size(); ++i)
            EXPECT_LE(rtl::UpperCase(Piece(rows[i - 1], '^', 3)), rtl::UpperCase(Piece(rows[i], '^', 3)));
        Choose(form, "50.605", "Drug Class");
        for (int i = 2; i < form.lstItemsSelection->Items()->Count(); ++i)
            EXPECT_EQ(Piece(form.lstItemsSelection->Items()->Strings(i), '^', 1), "50.605");
        Choose(form, "120.5", "Vitals");
        // Three types were chosen, yet each call was made once: the first choice reads the
        // patient's items and the later ones reuse them.
        EXPECT_EQ(CallsOf("QBWGRPC ALLITEMS").size(), 1u);
        EXPECT_EQ(CallsOf("QBWGRPC ITEMS").size(), 1u);
    });
}

TEST_F(GraphProfiles, ViewNamesAreChecked) {
    struct Case {
        std::string name;
        bool saved;
    };
    // Covers both edges of the 3 to 30 range: 2 and 31 characters are refused, 3 and 30 are saved.
    // "~" and "|" are refused at any length because they separate the parts of a stored view. An
    // empty name is neither saved nor complained about.
    const Case cases[] = {{"ab", false}, {std::string(31, 'x'), false}, {"ab~c", false}, {"a|bc", false},
                          {"", false},   {"abc", true},                 {std::string(30, 'y'), true}};
    for (const Case& c : cases) {
        // The fixture lives through the whole loop, so boxes and calls are cleared for each name.
        // FPrompts is not, which is why its front entry below is the prompt of the first pass.
        FBoxes.clear();
        ForgetCalls();
        FNames = {c.name};
        FromOptions([&](TfrmGraphProfiles& form) {
            Choose(form, "120.5", "Vitals");
            form.AddSelected(true);
            form.btnSave->Click();
        });
        EXPECT_EQ(CallsOf("QBWGRPC SETVIEWS").size(), c.saved ? 1u : 0u) << c.name;
        const bool refused = !c.saved && !c.name.empty();
        EXPECT_EQ(FBoxes, refused ? std::vector<std::string>{"Save your Personal View: Not accepted - names of views must "
                                                             "be 3-30 characters."}
                                  : std::vector<std::string>{})
            << c.name;
    }
    EXPECT_EQ(FPrompts.front(), "Save your Personal View: Save your Personal View by entering a name for it.\r\n"
                                "If you are editing a View, enter the View's name to overwrite it. []");
}

TEST_F(GraphProfiles, ALongViewIsStoredInLinesOfNineAndTen) {
    FNames = {"Many Items"};
    FromOptions([&](TfrmGraphProfiles& form) {
        // AddToList fills the displayed items directly, without choosing sources, giving tests 101
        // to 125. UpdateButtons must follow, as Save is disabled while nothing is displayed.
        for (int i = 1; i <= 25; ++i) AddToList("63^" + std::to_string(100 + i) + "^Test " + std::to_string(i), &form.FDisplayed);
        form.UpdateButtons();
        form.btnSave->Click();
        EXPECT_EQ(form.FSavedName, "Many Items");
        EXPECT_EQ(form.lstSources->ItemIndex(), SourceRow(form, "-1", "Many Items")) << "the saved view is selected";
    });
    const auto calls = CallsOf("QBWGRPC SETVIEWS");
    ASSERT_EQ(calls.size(), 1u);
    ASSERT_EQ(calls[0].Params.size(), 3u);
    EXPECT_EQ(calls[0].Params[0].Value, "Many Items");
    EXPECT_EQ(calls[0].Params[1].Value, "0");
    std::vector<int> components;
    // Each component ends with "|", so counting that character counts the components in a line.
    // For 25 items the lines hold 9, 10 and 6.
    for (const auto& entry : calls[0].Params[2].List)
        components.push_back(static_cast<int>(std::count(entry.second.begin(), entry.second.end(), '|')));
    EXPECT_EQ(components, (std::vector<int>{9, 10, 6}));
    // The new name is stored in capitals, though FSavedName and the dialog keep it as typed.
    EXPECT_EQ(ViewNames(-1, 1201), (std::vector<std::string>{"KIDNEY PROBLEMS", "MANY ITEMS", "MY DIABETES", "MY VITALS",
                                                             "RENAL FUNCTION"}));
}

TEST_F(GraphProfiles, SavingOverAViewAsksFirst) {
    // The refusal runs first, because after a Yes the view would already be changed for the second
    // pass.
    for (ui::TModalResult answer : {ui::mrNo, ui::mrYes}) {
        FBoxes.clear();
        FBoxAnswers = {answer};
        ForgetCalls();
        FromOptions([&](TfrmGraphProfiles& form) {
            Choose(form, "-1", "My Vitals");
            form.cboAllItems->SetItemIndex(2);
            form.AddSelected(false);
            // Typed in small letters on purpose: the dialog must recognise it as the existing My
            // Vitals and ask before overwriting. The question repeats the name as typed.
            FNames = {"my vitals"};
            form.btnSave->Click();
            // "[My Vitals]" is eleven characters, nine for the name and two for the brackets, so
            // this compares just the end of the recorded prompt.
            EXPECT_EQ(FPrompts.back().substr(FPrompts.back().size() - 11), "[My Vitals]") << "the view's name is proposed";
        });
        EXPECT_EQ(FBoxes, (std::vector<std::string>{"Confirmation: Your Personal View, my vitals, will be overwritten.\r\nIs "
                                                    "this OK?"}));
        EXPECT_EQ(CallsOf("QBWGRPC SETVIEWS").size(), answer == ui::mrYes ? 1u : 0u);
    }
}

TEST_F(GraphProfiles, RenameSavesUnderTheNewNameBeforeDeletingTheOld) {
    FNames = {"Sugar Watch"};
    FromOptions([&](TfrmGraphProfiles& form) {
        Choose(form, "-1", "My Diabetes");
        EXPECT_TRUE(form.btnRename->Enabled());
        form.btnRename->Click();
        EXPECT_GE(SourceRow(form, "-1", "Sugar Watch"), 0);
        // SourceRow gives -1 here: the old name has gone from the open dialog as well, without it
        // being opened again.
        EXPECT_LT(SourceRow(form, "-1", "My Diabetes"), 0);
    });
    EXPECT_EQ(FBoxes, (std::vector<std::string>{"Confirmation: Your Personal View, My Diabetes, will be changed to Sugar "
                                                "Watch.\r\nIs this OK?"}));
    const std::vector<std::string> names = CallNames();
    const auto set = std::find(names.begin(), names.end(), "QBWGRPC SETVIEWS");
    const auto del = std::find(names.begin(), names.end(), "QBWGRPC DELVIEWS");
    ASSERT_NE(set, names.end());
    ASSERT_NE(del, names.end());
    // A rename is a save followed by a delete. In this order a save that fails leaves the old view
    // in place; the other way round the user could lose it.
    EXPECT_LT(set - names.begin(), del - names.begin());
    EXPECT_EQ(CallsOf("QBWGRPC DELVIEWS")[0].Params[0].Value, "MY DIABETES");
    // Reads the components from the data store, to show that the view moved with its contents and
    // not just its name: one lab test and one drug class.
    EXPECT_EQ(FHost.DataStore()
                  .QueryValue("SELECT group_concat(i.type_id || '~' || i.item_id, '|') FROM graph_view_item i JOIN graph_view "
                              "v ON v.id = i.view_id WHERE v.name = 'SUGAR WATCH' AND v.owner = 1201")
                  .value_or(""),
              "63~4|50.605~301");
}

// When the new name is already taken, the question is about overwriting that view and replaces the
// usual one about renaming. Answering No must send neither the save nor the delete.
TEST_F(GraphProfiles, RenameOntoAnExistingViewAsksToOverwrite) {
    FNames = {"my vitals"};
    FBoxAnswers = {ui::mrNo};
    FromOptions([&](TfrmGraphProfiles& form) {
        Choose(form, "-1", "Kidney Problems");
        form.btnRename->Click();
    });
    EXPECT_EQ(FBoxes, (std::vector<std::string>{"Confirmation: Your Personal View, my vitals, will be overwritten.\r\nIs "
                                                "this OK?"}));
    EXPECT_TRUE(CallsOf("QBWGRPC SETVIEWS").empty());
    EXPECT_TRUE(CallsOf("QBWGRPC DELVIEWS").empty());
}

TEST_F(GraphProfiles, ARefusedSaveKeepsTheViewUnderItsOldName) {
    // The host now answers "0", a refusal, and stores nothing. This has to be set before the
    // dialog opens, so that the rename's save meets it.
    FHost.On("QBWGRPC SETVIEWS", [](const devserver::Request&) { return devserver::Reply::Text("0"); });
    FNames = {"Sugar Watch"};
    FromOptions([&](TfrmGraphProfiles& form) {
        Choose(form, "-1", "My Diabetes");
        form.btnRename->Click();
    });
    EXPECT_TRUE(CallsOf("QBWGRPC DELVIEWS").empty());
    EXPECT_EQ(FBoxes.back(), "Rename: The view could not be saved as Sugar Watch; My Diabetes is kept.");
    // The store still holds the four names it began with, so the refused rename left no half-done
    // change.
    EXPECT_EQ(ViewNames(-1, 1201),
              (std::vector<std::string>{"KIDNEY PROBLEMS", "MY DIABETES", "MY VITALS", "RENAL FUNCTION"}));
}

TEST_F(GraphProfiles, RenameAndDeleteNeedAViewOfTheUser) {
    FromOptions([&](TfrmGraphProfiles& form) {
        // The methods are called directly because the buttons are disabled without a suitable
        // view. They have to check the selection themselves, here with no source chosen at all.
        form.RenameView();
        form.DeleteView();
        Choose(form, "-3", "RENAL");
        EXPECT_FALSE(form.btnRename->Enabled());
        // A lab group is a source with components, but it cannot be renamed from here, so it gets
        // the same message as no selection. No name is asked for in either case.
        form.RenameView();
    });
    EXPECT_EQ(FBoxes, (std::vector<std::string>{"Information: You must select a valid View to rename.",
                                                "Information: You must select a valid View for deletion.",
                                                "Information: You must select a valid View to rename."}));
    EXPECT_TRUE(FPrompts.empty());
    EXPECT_TRUE(CallsOf("QBWGRPC SETVIEWS").empty());
    EXPECT_TRUE(CallsOf("QBWGRPC DELVIEWS").empty());
}

TEST_F(GraphProfiles, DeleteAsksAndReports) {
    for (ui::TModalResult answer : {ui::mrNo, ui::mrYes}) {
        FBoxes.clear();
        FBoxAnswers = {answer};
        ForgetCalls();
        FromOptions([&](TfrmGraphProfiles& form) {
            Choose(form, "-2", "Vital Signs");
            EXPECT_TRUE(form.btnDelete->Enabled());
            form.btnDelete->Click();
        });
        // A public view adds the warning about other users. The closing message appears after a
        // Yes, so a refusal leaves just the question.
        std::vector<std::string> boxes{"Confirmation: This is Public and may be used by others.\r\nDelete Vital Signs?"};
        if (answer == ui::mrYes) boxes.push_back("Information: The public view, Vital Signs has been deleted.");
        EXPECT_EQ(FBoxes, boxes);
        const auto calls = CallsOf("QBWGRPC DELVIEWS");
        ASSERT_EQ(calls.size(), answer == ui::mrYes ? 1u : 0u);
        if (!calls.empty()) {
            // The second parameter tells public from personal: "1" here, while saving a personal
            // view sends "0".
            EXPECT_EQ(calls[0].Params[1].Value, "1");
        }
    }
    // Vital Signs is gone from the store after the second pass, and the other public view is
    // untouched.
    EXPECT_EQ(ViewNames(-2, 0), (std::vector<std::string>{"RENAL FUNCTION"}));
}

TEST_F(GraphProfiles, TheDefinitionsReportListsEveryView) {
    FromOptions([&](TfrmGraphProfiles& form) { form.btnDefinitions->Click(); });
    EXPECT_EQ(FReportTitle, "Views and Lab Groups");
    ASSERT_GE(FReport.size(), 3u);
    EXPECT_EQ(FReport[0], "Definitions of Views and Lab Groups");
    const auto has = [&](const std::string& line) { return std::find(FReport.begin(), FReport.end(), line) != FReport.end(); };
    EXPECT_TRUE(has("Your Personal Views, Public Views, and Lab Groups"));
    // Gives the line's position, or the size of the report when it is absent. The assertion on
    // myVitals + 1 therefore catches a missing heading before the next line is read.
    const auto at = [&](const std::string& line) { return std::find(FReport.begin(), FReport.end(), line) - FReport.begin(); };
    const long myVitals = at("My Vitals");
    ASSERT_LT(myVitals + 1, static_cast<long>(FReport.size()));
    // A view's components follow its name, indented by three spaces.
    EXPECT_EQ(FReport[static_cast<size_t>(myVitals) + 1].substr(0, 3), "   ");
    // The sections come in the order personal, public, lab groups; one known view from each is
    // enough to show it.
    EXPECT_LT(at("Kidney Problems"), at("Vital Signs"));
    EXPECT_LT(at("Vital Signs"), at("RENAL"));
}

TEST_F(GraphProfiles, OtherViewsOfAnotherPerson) {
    FromOptions([&](TfrmGraphProfiles& form) {
        EXPECT_EQ(form.lblOthers->Caption(), "Other Views:");
        form.cboExternal->SetExactByIEN(1204, "HALVORSEN,ELKE");
        form.PersonChange();
        EXPECT_EQ(form.lblOthers->Caption(), "HALVORSEN,ELKE Views:");
        std::vector<std::string> kinds;
        for (const std::string& row : Rows(form.lstOther->Items())) kinds.push_back(Piece(row, '^', 1) + " " + Piece(row, '^', 2));
        // Another person's list has personal views and lab groups, each under its heading, but no
        // public views, which are not tied to a person.
        EXPECT_EQ(kinds, (std::vector<std::string>{" ____[Personal Views]__________", "-1 Glucose Watch",
                                                   " ____[Lab Groups]______________", "-3 Diabetes"}));
        // Row 0 is a heading, so 1 is the first real view.
        form.lstOther->SetItemIndex(1);
        form.OtherClick();
        const std::vector<std::string> rows = Rows(form.cboAllItems->Items());
        // The whole view, the separator and one test. That single component is also why adding
        // everything below gives one displayed line.
        ASSERT_EQ(rows.size(), 3u);
        EXPECT_EQ(rows[0], "0^-1^ Glucose Watch");
        EXPECT_EQ(Piece(rows[2], '^', 1) + "^" + Piece(rows[2], '^', 2), "63^4");
        EXPECT_FALSE(form.btnRename->Enabled()) << "another person's view is not the user's to rename";
        form.AddSelected(true);
        EXPECT_EQ(form.FDisplayed.Count(), 1);
        form.btnDefinitions->Click();
    });
    const auto has = [&](const std::string& line) { return std::find(FReport.begin(), FReport.end(), line) != FReport.end(); };
    // With a person chosen, the report covers that person's views under its own heading.
    EXPECT_TRUE(has("Views and Lab Groups for HALVORSEN,ELKE"));
    EXPECT_TRUE(has("Glucose Watch"));
}

// The item list of the current selections, a temporary view and a view the patient has no data of.
TEST_F(GraphProfiles, ViewsResolveTheirComponents) {
    SelectPatient("100004");  // BRANDVOLD,TOBIAS has no graph data
    // Clears the patient lists first; the items and the temporary view added below would otherwise
    // be emptied along with them.
    FData->ClearPtData();
    GtslItems->Add("63^4.1^^Glucose (serum) [fasting]");
    GtslItems->Add("120.5^BP^^Blood Pressure");
    GtslViews->Add("<view1>^120.5~BP~|63~9~|^Blood Pressure^Missing Test");
    rtl::TStringList selections;
    // Three components are selected but the patient has items for two. "63~4" is matched by item
    // 4.1 and shown as plain "Glucose", without the text in brackets, and "120.5~PU" has no item
    // and drops out.
    selections.Add("63~4~|120.5~PU~|120.5~BP~|");
    struct Case {
        std::string kind, name;
        bool patientItems;
        std::vector<std::string> rows;  // after the heading and the separator
    };
    // The temporary view keeps "63~9" although the patient has no such item, because its line
    // carries the names after the components, in the same order. With the patient as source, Vital
    // Signs comes out empty, while My Vitals keeps its row for the whole type.
    const std::vector<Case> cases = {
        {"-999", "<current selections>", false, {"63^4^Glucose", "120.5^BP^Blood Pressure"}},
        {"-888", "<view1>", false, {"120.5^BP^Blood Pressure", "63^9^Missing Test"}},
        {"-2", "Vital Signs", true, {}},
        {"-1", "My Vitals", true, {"0^120.5^_Vitals <any>"}},
    };
    ui::TModalHandlerScope modal([&](ui::TCustomForm& form) {
        auto& views = dynamic_cast<TfrmGraphProfiles&>(form);
        for (const Case& c : cases) {
            // The source of items is set before the view is chosen, since ItemsInView depends on
            // both.
            views.radSourcePat->SetChecked(c.patientItems);
            Choose(views, c.kind, c.name);
            std::vector<std::string> rows = Rows(views.ItemsInView());
            EXPECT_GE(rows.size(), 2u) << c.kind;
            // Fewer than two rows would make begin() + 2 run past the end, so the case is given up
            // after its failure is recorded.
            if (rows.size() < 2) continue;
            EXPECT_EQ(rows[1], "^^" + std::string(76, '_'));
            EXPECT_EQ(std::vector<std::string>(rows.begin() + 2, rows.end()), c.rows) << c.kind << " " << c.name;
        }
        return ui::mrOk;
    });
    bool ok = false;
    int counter = 0;
    std::string section, profile, name;
    auto setting = GraphSettingsInit(GetCurrentSetting());
    DialogGraphProfiles(ok, true, *setting, &selections, true, counter, "100004", section, profile, name);
    EXPECT_FALSE(ok) << "closed with nothing to display";
}

TEST_F(GraphProfiles, AMicrobiologyItemFromTheLongListTakesThePatientForm) {
    FromOptions([&](TfrmGraphProfiles& form) {
        // No source is chosen, so the list starts empty and these rows land at 0, 1 and 2 in the
        // usual layout: heading, separator, item.
        form.cboAllItems->Items()->Add("0^63MI^ Lab: Microbiology <any>");
        form.cboAllItems->Items()->Add("^^" + std::string(76, '_'));
        form.cboAllItems->Items()->Add("63MI;B^77^Blood Culture");
        form.cboAllItems->SetItemIndex(2);
        form.AddSelected(false);
        // The subtype moves from the type to the item: "63MI;B^77" becomes "63MI^M;B;77", and the
        // name gains its "Microbiology: " prefix.
        EXPECT_EQ(Rows(&form.FDisplayed), (std::vector<std::string>{"63MI^M;B;77^Microbiology: Blood Culture"}));
        // refused while its whole subtype is listed
        form.FDisplayed.Clear();
        // The line stands for the whole of subtype B, which already covers culture 77. The row
        // must be selected again because the earlier addition cleared the selection.
        AddToList("0^63MI;B^ Bacteriology <any>", &form.FDisplayed);
        form.cboAllItems->SetItemIndex(2);
        form.AddSelected(false);
        EXPECT_EQ(Rows(&form.FDisplayed), (std::vector<std::string>{"0^63MI;B^ Bacteriology <any>"}));
    });
}

TEST_F(GraphProfiles, HelpTurnsOnTheHints) {
    FromOptions([&](TfrmGraphProfiles& form) {
        // Turned off first, so that the check after the click shows a change and not the starting
        // state.
        form.SetShowHint(false);
        form.btnHelp->Click();
        EXPECT_TRUE(form.ShowHint());
    });
    EXPECT_EQ(FBoxes, (std::vector<std::string>{"Define Views: Help is now available.\r\nBy pausing over a list or control, "
                                                "hints will appear."}));
}

TEST_F(GraphProfiles, FromTheGraphTheItemsGoBackAsATemporaryView) {
    SelectPatient("100001");
    FData->ClearPtData();
    auto setting = GraphSettingsInit(GetCurrentSetting());
    rtl::TStringList selections;
    selections.Add("120.5~BP~|");
    ui::TModalHandlerScope modal([&](ui::TCustomForm& form) {
        auto& views = dynamic_cast<TfrmGraphProfiles&>(form);
        EXPECT_EQ(views.Caption(), "Select Items and Define Views");
        EXPECT_TRUE(views.pnlApply->Visible());
        // The "<current selections>" source exists because the graph passed in its selections; it
        // stands for what is drawn now.
        EXPECT_GE(SourceRow(views, "-999", "<current selections>"), 0);
        Choose(views, "120.5", "Vitals");
        views.AddSelected(true);
        EXPECT_EQ(views.btnClose->Caption(), "Close and Display");
        // This choice comes back as the section "both", which tells the caller where to show the
        // items.
        views.radBoth->SetChecked(true);
        views.btnClose->Click();
        return ui::mrOk;
    });
    bool ok = false;
    int counter = 0;
    std::string section, profile, name;
    DialogGraphProfiles(ok, true, *setting, &selections, true, counter, "100001", section, profile, name);
    EXPECT_TRUE(ok);
    EXPECT_EQ(section, "both");
    // The counter goes from 0 to 1 and gives the view its name, "<view1>". It belongs to the
    // caller, so the next temporary view can take the next number.
    EXPECT_EQ(counter, 1);
    // The parts are name, components, then display names. The whole type becomes "0~120.5~|", and
    // its name loses the leading space that it keeps in ItemsForDisplay.
    EXPECT_EQ(profile, "<view1>^0~120.5~|^Vitals <any>");
    // The selections the dialog was opened with are kept as well, under kind -999, ahead of the
    // new view.
    EXPECT_EQ(Rows(GtslViews), (std::vector<std::string>{"-999^<current selections>^120.5~BP~|", profile}));
    EXPECT_EQ(Rows(setting->ItemsForDisplay.get()), (std::vector<std::string>{"0^120.5^ Vitals <any>"}));
}

class UnconfiguredGraphProfiles : public GraphProfiles {
protected:
    UnconfiguredGraphProfiles() : GraphProfiles(PhysicianCodes, false) {}
};

TEST_F(UnconfiguredGraphProfiles, TheOptionsEntrySaysGraphingIsNotConfigured) {
    // The action must not run: no views dialog may open without a public setting, and just the
    // message appears. FromOptions still expects the action to be set to 0.
    FromOptions([&](TfrmGraphProfiles&) { ADD_FAILURE() << "the dialog opened"; });
    EXPECT_EQ(FBoxes, (std::vector<std::string>{"Define Views: ZELT is not configured for graphing."}));
}

}  // namespace
}  // namespace zelt::test

namespace zelt::test {
namespace {

// Takes the second piece of each row, the name, so the tests need not know the group numbers in
// front.
std::vector<std::string> Shown(const TQBListBox* List) {
    std::vector<std::string> rows;
    for (int i = 0; i < List->Items()->Count(); ++i) rows.push_back(Piece(List->Items()->Strings(i), '^', 2));
    return rows;
}

TEST_F(GraphProfiles, AnotherPersonsLabGroupsAndTheirTests) {
    ui::TModalHandlerScope modal([&](ui::TCustomForm& form) {
        auto& others = dynamic_cast<TfrmGraphOthers&>(form);
        EXPECT_EQ(others.Caption(), "Select Other Views and Lab Groups");
        EXPECT_EQ(others.cboUser->ItemIEN(), 1201) << "the signed-on user first";
        // The groups stand in the order the host gives them, not sorted as in the views dialog, so
        // row 0 is Renal.
        EXPECT_EQ(Shown(others.lstGroups), (std::vector<std::string>{"Renal", "Anaemia"}));
        others.lstGroups->SetItemIndex(0);
        others.GroupClick();
        const size_t renal = others.lstTests->Items()->Count();
        EXPECT_EQ(renal, 3u);
        others.GroupClick();
        // A second click on the same group must not list its three tests again.
        EXPECT_EQ(static_cast<size_t>(others.lstTests->Items()->Count()), renal) << "each test once";
        others.lstGroups->SetItemIndex(1);
        others.GroupClick();
        // Groups add up: the second one brings the list from three tests to five and does not
        // replace the first.
        EXPECT_EQ(others.lstTests->Items()->Count(), 5);
        // another person: that person's groups only
        others.cboUser->SetExactByIEN(1204, "HALVORSEN,ELKE");
        others.UserChange();
        EXPECT_EQ(Shown(others.lstGroups), (std::vector<std::string>{"Diabetes"}));
        // The tests gathered from the first person's groups are cleared along with the groups, so
        // the two people's tests cannot mix.
        EXPECT_EQ(others.lstTests->Items()->Count(), 0);
        return ui::mrOk;
    });
    DialogGraphOthers(8);
    EXPECT_FALSE(CallsOf("QBWZWR USERS").empty());
    const auto groups = CallsOf("QBWZWR ATG");
    ASSERT_FALSE(groups.empty());
    // No group was clicked after the change of person, so the last request is still for a group of
    // the signed-on user.
    EXPECT_EQ(groups.back().Params[1].Value, "1201");
}

}  // namespace
}  // namespace zelt::test
