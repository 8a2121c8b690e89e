// The tool bar and its buttons: buttons in a row, each may stand for a menu item whose caption
// it shows and whose sub-items it drops down.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/Controls.h"
#include "platform/ui/Menus.h"

namespace ui {

class TToolBar;

enum TEdgeBorder : unsigned { ebLeft = 1, ebTop = 2, ebRight = 4, ebBottom = 8 };
using TEdgeBorders = unsigned;

class TToolButton : public TGraphicControl {
public:
    explicit TToolButton(TComponent* AOwner);
    ~TToolButton() override;
    bool Grouped() const { return FGrouped; }
    void SetGrouped(bool Value) { FGrouped = Value; }
    void SetAutoSize(bool Value) override;
    // The button shows the item's caption; a click drops its sub-items down, or clicks it.
    TMenuItem* MenuItem() const { return FMenuItem; }
    void SetMenuItem(TMenuItem* Value);
    void SetParent(TWinControl* AParent) override;
    void Click() override;
    // The width the button takes in its bar.
    int ButtonWidth() const;

protected:
    void Paint() override;
    void TextChanged() override;
    void Notification(TComponent* AComponent, rtl::TOperation Operation) override;

private:
    TToolBar* Bar() const;
    bool FGrouped = false;
    TMenuItem* FMenuItem = nullptr;
};

class TToolBar : public TCustomControl {
public:
    explicit TToolBar(TComponent* AOwner);
    bool Flat() const { return FFlat; }
    void SetFlat(bool Value);
    bool ShowCaptions() const { return FShowCaptions; }
    void SetShowCaptions(bool Value);
    TEdgeBorders EdgeBorders() const { return FEdgeBorders; }
    void SetEdgeBorders(TEdgeBorders Value);
    int ButtonHeight() const { return FButtonHeight; }
    int ButtonCount() const;
    // The buttons in the order they were placed on the bar.
    TToolButton* Buttons(int Index) const;
    // Places the buttons in a row from the left.
    void ArrangeButtons();

protected:
    void Paint() override;

private:
    bool FFlat = false;
    bool FShowCaptions = false;
    TEdgeBorders FEdgeBorders = ebTop;
    int FButtonHeight = 22;
};

}  // namespace ui
