// The sign-on windows in force, and the broker's messages shown through them.
#include "broker/SignonWindows.h"

#include <iostream>

#include "broker/Trpcb.h"

namespace zelt {

namespace {

TSignonWindows& Windows() {
    static TSignonWindows windows;
    return windows;
}

}  // namespace

TSignonWindows SetSignonWindows(TSignonWindows NewWindows) {
    TSignonWindows previous = std::move(Windows());
    Windows() = std::move(NewWindows);
    return previous;
}

const TSignonWindows& SignonWindows() { return Windows(); }

void RPCBShowErrMsg(const std::string& Text, const std::string& Caption) {
    if (Windows().ErrorWindow) {
        Windows().ErrorWindow(Caption, Text);
        return;
    }
    std::cerr << Caption << ": " << Text << std::endl;
}

void ShowBrokerMessage(const std::string& Text, bool Warning) {
    if (Windows().Message) {
        Windows().Message(Text, Warning);
        return;
    }
    std::cerr << Text << std::endl;
}

bool ShowApplicationAndFocusOK() {
    if (Windows().ShowApplicationAndFocusOK) return Windows().ShowApplicationAndFocusOK();
    return true;
}

}  // namespace zelt
