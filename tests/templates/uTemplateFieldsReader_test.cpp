// Dialog entries and the field button with the accessibility tests' recording screen reader
// linked: the required mark after a stop, prose handed to the controls it describes or to the
// item's check box, static and chained labels, and what the button speaks.
#include <gtest/gtest.h>

#include <optional>

#include "TemplatesFixture.h"
#include "accessibility/QZ508AccessibilityRouter.h"
#include "platform/shell/Shell.h"
#include "platform/ui/Forms.h"
#include "templates/fields/mTemplateFieldButton.h"
#include "templates/fields/uTemplateFields.h"
#include "support/RecordingReader.h"

namespace zelt::test {
namespace {

// The reader's own process runs, so static texts become tab stops.
class TReaderRunning : public rtl::IProcessTable {
public:
    // The list is the same on each call, so the reader counts as running from the moment this
    // table is installed until the fixture takes it out.
    std::vector<rtl::TProcessEntry> Processes() const override { return {{4242, "jfw.exe", "", "jfw.exe"}}; }
};

// Fixture for entries built while a screen reader is active. The process table goes in before the
// reader starts and the form comes last, since controls made earlier would not see a running
// reader.
class SpokenFieldDialogs : public TemplatesTest {
protected:
    SpokenFieldDialogs() {
        rtl::SetProcessTable(&FReaderRunning);
        FReader.emplace("zelt-fields-reader", ZELT_TEST_READER_PLUGIN);
        FForm = rtl::CreateUnique<ui::TForm>(nullptr);
        FForm->SetBounds(0, 0, 600, 400);
    }
    // Order matters: entries are finalized while the form that parents their controls still
    // exists, and the reader outlives both. The process table was given the address of a member,
    // so it is reset here, before members are destroyed.
    ~SpokenFieldDialogs() override {
        FinalizeDialogEntries();
        FForm.reset();
        FinalizeTemplateFields();
        ScreenReaderSystem_Clear();
        FReader.reset();
        rtl::SetProcessTable(nullptr);
    }
    Lines Spoken() const { return FReader->Spoken(); }
    // Pieces whose object is not a control fail the cast and are skipped. The result keeps the
    // entry's order, so index 0 is the control of the first field in the text. The pointers are
    // borrowed.
    std::vector<ui::TControl*> ControlsOf(TTemplateDialogEntry* Entry) {
        std::vector<ui::TControl*> result;
        for (int i = 0; i < Entry->Controls()->Count(); ++i)
            if (auto* c = dynamic_cast<ui::TControl*>(Entry->Controls()->Objects(i))) result.push_back(c);
        return result;
    }
    template <typename T>
    std::vector<T*> OnPanel(TDlgFieldPanel* Panel) {
        std::vector<T*> result;
        for (int i = 0; i < Panel->ControlCount(); ++i)
            if (auto* c = dynamic_cast<T*>(Panel->Controls(i))) result.push_back(c);
        return result;
    }

    TReaderRunning FReaderRunning;
    std::optional<TRecordingReader> FReader;  // started once the reader's process shows
    std::unique_ptr<ui::TForm> FForm;
};

TEST_F(SpokenFieldDialogs, ARequiredChoiceFollowsAStopSoItsProseIsReadAlone) {
    ASSERT_TRUE(ScreenReaderSystemActive());
    TTemplateDialogEntry* e = GetDialogEntry(FForm.get(), "DLG1", "Smoking status: {FLD:SMOKING STATUS}");
    rtl::TStringList* pieces = e->Controls();
    // Five pieces at least: the prose, the stop mark with its asterisk, and one for each of the
    // three choices counted below.
    ASSERT_GE(pieces->Count(), 5);
    EXPECT_EQ((*pieces)[0], "Smoking status: ");
    EXPECT_EQ((*pieces)[1], std::string(SRStopMark) + "*");
    TDlgFieldPanel* panel = e->GetPanel(500, FForm.get(), nullptr);
    std::vector<TZELTDialogStaticLabel*> labels = OnPanel<TZELTDialogStaticLabel>(panel);
    ASSERT_FALSE(labels.empty());
    EXPECT_EQ(labels[0]->Caption(), "Smoking status: ");
    EXPECT_TRUE(labels[0]->TabStop()) << "the prose stays a stop of its own";
    std::vector<ui::TControl*> boxes = ControlsOf(e);
    ASSERT_EQ(boxes.size(), 3u);
    // A single space instead of "Smoking status: " shows that the stop kept the prose from being
    // handed on to the first box.
    EXPECT_EQ(DialogComponentOf(boxes[0])->GetBeforeText(), " ") << "a check box reads its own caption";
}

TEST_F(SpokenFieldDialogs, ProseBeforeAndAfterAnEditIsReadWithIt) {
    TTemplateDialogEntry* e = GetDialogEntry(FForm.get(), "DLG1", "Pain level {FLD:FREE TEXT}{SR-CONT} out of 10");
    TDlgFieldPanel* panel = e->GetPanel(500, FForm.get(), nullptr);
    IZELTDialogComponent* edit = DialogComponentOf(ControlsOf(e)[0]);
    ASSERT_NE(edit, nullptr);
    // Both stretches of prose end up in one access text, trimmed and set off by commas, with the
    // control's kind between them. {SR-CONT} stands between the field and the words that follow
    // it.
    EXPECT_EQ(edit->AccessText(), "Pain level, Edit, out of 10,");
    std::vector<TZELTDialogStaticLabel*> labels = OnPanel<TZELTDialogStaticLabel>(panel);
    ASSERT_EQ(labels.size(), 2u);
    for (TZELTDialogStaticLabel* label : labels)
        EXPECT_FALSE(label->TabStop()) << label->Caption() << ": read with the edit";
    // Counter-check: a label outside any entry keeps its tab stop, so the false results above come
    // from the prose being handed over and not from labels in general.
    auto* plain = rtl::Create<TZELTDialogStaticLabel>(FForm.get());
    plain->SetParent(FForm.get());
    EXPECT_TRUE(plain->TabStop()) << "a static text is a stop while the reader runs";
    // A second ID gives this text an entry of its own beside DLG1. With no prose around the field,
    // the required wording comes straight before the kind.
    TTemplateDialogEntry* req = GetDialogEntry(FForm.get(), "DLG2", "{FLD:PROCEDURE TIME}");
    req->GetPanel(500, FForm.get(), nullptr);
    EXPECT_EQ(DialogComponentOf(ControlsOf(req)[0])->AccessText(), "required field Date");
}

TEST_F(SpokenFieldDialogs, ProseAloneGoesToTheItemsCheckBoxAndLongProseIsChained) {
    auto* item = rtl::Create<TZELTDialogParentCheckBox>(FForm.get());
    item->SetParent(FForm.get());
    const std::string prose = "Review the discharge plan with the patient and the family before the end of the shift";
    TTemplateDialogEntry* e = GetDialogEntry(FForm.get(), "DLG1", prose);
    // At a width of 150 the sentence needs several rows. There is no field control to take the
    // prose, so the check box passed as third argument receives all of it.
    TDlgFieldPanel* panel = e->GetPanel(150, FForm.get(), item);
    EXPECT_EQ(item->AccessText(), prose);
    std::vector<TZELTDialogStaticLabel*> heads = OnPanel<TZELTDialogStaticLabel>(panel);
    ASSERT_EQ(heads.size(), 1u) << "one stretch of prose, one focusable label";
    ASSERT_NE(heads[0]->NextLabel(), nullptr) << "the other rows are chained to it";
    // Walking the chain and joining the captions must give the sentence back exactly, so a row
    // break may neither drop nor repeat a character, the space at the break included.
    std::string read = heads[0]->Caption();
    for (TQZ508ChainedLabel* l = heads[0]->NextLabel(); l; l = l->NextLabel()) read += l->Caption();
    EXPECT_EQ(read, prose);
    // The second layout is checked through the panel pointer from the first call, so the entry
    // must keep the same panel. An old head left behind would make the count 2.
    e->GetPanel(400, FForm.get(), item);
    EXPECT_EQ(OnPanel<TZELTDialogStaticLabel>(panel).size(), 1u) << "a re-layout frees the old chain";
}

TEST_F(SpokenFieldDialogs, TheFieldButtonSpeaksItsValueOrBlank) {
    auto* button = rtl::Create<TfraTemplateFieldButton>(FForm.get());
    button->SetParent(FForm.get());
    button->Items()->Add("Yes");
    button->Items()->Add(" ");
    // Cleared after the set-up, so only the presses count. Each press and release together may add
    // one line: the first lands on "Yes", the second on the single space, which is spoken as
    // "blank".
    FReader->ClearLog();
    button->Press();
    button->Release();
    button->Press();
    button->Release();
    EXPECT_EQ(Spoken(), (Lines{"Yes", "blank"}));
}

}  // namespace
}  // namespace zelt::test
