// The orders tests: the program's broker signed on to an in-process host over the demo store
// with its order checks and print settings, as the physician TALLIS,MAREN with the inpatient
// JESSUP,WILHELMINA (3 NORTH MEDICINE) chosen; message boxes and server errors recorded.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "support/host/TestHost.h"

namespace zelt::test {

using Lines = std::vector<std::string>;

inline constexpr const char* Jessup = "100013";
inline constexpr int NorthWard = 11;        // 3 NORTH MEDICINE, JESSUP's ward
inline constexpr int SouthWard = 12;        // 4 SOUTH SURGERY
inline constexpr int BlueClinic = 21;       // PRIMARY CARE BLUE

class OrdersTest : public testing::Test {
protected:
    OrdersTest();
    ~OrdersTest() override;

    void SelectPatient(const std::string& DFN);
    // The literal and list values of every call of that name, in order: one list per call, each
    // parameter as its value or, for a list, "subscript=value" joined by "|".
    std::vector<Lines> Sent(const std::string& Name) const;
    size_t CountOf(const std::string& Name) const;
    std::string Value(const std::string& Sql) const;
    static std::unique_ptr<rtl::TStringList> ListOf(const Lines& Values);
    static Lines LinesOf(const rtl::TStrings& List);

    devserver::TestHost FHost;
    Lines FBoxes;          // "caption: text" of every message box
    Lines FServerErrors;   // what the call layer showed
    ui::TModalResult FBoxAnswer = ui::mrNone;   // mrNone: the box's default button
    std::deque<ui::TModalResult> FBoxAnswers;   // the next boxes' answers in turn, before FBoxAnswer
    bool FExpectServerErrors = false;

private:
    ui::TMessageBoxHandlerScope FBoxScope;
};

}  // namespace zelt::test
