// The extensions the chart asks the host for, against the demo hospital with two set up.
#include <gtest/gtest.h>

#include "DemoDispatch.h"

namespace devserver {
namespace {

using namespace test;

// The rows are picked so that each hook meets a different case: kind P and group 5 of kind O lead
// to active extensions, while group 9 leads to extension 3, whose active flag is 0. A "0" for
// group 9 therefore comes from the flag and not from a lacking hook.
class Extensions : public ::testing::Test {
protected:
    Extensions() {
        host.store.Execute(
            "INSERT INTO com_object (ien, name, guid, param1, active) VALUES "
            "(1, 'BEDSIDE SYNC', '{6A1C3B7E-1F2D-4C5B-9E8A-0B1C2D3E4F50}', 'WARD', 1), "
            "(2, 'LAB LABELS', '{7B2D4C8F-2A3E-4D6C-8F9B-1C2D3E4F5061}', '', 1), "
            "(3, 'RETIRED TOOL', '{8C3E5D90-3B4F-4E7D-9A0C-2D3E4F506172}', '', 0)");
        host.store.Execute(
            "INSERT INTO com_event_hook (kind, display_group, com_object_ien) VALUES "
            "('P', 0, 1), ('O', 5, 2), ('O', 9, 3)");
    }
    DemoDispatch host;
};

// Plain TEST skips the fixture's inserts, so this host has no extensions; googletest also forbids
// mixing TEST and TEST_F in one suite, hence the separate suite name.
TEST(ExtensionsNoneSetUp, EveryEventAnswersNone) {
    DemoDispatch host;
    EXPECT_EQ(host.Call(Tallis, "QBWCOM PTOBJ").Body, "0");
    EXPECT_EQ(host.Call(Tallis, "QBWCOM ORDEROBJ", {L("5")}).Body, "0");
    EXPECT_EQ(host.Call(Tallis, "QBWCOM DETAILS", {L("1")}).Body, "0");
    EXPECT_TRUE(host.Call(Tallis, "QBWCOM GETOBJS").Lines.empty());
}

TEST_F(Extensions, EachEventNamesItsActiveExtension) {
    struct Case { const char* rpc; const char* param; const char* want; };
    // ORDEROBJ is asked by display group but DETAILS by the extension's ien, so group 5 and ien 2
    // give the same line. An empty param1 still keeps its place, which leaves the line ending in
    // ^^.
    const Case cases[] = {
        {"QBWCOM PTOBJ", nullptr, "1^BEDSIDE SYNC^{6A1C3B7E-1F2D-4C5B-9E8A-0B1C2D3E4F50}^^WARD"},
        {"QBWCOM ORDEROBJ", "5", "2^LAB LABELS^{7B2D4C8F-2A3E-4D6C-8F9B-1C2D3E4F5061}^^"},
        {"QBWCOM ORDEROBJ", "9", "0"},  // its extension is retired
        {"QBWCOM ORDEROBJ", "4", "0"},  // nothing set up for that group
        {"QBWCOM DETAILS", "2", "2^LAB LABELS^{7B2D4C8F-2A3E-4D6C-8F9B-1C2D3E4F5061}^^"},
        {"QBWCOM DETAILS", "3", "0"},
        {"QBWCOM DETAILS", "77", "0"},
    };
    for (const Case& c : cases) {
        std::vector<Param> params;
        // A null param sends no parameter at all, which differs from sending an empty one.
        if (c.param) params.push_back(L(c.param));
        Result result = host.Call(Tallis, c.rpc, params);
        EXPECT_FALSE(result.IsError) << c.rpc << " " << (c.param ? c.param : "");
        EXPECT_EQ(result.Body, c.want) << c.rpc << " " << (c.param ? c.param : "");
    }
    EXPECT_EQ(host.Call(Tallis, "QBWCOM GETOBJS").Lines,
              (std::vector<std::string>{"1^BEDSIDE SYNC^{6A1C3B7E-1F2D-4C5B-9E8A-0B1C2D3E4F50}^^WARD",
                                        "2^LAB LABELS^{7B2D4C8F-2A3E-4D6C-8F9B-1C2D3E4F5061}^^"}));
}

// A malformed or absent number is an error, whereas a well-formed unknown one such as 77 answers
// "0".
TEST_F(Extensions, BadNumbersAndOtherContextsAreRefused) {
    EXPECT_TRUE(host.Call(Tallis, "QBWCOM ORDEROBJ", {L("five")}).IsError);
    EXPECT_TRUE(host.Call(Tallis, "QBWCOM ORDEROBJ").IsError);
    EXPECT_TRUE(host.Call(Tallis, "QBWCOM DETAILS", {L("-1")}).IsError);
    EXPECT_TRUE(host.Call(Tallis, "QBWCOM PTOBJ", {}, "WZ GUI CONTEXT").IsError);
}

}  // namespace
}  // namespace devserver
