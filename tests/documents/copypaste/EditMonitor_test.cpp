// The edit monitor on a rich edit: every cut, copy and paste route reaches it through the
// control's WindowProc, a refused copy is an ordinary one, only plain text is pasted, a save waits
// for its match and writes only the pastes into the saved document, and the document's stored
// paste records are grouped with this run's new pastes after them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTextEdit>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "accessibility/QZ508AccessibilityRouter.h"
#include "documents/copypaste/CopyMonitor.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/QtBridge.h"
#include "platform/ui/RichEdit.h"
#include "support/RecordingReader.h"
#include "support/ui/UiTestSupport.h"

using namespace zelt;

namespace {

// Puts a rich edit on a shown form and attaches an edit monitor to it, with an application monitor
// holding the session buffer behind that. The tests act on the edit through messages, keys, drops
// and clicks, then read the outcome from the edit's text, the clipboard, App's buffer, Monitor's
// PasteText and the recorded Messages. The form owns the edit, so Edit is a plain pointer. The
// fixture stands for document 100 of package 8925, numbers that come back in the expected strings
// below.
struct EditMonitor : ::testing::Test {
    std::unique_ptr<ui::TForm> Form = rtl::CreateUnique<ui::TForm>(nullptr);
    ui::TRichEdit* Edit = nullptr;
    std::unique_ptr<TCopyApplicationMonitor> App = std::make_unique<TCopyApplicationMonitor>(nullptr);
    std::unique_ptr<TCopyEditMonitor> Monitor;
    std::vector<std::pair<unsigned, bool>> Messages;
    // The copy and paste handlers set in SetUp read this when they are called, so a test can
    // change the answer at any point.
    bool Allow = true;

    void SetUp() override {
        Form->SetClientSize(400, 300);
        Edit = rtl::Create<ui::TRichEdit>(Form.get());
        Edit->SetParent(Form.get());
        Edit->SetBounds(0, 0, 400, 300);
        Form->Show();
        App->MonitoringApplication = "ZELT";
        App->MonitoringPackage = "QB";
        App->PercentToVerify = 50;
        // This handler does nothing, so it leaves the values assigned just above as they are.
        App->LoadProperties = [](rtl::TObject*) {};
        Monitor = std::make_unique<TCopyEditMonitor>(nullptr);
        Monitor->SetCopyMonitor(App.get());
        Monitor->RelatedPackage = "8925";
        Monitor->SetObjectToMonitor(Edit);
        Monitor->OnCopyToMonitor = [this](rtl::TObject*, bool& AllowMonitor) { AllowMonitor = Allow; };
        Monitor->OnPasteToMonitor = [this](rtl::TObject*, bool& AllowMonitor) { AllowMonitor = Allow; };
        Monitor->VisualMessage = [this](rtl::TObject*, unsigned Msg, bool Flag) { Messages.emplace_back(Msg, Flag); };
        Monitor->SetItemIEN(100);
    }
    // The edit monitor was given raw pointers to App and to the edit, so it goes first, while both
    // still exist. The form follows when the fixture itself is destroyed.
    void TearDown() override {
        Monitor.reset();
        App.reset();
    }
    void SelectAllText() {
        Edit->SetSelStart(0);
        // The selection length is in characters, not bytes, hence the UTF-8 count.
        Edit->SetSelLength(rtl::Utf8Length(Edit->Text()));
    }
    // Clearing first drops what an earlier copy left, such as the monitor's own details format, so
    // that the text looks as if it came from elsewhere.
    static void PutText(const std::string& Text) {
        ui::Clipboard()->Clear();
        ui::Clipboard()->SetAsText(Text);
    }
};

// Drops Data on the edit's text area as a drag from another program would.
void Drop(ui::TRichEdit* Edit, const QMimeData* Data) {
    auto* view = qobject_cast<QTextEdit*>(ui::WidgetOf(Edit));
    // An ASSERT in a helper ends the helper and not the test that called it, so the caller's own
    // expectations still run.
    ASSERT_NE(view, nullptr);
    // A text edit is a scroll area, and its drag and drop events arrive at the viewport, not at
    // the outer widget.
    QWidget* port = view->viewport();
    const QPoint at(5, 5);
    // Qt delivers a drag as enter, move and drop, and the same order is kept here. sendEvent runs
    // the handlers before it returns and takes no ownership, so the events can live on the stack.
    QDragEnterEvent enter(at, Qt::CopyAction, Data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(port, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, Data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(port, &move);
    QDropEvent drop(QPointF(at), Qt::CopyAction, Data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(port, &drop);
}

}  // namespace

TEST_F(EditMonitor, ACopyIsRecordedWithItsDetailsAndACutRemovesTheSelection) {
    Edit->SetText("a line to copy out");
    SelectAllText();
    Edit->Perform(ui::WM_COPY, 0, 0);
    ASSERT_EQ(App->BufferCount(), 1);
    EXPECT_EQ(App->Buffer()[0].CopiedFromIEN, 100);
    // The details are the document (100), its package (8925), then the monitoring package and
    // application set in SetUp.
    EXPECT_EQ(ui::Clipboard()->GetFormatData(App->CF_CopyPaste()), "100^8925^QB^ZELT");
    EXPECT_EQ(ui::Clipboard()->AsText(), "a line to copy out");
    EXPECT_EQ(Edit->Text(), "a line to copy out");
    Edit->Perform(ui::WM_CUT, 0, 0);
    EXPECT_EQ(Edit->Text(), "");
    // The cut took the same text from the same document as the copy before it, so the buffer still
    // has one entry.
    EXPECT_EQ(App->BufferCount(), 1);
}

TEST_F(EditMonitor, ARefusedCopyIsAnOrdinaryCopy) {
    Allow = false;
    Edit->SetText("ordinary text");
    SelectAllText();
    Edit->Perform(ui::WM_COPY, 0, 0);
    EXPECT_EQ(App->BufferCount(), 0);
    EXPECT_EQ(ui::Clipboard()->AsText(), "ordinary text");
    // The text is on the clipboard without the details format, so a later paste finds nothing
    // there to name its source.
    EXPECT_FALSE(ui::Clipboard()->HasFormat(App->CF_CopyPaste()));
    Edit->Perform(ui::WM_CUT, 0, 0);
    EXPECT_EQ(Edit->Text(), "");
}

TEST_F(EditMonitor, OnlyPlainTextIsPasted) {
    Edit->SetText("");
    auto* picture = new QMimeData;
    picture->setData("image/png", QByteArray("\x89PNG", 4));
    // The clipboard takes ownership of the mime data, which is why it is allocated with new and
    // not deleted here.
    QGuiApplication::clipboard()->setMimeData(picture);
    Edit->Perform(ui::WM_PASTE, 0, 0);
    EXPECT_EQ(Edit->Text(), "");
    EXPECT_TRUE(Monitor->PasteText.empty());

    auto* rich = new QMimeData;
    // Both forms are offered at once. If the HTML were taken, the first character would be bold,
    // which the style check below would show.
    rich->setHtml("<b>bold</b> words");
    rich->setText("bold words");
    QGuiApplication::clipboard()->setMimeData(rich);
    Edit->Perform(ui::WM_PASTE, 0, 0);
    EXPECT_EQ(Edit->Text(), "bold words");
    Edit->SetSelStart(0);
    Edit->SetSelLength(1);
    EXPECT_FALSE(Edit->SelAttributes()->Style() & ui::fsBold);
    // One record and not two: the picture before it left none.
    ASSERT_EQ(Monitor->PasteText.size(), 1u);
    EXPECT_TRUE(Monitor->PasteText[0].New);
    ASSERT_FALSE(Messages.empty());
    EXPECT_EQ(Messages.back(), std::make_pair(CP_NEWPASTE, true));
}

TEST_F(EditMonitor, ASaveWaitsForItsMatchAndWritesOnlyThePastesIntoTheSavedDocument) {
    App->CopyToCopyPasteClipboard("text copied from another note", "8925", 7);
    Edit->SetText("");
    // Pasted into document 100 through the monitor, and by the buffer into document 300.
    Edit->Perform(ui::WM_PASTE, 0, 0);
    App->LoadTheBuffer();
    // The paste above may still be matching on a thread. The direct call below changes the same
    // buffer without taking the lock here, so the matches must have ended first.
    Monitor->WaitForMatches(nullptr);
    App->PasteToCopyPasteClipboard("text copied from another note", "", 300);
    std::vector<std::string> saved;
    Monitor->OnSaveTheMonitor = [&saved](rtl::TObject*, const rtl::TStrings* List, rtl::TStrings* Reply) {
        for (int i = 0; i < List->Count(); ++i) saved.push_back((*List)[i]);
        Reply->Add("-1");
    };
    Monitor->SaveTheMonitor(100);
    EXPECT_EQ(Monitor->RunningMatchesFor(100), 0);
    ASSERT_FALSE(saved.empty());
    // The one buffer entry is now pending for documents 100 and 300, but the save of 100 counts
    // its own paste alone.
    EXPECT_EQ(saved.back(), "TotalToSave=1");
    // 100;8925 is the document pasted into with its package, and 7;8925 is where the text was
    // copied from.
    EXPECT_NE(saved[0].find("^100;8925^7;8925^100^QB^ZELT"), std::string::npos) << saved[0];
    const auto buffer = App->Buffer();
    EXPECT_FALSE(buffer[0].PendingFor(100));
    // Saving document 100 settles its own paste; the one into 300 still waits for the save of that
    // document.
    EXPECT_TRUE(buffer[0].PendingFor(300));
}

TEST_F(EditMonitor, ManyPastesMatchBehindTheEditorAndEverySaveWaits) {
    for (int i = 0; i < 10; ++i) App->CopyToCopyPasteClipboard("source text number " + std::to_string(i), "8925", i);
    // The pastes follow one another without a wait, so matches may still be running when the save
    // begins.
    for (int i = 0; i < 10; ++i) {
        PutText("pasted text number " + std::to_string(i) + " changed");
        Edit->Perform(ui::WM_PASTE, 0, 0);
    }
    std::vector<std::string> saved;
    Monitor->OnSaveTheMonitor = [&saved](rtl::TObject*, const rtl::TStrings* List, rtl::TStrings*) {
        // Keeps just the last line of the list, which holds the total.
        saved.assign(1, (*List)[List->Count() - 1]);
    };
    Monitor->SaveTheMonitor(100);
    EXPECT_EQ(Monitor->RunningMatches(), 0);
    ASSERT_EQ(saved.size(), 1u);
    // A save that did not wait for a running match would miss its paste and give a total below
    // ten.
    EXPECT_EQ(saved[0], "TotalToSave=10");
}

TEST_F(EditMonitor, StoredRecordsAreGroupedAndNewPastesListedAfterThem) {
    Edit->SetText("first part\r\nsecond part\r\nalone here\r\nnot stored");
    rtl::TStringList records;
    // Line (n,0) is the header of record n and (n,1) its text. The first two headers end in the
    // same 5 and come back as one group; those ending in -1 stand alone. The third text differs
    // from the note in case but is still found, while the fourth is not in the note and is left
    // out. With the new paste that makes three items: group, single, new.
    for (const char* line :
         {"(0,0)=4", "(1,0)=3240115.1502^1;DOE^^Title^2;AUTH^3;PAT^100^1^ZELT^3240101^11^5", "(1,1)=first part",
          "(2,0)=3240115.1503^1;DOE^^Title^2;AUTH^3;PAT^90^1^ZELT^3240101^12^5", "(2,1)=second part",
          "(3,0)=3240115.1504^1;DOE^^Title^2;AUTH^3;PAT^80^1^ZELT^3240101^17^-1", "(3,1)=ALONE HERE",
          "(4,0)=3240115.1505^1;DOE^^Title^2;AUTH^3;PAT^80^1^ZELT^3240101^18^-1", "(4,1)=gone from the note"})
        records.Add(line);
    Monitor->OnLoadPastedText = [&records](rtl::TObject*, rtl::TStrings* List, bool) { List->Assign(&records); };
    App->CopyToCopyPasteClipboard("pasted before the save", "8925", 7);
    App->LoadTheBuffer();
    // This paste is pending for document 100 but not yet saved. Its text is not in the edit, yet
    // it is listed, unlike a stored record whose text is missing.
    App->PasteToCopyPasteClipboard("pasted before the save", "", 100);
    Monitor->LoadPasteText();
    ASSERT_EQ(Monitor->PasteText.size(), 3u);
    const TPasteText& group = Monitor->PasteText[0];
    EXPECT_TRUE(group.Group);
    ASSERT_EQ(group.GroupText.size(), 2u);
    EXPECT_EQ(group.GroupText[1], std::vector<std::string>{"second part"});
    // The group's PastedText joins the lines of its members in record order, while GroupText keeps
    // them apart.
    EXPECT_EQ(group.PastedText, (std::vector<std::string>{"first part", "second part"}));
    EXPECT_FALSE(Monitor->PasteText[1].Group);
    EXPECT_EQ(Monitor->PasteText[1].PastedPercentage, "80");
    EXPECT_TRUE(Monitor->PasteText[2].New);
    EXPECT_EQ(Monitor->PasteText[2].PastedText, std::vector<std::string>{"pasted before the save"});
    EXPECT_EQ(Messages.back(), std::make_pair(CP_SHOWPANEL, true));
}

TEST_F(EditMonitor, EveryKeyAndTheCodeRouteReachTheMonitor) {
    struct Case {
        const char* Name;
        ui::Word Key;
        ui::TShiftState Shift;
        ui::UINT Expected;
    };
    const Case cases[] = {
        {"Ctrl+C", 'C', ui::ssCtrl, ui::WM_COPY},          {"Ctrl+X", 'X', ui::ssCtrl, ui::WM_CUT},
        {"Ctrl+V", 'V', ui::ssCtrl, ui::WM_PASTE},         {"Ctrl+Insert", ui::VK_INSERT, ui::ssCtrl, ui::WM_COPY},
        {"Shift+Delete", ui::VK_DELETE, ui::ssShift, ui::WM_CUT}, {"Shift+Insert", ui::VK_INSERT, ui::ssShift, ui::WM_PASTE},
    };
    std::vector<ui::UINT> seen;
    // A hook after the monitor's sees what reaches the monitor.
    ui::TMessageHandler monitorProc = Edit->WindowProc;
    Edit->WindowProc = [&](ui::TMessage& Msg) {
        if (Msg.Msg == ui::WM_COPY || Msg.Msg == ui::WM_CUT || Msg.Msg == ui::WM_PASTE) seen.push_back(Msg.Msg);
        monitorProc(Msg);
    };
    for (const auto& c : cases) {
        seen.clear();
        // Text, selection and clipboard are set again for each key, because the cut, copy or paste
        // before it has changed them.
        Edit->SetText("some words to work on");
        SelectAllText();
        PutText("pasted words");
        Edit->SetFocus();
        ui::test::PressKey(Edit, c.Key, c.Shift, "");
        // Comparing the whole list also catches a key that is handled twice, which would give two
        // messages.
        EXPECT_EQ(seen, std::vector<ui::UINT>{c.Expected}) << c.Name;
    }
    seen.clear();
    Edit->SetText("code route");
    SelectAllText();
    Edit->CopyToClipboard();
    Edit->CutToClipboard();
    Edit->PasteFromClipboard();
    EXPECT_EQ(seen, (std::vector<ui::UINT>{ui::WM_COPY, ui::WM_CUT, ui::WM_PASTE}));
    // The hook refers to locals of this test, so it must be gone before they are, as the edit
    // lives on into TearDown.
    Edit->WindowProc = monitorProc;
    // The copies went to the buffer: the key copy and the code copy, once each text.
    EXPECT_GE(App->BufferCount(), 2);
}

TEST_F(EditMonitor, ADropIsAPlainTextPasteThroughTheMonitor) {
    Edit->SetText("");
    // Drop does not take the data over, so it can be a local here, unlike data handed to the
    // clipboard.
    QMimeData dropped;
    dropped.setHtml("<i>dropped</i> text");
    dropped.setText("dropped text");
    std::vector<ui::UINT> seen;
    ui::TMessageHandler monitorProc = Edit->WindowProc;
    Edit->WindowProc = [&](ui::TMessage& Msg) {
        if (Msg.Msg == ui::WM_PASTE) seen.push_back(Msg.Msg);
        monitorProc(Msg);
    };
    Drop(Edit, &dropped);
    // Put back before the checks, because a failed ASSERT leaves the test at once and the hook
    // refers to its locals.
    Edit->WindowProc = monitorProc;
    EXPECT_EQ(seen, std::vector<ui::UINT>{ui::WM_PASTE});
    EXPECT_EQ(Edit->Text(), "dropped text");
    ASSERT_EQ(Monitor->PasteText.size(), 1u);
    EXPECT_EQ(Monitor->PasteText[0].PastedText, std::vector<std::string>{"dropped text"});
}

TEST_F(EditMonitor, TheSelectionsMiddleClickPasteGoesThroughTheMonitor) {
    // The mouse selection is a separate clipboard that some platforms, such as X11, have and
    // others lack.
    if (!QGuiApplication::clipboard()->supportsSelection()) GTEST_SKIP() << "this display has no selection";
    Edit->SetText("");
    auto* selection = new QMimeData;
    selection->setText("selected elsewhere");
    QGuiApplication::clipboard()->setMimeData(selection, QClipboard::Selection);
    // The click must not come before the selection can be read back, or the paste could find it
    // empty.
    ASSERT_TRUE(ui::test::WaitFor([] { return QGuiApplication::clipboard()->text(QClipboard::Selection) == "selected elsewhere"; }));
    ui::test::ClickMouse(Edit, 10, 10, ui::mbMiddle);
    EXPECT_EQ(Edit->Text(), "selected elsewhere");
    ASSERT_EQ(Monitor->PasteText.size(), 1u);
    EXPECT_EQ(Monitor->PasteText[0].PastedText, std::vector<std::string>{"selected elsewhere"});
}

// ---- With a screen reader

namespace {

// The accessibility tests' recording reader, linked as the program links its reader.
struct EditMonitorSpoken : EditMonitor {
    // The reader starts after the monitor is set up and ends after the monitor is gone, so it is
    // there for the monitor's whole working life in a test.
    void SetUp() override {
        EditMonitor::SetUp();
        FReader.emplace("zelt-copypaste-reader", ZELT_TEST_READER_PLUGIN);
    }
    void TearDown() override {
        EditMonitor::TearDown();
        FReader.reset();
    }
    std::vector<std::string> Spoken() const { return FReader->Spoken(); }

    // Optional, so that the reader starts and stops in SetUp and TearDown and not with the fixture
    // object.
    std::optional<zelt::test::TRecordingReader> FReader;
};

}  // namespace

TEST_F(EditMonitorSpoken, ADocumentWithPastesSaysSoWhenItIsLoaded) {
    // Without an active, recording reader the check for silence below would pass for the wrong
    // reason.
    ASSERT_TRUE(ScreenReaderSystemActive());
    ASSERT_TRUE(FReader->Recording());
    Edit->SetText("the stored paste\r\nand more");
    rtl::TStringList records;
    // The handler refers to records, so refilling that list changes what the next load receives.
    Monitor->OnLoadPastedText = [&records](rtl::TObject*, rtl::TStrings* List, bool) { List->Assign(&records); };
    // Records, none of them in the note: nothing to say.
    for (const char* line : {"(0,0)=1", "(1,0)=3240115.1502^1;DOE^^Title^2;AUTH^3;PAT^100^1^ZELT^3240101^11^-1",
                             "(1,1)=not in this note"})
        records.Add(line);
    Monitor->LoadPasteText();
    EXPECT_TRUE(Monitor->PasteText.empty());
    EXPECT_TRUE(Spoken().empty());
    records.Clear();
    for (const char* line : {"(0,0)=1", "(1,0)=3240115.1502^1;DOE^^Title^2;AUTH^3;PAT^100^1^ZELT^3240101^11^-1",
                             "(1,1)=the stored paste"})
        records.Add(line);
    Monitor->LoadPasteText();
    ASSERT_EQ(Monitor->PasteText.size(), 1u);
    // The whole list is compared: the first load added nothing, and the second speaks once.
    EXPECT_EQ(Spoken(), std::vector<std::string>{"Pasted data exist"});
}
