/*
 * Fills a searchable list with the screen-reader codes and, page by page, the template fields, and
 * writes the chosen one into the text box set by Setre. A change of the chosen line or of the
 * target recomputes which buttons are enabled, while btnInsertClick checks the target again before
 * it writes. Preview builds the same marker but passes it to the template dialog, so it needs no
 * target. The target belongs to other code: a free notification clears the pointer when that box
 * is destroyed. Since closing only hides the window, the list is loaded on the first show and
 * kept.
 */
#include "templates/editor/fTemplateFields.h"

#include "foundation/QBFn.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/ui/RichEdit.h"
#include "templates/fields/fTemplateDialog.h"
#include "templates/fields/uTemplateFields.h"
#include "templates/rTemplates.h"

namespace zelt {

// Asks for the line holding the position just past the last character; lines count from 0, hence
// the + 1. An edit that is not a rich edit gives 0, as does null.
int RichEditLineCount(const ui::TCustomEdit* Edit) {
    auto* rich = dynamic_cast<const ui::TCustomRichEdit*>(Edit);
    if (!rich) return 0;
    return rich->LineFromChar(rtl::Utf8Length(rich->Text())) + 1;
}

TfrmTemplateFields::TfrmTemplateFields(rtl::TComponent* AOwner) : TfrmBase508Form(AOwner) {
    SetName("frmTemplateFields");
    SetCaption("Insert Template Field");
    SetBorderStyle(ui::bsSizeToolWin);
    SetFormStyle(ui::fsStayOnTop);
    SetPosition(ui::poOwnerFormCenter);
    SetClientSize(442, 292);
    // closing only hides the window: its owner shows it again
    OnClose = [](rtl::TObject*, ui::TCloseAction& Action) { Action = ui::caHide; };

    pnlBottom = ui::Place<ui::TPanel>(this, this, "pnlBottom", 0, 262, 442, 30);
    pnlBottom->SetAlign(ui::alBottom);
    pnlBottom->SetBevelOuter(ui::bvNone);
    lblReq = ui::Place<ui::TStaticText>(this, pnlBottom, "lblReq", 4, 14, 140, 16);
    lblReq->SetCaption("* Indicates a Required Field");
    btnPreview = ui::Place<ui::TButton>(this, pnlBottom, "btnPreview", 200, 3, 75, 25);
    btnPreview->SetCaption("&Preview");
    // Nothing is chosen yet; cboObjectsChange enables it once a line that can be previewed is
    // picked.
    btnPreview->SetEnabled(false);
    btnPreview->SetAnchors(ui::akRight | ui::akBottom);
    btnInsert = ui::Place<ui::TButton>(this, pnlBottom, "btnInsert", 281, 3, 80, 25);
    btnInsert->SetCaption("&Insert Field");
    btnInsert->SetDefault(true);
    btnInsert->SetAnchors(ui::akRight | ui::akBottom);
    btnDone = ui::Place<ui::TButton>(this, pnlBottom, "btnDone", 367, 3, 75, 25);
    btnDone->SetCaption("&Done");
    btnDone->SetCancel(true);
    btnDone->SetAnchors(ui::akRight | ui::akBottom);

    pnlSRCodes = ui::Place<ui::TPanel>(this, this, "pnlSRCodes", 0, 190, 442, 72);
    pnlSRCodes->SetAlign(ui::alBottom);
    pnlSRCodes->SetBevelOuter(ui::bvNone);
    auto line = [this](const char* Name, const char* Caption, int Left, int Top) {
        auto* label = ui::Place<ui::TLabel>(this, pnlSRCodes, Name, Left, Top, 430, 13);
        label->SetCaption(Caption);
        return label;
    };
    lblSRHeading = line("lblSRHeading", "Screen Reader Codes", 4, 2);
    lblSRHeading->Font()->SetStyle(ui::fsBold);
    lblSRPurpose = line("lblSRPurpose", "(make templates user friendly for those using screen readers)", 124, 2);
    lblSRStop = line("lblSRStop", "** Screen reader will stop speaking at this point", 12, 18);
    lblSRCont = line("lblSRCont", "*** Place this code after a template field to allow the screen reader to continue", 12, 34);
    lblSRCont2 = line("lblSRCont2", "speaking text that follows the template field, when the field receives focus.", 28, 50);

    // Takes the space left by the two bottom-aligned panels: 292 - 30 - 72 = 190.
    cboObjects = ui::Place<TQBComboBox>(this, this, "cboObjects", 0, 0, 442, 190);
    cboObjects->SetAlign(ui::alClient);
    cboObjects->SetStyle(qbcsSimple);
    cboObjects->SetLongList(true);
    cboObjects->SetListItemsOnly(true);
    cboObjects->SetPieces("2,3");
    cboObjects->SetTabPositions("50,60,70,80,90");
    cboObjects->SetCaption("Template Field");
    cboObjects->SetSynonymChars("<Inactive>");
    cboObjects->SetHideSynonyms(true);

    cboObjects->OnNeedData = [this](rtl::TObject* Sender, const std::string& StartFrom, int Direction, int InsertAt) {
        cboObjectsNeedData(Sender, StartFrom, Direction, InsertAt);
    };
    cboObjects->OnChange = [this](rtl::TObject* Sender) { cboObjectsChange(Sender); };
    cboObjects->OnDblClick = [this](rtl::TObject* Sender) { cboObjectsDblClick(Sender); };
    btnInsert->OnClick = [this](rtl::TObject* Sender) { btnInsertClick(Sender); };
    btnPreview->OnClick = [this](rtl::TObject* Sender) { btnPreviewClick(Sender); };
    btnDone->OnClick = [this](rtl::TObject* Sender) { btnDoneClick(Sender); };
    // FormCreate measures lblReq and lblSRStop and moves other controls, so it relies on the
    // controls created above.
    OnCreate = [this](rtl::TObject* Sender) { FormCreate(Sender); };
    OnShow = [this](rtl::TObject* Sender) { FormShow(Sender); };
}

void TfrmTemplateFields::FormCreate(rtl::TObject*) {
    ResizeAnchoredFormToFont(this);
    // The heights are read after the form has been fitted to the font, so the rows below follow
    // the user's font size and not the design positions.
    const int textHeight = lblReq->Height();
    cboObjects->SetItemHeight(std::max(1, textHeight - 1));
    FInsertAllowed = true;
    lblReq->SetTop(pnlBottom->ClientHeight() - lblReq->Height());
    // four help lines and the heading row, one line each
    const int lineHeight = lblSRStop->Height();
    // With a line height of 13 the panel becomes 57 high and the three rows start at 15, 28 and
    // 41, under the heading.
    pnlSRCodes->SetHeight(lineHeight * 4 + 5);
    ui::TLabel* const rows[] = {lblSRStop, lblSRCont, lblSRCont2};
    for (int i = 0; i < 3; ++i) rows[i]->SetTop(lineHeight * (i + 1) + 2);
}

void TfrmTemplateFields::FormShow(rtl::TObject*) {
    // The window is shown again after each hide; without this flag the codes and the separator
    // would be added a second time.
    if (!FInitialized) {
        FInitialized = true;
        // The codes go in before the separator and the long list, which keeps them above the
        // fields.
        for (const char* code : ScreenReaderCodeLines) cboObjects->Items()->Add(code);
        cboObjects->InsertSeparator();
        cboObjects->InitLongList("");
    }
    // With the old text selected, typing starts a new search straight away.
    cboObjects->SelectAll();
    if (cboObjects->CanFocus()) cboObjects->SetFocus();
}

void TfrmTemplateFields::cboObjectsNeedData(rtl::TObject*, const std::string& StartFrom, int Direction, int) {
    // The codes are converted in a local list, so the list that SubSetOfTemplateFields hands out
    // by reference keeps its raw form.
    rtl::TStringList page;
    page.Assign(&SubSetOfTemplateFields(StartFrom, Direction));
    ConvertCodes2Text(&page, false);
    cboObjects->ForDataUse(page);
}

// An index alone is not enough: a line without an ID stands for nothing that could be inserted.
bool TfrmTemplateFields::ValidInsert() const {
    return cboObjects->ItemIndex() >= 0 && !cboObjects->ItemID().empty();
}

bool TfrmTemplateFields::ValidPreview() const {
    if (!ValidInsert()) return false;
    const std::string id = cboObjects->ItemID();
    // The first two IDs are the screen-reader codes. They are inserted as fixed text and not as
    // field markers, so there is no field to show.
    return id != ScreenReaderCodeIDs[0] && id != ScreenReaderCodeIDs[1];
}

void TfrmTemplateFields::cboObjectsChange(rtl::TObject*) {
    btnPreview->SetEnabled(ValidPreview());
    // FInsertAllowed is the state of the target at the last UpdateStatus. When the target's
    // read-only state changes, UpdateStatus has to be called for the button to follow.
    btnInsert->SetEnabled(ValidInsert() && FInsertAllowed);
}

// Does not look at FInsertAllowed; btnInsertClick itself turns away a missing or read-only target.
void TfrmTemplateFields::cboObjectsDblClick(rtl::TObject* Sender) {
    if (ValidInsert()) btnInsertClick(Sender);
}

void TfrmTemplateFields::btnInsertClick(rtl::TObject*) {
    const std::string id = cboObjects->ItemID();
    if (id.empty() || !Fre || Fre->ReadOnly() || cboObjects->ItemIndex() < 0) return;
    const bool rich = dynamic_cast<ui::TCustomRichEdit*>(Fre) != nullptr;
    // Has to be counted before the insertion, or there is nothing to compare with afterwards.
    const int linesBefore = rich ? RichEditLineCount(Fre) : 0;
    std::string text;
    if (id == ScreenReaderCodeIDs[0])
        text = ScreenReaderCodes[0];
    else if (id == ScreenReaderCodeIDs[1])
        text = ScreenReaderCodes[1];
    else
        text = TemplateFieldBeginSignature + Piece(cboObjects->Items()->Strings(cboObjects->ItemIndex()), '^', 2) +
               TemplateFieldEndSignature;
    // Replaces the target's selection, or inserts at the caret when nothing is selected. A field's
    // marker carries piece 2 of the chosen line, not its ID.
    Fre->SetSelText(text);
    // An insertion that fits into the existing lines leaves the count as it was, and the handler
    // is not called.
    if (rich && FAutoLongLines && RichEditLineCount(Fre) != linesBefore) FAutoLongLines(this);
}

void TfrmTemplateFields::btnPreviewClick(rtl::TObject*) {
    if (cboObjects->ItemIndex() < 0) return;
    const std::string name = Piece(cboObjects->Items()->Strings(cboObjects->ItemIndex()), '^', 2);
    // the preview's dialog must come up over this window
    SetFormStyle(ui::fsNormal);
    // Puts the window back on top on the way out, also when the preview throws.
    const rtl::TScopeExit onTop([this] { SetFormStyle(ui::fsStayOnTop); });
    // The marker lives in a local string, so whatever the dialog does with it does not reach the
    // target box.
    std::string text = TemplateFieldBeginSignature + name + TemplateFieldEndSignature;
    CheckBoilerplate4Fields(text, "Preview Template Field: " + name, true);
}

void TfrmTemplateFields::btnDoneClick(rtl::TObject*) { Close(); }

// Null is allowed and detaches the window from its target, which turns insertion off. The old box
// is released from notification first, so its later destruction no longer concerns this window.
void TfrmTemplateFields::Setre(ui::TCustomEdit* Value) {
    if (Fre && Fre != Value) Fre->RemoveFreeNotification(this);
    Fre = Value;
    if (Fre) Fre->FreeNotification(this);
    UpdateStatus();
}

void TfrmTemplateFields::UpdateStatus() {
    // The preview button is left alone here because a preview does not depend on the target.
    FInsertAllowed = Fre && !Fre->ReadOnly();
    btnInsert->SetEnabled(ValidInsert() && FInsertAllowed);
}

void TfrmTemplateFields::Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) {
    TfrmBase508Form::Notification(AComponent, Operation);
    // The target is being destroyed; keeping the pointer would make the next click or UpdateStatus
    // use freed memory.
    if (Operation == rtl::opRemove && AComponent == Fre) {
        Fre = nullptr;
        if (btnInsert) UpdateStatus();
    }
}

}  // namespace zelt
