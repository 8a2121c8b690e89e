// The graph settings dialog through the modal and message handlers: both modes, the number
// fields, the option rules, showing and saving defaults, and what goes back to the graph window.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "GraphsFixture.h"
#include "foundation/QZUtils.h"
#include "graphs/fGraphData.h"
#include "graphs/fGraphSettings.h"
#include "graphs/uGraphs.h"
#include "platform/ui/CheckLst.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Spin.h"
#include "platform/ui/StdCtrls.h"
#include "support/ui/UiTestSupport.h"

namespace zelt::test {
namespace {

// Returns the captions of the ticked rows in list order, so the vectors that the tests compare
// with it must follow the order of the dialog's list.
std::vector<std::string> Checked(const ui::TCheckListBox* List) {
    std::vector<std::string> rows;
    for (int i = 0; i < List->Count(); ++i)
        if (List->Checked(i)) rows.push_back(List->Items()->Strings(i));
    return rows;
}

// Finds a row by its caption, so the tests don't depend on row numbers, which shift when a type or
// an option is added.
int Row(const ui::TCheckListBox* List, const std::string& Caption) { return List->Items()->IndexOf(Caption); }

// Both helpers answer the dialog through a modal handler: Act stands in for the user while the
// dialog is up, and what it returns becomes the modal result. Checks on the form belong inside
// Act, because the form is handed over for that call only.
class GraphSettings : public GraphsTest {
protected:
    explicit GraphSettings(const std::string& Codes = PhysicianCodes, bool WithGraphs = true)
        : GraphsTest(Codes, WithGraphs), FData(std::make_unique<TfrmGraphData>(nullptr)) {
        FData->GraphDataOnUser();
        // Drops the server calls made while the graph data was loaded, so that CallsOf counts only
        // what the test itself causes. It has to come after GraphDataOnUser.
        ForgetCalls();
    }
    // Opens the dialog from the Options dialog and runs Act on it.
    void FromOptions(const std::function<ui::TModalResult(TfrmGraphSettings&)>& Act) {
        // If some other form opens, the test fails and that form is cancelled, so Act is not run
        // on a null pointer and the modal call still returns.
        ui::TModalHandlerScope modal([&](ui::TCustomForm& form) {
            auto* settings = dynamic_cast<TfrmGraphSettings*>(&form);
            EXPECT_NE(settings, nullptr) << form.Caption();
            return settings ? Act(*settings) : ui::mrCancel;
        });
        // Starts at -1 so that the 0 expected below proves the call wrote it. That check holds
        // whatever Act returns, and also when graphing is not configured and no dialog opens.
        int action = -1;
        DialogOptionsGraphSettings(10, 10, 8, action);
        EXPECT_EQ(action, 0);
    }
    // Opens the dialog as the graph window does.
    bool FromGraph(TGraphSetting& Setting, std::string& Settings, int& Conv, rtl::TStrings* Sources,
                   const std::function<ui::TModalResult(TfrmGraphSettings&)>& Act) {
        // The cast to a reference throws std::bad_cast if another form opens, where FromOptions
        // records a failure and cancels.
        ui::TModalHandlerScope modal([&](ui::TCustomForm& form) { return Act(dynamic_cast<TfrmGraphSettings&>(form)); });
        bool ok = false;
        // The setting, its text, the function number and the sources go in as start values. They
        // come back changed when the dialog ends through its Close button and stay as they were
        // when it is cancelled; ok tells the two apart.
        DialogGraphSettings(8, ok, Setting, Settings, Conv, Sources);
        return ok;
    }
    std::unique_ptr<TfrmGraphData> FData;
};

TEST_F(GraphSettings, FromTheOptionsOnlyDefaultsAreShown) {
    FromOptions([&](TfrmGraphSettings& form) {
        EXPECT_EQ(form.Caption(), "Graph Settings - Defaults Only");
        EXPECT_TRUE(form.lblApply->Visible());
        EXPECT_FALSE(form.cboFunctions->Enabled());
        EXPECT_EQ(form.cboFunctions->ItemIndex(), 0);
        // the current setting is the personal one: labs and vitals, four graphs of 120
        EXPECT_EQ(Checked(form.lstSources), (std::vector<std::string>{"Lab Tests", "Vitals"}));
        // Seven ticks stand for the seven option letters CEFGJKL, which is also what
        // SavingADefaultAsksFirst sees sent when nothing was changed in the dialog.
        EXPECT_EQ(Checked(form.chklstOptions),
                  (std::vector<std::string>{"Dates", "Hints", "Legend", "Lines", "Values", "Zoom, Horizontal",
                                            "Zoom, Vertical"}));
        // The ticked options above come in alphabetical order, but this one stands last, after the
        // Values and Zoom rows, so its place is checked separately.
        EXPECT_EQ(form.chklstOptions->Items()->Strings(form.chklstOptions->Count() - 1), "Merge Labs");
        EXPECT_EQ(form.txtMaxGraphs->Text(), "4");
        EXPECT_EQ(form.txtMinGraphHeight->Text(), "120");
        EXPECT_EQ(form.txtMaxSelect->Text(), "50");
        EXPECT_EQ(form.lblMaxSelectRef->Caption(), "1 to 1000");
        EXPECT_EQ(form.lblMaxGraphsRef->Caption(), "1 to 20");
        EXPECT_EQ(form.cboDateRangeOutpatient->Items()->Count(), 8) << "no custom range";
        EXPECT_EQ(form.cboDateRangeOutpatient->Text(), "One Year");
        EXPECT_EQ(form.cboDateRangeInpatient->Text(), "One Month");
        EXPECT_TRUE(form.btnPublicSave->Enabled());
        return ui::mrCancel;
    });
    // An assertion rather than an expectation, because the next line indexes the first call.
    ASSERT_EQ(CallsOf("QBWGRPC GETDATES").size(), 1u);
    EXPECT_EQ(CallsOf("QBWGRPC GETDATES")[0].Params.at(0).Value, "QB_GRAPHS");
    EXPECT_TRUE(CallsOf("QBWGRPC SETPREF").empty());
}

TEST_F(GraphSettings, FromTheGraphCloseHandsBackTheSettingAndTheSources) {
    // Closing changes three pieces of this string: the sources grow from 63 to 63;120.5;9000011,
    // the letters from AB to ABH, and the third piece goes from 0 to 1.
    auto setting = GraphSettingsInit("63|AB|0|5|90||100|1000|8|8|");
    rtl::TStringList sources;
    sources.Add("63^Lab Tests^1");
    sources.Add("120.5^Vitals^0");
    std::string text = "unchanged";
    // The function number is the index in cboFunctions: 2 selects the third entry on opening, and
    // choosing index 1 hands back 1.
    int conv = 2;
    const bool ok = FromGraph(*setting, text, conv, &sources, [&](TfrmGraphSettings& form) {
        EXPECT_EQ(form.Caption(), "Graph Settings");
        EXPECT_FALSE(form.lblApply->Visible());
        EXPECT_TRUE(form.cboFunctions->Enabled()) << "a public editor";
        EXPECT_EQ(form.cboFunctions->ItemIndex(), 2);
        form.lstSources->SetChecked(Row(form.lstSources, "Vitals"), true);
        form.lstSources->SetChecked(Row(form.lstSources, "Problems"), true);
        form.chklstOptions->SetChecked(Row(form.chklstOptions, "Sort by Type"), true);
        form.cboFunctions->SetItemIndex(1);
        // Returning the form's own modal result, not a fixed value, shows that the button itself
        // ends the dialog in a way the caller accepts.
        form.btnClose->Click();
        return form.ModalResult();
    });
    ASSERT_TRUE(ok);
    EXPECT_EQ(text, "63;120.5;9000011|ABH|1|5|90||100|1000|8|8|");
    EXPECT_EQ(conv, 1);
    // A and B were there from the start, while SortByType comes from the new tick. That tick adds
    // the letter H and also sets the sort column to 1.
    EXPECT_TRUE(setting->SortByType && setting->View3D && setting->ClearBackground);
    EXPECT_EQ(setting->SortColumn, 1);
    EXPECT_EQ(setting->OptionSettings, "ABH");
    EXPECT_EQ(sources.Strings(0), "63^Lab Tests^1");
    // Vitals was already in the list, so only its last piece flips from 0 to 1. Problems was not,
    // so a whole new entry is appended, with a star as an extra first piece.
    EXPECT_EQ(sources.Strings(1), "120.5^Vitals^1");
    EXPECT_EQ(sources.Strings(sources.Count() - 1), "*^9000011^Problems^1") << "a type not loaded yet";
}

TEST_F(GraphSettings, TheCloseBoxChangesNothingEvenAfterASave) {
    auto setting = GraphSettingsInit("63|A|0|5|90||100|1000|8|8|");
    rtl::TStringList sources;
    sources.Add("63^Lab Tests^1");
    std::string text = "unchanged";
    int conv = 0;
    // Answers the confirmation that the personal save raises; without a yes nothing would be sent.
    FBoxAnswers = {ui::mrYes};
    const bool ok = FromGraph(*setting, text, conv, &sources, [&](TfrmGraphSettings& form) {
        form.chklstOptions->SetChecked(Row(form.chklstOptions, "Values"), true);
        form.btnPersonalSave->Click();
        return ui::mrCancel;
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(text, "unchanged");
    // The save takes its values from the ticks in the form, so the caller's setting stays
    // untouched although the stored default already has the new option.
    EXPECT_FALSE(setting->Values);
    EXPECT_EQ(sources.Count(), 1);
    EXPECT_EQ(CallsOf("QBWGRPC SETPREF").size(), 1u) << "the save took effect at once";
    // The A comes from the setting the dialog was opened with, and the J is the newly ticked
    // Values.
    EXPECT_EQ(Piece(GetPersonalSetting(), '|', 2), "AJ");
}

class NurseGraphSettings : public GraphSettings {
protected:
    NurseGraphSettings() : GraphSettings(NurseCodes) {}
};

TEST_F(NurseGraphSettings, OnlyPublicEditorsGetFunctionsAndThePublicSave) {
    auto setting = GraphSettingsInit("");
    std::string text;
    // Passes 1 although the dialog must show index 0: for a user who may not edit public settings
    // the given function is not selected.
    int conv = 1;
    // No source list is passed here, which the dialog has to accept.
    FromGraph(*setting, text, conv, nullptr, [&](TfrmGraphSettings& form) {
        EXPECT_FALSE(form.cboFunctions->Enabled());
        EXPECT_EQ(form.cboFunctions->ItemIndex(), 0);
        EXPECT_FALSE(form.btnPublicSave->Enabled());
        EXPECT_TRUE(form.btnPersonalSave->Enabled());
        return ui::mrCancel;
    });
}

TEST_F(GraphSettings, NumberFieldsKeepTheirBounds) {
    const struct {
        const char* field;
        const char* typed;
        // When true, the field is also left after typing. The upper bound acts while typing, but a
        // low height such as 5 is raised only on leaving, since the first digit of 150 is itself
        // below 10.
        bool leave;
        const char* want;
        // The exact boxes expected, in order. An empty list means the value was accepted or
        // corrected silently, as when 007 becomes 10 on leaving.
        std::vector<std::string> boxes;
    } cases[] = {
        {"txtMinGraphHeight", "150", false, "150", {}},
        {"txtMinGraphHeight", "5", true, "10", {}},
        {"txtMinGraphHeight", "1500", false, "1000", {"Warning: Number must be < 1000"}},
        {"txtMaxGraphs", "25", false, "20", {"Warning: Number must be < 20"}},
        {"txtMaxGraphs", "0", false, "1", {"Warning: Number must be > 1"}},
        {"txtMaxSelect", "07", true, "7", {}},
        {"txtMinGraphHeight", "007", true, "10", {}},
        {"txtMaxSelect", "0", true, "1", {}},
        {"txtMaxSelect", "2000", false, "1000", {"Warning: Number must be < 1000"}},
        {"txtMaxSelect", "", true, "1", {}},
    };
    // Each case opens a new dialog, so a value or a warning from one field can't carry over to the
    // next. Typing 1500 passes 1, 15 and 150 quietly, and the fourth digit brings the warning and
    // the value 1000.
    for (const auto& c : cases) {
        FBoxes.clear();
        FromOptions([&](TfrmGraphSettings& form) {
            auto* box = dynamic_cast<ui::TEdit*>(form.FindComponent(c.field));
            box->SetText("");
            FBoxes.clear();  // emptying it is no number
            ui::test::TypeText(box, c.typed);
            // Calls the leave handler directly with the box as sender, so no focus change is
            // needed.
            if (c.leave && box->OnExit) box->OnExit(box);
            EXPECT_EQ(box->Text(), c.want) << c.field << " " << c.typed;
            return ui::mrCancel;
        });
        EXPECT_EQ(FBoxes, c.boxes) << c.field << " " << c.typed;
    }
}

TEST_F(GraphSettings, NumberFieldsTakeOnlyDigits) {
    FromOptions([&](TfrmGraphSettings& form) {
        form.txtMaxGraphs->SetText("");
        // Read after the field is emptied, so only the typed keys count: x and the minus sign are
        // refused with one beep each, and 1 and 2 remain.
        const int beeps = FBeeps;
        ui::test::TypeText(form.txtMaxGraphs, "1x-2");
        EXPECT_EQ(form.txtMaxGraphs->Text(), "12");
        EXPECT_EQ(FBeeps, beeps + 2);
        return ui::mrCancel;
    });
}

// Clear Background and Gradient exclude each other. Vertical zoom needs horizontal zoom, so
// ticking vertical ticks both and clearing horizontal clears both, while clearing vertical leaves
// horizontal on. Legend touches no other option.
TEST_F(GraphSettings, OptionsFollowTheirCouplingRules) {
    const struct {
        const char* before;   // the option letters the dialog shows first
        const char* toggled;
        std::vector<std::string> after;
    } cases[] = {
        {"D", "Clear Background", {"Clear Background"}},
        {"B", "Gradient", {"Gradient"}},
        {"", "Zoom, Vertical", {"Zoom, Horizontal", "Zoom, Vertical"}},
        {"KL", "Zoom, Horizontal", {}},
        {"KL", "Zoom, Vertical", {"Zoom, Horizontal"}},
        {"D", "Legend", {"Gradient", "Legend"}},
        {"", "Zoom, Horizontal", {"Zoom, Horizontal"}},
    };
    for (const auto& c : cases) {
        // Storing the letters as the public default and then clicking btnPublic is how a case gets
        // its starting ticks. With D, the dialog starts with Gradient alone.
        SetPublicSetting(std::string("63|") + c.before + "|0|5|90|0|100|1000|8|8|");
        FromOptions([&](TfrmGraphSettings& form) {
            form.btnPublic->Click();
            ui::TCheckListBox* options = form.chklstOptions;
            // The row is made current first, because the space key toggles the current row.
            options->SetItemIndex(Row(options, c.toggled));
            ui::test::PressKey(options, ui::VK_SPACE, 0, " ");
            EXPECT_EQ(Checked(options), c.after) << c.before << " then " << c.toggled;
            return ui::mrCancel;
        });
    }
}

TEST_F(GraphSettings, ShowDefaultsFillsFromThePersonalOrThePublicSetting) {
    FromOptions([&](TfrmGraphSettings& form) {
        form.btnPublic->Click();
        EXPECT_EQ(Checked(form.lstSources), (std::vector<std::string>{"Lab Tests", "Vitals", "Inpatient Meds",
                                                                      "Outpatient Meds"}));
        EXPECT_EQ(form.txtMaxGraphs->Text(), "5");
        EXPECT_EQ(form.txtMinGraphHeight->Text(), "90");
        EXPECT_EQ(form.txtMaxSelect->Text(), "100");
        EXPECT_EQ(form.cboDateRangeOutpatient->Text(), "All Results");
        EXPECT_TRUE(form.chklstOptions->Checked(Row(form.chklstOptions, "Sort by Type")));
        // Going back from public to personal shows that the button replaces the ticks and does not
        // add to them: the two medication types and Sort by Type must be gone again.
        form.btnPersonal->Click();
        EXPECT_EQ(Checked(form.lstSources), (std::vector<std::string>{"Lab Tests", "Vitals"}));
        EXPECT_EQ(form.txtMaxGraphs->Text(), "4");
        EXPECT_EQ(form.cboDateRangeOutpatient->Text(), "One Year");
        EXPECT_FALSE(form.chklstOptions->Checked(Row(form.chklstOptions, "Sort by Type")));
        form.btnClear->Click();
        EXPECT_TRUE(Checked(form.lstSources).empty());
        form.btnAll->Click();
        EXPECT_EQ(static_cast<int>(Checked(form.lstSources).size()), form.lstSources->Count());
        return ui::mrCancel;
    });
}

TEST_F(GraphSettings, SavingADefaultAsksFirst) {
    const struct {
        bool isPublic;
        ui::TModalResult answer;
        const char* question;
        // A public default carries a 0 in the sixth piece where a personal one is empty; otherwise
        // the two strings sent are the same.
        const char* sentSetting;   // nullptr: nothing sent
    } cases[] = {
        {false, ui::mrNo, "Confirmation: This will change your personal default to these settings.\r\n"
                          "Is this what you want to do?", nullptr},
        {true, ui::mrNo, "Confirmation: This will change the PUBLIC default to these settings.\r\n"
                         "Is this what you want to do?", nullptr},
        {false, ui::mrYes, nullptr, "63;120.5|CEFGJKL|0|4|120||50|1000|6|4|"},
        {true, ui::mrYes, nullptr, "63;120.5|CEFGJKL|0|4|120|0|50|1000|6|4|"},
    };
    for (const auto& c : cases) {
        FBoxes.clear();
        FBoxAnswers = {c.answer};
        ForgetCalls();
        FromOptions([&](TfrmGraphSettings& form) {
            (c.isPublic ? form.btnPublicSave : form.btnPersonalSave)->Click();
            return ui::mrCancel;
        });
        const auto sent = CallsOf("QBWGRPC SETPREF");
        if (!c.sentSetting) {
            // Refusing gives two boxes, the question and then the notice that nothing changed. The
            // question's text is compared only in these cases.
            ASSERT_EQ(FBoxes.size(), 2u);
            EXPECT_EQ(FBoxes[0], c.question);
            EXPECT_EQ(FBoxes[1], "Graph Settings: No changes were made.");
            EXPECT_TRUE(sent.empty());
            continue;
        }
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].Params.at(0).Value, c.sentSetting);
        // The second parameter tells the server which default is meant, 1 for public and 0 for
        // personal.
        EXPECT_EQ(sent[0].Params.at(1).Value, c.isPublic ? "1" : "0");
        EXPECT_EQ(c.isPublic ? GetPublicSetting() : GetPersonalSetting(), c.sentSetting);
    }
    // The last case saved the public default, so the row of owner 0 must hold its string. A
    // missing row reads as empty text and fails the comparison.
    EXPECT_EQ(FHost.DataStore().QueryValue("SELECT setting FROM graph_setting WHERE owner = 0").value_or(""),
              "63;120.5|CEFGJKL|0|4|120|0|50|1000|6|4|");
}

class UnconfiguredGraphSettings : public GraphSettings {
protected:
    UnconfiguredGraphSettings() : GraphSettings(PhysicianCodes, false) {}
};

TEST_F(UnconfiguredGraphSettings, TheOptionsEntrySaysGraphingIsNotConfigured) {
    // Act is only a trap here: it runs if the dialog opens, and then fails the test.
    FromOptions([&](TfrmGraphSettings&) {
        ADD_FAILURE() << "the dialog opened";
        return ui::mrCancel;
    });
    EXPECT_EQ(FBoxes, (std::vector<std::string>{"Graph Settings: ZELT is not configured for graphing."}));
}

}  // namespace
}  // namespace zelt::test

namespace zelt::test {
namespace {

TEST_F(GraphSettings, KeysInTheShownDialogCheckSources) {
    auto setting = GraphSettingsInit(GetCurrentSetting());
    auto form = rtl::CreateUnique<TfrmGraphSettings>(nullptr);
    // Fills and shows the form without the modal call, so the test can send keys to the window
    // while it is open.
    form->Fill(*setting, nullptr, GraphDefaultsOnly);
    form->Show();
    form->lstSources->SetFocus();
    // The first Down moves from no row to row 0. That row starts unticked, so one Space ticks it
    // and a second clears it.
    ui::test::PressKeyInWindow(form.get(), ui::VK_DOWN);
    EXPECT_EQ(form->lstSources->ItemIndex(), 0);
    ui::test::PressKeyInWindow(form.get(), ui::VK_SPACE, 0, " ");
    EXPECT_TRUE(form->lstSources->Checked(0));
    ui::test::PressKeyInWindow(form.get(), ui::VK_SPACE, 0, " ");
    EXPECT_FALSE(form->lstSources->Checked(0));
    form->Hide();
}

}  // namespace
}  // namespace zelt::test
