// The three dialogs of the consults tab's result work against the in-process host: the medicine
// result picker (its list from the host, the flag, the details window and OK and Cancel), the
// choice of the note to continue with when completing, in a table of actions and states, and the
// clinical procedure fields with their checks.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "ConsultsFixture.h"
#include "consults/fConsMedRslt.h"
#include "consults/fCsltNote.h"
#include "consults/fNoteCPFields.h"
#include "consults/rConsults.h"
#include "controls/QBCtrls.h"
#include "controls/QBDtTm.h"
#include "foundation/QZUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "reports/fRptBox.h"
#include "session/rCore.h"
#include "session/uCore.h"

using namespace zelt;
using zelt::test::AsLines;
using zelt::test::Lines;

namespace {

// Casts the window handed to the modal handler to the dialog type the test expects. A window of
// another type throws with its caption in the message, so the handler never goes on with a null
// form.
template <typename T>
T& As(ui::TCustomForm& Form) {
    auto* form = dynamic_cast<T*>(&Form);
    if (!form) throw std::runtime_error("unexpected window " + Form.Caption());
    return *form;
}

class ResultDialogs : public zelt::test::ConsultsTest {
protected:
    // The message box handler answers OK to whatever is asked and keeps "caption: text" in FBoxes.
    // A refusal can thus be compared as a single string, and no test waits on a box.
    ResultDialogs()
        : FBoxScope([this](const ui::TMessageBoxRequest& Request) {
              FBoxes.push_back(Request.Caption + ": " + Request.Text);
              return ui::mrOk;
          }) {}
    // Runs the medicine result dialog; Act drives it and must close it.
    bool RunMedResult(int Consult, const std::string& Action, const std::function<void(TfrmConsMedRslt&)>& Act,
                      TMedResultRec& Result) {
        // The record is emptied before each run, so whatever a test finds in it afterwards, apart
        // from Action, was put there by the call and not left by an earlier one.
        Result = TMedResultRec();
        Result.Action = Action;
        FShown = 0;
        ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
            ++FShown;
            auto& form = As<TfrmConsMedRslt>(Form);
            FCaption = form.Caption();
            Act(form);
            // If Act left the dialog without an answer, it is cancelled here. The handler's own
            // mrNone below decides nothing: the result is the one the clicked button set on the
            // form.
            if (form.ModalResult() == ui::mrNone) form.cmdCancel->Click();
            return ui::mrNone;
        });
        return SelectMedicineResult(Consult, "Attach Medicine Result to:  Holter", Result);
    }
    Lines FBoxes;
    std::string FCaption;
    int FShown = 0;
    // Declared after FBoxes, so it is destroyed before it: the handler writes to FBoxes through
    // this and must be gone first.
    ui::TMessageBoxHandlerScope FBoxScope;
};

TEST_F(ResultDialogs, MedicineResultAttachOffersTheHostsResultsAndKeepsTheChoice) {
    TMedResultRec result;
    Lines rows;
    bool alertShown = false;
    const bool ok = RunMedResult(905, "ATTACH", [&](TfrmConsMedRslt& Form) {
        alertShown = Form.ckAlert->Visible();
        for (int i = 0; i < Form.lstMedResults->Items()->Count(); ++i)
            rows.push_back(Form.ResultIDs()[i] + "|" + Form.lstMedResults->Items()->Item(i)->Caption());
        Form.cmdOK->Click();  // nothing chosen yet: refused, the dialog stays
        EXPECT_EQ(Form.ModalResult(), ui::mrNone);
        Form.lstMedResults->SetItemIndex(0);
        Form.cmdOK->Click();
    }, result);
    EXPECT_TRUE(ok);
    EXPECT_EQ(FShown, 1);
    EXPECT_EQ(FCaption, "Attach Medicine Result to:  Holter");
    EXPECT_TRUE(alertShown);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(Piece(rows[0], '|', 1), "7102;WKZQ(691.5,");
    EXPECT_FALSE(Piece(rows[0], '|', 2).empty());
    EXPECT_EQ(FBoxes, Lines{"No Result Selected: Select medicine result or press Cancel."});
    EXPECT_EQ(result.ResultPtr, "7102;WKZQ(691.5,");
    EXPECT_EQ(result.ResponsiblePerson, User->RUR());
    EXPECT_GT(result.DateTimeofAction, 0);
    // RunMedResult put "ATTACH" here before the call, so an empty action shows that the record was
    // filled anew on OK and did not keep what the caller passed in.
    EXPECT_EQ(result.Action, "");
}

TEST_F(ResultDialogs, MedicineResultRemoveHidesTheAlertAndCancelClearsTheChoice) {
    TMedResultRec result;
    // Starts as true, the opposite of what is expected, so the check below fails if the handler
    // never ran. The attach test starts from false for the same reason.
    bool alertShown = true;
    const bool ok = RunMedResult(905, "REMOVE", [&](TfrmConsMedRslt& Form) {
        alertShown = Form.ckAlert->Visible();
        EXPECT_EQ(Form.ResultIDs().Count(), 1);
        // A row is chosen before Cancel, so the empty pointer checked below comes from the
        // cancelling and not from having nothing selected.
        Form.lstMedResults->SetItemIndex(0);
        Form.cmdCancel->Click();
    }, result);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(alertShown);
    EXPECT_EQ(result.ResultPtr, "");
    EXPECT_EQ(result.ResponsiblePerson, 0);
}

TEST_F(ResultDialogs, NothingToAttachAnswersTrueWithoutADialog) {
    // 905 holds its one free result once it is attached
    AttachMedicineResult(905, "7102;WKZQ(691.5,", WQNow(), 1210, "");
    TMedResultRec result;
    const bool ok = RunMedResult(905, "ATTACH", [](TfrmConsMedRslt&) {}, result);
    // True with an empty pointer means there was nothing to attach, while Cancel answers false. A
    // caller has to look at ResultPtr as well as the answer before it attaches anything.
    EXPECT_TRUE(ok);
    EXPECT_EQ(FShown, 0);
    EXPECT_EQ(result.ResultPtr, "");
}

TEST_F(ResultDialogs, MedicineResultFlagAndNotifyText) {
    TfrmConsMedRslt form(nullptr);
    rtl::TStringList lines;
    // Pieces are pointer, name, date, summary and flag. A flag of 1 gives image 0; both 0 and an
    // empty flag give -1, no image, as the three wanted values show.
    lines.Add("7101;WKZQ(691.5,^ECG^01/02/26^Normal sinus^1");
    lines.Add("7102;WKZQ(691.5,^HOLTER^01/03/26^Pauses^0");
    lines.Add("7103;WKZQ(691.5,^ECHO^01/04/26^EF 55%^");
    form.LoadResults(lines);
    ASSERT_EQ(form.lstMedResults->Items()->Count(), 3);
    const int want[] = {0, -1, -1};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(form.lstMedResults->Items()->Item(i)->ImageIndex(), want[i]) << i;
    // Item(1) is the second line: its name is the caption, so the subitems begin with piece 3, the
    // date, followed by piece 4, the summary. The pointer is kept out of the row and is read from
    // ResultIDs.
    EXPECT_EQ(AsLines(*form.lstMedResults->Items()->Item(1)->SubItems()), (Lines{"01/03/26", "Pauses"}));
    // The notification text turns the pointer round: from "7101;WKZQ(691.5," it takes 691.5 from
    // between the bracket and the comma, then 7101 from before the semicolon, and joins them as
    // 691.5;7101 after "MED^".
    EXPECT_EQ(MedResultNotifyText("7101;WKZQ(691.5,"), "MED^691.5;7101");
}

TEST_F(ResultDialogs, OneDetailsWindowAtATimeAndTheDialogTakesItAlong) {
    // The form is made directly and not through SelectMedicineResult, so the test can reach
    // FShowDetails and can decide itself when the dialog is destroyed.
    auto form = rtl::CreateUnique<TfrmConsMedRslt>(nullptr);
    rtl::TStringList lines;
    lines.Assign(&GetRemovableMedResults(905));
    form->LoadResults(lines);
    form->lstMedResults->SetItemIndex(0);
    form->cmdDetailsClick();
    TfrmReportBox* box = form->FShowDetails;
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Caption(), "Detailed Results Display");
    EXPECT_FALSE(form->cmdDetails->Enabled());
    EXPECT_FALSE(form->lstMedResults->Enabled());
    form->cmdDetailsClick();  // as a second click would, were the button not off
    EXPECT_EQ(form->FShowDetails, box);
    box->Close();
    // Pending messages are run before the pointer is checked, so that a destruction left to the
    // message loop after Close has taken place by then.
    ui::Application->ProcessMessages();
    EXPECT_EQ(form->FShowDetails, nullptr);
    EXPECT_TRUE(form->cmdDetails->Enabled());
    EXPECT_TRUE(form->lstMedResults->Enabled());
    // open again, then the dialog goes first
    form->cmdDetailsClick();
    ASSERT_NE(form->FShowDetails, nullptr);
    int destroyed = 0;
    form->FShowDetails->OnDestroy = [&](rtl::TObject*) { ++destroyed; };
    // Both the box's handler and the one the dialog saved now point at the counter. The count
    // therefore rises whether or not the dialog puts the saved handler back before it destroys the
    // box, and 1 means the box went exactly once.
    form->FOldShowDetailsOnDestroy = form->FShowDetails->OnDestroy;
    form.reset();
    EXPECT_EQ(destroyed, 1);
}

// A document line of the consult: IEN, title, date, patient, author, location, status, piece 13.
std::string DocLine(const std::string& Ien, const std::string& Author, const std::string& Status,
                    const std::string& P13 = "") {
    // The status is piece 7, and the six carets after it leave pieces 8 to 12 empty so that P13
    // lands in piece 13. The author piece is a number, ';' and the same name on every line, so the
    // cases tell authors apart by number alone.
    return Ien + "^Consult Note^3261228.1^EVERSHED,CORMAC^" + Author + ";" + "TALLIS,MAREN^3 North^" + Status +
           "^^^^^^" + P13 + "^^^";
}

TEST_F(ResultDialogs, NoteSelectionByActionAndState) {
    const std::string me = std::to_string(User->RUR());
    // Of these four, 4101 alone can be continued by the user: 4102 is completed, 4103 has another
    // author, and the last is a medicine result pointer and not a document number.
    rtl::TStringList mine;
    mine.Add(DocLine("4101", me, "unsigned"));
    mine.Add(DocLine("4102", me, "completed"));
    mine.Add(DocLine("4103", "1299", "unsigned"));
    mine.Add(DocLine("7101;WKZQ(691.5,", me, "unsigned"));
    // One unsigned note of another author, one with author 0 and one of the user's marked '%' in
    // piece 13. Action 6 offers just the user's own, while action 11 with status 1 offers the
    // unassigned 4104 too.
    rtl::TStringList others;
    others.Add(DocLine("4103", "1299", "unsigned"));
    others.Add(DocLine("4104", "0", "unsigned"));
    others.Add(DocLine("4105", me, "unsigned", "%"));
    rtl::TStringList theirs;
    theirs.Add(DocLine("4103", "1299", "unsigned"));
    theirs.Add(DocLine("4104", "0", "unsigned"));
    struct Case {
        const char* Name;
        int Action;
        int CPStatus;
        const rtl::TStringList* Notes;
        Lines Offered;  // shown in the dialog; empty when none is
        int64_t Want;   // the answer with the dialog's first entry taken
    };
    // The entry for a new note comes first, -30 for action 6 and -20 for action 11, then the notes
    // that fit, in list order. With no note to offer, as with theirs, no dialog opens and the
    // new-note value is the answer at once. Status 3 takes the first line whoever wrote it, here
    // 4103. Status 2 and action 5 answer -1, nothing to do.
    const Case cases[] = {
        {"complete, one of mine unfinished", 6, 0, &mine, {"-30", "4101"}, -30},
        {"complete, none of mine", 6, 0, &theirs, {}, -30},
        {"complete, piece 13 not asked", 6, 0, &others, {"-30", "4105"}, -30},
        {"procedure 1, mine and unassigned", 11, 1, &others, {"-20", "4104", "4105"}, -20},
        {"procedure 4, none", 11, 4, &mine, {"-20", "4101"}, -20},
        {"procedure 3 takes the first without asking", 11, 3, &others, {}, 4103},
        {"procedure 2", 11, 2, &mine, {}, -1},
        {"another action", 5, 0, &mine, {}, -1},
    };
    for (const Case& c : cases) {
        Lines offered;
        ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
            auto& form = As<TfrmCsltNote>(Form);
            for (int i = 0; i < form.cboCsltNote->Items()->Count(); ++i)
                offered.push_back(Piece((*form.cboCsltNote->Items())[i], '^', 1));
            form.cboCsltNote->SetItemIndex(0);
            form.cmdOK->Click();
            return ui::mrNone;
        });
        // 0 is the answer of no case, so a call that leaves ien untouched fails the comparison.
        int64_t ien = 0;
        SelectNoteForProcessing(8, c.Action, *c.Notes, c.CPStatus, ien);
        EXPECT_EQ(offered, c.Offered) << c.Name;
        EXPECT_EQ(ien, c.Want) << c.Name;
    }
    // the second entry, and Cancel; OK with nothing chosen stays
    for (const bool cancel : {false, true}) {
        ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
            auto& form = As<TfrmCsltNote>(Form);
            EXPECT_EQ(form.Caption(), "Complete Consult");
            EXPECT_EQ(form.lblAction->Caption(), "Select incomplete note to continue with:");
            form.cmdOK->Click();
            EXPECT_EQ(form.ModalResult(), ui::mrNone);
            // Index 0 is the new note (-30), so index 1 is 4101. It is selected in the Cancel pass
            // too, which shows that Cancel answers -1 whatever is selected.
            form.cboCsltNote->SetItemIndex(1);
            (cancel ? form.cmdCancel : form.cmdOK)->Click();
            return ui::mrNone;
        });
        int64_t ien = 0;
        SelectNoteForProcessing(8, 6, mine, 0, ien);
        EXPECT_EQ(ien, cancel ? -1 : 4101);
    }
    // The table above raises no box, so the list holds just the two refusals, one from each pass
    // of the loop.
    EXPECT_EQ(FBoxes, (Lines{"No Document Selected: Select a document or press Cancel.",
                             "No Document Selected: Select a document or press Cancel."}));
}

TEST_F(ResultDialogs, ClinicalProcedureFieldsChecks) {
    struct Case {
        const char* Name;
        int Flag;
        int Code;          // the summary code chosen, 0 none
        const char* Date;  // typed in the date box
        bool Author;
        const char* Message;  // '' when saved
    };
    // With flag 3 both the code and the date are required; with flag 1 they may be left out, but a
    // date that is entered must be readable and not in the future. Faults add up in one message in
    // the order author, code, date, each starting with its own line break, as the last case shows.
    const Case cases[] = {
        {"flag 3 complete", 3, 2, "T-1", true, ""},
        {"flag 3 without a date", 3, 2, "", true, "\r\nA valid date/time for the procedure must be entered."},
        {"flag 3 without a code", 3, 0, "T-1", true, "\r\nA procedure summary code for this procedure must be entered."},
        {"flag 3 in the future", 3, 1, "T+2", true, "\r\nA procedure date/time in the future is not allowed."},
        {"flag 1 without anything", 1, 0, "", true, ""},
        {"flag 1 badly formed", 1, 0, "not a date", true,
         "\r\nIf entered, the date/time for the procedure must be in a valid format."},
        {"flag 1 in the future", 1, 0, "T+2", true, "\r\nA procedure date/time in the future is not allowed."},
        {"no author", 3, 0, "", false,
         "\r\nThe author of the note must be identified.\r\nA procedure summary code for this procedure must be "
         "entered.\r\nA valid date/time for the procedure must be entered."},
    };
    for (const Case& c : cases) {
        FBoxes.clear();
        bool stayed = false;
        ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
            auto& form = As<TfrmNoteCPFields>(Form);
            // The author is already filled in when the dialog opens, which is why saved cases get
            // the user's number without choosing one. The case without an author has to clear it.
            if (!c.Author) form.cboAuthor->SetItemIndex(-1);
            // Codes count from 1 and list entries from 0: code 2 selects index 1, and code 0 gives
            // -1, nothing selected.
            form.cboProcSummCode->SetItemIndex(c.Code - 1);
            form.calProcDateTime->SetText(c.Date);
            form.cmdOK->Click();
            stayed = form.ModalResult() == ui::mrNone;
            if (stayed) form.cmdCancel->Click();
            return ui::mrNone;
        });
        // 9, 7 and 1.5 are values no case would save, so a write to any of them is noticed. The
        // saved case with flag 1 and no code must turn 9 into 0.
        int code = 9;
        int64_t author = 7;
        double date = 1.5;
        const bool saved = EnterClinProcFields(c.Flag, "", code, author, date);
        const bool wantSaved = std::string(c.Message).empty();
        EXPECT_EQ(saved, wantSaved) << c.Name;
        EXPECT_EQ(stayed, !wantSaved) << c.Name;
        if (wantSaved) {
            EXPECT_EQ(FBoxes, Lines{}) << c.Name;
            EXPECT_EQ(code, c.Code) << c.Name;
            EXPECT_EQ(author, User->RUR()) << c.Name;
            if (*c.Date) {
                EXPECT_GT(date, 0) << c.Name;
            }
        } else {
            // OK brings the first box with the faults, and leaving by Cancel brings the second,
            // the reminder. This is an ASSERT because both elements are read below.
            ASSERT_EQ(FBoxes.size(), 2u) << c.Name;
            EXPECT_EQ(FBoxes[0], std::string("Required Information: ") + c.Message) << c.Name;
            EXPECT_EQ(FBoxes[1],
                      "Required Information: You will be required to enter these fields before the note can be "
                      "saved or signed.\r\nClick the \"Change\" button to enter this information at any time "
                      "while editing.")
                << c.Name;
            // not saved: the caller's values stay
            EXPECT_EQ(code, 9) << c.Name;
            EXPECT_EQ(author, 7) << c.Name;
            EXPECT_EQ(date, 1.5) << c.Name;
        }
    }
}

}  // namespace
