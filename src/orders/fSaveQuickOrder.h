// Saving the order being written as a personal quick order into the user's common order list of
// its display group, and reordering, renaming and removing the entries of that list.
#pragma once

#include <string>

#include "foundation/fAutoSz.h"
#include "platform/rtl/Strings.h"

namespace ui {
class TButton;
class TEdit;
class TLabel;
class TMemo;
}  // namespace ui

namespace zelt {

class TKeyClickPanel;
class TQBAlignSpeedButton;
class TQBListBox;
class TResponses;

class TfrmSaveQuickOrder : public TfrmAutoSz {
public:
    explicit TfrmSaveQuickOrder(rtl::TComponent* AOwner);

    ui::TLabel* lblDisplayName;
    ui::TMemo* memOrder;
    ui::TEdit* txtDisplayName;
    ui::TLabel* lblQuickList;
    TQBListBox* lstQuickList;  // "IEN^name"; the new quick order is IEN -1
    // the keyboard reaches the speed buttons through their panels (Enter or Space)
    TKeyClickPanel *pnlUpButton, *pnlDownButton;
    TQBAlignSpeedButton *cmdUp, *cmdDown;
    ui::TButton *cmdRename, *cmdDelete, *cmdOK, *cmdCancel;
    bool OKPressed = false;

    void txtDisplayNameChange();
    void cmdRenameClick();
    void cmdDeleteClick();
    void cmdUpClick();
    void cmdDownClick();
    void cmdOKClick();
    // The entry of the new quick order (the last with IEN -1); -1 when none.
    int IndexOfNew() const;

private:
    void Move(int By);
};

// "QBWDXQ GETQNAM": the name proposed for the answers' fingerprint; '' when none.
std::string GetQuickName(const std::string& CRC);
void LoadQuickListForOD(rtl::TStrings* Dest, int DGroup);
void SaveQuickListForOD(const rtl::TStrings* Src, int DGroup);

// True when a quick order was saved from the responses.
bool SaveAsQuickOrder(TResponses& ResponseSet);
// True when the edited list of the display group was saved.
bool EditCommonList(int ADisplayGroup);

}  // namespace zelt
