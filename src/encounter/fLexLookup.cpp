/*
 * Builds the common parts of lexicon search dialogs and carries out the first steps of a search.
 * PlaceLexStatus has to run before PlaceLexList, which finds the button panel by its name to put
 * the list ahead of it in the tab order. TLexSearchCursor and StartLexSearch cover the start of a
 * search. Once terms are in the tree, FitLexFormToTerms measures them and passes the width to
 * CenterLexForm, which resizes and centres the window.
 */
#include "encounter/fLexLookup.h"

#include <algorithm>
#include <utility>

#include "controls/mTreeGrid.h"
#include "encounter/fVOKLex.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/TreeView.h"

namespace zelt {

ui::TPanel* NewLexPanel(rtl::TComponent* Owner, ui::TWinControl* Parent, const char* Name, ui::TAlign Align, int Size) {
    auto* panel = ui::Place<ui::TPanel>(Owner, Parent, Name, 0, 0, Size, Size);
    panel->SetCaption("");
    panel->SetBevelOuter(ui::bvNone);
    panel->SetAlign(Align);
    return panel;
}

void PlaceLexStatus(ui::TForm* Form, ui::TStaticText*& Status, ui::TPanel*& Buttons) {
    Status = ui::Place<ui::TStaticText>(Form, Form, "lblStatus", 0, LexMinHeight - 18, LexMinWidth, 18);
    Status->SetAlign(ui::alBottom);
    Status->SetCaption("");
    Status->SetAlignWithMargins(true);
    FitLexStatus(Status);
    Buttons = NewLexPanel(Form, Form, "pnlButtons", ui::alBottom, 36);
}

void FitLexStatus(ui::TStaticText* Status) {
    // the line's own height cut the tails of g, p and y, the glyphs running a pixel or two below
    // the font's height; and it sat against the window's left edge
    ui::TCanvas canvas;
    // A canvas of its own measures the text, so the label's font has to be copied in first. "Wg"
    // covers both a tall letter and one with a tail.
    canvas.SetFont(Status->Font());
    Status->SetAutoSize(false);
    Status->SetHeight(canvas.TextHeight("Wg") + 4);
    Status->Margins()->SetLeft(8);
    Status->Margins()->SetRight(8);
    Status->Margins()->SetTop(0);
    Status->Margins()->SetBottom(2);
}

void PlaceLexList(ui::TForm* Form, const std::string& Title, std::function<void()> OnSelect, ui::TPanel*& List,
                  ui::TLabel*& Select, TTreeGridFrame*& Terms) {
    List = NewLexPanel(Form, Form, "pnlList", ui::alClient, 300);
    List->SetBorderWidth(8);
    // Tab goes from the search to the terms below it before the buttons at the bottom
    if (auto* buttons = dynamic_cast<ui::TWinControl*>(Form->FindComponent("pnlButtons")))
        List->SetTabOrder(buttons->TabOrder());
    Select = ui::Place<ui::TLabel>(Form, List, "lblSelect", 8, 0, 400, 16);
    Select->SetAlign(ui::alTop);
    Select->SetCaption("Select from one of the following items:");
    TTreeGridFrame* terms = rtl::Create<TTreeGridFrame>(Form);
    Terms = terms;
    terms->SetName("tgfLex");
    terms->SetParent(List);
    terms->SetAlign(ui::alClient);
    terms->SetTabStop(false);  // Tab goes into its tree, not onto the frame around it
    terms->SetTitle(Title);
    terms->SetCodeTitle("SNOMED CT:  ");
    terms->SetDescTitle("Description:  ");
    Select->SetFocusControl(terms->tv);
    // the frame answers the tree's tooltips itself
    terms->SetDefTreeViewWndProc(terms->tv->WindowProc);
    // The line above has already handed the tree's former procedure to the frame. In the other
    // order the frame would be given its own hook as the default.
    terms->tv->WindowProc = [terms](ui::TMessage& Message) { terms->TreeViewWndProc(Message); };
    // Copied before OnChange is replaced, so the frame's handler still runs, and runs first:
    // OnSelect then finds the frame already up to date.
    ui::TTVChangedEvent frameChange = terms->tv->OnChange;
    terms->tv->OnChange = [frameChange, OnSelect = std::move(OnSelect)](rtl::TObject* Sender, ui::TTreeNode* Node) {
        if (frameChange) frameChange(Sender, Node);
        OnSelect();
    };
}

TLexSearchCursor::TLexSearchCursor() : FSaved(ui::Screen ? ui::Screen->Cursor() : ui::crDefault) {
    if (ui::Screen) ui::Screen->SetCursor(ui::crHourGlass);
}

TLexSearchCursor::~TLexSearchCursor() {
    if (ui::Screen) ui::Screen->SetCursor(FSaved);
}

// The caption goes up before the test, and a refusal takes it down again, so the caller has
// nothing to tidy up.
bool StartLexSearch(ui::TStaticText* Status, const std::string& Subset, const std::string& Text) {
    Status->SetCaption("Searching " + Subset + "...");
    if (!LexiconSearchTooBroad(Text)) return true;
    Status->SetCaption("");
    return false;
}

void CenterLexForm(ui::TForm* Form, TTreeGridFrame* Terms, ui::TPanel* List, int Width) {
    ui::TCustomForm* main = ui::Application ? ui::Application->MainForm() : nullptr;
    const int mainWidth = main && main != Form ? main->Width() : Width;
    // Width is capped at the main window's, then the frame's border and the panel's margins are
    // added. With terms of 900, a main window of 800, a frame border of 20 and a margin of 8, that
    // is 800 + 20 + 16 = 836.
    const int width = Terms->Width() + std::min(mainWidth, Width) + List->BorderWidth() * 2 - Terms->ClientWidth();
    Form->SetClientWidth(std::max(LexMinWidth, width));
    if (main && main != Form) Form->SetLeft(main->Left() + (main->Width() - Form->Width()) / 2);
}

void FitLexFormToTerms(ui::TForm* Form, TTreeGridFrame* Terms, ui::TPanel* List) {
    int widest = 0;
    ui::TCanvas canvas;
    canvas.SetFont(Form->Font());
    for (ui::TTreeNode* node = Terms->tv->Items()->GetFirstNode(); node; node = node->GetNext())
        widest = std::max(widest, canvas.TextWidth(node->Text()));
    const int width = std::max(LexMinWidth, widest + 30);
    // The 30 leaves room beside the text. A widest term of 700 asks for 730, one of 500 falls back
    // to LexMinWidth, and an unchanged width leaves the window where it is.
    if (width != Form->ClientWidth()) CenterLexForm(Form, Terms, List, width);
}

}  // namespace zelt
