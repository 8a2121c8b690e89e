// "Template Field Editor": the modal window in which users with the right create, copy, change,
// inactivate and delete the host's template fields. Changes live in the session's field cache
// until OK or Apply sends them; Cancel discards them.
#pragma once

#include <memory>
#include <string>

#include "controls/QBCtrls.h"
#include "foundation/fBase508Form.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/Spin.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

class TTemplateField;
class TfrmTemplateFields;

class TfrmTemplateFieldEditor : public TfrmBase508Form {
public:
    explicit TfrmTemplateFieldEditor(rtl::TComponent* AOwner);
    ~TfrmTemplateFieldEditor() override;

    ui::TMainMenu* mnuMain;
    ui::TMenuItem* mnuAction;
    ui::TMenuItem* mnuNew;
    ui::TMenuItem* mnuCopy;
    ui::TMenuItem* mnuDelete;
    ui::TMenuItem* mnuPreview;
    ui::TPanel* pnlTop;
    ui::TButton* btnNew;
    ui::TButton* btnCopy;
    ui::TButton* btnDelete;
    ui::TPanel* pnlBottom;
    ui::TStaticText* lblReq;
    ui::TCheckBox* cbHide;
    ui::TButton* btnOK;
    ui::TButton* btnCancel;
    ui::TButton* btnApply;
    ui::TButton* btnPreview;
    ui::TPanel* pnlObjs;
    ui::TLabel* lblObjs;
    TQBComboBox* cbxObjs;
    ui::TSplitter* splLeft;
    ui::TPanel* pnlRight;
    ui::TPanel* pnlObjInfo;
    ui::TPanel* pnlPreview;
    ui::TLabel* lblNotes;
    TCaptionRichEdit* reNotes;

    ui::TLabel* lblName;
    TCaptionEdit* edtName;
    ui::TLabel* lblType;
    TQBComboBox* cbxType;
    ui::TLabel* lblLength;
    TCaptionEdit* edtLen;
    ui::TUpDown* udLen;
    ui::TLabel* lblTextLen;
    TCaptionEdit* edtTextLen;
    ui::TUpDown* udTextLen;
    ui::TPanel* pnlSwap;
    ui::TLabel* lblS1;
    ui::TLabel* lblS2;
    ui::TLabel* lblS3;
    TCaptionEdit* edtDefault;
    ui::TPanel* pnlNum;
    TCaptionEdit* edtDefNum;
    ui::TUpDown* udDefNum;
    ui::TLabel* lblMin;
    TCaptionEdit* edtMinVal;
    ui::TUpDown* udMinVal;
    ui::TLabel* lblInc;
    TCaptionEdit* edtInc;
    ui::TUpDown* udInc;
    ui::TLabel* lblMaxVal;
    TCaptionEdit* edtMaxVal;
    ui::TUpDown* udMaxVal;
    ui::TPanel* pnlDate;
    TCaptionEdit* edtDateDef;
    ui::TLabel* lblDateType;
    TQBComboBox* cbxDateType;
    TQBComboBox* cbxDefault;
    TCaptionEdit* edtURL;
    TCaptionRichEdit* reItems;
    ui::TLabel* lblLine;
    ui::TLabel* lblCol;
    ui::TGroupBox* gbIndent;
    ui::TLabel* lblIndent;
    TCaptionEdit* edtIndent;
    ui::TUpDown* udIndent;
    ui::TLabel* lblPad;
    TCaptionEdit* edtPad;
    ui::TUpDown* udPad;
    ui::TGroupBox* gbMisc;
    ui::TCheckBox* cbActive;
    ui::TCheckBox* cbRequired;
    ui::TCheckBox* cbSepLines;
    ui::TCheckBox* cbExclude;
    ui::TLabel* lblJRText;
    TCaptionEdit* edtJRText;

    ui::TPopupMenu* popText;
    ui::TMenuItem* mnuUndo;
    ui::TMenuItem* mnuCut;
    ui::TMenuItem* mnuCopyText;
    ui::TMenuItem* mnuPaste;
    ui::TMenuItem* mnuSelectAll;
    ui::TMenuItem* mnuGrammar;
    ui::TMenuItem* mnuSpelling;
    ui::TMenuItem* mnuInsertField;

    void FormCreate(rtl::TObject* Sender);
    void FormCloseQuery(rtl::TObject* Sender, bool& CanClose);
    void cbxObjsNeedData(rtl::TObject* Sender, const std::string& StartFrom, int Direction, int InsertAt);
    void cbxObjsChange(rtl::TObject* Sender);
    void cbHideClick(rtl::TObject* Sender);
    void EnableButtons();
    void UpdateControls();
    void SyncItems(bool DoUpdate = true);

    void edtNameChange(rtl::TObject* Sender);
    void edtNameExit(rtl::TObject* Sender);
    void cbxTypeChange(rtl::TObject* Sender);
    void edtLenChange(rtl::TObject* Sender);
    void edtTextLenChange(rtl::TObject* Sender);
    void edtDefaultChange(rtl::TObject* Sender);
    void cbxDefaultChange(rtl::TObject* Sender);
    void reItemsChange(rtl::TObject* Sender);
    void reItemsSelectionChange(rtl::TObject* Sender);
    void edtDefNumChange(rtl::TObject* Sender);
    void edtMinValChange(rtl::TObject* Sender);
    void edtMaxValChange(rtl::TObject* Sender);
    void edtIncChange(rtl::TObject* Sender);
    void cbxDateTypeChange(rtl::TObject* Sender);
    void edtURLChange(rtl::TObject* Sender);
    void edtJRTextChange(rtl::TObject* Sender);
    void edtIndentChange(rtl::TObject* Sender);
    void edtPadChange(rtl::TObject* Sender);
    void reNotesChange(rtl::TObject* Sender);
    void cbActiveClick(rtl::TObject* Sender);
    void cbRequiredClick(rtl::TObject* Sender);
    void cbSepLinesClick(rtl::TObject* Sender);
    void cbExcludeClick(rtl::TObject* Sender);

    void btnNewClick(rtl::TObject* Sender);
    void btnCopyClick(rtl::TObject* Sender);
    void btnDeleteClick(rtl::TObject* Sender);
    void btnPreviewClick(rtl::TObject* Sender);
    void btnOKClick(rtl::TObject* Sender);
    void btnApplyClick(rtl::TObject* Sender);
    void btnCancelClick(rtl::TObject* Sender);
    // Escape would cancel: with unsaved changes it asks first, as closing does.
    void EscapePressed(ui::Word& Key);
    // Deletions first, then saves; true when saved, or when the user chose to discard what failed.
    bool SaveChanges();

    void popTextPopup(rtl::TObject* Sender);
    void mnuInsertFieldClick(rtl::TObject* Sender);
    void TextEnter(rtl::TObject* Sender);
    void TextExit(rtl::TObject* Sender);
    void RichEditKeyDown(rtl::TObject* Sender, ui::Word& Key, ui::TShiftState Shift);
    // The text area widths of the rich edits: 240 characters for the items, 80 for the notes.
    void LimitRichEditWidths();

    TTemplateField* Field() const { return FFld; }
    bool ReloadChanges() const { return FReloadChanges; }
    bool ChangesPending() const { return FChangesPending; }
    const rtl::TStringList* Deleted() const { return FDeleted.get(); }
    // The box the text menu acts on (the last one entered, or the one it was opened on).
    ui::TCustomEdit* TextBox() const { return FTextBox; }
    TfrmTemplateFields* FieldWindow() const { return FFieldWindow; }

protected:
    void Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) override;

private:
    bool IsTextBox(rtl::TObject* Sender) const;
    ui::TCustomEdit* MenuBox() const;
    // The edit's whole number forced into its up-down's range, and the up-down put there.
    int UDValue(TCaptionEdit* Edit, ui::TUpDown* UpDown);
    void ShowNumber(TCaptionEdit* Edit, ui::TUpDown* UpDown, int Value);
    void SetNameText(const std::string& Value);
    // The short list keeps only the lines of new fields still in the cache.
    void PruneNewFieldLines();
    void RemoveShortListSeparator();
    // A field about to be freed with the modified ones stops being selected.
    void ForgetModifiedSelection();
    void DiscardChanges();

    TTemplateField* FFld = nullptr;
    TTemplateField* CopyFld = nullptr;
    bool FUpdating = false;
    bool FReloadChanges = false;
    bool FChangesPending = false;
    std::unique_ptr<rtl::TStringList> FDeleted;
    bool FHideSynonyms = true;
    ui::TCustomEdit* FTextBox = nullptr;
    TfrmTemplateFields* FFieldWindow = nullptr;  // owned as a component
    bool FEnsuring = false;
    bool FDestroying = false;
};

// Runs the editor modally; true when fields were created, copied, renamed, inactivated or deleted
// and the changes were saved, so that the lists of fields are fetched again.
bool EditDialogFields();

}  // namespace zelt
