// "Order a Consult": a request for another service or specialty to see the patient. The service is
// chosen in a combo (quick orders first, above a line) or in the service hierarchy; the reason,
// urgency, place, attention, patient category, earliest date and provisional diagnosis follow the
// service's rules from the host. Its answers are those of the host dialog "KJYQQB CONSULT".
#pragma once

#include <memory>
#include <string>

#include "consults/uConsults.h"
#include "orderdialogs/uConsultDialogs.h"
#include "orderdialogs/fODConsultBase.h"
#include "platform/rtl/Strings.h"

namespace ui {
class TButton;
class TLabel;
class TMenuItem;
class TPanel;
class TPopupMenu;
class TStaticText;
}  // namespace ui

namespace zelt {

class TCaptionMemo;
class TKeyClickPanel;
class TQBComboBox;
class TQBTreeView;

// True while a quick order's diagnosis is being confirmed; the diagnosis dialog's OK ends it.
inline bool consultQuickOrder = false;
// The primary diagnosis chosen there (description:code), "DXCANCEL" after its Cancel, empty
// once its grid was emptied.
inline std::string displayDXCode;

// The separator between the quick orders and the services of the combo.
inline const std::string ConsultSeparator = "^" + std::string(76, '_');

class TfrmODCslt : public TfrmODConsultBase {
public:
    explicit TfrmODCslt(rtl::TComponent* AOwner);
    ~TfrmODCslt() override;

    void InitDialog() override;
    void SetupDialog(int OrderAction, const std::string& ID) override;
    void Validate(std::string& AnErrMsg) override;
    void SetFontSize(int FontSize) override;
    void ControlChange(rtl::TObject* Sender = nullptr) override;

    // The combo's choice (its click): what a user's pick of a row does.
    void cboServiceSelect();
    // A node of the tree chosen (Enter, Space or a click).
    void treServiceChange();
    void btnServiceTreeClick();
    void btnDiagnosisClick();
    void cmdAcceptConsultClick();
    void cmdQuitConsultClick();

    // The separator's row in the combo, -1 when there are no quick orders.
    int SeparatorRow() const { return LLS_LINE_INDEX; }
    const std::string& LastServiceID() const { return FLastServiceID; }

    ui::TPanel* pnlCombatVet;
    ui::TStaticText* txtCombatVet;
    ui::TLabel* lblService;
    TQBComboBox* cboService;
    TKeyClickPanel* pnlServiceTreeButton;
    TQBTreeView* treService;
    ui::TButton* btnDiagnosis;
    ui::TStaticText* servicelbl508;

    // The row of the host's service list that the combo's selected row stands for.
    std::string SelectedServiceLine() const;

protected:
    const char* InpatientUrgencies() const override { return "Inpt Cslt Urgencies"; }

private:
    std::string ServicePointer() const;  // "IEN;99CON" of the chosen service, "" when none
    void LoadServiceCombo();
    void LockService();
    void ReadServerVariables();
    void SetProvDiagPromptingMode();
    void GetProvDxandValidateCode();
    void SetUpEarliestDate();
    void SetupReasonForRequest(int OrderAction);
    bool ShowPrerequisites();
    std::string DefaultReasonForRequest(bool Resolve);
    // The loaded quick order's answers into the controls; false when the order was aborted.
    bool TakeQuickOrderResponses();
    void AbortAndClose();
    void setup508Label();
    void ShowServiceMessage();

    TVisitPanelHold FVisitPanel;
    rtl::TStringList FDefaults;    // the host's dialog sections
    rtl::TStringList FQuickList;   // "Q<ien>^name" of the quick orders
    rtl::TStringList FSvcList;     // the service lines, with synonyms
    std::string KJYQREAF;
    std::string FLastServiceID;
    int LLS_LINE_INDEX = -1;
    bool FKeyBoarding = false;  // a key other than Enter, Space or Escape is held in the tree
    int FCombatHeight = 0;
};

}  // namespace zelt
