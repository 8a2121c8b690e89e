// The Notes and Document Titles pages against the demo store with the documents' titles and
// preferences, through the modal and message handlers: what OK sends, the autosave box, the
// default cosigner, the ordered titles of each class with their defaults, and the caches the
// document tabs read again afterwards.
#include <gtest/gtest.h>

#include "OptionsFixture.h"
#include "broker/QBNet.h"
#include "consults/rConsultNotes.h"
#include "controls/QBCtrls.h"
#include "dcsumm/rDCSumm.h"
#include "documents/rDNX.h"
#include "foundation/QBFn.h"
#include "options/fOptions.h"
#include "options/fOptionsNotes.h"
#include "options/fOptionsTitles.h"
#include "options/rOptions.h"
#include "platform/ui/Spin.h"
#include "platform/ui/StdCtrls.h"
#include "support/ui/UiTestSupport.h"

namespace zelt::test {
namespace {

class NotesPage : public OptionsTest {
protected:
    NotesPage() : OptionsTest(PhysicianCodes, {"demo_documents", "demo_dcsumm"}) { DropDocumentCaches(); }
    ~NotesPage() override { DropDocumentCaches(); }
    // The document tabs' cached preferences and titles, which outlive a test's host.
    static void DropDocumentCaches() {
        FinalizeDNX();
        FinalizeDCSumm();
        FinalizeConsultTitles();
    }
    // Runs the page; Steps act on it and say how it closes (OK clicks the button).
    void Run(std::function<ui::TModalResult(TfrmOptionsNotes&)> Steps) {
        ui::TModalHandlerScope modal([&](ui::TCustomForm& form) {
            auto& page = dynamic_cast<TfrmOptionsNotes&>(form);
            const ui::TModalResult result = Steps(page);
            if (result == ui::mrOk) page.btnOK->Click();
            return result;
        });
        int action = 3;
        DialogOptionsNotes(-1, -1, 8, action);
        EXPECT_EQ(action, 0);
    }
};

TEST_F(NotesPage, OKWithoutChangesSendsOnlyTheEmptyOtherSettings) {
    Run([&](TfrmOptionsNotes& page) {
        EXPECT_EQ(page.txtAutoSave->Text(), "180");
        EXPECT_TRUE(page.chkVerifyNote->Checked());  // the physician's, as the notes tab reads it
        EXPECT_TRUE(page.chkAskSubject->Checked());
        EXPECT_EQ(page.cboCosigner->Text(), "Ostrova,Lenka Surgeon");
        EXPECT_EQ(page.FStartingCosigner, 1211);
        return ui::mrOk;
    });
    EXPECT_EQ(OnlyLiteral("QBWTPP SETOTHER"), "^^^");
    EXPECT_TRUE(CallsOf("QBWTPP SETSUB").empty());
    EXPECT_TRUE(CallsOf("QBWTPP SETDCOS").empty());
    EXPECT_TRUE(FBoxes.empty());
}

// The interval goes in piece 3 when changed, the verify flag in piece 4 only when it differs from
// what was read; both reach what the notes tab reads.
TEST_F(NotesPage, ChangedIntervalAndVerifyFlagAreSentAndKept) {
    Run([&](TfrmOptionsNotes& page) {
        page.txtAutoSave->SetText("0300");
        page.txtAutoSaveExit();
        EXPECT_EQ(page.txtAutoSave->Text(), "300");  // leading zeros go when the box is left
        page.chkVerifyNote->SetChecked(false);
        return ui::mrOk;
    });
    EXPECT_EQ(OnlyLiteral("QBWTPP SETOTHER"), "^^300^0");
    EXPECT_EQ(Piece(rpcGetOther(), '^', 3), "300");
    EXPECT_EQ(Piece(rpcGetOther(), '^', 4), "0");
    EXPECT_EQ(Param("USR.1201", "QBWOR VERIFY NOTE TITLE"), "0");
    EXPECT_EQ(sCallV("QBWU PARAM", {std::string("QBWQB VERIFY NOTE TITLE")}), "0");
}

TEST_F(NotesPage, TheAutosaveBoxTakesDigitsOnlyUpToItsLimit) {
    Run([&](TfrmOptionsNotes& page) {
        char32_t letter = 'a', digit = '7', back = '\b';
        page.txtAutoSave->OnKeyPress(page.txtAutoSave, letter);
        page.txtAutoSave->OnKeyPress(page.txtAutoSave, digit);
        page.txtAutoSave->OnKeyPress(page.txtAutoSave, back);
        EXPECT_EQ(letter, U'\0');
        EXPECT_EQ(digit, U'7');
        EXPECT_EQ(back, U'\b');
        EXPECT_EQ(FBeeps, 1);
        page.txtAutoSave->SetText("10005");
        EXPECT_EQ(page.txtAutoSave->Text(), "10000");
        page.txtAutoSave->SetText("");
        page.txtAutoSaveExit();
        EXPECT_EQ(page.txtAutoSave->Text(), "0");
        return ui::mrOk;
    });
    EXPECT_EQ(FBoxes, std::vector<std::string>{"Warning: Number must be < 10000"});
    EXPECT_EQ(FBeeps, 2);
    EXPECT_EQ(OnlyLiteral("QBWTPP SETOTHER"), "^^0^");
}

// Fifty physicians ahead of the default cosigner by name put him past the list's first page.
TEST_F(NotesPage, TheCosignerIsFoundByNameBeyondTheFirstPageAndAnEmptiedBoxIsNone) {
    for (int i = 0; i < 50; ++i)
        FHost.DataStore().Execute("INSERT INTO user_account (ien, name, title, person_class, class_since) VALUES "
                                  "(?1, ?2, 'PHYSICIAN', 'PHYSICIAN', '2000-01-01')",
                                  {std::int64_t{3000 + i}, "AARDEN,DOC" + std::to_string(100 + i)});
    FHost.DataStore().Execute("UPDATE doc_preference SET cosigner_ien = 1216 WHERE user_ien = 1201");
    const bool asked = AskSubjectForNotes();  // the notes tab's cached preferences
    EXPECT_TRUE(asked);
    Run([&](TfrmOptionsNotes& page) {
        EXPECT_EQ(page.cboCosigner->ItemIEN(), 1216);
        EXPECT_EQ(page.cboCosigner->Text(), "Rask,Helena Hospitalist");
        page.cboCosigner->SetText("");
        page.cboCosignerExit();
        EXPECT_EQ(page.cboCosigner->Text(), "<none>");
        page.chkAskSubject->SetChecked(false);
        return ui::mrOk;
    });
    EXPECT_EQ(OnlyLiteral("QBWTPP SETDCOS"), "0");
    EXPECT_EQ(OnlyLiteral("QBWTPP SETSUB"), "0");
    EXPECT_EQ(FHost.DataStore().QueryValue("SELECT cosigner_ien FROM doc_preference WHERE user_ien = 1201"), std::nullopt);
    // the preferences were reset: the tab reads the new ones
    EXPECT_FALSE(AskSubjectForNotes());
    int64_t ien = -1;
    std::string name;
    DefaultCosigner(ien, name);
    EXPECT_EQ(ien, 0);
}

TEST_F(NotesPage, ANewCosignerIsKeptAndCancelWritesNothing) {
    Run([&](TfrmOptionsNotes& page) {
        page.cboCosigner->InitLongList("RASK");
        EXPECT_GE(page.cboCosigner->SelectByIEN(1216), 0);
        return ui::mrOk;
    });
    EXPECT_EQ(OnlyLiteral("QBWTPP SETDCOS"), "1216");
    EXPECT_EQ(Piece(rpcGetDefaultCosigner(), '^', 2), "RASK,HELENA");
    Run([&](TfrmOptionsNotes& page) {
        page.txtAutoSave->SetText("45");
        page.chkVerifyNote->SetChecked(false);
        return ui::mrCancel;
    });
    EXPECT_EQ(CallsOf("QBWTPP SETOTHER").size(), 1u);  // the first showing's OK only
}

TEST_F(NotesPage, TheHostRefusesACosignerItsListDoesNotOffer) {
    EXPECT_THROW(rpcSetDefaultCosigner(1202), rtl::EAbort);  // a nurse
    EXPECT_THROW(rpcSetDefaultCosigner(1201), rtl::EAbort);  // herself
    EXPECT_EQ(Piece(rpcGetDefaultCosigner(), '^', 1), "1211");
}

// ---- Document Titles

class TitlesPage : public NotesPage {
protected:
    void RunTitles(std::function<ui::TModalResult(TfrmOptionsTitles&)> Steps) {
        ui::TModalHandlerScope modal([&](ui::TCustomForm& form) {
            auto& page = dynamic_cast<TfrmOptionsTitles&>(form);
            const ui::TModalResult result = Steps(page);
            if (result == ui::mrOk) page.btnOK->Click();
            return result;
        });
        int action = 3;
        DialogOptionsTitles(-1, -1, 8, action);
    }
    static void ChooseClass(TfrmOptionsTitles& Page, const std::string& Name) {
        for (int i = 0; i < Page.cboDocumentClass->Items()->Count(); ++i)
            if (Piece(Page.cboDocumentClass->Items()->Strings(i), '^', 2) == Name) {
                Page.cboDocumentClass->SetItemIndex(i);
                Page.cboDocumentClassClick();
                return;
            }
        ADD_FAILURE() << "no class " << Name;
    }
    static std::vector<std::string> Titles(TfrmOptionsTitles& Page) {
        std::vector<std::string> names;
        for (int i = 0; i < Page.lstTitles->Items()->Count(); ++i) names.push_back(Page.lstTitles->DisplayText(i));
        return names;
    }
    static void SelectOnly(TfrmOptionsTitles& Page, std::initializer_list<int> Rows) {
        for (int i = 0; i < Page.lstTitles->Items()->Count(); ++i) Page.lstTitles->SetSelected(i, false);
        for (int row : Rows) Page.lstTitles->SetSelected(row, true);
        Page.lstTitles->SetItemIndex(*Rows.begin());
        Page.CheckSelection();
        Page.CheckEnable();
    }
    std::vector<std::string> SavedTitles(int Class) {
        std::vector<std::string> lines;
        for (const auto& row : FHost.DataStore().Query("SELECT title_ien, is_default FROM personal_title WHERE "
                                                       "user_ien = 1201 AND class_ien = ?1 ORDER BY position",
                                                       {std::int64_t{Class}}))
            lines.push_back(row[0].value_or("") + (row[1].value_or("") == "1" ? "*" : ""));
        return lines;
    }
};

TEST_F(TitlesPage, OpensOnProgressNotesWithTheUsersOrderAndDefaultAndTheConsultsClass) {
    RunTitles([&](TfrmOptionsTitles& page) {
        std::vector<std::string> classes;
        for (int i = 0; i < page.cboDocumentClass->Items()->Count(); ++i)
            classes.push_back(page.cboDocumentClass->Items()->Strings(i));
        EXPECT_EQ(classes, (std::vector<std::string>{"16^Clinical Procedures", "15^Consults", "244^Discharge Summary",
                                                     "3^Progress Notes"}));
        EXPECT_EQ(page.cboDocumentClass->Text(), "Progress Notes");
        EXPECT_EQ(page.FLastClass, 3);
        EXPECT_EQ(page.lstTitles->DisplayText(0), "HOSPITALIST PROGRESS NOTE");
        EXPECT_EQ(page.lblDefault->Caption(), "HOSPITALIST PROGRESS NOTE");
        EXPECT_EQ(page.lblDefault->Tag(), 1001);
        EXPECT_EQ(page.btnSetDefault->Caption(), "Remove Default");
        EXPECT_FALSE(page.btnSaveChanges->Enabled());
        EXPECT_FALSE(page.btnUp->Enabled());
        EXPECT_TRUE(page.btnDown->Enabled());
        EXPECT_GT(page.cboDocumentTitles->Items()->Count(), 0);
        ChooseClass(page, "Consults");
        // the consult titles, which carry their mark among the progress note titles, are listed
        EXPECT_GT(page.cboDocumentTitles->Items()->Count(), 0);
        return ui::mrCancel;
    });
    EXPECT_TRUE(CallsOf("QBWTPP SAVET").empty());
}

// Synonyms of a title list are hidden for every class but progress notes.
TEST_F(TitlesPage, SynonymsShowOnlyForProgressNotes) {
    AnswerLines("DNX LONG LIST OF TITLES", {"1001^HOSPITALIST PROGRESS NOTE", "1001^HOSPITALIST <HOSPITALIST PROGRESS NOTE>"});
    RunTitles([&](TfrmOptionsTitles& page) {
        EXPECT_FALSE(page.cboDocumentTitles->HideSynonyms());
        ChooseClass(page, "Discharge Summary");
        EXPECT_TRUE(page.cboDocumentTitles->HideSynonyms());
        return ui::mrCancel;
    });
}

TEST_F(TitlesPage, MovesKeepTheDefaultAndRemovingItClearsIt) {
    RunTitles([&](TfrmOptionsTitles& page) {
        const std::vector<std::string> before = Titles(page);
        SelectOnly(page, {0});
        page.btnDownClick();
        EXPECT_EQ(Titles(page)[1], before[0]);
        EXPECT_TRUE(page.lstTitles->Selected(1));
        EXPECT_EQ(page.lblDefault->Tag(), 1001);  // moving the default keeps it
        EXPECT_TRUE(page.btnSaveChanges->Enabled());
        SelectOnly(page, {2, 3});
        page.btnUpClick();
        EXPECT_EQ(Titles(page)[1], before[2]);
        EXPECT_EQ(Titles(page)[2], before[3]);
        EXPECT_EQ(Titles(page)[3], before[0]);
        SelectOnly(page, {3});
        page.btnRemoveClick();
        EXPECT_EQ(page.lblDefault->Caption(), "<no default specified>");
        EXPECT_EQ(page.lblDefault->Tag(), 0);
        EXPECT_EQ(page.lstTitles->ItemIndex(), 2);  // the removed title was the last: the new last one
        return ui::mrOk;  // saves without asking
    });
    EXPECT_TRUE(FBoxes.empty());
    const auto calls = CallsOf("QBWTPP SAVET");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].Params[0].Value, "3");
    EXPECT_EQ(calls[0].Params[1].Value, "0");
    EXPECT_EQ(SavedTitles(3).size(), 3u);
    for (const std::string& title : SavedTitles(3)) EXPECT_EQ(title.find('*'), std::string::npos) << title;
    EXPECT_EQ(DfltNoteTitle(), 0);  // the notes tab reads the titles again
}

TEST_F(TitlesPage, DoubleClicksOnNothingChangeNothing) {
    FHost.DataStore().Execute("DELETE FROM personal_title WHERE user_ien = 1201 AND class_ien = 244");
    RunTitles([&](TfrmOptionsTitles& page) {
        ChooseClass(page, "Discharge Summary");
        EXPECT_TRUE(Titles(page).empty());
        EXPECT_EQ(page.lblDefault->Caption(), "<no default specified>");
        page.lstTitles->OnDblClick(page.lstTitles);
        page.cboDocumentTitles->SetItemIndex(-1);
        page.cboDocumentTitles->OnDblClick(page.cboDocumentTitles);
        EXPECT_FALSE(page.btnSaveChanges->Enabled());
        EXPECT_FALSE(page.btnRemove->Enabled());
        EXPECT_FALSE(page.btnSetDefault->Enabled());
        return ui::mrCancel;
    });
}

// A summary default saved beside the progress note default: each class keeps its own, and the
// question on switching names the class that was shown.
TEST_F(TitlesPage, EachClassKeepsItsDefaultAndSwitchingAsksAboutTheClassShown) {
    FBoxAnswers = {ui::mrYes};
    RunTitles([&](TfrmOptionsTitles& page) {
        ChooseClass(page, "Discharge Summary");
        SelectOnly(page, {1});
        page.btnSetDefaultClick();
        EXPECT_EQ(page.btnSetDefault->Caption(), "Remove Default");
        ChooseClass(page, "Progress Notes");
        EXPECT_EQ(page.lblDefault->Tag(), 1001);
        return ui::mrCancel;
    });
    EXPECT_EQ(FBoxes, std::vector<std::string>{"Confirmation: Do you want to save changes to your Discharge Summary defaults?"});
    EXPECT_EQ(OnlyLiteral("QBWTPP SAVET"), "244");
    EXPECT_EQ(SavedTitles(244), (std::vector<std::string>{"2001", "2004*", "2002"}));
    EXPECT_EQ(rpcGetTitleDefault(3), 1001);
    EXPECT_EQ(rpcGetTitleDefault(244), 2004);
    EXPECT_EQ(DfltDCSummTitle(), 2004);
    EXPECT_EQ(DfltNoteTitle(), 1001);
}

// The consults list starts from her progress note titles of the consult kind; saved, it is its own
// and the progress notes list keeps that title and its default.
TEST_F(TitlesPage, AConsultsListIsItsOwnAndTheConsultsTabReadsItAgain) {
    EXPECT_LE(DfltConsultTitle(), 0);
    RunTitles([&](TfrmOptionsTitles& page) {
        ChooseClass(page, "Consults");
        EXPECT_EQ(Titles(page), std::vector<std::string>{"CARDIOLOGY CONSULT NOTE"});
        EXPECT_EQ(page.cboDocumentTitles->Items()->Count(), 1);  // the consult titles by their mark
        page.cboDocumentTitles->SetItemIndex(0);
        page.CheckEnable();
        EXPECT_FALSE(page.btnAdd->Enabled());  // on the list already
        SelectOnly(page, {0});
        EXPECT_EQ(page.btnSetDefault->Caption(), "Set as Default");
        page.btnSetDefaultClick();
        return ui::mrOk;
    });
    EXPECT_EQ(SavedTitles(15), std::vector<std::string>{"1006*"});
    EXPECT_EQ(DfltConsultTitle(), 1006);
    EXPECT_EQ(SavedTitles(3), (std::vector<std::string>{"1001*", "1002", "1005", "1006"}));
}

TEST_F(TitlesPage, TheHostRefusesATitleOfAnotherClassOrADefaultOffTheList) {
    rtl::TStringList lines;
    lines.Add("2001^DISCHARGE SUMMARY");
    EXPECT_THROW(rpcSaveDocumentDefaults(3, 0, &lines), rtl::EAbort);
    lines.Clear();
    lines.Add("1001^HOSPITALIST PROGRESS NOTE");
    EXPECT_THROW(rpcSaveDocumentDefaults(3, 1002, &lines), rtl::EAbort);
    EXPECT_EQ(SavedTitles(3).size(), 4u);
}

}  // namespace
}  // namespace zelt::test
