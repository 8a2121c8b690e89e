// The review of the session's unsigned work: documents, encounter data and orders listed by
// session and by user, controlled substances apart; OK signs, releases or leaves them, sends the
// orders to the host and takes the listed items out of the session's changes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/fBase508Form.h"
#include "orders/uSignItems.h"
#include "platform/rtl/Strings.h"

namespace ui {
class TButton;
class TCheckListBox;
class TEdit;
class TGroupBox;
class TLabel;
class TPanel;
class TRadioButton;
class TStaticText;
}  // namespace ui

namespace zelt {

class TCaptionCheckListBox;
class TChangeItem;
class TfraCoPayDesc;
struct TSignPrintPlan;

class TfrmReview : public TfrmBase508Form {
public:
    explicit TfrmReview(rtl::TComponent* AOwner);
    ~TfrmReview() override;

    // Opens the review for the session's changes: false when the user cancelled, true when the
    // caller may go on (nothing to review included). Timed out, it runs OK unseen, signing and
    // releasing nothing.
    static bool ReviewChanges(bool TimedOut, bool IsEvtChange);

    ui::TPanel *pnlTop, *pnlProvInfo, *pnlCombined, *pnlReview, *pnlCSReview, *pnlDEAText, *pnlBottom,
        *pnlSignature, *pnlOrderAction;
    TfraCoPayDesc* fraCoPay;
    ui::TLabel *lblProvInfo, *lblDEAText, *lblCSReview, *lblESCode;
    TCaptionCheckListBox *lstReview, *lstCSReview;
    ui::TStaticText *lblSig, *lblSmartCardNeeded, *Label1, *lblHoldSign;
    ui::TEdit* txtESCode;
    ui::TRadioButton *radSignChart, *radHoldSign, *radRelease, *radVerbal, *radPhone, *radPolicy;
    ui::TGroupBox* grpRelease;
    ui::TButton *cmdOK, *cmdCancel;

    void BuildFullList() { BuildList(true); }
    void BuildSignList() { BuildList(false); }
    void BuildList(bool FullList);
    void PlaceComponents();
    // The first size: as wide as the service connection text needs, as high as the rows.
    void WidenForServiceConnection();
    void GrowToShowRows();
    void lstReviewClickCheck(ui::TCheckListBox* List);
    // Each refuses a control that is not one of the caption check lists with an exception.
    void lstReviewDrawItem(ui::TWinControl* Control, int Index, ui::TRect Rect, ui::TOwnerDrawState State);
    void lstReviewMeasureItem(ui::TWinControl* Control, int Index, int& Height);
    void lstReviewMouseMove(rtl::TObject* Sender, ui::TShiftState Shift, int X, int Y);
    void txtESCodeChange();
    void radReleaseClick();
    void cmdOKClick();
    // Takes over an item Changes lets go of; a row showing it forgets it.
    void CleanupChangesList(rtl::TObject* Sender, std::unique_ptr<TChangeItem> ChangeItem);

    int ShowPanel() const { return FShowPanel; }
    bool OKPressed() const { return FOKPressed; }
    // The row's item; nullptr for a header row.
    static TChangeItem* ItemOf(ui::TCheckListBox* List, int Index);

private:
    bool SignatureRequired() const;
    bool AnyChecked() const;
    void ShowDEAText();
    void SetRowState(ui::TCheckListBox* List, int Index, TChangeItem* Item);
    void AddHeader(ui::TCheckListBox* List, const std::string& Text);
    void AddItem(ui::TCheckListBox* List, TChangeItem* Item);
    void ListOrder(TChangeItem* Item, bool& OrdinaryHeader, bool& CSHeader, const std::string& Heading);
    void ApplyScreenReaderCaptions();
    void MeasureRow(ui::TCheckListBox* List, int Index, int& Height);
    void DrawRow(ui::TCheckListBox* List, int Index, ui::TRect Rect, unsigned State);
    // The OK step's order part; false ends the step with the dialog open.
    bool ProcessOrders(const std::string& ESCode, rtl::TStringList& Sent, bool& ChecksAnswer,
                       std::vector<std::string>& Refused, bool& ReturnToOrders);
    bool BuildSendLines(std::string& ESCode, rtl::TStringList& SendList, rtl::TStringList& CSList);
    void SettlePrintLocation(TSignPrintPlan& Plan);

    bool FOKPressed = false;
    int FShowPanel = 0;
    bool FSilent = false;
    bool FCouldSign = false;
    bool FIsEvtChange = false;
    bool FFullList = false;
    int FCurrentlySelectedItem = -1;
    int FLastHintItem = -1;   // the row under the mouse, -1 none
    TQuickRowHints FRowHints;
    bool FPKISite = false;
    bool FPKIUse = false;
    bool FPKIAsked = false;
    std::vector<std::unique_ptr<TChangeItem>> FRemoved;

    friend struct TReviewAccess;
};

// The open review; nullptr while none is.
extern TfrmReview* frmReview;

// Saves a document of the type (10 note, 12 discharge summary, 15 consult document, 18 surgery
// report) and signs it when the enciphered code is not empty; the tab that owns the type puts its
// own in place.
using TSaveSignItem = std::function<void(const std::string& ID, const std::string& ESCode)>;
TSaveSignItem SetSaveSignItem(int ItemType, TSaveSignItem Save);

}  // namespace zelt
