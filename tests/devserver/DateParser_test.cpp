// "QBWU DT" as the date controls call it: every form with and without the "TSX" flags, read by
// the host's parser and answered through the dispatch against a fixed clock.
#include <gtest/gtest.h>

#include <chrono>

#include "DemoDispatch.h"
#include "devserver/store/WQDates.h"

namespace devserver {
namespace {

using namespace devserver::test;

// Wednesday 15 May 2024, 14:05:09
const LocalTime Now{2024, 5, 15, 14, 5, 9, true};

struct FlagCase {
    const char* text;
    const char* flags;
    const char* want;  // WQ text, or "" when no date
};

TEST(DateParser, FlagsDecideTimeSecondsAndExactness) {
    const FlagCase cases[] = {
        // the forms the date box sends with "TSX"
        {"T", "TSX", "3240515"},
        {"t-30", "TSX", "3240415"},
        {"T+7@08:00", "TSX", "3240522.08"},
        {"NOW", "TSX", "3240515.140509"},
        {"now", "TSX", "3240515.140509"},
        {"T@23:59:59", "TSX", "3240515.235959"},
        {"May 3,2024@14:05", "TSX", "3240503.1405"},
        {"05/12/2024", "TSX", "3240512"},
        {"3240512.103", "TSX", "3240512.103"},
        {"T-2@14:05", "TSX", "3240513.1405"},
        // X: the date must be exact
        {"MAR 2024", "TSX", ""},
        {"2024", "TSX", ""},
        {"3/2024", "TSX", ""},
        // without X the missing parts are 00
        {"MAR 2024", "TS", "3240300"},
        {"march,2024", "T", "3240300"},
        {"3/2024", "TS", "3240300"},
        {"2024", "TS", "3240000"},
        {"MAR 2024@10:00", "TS", ""},
        {"13/2024", "TS", ""},
        {"1699", "TS", ""},
        // without T a typed time is refused and NOW gives the date alone
        {"T@10:00", "SX", ""},
        {"NOW", "X", "3240515"},
        {"T+1", "X", "3240516"},
        // without S typed seconds are refused and NOW's are dropped
        {"T@10:00:30", "TX", ""},
        {"T@10:00", "TX", "3240515.1"},
        {"NOW", "TX", "3240515.1405"},
        // no flags: every form with its time, imprecise ones too
        {"NOW", "", "3240515.140509"},
        {"T@10:00:30", "", "3240515.10003"},
        {"2024", "", "3240000"},
        // not dates at all
        {"", "TSX", ""},
        {"junk", "TSX", ""},
        {"T+", "TSX", ""},
        {"T@25:00", "TSX", ""},
        {"02/30/2024", "TSX", ""},
        {"JUNK 2024", "TS", ""},
    };
    for (const auto& c : cases) {
        std::optional<LocalTime> time = ReadDateTextWithFlags(c.text, c.flags, Now);
        EXPECT_EQ(time ? WQText(*time) : std::string(), c.want)
            << '"' << c.text << "\" with " << c.flags;
    }
}

TEST(DateParser, TheHostAnswersEveryFormThroughQBWUDT) {
    auto fixed = [] {
        return std::chrono::system_clock::time_point(std::chrono::seconds(1715781909));
    };
    DemoDispatch host({.Clock = fixed});
    const LocalTime now = ToLocalTime(fixed());
    const LocalTime today{now.Year, now.Month, now.Day};
    struct {
        std::vector<Param> params;
        std::string want;
    } cases[] = {
        {{L("NOW")}, WQText(now)},
        {{L("NOW"), L("TSX")}, WQText(now)},
        {{L("T"), L("TSX")}, WQText(today)},
        {{L("T-30"), L("TSX")}, WQText(AddDays(today, -30))},
        {{L("T+7@08:00"), L("TSX")}, WQText(AddDays(today, 7)) + ".08"},
        {{L("MAR 2024"), L("TSX")}, "-1"},
        {{L("MAR 2024"), L("TS")}, "3240300"},
        {{L("not a date"), L("TSX")}, "-1"},
        {{L(""), L("TSX")}, "-1"},
    };
    for (const auto& c : cases) {
        Result reply = host.Call(Tallis, "QBWU DT", c.params);
        EXPECT_FALSE(reply.IsError) << c.params[0].Value;
        EXPECT_EQ(reply.Body, c.want) << c.params[0].Value;
    }
}

}  // namespace
}  // namespace devserver
