// The parameter model: growing on read, list maps in insertion order, copies and error texts.
#include "broker/Trpcb.h"

#include <gtest/gtest.h>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Strings.h"

namespace zelt {
namespace {

std::unique_ptr<TParams> NewParams() {
    return rtl::CreateUnique<TParams>(nullptr);
}

TEST(TParams, ReadingPastTheEndGrowsWithUndefinedRecords) {
    auto params = NewParams();
    EXPECT_EQ(params->Count(), 0);
    TParamRecord& third = (*params)[2];
    EXPECT_EQ(params->Count(), 3);
    EXPECT_EQ(third.PType(), TParamType::undefined);
    EXPECT_EQ(third.Value(), "");
    EXPECT_EQ(third.Mult().Name(), "Mult");
    EXPECT_EQ(params->Peek(0), nullptr);  // slots before it stay empty until read
    EXPECT_EQ((*params)[0].PType(), TParamType::undefined);
    EXPECT_NE(params->Peek(0), nullptr);
    EXPECT_EQ(&(*params)[2], &third);  // the same record on a second read
    EXPECT_THROW((*params)[-1], rtl::EListError);
}

TEST(TParams, WritingARecordFillsOnlyAnEmptySlot) {
    auto params = NewParams();
    auto first = rtl::CreateUnique<TParamRecord>(nullptr);
    first->SetValue("one");
    TParamRecord* given = first.release();  // the parameter list owns it from here
    params->SetParamArr(1, given);
    EXPECT_EQ(params->Count(), 2);
    EXPECT_EQ(&(*params)[1], given);
    EXPECT_EQ(given->Owner(), params.get());

    auto second = rtl::CreateUnique<TParamRecord>(nullptr);
    second->SetValue("two");
    params->SetParamArr(1, second.get());  // slot taken: the record stays with its holder
    EXPECT_EQ((*params)[1].Value(), "one");
    EXPECT_EQ(second->Owner(), nullptr);
}

TEST(TParams, ClearFreesEveryRecord) {
    auto params = NewParams();
    (*params)[0].SetValue("a");
    (*params)[3].Mult().SetValue("x", "y");
    int owned = params->ComponentCount();
    EXPECT_EQ(owned, 2);
    params->Clear();
    EXPECT_EQ(params->Count(), 0);
    EXPECT_EQ(params->ComponentCount(), 0);
}

TEST(TParams, AssignCopiesTypeValueAndListIndexByIndex) {
    auto source = NewParams();
    (*source)[0].SetPType(TParamType::literal);
    (*source)[0].SetValue("L");
    (*source)[2].SetPType(TParamType::list);
    (*source)[2].Mult().SetValue("b", "2");
    (*source)[2].Mult().SetValue("a", "1");

    auto copy = NewParams();
    (*copy)[5].SetValue("old");
    copy->Assign(source.get());
    ASSERT_EQ(copy->Count(), 3);
    EXPECT_EQ((*copy)[0].PType(), TParamType::literal);
    EXPECT_EQ((*copy)[0].Value(), "L");
    EXPECT_EQ((*copy)[1].PType(), TParamType::undefined);
    EXPECT_EQ((*copy)[2].Mult().Subscript(0), "b");
    EXPECT_EQ((*copy)[2].Mult().Value("a"), "1");
    EXPECT_EQ(source->Peek(1), nullptr);  // copying does not fill the source's empty slots

    (*source)[2].Mult().SetValue("a", "changed");
    EXPECT_EQ((*copy)[2].Mult().Value("a"), "1");  // a copy, not a share
}

TEST(TMult, KeepsInsertionOrderAndReplacesKnownSubscripts) {
    auto params = NewParams();
    TMult& mult = (*params)[0].Mult();
    EXPECT_EQ(mult.First(), "");
    EXPECT_EQ(mult.Last(), "");
    mult.SetValue("2", "b");
    mult.SetValue("10", "c");
    mult.SetValue("1", "a");
    mult.SetValue("10", "C");
    EXPECT_EQ(mult.Count(), 3);
    EXPECT_EQ(mult.First(), "2");
    EXPECT_EQ(mult.Last(), "1");
    EXPECT_EQ(mult.Value("10"), "C");
    EXPECT_EQ(mult.Position("1"), 2);
    EXPECT_EQ(mult.Position("3"), -1);
    EXPECT_EQ(mult.Subscript(1), "10");
    EXPECT_EQ(mult.Subscript(3), "");
    EXPECT_EQ(mult.Subscript(-1), "");
}

TEST(TMult, SubscriptsDifferingOnlyInCaseAreKeptApart) {
    auto params = NewParams();
    TMult& mult = (*params)[0].Mult();
    mult.SetValue("a", "lower");
    mult.SetValue("A", "upper");
    EXPECT_EQ(mult.Count(), 2);
    EXPECT_EQ(mult.Value("a"), "lower");
    EXPECT_EQ(mult.Value("A"), "upper");
}

TEST(TMult, OrderWalksForwardAndBack) {
    auto params = NewParams();
    TMult& mult = (*params)[0].Mult();
    for (const char* subscript : {"x", "y", "z"}) mult.SetValue(subscript, "v");
    struct Case {
        const char* start;
        int direction;
        const char* want;
    };
    const Case cases[] = {
        {"", 1, "x"}, {"", -1, "z"},  {"", 0, "z"},  {"x", 1, "y"}, {"y", 1, "z"},
        {"z", 1, ""}, {"z", -1, "y"}, {"x", -1, ""}, {"q", 1, ""},  {"y", 0, "y"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mult.Order(c.start, c.direction), c.want) << c.start << " " << c.direction;
}

TEST(TMult, SortedKeepsSubscriptsInOrder) {
    auto params = NewParams();
    TMult& mult = (*params)[0].Mult();
    mult.SetValue("b", "2");
    mult.SetValue("c", "3");
    mult.SetSorted(true);
    mult.SetValue("a", "1");
    EXPECT_EQ(mult.First(), "a");
    EXPECT_EQ(mult.Subscript(1), "b");
    EXPECT_EQ(mult.Last(), "c");
    EXPECT_EQ(mult.Value("c"), "3");
}

TEST(TMult, AssignFromLinesCountsSubscriptsFromZero) {
    auto params = NewParams();
    TMult& mult = (*params)[0].Mult();
    mult.SetValue("old", "gone");
    rtl::TStringList lines;
    lines.Add("first");
    lines.Add("second");
    mult.Assign(&lines);
    EXPECT_EQ(mult.Count(), 2);
    EXPECT_EQ(mult.Value("0"), "first");
    EXPECT_EQ(mult.Value("1"), "second");
    EXPECT_EQ(mult.Position("old"), -1);
    mult.ClearAll();
    EXPECT_EQ(mult.Count(), 0);
}

TEST(TMult, MissingSubscriptNamesTheMap) {
    struct Case {
        const char* why;
        const char* brokerName;
        bool owned;
        const char* want;
    };
    const Case cases[] = {
        {"in a broker's parameter", "RPCBroker1", true,
         "RPCBroker1.Param[1].Mult[7]\r\nis undefined"},
        {"broker without a name", "", true, "TRPCBroker_instance.Param[1].Mult[7]\r\nis undefined"},
        {"parameters without a broker", "", false, "Mult[7]\r\nis undefined"},
    };
    for (const Case& c : cases) {
        auto broker = rtl::CreateUnique<rtl::TComponent>(nullptr);
        broker->SetName(c.brokerName);
        auto free = NewParams();
        TParams* params = c.owned ? rtl::Create<TParams>(broker.get()) : free.get();
        TMult& mult = (*params)[1].Mult();
        try {
            mult.Value("7");
            ADD_FAILURE() << c.why << ": no error";
        } catch (const rtl::Exception& error) {
            EXPECT_EQ(error.Message(), c.want) << c.why;
        }
    }
    auto alone = rtl::CreateUnique<TMult>(nullptr);
    try {
        alone->Value("x");
        ADD_FAILURE() << "a map of its own: no error";
    } catch (const rtl::Exception& error) {
        EXPECT_EQ(error.Message(), "TMult_instance[x]\r\nis undefined");
    }
}

}  // namespace
}  // namespace zelt
