// "Insert Template Field": a modeless window on top of the others that puts a field marker or a
// screen-reader code into its owner's text box, and previews a field as a template's user sees it.
#pragma once

#include <string>

#include "controls/QBCtrls.h"
#include "foundation/fBase508Form.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

class TfrmTemplateFields : public TfrmBase508Form {
public:
    explicit TfrmTemplateFields(rtl::TComponent* AOwner);

    TQBComboBox* cboObjects;
    ui::TPanel* pnlBottom;
    ui::TButton* btnDone;
    ui::TButton* btnInsert;
    ui::TButton* btnPreview;
    ui::TStaticText* lblReq;
    ui::TPanel* pnlSRCodes;
    ui::TLabel* lblSRHeading;
    ui::TLabel* lblSRPurpose;
    ui::TLabel* lblSRStop;
    ui::TLabel* lblSRCont;
    ui::TLabel* lblSRCont2;

    void FormCreate(rtl::TObject* Sender);
    void FormShow(rtl::TObject* Sender);
    void cboObjectsNeedData(rtl::TObject* Sender, const std::string& StartFrom, int Direction, int InsertAt);
    void cboObjectsChange(rtl::TObject* Sender);
    void cboObjectsDblClick(rtl::TObject* Sender);
    void btnInsertClick(rtl::TObject* Sender);
    void btnPreviewClick(rtl::TObject* Sender);
    void btnDoneClick(rtl::TObject* Sender);

    // The box the markers go into (any edit control; none: nothing is inserted).
    ui::TCustomEdit* re() const { return Fre; }
    void Setre(ui::TCustomEdit* Value);
    // Called after an insertion changed the number of lines of a rich-edit target.
    const rtl::TNotifyEvent& AutoLongLines() const { return FAutoLongLines; }
    void SetAutoLongLines(rtl::TNotifyEvent Value) { FAutoLongLines = std::move(Value); }
    bool InsertAllowed() const { return FInsertAllowed; }
    // "&Insert Field" follows the target's writability and the chosen line.
    void UpdateStatus();

protected:
    void Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) override;

private:
    bool ValidInsert() const;
    bool ValidPreview() const;

    ui::TCustomEdit* Fre = nullptr;
    bool FInsertAllowed = true;
    bool FInitialized = false;
    rtl::TNotifyEvent FAutoLongLines;
};

// The number of laid-out lines of a rich edit (its paragraphs while it has no window).
int RichEditLineCount(const ui::TCustomEdit* Edit);

}  // namespace zelt
