// Paste tracking on the notes page over the in-process host: the stored pastes of a shown note
// found and listed, a refused or empty access answer showing nothing, a paste into a new note saved
// with its record, an excluded note not tracked, and the save and percentage lists as sent.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "NotesPageFixture.h"
#include "controls/QBCtrls.h"
#include "controls/QBSplitter.h"
#include "documents/copypaste/CopyMonitor.h"
#include "documents/fNoteProps.h"
#include "foundation/QBFn.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Forms.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/StdCtrls.h"
#include "session/uCore.h"
#include "support/ui/UiTestSupport.h"

namespace zelt::test {
namespace {

using Lines = std::vector<std::string>;

// Adds a chart with stored pastes to the notes page and helpers that look at both ends: what the
// panel lists, and what was sent to the host and stored there. Dialogs are answered by FModal.
class NotePastes : public NotesPage {
protected:
    // The fixtures and the setting are in the store before a test shows the page, so the page
    // works with them from its first question on.
    NotePastes() {
        FHost.DataStore().LoadFixture("demo_encounter");
        FHost.DataStore().LoadFixture("demo_pastes");
        // a short passage is tracked in these tests
        FHost.DataStore().Execute("INSERT OR REPLACE INTO setting (name, value) VALUES ('copy words', '3^500')", {});
    }
    std::string Query(const std::string& Sql) { return FHost.DataStore().QueryValue(Sql, {}).value_or(""); }
    Lines Selector(TCopyPasteDetails* Panel) const {
        Lines out;
        for (int i = 0; i < Panel->InfoSelector()->Items()->Count(); ++i) out.push_back((*Panel->InfoSelector()->Items())[i]);
        return out;
    }
    // The subscripts of the list parameter of the last call of that name.
    Lines ListSubscripts(const std::string& Name) const {
        // Goes through all recorded calls and starts the list afresh at each match, so the last
        // call wins. Entries come out as "subscript=value", for example "1,0=...". Calls of that
        // name without parameters are passed over and do not clear an earlier result.
        Lines out;
        for (const devserver::CallRecord& record : FHost.Calls())
            if (record.Name == Name && !record.Params.empty()) {
                out.clear();
                for (const auto& [subscript, value] : record.Params[0].List) out.push_back(subscript + "=" + value);
            }
        return out;
    }
    size_t CallCount(const std::string& Name) const {
        // The calls are held in a local variable so that begin and end belong to the same vector.
        const std::vector<devserver::CallRecord> calls = FHost.Calls();
        return static_cast<size_t>(std::count_if(calls.begin(), calls.end(), [&](const auto& r) { return r.Name == Name; }));
    }
    // The encounter gets a place, a time and a category first, so that the new note has a visit to
    // belong to. The highest document number must change, which shows that the note exists on the
    // host as well as on the page. A failed ASSERT leaves only this helper, not the calling test.
    void NewNote() {
        Encounter->SetLocation(11);
        Encounter->SetDateTime(WQNow());
        Encounter->SetVisitCategory('A');
        const std::string before = Query("SELECT MAX(ien) FROM document");
        Page().acNewNoteExecute();
        ASSERT_NE(Query("SELECT MAX(ien) FROM document"), before);
        ASSERT_GE(Page().EditingIndex(), 0);
    }
    void SelectInNote(const std::string& Text) {
        ui::TRichEdit* memo = Page().memNote;
        const int at = memo->FindText(Text, 0, static_cast<int>(memo->Text().size()), {});
        ASSERT_GE(at, 0) << Text;
        // The start is set before the length, because moving the start can drop an existing
        // selection. The text must occur in the note as given: FindText answers below 0 otherwise,
        // and the helper stops before it selects anything.
        memo->SetSelStart(at);
        memo->SetSelLength(static_cast<int>(Text.size()));
    }
    ui::TModalHandlerScope FModal{[](ui::TCustomForm& Form) {
        if (auto* props = dynamic_cast<TfrmNoteProperties*>(&Form)) {
            // The click sets the dialog's own result, so the handler returns mrNone and leaves
            // that result in place. Windows of any other kind are cancelled.
            props->cmdOK->Click();
            return ui::mrNone;
        }
        return ui::mrCancel;
    }};
};

// Moves from a note with pastes to one without, so both the appearing and the disappearing of the
// panel are seen. The splitter is checked with it, since a splitter left alone would stand beside
// nothing.
TEST_F(NotePastes, AShownNotesStoredPastesAreFoundAndListedAsOneGroup) {
    ShowNotes();
    Select("4703");
    TCopyPasteDetails* panel = Page().ReadOnlyEditMonitor;
    ASSERT_TRUE(panel->Visible());
    EXPECT_TRUE(Page().spReadDetails->Visible()) << "its splitter shows with it";
    EXPECT_EQ(Selector(panel).size(), 1u) << "the two records are one group";
    ASSERT_FALSE(FirstParams("QBWDNX GETPASTE").empty());
    EXPECT_EQ(FirstParams("QBWDNX GETPASTE").back(), "4703;8925");
    // a note without pastes hides the panel and its splitter
    Select("4702");
    EXPECT_FALSE(panel->Visible());
    EXPECT_FALSE(Page().spReadDetails->Visible());
}

// A "0" refuses, and an empty or blank answer must count as a refusal too. Access is decided
// before the pastes are asked for, so the number of GETPASTE calls may not grow.
TEST_F(NotePastes, ARefusedOrEmptyAccessAnswerShowsNoProvenance) {
    ShowNotes();
    for (const std::string answer : {"0", "", "  "}) {
        FHost.On("QBWDNX VIEWCOPY", [answer](const devserver::Request&) { return devserver::Reply::Text(answer); });
        const size_t before = CallCount("QBWDNX GETPASTE");
        // The other note is chosen first in each round. From the second round on 4703 is already
        // selected, and choosing it again would not be a change that shows the note anew.
        Select("4702");
        Select("4703");
        EXPECT_EQ(CallCount("QBWDNX GETPASTE"), before) << "answer '" << answer << "'";
        EXPECT_FALSE(Page().ReadOnlyEditMonitor->Visible()) << "answer '" << answer << "'";
    }
}

// Follows one passage the whole way: copied from 4702, pasted into a new note, saved with the
// note, and listed when the note is shown again. The stored row must name 4702 as its source.
TEST_F(NotePastes, APasteIntoANewNoteIsSavedWithItsRecordAndShownAgain) {
    ShowNotes();
    Select("4702");
    SelectInNote("Diabetes: HbA1c 7.1, continue metformin.");
    Page().memNote->CopyToClipboard();
    NewNote();
    const std::string ien = Page().lstNotes->ItemID();
    Page().memNewNote->SetText("A: ");
    // Puts the caret behind "A: ", which is three characters long, so the paste goes after the
    // existing text.
    Page().memNewNote->SetSelStart(3);
    Page().memNewNote->PasteFromClipboard();
    EXPECT_NE(Page().memNewNote->Text().find("continue metformin."), std::string::npos);
    EXPECT_EQ(FirstParams("QBWDNX EXCCOPY").back(), ien);
    Page().acSaveNoSigExecute();
    ASSERT_EQ(Page().EditingIndex(), -1);
    EXPECT_EQ(Query("SELECT COUNT(*) FROM document_paste WHERE document_ien = " + ien), "1");
    EXPECT_EQ(Query("SELECT source_ien FROM document_paste WHERE document_ien = " + ien), "4702");
    EXPECT_EQ(Query("SELECT text FROM document_paste WHERE document_ien = " + ien),
              "Diabetes: HbA1c 7.1, continue metformin.");
    // the count keys stay with the monitor
    for (const std::string& line : ListSubscripts("QBWDNX SVPASTE"))
        EXPECT_EQ(line.find(",-1="), std::string::npos) << line;
    // rfind with position 0 tests for a prefix only: the first entry sent must be the head line of
    // the first paste.
    EXPECT_EQ(ListSubscripts("QBWDNX SVPASTE").front().rfind("1,0=", 0), 0u);
    // shown again, the note lists the paste from the annual review
    Select("4702");
    Select(ien);
    ASSERT_TRUE(Page().ReadOnlyEditMonitor->Visible());
    EXPECT_EQ(Selector(Page().ReadOnlyEditMonitor).size(), 1u);
}

// The exclusion can be written only after NewNote, because it needs the number of the new note,
// and it must be there before the paste. The text still arrives in the note; just the record of
// where it came from is left out.
TEST_F(NotePastes, APasteIntoAnExcludedDocumentIsNotTracked) {
    ShowNotes();
    Select("4702");
    SelectInNote("Diabetes: HbA1c 7.1, continue metformin.");
    Page().memNote->CopyToClipboard();
    NewNote();
    const std::string ien = Page().lstNotes->ItemID();
    FHost.DataStore().Execute("INSERT INTO document_paste_exclusion (document_ien) VALUES (" + ien + ")", {});
    Page().memNewNote->PasteFromClipboard();
    EXPECT_NE(Page().memNewNote->Text().find("continue metformin."), std::string::npos) << "the text is pasted";
    Page().acSaveNoSigExecute();
    EXPECT_EQ(Query("SELECT COUNT(*) FROM document_paste WHERE document_ien = " + ien), "0");
    EXPECT_EQ(CallCount("QBWDNX SVPASTE"), 0u);
}

// Calls the two save handlers directly with lists built by hand, which fixes exactly what goes to
// the host. Of the four lines given, "1,-1" and "TotalToSave" are for the page's own use and must
// not be sent.
TEST_F(NotePastes, APartlyMatchedPasteIsAnsweredWithItsSourceAndItsPercentageSavedAgain) {
    ShowNotes();
    Select("4703");
    rtl::TStringList save, reply;
    save.Add("1,0=1201^3270101.0900^4703;8925^4702;8925^80^ZELT^ZELT");
    save.Add("1,-1=1");
    save.Add("1,1=Diabetes:\tcontinue metformin.");
    save.Add("TotalToSave=1");
    Page().SaveTheMonitor(nullptr, &save, &reply);
    // "Diabetes:" is 9 characters long, so the tab reaches to column 16 and becomes 16 - 9 = 7
    // blanks. The replacement is counted from the start of the line and is not a fixed number of
    // blanks.
    EXPECT_EQ(ListSubscripts("QBWDNX SVPASTE"),
              (Lines{"1,0=1201^3270101.0900^4703;8925^4702;8925^80^ZELT^ZELT", "1,1=Diabetes:       continue metformin."}))
        << "the tab becomes blanks to the next stop of eight";
    const std::string record = Query("SELECT MAX(ien) FROM document_paste WHERE document_ien = 4703");
    ASSERT_GE(reply.Count(), 2);
    EXPECT_EQ(reply[0], "(0,0)=1");
    EXPECT_EQ(reply[1], "(1,0)=1^" + record + "^4703^3");
    EXPECT_EQ(reply[2], "(1,1)=Annual review. Blood pressure 128/78.");
    rtl::TStringList percent;
    percent.Add("0=1");
    // The list has the count under 0 and then one line for each record: the record's number, its
    // note and the new percentage. The fraction must survive, so 87.5 is used and not a whole
    // number.
    percent.Add("1=" + record + "^4703^87.5");
    Page().RecalculatePercentage(nullptr, &percent);
    EXPECT_EQ(Query("SELECT percent FROM document_paste WHERE ien = " + record), "87.5");
    // nothing to save sends nothing
    const size_t calls = CallCount("QBWDNX SVPASTE");
    rtl::TStringList none;
    none.Add("TotalToSave=0");
    Page().SaveTheMonitor(nullptr, &none, &reply);
    rtl::TStringList absent;
    Page().SaveTheMonitor(nullptr, &absent, &reply);
    Page().RecalculatePercentage(nullptr, &absent);
    // Neither a total of 0 nor a list without a total may cause a call. The percentage count below
    // stays at 1, from the one real list sent above.
    EXPECT_EQ(CallCount("QBWDNX SVPASTE"), calls);
    EXPECT_EQ(CallCount("QBWDNX SVPERC"), 1u);
}

TEST_F(NotePastes, Screenshot) {
    ShowNotes();
    Select("4703");
    TCopyPasteDetails* panel = Page().ReadOnlyEditMonitor;
    ASSERT_TRUE(panel->Visible());
    ASSERT_TRUE(Page().VOKShowing());
    panel->InfoSelector()->SetItemIndex(0);
    // Setting the index in code does not stand in for a click, so the handler that fills the
    // details is called explicitly.
    panel->lbSelectorClick(panel->InfoSelector());
    const std::string details = panel->InfoMessage()->Text();
    EXPECT_NE(details.find("Title: PRIMARY CARE NOTE"), std::string::npos) << details;
    EXPECT_NE(details.find("Patient: ASHFORD,MIRA J"), std::string::npos) << details;
    EXPECT_NE(details.find("Author: TALLIS,MAREN"), std::string::npos) << details;
    const std::string file = (std::filesystem::current_path() / "notes-encounter-pastes.png").string();
    // A picture left by an earlier run would let the size check pass although nothing was saved
    // this time.
    std::filesystem::remove(file);
    ASSERT_TRUE(ui::test::SaveScreenshot(FFrame.get(), file));
    EXPECT_GT(std::filesystem::file_size(file), 2000u);
}

}  // namespace
}  // namespace zelt::test
