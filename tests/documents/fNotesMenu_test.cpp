// The notes page's text popup beyond writing and signing (its enabling on the viewer and the
// editor, find and replace, consult details) and the Options menu of template editors by the
// user's template rights, with the personal templates leaving the drawer where she has none.
#include <gtest/gtest.h>

#include <functional>

#include "NotesPageFixture.h"
#include "controls/QBCtrlsTree.h"
#include "documents/fNoteProps.h"
#include "foundation/QBFn.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/FindDialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/TreeView.h"
#include "reports/fRptBox.h"
#include "session/uCore.h"
#include "support/ui/UiTestSupport.h"
#include "templates/drawers/mDrawers.h"
#include "templates/editor/fTemplateEditor.h"
#include "templates/editor/fTemplateFieldEditor.h"
#include "templates/rTemplates.h"
#include "templates/uTemplates.h"

namespace zelt::test {
namespace {

// Each test sets the selection or caret, opens the popup through the helper and reads which items
// are enabled; the modal handler answers the dialogs that clicks bring up, so a click returns
// without a user.
class NotesTextMenu : public NotesPage {
protected:
    // The template rows are loaded here, before a test body calls ShowNotes, so the page finds
    // them from its start.
    NotesTextMenu() { FHost.DataStore().LoadFixture("demo_templates"); }
    // Tests call this before NewNote, and again with the page already open to move the encounter
    // to another location, where other template rights can apply.
    void GiveVisit(int Location = 11) {
        Encounter->SetLocation(Location);
        Encounter->SetDateTime(WQNow());
        Encounter->SetVisitCategory('A');
    }
    // A query that yields no value gives an empty string, so callers can compare results without a
    // separate check.
    std::string Query(const std::string& Sql) { return FHost.DataStore().QueryValue(Sql, {}).value_or(""); }
    // Creation is proved twice: the highest ien in the document table must change, and the page
    // must hold an editing index. A failed ASSERT leaves only this helper, not the calling test.
    void NewNote() {
        const std::string before = Query("SELECT MAX(ien) FROM document");
        Page().acNewNoteExecute();
        ASSERT_NE(Query("SELECT MAX(ien) FROM document"), before);
        ASSERT_GE(Page().EditingIndex(), 0);
    }
    // The control is set before the handler runs, because the item states depend on it. The
    // handler computes them once per opening, so a test must call this again after it changes the
    // selection, the chosen template or the control.
    void OpenPopupOn(ui::TCustomEdit* Control) {
        Page().popNoteMemo->SetPopupComponent(Control);
        Page().popNoteMemo->OnPopup(Page().popNoteMemo);
    }
    // Optional answer for forms other than the note properties; while it is empty, such forms are
    // cancelled.
    std::function<ui::TModalResult(ui::TCustomForm&)> FOther;
    // Captions in the order the forms opened. Note properties are left out, so creating a note
    // adds nothing here.
    std::vector<std::string> FForms;
    // Declared after FOther and FForms because it uses both: members are destroyed in reverse
    // order, so the handler goes first and cannot reach a destroyed member.
    ui::TModalHandlerScope FModal{[this](ui::TCustomForm& Form) {
        if (auto* props = dynamic_cast<TfrmNoteProperties*>(&Form)) {
            // OK is clicked as a user would, so the dialog's own code runs; mrNone then adds no
            // answer of the handler's own.
            props->cmdOK->Click();
            return ui::mrNone;
        }
        // The caption is recorded before any answer is chosen, so cancelled forms are listed too.
        FForms.push_back(Form.Caption());
        return FOther ? FOther(Form) : ui::mrCancel;
    }};
};

TEST_F(NotesTextMenu, ThePopupOnTheViewerOffersCopyAndFindButNothingThatChangesTheNote) {
    ShowNotes();
    Select("4702");
    // With text on the clipboard, a disabled Paste must come from the read-only viewer and not
    // from an empty clipboard. It also differs from the word copied later, so the copy shows.
    ui::Clipboard()->SetAsText("copied elsewhere");
    const int at = Page().memNote->FindText("Annual", 0, static_cast<int>(Page().memNote->Text().size()), {});
    ASSERT_GE(at, 0);
    Page().memNote->SetSelStart(at);
    Page().memNote->SetSelLength(6);
    OpenPopupOn(Page().memNote);
    TfrmNotes& p = Page();
    EXPECT_TRUE(p.popNoteMemoCopy->Enabled());
    EXPECT_FALSE(p.popNoteMemoCut->Enabled()) << "the viewer is read-only: nothing is cut from it";
    EXPECT_FALSE(p.popNoteMemoSaveContinue->Enabled()) << "no note is being written";
    EXPECT_FALSE(p.popNoteMemoPaste->Enabled()) << "the viewer is read-only";
    EXPECT_FALSE(p.popNoteMemoPaste2->Visible());
    EXPECT_TRUE(p.popNoteMemoFind->Enabled());
    EXPECT_TRUE(p.popNoteMemoAddTemplate->Enabled()) << "the physician may edit templates and text is selected";
    // These items need a note being written, a chosen template or a consult, and the viewer has
    // none of them here.
    for (ui::TMenuItem* item : {p.popNoteMemoGrammar, p.popNoteMemoSpell, p.popNoteMemoReformat, p.popNoteMemoReplace,
                                p.popNoteMemoPreview, p.popNoteMemoInsTemplate, p.popNoteMemoViewCslt})
        EXPECT_FALSE(item->Enabled()) << item->Caption();
    // copy goes through the box and leaves its text
    p.popNoteMemoCopy->Click();
    EXPECT_EQ(ui::Clipboard()->AsText(), "Annual");
    EXPECT_NE(p.memNote->Text().find("Annual review."), std::string::npos);
    // without a selection nothing is cut, copied or made a template
    p.memNote->SetSelLength(0);
    OpenPopupOn(p.memNote);
    EXPECT_FALSE(p.popNoteMemoCopy->Enabled());
    EXPECT_FALSE(p.popNoteMemoAddTemplate->Enabled());
    // opened on no edit control, the clipboard items are off
    OpenPopupOn(nullptr);
    for (ui::TMenuItem* item : {p.popNoteMemoCut, p.popNoteMemoCopy, p.popNoteMemoPaste, p.popNoteMemoAddTemplate})
        EXPECT_FALSE(item->Enabled()) << item->Caption();
}

TEST_F(NotesTextMenu, ThePopupOnTheEditorPastesReformatsAndOffersTheDrawersTemplate) {
    ShowNotes();
    GiveVisit();
    NewNote();
    TfrmNotes& p = Page();
    p.memNewNote->SetText("S: walked\nto the door\n\nP: home");
    ui::Clipboard()->SetAsText(" today");
    // "S: walked" is 9 characters, so the caret stands at the end of the first line with nothing
    // selected; that is also why Cut is off although the editor is writable.
    p.memNewNote->SetSelStart(9);
    p.memNewNote->SetSelLength(0);
    OpenPopupOn(p.memNewNote);
    EXPECT_TRUE(p.popNoteMemoPaste->Enabled());
    EXPECT_FALSE(p.popNoteMemoCut->Enabled());
    EXPECT_TRUE(p.popNoteMemoSaveContinue->Enabled());
    EXPECT_TRUE(p.popNoteMemoReformat->Enabled());
    EXPECT_TRUE(p.popNoteMemoReplace->Enabled());
    EXPECT_TRUE(p.popNoteMemoGrammar->Enabled());
    EXPECT_FALSE(p.popNoteMemoViewCslt->Enabled()) << "the note answers no consult";
    p.popNoteMemoPaste->Click();
    EXPECT_EQ(p.memNewNote->Lines()->Strings(0), "S: walked today");
    // the hidden Shift+Insert item pastes the same way
    EXPECT_EQ(p.popNoteMemoPaste2->ShortCut(), ui::ShortCut(ui::VK_INSERT, ui::ssShift));
    // The first paste added 6 characters to 9, so 15 is the new end of the line.
    p.memNewNote->SetSelStart(15);
    p.memNewNote->SetSelLength(0);
    p.popNoteMemoPaste2->Click();
    EXPECT_EQ(p.memNewNote->Lines()->Strings(0), "S: walked today today");
    // Characters 15 to 20 are the second " today"; replacing them with nothing restores "S: walked
    // today" for the reformat step.
    p.memNewNote->SetSelStart(15);
    p.memNewNote->SetSelLength(6);
    p.memNewNote->SetSelText("");
    // the paragraph at the caret becomes one line; the blank line ends it
    p.memNewNote->SetSelStart(0);
    p.popNoteMemoReformat->Click();
    EXPECT_EQ(p.memNewNote->Lines()->Strings(0), "S: walked today to the door");
    EXPECT_EQ(p.memNewNote->Lines()->Strings(2), "P: home");

    // a template chosen in the open templates drawer may be previewed and inserted
    OpenPopupOn(p.memNewNote);
    EXPECT_FALSE(p.popNoteMemoInsTemplate->Enabled()) << "no template chosen yet";
    p.Drawers->btnTemplate->Click();
    ui::TTreeNodes* nodes = p.Drawers->tvTemplates()->Items();
    ASSERT_GT(nodes->Count(), 0);
    p.Drawers->tvTemplates()->SetSelected(nodes->GetFirstNode());
    OpenPopupOn(p.memNewNote);
    // The drawer is checked first so that a drawer that failed to open is reported as such, not as
    // a wrong item state.
    if (p.Drawers->ActiveDrawer() == odTemplates) {
        EXPECT_TRUE(p.popNoteMemoInsTemplate->Enabled());
        EXPECT_TRUE(p.popNoteMemoPreview->Enabled());
    } else {
        ADD_FAILURE() << "the templates drawer did not open";
    }
}

TEST_F(NotesTextMenu, FindAndReplaceSearchTheNoteFromItsTopBesideTheTree) {
    ShowNotes();
    Select("4702");
    TfrmNotes& p = Page();
    p.memNote->SetSelStart(30);
    OpenPopupOn(p.memNote);
    p.popNoteMemoFind->Click();
    ASSERT_TRUE(p.dlgFindText->Showing());
    EXPECT_EQ(p.dlgFindText->FindText(), "");
    EXPECT_TRUE(p.dlgFindText->Options() & ui::frDown);
    EXPECT_TRUE(p.dlgFindText->Options() & ui::frHideUpDown);
    ui::TCustomForm* frame = ui::GetParentForm(&p);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(p.dlgFindText->Top(), frame->Top());
    // The splitter's position is relative to the frame, so the frame's left edge is added. With
    // the frame at 100 and a splitter at 200 that is 4 wide, the dialog belongs at 304, just right
    // of the tree.
    EXPECT_EQ(p.dlgFindText->Left(), frame->Left() + p.splHorz->Left() + p.splHorz->Width());
    p.dlgFindText->SetFindText("metformin");
    p.dlgFindText->FindNext();
    EXPECT_EQ(p.memNote->SelText(), "metformin");
    p.dlgFindText->CloseDialog();

    // the replace dialog works in the note being written
    GiveVisit();
    NewNote();
    p.memNewNote->SetText("BP high. Recheck BP in a week.");
    OpenPopupOn(p.memNewNote);
    p.popNoteMemoReplace->Click();
    ASSERT_TRUE(p.dlgReplaceText->Showing());
    EXPECT_EQ(p.dlgReplaceText->ReplaceText(), "");
    p.dlgReplaceText->SetFindText("BP");
    p.dlgReplaceText->SetReplaceText("blood pressure");
    // The matches start at 0 and 17. The replacement is 12 characters longer than "BP", so the
    // second match has moved to 29 by the time it is replaced; offsets taken beforehand would miss
    // it.
    p.dlgReplaceText->ReplaceAll();
    EXPECT_EQ(p.memNewNote->Text(), "blood pressure high. Recheck blood pressure in a week.");
    p.dlgReplaceText->CloseDialog();
}

TEST_F(NotesTextMenu, TheFindDialogClosesWhenThePatientOrTheViewChanges) {
    ShowNotes();
    Select("4702");
    TfrmNotes& p = Page();
    OpenPopupOn(p.memNote);
    p.popNoteMemoFind->Click();
    ASSERT_TRUE(p.dlgFindText->Showing());
    // Setting the context the page already has is enough to close the dialog; the filter need not
    // differ.
    p.SetViewContext(p.CurrentContext());
    EXPECT_FALSE(p.dlgFindText->Showing()) << "a new view";
    OpenPopupOn(p.memNote);
    p.popNoteMemoFind->Click();
    // The dialog must be open again here, or the check after ClearPtData would pass without
    // proving anything.
    ASSERT_TRUE(p.dlgFindText->Showing());
    p.ClearPtData();
    EXPECT_FALSE(p.dlgFindText->Showing()) << "the patient is changing";
}

TEST_F(NotesTextMenu, ConsultDetailsOfANoteAnsweringARequest) {
    ShowNotes("100008");
    Select("4002");
    Page().acEditNoteExecute();
    ASSERT_GE(Page().EditingIndex(), 0);
    // This number links the note to its request; the same 901 must appear in the box's caption and
    // in the call's parameters.
    ASSERT_EQ(Page().EditNote().PkgIEN, 901);
    std::string detail;
    FOther = [&](ui::TCustomForm& Form) {
        // The text is taken while the box is open, since the handler is the only place where the
        // test gets hold of the form.
        if (auto* box = dynamic_cast<TfrmReportBox*>(&Form)) detail = box->memReport->Text();
        return ui::mrOk;
    };
    OpenPopupOn(Page().memNewNote);
    ASSERT_TRUE(Page().popNoteMemoViewCslt->Enabled());
    Page().popNoteMemoViewCslt->Click();
    ASSERT_FALSE(FForms.empty());
    EXPECT_EQ(FForms.back(), "Consult Details: #901 - CARDIOLOGY");
    EXPECT_NE(detail.find("To Service:         CARDIOLOGY"), std::string::npos) << detail;
    EXPECT_EQ(FirstParams("QBQQCN FIND CONSULT"), (std::vector<std::string>{"901"}));
}

TEST_F(NotesTextMenu, TheOptionsItemsFollowTheTemplateRightsAndOpenTheEditors) {
    ShowNotes();
    TfrmNotes& p = Page();
    ASSERT_NE(p.mnuOptions, nullptr);
    EXPECT_EQ(p.mnuOptions->Caption(), "&Options");
    // the physician edits shared templates
    for (ui::TMenuItem* item : {p.mnuEditTemplates, p.mnuNewTemplate, p.mnuEditSharedTemplates, p.mnuNewSharedTemplate})
        EXPECT_TRUE(item->Enabled()) << item->Caption();
    // the field right is read once a session (an earlier test of this binary may have read it)
    EXPECT_EQ(p.mnuEditDialgFields->Enabled(), CanEditTemplateFields());
    // FOther is empty in this test, so the editor is recorded and cancelled at once and the click
    // returns.
    p.mnuEditTemplates->Click();
    ASSERT_FALSE(FForms.empty());
    EXPECT_EQ(FForms.back(), "Template Editor");
    // Emptied before each further click, so the caption found next can only come from that click.
    FForms.clear();
    p.mnuNewSharedTemplate->Click();
    ASSERT_FALSE(FForms.empty());
    EXPECT_EQ(FForms.back(), "Template Editor");
    if (p.mnuEditDialgFields->Enabled()) {
        FForms.clear();
        p.mnuEditDialgFields->Click();
        ASSERT_FALSE(FForms.empty());
        EXPECT_EQ(FForms.back(), "Template Field Editor");
    }

    // read-only at the primary care clinic: no template editing there
    FHost.DataStore().Execute("INSERT INTO template_access (user_ien, location_ien, level) VALUES (1201, 21, 1)", {});
    GiveVisit(21);
    for (ui::TMenuItem* item : {p.mnuEditTemplates, p.mnuNewTemplate, p.mnuEditSharedTemplates, p.mnuNewSharedTemplate})
        EXPECT_FALSE(item->Enabled()) << item->Caption();
    EXPECT_EQ(p.mnuEditDialgFields->Enabled(), CanEditTemplateFields()) << "fields are a right of their own";
}

TEST_F(NotesTextMenu, PersonalTemplatesLeaveTheDrawerAtALocationWithoutTemplateAccess) {
    ShowNotes();
    GiveVisit(11);
    TfrmNotes& p = Page();
    p.Drawers->btnTemplate->Click();
    // Text of the top node, or an empty string for an empty tree, so it can be polled while the
    // tree is still being filled.
    auto first = [&]() -> std::string {
        ui::TTreeNode* node = p.Drawers->tvTemplates()->Items()->GetFirstNode();
        return node ? node->Text() : std::string();
    };
    ASSERT_TRUE(ui::test::WaitFor([&] { return !first().empty(); }));
    ASSERT_EQ(first(), "My Templates");
    FHost.DataStore().Execute("INSERT INTO template_access (user_ien, location_ien, level) VALUES (1201, 26, 2)", {});
    GiveVisit(26);
    // No wait here: the tree must already reflect the new location when GiveVisit returns. An
    // empty tree also satisfies this, since only the personal root must be gone.
    EXPECT_NE(first(), "My Templates");
    // and come back at the top where she has it again
    GiveVisit(11);
    // The inserted row names location 26 only, so location 11 gives the same rights as at the
    // start.
    EXPECT_EQ(first(), "My Templates");
}

}  // namespace
}  // namespace zelt::test
