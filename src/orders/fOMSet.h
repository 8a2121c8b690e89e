// The order set window: the set's items in a check list, each opened in turn through the
// order-entry controller and ticked when its window ends; further sets and menu selections are
// inserted after the current item.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/fBase508Form.h"
#include "orders/rOrders.h"

namespace ui {
class TButton;
class TCheckListBox;
}  // namespace ui

namespace zelt {

class TSetItem : public rtl::TObject {
public:
    int DialogIEN = 0;
    char DialogType = '\0';
    std::string OIIEN;
    std::string InPkg;
    // set on the last item inserted from a list: who asked for the list and its number
    rtl::TComponent* OwnedBy = nullptr;
    int RefNum = 0;
};

class TfrmOMSet : public TfrmBase508Form {
public:
    explicit TfrmOMSet(rtl::TComponent* AOwner);
    ~TfrmOMSet() override;

    ui::TCheckListBox* lstSet;
    ui::TButton* cmdInterupt;

    // Inserts the item lines (IEN ^ type ^ text ^ orderables ^ package) after the current item and
    // goes on with the next one.
    void InsertList(rtl::TStrings* SetList, rtl::TComponent* AnOwner, int ARefNum, const std::string& KeyVarStr,
                    char AnEventType);
    void SetEventDelay(const TOrderDelayEvent& AnEvent) { FDelayEvent = AnEvent; }
    const TOrderDelayEvent& DelayEvent() const { return FDelayEvent; }
    void SetRefNum(int Value) { FRefNum = Value; }
    int RefNum() const { return FRefNum; }
    void DoNextItem();
    // The prescriber check of one item: the failing answer, '' when it passes.
    std::string DeaCheckPassed(const std::string& OIList, const std::string& PkgType, char OrderType);
    // The item ends a list that the order menu window asked for.
    bool IsCreatedByMenu(const TSetItem* ASetItem) const;
    void cmdInteruptClick(rtl::TObject* Sender);

    TSetItem* ItemAt(int Index) const;
    int ActiveMenus() const { return FActiveMenus; }
    bool Closing() const { return FClosing; }

private:
    void UMDestroy(int Index);
    void UMDelayEvent(int Index);
    void Destroying();

    bool DoingNextItem = false;
    bool CloseRequested = false;
    TOrderDelayEvent FDelayEvent;
    bool FClosing = false;
    int FRefNum = 0;
    int FActiveMenus = 0;
    bool FClosebyDeaCheck = false;
    bool FDestroyed = false;
    std::vector<std::unique_ptr<TSetItem>> FSetItems;  // the list's lines point at them
};

}  // namespace zelt
