// The masked edit: typing fills the mask's places one by one; literals are passed over.
#include "platform/ui/Mask.h"

#include <cctype>

namespace ui {

namespace {

bool IsPlaceChar(char c) {
    switch (c) {
        case '0':
        case '9':
        case '#':
        case 'L':
        case 'l':
        case 'A':
        case 'a':
        case 'C':
        case 'c':
            return true;
        default:
            return false;
    }
}

}  // namespace

TMaskEdit::TMaskEdit(TComponent* AOwner) : TCustomEdit(AOwner) {}

void TMaskEdit::SetEditMask(const std::string& Value) {
    FEditMask = Value;
    size_t first = Value.find(';');
    FPlaces = Value.substr(0, first);
    FBlank = '_';
    if (first != std::string::npos) {
        size_t second = Value.find(';', first + 1);
        if (second != std::string::npos && second + 1 < Value.size()) FBlank = Value[second + 1];
    }
    TCustomEdit::SetText(Blanked());
}

bool TMaskEdit::IsLiteral(int Index) const {
    return Index >= 0 && Index < MaskLength() && !IsPlaceChar(FPlaces[static_cast<size_t>(Index)]);
}

std::string TMaskEdit::Blanked() const {
    std::string text;
    for (int i = 0; i < MaskLength(); ++i)
        text += IsLiteral(i) ? FPlaces[static_cast<size_t>(i)] : FBlank;
    return text;
}

bool TMaskEdit::AcceptsAt(int Index, char32_t Key) const {
    if (Index < 0 || Index >= MaskLength() || Key > 127) return false;
    const unsigned char c = static_cast<unsigned char>(Key);
    switch (FPlaces[static_cast<size_t>(Index)]) {
        case '0':
        case '9':
            return std::isdigit(c) != 0;
        case '#':
            return std::isdigit(c) || c == '+' || c == '-';
        case 'L':
        case 'l':
            return std::isalpha(c) != 0;
        case 'A':
        case 'a':
            return std::isalnum(c) != 0;
        case 'C':
        case 'c':
            return c >= 32;
        default:
            return false;
    }
}

void TMaskEdit::SetText(const std::string& Value) {
    if (FPlaces.empty()) {
        TCustomEdit::SetText(Value);
        return;
    }
    std::string text = Value.substr(0, static_cast<size_t>(MaskLength()));
    std::string blanked = Blanked();
    text += blanked.substr(text.size());
    TCustomEdit::SetText(text);
}

void TMaskEdit::KeyDown(Word& Key, TShiftState Shift) {
    TCustomEdit::KeyDown(Key, Shift);
    if (FPlaces.empty() || (Key != VK_BACK && Key != VK_DELETE)) return;
    // the place empties to a blank; the text keeps its length
    int at = SelStart();
    if (Key == VK_BACK) {
        if (SelLength() == 0) --at;
        while (at >= 0 && IsLiteral(at)) --at;
    }
    Key = 0;
    if (at < 0 || at >= MaskLength()) return;
    std::string text = Text();
    text[static_cast<size_t>(at)] = FBlank;
    TCustomEdit::SetText(text);
    SetSelStart(at);
}

void TMaskEdit::KeyPress(char32_t& Key) {
    TCustomEdit::KeyPress(Key);
    if (FPlaces.empty() || Key == 0 || Key < 32) return;
    char32_t typed = Key;
    Key = 0;  // the mask places every character itself
    int at = SelStart();
    while (at < MaskLength() && IsLiteral(at)) ++at;
    if (!AcceptsAt(at, typed)) return;
    std::string text = Text();
    text[static_cast<size_t>(at)] = static_cast<char>(typed);
    TCustomEdit::SetText(text);
    SetSelStart(at + 1);
}

void TMaskEdit::ViewTextEdited(const std::string& NewText) {
    if (FPlaces.empty()) {
        TCustomEdit::ViewTextEdited(NewText);
        return;
    }
    // pasted or otherwise edited text is put back into the mask's shape
    int caret = SelStart();
    SetText(NewText);
    SetSelStart(caret);
}

}  // namespace ui
