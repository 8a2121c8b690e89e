// The small code sets the encounter pages' combo boxes show, kept for the run, and the widths
// their items take in a combo's font.
#include "controls/QBCtrls.h"
#include "encounter/rVOK.h"
#include "encounter/uVOK.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "foundation/uConst.h"
#include "platform/ui/Graphics.h"

namespace zelt {

namespace {

// One measured pair of widths. mmFont doubles as the cache key: VOKLoadQBCombo measures again when
// it differs from the combo's current font key.
struct TMinMax {
    int mmMin = 0;
    int mmMax = 0;
    std::string mmFont;  // the font the widths were measured with; empty until measured
};

struct TCodeSets {
    // Holds every set in one flat list: a header line, then that set's items, up to the next
    // header or the end.
    std::unique_ptr<rtl::TStringList> VOKSetsOfCodes;
    std::unique_ptr<TQBStringList> HistLocations;
    // Indexed by a combo's Tag / 10, so tags 30 to 39 all share slot 3 and its widths.
    TMinMax ListMinMax[8];
};

TCodeSets& Sets() {
    static TCodeSets sets;
    return sets;
}

std::string Header(int CodeType) {
    return std::string(SetOfCodesHeader) + std::to_string(CodeType);
}

bool IsHeader(const std::string& Line) {
    return Line.compare(0, SOCHeaderLen, SetOfCodesHeader) == 0;
}

// The index of the set's header, loading the set on first use; -1 for a type without a set.
int FindSet(int CodeType) {
    // A set is appended behind those already loaded, so header indexes handed out earlier stay
    // correct until ResetVOKCodeSets.
    TCodeSets& s = Sets();
    if (!s.VOKSetsOfCodes) s.VOKSetsOfCodes = std::make_unique<rtl::TStringList>();
    rtl::TStringList& sets = *s.VOKSetsOfCodes;
    const std::string header = Header(CodeType);
    const int found = sets.IndexOf(header);
    if (found >= 0) return found;
    rtl::TStringList loaded;
    switch (CodeType) {
        case TAG_IMMSERIES:
            LoadImmSeriesItems(&loaded);
            break;
        case TAG_IMMREACTION:
            LoadImmReactionItems(&loaded);
            break;
        case TAG_SKRESULTS:
            LoadSkResultsItems(&loaded);
            break;
        case TAG_PEDLEVEL:
            LoadPEDLevelItems(&loaded);
            break;
        case TAG_HFLEVEL:
            LoadHFLevelItems(&loaded);
            break;
        case TAG_XAMRESULTS:
            LoadXAMResultsItems(&loaded);
            break;
        default:
            // Leaves before the header is added, so an unknown type puts nothing in the shared
            // list.
            return -1;
    }
    // The header goes in even when the loader returned no items; the next call then finds it and
    // does not load again.
    const int index = sets.Add(header);
    sets.AddStrings(&loaded);
    return index;
}

TQBStringList& HistLocations() {
    TCodeSets& s = Sets();
    if (!s.HistLocations) {
        s.HistLocations = std::make_unique<TQBStringList>();
        LoadHistLocations(s.HistLocations.get());
        s.HistLocations->SortByPiece(2);
        // Inserted after the sort so that this entry stays first whatever the location names are.
        s.HistLocations->Insert(0, "0");
    }
    return *s.HistLocations;
}

// Name and size, such as "Arial/9". A null font gives "-", which still differs from the empty key
// of a slot not yet measured.
std::string FontKey(const ui::TFont* Font) {
    return Font ? Font->Name() + "/" + std::to_string(Font->Size()) : std::string("-");
}

}  // namespace

// Drops the lists and the measured widths together; references obtained from HistLocations()
// before this call no longer hold.
void ResetVOKCodeSets() {
    Sets() = TCodeSets{};
}

// Appends to List without clearing it; a type without a set leaves it as it was.
void GetVOKCodes(rtl::TStrings* List, int CodeType) {
    if (CodeType == TAG_HISTLOC) {
        List->AddStrings(&HistLocations());
        return;
    }
    const int header = FindSet(CodeType);
    if (header < 0) return;
    // Taken only after FindSet, which creates the list on first use.
    const rtl::TStringList& sets = *Sets().VOKSetsOfCodes;
    for (int i = header + 1; i < sets.Count() && !IsHeader(sets.LineRef(i)); ++i)
        List->Add(sets[i]);
}

// Matches ID against piece 1 and returns piece 2: with the line "A^Mild", ID "A" gives "Mild". An
// unknown type or ID gives an empty string.
std::string GetVOKCodeString(int CodeType, const std::string& ID) {
    const int header = FindSet(CodeType);
    if (header < 0) return {};
    const rtl::TStringList& sets = *Sets().VOKSetsOfCodes;
    for (int i = header + 1; i < sets.Count() && !IsHeader(sets.LineRef(i)); ++i)
        if (Piece(sets.LineRef(i), '^', 1) == ID) return Piece(sets.LineRef(i), '^', 2);
    return {};
}

std::string GetVOKDisplayText(const std::string& ID, int Tag) {
    if (Tag != TAG_HISTLOC) return GetVOKCodeString(Tag, ID);
    TQBStringList& locations = HistLocations();
    const int index = locations.IndexOfPiece(ID);
    return index < 0 ? std::string() : Piece(locations[index], '^', 2);
}

void VOKLoadQBCombo(TQBComboBox* Dest) {
    // A combo that already has items is left alone, which keeps its selection.
    if (!Dest || Dest->Items()->Count() > 0) return;
    Dest->Clear();
    rtl::TStringList codes;
    GetVOKCodes(&codes, static_cast<int>(Dest->Tag()));
    Dest->Items()->AddStrings(&codes);
    if (Dest->Items()->Count() > 0) Dest->SetItemIndex(0);
}

void VOKLoadQBCombo(TQBComboBox* Dest, int& Min, int& Max) {
    VOKLoadQBCombo(Dest);
    // Min and Max keep the caller's values on this return. The tag range keeps the index below
    // within 1 to 7.
    if (!Dest || Dest->Items()->Count() == 0 || Dest->Tag() < 10 || Dest->Tag() > 79) return;
    TMinMax& kept = Sets().ListMinMax[Dest->Tag() / 10];
    const std::string font = FontKey(Dest->Font());
    if (kept.mmFont != font) {
        GetComboBoxMinMax(Dest, kept.mmMin, kept.mmMax);
        kept.mmFont = font;
    }
    Min = kept.mmMin;
    Max = kept.mmMax;
}

// Widths of 40, 0 and 90 give 40 and 90, each then widened by the scroll bar and 8; zero widths do
// not count towards Min. An empty combo yields just that allowance for both.
void GetComboBoxMinMax(TQBComboBox* Dest, int& Min, int& Max) {
    Min = 0;
    Max = 0;
    for (int i = 0; i < Dest->Items()->Count(); ++i) {
        const int width = TextWidthByFont(Dest->Font(), Dest->DisplayText(i));
        if (width > 0 && (Min == 0 || width < Min)) Min = width;
        if (width > Max) Max = width;
    }
    if (Max < Min) Min = Max;
    Min += ScrollBarWidth() + 8;
    Max += ScrollBarWidth() + 8;
}

}  // namespace zelt
