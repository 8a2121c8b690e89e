// The medications page in the main window against the demo store: the lists placed by the
// patient's status, the rows and their heights, the pending actions that order events leave,
// details and history in their report boxes, the columns, and the selection rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "MedsPageFixture.h"
#include "controls/QBCtrlsCaption.h"
#include "foundation/QBFn.h"
#include "orders/rOrders.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "reports/fRptBox.h"
#include "session/uCore.h"

namespace zelt::test {
namespace {

// List tags as the page numbers them. They also serve as expected positions in the case tables
// below.
constexpr int Out = 1, In = 2, NonQZ = 3;

// The title and lines of every report box shown meanwhile.
class ReportBoxes {
public:
    struct Box {
        std::string Title;
        std::string Text;
    };
    // Declared before FScope, so it is there before the handler can run and is destroyed after the
    // handler is gone.
    std::vector<Box> Shown;

private:
    ui::TModalHandlerScope FScope{[this](ui::TCustomForm& Form) {
        // Title and text are copied while the form is open, so the tests can read them after it
        // has closed. Other forms are cancelled without being recorded.
        if (auto* box = dynamic_cast<TfrmReportBox*>(&Form)) Shown.push_back({Form.Caption(), box->memReport->Text()});
        return ui::mrCancel;
    }};
};

// The caller owns the order and passes NotifyOrder a plain pointer to it. Fields not set here,
// such as EditOf and ActionOn, are filled in by the test when the event needs them.
std::unique_ptr<TOrder> OrderOf(const std::string& ID, const std::string& Group, const std::string& Text = "") {
    auto order = std::make_unique<TOrder>();
    order->ID = ID;
    order->DGroup = DGroupIEN(Group);
    order->Text = Text;
    return order;
}

TEST_F(MedsPage, TheListsSitByThePatientsStatus) {
    // Inside this struct Out, In and NonQZ are expected row counts, while UpperTag takes one of
    // the list tags with the same names. For the first patient that gives the outpatient list on
    // top, with 6, 1 and 2 rows.
    const struct {
        const char* DFN;
        int UpperTag;
        int Out, In, NonQZ;
    } cases[] = {{GallowayTerrence, Out, 6, 1, 2}, {AshfordMira, In, 1, 8, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.DFN);
        ShowMeds(c.DFN);
        EXPECT_EQ(Page().ListOfTag(c.UpperTag)->Parent(), Page().pnlTop);
        EXPECT_EQ(Page().HeaderOfTag(c.UpperTag)->Parent(), Page().pnlTop);
        // The list that is not on top moves to the lower panel, so the two exchange places between
        // an outpatient and an inpatient.
        EXPECT_EQ(Page().ListOfTag(c.UpperTag == Out ? In : Out)->Parent(), Page().pnlMedIn);
        EXPECT_EQ(Page().lstMedsNonQZ->Parent(), Page().pnlNonQZ);
        EXPECT_EQ(Page().lstMedsOut->Items()->Count(), c.Out);
        EXPECT_EQ(Page().lstMedsIn->Items()->Count(), c.In);
        EXPECT_EQ(Page().lstMedsNonQZ->Items()->Count(), c.NonQZ);
        // the rows' pharmacy lines go index for index with the records
        for (int tag : {Out, In, NonQZ})
            for (int i = 0; i < Page().ListOfTag(tag)->Items()->Count(); ++i)
                EXPECT_EQ(Page().PharmacyOrdersOfTag(tag)[i],
                          Page().RecordOf(tag, i)->PharmID + "^" + Page().RecordOf(tag, i)->OrderID);
        EXPECT_EQ(Page().SortView, 1);
        EXPECT_TRUE(Page().mnuViewSort1->Checked());
        // rfind with position 0 yields 0 only if the caption starts with this text; whatever
        // follows it is left unchecked.
        EXPECT_EQ(Page().txtView->Caption().rfind("Sort by Status/Exp. Date (Clinic Orders first on Inpt) Active", 0), 0u)
            << Page().txtView->Caption();
        // Starts the window anew, so the second patient's layout is not what was left over from
        // the first.
        Restart();
    }
}

TEST_F(MedsPage, WithoutSavedSplitSizesThePageSharesItsHeightAndSavesThem) {
    ShowMeds(GallowayTerrence);
    const auto saved = Sent("QBWCH SAVESIZ");
    std::vector<std::string> split;
    // The first parameter is the name the sizes are saved under and the second holds four numbers
    // parted by commas. If there were several saves, the last would be kept.
    for (const auto& params : saved)
        if (!params.empty() && params[0] == "frmMedsSplit") split = params;
    ASSERT_EQ(split.size(), 2u);
    const int lower = std::stoi(Piece(split[1], ',', 1));
    const int inpatient = std::stoi(Piece(split[1], ',', 2));
    EXPECT_GT(lower, 0);
    // Integer division: a lower area of 301 gives an inpatient part of 150.
    EXPECT_EQ(inpatient, lower / 2);
    EXPECT_EQ(Piece(split[1], ',', 3) + "," + Piece(split[1], ',', 4), "0,0");
    // saved once, the sizes are the user's: the next start asks nothing to be saved
    Restart();
    ShowMeds(GallowayTerrence);
    size_t splits = 0;
    for (const auto& params : Sent("QBWCH SAVESIZ"))
        if (!params.empty() && params[0] == "frmMedsSplit") ++splits;
    // The call record covers both starts, so one save in all means the second start added none.
    EXPECT_EQ(splits, 1u);
}

TEST_F(MedsPage, APageResizedBelowItsLowerAreaSharesItInThirds) {
    ShowMeds(GallowayTerrence);
    // Far taller than the window, so the next resize finds the lower area larger than the space
    // there is and has to share it out again.
    Page().pnlBottom->SetHeight(5000);
    FFrame->SetBounds(0, 0, 1100, 650);
    ASSERT_TRUE(ui::test::WaitFor([&] { return Page().pnlBottom->Height() < 5000; }));
    const int parent = Page().Parent()->ClientHeight();
    // The same sum as the page's: 20 pixels are set aside and the rest is split in three. With a
    // parent height of 500, v is 160 and the lower area becomes 320.
    const int v = static_cast<int>(std::nearbyint((parent - 20) / 3.0));
    EXPECT_EQ(Page().pnlBottom->Height(), 2 * v);
    EXPECT_LE(Page().Height(), parent);
}

TEST_F(MedsPage, TheHeadersColumnWidthsAreKeptForTheUser) {
    ShowMeds(GallowayTerrence);
    // Items counts from 0 and Piece from 1, so section 1 here is the second number in the saved
    // line.
    Page().hdrMedsOut->Sections()->Items(1)->SetWidth(333);
    Page().hdrMedsIn->Sections()->Items(1)->SetWidth(222);
    Restart();  // closing the window saves the user's sizes
    std::map<std::string, std::string> saved;  // header: its widths
    // The sizes go out as list entries, not as plain values, so Sent would not show them. A line
    // reads "C^header^widths"; entries that begin otherwise are passed over, and a later line for
    // the same header replaces an earlier one.
    for (const devserver::CallRecord& record : FHost.Calls())
        if (record.Name == "QBWCH SAVEALL")
            for (const devserver::Param& param : record.Params)
                for (const auto& [subscript, line] : param.List)
                    if (Piece(line, '^', 1) == "C") saved[Piece(line, '^', 2)] = Piece(line, '^', 3);
    EXPECT_EQ(Piece(saved["frmMeds.hdrMedsOut"], ',', 2), "333");
    EXPECT_EQ(Piece(saved["frmMeds.hdrMedsIn"], ',', 2), "222");
    // The NonQZ header was not touched, so only the presence of a fourth width is checked, not its
    // value.
    EXPECT_EQ(Piece(saved["frmMeds.hdrMedsNonQZ"], ',', 4).empty(), false) << "all four columns";
    // the next start puts them back
    ShowMeds(GallowayTerrence);
    EXPECT_EQ(Page().hdrMedsOut->Sections()->Items(1)->Width(), 333);
    EXPECT_EQ(Page().hdrMedsIn->Sections()->Items(1)->Width(), 222);
}

TEST_F(MedsPage, ASortItemReloadsInItsViewAndNamesIt) {
    ShowMeds(GallowayTerrence);
    const size_t before = CountOf("QBWXZ ACTIVE");
    Page().mnuViewSort3->Click();
    // Exactly one more load: picking a sort asks the host again instead of reordering the rows
    // already held.
    EXPECT_EQ(CountOf("QBWXZ ACTIVE"), before + 1);
    EXPECT_EQ(Page().SortView, 3);
    EXPECT_TRUE(Page().mnuViewSort3->Checked());
    EXPECT_FALSE(Page().mnuViewSort1->Checked());
    EXPECT_EQ(Page().txtView->Caption().rfind("Sort by Drug (alphabetically), status active, status recent expired ", 0),
              0u);
    std::vector<std::string> drugs;
    for (int i = 0; i < Page().lstMedsOut->Items()->Count(); ++i) drugs.push_back(Page().RecordOf(Out, i)->Instruct);
    // The comparison is by character code and allows equal neighbours, so two orders for the same
    // drug do not fail it.
    EXPECT_TRUE(std::is_sorted(drugs.begin(), drugs.end()));
}

TEST_F(MedsPage, RowsShowTheirColumnsAndStayWithinTheirHeights) {
    ShowMeds(GallowayTerrence);
    const int warfarin = RowOfOrder(Out, "8501");
    ASSERT_GE(warfarin, 0);
    const std::vector<TMedColumn> columns = Columns(Out, warfarin);
    // Six columns, in the order of the six titles passed to MedPlainText below: action,
    // medication, expiry, status, last fill and refills left.
    ASSERT_EQ(columns.size(), 6u);
    EXPECT_EQ(columns[0].Text, "");
    EXPECT_EQ(columns[1].Text, "WARFARIN 5MG TAB ");
    EXPECT_EQ(columns[1].Detail, "TAKE ONE TABLET BY MOUTH EVERY EVENING");
    EXPECT_EQ(columns[3].Text, "Active");
    EXPECT_EQ(columns[5].Text, "3");
    // The list item's own text must be what MedPlainText makes of the columns, so the item and the
    // drawn row cannot drift apart.
    EXPECT_EQ((*Page().lstMedsOut->Items())[warfarin], MedPlainText(columns, {"Action", "Outpatient Medications",
                                                                               "Expires", "Status", "Last Filled",
                                                                               "Refills Remaining"}));
    // the clinic injection shows where it is given
    ASSERT_EQ(Page().lstMedsIn->Items()->Count(), 1);
    EXPECT_EQ(Columns(In, 0)[4].Text, "Primary Care Blue");

    // a very long new order is measured at the ceiling; a short one wraps to more than a line
    std::string words;
    // 600 words of five characters make 3000, far more than a row of the greatest height can hold.
    for (int i = 0; i < 600; ++i) words += "WORD ";
    auto order = OrderOf("9100;1", "O RX", words);
    Page().NotifyOrder(ORDER_NEW, order.get());
    for (int tag : {Out, In, NonQZ})
        for (int i = 0; i < Page().ListOfTag(tag)->Items()->Count(); ++i) {
            const int height = Measured(tag, i);
            EXPECT_GE(height, 13) << tag << " " << i;
            EXPECT_LE(height, 255) << tag << " " << i;
        }
    // The new order was put on top, so row 0 is the long one. Its height stops at 255 however much
    // text is left.
    EXPECT_EQ(Measured(Out, 0), 255);
    EXPECT_GT(Measured(Out, 0), Measured(Out, RowOfOrder(Out, "8501")));
}

TEST_F(MedsPage, AnInpatientsRowsShowEachKindOfInpatientOrder) {
    ShowMeds(AshfordMira);
    // Column counts from 0: 1 is the medication, 3 the status and 4, in the inpatient list, the
    // place where it is given.
    const struct {
        const char* Number;
        int Column;
        const char* Text;
    } cases[] = {
        {"8513", 3, "Active/Susp"},                             // suspended by the pharmacy
        {"8511", 1, "CEFAZOLIN 1 GM "},                         // an infusion, its solution below
        {"8512", 4, "Primary Care Blue"},                       // given at the clinic
        {"6005", 3, "Active"},
    };
    for (const auto& c : cases) {
        const int row = RowOfOrder(In, c.Number);
        ASSERT_GE(row, 0) << c.Number;
        EXPECT_EQ(Columns(In, row)[static_cast<size_t>(c.Column)].Text, c.Text) << c.Number;
    }
    EXPECT_EQ(Columns(In, RowOfOrder(In, "8511"))[1].Detail, "in SODIUM CHLORIDE 0.9% 100 ML 200 ml/hr");
    // The plain text carries the column's title before its value, so the status can be found by
    // name there.
    EXPECT_NE((*Page().lstMedsIn->Items())[RowOfOrder(In, "8513")].find("Status: Active/Susp"), std::string::npos);
}

TEST_F(MedsPage, EveryOrderEventChangesThePendingActions) {
    ShowMeds(GallowayTerrence);
    // A missing row gives "(no row)" and not an empty word, so a lost row cannot pass for one
    // without a pending action.
    auto pendingWord = [this](const std::string& Number) {
        const int row = RowOfOrder(Out, Number);
        return row < 0 ? std::string("(no row)") : Columns(Out, row)[0].Text;
    };
    // a new order goes on top as "New", before any reload
    const size_t loads = CountOf("QBWXZ ACTIVE");
    auto added = OrderOf("9001;1", "O RX", "ASPIRIN 81MG TAB\r\nTAKE ONE DAILY");
    Page().NotifyOrder(ORDER_NEW, added.get());
    EXPECT_EQ(CountOf("QBWXZ ACTIVE"), loads);
    EXPECT_EQ(RowOfOrder(Out, "9001"), 0);
    // The part before '^' is the pharmacy's ID, which an order not yet known to the pharmacy does
    // not have.
    EXPECT_EQ(Page().uPharmacyOrdersOut[0], "^9001;1");
    EXPECT_EQ(pendingWord("9001"), "New");
    EXPECT_EQ(Columns(Out, 0)[1].Text, "ASPIRIN 81MG TAB");
    EXPECT_TRUE(Page().RecordOf(Out, 0)->Inpatient == false);

    // a change of a change stays one line, with the second change's ID and text
    auto change1 = OrderOf("9002;1", "O RX", "WARFARIN 7.5MG TAB\r\nTAKE ONE");
    change1->EditOf = "8501;1";
    Page().NotifyOrder(ORDER_EDIT, change1.get());
    auto change2 = OrderOf("9003;1", "O RX", "WARFARIN 10MG TAB\r\nTAKE ONE");
    // The second change edits 9002;1, which has no row of its own. The page has to follow it back
    // to 8501, the order that the first change was made on.
    change2->EditOf = "9002;1";
    Page().NotifyOrder(ORDER_EDIT, change2.get());
    int lines = 0;
    // Entries are counted by name because reading a value by name would not reveal a second line
    // for the same order.
    for (int i = 0; i < Page().uPendingChanges.Count(); ++i)
        if (Page().uPendingChanges.Names(i) == "8501") ++lines;
    EXPECT_EQ(lines, 1);
    // The entry holds a code, the new order's ID and its text, parted by '^'. The code XX is what
    // the row shows as "Change".
    EXPECT_EQ(Page().uPendingChanges.Values("8501"), "XX^9003;1^WARFARIN 10MG TAB\r\nTAKE ONE^");
    EXPECT_EQ(pendingWord("8501"), "Change");
    EXPECT_EQ(Columns(Out, RowOfOrder(Out, "8501"))[1].Text, "WARFARIN 10MG TAB");

    // an action shows its code's word; a cancel takes it away again
    const struct {
        const char* ActionOn;
        const char* Number;
        const char* Word;
    } actions[] = {
        {"8506;1=HD", "8506", "Hold"}, {"8506;1=CA", "8506", ""},  {"6101;1=RN", "6101", "Renew"},
        {"8505;1=RF", "8505", "Refill"}, {"8502;1=ZZ", "8502", "ZZ"},
    };
    for (const auto& a : actions) {
        auto acted = OrderOf(std::string(a.Number) + ";2", "O RX");
        acted->ActionOn = a.ActionOn;
        Page().NotifyOrder(ORDER_ACT, acted.get());
        EXPECT_EQ(pendingWord(a.Number), a.Word) << a.ActionOn;
    }
    // a deleted order's row shows "Deleted"
    auto deleted = OrderOf("9001;1", "O RX");
    deleted->ActionOn = "9001;1=DL";
    Page().NotifyOrder(ORDER_ACT, deleted.get());
    // The ID becomes "0", so the row can no longer be found by number 9001; it is therefore
    // addressed as row 0, where it was put on top.
    EXPECT_EQ(Page().RecordOf(Out, 0)->OrderID, "0");
    EXPECT_EQ(Page().uPharmacyOrdersOut[0], "^0");
    EXPECT_EQ(Columns(Out, 0)[0].Text, "Deleted");

    // an order of no medication group changes nothing
    const std::string before = Page().uPendingChanges.Text();
    // CH is the group of a laboratory order, which belongs to none of the three lists.
    auto lab = OrderOf("9010;1", "CH");
    Page().NotifyOrder(ORDER_NEW, lab.get());
    EXPECT_EQ(Page().uPendingChanges.Text(), before);

    // signing empties the pending actions and reloads; a reload alone keeps them
    Page().RefreshMedLists();
    EXPECT_EQ(pendingWord("8501"), "Change");
    auto signedOrder = OrderOf("", "O RX");
    Page().NotifyOrder(ORDER_SIGN, signedOrder.get());
    EXPECT_EQ(Page().uPendingChanges.Count(), 0);
    // One load from RefreshMedLists and one from signing; none of the new, changed or acted-on
    // orders before them caused a load.
    EXPECT_EQ(CountOf("QBWXZ ACTIVE"), loads + 2);
    EXPECT_EQ(pendingWord("8501"), "");
    // The host does not list 9001; its row existed only through the event and is gone after the
    // reload.
    EXPECT_EQ(RowOfOrder(Out, "9001"), -1);
}

TEST_F(MedsPage, NewOrdersGoToTheirGroupsList) {
    ShowMeds(GallowayTerrence);
    const struct {
        const char* Group;
        int Tag;
    } cases[] = {{"UD RX", In}, {"IV RX", In}, {"C RX", In}, {"YQ RX", NonQZ}, {"O RX", Out}};
    int number = 9200;
    for (const auto& c : cases) {
        // The number goes up before it is used, so the first order is 9201;1 and each case gets an
        // ID of its own.
        const std::string id = std::to_string(++number) + ";1";
        auto order = OrderOf(id, c.Group, "TEXT");
        Page().NotifyOrder(ORDER_NEW, order.get());
        // Row 0 again for each group, although the three inpatient groups share a list: the latest
        // order goes above the earlier ones.
        EXPECT_EQ(RowOfOrder(c.Tag, std::to_string(number)), 0) << c.Group;
        EXPECT_EQ(Page().RecordOf(c.Tag, 0)->Inpatient, c.Tag == In) << c.Group;
    }
}

TEST_F(MedsPage, DetailsAndHistoryShowTheirReportBoxes) {
    ShowMeds(GallowayTerrence);
    ReportBoxes boxes;
    // nothing selected
    Page().mnuViewDetailClick();
    Page().mnuViewHistoryClick();
    ASSERT_EQ(FBoxes.size(), 2u);
    for (const auto& box : FBoxes) {
        EXPECT_EQ(box.Caption, "No Orders Selected");
        EXPECT_EQ(box.Text, "No orders are highlighted.  Highlight the orders\r\nyou wish to take action on.");
    }
    EXPECT_TRUE(boxes.Shown.empty());

    const struct {
        int Tag;
        const char* Number;
        const char* Details;
        const char* History;
    } cases[] = {
        {Out, "8501", "Outpatient Medication Details", "Outpatient Medication Administration History"},
        {NonQZ, "8503", "Non QZ Medication Details", "Non QZ Medication Documentation History"},
        {In, "8504", "Inpatient Medication Details", "Inpatient Medication Administration History"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Number);
        // Emptied for each case, so that entry 0 is this row's details and entry 1 its history.
        boxes.Shown.clear();
        const int row = RowOfOrder(c.Tag, c.Number);
        ASSERT_GE(row, 0);
        Click(c.Tag, row);
        Page().mnuViewDetailClick();
        ASSERT_EQ(boxes.Shown.size(), 1u);
        EXPECT_EQ(boxes.Shown[0].Title, c.Details);
        EXPECT_NE(boxes.Shown[0].Text.find(std::string(74, '=')), std::string::npos) << boxes.Shown[0].Text;
        // the details keep the selection for the next action
        EXPECT_TRUE(Page().ListOfTag(c.Tag)->Selected(row));
        // Stays set after the details so that the history item still finds the row selected; the
        // history then clears both the flag and the selection.
        EXPECT_TRUE(Page().FIterating);
        Page().mnuViewHistoryClick();
        ASSERT_EQ(boxes.Shown.size(), 2u);
        EXPECT_EQ(boxes.Shown[1].Title, c.History);
        EXPECT_EQ(Page().ListOfTag(c.Tag)->SelCount(), 0);
        EXPECT_FALSE(Page().FIterating);
    }
    // One request for each of the three rows: the first call, with nothing selected, did not reach
    // the host, and the history does not use this request.
    EXPECT_EQ(CountOf("QBWXZ DETAIL"), 3u);
}

TEST_F(MedsPage, AClickInOneListClearsTheOthersAndLeavingAListClearsIt) {
    ShowMeds(GallowayTerrence);
    Click(Out, 0);
    // Click empties only its own list, so the outpatient selection can have been cleared only by
    // the list's click handler.
    Click(NonQZ, 1);
    EXPECT_EQ(Page().lstMedsOut->SelCount(), 0);
    EXPECT_EQ(Page().lstMedsNonQZ->SelCount(), 1);
    Click(In, 0);
    EXPECT_EQ(Page().lstMedsNonQZ->SelCount(), 0);
    // while an action walks the selection it is kept; otherwise the list leaving the focus clears it
    Page().FIterating = true;
    // The handler is called directly, so the outcome does not depend on where the focus really is.
    Page().lstMedsIn->OnExit(Page().lstMedsIn);
    EXPECT_EQ(Page().lstMedsIn->SelCount(), 1);
    Page().FIterating = false;
    Page().lstMedsIn->OnExit(Page().lstMedsIn);
    EXPECT_EQ(Page().lstMedsIn->SelCount(), 0);
}

TEST_F(MedsPage, AdjustFieldSizeSharesTheTopAreaInSixteenths) {
    ShowMeds(GallowayTerrence);
    Page().mnuOptimizeFieldsClick();
    // With a panel 1093 wide, (1093 - 5) / 16 is 68 and u is 67, so the outpatient columns are 67,
    // 536, 134, 134, 134 and 67. The division drops the remainder, which keeps the sum of 16 units
    // within the panel.
    const int u = (Page().pnlTop->Width() - 5) / 16 - 1;
    ASSERT_GT(u, 0);
    auto widths = [](TMedsHeader* Header) {
        std::vector<int> result;
        for (int i = 0; i < Header->Sections()->Count(); ++i) result.push_back(Header->Sections()->Items(i)->Width());
        return result;
    };
    EXPECT_EQ(widths(Page().hdrMedsOut), (std::vector<int>{u, 8 * u, 2 * u, 2 * u, 2 * u, u}));
    EXPECT_EQ(widths(Page().hdrMedsIn), (std::vector<int>{u, 8 * u, 2 * u, 2 * u, 2 * u}));
    // The same unit serves all three headers, so equal columns line up; the inpatient list takes
    // 15 of the sixteenths and this one 13.
    EXPECT_EQ(widths(Page().hdrMedsNonQZ), (std::vector<int>{u, 8 * u, 2 * u, 2 * u}));
}

TEST_F(MedsPage, AColumnDragMayNotPushTheColumnsPastTheList) {
    ShowMeds(GallowayTerrence);
    Page().mnuOptimizeFieldsClick();
    TMedsHeader* header = Page().hdrMedsOut;
    // A drag is played by calling the header's own handlers: the press lets the page note the
    // widths, the test then sets a width, and the release judges it. A release without a press
    // would have no widths of this drag to go back to.
    auto press = [header] { header->OnMouseDown(header, ui::mbLeft, {}, 0, 0); };
    auto release = [header] { header->OnMouseUp(header, ui::mbLeft, {}, 0, 0); };
    const int refills = header->Sections()->Items(5)->Width();
    // too wide: the widths before the drag come back
    press();
    // One column as wide as the whole list is too much in itself, as the other five still need
    // their space.
    header->Sections()->Items(5)->SetWidth(Page().lstMedsOut->Width());
    release();
    EXPECT_EQ(header->Sections()->Items(5)->Width(), refills);
    // narrower is fine, but the medication column never goes below 100
    press();
    header->Sections()->Items(1)->SetWidth(40);
    release();
    // The 40 is raised to 100 rather than undone, unlike the drag that was too wide.
    EXPECT_EQ(header->Sections()->Items(1)->Width(), 100);
}

TEST_F(MedsPage, APictureOfTheTabForAnInpatient) {
    ShowMeds(EvershedCormac);
    Page().mnuOptimizeFieldsClick();
    auto order = OrderOf("9300;1", "IV RX", "DOPAMINE 400 MG\r\nin DEXTROSE 5% 250 ML 5 ml/hr");
    Page().NotifyOrder(ORDER_NEW, order.get());
    // The new order took row 0, so this selects a row from the host and the picture shows both a
    // pending and a selected row.
    Click(In, 1);
    const std::string file = (std::filesystem::current_path() / "meds-tab.png").string();
    // A picture left by an earlier run would otherwise satisfy the size check; removing a file
    // that is not there is no error.
    std::filesystem::remove(file);
    ASSERT_TRUE(ui::test::SaveScreenshot(&Page(), file));
    // Only shows that something of substance was written; what the picture looks like is left to
    // the eye.
    EXPECT_GT(std::filesystem::file_size(file), 1000u);
}

}  // namespace
}  // namespace zelt::test
