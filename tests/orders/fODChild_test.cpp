// "Associated Complex Orders": the children of a complex order shown for the user to confirm.
#include <gtest/gtest.h>

#include "orders/fODChild.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StdCtrls.h"

namespace zelt::test {

namespace {

// Exercises the confirmation box for the children of a complex order by answering it from a modal
// handler. The handler copies what the box shows into a Shown, because the form is read while it
// is open, and then presses a button. The checks run after each call has returned.
struct Shown {
    std::string Warning;
    std::vector<std::string> Rows;
    std::vector<int> Heights;
    bool OKVisible = false;
    std::string CancelCaption;
};

}  // namespace

TEST(ComplexOrderDialog, ConfirmsAllTheChildrenOrOnlyAcknowledges) {
    rtl::TStringList children;
    children.Add("6022;1^PREDNISONE TAB 10MG Give: 40MG PO DAILY for 3 days");
    std::string longText;
    // 600 times five characters makes a text of 3000 characters, long enough when wrapped to run
    // into the row height limit of 255.
    for (int i = 0; i < 600; ++i) longText += "dose ";
    children.Add("6023;1^" + longText);
    Shown shown;
    // The handler captures this by reference, so assigning "btnCancel" later changes the button
    // pressed in the following calls.
    const char* press = "btnOK";
    ui::TModalHandlerScope handler([&](ui::TCustomForm& Form) {
        auto& dialog = dynamic_cast<TfrmODChild&>(Form);
        shown.Warning = dialog.lblWarning->Caption();
        // One Shown serves three calls, so the lists are emptied here or rows would pile up from
        // one call to the next.
        shown.Rows.clear();
        shown.Heights.clear();
        for (int i = 0; i < dialog.lstODComplex->Items()->Count(); ++i) {
            shown.Rows.push_back((*dialog.lstODComplex->Items())[i]);
            shown.Heights.push_back(dialog.lstODComplex->LBGetItemHeight(i));
        }
        shown.OKVisible = dialog.btnOK->Visible();
        shown.CancelCaption = dialog.btnCancel->Caption();
        (std::string(press) == "btnOK" ? dialog.btnOK : dialog.btnCancel)->Click();
        // The handler names no result of its own, which leaves the outcome to the button just
        // clicked.
        return ui::mrNone;
    });
    EXPECT_TRUE(ActionOnComplexOrder(&children));
    EXPECT_EQ(shown.Warning.rfind("You have requested to discontinue a medication order", 0), 0u);
    EXPECT_EQ(shown.Rows.size(), 2u);
    EXPECT_TRUE(shown.OKVisible);
    EXPECT_EQ(shown.CancelCaption, "Cancel");
    EXPECT_GE(shown.Heights[0], 13);
    EXPECT_EQ(shown.Heights[1], 255) << "a row is at most 255 high";

    press = "btnCancel";
    EXPECT_FALSE(ActionOnComplexOrder(&children, "Renew all of these orders?"));
    EXPECT_EQ(shown.Warning, "Renew all of these orders?");

    EXPECT_FALSE(ActionOnComplexOrder(&children, "", false)) << "only acknowledged";
    EXPECT_FALSE(shown.OKVisible);
    EXPECT_EQ(shown.CancelCaption, "OK");
}

}  // namespace zelt::test
