/*
 * Builds the page on which the drawers are tested and stands in for the reminders they ask about.
 * The recorder registers itself for as long as it lives, logs the calls that act on it and passes
 * out a small fixed tree. The fixture sets up the shared module and the patient first, then the
 * page, and takes them down with the page first. A test then adds the frame, the form or both,
 * finds template nodes by their texts and pumps messages where a change needs them.
 */
#include "DrawersFixture.h"

#include "platform/ui/Forms.h"
#include "session/uCore.h"
#include "support/ui/UiTestSupport.h"
#include "templates/dShared.h"

namespace zelt::test {

TRecordingReminders::TRecordingReminders() { SetDrawerReminders(this); }

// Clears the registration whichever recorder holds it, so the lifetimes of two recorders must not
// overlap.
TRecordingReminders::~TRecordingReminders() { SetDrawerReminders(nullptr); }

void TRecordingReminders::StartupReminders() {
    Log.push_back("startup");
    Loaded = true;
}

void TRecordingReminders::BuildReminderTree(TQBTreeView* Tree) {
    Log.push_back("build");
    // Emptying the tree first lets it be built again without doubling the nodes.
    Tree->Items()->Clear();
    auto* due = static_cast<TQBTreeNode*>(Tree->Items()->Add(nullptr, "Due"));
    due->SetStringData("C-2^Due");
    auto* r1 = static_cast<TQBTreeNode*>(Tree->Items()->AddChild(due, "Colorectal Screening"));
    r1->SetStringData("R602^Colorectal Screening^^^^1");
    auto* appl = static_cast<TQBTreeNode*>(Tree->Items()->Add(nullptr, "Applicable"));
    appl->SetStringData("C-3^Applicable");
    auto* r2 = static_cast<TQBTreeNode*>(Tree->Items()->AddChild(appl, "Tobacco Use"));
    r2->SetStringData("R604^Tobacco Use^^^^0");
}

void TRecordingReminders::NotifyWhenRemindersChange(const TNotifyMethod& Proc) {
    Log.push_back("notify changes");
    Changes.Add(Proc);
    // A new listener is called at once, before any change, and so gets its first notice on
    // registering. The processing list below just adds its listener.
    Proc(nullptr);
}

void TRecordingReminders::RemoveNotifyRemindersChange(const TNotifyMethod& Proc) {
    Log.push_back("remove changes");
    Changes.Remove(Proc);
}

void TRecordingReminders::NotifyWhenProcessingReminderChanges(const TNotifyMethod& Proc) {
    Log.push_back("notify processing");
    Processing.Add(Proc);
}

void TRecordingReminders::RemoveNotifyWhenProcessingReminderChanges(const TNotifyMethod& Proc) {
    Log.push_back("remove processing");
    Processing.Remove(Proc);
}

void TRecordingReminders::ViewReminderDialog(TQBTreeNode* RemNode, bool InitDlg) {
    // A null node is logged as "(none)", so a dialog opened without a reminder can be told from
    // one with it.
    Log.push_back(std::string("dialog ") + (RemNode ? RemNode->StringData() : "(none)") + (InitDlg ? " init" : ""));
}

DrawersTest::DrawersTest() {
    EnsureShared();
    Patient = std::make_unique<TPatient>();
    Patient->SetDFN("100001");
    Page = rtl::CreateUnique<ui::TForm>(nullptr);
    Page->SetName("DrawersPage");
    Page->SetCaption("Drawers");
    Page->SetClientSize(760, 520);
    // The page is passed as owner to the controls made here, so the fixture keeps plain pointers
    // and resetting Page frees them.
    pnlLeft = rtl::Create<ui::TPanel>(Page.get());
    pnlLeft->SetParent(Page.get());
    pnlLeft->SetAlign(ui::alLeft);
    pnlLeft->SetWidth(260);
    pnlLeft->SetBevelOuter(ui::bvNone);
    pnlLeft->SetCaption("");
    pnlFrame = rtl::Create<ui::TPanel>(Page.get());
    pnlFrame->SetParent(pnlLeft);
    pnlFrame->SetAlign(ui::alClient);
    pnlFrame->SetBevelOuter(ui::bvNone);
    pnlFrame->SetCaption("");
    auto* right = rtl::Create<ui::TPanel>(Page.get());
    right->SetParent(Page.get());
    right->SetAlign(ui::alClient);
    right->SetBevelOuter(ui::bvNone);
    right->SetCaption("");
    NewNote = rtl::Create<ui::TButton>(Page.get());
    NewNote->SetParent(right);
    NewNote->SetCaption("New Note");
    NewNote->SetAlign(ui::alTop);
    NewNote->SetHeight(25);
    // Editor is still null when this is set; it is read at the click, after the constructor has
    // filled it.
    NewNote->OnClick = [this](rtl::TObject*) {
        ++NewNoteClicks;
        Editor->SetVisible(true);
    };
    pnlForm = rtl::Create<ui::TPanel>(Page.get());
    pnlForm->SetParent(right);
    pnlForm->SetAlign(ui::alBottom);
    pnlForm->SetHeight(400);
    pnlForm->SetBevelOuter(ui::bvNone);
    pnlForm->SetCaption("");
    Splitter = rtl::Create<ui::TSplitter>(Page.get());
    Splitter->SetParent(right);
    Splitter->SetAlign(ui::alBottom);
    Splitter->SetHeight(4);
    // Both the splitter and the form's panel are aligned to the bottom, so the splitter is placed
    // just above the panel to keep it between panel and editor. Of the height of 520, the button
    // takes 25, the panel 400 and the splitter 4, leaving 91 for the editor.
    Splitter->SetTop(pnlForm->Top() - 4);
    Editor = rtl::Create<ui::TRichEdit>(Page.get());
    Editor->SetParent(right);
    Editor->SetAlign(ui::alClient);
    Page->Show();
    // Walk clicks with the mouse at positions on the screen, so the page has to be showing before
    // a test goes on.
    ui::test::WaitFor([&] { return Page->IsShowing(); });
}

DrawersTest::~DrawersTest() {
    // the drawers go before the store and the shared module
    Page.reset();
    FreeShared();
    Patient.reset();
}

TfraDrawers* DrawersTest::MakeFrame() {
    Frame = rtl::Create<TfraDrawers>(Page.get());
    Frame->SetParent(pnlFrame);
    Frame->SetAlign(ui::alTop);
    Frame->SetHeight(360);
    // Init runs once the frame has its parent and height; the button and editor are handed over
    // after it.
    Frame->Init();
    Frame->SetNewNoteButton(NewNote);
    Frame->SetRichEditControl(Editor);
    return Frame;
}

TfrmDrawers* DrawersTest::MakeForm() {
    Form = rtl::Create<TfrmDrawers>(Page.get(), pnlForm, TDrawers{}, TDrawers{});
    Form->SetAlign(ui::alBottom);
    Form->SetRichEditControl(Editor);
    Form->SetSplitter(Splitter);
    Form->SetDefTempPiece(2);
    return Form;
}

// Looks through one level and returns the first node whose text matches exactly, or null; it does
// not go down into children.
ui::TTreeNode* DrawersTest::Child(ui::TTreeView* Tree, ui::TTreeNode* Parent, const std::string& Text) {
    for (ui::TTreeNode* n = Parent ? Parent->getFirstChild() : Tree->Items()->GetFirstNode(); n; n = n->getNextSibling())
        if (n->Text() == Text) return n;
    return nullptr;
}

// Each name is looked up among the children of the node before it. With a path of two names the
// first node is opened and the second is selected but not opened. A name that is not found gives
// null and leaves the nodes before it open; an empty path gives null too.
ui::TTreeNode* DrawersTest::Walk(TTemplatesDrawer& Drawer, const std::vector<std::string>& Path) {
    ui::TTreeNode* node = nullptr;
    for (size_t i = 0; i < Path.size(); ++i) {
        node = Child(Drawer.tvTemplates, node, Path[i]);
        if (!node) return nullptr;
        if (i + 1 < Path.size()) {
            // folders open at once; a group opens on the next click as for the user
            node->Expand(false);
            if (!node->Expanded()) {
                Drawer.tvTemplates->SetSelected(node);
                // The click lands two pixels inside the node's text, on the node just selected.
                // The node must be open before the next name is looked up among its children.
                ui::test::ClickMouse(Drawer.tvTemplates, node->DisplayRect(true).Left + 2,
                                     node->DisplayRect(true).Top + 2);
            }
        }
    }
    if (node) Drawer.tvTemplates->SetSelected(node);
    return node;
}

std::vector<std::string> DrawersTest::TopTexts(ui::TTreeView* Tree) {
    std::vector<std::string> texts;
    for (ui::TTreeNode* n = Tree->Items()->GetFirstNode(); n; n = n->getNextSibling()) texts.push_back(n->Text());
    return texts;
}

void DrawersTest::Pump() { ui::Application->ProcessMessages(); }

}  // namespace zelt::test
