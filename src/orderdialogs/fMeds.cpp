#include "orderdialogs/fMeds.h"

#include <algorithm>

#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "foundation/uConst.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ExtCtrls.h"

namespace zelt {

TfrmMeds* frmMeds = nullptr;
int oldFont = 0;

TfrmMeds::TfrmMeds(rtl::TComponent* AOwner) : TfrmPage(AOwner) {
    SetName("frmMeds");
    SetCaption("Medications Page");
    SetPageID(CT_MEDS);
    auto area = [this](const char* Name, ui::TAlign Align) {
        auto* panel = rtl::Create<ui::TPanel>(this);
        panel->SetName(Name);
        panel->SetParent(this);
        panel->SetCaption("");
        panel->SetBevelOuter(ui::bvNone);
        panel->SetAlign(Align);
        return panel;
    };
    pnlBottom = area("pnlBottom", ui::alBottom);
    pnlMedIn = area("pnlMedIn", ui::alTop);
    pnlMedOut = area("pnlMedOut", ui::alClient);
    frmMeds = this;
}

TfrmMeds::~TfrmMeds() {
    if (frmMeds == this) frmMeds = nullptr;
}

void TfrmMeds::InitfMedsSize() {
    const int third = ClientHeight() / 3;
    pnlBottom->SetHeight(third);
    pnlMedIn->SetHeight(third);
}

std::string PendingActionText(const std::string& Code) {
    if (Code.empty()) return "";
    if (Code[0] == 'X') return "Change";
    static const struct {
        const char* Code;
        const char* Text;
    } words[] = {{"NW", "New"}, {"RN", "Renew"}, {"RF", "Refill"}, {"HD", "Hold"},
                 {"DL", "Deleted"}, {"DC", "DC"}, {"UH", "Unhold"}};
    for (const auto& word : words)
        if (Code == word.Code) return word.Text;
    return Code;
}

std::vector<TMedColumn> MedRowColumns(TMedListRec& Med, const std::string& Pending, int ColumnCount) {
    const std::string code = Piece(Pending, '^', 1);
    std::vector<TMedColumn> columns(static_cast<size_t>(std::max(ColumnCount, 0)));
    auto set = [&columns](int Index, TMedColumn Column) {
        if (Index < static_cast<int>(columns.size())) columns[static_cast<size_t>(Index)] = std::move(Column);
    };
    set(0, {PendingActionText(code), ""});
    // a changed order shows the text of the change; an infusion breaks before its solution
    const std::string text = !code.empty() && code[0] == 'X' ? Piece(Pending, '^', 3) : Med.Instruct;
    const size_t cut = Med.IVFluid ? text.find("\r\nin ") : text.find('\r');
    if (cut == std::string::npos)
        set(1, {text, ""});
    else
        set(1, {text.substr(0, cut), cut + 2 <= text.size() ? text.substr(cut + 2) : std::string()});
    set(2, {FormatWQDateTime("mm/dd/yy", Med.StopDate), ""});
    if (Med.Status == "Suspended") Med.Status = "Active/Susp";
    set(3, {Med.Status, ""});
    set(4, {Med.Inpatient ? MixedCase(Med.Location) : FormatWQDateTime("mmm dd,yy", Med.LastFill), ""});
    set(5, {Med.Refills, ""});
    return columns;
}

std::string MedPlainText(const std::vector<TMedColumn>& Columns, const std::vector<std::string>& Captions) {
    std::string text;
    for (size_t i = 0; i < Columns.size(); ++i) {
        if (Columns[i].Text.empty() && Columns[i].Detail.empty()) continue;
        text += (i < Captions.size() ? Captions[i] : std::string()) + ": " + Columns[i].Text + " " + Columns[i].Detail +
                "\r\n";
    }
    return rtl::Trim(text);
}

}  // namespace zelt
