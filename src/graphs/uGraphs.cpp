// The graph setting string read into an object and written back.
#include "graphs/uGraphs.h"

#include "foundation/QZUtils.h"
#include "platform/rtl/SysUtils.h"

namespace zelt {

namespace {

// Reads the "|"-separated graph setting into a TGraphSetting, writes it back from the dialog's
// values, and keeps the views dialog's item list free of overlapping rows. GraphSettingsInit and
// WriteGraphSetting must agree on the position of each piece. In the list code, rows are first
// brought to one form and reduced to a type and item key, so that whole types and single items can
// be compared. AddToList goes through AddOne to ArrangeList, which may delete rows from the
// caller's list before the new one is added. Nothing is kept between calls: the state is in the
// list or setting itself.
int PieceAsInteger(const std::string& settings, int PieceNum, int Default) {
    int value = 0;
    return rtl::TryStrToInt(Piece(settings, '|', PieceNum), value) ? value : Default;
}

// An empty piece counts as missing; other text is taken as it stands, without a check.
std::string PieceOrDefault(const std::string& settings, int PieceNum, const std::string& Default) {
    std::string value = Piece(settings, '|', PieceNum);
    return value.empty() ? Default : value;
}

}  // namespace

// The lists exist, empty, from construction on; GraphSettingsInit doesn't fill them.
TGraphSetting::TGraphSetting()
    : ItemsDisplayed(std::make_unique<rtl::TStringList>()),
      ItemsForDisplay(std::make_unique<rtl::TStringList>()),
      Sources(std::make_unique<rtl::TStringList>()) {}

// In "63;52|BCG|0|5|90||100|1000|8|8|", piece 2 turns on ClearBackground, Dates and Lines. A
// number that is missing or can't be read falls back to its default.
std::unique_ptr<TGraphSetting> GraphSettingsInit(const std::string& settings) {
    auto setting = std::make_unique<TGraphSetting>();
    setting->OptionSettings = Piece(settings, '|', 2);
    setting->SortColumn = PieceAsInteger(settings, 3, 0);
    setting->MaxGraphs = PieceAsInteger(settings, 4, 5);
    setting->MinGraphHeight = PieceAsInteger(settings, 5, 90);
    setting->MaxSelect = PieceAsInteger(settings, 7, 100);
    setting->MaxSelectMin = 1;
    setting->MaxSelectMax = PieceAsInteger(settings, 8, 1000);
    const std::string& options = setting->OptionSettings;
    // Each option is on when its capital letter occurs anywhere in piece 2; their order has no
    // meaning here.
    auto on = [&options](char letter) { return options.find(letter) != std::string::npos; };
    setting->Values = on('J');
    setting->VerticalZoom = on('L');
    setting->HorizontalZoom = on('K');
    setting->View3D = on('A');
    setting->Legend = on('F');
    setting->Dates = on('C');
    setting->Lines = on('G');
    setting->StayOnTop = on('I');
    setting->SortByType = on('H');
    setting->ClearBackground = on('B');
    setting->Gradient = on('D');
    setting->Hints = on('E');
    setting->FixedDateRange = on('M');
    setting->HighTime = 0;
    setting->LowTime = 9999999;  // any real time is lower
    setting->WQStartDate = 2500101;
    setting->WQStopDate = 3500101;
    setting->SortColumn = setting->SortByType ? 1 : 0;  // the letter wins over piece 3
    setting->DateRangeOutpatient = PieceOrDefault(settings, 9, "8");
    setting->DateRangeInpatient = PieceOrDefault(settings, 10, "8");
    // Letter N alone is enough when piece 6 is empty; only "0" there turns it off. A string from
    // WriteGraphSetting never holds N, so it reads back as false.
    setting->Turbo = on('N') && Piece(settings, '|', 6) != "0";
    setting->MergeLabs = on('O');
    return setting;
}

std::string WriteGraphSetting(const TGraphSettingText& Setting) {
    std::string letters;
    // Walking the fixed order instead of the input sorts the letters and drops repeated or unknown
    // ones: "OCA" is written as "ACO".
    for (const char* letter = GraphOptionOrder; *letter; ++letter)
        if (Setting.Options.find(*letter) != std::string::npos) letters += *letter;
    // The "||" keeps piece 6 in place though empty, or later pieces would move up. Piece 8 comes
    // from the public setting, not from the dialog; if it is empty there, GraphSettingsInit reads
    // it back as 1000.
    return Setting.Sources + "|" + letters + "|" + std::to_string(Setting.SortColumn) + "|" +
           std::to_string(Setting.MaxGraphs) + "|" + std::to_string(Setting.MinGraphHeight) + "||" +
           std::to_string(Setting.MaxSelect) + "|" + Piece(Setting.PublicSetting, '|', 8) + "|" +
           Setting.DateRangeOutpatient + "|" + Setting.DateRangeInpatient + "|";
}

namespace {

struct TItemKey {
    std::string File, Item;
};

// Pieces 1 and 2 in capitals and piece 3, nothing further.
std::string DisplayedRow(const std::string& aItem) {
    return rtl::UpperCase(Piece(aItem, '^', 1)) + "^" + rtl::UpperCase(Piece(aItem, '^', 2)) + "^" + Piece(aItem, '^', 3);
}

// Puts both row forms on one footing: "0^63^name" gives type 63 with item "0", and "63^5^name"
// gives type 63 with item 5.
TItemKey KeyOf(const std::string& Row) {
    const std::string first = rtl::UpperCase(Piece(Row, '^', 1)), second = rtl::UpperCase(Piece(Row, '^', 2));
    if (first == "0") return {second, "0"};
    return {first, second};
}

// A whole-type row may cover only part of a type: the row "0^63AP;S^name" covers item "12;S;3" of
// type 63AP, because the item's second ";" piece is the "S" after the type.
bool InsideSubtype(const TItemKey& Row, const std::string& File, const std::string& Item) {
    const size_t semicolon = Row.File.find(';');
    if (Row.Item != "0" || semicolon == std::string::npos) return false;
    if (File != Row.File.substr(0, semicolon)) return false;
    return Piece(Item, ';', 2) == Piece(Row.File.substr(semicolon + 1), ';', 1);
}

// RemoveDisplayedItem tests for these type IDs by itself, so a type added here must be added there
// too.
const char* const MedicationRows[] = {
    "0^52^ Medication,Outpatitent <any>", "0^55^ Medication,Inpatitent <any>",
    "0^53.79^ Medication,ZUKT <any>", "0^55YQZ^ Medication,Non-QZ <any>"};

void AddOne(const std::string& aItem, rtl::TStringList* aListBox) {
    const std::string row = DisplayedRow(aItem);
    const TItemKey key = KeyOf(row);
    bool addtolist = true;
    ArrangeList(key.File, key.Item, row, aListBox, addtolist);
    if (addtolist) aListBox->Add(row);
}

}  // namespace

void ArrangeList(const std::string& aCheckFile, const std::string& aCheckItem, const std::string&,
                 rtl::TStrings* aListBox, bool& addtolist) {
    addtolist = true;
    const std::string file = rtl::UpperCase(aCheckFile), item = rtl::UpperCase(aCheckItem);
    // Goes from the end so that a deletion moves only rows already looked at.
    for (int i = aListBox->Count() - 1; i >= 0; --i) {
        const TItemKey row = KeyOf(aListBox->Strings(i));
        // Refused when the same row is there or when its whole type already stands for it.
        if ((row.File == file && row.Item == item) || (row.File == file && row.Item == "0")) {
            addtolist = false;
            return;
        }
        if (item == "0" && row.File == file) {
            aListBox->Delete(i);  // the whole type stands for it now
            continue;
        }
        if (InsideSubtype(row, file, item)) {
            addtolist = false;
            return;
        }
    }
}

void AddToList(const std::string& aItem, rtl::TStringList* aListBox) {
    AddOne(aItem, aListBox);
    // Tested whether or not the row was just added, so choosing the drug class again brings back
    // medication rows that are missing; AddOne refuses those still present.
    const TItemKey key = KeyOf(DisplayedRow(aItem));
    if (key.File == "50.605" && key.Item == "0")
        for (const char* medication : MedicationRows) AddOne(medication, aListBox);
}

void RemoveDisplayedItem(rtl::TStringList* aListBox, int Index) {
    // An index outside the list, such as -1 for no selection, changes nothing.
    if (Index < 0 || Index >= aListBox->Count()) return;
    // Copied before the deletion because its type is still needed afterwards.
    const std::string row = aListBox->Strings(Index);
    aListBox->Delete(Index);
    if (Piece(row, '^', 1) != "0") return;
    const std::string type = rtl::UpperCase(Piece(row, '^', 2));
    // The drug-class row stands for all the medication types together, so it can't stay once one
    // of them is gone. Removing a single item returns earlier and leaves it alone.
    if (type != "52" && type != "55" && type != "55YQZE" && type != "55YQZ" && type != "53.79") return;
    for (int i = 0; i < aListBox->Count(); ++i)
        if (Piece(aListBox->Strings(i), '^', 1) == "0" && Piece(aListBox->Strings(i), '^', 2) == "50.605") {
            aListBox->Delete(i);
            return;
        }
}

bool ViewNameAccepted(const std::string& Name) {
    // Counted in characters, so accented letters don't use up the limit faster. The refused
    // characters are the separators of stored rows and components.
    const int length = rtl::Utf8Length(Name);
    return length >= 3 && length <= 30 && Name.find_first_of("^|~") == std::string::npos;
}

std::vector<std::string> StoredViewLines(const std::string& Packed) {
    std::vector<std::string> lines;
    const std::string text = rtl::UpperCase(Packed);
    std::string line;
    int components = 0;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('|', start);
        if (end == std::string::npos) end = text.size();
        // Empty components are passed over and don't count, and each one kept gets its own "|",
        // even a last one that came without it.
        if (end > start) {
            line += text.substr(start, end - start) + "|";
            // The first line is full at 9 because no line is stored yet: 25 components give lines
            // of 9, 10 and 6.
            if (++components == (lines.empty() ? 9 : 10)) {
                lines.push_back(line);
                line.clear();
                components = 0;
            }
        }
        start = end + 1;
    }
    // Stores the last, partly filled line; with exactly 19 components nothing is left over and no
    // empty line is added.
    if (!line.empty()) lines.push_back(line);
    return lines;
}

}  // namespace zelt
