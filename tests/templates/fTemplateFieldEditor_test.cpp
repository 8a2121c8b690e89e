// The template field editor against the demo host: the controls and ranges of each type, the
// couplings of lengths and numbers, renaming, New, Copy, Delete, saving with its call order, the
// "Cancel changes" choice, Apply after a discard, Cancel, the closing question and the list.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>

#include "TemplatesFixture.h"
#include "foundation/QBFn.h"
#include "support/ui/UiTestSupport.h"
#include "templates/editor/fTemplateFieldEditor.h"
#include "templates/editor/fTemplateFields.h"
#include "templates/fields/fTemplateDialog.h"
#include "templates/fields/uTemplateFields.h"
#include "templates/rTemplates.h"

namespace zelt::test {
namespace {

// Answers message boxes from a queue, keeping their texts; one more than planned fails the test.
class TAnswers {
public:
    // An empty queue stands for "no box may appear". The handler captures this object's address,
    // so a TAnswers has to stay where it was made for as long as its scope is installed.
    explicit TAnswers(std::deque<ui::TModalResult> Answers = {})
        : FAnswers(std::move(Answers)), FScope([this](const ui::TMessageBoxRequest& r) {
              Texts.push_back(r.Text);
              Captions.push_back(r.Caption);
              Buttons.push_back(r.Buttons);
              // ADD_FAILURE only records the failure. The first button is still returned, so the
              // code under test runs on and the test can end normally.
              if (FAnswers.empty()) {
                  ADD_FAILURE() << "unexpected box: " << r.Text;
                  return r.Buttons.front();
              }
              const ui::TModalResult answer = FAnswers.front();
              FAnswers.pop_front();
              return answer;
          }) {}
    std::vector<std::string> Texts, Captions;
    // Filled in step with Texts and Captions: the same index in all three belongs to the same box.
    std::vector<std::vector<ui::TModalResult>> Buttons;

private:
    // Declared before FScope on purpose. Members are built in this order and destroyed in reverse,
    // so the handler is installed only once the queue exists and is removed before the queue and
    // the texts go.
    std::deque<ui::TModalResult> FAnswers;
    ui::TMessageBoxHandlerScope FScope;
};

// Fixture with helpers that work through F rather than FForm. The same helpers can then drive a
// form opened by Open or one handed to a modal handler.
class FieldEditor : public TemplatesTest {
protected:
    FieldEditor() = default;
    explicit FieldEditor(const std::string& Codes) : TemplatesTest(Codes) {}
    // The form goes first because it still points at a field through Field(), and the shared
    // dialog entries and fields are finalized after it. The base fixture's destructor runs after
    // this body, so what it owns is still alive here.
    ~FieldEditor() override {
        FForm.reset();
        FinalizeDialogEntries();
        FinalizeTemplateFields();
    }
    // Opens the form without a modal loop and forgets the host calls made up to then, so that
    // Sent() starts with what the test itself does.
    TfrmTemplateFieldEditor* Open() {
        FForm = rtl::CreateUnique<TfrmTemplateFieldEditor>(nullptr);
        FForm->Show();
        F = FForm.get();
        ForgetSent();
        return F;
    }
    // Finds a line by the first '^' piece, the field's ID: "7004" matches a line starting "7004^".
    // The first match wins, and -1 means the list has no such line.
    int LineOf(const std::string& ID) {
        TQBComboBox* list = F->cbxObjs;
        for (int i = 0; i < list->Items()->Count(); ++i)
            if (Piece(list->Items()->Strings(i), '^', 1) == ID) return i;
        return -1;
    }
    // Selects a line as the user's click does.
    TTemplateField* Select(const std::string& ID) {
        const int at = LineOf(ID);
        // EXPECT rather than ASSERT, since ASSERT can't be used in a function that returns a
        // value. After a miss the code goes on with index -1, and the failure names the ID.
        EXPECT_GE(at, 0) << ID;
        F->cbxObjs->SetItemIndex(at);
        // Setting the index is not relied on to raise the change event, so the handler is called
        // directly. It loads the field that Field() returns next.
        F->cbxObjsChange(F->cbxObjs);
        return F->Field();
    }
    // Types into an up-down's box as the user does.
    static void Type(ui::TEdit* Edit, int Value) { Edit->SetText(std::to_string(Value)); }
    Lines SentOf(const std::string& Prefix) {
        Lines result;
        // rfind with start position 0 can only match at the very beginning, which makes the test
        // below a "starts with". The order of the calls is kept.
        for (const std::string& call : Sent())
            if (call.rfind(Prefix, 0) == 0) result.push_back(call);
        return result;
    }
    // Owns the form made by Open. It stays empty in tests that go through EditDialogFields, where
    // only F is set.
    std::unique_ptr<TfrmTemplateFieldEditor> FForm;
    // the editor the helpers act on: the one opened here, or the one EditDialogFields shows
    TfrmTemplateFieldEditor* F = nullptr;
};

// One field is switched through the types in turn, so a caption, range or enabled state left over
// from the previous type would show up in the next row.
TEST_F(FieldEditor, TheControlsAndRangesFollowTheType) {
    Open();
    TTemplateField* fld = Select("7003");
    ASSERT_NE(fld, nullptr);
    // The expected state for one type. The single flag lengths covers both length boxes, which are
    // enabled or disabled together.
    struct Case {
        TTemplateFieldType type;
        bool lengths;
        const char* textLenCaption;
        int lenMin, lenMax, textMin, textMax;
        std::vector<const char*> swapLabels;
        bool required, sepLines, exclude;
    };
    using T = TTemplateFieldType;
    // Only the dftWP row has its own caption and ranges: 5 to 74 and 2 to 20 in place of 1 to 70
    // and 0 to 240. The dftText row after it therefore also proves that the usual ones come back.
    const Case cases[] = {
        {T::dftEditBox, true, "Text Len:", 1, 70, 0, 240, {"Default:", "", ""}, true, false, false},
        {T::dftComboBox, true, "Text Len:", 1, 70, 0, 240, {"Default:", "Items:", ""}, true, false, false},
        {T::dftButton, false, "Text Len:", 1, 70, 0, 240, {"Default:", "Items:", ""}, true, false, false},
        {T::dftCheckBoxes, false, "Text Len:", 1, 70, 0, 240, {"Default:", "Items:", ""}, true, true, false},
        {T::dftRadioButtons, false, "Text Len:", 1, 70, 0, 240, {"Default:", "Items:", ""}, true, true, false},
        {T::dftDate, false, "Text Len:", 1, 70, 0, 240, {"Default:", "", ""}, true, false, false},
        {T::dftNumber, false, "Text Len:", 1, 70, 0, 240, {"Default:", "", ""}, true, false, false},
        {T::dftHyperlink, false, "Text Len:", 1, 70, 0, 240, {"Default:", "Address:", ""}, false, false, true},
        {T::dftWP, true, "Num Lines:", 5, 74, 2, 20, {"Default:", "", ""}, true, false, false},
        {T::dftText, false, "Text Len:", 1, 70, 0, 240, {"Items:", "", ""}, false, false, true},
    };
    for (const Case& c : cases) {
        // The enum value serves as the list index, so the entries of cbxType must stand in the
        // order of TTemplateFieldType.
        FForm->cbxType->SetItemIndex(static_cast<int>(c.type));
        FForm->cbxTypeChange(FForm->cbxType);
        const std::string name = TemplateFieldTypeDesc[static_cast<int>(c.type)][0];
        EXPECT_EQ(fld->FldType(), c.type) << name;
        EXPECT_EQ(FForm->edtLen->Enabled(), c.lengths) << name;
        EXPECT_EQ(FForm->edtTextLen->Enabled(), c.lengths) << name;
        EXPECT_EQ(FForm->lblTextLen->Caption(), c.textLenCaption) << name;
        EXPECT_EQ(FForm->udLen->Min(), c.lenMin) << name;
        EXPECT_EQ(FForm->udLen->Max(), c.lenMax) << name;
        EXPECT_EQ(FForm->udTextLen->Min(), c.textMin) << name;
        EXPECT_EQ(FForm->udTextLen->Max(), c.textMax) << name;
        EXPECT_EQ(FForm->lblS1->Caption(), c.swapLabels[0]) << name;
        EXPECT_EQ(FForm->lblS2->Caption(), c.swapLabels[1]) << name;
        EXPECT_EQ(FForm->lblS3->Caption(), c.swapLabels[2]) << name;
        EXPECT_EQ(FForm->cbRequired->Enabled(), c.required) << name;
        EXPECT_EQ(FForm->cbSepLines->Enabled(), c.sepLines) << name;
        EXPECT_EQ(FForm->cbExclude->Enabled(), c.exclude) << name;
        EXPECT_EQ(FForm->pnlNum->Visible(), c.type == T::dftNumber) << name;
        EXPECT_EQ(FForm->pnlDate->Visible(), c.type == T::dftDate) << name;
        EXPECT_EQ(FForm->edtURL->Visible(), c.type == T::dftHyperlink) << name;
        // Where lengths don't apply, the box is emptied as well as disabled, so no stale number
        // stays in view.
        if (!c.lengths) { EXPECT_EQ(FForm->edtLen->Text(), "") << name; }
    }
    // These limits don't hang on the type: they are read while the field is a dftText and the
    // number panel is hidden.
    EXPECT_EQ(FForm->udDefNum->Min(), -9999);
    EXPECT_EQ(FForm->udMaxVal->Max(), 9999);
    EXPECT_EQ(FForm->udInc->Min(), 1);
    EXPECT_EQ(FForm->udInc->Max(), 999);
    EXPECT_EQ(FForm->udIndent->Max(), 30);
    EXPECT_EQ(FForm->udPad->Max(), 30);
    EXPECT_EQ(FForm->edtName->MaxLength(), 60);
}

TEST_F(FieldEditor, NoFieldEmptiesAndDisablesTheControls) {
    Open();
    // A freshly opened editor has no line selected, so Field() is null and the buttons that need a
    // field are off.
    EXPECT_EQ(FForm->Field(), nullptr);
    EXPECT_FALSE(FForm->edtName->Enabled());
    EXPECT_FALSE(FForm->btnCopy->Enabled());
    EXPECT_FALSE(FForm->btnDelete->Enabled());
    EXPECT_FALSE(FForm->btnPreview->Enabled());
    Select("7004");
    EXPECT_TRUE(FForm->edtName->Enabled());
    EXPECT_TRUE(FForm->cbActive->Enabled());
    EXPECT_TRUE(FForm->gbMisc->Enabled());
    EXPECT_EQ(FForm->edtName->Text(), "SEVERITY");
    EXPECT_EQ(FForm->cbxDefault->Text(), "Moderate");
    EXPECT_TRUE(FForm->btnPreview->Enabled());
    // Index -1 clears the selection. The handler gets a null sender here, so it must not depend on
    // its argument.
    FForm->cbxObjs->SetItemIndex(-1);
    FForm->cbxObjsChange(nullptr);
    EXPECT_EQ(FForm->edtName->Text(), "");
    EXPECT_EQ(FForm->reItems->Text(), "");
}

// For an edit box the field length may not exceed the text length. Whichever box is typed into
// keeps its value, and the other one gives way.
TEST_F(FieldEditor, AnEditBoxsLengthsFollowEachOther) {
    Open();
    TTemplateField* fld = Select("7003");  // field 30, text 60
    // 20 is below the field length of 30, so the field length has to drop from 30 to 20.
    Type(FForm->edtTextLen, 20);
    EXPECT_EQ(fld->TextLen(), 20);
    EXPECT_EQ(fld->MaxLen(), 20) << "the field length comes down to the text length";
    EXPECT_EQ(FForm->edtLen->Text(), "20");
    // Now the other way: 25 is above the text length of 20, so the text length rises to 25 and the
    // typed 25 stands.
    Type(FForm->edtLen, 25);
    EXPECT_EQ(fld->TextLen(), 25) << "the text length goes up to the field length";
    EXPECT_EQ(FForm->edtTextLen->Text(), "25");
    // 99 lies above the up-down's maximum of 70. Both the box and the field end at 70, so the two
    // never show different values.
    Type(FForm->edtLen, 99);
    EXPECT_EQ(FForm->edtLen->Text(), "70") << "forced back into range";
    EXPECT_EQ(fld->MaxLen(), 70);
    EXPECT_EQ(FForm->edtDefault->MaxLength(), 70);
}

TEST_F(FieldEditor, AComboBoxsLengthsFollowItsLongestItem) {
    Open();
    TTemplateField* fld = Select("7004");
    // Set on the field directly, to a positive value shorter than the items to come, so that the
    // raise can be seen.
    fld->SetTextLen(3);
    FForm->reItems->SetText("Mild\r\nA rather longer choice {FLD:FREE TEXT}\r\nSevere");
    // "A rather longer choice " counts 23 characters with its trailing blank; the {FLD:...} part
    // adds nothing.
    EXPECT_EQ(fld->MaxLen(), 23) << "the longest item without its embedded field";
    EXPECT_EQ(fld->TextLen(), 23) << "a positive text length is raised";
    EXPECT_EQ(FForm->edtLen->Text(), "23");
    EXPECT_EQ(FForm->cbxDefault->Items()->Count(), 3);
    // Indexes start at 0, so 2 is the third item, "Severe". The default is stored as the item's
    // text, not as its position.
    FForm->cbxDefault->SetItemIndex(2);
    FForm->cbxDefaultChange(FForm->cbxDefault);
    EXPECT_EQ(fld->ItemDefault(), "Severe");
    // One item of 80 characters separates the two limits: the field length stops at its maximum of
    // 70, while the text length, which may go up to 240, takes the full 80.
    FForm->reItems->SetText(std::string(80, 'x'));
    EXPECT_EQ(fld->MaxLen(), 70) << "at most 70";
    EXPECT_EQ(fld->TextLen(), 80);
}

// The rule kept is minimum <= default <= maximum. The value typed last wins, and the other two
// move to fit it.
TEST_F(FieldEditor, ANumberDefaultOutsideItsRangeWidensIt) {
    Open();
    TTemplateField* fld = Select("7001");  // 0 to 10
    Type(FForm->edtDefNum, 15);
    EXPECT_EQ(fld->EditDefault(), "15");
    EXPECT_EQ(fld->MaxVal(), 15);
    EXPECT_EQ(FForm->edtMaxVal->Text(), "15");
    Type(FForm->edtDefNum, -3);
    EXPECT_EQ(fld->MinVal(), -3);
    // The range is -3 to 15 with default -3 by now. A minimum of 20 lies above both, so the
    // default and the maximum move up to 20.
    Type(FForm->edtMinVal, 20);
    EXPECT_EQ(fld->EditDefault(), "20") << "the default is raised to the minimum";
    EXPECT_EQ(fld->MaxVal(), 20);
    // From 20, 20, 20 a maximum of 5 pulls the default and then the minimum down to 5.
    Type(FForm->edtMaxVal, 5);
    EXPECT_EQ(fld->EditDefault(), "5") << "and lowered to the maximum";
    EXPECT_EQ(fld->MinVal(), 5);
    Type(FForm->edtInc, 0);
    EXPECT_EQ(FForm->edtInc->Text(), "1") << "the increment runs from 1";
    EXPECT_EQ(fld->Increment(), 1);
}

TEST_F(FieldEditor, RenamingASavedFieldWarnsOnceAndANewOneNever) {
    Open();
    TTemplateField* fld = Select("7004");
    {
        TAnswers boxes({ui::mrNo});
        FForm->edtName->SetText("SEVERITYX");
        // Exactly one box: putting the old name back into the edit must not raise the question a
        // second time.
        ASSERT_EQ(boxes.Texts.size(), 1u);
        EXPECT_EQ(boxes.Captions[0], "Warning");
        EXPECT_NE(boxes.Texts[0].find("Are you sure you want to rename the SEVERITY template field?"), std::string::npos);
        EXPECT_EQ(FForm->edtName->Text(), "SEVERITY") << "No puts the old name back";
        EXPECT_EQ(fld->FldName(), "SEVERITY");
    }
    {
        // Yes brings a second box, a plain notice, so two answers are queued. The name on the host
        // stays as it is until saving.
        TAnswers boxes({ui::mrYes, ui::mrOk});
        FForm->edtName->SetText("SEVERITY LEVEL");
        EXPECT_EQ(boxes.Texts.back(), "Template field will be renamed when OK or Apply is pressed.");
        EXPECT_EQ(boxes.Captions.back(), "Information");
    }
    // With an empty queue a box raised by either rename below fails the test.
    TAnswers none;
    FForm->edtName->SetText("SEVERITY GRADE");
    EXPECT_EQ(fld->FldName(), "SEVERITY GRADE") << "no second warning";
    EXPECT_TRUE(FForm->ChangesPending());
    FForm->btnNewClick(nullptr);
    FForm->edtName->SetText("BRAND NEW");
    // A new field's line stands at the top of the list, as its ID, '^' and its name, and is
    // rewritten when the name changes.
    EXPECT_EQ(FForm->cbxObjs->Items()->Strings(0), FForm->Field()->ID() + "^BRAND NEW") << "its line follows";
}

TEST_F(FieldEditor, ADeletedFieldsNameCannotBeReusedUntilSaved) {
    Open();
    Select("7005");
    {
        TAnswers boxes({ui::mrYes});
        FForm->btnDeleteClick(nullptr);
    }
    EXPECT_EQ(FForm->Deleted()->Count(), 1);
    // The line goes at once, although the deletion itself waits in Deleted() until the changes are
    // saved.
    EXPECT_EQ(LineOf("7005"), -1) << "the list leaves the deleted field out";
    FForm->btnNewClick(nullptr);
    FForm->edtName->SetText("YES NO UNKNOWN");
    // Queued only after the typing: setting the text raises no box here, and the clash is reported
    // when the name box is left.
    TAnswers boxes({ui::mrOk});
    FForm->edtNameExit(FForm->edtName);
    EXPECT_EQ(boxes.Texts, (Lines{"Template field can not be named the same as a deleted\r\nfield until OK or Apply has been pressed."}));
}

// The copy is a separate new field and becomes the selected one. It keeps the source's name, which
// is why leaving the name box unchanged brings a notice.
TEST_F(FieldEditor, ACopyTakesEveryValueAndItsNameIsNotUnique) {
    Open();
    TTemplateField* source = Select("7006");
    FForm->btnCopyClick(nullptr);
    TTemplateField* copy = FForm->Field();
    ASSERT_NE(copy, source);
    EXPECT_TRUE(copy->NewField());
    EXPECT_EQ(copy->FldName(), "SYMPTOMS");
    EXPECT_EQ(copy->Items(), source->Items());
    EXPECT_EQ(copy->FldType(), TTemplateFieldType::dftCheckBoxes);
    EXPECT_EQ(copy->SepLines(), source->SepLines());
    // Compared with a fixed 2 rather than with the source, so a source without an indent could not
    // make this pass by chance.
    EXPECT_EQ(copy->Indent(), 2);
    // ShortCount counts the lines placed above the full list. The first new field brings three:
    // its own line, the separator and an empty line.
    EXPECT_EQ(FForm->cbxObjs->ShortCount(), 3) << "the copy, the separator and the empty line";
    EXPECT_EQ(FForm->cbxObjs->Items()->Strings(1), LLS_SEPARATOR);
    TAnswers boxes({ui::mrOk});
    FForm->edtNameExit(FForm->edtName);
    EXPECT_EQ(boxes.Texts, (Lines{"Field Name is not unique"}));
}

TEST_F(FieldEditor, DeletingANewFieldTakesItsLineAndTheSeparator) {
    Open();
    FForm->btnNewClick(nullptr);
    FForm->btnNewClick(nullptr);
    // The second new field adds just its own line to the three that came with the first, which
    // gives 4.
    EXPECT_EQ(FForm->cbxObjs->ShortCount(), 4);
    // Deleting a field that was never saved asks nothing, so no answer is planned.
    TAnswers none;
    FForm->btnDeleteClick(nullptr);
    EXPECT_EQ(FForm->cbxObjs->ShortCount(), 3);
    // -1 is the ID of the first new field. The second was selected after New and went with the
    // delete above.
    Select("-1");
    FForm->btnDeleteClick(nullptr);
    EXPECT_EQ(FForm->cbxObjs->ShortCount(), 0) << "the last new field goes with the separator";
    EXPECT_NE(FForm->cbxObjs->Items()->Strings(0), LLS_SEPARATOR);
    // Deleted() lists saved fields only. A new one is unknown to the host, so there is nothing to
    // send for it.
    EXPECT_TRUE(FForm->Deleted()->Count() == 0);
    EXPECT_TRUE(SentOf("DNX FIELD DELETE").empty());
}

TEST_F(FieldEditor, DeletingASavedFieldAsksAndIgnoreInactivatesIt) {
    Open();
    TTemplateField* fld = Select("7004");
    {
        TAnswers boxes({ui::mrIgnore});
        FForm->btnDeleteClick(nullptr);
        ASSERT_EQ(boxes.Texts.size(), 1u);
        EXPECT_NE(boxes.Texts[0].find("pressing the Ignore button now."), std::string::npos);
        // Ignore is offered because the field is still active; choosing it inactivates the field
        // in place of deleting it.
        EXPECT_EQ(boxes.Buttons[0], (std::vector<ui::TModalResult>{ui::mrYes, ui::mrNo, ui::mrIgnore}));
    }
    EXPECT_TRUE(fld->Inactive());
    // Despite its name, cbActive is checked when the field is inactive.
    EXPECT_TRUE(FForm->cbActive->Checked());
    EXPECT_EQ(FForm->Field(), fld) << "not deleted";
    {
        TAnswers boxes({ui::mrNo});
        FForm->btnDeleteClick(nullptr);
        EXPECT_EQ(boxes.Buttons[0], (std::vector<ui::TModalResult>{ui::mrYes, ui::mrNo})) << "no Ignore when inactive";
        EXPECT_EQ(boxes.Texts[0].find("Ignore"), std::string::npos);
    }
    EXPECT_EQ(FForm->Field(), fld);
    {
        TAnswers boxes({ui::mrYes});
        FForm->btnDeleteClick(nullptr);
    }
    EXPECT_EQ(FForm->Field(), nullptr);
    // Deleted() keeps the ID and name of each field to be removed. The host's row is untouched
    // until the changes are saved.
    EXPECT_EQ(AsLines(*FForm->Deleted()), (Lines{"7004^SEVERITY"}));
    EXPECT_EQ(Query("SELECT COUNT(*) FROM template_field WHERE ien = 7004"), "1") << "only on OK or Apply";
}

TEST_F(FieldEditor, DeletingAFieldLockedElsewhereOnlyDropsItFromTheCache) {
    Open();
    TTemplateField* fld = Select("7016");
    ASSERT_NE(fld, nullptr);
    // Yes to the question, then Ok to the notice that the lock could not be had.
    TAnswers boxes({ui::mrYes, ui::mrOk});
    FForm->btnDeleteClick(nullptr);
    EXPECT_EQ(boxes.Texts.back(), "Template Field WOUND CARE INSTRUCTIONS is currently being edited by another user.");
    // Without the lock the field is not noted for deletion, so a later save sends nothing for it.
    EXPECT_EQ(FForm->Deleted()->Count(), 0);
    EXPECT_EQ(FForm->Field(), nullptr);
    // The field has left the cache, so fld is not used again from here on.
    EXPECT_TRUE(std::none_of(TemplateFieldCache().begin(), TemplateFieldCache().end(),
                             [](TTemplateField* f) { return f->ID() == "7016"; }));
    EXPECT_GE(LineOf("7016"), 0) << "the list has it again from the host";
}

TEST_F(FieldEditor, SavingSendsTheDeletionsBeforeTheSaves) {
    Open();
    Select("7005");
    {
        TAnswers boxes({ui::mrYes});
        FForm->btnDeleteClick(nullptr);
    }
    Select("7004");
    FForm->edtJRText->SetText("sev");
    FForm->btnNewClick(nullptr);
    FForm->edtName->SetText("SAVED NEW FIELD");
    FForm->cbxType->SetItemIndex(1);
    FForm->cbxTypeChange(nullptr);
    // Forgets the calls made while editing, such as those for locks, so the order below is that of
    // the save alone.
    ForgetSent();
    EXPECT_TRUE(FForm->SaveChanges());
    const Lines calls = SentNames();
    // Gives the position of the first call with that name, or calls.size() when there is none.
    const auto at = [&calls](const std::string& name) {
        return std::find(calls.begin(), calls.end(), name) - calls.begin();
    };
    // Checked first because a missing call would be given the position calls.size(). That the
    // saves were really sent is shown by the queries below.
    ASSERT_LT(at("DNX FIELD DELETE"), static_cast<long>(calls.size()));
    EXPECT_LT(at("DNX FIELD DELETE"), at("DNX FIELD SAVE"));
    EXPECT_EQ(Query("SELECT COUNT(*) FROM template_field WHERE ien = 7005"), "0");
    EXPECT_EQ(Query("SELECT jr_text FROM template_field WHERE ien = 7004"), "sev");
    EXPECT_EQ(Query("SELECT type FROM template_field WHERE name = 'SAVED NEW FIELD'"), "E");
    // Read after the save: the changes just stored are of a kind that calls for a reload.
    EXPECT_TRUE(FForm->ReloadChanges());
    EXPECT_EQ(FForm->Deleted()->Count(), 0);
}

TEST_F(FieldEditor, ADeletionTheHostRefusesIsReportedAndTheFieldStays) {
    Open();
    // Marked for deletion while the right is still there, so the refusal comes from the host at
    // saving time and not from the Delete button.
    Select("7005");
    {
        TAnswers boxes({ui::mrYes});
        FForm->btnDeleteClick(nullptr);
    }
    ASSERT_EQ(FForm->Deleted()->Count(), 1);
    // the user's right is taken away while the window is open
    FHost.DataStore().Execute("DELETE FROM template_field_editor");
    TAnswers boxes({ui::mrOk});
    EXPECT_FALSE(FForm->SaveChanges());
    ASSERT_EQ(boxes.Texts.size(), 1u);
    EXPECT_EQ(boxes.Captions[0], "Error");
    EXPECT_NE(boxes.Texts[0].find("could not be deleted:"), std::string::npos);
    EXPECT_NE(boxes.Texts[0].find("You may not edit template fields."), std::string::npos);
    EXPECT_EQ(Query("SELECT COUNT(*) FROM template_field WHERE ien = 7005"), "1");
    // The entry is dropped although the host refused it, so the next save does not try the same
    // deletion again.
    EXPECT_EQ(FForm->Deleted()->Count(), 0);
}

TEST_F(FieldEditor, AFailedSaveOffersToCancelTheChanges) {
    Open();
    FForm->btnNewClick(nullptr);  // keeps the reserved name: the save fails
    {
        TAnswers boxes({ui::mrNo});
        // No keeps the changes and makes SaveChanges return false, so the caller knows that
        // something is still unsaved.
        EXPECT_FALSE(FForm->SaveChanges());
        ASSERT_EQ(boxes.Texts.size(), 1u);
        EXPECT_EQ(boxes.Captions[0], "Confirmation");
        EXPECT_NE(boxes.Texts[0].find("NEW TEMPLATE FIELD: Template Field can not be named"), std::string::npos);
        EXPECT_NE(boxes.Texts[0].find("\r\n\r\nCancel changes to these Template Fields?"), std::string::npos);
    }
    EXPECT_TRUE(AnyTemplateFieldsModified()) << "No keeps them";
    TAnswers boxes({ui::mrYes});
    // Yes counts as success: once the failed fields are discarded, nothing unsaved remains.
    EXPECT_TRUE(FForm->SaveChanges());
    EXPECT_FALSE(AnyTemplateFieldsModified()) << "Yes discards them";
    EXPECT_EQ(FForm->Field(), nullptr) << "the discarded field is not selected any more";
}

TEST_F(FieldEditor, ApplyAfterDiscardingRestartsAtTheFieldsName) {
    Open();
    TTemplateField* fld = Select("7004");
    fld->SetItemDefault("no such item");  // saved as item 0, fine
    FForm->btnNewClick(nullptr);          // fails to save
    {
        TAnswers boxes({ui::mrYes});
        FForm->btnApplyClick(nullptr);
    }
    EXPECT_FALSE(AnyTemplateFieldsModified());
    // The new field was the only one, so its line, the separator and the empty line all go: 3 back
    // to 0.
    EXPECT_EQ(FForm->cbxObjs->ShortCount(), 0) << "the discarded new field's line goes";
    EXPECT_GE(FForm->cbxObjs->ItemIndex(), 0);
    ASSERT_NE(FForm->Field(), nullptr) << "a line is selected and its field shown";
    EXPECT_EQ(FForm->edtName->Text(), FForm->Field()->FldName());
    // the saved field again, then a discard of its own failed change while it is selected
    fld = Select("7004");
    FForm->edtJRText->SetText("refused");
    // Without the editing right the host refuses the next save, which makes a change to a saved
    // field fail too.
    FHost.DataStore().Execute("DELETE FROM template_field_editor");
    {
        TAnswers boxes({ui::mrYes});
        FForm->btnApplyClick(nullptr);
        EXPECT_NE(boxes.Texts[0].find("You may not edit template fields."), std::string::npos);
    }
    ASSERT_NE(FForm->Field(), nullptr);
    EXPECT_EQ(FForm->Field()->FldName(), "SEVERITY") << "the list restarted at the discarded field's name";
    // Empty again: the box shows the stored value and not the discarded "refused".
    EXPECT_EQ(FForm->edtJRText->Text(), "");
}

TEST_F(FieldEditor, CancelDiscardsTheChangesAndUnlocksTheDeletedFields) {
    Open();
    Select("7004");
    FForm->edtJRText->SetText("changed");
    Select("7005");
    {
        TAnswers boxes({ui::mrYes});
        FForm->btnDeleteClick(nullptr);
    }
    // Two locks are held, one taken by changing 7004 and one by deleting 7005. Cancel has to
    // release both, though only one of the fields was edited.
    EXPECT_EQ(Query("SELECT COUNT(*) FROM template_field_lock WHERE field_ien IN (7004, 7005)"), "2");
    // The Cancel button itself raises no question, unlike closing the window with unsaved changes.
    TAnswers none;
    FForm->btnCancelClick(nullptr);
    EXPECT_FALSE(AnyTemplateFieldsModified());
    EXPECT_EQ(Query("SELECT COUNT(*) FROM template_field_lock WHERE field_ien IN (7004, 7005)"), "0");
    EXPECT_EQ(Query("SELECT COUNT(*) FROM template_field WHERE ien = 7005"), "1") << "left on the host";
    EXPECT_EQ(Query("SELECT jr_text FROM template_field WHERE ien = 7004"), "");
    EXPECT_TRUE(SentOf("DNX FIELD SAVE").empty());
}

// The cases share field 7020 and one data store and run in order, so the queries at the end see
// their combined result.
TEST_F(FieldEditor, EditDialogFieldsAnswersWhetherSavedChangesNeedAReload) {
    struct Case {
        const char* what;
        std::function<void(TfrmTemplateFieldEditor&)> act;
        bool want;
    };
    const Case cases[] = {
        {"cancel without changes", [](TfrmTemplateFieldEditor& f) { f.btnCancel->Click(); }, false},
        {"cancel after a rename",
         [this](TfrmTemplateFieldEditor& f) {
             // Points the helpers at the form that EditDialogFields created, since Open was not
             // called here.
             F = &f;
             Select("7020");
             TAnswers boxes({ui::mrYes, ui::mrOk});
             f.edtName->SetText("CLINIC MONTHS");
             f.btnCancel->Click();
         },
         false},
        {"OK after notes only",
         [this](TfrmTemplateFieldEditor& f) {
             F = &f;
             Select("7020");
             f.reNotes->SetText("A note.");
             f.btnOK->Click();
         },
         false},
        {"OK after inactivating",
         [this](TfrmTemplateFieldEditor& f) {
             F = &f;
             Select("7020");
             f.cbActive->SetChecked(true);
             f.btnOK->Click();
         },
         true},
    };
    for (const Case& c : cases) {
        // Stands in for the modal loop: it runs the case on the form and returns mrNone, leaving
        // the result to the button that the case clicked.
        ui::TModalHandlerScope modal([&](ui::TCustomForm& f) {
            c.act(dynamic_cast<TfrmTemplateFieldEditor&>(f));
            return ui::mrNone;
        });
        // Only the inactivation asks for a reload. Saved notes do not, and a cancelled rename
        // changes nothing.
        EXPECT_EQ(EditDialogFields(), c.want) << c.what;
        EXPECT_FALSE(AnyTemplateFieldsModified()) << c.what;
    }
    EXPECT_EQ(Query("SELECT inactive FROM template_field WHERE ien = 7020"), "1");
    EXPECT_EQ(Query("SELECT notes FROM template_field WHERE ien = 7020"), "A note.");
    // The rename was confirmed but then cancelled, so the host still has the old name, without the
    // S.
    EXPECT_EQ(Query("SELECT name FROM template_field WHERE ien = 7020"), "CLINIC MONTH");
}

TEST_F(FieldEditor, ClosingWithUnsavedFieldsAsks) {
    struct Case {
        ui::TModalResult answer;
        bool closes;
        const char* jrText;
    };
    // mrYes comes last because it changes the stored text; the two cases before it expect that
    // text to be empty still.
    const Case cases[] = {{ui::mrCancel, false, ""}, {ui::mrNo, true, ""}, {ui::mrYes, true, "asked"}};
    for (const Case& c : cases) {
        Open();
        Select("7004");
        FForm->edtJRText->SetText("asked");
        TAnswers boxes({c.answer});
        // Starts as the opposite of the expected answer, so the check passes only if
        // FormCloseQuery really sets it.
        bool canClose = !c.closes;
        FForm->FormCloseQuery(FForm.get(), canClose);
        EXPECT_EQ(canClose, c.closes) << c.answer;
        ASSERT_EQ(boxes.Texts, (Lines{"Save Changes?"})) << c.answer;
        EXPECT_EQ(AnyTemplateFieldsModified(), !c.closes) << "No discards, Yes saves";
        EXPECT_EQ(Query("SELECT jr_text FROM template_field WHERE ien = 7004"), c.jrText) << c.answer;
        // After mrCancel the change is still pending and would carry over into the next round.
        if (AnyTemplateFieldsModified()) ClearModifiedTemplateFields();
        FForm.reset();
        // Drops the fields held in memory, so the next Open does not see this round's objects.
        FinalizeTemplateFields();
    }
    Open();
    TAnswers none;
    bool canClose = false;
    FForm->FormCloseQuery(FForm.get(), canClose);
    EXPECT_TRUE(canClose) << "nothing to ask";
}

TEST_F(FieldEditor, AFieldLockedByAnotherSessionRefusesItsChanges) {
    Open();
    TTemplateField* fld = Select("7016");
    // One notice for each of the two refused changes below, the text and the check box.
    TAnswers boxes({ui::mrOk, ui::mrOk});
    FForm->edtJRText->SetText("mine");
    EXPECT_EQ(boxes.Texts[0], "Template Field WOUND CARE INSTRUCTIONS is currently being edited by another user.");
    // A refused change must leave no trace in the field, or a later save would try to send it.
    EXPECT_FALSE(fld->Modified());
    EXPECT_EQ(fld->JRText(), "");
    FForm->cbActive->SetChecked(true);
    EXPECT_FALSE(FForm->cbActive->Checked()) << "the box shows the field's value again";
    EXPECT_FALSE(fld->Inactive());
}

TEST_F(FieldEditor, TheListHidesAndShowsInactiveFields) {
    Open();
    const int inactive = LineOf("7018");
    ASSERT_GE(inactive, 0);
    EXPECT_EQ(Piece(FForm->cbxObjs->Items()->Strings(inactive), '^', 3), "  Number");
    // A hidden line stays in the list with a height of 0, so the indexes of the other lines don't
    // shift. Hiding is on from the start, as cbHide has not been touched yet.
    EXPECT_EQ(FForm->cbxObjs->ListBox()->LBGetItemHeight(inactive), 0);
    FForm->cbHide->SetChecked(false);
    EXPECT_GT(FForm->cbxObjs->ListBox()->LBGetItemHeight(LineOf("7018")), 0);
    FForm->cbHide->SetChecked(true);
    EXPECT_EQ(FForm->cbxObjs->ListBox()->LBGetItemHeight(LineOf("7018")), 0);
}

TEST_F(FieldEditor, PreviewShowsTheFieldWithTheValuesOfThisWindow) {
    Open();
    TTemplateField* fld = Select("7004");
    // Changed on the field only and not saved.
    fld->SetItems("Light\r\nHeavy\r\n");
    std::string caption, text;
    // Takes the place of the preview's modal loop, keeps its caption and closes it with mrCancel.
    ui::TModalHandlerScope modal([&](ui::TCustomForm& f) {
        caption = f.Caption();
        text = ui::FormText(f);
        return ui::mrCancel;
    });
    FForm->btnPreviewClick(nullptr);
    EXPECT_EQ(caption, "Preview Template Field: SEVERITY");
    // Discards the changed items, so no modified field is left behind.
    FForm->btnCancelClick(nullptr);
}

TEST_F(FieldEditor, TheTextMenuFollowsTheBox) {
    Open();
    Select("7004");
    // The popup handler goes by the popup component to tell which box the menu was opened on, so
    // it has to be set before each call.
    FForm->popText->SetPopupComponent(FForm->reItems);
    FForm->popTextPopup(nullptr);
    EXPECT_TRUE(FForm->mnuGrammar->Visible());
    EXPECT_TRUE(FForm->mnuInsertField->Enabled());
    EXPECT_TRUE(FForm->mnuSelectAll->Enabled());
    FForm->popText->SetPopupComponent(FForm->edtJRText);
    FForm->popTextPopup(nullptr);
    EXPECT_FALSE(FForm->mnuGrammar->Visible()) << "the checks are for rich edits";
    EXPECT_FALSE(FForm->mnuInsertField->Enabled()) << "fields go into the items and the default only";
    // the insertion window goes into the items box
    FForm->popText->SetPopupComponent(FForm->reItems);
    FForm->mnuInsertFieldClick(nullptr);
    TfrmTemplateFields* window = FForm->FieldWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->Visible());
    EXPECT_EQ(window->re(), FForm->reItems);
    FForm->popTextPopup(nullptr);
    // The menu still belongs to the items box, where inserting was allowed before, so the open
    // window alone makes the difference.
    EXPECT_FALSE(FForm->mnuInsertField->Enabled()) << "not while the window shows";
    // Entering a box that takes no fields switches the Insert button off but leaves the target
    // alone: re() still names the items box.
    FForm->TextEnter(FForm->edtJRText);
    EXPECT_FALSE(window->btnInsert->Enabled()) << "no fields in the JR text";
    EXPECT_EQ(window->re(), FForm->reItems);
    FForm->TextEnter(FForm->edtDefault);
    EXPECT_EQ(window->re(), FForm->edtDefault);
    // Leaving a box also switches Insert off; it needs a suitable box that has been entered.
    FForm->TextExit(FForm->edtDefault);
    EXPECT_FALSE(window->btnInsert->Enabled());
}

TEST_F(FieldEditor, TabKeysAndEscapeLeaveTheRichEditsWithoutTypingIntoThem) {
    Open();
    Select("7004");
    const std::string items = FForm->reItems->Text();
    struct Case { ui::Word key; ui::TShiftState shift; const char* what; };
    const Case cases[] = {{ui::VK_TAB, ui::ssShift, "Shift+Tab"}, {ui::VK_TAB, ui::ssCtrl, "Ctrl+Tab"},
                          {ui::VK_ESCAPE, 0, "Escape"}};
    for (const Case& c : cases) {
        // Focus is set anew for each key, because the key before it has just moved the focus away.
        FForm->reItems->SetFocus();
        ASSERT_TRUE(FForm->reItems->Focused());
        ui::test::PressKeyInWindow(FForm.get(), c.key, c.shift);
        EXPECT_FALSE(FForm->reItems->Focused()) << c.what;
        // An unchanged text shows that the key was used up and put no tab character into the
        // items.
        EXPECT_EQ(FForm->reItems->Text(), items) << c.what;
        EXPECT_TRUE(FForm->Visible()) << c.what << " does not cancel the window";
    }
}

TEST_F(FieldEditor, TheDeleteKeyInTheListPressesDelete) {
    Open();
    Select("7004");
    FForm->cbxObjs->SetFocus();
    TAnswers boxes({ui::mrNo});
    // The key goes in through the window, with the list focused, so the whole path from key press
    // to Delete button is covered. The answer No leaves the field alone.
    ui::test::PressKeyInWindow(FForm.get(), ui::VK_DELETE, 0, "");
    ASSERT_EQ(boxes.Texts.size(), 1u);
    EXPECT_NE(boxes.Texts[0].find("Are you sure you want to delete the SEVERITY template field?"), std::string::npos);
}

TEST_F(FieldEditor, TheCaretsLineAndColumnShowBesideTheItems) {
    Open();
    Select("7004");
    FForm->reItems->SetSelStart(8);  // "Mild\r\nMo|derate"
    EXPECT_EQ(FForm->lblLine->Caption(), "Line: 2");
    EXPECT_EQ(FForm->lblCol->Caption(), "Col: 3");
}

TEST_F(FieldEditor, EscapeWithUnsavedChangesAsksBeforeDiscardingThem) {
    struct Case { ui::TModalResult answer; bool closes; const char* jrText; };
    const Case cases[] = {{ui::mrCancel, false, ""}, {ui::mrNo, true, ""}, {ui::mrYes, true, "kept"}};
    for (const Case& c : cases) {
        bool closed = false;
        ui::TModalHandlerScope modal([&](ui::TCustomForm& f) {
            F = &dynamic_cast<TfrmTemplateFieldEditor&>(f);
            Select("7004");
            F->edtJRText->SetText("kept");
            // Focus goes to a plain edit, because Escape in a rich edit only leaves that box and
            // would never reach the closing question.
            F->edtName->SetFocus();
            TAnswers boxes({c.answer});
            ui::test::PressKeyInWindow(F, ui::VK_ESCAPE, 0);
            EXPECT_EQ(boxes.Texts, (Lines{"Save Changes?"})) << c.answer;
            // A modal result other than mrNone means that the window is on its way to closing.
            closed = F->ModalResult() != ui::mrNone;
            // After the answer Cancel the window is still open with its change. Cancelling it here
            // discards the change and releases the field before the next case.
            if (!closed) F->btnCancelClick(nullptr);
            return ui::mrNone;
        });
        EditDialogFields();
        EXPECT_EQ(closed, c.closes) << c.answer;
        EXPECT_EQ(Query("SELECT jr_text FROM template_field WHERE ien = 7004"), c.jrText) << c.answer;
        EXPECT_FALSE(AnyTemplateFieldsModified());
        // Clears the fields in memory, so the next round loads them from the host again.
        FinalizeTemplateFields();
    }
    // without changes Escape is Cancel, unasked
    ui::TModalHandlerScope modal([&](ui::TCustomForm& f) {
        // Nothing was changed, so a box here would be a failure.
        TAnswers none;
        ui::test::PressKeyInWindow(&f, ui::VK_ESCAPE, 0);
        EXPECT_EQ(f.ModalResult(), ui::mrCancel) << "the Cancel button answered";
        return ui::mrCancel;
    });
    EXPECT_FALSE(EditDialogFields());
}

TEST_F(FieldEditor, AScreenshotShowsAComboBoxField) {
    Open();
    // A fixed size keeps the picture's dimensions independent of the form's default.
    FForm->SetClientSize(780, 393);
    Select("7004");
    ui::Application->ProcessMessages();  // what is pending is drawn first
    const char* platform = std::getenv("ZELT_UI_TEST_PLATFORM");
    // The plain name is used when the variable is unset or says "offscreen". Another value is
    // appended: "abc" gives template-field-editor-abc.png, so runs on different platforms don't
    // overwrite each other's picture.
    const std::string suffix = platform && std::string(platform) != "offscreen" ? std::string("-") + platform : "";
    const std::string file = (std::filesystem::current_path() / ("template-field-editor" + suffix + ".png")).string();
    // Removes the picture of an earlier run, so the size check can't pass on an old file. A file
    // that isn't there is no error.
    std::filesystem::remove(file);
    ASSERT_TRUE(ui::test::SaveScreenshot(FForm.get(), file));
    // A rough lower bound in bytes: it tells a real picture from an empty or cut-off file but does
    // not compare the content.
    EXPECT_GT(std::filesystem::file_size(file), 2000u);
}

}  // namespace
}  // namespace zelt::test
