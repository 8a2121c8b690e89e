// What the screen reader hears of the dialog controls and the chart, with the accessibility
// tests' recording reader linked: the answer classes' captions, the announcements, the keys.
#include <gtest/gtest.h>

#include <optional>

#include "TemplatesFixture.h"
#include "accessibility/QZ508AccessibilityManager.h"
#include "accessibility/QZ508AccessibilityRouter.h"
#include "platform/shell/Shell.h"
#include "platform/ui/Forms.h"
#include "platform/ui/SendKeys.h"
#include "platform/ui/StdCtrls.h"
#include "session/uCore.h"
#include "support/RecordingReader.h"
#include "support/ui/UiTestSupport.h"
#include "templates/fields/mTemplateFieldButton.h"
#include "templates/fields/uQZ508ZELTCompatibility.h"
#include "templates/fields/uTemplateFields.h"

namespace zelt::test {
namespace {

// Checks what a screen reader is told about template dialog controls and about the chart. A fixed
// process list makes a reader appear to be running, a recording reader stands in for the real one,
// and the compatibility code registers its adapters with the accessibility system. The tests then
// either build a dialog entry, lay it out and ask the control's adapter for its caption, value or
// state, or call a Speak function and compare the recorded phrases. The last tests cover the keys
// that move the focus.
class TReaderRunning : public rtl::IProcessTable {
public:
    std::vector<rtl::TProcessEntry> Processes() const override { return {{4242, "jfw.exe", "", "jfw.exe"}}; }
};

// Setup and teardown mirror each other: the process table is installed before the reader is
// created and withdrawn after the reader is gone. The members are reset by hand in the destructor
// because their own destruction would run after its body, when the process table has already been
// taken away.
class ReaderAdapters : public TemplatesTest {
protected:
    ReaderAdapters() {
        rtl::SetProcessTable(&FRunning);
        FReader.emplace("zelt-compat-reader", ZELT_TEST_READER_PLUGIN);
        Register508CompatibilityChanges();
        FForm = rtl::CreateUnique<ui::TForm>(nullptr);
        FForm->SetBounds(0, 0, 600, 400);
    }
    ~ReaderAdapters() override {
        // Entries are finalized while the form that holds their panels still exists. The last step
        // of this body withdraws the pointer to FRunning, which would otherwise dangle once the
        // fixture is destroyed.
        FinalizeDialogEntries();
        FForm.reset();
        FinalizeTemplateFields();
        ScreenReaderSystem_Clear();
        Patient.reset();
        FReader.reset();
        rtl::SetProcessTable(nullptr);
    }
    TQZ508ManagedComponentClass* Adapter(ui::TWinControl* C) {
        return AccessibilitySystem().Adapters().FindManagedClass(C);
    }
    // Gives the first piece of the entry whose object is a T, or null. Prose pieces fail the cast
    // and are passed over, so callers assert the result before using it.
    template <typename T>
    T* First(TTemplateDialogEntry* E) {
        for (int i = 0; i < E->Controls()->Count(); ++i)
            if (auto* c = dynamic_cast<T*>(E->Controls()->Objects(i))) return c;
        return nullptr;
    }
    TReaderRunning FRunning;
    std::optional<TRecordingReader> FReader;
    std::unique_ptr<ui::TForm> FForm;
};

TEST_F(ReaderAdapters, ARequiredEditReadsItsProseAndRequired) {
    ASSERT_TRUE(ScreenReaderSystemActive());
    std::string text = "Weight {FLD:REQUIRED COMMENT}";
    TTemplateDialogEntry* e = GetDialogEntry(FForm.get(), "DLG1", text);
    e->GetPanel(500, FForm.get(), nullptr);
    auto* edit = First<TZELTDialogFieldEdit>(e);
    ASSERT_NE(edit, nullptr);
    TQZ508ManagedComponentClass* adapter = Adapter(edit);
    ASSERT_NE(adapter, nullptr);
    // The caption is asked for after GetPanel has laid the entry out. Looking for the two parts
    // separately leaves the punctuation between them open.
    const std::string caption = adapter->GetCaption(edit);
    EXPECT_NE(caption.find("Weight"), std::string::npos) << caption;
    EXPECT_NE(caption.find("required field"), std::string::npos) << caption;
}

TEST_F(ReaderAdapters, TheFieldButtonSaysBlankForNoValue) {
    TTemplateDialogEntry* e = GetDialogEntry(FForm.get(), "DLG1", "Answer {FLD:YES NO UNKNOWN}");
    e->GetPanel(500, FForm.get(), nullptr);
    auto* button = First<TfraTemplateFieldButton>(e);
    ASSERT_NE(button, nullptr);
    TQZ508ManagedComponentClass* adapter = Adapter(button);
    ASSERT_NE(adapter, nullptr);
    EXPECT_EQ(adapter->GetComponentName(button), "multi value button");
    EXPECT_EQ(adapter->GetInstructions(button), "to cycle through values press space bar");
    EXPECT_EQ(adapter->GetValue(button), "Unknown");
    // Two spaces, not an empty string: a text of nothing but blanks is also announced as having no
    // value.
    button->SetButtonText("  ");
    EXPECT_EQ(adapter->GetValue(button), "blank");
}

TEST_F(ReaderAdapters, ACheckBoxOfAFieldReadsItsCaptionAfterTheProse) {
    TTemplateDialogEntry* e = GetDialogEntry(FForm.get(), "DLG1", "Symptoms {FLD:SYMPTOMS}");
    e->GetPanel(500, FForm.get(), nullptr);
    auto* box = First<TZELTDialogCheckBox>(e);
    ASSERT_NE(box, nullptr);
    TQZ508ManagedComponentClass* adapter = Adapter(box);
    ASSERT_NE(adapter, nullptr);
    const std::string caption = adapter->GetCaption(box);
    // Five is the length of Fever, so this compares just the end of the caption and leaves the
    // prose in front of it free.
    EXPECT_EQ(caption.substr(caption.size() - 5), "Fever") << caption;
    EXPECT_FALSE(adapter->GetState(box).empty());
}

TEST_F(ReaderAdapters, AnnouncementsOfInsertedText) {
    FReader->ClearLog();
    SpeakTextInserted("");
    SpeakTextInserted("Progress Note");
    rtl::TStringList none, some;
    some.Add("line");
    // An empty list and an object that is no string list are both passed over in silence, so the
    // five calls from here up and below leave three phrases.
    SpeakStrings(&none, "X");
    SpeakStrings(FForm.get(), "X");
    SpeakStrings(&some, "Consult");
    EXPECT_EQ(FReader->Spoken(), (std::vector<std::string>{"text inserted", "text inserted in to Progress Note",
                                                            "text inserted in to Consult"}));
}

TEST_F(ReaderAdapters, TabAndPatientWithAndWithoutAPatient) {
    FReader->ClearLog();
    // Runs before a patient is set, which gives the first phrase. The two calls after SetDFN then
    // say the same thing, because without a main window there is no tab name to put before the
    // patient.
    ControlShiftTOverride();
    Patient = std::make_unique<TPatient>();
    Patient->SetDFN("100001");
    SpeakPatient();
    SpeakTabAndPatient();
    const std::vector<std::string> spoken = FReader->Spoken();
    ASSERT_EQ(spoken.size(), 3u);
    EXPECT_EQ(spoken[0], "no patient selected") << "no main window: no tab";
    EXPECT_EQ(spoken[1], Patient->Name() + Patient->Status());
    EXPECT_FALSE(Patient->Status().empty());
    EXPECT_EQ(spoken[2], spoken[1]);
}

TEST_F(ReaderAdapters, ControlTabInAMemoMovesToTheNextStop) {
    auto* memo = rtl::Create<ui::TMemo>(FForm.get());
    memo->SetParent(FForm.get());
    auto* next = rtl::Create<ui::TEdit>(FForm.get());
    next->SetParent(FForm.get());
    next->SetTop(100);
    FForm->Show();
    memo->SetFocus();
    // Activation is reported by hand and then waited for, since the active form may change later
    // than the call. The focus checks mean nothing until that has happened.
    ui::test::ReportWindowActivated(FForm.get());
    ASSERT_TRUE(ui::test::WaitFor([&] { return ui::Screen->ActiveForm() == FForm.get(); }));
    ASSERT_EQ(FForm->ActiveControl(), memo);
    ControlTabOverride();
    EXPECT_EQ(FForm->ActiveControl(), next);
}

TEST_F(ReaderAdapters, ControlTabElsewhereSendsTabWithItsExtraInformation) {
    auto* first = rtl::Create<ui::TEdit>(FForm.get());
    first->SetParent(FForm.get());
    auto* second = rtl::Create<ui::TEdit>(FForm.get());
    second->SetParent(FForm.get());
    second->SetTop(100);
    std::vector<std::uintptr_t> extra;
    // Both edits share this recorder, so it does not matter which of them has the focus when the
    // second key arrives. The extra information has to be read inside the handler, because it is
    // back to 0 afterwards.
    auto record = [&](rtl::TObject*, ui::Word& Key, ui::TShiftState) {
        if (Key == ui::VK_TAB) extra.push_back(ui::GetMessageExtraInfo());
    };
    first->OnKeyDown = record;
    second->OnKeyDown = record;
    FForm->Show();
    first->SetFocus();
    ui::test::ReportWindowActivated(FForm.get());
    ASSERT_TRUE(ui::test::WaitFor([&] { return ui::Screen->ActiveForm() == FForm.get(); }));
    // An active form is not enough here: the keys go to the control with the keyboard focus, so
    // the test waits for that as well.
    ASSERT_TRUE(ui::test::WaitFor([&] { return ui::test::KeyboardFocusControl() == first; }));
    ControlTabOverride();
    ControlShiftTabOverride();
    EXPECT_EQ(extra, (std::vector<std::uintptr_t>{ControlTabExtraInfo, ControlShiftTabExtraInfo}));
    EXPECT_EQ(ui::GetMessageExtraInfo(), 0u) << "only while the key is handled";
}

}  // namespace
}  // namespace zelt::test
