// A long list paging the host's list of all patients over loopback, from the start to the end
// and back, through the call layer as the patient selection pages it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "broker/QBNet.h"
#include "controls/QBCtrls.h"
#include "platform/ui/Forms.h"
#include "support/HostSignOn.h"
#include "support/host/TestHost.h"

using namespace zelt;
using zelt::test::SignOnToHost;

namespace {

class LongListHostTest : public testing::Test {
protected:
    LongListHostTest() {
        FHost.DataStore().LoadFixture("demo");
        FHost.DataStore().LoadFixture("allpatients");
        SetCallLayerScreen({.InfoBox = [this](const std::string& text, const std::string& caption, unsigned) {
            FBoxes.push_back(caption + ": " + text);
            return 1;
        }});
        SignOnToHost(FHost, "tallis12;maren.1201", "610");

        FForm->SetBounds(0, 0, 400, 400);
        FList = rtl::Create<TQBListBox>(FForm.get());
        FList->SetBounds(10, 10, 300, 12 * FList->ItemHeight());
        FList->SetParent(FForm.get());
        FList->SetPieces("2");
        FList->SetLongList(true);
        FList->OnNeedData = [this](rtl::TObject*, const std::string& StartFrom, int Direction, int) {
            std::string start = StartFrom;
            // forwards from the last row: its DFN breaks ties between patients of one name
            if (Direction > 0 && FList->Count() > FList->ShortCount())
                start = QBCtrls::Piece(FList->Items()->Strings(FList->Count() - 1), '^', 1) + "^" + StartFrom;
            CallV("QBWPT LIST ALL", {start, Direction});
            ++FRequests;
            FList->ForDataUse(RPCBrokerV->Results());
        };
    }
    ~LongListHostTest() override {
        for (const std::string& box : FBoxes) ADD_FAILURE() << "call layer showed " << box;
        FinalizeCallLayer();
        SetCallLayerScreen({});
    }

    // Every row the host pages, as DFN^NAME, in the host's order (names without case, then DFN).
    std::vector<std::string> HostOrder() {
        std::vector<std::string> rows;
        for (const auto& row : FHost.DataStore().Query(
                 "SELECT dfn || '^' || name FROM (SELECT dfn, name FROM patient UNION ALL"
                 " SELECT dfn, name FROM patient_alias) ORDER BY upper(name), dfn",
                 {}))
            rows.push_back(row[0].value_or(""));
        return rows;
    }
    std::string Row(int Index) const {
        const std::string item = FList->Items()->Strings(Index);
        return QBCtrls::Piece(item, '^', 1) + "^" + QBCtrls::Piece(item, '^', 2);
    }

    devserver::TestHost FHost;
    std::unique_ptr<ui::TForm> FForm = rtl::CreateUnique<ui::TForm>(nullptr);
    TQBListBox* FList = nullptr;
    std::vector<std::string> FBoxes;
    int FRequests = 0;
};

}  // namespace

TEST_F(LongListHostTest, PagesEveryPatientInOrderAndBack) {
    const std::vector<std::string> all = HostOrder();
    ASSERT_GT(all.size(), 5000u) << "the fixture is large enough to page";
    FList->InitLongList("");
    ASSERT_GT(FList->Count(), 0);

    // down to the end: every row of the host passes the top of the list once, in order
    std::vector<std::string> seen;
    int guard = 0;
    while (guard++ < 5000) {
        int top = FList->TopIndex();
        for (int i = top; i <= top + FList->LargeChange() && i < FList->Count(); ++i) {
            // pages overlap by a row: a row already seen comes again only at the end of the list
            std::string row = Row(i);
            auto recent = seen.end() - std::min<long>(static_cast<long>(seen.size()), 64);
            if (std::find(recent, seen.end(), row) == seen.end()) seen.push_back(row);
        }
        int before = FList->TopIndex();
        std::string beforeText = FList->DisplayText(before);
        int pos = 50;
        FList->ScrollTo(FList, ui::scPageDown, pos);
        if (FList->DisplayText(FList->TopIndex()) == beforeText) break;  // the end of the list
        ASSERT_LE(FList->Count(), 1100) << "the window stays bounded";
    }
    EXPECT_EQ(seen, all);
    EXPECT_GT(FRequests, static_cast<int>(all.size() / 44)) << "one page per request";

    // and up to the start again, the window always one unbroken stretch of the host's list
    guard = 0;
    while (FList->TopIndex() > 0 && guard++ < 5000) {
        int pos = 50;
        FList->ScrollTo(FList, ui::scPageUp, pos);
        auto first = std::find(all.begin(), all.end(), Row(0));
        ASSERT_NE(first, all.end());
        for (int i = 1; i < FList->Count(); ++i) ASSERT_EQ(Row(i), *(first + i)) << "row " << i;
    }
    EXPECT_EQ(Row(0), all.front());
}

TEST_F(LongListHostTest, TypedNamesAndTheThumbReachTheHostsRows) {
    const std::vector<std::string> all = HostOrder();
    FList->InitLongList("");
    int hit = FList->SelectString("winTR");
    ASSERT_GE(hit, 0);
    EXPECT_EQ(FList->DisplayText(hit).substr(0, 5), "WINTR");
    auto first = std::find_if(all.begin(), all.end(), [](const std::string& r) {
        return QBCtrls::Piece(r, '^', 2).substr(0, 5) == "WINTR";
    });
    EXPECT_EQ(Row(hit), *first) << "the first patient of that name";
    int pos = 100;
    FList->ScrollTo(FList, ui::scPosition, pos);
    EXPECT_EQ(Row(FList->Count() - 1), all.back());
    pos = 0;
    FList->ScrollTo(FList, ui::scPosition, pos);
    EXPECT_EQ(Row(0), all.front());
}
