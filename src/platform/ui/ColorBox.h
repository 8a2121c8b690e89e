// The colour box: a drop-down list of the standard colours, each drawn as a swatch with its
// name ("Black", "Maroon" ...), holding the chosen colour as Selected.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/StdCtrls.h"

namespace ui {

class TColorBox : public TCustomComboBox {
public:
    explicit TColorBox(TComponent* AOwner);

    // The colour of the selected row; clBlack when none is selected.
    TColor Selected() const;
    // Selects the row of Value; a colour that is no standard colour selects nothing.
    void SetSelected(TColor Value);
    TColor Colors(int Index) const;
    std::string ColorNames(int Index) const;

protected:
    void DrawItem(int Index, TRect Rect, TOwnerDrawState State) override;
};

// The standard colours in the order the colour box lists them, with their names.
struct TNamedColor {
    TColor Color;
    const char* Name;
};
const std::vector<TNamedColor>& StandardColors();

}  // namespace ui
