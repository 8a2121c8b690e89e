// The "Options" dialog of the Tools menu: seven pages of buttons that open the option pages, and
// three sets of settings edited here and saved by OK and Apply (notifications, order checks with
// the flagged-orders bulletin, and the copy/paste display of the copy/paste monitor).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/fAutoSz.h"
#include "platform/ui/Graphics.h"

namespace ui {
class TButton;
class TCheckBox;
class TCheckListBox;
class TColorBox;
class TLabel;
class TListItem;
class TListView;
class TPageControl;
class TTabSheet;
}  // namespace ui

namespace zelt {

class TCaptionListView;
class TCopyApplicationMonitor;

// One row of the notification or order-check list.
class TRule : public rtl::TObject {
public:
    std::string IEN;
    std::string OriginalValue;  // the on/off word as last loaded or saved
    std::string ItemText;
};

class TfrmOptions : public TfrmAutoSz {
public:
    explicit TfrmOptions(rtl::TComponent* AOwner);
    ~TfrmOptions() override;

    ui::TPageControl* pagOptions;
    ui::TTabSheet *tsCoverSheet, *tsNotifications, *tsOrderChecks, *tsListsTeams, *tsNotes, *tsCprsReports,
        *tsGraphs;
    ui::TButton *btnCoverDays, *btnCoverReminders, *btnOtherParameters;
    ui::TButton *btnNotificationsRemove, *btnSurrogateChange;
    ui::TCheckBox* chkNotificationsFlagged;
    ui::TLabel* lblNotificationsSurrogateText;
    TCaptionListView *lvwNotifications, *lvwOrderChecks;
    ui::TButton *btnPatientSelection, *btnPersonalLists, *btnTeamsInfo, *btnCombinations, *btnDiagnoses;
    ui::TButton *btnNotesNotes, *btnNotesTitles;
    ui::TLabel* lblCopyPasteDisabled;
    ui::TCheckListBox* cbCopyPaste;
    ui::TLabel* lblHighlightColor;
    ui::TColorBox* cbHighlightColor;
    ui::TLabel *memReportsAll, *memReportsIndividual;
    ui::TButton *btnReportsDefault, *btnReportsIndividual;
    ui::TButton *btnGraphSettings, *btnGraphViews;
    ui::TButton *btnOK, *btnCancel, *btnApply;

    bool FdirtyNotifications = false;
    bool FdirtyOrderChecks = false;
    bool FdirtyOtherStuff = false;
    bool FuseCheckBoxes = true;
    int FsortCol = 0;
    bool FsortAscending = false;
    ui::TListItem* FLastClickedItem = nullptr;
    bool FGiveMultiTabMessage = false;
    ui::TColor CopyPasteColor = ui::clWindow;
    std::string FSurrogateInfo;

    // Opening: step 2 of DialogOptions for action type 0.
    void PrepareAllPages();
    void btnOKClick(rtl::TObject* Sender);
    void btnNotificationsRemoveClick();
    void btnSurrogateChangeClick();
    void lvwChange(ui::TListView* List, ui::TListItem* Item);
    void lvwDblClick(ui::TListView* List);
    void lvwColumnClick(ui::TListView* List, int Column);
    void cbCopyPasteClickCheck();
    void cbHighlightColorChange();
    // Each tab: its background and its page's caption in the middle.
    void pagOptionsDrawTab(int TabIndex, const ui::TRect& Rect, bool Active);
    // A new font: the colour box's list closes and its rows and the box take the font's height.
    void cbHighlightColorFontChanged();
    bool CopyPasteChanged() const;
    void CheckApply();
    // The row's rule.
    static TRule* RuleOf(ui::TListItem* Item);

private:
    void CreatePages();
    void LoadNotifications();
    void LoadOrderChecks();
    void LoadCopyPaste();
    void FillList(ui::TListView* List, const rtl::TStrings& Lines);
    void MarkChanged(ui::TListView* List);
    void SaveRules(ui::TListView* List, bool LeaveOutMandatory, void (*Send)(const rtl::TStrings*));
    // What the copy/paste save check answers.
    enum TCopyPasteAnswer { cpSave, cpStay, cpSkip };
    TCopyPasteAnswer CopyPasteSaveCheck(bool FromOK);
    void ApplyCopyPaste();
    void ShowHighlightColor(bool Value);
    void SubDialogPosition(int TopOffset, int LeftOffset, int& ATop, int& ALeft) const;
    TCopyApplicationMonitor* Monitor() const;

    std::vector<std::unique_ptr<TRule>> FRules;
};

// Shows the dialog: actionType 0 all pages, 1 to 4 only General, Notifications, Order Checks or
// Lists/Teams among the first four; 0 on return.
void DialogOptions(int& actionType);

}  // namespace zelt
