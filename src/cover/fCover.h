// The cover sheet page: up to eight lists of the patient's data whose placement, headings,
// procedures and shaping the host defines, loaded partly in the background; item details, the
// reminders panel, the allergies' menu, the flags box and the header's insurance and portal
// indicators.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "chart/fPage.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Controls.h"

namespace ui {
class TLabel;
class TMenuItem;
class TPanel;
class TPopupMenu;
class TSplitter;
class TTimer;
}  // namespace ui

namespace zelt {

class TQBListBox;
class TQBPopupMenu;
class TQBOffsetLabel;

// The eight panel, heading and list triples in slot order; the form owns the controls.
class TCoverSheetList : public rtl::TObject {
public:
    void Add(ui::TPanel* APanel, TQBOffsetLabel* ALabel, TQBListBox* AListBox);
    int Count() const { return static_cast<int>(FPanel.size()); }
    ui::TPanel* CVpln(int i) const { return FPanel.at(i); }
    TQBOffsetLabel* CVlbl(int i) const { return FLabel.at(i); }
    TQBListBox* CVlst(int i) const { return FListBox.at(i); }

private:
    std::vector<ui::TPanel*> FPanel;
    std::vector<TQBOffsetLabel*> FLabel;
    std::vector<TQBListBox*> FListBox;
};

// Where the allergy entry puts its entry points; empty ones are a host without the newer
// allergy entry (details go to the report box and the allergies list has no menu).
struct TCoverAllergyEntry {
    std::function<bool()> KUVPatchInstalled;
    std::function<bool(std::string& AMessage)> IsKUVClinicalUser;
    std::function<void(const rtl::TStrings* ReportText, const std::string& ReportTitle, bool AllowPrint,
                       int64_t AllergyIEN)>
        AllergyBox;
    std::function<bool(int64_t AllergyIEN, bool AddNew, bool MarkAsEnteredInError)> EnterEditAllergy;
    std::function<bool(int64_t AllergyIEN)> MarkEnteredInError;
    std::function<bool()> EnterNKAForPatient;
    // The allergy entry window while it is open and showing: it gets the focus after the box.
    std::function<ui::TWinControl*()> AllergyWindow;
};
extern TCoverAllergyEntry CoverAllergyEntry;

class TfrmCover : public TfrmPage {
public:
    explicit TfrmCover(rtl::TComponent* AOwner);
    ~TfrmCover() override;

    void ClearPtData() override;
    void DisplayPage() override;
    void NotifyOrder(int OrderAction, TOrder* AnOrder) override;
    void SetFontSize(int NewFontSize) override;

    // Asks for the patient's insurance and portal data and lays the header's indicators out
    // for what there is; without data the indicators hide and their hints begin "No".
    void UpdateQZAButton();
    // Reloads the allergies list from its kept definition line and the header's postings labels.
    void UpdateAllergiesList();
    // Observer of the reminder lists: the reminders panel shows the due, failed and
    // not-computable ones.
    void RemindersChange(rtl::TObject* Sender);
    // Observer of the vitals store: the vitals panel shows the latest measurements again.
    void VitalsStored(rtl::TObject* Sender);
    // Observer of the encounter saves: the visits panel lists the saved visit.
    void VOKSaved(rtl::TObject* Sender);
    void CoverItemClick(rtl::TObject* Sender);
    void CoverItemExit(rtl::TObject* Sender);
    // Right click in the reminders list: the reminder menu for a reminder line only.
    void RemContextPopup(rtl::TObject* Sender, int X, int Y);
    void FormShow(rtl::TObject* Sender);
    void GetPatientFlag();
    void lstFlagClick(rtl::TObject* Sender);
    void popMenuAllergiesPopup(rtl::TObject* Sender);
    // One tick of the background poll.
    void timPollTimer(rtl::TObject* Sender);

    // The list whose run-time Tag is the panel ID; nullptr when no slot shows it.
    TQBListBox* ListOfID(int ID) const;
    const TCoverSheetList& CoverList() const { return *FCoverList; }
    // The patient the host still assembles lists for; empty when nothing waits.
    const std::string& LoadingForDFN() const { return FLoadingForDFN; }
    // The main window's handle as START, POLL and STOP send it.
    std::string WindowHandleText() const;

    ui::TPanel* pnlBase;      // the whole client area
    ui::TPanel* pnlTop;       // the top row: slots 1 and 2 (in pnl_Not3), 3 with the flags box
    ui::TPanel* pnl_Not3;
    ui::TPanel* pnlMiddle;    // the middle row: slots 4 and 5
    ui::TPanel* pnlBottom;    // the bottom row: slots 6, 7 and 8
    ui::TPanel *pnl_1, *pnl_2, *pnl_3, *pnl_4, *pnl_5, *pnl_6, *pnl_7, *pnl_8;
    TQBOffsetLabel *lbl_1, *lbl_2, *lbl_3, *lbl_4, *lbl_5, *lbl_6, *lbl_7, *lbl_8;
    TQBListBox *lst_1, *lst_2, *lst_3, *lst_4, *lst_5, *lst_6, *lst_7, *lst_8;
    // the seven splitters between the panels, each keeping its neighbour 50 pixels wide
    ui::TSplitter *sptTop, *sptBottom, *sptTopLeft, *sptTopRight, *sptMiddle, *sptBottomLeft,
        *sptBottomRight;
    ui::TPanel* pnlFlag;
    ui::TLabel* lblFlag;
    TQBListBox* lstFlag;
    ui::TSplitter* sptFlag;
    ui::TPopupMenu* popMenuAllergies;
    ui::TMenuItem *popNewAllergy, *popEditAllergy, *popEnteredInError, *popNKA;
    // its Data is "R" + the reminder line the menu is for
    TQBPopupMenu* popReminders = nullptr;
    ui::TTimer* timPoll;

private:
    void LoadList(const std::string& StsTxt, rtl::TStrings* Dest, const std::string& ARpc, bool ACase,
                  bool AInvert, int ADatePiece, const std::string& ADateFormat, const std::string& AParam1,
                  const std::string& AID, const std::string& ADetail, bool Reminders);
    void MarkWaiting(TQBListBox* List);
    // Loads a panel from its definition line again (allergies, medications, problems).
    void ReloadFromDefinition(const std::string& Line, TQBListBox* List);
    void ReloadPanelOfID(int ID);
    void ApplyDefinition(const std::string& Line, int Slot);
    void ShowItemDetail(TQBListBox* List);
    void ApplyPendingRule();
    void RegisterRemindersChange();
    void UnregisterRemindersChange();
    void popNewAllergyClick(rtl::TObject* Sender);
    void popEditAllergyClick(rtl::TObject* Sender);
    void popEnteredInErrorClick(rtl::TObject* Sender);
    void popNKAClick(rtl::TObject* Sender);

    std::unique_ptr<TCoverSheetList> FCoverList;
    std::string FLoadingForDFN;
    std::string FForeground;  // the IDs START named, each followed by ";"
    std::string FHandleText;
    int FWaiting = 0;
    TQBListBox* FRemindersList = nullptr;
    bool FRemindersRegistered = false;
    // definition lines by panel ID, for the reloads after signed orders
    std::vector<std::string> FDefinitions;
};

// Loads and shapes one foreground list into Dest.
void ListGeneric(rtl::TStrings* Dest, const std::string& ARpc, bool ACase, bool AInvert, int ADatePiece,
                 const std::string& ADateFormat, const std::string& AParam1, const std::string& ADetail,
                 const std::string& AID);
// Keeps the active medications of the patient's kinds, labels them and assigns them to Dest.
void ExtractActiveMeds(rtl::TStrings* Dest, const rtl::TStrings* Src);
std::string NoDataText(bool Reminders);

extern TfrmCover* frmCover;
// The insurance list: line 0 "0" when there are no insurance data.
extern rtl::TStringList QZAFlag;
extern rtl::TStringList TKQFlag;
extern std::string QZA_DFN;
extern bool PtIsQZA;
extern bool PtIsTKQ;

}  // namespace zelt
