// The graph setting: the "|"-separated string of sources, option letters, size limits and default
// date ranges that the graph window starts from, read into an object and written back.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Strings.h"

namespace zelt {

// The option letters in the order the settings dialog lists them (N is never offered).
inline constexpr const char* GraphOptionOrder = "ABCMDEFGHIJKLO";

class TGraphSetting : public rtl::TObject {
public:
    TGraphSetting();

    bool ClearBackground = false;
    std::string DateRangeInpatient;
    std::string DateRangeOutpatient;
    bool Dates = false;
    bool FixedDateRange = false;
    double WQStartDate = 0;
    double WQStopDate = 0;
    bool Gradient = false;
    rtl::TDateTime HighTime = 0;
    bool Hints = false;
    bool HorizontalZoom = false;
    std::unique_ptr<rtl::TStringList> ItemsDisplayed;
    std::unique_ptr<rtl::TStringList> ItemsForDisplay;
    bool Legend = false;
    bool Lines = false;
    rtl::TDateTime LowTime = 0;
    int MaxGraphs = 0;
    int MaxSelect = 0;
    int MaxSelectMin = 0;
    int MaxSelectMax = 0;
    bool MergeLabs = false;
    int MinGraphHeight = 0;
    std::string OptionSettings;
    bool Points = false;
    bool SortByType = false;
    int SortColumn = 0;
    std::unique_ptr<rtl::TStringList> Sources;
    bool StayOnTop = false;
    bool Turbo = false;
    bool Values = false;
    bool VerticalZoom = false;
    bool View3D = false;
};

// A new setting read from the string; the caller owns it.
std::unique_ptr<TGraphSetting> GraphSettingsInit(const std::string& settings);

// What the settings dialog writes back.
struct TGraphSettingText {
    std::string Sources;          // the checked sources' type IDs joined by ";"
    std::string Options;          // the checked option letters, in any order
    int SortColumn = 0;
    int MaxGraphs = 0;
    int MinGraphHeight = 0;
    int MaxSelect = 0;
    std::string PublicSetting;    // its piece 8 is the site's bound of MaxSelect
    std::string DateRangeOutpatient;
    std::string DateRangeInpatient;
};

// The setting string with the options in the dialog's order, an empty turbo piece and the
// trailing "|".
std::string WriteGraphSetting(const TGraphSettingText& Setting);

// ---- The views dialog's list of items for graphing: rows of type ID, item ID and name, sorted;
// a whole type is "0", type ID, name.

// Whether aItem may join the list, by its key (aCheckFile, aCheckItem: type and item, or for a
// whole type its type and "0"); a whole type takes the place of the single items of its type.
void ArrangeList(const std::string& aCheckFile, const std::string& aCheckItem, const std::string& aItem,
                 rtl::TStrings* aListBox, bool& addtolist);
// Adds the row when ArrangeList allows it; the whole drug-class row brings the four whole
// medication types along.
void AddToList(const std::string& aItem, rtl::TStringList* aListBox);
// Removes row Index; a whole medication type takes the whole drug-class row with it.
void RemoveDisplayedItem(rtl::TStringList* aListBox, int Index);

// A view's name: 3 to 30 characters without "^", "|" or "~".
bool ViewNameAccepted(const std::string& Name);
// The stored form of a view's packed components ("type~item~|" each): in capitals, 9 components
// on the first line and 10 on each further one.
std::vector<std::string> StoredViewLines(const std::string& Packed);

}  // namespace zelt
