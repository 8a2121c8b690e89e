// The control library's list box: full item strings behind display pieces, item records, check
// boxes, synonyms, the keyboard, and the long-list paging through OnNeedData.
#include <algorithm>
#include <cstdlib>

#include "controls/QBCtrls.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Forms.h"
#include "platform/ui/InputHooks.h"

namespace zelt {

const std::array<std::string, 101> ALPHA_DISTRIBUTION = {
    "",    " ",   "ACE", "ADG", "ALA", "AMI", "ANA", "ANT", "ARE", "ASU", "AZO", "BCP", "BIC", "BOO",
    "BST", "CAF", "CAR", "CD6", "CHE", "CHO", "CMC", "CON", "CPD", "CVI", "DAA", "DEF", "DEP", "DIA",
    "DIH", "DIP", "DP ", "EAR", "EM ", "EPI", "ETH", "F2G", "FIB", "FML", "FUM", "GEL", "GLU", "GPQ",
    "HAL", "HEM", "HIS", "HUN", "HYL", "IDS", "IND", "INT", "ISO", "KEX", "LAN", "LEV", "LOY", "MAG",
    "MAX", "MER", "MET", "MIC", "MON", "MUD", "NAI", "NEU", "NIT", "NUC", "OMP", "OTH", "P42", "PAR",
    "PEN", "PHA", "PHO", "PLA", "POL", "PRA", "PRO", "PSE", "PYR", "RAN", "REP", "RIB", "SAA", "SCL",
    "SFL", "SMO", "SPO", "STR", "SUL", "TAG", "TET", "THI", "TOL", "TRI", "TRY", "UNC", "VAR", "VIT",
    "WRO", "ZYM", "\x7F\x7F\x7F"};

namespace {

constexpr int CHECK_WIDTH = 15;  // the check image's column in front of the text

bool StartsTextNoCase(const std::string& Prefix, const std::string& S) {
    if (Prefix.size() > S.size()) return false;
    return rtl::SameText(Prefix, S.substr(0, Prefix.size()));
}

// The key that sorts just before S, so that a forwards request starts at S itself.
std::string KeyBefore(std::string S) {
    if (S.empty()) return S;
    S.back() = static_cast<char>(static_cast<unsigned char>(S.back()) - 1);
    return S + "~";
}

// At most 128 characters, and nothing from the first control character on.
std::string CutKey(std::string S) {
    if (S.size() > 128) S.resize(128);
    auto control = std::find_if(S.begin(), S.end(), [](char c) { return static_cast<unsigned char>(c) < 32; });
    S.erase(control, S.end());
    return S;
}

[[noreturn]] void OutOfBounds() { throw rtl::Exception("List Index Out of Bounds"); }

}  // namespace


// --- the item tip shared by every list box ---------------------------------------------------------

// Laid over a row of a list, as wide as the row's whole text; one serves every list box. It lies on
// the form of the list it serves, so it never outlives that form's window.
class TItemTip : public ui::TCustomControl {
public:
    explicit TItemTip(rtl::TComponent* AOwner) : ui::TCustomControl(AOwner) {
        SetVisible(false);
        SetControlStyle(ControlStyle() & ~(ui::csClickEvents | ui::csCaptureMouse));
        // a click on the tip is the list's, on the row beneath
        SetMouseThrough(true);
        // any key anywhere hides it
        FKeyHook = ui::AddKeyboardHook([this](ui::Word, bool Down, bool) {
            if (Down) HideTip();
        });
    }
    ~TItemTip() override { ui::RemoveHook(FKeyHook); }

    void ShowTip(TQBListBox* List, int Item, ui::TWinControl* On, ui::TRect Area, bool Selected,
                 const std::string& Text, std::vector<int> Tabs) {
        FListBox = List;
        FListItem = Item;
        FSelected = Selected;
        FText = Text;
        FTabs = std::move(Tabs);
        if (Parent() != On) SetParent(On);
        SetBoundsRect(Area);
        SetVisible(true);
        BringToFront();
        Invalidate();
        FShowing = true;
    }
    void HideTip() {
        if (!FShowing) return;
        FShowing = false;
        SetVisible(false);
        SetParent(nullptr);
        TQBListBox* list = FListBox;
        FListBox = nullptr;
        FListItem = -1;
        if (list) list->HideItemTip();
    }
    bool Showing() const { return FShowing; }
    bool Selected() const { return FSelected; }
    TQBListBox* ListBox() const { return FListBox; }
    const std::string& TipText() const { return FText; }

protected:
    void Paint() override {
        if (!FListBox) return;
        ui::TCanvas* canvas = Canvas();
        canvas->Font()->Assign(FListBox->Font());
        canvas->Brush()->SetColor(FSelected ? ui::clHighlight : FListBox->ItemTipColor());
        canvas->Font()->SetColor(FSelected ? ui::clHighlightText : ui::clWindowText);
        canvas->FillRect(ClientRect());
        canvas->Brush()->SetStyle(ui::bsClear);
        int y = (Height() - canvas->TextHeight("Ag")) / 2;
        canvas->TabbedTextOut(0, y, "\t" + FText, FTabs, 0);
    }

private:
    ui::THookHandle FKeyHook = 0;
    bool FShowing = false;
    TQBListBox* FListBox = nullptr;
    int FListItem = -1;
    bool FSelected = false;
    std::string FText;
    std::vector<int> FTabs;
};

namespace {
std::unique_ptr<TItemTip> uItemTip;  // made by the first list box, freed by the last
}  // namespace

// --- TQBStrings ---------------------------------------------------------------------------------

void TQBStrings::Verify() const {
    if (!FVerification || FWritingPlain) return;
    if (!PlainText) throw rtl::Exception("QBStrings is missing PlainText property.");
    if (!Translator) throw rtl::Exception("QBStrings is missing Translator property.");
    std::string errors;
    int plainCount = PlainText->Count();
    if (plainCount != static_cast<int>(FMList.size()))
        errors += "M string count:" + std::to_string(FMList.size()) + "\nPlain string count:" +
                  std::to_string(plainCount) + "\n";
    int rows = std::min(plainCount, static_cast<int>(FMList.size()));
    for (int i = 0; i < rows; ++i) {
        std::string shown = Translator(FMList[static_cast<size_t>(i)]);
        std::string plain = PlainText->Strings(i);
        if (shown == plain) continue;
        if (rtl::SameText(shown, plain)) {
            FWritingPlain = true;
            PlainText->SetStrings(i, shown);
            FWritingPlain = false;
            continue;
        }
        errors += "PlainText[" + std::to_string(i) + "]: " + plain + "\nQBStrings[" + std::to_string(i) +
                  "]: " + FMList[static_cast<size_t>(i)] + "\n";
    }
    if (!errors.empty()) throw rtl::Exception("QB strings are out of sync with plain text strings :\n" + errors);
}

std::string TQBStrings::Get(int Index) const {
    Verify();
    if (Index < 0 || Index >= static_cast<int>(FMList.size())) OutOfBounds();
    return FMList[static_cast<size_t>(Index)];
}

int TQBStrings::GetCount() const { return static_cast<int>(FMList.size()); }

rtl::TObject* TQBStrings::GetObject(int Index) const { return PlainText->Objects(Index); }

void TQBStrings::Put(int Index, const std::string& S) {
    if (Index < 0 || Index >= static_cast<int>(FMList.size())) OutOfBounds();
    FMList[static_cast<size_t>(Index)] = S;
    FWritingPlain = true;
    if (SetRowText) SetRowText(Index, Translator(S));
    FWritingPlain = false;
}

void TQBStrings::PutObject(int Index, rtl::TObject* AObject) { PlainText->SetObjects(Index, AObject); }

int TQBStrings::Add(const std::string& S) {
    std::string shown = Translator(S);
    bool verification = FVerification;
    FVerification = false;
    int index = PlainText->Add(shown);
    if (index >= 0) FMList.insert(FMList.begin() + index, S);
    FVerification = verification;
    return index;
}

void TQBStrings::Insert(int Index, const std::string& S) {
    Verify();
    bool verification = FVerification;
    FVerification = false;
    PlainText->Insert(Index, Translator(S));
    // a long list moves the row to the end of its short list: the full string goes with it
    int at = LastRowIndex ? LastRowIndex() : Index;
    FMList.insert(FMList.begin() + at, S);
    FVerification = verification;
}

void TQBStrings::Delete(int Index) {
    Verify();
    if (Index < 0 || Index >= static_cast<int>(FMList.size())) OutOfBounds();
    FMList.erase(FMList.begin() + Index);
    bool verification = FVerification;
    FVerification = false;
    PlainText->Delete(Index);
    FVerification = verification;
}

void TQBStrings::Clear() {
    Verify();
    FMList.clear();
    bool verification = FVerification;
    FVerification = false;
    PlainText->Clear();
    FVerification = verification;
}

int TQBStrings::IndexOf(const std::string& S) const { return PlainText->IndexOf(S); }

void TQBStrings::SetUpdateState(bool Updating) {
    if (Updating) PlainText->BeginUpdate();
    else PlainText->EndUpdate();
}

// --- TQBListBox: creation, rows and records -----------------------------------------------------

TQBListBox::TQBListBox(rtl::TComponent* AOwner) : ui::TListBox(AOwner), FItems(std::make_unique<TQBStrings>()) {
    FItems->PlainText = ui::TListBox::Items();
    FItems->Translator = [this](const std::string& S) { return TextToShow(S); };
    FItems->LastRowIndex = [this] { return FLastInsertIndex; };
    FItems->SetRowText = [this](int Index, const std::string& Text) { SetRowText(Index, Text); };
    SetShowHint(true);
    if (QBCtrls::uItemTipCount++ == 0) uItemTip = rtl::CreateUnique<TItemTip>(nullptr);
    ComputeLargeChange();
}

TQBListBox::~TQBListBox() {
    HideItemTip();
    if (--QBCtrls::uItemTipCount == 0) uItemTip.reset();
    FItems->LastRowIndex = nullptr;
    FItems->SetRowText = nullptr;
}

void TQBListBox::Loaded() {
    ui::TListBox::Loaded();
    if (FLongList) FWaterMark = Count();  // the rows of the form are the short list
    ApplyTabStops();
}

TItemRec* TQBListBox::Rec(int Index) const {
    if (Index < 0 || Index >= static_cast<int>(FRecs.size())) return nullptr;
    return FRecs[static_cast<size_t>(Index)].get();
}

void TQBListBox::SetRowText(int Index, const std::string& Text) {
    if (Index < 0 || Index >= Count()) return;
    FRows[static_cast<size_t>(Index)].Text = Text.substr(0, 4095);
    if (Style() == ui::lbOwnerDrawVariable) {
        int h = ItemHeight();
        FCreatingItem = true;
        FCreatingText = Text;
        MeasureItem(Index, h);
        FCreatingItem = false;
        FRows[static_cast<size_t>(Index)].Height = std::max(0, h);
    }
    UpdateView();
}

void TQBListBox::Clear() {
    FItems->Clear();
}

int TQBListBox::LBAddString(const std::string& S) {
    if (FFromSelf) return ui::TListBox::LBAddString(S);
    // outside a data request a long list adds to the end of its short list
    if (FLongList && !FFromNeedData) return LBInsertString(FWaterMark, S);
    return ui::TListBox::LBAddString(S);
}

int TQBListBox::LBInsertString(int Index, const std::string& S) {
    if (FFromSelf) return ui::TListBox::LBInsertString(Index, S);
    if (FLongList && !FFromNeedData && (Index < 0 || Index > FWaterMark)) Index = FWaterMark;
    auto record = std::make_unique<TItemRec>();
    FCreatingText = S;
    FCreatingItem = true;
    int at = ui::TListBox::LBInsertString(Index, S);
    FCreatingItem = false;
    FCreatingText.clear();
    FRecs.insert(FRecs.begin() + at, std::move(record));
    FLastInsertIndex = at;
    if (FFocusIndex >= at) ++FFocusIndex;
    if (FLastItemIndex >= at) ++FLastItemIndex;
    if (FLongList) {
        if (!FFromNeedData) {
            ++FWaterMark;
        } else {
            FDataAdded = true;
            if (at <= FCurrentTop) {
                ++FCurrentTop;  // keeps naming the same row
                ++FInsertedAbove;
            }
        }
    }
    DoChange();
    return at;
}

void TQBListBox::LBDeleteString(int Index) {
    if (FFromSelf) {
        ui::TListBox::LBDeleteString(Index);
        return;
    }
    if (Index < 0 || Index >= Count()) return;
    if (FTipItem == Index) HideItemTip();
    FRecs.erase(FRecs.begin() + Index);
    // only a row of the short list shortens it; rows of the long part are the requests' own
    if (FLongList && !FFromNeedData && Index < FWaterMark) --FWaterMark;
    ui::TListBox::LBDeleteString(Index);
    if (FFocusIndex == Index) FFocusIndex = -1;
    else if (FFocusIndex > Index) --FFocusIndex;
    if (FLastItemIndex == Index) FLastItemIndex = -2;  // the next notice reports the change
    else if (FLastItemIndex > Index) --FLastItemIndex;
    DoChange();
}

void TQBListBox::LBResetContent() {
    if (!FFromSelf) {
        HideItemTip();
        FRecs.clear();
        if (FLongList) FWaterMark = 0;
        FFocusIndex = -1;
    }
    ui::TListBox::LBResetContent();
}

void TQBListBox::LBSetCurSel(int Index) {
    ui::TListBox::LBSetCurSel(Index);
    if (!FFromSelf) DoChange();
}

std::string TQBListBox::LBGetText(int Index) const {
    if (!Rec(Index)) return "";
    return ui::TListBox::LBGetText(Index).substr(0, 4095);
}

std::intptr_t TQBListBox::LBGetItemData(int Index) const {
    TItemRec* record = Rec(Index);
    return record ? reinterpret_cast<std::intptr_t>(record->UserObject) : 0;
}

void TQBListBox::LBSetItemData(int Index, std::intptr_t Data) {
    if (TItemRec* record = Rec(Index)) record->UserObject = reinterpret_cast<rtl::TObject*>(Data);
    if (FTipItem == Index) ShowTipAt(Index);
}

void TQBListBox::DoChange() {
    if (FInDoChange) return;
    int index = ItemIndex();
    if (index == FLastItemIndex) return;
    FLastItemIndex = index;
    FInDoChange = true;
    struct TDone { bool& Flag; ~TDone() { Flag = false; } } done{FInDoChange};
    if (!FIsPartOfComboBox && index != -1 && index != FFocusIndex) SetFocusIndex(index);
    if (OnChange) OnChange(this);
}

void TQBListBox::Click() {
    ui::TListBox::Click();
    DoChange();
}

// --- pieces and tab stops -----------------------------------------------------------------------

std::string TQBListBox::TextToShow(const std::string& S) const {
    if (FPieces[0] == 0) return S;
    std::string shown;
    for (int i = 1; i <= FPieces[0]; ++i) {
        shown += QBCtrls::Piece(S, FDelimiter, FPieces[static_cast<size_t>(i)]);
        shown += FWhiteSpace;
    }
    while (!shown.empty() && static_cast<unsigned char>(shown.back()) <= ' ') shown.pop_back();
    return shown;
}

std::string TQBListBox::DisplayText(int Index) const { return LBGetText(Index); }

void TQBListBox::SetDelimiter(char Value) {
    if (Value == FDelimiter) return;
    FDelimiter = Value;
    ResetItems();
}

std::string TQBListBox::Pieces() const { return QBCtrls::IntArrayToString(FPieces); }

void TQBListBox::SetPieces(const std::string& Value) {
    QBCtrls::StringToIntArray(Value, FPieces, 40);
    ResetItems();
}

std::string TQBListBox::TabPositions() const {
    return QBCtrls::IntArrayToString(FTabPosInPixels ? FTabPix : FTabPos);
}

void TQBListBox::SetTabPositions(const std::string& Value) {
    std::array<int, 41> values{};
    QBCtrls::StringToIntArray(Value, values, 40, true);
    for (int i = 2; i <= values[0]; ++i) {
        int previous = values[static_cast<size_t>(i - 1)], current = values[static_cast<size_t>(i)];
        if (std::abs(current) < std::abs(previous) || current == previous)
            throw rtl::Exception("Tab positions must be in ascending order");
    }
    if (FTabPosInPixels) FTabPix = values;
    else FTabPos = values;
    ApplyTabStops();
}

void TQBListBox::SetTabPosInPixels(bool Value) {
    if (Value == FTabPosInPixels) return;
    FTabPosInPixels = Value;
    ApplyTabStops();
}

std::vector<int> TQBListBox::TabPixels() const {
    return std::vector<int>(FTabPix.begin() + 1, FTabPix.begin() + 1 + FTabPix[0]);
}

void TQBListBox::ApplyTabStops() {
    int w = std::max(1, QBCtrls::FontWidthPixel(Font()));
    if (FTabPosInPixels) {
        FTabPos[0] = FTabPix[0];
        for (int i = 1; i <= FTabPix[0]; ++i) FTabPos[static_cast<size_t>(i)] = FTabPix[static_cast<size_t>(i)] / w;
    } else {
        FTabPix[0] = FTabPos[0];
        // native stops are in quarters of the average width
        for (int i = 1; i <= FTabPos[0]; ++i)
            FTabPix[static_cast<size_t>(i)] = FTabPos[static_cast<size_t>(i)] * 4 * w / 4;
    }
    FWhiteSpace = FTabPos[0] > 0 ? '\t' : ' ';
    ResetItems();
}

void TQBListBox::ResetItems() {
    // the rows keep their records, references and check states; only the shown texts change
    bool verification = FItems->Verification();
    FItems->SetVerification(false);
    for (int i = 0; i < Count() && i < FItems->Count(); ++i)
        SetRowText(i, TextToShow(FItems->FMList[static_cast<size_t>(i)]));
    FItems->SetVerification(verification);
    Invalidate();
}

// --- IDs, references, selection helpers ---------------------------------------------------------

std::int64_t TQBListBox::GetIEN(int Index) const {
    if (Index < 0 || Index >= FItems->Count()) return 0;
    const std::string id = QBCtrls::Piece(FItems->FMList[static_cast<size_t>(Index)], FDelimiter, 1);
    if (id.empty()) return 0;
    char* end = nullptr;
    errno = 0;
    long long value = std::strtoll(id.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') return 0;
    return value;
}

std::int64_t TQBListBox::ItemIEN() const { return GetIEN(ItemIndex()); }

std::string TQBListBox::ItemID() const {
    int index = ItemIndex();
    if (index < 0 || index >= FItems->Count()) return "";
    return QBCtrls::Piece(FItems->FMList[static_cast<size_t>(index)], FDelimiter, 1);
}

int TQBListBox::SelectByIEN(std::int64_t AnIEN) {
    for (int i = 0; i < Count(); ++i)
        if (GetIEN(i) == AnIEN) {
            SetItemIndex(i);
            return i;
        }
    return -1;
}

int TQBListBox::SelectByID(const std::string& AnID) {
    for (int i = 0; i < Count(); ++i)
        if (QBCtrls::Piece(FItems->FMList[static_cast<size_t>(i)], FDelimiter, 1) == AnID) {
            SetItemIndex(i);
            return i;
        }
    return -1;
}

int TQBListBox::SetExactByIEN(std::int64_t AnIEN, const std::string& AnItem) {
    int last = FLongList ? FWaterMark : Count();
    for (int i = 0; i < last; ++i)
        if (GetIEN(i) == AnIEN && DisplayText(i) == AnItem) {
            SetItemIndex(i);
            return i;
        }
    if (!FLongList) return -1;
    InitLongList(AnItem);
    return SelectByIEN(AnIEN);
}

TQBVariant TQBListBox::References(int Index) const {
    if (Index < 0 || Index >= Count()) OutOfBounds();
    TItemRec* record = Rec(Index);
    return record ? record->Reference : TQBVariant{};
}

void TQBListBox::SetReferences(int Index, const TQBVariant& Value) {
    if (Index < 0 || Index >= Count()) OutOfBounds();
    if (TItemRec* record = Rec(Index)) record->Reference = Value;
}

int TQBListBox::AddReference(const std::string& S, const TQBVariant& AReference) {
    int index = FItems->Add(S);
    if (index >= 0) SetReferences(index, AReference);
    return index;
}

void TQBListBox::InsertReference(int Index, const std::string& S, const TQBVariant& AReference) {
    FItems->Insert(Index, S);
    SetReferences(FLastInsertIndex, AReference);
}

int TQBListBox::IndexOfReference(const TQBVariant& AReference) const {
    for (int i = 0; i < Count(); ++i)
        if (TItemRec* record = Rec(i); record && record->Reference == AReference) return i;
    return -1;
}

// --- check boxes --------------------------------------------------------------------------------

void TQBListBox::SetCheckBoxes(bool Value) {
    if (Value == FCheckBoxes) return;
    FCheckBoxes = Value;
    if (Value) {
        if (Style() == ui::lbStandard) {
            SetItemHeight(ItemHeight());
            SetStyle(ui::lbOwnerDrawFixed);
        }
        SetMultiSelect(false);
    }
    Invalidate();
}

void TQBListBox::SetFlatCheckBoxes(bool Value) {
    FFlatCheckBoxes = Value;
    Invalidate();
}

void TQBListBox::SetMultiSelect(bool Value) {
    ui::TListBox::SetMultiSelect(Value);
    if (Value) SetCheckBoxes(false);
}

void TQBListBox::SetStyle(ui::TListBoxStyle Value) {
    if (Value != ui::lbOwnerDrawVariable) FHideSynonyms = false;
    ui::TListBox::SetStyle(Value);
    if (Value == ui::lbStandard) FCheckBoxes = false;
}

bool TQBListBox::Checked(int Index) const {
    TItemRec* record = Rec(Index);
    return record && record->CheckedState == 1;
}

void TQBListBox::SetChecked(int Index, bool Value) {
    TItemRec* record = Rec(Index);
    if (!record || (record->CheckedState == 1) == Value) return;
    record->CheckedState = Value ? 1 : 0;
    Invalidate();
    if (OnClickCheck) OnClickCheck(this, Index);
}

int TQBListBox::CheckedState(int Index) const {
    TItemRec* record = Rec(Index);
    return record ? record->CheckedState : 2;
}

void TQBListBox::SetCheckedState(int Index, int Value) {
    TItemRec* record = Rec(Index);
    if (!record || Value < 0 || Value > 2 || record->CheckedState == Value) return;
    record->CheckedState = static_cast<std::uint8_t>(Value);
    Invalidate();
    if (OnClickCheck) OnClickCheck(this, Index);
}

std::string TQBListBox::CheckedString() const {
    if (!FCheckBoxes) return "";
    std::string states;
    for (int i = 0; i < Count(); ++i) states += static_cast<char>('0' + CheckedState(i));
    return states;
}

void TQBListBox::SetCheckedString(const std::string& Value) {
    for (int i = 0; i < Count(); ++i) {
        TItemRec* record = Rec(i);
        if (!record) continue;
        char c = i < static_cast<int>(Value.size()) ? Value[static_cast<size_t>(i)] : '0';
        // only the three states are read; any other character is unchecked
        record->CheckedState = c == '1' ? 1 : c == '2' ? 2 : 0;
    }
    Invalidate();
}

void TQBListBox::ToggleCheckBox(int Index) {
    TItemRec* record = Rec(Index);
    if (!FCheckBoxes || !record) return;
    if (FAllowGrayed) record->CheckedState = record->CheckedState == 0 ? 2 : record->CheckedState == 2 ? 1 : 0;
    else record->CheckedState = record->CheckedState == 0 ? 1 : 0;
    Invalidate();
    if (OnClickCheck) OnClickCheck(this, Index);
}

// --- synonyms -----------------------------------------------------------------------------------

bool TQBListBox::IsSynonym(const std::string& Text) {
    if (!FHideSynonyms || FSynonymChars.empty()) return false;
    bool synonym = std::all_of(FSynonymChars.begin(), FSynonymChars.end(),
                               [&](char c) { return Text.find(c) != std::string::npos; });
    if (OnSynonymCheck) OnSynonymCheck(this, Text, synonym);
    return synonym;
}

void TQBListBox::MeasureItem(int Index, int& Height) {
    ui::TListBox::MeasureItem(Index, Height);
    if (!FHideSynonyms || FSynonymChars.empty()) return;
    std::string text = FCreatingItem ? FCreatingText
                       : Index >= 0 && Index < FItems->Count() ? FItems->FMList[static_cast<size_t>(Index)]
                                                                : "";
    if (IsSynonym(text)) Height = 0;
}

void TQBListBox::SetHideSynonyms(bool Value) {
    if (Value == FHideSynonyms) return;
    if (Value && !FLongList) throw rtl::Exception("Hide Synonyms only allowed on Long Lists");
    if (!Value) {
        FHideSynonyms = false;
        SetStyle(ui::lbStandard);
        return;
    }
    if (FSynonymChars.empty()) FSynonymChars = "<>";
    int height = ItemHeight();
    FHideSynonyms = true;
    SetItemHeight(height);
    if (Style() == ui::lbOwnerDrawVariable) {
        ResetItems();  // measures every row again
    } else {
        ui::TListBox::SetStyle(ui::lbOwnerDrawVariable);
        ResetItems();
    }
}

void TQBListBox::SetSynonymChars(const std::string& Value) {
    FSynonymChars = Value;
    if (!FHideSynonyms) return;
    if (Value.empty()) {
        SetHideSynonyms(false);
        return;
    }
    ResetItems();
}

// --- drawing, caption, dynamic property ---------------------------------------------------------

void TQBListBox::DrawItem(int Index, ui::TRect Rect, ui::TOwnerDrawState State) {
    if (OnBeforeDraw) OnBeforeDraw(this, Index, Rect, State);
    if (OnDrawItem && Style() != ui::lbStandard) {
        OnDrawItem(this, Index, Rect, State);
        return;
    }
    ui::TCanvas* canvas = Canvas();
    canvas->FillRect(Rect);
    if (Index < 0 || Index >= Count()) return;
    if ((State & ui::odFocused) && !(State & ui::odSelected)) FNonSelectedIndex = Index;
    ui::TRect r = Rect;
    r.Left += 2;
    if (FCheckBoxes) {
        r.Left += CHECK_WIDTH;
        int state = CheckedState(Index);
        int image = FFlatCheckBoxes ? 9 + state : state;
        int y = r.Top + (r.Height() - QBCtrls::QBCB_IMAGE_SIZE) / 2;
        canvas->Draw(r.Left - 16, y, QBCtrls::GetQBCBBitmap(image, FBlackColorMode));
    }
    ui::TBrushStyle brush = canvas->Brush()->Style();
    canvas->Brush()->SetStyle(ui::bsClear);
    const std::string text = DisplayText(Index);
    if (FTabPix[0] > 0) {
        std::vector<int> stops;
        for (int i = 1; i <= FTabPix[0]; ++i) {
            int stop = FTabPix[static_cast<size_t>(i)];
            int shifted = std::abs(stop) + r.Left - 1;
            stops.push_back(stop < 0 ? -shifted : shifted);
        }
        canvas->TabbedTextOut(r.Left, r.Top + 1, text, stops, -1);
    } else {
        canvas->DrawText(text, r, ui::DT_SINGLELINE | ui::DT_VCENTER | ui::DT_NOPREFIX);
    }
    canvas->Brush()->SetStyle(brush);
}

std::string TQBListBox::Caption() const { return FCaption ? FCaption->Caption() : ""; }

void TQBListBox::SetCaption(const std::string& Value) {
    if (!FCaption) {
        FCaption = rtl::Create<ui::TStaticText>(this);
        FCaption->SetAutoSize(false);
        FCaption->SetBounds(Left(), Top(), 0, 0);
        if (Parent()) FCaption->SetParent(Parent());
        FCaption->BringToFront();
    }
    FCaption->SetCaption(Value);
}

bool TQBListBox::SupportsDynamicProperty(int PropertyID) { return PropertyID == DynaPropAccesibilityCaption; }

std::string TQBListBox::GetDynamicProperty(int PropertyID) {
    return PropertyID == DynaPropAccesibilityCaption ? Caption() : "";
}

// --- geometry, focus row, keyboard, mouse -------------------------------------------------------

void TQBListBox::ComputeLargeChange() {
    int h = ItemHeight();
    FLargeChange = h > 0 ? std::max(0, Height() / h - 1) : 0;
}

int TQBListBox::RowsWidth() const {
    int width = ClientWidth();
    if (FLongList) width -= ui::SystemScrollBarWidth();
    return width;
}

void TQBListBox::PlaceScrollBar() {
    if (!FScrollBar) return;
    if (FScrollBar->Parent() != Parent()) FScrollBar->SetParent(Parent());
    int w = ui::SystemScrollBarWidth();
    if (QBCtrls::uNewStyle) FScrollBar->SetBounds(Left() + Width() - w - 2, Top() + 2, w, std::max(0, Height() - 4));
    else FScrollBar->SetBounds(Left() + Width() - w, Top(), w, Height());
    FScrollBar->SetVisible(Visible());
    FScrollBar->BringToFront();
}

void TQBListBox::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    ui::TListBox::SetBounds(ALeft, ATop, AWidth, AHeight);
    ComputeLargeChange();
    PlaceScrollBar();
}

void TQBListBox::Resize() {
    ui::TListBox::Resize();
    ComputeLargeChange();
    PlaceScrollBar();
}

void TQBListBox::FontChanged() {
    ui::TListBox::FontChanged();
    ComputeLargeChange();
    if (FTabPos[0] > 0 || FTabPix[0] > 0) ApplyTabStops();
}

void TQBListBox::SetParent(ui::TWinControl* AParent) {
    ui::TListBox::SetParent(AParent);
    if (FCaption && AParent) FCaption->SetParent(AParent);
    PlaceScrollBar();
}

void TQBListBox::VisibleChanged() {
    ui::TListBox::VisibleChanged();
    if (FScrollBar) FScrollBar->SetVisible(Visible());
}

int TQBListBox::GetIndexFromY(int Y) const {
    int h = ItemHeight();
    if (h <= 0) return TopIndex();
    if (!FHideSynonyms) return TopIndex() + Y / h;
    int index = TopIndex();
    int y = Y;
    while (index < Count()) {
        if (FRows[static_cast<size_t>(index)].Height > 0) {
            if (y < h) return index;
            y -= h;
        }
        ++index;
    }
    return index;
}

void TQBListBox::SetFocusIndex(int Value) {
    if (Count() == 0) {
        // nothing to focus: Home, End and the arrows leave an empty list alone
        FFocusIndex = -1;
        return;
    }
    if (FLongList) {
        FInsertedAbove = 0;
        FTrimmedAbove = 0;
        if (Value == LL_FIRST_ROW || Value == LL_LAST_ROW) {
            int position = Value == LL_FIRST_ROW ? 0 : 100;
            ScrollTo(this, ui::scPosition, position);
            if (FScrollBar) FScrollBar->SetPosition(position);
            Value = Value == LL_FIRST_ROW ? FFocusIndex : FFocusIndex + FLargeChange;
        } else {
            int d = Value - TopIndex();
            if (d < 0) {
                int pos = 50;
                if (d == -FLargeChange) ScrollTo(this, ui::scPageUp, pos);
                else
                    for (int i = 0; i < -d; ++i) ScrollTo(this, ui::scLineUp, pos);
                PositionThumb();
                Value += FInsertedAbove;
            } else if (d > FLargeChange) {
                int pos = 50;
                if (d == 2 * FLargeChange) ScrollTo(this, ui::scPageDown, pos);
                else
                    for (int i = 0; i < d - FLargeChange; ++i) ScrollTo(this, ui::scLineDown, pos);
                PositionThumb();
                Value -= FTrimmedAbove;
            }
        }
        if (FHideSynonyms) {
            bool down = Value >= FFocusIndex;
            while (Value >= 0 && Value < Count() && FRows[static_cast<size_t>(Value)].Height == 0) Value += down ? 1 : -1;
        }
        if (Count() == 0) {
            FFocusIndex = -1;
            return;
        }
    }
    if (Value == LL_LAST_ROW || Value >= Count()) Value = Count() - 1;
    if (Value == LL_FIRST_ROW || Value < 0) Value = 0;
    FFocusIndex = Value;
    if (Focused() || !FHideSelection) {
        if (MultiSelect()) LBSetCaretIndex(Value);
        else if (ItemIndex() != Value) LBSetCurSel(Value);
    }
    if (!MultiSelect()) {
        if (Value < TopIndex()) SetTopIndex(Value);
        else if (Value > TopIndex() + FLargeChange) SetTopIndex(std::max(0, Value - FLargeChange));
    }
    if (FItemTipEnable && HandleAllocated()) ui::PostMessage(Handle(), UM_SHOWTIP, static_cast<ui::WPARAM>(Value), 0);
}

void TQBListBox::KeyDown(ui::Word& Key, ui::TShiftState Shift) {
    switch (Key) {
        case ui::VK_RETURN: case ui::VK_SPACE: case 1: {
            if (FFocusIndex < 0 && Count() > 0 && (FCheckBoxes || MultiSelect())) FFocusIndex = 0;
            // an empty list or an unset focus row has nothing to choose
            if (FFocusIndex >= 0 && FFocusIndex < Count()) {
                if (MultiSelect()) SetSelected(FFocusIndex, !Selected(FFocusIndex));
                else LBSetCurSel(FFocusIndex);
                Click();
            }
            break;
        }
        case ui::VK_PRIOR: SetFocusIndex(FFocusIndex - FLargeChange); break;
        case ui::VK_NEXT: SetFocusIndex(FFocusIndex + FLargeChange); break;
        case ui::VK_HOME: SetFocusIndex(LL_FIRST_ROW); break;
        case ui::VK_END: SetFocusIndex(LL_LAST_ROW); break;
        case ui::VK_LEFT: case ui::VK_UP: SetFocusIndex(FFocusIndex - 1); break;
        case ui::VK_RIGHT: case ui::VK_DOWN: SetFocusIndex(FFocusIndex + 1); break;
        default: ui::TListBox::KeyDown(Key, Shift); return;
    }
    Key = 0;
}

void TQBListBox::KeyPress(char32_t& Key) {
    if (Key == U' ') {
        ToggleCheckBox(ItemIndex());
        Key = 0;
        return;
    }
    ui::TListBox::KeyPress(Key);
}

void TQBListBox::MouseDown(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) {
    HideItemTip();
    if (Button == ui::mbLeft && FCheckBoxes && X >= 0 && Y >= 0 && X < Width() && Y < Height()) {
        int index = GetIndexFromY(Y);
        if (index < Count() && (FCheckEntireLine || X < CHECK_WIDTH)) ToggleCheckBox(index);
    }
    ui::TListBox::MouseDown(Button, Shift, X, Y);
}

void TQBListBox::MouseUp(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) {
    if (Button == ui::mbRight && FRightClickSelect && !FIsPartOfComboBox) {
        int index = GetIndexFromY(Y);
        bool inRows = X >= 0 && X < RowsWidth() && Y >= 0 && Y < ClientHeight();
        SetItemIndex(inRows && index < Count() ? index : -1);
    }
    ui::TListBox::MouseUp(Button, Shift, X, Y);
}

void TQBListBox::MouseMove(ui::TShiftState Shift, int X, int Y) {
    ui::TListBox::MouseMove(Shift, X, Y);
    if (!FItemTipEnable) return;
    bool inside = X >= 0 && X < ClientWidth() && Y >= 0 && Y < ClientHeight();
    if (!inside) {
        HideItemTip();
        FItemTipActive = false;
        if (FHintTimer) FHintTimer->SetEnabled(false);
        return;
    }
    FLastMouseX = X;
    FLastMouseY = Y;
    if (ShowHint() && !FItemTipActive) {
        // the first tip waits for the application's hint pause, then follows the mouse at once
        if (!FHintTimer) {
            FHintTimer = rtl::Create<ui::TTimer>(this);
            FHintTimer->SetEnabled(false);
            FHintTimer->OnTimer = [this](rtl::TObject*) {
                FHintTimer->SetEnabled(false);
                FItemTipActive = true;
                MouseMove(0, FLastMouseX, FLastMouseY);
            };
        }
        if (!FHintTimer->Enabled()) {
            FHintTimer->SetInterval(static_cast<unsigned>(std::max(1, ui::Application->HintPause())));
            FHintTimer->SetEnabled(true);
        }
        return;
    }
    int index = GetIndexFromY(Y);
    if (index >= Count()) {
        HideItemTip();
        return;
    }
    if (index != FTipItem) ShowTipAt(index);
}

void TQBListBox::ShowTipAt(int Index) {
    if (!FItemTipEnable || Index < 0 || Index >= Count() || !uItemTip) return;
    ui::TCustomForm* form = ui::GetParentForm(this);
    if (!form) return;
    // the row's place, counting only visible rows when synonyms are hidden
    int h = ItemHeight();
    int row = 0;
    if (FHideSynonyms) {
        for (int i = TopIndex(); i < Index; ++i)
            if (FRows[static_cast<size_t>(i)].Height > 0) ++row;
    } else {
        row = Index - TopIndex();
    }
    if (row < 0 || (row + 1) * h > Height()) {
        HideItemTip();
        return;
    }
    int left = FCheckBoxes ? CHECK_WIDTH : 0;
    std::string text = DisplayText(Index);
    if (text.rfind("__", 0) == 0) text = " ";  // the separator line shows blank
    // the tip's stops: 1 pixel, the list's stops less 1, then a spacing's multiples less 1
    std::vector<int> tabs{1};
    for (int stop : TabPixels()) tabs.push_back(stop < 0 ? stop + 1 : stop - 1);
    int spacing = FTabPix[0] == 1 ? std::abs(FTabPix[1]) : 8 * QBCtrls::FontWidthPixel(Font());
    spacing = std::max(1, spacing);
    int last = tabs.size() > 1 ? std::abs(tabs.back()) + 1 : 0;
    for (int multiple = last / spacing + 1; tabs.size() < 41; ++multiple) tabs.push_back(multiple * spacing - 1);
    Canvas()->Font()->Assign(Font());
    int width = RowsWidth() - left;
    width = std::max(width, Canvas()->TextWidth(text) + 4);
    ui::TPoint at = ClientToParent({left, row * h}, form);
    // kept inside the form: moved left when it would pass its right edge
    int room = form->ClientWidth();
    if (room <= width) at.X = 0;
    else if (at.X + width > room) at.X = room - width;
    FTipItem = Index;
    // in a multi-select list the item index is only the focus row, which may be unselected
    const bool selected = MultiSelect() ? Selected(Index) : ItemIndex() == Index;
    uItemTip->ShowTip(this, Index, form, ui::Bounds(at.X, at.Y, width, h), selected, text, std::move(tabs));
}

void TQBListBox::HideItemTip() {
    FTipItem = -1;
    if (uItemTip && uItemTip->ListBox() == this) uItemTip->HideTip();
}

ui::TRect TQBListBox::ItemTipRect() const {
    if (!uItemTip || uItemTip->ListBox() != this || !uItemTip->Showing()) return {};
    return uItemTip->BoundsRect();
}

std::string TQBListBox::ItemTipText() const {
    if (!uItemTip || uItemTip->ListBox() != this || !uItemTip->Showing()) return "";
    return uItemTip->TipText();
}

bool TQBListBox::ItemTipSelected() const {
    return uItemTip && uItemTip->ListBox() == this && uItemTip->Showing() && uItemTip->Selected();
}

void TQBListBox::DoEnter() {
    if (FHideSelection && ItemIndex() < 0 && FFocusIndex >= 0) SetItemIndex(FFocusIndex);
    ui::TListBox::DoEnter();
    // a multi-select list's choice does not move its focus row: the arrows go on from the first
    // row chosen before it was entered (or by its enter event), as a single list's go on from
    // its item index
    if (MultiSelect() && FFocusIndex < 0)
        for (int i = 0; i < Count(); ++i)
            if (Selected(i)) {
                SetFocusIndex(i);
                break;
            }
}

void TQBListBox::DoExit() {
    if (FHideSelection) {
        FFocusIndex = ItemIndex();
        SetItemIndex(-1);
    }
    HideItemTip();
    ui::TListBox::DoExit();
}

void TQBListBox::WndProc(ui::TMessage& Message) {
    if (Message.Msg == UM_SHOWTIP) {
        // the keyboard's tip shows only while this list has the focus
        if (Focused()) ShowTipAt(static_cast<int>(Message.WParam));
        return;
    }
    if (Message.Msg == ui::WM_CANCELMODE) HideItemTip();
    ui::TListBox::WndProc(Message);
}

// --- long lists ---------------------------------------------------------------------------------

void TQBListBox::SetLongList(bool Value) {
    if (Value == FLongList) return;
    FLongList = Value;
    if (Value) {
        FScrollBar = rtl::Create<ui::TScrollBar>(this);
        FScrollBar->SetKind(ui::sbVertical);
        FScrollBar->SetParams(0, 0, 100);
        FScrollBar->SetLargeChange(10);
        FScrollBar->SetTabStop(false);
        FScrollBar->OnScroll = [this](rtl::TObject* Sender, ui::TScrollCode Code, int& Pos) { ScrollTo(Sender, Code, Pos); };
        SetMultiSelect(false);
        PlaceScrollBar();
    } else {
        ui::FreeAndNil(FScrollBar);
        SetHideSynonyms(false);
    }
    UpdateView();
}

std::string TQBListBox::LookupKey(std::string S) {
    if (FLookupPiece > 0) {
        int index = GetStringIndex(S);
        if (index >= 0) S = QBCtrls::Piece(FItems->FMList[static_cast<size_t>(index)], FDelimiter, FLookupPiece);
    }
    if (FCaseChanged) S = rtl::UpperCase(S);
    return S;
}

void TQBListBox::InitLongList(std::string S) {
    if (!FLongList) return;
    S = KeyBefore(LookupKey(std::move(S)));
    NeedData(0, S);
    SetTop(S.empty() ? 0 : FWaterMark);
    PositionThumb();
}

void TQBListBox::NeedData(int Direction, std::string StartFrom) {
    FFromNeedData = true;
    FFirstLoad = false;
    FDataAdded = false;
    FDirection = Direction;
    FItems->BeginUpdate();
    struct TEnd {
        TQBListBox& L;
        ~TEnd() {
            L.FItems->EndUpdate();
            L.FFromNeedData = false;
            L.FDirection = 0;
            L.Invalidate();
        }
    } end{*this};
    if (Count() > LL_TRIM_ABOVE) TrimList(Direction);
    switch (Direction) {
        case -1:
            if (Count() > FWaterMark) StartFrom = DisplayText(FWaterMark);
            break;
        case 0:
            TrimList(0);
            if (StartFrom == LLS_END_KEY) {
                FDirection = -1;
                StartFrom.clear();
            } else {
                FDirection = 1;
            }
            break;
        default:
            if (Count() > FWaterMark) StartFrom = DisplayText(Count() - 1);
            break;
    }
    StartFrom = CutKey(LookupKey(std::move(StartFrom)));
    FInsertAt = FDirection == 1 ? Count() : FWaterMark;
    if (OnNeedData) OnNeedData(this, StartFrom.substr(0, 64), FDirection, FInsertAt);
}

void TQBListBox::TrimList(int Direction) {
    int first = FWaterMark, last = Count() - 1;  // the rows to go
    if (Direction < 0) first = std::max(FCurrentTop + FLargeChange, FWaterMark);
    else if (Direction > 0) last = std::min(FCurrentTop, Count()) - 1;
    if (first > last) return;
    for (int i = last; i >= first; --i) FItems->Delete(i);
    if (Direction > 0) {
        int removed = last - first + 1;
        FCurrentTop -= removed;
        FTrimmedAbove += removed;
    } else if (Direction == 0) {
        FCurrentTop = std::min(FCurrentTop, FWaterMark);
    }
}

void TQBListBox::ForDataUse(const std::vector<std::string>& Strings) {
    if (Strings.empty() || FDirection == 0) return;
    if (FDirection < 0 && Count() > FWaterMark &&
        rtl::SameText(Strings.back(), FItems->FMList[static_cast<size_t>(FWaterMark)]))
        return;  // the page repeats the first row: the start of the list was reached
    bool ascending = rtl::CompareText(TextToShow(Strings.front()), TextToShow(Strings.back())) <= 0;
    if (FDirection < 0) {
        // each row goes in at InsertAt, above those inserted before it
        if (!ascending || Strings.size() == 1)
            for (const std::string& s : Strings) FItems->Insert(FInsertAt, s);
        else
            for (auto it = Strings.rbegin(); it != Strings.rend(); ++it) FItems->Insert(FInsertAt, *it);
    } else {
        if (ascending)
            for (const std::string& s : Strings) FItems->Add(s);
        else
            for (auto it = Strings.rbegin(); it != Strings.rend(); ++it) FItems->Add(*it);
    }
}

void TQBListBox::ForDataUse(const rtl::TStrings& Strings) {
    std::vector<std::string> lines;
    lines.reserve(static_cast<size_t>(Strings.Count()));
    for (int i = 0; i < Strings.Count(); ++i) lines.push_back(Strings.Strings(i));
    ForDataUse(lines);
}

void TQBListBox::InsertSeparator() {
    if (FWaterMark <= 0) return;
    FItems->Add(LLS_SEPARATOR);
    FItems->Add(LLS_BLANK_ROW);
}

void TQBListBox::ClearTop() {
    FItems->BeginUpdate();
    for (int i = FWaterMark - 1; i >= 0; --i) FItems->Delete(i);
    FItems->EndUpdate();
    FWaterMark = 0;
    Invalidate();
}

void TQBListBox::SetTop(int Value) { SetTopIndex(std::max(0, Value)); }

void TQBListBox::PositionThumb() {
    if (!FScrollBar) return;
    int top = TopIndex();
    int position = 100;
    if (FWaterMark > 0 && top < FWaterMark) {
        position = 0;
    } else {
        const std::string text = DisplayText(top);
        for (int i = 1; i <= 100; ++i)
            if (rtl::CompareText(ALPHA_DISTRIBUTION[static_cast<size_t>(i)], text) >= 0) {
                position = i;
                break;
            }
    }
    FScrollBar->SetPosition(position);
}

void TQBListBox::ScrollTo(rtl::TObject*, ui::TScrollCode ScrollCode, int& ScrollPos) {
    HideItemTip();
    FCurrentTop = TopIndex();
    const int page = FLargeChange;
    auto backwardsTest = [&] {
        if (FCurrentTop - page < FWaterMark) NeedData(-1, "");
    };
    auto forwardsTest = [&] {
        if (Count() - 1 < FCurrentTop + 2 * page) NeedData(1, "");
    };
    auto stepVisible = [&](int Direction, int Rows) {
        // with hidden synonyms only rows of non-zero height count
        int passed = 0;
        while (passed < Rows) {
            if (Direction < 0) {
                backwardsTest();
                if (FCurrentTop <= 0) break;
                --FCurrentTop;
            } else {
                forwardsTest();
                if (FCurrentTop >= Count() - 1) break;
                ++FCurrentTop;
            }
            if (FRows[static_cast<size_t>(FCurrentTop)].Height > 0) ++passed;
        }
        SetTop(FCurrentTop);
    };
    switch (ScrollCode) {
        case ui::scPosition: {
            int position = std::clamp(ScrollPos, 0, 100);
            NeedData(0, ALPHA_DISTRIBUTION[static_cast<size_t>(position)]);
            int top = position == 0 ? 0 : position == 100 ? std::max(0, Count() - page) : FWaterMark;
            SetTop(top);
            FFocusIndex = std::min(top, Count() - 1);
            break;
        }
        case ui::scLineUp:
        case ui::scPageUp:
            if (FHideSynonyms) {
                stepVisible(-1, ScrollCode == ui::scLineUp ? 1 : page);
            } else {
                backwardsTest();
                SetTop(std::max(0, FCurrentTop - (ScrollCode == ui::scLineUp ? 1 : page)));
            }
            break;
        case ui::scLineDown:
        case ui::scPageDown:
            if (FHideSynonyms) {
                stepVisible(1, ScrollCode == ui::scLineDown ? 1 : page);
            } else {
                forwardsTest();
                SetTop(std::min(FCurrentTop + (ScrollCode == ui::scLineDown ? 1 : page), std::max(0, Count() - 1)));
            }
            break;
        default: break;
    }
    if (ScrollPos > 0 && ScrollPos < 100) {
        PositionThumb();
        if (FScrollBar) ScrollPos = FScrollBar->Position();
    }
}

int TQBListBox::SearchShort(const std::string& S) const {
    for (int i = 0; i < FWaterMark && i < Count(); ++i)
        if (StartsTextNoCase(S, DisplayText(i))) return i;
    return -1;
}

int TQBListBox::SearchLong(const std::string& S) const {
    for (int i = FLongList ? FWaterMark : 0; i < Count(); ++i)
        if (StartsTextNoCase(S, DisplayText(i))) return i;
    return -1;
}

int TQBListBox::GetStringIndex(const std::string& S) {
    if (S.empty()) return -1;
    if (!FLongList) return SearchLong(S);
    if (FScrollBar && FScrollBar->Position() == 0) {
        int inShort = SearchShort(S);
        if (inShort >= 0) return inShort;
    }
    return SearchLong(S);
}

int TQBListBox::SelectString(const std::string& S) {
    if (S.empty()) {
        SetItemIndex(-1);
        FFocusIndex = -1;
        return -1;
    }
    int index = -1;
    if (!FLongList) {
        index = SearchLong(S);
    } else {
        if (FScrollBar && FScrollBar->Position() == 0) index = SearchShort(S);
        bool loaded = Count() > FWaterMark &&
                      QBCtrls::StringBetween(S, DisplayText(FWaterMark), DisplayText(Count() - 1));
        if (!loaded) NeedData(0, KeyBefore(LookupKey(S)));
        if (index < 0) {
            index = SearchLong(S);
            HideItemTip();
        }
    }
    // the hit is on top first, so that selecting it scrolls nothing further in
    if (index >= 0) SetTop(index);
    SetItemIndex(index);
    FFocusIndex = index;
    if (FLongList) PositionThumb();
    return index;
}

}  // namespace zelt
