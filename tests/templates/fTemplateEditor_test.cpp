// The template editor against the demo host: opening from the drawers and by access level, a new
// template with copied text, copy-on-write, locks, moves, drags, paste, Up/Down, Sort, the timer,
// the type list, the property handlers, links, search, the name scan, saving and closing, and the
// faults: discarded edits kept in the store, a shared root made at each opening, Refresh with open
// drawers.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <sstream>
#include <fstream>
#include <functional>

#include "DrawersFixture.h"
#include "chart/uInit.h"
#include "chart/uTimerClock.h"
#include "consults/rConsultsServices.h"
#include "foundation/QBFn.h"
#include "platform/docimport/DocImport.h"
#include "platform/docimport/DocxFixture.h"
#include "platform/shell/Shell.h"
#include "platform/ui/Clipboard.h"
#include "session/uCore.h"
#include "support/ScratchFolder.h"
#include "support/ui/UiTestSupport.h"
#include "templates/dShared.h"
#include "templates/editor/fFindingTemplates.h"
#include "templates/editor/fTemplateAutoGen.h"
#include "templates/editor/fTemplateEditor.h"
#include "templates/editor/fTemplateFieldEditor.h"
#include "templates/editor/fTemplateFields.h"
#include "templates/editor/fTemplateObjects.h"
#include "templates/editor/fTemplateView.h"
#include "templates/rTemplates.h"

namespace zelt::test {
namespace {

// Answers message boxes from a queue, keeping their texts; one more than planned fails the test.
class TAnswers {
public:
    // The handler captures this object, so a TAnswers must stay where it was built. FAnswers is
    // declared before FScope: the queue exists before the handler can be called and outlives it at
    // the end. An empty queue means that no box is expected at all.
    explicit TAnswers(std::deque<ui::TModalResult> Answers = {})
        : FAnswers(std::move(Answers)), FScope([this](const ui::TMessageBoxRequest& r) {
              Texts.push_back(r.Text);
              Captions.push_back(r.Caption);
              if (FAnswers.empty()) {
                  ADD_FAILURE() << "unexpected box: " << r.Text;
                  // A box must get some answer or its caller could not go on, so the first button
                  // is given after the failure is recorded.
                  return r.Buttons.front();
              }
              const ui::TModalResult answer = FAnswers.front();
              FAnswers.pop_front();
              return answer;
          }) {}
    std::vector<std::string> Texts, Captions;
    bool AllUsed() const { return FAnswers.empty(); }

private:
    std::deque<ui::TModalResult> FAnswers;
    ui::TMessageBoxHandlerScope FScope;
};

using TBody = std::function<ui::TModalResult(TfrmTemplateEditor&)>;

// Opens the editor through EditTemplates; Body runs while it shows and answers how it closes.
bool RunEditor(const TBody& Body, ui::TCustomForm* Caller = nullptr, bool New = false, const std::string& Copied = "",
               bool Shared = false) {
    bool ran = false;
    // Each modal form opened while the editor runs comes here unless a test installs a handler of
    // its own inside Body. Forms other than the editor are cancelled, so an unplanned dialog
    // cannot hang the test.
    ui::TModalHandlerScope modal([&](ui::TCustomForm& Form) -> ui::TModalResult {
        auto* editor = dynamic_cast<TfrmTemplateEditor*>(&Form);
        if (!editor) return ui::mrCancel;
        if (ran) {  // the close was refused once: give up
            editor->btnCancel->Click();
            return ui::mrCancel;
        }
        ran = true;
        // Body runs once, with the editor fully shown, and its result says how to close: mrCancel
        // is turned into a click on Cancel unless Body has already closed the window, and mrNone
        // leaves the editor to its own close handling with its question.
        const ui::TModalResult answer = Body(*editor);
        // Cancel is the Cancel button (also Escape); mrNone stands for the close box
        if (answer == ui::mrCancel && editor->ModalResult() == ui::mrNone) editor->btnCancel->Click();
        return answer;
    });
    // Returns only after the editor has closed, so Body has finished by then. A result of false
    // means that the editor never came up and none of Body's checks ran.
    EditTemplates(Caller, New, Copied, Shared);
    return ran;
}

ui::TTreeNode* ChildOf(ui::TTreeView* Tree, ui::TTreeNode* Parent, const std::string& Text) {
    // With a null Parent the top nodes are searched. The match is exact and the first one wins,
    // and only children already in the tree are seen, which is why Open expands each folder on the
    // way down.
    for (ui::TTreeNode* n = Parent ? Parent->getFirstChild() : Tree->Items()->GetFirstNode(); n; n = n->getNextSibling())
        if (n->Text() == Text) return n;
    return nullptr;
}

// Opens the nodes named from the top (loading their children) and selects the last.
ui::TTreeNode* Open(ui::TTreeView* Tree, const std::vector<std::string>& Path, bool Select = true) {
    ui::TTreeNode* node = nullptr;
    // For "Shared Templates", "Medicine", "SOAP Note" the loop finds the root and expands it,
    // finds Medicine and expands it, then finds the note. The last node is not expanded. A name
    // that is not found fails the test and gives null, so callers that go on to use the node check
    // it first where that matters.
    for (size_t i = 0; i < Path.size(); ++i) {
        node = ChildOf(Tree, node, Path[i]);
        if (!node) {
            ADD_FAILURE() << "no node " << Path[i];
            return nullptr;
        }
        if (i + 1 < Path.size()) node->Expand(false);
    }
    // Selecting is what makes the editor load the template into its property and text boxes.
    // Callers pass false when they want a node without disturbing the current selection.
    if (Select) Tree->SetSelected(node);
    return node;
}

std::vector<std::string> ChildTexts(ui::TTreeNode* Node) {
    // Reads the nodes in the tree, so templates hidden as inactive are missing here. ItemNames
    // reads the template's own list and has them.
    std::vector<std::string> texts;
    for (ui::TTreeNode* n = Node->getFirstChild(); n; n = n->getNextSibling()) texts.push_back(n->Text());
    return texts;
}

std::vector<std::string> ItemNames(TTemplate* t) {
    // Takes the order from the template objects and not from the tree, so a test can tell that a
    // move or a sort reached the data and not only the display.
    std::vector<std::string> names;
    for (TTemplate* c : t->GetItems()) names.push_back(c->PrintName());
    return names;
}

std::vector<std::string> ListOf(ui::TComboBox* Box) {
    std::vector<std::string> lines;
    for (int i = 0; i < Box->Items()->Count(); ++i) lines.push_back(Box->Items()->Strings(i));
    return lines;
}

// The middle of a node's text, where a drag points at it.
ui::TPoint At(ui::TTreeNode* Node) {
    // Three pixels into the label, so the point falls on the text itself and not on the expand
    // button or the icon to its left.
    const ui::TRect r = Node->DisplayRect(true);
    return {r.Left + 3, (r.Top + r.Bottom) / 2};
}

// Drags Node onto Target as the drag events do; answers whether the target took it.
bool Drag(TfrmTemplateEditor& F, ui::TTreeNode* Node, ui::TTreeNode* Target) {
    // Goes through the editor's own handlers in the order of a real drag: may the node be dragged,
    // does the target take it at this point, then the drop. A refusal at either of the first two
    // steps answers false and nothing has moved. Start and end of the drag are left out; the test
    // of the scroll timer calls those itself.
    bool can = false;
    F.tvTreeDragging(Node->TreeView(), Node, can);
    if (!can) return false;
    // The drop belongs to the target's tree, while the source tree is handed over as the origin.
    // The two differ when a node is dragged across, and that difference is what decides between
    // moving and copying.
    auto* tree = static_cast<TQBTreeView*>(Target->TreeView());
    const ui::TPoint p = At(Target);
    if (!F.tvTreeDragOver(tree, Node->TreeView(), p.X, p.Y)) return false;
    F.tvTreeDragDrop(tree);
    return true;
}

void EditShared(TfrmTemplateEditor& F) {
    // The tick in code goes through the box's change handling and so turns on the rights of the
    // shared tree. The ASSERT only leaves this helper: after a failure the calling test goes on.
    F.cbEditShared->SetChecked(true);
    ASSERT_TRUE(F.CanEditShared());
}

// Each test gets a fresh host with the consult data loaded as well, which the links to consult
// services and procedures need, and the shared templates made ready before the editor is opened.
// The user is the physician with ID 1201, whom the personal owner checks expect.
class TemplateEditorTest : public DrawersTest {
protected:
    TemplateEditorTest() {
        FHost.DataStore().LoadFixture("demo_consults");
        EnsureShared();
    }
};

// ---- opening

TEST_F(TemplateEditorTest, OpeningFromTheFrameCarriesTheDrawersExpansionAndSharedSelectionForAnEditor) {
    MakeFrame();
    // The drawers must be shown and opened before the editor starts, since it reads their
    // expansion and selection when it is created. Walk loads the nodes down to the note, so there
    // is something to carry over.
    Frame->DisplayDrawers(true, odNone, {odTemplates}, {odTemplates});
    Frame->btnTemplate->Click();
    ui::TTreeNode* soap = Walk(Frame->Templates(), {"Shared Templates", "Medicine", "SOAP Note"});
    ASSERT_NE(soap, nullptr);
    Frame->Templates().tvTemplates->SetSelected(soap);
    EXPECT_TRUE(RunEditor(
        [](TfrmTemplateEditor& F) {
            EXPECT_EQ(F.Caption(), "Template Editor");
            EXPECT_EQ(F.HelpContext(), 10000);
            EXPECT_TRUE(F.cbEditShared->Checked()) << "a shared selection switches shared editing on";
            // The shared selection decides which tree is current, and the property boxes follow
            // that tree. The node found is one of the editor's own: it is matched by its path, not
            // taken from the drawer.
            EXPECT_EQ(F.CurTree(), F.tvShared);
            ui::TTreeNode* sel = F.tvShared->Selected();
            EXPECT_TRUE(sel && sel->Text() == "SOAP Note");
            ui::TTreeNode* medicine = ChildOf(F.tvShared, F.tvShared->Items()->GetFirstNode(), "Medicine");
            EXPECT_TRUE(medicine && medicine->Expanded()) << "the drawer's open folder";
            EXPECT_EQ(F.gbProperties->Caption(), "Shared Template Properties ");
            EXPECT_EQ(F.edtName->Text(), "SOAP Note");
            EXPECT_FALSE(F.cboOwner->Visible()) << "the personal tree is always the user's";
            return ui::mrCancel;
        },
        Page.get()));
}

TEST_F(TemplateEditorTest, OpeningFromTheDrawersFormCarriesItsSelectionAndAPersonalOneStaysPersonal) {
    pnlForm->SetVisible(true);
    MakeForm();
    Form->DisplayDrawers(true, {odTemplates}, {odTemplates});
    Form->OpenDrawer(odTemplates);
    // The form's drawer is loaded explicitly, as Walk needs the nodes in it. The personal branch
    // is chosen on purpose: the same user may edit shared templates, yet shared editing has to
    // stay off because the selection does not call for it.
    Form->Templates().ReloadTemplates();
    ui::TTreeNode* diabetes = Walk(Form->Templates(), {"My Templates", "Clinic", "Diabetes Follow-up"});
    ASSERT_NE(diabetes, nullptr) << ::testing::PrintToString(TopTexts(Form->tvTemplates()));
    Form->Templates().tvTemplates->SetSelected(diabetes);
    EXPECT_TRUE(RunEditor(
        [](TfrmTemplateEditor& F) {
            EXPECT_FALSE(F.cbEditShared->Checked());
            EXPECT_EQ(F.CurTree(), F.tvPersonal);
            EXPECT_TRUE(F.tvPersonal->Selected() && F.tvPersonal->Selected()->Text() == "Diabetes Follow-up");
            EXPECT_EQ(F.gbProperties->Caption(), "Personal Template Properties ");
            return ui::mrCancel;
        },
        Form));
}

TEST_F(TemplateEditorTest, ATabWithoutDrawersGetsThePersonalRootAndTheLinkRootsShowForAnEditor) {
    // A bare form stands for a tab that has no drawers, so there is neither a selection nor an
    // expansion to copy and the editor falls back to the personal root.
    ui::TForm tab(nullptr);
    EXPECT_TRUE(RunEditor(
        [](TfrmTemplateEditor& F) {
            EXPECT_TRUE(F.tvPersonal->Selected() && F.tvPersonal->Selected()->Text() == "My Templates");
            std::vector<std::string> tops;
            for (ui::TTreeNode* n = F.tvShared->Items()->GetFirstNode(); n; n = n->getNextSibling())
                tops.push_back(n->Text());
            // The order of the four roots matters here as well as their presence. The three after
            // "Shared Templates" hold the templates linked to titles, consult services and
            // procedures.
            EXPECT_EQ(tops, (std::vector<std::string>{"Shared Templates", "Document Titles", "Consult Templates",
                                                      "Procedure Templates"}));
            EXPECT_TRUE(F.cbEditShared->Visible());
            EXPECT_FALSE(F.sbShDelete->Visible()) << "shared editing starts off";
            EXPECT_TRUE(F.sbPerDelete->Visible());
            EXPECT_TRUE(F.cbShHide->Checked() && F.cbPerHide->Checked());
            EXPECT_FALSE(F.btnApply->Enabled());
            return ui::mrCancel;
        },
        &tab));
}

TEST_F(TemplateEditorTest, AHiddenPagesDrawersAheadOfTheShownOnesDoNotTakeTheirPlace) {
    // another page's drawers form, hidden with nothing chosen, and the shown page's frame on
    // a template; the shown page was brought to the front, so it comes last among the controls
    MakeForm();
    // A hidden form with nothing selected now sits among the page's controls. If the editor took
    // the first drawers it met, it would take these and open on the personal root.
    pnlForm->SetVisible(false);
    MakeFrame();
    Frame->DisplayDrawers(true, odNone, {odTemplates}, {odTemplates});
    Frame->btnTemplate->Click();
    ASSERT_NE(Walk(Frame->Templates(), {"Shared Templates", "Medicine", "SOAP Note"}), nullptr);
    // Bringing a control to the front puts it at the end of the control list, which the next check
    // confirms. The shown frame is therefore the last one a walk over the controls reaches.
    pnlLeft->BringToFront();
    ASSERT_EQ(Page->Controls(Page->ControlCount() - 1), pnlLeft);
    struct Way {
        const char* Name;
        std::function<void()> Open;
    };
    // Both ways in must find the shown frame: the drawer's own menu item and a call that passes
    // only the window. The loop runs the same check on each.
    const Way ways[] = {
        {"the drawer's Edit Templates", [&] { Frame->Templates().mnuEditTemplates->Click(); }},
        {"the window asked for its drawers", [&] { EditTemplates(Page.get()); }},
    };
    for (const Way& way : ways) {
        std::string selected;
        bool opened = false;
        // RunEditor cannot be used here, as it always opens through EditTemplates with the caller
        // it was given. This handler does the least that is needed: it notes the selection and
        // cancels.
        ui::TModalHandlerScope modal([&](ui::TCustomForm& Form) -> ui::TModalResult {
            auto* editor = dynamic_cast<TfrmTemplateEditor*>(&Form);
            if (!editor) return ui::mrCancel;
            opened = true;
            if (ui::TTreeNode* node = editor->CurTree()->Selected()) selected = node->Text();
            editor->btnCancel->Click();
            return ui::mrCancel;
        });
        way.Open();
        EXPECT_TRUE(opened) << way.Name;
        EXPECT_EQ(selected, "SOAP Note") << way.Name;
    }
}

TEST_F(TemplateEditorTest, ANewTemplateWithCopiedTextIsSelectedWithTheTextAndTheNameBoxWaiting) {
    EXPECT_TRUE(RunEditor(
        [](TfrmTemplateEditor& F) {
            // With New true and a text given, EditTemplates makes the template while opening, so
            // BtnNewNode already names it when the handler runs. The text is in both the template
            // and the box, and Apply is on because the new template is not saved.
            ui::TTreeNode* made = F.BtnNewNode();
            EXPECT_TRUE(made);
            if (!made) return ui::mrCancel;
            EXPECT_EQ(made->Text(), "New Template");
            EXPECT_EQ(made->Parent()->Text(), "My Templates");
            // The personal root is selected at the opening and is a container, so the new node
            // goes inside it ahead of "Clinic" and "Quick Vitals". Had a plain template been
            // selected, it would have gone after that one.
            EXPECT_EQ(made->Index(), 0) << "a container selected takes it as its first child";
            EXPECT_EQ(NodeTemplate(made)->GetBoilerplate(), "Copied line");
            EXPECT_EQ(NodeTemplate(made)->PersonalOwner(), 1201);
            EXPECT_EQ(F.reBoil->Text(), "Copied line");
            EXPECT_TRUE(F.FocusName());
            EXPECT_TRUE(F.btnApply->Enabled());
            return ui::mrCancel;
        },
        nullptr, true, "Copied line"));
}

// A second user, who may not edit shared templates. The fixture is built on TemplatesTest and not
// on the drawers' one, because these tests open the editor without any drawer.
class TemplateEditorOfANurse : public TemplatesTest {
protected:
    TemplateEditorOfANurse() : TemplatesTest("quiller12;jonas.1202") {
        FHost.DataStore().LoadFixture("demo_consults");
        EnsureShared();
    }
};

TEST_F(TemplateEditorOfANurse, SharedSelectionIsNotTakenAndTheSharedSideCannotBeEdited) {
    // The last argument asks for the shared side. For this user the request is dropped: the
    // personal tree is current, the shared tree is there to copy from but read-only, and it ends
    // after its single root.
    EXPECT_TRUE(RunEditor(
        [](TfrmTemplateEditor& F) {
            EXPECT_FALSE(F.cbEditShared->Visible());
            EXPECT_EQ(F.CurTree(), F.tvPersonal);
            EXPECT_EQ(F.tvShared->Items()->Count() > 0, true);
            EXPECT_EQ(F.tvShared->Items()->GetFirstNode()->getNextSibling(), nullptr) << "no link roots";
            EXPECT_TRUE(F.tvShared->ReadOnly());
            return ui::mrCancel;
        },
        nullptr, false, "", true));
}

TEST_F(TemplateEditorOfANurse, AtTheClinicWhereHeIsReadOnlyTheEditorNeverOpens) {
    // The location is what takes the right away, for the same user who could open the editor in
    // the test before. The handler fails the test if any form at all comes up, and afterwards no
    // editor object may be left.
    Encounter->SetLocation(21);
    ui::TModalHandlerScope modal([](ui::TCustomForm& F) {
        ADD_FAILURE() << "opened: " << F.Caption();
        return ui::mrCancel;
    });
    EditTemplates(nullptr);
    EXPECT_EQ(TemplateEditor(), nullptr);
}

// ---- rights and copy-on-write

TEST_F(TemplateEditorTest, ChangingASharedTemplateInThePersonalTreeCopiesItAndItsParentFirst) {
    RunEditor([](TfrmTemplateEditor& F) {
        // The copy button takes the selected shared node and puts it at the selected personal one,
        // so both trees need a selection first. The personal root is the target here and Medicine
        // the source.
        Open(F.tvShared, {"Shared Templates", "Medicine"});
        F.tvPersonal->SetSelected(F.tvPersonal->Items()->GetFirstNode());
        F.tvShared->SetSelected(ChildOf(F.tvShared, F.tvShared->Items()->GetFirstNode(), "Medicine"));
        F.sbCopyRightClick(F.sbCopyRight);
        ui::TTreeNode* perMedicine = Open(F.tvPersonal, {"My Templates", "Medicine"});
        EXPECT_TRUE(perMedicine);
        if (!perMedicine) return ui::mrCancel;
        // Copying a shared folder makes no second object: the personal node points to the same
        // TTemplate as the shared one. The separation comes only with the first change, which the
        // rest of the test follows.
        TTemplate* sharedMedicine = NodeTemplate(perMedicine);
        EXPECT_EQ(sharedMedicine->PersonalOwner(), 0) << "the same shared object in both trees";
        ui::TTreeNode* soap = Open(F.tvPersonal, {"My Templates", "Medicine", "SOAP Note"});
        TTemplate* sharedSoap = NodeTemplate(soap);
        // One edit of the name sets off the whole chain. Medicine is the user's view of a shared
        // folder, so it has to become the user's own before it can hold a personal SOAP Note; then
        // the note is copied, renamed and put into that folder in place of the shared one.
        F.edtName->SetText("SOAP Note Mine");
        // The node is read again from the selection, as the change may have rebuilt the branch and
        // the earlier pointer cannot be relied on.
        soap = F.tvPersonal->Selected();
        TTemplate* mine = NodeTemplate(soap);
        EXPECT_NE(mine, sharedSoap);
        EXPECT_EQ(mine->PersonalOwner(), 1201);
        EXPECT_EQ(mine->PrintName(), "SOAP Note Mine");
        EXPECT_EQ(sharedSoap->PrintName(), "SOAP Note") << "the shared template keeps its name";
        TTemplate* myMedicine = NodeTemplate(soap->Parent());
        EXPECT_NE(myMedicine, sharedMedicine) << "the parent became the user's first";
        EXPECT_EQ(myMedicine->PersonalOwner(), 1201);
        EXPECT_NE(std::find(myMedicine->GetItems().begin(), myMedicine->GetItems().end(), mine),
                  myMedicine->GetItems().end());
        EXPECT_EQ(F.gbProperties->Caption(), "Personal Template Properties ");
        // Select is false here, so the personal copy stays selected while the shared tree is
        // looked at.
        ui::TTreeNode* shared = Open(F.tvShared, {"Shared Templates", "Medicine", "SOAP Note"}, false);
        EXPECT_TRUE(shared && NodeTemplate(shared) == sharedSoap);
        // 5010 is the shared SOAP Note. Replacing it in the user's folder must not be recorded as
        // a deletion, or saving would remove it for all users. The list may not exist yet, which
        // counts as not found.
        EXPECT_EQ(DeletedTemplates() ? DeletedTemplates()->IndexOf("5010") : -1, -1)
            << "the shared original is not the user's to delete";
        return ui::mrCancel;
    });
}

TEST_F(TemplateEditorTest, ATemplateAnotherSessionIsEditingIsRefusedWithTheMessage) {
    TAnswers boxes({ui::mrOk});
    RunEditor([](TfrmTemplateEditor& F) {
        EditShared(F);
        // The demo data holds a lock on this template for another session. The lock is asked for
        // at the first change and not on selecting, so the box appears when the name is set, and
        // the name in the template stays as it was.
        Open(F.tvShared, {"Shared Templates", "Procedure Note"});
        F.edtName->SetText("Procedure Note 2");
        EXPECT_EQ(NodeTemplate(F.tvShared->Selected())->PrintName(), "Procedure Note");
        EXPECT_FALSE(F.btnApply->Enabled());
        return ui::mrCancel;
    });
    EXPECT_EQ(boxes.Texts, (std::vector<std::string>{"Template Procedure Note is currently being edited by another user."}));
}

TEST_F(TemplateEditorTest, AllowMoveRefusesCyclesDuplicatesAndLockedTargets) {
    RunEditor([](TfrmTemplateEditor& F) {
        EditShared(F);
        ui::TTreeNode* medicine = Open(F.tvShared, {"Shared Templates", "Medicine"});
        ui::TTreeNode* bundle = Open(F.tvShared, {"Shared Templates", "Medicine", "Admission Bundle"});
        ui::TTreeNode* soap = Open(F.tvShared, {"Shared Templates", "Medicine", "SOAP Note"});
        ui::TTreeNode* pharmacy = Open(F.tvShared, {"Shared Templates", "Pharmacy"});
        ui::TTreeNode* nursing = Open(F.tvShared, {"Shared Templates", "Nursing"});
        // The first argument is the place to drop on and the second the node being moved. Medicine
        // on its own child would make a cycle, and on itself it would be a move to nowhere.
        // Pharmacy is refused for its lock even though the note itself could be moved.
        EXPECT_FALSE(F.AllowMove(bundle, medicine)) << "a folder into its own child";
        EXPECT_FALSE(F.AllowMove(medicine, medicine));
        EXPECT_FALSE(F.AllowMove(pharmacy, soap)) << "a locked folder";
        EXPECT_TRUE(F.AllowMove(nursing, soap));
        EXPECT_TRUE(F.AllowMove(medicine, soap)) << "reordering within its own folder";
        // a paste into the folder that holds it already is a duplicate
        F.tvShared->SetSelected(soap);
        // Paste goes by the copied node and the current selection, and the menu works that out
        // each time it pops up. SOAP Note already lies in Medicine, so pasting it there would list
        // it twice; Nursing does not have it, so the item comes on.
        F.mnuNodeCopyClick(nullptr);
        F.tvShared->SetSelected(medicine);
        F.popTemplatesPopup(nullptr);
        EXPECT_FALSE(F.mnuNodePaste->Enabled());
        F.tvShared->SetSelected(nursing);
        F.popTemplatesPopup(nullptr);
        EXPECT_TRUE(F.mnuNodePaste->Enabled());
        return ui::mrCancel;
    });
}

// ---- new, generate and delete

TEST_F(TemplateEditorTest, NewAfterATemplateAndDeletingAnUntouchedOneAsksNothing) {
    // The empty queue is the real check: any question about deleting the new template would fail
    // the test.
    TAnswers none;
    RunEditor([](TfrmTemplateEditor& F) {
        ui::TTreeNode* vitals = Open(F.tvPersonal, {"My Templates", "Quick Vitals"});
        F.btnNewClick(F.btnNew);
        ui::TTreeNode* made = F.tvPersonal->Selected();
        EXPECT_EQ(made->Text(), "New Template");
        // Quick Vitals is a plain template, so the new one follows it as a sibling instead of
        // going inside.
        EXPECT_EQ(ChildTexts(made->Parent()), (std::vector<std::string>{"Clinic", "Quick Vitals", "New Template"}));
        // AutoDel is true while the new template is still as it was made. There is nothing to lose
        // then, so Delete takes it out without a question.
        EXPECT_TRUE(F.AutoDel(NodeTemplate(made)));
        F.sbDeleteClick(F.sbPerDelete);
        EXPECT_EQ(ChildTexts(F.tvPersonal->Items()->GetFirstNode()), (std::vector<std::string>{"Clinic", "Quick Vitals"}));
        (void)vitals;
        return ui::mrCancel;
    });
}

TEST_F(TemplateEditorTest, GenerateTemplateMakesANewTemplateWithTheChosenNameAndText) {
    RunEditor([](TfrmTemplateEditor& F) {
        Open(F.tvPersonal, {"My Templates", "Quick Vitals"});
        // The Action menu sets its items' enabled state as it opens, so its handler is called
        // before the state is checked.
        F.mnuTemplateClick(F.mnuAction);
        EXPECT_EQ(F.mnuAutoGen->Enabled(), F.btnNew->Enabled());
        bool asked = false;
        {
            // This scope lies inside the editor's own modal handler and answers in its place for
            // the length of the block. After it the outer handler is back for closing the editor.
            ui::TModalHandlerScope generation([&](ui::TCustomForm& Form) {
                auto* gen = dynamic_cast<TfrmTemplateAutoGen*>(&Form);
                EXPECT_NE(gen, nullptr);
                if (!gen) return ui::mrCancel;
                asked = true;
                gen->rgSource->SetItemIndex(1);
                // The entry is picked by the ID in its second piece and not by position, so the
                // order of the list does not matter. OnChange is then called by hand so that the
                // dialog takes the choice as if the user had made it.
                for (int i = 0; i < gen->cbxObjects->Items()->Count(); ++i)
                    if (Piece(gen->cbxObjects->Items()->Strings(i), '^', 2) == "310") gen->cbxObjects->SetItemIndex(i);
                if (gen->cbxObjects->OnChange) gen->cbxObjects->OnChange(gen->cbxObjects);
                return ui::mrOk;
            });
            F.mnuAutoGenClick(F.mnuAutoGen);
        }
        EXPECT_TRUE(asked);
        ui::TTreeNode* made = F.BtnNewNode();
        EXPECT_TRUE(made);
        if (!made) return ui::mrCancel;
        // The generated template takes its name from the chosen object and its text from the
        // object's marker between bars. It is placed like one made with New, after the selected
        // Quick Vitals.
        EXPECT_EQ(made->Text(), "Allergies");
        EXPECT_EQ(NodeTemplate(made)->GetBoilerplate(), "|ALLERGIES|");
        EXPECT_EQ(made->getPrevSibling()->Text(), "Quick Vitals") << "just after the selected template";
        EXPECT_EQ(F.edtName->Text(), "Allergies");
        return ui::mrCancel;
    });
}

TEST_F(TemplateEditorTest, DeletingAnActiveTemplateOffersIgnoreWhichInactivatesIt) {
    // The queue follows the two deletions: Ignore for the active template, then Yes for the
    // inactive one.
    TAnswers boxes({ui::mrIgnore, ui::mrYes});
    RunEditor([](TfrmTemplateEditor& F) {
        ui::TTreeNode* vitals = Open(F.tvPersonal, {"My Templates", "Quick Vitals"});
        TTemplate* t = NodeTemplate(vitals);
        F.sbDeleteClick(F.sbPerDelete);
        EXPECT_FALSE(t->Active()) << "Ignore inactivates";
        EXPECT_TRUE(F.btnApply->Enabled());
        // With the inactive ones hidden, the template's node left the tree as soon as Ignore was
        // answered. The filter is turned off and the node looked up again, since the old pointer
        // may belong to a freed node.
        F.cbPerHide->SetChecked(false);
        vitals = Open(F.tvPersonal, {"My Templates", "Quick Vitals"});
        EXPECT_TRUE(vitals->Cut());
        // an inactive template gets the short question; Yes deletes it
        F.sbDeleteClick(F.sbPerDelete);
        EXPECT_EQ(ChildTexts(F.tvPersonal->Items()->GetFirstNode()), (std::vector<std::string>{"Clinic"}));
        // The template must be gone from three places: the tree, the root's list of children and
        // the list of what to delete on the host, where it stands under its ID, 5103.
        EXPECT_EQ(MyTemplate->IndexOfChild(t), -1);
        EXPECT_GE(DeletedTemplates()->IndexOf("5103"), 0);
        return ui::mrCancel;
    });
    ASSERT_EQ(boxes.Texts.size(), 2u);
    EXPECT_NE(boxes.Texts[0].find("You may inactivate this template by pressing the Ignore button now."),
              std::string::npos);
    EXPECT_EQ(boxes.Texts[1], "Are you sure you want to delete the \"Quick Vitals\" Template?");
}

// ---- moving and copying

TEST_F(TemplateEditorTest, DraggingWithinATreeMovesBeforeTheDropNodeOrIntoAContainer) {
    RunEditor([](TfrmTemplateEditor& F) {
        EditShared(F);
        ui::TTreeNode* soap = Open(F.tvShared, {"Shared Templates", "Medicine", "SOAP Note"});
        ui::TTreeNode* discharge = Open(F.tvShared, {"Shared Templates", "Medicine", "Discharge Instructions"});
        TTemplate* medicine = NodeTemplate(soap->Parent());
        // Dropping on a plain template puts the dragged one in front of it: Discharge Instructions
        // was behind SOAP Note and now has index 0, with the note at 1. Dropping on a folder puts
        // it inside, as the first child.
        EXPECT_TRUE(Drag(F, discharge, soap));
        EXPECT_EQ(ItemNames(medicine)[0], "Discharge Instructions");
        EXPECT_EQ(ItemNames(medicine)[1], "SOAP Note");
        ui::TTreeNode* nursing = Open(F.tvShared, {"Shared Templates", "Nursing"});
        // Both nodes are looked up again after the first move. The tree is brought into line with
        // the templates after each change, so a node pointer from before it may be out of date.
        discharge = Open(F.tvShared, {"Shared Templates", "Medicine", "Discharge Instructions"});
        EXPECT_TRUE(Drag(F, discharge, nursing));
        EXPECT_EQ(ItemNames(NodeTemplate(nursing))[0], "Discharge Instructions") << "into a folder, first";
        // The dropped node is selected, so its template is the one just moved. An index of -1 in
        // Medicine shows that the old place was given up within the same tree.
        EXPECT_EQ(medicine->IndexOfChild(NodeTemplate(F.tvShared->Selected())), -1) << "moved, not copied";
        EXPECT_TRUE(F.btnApply->Enabled());
        return ui::mrCancel;
    });
}

TEST_F(TemplateEditorTest, DraggingBetweenTheTreesCopiesAndTheSharedTreeMakesItemsShared) {
    RunEditor([](TfrmTemplateEditor& F) {
        EditShared(F);
        ui::TTreeNode* soap = Open(F.tvShared, {"Shared Templates", "Medicine", "SOAP Note"});
        ui::TTreeNode* clinic = Open(F.tvPersonal, {"My Templates", "Clinic"});
        TTemplate* soapT = NodeTemplate(soap);
        // Across the trees a drop adds and does not take away. The same template object is now the
        // first child of Clinic and still a child of Medicine, so later changes in the personal
        // tree go through copy-on-write.
        EXPECT_TRUE(Drag(F, soap, clinic));
        EXPECT_EQ(NodeTemplate(clinic)->IndexOfChild(soapT), 0);
        EXPECT_GE(NodeTemplate(soap->Parent())->IndexOfChild(soapT), 0) << "kept in the shared folder";
        ui::TTreeNode* vitals = Open(F.tvPersonal, {"My Templates", "Quick Vitals"});
        TTemplate* vitalsT = NodeTemplate(vitals);
        ui::TTreeNode* nursing = Open(F.tvShared, {"Shared Templates", "Nursing"});
        EXPECT_TRUE(Drag(F, vitals, nursing));
        // The other direction changes the owner: a template placed in the shared tree cannot stay
        // personal, so its owner becomes 0. It remains in the user's own root too, now as a shared
        // template seen from there.
        EXPECT_EQ(vitalsT->PersonalOwner(), 0) << "a copy into the shared tree is shared";
        EXPECT_GE(MyTemplate->IndexOfChild(vitalsT), 0);
        return ui::mrCancel;
    });
}

TEST_F(TemplateEditorTest, PasteCopiesAndForgetsTheCopyAndAnyResyncForgetsItToo) {
    RunEditor([](TfrmTemplateEditor& F) {
        EditShared(F);
        ui::TTreeNode* soap = Open(F.tvShared, {"Shared Templates", "Medicine", "SOAP Note"});
        TTemplate* soapT = NodeTemplate(soap);
        // Copy only remembers the node; nothing is added until Paste. The Paste item is worked out
        // when the menu opens, which is why the menu's handler is called between the two.
        F.mnuNodeCopyClick(nullptr);
        EXPECT_EQ(F.CopyNode(), soap);
        ui::TTreeNode* nursing = Open(F.tvShared, {"Shared Templates", "Nursing"});
        F.mnuTemplateClick(nullptr);
        EXPECT_TRUE(F.mnuTPaste->Enabled());
        F.mnuNodePasteClick(nullptr);
        EXPECT_EQ(NodeTemplate(nursing)->IndexOfChild(soapT), 0);
        // The template is in both folders afterwards, the same object each time. CopyNode is empty
        // again, so a second Paste has nothing to paste.
        EXPECT_GE(NodeTemplate(Open(F.tvShared, {"Shared Templates", "Medicine"}))->IndexOfChild(soapT), 0);
        EXPECT_EQ(F.CopyNode(), nullptr);
        F.tvShared->SetSelected(Open(F.tvShared, {"Shared Templates", "Medicine", "SOAP Note"}));
        F.mnuNodeCopyClick(nullptr);
        F.mnuSortClick(nullptr);  // a selected template has no children: nothing
        Open(F.tvShared, {"Shared Templates", "Medicine"});
        // Sorting Medicine rebuilds its nodes, so the remembered one could be freed. The copy is
        // dropped along with any such change so that Paste can never reach a dead node.
        F.mnuSortClick(nullptr);
        EXPECT_EQ(F.CopyNode(), nullptr) << "a change of the tree forgets the copy";
        return ui::mrCancel;
    });
}

TEST_F(TemplateEditorTest, UpAndDownPassHiddenInactiveTemplatesAndLeaveTheFolder) {
    RunEditor([](TfrmTemplateEditor& F) {
        EditShared(F);
        // Medicine holds SOAP Note, Discharge Instructions, Admission Bundle and then an inactive
        // note that is hidden. The bundle is therefore the last one shown but not the last in the
        // list.
        ui::TTreeNode* bundle = Open(F.tvShared, {"Shared Templates", "Medicine", "Admission Bundle"});
        TTemplate* bundleT = NodeTemplate(bundle);
        TTemplate* medicine = NodeTemplate(bundle->Parent());
        EXPECT_TRUE(F.sbShDown->Enabled()) << "the last shown child may leave into the root";
        F.sbMoveDownClick(F.sbShDown);
        EXPECT_EQ(medicine->IndexOfChild(bundleT), -1) << "passed the hidden inactive note and left the folder";
        // A move down over only the hidden note would look as if nothing had happened. The move
        // goes on past it, out of the folder, and puts the bundle in the root directly behind
        // Medicine.
        EXPECT_EQ(RootTemplate->IndexOfChild(bundleT), RootTemplate->IndexOfChild(medicine) + 1);
        ui::TTreeNode* soap = Open(F.tvShared, {"Shared Templates", "Medicine", "SOAP Note"});
        TTemplate* soapT = NodeTemplate(soap);
        // SOAP Note is the first child, so Up takes it out of the folder to the place just before
        // Medicine. With the bundle gone too, Discharge Instructions is the first one left, at
        // index 0.
        F.sbMoveUpClick(F.sbShUp);
        EXPECT_EQ(RootTemplate->IndexOfChild(soapT), RootTemplate->IndexOfChild(medicine) - 1) << "out before it";
        ui::TTreeNode* discharge = Open(F.tvShared, {"Shared Templates", "Medicine", "Discharge Instructions"});
        EXPECT_EQ(discharge->Index(), 0);
        // the first child of a top node has no grandparent to go to
        ui::TTreeNode* first = F.tvShared->Items()->GetFirstNode()->getFirstChild();
        F.tvShared->SetSelected(first);
        // Leaving a folder needs a folder above it to go to. The root has none, so its first child
        // cannot go any higher and the button is off.
        EXPECT_FALSE(F.sbShUp->Enabled());
        return ui::mrCancel;
    });
}

TEST_F(TemplateEditorTest, SortOrdersTheChildrenByNameAndTheTimerExpandsAfterFiveTicks) {
    RunEditor([](TfrmTemplateEditor& F) {
        EditShared(F);
        ui::TTreeNode* medicine = Open(F.tvShared, {"Shared Templates", "Medicine"});
        F.mnuSortClick(nullptr);
        // The hidden inactive note is sorted along with the others: the list is read from the
        // templates, where it takes third place although the tree does not show it.
        EXPECT_EQ(ItemNames(NodeTemplate(medicine)), (std::vector<std::string>{"Admission Bundle",
                                                                                 "Discharge Instructions",
                                                                                 "Old Fall Risk Note", "SOAP Note"}));
        // hold a dragged template over the button of a collapsed folder
        ui::TTreeNode* soap = Open(F.tvShared, {"Shared Templates", "Medicine", "SOAP Note"});
        ui::TTreeNode* nursing = Open(F.tvShared, {"Shared Templates", "Nursing"}, false);
        EXPECT_FALSE(nursing->Expanded());
        bool can = false;
        F.tvTreeDragging(F.tvShared, soap, can);
        F.tvTreeStartDrag(F.tvShared);
        const ui::TRect r = nursing->DisplayRect(true);
        // The search starts one pixel left of the label and walks left until the hit test reports
        // the expand button, so the test does not depend on the indent or the size of the button.
        // Reaching 0 would mean that the folder has no button.
        int x = r.Left - 1;
        const int y = (r.Top + r.Bottom) / 2;
        while (x > 0 && !(F.tvShared->GetHitTestInfoAt(x, y) & ui::TTreeView::htOnButton)) --x;
        EXPECT_GT(x, 0);
        F.tvTreeDragOver(F.tvShared, F.tvShared, x, y);
        // The timer works from the last drag position, which is set here by hand because no real
        // mouse is moving. DropNode then confirms that the point belongs to Nursing.
        F.SetDragPoint(x, y);
        EXPECT_EQ(F.DropNode(), nursing);
        if (F.DropNode() != nursing) return ui::mrCancel;
        // The first call only notes which node is under the pointer, and the count starts with the
        // next. Calls two to five leave the folder closed and the sixth opens it, which makes five
        // ticks over the same button.
        F.tmrAutoScrollTimer(nullptr);  // the first tick meets the node
        for (int tick = 1; tick <= 4; ++tick) {
            F.tmrAutoScrollTimer(nullptr);
            EXPECT_FALSE(nursing->Expanded()) << tick;
        }
        F.tmrAutoScrollTimer(nullptr);
        EXPECT_TRUE(nursing->Expanded()) << "the fifth tick over the button opens it";
        // The timer runs only between the start and the end of a drag; one left running would go
        // on expanding folders with no drag under way.
        F.tvTreeEndDrag(F.tvShared);
        EXPECT_FALSE(F.tmrAutoScroll->Enabled());
        return ui::mrCancel;
    });
}

// ---- properties

TEST_F(TemplateEditorTest, TheTypeListForForcedContainersAndEmptyFolders) {
    RunEditor([](TfrmTemplateEditor& F) {
        EditShared(F);
        Open(F.tvShared, {"Shared Templates", "Medicine"});
        EXPECT_TRUE(F.ForceContainer());
        // Medicine has children, and a plain template cannot hold any, so "Template" is left out
        // of the list and the first entry is "Folder". The positions in the list therefore depend
        // on the selected node.
        EXPECT_EQ(ListOf(F.cbxType), (std::vector<std::string>{"Folder", "Group Template", "Dialog"}));
        EXPECT_EQ(F.cbxType->ItemIndex(), 0);
        Open(F.tvShared, {"Shared Templates", "Medicine", "SOAP Note"});
        std::vector<std::string> all{"Template", "Folder", "Group Template", "Dialog"};
        // The last two entries depend on what the host allows the user, so the expected list is
        // built from the editor's own answers.
        if (F.CanDoReminders() || F.CanDoCOMObjects()) all.push_back("Reminder Dialog");
        if (F.CanDoCOMObjects()) all.push_back("COM Object");
        EXPECT_EQ(ListOf(F.cbxType), all);
        // a template made a folder, then a dialog group
        F.cbxType->SetItemIndex(1);
        F.cbxTypeChange(F.cbxType);
        TTemplate* soap = NodeTemplate(F.tvShared->Selected());
        EXPECT_EQ(soap->RealType(), TTemplateType::ttClass);
        // The dialog entry is not a type of its own in the data: it is stored as a group with the
        // Dialog flag set. Choosing "Folder" before it gave ttClass, so the same template passes
        // through two real types.
        F.cbxType->SetItemIndex(3);
        F.cbxTypeChange(F.cbxType);
        EXPECT_EQ(soap->RealType(), TTemplateType::ttGroup);
        EXPECT_TRUE(soap->Dialog());
        EXPECT_TRUE(F.btnApply->Enabled());
        // a root: its name and notes, no type
        Open(F.tvShared, {"Shared Templates"});
        // A root's type is fixed, so the list is emptied and switched off, while its name can
        // still be changed.
        EXPECT_EQ(F.cbxType->Items()->Count(), 0);
        EXPECT_FALSE(F.cbxType->Enabled());
        EXPECT_TRUE(F.edtName->Enabled());
        return ui::mrCancel;
    });
}

TEST_F(TemplateEditorTest, ThePropertyHandlersChangeTheTemplateAndItsNodes) {
    RunEditor([](TfrmTemplateEditor& F) {
        EditShared(F);
        ui::TTreeNode* history = Open(F.tvShared, {"Shared Templates", "Medicine", "Admission Bundle", "History"});
        TTemplate* t = NodeTemplate(history);
        EXPECT_TRUE(F.cbExclude->Enabled()) << "a template directly under a group";
        // The icon's number is not checked against a fixed value, only that it changes when the
        // item is excluded, so the order of the image list is free.
        const int before = history->ImageIndex();
        F.cbExclude->SetChecked(true);
        EXPECT_TRUE(t->Exclude());
        EXPECT_NE(history->ImageIndex(), before) << "the excluded icon";
        // Setting the text in code fires the same change handler as typing. The name therefore
        // reaches the template and the label of its node without leaving the box.
        F.edtName->SetText("History of Illness");
        EXPECT_EQ(t->PrintName(), "History of Illness");
        EXPECT_EQ(history->Text(), "History of Illness");
        F.cbActive->SetChecked(false);
        EXPECT_FALSE(t->Active());
        EXPECT_TRUE(F.btnApply->Enabled());
        ui::TTreeNode* bundle = Open(F.tvShared, {"Shared Templates", "Medicine", "Admission Bundle"});
        TTemplate* b = NodeTemplate(bundle);
        EXPECT_TRUE(F.edtGap->Enabled());
        // The handler gets the character by reference and refuses it by setting it to the null
        // character. Each is copied into k first, so that key still holds the original for the
        // failure message. The '2' after the loop comes through unchanged.
        for (char key : {'5', '\b', 'x'}) {
            char k = key;
            F.edtGapKeyPress(k);
            EXPECT_EQ(k, '\0') << key;
        }
        char ok = '2';
        F.edtGapKeyPress(ok);
        EXPECT_EQ(ok, '2');
        F.edtGap->SetText("2");
        EXPECT_EQ(b->Gap(), 2);
        F.cbHideItems->SetChecked(true);
        EXPECT_TRUE(b->HideItems());
        F.cbLock->SetChecked(true);
        EXPECT_TRUE(b->Lock());
        // a template under a folder cannot be excluded
        Open(F.tvShared, {"Shared Templates", "Medicine", "SOAP Note"});
        // The same two boxes that were on for History and its group are off here: excluding has a
        // meaning only inside a group, and the gap between items only for a group itself.
        EXPECT_FALSE(F.cbExclude->Enabled());
        EXPECT_FALSE(F.edtGap->Enabled());
        return ui::mrCancel;
    });
}

TEST_F(TemplateEditorTest, ALabelEditedInPlaceRenamesTheTemplateAndEscapeOrAReadOnlyTreeChangesNothing) {
    RunEditor([](TfrmTemplateEditor& F) {
        ui::TTreeNode* vitals = Open(F.tvPersonal, {"My Templates", "Quick Vitals"});
        TTemplate* t = NodeTemplate(vitals);
        // F2 goes to the control that has the focus, so the tree takes it first. The editor then
        // opens an edit box over the label with the old name in it.
        F.tvPersonal->SetFocus();
        ui::test::PressKey(F.tvPersonal, ui::VK_F2);
        EXPECT_TRUE(F.tvPersonal->IsEditing());
        ui::TEdit* box = F.tvPersonal->EditBox();
        EXPECT_TRUE(box && box->Text() == "Quick Vitals");
        if (!box) return ui::mrCancel;
        box->SetText("Vitals at a Glance");
        // Enter ends the label edit, and the new name travels to the template, the name box and
        // the node. It must stop there: passed on, it would press the dialog's default button, and
        // the ModalResult check shows that it does not.
        ui::test::PressKey(box, ui::VK_RETURN);
        EXPECT_FALSE(F.tvPersonal->IsEditing());
        EXPECT_EQ(t->PrintName(), "Vitals at a Glance");
        EXPECT_EQ(F.edtName->Text(), "Vitals at a Glance");
        EXPECT_EQ(F.tvPersonal->Selected()->Text(), "Vitals at a Glance");
        EXPECT_TRUE(F.btnApply->Enabled());
        EXPECT_EQ(F.ModalResult(), ui::mrNone) << "Enter in the box is not the dialog's";
        // Escape drops the edit and leaves the window open
        EXPECT_TRUE(F.tvPersonal->EditText(F.tvPersonal->Selected()));
        F.tvPersonal->EditBox()->SetText("Dropped");
        // Escape belongs to the edit box first, in the same way. Passed on, it would cancel the
        // whole editor, so the result is checked again after the name.
        ui::test::PressKey(F.tvPersonal->EditBox(), ui::VK_ESCAPE);
        EXPECT_EQ(t->PrintName(), "Vitals at a Glance");
        EXPECT_EQ(F.ModalResult(), ui::mrNone);
        // without shared editing the shared tree edits no label
        ui::TTreeNode* soap = Open(F.tvShared, {"Shared Templates", "Medicine", "SOAP Note"});
        // EditText answers false when the tree does not allow the edit, so no box is opened at
        // all.
        EXPECT_FALSE(F.tvShared->EditText(soap));
        return ui::mrCancel;
    });
}

TEST_F(TemplateEditorTest, LinksUnderEachRootRenameAndRefuseAnEntryAlreadyAssigned) {
    TAnswers boxes({ui::mrOk});
    RunEditor([](TfrmTemplateEditor& F) {
        EditShared(F);
        Open(F.tvShared, {"Document Titles", "Hospitalist Progress Note"});
        // The same link panel serves all three kinds. Its caption and list follow the root above
        // the selected template, and the item ID shows which entry the template is linked to.
        // Leading and trailing blanks are part of the captions.
        EXPECT_TRUE(F.pnlLink->Visible());
        EXPECT_EQ(F.lblLink->Caption(), " Associated Title: ");
        EXPECT_EQ(F.cbxLink->ItemID(), "1001");
        Open(F.tvShared, {"Consult Templates", "Cardiology"});
        EXPECT_EQ(F.lblLink->Caption(), " Associated Consult Service: ");
        EXPECT_EQ(F.cbxLink->ItemID(), "1");
        EXPECT_GT(F.cbxLink->Items()->Count(), 2);
        Open(F.tvShared, {"Procedure Templates", "Echocardiogram"});
        EXPECT_EQ(F.lblLink->Caption(), " Associated Procedure: ");
        EXPECT_EQ(F.cbxLink->ItemID(), "1");
        // a new template under the consults root: an assigned service is refused, a free one renames it
        Open(F.tvShared, {"Consult Templates"});
        F.btnNewClick(F.btnNew);
        TTemplate* made = NodeTemplate(F.tvShared->Selected());
        EXPECT_TRUE(F.pnlLink->Visible());
        // Choosing alone does nothing; the link is taken over when the box is left, so the exit
        // handler is called after each choice. Service 1 already belongs to the Cardiology
        // template, so the box names it and the new template stays without a link.
        F.cbxLink->SelectByID("1");
        F.cbxLinkExit(F.cbxLink);
        EXPECT_EQ(made->FileLink(), "");
        F.cbxLink->SelectByID("2");
        F.cbxLinkExit(F.cbxLink);
        // The link is stored as the entry's ID followed by a fixed ending for consult services.
        // The template also takes the name the host gives for service 2, in capitals, in place of
        // "New Template".
        EXPECT_EQ(made->FileLink(), "2;KJY(123.5,");
        EXPECT_EQ(made->PrintName(), "DERMATOLOGY");
        // a folder is never linked
        Open(F.tvShared, {"Shared Templates", "Medicine"});
        EXPECT_FALSE(F.pnlLink->Visible());
        return ui::mrCancel;
    });
    EXPECT_EQ(boxes.Texts, (std::vector<std::string>{"CARDIOLOGY is already assigned to another template."}));
}

// ---- find, names and saving

TEST_F(TemplateEditorTest, FindAndFindNextWithHiddenExpansion) {
    // The search is given a clock that stands still, so nothing in it that depends on elapsed time
    // can come up, however slow the machine. The call hands back the previous clock, which is set
    // again at the end.
    auto clock = SetFindTemplateClock([] { return std::int64_t{0}; });
    RunEditor([](TfrmTemplateEditor& F) {
        F.mnuTemplateClick(F.mnuAction);  // the Action menu opens
        F.mnuFindShared->Click();
        EXPECT_TRUE(F.pnlShSearch->Visible());
        F.edtShSearch->SetText("Note");
        EXPECT_TRUE(F.btnShFind->Enabled());
        // The first click searches from the top and the button then becomes "Find Next". The
        // second click goes on behind the last hit, so it must reach another node and select it.
        F.btnFindClick(F.btnShFind);
        ui::TTreeNode* first = F.LastFoundNode(ttShared);
        EXPECT_TRUE(first && first->Text() == "SOAP Note");
        EXPECT_EQ(F.btnShFind->Caption(), "Find Next");
        F.btnFindClick(F.btnShFind);
        ui::TTreeNode* second = F.LastFoundNode(ttShared);
        EXPECT_TRUE(second && second != first);
        EXPECT_EQ(F.tvShared->Selected(), second);
        // Changing the text turns the button back to "Find", as the remembered hit belongs to the
        // old text.
        F.edtShSearch->SetText("Notes");
        EXPECT_EQ(F.btnShFind->Caption(), "Find") << "a changed text starts again at the top";
        // The search looks into closed folders without leaving them open: Nursing was passed but
        // holds neither of the two hits, so it must still be closed.
        ui::TTreeNode* nursing = ChildOf(F.tvShared, F.tvShared->Items()->GetFirstNode(), "Nursing");
        EXPECT_FALSE(nursing->Expanded()) << "the search opened nothing it did not need";
        return ui::mrCancel;
    });
    SetFindTemplateClock(clock);
}

TEST_F(TemplateEditorTest, ScanNamesNamesOneOrSeveralBadNodes) {
    TAnswers boxes({ui::mrOk, ui::mrOk});
    RunEditor([](TfrmTemplateEditor& F) {
        ui::TTreeNode* vitals = Open(F.tvPersonal, {"My Templates", "Quick Vitals"});
        // Two letters are one short of the minimum of three. The name is accepted in the box and
        // only refused by the scan, which is also what guards the saving.
        F.edtName->SetText("ab");
        EXPECT_FALSE(F.ScanNames());
        // A new template left with its default name counts as a second bad one. The message
        // changes to the plural and lists both in the order of the tree, and the selection returns
        // to the first, Quick Vitals.
        F.btnNewClick(F.btnNew);
        EXPECT_FALSE(F.ScanNames());
        EXPECT_EQ(F.tvPersonal->Selected(), vitals) << "the first bad node is selected";
        return ui::mrCancel;
    });
    const std::string rule =
        "\r\n\r\nValid Template names must start with an alphanumber character, and be at least 3 characters in "
        "length.\r\nIn addition, no template can be named \"New Template\".";
    ASSERT_EQ(boxes.Texts.size(), 2u);
    EXPECT_EQ(boxes.Texts[0], "Template has an invalid name: ab." + rule);
    EXPECT_EQ(boxes.Texts[1], "2 Templates have invalid names: ab, New Template." + rule);
    EXPECT_EQ(boxes.Captions[0], "Error");
}

TEST_F(TemplateEditorTest, ApplySavesAndReleasesTheLocksAndOKCloses) {
    RunEditor([this](TfrmTemplateEditor& F) {
        Open(F.tvPersonal, {"My Templates", "Quick Vitals"});
        F.edtName->SetText("Quick Vitals Check");
        EXPECT_TRUE(F.btnApply->Enabled());
        // Apply saves but keeps the window open. The name is then on the host, the button is off
        // until the next change, and the lock taken at the first edit has been given back.
        F.btnApplyClick(F.btnApply);
        EXPECT_FALSE(F.btnApply->Enabled());
        EXPECT_EQ(Query("SELECT name FROM template WHERE ien = 5103"), "Quick Vitals Check");
        EXPECT_EQ(Query("SELECT COUNT(*) FROM template_lock WHERE template_ien = 5103"), "0");
        // A second change after Apply has to take the lock anew and mark the template again. OK
        // saves it and sets the modal result itself, so Body only passes that on.
        F.edtName->SetText("Quick Vitals Again");
        F.btnOKClick(F.btnOK);
        EXPECT_EQ(F.ModalResult(), ui::mrOk);
        return ui::mrOk;
    });
    EXPECT_EQ(Query("SELECT name FROM template WHERE ien = 5103"), "Quick Vitals Again");
}

TEST_F(TemplateEditorTest, ClosingWithChangesAsksAndNoDropsThemWhileCancelNeverAsks) {
    {
        TAnswers boxes({ui::mrNo});
        RunEditor([](TfrmTemplateEditor& F) {
            Open(F.tvPersonal, {"My Templates", "Quick Vitals"});
            F.edtName->SetText("Quick Vitals Dropped");
            // mrNone closes the window without pressing a button, so the editor has to ask what to
            // do with the change. The queue answers No, and the name on the host stays as it was.
            return ui::mrNone;  // the close box
        });
        EXPECT_EQ(boxes.Texts, (std::vector<std::string>{"Save Changes?"}));
    }
    EXPECT_EQ(Query("SELECT name FROM template WHERE ien = 5103"), "Quick Vitals");
    {
        TAnswers none;
        RunEditor([](TfrmTemplateEditor& F) {
            Open(F.tvPersonal, {"My Templates", "Quick Vitals"});
            F.edtName->SetText("Quick Vitals Cancelled");
            // Cancel already says that the changes are to go, so there is nothing to ask, and the
            // empty queue would fail the test on any box.
            F.btnCancelClick(F.btnCancel);
            return ui::mrCancel;
        });
    }
    EXPECT_EQ(Query("SELECT name FROM template WHERE ien = 5103"), "Quick Vitals");
}

TEST_F(TemplateEditorTest, AtATimeOutThePersonalChangesAreSavedAndTheSharedOnesDropped) {
    TAnswers none;
    RunEditor([](TfrmTemplateEditor& F) {
        EditShared(F);
        Open(F.tvShared, {"Shared Templates", "Medicine", "SOAP Note"});
        F.edtName->SetText("SOAP Note Unattended");
        Open(F.tvPersonal, {"My Templates", "Quick Vitals"});
        F.edtName->SetText("Quick Vitals Unattended");
        // The clock is set up after the edits, so the time-out finds one shared and one personal
        // change waiting. It ends with the handler, but the timed-out state stays until it is
        // reset after the editor has closed.
        TTestTimerClock clock;
        InitTimeOut({}, [] { return true; });
        clock.Advance(DefaultTimeoutInterval);
        EXPECT_TRUE(TimedOut());
        return ui::mrNone;  // closed without anyone there: no question is asked
    });
    ShutDownTimeOut();
    ResetTimeoutState();
    // Of the two unsaved names only the personal one, 5103, reaches the host. The shared note,
    // 5010, keeps its name, as nobody was there to agree to a change that other users would see.
    EXPECT_EQ(Query("SELECT name FROM template WHERE ien = 5103"), "Quick Vitals Unattended");
    EXPECT_EQ(Query("SELECT name FROM template WHERE ien = 5010"), "SOAP Note");
}

TEST_F(TemplateEditorTest, TheHostListsTheLinkEntriesAndTheirNames) {
    // Each service is followed by its synonyms, which repeat its ID and carry an S in the fifth
    // piece. Cardiology and its synonym Heart thus both lead to service 1.
    EXPECT_EQ(AsLines(LoadServiceListWithSynonyms(1)),
              (Lines{"1^Cardiology^^^^", "1^Heart^^^S^", "2^Dermatology^^^^", "3^Physical Therapy^^^^", "3^Pt^^^S^",
                     "3^Rehab^^^S^"}))
        << "the inactive service is left out";
    const Lines procedures = AsLines(SubSetOfProcedures("", 1));
    EXPECT_NE(std::find(procedures.begin(), procedures.end(), "1^ECHOCARDIOGRAM^^1;ECHOCARDIOGRAM"), procedures.end());
    EXPECT_EQ(GetLinkName("1", TTemplateLinkType::ltConsult), "CARDIOLOGY");
    EXPECT_EQ(GetLinkName("3", TTemplateLinkType::ltProcedure), "SKIN BIOPSY");
    const Lines titles = AsLines(SubSetOfAllTitles("", 1));
    // The host sends titles in pages of at most 44, so the expected number is the smaller of 44
    // and the count of all titles.
    EXPECT_EQ(std::to_string(titles.size()), Query("SELECT MIN(COUNT(*), 44) FROM note_title")) << "one page";
    // the active dialogs, less the one the physician's class may not use in a template
    const std::string denied = Query("SELECT d.reminder_ien FROM reminder_dialog_denied_class d JOIN user_account u"
                                     " ON u.person_class = d.person_class WHERE u.ien = 1201");
    ASSERT_FALSE(denied.empty());
    const Lines dialogs = AsLines(GetTemplateAllowedReminderDialogs());
    EXPECT_EQ(std::to_string(dialogs.size() + 1), Query("SELECT COUNT(*) FROM reminder WHERE dialog_active = 1"));
    for (const std::string& line : dialogs) EXPECT_NE(Piece(line, '^', 1), denied) << line;
}

TEST_F(TemplateEditorTest, ToolsOpensTheFieldEditorAndRefreshAnsweredNoDoesNothing) {
    TAnswers boxes({ui::mrNo});
    RunEditor([](TfrmTemplateEditor& F) {
        F.mnuToolsClick(F.mnuTools);
        EXPECT_TRUE(F.mnuEditTemplateFields->Enabled()) << "the physician edits fields";
        bool opened = false;
        {
            // The field editor opens as a second modal form on top of this one, so it needs a
            // handler of its own for the block. The handler notes which form came and cancels it.
            ui::TModalHandlerScope fields([&](ui::TCustomForm& Form) {
                opened = dynamic_cast<TfrmTemplateFieldEditor*>(&Form) != nullptr;
                return ui::mrCancel;
            });
            F.mnuEditTemplateFields->Click();
        }
        EXPECT_TRUE(opened);
        ui::TTreeNode* vitals = Open(F.tvPersonal, {"My Templates", "Quick Vitals"});
        F.edtName->SetText("Quick Vitals Kept");
        // Refresh reloads everything from the host, so it first asks to save what is open. After
        // No it does nothing at all: the change is still pending, and even the node pointer is the
        // same, which a reload would not allow.
        F.mnuRefreshClick(nullptr);
        EXPECT_TRUE(F.btnApply->Enabled());
        EXPECT_EQ(F.tvPersonal->Selected(), vitals) << "nothing was reloaded";
        EXPECT_EQ(NodeTemplate(vitals)->PrintName(), "Quick Vitals Kept");
        return ui::mrCancel;
    });
    EXPECT_EQ(boxes.Texts, (std::vector<std::string>{"All changes must be saved before you can Refresh.  Save Changes?"}));
    EXPECT_EQ(Query("SELECT name FROM template WHERE ien = 5103"), "Quick Vitals");
}

// ---- faults

TEST_F(TemplateEditorTest, ADiscardedChangeNeverReachesADrawerOrAnInsertedText) {
    MakeFrame();
    Frame->DisplayDrawers(true, odNone, {odTemplates}, {odTemplates});
    Frame->btnTemplate->Click();
    // The drawer loads the note before the editor opens, so both work on the same template
    // objects. This is what could let a discarded edit show through.
    ASSERT_NE(Walk(Frame->Templates(), {"Shared Templates", "Medicine", "SOAP Note"}), nullptr);
    RunEditor(
        [](TfrmTemplateEditor& F) {
            EditShared(F);
            Open(F.tvShared, {"Shared Templates", "Medicine", "SOAP Note"});
            F.edtName->SetText("SOAP Note Thrown Away");
            // The text is set on the template itself, without the boilerplate box, so the discard
            // has to undo changes in the objects and not only in the editor's controls.
            NodeTemplate(F.tvShared->Selected())->SetBoilerplate("Thrown away text");
            F.btnCancelClick(F.btnCancel);
            return ui::mrCancel;
        },
        Page.get());
    // The branch is walked afresh after the editor has closed. The saved name must be found again
    // and the discarded one must not, and the template behind the node must have its old text as
    // well.
    ui::TTreeNode* soap = Walk(Frame->Templates(), {"Shared Templates", "Medicine", "SOAP Note"});
    ASSERT_NE(soap, nullptr) << "the drawer shows the saved name";
    EXPECT_EQ(Walk(Frame->Templates(), {"Shared Templates", "Medicine", "SOAP Note Thrown Away"}), nullptr);
    TTemplate* t = NodeTemplate(soap);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->PrintName(), "SOAP Note");
    EXPECT_EQ(t->GetBoilerplate().find("Thrown away"), std::string::npos);
    // Only rows with a connection other than 0 are counted, so a lock in the demo data that stands
    // for another session under 0 does not count.
    EXPECT_EQ(Query("SELECT COUNT(*) FROM template_lock WHERE connection <> 0"), "0") << "the locks went back";
}

TEST_F(TemplateEditorTest, AnInactiveSharedRootIsNotMadeAgainAndAMissingOneIsMadeOnce) {
    // 5001 is the shared root. Marked inactive it still exists, so the editor must not take it for
    // missing and make a second one: the count stays at 1.
    FHost.DataStore().Execute("UPDATE template SET status = 'I' WHERE ien = 5001");
    RunEditor([](TfrmTemplateEditor&) { return ui::mrCancel; });
    EXPECT_EQ(Query("SELECT COUNT(*) FROM template WHERE type = 'R'"), "1");
    // The templates kept for the session are dropped before the data changes, or the next opening
    // would still work with the root it knew.
    FinalizeTemplates();
    // As a plain folder, type C, 5001 is no longer a root, so the host has none. This opening
    // makes one and the count is 1 again, not 2.
    FHost.DataStore().Execute("UPDATE template SET type = 'C' WHERE ien = 5001");
    RunEditor([](TfrmTemplateEditor& F) {
        EXPECT_TRUE(F.tvShared->Items()->GetFirstNode() &&
                    F.tvShared->Items()->GetFirstNode()->Text() == "Shared Templates");
        return ui::mrCancel;
    });
    EXPECT_EQ(Query("SELECT COUNT(*) FROM template WHERE type = 'R'"), "1") << ::testing::PrintToString(Sent());
}

TEST_F(TemplateEditorOfANurse, NoSharedRootIsMadeForAUserWhoMayNotEditSharedAndNothingIsLeftUnsaved) {
    // The root is missing for this user too, but the host refuses to let her or him make one. The
    // refusal appears in a box, and the shared tree stays empty.
    FHost.DataStore().Execute("UPDATE template SET type = 'C' WHERE ien = 5001");
    TBoxes boxes;
    RunEditor([](TfrmTemplateEditor& F) {
        EXPECT_EQ(F.tvShared->Items()->Count(), 0);
        // A root that was made locally and then refused must not stay in the list of templates, as
        // it would be sent again with the next save.
        for (int i = 0; i < Templates->Count(); ++i)
            EXPECT_NE((*Templates)[i]->RealType(), TTemplateType::ttRoot) << "the refused root is not waiting to be saved";
        return ui::mrCancel;
    });
    EXPECT_EQ(Query("SELECT COUNT(*) FROM template WHERE type = 'R'"), "0");
    ASSERT_EQ(boxes.Texts.size(), 1u);
    EXPECT_NE(boxes.Texts[0].find("You may not edit shared templates."), std::string::npos) << boxes.Texts[0];
}

TEST_F(TemplateEditorTest, RefreshWithOpenDrawersLeavesNoFreedTemplateAndShowsTheRootsOnce) {
    // Two drawers with loaded nodes are open beside the editor. Refresh frees and reloads the
    // templates, so each of the three trees has to drop its old pointers.
    MakeFrame();
    Frame->DisplayDrawers(true, odNone, {odTemplates}, {odTemplates});
    Frame->btnTemplate->Click();
    pnlForm->SetVisible(true);
    MakeForm();
    Form->DisplayDrawers(true, {odTemplates}, {odTemplates});
    Form->OpenDrawer(odTemplates);
    Form->Templates().ReloadTemplates();
    TAnswers boxes({ui::mrYes});
    RunEditor(
        [](TfrmTemplateEditor& F) {
            Open(F.tvPersonal, {"My Templates", "Quick Vitals"});
            F.edtName->SetText("Quick Vitals Refreshed");
            // The queue answers Yes, so the renamed template is saved first and then everything is
            // read again. The node is looked up under its new name in the rebuilt tree.
            F.mnuRefreshClick(nullptr);
            EXPECT_FALSE(F.btnApply->Enabled());
            ui::TTreeNode* vitals = Open(F.tvPersonal, {"My Templates", "Quick Vitals Refreshed"});
            EXPECT_TRUE(vitals && NodeTemplate(vitals));
            return ui::mrCancel;
        },
        Page.get());
    EXPECT_EQ(boxes.Texts, (std::vector<std::string>{"All changes must be saved before you can Refresh.  Save Changes?"}));
    for (TQBTreeView* tree : {Frame->tvTemplates(), Form->tvTemplates()}) {
        std::vector<std::string> tops = TopTexts(tree);
        EXPECT_EQ(std::count(tops.begin(), tops.end(), "Shared Templates"), 1);
        // Goes through the whole tree, not only the top. A node still pointing to a template from
        // before the refresh would hold an address that the new list does not know.
        for (ui::TTreeNode* n = tree->Items()->GetFirstNode(); n; n = n->GetNext())
            if (TTemplate* t = NodeTemplate(n)) { EXPECT_GE(Templates->IndexOf(t), 0) << n->Text(); }
    }
    EXPECT_EQ(Query("SELECT name FROM template WHERE ien = 5103"), "Quick Vitals Refreshed");
}

// ---- boilerplate, notes and preview

TEST_F(TemplateEditorTest, AWritableGroupShowsItsOwnTextAboveItsWholeTextAndAReadOnlyOneOnlyTheWhole) {
    RunEditor([](TfrmTemplateEditor& F) {
        Open(F.tvShared, {"Shared Templates", "Medicine", "Admission Bundle"});
        EXPECT_TRUE(F.reBoil->ReadOnly()) << "shared editing is off";
        EXPECT_FALSE(F.pnlGroupBP->Visible());
        // With shared editing off, the single box shows the group as it would be inserted, its
        // items included. Exam is marked as excluded from the group, so its text is missing.
        EXPECT_NE(F.reBoil->Text().find("History of present illness:"), std::string::npos) << F.reBoil->Text();
        EXPECT_EQ(F.reBoil->Text().find("Physical examination:"), std::string::npos) << "the excluded item";

        EditShared(F);
        // The node is selected again once shared editing is on. Now the upper box holds only the
        // group's own line, which can be edited, and the second box below has the whole text for
        // reading.
        Open(F.tvShared, {"Shared Templates", "Medicine", "Admission Bundle"});
        EXPECT_FALSE(F.reBoil->ReadOnly());
        EXPECT_EQ(F.reBoil->Text(), "Admission for |PATIENT NAME|");
        EXPECT_TRUE(F.pnlGroupBP->Visible());
        EXPECT_TRUE(F.reGroupBP->ReadOnly());
        EXPECT_NE(F.reGroupBP->Text().find("History of present illness:"), std::string::npos);
        // an edit reaches the template and the whole text below
        F.reBoil->SetText("Admitted: |PATIENT NAME|");
        TTemplate* bundle = NodeTemplate(F.tvShared->Selected());
        EXPECT_EQ(bundle->GetBoilerplate(), "Admitted: |PATIENT NAME|");
        // Searching backwards from position 0 can only match at the very start, so this is a test
        // for a prefix. The lower box has to follow the edit at once and begin with the new line.
        EXPECT_EQ(F.reGroupBP->Text().rfind("Admitted: |PATIENT NAME|", 0), 0u) << F.reGroupBP->Text();
        EXPECT_TRUE(F.btnApply->Enabled());
        // a folder has no text of its own; a reminder-dialog template shows no box
        Open(F.tvShared, {"Shared Templates", "Medicine"});
        // Shared editing is still on here, so the box is read-only because Medicine is a folder
        // and not for lack of rights.
        EXPECT_TRUE(F.reBoil->ReadOnly());
        EXPECT_EQ(F.reBoil->Text(), "");
        EXPECT_FALSE(F.pnlGroupBP->Visible());
        return ui::mrCancel;
    });
}

// The boxes' text width is 79 (or 80) characters of their own font: a box whose font grows after
// the area was sized asks for a new size, and the width follows the new font.
TEST_F(TemplateEditorTest, ABoxWhoseTextTakesAnotherSizeIsLimitedToItsWidthAgain) {
    RunEditor([](TfrmTemplateEditor& F) {
        Open(F.tvPersonal, {"My Templates", "Clinic", "Diabetes Follow-up"});
        F.reBoil->SetText("A1c:");
        // the limit: one more X than the characters, from 4 pixels in (as the area sizes it)
        const auto limit = [](ui::TCustomRichEdit* Box, int Characters) {
            // The expected edge is measured with the box's own font at the moment of the call, so
            // the same function gives the limit before and after the font grows. For 79 characters
            // it is 4 pixels plus the width of 80 X.
            ui::TCanvas canvas;
            canvas.SetFont(Box->Font());
            return 4 + canvas.TextWidth(std::string(static_cast<size_t>(Characters + 1), 'X'));
        };
        // The size is not applied inside the change but on a later message, so the check waits
        // while messages are handled instead of comparing at once.
        EXPECT_TRUE(ui::test::WaitFor([&] { return F.reBoil->FormatRect().Right == limit(F.reBoil, 79); }))
            << F.reBoil->FormatRect().Right << " against " << limit(F.reBoil, 79);
        const int before = F.reBoil->FormatRect().Right;
        // Doubling the font makes each X wider, so a limit worked out once and kept would now be
        // too narrow. The notes box is doubled with it and has its own count, 80 characters.
        for (auto* box : {F.reBoil, F.reNotes}) box->Font()->SetSize(box->Font()->Size() * 2);
        EXPECT_TRUE(ui::test::WaitFor([&] { return F.reBoil->FormatRect().Right == limit(F.reBoil, 79); }))
            << F.reBoil->FormatRect().Right << " against " << limit(F.reBoil, 79);
        EXPECT_GT(F.reBoil->FormatRect().Right, before);
        EXPECT_TRUE(ui::test::WaitFor([&] { return F.reNotes->FormatRect().Right == limit(F.reNotes, 80); }))
            << F.reNotes->FormatRect().Right << " against " << limit(F.reNotes, 80);
        return ui::mrCancel;
    });
}

TEST_F(TemplateEditorTest, LongLinesNotesAndABoilerplateEditCopyOnWrite) {
    RunEditor([](TfrmTemplateEditor& F) {
        ui::TTreeNode* diabetes = Open(F.tvPersonal, {"My Templates", "Clinic", "Diabetes Follow-up"});
        EXPECT_FALSE(F.reBoil->ReadOnly());
        EXPECT_FALSE(F.cbLongLines->Checked());
        // 81 characters, one more than fit into the normal width of 80.
        const std::string longLine(81, 'x');
        F.reBoil->SetText("A1c:\r\n" + longLine);
        TTemplate* t = NodeTemplate(diabetes);
        EXPECT_EQ(t->GetBoilerplate(), "A1c:\r\n" + longLine);
        // The long-lines box is worked out when a template is selected, not while typing. Going to
        // the folder and back loads the template again, once with the long line and once without
        // it.
        Open(F.tvPersonal, {"My Templates", "Clinic"});
        Open(F.tvPersonal, {"My Templates", "Clinic", "Diabetes Follow-up"});
        EXPECT_TRUE(F.cbLongLines->Checked()) << "a line over 80 characters";
        F.reBoil->SetText("A1c:");
        Open(F.tvPersonal, {"My Templates", "Clinic"});
        Open(F.tvPersonal, {"My Templates", "Clinic", "Diabetes Follow-up"});
        EXPECT_FALSE(F.cbLongLines->Checked());

        EXPECT_FALSE(F.pnlNotes->Visible());
        F.cbNotes->SetChecked(true);
        EXPECT_TRUE(F.pnlNotes->Visible());
        // The panel opens at the height kept for the run but never below 30 pixels, so the notes
        // can be read even after a very small setting.
        EXPECT_GE(F.pnlNotes->Height(), 30);
        EXPECT_FALSE(F.reNotes->ReadOnly());
        // The notes are written to the template's description as they change. Hiding the panel
        // afterwards changes only the display.
        F.reNotes->SetText("Quarterly check.");
        EXPECT_EQ(t->GetDescription(), "Quarterly check.");
        F.cbNotes->SetChecked(false);
        EXPECT_FALSE(F.pnlNotes->Visible());

        // the shared template seen in the personal tree becomes the user's own when its text changes
        Open(F.tvShared, {"Shared Templates", "Medicine"});
        // The personal root is chosen as the target and then Medicine as the source, since the
        // copy button works from the selections in both trees.
        F.tvPersonal->SetSelected(F.tvPersonal->Items()->GetFirstNode());
        F.tvShared->SetSelected(ChildOf(F.tvShared, F.tvShared->Items()->GetFirstNode(), "Medicine"));
        F.sbCopyRightClick(F.sbCopyRight);
        ui::TTreeNode* soap = Open(F.tvPersonal, {"My Templates", "Medicine", "SOAP Note"});
        EXPECT_TRUE(soap);
        if (!soap) return ui::mrCancel;
        TTemplate* shared = NodeTemplate(soap);
        const std::string before = shared->GetBoilerplate();
        // A change of the text separates the template just as a change of the name does: the
        // selection moves to the user's copy with the new text, and the shared object is compared
        // with the text saved before the edit.
        F.reBoil->SetText(before + "\r\nMine too.");
        TTemplate* mine = NodeTemplate(F.tvPersonal->Selected());
        EXPECT_NE(mine, shared);
        EXPECT_EQ(mine->PersonalOwner(), 1201);
        EXPECT_EQ(mine->GetBoilerplate(), before + "\r\nMine too.");
        EXPECT_EQ(shared->GetBoilerplate(), before) << "the shared text stays";
        return ui::mrCancel;
    });
}

TEST_F(TemplateEditorTest, CheckForErrorsAsksTheHostAndPreviewShowsTheUnsavedText) {
    RunEditor([](TfrmTemplateEditor& F) {
        Open(F.tvPersonal, {"My Templates", "Clinic", "Diabetes Follow-up"});
        {
            TAnswers boxes({ui::mrOk});
            // The box's text has not been saved, and the check must use it as it stands. The host
            // knows the object between the bars, so it finds no errors and BPOK turns true.
            F.reBoil->SetText("Seen: |PATIENT NAME|");
            F.mnuBPErrorCheckClick(F.mnuBPErrorCheck);
            EXPECT_TRUE(F.BPOK());
            EXPECT_EQ(boxes.Texts, (std::vector<std::string>{"No Errors Found in Boilerplate."}));
            EXPECT_EQ(boxes.Captions, (std::vector<std::string>{"Information"}));
        }
        {
            TAnswers boxes({ui::mrOk, ui::mrOk});
            // The second line has 241 characters, one more than the host takes. Try runs the same
            // check before it shows anything, so the same message comes twice and no preview
            // window is made.
            F.reBoil->SetText("Fine\r\n" + std::string(241, 'y'));
            F.mnuBPErrorCheckClick(F.mnuBPErrorCheck);
            EXPECT_FALSE(F.BPOK());
            // the preview checks first and stops, with the same message
            F.mnuBPTryClick(F.mnuBPTry);
            const std::string error = "Boilerplate Contains Errors:\r\n\r\nLine 2 is longer than 240 characters.";
            EXPECT_EQ(boxes.Texts, (std::vector<std::string>{error, error}));
            EXPECT_EQ(boxes.Captions, (std::vector<std::string>{"Error", "Error"}));
            EXPECT_EQ(frmTemplateView, nullptr);
        }
        {
            TAnswers none;
            F.reBoil->SetText("");
            ui::Word key = 'E';
            // Ctrl+E in the tree is the shortcut for the check. The handler sets the key to 0 to
            // show that it was used, so the tree does not treat it as typing. With an empty text
            // there is nothing to send and no box appears.
            F.tvTreeKeyDown(F.tvPersonal, key, ui::ssCtrl);
            EXPECT_EQ(key, 0);
            EXPECT_FALSE(F.BPOK()) << "an empty text is not checked";
        }
        TAnswers none;
        F.reBoil->SetText("Preview for |PATIENT NAME|");
        // The preview is an ordinary window and not a modal one, so the call returns while it is
        // open and the test can read it directly.
        F.mnuBPTryClick(F.mnuBPTry);
        EXPECT_NE(frmTemplateView, nullptr);
        if (!frmTemplateView) return ui::mrCancel;
        EXPECT_EQ(frmTemplateView->Caption(), "Template: Diabetes Follow-up");
        const std::string shown = frmTemplateView->reMain->Text();
        EXPECT_EQ(shown.rfind("Preview for ", 0), 0u) << shown;
        EXPECT_EQ(shown.find("|PATIENT NAME|"), std::string::npos) << "the host filled the object: " << shown;
        // The mode is on only while the text is being made. Left on, it would affect texts made
        // later in the same session.
        EXPECT_FALSE(TemplatePreviewMode);
        frmTemplateView->Close();
        // Closing frees the window by a later message, and only then is the pointer cleared.
        // Waiting for that keeps the window from outliving its editor.
        ui::test::WaitFor([] { return frmTemplateView == nullptr; });
        return ui::mrCancel;
    });
}

TEST_F(TemplateEditorTest, TheEditMenuFollowsTheBoxAndTheGroupSubmenuTheGroupPanel) {
    RunEditor([](TfrmTemplateEditor& F) {
        Open(F.tvShared, {"Shared Templates", "Medicine", "SOAP Note"});
        // The menu items take their state from the box at the moment the menu opens, so the
        // handler is called again after each change of selection or rights.
        F.mnuEditClick(F.mnuEdit);
        EXPECT_FALSE(F.mnuBPInsertField->Enabled()) << "read-only";
        EXPECT_FALSE(F.mnuBPPaste->Enabled());
        // Checking and selecting need no right to write, so they are on in a read-only box;
        // inserting, pasting and cutting are not. Copy additionally needs a selection, as the next
        // steps show.
        EXPECT_TRUE(F.mnuBPErrorCheck->Enabled());
        EXPECT_TRUE(F.mnuBPSelectAll->Enabled());
        EXPECT_FALSE(F.mnuBPCopy->Enabled()) << "nothing selected";
        EXPECT_FALSE(F.mnuGroupBoilerplate->Enabled());
        F.reBoil->SelectAll();
        F.mnuEditClick(F.mnuEdit);
        EXPECT_TRUE(F.mnuBPCopy->Enabled());
        EXPECT_FALSE(F.mnuBPCut->Enabled()) << "read-only";
        EditShared(F);
        Open(F.tvShared, {"Shared Templates", "Medicine", "Admission Bundle"});
        F.mnuEditClick(F.mnuEdit);
        EXPECT_TRUE(F.mnuBPInsertField->Enabled());
        EXPECT_TRUE(F.mnuBPInsertObject->Enabled());
        EXPECT_TRUE(F.mnuGroupBoilerplate->Enabled());
        EXPECT_TRUE(F.mnuGroupBPSelectAll->Enabled());
        // The group submenu looks at the lower box alone: it has text to select, but nothing in it
        // is selected yet. SOAP Note shows no such box, so the whole submenu was off there.
        EXPECT_FALSE(F.mnuGroupBPCopy->Enabled());
        return ui::mrCancel;
    });
}

TEST_F(TemplateEditorTest, TheEditMenusClipboardCommandsActOnTheFocusedNameBoxNotTheBoilerplate) {
    RunEditor([](TfrmTemplateEditor& F) {
        Open(F.tvPersonal, {"My Templates", "Clinic", "Diabetes Follow-up"});
        const std::string text = F.reBoil->Text();
        ui::Clipboard()->SetAsText("Diabetes Review");
        F.edtName->SetFocus();
        // The focus may only arrive with the next messages, and the menu acts on the active
        // control, so the test waits for it before it goes on.
        ui::test::WaitFor([&F] { return F.ActiveControl() == F.edtName; });
        // With the whole name selected, Paste replaces it instead of adding to it. The boilerplate
        // is compared with the copy taken before.
        F.edtName->SelectAll();
        F.mnuBPPaste->Click();
        EXPECT_EQ(F.edtName->Text(), "Diabetes Review");
        EXPECT_EQ(F.reBoil->Text(), text) << "the boilerplate untouched";
        F.reBoil->SetFocus();
        ui::test::WaitFor([&F] { return F.ActiveControl() == F.reBoil; });
        // The caret goes to the start with nothing selected, so the same menu item now puts the
        // clipboard's text in front of the boilerplate and removes none of it.
        F.reBoil->SetSelStart(0);
        F.reBoil->SetSelLength(0);
        F.mnuBPPaste->Click();
        EXPECT_EQ(F.reBoil->Text(), "Diabetes Review" + text);
        return ui::mrCancel;
    });
}

// The two heights the editor keeps for the run come from the splitters; the area below the main
// splitter is never made lower than 40 pixels by it.
TEST_F(TemplateEditorTest, TheSplittersKeepTheBoxHeightsAndTheMainSplitterLeavesTheTextForty) {
    // The two heights are kept in global variables that outlive the editor. They are saved here
    // and put back at the end, so that later tests start from the usual ones.
    const int boil = tmplEditorSplitterBoil, notes = tmplEditorSplitterNotes;
    RunEditor([](TfrmTemplateEditor& F) {
        F.SetClientSize(900, 640);
        EditShared(F);
        Open(F.tvShared, {"Shared Templates", "Medicine", "Admission Bundle"});
        EXPECT_TRUE(F.pnlGroupBP->Visible());
        // There is no mouse to drag with: the height is set directly and the splitter's handler is
        // then called, which reads the new height into the kept one. The notes work the same way
        // through the same handler.
        F.reBoil->SetHeight(72);
        F.splBoilMoved(F.splBoil);
        EXPECT_EQ(tmplEditorSplitterBoil, 72);
        F.cbNotes->SetChecked(true);
        F.pnlNotes->SetHeight(64);
        F.splBoilMoved(F.splNotes);
        EXPECT_EQ(tmplEditorSplitterNotes, 64);
        // SOAP Note is no group, so its text box fills the area and loses the height of 72. Going
        // back to the bundle shows that the height comes from the kept value and not from the box.
        Open(F.tvShared, {"Shared Templates", "Medicine", "SOAP Note"});
        F.cbNotes->SetChecked(false);
        Open(F.tvShared, {"Shared Templates", "Medicine", "Admission Bundle"});
        EXPECT_EQ(F.reBoil->Height(), 72) << "a group's own text comes back at the kept height";

        ui::TControl* above = F.splMain->ResizeControl();
        EXPECT_TRUE(F.splMain->OnCanResize && above);
        if (!F.splMain->OnCanResize || !above) return ui::mrCancel;
        const int area = F.pnlBoilerplate->Height();
        auto accepts = [&](int Grow) {
            // The splitter asks with the proposed height of the control above it. Growing that by
            // the area's height less 40 leaves exactly 40 pixels for the text and is allowed; one
            // pixel more leaves 39 and is refused. A negative growth gives the text more room.
            int size = above->Height() + Grow;
            bool accept = true;
            F.splMain->OnCanResize(F.splMain, size, accept);
            return accept;
        };
        EXPECT_TRUE(accepts(area - 40)) << "down to forty";
        EXPECT_FALSE(accepts(area - 39));
        EXPECT_TRUE(accepts(-20)) << "the text area growing";
        EXPECT_EQ(F.pnlBoilerplate->Constraints()->MinHeight(), 40);
        return ui::mrCancel;
    });
    tmplEditorSplitterBoil = boil;
    tmplEditorSplitterNotes = notes;
}

// Finds the first window of the given type among the components the editor owns. The insertion
// windows are looked up this way because they are made on demand, and null means that there is
// none at the moment.
template <class TWindow>
TWindow* OwnedWindow(TfrmTemplateEditor& F) {
    for (int i = 0; i < F.ComponentCount(); ++i)
        if (auto* w = dynamic_cast<TWindow*>(F.Components(i))) return w;
    return nullptr;
}

// Edit Template Fields moves the insertion windows out of the way; after changes the field window
// is made again when next asked for, so that it lists the fields as they are now.
TEST_F(TemplateEditorTest, EditTemplateFieldsHidesTheInsertionWindowsAndRebuildsTheFieldWindowAfterChanges) {
    RunEditor([](TfrmTemplateEditor& F) {
        EditShared(F);
        Open(F.tvShared, {"Shared Templates", "Medicine", "Admission Bundle"});
        F.mnuBPInsertFieldClick(F.mnuBPInsertField);
        F.mnuBPInsertObjectClick(F.mnuBPInsertObject);
        auto* fields = OwnedWindow<TfrmTemplateFields>(F);
        auto* objects = OwnedWindow<TfrmTemplateObjects>(F);
        EXPECT_TRUE(fields && fields->Visible());
        EXPECT_TRUE(objects && objects->Visible());
        if (!fields || !objects) return ui::mrCancel;
        // A window made later could get the same address as one that was freed, so comparing
        // pointers would not prove that it is new. The tag marks the first window, and a new one
        // does not carry it.
        fields->SetTag(77);  // tells this window from one made later
        auto edit = [&F](const std::function<void(TfrmTemplateFieldEditor&)>& Act) {
            bool shown = false;
            ui::TModalHandlerScope modal([&](ui::TCustomForm& Form) {
                auto* editor = dynamic_cast<TfrmTemplateFieldEditor*>(&Form);
                if (!editor) return ui::mrCancel;
                shown = true;
                Act(*editor);
                // Act has pressed one of the field editor's buttons by now, which sets the
                // outcome, so mrNone leaves that decision in place.
                return ui::mrNone;
            });
            F.mnuEditTemplateFieldsClick(F.mnuEditTemplateFields);
            EXPECT_TRUE(shown);
        };
        edit([](TfrmTemplateFieldEditor& E) { E.btnCancel->Click(); });
        EXPECT_FALSE(fields->Visible());
        EXPECT_FALSE(objects->Visible());
        // Hidden is not the same as gone: after Cancel the window is kept and can be shown again,
        // as its list of fields is still right.
        EXPECT_EQ(OwnedWindow<TfrmTemplateFields>(F), fields) << "no changes: the same window";

        edit([](TfrmTemplateFieldEditor& E) {
            for (int i = 0; i < E.cbxObjs->Items()->Count(); ++i)
                if (Piece(E.cbxObjs->Items()->Strings(i), '^', 1) == "7020") {
                    E.cbxObjs->SetItemIndex(i);
                    E.cbxObjsChange(E.cbxObjs);
                }
            E.cbActive->SetChecked(true);
            E.btnOK->Click();
        });
        EXPECT_EQ(OwnedWindow<TfrmTemplateFields>(F), nullptr) << "changed fields: the old window is gone";
        // The object window lists no template fields, so a change to them does not make it out of
        // date.
        EXPECT_EQ(OwnedWindow<TfrmTemplateObjects>(F), objects) << "the object window stays";
        F.mnuBPInsertFieldClick(F.mnuBPInsertField);
        auto* again = OwnedWindow<TfrmTemplateFields>(F);
        EXPECT_TRUE(again && again->Tag() != 77 && again->Visible());
        return ui::mrCancel;
    });
    EXPECT_EQ(Query("SELECT inactive FROM template_field WHERE ien = 7020"), "1");
}

TEST_F(TemplateEditorTest, AScreenshotShowsAGroupsOwnAndWholeBoilerplateWithTheNotes) {
    RunEditor([](TfrmTemplateEditor& F) {
        F.SetClientSize(900, 640);
        EditShared(F);
        Open(F.tvShared, {"Shared Templates", "Medicine", "Admission Bundle"});
        F.cbNotes->SetChecked(true);
        ui::Application->ProcessMessages();  // what is pending is drawn first
        // The variable names the platform the tests draw on. Without it, or with "offscreen", the
        // file name has no ending; with any other value it gets one, for instance "-windows", so
        // the pictures of several platforms can lie side by side.
        const char* platform = std::getenv("ZELT_UI_TEST_PLATFORM");
        const std::string suffix = platform && std::string(platform) != "offscreen" ? std::string("-") + platform : "";
        const std::string file = (std::filesystem::current_path() / ("template-editor-text" + suffix + ".png")).string();
        // Removed first, so that the size check cannot be met by the picture of an earlier run.
        std::filesystem::remove(file);
        EXPECT_TRUE(F.pnlGroupBP->Visible() && F.pnlNotes->Visible());
        EXPECT_TRUE(ui::test::SaveScreenshot(&F, file));
        EXPECT_GT(std::filesystem::file_size(file), 2000u);
        return ui::mrCancel;
    });
}

// ---- template files

std::string ReadFile(const std::filesystem::path& File) {
    // Binary mode keeps the line ends as they were written, which the comparisons with "\n" rely
    // on. A file that is missing gives an empty string and no error.
    std::ifstream in(File, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const std::filesystem::path& File, const std::string& Text) {
    // The stream is a temporary and is closed at the end of the statement, so the file is complete
    // when the import reads it. A file already there is overwritten.
    std::ofstream(File, std::ios::binary) << Text;
}

TEST_F(TemplateEditorTest, AnExportedGroupIsReadBackIntoAnEqualTree) {
    TScratchFolder folder("zelt-tmplfile");
    const std::filesystem::path file = folder / "bundle.txml";
    RunEditor([&](TfrmTemplateEditor& F) {
        EditShared(F);
        Open(F.tvShared, {"Shared Templates", "Medicine", "Admission Bundle"});
        // The name and the notes are chosen to be awkward: an ampersand and quotes that XML has to
        // escape, an empty line, a tab, and a control character that XML does not allow.
        F.edtName->SetText("Bundle & \"Co\"");
        F.cbNotes->SetChecked(true);
        F.reNotes->SetText("Line one\r\n\r\nTab\there\x01");
        std::string proposed;
        ui::TOpenDialogHandlerScope dialog([&](ui::TOpenDialog& D) {
            proposed = D.FileName();
            // The name is given without an ending, and the export adds .txml, since the file is
            // then read as bundle.txml.
            D.SetFileName((folder / "bundle").string());
            return true;
        });
        {
            TAnswers boxes({ui::mrOk});
            F.mnuExportTemplateClick(F.mnuExportTemplate);
            EXPECT_EQ(boxes.Texts, (std::vector<std::string>{"Template Bundle & \"Co\" Exported."}));
            EXPECT_EQ(boxes.Captions, (std::vector<std::string>{"Template Exported"}));
        }
        // Ampersand and quotes are left out of the proposed file name, while the blanks on both
        // sides of the ampersand stay, so there are two between the words.
        EXPECT_EQ(proposed, "Bundle  Co") << "letters, digits and blanks only";
        const std::string text = ReadFile(file);
        // Two stretches of the file are compared exactly, with their indents. The gap of 1 becomes
        // BLANK_LINES, the empty notes line an empty paragraph, and the control character is
        // dropped. Exam carries the mark that keeps it out of the group's text.
        for (const char* expected :
             {"<ZELT_TEMPLATE>\n  <TEMPLATE NAME=\"Bundle &amp; &quot;Co&quot;\">\n    <BLANK_LINES>1</BLANK_LINES>\n"
              "    <TYPE>G</TYPE>\n    <STATUS>A</STATUS>\n    <BOILERPLATE_TEXT>\n"
              "      <p>Admission for |PATIENT NAME|</p>\n    </BOILERPLATE_TEXT>\n    <DESCRIPTION>\n"
              "      <p>Line one</p>\n      <p/>\n      <p>Tab\there</p>\n    </DESCRIPTION>\n    <ITEMS>\n"
              "      <TEMPLATE NAME=\"History\">\n        <TYPE>T</TYPE>\n",
              "      <TEMPLATE NAME=\"Exam\">\n        <TYPE>T</TYPE>\n        <STATUS>A</STATUS>\n"
              "        <EXCLUDE_FROM_GROUP_BOILERPLATE>1</EXCLUDE_FROM_GROUP_BOILERPLATE>\n"})
            EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n---\n" << text;
        EXPECT_EQ(text.find("TEMPLATE_FIELDS"), std::string::npos) << "no fields used";

        // read back into the personal tree: the same tree, new and unsaved
        Open(F.tvPersonal, {"My Templates"});
        F.tvTreeEnter(F.tvPersonal);
        // This scope is opened inside the first and answers instead of it, so from here on a file
        // dialog is taken to be the one for opening.
        ui::TOpenDialogHandlerScope open([&](ui::TOpenDialog& D) {
            EXPECT_EQ(D.Filter(), "Template Files|*.txml|Word Documents|*.docx;*.doc;*.dot|XML Files|*.xml|All Files|*.*");
            D.SetFileName(file.string());
            return true;
        });
        TAnswers none;
        F.mnuImportTemplateClick(F.mnuImportTemplate);
        ui::TTreeNode* node = F.tvPersonal->Selected();
        TTemplate* made = NodeTemplate(node);
        EXPECT_TRUE(made);
        if (!made) return ui::mrCancel;
        EXPECT_EQ(made->PrintName(), "Bundle & \"Co\"");
        // ID 0 means that the host does not know the template yet. The import makes new objects
        // owned by the user, and they wait for Apply like any other change.
        EXPECT_EQ(made->ID(), "0");
        EXPECT_EQ(made->PersonalOwner(), 1201);
        EXPECT_EQ(made->RealType(), TTemplateType::ttGroup);
        EXPECT_EQ(made->Gap(), 1);
        EXPECT_EQ(made->GetBoilerplate(), "Admission for |PATIENT NAME|");
        // The notes come back with the line ends the editor uses and without the control
        // character, which is the one difference from what was typed.
        EXPECT_EQ(made->GetDescription(), "Line one\r\n\r\nTab\there");
        EXPECT_EQ(ItemNames(made), (std::vector<std::string>{"History", "Exam", "Plan"}));
        // The order of the items and the exclusion of Exam both survive the round trip, so the
        // three children are checked by position.
        EXPECT_TRUE(made->GetItems()[1]->Exclude());
        EXPECT_EQ(made->GetItems()[0]->GetBoilerplate(), "History of present illness:");
        EXPECT_EQ(node->Parent(), ChildOf(F.tvPersonal, nullptr, "My Templates"));
        EXPECT_TRUE(F.btnApply->Enabled());
        return ui::mrCancel;
    });
}

TEST_F(TemplateEditorTest, ImportReadsAnyCaseRefusesWrongRootsDeclarationsAndFieldsAndMakesNoRoots) {
    TScratchFolder folder("zelt-tmplfile");
    const std::filesystem::path file = folder / "in.txml";
    ui::TOpenDialogHandlerScope open([&](ui::TOpenDialog& D) {
        D.SetFileName(file.string());
        return true;
    });
    // Each refusal because of the file's form starts with this text. For malformed XML it goes on
    // with the place of the error, which is why the messages below are compared only at their
    // start.
    const std::string importError =
        "Error Importing Template.  File does not contain Template information or may be corrupted.";
    RunEditor([&](TfrmTemplateEditor& F) {
        ui::TTreeNode* mine = Open(F.tvPersonal, {"My Templates"});
        struct TCase {
            const char* Name;
            std::string Text;
            std::string Box;  // the start of the message; empty: imported
        };
        // Each case writes one file and imports it. Those with an empty Box must be imported
        // without any question, and the others must bring exactly one box and leave the tree as it
        // was.
        const TCase cases[] = {
            {"lower case, the later element wins, a root type becomes a folder",
             "<zelt_template><template name=\"Outer\"><type>T</type><Type>R</Type><status>A</status>"
             "<items><template name=\"Inner\"><type>T</type><status>X</status>"
             "<boilerplate_text><p>  </p><p>Two</p></boilerplate_text></template>"
             "<template name=\"Mine Too\"><type>P</type></template></items></template></zelt_template>",
             ""},
            {"a name element", "<ZELT_TEMPLATE><TEMPLATE><name>Named Inside</name><TYPE>T</TYPE></TEMPLATE></ZELT_TEMPLATE>",
             ""},
            {"not wrapped", "<TEMPLATE NAME=\"Bare\"><TYPE>T</TYPE></TEMPLATE>", importError},
            {"a document type declaration",
             "<!DOCTYPE z [<!ENTITY x \"y\">]><ZELT_TEMPLATE><TEMPLATE NAME=\"Decl\"><TYPE>T</TYPE></TEMPLATE>"
             "</ZELT_TEMPLATE>",
             importError},
            {"malformed", "<ZELT_TEMPLATE><TEMPLATE NAME=\"Broken\">", importError + "\r\n\r\nLine 1"},
            {"an unknown type", "<ZELT_TEMPLATE><TEMPLATE NAME=\"Odd Type\"><TYPE>Q</TYPE></TEMPLATE></ZELT_TEMPLATE>",
             "Template has invalid Type Code"},
            {"a field definition the host cannot read",
             "<ZELT_TEMPLATE><TEMPLATE NAME=\"With Fields\"><TYPE>T</TYPE></TEMPLATE>\n<TEMPLATE_FIELDS>\n"
             "<FIELD NAME=\"NO TYPE\">\n<LENGTH>5</LENGTH>\n</FIELD>\n</TEMPLATE_FIELDS></ZELT_TEMPLATE>",
             "The imported template fields had XML errors.  No Fields were imported."},
        };
        for (const TCase& c : cases) {
            SCOPED_TRACE(c.Name);
            WriteFile(file, c.Text);
            // A successful import selects the new node, so the root is selected again before each
            // case. Otherwise the next template would land beside or inside the last one.
            F.tvPersonal->SetSelected(mine);
            const size_t before = mine->Count();
            TAnswers boxes(c.Box.empty() ? std::deque<ui::TModalResult>{} : std::deque<ui::TModalResult>{ui::mrOk});
            F.mnuImportTemplateClick(F.mnuImportTemplate);
            if (!c.Box.empty()) {
                EXPECT_EQ(boxes.Texts.size(), 1u);
                if (!boxes.Texts.empty()) {
                    EXPECT_EQ(boxes.Texts[0].rfind(c.Box, 0), 0u) << boxes.Texts[0];
                }
                // Counting the root's children before and after shows that nothing was left
                // behind, even when the template itself was read and only its fields were wrong.
                EXPECT_EQ(static_cast<size_t>(mine->Count()), before) << "nothing imported";
            }
        }
        ui::TTreeNode* outer = ChildOf(F.tvPersonal, mine, "Outer");
        EXPECT_TRUE(outer);
        if (outer) {
            TTemplate* t = NodeTemplate(outer);
            // Outer has two type elements, T and then R. The later one counts, but R is the code
            // of the shared root, and an import must not make another root, so it becomes a
            // folder.
            EXPECT_EQ(t->RealType(), TTemplateType::ttClass) << "the later TYPE, a root's, made a folder";
            TTemplate* inner = t->GetItems().empty() ? nullptr : t->GetItems()[0];
            EXPECT_TRUE(inner);
            if (inner) {
                EXPECT_EQ(inner->RealType(), TTemplateType::ttDoc);
                EXPECT_FALSE(inner->Active()) << "any status but A is inactive";
                EXPECT_EQ(inner->GetBoilerplate(), "  \r\nTwo") << "a paragraph of blanks kept";
                EXPECT_EQ(inner->PersonalOwner(), 1201);
            }
            TTemplate* second = t->GetItems().size() > 1 ? t->GetItems()[1] : nullptr;
            EXPECT_TRUE(second && second->RealType() == TTemplateType::ttClass) << "a personal root's code made a folder";
            // The two global roots must still be the old ones: a root's type in a file must not
            // replace them.
            EXPECT_NE(RootTemplate, t);
            EXPECT_NE(MyTemplate, second);
        }
        EXPECT_TRUE(ChildOf(F.tvPersonal, mine, "Named Inside"));
        // Inner came in as inactive and would be hidden straight away, so the import turns the
        // filter off.
        EXPECT_FALSE(F.cbPerHide->Checked()) << "the inactive import is kept in sight";
        return ui::mrCancel;
    });
}

TEST_F(TemplateEditorTest, AnExportedTemplateCarriesTheHostsFieldsAndAnInvalidNameStopsIt) {
    TScratchFolder folder("zelt-tmplfile");
    ui::TOpenDialogHandlerScope dialog([&](ui::TOpenDialog& D) {
        D.SetFileName((folder / "fields.txml").string());
        return true;
    });
    RunEditor([&](TfrmTemplateEditor& F) {
        EditShared(F);
        // This template uses fields in its text, so the export asks the host for their definitions
        // and writes them after the template, inside the same outer element.
        Open(F.tvShared, {"Shared Templates", "Field Dialogs", "Pain Assessment"});
        {
            TAnswers boxes({ui::mrOk});
            F.mnuExportTemplateClick(F.mnuExportTemplate);
        }
        const std::string text = ReadFile(folder / "fields.txml");
        EXPECT_NE(text.find("\n  <TEMPLATE_FIELDS>\n    <FIELD NAME=\"PAIN SCALE\">\n"), std::string::npos) << text;
        EXPECT_NE(text.find("<FIELD NAME=\"SEVERITY\">"), std::string::npos);
        EXPECT_NE(text.find("</TEMPLATE_FIELDS>\n</ZELT_TEMPLATE>"), std::string::npos);

        // The bad name is put on a child, and then the group above it is exported. The names of
        // the whole branch are checked before the file is written, not only the name of the
        // selected template.
        Open(F.tvShared, {"Shared Templates", "Medicine", "Admission Bundle", "Plan"});
        F.edtName->SetText("ab");
        Open(F.tvShared, {"Shared Templates", "Medicine", "Admission Bundle"});
        // The first export left its file here. It is removed so that its absence at the end proves
        // that the second export wrote nothing.
        std::filesystem::remove(folder / "fields.txml");
        TAnswers boxes({ui::mrOk});
        F.mnuExportTemplateClick(F.mnuExportTemplate);
        EXPECT_EQ(boxes.Captions, (std::vector<std::string>{"Error"}));
        if (!boxes.Texts.empty()) {
            EXPECT_EQ(boxes.Texts[0].rfind("Can not export template.\r\nTemplate has an invalid name: ab.", 0), 0u);
        }
        EXPECT_FALSE(std::filesystem::exists(folder / "fields.txml")) << "nothing written";
        return ui::mrCancel;
    });
}

// A file whose fields clash with the host's: the clashing one stored under a new name and its
// markers following it (also inside the other imported fields' items), an identical one shared, a
// new one stored; the "Information" box lists the rename.
TEST_F(TemplateEditorTest, ImportedFieldsAreStoredRenamedWhereTheyClashAndListed) {
    TScratchFolder folder("zelt-tmplfile");
    const std::filesystem::path file = folder / "fields.txml";
    WriteFile(file,
              "<ZELT_TEMPLATE>\n  <TEMPLATE NAME=\"Pain Import\">\n    <TYPE>T</TYPE>\n    <BOILERPLATE_TEXT>\n"
              "      <p>Pain {FLD:PAIN SCALE} site {FLD:PAIN SITE} weight {FLD:WEIGHT LBS}</p>\n"
              "    </BOILERPLATE_TEXT>\n  </TEMPLATE>\n  <TEMPLATE_FIELDS>\n"
              "    <FIELD NAME=\"PAIN SCALE\">\n      <TYPE>N</TYPE>\n      <MAX_VALUE>5</MAX_VALUE>\n    </FIELD>\n"
              "    <FIELD NAME=\"PAIN SITE\">\n      <TYPE>C</TYPE>\n      <ITEMS>\n        <p>Back &amp; neck</p>\n"
              "        <p>Rated {FLD:PAIN SCALE}</p>\n      </ITEMS>\n    </FIELD>\n"
              "    <FIELD NAME=\"WEIGHT LBS\">\n      <TYPE>N</TYPE>\n      <DEFAULT_TEXT>150</DEFAULT_TEXT>\n"
              "      <MAX_VALUE>999</MAX_VALUE>\n    </FIELD>\n  </TEMPLATE_FIELDS>\n</ZELT_TEMPLATE>\n");
    ui::TOpenDialogHandlerScope open([&](ui::TOpenDialog& D) {
        D.SetFileName(file.string());
        return true;
    });
    // Counted before the import, so that the check at the end can show that the identical field
    // added no second row.
    const std::string weights = Query("SELECT COUNT(*) FROM template_field WHERE name = 'WEIGHT LBS'");
    RunEditor([&](TfrmTemplateEditor& F) {
        ui::TTreeNode* mine = Open(F.tvPersonal, {"My Templates"});
        TAnswers boxes({ui::mrOk});
        F.mnuImportTemplateClick(F.mnuImportTemplate);
        EXPECT_EQ(boxes.Captions, (std::vector<std::string>{"Information"}));
        if (!boxes.Texts.empty()) {
            EXPECT_EQ(boxes.Texts[0],
                      "A template field has been imported with the same name as\r\n"
                      "existing template fields, but with different field definitions.\r\n"
                      "These imported template fields have been renamed as follows:\r\n\r\n"
                      "  Field \"PAIN SCALE\" has been renamed to \"PAIN SCALE 2\"");
        }
        EXPECT_TRUE(ChildOf(F.tvPersonal, mine, "Pain Import"));
        TTemplate* made = NodeTemplate(F.tvPersonal->Selected());
        EXPECT_TRUE(made && made->PrintName() == "Pain Import");
        if (made) {
            // Only the marker of the renamed field changes in the text; the other two keep their
            // names. The same replacement is made in the items of PAIN SITE, which the host's row
            // shows at the end.
            EXPECT_EQ(made->GetBoilerplate(), "Pain {FLD:PAIN SCALE 2} site {FLD:PAIN SITE} weight {FLD:WEIGHT LBS}");
            EXPECT_EQ(made->ID(), "0") << "the template waits for Apply; the fields are stored already";
        }
        return ui::mrCancel;
    });
    // The host's PAIN SCALE goes up to 10 and the file's only to 5, so they are different fields
    // under one name. The first keeps its limit, and the second is stored as PAIN SCALE 2.
    EXPECT_EQ(Query("SELECT max_val FROM template_field WHERE name = 'PAIN SCALE'"), "10") << "the host's own kept";
    EXPECT_EQ(Query("SELECT type || '/' || max_val FROM template_field WHERE name = 'PAIN SCALE 2'"), "N/5");
    EXPECT_EQ(Query("SELECT items FROM template_field WHERE name = 'PAIN SITE'"), "Back & neck\nRated {FLD:PAIN SCALE 2}");
    EXPECT_EQ(Query("SELECT COUNT(*) FROM template_field WHERE name = 'WEIGHT LBS'"), weights) << "identical: shared";
}

// A word-processor document chosen in the import dialog becomes a new template whose fields the
// host stores; a field that clashes with one stored before is renamed without the "Information"
// box; a document that cannot be read imports nothing and says why.
TEST_F(TemplateEditorTest, AWordDocumentIsImportedAsATemplateWithItsFields) {
    TScratchFolder folder("zelt-wordimport");
    // The first document has a list and an empty check box between runs of text, the second a
    // ticked check box. The third is plain text with a .docx name and so is no document at all.
    WriteDocx(folder / "Visit Form.docx", Para(TextRun("Pain ") + DropDownField({"none", "some"}) + TextRun(" ok ") +
                                                CheckBoxField(false)));
    WriteDocx(folder / "Checked.docx", Para(TextRun("Done ") + CheckBoxField(true)));
    std::ofstream(folder / "plain.docx") << "no package";
    // The dialog handler reads this variable at each call, so a step only has to set the name
    // before it starts the import.
    std::string chosen;
    ui::TOpenDialogHandlerScope open([&](ui::TOpenDialog& D) {
        EXPECT_EQ(D.Filter(), "Template Files|*.txml|Word Documents|*.docx;*.doc;*.dot|XML Files|*.xml|All Files|*.*");
        D.SetFileName((folder / chosen).string());
        return true;
    });
    RunEditor([&](TfrmTemplateEditor& F) {
        ui::TTreeNode* mine = Open(F.tvPersonal, {"My Templates"});
        {
            chosen = "Visit Form.docx";
            TAnswers none;
            F.mnuImportTemplateClick(F.mnuImportTemplate);
        }
        TTemplate* made = NodeTemplate(F.tvPersonal->Selected());
        EXPECT_TRUE(made && made->PrintName() == "Visit Form" && made->ID() == "0");
        if (made) {
            // Each form field becomes a marker with a name made from its kind and a number, and
            // the text around it is kept with its blanks. The template's own name comes from the
            // file name without the ending.
            EXPECT_EQ(made->GetBoilerplate(), "Pain {FLD:WORDFLD_LIST_1} ok {FLD:WORDFLD_BTTN_1}");
            EXPECT_EQ(made->GetDescription().rfind("Imported on ", 0), 0u) << made->GetDescription();
            EXPECT_EQ(made->RealType(), TTemplateType::ttDoc);
        }
        EXPECT_EQ(Query("SELECT type || '/' || items FROM template_field WHERE name = 'WORDFLD_LIST_1'"), "C/none\nsome");

        F.tvPersonal->SetSelected(mine);
        {
            chosen = "Checked.docx";
            // Both documents number their check boxes from 1, so the names meet. The fields
            // differ, as one is ticked by default, so the second gets the ending " 2" and the
            // marker follows it. Its default is the second item, where the ticked state is.
            TAnswers none;  // renamed, but no box for a document
            F.mnuImportTemplateClick(F.mnuImportTemplate);
        }
        TTemplate* second = NodeTemplate(F.tvPersonal->Selected());
        EXPECT_TRUE(second && second->PrintName() == "Checked");
        if (second) {
            EXPECT_EQ(second->GetBoilerplate(), "Done {FLD:WORDFLD_BTTN_1 2}");
        }
        EXPECT_EQ(Query("SELECT default_item FROM template_field WHERE name = 'WORDFLD_BTTN_1 2'"), "2");

        F.tvPersonal->SetSelected(mine);
        // The last document is tried from the same root, so the number of its children shows
        // whether anything came in before the error was found.
        const size_t before = mine->Count();
        chosen = "plain.docx";
        TAnswers boxes({ui::mrOk});
        F.mnuImportTemplateClick(F.mnuImportTemplate);
        EXPECT_EQ(boxes.Captions, (std::vector<std::string>{"Import Error"}));
        if (!boxes.Texts.empty()) {
            EXPECT_EQ(boxes.Texts[0].rfind("An error occured while Importing Word Document.  Make sure Word is closed and "
                                           "try again.\r\n\r\nError Importing Word Document.\r\nThe file is not",
                                           0),
                      0u)
                << boxes.Texts[0];
        }
        EXPECT_EQ(static_cast<size_t>(mine->Count()), before) << "nothing imported";
        return ui::mrCancel;
    });
}

// An older document goes through the office suite first; here one is made from a .docx by it.
TEST_F(TemplateEditorTest, AnOlderWordDocumentIsConvertedAndImported) {
    // The path of the installed office suite, or an empty string when there is none. The test is
    // then skipped and not failed, since nothing can be converted.
    const std::string soffice = rtl::DocumentConverter();
    if (soffice.empty()) GTEST_SKIP() << "the office suite is not installed (scripts/setup installs it)";
    TScratchFolder folder("zelt-wordimport");
    WriteDocx(folder / "Old Form.docx", Para(TextRun("Weight ") + TextField("number", "70") + TextRun(" kg")));
    rtl::TProcess make;
    // The suite gets a profile of its own inside the scratch folder, so it neither meets another
    // running copy nor touches the user's settings. The test needs a real .doc, and this run makes
    // it from the .docx written above.
    ASSERT_TRUE(make.Start(soffice, {"--headless", "--norestore",
                                     "-env:UserInstallation=file://" + (folder / "maker").string(), "--convert-to",
                                     "doc", "--outdir", (folder / "old").string(), (folder / "Old Form.docx").string()}));
    // Two minutes allow for a slow first start. If the file is still missing afterwards, the
    // converter's own output is shown with the failure.
    ASSERT_TRUE(make.WaitForExit(120000));
    ASSERT_TRUE(std::filesystem::exists(folder / "old" / "Old Form.doc")) << make.ReadOutput();
    ui::TOpenDialogHandlerScope open([&](ui::TOpenDialog& D) {
        D.SetFileName((folder / "old" / "Old Form.doc").string());
        return true;
    });
    RunEditor([&](TfrmTemplateEditor& F) {
        Open(F.tvPersonal, {"My Templates"});
        TAnswers none;
        F.mnuImportTemplateClick(F.mnuImportTemplate);
        TTemplate* made = NodeTemplate(F.tvPersonal->Selected());
        EXPECT_TRUE(made && made->PrintName() == "Old Form");
        if (made) {
            // The number field survives both conversions: its marker stands in the text, and the
            // host has it as a numeric field with 70 as the default.
            EXPECT_EQ(made->GetBoilerplate(), "Weight {FLD:WORDFLD_NUMB_1} kg");
        }
        return ui::mrCancel;
    });
    EXPECT_EQ(Query("SELECT type || '/' || edit_default FROM template_field WHERE name = 'WORDFLD_NUMB_1'"), "N/70");
}

// Without the right to create fields the user may import without the new fields; a marker that
// would then be bound to an existing field with another definition stops the import.
TEST_F(TemplateEditorTest, ImportWithoutTheRightToCreateFieldsAsksAndNeverBindsMarkersToOtherFields) {
    // The right is taken away before the editor opens, so the editor knows from the start that
    // this user may not create fields and can ask first.
    FHost.DataStore().Execute("DELETE FROM template_field_editor");
    TScratchFolder folder("zelt-tmplfile");
    const std::filesystem::path file = folder / "fields.txml";
    ui::TOpenDialogHandlerScope open([&](ui::TOpenDialog& D) {
        D.SetFileName(file.string());
        return true;
    });
    // Both definitions are in each file and only the text differs. PAIN SCALE clashes with a field
    // the host has, and PAIN SITE does not exist there, so the marker in the text decides the
    // outcome.
    auto fileWith = [](const std::string& Name, const std::string& Text) {
        return "<ZELT_TEMPLATE>\n<TEMPLATE NAME=\"" + Name + "\">\n<TYPE>T</TYPE>\n<BOILERPLATE_TEXT>\n<p>" + Text +
               "</p>\n</BOILERPLATE_TEXT>\n</TEMPLATE>\n<TEMPLATE_FIELDS>\n"
               "<FIELD NAME=\"PAIN SCALE\">\n<TYPE>N</TYPE>\n<MAX_VALUE>5</MAX_VALUE>\n</FIELD>\n"
               "<FIELD NAME=\"PAIN SITE\">\n<TYPE>E</TYPE>\n</FIELD>\n</TEMPLATE_FIELDS>\n</ZELT_TEMPLATE>\n";
    };
    const std::string fields = Query("SELECT COUNT(*) FROM template_field");
    RunEditor([&](TfrmTemplateEditor& F) {
        ui::TTreeNode* mine = Open(F.tvPersonal, {"My Templates"});
        struct TCase {
            const char* Name;
            std::string Text;
            ui::TModalResult Answer;
            std::vector<std::string> Captions;
            bool Made;
        };
        // Declined stops at the warning. Site Only goes on, and its marker simply stays in the
        // text without a field behind it. Bound goes on too, but its marker would then mean the
        // host's own PAIN SCALE with another range, so a second box names the field and nothing is
        // imported.
        const TCase cases[] = {
            {"Declined", fileWith("Declined", "{FLD:PAIN SITE}"), ui::mrCancel, {"Warning"}, false},
            {"Site Only", fileWith("Site Only", "Site {FLD:PAIN SITE}"), ui::mrOk, {"Warning"}, true},
            {"Bound", fileWith("Bound", "Pain {FLD:PAIN SCALE}"), ui::mrOk,
             {"Warning", "Import Error"}, false},
        };
        for (const TCase& c : cases) {
            SCOPED_TRACE(c.Name);
            WriteFile(file, c.Text);
            F.tvPersonal->SetSelected(mine);
            // Two answers are ready for each case although the first two cases use only one. The
            // captions compared below show how many boxes really came.
            TAnswers boxes({c.Answer, ui::mrOk});
            F.mnuImportTemplateClick(F.mnuImportTemplate);
            EXPECT_EQ(boxes.Captions, c.Captions);
            if (!boxes.Texts.empty()) {
                EXPECT_EQ(boxes.Texts[0].rfind("This template has one or more new fields, and you are not authorized", 0), 0u);
            }
            if (boxes.Texts.size() > 1) {
                EXPECT_NE(boxes.Texts[1].find("\r\n  PAIN SCALE"), std::string::npos) << boxes.Texts[1];
            }
            EXPECT_EQ(ChildOf(F.tvPersonal, mine, c.Name) != nullptr, c.Made);
        }
        TTemplate* site = NodeTemplate(ChildOf(F.tvPersonal, mine, "Site Only"));
        EXPECT_TRUE(site && site->GetBoilerplate() == "Site {FLD:PAIN SITE}");
        return ui::mrCancel;
    });
    EXPECT_EQ(Query("SELECT COUNT(*) FROM template_field"), fields) << "no field stored";
}

// The host refusing the fields after the template was made: the template goes again, as its
// marker would be left on the existing field of that name.
TEST_F(TemplateEditorTest, ATemplateWhoseFieldsTheHostRefusedAtTheEndIsNotKept) {
    // Asking for the right here makes the session remember the answer. The right is then deleted
    // on the host, so the editor still believes it may store fields, and the refusal comes only
    // when the template has already been made.
    ASSERT_TRUE(CanEditTemplateFields());  // the editor goes by the right it had when it asked
    FHost.DataStore().Execute("DELETE FROM template_field_editor");
    TScratchFolder folder("zelt-tmplfile");
    const std::filesystem::path file = folder / "fields.txml";
    WriteFile(file,
              "<ZELT_TEMPLATE>\n<TEMPLATE NAME=\"Refused\">\n<TYPE>T</TYPE>\n<BOILERPLATE_TEXT>\n"
              "<p>Pain {FLD:PAIN SCALE}</p>\n</BOILERPLATE_TEXT>\n</TEMPLATE>\n<TEMPLATE_FIELDS>\n"
              "<FIELD NAME=\"PAIN SCALE\">\n<TYPE>N</TYPE>\n<MAX_VALUE>5</MAX_VALUE>\n</FIELD>\n"
              "</TEMPLATE_FIELDS>\n</ZELT_TEMPLATE>\n");
    ui::TOpenDialogHandlerScope open([&](ui::TOpenDialog& D) {
        D.SetFileName(file.string());
        return true;
    });
    RunEditor([&](TfrmTemplateEditor& F) {
        ui::TTreeNode* mine = Open(F.tvPersonal, {"My Templates"});
        TAnswers boxes({ui::mrOk, ui::mrOk});
        F.mnuImportTemplateClick(F.mnuImportTemplate);
        // The first box reports that the fields were refused, the second that the template was
        // dropped again because its marker would point to the host's PAIN SCALE.
        EXPECT_EQ(boxes.Captions, (std::vector<std::string>{"Error", "Import Error"}));
        if (boxes.Texts.size() == 2) {
            EXPECT_EQ(boxes.Texts[0], "The imported template fields had XML errors.  No Fields were imported.");
            EXPECT_NE(boxes.Texts[1].find("\r\n  PAIN SCALE"), std::string::npos);
        }
        EXPECT_FALSE(ChildOf(F.tvPersonal, mine, "Refused"));
        return ui::mrCancel;
    });
}

// The host's buffer: a batch starting at line 1 starts again, a failed check and an import empty it.
TEST_F(TemplateEditorTest, TheHostsFieldBufferHoldsNoStaleLines) {
    // Writes a small field file line by line: one line to open, three for each name and one to
    // close.
    auto lines = [](rtl::TStringList& xml, const std::vector<std::string>& Names) {
        xml.Add("<TEMPLATE_FIELDS>");
        for (const std::string& name : Names) {
            xml.Add("<FIELD NAME=\"" + name + "\">");
            xml.Add("<TYPE>E</TYPE>");
            xml.Add("</FIELD>");
        }
        xml.Add("</TEMPLATE_FIELDS>");
    };
    // Asks the host to check what is in its buffer and returns the lines of the answer. For a
    // readable field that is its name and a code; otherwise it is an error line without a name.
    auto check = [] {
        rtl::TStringList result;
        CheckTemplateFields(&result);
        std::vector<std::string> out;
        for (int i = 0; i < result.Count(); ++i) out.push_back(result[i]);
        return out;
    };
    rtl::TStringList first, second, third;
    lines(first, {"STALE ONE", "STALE TWO", "STALE THREE"});
    ASSERT_TRUE(BuildTemplateFields(&first));
    lines(second, {"FRESH"});
    ASSERT_TRUE(BuildTemplateFields(&second));
    EXPECT_EQ(check(), (std::vector<std::string>{"FRESH^2^"}));
    rtl::TStringList broken;
    // This batch closes neither element, so the check fails on its form. The second call finds an
    // empty buffer and gives the same error, since that is no field file either.
    broken.Add("<TEMPLATE_FIELDS>");
    broken.Add("<FIELD NAME=\"HALF\">");
    ASSERT_TRUE(BuildTemplateFields(&broken));
    EXPECT_EQ(check(), (std::vector<std::string>{"^0^XML FORMAT ERROR"}));
    EXPECT_EQ(check(), (std::vector<std::string>{"^0^XML FORMAT ERROR"})) << "emptied after the failed check";
    // After the failed check a full batch can be sent again, and this time it is imported. The
    // import uses the buffer up, so repeating it has nothing to store and answers false.
    lines(third, {"FRESH"});
    ASSERT_TRUE(BuildTemplateFields(&third));
    rtl::TStringList imported;
    EXPECT_TRUE(ImportLoadedFields(&imported));
    EXPECT_EQ(imported.Count(), 1);
    EXPECT_EQ(Query("SELECT COUNT(*) FROM template_field WHERE name = 'FRESH'"), "1");
    rtl::TStringList again;
    EXPECT_FALSE(ImportLoadedFields(&again)) << "the buffer went with the import";
}

TEST_F(TemplateEditorTest, AScreenshotShowsBothTreesWithASharedTemplateSelected) {
    RunEditor([](TfrmTemplateEditor& F) {
        F.SetClientSize(900, 560);
        EditShared(F);
        // A node is opened in each tree so that both show their branches in the picture. The
        // shared one is selected last, which makes its tree the current one with its properties on
        // view.
        Open(F.tvPersonal, {"My Templates", "Clinic", "Diabetes Follow-up"});
        Open(F.tvShared, {"Shared Templates", "Medicine", "SOAP Note"});
        ui::Application->ProcessMessages();  // what is pending is drawn first
        const char* platform = std::getenv("ZELT_UI_TEST_PLATFORM");
        const std::string suffix = platform && std::string(platform) != "offscreen" ? std::string("-") + platform : "";
        const std::string file = (std::filesystem::current_path() / ("template-editor" + suffix + ".png")).string();
        std::filesystem::remove(file);
        EXPECT_TRUE(ui::test::SaveScreenshot(&F, file));
        EXPECT_GT(std::filesystem::file_size(file), 2000u);
        return ui::mrCancel;
    });
}

}  // namespace
}  // namespace zelt::test
