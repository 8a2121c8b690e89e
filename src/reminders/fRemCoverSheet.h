// The editor of the cover-sheet reminder lists and its preview window.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/fBase508Form.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Spin.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/TreeView.h"
#include "reminders/uRemCoverSheet.h"

namespace ui {
class TImageList;
}

namespace zelt {

class TQBCheckBox;
class TQBComboBox;

class TfrmRemCoverPreview : public TfrmBase508Form {
public:
    explicit TfrmRemCoverPreview(rtl::TComponent* AOwner);
    ui::TListView* lvMain;
    ui::TButton* btnOK;
    int FSortCol = 2;
    bool FSortUp = true;
    void Fill(const std::vector<TRemCoverPreviewLine>& Lines);
    void SortBy(int Column);
};

class TfrmRemCoverSheet : public TfrmBase508Form {
public:
    explicit TfrmRemCoverSheet(rtl::TComponent* AOwner);
    ~TfrmRemCoverSheet() override;

    void Init(bool AsUser);
    // Centres the dialog over the window it was opened from (the main window when none is given),
    // inside the screen's work area.
    void PlaceOver(ui::TCustomForm* Opener);

    ui::TTreeView* tvAll;
    ui::TStaticText* stxtLevels;
    ui::TPanel* pnlUser;
    TQBComboBox* cbxUserLoc;
    ui::TPanel* pnlLevels;
    TQBCheckBox* cbSystem;
    TQBCheckBox* cbDivision;
    TQBCheckBox* cbService;
    TQBCheckBox* cbLocation;
    TQBCheckBox* cbUserClass;
    TQBCheckBox* cbUser;
    TQBComboBox* cbxDivision;
    TQBComboBox* cbxService;
    TQBComboBox* cbxLocation;
    TQBComboBox* cbxClass;
    TQBComboBox* cbxUser;
    ui::TListView* lvView;
    ui::TLabel* lblEdit;
    ui::TListView* lvCover;
    ui::TButton* sbCopyRight;
    ui::TButton* sbCopyLeft;
    ui::TButton* btnAdd;
    ui::TButton* btnRemove;
    ui::TButton* btnLock;
    ui::TLabel* lblSeq;
    ui::TEdit* edtSeq;
    ui::TUpDown* udSeq;
    ui::TButton* sbUp;
    ui::TButton* sbDown;
    ui::TButton* btnView;
    ui::TButton* btnOK;
    ui::TButton* btnCancel;
    ui::TButton* btnApply;

    TRemCoverSheetLists& Lists() { return FLists; }
    TRemCoverDataLevel EditingLevel() const { return FEditingLevel; }
    int64_t EditingIEN() const { return FEditingIEN; }
    bool UserMode() const { return FUserMode; }

    // Chooses the level to edit, as its check box does; dlPackage ends editing.
    void EditLevel(TRemCoverDataLevel Level);
    void UpdateView();
    void UpdateCover();
    void UpdateButtons();
    void SetButtonHints();
    void CopyIn();
    void CopyOut();
    void SetStatus(char Status);
    void LockClick();
    void SequenceTyped();
    void Move(bool Up);
    void SaveData();
    void ShowPreview();
    void SetEntity(TRemCoverDataLevel Level, int64_t IEN);
    // Tab and Shift+Tab leaving some controls go where a reader of the screen expects.
    bool HandleDialogKey(ui::Word Key, ui::TShiftState Shift) override;
    // A column click: the same column again reverses, another one sorts ascending by it.
    void SortCumulative(int Column);
    void SortEdited(int Column);
    int TopSortTag() const { return FTopSortTag; }
    bool TopSortUp() const { return FTopSortUp; }
    int BottomSortTag() const { return FBottomSortTag; }
    bool BottomSortUp() const { return FBottomSortUp; }
    // The rows of the cumulative list as shown.
    const std::vector<TRemCoverRow>& CumulativeRows() const { return FView; }

private:
    TQBCheckBox* BoxOf(TRemCoverDataLevel Level) const;
    int64_t EntityOf(TRemCoverDataLevel Level) const;
    std::vector<int64_t> Classes() const;
    void LoadUser(int64_t User);
    // After another user is chosen: the division and service choosers show that user's where
    // they changed, and the class chooser is emptied.
    void ShowUserChoices(bool Division, bool Service);
    void LayOutLevelTitle();
    void LayOutCumulativeList();
    void ExpandCategory(ui::TTreeNode* Node);
    int SelectedCoverIndex() const;
    // Scrolls the cumulative list to the edited level's row of the reminder or category ID.
    void ShowInCumulative(const std::string& ID);

    TRemCoverSheetLists FLists;
    std::unique_ptr<ui::TImageList> FImages;
    std::vector<TRemCoverRow> FView;
    std::vector<std::string> FUserInfo;
    int64_t FCurDiv = 0, FCurSer = 0, FCurLoc = 0, FCurClass = 0, FCurUser = 0;
    TRemCoverDataLevel FEditingLevel = dlPackage;
    int64_t FEditingIEN = 0;
    bool FUserMode = false;
    bool FUpdating = false;
    int FSavePause = 0;
    ui::TNotifyEvent fOldFocusChanged;
    // The level whose chooser changed while its drop-down was open: applied when it closes.
    TQBCheckBox* FUpdatePending = nullptr;
    int FTopSortTag = 3;
    bool FTopSortUp = true;
    int FBottomSortTag = 2;
    bool FBottomSortUp = true;
    void Speak(const std::string& Text);
};

// The editor when it is open (tests), else nullptr.
extern TfrmRemCoverSheet* frmRemCoverSheet;

}  // namespace zelt
