#include "graphs/fGraphData.h"

#include "platform/ui/ExtCtrls.h"

namespace zelt {

TfrmGraphData* frmGraphData = nullptr;

TfrmGraphData::TfrmGraphData(rtl::TComponent* AOwner) : ui::TForm(AOwner) {
    SetName("frmGraphData");
    SetCaption("Graph Data");
    SetVisible(false);
    pnlData = rtl::Create<ui::TPanel>(this);
    pnlData->SetName("pnlData");
    pnlData->SetParent(this);
    pnlData->SetCaption("");
    pnlData->SetAlign(ui::alClient);
    frmGraphData = this;
}

TfrmGraphData::~TfrmGraphData() {
    if (frmGraphData == this) frmGraphData = nullptr;
}

bool TfrmGraphData::AllowContextChange(std::string&) { return true; }

void TfrmGraphData::ClearPtData() { pnlData->SetHint(""); }

}  // namespace zelt
