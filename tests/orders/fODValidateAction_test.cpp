// The list of orders an action may not be taken on: the texts of each action code, refused
// orders alone in a shorter dialog, both lists with the reasons beside the orders, and the
// line heights of long texts.
#include <gtest/gtest.h>

#include "EventReleaseFixture.h"
#include "controls/QBCtrlsCaption.h"
#include "orders/fODValidateAction.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/HeaderControl.h"
#include "platform/ui/StdCtrls.h"

namespace zelt::test {

namespace {

using Lines = std::vector<std::string>;

// A copy of what the dialog showed, kept because the checks run after it has closed. The heights
// go with the texts by index. LowerShown starts true, so a false can only have been read from the
// dialog.
struct Shown {
    std::string Caption, Upper, Lower;
    Lines Denied, Valid;
    bool LowerShown = true;
    int ClientHeight = 0;
    std::vector<int> DeniedHeights, ValidHeights;
};

}  // namespace

class InvalidActionList : public EventRelease {
protected:
    // Registers the handler first, then builds the two lists and opens the dialog; the handler
    // fills the result and presses OK, which lets DisplayOrdersForAction return. Refused lines are
    // given as "order^reason", valid ones as the order alone. If the dialog did not open, the
    // result would keep its empty defaults.
    Shown Display(const Lines& Invalid, const Lines& Valid, const std::string& Action) {
        Shown shown;
        Handle<TfrmInvalidActionList>([&](TfrmInvalidActionList& F) {
            shown.Caption = F.Caption();
            shown.Upper = F.Label1->Caption();
            shown.Lower = F.Label2->Caption();
            shown.LowerShown = F.pnlBottom->Visible();
            shown.ClientHeight = F.ClientHeight();
            for (int i = 0; i < F.lstActDeniedOrders->Count(); ++i) {
                shown.Denied.push_back(F.lstActDeniedOrders->Items()->Strings(i));
                shown.DeniedHeights.push_back(F.lstActDeniedOrders->LBGetItemHeight(i));
            }
            for (int i = 0; i < F.lstValidOrders->Count(); ++i) {
                shown.Valid.push_back(F.lstValidOrders->Items()->Strings(i));
                shown.ValidHeights.push_back(F.lstValidOrders->LBGetItemHeight(i));
            }
            F.btnOK->Click();
        });
        rtl::TStringList invalid, valid;
        for (const std::string& line : Invalid) invalid.Add(line);
        for (const std::string& line : Valid) valid.Add(line);
        DisplayOrdersForAction(invalid, valid, Action);
        return shown;
    }
};

// Only "EV" and "MN" have wording of their own among these cases; "DC" and the empty code both get
// the general texts.
TEST_F(InvalidActionList, EachActionCodeHasItsOwnTexts) {
    struct Case {
        std::string Action, Caption, Upper, Lower;
    };
    const Case cases[] = {
        {"EV", "Change Release Event", "You can not change the release event for the following orders.",
         "You can change the release event for the following orders."},
        {"MN", "Release Order(s) To Service", "You can not release the following orders to service.",
         "You can release the following orders to service."},
        {"DC", "Invalidated action orders", "You can't take this action on the following orders",
         "The following orders will be taken action:"},
        {"", "Invalidated action orders", "You can't take this action on the following orders",
         "The following orders will be taken action:"},
    };
    for (const Case& c : cases) {
        const Shown shown = Display({"CBC^Locked by another user."}, {"CHEM 7"}, c.Action);
        EXPECT_EQ(shown.Caption, c.Caption) << c.Action;
        EXPECT_EQ(shown.Upper, c.Upper) << c.Action;
        EXPECT_EQ(shown.Lower, c.Lower) << c.Action;
    }
    // The count runs over the whole loop: four cases, one beep for each dialog.
    EXPECT_EQ(FBeeps, 4) << "a beep before each";
}

TEST_F(InvalidActionList, RefusedOrdersAloneGetOneListInAShorterDialog) {
    const Shown both = Display({"CBC^Locked by another user.", "CHEM 7^Need to be signed first."}, {"TSH"}, "MN");
    const Shown alone = Display({"CBC^Locked by another user.", "CHEM 7^Need to be signed first."}, {}, "MN");
    EXPECT_TRUE(both.LowerShown);
    // The caret between order and reason becomes a blank in the list's text, so "CBC^Locked by
    // another user." is read back as "CBC Locked by another user."
    EXPECT_EQ(both.Denied, (Lines{"CBC Locked by another user.", "CHEM 7 Need to be signed first."}));
    EXPECT_EQ(both.Valid, Lines{"TSH"});
    EXPECT_FALSE(alone.LowerShown);
    EXPECT_TRUE(alone.Valid.empty());
    EXPECT_EQ(alone.Denied, both.Denied);
    // Hiding the lower panel also takes height off the window, so no empty space is left where the
    // valid orders would be.
    EXPECT_LT(alone.ClientHeight, both.ClientHeight);
}

TEST_F(InvalidActionList, LongTextsWrapButALineNeverPassesTheLimit) {
    std::string longText;
    // The piece is 68 characters long, so twelve of them make 816, enough to wrap; twenty of those
    // make 16320, far more than a row of the greatest height can hold.
    for (int i = 0; i < 12; ++i) longText += "METFORMIN 500MG TAB TAKE ONE TABLET BY MOUTH TWICE A DAY WITH MEALS ";
    std::string huge;
    for (int i = 0; i < 20; ++i) huge += longText;
    // The rows in turn: both parts short, a long order, a long reason, and an order beyond the
    // limit. The second and third carry the same long text in different columns, so their heights
    // differ only by the column's width.
    const Shown shown = Display({"CBC^Locked.", longText + "^Locked.", "CBC^" + longText, huge + "^Locked."},
                                {"TSH", longText, huge}, "EV");
    ASSERT_EQ(shown.DeniedHeights.size(), 4u);
    EXPECT_GE(shown.DeniedHeights[0], 13);
    EXPECT_GT(shown.DeniedHeights[1], shown.DeniedHeights[0]) << "the order text wraps";
    EXPECT_GT(shown.DeniedHeights[2], shown.DeniedHeights[1]) << "the reason wraps in its narrower column";
    // A row's height stops at 255 however long the text is; the same limit holds for the list of
    // valid orders below.
    EXPECT_EQ(shown.DeniedHeights[3], 255);
    ASSERT_EQ(shown.ValidHeights.size(), 3u);
    EXPECT_GT(shown.ValidHeights[1], shown.ValidHeights[0]);
    EXPECT_EQ(shown.ValidHeights[2], 255);
}

TEST_F(InvalidActionList, ResizingTheOrderColumnMeasuresTheLinesAgainAndKeepsTheScrollPosition) {
    std::string text;
    for (int i = 0; i < 6; ++i) text += "POTASSIUM CHLORIDE 20MEQ TAB TAKE ONE TABLET BY MOUTH DAILY ";
    // Starting values no successful run would leave: 0 and 0 fail the "less than" check and -1
    // fails the last one if the handler does not run.
    int before = 0, after = 0, top = -1;
    Handle<TfrmInvalidActionList>([&](TfrmInvalidActionList& F) {
        before = F.lstActDeniedOrders->LBGetItemHeight(0);
        // Scrolls away from the top before the refill; a refill that did not restore the position
        // would leave the list showing another first row.
        F.lstActDeniedOrders->SetTopIndex(3);
        F.hdrAction->Sections()->Items(0)->SetWidth(600);
        // Called directly after the width is set, so the rows are measured against the new width
        // before the height is read again.
        F.RefillDenied();
        after = F.lstActDeniedOrders->LBGetItemHeight(0);
        top = F.lstActDeniedOrders->TopIndex();
        F.btnOK->Click();
    });
    rtl::TStringList invalid, valid;
    // Twelve tall rows, each with 360 characters of order text, give the list enough to scroll for
    // row 3 to stand at the top.
    for (int i = 0; i < 12; ++i) invalid.Add(text + "^Locked.");
    DisplayOrdersForAction(invalid, valid, "EV");
    EXPECT_LT(after, before) << "a wider column takes fewer lines";
    EXPECT_EQ(top, 3);
}

}  // namespace zelt::test
