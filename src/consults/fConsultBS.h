// The "List Consults by Service" dialog, and the service tree with its combo box that the custom
// view shares.
#pragma once

#include <string>

#include "consults/uConsults.h"
#include "foundation/fBase508Form.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

namespace ui {
class TTreeNode;
}

namespace zelt {

class TQBComboBox;
class TQBTreeView;

// What SelectService answers; Changed only after OK.
struct TServiceContext {
    bool Changed = false;
    std::string Service;
    std::string ServiceName;
    bool Ascending = false;
    bool ConsultUser = false;
};

// The consult services as a tree beside a combo box of their names, each following the other.
class TServicePicker {
public:
    TServicePicker(TQBTreeView* Tree, TQBComboBox* Combo);
    // Loads the services (with synonyms) and selects CurrentService when it is a number above 0.
    void Load(const std::string& CurrentService);
    // The line of the service chosen last; '' before any choice.
    const std::string& SvcInfo() const { return FSvcInfo; }
    bool HasSelection() const;

    void TreeChange(ui::TTreeNode* Node);
    void ComboChoose();

private:
    TQBTreeView* FTree;
    TQBComboBox* FCombo;
    rtl::TStringList SvcList;
    std::string FSvcInfo;
    bool uChanging = false;
};

class TfrmConsultsByService : public TfrmBase508Form {
public:
    explicit TfrmConsultsByService(rtl::TComponent* AOwner);
    ~TfrmConsultsByService() override;

    ui::TPanel* pnlBase;
    ui::TGroupBox* grpService;
    TQBTreeView* treService;
    TQBComboBox* cboService;
    ui::TRadioGroup* radSort;
    ui::TButton* cmdOK;
    ui::TButton* cmdCancel;
    TServicePicker* Picker = nullptr;

    bool FChanged = false;
    std::string FService;
    std::string FServiceName;
    bool FAscending = false;
    bool FConsultUser = false;

    void cmdOKClick();
};

bool SelectService(int FontSize, const TSelectContext& CurrentContext, TServiceContext& ServiceContext);

}  // namespace zelt
