// The medication dialogs' selection: the list of all medications of a display group, whose lines
// come from the host in blocks of 100 as they are shown, the quick orders, and the type-ahead of
// the medication box over both. The dialogs that choose a medication this way share it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Keyboard.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Messages.h"

namespace ui {
class TButton;
class TEdit;
class TForm;
class TLabel;
class TPanel;
class TTimer;
}  // namespace ui

namespace zelt {

// The message a list's click posts to its form, so that the click chooses once it is done.
inline constexpr ui::UINT UM_DELAYCLICK = 0x2B1D;

// The list of all medications asks for the lines it is about to show.
class TMedListView : public ui::TListView {
public:
    using ui::TListView::TListView;
    std::function<void(int First, int Last)> OnDataHint;

protected:
    void Paint() override;
};

// The two lists a medication is chosen from: "Quick Orders" above "All Medication orders", one
// column of ColumnWidth each, in a panel of Height placed below the medication box of Form.
struct TMedListsPanel {
    ui::TPanel* pnlMeds;
    ui::TLabel* lblQuick;
    ui::TListView* lstQuick;
    ui::TLabel* lblAll;
    TMedListView* lstAll;
};
TMedListsPanel PlaceMedLists(ui::TForm* Form, int Height, int ColumnWidth);

// The guideline label of a medication dialog: the one guideline itself, a caption for several,
// hidden for none.
void ShowGuideline(ui::TLabel* Label, const std::vector<std::string>& Guideline);

class TMedSelection {
public:
    struct TOptions {
        // Up, Down, Page Up and Page Down copy the selected item's caption into the box
        bool CopyCaptionOnMove = false;
        // whether a selection in the lists may enable "OK" now (a change may keep its medication)
        std::function<bool()> MayChoose;
    };

    // Wires the box and the lists of Form; the key timer is the form's.
    TMedSelection(ui::TForm* Form, ui::TEdit* txtMed, ui::TButton* btnSelect, ui::TListView* lstQuick,
                  TMedListView* lstAll, TOptions Options);

    // Fills both lists for the display group: the quick orders at once, the medications as shown.
    void Load(const std::string& GroupName);

    void LoadMedCache(int First, int Last);
    bool BlockLoaded(int Block) const;
    void lstAllDataHint(int StartIndex, int EndIndex) { LoadMedCache(StartIndex, EndIndex); }
    // The caption of item Index, its block fetched first.
    std::string lstAllData(int Index);
    int FindQuickOrder(const std::string& x) const;
    bool UniqueQuickOrder(const std::string& Text) const;

    void StartKeyTimer();
    void StopKeyTimer();
    bool KeyTimerActive() const;
    // The key timer's tick: the match of the typed text.
    void KeyTimerTick();
    void ChangeDelayed();

    // Scrolls the list's selected item to its top.
    void ScrollToVisible(ui::TListView* List);
    void ListViewEnter(ui::TListView* List);
    void ListViewClick(ui::TListView* List);
    // A change of either list's selection: "OK" follows what is chosen.
    void ListSelectionChanged();
    void SelectListItem(ui::TListView* List, int Index);

    int CacheIEN() const { return FCacheIEN; }
    int MedCount() const { return FMedCount; }
    const std::vector<std::string>& QuickItems() const { return FQuickItems; }
    ui::TListView* ActiveMedList() const { return FActiveMedList; }

    void txtMedKeyDown(ui::Word& Key, ui::TShiftState Shift);
    void txtMedKeyUp(ui::Word& Key, ui::TShiftState Shift);
    void txtMedExit();

private:
    ui::TForm* FForm;
    ui::TEdit* txtMed;
    ui::TButton* btnSelect;
    ui::TListView* lstQuick;
    ui::TListView* lstAll;
    TOptions FOptions;
    ui::TTimer* FKeyTimer = nullptr;
    std::vector<std::unique_ptr<std::vector<std::string>>> FMedCache;
    int FCacheIEN = 0, FMedCount = 0, FQuickList = 0;
    std::vector<std::string> FQuickItems;
    ui::TListView* FActiveMedList = nullptr;
    bool FChangePending = false, FFromSelf = false, FRemoveText = true;
};

// The IEN an item of the selection lists carries.
int IENOfListItem(const ui::TListItem* Item);

}  // namespace zelt
