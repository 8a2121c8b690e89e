/*
 * Builds the template field editor dialog in code and keeps its controls in step with the selected
 * field, held in FFld. The constructor creates and wires the controls, and FormCreate then starts
 * the field list and settles the layout. Choosing a row in cbxObjs sets FFld, after which
 * EnableButtons and UpdateControls redraw everything from it. FUpdating marks the time when code
 * is filling the controls, so that nested refreshes return early. FDeleted holds rows to be left
 * out of the list, and EditDialogFields runs the form modally and reports whether template fields
 * need reloading.
 */
#include "templates/editor/fTemplateFieldEditor.h"

#include <algorithm>

#include "documents/uSpell.h"
#include "foundation/QBFn.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "templates/editor/fTemplateFields.h"
#include "templates/fields/uTemplateFields.h"
#include "templates/rTemplates.h"

namespace zelt {

namespace {

// Doubles as the combo's synonym marker: hiding inactive fields is done by hiding the rows that
// carry this text, so it has to match the wording in the displayed rows exactly.
constexpr const char* InactiveMark = "<Inactive>";

}  // namespace

TfrmTemplateFieldEditor::TfrmTemplateFieldEditor(rtl::TComponent* AOwner) : TfrmBase508Form(AOwner) {
    SetName("frmTemplateFieldEditor");
    SetCaption("Template Field Editor");
    SetPosition(ui::poScreenCenter);
    SetClientSize(780, 373);
    // Key preview lets the form's OnKeyDown see a key before the focused control does; the Escape
    // handling wired at the end of the constructor depends on it.
    SetKeyPreview(true);
    FDeleted = std::make_unique<rtl::TStringList>();

    // The form owns each item and so frees it, while Parent decides the menu it appears in. The
    // same helper serves the main menu and the text popup.
    auto menuItem = [this](ui::TMenuItem* Parent, const char* Name, const char* Caption) {
        auto* mi = rtl::Create<ui::TMenuItem>(this);
        mi->SetName(Name);
        mi->SetCaption(Caption);
        Parent->Add(mi);
        return mi;
    };
    mnuMain = rtl::Create<ui::TMainMenu>(this);
    mnuMain->SetName("mnuMain");
    mnuAction = menuItem(mnuMain->Items(), "mnuAction", "&Action");
    mnuNew = menuItem(mnuAction, "mnuNew", "&New");
    mnuCopy = menuItem(mnuAction, "mnuCopy", "&Copy");
    mnuDelete = menuItem(mnuAction, "mnuDelete", "&Delete");
    mnuPreview = menuItem(mnuAction, "mnuPreview", "&Preview");
    SetMenu(mnuMain);

    pnlTop = ui::Place<ui::TPanel>(this, this, "pnlTop", 0, 0, 780, 29);
    pnlTop->SetAlign(ui::alTop);
    pnlTop->SetBevelOuter(ui::bvNone);
    btnNew = ui::Place<ui::TButton>(this, pnlTop, "btnNew", 4, 2, 60, 25);
    btnNew->SetCaption("New");
    btnCopy = ui::Place<ui::TButton>(this, pnlTop, "btnCopy", 68, 2, 60, 25);
    btnCopy->SetCaption("Copy");
    btnDelete = ui::Place<ui::TButton>(this, pnlTop, "btnDelete", 132, 2, 60, 25);
    btnDelete->SetCaption("Delete");

    pnlBottom = ui::Place<ui::TPanel>(this, this, "pnlBottom", 0, 343, 780, 30);
    pnlBottom->SetAlign(ui::alBottom);
    pnlBottom->SetBevelOuter(ui::bvNone);
    lblReq = ui::Place<ui::TStaticText>(this, pnlBottom, "lblReq", 4, 8, 140, 16);
    lblReq->SetCaption("* Indicates a Required Field");
    cbHide = ui::Place<ui::TCheckBox>(this, pnlBottom, "cbHide", 160, 6, 130, 17);
    cbHide->SetCaption("Hide Inactive Fields");
    cbHide->SetChecked(true);
    btnPreview = ui::Place<ui::TButton>(this, pnlBottom, "btnPreview", 310, 3, 70, 25);
    btnPreview->SetCaption("Preview");
    btnOK = ui::Place<ui::TButton>(this, pnlBottom, "btnOK", 552, 3, 70, 25);
    btnOK->SetCaption("OK");
    btnOK->SetAnchors(ui::akRight | ui::akBottom);
    btnCancel = ui::Place<ui::TButton>(this, pnlBottom, "btnCancel", 628, 3, 70, 25);
    btnCancel->SetCaption("Cancel");
    btnCancel->SetCancel(true);
    btnCancel->SetAnchors(ui::akRight | ui::akBottom);
    btnApply = ui::Place<ui::TButton>(this, pnlBottom, "btnApply", 704, 3, 70, 25);
    btnApply->SetCaption("Apply");
    btnApply->SetAnchors(ui::akRight | ui::akBottom);

    pnlObjs = ui::Place<ui::TPanel>(this, this, "pnlObjs", 0, 29, 300, 314);
    pnlObjs->SetAlign(ui::alLeft);
    pnlObjs->SetBevelOuter(ui::bvNone);
    lblObjs = ui::Place<ui::TLabel>(this, pnlObjs, "lblObjs", 4, 0, 296, 16);
    lblObjs->SetAlign(ui::alTop);
    lblObjs->SetCaption("Template Fields");
    // Rows are '^'-delimited: piece 1 is the field's id, which cbxObjsChange reads back, and
    // pieces 2 and 3 are what the list displays.
    cbxObjs = ui::Place<TQBComboBox>(this, pnlObjs, "cbxObjs", 0, 16, 300, 298);
    cbxObjs->SetAlign(ui::alClient);
    cbxObjs->SetStyle(qbcsSimple);
    // A long list is not filled up front; its rows arrive in pages through OnNeedData, which is
    // cbxObjsNeedData here.
    cbxObjs->SetLongList(true);
    cbxObjs->SetPieces("2,3");
    cbxObjs->SetTabPositions("50,60,70,80,90");
    cbxObjs->SetListItemsOnly(true);
    cbxObjs->SetItemHeight(15);
    cbxObjs->SetCaption("Template Fields");
    cbxObjs->SetSynonymChars(InactiveMark);
    cbxObjs->SetHideSynonyms(true);
    lblObjs->SetFocusControl(cbxObjs);

    splLeft = ui::Place<ui::TSplitter>(this, this, "splLeft", 300, 29, 4, 314);
    splLeft->SetAlign(ui::alLeft);

    pnlRight = ui::Place<ui::TPanel>(this, this, "pnlRight", 304, 29, 476, 314);
    pnlRight->SetAlign(ui::alClient);
    pnlRight->SetBevelOuter(ui::bvNone);
    pnlRight->Constraints()->SetMinWidth(356);
    pnlPreview = ui::Place<ui::TPanel>(this, pnlRight, "pnlPreview", 0, 254, 476, 60);
    pnlPreview->SetAlign(ui::alBottom);
    pnlPreview->SetBevelOuter(ui::bvNone);
    lblNotes = ui::Place<ui::TLabel>(this, pnlPreview, "lblNotes", 4, 0, 472, 14);
    lblNotes->SetAlign(ui::alTop);
    lblNotes->SetCaption("Notes:");
    reNotes = ui::Place<TCaptionRichEdit>(this, pnlPreview, "reNotes", 0, 14, 476, 46);
    reNotes->SetAlign(ui::alClient);
    reNotes->SetWantTabs(true);
    reNotes->SetScrollBars(ui::ssBoth);
    reNotes->SetCaption("Notes");
    lblNotes->SetFocusControl(reNotes);
    pnlObjInfo = ui::Place<ui::TPanel>(this, pnlRight, "pnlObjInfo", 0, 0, 476, 254);
    pnlObjInfo->SetAlign(ui::alClient);
    pnlObjInfo->SetBevelOuter(ui::bvNone);

    auto label = [this](ui::TWinControl* Parent, const char* Name, const char* Caption, int Left, int Top,
                        int Width = 60) {
        auto* l = ui::Place<ui::TLabel>(this, Parent, Name, Left, Top, Width, 13);
        l->SetCaption(Caption);
        return l;
    };
    auto edit = [this](ui::TWinControl* Parent, const char* Name, const char* Caption, int Left, int Top,
                       int Width) {
        auto* e = ui::Place<TCaptionEdit>(this, Parent, Name, Left, Top, Width, 21);
        e->SetCaption(Caption);
        return e;
    };
    // Puts the up-down against the right edge of its edit, so the edit must already be in place.
    // Thousands separators are off so that 1000 reads as "1000" and not "1,000". The range is set
    // before the edit is attached.
    auto upDown = [this](ui::TWinControl* Parent, const char* Name, TCaptionEdit* Edit, int Min, int Max) {
        auto* ud = ui::Place<ui::TUpDown>(this, Parent, Name, Edit->Left() + Edit->Width(), Edit->Top(), 16, 21);
        ud->SetThousands(false);
        ud->SetMin(Min);
        ud->SetMax(Max);
        ud->SetAssociate(Edit);
        return ud;
    };

    lblName = label(pnlObjInfo, "lblName", "Name:", 4, 8);
    edtName = edit(pnlObjInfo, "edtName", "Name", 64, 4, 230);
    edtName->SetMaxLength(60);
    lblName->SetFocusControl(edtName);
    lblType = label(pnlObjInfo, "lblType", "Type:", 300, 8, 30);
    cbxType = ui::Place<TQBComboBox>(this, pnlObjInfo, "cbxType", 332, 4, 136, 21);
    cbxType->SetStyle(qbcsDropDown);
    cbxType->SetListItemsOnly(true);
    cbxType->SetPieces("2");
    cbxType->SetCaption("Type");
    cbxType->SetDropDownCount(12);
    // The row order is significant: UpdateControls uses the numeric value of the field type as the
    // item index, so the blank row is index 0 and "E^Edit Box" index 1. A row added or moved here
    // needs the same change in TTemplateFieldType.
    for (const char* line : {"^", "E^Edit Box", "C^Combo Box", "B^Button", "X^Check Boxes", "R^Radio Buttons",
                             "D^Date", "N^Number", "H^Hyperlink", "W^Word Processing", "T^Text"})
        cbxType->Items()->Add(line);
    lblType->SetFocusControl(cbxType);
    lblLength = label(pnlObjInfo, "lblLength", "Field Len:", 4, 34);
    edtLen = edit(pnlObjInfo, "edtLen", "Field Length", 64, 30, 40);
    // This range and the one for the text length are starting values. UpdateControls switches them
    // to 5..74 and 2..20 for word processing fields and back again for the other types.
    udLen = upDown(pnlObjInfo, "udLen", edtLen, 1, 70);
    lblTextLen = label(pnlObjInfo, "lblTextLen", "Text Len:", 140, 34);
    edtTextLen = edit(pnlObjInfo, "edtTextLen", "Text Length", 200, 30, 40);
    udTextLen = upDown(pnlObjInfo, "udTextLen", edtTextLen, 0, 240);
    lblLength->SetFocusControl(edtLen);
    lblTextLen->SetFocusControl(edtTextLen);

    lblS1 = label(pnlObjInfo, "lblS1", "", 4, 60);
    lblS2 = label(pnlObjInfo, "lblS2", "", 4, 86);
    lblS3 = label(pnlObjInfo, "lblS3", "", 4, 112);
    lblLine = label(pnlObjInfo, "lblLine", "Line:", 4, 128);
    lblCol = label(pnlObjInfo, "lblCol", "Col:", 4, 144);
    // Holds the controls that depend on the field type. They are all created at the panel's top
    // left corner and overlap until UpdateControls hides the unneeded ones and stacks the rest.
    pnlSwap = ui::Place<ui::TPanel>(this, pnlObjInfo, "pnlSwap", 64, 56, 404, 100);
    pnlSwap->SetBevelOuter(ui::bvNone);
    pnlSwap->SetAnchors(ui::akLeft | ui::akTop | ui::akRight);

    edtDefault = edit(pnlSwap, "edtDefault", "Default Value", 0, 0, 404);
    edtDefault->SetMaxLength(70);
    edtDefault->SetAnchors(ui::akLeft | ui::akTop | ui::akRight);
    pnlNum = ui::Place<ui::TPanel>(this, pnlSwap, "pnlNum", 0, 0, 404, 23);
    pnlNum->SetBevelOuter(ui::bvNone);
    edtDefNum = edit(pnlNum, "edtDefNum", "Default Number", 0, 0, 44);
    udDefNum = upDown(pnlNum, "udDefNum", edtDefNum, -9999, 9999);
    lblMin = label(pnlNum, "lblMin", "Min:", 66, 4, 24);
    edtMinVal = edit(pnlNum, "edtMinVal", "Minimum", 92, 0, 44);
    udMinVal = upDown(pnlNum, "udMinVal", edtMinVal, -9999, 9999);
    lblInc = label(pnlNum, "lblInc", "Increment:", 158, 4, 54);
    edtInc = edit(pnlNum, "edtInc", "Increment", 214, 0, 36);
    udInc = upDown(pnlNum, "udInc", edtInc, 1, 999);
    lblMaxVal = label(pnlNum, "lblMaxVal", "Max:", 272, 4, 26);
    edtMaxVal = edit(pnlNum, "edtMaxVal", "Maimum", 300, 0, 44);
    udMaxVal = upDown(pnlNum, "udMaxVal", edtMaxVal, -9999, 9999);
    lblMin->SetFocusControl(edtMinVal);
    lblInc->SetFocusControl(edtInc);
    lblMaxVal->SetFocusControl(edtMaxVal);
    pnlDate = ui::Place<ui::TPanel>(this, pnlSwap, "pnlDate", 0, 0, 404, 23);
    pnlDate->SetBevelOuter(ui::bvNone);
    edtDateDef = edit(pnlDate, "edtDateDef", "Default Date", 0, 0, 120);
    edtDateDef->SetMaxLength(70);
    lblDateType = label(pnlDate, "lblDateType", "Date Type:", 128, 4, 56);
    cbxDateType = ui::Place<TQBComboBox>(this, pnlDate, "cbxDateType", 186, 0, 160, 21);
    cbxDateType->SetStyle(qbcsDropDown);
    cbxDateType->SetListItemsOnly(true);
    cbxDateType->SetPieces("2");
    cbxDateType->SetCaption("Date Type");
    // The order matters here too, but shifted by one: UpdateControls selects the date type's
    // numeric value minus 1, so value 1 is "D^Date" and value 6 is "M^Combo Year & Month". There
    // is no blank row.
    for (const char* line : {"D^Date", "T^Date & Time", "R^Date & Required Time", "C^Combo Style",
                             "Y^Combo Year Only", "M^Combo Year & Month"})
        cbxDateType->Items()->Add(line);
    lblDateType->SetFocusControl(cbxDateType);
    cbxDefault = ui::Place<TQBComboBox>(this, pnlSwap, "cbxDefault", 0, 0, 404, 21);
    cbxDefault->SetStyle(qbcsDropDown);
    cbxDefault->SetListItemsOnly(true);
    cbxDefault->SetCaption("Default Selection");
    cbxDefault->SetAnchors(ui::akLeft | ui::akTop | ui::akRight);
    edtURL = edit(pnlSwap, "edtURL", "URL", 0, 0, 404);
    edtURL->SetMaxLength(240);
    edtURL->SetAnchors(ui::akLeft | ui::akTop | ui::akRight);
    reItems = ui::Place<TCaptionRichEdit>(this, pnlSwap, "reItems", 0, 0, 404, 60);
    reItems->SetWantTabs(true);
    reItems->SetWordWrap(false);
    reItems->SetScrollBars(ui::ssBoth);
    reItems->SetCaption("Items");
    reItems->SetAnchors(ui::akLeft | ui::akTop | ui::akRight | ui::akBottom);

    gbIndent = ui::Place<ui::TGroupBox>(this, pnlObjInfo, "gbIndent", 4, 176, 180, 72);
    gbIndent->SetCaption(" Indent ");
    lblIndent = label(gbIndent, "lblIndent", "Indent Field:", 8, 22, 70);
    edtIndent = edit(gbIndent, "edtIndent", "Indent Field", 82, 18, 40);
    udIndent = upDown(gbIndent, "udIndent", edtIndent, 0, 30);
    lblPad = label(gbIndent, "lblPad", "Indent Text:", 8, 46, 70);
    edtPad = edit(gbIndent, "edtPad", "Indent Text", 82, 42, 40);
    udPad = upDown(gbIndent, "udPad", edtPad, 0, 30);
    lblIndent->SetFocusControl(edtIndent);
    lblPad->SetFocusControl(edtPad);
    gbMisc = ui::Place<ui::TGroupBox>(this, pnlObjInfo, "gbMisc", 190, 176, 278, 72);
    gbMisc->SetCaption(" Miscellaneous ");
    gbMisc->SetAnchors(ui::akLeft | ui::akTop | ui::akRight);
    auto check = [this](const char* Name, const char* Caption, int Left, int Top) {
        auto* c = ui::Place<ui::TCheckBox>(this, gbMisc, Name, Left, Top, 120, 17);
        c->SetCaption(Caption);
        return c;
    };
    // Despite the control's name, a tick means inactive: UpdateControls checks it when the field's
    // Inactive() is true.
    cbActive = check("cbActive", "Inactive", 8, 20);
    cbRequired = check("cbRequired", "Required", 8, 44);
    cbSepLines = check("cbSepLines", "Separate Lines", 140, 20);
    cbExclude = check("cbExclude", "Exclude From Note", 140, 44);
    lblJRText = label(pnlObjInfo, "lblJRText", "JR Text:", 4, 156);
    edtJRText = edit(pnlObjInfo, "edtJRText", "JR Text", 64, 152, 404);
    edtJRText->SetMaxLength(70);
    edtJRText->SetHint("Text to replace template field when used in Rostline");
    edtJRText->SetShowHint(true);
    edtJRText->SetAnchors(ui::akLeft | ui::akTop | ui::akRight);
    lblJRText->SetFocusControl(edtJRText);

    popText = rtl::Create<ui::TPopupMenu>(this);
    popText->SetName("popText");
    // Capturing menuItem by reference works because popItem is called just within this constructor
    // and is not stored in an event.
    auto popItem = [this, &menuItem](const char* Name, const char* Caption, ui::Word Key) {
        ui::TMenuItem* mi = menuItem(popText->Items(), Name, Caption);
        mi->SetShortCut(ui::ShortCut(Key, ui::ssCtrl));
        return mi;
    };
    mnuUndo = popItem("mnuUndo", "&Undo", 'Z');
    mnuCut = popItem("mnuCut", "Cu&t", 'X');
    mnuCopyText = popItem("mnuCopyText", "&Copy", 'C');
    mnuPaste = popItem("mnuPaste", "&Paste", 'V');
    mnuSelectAll = popItem("mnuSelectAll", "Select &All", 'A');
    mnuGrammar = popItem("mnuGrammar", "Check &Grammar", 'G');
    mnuSpelling = popItem("mnuSpelling", "Check &Spelling", 'S');
    mnuInsertField = popItem("mnuInsertField", "Insert Template &Field", 'F');
    // The casts give all the elements one type, without which the braced list could not be
    // deduced. Each box gets the shared popup and reports focus through TextEnter and TextExit, so
    // a new text box that should offer the popup belongs in this list.
    for (ui::TCustomEdit* box : {static_cast<ui::TCustomEdit*>(edtName), static_cast<ui::TCustomEdit*>(edtJRText),
                                 static_cast<ui::TCustomEdit*>(edtDefault), static_cast<ui::TCustomEdit*>(edtDateDef),
                                 static_cast<ui::TCustomEdit*>(edtURL), static_cast<ui::TCustomEdit*>(reItems),
                                 static_cast<ui::TCustomEdit*>(reNotes)}) {
        box->SetPopupMenu(popText);
        box->OnEnter = [this](rtl::TObject* Sender) { TextEnter(Sender); };
        box->OnExit = [this](rtl::TObject* Sender) { TextExit(Sender); };
    }

    // events
    mnuAction->OnClick = [this](rtl::TObject*) { EnableButtons(); };
    // Turns a member function into an event handler bound to this form. The returned lambda copies
    // the member pointer, so it stays valid after the constructor ends, but it holds a raw this
    // and must not be called once the form is gone.
    auto on = [this](void (TfrmTemplateFieldEditor::*Handler)(rtl::TObject*)) {
        return [this, Handler](rtl::TObject* Sender) { (this->*Handler)(Sender); };
    };
    mnuNew->OnClick = btnNew->OnClick = on(&TfrmTemplateFieldEditor::btnNewClick);
    mnuCopy->OnClick = btnCopy->OnClick = on(&TfrmTemplateFieldEditor::btnCopyClick);
    mnuDelete->OnClick = btnDelete->OnClick = on(&TfrmTemplateFieldEditor::btnDeleteClick);
    mnuPreview->OnClick = btnPreview->OnClick = on(&TfrmTemplateFieldEditor::btnPreviewClick);
    btnOK->OnClick = on(&TfrmTemplateFieldEditor::btnOKClick);
    btnApply->OnClick = on(&TfrmTemplateFieldEditor::btnApplyClick);
    btnCancel->OnClick = on(&TfrmTemplateFieldEditor::btnCancelClick);
    cbHide->OnClick = on(&TfrmTemplateFieldEditor::cbHideClick);
    cbxObjs->OnNeedData = [this](rtl::TObject* Sender, const std::string& StartFrom, int Direction, int InsertAt) {
        cbxObjsNeedData(Sender, StartFrom, Direction, InsertAt);
    };
    cbxObjs->OnChange = on(&TfrmTemplateFieldEditor::cbxObjsChange);
    // The Delete key follows the same path as the button and respects its enabled state, so
    // nothing happens without a selected field. Setting Key to 0 marks the key as handled.
    cbxObjs->OnKeyDown = [this](rtl::TObject*, ui::Word& Key, ui::TShiftState) {
        if (Key == ui::VK_DELETE && btnDelete->Enabled()) {
            btnDeleteClick(btnDelete);
            Key = 0;
        }
    };
    edtName->OnChange = on(&TfrmTemplateFieldEditor::edtNameChange);
    // This replaces the OnExit given to edtName in the loop over the text boxes, so TextExit has
    // to be called here as well, before the name's own exit handling.
    edtName->OnExit = [this](rtl::TObject* Sender) {
        TextExit(Sender);
        edtNameExit(Sender);
    };
    cbxType->OnChange = on(&TfrmTemplateFieldEditor::cbxTypeChange);
    edtLen->OnChange = on(&TfrmTemplateFieldEditor::edtLenChange);
    edtTextLen->OnChange = on(&TfrmTemplateFieldEditor::edtTextLenChange);
    edtDefault->OnChange = edtDateDef->OnChange = on(&TfrmTemplateFieldEditor::edtDefaultChange);
    cbxDefault->OnChange = on(&TfrmTemplateFieldEditor::cbxDefaultChange);
    reItems->OnChange = on(&TfrmTemplateFieldEditor::reItemsChange);
    reItems->OnSelectionChange = on(&TfrmTemplateFieldEditor::reItemsSelectionChange);
    edtDefNum->OnChange = on(&TfrmTemplateFieldEditor::edtDefNumChange);
    edtMinVal->OnChange = on(&TfrmTemplateFieldEditor::edtMinValChange);
    edtMaxVal->OnChange = on(&TfrmTemplateFieldEditor::edtMaxValChange);
    edtInc->OnChange = on(&TfrmTemplateFieldEditor::edtIncChange);
    cbxDateType->OnChange = on(&TfrmTemplateFieldEditor::cbxDateTypeChange);
    edtURL->OnChange = on(&TfrmTemplateFieldEditor::edtURLChange);
    edtJRText->OnChange = on(&TfrmTemplateFieldEditor::edtJRTextChange);
    edtIndent->OnChange = on(&TfrmTemplateFieldEditor::edtIndentChange);
    edtPad->OnChange = on(&TfrmTemplateFieldEditor::edtPadChange);
    reNotes->OnChange = on(&TfrmTemplateFieldEditor::reNotesChange);
    cbActive->OnClick = on(&TfrmTemplateFieldEditor::cbActiveClick);
    cbRequired->OnClick = on(&TfrmTemplateFieldEditor::cbRequiredClick);
    cbSepLines->OnClick = on(&TfrmTemplateFieldEditor::cbSepLinesClick);
    cbExclude->OnClick = on(&TfrmTemplateFieldEditor::cbExcludeClick);
    reItems->OnKeyDown = reNotes->OnKeyDown = [this](rtl::TObject* Sender, ui::Word& Key, ui::TShiftState Shift) {
        RichEditKeyDown(Sender, Key, Shift);
    };
    popText->OnPopup = on(&TfrmTemplateFieldEditor::popTextPopup);
    mnuUndo->OnClick = [this](rtl::TObject*) { if (ui::TCustomEdit* box = MenuBox()) box->Undo(); };
    mnuCut->OnClick = [this](rtl::TObject*) { if (ui::TCustomEdit* box = MenuBox()) box->CutToClipboard(); };
    mnuCopyText->OnClick = [this](rtl::TObject*) { if (ui::TCustomEdit* box = MenuBox()) box->CopyToClipboard(); };
    mnuPaste->OnClick = [this](rtl::TObject*) { if (ui::TCustomEdit* box = MenuBox()) box->PasteFromClipboard(); };
    mnuSelectAll->OnClick = [this](rtl::TObject*) { if (ui::TCustomEdit* box = MenuBox()) box->SelectAll(); };
    mnuGrammar->OnClick = [this](rtl::TObject*) {
        // The cast yields null both when there is no current box and when the box is not a memo,
        // so the command then does nothing. The spelling command works the same way.
        if (auto* box = dynamic_cast<ui::TMemo*>(MenuBox())) GrammarCheckForControl(box);
    };
    mnuSpelling->OnClick = [this](rtl::TObject*) {
        if (auto* box = dynamic_cast<ui::TMemo*>(MenuBox())) SpellCheckForControl(box);
    };
    mnuInsertField->OnClick = on(&TfrmTemplateFieldEditor::mnuInsertFieldClick);
    // The three resize events share one handler because moving the splitter or resizing a panel
    // changes the width of the rich edits without the form itself being resized.
    OnResize = pnlRight->OnResize = pnlPreview->OnResize = [this](rtl::TObject*) { LimitRichEditWidths(); };
    OnCloseQuery = [this](rtl::TObject* Sender, bool& CanClose) { FormCloseQuery(Sender, CanClose); };
    // the form sees keys first (the base form's own keys after these)
    OnKeyDown = [this, baseKeys = OnKeyDown](rtl::TObject* Sender, ui::Word& Key, ui::TShiftState Shift) {
        if (Key == ui::VK_ESCAPE && Shift == 0) EscapePressed(Key);
        if (Key != 0 && baseKeys) baseKeys(Sender, Key, Shift);
    };
    OnCreate = on(&TfrmTemplateFieldEditor::FormCreate);
}

// The flag covers LimitRichEditWidths, which touches reItems and reNotes, while the cleared events
// stop resizes during teardown from calling it at all.
TfrmTemplateFieldEditor::~TfrmTemplateFieldEditor() {
    // the controls go one by one from here on: their events must not reach the form any more
    FDestroying = true;
    OnResize = nullptr;
    pnlRight->OnResize = nullptr;
    pnlPreview->OnResize = nullptr;
}

// Clears the pointer to the field window when that component is being removed, so FFieldWindow
// does not dangle if the window is destroyed before this form. The base class is told first, as it
// keeps its own bookkeeping.
void TfrmTemplateFieldEditor::Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) {
    TfrmBase508Form::Notification(AComponent, Operation);
    if (Operation == rtl::opRemove && AComponent == FFieldWindow) FFieldWindow = nullptr;
}

// Fills the list, shows the empty state and then fixes the vertical layout. The positions are
// computed after ResizeAnchoredFormToFont, because that call can change the heights they are
// derived from.
void TfrmTemplateFieldEditor::FormCreate(rtl::TObject*) {
    FDeleted->Clear();
    FHideSynonyms = true;
    cbxObjs->InitLongList("");
    UpdateControls();
    EnableButtons();
    ResizeAnchoredFormToFont(this);
    // the bottom row of the properties: the two groups, the JR text above them, the swap panel
    // down to the JR text's label
    const int bottom = pnlObjInfo->ClientHeight() - 5;
    // Works upwards from the bottom edge. With the unscaled sizes and a client height of 254,
    // bottom is 249, the groups go to 177, the JR text to 154 and its label to 159, which leaves
    // pnlSwap a height of 159 - 56 = 103.
    gbMisc->SetTop(bottom - gbMisc->Height());
    gbIndent->SetTop(gbMisc->Top());
    edtJRText->SetTop(gbMisc->Top() - 2 - edtJRText->Height());
    lblJRText->SetTop(edtJRText->Top() + 5);
    pnlSwap->SetHeight(std::max(0, lblJRText->Top() - pnlSwap->Top()));
    // Lines the Preview button up with the left edge of the right-hand pane: 300 + 4 = 304 at the
    // initial sizes.
    btnPreview->SetLeft(pnlObjs->Width() + splLeft->Width());
}

// Supplies one page of the field list, starting from StartFrom in the given direction. Rows whose
// id is in FDeleted are dropped, so a field deleted in this session does not reappear when the
// list scrolls and fetches again.
void TfrmTemplateFieldEditor::cbxObjsNeedData(rtl::TObject*, const std::string& StartFrom, int Direction, int) {
    rtl::TStringList page;
    // Works on a copy, since the rows are removed and rewritten below and the list behind the
    // returned reference should keep its content.
    page.Assign(&SubSetOfTemplateFields(StartFrom, Direction));
    // Runs backwards so that deleting row i does not shift the rows still to be checked.
    for (int i = page.Count() - 1; i >= 0; --i) {
        const std::string ien = Piece(page[i], '^', 1);
        for (int d = 0; d < FDeleted->Count(); ++d)
            if (Piece((*FDeleted)[d], '^', 1) == ien) {
                page.Delete(i);
                break;
            }
    }
    // Done after the filtering, which compares the ids in the rows as they were delivered.
    ConvertCodes2Text(&page, false);
    cbxObjs->ForDataUse(page);
}

void TfrmTemplateFieldEditor::cbHideClick(rtl::TObject*) {
    // Changes what the combo displays, not what is loaded. The marker is set again whenever hiding
    // is switched on.
    FHideSynonyms = cbHide->Checked();
    cbxObjs->SetHideSynonyms(FHideSynonyms);
    if (FHideSynonyms) cbxObjs->SetSynonymChars(InactiveMark);
}

// Makes the chosen row the current field. FFld is cleared first, so no selection (index -1), or an
// id that is not a number or is 0, leaves the form in its empty state instead of on the previous
// field.
void TfrmTemplateFieldEditor::cbxObjsChange(rtl::TObject*) {
    const int index = cbxObjs->ItemIndex();
    FFld = nullptr;
    if (index >= 0) {
        const std::string id = Piece(cbxObjs->Items()->Strings(index), '^', 1);
        if (rtl::StrToIntDef(id, 0) != 0) FFld = GetTemplateField(id, true);
    }
    EnableButtons();
    UpdateControls();
}

void TfrmTemplateFieldEditor::EnableButtons() {
    const bool selected = FFld != nullptr;
    btnCopy->SetEnabled(selected);
    mnuCopy->SetEnabled(selected);
    btnDelete->SetEnabled(selected);
    mnuDelete->SetEnabled(selected);
    // Preview needs a known type as well as a selection, so a field whose type is still unset can
    // be copied or deleted but not previewed.
    const bool preview = selected && FFld->FldType() != TTemplateFieldType::dftUnknown;
    btnPreview->SetEnabled(preview);
    mnuPreview->SetEnabled(preview);
}

// Shows a number in an edit and its up-down together, with FUpdating raised. The previous flag
// value is restored rather than cleared, because UpdateControls calls this while its own update is
// still running; clearing it here would end that protection halfway through.
void TfrmTemplateFieldEditor::ShowNumber(TCaptionEdit* Edit, ui::TUpDown* UpDown, int Value) {
    const bool was = FUpdating;
    FUpdating = true;
    const rtl::TScopeExit back([this, was] { FUpdating = was; });
    // UpdateControls detaches the length up-downs for types without lengths, so the link may have
    // to be made again.
    if (UpDown->Associate() != Edit) UpDown->SetAssociate(Edit);
    UpDown->SetPosition(Value);
    // The text is built from the position read back, not from Value, so the edit shows what the
    // up-down actually holds.
    Edit->SetText(UpDown->PositionText(UpDown->Position()));
}

// Changes the name box from code with FUpdating raised, and restores the earlier value so that it
// can run inside another update. An equal text is not written again, which leaves the caret and
// selection alone.
void TfrmTemplateFieldEditor::SetNameText(const std::string& Value) {
    const bool was = FUpdating;
    FUpdating = true;
    const rtl::TScopeExit back([this, was] { FUpdating = was; });
    if (edtName->Text() != Value) edtName->SetText(Value);
}

// Redraws every property control from FFld, or blanks and disables them when it is null. Filling
// the controls raises their change events; while FUpdating is up, a nested call returns at once,
// as does SyncItems(true). The guard at the top also means the flag was down on entry, so the
// scope exit can simply clear it.
void TfrmTemplateFieldEditor::UpdateControls() {
    if (FUpdating) return;
    FUpdating = true;
    const rtl::TScopeExit done([this] { FUpdating = false; });
    TTemplateField* F = FFld;
    const bool ok = F != nullptr;
    const TTemplateFieldType type = ok ? F->FldType() : TTemplateFieldType::dftUnknown;
    using T = TTemplateFieldType;
    // Types with editable field and text lengths. For word processing the second number is a count
    // of lines.
    const bool E = ok && (type == T::dftEditBox || type == T::dftComboBox || type == T::dftWP);
    // Types whose default is a single line of free text in edtDefault.
    const bool isT = ok && (type == T::dftEditBox || type == T::dftHyperlink);

    // 1. what every field has
    // the group before the box inside it
    for (ui::TControl* c : std::initializer_list<ui::TControl*>{lblName, edtName, lblType, cbxType, lblJRText, edtJRText,
                                                                gbMisc, cbActive, lblNotes, reNotes})
        c->SetEnabled(ok);
    edtName->SetText(ok ? F->FldName() : "");
    // Index -1 clears the type when no field is selected, whereas a field of unknown type selects
    // the row of its own numeric value.
    cbxType->SetItemIndex(ok ? static_cast<int>(type) : -1);
    edtJRText->SetText(ok ? F->JRText() : "");
    cbActive->SetChecked(ok && F->Inactive());
    reNotes->SetText(ok ? F->Notes() : "");
    // 2.-3. the flags
    cbRequired->SetEnabled(ok && type != T::dftHyperlink && type != T::dftText);
    // Reads Enabled() just set above, so the order matters: a type that cannot be required shows
    // no tick even if the field's flag is set.
    cbRequired->SetChecked(ok && cbRequired->Enabled() && F->GetRequired());
    cbSepLines->SetEnabled(ok && (type == T::dftCheckBoxes || type == T::dftRadioButtons));
    cbSepLines->SetChecked(ok && cbSepLines->Enabled() && F->SepLines());
    // for hyperlinks and texts the separate-lines flag leaves the field out of the note
    cbExclude->SetEnabled(ok && (type == T::dftHyperlink || type == T::dftText));
    // Both boxes show the same SepLines() flag, but they are enabled for different types, so at
    // most one of them is ticked.
    cbExclude->SetChecked(ok && cbExclude->Enabled() && F->SepLines());
    // 4. the lengths
    const bool wp = type == T::dftWP;
    lblTextLen->SetCaption(wp ? "Num Lines:" : "Text Len:");
    // The ranges are set before ShowNumber below, so that a value is placed against the limits of
    // the current type and not those of the field shown before.
    udLen->SetMin(wp ? 5 : 1);
    udLen->SetMax(wp ? 74 : 70);
    udTextLen->SetMin(wp ? 2 : 0);
    udTextLen->SetMax(wp ? 20 : 240);
    for (ui::TControl* c : std::initializer_list<ui::TControl*>{lblLength, edtLen, udLen, lblTextLen, edtTextLen, udTextLen})
        c->SetEnabled(E);
    if (E) {
        ShowNumber(edtLen, udLen, F->MaxLen());
        ShowNumber(edtTextLen, udTextLen, F->TextLen());
    } else {
        // Detaches the up-downs before blanking the edits, so that they cannot write a number back
        // into a box meant to be empty. ShowNumber attaches them again.
        udLen->SetAssociate(nullptr);
        udTextLen->SetAssociate(nullptr);
        edtLen->SetText("");
        edtTextLen->SetText("");
    }
    // 5. the controls of the type, stacked from the top, each taking the next label
    const bool choices = ok && (type == T::dftComboBox || type == T::dftButton || type == T::dftCheckBoxes ||
                                type == T::dftRadioButtons);
    const bool items = choices || (ok && (type == T::dftWP || type == T::dftText));
    struct TSwap {
        ui::TControl* Control;
        bool Shown;
        const char* Caption;
    };
    // The table order is the order on screen. At most two rows are shown for a type, for example
    // default and address for a hyperlink, or default and items for a combo box. reItems stays
    // last because it takes the height that remains.
    const TSwap swaps[] = {
        {edtDefault, isT, "Default:"},
        {pnlNum, ok && type == T::dftNumber, "Default:"},
        {pnlDate, ok && type == T::dftDate, "Default:"},
        {cbxDefault, choices, "Default:"},
        {edtURL, ok && type == T::dftHyperlink, "Address:"},
        {reItems, items, wp ? "Default:" : "Items:"},
    };
    ui::TLabel* labels[] = {lblS1, lblS2, lblS3};
    int next = 0, y = 0;
    // For a combo box with pnlSwap at top 56 and height 103, cbxDefault gets y 0 and its label 60.
    // With a height of 21 it moves y to 25, so reItems starts there with height 78, its label goes
    // to 85, and the Line and Col labels to 105 and 121.
    for (const TSwap& s : swaps) {
        s.Control->SetVisible(s.Shown);
        if (!s.Shown) continue;
        s.Control->SetTop(y);
        if (s.Control == reItems) s.Control->SetHeight(std::max(21, pnlSwap->ClientHeight() - y));
        if (next < 3) {
            labels[next]->SetCaption(s.Caption);
            labels[next]->SetTop(pnlSwap->Top() + y + 4);
            ++next;
        }
        if (s.Control == reItems) {
            lblLine->SetTop(pnlSwap->Top() + y + 24);
            lblCol->SetTop(lblLine->Top() + 16);
        }
        y += s.Control->Height() + 4;
    }
    // Labels not taken by a shown control are blanked, otherwise they would keep the captions of
    // the previous type.
    for (; next < 3; ++next) labels[next]->SetCaption("");
    lblLine->SetVisible(items);
    lblCol->SetVisible(items);
    lblLine->SetCaption("Line: 1");
    lblCol->SetCaption("Col: 1");
    if (isT) {
        // An edit box default may not be longer than the field itself; hyperlinks have a fixed
        // limit of 70. A longer stored default is cut for display, so a field of length 10 shows
        // the first 10 characters.
        const int limit = type == T::dftEditBox ? F->MaxLen() : 70;
        edtDefault->SetMaxLength(limit);
        edtDefault->SetText(rtl::Utf8Left(F->EditDefault(), limit));
    } else {
        edtDefault->SetText("");
    }
    if (ok && type == T::dftNumber) {
        // The default is stored as text, so an empty or non-numeric one is shown as 0.
        ShowNumber(edtDefNum, udDefNum, rtl::StrToIntDef(F->EditDefault(), 0));
        ShowNumber(edtMinVal, udMinVal, F->MinVal());
        ShowNumber(edtMaxVal, udMaxVal, F->MaxVal());
        ShowNumber(edtInc, udInc, F->Increment());
    }
    if (ok && type == T::dftDate) {
        edtDateDef->SetText(F->EditDefault());
        // Subtracts 1 because the list has no row for the value 0; that value gives index -1 and
        // leaves the combo without a selection.
        cbxDateType->SetItemIndex(static_cast<int>(F->DateType()) - 1);
    } else {
        edtDateDef->SetText("");
    }
    edtURL->SetText(ok && type == T::dftHyperlink ? F->URL() : "");
    reItems->SetText(items ? F->Items() : "");
    // 6. the indent
    gbIndent->SetEnabled(ok);
    lblIndent->SetEnabled(ok);
    edtIndent->SetEnabled(ok);
    udIndent->SetEnabled(ok);
    if (ok) ShowNumber(edtIndent, udIndent, F->Indent());
    else edtIndent->SetText("");
    // Depends on cbExclude having been set above. A field kept out of the note has its indent text
    // setting disabled, though the stored number is still displayed.
    const bool pad = ok && !cbExclude->Checked();
    lblPad->SetEnabled(pad);
    edtPad->SetEnabled(pad);
    udPad->SetEnabled(pad);
    if (ok) ShowNumber(edtPad, udPad, F->Pad());
    else edtPad->SetText("");
    // 7.
    SyncItems(false);
    LimitRichEditWidths();
}

// Copies the item lines into the default combo and reselects the stored default. With DoUpdate it
// also fits the field's lengths to the items, and in that mode it does nothing while controls are
// being filled from code.
void TfrmTemplateFieldEditor::SyncItems(bool DoUpdate) {
    if (DoUpdate && FUpdating) return;
    const bool was = FUpdating;
    FUpdating = true;
    const rtl::TScopeExit done([this, was] { FUpdating = was; });
    cbxDefault->Items()->Assign(reItems->Lines());
    // Both controls are visible together for the choice types alone, so word processing and text
    // fields stop here and their lengths are not derived from the items.
    if (!FFld || !reItems->Visible() || !cbxDefault->Visible()) return;
    int longest = 0;
    for (int i = 0; i < reItems->Lines()->Count(); ++i)
        longest = std::max(longest, rtl::Utf8Length(StripEmbedded(reItems->Lines()->Strings(i))));
    // The width on screen is capped at 70 while the full length is kept for the text length. Items
    // of 3, 2 and 7 characters give 7 for both; a longest item of 90 gives a field length of 70
    // and a text length of 90.
    const int fieldLength = std::min(longest, 70);
    // IndexOf gives -1 when the stored default no longer matches a line exactly, which leaves the
    // combo without a selection.
    cbxDefault->SetItemIndex(cbxDefault->Items()->IndexOf(FFld->ItemDefault()));
    if (!DoUpdate) return;
    FFld->SetMaxLen(fieldLength);
    // Buttons, check boxes and radio buttons have no text length box, so theirs simply follows the
    // longest item. For a combo box the user's number is raised when an item outgrows it but not
    // lowered, and 0 is left as it is: with a longest item of 12, 8 becomes 12, 20 stays 20 and 0
    // stays 0.
    if (!edtTextLen->Enabled())
        FFld->SetTextLen(longest);
    else if (FFld->TextLen() > 0 && FFld->TextLen() < longest)
        FFld->SetTextLen(longest);
    // Shows the new lengths where they can be edited; for the other choice types the boxes stay
    // blank.
    if (edtLen->Enabled()) {
        ShowNumber(edtLen, udLen, FFld->MaxLen());
        ShowNumber(edtTextLen, udTextLen, FFld->TextLen());
    }
}

// Applies the line width limits again after a resize or a refresh. It returns during destruction,
// when the rich edits may already be gone.
void TfrmTemplateFieldEditor::LimitRichEditWidths() {
    if (FDestroying) return;
    LimitEditWidth(reItems, 240);
    LimitEditWidth(reNotes, 80);
}

// Runs the editor modally and returns whether the caller should reload its template fields. The
// modal result is not consulted; the answer comes from the form, so it is read before the unique
// pointer destroys the form on return.
bool EditDialogFields() {
    auto form = rtl::CreateUnique<TfrmTemplateFieldEditor>(nullptr);
    form->ShowModal();
    return form->ReloadChanges();
}

}  // namespace zelt
