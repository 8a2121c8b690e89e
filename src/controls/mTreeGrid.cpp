// The tree grid frame: loading a lookup result, the detail area and the row tooltips.
#include "controls/mTreeGrid.h"

#include <algorithm>

#include "foundation/QBFn.h"
#include "platform/rtl/SysUtils.h"

namespace zelt {

namespace {

// The owner manages the panel's lifetime while the parent shows it. The height is set before the
// alignment, so a top or bottom panel is aligned with its final height.
ui::TPanel* MakePanel(rtl::TComponent* Owner, ui::TWinControl* Parent, const char* Name,
                      ui::TAlign Align, int Height) {
    auto* panel = rtl::Create<ui::TPanel>(Owner);
    panel->SetName(Name);
    panel->SetParent(Parent);
    panel->SetBevelOuter(ui::bvNone);
    panel->SetCaption("");
    panel->SetHeight(Height);
    panel->SetAlign(Align);
    return panel;
}

// A labelled row of the detail area: the label panel at the left, the memo beside it.
void MakeRow(rtl::TComponent* Owner, ui::TPanel* Row, const char* LabelName, const char* MemoName,
             ui::TPanel*& Label, ui::TMemo*& Memo) {
    // The label is aligned left and the memo takes the rest of the row, so LayoutDetail only has
    // to set the label's width. 65 is a starting width that its first pass replaces.
    Label = MakePanel(Owner, Row, LabelName, ui::alLeft, Row->Height());
    Label->SetWidth(65);
    Label->SetAlignment(ui::taLeftJustify);
    Label->SetVerticalAlignment(ui::taAlignTop);
    Memo = rtl::Create<ui::TMemo>(Owner);
    Memo->SetName(MemoName);
    Memo->SetParent(Row);
    Memo->SetAlign(ui::alClient);
    Memo->SetBorderStyle(ui::bsNone);
    // Button-face colour, no border, no tab stop and read-only make the memo look like plain text
    // while it can still wrap.
    Memo->SetColor(ui::clBtnFace);
    Memo->SetTabStop(false);
    Memo->SetReadOnly(true);
    Memo->Lines()->Clear();
}

// Changes a to z only; other bytes, such as those of accented letters, stay as they are, so
// FindNode ignores case for ASCII letters alone.
std::string UpperAscii(std::string S) {
    for (char& c : S)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return S;
}

}  // namespace

TTreeGridFrame::TTreeGridFrame(rtl::TComponent* AOwner) : ui::TFrame(AOwner) {
    SetBounds(0, 0, 426, 400);
    pnlTop = MakePanel(this, this, "pnlTop", ui::alTop, 24);
    stTitle = ui::Place<ui::TStaticText>(this, pnlTop, "stTitle", 8, 4, 100, 17);
    stTitle->SetCaption("");
    pnlTop->OnResize = [this](rtl::TObject*) { LayoutDetail(); };

    pnlSpace = MakePanel(this, this, "pnlSpace", ui::alBottom, 8);
    pnlHint = MakePanel(this, this, "pnlHint", ui::alBottom, 72);
    // 72 is the area's own height: it starts directly above the separator space.
    pnlHint->SetTop(pnlSpace->Top() - 72);
    pnlDesc = MakePanel(this, pnlHint, "pnlDesc", ui::alNone, 24);
    pnlCode = MakePanel(this, pnlHint, "pnlCode", ui::alNone, 24);
    pnlTarget = MakePanel(this, pnlHint, "pnlTarget", ui::alNone, 24);
    // The rows are not aligned, since LayoutDetail stacks them by hand; the anchors let their
    // width follow the area.
    for (ui::TPanel* row : {pnlDesc, pnlCode, pnlTarget}) {
        row->SetWidth(pnlHint->ClientWidth());
        row->SetAnchors(ui::akLeft | ui::akTop | ui::akRight);
    }
    MakeRow(this, pnlDesc, "pnlDescText", "mmoDesc", pnlDescText, mmoDesc);
    MakeRow(this, pnlCode, "pnlCodeSys", "mmoCode", pnlCodeSys, mmoCode);
    MakeRow(this, pnlTarget, "pnlTargetCodeSys", "mmoTargetCode", pnlTargetCodeSys, mmoTargetCode);

    tv = rtl::Create<ui::TTreeView>(this);
    tv->SetName("tv");
    tv->SetParent(this);
    tv->SetAlign(ui::alClient);
    tv->SetBorderStyle(ui::bsNone);
    tv->SetHotTrack(true);
    tv->SetRowSelect(true);
    tv->SetReadOnly(true);
    tv->SetHideSelection(false);
    tv->SetIndent(19);
    // Must be set before the first node is added: FindNode and SetColumnTreeModel cast nodes to
    // TLexTreeNode without checking.
    tv->OnCreateNode = [](ui::TTreeNodes* Owner) -> std::unique_ptr<ui::TTreeNode> {
        return std::make_unique<TLexTreeNode>(Owner);
    };
    tv->OnChange = [this](rtl::TObject*, ui::TTreeNode*) { FillDetail(); };
    // With the three show flags still off each row is 1 pixel high, and the area shrinks from 72
    // to 1 + 1 + 1 + 1 = 4 pixels.
    LayoutDetail();
}

// Gives nullptr when nothing is selected, which FillDetail takes as the order to blank the memos.
TLexTreeNode* TTreeGridFrame::SelectedNode() const {
    return dynamic_cast<TLexTreeNode*>(tv->Selected());
}

// Fills the detail itself, so the result does not depend on the tree raising OnChange for a change
// made in code.
void TTreeGridFrame::SetSelectedNode(TLexTreeNode* Value) {
    tv->SetSelected(Value);
    FillDetail();
}

// Lays out without filling: FillDetail writes to visible memos only, so set the show flags before
// selecting a node.
void TTreeGridFrame::SetShowDescription(bool Value) {
    fShowDesc = Value;
    LayoutDetail();
}

void TTreeGridFrame::SetShowCode(bool Value) {
    fShowCode = Value;
    LayoutDetail();
}

void TTreeGridFrame::SetShowTargetCode(bool Value) {
    fShowTargetCode = Value;
    LayoutDetail();
}

void TTreeGridFrame::SetHorizPanelSpace(int Value) {
    fHorizPanelSpace = Value;
    LayoutDetail();
}

void TTreeGridFrame::SetVertPanelSpace(int Value) {
    fVertPanelSpace = Value;
    LayoutDetail();
}

void TTreeGridFrame::FontChanged() {
    ui::TFrame::FontChanged();
    LayoutDetail();
}

void TTreeGridFrame::FillDetail() {
    if (TLexTreeNode* node = SelectedNode()) {
        if (mmoDesc->Visible()) mmoDesc->SetText(node->CodeDescription);
        // The code system becomes the row's label: "ABC" is shown as "ABC:  ".
        if (pnlCodeSys->Visible() && !node->CodeSys.empty()) SetCodeTitle(node->CodeSys + ":  ");
        if (mmoCode->Visible() && !node->Code.empty()) mmoCode->SetText(node->Code);
        if (pnlTargetCodeSys->Visible() && !node->TargetCodeSys.empty())
            SetTargetTitle(node->TargetCodeSys + ":  ");
        if (mmoTargetCode->Visible() && !node->TargetCode.empty())
            mmoTargetCode->SetText(node->TargetCode);
    } else {
        for (ui::TMemo* memo : {mmoDesc, mmoCode, mmoTargetCode})
            if (memo->Visible()) memo->SetText("");
    }
    // New text may wrap to another number of lines and a new title may be wider, so the rows are
    // measured again.
    LayoutDetail();
}

// Counts the lines the text wraps to at the memo's width, at least one so that an empty memo keeps
// a row. Three lines of 13 pixels with a spacing of 2 give 3 * 13 + 2 * 2 = 43.
int TTreeGridFrame::RowHeight(ui::TMemo* Memo) const {
    ui::TCanvas canvas;
    canvas.Font()->Assign(Memo->Font());
    const std::string text = Memo->Text();
    auto lines = WrapTextByPixels(text, Memo->Width(), &canvas, PreSeparatorChars,
                                  PostSeparatorChars);
    const int n = std::max(1, lines ? lines->Count() : 0);
    const int h = TextHeightByFont(Font(), text);
    return n * h + (n - 1) * fVertPanelSpace;
}

// Shows or hides each row, measures the visible ones, stacks them and then fits the area to their
// total. Setters, font changes, resizes and new detail text end here, so it has to cope with any
// mix of flags.
void TTreeGridFrame::LayoutDetail() {
    if (!pnlHint || !pnlDesc || !pnlCode || !pnlTarget) return;  // still being built
    const bool shows[] = {fShowDesc, fShowCode, fShowTargetCode};
    ui::TPanel* rows[] = {pnlDesc, pnlCode, pnlTarget};
    ui::TPanel* labels[] = {pnlDescText, pnlCodeSys, pnlTargetCodeSys};
    ui::TMemo* memos[] = {mmoDesc, mmoCode, mmoTargetCode};
    int labelWidth = 0, total = 0, top = 0;
    for (int i = 0; i < 3; ++i) {
        labels[i]->SetVisible(shows[i]);
        memos[i]->SetVisible(shows[i]);
        int height = 1;
        if (shows[i]) {
            height = RowHeight(memos[i]);
            // The labels share the width of the widest visible one, which lines the memos up. The
            // inner max keeps a negative HorizPanelSpace from giving a negative width.
            labelWidth = std::max(labelWidth, std::max(0, TextWidthByFont(Font(), labels[i]->Caption()) +
                                                              fHorizPanelSpace));
        }
        rows[i]->SetBounds(0, top, pnlHint->ClientWidth(), height);
        top += height + 1;
        total += height;
        if (i == 0) total += 1;  // the pixel under the description row
    }
    // above the separator space, which stays at the bottom
    pnlHint->SetBounds(pnlHint->Left(), pnlSpace->Top() - total, pnlHint->Width(), total);
    for (ui::TPanel* label : labels) label->SetWidth(labelWidth);
}

// Walks the nodes in tree order and stops at the first match, so among equal terms the topmost
// wins. Selecting it goes to the tree directly, and the detail follows through OnChange.
TLexTreeNode* TTreeGridFrame::FindNode(const std::string& AValue) {
    const std::string wanted = UpperAscii(AValue);
    for (ui::TTreeNode* node = tv->Items()->GetFirstNode(); node; node = node->GetNext()) {
        std::string text = node->Text();
        // A term shown as "Aspirin *" is compared as "Aspirin"; a star without a space before it
        // stays part of the term.
        if (size_t star = text.find(" *"); star != std::string::npos) text.resize(star);
        if (UpperAscii(text) != wanted) continue;
        node->MakeVisible();
        tv->SetSelected(node);
        return static_cast<TLexTreeNode*>(node);
    }
    return nullptr;
}

void TTreeGridFrame::ClearData() {
    tv->Items()->Clear();
    if (!pnlHint) return;
    // The flags are cleared directly, not through their setters: the memos are still visible when
    // FillDetail blanks them, and the LayoutDetail it ends with then hides them.
    fShowDesc = fShowCode = fShowTargetCode = false;
    SetSelectedNode(nullptr);
}

// An empty or null result also turns the three detail rows off through ClearData; a result with
// lines leaves the show flags as the host set them.
void TTreeGridFrame::SetColumnTreeModel(const rtl::TStrings* ResultSet) {
    if (!ResultSet || ResultSet->Count() == 0) {
        ClearData();
        return;
    }
    tv->Items()->Clear();
    tv->Repaint();
    for (int i = 0; i < ResultSet->Count(); ++i) {
        const std::string line = ResultSet->Strings(i);
        const std::string term = Piece(line, '^', 2);
        if (term.empty()) continue;
        const std::string parentPiece = Piece(line, '^', 9);
        ui::TTreeNode* parent = nullptr;
        int parentIndex = -1;
        // a parent link that is no number or names no node added so far goes to the top level
        if (!parentPiece.empty() && rtl::TryStrToInt(rtl::Trim(parentPiece), parentIndex)) {
            // Piece 9 counts from 1: "3" becomes index 2, the third node, while "0" becomes -1 and
            // leaves the term at the top level. Lines skipped for want of a term have no node and
            // are not counted.
            parentIndex -= 1;
            if (parentIndex >= 0 && parentIndex < tv->Items()->Count())
                parent = tv->Items()->Item(parentIndex);
        }
        auto* node = static_cast<TLexTreeNode*>(parent ? tv->Items()->AddChild(parent, term)
                                                       : tv->Items()->Add(nullptr, term));
        node->ResultLine = line;
        node->VUID = Piece(line, '^', 1);
        node->CodeDescription = node->Text();
        node->CodeIEN = Piece(line, '^', 4);
        node->CodeSys = Piece(line, '^', 5);
        node->Code = Piece(line, '^', 6);
        node->TargetCode = Piece(line, '^', 3);
        node->TargetCodeIEN = Piece(line, '^', 4);
        node->TargetCodeSys = Piece(line, '^', 8);
        // ParentIndex holds the link counted from 0, so "3" is stored as "2"; a piece that is no
        // number is kept as it came.
        if (!parentPiece.empty())
            node->ParentIndex = rtl::TryStrToInt(rtl::Trim(parentPiece), parentIndex)
                                    ? std::to_string(parentIndex - 1)
                                    : parentPiece;
    }
    // Sorting has to wait until all lines are in: the parent links are positions in the tree while
    // it is loaded, and moving nodes earlier would attach children to the wrong terms.
    tv->AlphaSort(true);
    tv->SetEnabled(true);
    // The focus moves only when the tree can take it, as a result may be loaded while the frame is
    // hidden.
    if (tv->IsShowing() && tv->CanFocus()) tv->SetFocus();
}

// Messages other than WM_NOTIFY go on to the handler the host stored in DefTreeViewWndProc, if
// there is one. A request for tooltip text is answered with the term under the mouse, laid over
// its row.
void TTreeGridFrame::TreeViewWndProc(ui::TMessage& Message) {
    if (Message.Msg != ui::WM_NOTIFY) {
        if (fDefTreeViewWndProc) fDefTreeViewWndProc(Message);
        return;
    }
    auto* tip = reinterpret_cast<ui::TToolTipText*>(Message.LParam);
    if (!tip || tip->Code != ui::TTN_NEEDTEXT || !(tip->Flags & ui::TTF_IDISHWND)) return;
    const ui::TPoint p = tv->ScreenToClient(tip->Cursor);
    ui::TTreeNode* node = tv->GetNodeAt(p.X, p.Y);
    if (!node) return;
    // Kept in a member so that HintText can still give it after this call returns.
    tvHintText = node->Text();
    tip->Text = tvHintText;
    // A negative width means no limit is set; 250 pixels lets a long term wrap.
    if (tip->MaxWidth < 0) tip->MaxWidth = 250;
    ui::TRect r = node->DisplayRect(true);
    // A row scrolled to the left starts at a negative position; the tip then begins at the tree's
    // edge.
    r.Left = std::max(r.Left, 0);
    const ui::TPoint topLeft = tv->ClientToScreen(ui::TPoint{r.Left, r.Top});
    // Taking off the margins puts the tip's text, not its frame, over the text of the row.
    tip->Position = ui::TPoint{topLeft.X - tip->Margins.Left, topLeft.Y - tip->Margins.Top};
    tip->Moved = true;
    Message.Result = 1;
}

}  // namespace zelt
