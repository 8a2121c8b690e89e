// The accept dialog through the modal handler: its numbered text with extra text fetched from the
// host, and what Accept, Cancel and the monograph button do.
#include <gtest/gtest.h>

#include "OrdersFixture.h"
#include "orders/fOCAccept.h"
#include "orders/fOCMonograph.h"
#include "orders/rOrders.h"
#include "platform/ui/AccessibleNames.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/StdCtrls.h"

namespace zelt::test {

namespace {

// Run shows the dialog for the given check lines and copies its caption, text, button state and
// size before Act answers it, as the form is not at hand once the call returns. The result is what
// AcceptOrderWithChecks gave back: true when the order goes on, false when it is refused.
class AcceptDialog : public OrdersTest {
protected:
    // Shows the dialog for the checks; Act answers it.
    bool Run(const Lines& Checks, const std::function<void(TfrmOCAccept&)>& Act) {
        auto list = ListOf(Checks);
        ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
            // The cast is to a reference, so a form of another type throws and does not get
            // cancelled quietly.
            auto& form = dynamic_cast<TfrmOCAccept&>(Form);
            FCaption = form.Caption();
            FText = LinesOf(*form.memChecks->Lines());
            FMonographEnabled = form.cmdMonograph->Enabled();
            FSize = {form.Width(), form.Height()};
            Act(form);
            // Act presses a button of the form, and that press decides the outcome.
            return ui::mrNone;
        });
        return AcceptOrderWithChecks(list.get());
    }
    std::string FCaption;
    Lines FText;
    bool FMonographEnabled = false;
    std::pair<int, int> FSize;
};

}  // namespace

TEST_F(AcceptDialog, ChecksAreNumberedAndExtraTextIsIndentedSixBlanks) {
    // The text is the fourth caret piece. In the second check it starts with "||", and what
    // follows is an id, "&" and a heading: the heading is shown on the numbered line, and id and
    // heading go to the host, which answers with the three indented lines. Those do not count as
    // checks, so the numbering stays "of 3". A blank line closes each check.
    ASSERT_TRUE(Run({"301^4^2^Duplicate order: CBC W/ DIFF [PENDING]", "301^4^2^||LR301&Recent CBC results on file:",
                     "301^9^1^Patient is on a fluid restriction"},
                    [](TfrmOCAccept& form) { form.cmdAccept->Click(); }));
    EXPECT_EQ(FCaption, "Order Checking");
    EXPECT_EQ(FText, (Lines{"(1 of 3)  Duplicate order: CBC W/ DIFF [PENDING]", "",
                            "(2 of 3)  Recent CBC results on file:", "      WBC 7.2 K/uL drawn yesterday 06:10",
                            "      HGB 11.9 g/dL (L) drawn yesterday 06:10", "      PLT 214 K/uL drawn yesterday 06:10",
                            "", "(3 of 3)  Patient is on a fluid restriction", ""}));
    EXPECT_EQ(Sent("QBCHECK GETXTRA"), (std::vector<Lines>{{"LR301", "Recent CBC results on file:"}}));
    EXPECT_GE(FSize.first, 600);
    EXPECT_GE(FSize.second, 200);
}

TEST_F(AcceptDialog, NoChecksAcceptAtOnceWithoutADialog) {
    rtl::TStringList none;
    EXPECT_TRUE(AcceptOrderWithChecks(&none));
    // An empty list is accepted before the host is even asked about monographs.
    EXPECT_EQ(CountOf("QBCHECK ISMONO"), 0u);
}

TEST_F(AcceptDialog, CancelRefusesTheOrderAndDropsTheMonographs) {
    auto items = ListOf({"304"});
    rtl::TStringList checks;
    // The check comes from the host and is not written by hand, because asking for it is also what
    // makes the host keep the monographs this test needs.
    OrderChecksOnAccept(&checks, "PSI", "", items.get(), "", "0");
    ASSERT_EQ(checks.Count(), 1);
    EXPECT_FALSE(Run(LinesOf(checks), [](TfrmOCAccept& form) { form.cmdCancel->Click(); }));
    EXPECT_TRUE(FMonographEnabled) << "the interaction has a monograph";
    EXPECT_EQ(CountOf("QBCHECK DELMONO"), 1u);
    // Cancel has told the host to drop the monographs, and asking again confirms that none are
    // left.
    EXPECT_FALSE(IsMonograph());
    // without monographs the button is off, and Accept keeps them
    EXPECT_TRUE(Run({"302^1^2^Duplicate order"}, [](TfrmOCAccept& form) { form.cmdAccept->Click(); }));
    EXPECT_FALSE(FMonographEnabled);
    // Still the one call made by Cancel above: Accept added none.
    EXPECT_EQ(CountOf("QBCHECK DELMONO"), 1u);
}

TEST_F(AcceptDialog, TheMonographButtonShowsTheKeptMonographs) {
    auto items = ListOf({"304"});
    rtl::TStringList checks;
    OrderChecksOnAccept(&checks, "PSI", "", items.get(), "", "0");
    std::string shown;
    std::string caption;
    Run(LinesOf(checks), [&](TfrmOCAccept& form) {
        // A second handler is set up while the accept dialog is still open, so the viewer is
        // answered here and not by Run's handler, whose cast would throw. It ends with Act.
        ui::TModalHandlerScope viewer([&](ui::TCustomForm& Form) {
            auto& monographs = dynamic_cast<TfrmOCMonograph&>(Form);
            caption = monographs.Caption();
            // Copied out because the viewer is closed before the checks at the end.
            shown = monographs.cboMonograph->Text() + "|" + monographs.memMonograph->Lines()->Strings(0);
            EXPECT_EQ(ui::ReportedAccessibleName(monographs.cboMonograph), "WARFARIN / ASPIRIN");
            monographs.cmdOK->Click();
            return ui::mrNone;
        });
        form.cmdMonograph->Click();
        // The viewer has closed by now and the accept dialog is still waiting, so it needs its own
        // answer.
        form.cmdAccept->Click();
    });
    EXPECT_EQ(caption, "Monographs for Order Checks");
    EXPECT_EQ(shown, "WARFARIN / ASPIRIN|MONOGRAPH TITLE: Anticoagulants / Salicylates");
}

}  // namespace zelt::test
