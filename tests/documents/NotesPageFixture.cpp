/*
 * Drives the Notes tab of a running main window for tests. ShowNotes has to come before the
 * helpers that read the page, because they go straight to frmNotes and its tree. Shape and Node
 * walk the same flat item list and know a note by the first ^ piece of its node's string data.
 * FirstParams looks at the host's call record instead of the page.
 */
#include "NotesPageFixture.h"

#include "controls/QBCtrlsTree.h"
#include "foundation/QBFn.h"
#include "foundation/uConst.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/TreeView.h"
#include "support/ui/UiTestSupport.h"

namespace zelt::test {

NotesPage::NotesPage() { FHost.DataStore().LoadFixture("demo_documents"); }

void NotesPage::ShowNotes(const std::string& DFN) {
    Start("tallis12;maren.1201", DFN, "610");
    // A fatal assertion leaves only this helper, so the calling test goes on unless it checks for
    // the failure itself.
    ASSERT_NE(frmNotes, nullptr);
    FFrame->SetBounds(0, 0, 1100, 720);
    FFrame->SetActiveTab(CT_NOTES);
    ASSERT_TRUE(ui::test::WaitFor([&] { return frmNotes->DisplayCount > 0 && frmNotes->tvNotes->Items()->Count() > 0; }));
}

std::vector<std::string> NotesPage::Shape() const {
    std::vector<std::string> out;
    ui::TTreeNodes* items = frmNotes->tvNotes->Items();
    for (int i = 0; i < items->Count(); ++i) {
        auto* n = static_cast<TQBTreeNode*>(items->Item(i));
        // A node at level 2 with data "5^..." and the caption Note comes out as "..5 Note".
        out.push_back(std::string(static_cast<size_t>(n->Level()), '.') + Piece(n->StringData(), '^', 1) + " " +
                      n->Text());
    }
    return out;
}

ui::TTreeNode* NotesPage::Node(const std::string& ID) const {
    ui::TTreeNodes* items = frmNotes->tvNotes->Items();
    for (int i = 0; i < items->Count(); ++i) {
        auto* n = static_cast<TQBTreeNode*>(items->Item(i));
        if (Piece(n->StringData(), '^', 1) == ID) return n;
    }
    return nullptr;
}

void NotesPage::Select(const std::string& ID) {
    ui::TTreeNode* node = Node(ID);
    ASSERT_NE(node, nullptr) << ID;
    frmNotes->tvNotes->SetSelected(node);
}

std::string NotesPage::NoteText() const { return frmNotes->memNote->Text(); }

std::vector<std::string> NotesPage::FirstParams(const std::string& Name) const {
    std::vector<std::string> out;
    // A call without parameters still adds an empty string, so the result's size is the number of
    // calls.
    for (const devserver::CallRecord& record : FHost.Calls())
        if (record.Name == Name) out.push_back(record.Params.empty() ? "" : record.Params[0].Value);
    return out;
}

}  // namespace zelt::test
