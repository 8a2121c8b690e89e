// The insertion windows against the demo host: the host's field list, deletion and right to edit,
// the titles with boilerplate; inserting field markers, reader codes and objects into an edit and a
// rich edit, the preview, the objects' refresh and "Generate Template".
#include <gtest/gtest.h>

#include "TemplatesFixture.h"
#include "foundation/QBFn.h"
#include "platform/ui/RichEdit.h"
#include "templates/dShared.h"
#include "templates/editor/fTemplateAutoGen.h"
#include "templates/editor/fTemplateFields.h"
#include "templates/editor/fTemplateObjects.h"
#include "templates/fields/fTemplateDialog.h"
#include "templates/fields/uTemplateFields.h"
#include "templates/rTemplates.h"

namespace zelt::test {
namespace {

// Shared ground for the window tests. Tests that only question the host use the sign-on from
// TemplatesTest and leave the window members null; the others call OpenFieldWindow first. The
// destructor body runs before this class's own members go, so FForm and FFields still exist while
// it releases the shared state, whereas members of derived fixtures are already gone.
class InsertionWindows : public TemplatesTest {
protected:
    InsertionWindows() = default;
    explicit InsertionWindows(const std::string& Codes) : TemplatesTest(Codes) {}
    ~InsertionWindows() override {
        FinalizeDialogEntries();
        FinalizeTemplateFields();
        // dmodShared is a global that outlives the fixture, so it is set to null after the delete;
        // otherwise the next test in the process would start with a dangling pointer.
        delete dmodShared;
        dmodShared = nullptr;
    }
    // The index of the first list line whose piece 2 is Name, or -1.
    static int LineOf(TQBComboBox* List, const std::string& Name) {
        // Pieces count from 1, so in "7001^PAIN SCALE^* Number^1^" piece 2 is "PAIN SCALE". The
        // match is exact: an inactive field is found only with its " <Inactive>" mark, and in the
        // object lists piece 2 is the IEN, not the name.
        for (int i = 0; i < List->Items()->Count(); ++i)
            if (Piece(List->Items()->Strings(i), '^', 2) == Name) return i;
        return -1;
    }
    static Lines Pieces(TQBComboBox* List, int Number) {
        Lines result;
        for (int i = 0; i < List->Items()->Count(); ++i) result.push_back(Piece(List->Items()->Strings(i), '^', Number));
        return result;
    }
    // A shown field window over a fresh edit holding "abc def" with "def" selected.
    void OpenFieldWindow() {
        // No target is handed to the window here. A test that inserts must call Setre with FEdit
        // or FRich and set the text and selection itself.
        FForm = rtl::CreateUnique<ui::TForm>(nullptr);
        FForm->SetClientSize(600, 400);
        FEdit = ui::Place<ui::TEdit>(FForm.get(), FForm.get(), "edt", 8, 8, 300, 21);
        FRich = ui::Place<ui::TRichEdit>(FForm.get(), FForm.get(), "re", 8, 40, 300, 200);
        FForm->Show();
        FFields = rtl::CreateUnique<TfrmTemplateFields>(FForm.get());
        FFields->Show();
    }
    // The ASSERT returns from this helper only, not from the calling test. After a miss the test
    // goes on with the earlier selection, so later failures in the same test may merely follow
    // from the first.
    void Choose(TQBComboBox* List, const std::string& Name) {
        const int at = LineOf(List, Name);
        ASSERT_GE(at, 0) << Name;
        List->SetItemIndex(at);
        if (List->OnChange) List->OnChange(List);  // as the user's click does
    }
    // Order matters: members are destroyed in reverse, so FFields goes before FForm, which was
    // passed to it as owner. FEdit and FRich are plain pointers to controls placed on FForm and
    // must not be used once it is gone.
    std::unique_ptr<ui::TForm> FForm;
    ui::TEdit* FEdit = nullptr;
    ui::TRichEdit* FRich = nullptr;
    std::unique_ptr<TfrmTemplateFields> FFields;
};

TEST_F(InsertionWindows, TheHostListsFieldsByNameWithTheInactiveMark) {
    rtl::TStringList page;
    // Assign copies the lines, so page keeps its own list whatever later calls do with the one
    // they return.
    page.Assign(&SubSetOfTemplateFields("", 1));
    ASSERT_GE(page.Count(), 20);
    EXPECT_EQ(page[0], "7014^ANY DATE^D^0^");
    EXPECT_NE(page.IndexOf("7018^OLD PAIN SCORE <Inactive>^N^0^"), -1);
    EXPECT_NE(page.IndexOf("7010^PROCEDURE TIME^D^1^R"), -1);
    // The start text is a position in the name order, not a search. Forward from "PAIN" comes
    // "PAIN GUIDELINE"; backward come "ONSET DATE TIME" and then "OLD PAIN SCORE <Inactive>",
    // which contains PAIN but is listed only because it sorts before it.
    page.Assign(&SubSetOfTemplateFields("PAIN", 1));
    EXPECT_EQ(Piece(page[0], '^', 2), "PAIN GUIDELINE") << "the page after the start";
    page.Assign(&SubSetOfTemplateFields("PAIN", -1));
    EXPECT_EQ(Piece(page[0], '^', 2), "ONSET DATE TIME") << "backwards, nearest first";
    EXPECT_EQ(Piece(page[1], '^', 2), "OLD PAIN SCORE <Inactive>");
}

TEST_F(InsertionWindows, TheHostGivesTheTitlesWithBoilerplateAndTheirText) {
    rtl::TStringList page;
    page.Assign(&SubSetOfBoilerplatedTitles("", 1));
    // The order is by title name, not by number: 1007 comes before 1001.
    EXPECT_EQ(AsLines(page), (Lines{"1007^CARDIOLOGY PROGRESS NOTE", "1001^HOSPITALIST PROGRESS NOTE",
                                     "1015^PHARMACY NOTE", "1004^WOUND CARE NOTE"}));
    EXPECT_EQ(GetTitleBoilerplate("1004"), "Wound location:\r\nSize (cm):\r\nDressing applied:\r\n");
    EXPECT_EQ(GetTitleBoilerplate("1002"), "") << "a title without boilerplate";
    EXPECT_EQ(GetTitleBoilerplate("x"), "");
}

TEST_F(InsertionWindows, APhysicianMayEditAndDeleteFieldsButNotOneHeldElsewhere) {
    EXPECT_TRUE(CanEditTemplateFields());
    // A refusal is silent for this caller, so the test reads the table. Field 7016 keeps its row
    // because it is held elsewhere; 7018 goes, which shows that the user's right was not what
    // stopped the first deletion.
    DeleteTemplateField("7016");
    EXPECT_EQ(Query("SELECT COUNT(*) FROM template_field WHERE ien = 7016"), "1") << "another session edits it";
    DeleteTemplateField("7018");
    EXPECT_EQ(Query("SELECT COUNT(*) FROM template_field WHERE ien = 7018"), "0");
}

// Same windows and data, but signed on as another user through the codes passed up to
// TemplatesTest. Field 7018, which the default user can delete, has to survive here.
class InsertionWindowsOfANurse : public InsertionWindows {
protected:
    InsertionWindowsOfANurse() : InsertionWindows("quiller12;jonas.1202") {}
};

TEST_F(InsertionWindowsOfANurse, ANurseMayNeitherEditNorDeleteFields) {
    EXPECT_FALSE(CanEditTemplateFields());
    DeleteTemplateField("7018");
    EXPECT_EQ(Query("SELECT COUNT(*) FROM template_field WHERE ien = 7018"), "1");
}

TEST_F(InsertionWindows, TheFieldListStartsWithTheReaderCodesAndHidesInactiveFields) {
    OpenFieldWindow();
    TQBComboBox* list = FFields->cboObjects;
    ASSERT_GE(list->Items()->Count(), 4);
    EXPECT_EQ(list->Items()->Strings(0), ScreenReaderCodeLines[0]);
    EXPECT_EQ(list->Items()->Strings(1), ScreenReaderCodeLines[1]);
    EXPECT_EQ(list->ShortCount(), 4) << "the codes, the separator and its empty line";
    EXPECT_GE(LineOf(list, "PAIN SCALE"), 0);
    EXPECT_EQ(list->Items()->Strings(LineOf(list, "PAIN SCALE")), "7001^PAIN SCALE^* Number^1^") << "long form, required";
    // The two leading blanks stand where a required field has "* ", so the type names line up in
    // the column.
    EXPECT_EQ(Piece(list->Items()->Strings(LineOf(list, "FREE TEXT")), '^', 3), "  Edit Box");
    // A hidden field keeps its line and its index in Items; only the height of 0 takes it out of
    // sight. Code that walks the items therefore still meets inactive fields.
    const int inactive = LineOf(list, "OLD PAIN SCORE <Inactive>");
    ASSERT_GE(inactive, 0);
    EXPECT_EQ(list->ListBox()->LBGetItemHeight(inactive), 0) << "hidden";
    EXPECT_GT(list->ListBox()->LBGetItemHeight(LineOf(list, "PAIN SCALE")), 0);
    EXPECT_EQ(FFields->Caption(), "Insert Template Field");
    EXPECT_EQ(FFields->FormStyle(), ui::fsStayOnTop);
}

TEST_F(InsertionWindows, FieldsAndCodesReplaceTheSelectionOfAnEditOrARichEdit) {
    OpenFieldWindow();
    struct Case { const char* line; const char* want; };
    const Case cases[] = {
        {"SEVERITY", "abc {FLD:SEVERITY}"},
        {"SCREEN READER STOP CODE **", "abc {SR-STOP}"},
        {"SCREEN READER CONTINUE CODE ***", "abc {SR-CONT}"},
    };
    for (const Case& c : cases) {
        // The casts give both controls one element type, which the braced list needs. Text and
        // selection are set afresh for each target: start 4 and length 3 cover "def" in "abc def",
        // so "abc " with its blank must survive in front of the marker.
        for (ui::TCustomEdit* target : {static_cast<ui::TCustomEdit*>(FEdit), static_cast<ui::TCustomEdit*>(FRich)}) {
            target->SetText("abc def");
            target->SetSelStart(4);
            target->SetSelLength(3);
            FFields->Setre(target);
            Choose(FFields->cboObjects, c.line);
            EXPECT_TRUE(FFields->btnInsert->Enabled());
            FFields->btnInsert->Click();
            EXPECT_EQ(target->Text(), c.want) << c.line << " into " << target->Name();
        }
    }
}

TEST_F(InsertionWindows, AReadOnlyTargetRefusesTheInsertion) {
    OpenFieldWindow();
    FEdit->SetText("kept");
    FEdit->SetReadOnly(true);
    FFields->Setre(FEdit);
    Choose(FFields->cboObjects, "SEVERITY");
    EXPECT_FALSE(FFields->btnInsert->Enabled());
    // Both handlers are called directly, past the disabled button, because a double click on the
    // list does not go through the button. Each handler has to check the target for itself.
    FFields->btnInsertClick(nullptr);
    FFields->cboObjectsDblClick(nullptr);
    EXPECT_EQ(FEdit->Text(), "kept");
    FEdit->SetReadOnly(false);
    // Changing ReadOnly on the target is followed by an explicit UpdateStatus, which works out the
    // button's state again from the target and the chosen line.
    FFields->UpdateStatus();
    EXPECT_TRUE(FFields->btnInsert->Enabled());
}

TEST_F(InsertionWindows, TheLongLineCallbackRunsOnlyWhenTheLineCountChanged) {
    OpenFieldWindow();
    int calls = 0;
    FFields->SetAutoLongLines([&calls](rtl::TObject*) { ++calls; });
    FFields->Setre(FRich);
    Choose(FFields->cboObjects, "PAIN SCALE");
    FRich->SetText("one\r\ntwo");
    // Position 3 is the end of "one", before the line break, so the marker lengthens line one and
    // the count stays at 2. Replacing the whole text afterwards leaves one line: the callback
    // answers to fewer lines as well as to more.
    FRich->SetSelStart(3);
    FFields->btnInsert->Click();
    EXPECT_EQ(calls, 0) << "within a line";
    FRich->SetSelStart(0);
    FRich->SetSelLength(rtl::Utf8Length(FRich->Text()));
    FFields->btnInsert->Click();
    EXPECT_EQ(FRich->Text(), "{FLD:PAIN SCALE}");
    EXPECT_EQ(calls, 1) << "two lines became one";
    FFields->Setre(FEdit);
    FFields->btnInsert->Click();
    EXPECT_EQ(calls, 1) << "an edit has no lines to count";
}

TEST_F(InsertionWindows, AFieldThatWrapsTheRichEditsLineCallsTheLongLineCallback) {
    OpenFieldWindow();
    int calls = 0;
    FFields->SetAutoLongLines([&calls](rtl::TObject*) { ++calls; });
    FFields->Setre(FRich);
    Choose(FFields->cboObjects, "WOUND CARE INSTRUCTIONS");
    FRich->SetText("a");
    // The count is of displayed lines, so wrapping raises it without any line break in the text.
    // The text grows from 1 character to 30 and then to 59. The two ASSERTs check that the first
    // marker fits and the second wraps; if a font or width change breaks that, the test stops
    // there instead of blaming the callback.
    const int before = RichEditLineCount(FRich);
    FRich->SetSelStart(1);
    FFields->btnInsert->Click();
    ASSERT_EQ(RichEditLineCount(FRich), before) << "one marker fits in 300 pixels";
    FRich->SetSelStart(rtl::Utf8Length(FRich->Text()));
    FFields->btnInsert->Click();
    ASSERT_GT(RichEditLineCount(FRich), before) << "two markers do not fit in 300 pixels";
    EXPECT_EQ(calls, 1) << "only the insertion that wrapped";
}

TEST_F(InsertionWindows, PreviewIsRefusedForTheCodesAndRunsAFieldOffTop) {
    OpenFieldWindow();
    Choose(FFields->cboObjects, "SCREEN READER STOP CODE **");
    EXPECT_FALSE(FFields->btnPreview->Enabled());
    Choose(FFields->cboObjects, "SEVERITY");
    EXPECT_TRUE(FFields->btnPreview->Enabled());
    std::string caption;
    // Starts as fsStayOnTop so that the later check for fsNormal can pass only if the handler
    // really ran.
    ui::TFormStyle during = ui::fsStayOnTop;
    {
        // The handler stands in for the user at the modal preview and returns its result. The
        // braces end its scope before the checks below.
        ui::TModalHandlerScope modal([&](ui::TCustomForm& f) {
            caption = f.Caption();
            during = FFields->FormStyle();
            return ui::mrCancel;
        });
        FFields->btnPreview->Click();
    }
    EXPECT_EQ(caption, "Preview Template Field: SEVERITY");
    EXPECT_EQ(during, ui::fsNormal);
    EXPECT_EQ(FFields->FormStyle(), ui::fsStayOnTop);
    EXPECT_TRUE(FFields->Visible()) << "the window comes back after the preview";
}

TEST_F(InsertionWindows, DoneOnlyHidesTheWindow) {
    OpenFieldWindow();
    FFields->btnDone->Click();
    EXPECT_FALSE(FFields->Visible());
    FFields->Show();
    EXPECT_EQ(FFields->cboObjects->Items()->Strings(0), ScreenReaderCodeLines[0]) << "the list is kept";
    EXPECT_EQ(FFields->cboObjects->Items()->Strings(2).find("SCREEN READER"), std::string::npos)
        << "the codes are not added twice";
}

// ---- Insert Patient Data (Object)

class ObjectWindow : public InsertionWindows {
protected:
    // Setre comes before Show, so the window has its target when it appears. FEdit and FFields
    // stay null in these tests.
    void Open() {
        FForm = rtl::CreateUnique<ui::TForm>(nullptr);
        FRich = ui::Place<ui::TRichEdit>(FForm.get(), FForm.get(), "re", 8, 40, 300, 200);
        FForm->Show();
        FObjects = rtl::CreateUnique<TfrmTemplateObjects>(FForm.get());
        FObjects->Setre(FRich);
        FObjects->Show();
    }
    std::unique_ptr<TfrmTemplateObjects> FObjects;
};

TEST_F(ObjectWindow, RefreshListsThePersonalObjectsWhenThereAreAny) {
    Open();
    FObjects->btnRefresh->Click();
    EXPECT_EQ(Pieces(FObjects->cboObjects, 3),
              (Lines{"PATIENT AGE", "PATIENT NAME", "PATIENT SEX", "TODAY'S DATE", "VITALS"}));
    FHost.DataStore().Execute("DELETE FROM template_personal_object");
    // The DELETE goes straight to the data store, past the templates unit, so that unit is reset
    // before the second refresh asks for the personal objects again.
    FinalizeTemplates();
    FObjects->btnRefresh->Click();
    EXPECT_EQ(FObjects->cboObjects->Items()->Count(), 11) << "no personal objects: all of them";
}

TEST_F(ObjectWindow, InsertsTheObjectsNameBetweenBars) {
    Open();
    FObjects->btnRefresh->Click();
    FRich->SetText("Name: x");
    // Position 6 with length 1 is the "x" of "Name: x"; the object's name from piece 3 replaces
    // it, with a bar on either side.
    FRich->SetSelStart(6);
    FRich->SetSelLength(1);
    Choose(FObjects->cboObjects, "302");  // piece 2 holds the IEN
    FObjects->btnInsert->Click();
    EXPECT_EQ(FRich->Text(), "Name: |PATIENT AGE|");
    FRich->SetReadOnly(true);
    FObjects->UpdateStatus();
    EXPECT_FALSE(FObjects->btnInsert->Enabled());
    FObjects->btnInsertClick(nullptr);
    EXPECT_EQ(FRich->Text(), "Name: |PATIENT AGE|");
}

// ---- Generate Template

class GenerateTemplate : public InsertionWindows {
protected:
    // Drives GetAutoGenText through its modal dialog. FName and FText start as "old", so an
    // outcome the call failed to write shows up as leftover text.
    GenerateTemplate() = default;
    explicit GenerateTemplate(const std::string& Codes) : InsertionWindows(Codes) {}
    // Runs the dialog, the handler choosing on the form.
    void Run(const std::function<ui::TModalResult(TfrmTemplateAutoGen&)>& Choose,
             const rtl::TStringList* Personal = nullptr) {
        // Inside Run, Choose is the parameter and hides the fixture's Choose; in the tests'
        // lambdas the name means the fixture's. The lambda returns a value, which rules out
        // ASSERT_NE, so a wrong form is reported by EXPECT and then cancelled instead of
        // dereferenced.
        ui::TModalHandlerScope modal([&](ui::TCustomForm& f) {
            auto* form = dynamic_cast<TfrmTemplateAutoGen*>(&f);
            EXPECT_NE(form, nullptr);
            EXPECT_EQ(f.Caption(), "Generate Template");
            return form ? Choose(*form) : ui::mrCancel;
        });
        GetAutoGenText(FName, FText, Personal);
    }
    std::string FName = "old", FText = "old";
};

TEST_F(GenerateTemplate, ATitleGivesItsNameInMixedCaseAndItsBoilerplate) {
    Run([&](TfrmTemplateAutoGen& f) {
        EXPECT_EQ(f.rgSource->ItemIndex(), 0) << "titles first";
        EXPECT_TRUE(f.cbxTitles->Visible());
        EXPECT_FALSE(f.cbxObjects->Visible());
        // Only the name changes case, from "CARDIOLOGY PROGRESS NOTE" to "Cardiology Progress
        // Note". The boilerplate arrives as stored, with its object markers such as |PATIENT NAME|
        // still unresolved.
        Choose(f.cbxTitles, "CARDIOLOGY PROGRESS NOTE");
        return ui::mrOk;
    });
    EXPECT_EQ(FName, "Cardiology Progress Note");
    EXPECT_EQ(FText,
              "Cardiology follow-up for |PATIENT NAME| (|PATIENT AGE|, |PATIENT SEX|)\r\n"
              "Seen at: |VISIT LOCATION|\r\nPlan:\r\n");
}

TEST_F(GenerateTemplate, AnObjectGivesItsListTextAndItsMarker) {
    Run([&](TfrmTemplateAutoGen& f) {
        f.rgSource->SetItemIndex(1);
        EXPECT_TRUE(f.cbxObjects->Visible());
        EXPECT_FALSE(f.cbxTitles->Visible());
        EXPECT_EQ(f.cbxObjects->Items()->Count(), 11) << "an editor sees every object";
        Choose(f.cbxObjects, "310");
        return ui::mrOk;
    });
    EXPECT_EQ(FName, "Allergies");
    EXPECT_EQ(FText, "|ALLERGIES|");
}

TEST_F(GenerateTemplate, NothingChosenOrCancelGivesEmptyTexts) {
    Run([](TfrmTemplateAutoGen&) { return ui::mrOk; });
    EXPECT_EQ(FName, "");
    EXPECT_EQ(FText, "");
    FName = FText = "old";
    Run([](TfrmTemplateAutoGen& f) {
        f.rgSource->SetItemIndex(1);
        return ui::mrOk;
    });
    EXPECT_EQ(FName + FText, "") << "the object source with nothing typed";
    FName = FText = "old";
    // Here a title is chosen before the cancel, so the empty texts come from the cancel and not
    // from a missing choice. The joined string is empty only if both parts are.
    Run([&](TfrmTemplateAutoGen& f) {
        Choose(f.cbxTitles, "PHARMACY NOTE");
        return ui::mrCancel;
    });
    EXPECT_EQ(FName + FText, "");
}

TEST_F(GenerateTemplate, ADoubleClickOnAChosenLineIsOK) {
    ui::TModalResult after = ui::mrNone;
    Run([&](TfrmTemplateAutoGen& f) {
        f.cbxDblClick(f.cbxTitles);
        EXPECT_EQ(f.ModalResult(), ui::mrNone) << "nothing chosen yet";
        Choose(f.cbxTitles, "WOUND CARE NOTE");
        // The first double click called the handler by name; this one goes through the event,
        // which also proves that the list is wired to it.
        f.cbxTitles->OnDblClick(f.cbxTitles);
        after = f.ModalResult();
        // mrNone leaves the decision to the form's own ModalResult, set by the double click. The
        // name and text below are filled although the handler did not return mrOk.
        return ui::mrNone;
    });
    EXPECT_EQ(after, ui::mrOk);
    EXPECT_EQ(FName, "Wound Care Note");
    EXPECT_EQ(FText, "Wound location:\r\nSize (cm):\r\nDressing applied:\r\n");
}

class GenerateTemplateAsANurse : public GenerateTemplate {
protected:
    GenerateTemplateAsANurse() : GenerateTemplate("quiller12;jonas.1202") {}
};

TEST_F(GenerateTemplateAsANurse, AUserWhoIsNoEditorIsOfferedThePersonalObjects) {
    rtl::TStringList personal;
    // The personal list holds bare IENs. For a user who is no editor they narrow the 11 objects to
    // the 2 named here.
    personal.Add("302");
    personal.Add("310");
    int offered = -1;
    Run([&](TfrmTemplateAutoGen& f) {
        f.rgSource->SetItemIndex(1);
        offered = f.cbxObjects->Items()->Count();
        Choose(f.cbxObjects, "302");
        return ui::mrOk;
    }, &personal);
    EXPECT_EQ(offered, 2);
    EXPECT_EQ(FText, "|PATIENT AGE|");
    rtl::TStringList none;
    // An empty list is passed, not a null pointer, and it lifts the limit instead of offering
    // nothing: offered goes from 2 to 11.
    Run([&](TfrmTemplateAutoGen& f) {
        f.rgSource->SetItemIndex(1);
        offered = f.cbxObjects->Items()->Count();
        return ui::mrCancel;
    }, &none);
    EXPECT_EQ(offered, 11) << "no personal objects: all of them";
}

}  // namespace
}  // namespace zelt::test
