// The template editor's lower half: the template's own boilerplate, a group's whole boilerplate,
// the notes, the check for errors and the preview of the edited text.
#include <algorithm>
#include <string>

#include "documents/uSpell.h"
#include "foundation/QBFn.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Keyboard.h"
#include "templates/dShared.h"
#include "templates/editor/fTemplateEditor.h"
#include "templates/editor/fTemplateFieldEditor.h"
#include "templates/editor/fTemplateFields.h"
#include "templates/editor/fTemplateObjects.h"
#include "templates/editor/fTemplateView.h"
#include "templates/rTemplates.h"

namespace zelt {

namespace {

// Builds and runs the text area below the trees: the template's own text, a read-only view of a
// group's whole text, and the notes. CreateTextArea makes the controls and menus and connects
// their events. DisplayBoilerplate fills the boxes for a node and picks the layout, while
// reBoilChange and reNotesChange carry typing back to the template. FUpdating keeps filling apart
// from typing, and two saved splitter heights let the layout return when a box is shown again. The
// error check leaves its result in FBPOK, which the preview reads directly afterwards.
constexpr int MinBoxHeight = 30;
// the boilerplate area as a whole never gets lower than this
constexpr int MinAreaHeight = 40;

// Tells whether any line has more than 80 characters: 80 gives false, 81 gives true. Each CR and
// LF ends a piece, so a CR LF pair merely adds an empty piece between two lines. Empty text gives
// false.
bool HasLongLine(const std::string& Text) {
    size_t start = 0;
    while (start <= Text.size()) {
        size_t end = Text.find_first_of("\r\n", start);
        if (end == std::string::npos) end = Text.size();
        if (end - start > 80) return true;
        // The last piece has been measured; without this stop the loop would go on past the end of
        // the text.
        if (end == Text.size()) break;
        start = end + 1;
    }
    return false;
}

bool HasLines(const ui::TCustomRichEdit* Box) { return Box->Lines()->Count() > 0; }

bool ClipboardHasText() { return ui::Clipboard()->HasFormat(ui::CF_TEXT); }

}  // namespace

// Runs once to build the area. The handlers made here outlive this method, so they hold their
// boxes and helpers by value; only helpers used up during the build may refer to its locals.
void TfrmTemplateEditor::CreateTextArea() {
    auto label = [this](ui::TWinControl* Parent, const char* Name, const char* Caption, int Left, int Width) {
        auto* l = ui::Place<ui::TLabel>(this, Parent, Name, Left, 3, Width, 14);
        l->SetCaption(Caption);
        return l;
    };
    auto on = [this](void (TfrmTemplateEditor::*Handler)(rtl::TObject*)) {
        return [this, Handler](rtl::TObject* Sender) { (this->*Handler)(Sender); };
    };
    auto box = [this](ui::TWinControl* Parent, const char* Name, const char* Caption) {
        auto* re = ui::Place<TCaptionRichEdit>(this, Parent, Name, 0, 20, 900, 60);
        re->SetCaption(Caption);
        re->SetPlainText(true);
        re->Constraints()->SetMinHeight(MinBoxHeight);
        return re;
    };

    pnlBoilerplate = ui::Place<ui::TPanel>(this, this, "pnlBoilerplate", 0, 384, 900, 144);
    pnlBoilerplate->SetAlign(ui::alClient);
    pnlBoilerplate->SetBevelOuter(ui::bvNone);
    pnlBoilerplate->OnResize = on(&TfrmTemplateEditor::pnlBoilerplateResize);
    pnlBoilerplate->Constraints()->SetMinHeight(MinAreaHeight);
    // the main splitter gives the top panel what the boilerplate area loses
    splMain->OnCanResize = [this](rtl::TObject*, int& NewSize, bool& Accept) {
        const ui::TControl* above = splMain->ResizeControl();
        // Growing the top panel from 300 to 350 is a loss of 50; an area 144 high keeps 94 and the
        // move is accepted. Growing it to 410 would leave 34, under the minimum of 40, and is
        // refused. Shrinking the top panel is always accepted.
        const int loss = above ? NewSize - above->Height() : 0;
        Accept = loss <= 0 || pnlBoilerplateCanResize(pnlBoilerplate->Height() - loss);
    };

    // bottom up: the notes, their splitter, the group's text, its splitter; the own text fills the rest
    pnlNotes = ui::Place<ui::TPanel>(this, pnlBoilerplate, "pnlNotes", 0, 100, 900, 1);
    pnlNotes->SetAlign(ui::alBottom);
    pnlNotes->SetBevelOuter(ui::bvNone);
    // Stays hidden at a height of 1 until cbNotesClick opens it.
    pnlNotes->SetVisible(false);
    lblNotes = label(pnlNotes, "lblNotes", "Template Notes:", 4, 200);
    lblNotes->SetAlign(ui::alTop);
    reNotes = box(pnlNotes, "reNotes", "Template Notes");
    reNotes->SetAlign(ui::alClient);
    reNotes->SetScrollBars(ui::ssVertical);
    reNotes->SetWantTabs(true);
    reNotes->SetReadOnly(true);
    lblNotes->SetFocusControl(reNotes);
    splNotes = ui::Place<ui::TSplitter>(this, pnlBoilerplate, "splNotes", 0, 96, 900, 3);
    splNotes->SetAlign(ui::alBottom);
    splNotes->SetHeight(3);
    splNotes->SetVisible(false);

    pnlGroupBP = ui::Place<ui::TPanel>(this, pnlBoilerplate, "pnlGroupBP", 0, 60, 900, 40);
    pnlGroupBP->SetAlign(ui::alBottom);
    pnlGroupBP->SetBevelOuter(ui::bvNone);
    pnlGroupBP->Constraints()->SetMinHeight(MinBoxHeight);
    // Hidden at first; ShowGroupBoilerplate shows it for a group that can be edited, and then
    // swaps the alignments of the two boxes.
    pnlGroupBP->SetVisible(false);
    auto* groupHead = ui::Place<ui::TPanel>(this, pnlGroupBP, "pnlGroupBPHead", 0, 0, 900, 18);
    groupHead->SetAlign(ui::alTop);
    groupHead->SetBevelOuter(ui::bvNone);
    lblGroupBP = label(groupHead, "lblGroupBP", "Group Boilerplate", 4, 200);
    lblGroupRow = label(groupHead, "lblGroupRow", "Line:", 700, 90);
    lblGroupCol = label(groupHead, "lblGroupCol", "Column:", 800, 90);
    reGroupBP = box(pnlGroupBP, "reGroupBP", "Group Boilerplate");
    reGroupBP->SetAlign(ui::alClient);
    reGroupBP->SetReadOnly(true);
    reGroupBP->SetScrollBars(ui::ssBoth);
    reGroupBP->SetColor(ui::clCream);
    lblGroupBP->SetFocusControl(reGroupBP);
    splBoil = ui::Place<ui::TSplitter>(this, pnlBoilerplate, "splBoil", 0, 56, 900, 3);
    splBoil->SetAlign(ui::alBottom);
    splBoil->SetHeight(3);
    splBoil->SetVisible(false);

    pnlBP = ui::Place<ui::TPanel>(this, pnlBoilerplate, "pnlBP", 0, 0, 900, 20);
    pnlBP->SetAlign(ui::alTop);
    pnlBP->SetBevelOuter(ui::bvNone);
    lblBoilerplate = label(pnlBP, "lblBoilerplate", "Template &Boilerplate", 4, 140);
    cbLongLines = ui::Place<ui::TCheckBox>(this, pnlBP, "cbLongLines", 160, 2, 130, 17);
    cbLongLines->SetCaption("Allow Lon&g Lines");
    lblBoilRow = label(pnlBP, "lblBoilRow", "Line:", 700, 90);
    lblBoilCol = label(pnlBP, "lblBoilCol", "Column:", 800, 90);
    reBoil = box(pnlBoilerplate, "reBoil", "Template Boilerplate");
    reBoil->SetAlign(ui::alClient);
    reBoil->SetScrollBars(ui::ssVertical);
    // With this the box takes a plain Tab as text, so leaving it by keyboard depends on the three
    // key handlers connected further down.
    reBoil->SetWantTabs(true);
    // Read-only until EnableControls finds that the selected template may be edited.
    reBoil->SetReadOnly(true);
    lblBoilerplate->SetFocusControl(reBoil);
    // a box whose text takes another size (its font, say) is limited to its width again
    reBoil->OnResizeRequest = reNotes->OnResizeRequest = [this](rtl::TObject* Sender, const ui::TRect& Rect) {
        reResizeRequest(Sender, Rect);
    };

    cbNotes->SetHint("Keep notes about a template that can be seen from the templates drawer");
    cbNotes->SetShowHint(true);

    // ---- the Edit menu and the boxes' pop-ups
    auto item = [this](ui::TMenuItem* Parent, const std::string& Name, const char* Caption, ui::Word Key,
                       std::function<void(rtl::TObject*)> Click) {
        auto* mi = rtl::Create<ui::TMenuItem>(this);
        // UpdateBPMenu, popGroupPopup and popNotesPopup find items by these names, so a name
        // changed in one place only would leave the item's state without updates. The form owns
        // the item, which lets its FindComponent see it.
        mi->SetName(Name);
        mi->SetCaption(Caption);
        // A Key of 0 leaves the item without a shortcut; any other is combined with Ctrl.
        if (Key) mi->SetShortCut(ui::ShortCut(Key, ui::ssCtrl));
        mi->OnClick = std::move(Click);
        Parent->Add(mi);
        return mi;
    };
    auto line = [this](ui::TMenuItem* Parent) {
        auto* mi = rtl::Create<ui::TMenuItem>(this);
        mi->SetCaption("-");
        Parent->Add(mi);
    };
    auto act = [](ui::TCustomRichEdit* Box, void (ui::TCustomEdit::*Command)()) {
        return [Box, Command](rtl::TObject*) { (Box->*Command)(); };
    };
    auto paste = [](ui::TCustomRichEdit* Box) {
        return [Box](rtl::TObject*) {
            // Inserts the clipboard's text in place of the selection. The read-only state is
            // tested here as well because a shortcut can arrive without the menu having been
            // opened and its items disabled.
            if (!Box->ReadOnly() && ClipboardHasText()) Box->SetSelText(ui::Clipboard()->AsText());
        };
    };
    // The Edit menu's shortcuts reach the window before the focused control: with the focus in
    // another edit box (the name, a search) its clipboard commands act on that box.
    auto target = [this]() -> ui::TCustomEdit* {
        auto* focused = dynamic_cast<ui::TCustomEdit*>(ActiveControl());
        // With no edit box focused, for instance when the focus is in a tree, the command goes to
        // the template's own text.
        return focused ? focused : reBoil;
    };
    auto actMain = [target](void (ui::TCustomEdit::*Command)()) {
        // The target is looked up at each click, not when the menu is built, because the focus
        // will have changed by then.
        return [target, Command](rtl::TObject*) { (target()->*Command)(); };
    };
    auto pasteMain = [target](rtl::TObject*) {
        ui::TCustomEdit* box = target();
        if (!box->ReadOnly() && ClipboardHasText()) box->SetSelText(ui::Clipboard()->AsText());
    };
    // the boilerplate's items, in the Edit menu (with the group submenu) and in its pop-up
    auto bpItems = [&](ui::TMenuItem* Parent, const std::string& Prefix, bool Main) {
        auto command = [&](void (ui::TCustomEdit::*Command)()) -> std::function<void(rtl::TObject*)> {
            // The Edit menu's commands follow the focus, while the pop-up belongs to one box and
            // acts on that box alone.
            if (Main) return actMain(Command);
            return act(reBoil, Command);
        };
        auto name = [&Prefix](const char* Rest) { return Prefix + Rest; };
        ui::TMenuItem* undo = item(Parent, name("Undo"), "&Undo", 'Z', command(&ui::TCustomEdit::Undo));
        line(Parent);
        ui::TMenuItem* cut = item(Parent, name("Cut"), "Cu&t", 'X', command(&ui::TCustomEdit::CutToClipboard));
        ui::TMenuItem* copy = item(Parent, name("Copy"), "&Copy", 'C', command(&ui::TCustomEdit::CopyToClipboard));
        ui::TMenuItem* pasteItem = item(Parent, name("Paste"), "&Paste", 'V',
                                        Main ? std::function<void(rtl::TObject*)>(pasteMain) : paste(reBoil));
        line(Parent);
        ui::TMenuItem* all = item(Parent, name("SelectAll"), "Select &All", 'A', command(&ui::TCustomEdit::SelectAll));
        line(Parent);
        ui::TMenuItem* object = item(Parent, name("InsertObject"), "&Insert Patient Data (Object)", 'I',
                                     on(&TfrmTemplateEditor::mnuBPInsertObjectClick));
        ui::TMenuItem* field =
            item(Parent, name("InsertField"), "Insert Template &Field", 'F', on(&TfrmTemplateEditor::mnuBPInsertFieldClick));
        line(Parent);
        ui::TMenuItem* errors =
            item(Parent, name("ErrorCheck"), "Check for &Errors", 'E', on(&TfrmTemplateEditor::mnuBPErrorCheckClick));
        ui::TMenuItem* tryIt = item(Parent, name("Try"), "Preview/Print Template", 'T', on(&TfrmTemplateEditor::mnuBPTryClick));
        line(Parent);
        ui::TMenuItem* grammar =
            item(Parent, name("CheckGrammar"), "Check &Grammar", 'G', on(&TfrmTemplateEditor::mnuBPCheckGrammarClick));
        ui::TMenuItem* spelling =
            item(Parent, name("SpellCheck"), "Check &Spelling", 'S', on(&TfrmTemplateEditor::mnuBPSpellCheckClick));
        // Only the Edit menu's items are kept in members. The pop-up's twins are reached by name,
        // with the prefix mnuPopBP.
        if (Main) {
            mnuBPUndo = undo, mnuBPCut = cut, mnuBPCopy = copy, mnuBPPaste = pasteItem, mnuBPSelectAll = all;
            mnuBPInsertObject = object, mnuBPInsertField = field, mnuBPErrorCheck = errors, mnuBPTry = tryIt;
            mnuBPCheckGrammar = grammar, mnuBPSpellCheck = spelling;
        }
    };
    bpItems(mnuEdit, "mnuBP", true);
    line(mnuEdit);
    // Opens a submenu, so it needs neither a shortcut nor a click handler.
    mnuGroupBoilerplate = item(mnuEdit, "mnuGroupBoilerplate", "Group &Boilerplate", 0, nullptr);
    mnuGroupBPCopy =
        item(mnuGroupBoilerplate, "mnuGroupBPCopy", "&Copy", 0, act(reGroupBP, &ui::TCustomEdit::CopyToClipboard));
    mnuGroupBPSelectAll =
        item(mnuGroupBoilerplate, "mnuGroupBPSelectAll", "Select &All", 0, act(reGroupBP, &ui::TCustomEdit::SelectAll));
    mnuEdit->OnClick = on(&TfrmTemplateEditor::mnuEditClick);

    popBoilerplate = rtl::Create<ui::TPopupMenu>(this);
    popBoilerplate->SetName("popBoilerplate");
    bpItems(popBoilerplate->Items(), "mnuPopBP", false);
    // States such as the selection and the clipboard change at any time, so they are worked out
    // each time the menu opens.
    popBoilerplate->OnPopup = [this](rtl::TObject*) { UpdateBPMenu(false); };
    reBoil->SetPopupMenu(popBoilerplate);

    popGroup = rtl::Create<ui::TPopupMenu>(this);
    popGroup->SetName("popGroup");
    item(popGroup->Items(), "mnuPopGroupCopy", "&Copy", 'C', act(reGroupBP, &ui::TCustomEdit::CopyToClipboard));
    item(popGroup->Items(), "mnuPopGroupSelectAll", "Select &All", 'A', act(reGroupBP, &ui::TCustomEdit::SelectAll));
    popGroup->OnPopup = on(&TfrmTemplateEditor::popGroupPopup);
    reGroupBP->SetPopupMenu(popGroup);

    popNotes = rtl::Create<ui::TPopupMenu>(this);
    popNotes->SetName("popNotes");
    item(popNotes->Items(), "mnuNotesUndo", "&Undo", 'Z', act(reNotes, &ui::TCustomEdit::Undo));
    line(popNotes->Items());
    item(popNotes->Items(), "mnuNotesCut", "Cu&t", 'X', act(reNotes, &ui::TCustomEdit::CutToClipboard));
    item(popNotes->Items(), "mnuNotesCopy", "&Copy", 'C', act(reNotes, &ui::TCustomEdit::CopyToClipboard));
    item(popNotes->Items(), "mnuNotesPaste", "&Paste", 'V', paste(reNotes));
    line(popNotes->Items());
    item(popNotes->Items(), "mnuNotesSelectAll", "Select &All", 'A', act(reNotes, &ui::TCustomEdit::SelectAll));
    line(popNotes->Items());
    item(popNotes->Items(), "mnuNotesGrammar", "Check &Grammar", 'G', [this](rtl::TObject*) {
        GrammarCheckForControl(reNotes);
    });
    item(popNotes->Items(), "mnuNotesSpelling", "Check &Spelling", 'S', [this](rtl::TObject*) {
        SpellCheckForControl(reNotes);
    });
    popNotes->OnPopup = on(&TfrmTemplateEditor::popNotesPopup);
    reNotes->SetPopupMenu(popNotes);

    // ---- events
    reBoil->OnChange = on(&TfrmTemplateEditor::reBoilChange);
    reNotes->OnChange = on(&TfrmTemplateEditor::reNotesChange);
    reBoil->OnSelectionChange = [this](rtl::TObject*) { UpdateXY(reBoil, lblBoilCol, lblBoilRow); };
    reGroupBP->OnSelectionChange = [this](rtl::TObject*) { UpdateXY(reGroupBP, lblGroupCol, lblGroupRow); };
    cbNotes->OnClick = on(&TfrmTemplateEditor::cbNotesClick);
    cbLongLines->OnClick = on(&TfrmTemplateEditor::cbLongLinesClick);
    // Both splitters share one handler, which sees from the visible panels which heights to save.
    splBoil->OnMoved = splNotes->OnMoved = on(&TfrmTemplateEditor::splBoilMoved);
    // The text and the notes both accept tabs, so both need the same handling of Tab and Escape.
    for (ui::TCustomRichEdit* re : {static_cast<ui::TCustomRichEdit*>(reBoil), static_cast<ui::TCustomRichEdit*>(reNotes)}) {
        re->OnKeyDown = [this](rtl::TObject* Sender, ui::Word& Key, ui::TShiftState Shift) {
            reBoilKeyDown(Sender, Key, Shift);
        };
        re->OnKeyPress = [this](rtl::TObject* Sender, char32_t& Key) { reBoilKeyPress(Sender, Key); };
        re->OnKeyUp = [this](rtl::TObject* Sender, ui::Word& Key, ui::TShiftState Shift) {
            reBoilKeyUp(Sender, Key, Shift);
        };
    }
}

// ---- showing the text

void TfrmTemplateEditor::DisplayBoilerplate(ui::TTreeNode* Node) {
    const bool updating = FUpdating;
    FUpdating = true;
    rtl::TScopeExit restore([this, updating] { FUpdating = updating; });
    pnlBoilerplateResize(this);
    reBoil->Clear();
    TTemplate* t = NodeTemplate(Node);
    bool group = false;
    // No template, a folder or a root: the box is emptied and locked, and the insertion windows
    // are told.
    if (!t || (t->RealType() != TTemplateType::ttDoc && t->RealType() != TTemplateType::ttGroup)) {
        reBoil->SetReadOnly(true);
        UpdateReadOnlyColorScheme(reBoil, true);
        UpdateInsertsDialogs();
    } else {
        std::string text;
        // An editable group shows its own text for editing and the whole text, children included,
        // below it. A read-only group needs just one box and shows the whole text there, which is
        // why EnableControls must have run before.
        if (t->RealType() == TTemplateType::ttGroup && !reBoil->ReadOnly()) {
            text = t->GetBoilerplate();
            reGroupBP->SetText(t->FullBoilerplate());
            group = true;
        } else {
            text = t->FullBoilerplate();
        }
        reBoil->SetText(text);
        // Adjusts the width limit to the text: one line of more than 80 characters ticks the box.
        cbLongLines->SetChecked(HasLongLine(text));
    }
    const bool special = t && (t->IsReminderDialog() || t->IsCOMObject());
    // A reminder dialog or COM object has no text to edit, so its box is hidden. With no template
    // the empty box stays in view.
    ShowBoilerPlate(group || !special);
    ShowGroupBoilerplate(group);
    // Repeated because the visible boxes and their alignment have changed since the first call.
    pnlBoilerplateResize(this);
    // The COM panel appears only when the text box is out of the way.
    pnlCOM->SetVisible(!reBoil->Visible() && t && t->IsCOMObject());
}

void TfrmTemplateEditor::ShowBoilerPlate(bool Visible) {
    pnlBP->SetVisible(Visible);
    reBoil->SetVisible(Visible);
}

// Switches between two layouts. With the group's view, the own text sits on top at its saved
// height and the view takes the rest; without it, the own text fills the area.
void TfrmTemplateEditor::ShowGroupBoilerplate(bool Visible) {
    pnlGroupBP->SetVisible(Visible);
    splBoil->SetVisible(Visible);
    if (Visible) {
        reBoil->SetAlign(ui::alTop);
        // The saved height may be too small or still unset, so the box gets at least 30.
        reBoil->SetHeight(std::max(MinBoxHeight, tmplEditorSplitterBoil));
        pnlGroupBP->SetAlign(ui::alClient);
        splBoil->SetAlign(ui::alTop);
        splBoil->SetHeight(3);
        // Aligned controls are ordered by their position, so the splitter is placed right under
        // the text; otherwise it could land above the box it should resize.
        splBoil->SetTop(reBoil->Top() + reBoil->Height());
    } else {
        pnlGroupBP->SetAlign(ui::alBottom);
        splBoil->SetAlign(ui::alBottom);
        splBoil->SetHeight(3);
        reBoil->SetAlign(ui::alClient);
        // A maximum height of 0 means no limit.
        pnlNotes->Constraints()->SetMaxHeight(0);
    }
}

void TfrmTemplateEditor::pnlBoilerplateResize(rtl::TObject*) {
    // Keeps room for the own text: in an area 144 high, a group view of 130 is cut to 115. In an
    // area of 50 the sum would give 21, so the minimum of 30 applies.
    if (pnlGroupBP->Visible() && pnlGroupBP->Height() > pnlBoilerplate->Height() - 29)
        pnlGroupBP->SetHeight(std::max(MinBoxHeight, pnlBoilerplate->Height() - 29));
    // Allowing long lines raises the limit from 79 to 240. The notes keep theirs.
    LimitEditWidth(reBoil, cbLongLines->Checked() ? 240 : 79);
    LimitEditWidth(reNotes, 80);
}

void TfrmTemplateEditor::reResizeRequest(rtl::TObject*, const ui::TRect& Rect) {
    // Setting the width can bring another request for the same rectangle; ignoring it ends the
    // round. The remembered rectangle is shared by both boxes.
    if (Rect == FLastRect) return;
    FLastRect = Rect;
    pnlBoilerplateResize(this);
}

bool TfrmTemplateEditor::pnlBoilerplateCanResize(int NewHeight) const { return NewHeight >= MinAreaHeight; }

void TfrmTemplateEditor::splBoilMoved(rtl::TObject*) {
    // Only the height of a box that is on view is worth saving. ShowGroupBoilerplate and
    // cbNotesClick use these values the next time they open a box.
    if (reBoil->Visible() && pnlGroupBP->Visible()) tmplEditorSplitterBoil = reBoil->Height();
    if (pnlNotes->Visible()) tmplEditorSplitterNotes = pnlNotes->Height();
    pnlBoilerplateResize(this);
    // a saved height that would leave the other box under its minimum is taken back
    const int groupMin = pnlGroupBP->Constraints()->MinHeight();
    if (!pnlNotes->Visible() && pnlGroupBP->Top() - groupMin >= pnlNotes->Top())
        tmplEditorSplitterNotes = std::max(MinBoxHeight, pnlGroupBP->Height() - groupMin - splNotes->Height() - 10);
    if (!pnlGroupBP->Visible() && pnlGroupBP->Top() >= pnlNotes->Top() + groupMin)
        tmplEditorSplitterBoil = std::max(MinBoxHeight, reBoil->Height() - groupMin - 10);
}

void TfrmTemplateEditor::cbNotesClick(rtl::TObject*) {
    const bool show = cbNotes->Checked();
    if (show) {
        // If the saved notes height would not leave the group view its 30, the notes open small
        // instead: with a view of 100, a saved 80 reaches the limit of 70 and becomes 30.
        if (pnlGroupBP->Visible() && tmplEditorSplitterNotes >= pnlGroupBP->Height() - MinBoxHeight) tmplEditorSplitterNotes = MinBoxHeight;
        pnlNotes->Constraints()->SetMinHeight(MinBoxHeight);
        // The label takes its share of the panel, so the floor is 30 plus the label's height: 44
        // with a label of 14.
        pnlNotes->SetHeight(std::max(MinBoxHeight + lblNotes->Height(), tmplEditorSplitterNotes));
        pnlNotes->SetVisible(true);
        splNotes->SetVisible(true);
        splNotes->SetHeight(3);
        // Puts the splitter directly above the notes, so that dragging it resizes them.
        splNotes->SetTop(pnlNotes->Top() - 3);
    } else {
        pnlNotes->SetVisible(false);
        splNotes->SetVisible(false);
        // The minimum has to come down first, or it would hold the panel at 30 when the height is
        // set to 1.
        pnlNotes->Constraints()->SetMinHeight(1);
        pnlNotes->SetHeight(1);
    }
    pnlBoilerplateResize(this);
}

void TfrmTemplateEditor::cbLongLinesClick(rtl::TObject*) {
    pnlBoilerplateResize(this);
    pnlBoilerplateResize(this);
}

// Handed to the insertion windows as a callback. It only ever turns long lines on, so a user's
// tick is never taken away here.
void TfrmTemplateEditor::AutoLongLines(rtl::TObject*) {
    if (!cbLongLines->Checked()) cbLongLines->SetChecked(true);
}

void TfrmTemplateEditor::UpdateXY(ui::TCustomRichEdit* Edit, ui::TLabel* ColLabel, ui::TLabel* RowLabel) {
    const ui::TPoint at = Edit->CaretPos();
    RowLabel->SetCaption("Line: " + std::to_string(at.Y + 1));
    ColLabel->SetCaption("Column: " + std::to_string(at.X + 1));
}

// ---- edits

void TfrmTemplateEditor::reBoilChange(rtl::TObject*) {
    if (FUpdating || !FCurTree || !FCurTree->Selected()) return;
    TTemplate* shown = NodeTemplate(FCurTree->Selected());
    const std::string text = reBoil->Text();
    // A change event that brings the text the template already has is ignored, so it neither
    // clones the template nor marks it as changed.
    if (shown && shown->GetBoilerplate() == text) return;
    bool cloned = false;
    if (TTemplate* t = StartChange(cloned)) {
        // Has to be read before the new text is stored, or the switch between empty and filled
        // would go unnoticed below.
        const bool wasEmpty = t->GetBoilerplate().empty();
        const bool nowEmpty = text.empty();
        t->SetBoilerplate(text);
        if (t->RealType() == TTemplateType::ttGroup) {
            int gap = 0;
            try {
                // An empty or non-numeric gap box makes stoi throw, and the gap is then taken as
                // 0.
                gap = std::stoi(edtGap->Text());
            } catch (...) {
                gap = 0;
            }
            t->SetGap(gap);
            const bool updating = FUpdating;
            FUpdating = true;
            rtl::TScopeExit restore([this, updating] { FUpdating = updating; });
            // The lower view contains the group's own text, so it is rebuilt on each edit. The
            // flag marks this as filling, not typing.
            if (pnlGroupBP->Visible()) reGroupBP->SetText(t->FullBoilerplate());
        }
        if (cloned) RedrawTrees();
        if (wasEmpty != nowEmpty) {
            // a group's dialog options depend on whether it has a text of its own
            const int caret = reBoil->SelStart();
            ShowInfo(FCurTree->Selected());
            reBoil->SetSelStart(caret);
        }
    }
    btnApply->SetEnabled(true);
}

void TfrmTemplateEditor::reNotesChange(rtl::TObject*) {
    if (FUpdating || !FCurTree || !FCurTree->Selected()) return;
    ui::TTreeNode* node = FCurTree->Selected();
    if (CanClone(node)) {
        const bool cloned = Clone(node);
        // Read after Clone, because the node may now hold a copy instead of the template it had
        // before.
        TTemplate* t = NodeTemplate(node);
        if (t && t->CanModify()) {
            t->SetDescription(reNotes->Text());
            UpdateApply(t);
            if (cloned) RedrawTrees();
        }
    }
    btnApply->SetEnabled(true);
}

// ---- the insertion windows

void TfrmTemplateEditor::mnuBPInsertObjectClick(rtl::TObject*) {
    // Created on first use and shown again afterwards, so the object list is read once for the
    // life of the window.
    if (!frmTemplateObjects) {
        dmodShared->LoadDNXObjects();
        frmTemplateObjects = rtl::Create<TfrmTemplateObjects>(this);
        // Asks to be notified when the window is destroyed, since this form keeps a pointer to it
        // between uses.
        frmTemplateObjects->FreeNotification(this);
        const rtl::TStringList* all = dmodShared->DNXObjects();
        const rtl::TStringList* personal = nullptr;
        // Users below editor access see just the objects on their personal list, if they have one.
        // An empty list is treated like none, and the full set is offered.
        if (UserTemplateAccessLevel() != TTemplateAccess::taEditor) {
            UpdatePersonalObjects();
            personal = PersonalObjects();
            if (personal && personal->Count() == 0) personal = nullptr;
        }
        if (all)
            for (int i = 0; i < all->Count(); ++i) {
                const std::string& entry = (*all)[i];
                // The personal list holds names, so the second piece of the entry is what gets
                // compared.
                if (personal && personal->IndexOf(Piece(entry, '^', 2)) < 0) continue;
                frmTemplateObjects->cboObjects->Items()->Add(entry);
            }
        frmTemplateObjects->Font()->Assign(Font());
        frmTemplateObjects->Setre(reBoil);
        frmTemplateObjects->SetAutoLongLines([this](rtl::TObject* Sender) { AutoLongLines(Sender); });
    }
    frmTemplateObjects->Show();
}

void TfrmTemplateEditor::mnuBPInsertFieldClick(rtl::TObject*) {
    // Same pattern as the object window: one instance, bound to the template's own text box, able
    // to turn on long lines.
    if (!frmTemplateFields) {
        frmTemplateFields = rtl::Create<TfrmTemplateFields>(this);
        frmTemplateFields->FreeNotification(this);
        frmTemplateFields->Font()->Assign(Font());
        frmTemplateFields->Setre(reBoil);
        frmTemplateFields->SetAutoLongLines([this](rtl::TObject* Sender) { AutoLongLines(Sender); });
    }
    frmTemplateFields->Show();
}

// Called after the text box's read-only state may have changed, so that open windows follow it. A
// window not yet used does not exist and is passed over.
void TfrmTemplateEditor::UpdateInsertsDialogs() {
    if (frmTemplateObjects) frmTemplateObjects->UpdateStatus();
    if (frmTemplateFields) frmTemplateFields->UpdateStatus();
}

// ---- checks and the preview

void TfrmTemplateEditor::mnuBPErrorCheckClick(rtl::TObject* Sender) {
    // Cleared first, so that each early return below counts as not passed for mnuBPTryClick.
    FBPOK = false;
    if (reBoil->Text().empty() || !FCurTree) return;
    TTemplate* t = NodeTemplate(FCurTree->Selected());
    // The template itself is checked before its text.
    if (!t || !dmodShared->TemplateOK(t, "OK")) return;
    rtl::TStringList lines;
    lines.SetText(reBoil->Text());
    rtl::TStringList errors;
    errors.Assign(&TestBoilerplate(&lines));
    if (errors.Count() == 0) {
        FBPOK = true;
        // mnuBPTryClick passes null to keep success silent on the way to the preview. Errors are
        // shown in either case.
        if (Sender) InfoBox("No Errors Found in Boilerplate.", "Information", ui::MB_OK | ui::MB_ICONINFORMATION);
        return;
    }
    std::string text = "Boilerplate Contains Errors:\r\n\r\n";
    for (int i = 0; i < errors.Count(); ++i) text += (i ? "\r\n" : "") + errors[i];
    InfoBox(text, "Error", ui::MB_OK | ui::MB_ICONERROR);
}

void TfrmTemplateEditor::mnuBPTryClick(rtl::TObject*) {
    mnuBPErrorCheckClick(nullptr);
    // An empty text leaves FBPOK false without being an error, so it goes on: a group with no text
    // of its own can still be previewed through its children.
    if (!FBPOK && !reBoil->Text().empty()) return;
    if (!FCurTree) return;
    TTemplate* t = NodeTemplate(FCurTree->Selected());
    if (!t) return;
    ui::TRect bounds{};
    const bool hadView = frmTemplateView != nullptr;
    if (hadView) {
        bounds = frmTemplateView->BoundsRect();
        frmTemplateView->Close();
        // Lets the old preview finish closing before a new one is made, while its bounds are kept
        // so that the new window opens in the same place.
        ui::Application->ProcessMessages();
    }
    TemplatePreviewMode = true;
    // The mode is global, so it must be switched off on each way out, including a cancelled
    // dialog.
    rtl::TScopeExit endPreview([] { TemplatePreviewMode = false; });
    // the template as edited: its objects filled by the host, the dialog shown for its fields
    const std::string text = t->GetText();
    // Cancelling the dialog that asks for the fields ends the preview without a window.
    if (t->GetDialogAborted()) return;
    ShowTemplateData(this, t->PrintName(), text);
    if (hadView && frmTemplateView) frmTemplateView->SetBoundsRect(bounds);
}

void TfrmTemplateEditor::mnuBPSpellCheckClick(rtl::TObject*) { SpellCheckForControl(reBoil); }

void TfrmTemplateEditor::mnuBPCheckGrammarClick(rtl::TObject*) { GrammarCheckForControl(reBoil); }

// ---- menu states

void TfrmTemplateEditor::UpdateBPMenu(bool MainMenu) {
    const bool visible = reBoil->Visible();
    const bool writable = visible && !reBoil->ReadOnly();
    const bool lines = visible && HasLines(reBoil);
    const bool selected = visible && reBoil->SelLength() > 0;
    // Availability is asked last and only when there is writable text to check.
    const bool spell = writable && lines && SpellCheckAvailable();
    // The group view counts too, so a group without its own text can be previewed for what its
    // children supply.
    const bool check = lines || (pnlGroupBP->Visible() && HasLines(reGroupBP));
    auto set = [&](const char* Main, const char* Pop, bool Enabled) {
        auto* mi = dynamic_cast<ui::TMenuItem*>(MainMenu ? FindComponent(Main) : FindComponent(Pop));
        // A hidden text box disables each of these items, whatever its own condition says. A name
        // that is not found is skipped.
        if (mi) mi->SetEnabled(visible && Enabled);
    };
    set("mnuBPInsertObject", "mnuPopBPInsertObject", writable);
    set("mnuBPInsertField", "mnuPopBPInsertField", writable);
    set("mnuBPPaste", "mnuPopBPPaste", writable && ClipboardHasText());
    set("mnuBPErrorCheck", "mnuPopBPErrorCheck", check);
    set("mnuBPTry", "mnuPopBPTry", check);
    set("mnuBPSpellCheck", "mnuPopBPSpellCheck", spell);
    set("mnuBPCheckGrammar", "mnuPopBPCheckGrammar", spell);
    set("mnuBPCopy", "mnuPopBPCopy", selected);
    set("mnuBPCut", "mnuPopBPCut", writable && lines && selected);
    set("mnuBPSelectAll", "mnuPopBPSelectAll", lines);
    set("mnuBPUndo", "mnuPopBPUndo", reBoil->CanUndo());
}

void TfrmTemplateEditor::mnuEditClick(rtl::TObject*) {
    UpdateBPMenu(true);
    mnuGroupBoilerplate->SetEnabled(pnlGroupBP->Visible());
    // This one call refreshes the group's submenu here as well as the pop-up's items, so the two
    // always agree.
    popGroupPopup(nullptr);
}

void TfrmTemplateEditor::popGroupPopup(rtl::TObject*) {
    const bool copy = reGroupBP->SelLength() > 0, all = HasLines(reGroupBP);
    mnuGroupBPCopy->SetEnabled(copy);
    mnuGroupBPSelectAll->SetEnabled(all);
    if (auto* mi = dynamic_cast<ui::TMenuItem*>(FindComponent("mnuPopGroupCopy"))) mi->SetEnabled(copy);
    if (auto* mi = dynamic_cast<ui::TMenuItem*>(FindComponent("mnuPopGroupSelectAll"))) mi->SetEnabled(all);
}

void TfrmTemplateEditor::popNotesPopup(rtl::TObject*) {
    // Works out the states anew each time the notes' pop-up opens; unlike UpdateBPMenu it has no
    // second menu to serve.
    const bool writable = !reNotes->ReadOnly();
    const bool lines = HasLines(reNotes);
    const bool selected = reNotes->SelLength() > 0;
    auto set = [this](const char* Name, bool Enabled) {
        if (auto* mi = dynamic_cast<ui::TMenuItem*>(FindComponent(Name))) mi->SetEnabled(Enabled);
    };
    set("mnuNotesPaste", writable && ClipboardHasText());
    const bool spell = writable && lines && SpellCheckAvailable();
    set("mnuNotesGrammar", spell);
    set("mnuNotesSpelling", spell);
    set("mnuNotesCopy", selected);
    set("mnuNotesCut", writable && lines && selected);
    set("mnuNotesSelectAll", lines);
    set("mnuNotesUndo", reNotes->CanUndo());
}

// ---- keys

void TfrmTemplateEditor::reBoilKeyDown(rtl::TObject*, ui::Word& Key, ui::TShiftState Shift) {
    if (Key != ui::VK_TAB) return;
    const bool shift = Shift & ui::ssShift, ctrl = Shift & ui::ssCtrl;
    // Exactly one of Shift and Ctrl makes Tab a navigation key. A plain Tab is typed into the
    // text, and Ctrl+Shift+Tab is left alone too.
    if (shift != ctrl) {
        FNavigatingTab = true;
        Key = 0;
    }
}

void TfrmTemplateEditor::reBoilKeyPress(rtl::TObject*, char32_t& Key) {
    // The tab character arrives separately from the key press, so it is dropped here; otherwise
    // navigating would also insert a tab.
    if (Key == U'\t' && FNavigatingTab) Key = 0;
}

void TfrmTemplateEditor::reBoilKeyUp(rtl::TObject* Sender, ui::Word& Key, ui::TShiftState Shift) {
    auto* box = dynamic_cast<ui::TWinControl*>(Sender);
    if (!box) return;
    if (Key == ui::VK_TAB && FNavigatingTab) {
        FNavigatingTab = false;
        // The focus moves only when the key is released, after the tab character has been dropped.
        // Ctrl+Tab goes forward, Shift+Tab goes back.
        SelectNext(box, !(Shift & ui::ssShift), true);
        Key = 0;
    } else if (Key == ui::VK_ESCAPE) {
        // Escape goes back to the previous control, a second way out of a box that keeps Tab for
        // itself.
        SelectNext(box, false, true);
        Key = 0;
    }
}

// Gives the trees the same Ctrl letters as the Edit menu, acting on the template's text. True
// means the key belongs to this set, even if nothing was done, as with a paste into a read-only
// box.
bool TfrmTemplateEditor::TreeCtrlKey(ui::Word Key) {
    const bool writable = reBoil->Visible() && !reBoil->ReadOnly();
    switch (Key) {
        case 'A': reBoil->SelectAll(); return true;
        case 'C': reBoil->CopyToClipboard(); return true;
        // Passing a sender makes the check report success as well.
        case 'E': mnuBPErrorCheckClick(this); return true;
        case 'F': mnuBPInsertFieldClick(this); return true;
        case 'G': mnuBPCheckGrammarClick(this); return true;
        case 'I': mnuBPInsertObjectClick(this); return true;
        case 'S': mnuBPSpellCheckClick(this); return true;
        case 'T': mnuBPTryClick(this); return true;
        case 'V':
            if (writable && ClipboardHasText()) reBoil->SetSelText(ui::Clipboard()->AsText());
            return true;
        case 'X':
            if (writable) reBoil->CutToClipboard();
            return true;
        case 'Z': reBoil->Undo(); return true;
        default: return false;
    }
}

}  // namespace zelt
