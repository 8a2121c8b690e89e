// The question for an encounter's primary provider: the location's default provider or the
// pending user offered first, or any provider chosen from a list.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "foundation/fBase508Form.h"

namespace ui {
class TButton;
class TStaticText;
}  // namespace ui

namespace zelt {

class TQBComboBox;
class TVOKData;
class TVOKProviderList;

class TfrmVOKProvider : public TfrmBase508Form {
public:
    explicit TfrmVOKProvider(rtl::TComponent* AOwner);
    ~TfrmVOKProvider() override;

    // Offers the candidate at FUseDefault, or with ForceSelect opens in selection mode.
    ui::TModalResult AskUser(bool ForceSelect);
    void SelectMode();
    void cboPrimaryChange(rtl::TObject* Sender);

    ui::TStaticText* lblMsg;
    TQBComboBox* cboPrimary;
    ui::TButton* btnYes;
    ui::TButton* btnNo;
    ui::TButton* btnSelect;

    TVOKData* FVOKData = nullptr;
    bool FUseDefault = false;
    std::array<int64_t, 2> FIEN{};      // [0] the pending user, [1] the location's default provider
    std::array<std::string, 2> FName;

private:
    bool FSelecting = false;
};

// Makes sure the encounter has a primary provider, asking the user when needed; True when it
// still has none afterwards (UpdateVOK's neighbour NoPrimaryVOKProvider of uVOK.h comes here).
bool RunNoPrimaryVOKProvider(TVOKProviderList& AProviders, TVOKData& VOKData);

}  // namespace zelt
