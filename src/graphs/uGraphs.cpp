// The graph setting string read into an object and written back.
#include "graphs/uGraphs.h"

#include "foundation/QZUtils.h"
#include "platform/rtl/SysUtils.h"

namespace zelt {

namespace {

int PieceAsInteger(const std::string& settings, int PieceNum, int Default) {
    int value = 0;
    return rtl::TryStrToInt(Piece(settings, '|', PieceNum), value) ? value : Default;
}

std::string PieceOrDefault(const std::string& settings, int PieceNum, const std::string& Default) {
    std::string value = Piece(settings, '|', PieceNum);
    return value.empty() ? Default : value;
}

}  // namespace

TGraphSetting::TGraphSetting()
    : ItemsDisplayed(std::make_unique<rtl::TStringList>()),
      ItemsForDisplay(std::make_unique<rtl::TStringList>()),
      Sources(std::make_unique<rtl::TStringList>()) {}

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
    setting->Turbo = on('N') && Piece(settings, '|', 6) != "0";
    setting->MergeLabs = on('O');
    return setting;
}

std::string WriteGraphSetting(const TGraphSettingText& Setting) {
    std::string letters;
    for (const char* letter = GraphOptionOrder; *letter; ++letter)
        if (Setting.Options.find(*letter) != std::string::npos) letters += *letter;
    return Setting.Sources + "|" + letters + "|" + std::to_string(Setting.SortColumn) + "|" +
           std::to_string(Setting.MaxGraphs) + "|" + std::to_string(Setting.MinGraphHeight) + "||" +
           std::to_string(Setting.MaxSelect) + "|" + Piece(Setting.PublicSetting, '|', 8) + "|" +
           Setting.DateRangeOutpatient + "|" + Setting.DateRangeInpatient + "|";
}

}  // namespace zelt
