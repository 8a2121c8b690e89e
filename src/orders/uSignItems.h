// The treatment factors of orders being signed: whether the care an order asks for is related to
// the patient's service connection, exposures or combat service. Two registries for the session
// (ordinary and controlled-substance orders) keep each order's answers until they are stored with
// the host, and draw them as columns of three-state boxes at the right of a sign list's rows.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/Component.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/StdCtrls.h"

namespace ui {
class TButton;
class TCheckListBox;
class TCustomListBox;
}  // namespace ui

namespace zelt {

enum TSigItemType {
    siServiceConnected, siAgentOrange, siIonizingRadiation, siEnvironmentalContaminants, siMST, siHeadNeckCancer,
    siCombatVeteran, siSHAD, siCL
};
inline constexpr int FlagCount = 9;

struct TSigItemDescription {
    const char* Code;
    const char* Description;
};
extern const std::array<TSigItemDescription, FlagCount> SigItemDesc;
// Left to right: SC, CV, AO, IR, SWAC, SHD, MST, HNC, CL.
extern const std::array<int, FlagCount> SigItemDisplayOrder;
// The answer letters: not applicable, yes, no, not yet answered.
inline constexpr char StsChar[4] = {'N', 'C', 'U', '?'};

struct TSigItemTagInfo {
    TSigItemType SigType = siServiceConnected;
    int Index = -1;
};
inline constexpr int ColumnButtonTag = 30000;
inline constexpr int AllButtonTag = 31000;
// A box's tag: row × 9 + factor + 1; 0 for a row below 0.
int ItemToTag(TSigItemTagInfo Info);
TSigItemTagInfo TagToItem(int Tag);
// The height of a row that holds the boxes: the base font's height and 4.
int SigItemHeight();
// The host's reply line ID^code;value^... read into nine letters ("EC" fills SWAC).
std::string FlagsFromReply(const std::string& Line);

// A box of one factor of one row: a click moves a grayed or checked box to unchecked and an
// unchecked one to checked; grayed shows a blue question mark.
class TSigCheckBox : public ui::TCheckBox {
public:
    explicit TSigCheckBox(rtl::TComponent* AOwner);
    void Toggle() override;
    void DrawItem(ui::TCanvas* Canvas, bool Focused) override;
};

class TSigItems : public rtl::TComponent {
public:
    // Raises rtl::EInvalidOperation: the session's two come from SigItems and SigItemsCS.
    explicit TSigItems(rtl::TComponent* AOwner);
    ~TSigItems() override;

    // Orders only (item type 20): the order's line gets its row index and counts as checked.
    void Add(int ItemType, const std::string& ID, int Index);
    void Remove(int ItemType, const std::string& ID);
    // No order is in the dialog being shown.
    void ResetOrders();
    void Clear();
    void ClearDrawItems();
    void ClearFcb();
    // Asks the host for answers still missing and draws the columns on the list; false when no
    // row has a factor to answer.
    bool UpdateListBox(ui::TCustomListBox* lb);
    void EnableSettings(int Index, bool Checked);
    // No shown order to be signed has an unanswered factor.
    bool OK2SaveSettings() const;
    // Stores the answers of the shown orders to be signed, which then leave the registry.
    void SaveSettings();

    const rtl::TStringList& Items() const { return FItems; }
    int StsCount() const { return FStsCount; }
    int LastValidX() const { return FLastValidX; }
    // The right edge of a row's own text while the columns are drawn beside it (StsCount above 0).
    int TextRight() const;
    // The room of row Index's own text: right of its check box and, while the columns are drawn,
    // left of them.
    ui::TRect RowTextBounds(ui::TCheckListBox* List, int Index) const;
    TSigCheckBox* CheckBoxAt(int Row, TSigItemType Type) const;
    ui::TButton* ColumnButton(TSigItemType Type) const;
    ui::TButton* AllButton() const { return FAllButton; }
    // The column buttons stand above the list, where its dialog puts the list's caption: a caption
    // they would cover gets a line of its own, the buttons and the list moving down below it.
    void MoveBelow(const ui::TControl& Caption);
    // A click of one of the created controls (boxes and buttons alike).
    void cbClicked(rtl::TObject* Sender);

protected:
    // The list drawn on is gone: its controls went with its form.
    void Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) override;

private:
    friend TSigItems& SigItems();
    friend TSigItems& SigItemsCS();
    struct TPrivate {};
    TSigItems(rtl::TComponent* AOwner, TPrivate);
    int LineOf(const std::string& ID) const;
    bool Belongs(ui::TCustomListBox* lb, const std::string& ID) const;
    void lbDrawItem(ui::TWinControl* Control, int Index, ui::TRect Rect, unsigned State);
    void PlaceBoxes(ui::TCustomListBox* lb);
    void cbEnter(TSigCheckBox* Box);
    void cbExit(TSigCheckBox* Box);
    void SetLetter(int Row, int Factor, char Letter);

    bool FBuilding = false;
    int FStsCount = 0;
    rtl::TStringList FItems;
    std::vector<rtl::TComponent*> FControls;   // owned by the list's owner
    std::vector<TSigCheckBox*> FBoxes;
    std::array<ui::TButton*, FlagCount> FButtons{};
    ui::TButton* FAllButton = nullptr;
    ui::TDrawItemEvent FOldDrawItemEvent;
    ui::TNotifyEvent FOldRowsMovedEvent;
    ui::TCustomListBox* Flb = nullptr;
    int FLastValidX = 0;
    int FValidGap = 0;
    int FDy = 0;
    std::array<bool, FlagCount> FAllCheck{};
    bool FAllCatCheck = false;
    std::array<int, FlagCount> FcbX{};
};

TSigItems& SigItems();
TSigItems& SigItemsCS();
// "QBWDXZ4 CPINFO" with the lines order ID ^ flags; nothing when the list is empty.
void SaveCoPayStatus(const rtl::TStrings* AList);

// While an order list's form lives, its row hints come quickly and stay long; the application's
// own pauses come back with the form.
class TQuickRowHints {
public:
    TQuickRowHints();
    ~TQuickRowHints();
    TQuickRowHints(const TQuickRowHints&) = delete;
    TQuickRowHints& operator=(const TQuickRowHints&) = delete;

private:
    int FOldHintPause = 0;
    int FOldHintHidePause = 0;
};

}  // namespace zelt
