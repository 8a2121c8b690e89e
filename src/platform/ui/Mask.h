// The masked edit: an edit whose text follows an edit mask, one place per mask character.
#pragma once

#include <string>

#include "platform/ui/StdCtrls.h"

namespace ui {

// An edit mask "places;save;blank": places are 0 (digit needed), 9 (digit or blank), # (digit,
// sign or blank), L, l (letter), A, a (letter or digit), C, c (any character); anything else is a
// literal. Blank is the character an empty place shows (default "_").
class TMaskEdit : public TCustomEdit {
public:
    explicit TMaskEdit(TComponent* AOwner);
    const std::string& EditMask() const { return FEditMask; }
    // Reformats the text to the mask: every place blank.
    void SetEditMask(const std::string& Value);
    // The text with every place shown, blanks included.
    std::string EditText() const { return Text(); }
    // Puts the text in, cut or padded with blanks to the mask's places.
    void SetText(const std::string& Value) override;
    char BlankChar() const { return FBlank; }
    // The mask's place count (0 without a mask).
    int MaskLength() const { return static_cast<int>(FPlaces.size()); }
    // Whether Key may stand in place Index.
    bool AcceptsAt(int Index, char32_t Key) const;

protected:
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyPress(char32_t& Key) override;
    void ViewTextEdited(const std::string& NewText) override;

private:
    bool IsLiteral(int Index) const;
    std::string Blanked() const;
    std::string FEditMask;
    std::string FPlaces;
    char FBlank = '_';
};

}  // namespace ui
