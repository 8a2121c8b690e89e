// Vital signs without windows.
#include "encounter/uVitals.h"

#include <cmath>
#include <cstdio>

#include "broker/QBNet.h"
#include "broker/Trpcb.h"
#include "controls/QBCtrls.h"
#include "encounter/rVitals.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "session/uCore.h"
#include "session/uComponentHost.h"

namespace zelt {

// Indexed by TVitalType, as are VitalCodes, VitalDesc and VitalFormatedDesc, so their order must
// follow the enum. These codes go into the VIT lines and to VerifyVital.
const std::array<const char*, 11> VitalVOKCodes = {"", "TMP", "PU", "RS", "BP", "HT", "WT", "PN", "PO2", "CVP", "CG"};
// The codes FormatVitalForNote looks for in piece 2 of a stored vital. They differ from
// VitalVOKCodes for the first three types, such as "T" against "TMP".
const std::array<const char*, 11> VitalCodes = {"", "T", "P", "R", "BP", "HT", "WT", "PN", "PO2", "CVP", "CG"};
const std::array<const char*, 11> VitalDesc = {
    "Unknown",    "Temperature",    "Pulse",         "Respiration",
    "Blood Pressure", "Height",     "Weight",        "Pain Score",
    "Pulse Oximetry", "Central Venous Pressure", "Circumference/Girth"};
const std::array<const char*, 11> VitalFormatedDesc = {
    "",             "Temperature ", "Pulse       ", "Resp        ", "Blood Press. ", "Height      ",
    "Weight      ", "Pain Scale. ", "Pulse Ox.   ", "Cnt Vns Pres ", "Circum/Girth "};
// Indexed by control tag, not by type. Temperature, height and weight occur twice: the first tag
// is for the value control and the second for the unit control.
const std::array<TVitalType, 11> VitalTagCodes = {vtUnknown, vtBP,   vtTemp,   vtResp,   vtPulse, vtHeight,
                                                  vtWeight,  vtTemp, vtHeight, vtWeight, vtPain};

namespace {

// A text read as a number; nothing when it is not one.
bool ReadNumber(const std::string& Text, long double& Value) {
    const std::string t = rtl::Trim(Text);
    if (t.empty()) return false;
    char* end = nullptr;
    Value = std::strtold(t.c_str(), &end);
    // The whole text must be used up, so "98.6F" is refused. The finite test is needed because
    // strtold also accepts "inf" and "nan".
    return end && *end == '\0' && std::isfinite(static_cast<double>(Value));
}

// Rounded to Decimals places, halves to the even neighbour, in its shortest decimal form.
std::string RoundedText(long double Value, int Decimals) {
    const long double scale = std::pow(10.0L, Decimals);
    const long double rounded = std::nearbyintl(Value * scale) / scale;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*Lf", Decimals, rounded);
    std::string text = buffer;
    // Zeros are stripped only after a decimal point, or "100" would shrink to "1". With three
    // decimals "98.000" becomes "98." and then "98".
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    // A tiny negative value rounds to "-0", which would look odd as a reading.
    if (text == "-0") text = "0";
    return text;
}

// One decimal, each step in double precision, for display.
std::string OneDecimal(double Value) { return RoundedText(std::nearbyint(Value * 10) / 10, 1); }

// The digits and points of a text.
std::string NumberChars(const std::string& Text) {
    std::string out;
    for (char c : Text)
        if ((c >= '0' && c <= '9') || c == '.') out += c;
    return out;
}

std::string ControlText(ui::TControl* Control) { return Control ? Control->Text() : std::string(); }

}  // namespace

// Changes value and unit together, so the pair stays consistent: 37 C becomes 98.6 F, 180 CM
// becomes 70.866 IN and 70 KG becomes 154 LB. A value that is not a positive number keeps its
// metric unit, and other types and units pass through unchanged.
void ConvertVital(TVitalType VType, std::string& VValue, std::string& VUnit) {
    const std::string unit = rtl::UpperCase(VUnit);
    long double value = 0;
    const bool convertible = ReadNumber(VValue, value) && value > 0;
    if (VType == vtTemp && unit == "C") {
        if (!convertible) return;
        VValue = RoundedText(value * 9 / 5 + 32, 2);
        VUnit = "F";
    } else if (VType == vtHeight && unit == "CM") {
        if (!convertible) return;
        VValue = RoundedText(value / 2.54L, 3);
        VUnit = "IN";
    } else if (VType == vtWeight && unit == "KG") {
        if (!convertible) return;
        VValue = RoundedText(value * 2.2L, 3);
        VUnit = "LB";
    }
}

std::string GetVitalStr(TVitalType VType, std::string Rte, std::string Unt, const std::string& UserStr,
                        const std::string& DateStr) {
    ConvertVital(VType, Rte, Unt);
    if (Rte.empty()) return {};
    // The caret given as unit adds one more empty piece, so the date of a pain score is in piece
    // 9, while the other vitals have it in piece 8.
    if (VType == vtPain) Unt = "^";
    return std::string("VIT^") + VitalVOKCodes[VType] + "^^^" + Rte + "^" + UserStr + "^" + Unt + "^" + DateStr;
}

// The encounter's provider comes before the signed-on user, and "0" stands for neither.
std::string GetVitalUser() {
    if (Encounter && Encounter->Provider() > 0) return std::to_string(Encounter->Provider());
    return User ? std::to_string(User->RUR()) : std::string("0");
}

std::string VitalDateText(double WQDateTime) { return rtl::FloatToStr(WQDateTime); }

void AssignVitals2List(rtl::TStrings* List, double ADateTime, const std::string& ALocation,
                       const std::string& ABP, const std::string& ATemp, const std::string& ATempUnits,
                       const std::string& AResp, const std::string& APulse, const std::string& AHeight,
                       const std::string& AHeightUnits, const std::string& AWeight,
                       const std::string& AWeightUnits, const std::string& APain) {
    List->Clear();
    const std::string user = GetVitalUser();
    const std::string date = VitalDateText(ADateTime);
    // The three visit lines come first and are written even when no vital was entered.
    List->Add("VST^DT^" + date);
    List->Add("VST^PT^" + (Patient ? Patient->DFN() : std::string()));
    List->Add("VST^HL^" + ALocation);
    const struct {
        TVitalType Type;
        const std::string& Value;
        std::string Unit;
    } values[] = {{vtBP, ABP, ""},        {vtTemp, ATemp, ATempUnits},     {vtResp, AResp, ""},
                  {vtPulse, APulse, ""},  {vtHeight, AHeight, AHeightUnits}, {vtWeight, AWeight, AWeightUnits},
                  {vtPain, APain, ""}};
    for (const auto& v : values) {
        const std::string line = GetVitalStr(v.Type, v.Value, v.Unit, user, date);
        // An empty reading gives an empty line text and is left out of the list.
        if (!line.empty()) List->Add(line);
    }
}

std::string VitalErrorText(TVitalType VType) {
    const std::string desc = VitalDesc[VType];
    if (VType == vtTemp || VType == vtHeight || VType == vtWeight) return "Invalid " + desc + " - check rate and unit.";
    return "Invalid " + desc + " reading entered.";
}

// Finds the tag from VitalTagCodes, taking the second match for a unit control. Temperature gives
// 2 for the value and 7 for the unit; pulse has no unit control and gives -1.
int VitalControlTag(TVitalType VType, bool UnitControl) {
    bool seen = false;
    for (int tag = 1; tag <= 10; ++tag) {
        if (VitalTagCodes[tag] != VType) continue;
        if (!UnitControl || seen) return tag;
        seen = true;
    }
    return -1;
}

// Only digits and points pass, so "-5" and "150 lb" fail. Empty text passes, which lets a blank
// weight through in VitalInvalid.
bool IsNumericWeight(const std::string& x) { return NumberChars(x) == x; }

bool VitalInvalid(ui::TControl* VitalControl, ui::TControl* UnitsControl, const std::string& OverrideValue) {
    // "^None^" means no override was given. An empty override is therefore a real value and not a
    // request to read the control.
    const std::string value = OverrideValue != "^None^" ? OverrideValue : ControlText(VitalControl);
    const std::string unit = ControlText(UnitsControl);
    long long tag = -1;
    if (VitalControl)
        tag = VitalControl->Tag();
    else if (UnitsControl && OverrideValue == "^None^")
        tag = UnitsControl->Tag();
    // The range test protects the table lookup. A tag outside 1 to 10 becomes vtUnknown and is
    // reported as invalid.
    const TVitalType type = tag >= 1 && tag <= 10 ? VitalTagCodes[tag] : vtUnknown;
    bool invalid = false;
    if (type == vtPain)
        invalid = false;
    else if (type == vtUnknown)
        invalid = true;
    else if (!value.empty())
        invalid = !VerifyVital(VitalVOKCodes[type], value, unit);
    // An extra test for weight, made even when VerifyVital has accepted the value.
    if (type == vtWeight && !IsNumericWeight(value)) invalid = true;
    if (invalid) ShowMsg(VitalErrorText(type), smiNone, smbOK);
    return invalid;
}

// Turns a height such as 5'11" into inches: 5 * 12 + 11 gives 71. Without a foot mark the digits
// before the inch mark are the result, so 72" gives 72.
std::string ConvertHeight2Inches(const std::string& Ht) {
    const size_t quote = Ht.find('"');
    const std::string upToQuote = Ht.substr(0, quote);
    const size_t mark = Ht.find('\'');
    if (mark == std::string::npos) return NumberChars(upToQuote);
    const std::string feetText = NumberChars(Ht.substr(0, mark));
    const size_t inchEnd = Ht.find('"', mark + 1);
    // A missing closing quote is allowed, and the inches then run to the end of the text. With
    // nothing after the foot mark they stay 0, so 5' gives 60.
    const std::string inchText = NumberChars(Ht.substr(mark + 1, inchEnd == std::string::npos ? std::string::npos : inchEnd - mark - 1));
    long double feet = 0, inches = 0;
    if ((!feetText.empty() && !ReadNumber(feetText, feet)) || (!inchText.empty() && !ReadNumber(inchText, inches)))
        return Ht;   // "5.5.'" and the like: the range check refuses it as typed
    return RoundedText(feet * 12 + inches, 6);
}

std::string ConvertVitalData(const std::string& Value, TVitalType VitalType, const std::string& UnitType) {
    const double v = rtl::StrToFloatDef(rtl::Trim(Value), 0);
    // Text that is not a plain number, such as a blood pressure of 120/80, also reads as 0 and is
    // returned as it is.
    if (v == 0) return Value;
    const std::string unit = rtl::UpperCase(UnitType);
    switch (VitalType) {
        case vtTemp:
            // The reading keeps its typed form and only the converted figure is rounded. A unit
            // other than C, an empty one included, is taken as Fahrenheit: "98.6" gives "98.6 F
            // (37 C)". Height and weight work alike with inches and pounds.
            if (unit == "C") return OneDecimal(v * 1.8 + 32) + " F (" + Value + " C)";
            return Value + " F (" + OneDecimal((v - 32) * 5 / 9) + " C)";
        case vtHeight:
            if (unit == "CM") return OneDecimal(v / 2.54) + " in (" + Value + " cm)";
            return Value + " in (" + OneDecimal(v * 2.54) + " cm)";
        case vtWeight:
            if (unit == "KG") return OneDecimal(v * 2.2) + " lb (" + Value + " kg)";
            return Value + " lb (" + OneDecimal(v / 2.2) + " kg)";
        default:
            return Value;
    }
}

std::string FormatVitalForNote(const std::string& VitalStr) {
    const std::string code = rtl::UpperCase(Piece(VitalStr, '^', 2));
    TVitalType type = vtUnknown;
    for (int t = FirstVital; t <= LastVital; ++t)
        if (code == VitalCodes[t]) type = static_cast<TVitalType>(t);
    // An unrecognised code gives empty text, for which AddVitalData still adds an entry.
    if (type == vtUnknown) return {};
    // The empty unit makes ConvertVitalData treat the stored value as Fahrenheit, inches or
    // pounds.
    std::string value = ConvertVitalData(Piece(VitalStr, '^', 3), type, "");
    if (type == vtPain && value == "99") value = "Unable to respond.";
    const std::string date =
        FormatWQDateTime("mmm dd,yyyy hh:nn", rtl::StrToFloatDef(Piece(VitalStr, '^', 4), 0));
    return VitalFormatedDesc[type] + value + "    " + date;
}

void InitPainCombo(TQBComboBox* cboPain) {
    cboPain->Items()->Clear();
    // The part before the caret is the score. FormatVitalForNote turns the 99 entry into words.
    for (const char* item : {"0^  - no pain", "1^  - slightly uncomfortable", "2^", "3^", "4^", "5^", "6^", "7^",
                             "8^", "9^", "10^  - worst imaginable", "99^ - unable to respond"})
        cboPain->Items()->Add(item);
}

// ---- The vitals library

namespace {


rtl::TComponentLibrary VitalsLibrary;
int RunningVitalsCalls = 0;      // calls into the library not yet returned
bool VitalsUnloadPending = false;  // asked to unload while a call was running

}  // namespace

bool VitalsDLLHandle() { return VitalsLibrary.Loaded(); }

// A failed load is only written to stderr, so callers must check VitalsDLLHandle before relying on
// the library.
void LoadVitalsDLL() {
    if (VitalsLibrary.Loaded()) return;
    std::string error;
    if (!VitalsLibrary.Load(VitalsDLLName, error))
        std::fprintf(stderr, "zelt: the vitals library %s is not loaded: %s\n", VitalsDLLName, error.c_str());
}

void UnloadVitalsDLL() {
    // Unloading now would remove code that a running call still has to return to. The request is
    // remembered and carried out by the last TVitalsDLLCall to end.
    if (RunningVitalsCalls > 0) {  // code of the library is still on the stack
        VitalsUnloadPending = true;
        return;
    }
    VitalsUnloadPending = false;
    VitalsLibrary.Unload();
}

void CloseVitalsDLL() {
    if (!VitalsLibrary.Loaded()) return;
    // The exit routine is optional and has to run before the unload, while its code is still
    // mapped.
    if (auto close = reinterpret_cast<ZvVitalsExitProc>(VitalsLibrary.Symbol("KJX_VitalsExit"))) close();
    UnloadVitalsDLL();
}

// The pointer is good only while the library stays loaded, so it should not be kept across an
// unload.
void* VitalsDLLProc(const char* Name) { return VitalsLibrary.Symbol(Name); }

// An object of this type must live for the whole of a library call, since its lifetime is what
// UnloadVitalsDLL counts.
TVitalsDLLCall::TVitalsDLLCall() { ++RunningVitalsCalls; }

TVitalsDLLCall::~TVitalsDLLCall() {
    // The count drops before it is tested, so the outermost call sees 0. With two nested calls and
    // an unload pending, the inner end leaves 1 and does nothing more; the outer end reaches 0 and
    // unloads.
    --RunningVitalsCalls;
    // The chart context is restored after each call, nested ones included, and before any
    // postponed unload.
    RestoreChartContext();
    if (RunningVitalsCalls == 0 && VitalsUnloadPending) UnloadVitalsDLL();
}

}  // namespace zelt
