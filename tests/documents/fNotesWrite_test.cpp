// Writing notes beside the editor against the in-process host: the text popup's writing items,
// the autosave around a spelling check, autosave held while an external component works, the
// editing index closing the tab's reminder dialog, the consults tab's edit asked before a new
// note or a lock, the consult and surgery short title lists in the properties dialog, and note
// alerts opened from the main window's alert walk.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "NotesPageFixture.h"
#include "chart/fNotificationProcessor.h"
#include "consults/fConsults.h"
#include "consults/rConsultNotes.h"
#include "controls/QBCtrls.h"
#include "controls/QBCtrlsCaption.h"
#include "documents/fNoteProps.h"
#include "foundation/QBFn.h"
#include "foundation/uConst.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/RichEdit.h"
#include "reminders/uReminders.h"
#include "session/rCore.h"
#include "session/uCore.h"
#include "support/ui/UiTestSupport.h"
#include "surgery/rSurgery.h"
#include "surgery/rSurgeryNotes.h"

namespace zelt::test {
namespace {

using Lines = std::vector<std::string>;

class NoteWritingMore : public NotesPage {
protected:
    void ShowNotes(const std::string& DFN = NotesPatient) {
        NotesPage::ShowNotes(DFN);
        GiveVisit();
        FBoxes.clear();
    }
    void GiveVisit() {
        if (!Encounter->NeedVisit()) return;
        Encounter->SetLocation(11);
        Encounter->SetDateTime(WQNow());
        Encounter->SetVisitCategory('A');
    }
    std::function<void(TfrmNoteProperties&)> FProps;
    // Any other window; without an answer it is cancelled.
    std::function<ui::TModalResult(ui::TCustomForm&)> FOther;
    ui::TModalHandlerScope FModal{[this](ui::TCustomForm& Form) {
        if (auto* props = dynamic_cast<TfrmNoteProperties*>(&Form); props && FProps) {
            FProps(*props);
            return ui::mrNone;
        }
        return FOther ? FOther(Form) : ui::mrCancel;
    }};
    std::string Captions() const {
        std::string out;
        for (const ui::TMessageBoxRequest& box : FBoxes) out += box.Caption + "|";
        return out;
    }
    std::string Query(const std::string& Sql) { return FHost.DataStore().QueryValue(Sql, {}).value_or(""); }
    std::string NewestNote() { return Query("SELECT MAX(ien) FROM document WHERE dfn = " + std::string(NotesPatient)); }
    std::string HostText(const std::string& IEN) { return Query("SELECT text FROM document WHERE ien = " + IEN); }
    std::string NewNote() {
        FProps = [](TfrmNoteProperties& f) { f.cmdOK->Click(); };
        const std::string before = NewestNote();
        Page().acNewNoteExecute();
        const std::string ien = NewestNote();
        EXPECT_NE(ien, before) << Captions();
        return ien;
    }
    void OpenPopupOn(ui::TCustomEdit* Control) {
        Page().popNoteMemo->SetPopupComponent(Control);
        Page().popNoteMemo->OnPopup(Page().popNoteMemo);
    }
    Lines PopupCaptions() const {
        Lines out;
        ui::TMenuItem* items = Page().popNoteMemo->Items();
        for (int i = 0; i < items->Count(); ++i) out.push_back(items->Items(i)->Caption());
        return out;
    }
    // The titles of the properties dialog's list above its long list, for a tab and class.
    Lines ShortTitles(int Tab, const std::string& Class) {
        Lines rows;
        FProps = [&](TfrmNoteProperties& f) {
            for (int i = 0; i < f.cboNewTitle->Items()->Count(); ++i) {
                const std::string row = f.cboNewTitle->Items()->Strings(i);
                rows.push_back(Piece(row, '^', 1));
                if (Piece(row, '^', 1) == "0" && Piece(row, '^', 2) == " ") break;
            }
            f.cmdCancel->Click();
        };
        TEditNoteRec rec;
        rec.DocType = TYP_PROGRESS_NOTE;
        rec.IsNewNote = true;
        rec.DateTime = WQNow();
        rec.Author = User->RUR();
        rec.AuthorName = User->Name();
        EXPECT_FALSE(ExecuteNoteProperties(rec, Tab, false, false, Class, 0));
        return rows;
    }
};

// A consults tab that is writing a note of consult request 901, as its own issues will make it.
class TWritingConsults : public TfrmConsults {
public:
    explicit TWritingConsults(rtl::TComponent* AOwner) : TfrmConsults(AOwner) {
        lstNotes->Items()->Add("4704^CARDIOLOGY CONSULT NOTE^3261230.1^ASHFORD,MIRA J^1201;TALLIS,MAREN^3 NORTH^new");
        FEditingIndex = 0;
        FOrderID = "5007";
    }
    void SaveCurrentNote(bool& Saved) override {
        ++Saves;
        Saved = SaveWorks;
        if (!SaveWorks) return;
        // its edit ends, and the order it held with it
        FEditingIndex = -1;
        FOrderID.clear();
    }
    bool ActiveEditOf(int64_t AnIEN, int ARequest) const override {
        return FEditingIndex >= 0 && (AnIEN == 4704 || ARequest == 901);
    }
    int Saves = 0;
    bool SaveWorks = true;
};

// Puts a consults tab that writes in place of the page's own for one test.
class TConsultsWriting {
public:
    explicit TConsultsWriting(rtl::TComponent* Owner) : FReal(frmConsults), FFake(new TWritingConsults(Owner)) {}
    ~TConsultsWriting() {
        FFake.reset();
        frmConsults = FReal;
    }
    TWritingConsults& operator*() const { return *FFake; }
    TWritingConsults* operator->() const { return FFake.get(); }

private:
    TfrmConsults* FReal;
    std::unique_ptr<TWritingConsults> FFake;
};

// The main window with an external component at work.
class TBusyFrame : public IChartFrame {
public:
    explicit TBusyFrame(IChartFrame* Real) : FReal(Real) {}
    int ChangeSource() const override { return FReal->ChangeSource(); }
    void SelectTabOfPage(int PageID) override { FReal->SelectTabOfPage(PageID); }
    bool Enabled() const override { return FReal->Enabled(); }
    bool Visible() const override { return FReal->Visible(); }
    bool DLLActive() const override { return true; }

private:
    IChartFrame* FReal;
};

// ---- The text popup

TEST_F(NoteWritingMore, TheTextPopupCarriesTheWritingItems) {
    ShowNotes();
    EXPECT_EQ(PopupCaptions(), (Lines{"Save && Continue Editing", "Cu&t", "&Copy", "&Paste", "&Paste", "-",
                                      "Reformat Paragraph", "&Find in Selected Note", "&Replace Text", "-",
                                      "Check &Grammar", "C&heck Spelling", "-", "Previe&w/Print Template",
                                      "&Insert Template", "View Consult Details", "Copy into New &Template", "-",
                                      "&Edit Progress Note...", "&Make Addendum...", "S&ave without Signature", "-",
                                      "Si&gn Note Now...", "Add to Signature &List", "&Identify Additional Signers",
                                      "&Delete Progress Note..."}));
    const std::string ien = NewNote();
    OpenPopupOn(Page().memNewNote);
    EXPECT_TRUE(Page().popNoteMemoSave->Enabled());
    // Save && Continue Editing saves the text as it stands and keeps the editor open
    Page().memNewNote->SetText("S: comfortable");
    Page().popNoteMemoSaveContinue->Click();
    EXPECT_EQ(HostText(ien), "S: comfortable");
    EXPECT_EQ(Page().EditingIndex(), 0);
    EXPECT_FALSE(Page().NoteChanged());
    // and the same again without a change in between still saves: the user asked for it
    FHost.DataStore().Execute("UPDATE document SET text = 'stale' WHERE ien = " + ien, {});
    Page().popNoteMemoSaveContinue->Click();
    EXPECT_EQ(HostText(ien), "S: comfortable");
    // Save without Signature from the popup closes the note and shows it read-only
    Page().memNewNote->SetText("S: comfortable\nP: home");
    Page().popNoteMemoSave->Click();
    EXPECT_EQ(HostText(ien), "S: comfortable\nP: home");
    EXPECT_EQ(Page().EditingIndex(), -1);
    EXPECT_EQ(Page().lstNotes->ItemID(), ien);
    // Edit from the popup on the viewer opens it again
    OpenPopupOn(Page().memNote);
    Page().popNoteMemoEdit->Click();
    EXPECT_EQ(Page().EditingIndex(), Page().lstNotes->ItemIndex());
    ASSERT_EQ(Page().memNewNote->Lines()->Count(), 2);
    EXPECT_EQ(Page().memNewNote->Lines()->Strings(1), "P: home");
    EXPECT_EQ(Captions(), "");
}

TEST_F(NoteWritingMore, MakeAddendumFromThePopupAddsToTheNoteRead) {
    ShowNotes();
    Select("4704");
    OpenPopupOn(Page().memNote);
    const std::string before = NewestNote();
    Page().popNoteMemoAddend->Click();
    const std::string ien = NewestNote();
    ASSERT_NE(ien, before) << Captions();
    EXPECT_EQ(Query("SELECT addendum_to FROM document WHERE ien = " + ien), "4704");
    EXPECT_EQ(Page().EditingIndex(), 0);
    // left empty, it is deleted on Yes: the host knows the addendum title it carries
    Page().memNewNote->SetText("");
    FBoxes.clear();
    Page().popNoteMemoSave->Click();
    EXPECT_EQ(Captions(), "Empty Note|");
    EXPECT_EQ(Query("SELECT COUNT(*) FROM document WHERE ien = " + ien), "0");
    EXPECT_EQ(Page().EditingIndex(), -1);
}

// ---- The checks and autosave

TEST_F(NoteWritingMore, ASpellingCheckIsWrappedInAutosavesEvenWhenItChangesNothing) {
    ShowNotes();
    const std::string ien = NewNote();
    Page().memNewNote->SetText("S: teh patient walked");
    ASSERT_TRUE(Page().NoteChanged());
    std::string heldDuring;
    bool timerDuring = true;
    int checks = 0;
    FOther = [&](ui::TCustomForm&) {
        ++checks;
        heldDuring = HostText(ien);
        timerDuring = Page().timAutoSave->Enabled();
        return ui::mrCancel;
    };
    const size_t saves = CountOf("DNX SET DOCUMENT TEXT");
    Page().popNoteMemoSpell->Click();
    EXPECT_EQ(checks, 1) << "the checker window";
    EXPECT_EQ(heldDuring, "S: teh patient walked") << "saved before the check";
    EXPECT_FALSE(timerDuring) << "no tick during the check";
    EXPECT_EQ(CountOf("DNX SET DOCUMENT TEXT"), saves + 2) << "saved again after it, though it changed nothing";
    EXPECT_FALSE(Page().NoteChanged());
    EXPECT_TRUE(Page().timAutoSave->Enabled());
    // the grammar check the same way
    Page().popNoteMemoGrammar->Click();
    EXPECT_EQ(checks, 2);
    EXPECT_EQ(CountOf("DNX SET DOCUMENT TEXT"), saves + 3) << "nothing changed before it: only the save after";
}

TEST_F(NoteWritingMore, AutosaveWaitsWhileAnExternalComponentWorks) {
    ShowNotes();
    const std::string ien = NewNote();
    Page().memNewNote->SetText("S: written while the instrument ran");
    TBusyFrame busy(ChartFrame());
    SetChartFrame(&busy);
    Page().DoAutoSave(1);
    SetChartFrame(FFrame.get());
    EXPECT_NE(HostText(ien), "S: written while the instrument ran");
    EXPECT_TRUE(Page().NoteChanged()) << "kept for the next tick";
    Page().DoAutoSave(1);
    EXPECT_EQ(HostText(ien), "S: written while the instrument ran");
}

// ---- Reminder dialogs follow the editing index

TEST_F(NoteWritingMore, EndingTheEditClosesTheTabsReminderDialog) {
    ShowNotes();
    std::vector<rtl::TObject*> killed;
    auto previous = KillReminderDialogProc;
    KillReminderDialogProc = [&](rtl::TObject* Sender) { killed.push_back(Sender); };
    NewNote();
    EXPECT_TRUE(killed.size() >= 1) << "the edit state cleared before the note starts";
    killed.clear();
    Page().memNewNote->SetText("S: seen");
    bool saved = false;
    Page().SaveCurrentNote(saved);
    KillReminderDialogProc = previous;
    ASSERT_TRUE(saved);
    ASSERT_FALSE(killed.empty());
    for (rtl::TObject* sender : killed) EXPECT_EQ(sender, &Page()) << "this tab's dialog";
    // starting an edit leaves a dialog open
    killed.clear();
    KillReminderDialogProc = [&](rtl::TObject* Sender) { killed.push_back(Sender); };
    Page().SetEditingIndex(0);
    KillReminderDialogProc = previous;
    EXPECT_TRUE(killed.empty());
    Page().SetEditingIndex(-1);
}

// ---- The consults tab's edit

TEST_F(NoteWritingMore, NewNoteRefusedWhileANoteIsOpenIsOfferedAgainOnceItCloses) {
    ShowNotes();
    NewNote();
    Page().memNewNote->SetText("S: first");
    FAnswer = [](const ui::TMessageBoxRequest&) { return ui::mrNo; };
    Page().acNewNoteExecute();
    FAnswer = nullptr;
    EXPECT_EQ(Captions(), "Create New Note|");
    EXPECT_FALSE(Page().cmdNewNote->Enabled()) << "not while the note stays open";
    Page().acSaveNoSigExecute();
    EXPECT_EQ(Page().EditingIndex(), -1);
    EXPECT_TRUE(Page().cmdNewNote->Enabled());
    EXPECT_TRUE(Page().mnuActNew->Enabled());
}

TEST_F(NoteWritingMore, ANewNoteWhileTheConsultsTabWritesAsksToSaveThatOne) {
    ShowNotes();
    TConsultsWriting consults(nullptr);
    const std::string before = NewestNote();
    FAnswer = [](const ui::TMessageBoxRequest&) { return ui::mrNo; };
    Page().acNewNoteExecute();
    EXPECT_EQ(Captions(), "Create New Note|");
    EXPECT_NE(FBoxes.back().Text.find("You are currently editing:\r\n\r\n"), std::string::npos);
    EXPECT_NE(FBoxes.back().Text.find("CARDIOLOGY CONSULT NOTE"), std::string::npos) << "the consults tab's note";
    EXPECT_EQ(consults->Saves, 0);
    EXPECT_EQ(NewestNote(), before) << "No leaves both tabs as they were";
    EXPECT_EQ(consults->EditingIndex(), 0);
    EXPECT_FALSE(Page().mnuActNew->Enabled()) << "no new note while the consults tab writes";
    // a save the consults tab cannot make starts nothing either
    FBoxes.clear();
    FAnswer = nullptr;
    consults->SaveWorks = false;
    Page().acNewNoteExecute();
    EXPECT_EQ(consults->Saves, 1);
    EXPECT_EQ(NewestNote(), before);
    // Yes: that note is saved, then the new one starts
    consults->SaveWorks = true;
    const std::string ien = NewNote();
    EXPECT_EQ(consults->Saves, 2);
    EXPECT_EQ(Page().EditingIndex(), 0);
    EXPECT_NE(ien, before);
}

TEST_F(NoteWritingMore, WhatTheConsultsTabHoldsIsNotLockedHere) {
    NotesPage::ShowNotes("100008");
    GiveVisit();
    TConsultsWriting consults(nullptr);
    FBoxes.clear();
    // the consult request's order that the consults tab acts on
    EXPECT_FALSE(Page().LockConsultRequest(901));
    EXPECT_EQ(Captions(), "Unable to access record|");
    EXPECT_EQ(FBoxes.back().Text, "This record is locked by an action underway on the Consults tab");
    EXPECT_EQ(Query("SELECT COALESCE(locked_by, '') FROM order_entry WHERE ien = 5007"), "");
    // the note the consults tab is writing
    FBoxes.clear();
    EXPECT_FALSE(Page().LockConsultRequestAndNote(4704));
    EXPECT_EQ(Captions(), "Unable to access record|");
    // once it writes nothing, the request is the notes tab's to take
    bool saved = false;
    consults->SaveCurrentNote(saved);
    FBoxes.clear();
    EXPECT_TRUE(Page().LockConsultRequest(901)) << Captions();
    EXPECT_EQ(Query("SELECT locked_by FROM order_entry WHERE ien = 5007"), "1201");
    Page().UnlockConsultRequest(901, 0);
}

TEST_F(NoteWritingMore, ThePageAsMainHasItEditsNothing) {
    ShowNotes();
    ASSERT_NE(frmConsults, nullptr);
    EXPECT_EQ(frmConsults->EditingIndex(), -1);
    EXPECT_EQ(frmConsults->OrderID(), "");
    EXPECT_FALSE(frmConsults->ActiveEditOf(4704, 901));
    bool saved = true;
    frmConsults->SaveCurrentNote(saved);
    EXPECT_TRUE(saved) << "nothing to save leaves the answer as it was";
    EXPECT_TRUE(Page().StartNewEdit(NT_ACT_NEW_NOTE));
    EXPECT_EQ(Captions(), "");
}

// ---- The short title lists of the other tabs

TEST_F(NoteWritingMore, TheOtherTabsOfferTheirShortTitleListsFirst) {
    ShowNotes();
    // the physician keeps a consult title; a surgery title is added to her list here
    FHost.DataStore().Execute(
        "INSERT INTO personal_title (user_ien, position, title_ien, is_default) VALUES (1201, 5, 1014, 0)", {});
    EXPECT_EQ(ShortTitles(CT_CONSULTS, ""), (Lines{"1006", "0", "0"}));
    // an empty short list adds no separator
    const Lines clinProc = ShortTitles(CT_CONSULTS, "CLINICAL PROCEDURES");
    EXPECT_EQ(std::count(clinProc.begin(), clinProc.end(), "0"), 0);
    const Lines nonOR = ShortTitles(CT_SURGERY, "PROCEDURE REPORT (NON-O.R.)");
    EXPECT_EQ(std::count(nonOR.begin(), nonOR.end(), "0"), 0);
    // another class of surgery reports is asked again (the list of the run is kept otherwise)
    const size_t surgery = CountOf("DNX IDENTIFY SURGERY CLASS");
    EXPECT_EQ(ShortTitles(CT_SURGERY, "SURGICAL REPORTS"), (Lines{"1014", "0", "0"}));
    EXPECT_EQ(CountOf("DNX IDENTIFY SURGERY CLASS"), surgery + 1);
    // the consult list is asked once
    const size_t asked = CountOf("DNX PERSONAL TITLE LIST");
    rtl::TStringList again;
    ListConsultTitlesShort(&again);
    ListSurgeryTitlesShort(&again, "SURGICAL REPORTS");
    EXPECT_EQ(CountOf("DNX PERSONAL TITLE LIST"), asked);
    EXPECT_EQ(again.Count(), 6);
}

TEST_F(NoteWritingMore, TheConsultTitleListsAreAskedWithTwoParameters) {
    ShowNotes();
    FProps = [](TfrmNoteProperties& f) { f.cmdCancel->Click(); };
    for (const char* docClass : {"", "CLINICAL PROCEDURES"}) {
        TEditNoteRec rec;
        rec.DocType = TYP_PROGRESS_NOTE;
        rec.IsNewNote = true;
        rec.DateTime = WQNow();
        rec.Author = User->RUR();
        // an interdisciplinary entry's titles: the host's lists take no third parameter for it
        EXPECT_FALSE(ExecuteNoteProperties(rec, CT_CONSULTS, true, true, docClass, 0));
    }
    size_t pages = 0;
    for (const devserver::CallRecord& call : FHost.Calls())
        if (call.Name == "DNX LONG LIST CONSULT TITLES" || call.Name == "DNX LONG LIST CLINPROC TITLES") {
            ++pages;
            EXPECT_EQ(call.Params.size(), 2u) << call.Name;
        }
    EXPECT_GE(pages, 2u);
}

TEST_F(NoteWritingMore, WithoutTheSurgeryTabNoTitleIsASurgeryTitle) {
    ShowNotes();
    EXPECT_TRUE(IsSurgeryTitle(1014));
    FHost.DataStore().Execute("INSERT OR REPLACE INTO setting (name, value) VALUES ('surgery tab', '0')", {});
    ResetShowSurgeryTab();
    const size_t asked = CountOf("DNX IS THIS A SURGERY?");
    EXPECT_FALSE(IsSurgeryTitle(1014));
    EXPECT_EQ(CountOf("DNX IS THIS A SURGERY?"), asked) << "not asked at all";
    ResetShowSurgeryTab();
}

// ---- Note alerts from the main window's alert walk

TEST_F(NoteWritingMore, TheAlertWalkOpensTheAlertedNoteOnTheNotesTab) {
    Start("quiller12;jonas.1202", NotesPatient, "610");
    ASSERT_NE(frmNotes, nullptr);
    GiveVisit();
    FBoxes.clear();
    // the nurse's alert of an addendum added to her nursing note
    Notifications->Clear();
    Notifications->Add(NotesPatient, 903, "ASHFORD,MIRA J:Addendum added to NURSING NOTE^DNXADD,4704,1202;1");
    FFrame->SetUpNextButton();
    FFrame->mnuFileNextClick(FFrame->mnuFileOpen);
    // the walk shows the tab by a posted message
    ASSERT_TRUE(ui::test::WaitFor([&] { return CountOf("QBB3UTL GET NOTIFICATION") > 0; }));
    EXPECT_EQ(ShownPage(), CT_NOTES);
    EXPECT_EQ(Captions(), "");
    ASSERT_NE(Node("4704"), nullptr) << Captions();
    EXPECT_EQ(Shape(), (Lines{"ALERT Alerted Note", ".4704 " + Node("4704")->Text()}));
    EXPECT_NE(NoteText().find("Left shin ulcer photographed"), std::string::npos);
    EXPECT_EQ(Query("SELECT COUNT(*) FROM alert_recipient WHERE xqaid = 'DNXADD,4704,1202;1' AND user_ien = 1202"),
              "0");
}

TEST_F(NoteWritingMore, ThePhysiciansNoteRequestOffersANewNoteOfItsTitle) {
    FHost.DataStore().LoadFixture("demo_notif");
    Start("tallis12;maren.1201", "100013", "610");
    ASSERT_NE(frmNotes, nullptr);
    GiveVisit();
    FBoxes.clear();
    int offered = -1;
    FOther = [&](ui::TCustomForm& Form) {
        auto* processor = dynamic_cast<TfrmNotificationProcessor*>(&Form);
        if (!processor) return ui::mrCancel;
        offered = processor->lbxCurrentNotesAvailable->Items()->Count();
        processor->rbtnNewNote->SetChecked(true);
        processor->btnOK->Click();
        return ui::mrNone;
    };
    FProps = [](TfrmNoteProperties& f) { f.cmdOK->Click(); };
    const std::string before = Query("SELECT MAX(ien) FROM document");
    Notifications->Clear();
    Notifications->Add("100013", 81, "HAWTHORNE:Progress note requested: HOSPITALIST PROGRESS NOTE^QB,100013,81;1201;2");
    FFrame->SetUpNextButton();
    FFrame->mnuFileNextClick(FFrame->mnuFileOpen);
    ASSERT_TRUE(ui::test::WaitFor([&] { return Query("SELECT MAX(ien) FROM document") != before; })) << Captions();
    EXPECT_EQ(offered, 2) << "her two signed notes of the title may be addended instead";
    const std::string ien = Query("SELECT MAX(ien) FROM document");
    EXPECT_EQ(Query("SELECT dfn || ' ' || title_ien FROM document WHERE ien = " + ien), "100013 1001");
    EXPECT_EQ(Page().EditingIndex(), 0);
    Page().memNewNote->SetText("S: seen as asked");
    bool saved = false;
    Page().SaveCurrentNote(saved);
    EXPECT_TRUE(saved);
}

}  // namespace
}  // namespace zelt::test
