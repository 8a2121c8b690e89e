// The program's one road to the host: its broker, argument lists turned into parameters, every
// call run in the program's base context under a busy cursor, a log of the recent calls for the
// debug viewers, and server errors shown to the user.
#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "broker/Trpcb.h"

namespace ui {
class TCustomForm;
}

namespace zelt {

// One value of a call's argument list. Callers write the values as they are:
// sCallV("QBWU DT", {"T-30"}) or CallV("X", {Patient.DFN, 5, true, &List}).
class TRPCArg {
public:
    enum TKind { vkText, vkReferenceCandidate, vkNil, vkPointer, vkStrings, vkObject };

    template <std::integral T>
        requires(!std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, char16_t>)
    TRPCArg(T Value) : FKind(vkText), FText(std::to_string(Value)) {}
    TRPCArg(bool Value) : FKind(vkText), FText(Value ? "1" : "0") {}
    // The character; the character of code 0 is sent as empty text.
    TRPCArg(char Value) : FKind(vkText), FText(Value ? std::string(1, Value) : std::string()) {}
    TRPCArg(char16_t Value);
    // Always with "." as the decimal point; a magnitude below 1e-13 is sent as "0".
    TRPCArg(double Value);
    TRPCArg(float Value) : TRPCArg(static_cast<double>(Value)) {}
    // Text whose first character has code 1 is sent as a reference, without that character.
    TRPCArg(const char* Value) : FKind(vkReferenceCandidate), FText(Value ? Value : "") {}
    TRPCArg(const std::string& Value) : FKind(vkReferenceCandidate), FText(Value) {}
    TRPCArg(std::string_view Value) : FKind(vkReferenceCandidate), FText(Value) {}
    // nil clears every parameter given before it; any other pointer is refused.
    TRPCArg(std::nullptr_t) : FKind(vkNil) {}
    TRPCArg(const void* Value) : FKind(Value ? vkPointer : vkNil) {}
    // A text list becomes a list parameter with subscripts "1", "2", ...
    TRPCArg(const rtl::TStrings* Value) : FKind(Value ? vkStrings : vkNil), FStrings(Value) {}
    // Any other object is sent as an empty literal.
    TRPCArg(const rtl::TObject* Value) : FKind(Value ? vkObject : vkNil) {}

    TKind Kind() const { return FKind; }
    const std::string& Text() const { return FText; }
    const rtl::TStrings* Strings() const { return FStrings; }

private:
    TKind FKind;
    std::string FText;
    const rtl::TStrings* FStrings = nullptr;
};

using TRPCArgs = std::vector<TRPCArg>;

// What the call layer needs of the screen: the user-interface layer's, unless something is put
// in place here (an empty member keeps the layer's).
struct TCallLayerScreen {
    // A modal message box with the platform's flags; answers the button's identifier.
    std::function<int(const std::string& Text, const std::string& Caption, unsigned Flags)>
        InfoBox{};
    std::function<int16_t()> Cursor{};
    std::function<void(int16_t Cursor)> SetCursor{};
    // The form named as AppStartedCursorForm is visible and under the mouse pointer (the layer
    // alone can tell only that it shows).
    std::function<bool()> AppStartedCursorFormUnderMouse{};
    std::function<void(const std::string& Text)> StatusText{};
    // Ends the program.
    std::function<void()> Terminate{};
};
TCallLayerScreen SetCallLayerScreen(TCallLayerScreen Screen);

// The server chooser: fills Server and Port with the chosen entry; false when cancelled. Until
// one is put in place, a start-up without a server on the command line ends as cancelled.
using TServerChooser = std::function<bool(std::string& Server, std::string& Port)>;
TServerChooser SetServerChooser(TServerChooser Chooser);

inline constexpr int16_t crHourGlassCursor = -11;
inline constexpr int16_t crAppStartCursor = -19;
inline constexpr unsigned MB_ICONERROR_FLAG = 0x10;
// The window message that carries status-bar text to the main window.
inline constexpr unsigned UM_STATUSTEXT_MESSAGE = 0x052E;
inline constexpr const char* SecretParamPlaceholder = "<hidden>";

// The program's broker, made by EnsureBroker; nullptr before.
extern TRPCBroker* RPCBrokerV;
// Progress mark of the latest call, for crash reports.
extern std::string RPCLastCall;
// The form over which calls show the arrow with hourglass instead of the hourglass.
extern ui::TCustomForm* AppStartedCursorForm;
// How booleans are sent.
inline constexpr char BoolChar[2] = {'0', '1'};

// The box the call layer shows its messages in (InfoBox's box, topmost).
int CallLayerInfoBox(const std::string& Text, const std::string& Caption, unsigned Flags);

void EnsureBroker();
// The start-up connection: server and port from the command line (or the chooser), sign-on,
// and the program's context; then a call time limit of 300 seconds.
bool ConnectToServer(const std::string& OptionName);
void SetBrokerServer(const std::string& AName, int APort, bool WantDebug);
bool AuthorizedOption(const std::string& OptionName);

void SetParams(const std::string& RPCName, const TRPCArgs& AParam);
void SetList(const rtl::TStrings& AStringList, int ParamIndex);
void CallV(const std::string& RPCName, const TRPCArgs& AParam);
std::string sCallV(const std::string& RPCName, const TRPCArgs& AParam);
void tCallV(rtl::TStrings* ReturnData, const std::string& RPCName, const TRPCArgs& AParam);
// The prepared call in the base context.
void CallBroker();
// The prepared call in whatever context is current; logs it and handles server errors: the
// user sees the "Server Error" box and the caller's action ends silently (EAbort).
void CallBrokerInContext();

// One parameter of a call prepared whole: a literal, or a list of subscript/value pairs that go
// in their order.
struct TCallParam {
    std::string Value{};
    std::vector<std::pair<std::string, std::string>> List{};
    bool IsList = false;

    static TCallParam Literal(std::string Value) { return {std::move(Value), {}, false}; }
    static TCallParam ListOf(std::vector<std::pair<std::string, std::string>> List) {
        return {{}, std::move(List), true};
    }
};
// Sets every parameter and runs the call in one step, so nothing can use the broker's prepared
// parameters between a call's preparation and its run; in the base context, or with InContext in
// whatever context is current.
void CallWithParams(const std::string& RPCName, const std::vector<TCallParam>& Params, bool InContext = false);
bool UpdateContext(const std::string& NewContext);
bool IsBaseContext();
int16_t GetRPCCursor();

// The call log, oldest first.
int RetainedRPCCount();
int GetRPCMax();
void SetRetainedRPCMax(int Value);
void LoadRPCData(rtl::TStrings& Dest, int ID);

std::string DottedIPStr();
bool ShowRPCList();
void SetRPCFlaged(const std::string& Value);
std::string GetRPCFlaged();

// Frees the broker and the log and clears the unit's texts, as at program end.
void FinalizeCallLayer();

}  // namespace zelt
