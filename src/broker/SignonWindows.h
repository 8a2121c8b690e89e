// The windows the broker's sign-on shows, as its logic reaches them: the real windows, unless
// a window has been put in place here (tests drive the sign-on logic that way).
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace zelt {

class TRPCBroker;
class TVCEdit;

// What "YKS SIGNON SETUP" told the sign-on window to show in its status line.
struct TSignonSetup {
    std::string Server, Volume, UCI, Port;
    bool WindowNeeded = true;  // false: the host signed the user on without codes
};

struct TSignonWindows {
    // The sign-on window (modal) for a broker; true when it closed with its success mark.
    std::function<bool(TRPCBroker& Broker, const TSignonSetup& Setup)> SignOn{};
    // The division window over the items "(station) name", sorted, with one preselected
    // (-1: none); Chosen gets the item the user took. False when nothing was taken.
    std::function<bool(const std::vector<std::string>& Items, int Selected, std::string& Chosen)>
        SelectDivision{};
    // The verify-code change window of a TVCEdit; true when the code was changed.
    std::function<bool(TVCEdit& Editor)> ChangeVerifyCode{};
    // The sign-on message window with the host's message lines.
    std::function<void(const std::vector<std::string>& Lines)> SignonMessage{};
    // The error window (caption "Error Encountered" unless another is given).
    std::function<void(const std::string& Caption, const std::string& Text)> ErrorWindow{};
    // A message box with an OK button; Warning picks the warning icon.
    std::function<void(const std::string& Text, bool Warning)> Message{};
    // Restores a minimised program and shows its main window before a modal sign-on window.
    std::function<bool()> ShowApplicationAndFocusOK{};
};

// Puts windows in place of the real ones (an empty member keeps the real window); answers the
// set in force before the call.
TSignonWindows SetSignonWindows(TSignonWindows Windows);

// Each shows the window put in place, or the real one.
bool ShowSignonWindowFor(TRPCBroker& Broker, const TSignonSetup& Setup);
bool ChooseDivisionItem(const std::vector<std::string>& Items, int Selected, std::string& Chosen);
bool ShowVerifyCodeChange(TVCEdit& Editor);
void ShowSignonMessageLines(const std::vector<std::string>& Lines);
void RPCBShowErrMsg(const std::string& Text, const std::string& Caption = "Error Encountered");
void ShowBrokerMessage(const std::string& Text, bool Warning = false);

}  // namespace zelt
