// The caption controls: standard controls that give a screen reader a name of their own through
// a Caption property (dynamic property 1), the list box's right-click selection, item hints and
// keyboard multi-selection, the string grid's cell numbers and cell focus events, and the list
// view whose items carry whole item strings shown as chosen pieces.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "controls/QBCtrlsTree.h"
#include "platform/ui/CheckLst.h"
#include "platform/ui/Grids.h"
#include "platform/ui/ListView.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

// The caption kept in a hidden static text made on first write.
template <typename Base>
class TStaticCaptioned : public Base, public IQZDynamicProperty {
public:
    using Base::Base;
    std::string Caption() const { return FCaptionComponent ? FCaptionComponent->Caption() : ""; }
    void SetCaption(const std::string& Value) {
        CaptionComponentFor(this, FCaptionComponent)->SetCaption(Value);
    }
    ui::TStaticText* CaptionComponent() const { return FCaptionComponent; }
    bool SupportsDynamicProperty(int PropertyID) override {
        return PropertyID == DynaPropAccesibilityCaption;
    }
    std::string GetDynamicProperty(int PropertyID) override {
        return PropertyID == DynaPropAccesibilityCaption ? Caption() : "";
    }

private:
    ui::TStaticText* FCaptionComponent = nullptr;  // owned as a component
};

class TCaptionListBox : public TStaticCaptioned<ui::TListBox> {
public:
    using TStaticCaptioned<ui::TListBox>::TStaticCaptioned;
    bool RightClickSelect() const { return FRightClickSelect; }
    void SetRightClickSelect(bool Value) { FRightClickSelect = Value; }
    bool HintOnItem() const { return FHintOnItem; }
    void SetHintOnItem(bool Value) { FHintOnItem = Value; }

protected:
    void DoEnter() override;
    void MouseMove(ui::TShiftState Shift, int X, int Y) override;
    void MouseUp(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) override;
    void KeyDown(ui::Word& Key, ui::TShiftState Shift) override;

private:
    int FHoverItemPos = -1;
    bool FRightClickSelect = false;
    bool FHintOnItem = false;
};

class TCaptionCheckListBox : public TStaticCaptioned<ui::TCheckListBox> {
public:
    using TStaticCaptioned<ui::TCheckListBox>::TStaticCaptioned;
};

class TCaptionMemo : public TStaticCaptioned<ui::TMemo> {
public:
    using TStaticCaptioned<ui::TMemo>::TStaticCaptioned;
};

class TCaptionEdit : public TStaticCaptioned<ui::TEdit> {
public:
    using TStaticCaptioned<ui::TEdit>::TStaticCaptioned;
};

class TCaptionComboBox : public TStaticCaptioned<ui::TComboBox> {
public:
    using TStaticCaptioned<ui::TComboBox>::TStaticCaptioned;
};

class TCaptionRichEdit : public ui::TRichEdit, public IQZDynamicProperty {
public:
    using ui::TRichEdit::TRichEdit;
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& Value) { FCaption = Value; }
    bool SupportsDynamicProperty(int PropertyID) override;
    std::string GetDynamicProperty(int PropertyID) override;

private:
    std::string FCaption;
};

class TCaptionStringGrid : public ui::TStringGrid, public IQZDynamicProperty {
public:
    using ui::TStringGrid::TStringGrid;
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& Value) { FCaption = Value; }
    // Kept with the form; the grid itself does not act on it.
    bool JustToTab() const { return FJustToTab; }
    void SetJustToTab(bool Value) { FJustToTab = Value; }
    // The 1-based number of a cell, counted row by row over the cells that are not fixed.
    int ColRowToIndex(int ACol, int ARow) const;
    void IndexToColRow(int Index, int& ACol, int& ARow) const;
    bool SupportsDynamicProperty(int PropertyID) override;
    std::string GetDynamicProperty(int PropertyID) override;

protected:
    // Arrow keys without a shift key, and Tab with at most Shift, tell the screen reader which
    // cell has the focus.
    void KeyUp(ui::Word& Key, ui::TShiftState Shift) override;

private:
    bool FJustToTab = false;
    std::string FCaption;
};

class TCaptionListView;

class TCaptionListItem : public ui::TListItem {
public:
    using ui::TListItem::TListItem;
    std::string ItemString;
    rtl::TObject* aObject = nullptr;  // not owned
};

// The list view's lines as a string list; assigning to it refills the view.
class TCaptionListStringList : public rtl::TStringList {
public:
    static std::unique_ptr<TCaptionListStringList> CreateWithParent(TCaptionListView* Parent);
    void Assign(const rtl::TPersistent* Source) override;

private:
    friend class TCaptionListView;
    TCaptionListView* fParentCLV = nullptr;
    bool FFilling = false;
};

class TCaptionListView : public ui::TListView, public IQZDynamicProperty {
public:
    explicit TCaptionListView(rtl::TComponent* AOwner);
    ~TCaptionListView() override;

    // Widens the columns to each newly added item.
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value) override { FAutoSize = Value; }
    const std::string& Caption() const { return ui::TListView::Caption(); }
    void SetCaption(const std::string& Value) { SetText(Value); }
    // A comma list of at most 40 piece numbers: the first is the caption, the others the
    // sub-items in order.
    std::string Pieces() const;
    void SetPieces(const std::string& Value);

    int Add(const std::string& aStr);
    int Add(const std::string& aStr, rtl::TObject* aObject);
    int AddObject(const std::string& aStr, rtl::TObject* aObject);
    std::string Get(int Index) const;
    void Put(int Index, const std::string& Item);
    void EditItem(int Index, const std::string& aStr);
    rtl::TObject* GetObj(int Index) const;
    void PutObj(int Index, rtl::TObject* ItemObject);
    // Rebuilt on every read; owned by the view.
    rtl::TStrings* ItemsStrings();
    void SetItemsStrings(const rtl::TStrings* Value);
    std::int64_t ItemIEN() const;
    std::string ItemID() const;
    std::int64_t GetIEN(int AnIndex);
    int SelectByIEN(std::int64_t AnIEN);
    TCaptionListItem* CaptionItem(int Index) const;

    bool SupportsDynamicProperty(int PropertyID) override;
    std::string GetDynamicProperty(int PropertyID) override;

protected:
    void DoEnter() override;
    std::unique_ptr<ui::TListItem> CreateListItem() override;

private:
    // Caption and sub-items of the item from the pieces of its string.
    void ShowPieces(TCaptionListItem* Item);
    void FitColumns(const TCaptionListItem* Item);

    std::array<int, 41> FPieces{};
    std::unique_ptr<TCaptionListStringList> FItemsStrings;
    bool FAutoSize = false;
};

}  // namespace zelt
