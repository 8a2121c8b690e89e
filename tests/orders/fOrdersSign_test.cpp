// Signing the orders chosen on the orders tab, releasing them without a signature and marking
// them signed on chart, through the modal handler against the in-process host: the send lines,
// the refusals, the error boxes, printing and the locks given back on every way out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "OrdersHostFixture.h"
#include "broker/QBNet.h"
#include "controls/QBCtrlsCaption.h"
#include "orderdialogs/fClinicWardMeds.h"
#include "orders/fCSRemaining.h"
#include "orders/fCoPayDesc.h"
#include "orders/fOrdersOnChart.h"
#include "orders/fOrdersRelease.h"
#include "orders/fOrdersSign.h"
#include "orders/fPrintLocation.h"
#include "platform/ui/Grids.h"
#include "orders/fSignItem.h"
#include "orders/rOrderActions.h"
#include "orders/rOrders.h"
#include "orders/uOrderSendReply.h"
#include "orders/uSignItems.h"
#include "platform/ui/CheckLst.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/StdCtrls.h"
#include "reports/fRptBox.h"
#include "session/rCore.h"
#include "session/uCore.h"
#include "support/ui/UiTestSupport.h"

namespace zelt::test {
namespace {

// The offscreen and the X display runs go at once: each names its screenshot for its display.
std::string OnDisplay() {
    // An unset or empty variable gives no suffix; a value of "offscreen" gives "-offscreen", and
    // the picture becomes sign-orders-offscreen.png.
    const char* platform = std::getenv("ZELT_UI_TEST_PLATFORM");
    return platform && *platform ? std::string("-") + platform : std::string();
}

// A test puts orders into FOrders with Order, says through Handle what is to happen in the dialog,
// and runs one of the Execute functions on the selection. These show the dialog modally, so the
// act runs inside that call. Afterwards the test compares the return value, the send lines, the
// boxes, the host's rows and the orders unlocked.
class SignOrders : public OrdersHostTest {
protected:
    // Both registries of signature items are shared by the whole process. They are emptied before
    // and after a test, so that no entry refers to orders or forms of another one.
    SignOrders() : OrdersHostTest(WithoutActionOrders) {
        SigItems().Clear();
        SigItemsCS().Clear();
    }
    ~SignOrders() override {
        SigItems().Clear();
        SigItemsCS().Clear();
    }

    // Builds the page's side of an order; the host's row is not touched, so a test that needs
    // other values there updates the store itself. FOrders owns the order, and the pointer stays
    // good while more are added, until the entry is erased or the list cleared. A signature of 2
    // still has to be signed, while 3 needs none.
    TOrder* Order(const std::string& ID, const std::string& Text, const std::string& Group = "LABORATORY",
                  int Signature = 2) {
        auto order = std::make_unique<TOrder>();
        order->ID = ID;
        order->Text = Text;
        order->DGroupName = Group;
        order->Signature = Signature;
        FOrders.push_back(std::move(order));
        return FOrders.back().get();
    }

    // Each showing of a dialog takes the next act; the smart-card PIN, print and other windows
    // are cancelled and named.
    template <typename TForm>
    void Handle(std::function<void(TForm&)> Act) {
        // The old scope has to end before the new one begins. Plain assignment would construct the
        // new scope first and destroy the old one after it, out of nesting order.
        FScope.reset();
        FScope = std::make_unique<ui::TModalHandlerScope>([this, Act](ui::TCustomForm& Form) -> ui::TModalResult {
            if (auto* form = dynamic_cast<TForm*>(&Form)) {
                ++FSignShown;
                Act(*form);
                // An act that leaves the dialog without a result, for instance after a refusal or
                // an assertion that returned early, is closed with Cancel. Without this the dialog
                // would end with no result.
                if (form->ModalResult() == ui::mrNone) form->cmdCancel->Click();
                return form->ModalResult();
            }
            // The signature prompt that some actions raise is answered by FPrompt, which a test
            // may replace before the action runs.
            if (auto* prompt = dynamic_cast<TfrmSignItem*>(&Form)) {
                ++FPrompts;
                FPrompt(*prompt);
                return prompt->ModalResult();
            }
            if (dynamic_cast<TfrmCSRemaining*>(&Form)) {
                ++FRemaining;
                return ui::mrOk;
            }
            // Windows with no handling of their own are noted by name, so a test can check both
            // that one appeared and that none did. FOtherAct decides their result if it is set.
            FOtherForms.push_back(Form.Name());
            return FOtherAct ? FOtherAct(Form) : ui::mrCancel;
        });
    }
    // The calls since the last mark, as the fixture's own lists them.
    std::vector<Lines> Sent(const std::string& Name) const { return Since(Name); }
    size_t CountOf(const std::string& Name) const { return Sent(Name).size(); }

    // The send lines of the one QBWDX SEND.
    Lines SendLines() {
        // Expects a single send since the last mark. Any other number is recorded with
        // ADD_FAILURE, because a fatal assertion cannot be used in a function that returns a
        // value, and the empty result then fails the caller's comparison too.
        std::vector<Lines> calls = Sent("QBWDX SEND");
        if (calls.size() != 1) {
            ADD_FAILURE() << calls.size() << " sends";
            return {};
        }
        Lines lines;
        // The fifth argument carries the send lines as entries joined by "|", each with a key
        // before "=". So "1=5001;1^1^1^E|2=5463;1^1^1^E" gives "5001;1^1^1^E" and "5463;1^1^1^E".
        const std::string list = calls[0][4];
        size_t start = 0;
        // An empty list gives no lines; otherwise the loop ends at the entry with no "|" after it.
        while (!list.empty()) {
            const size_t end = list.find('|', start);
            const std::string entry = list.substr(start, end == std::string::npos ? std::string::npos : end - start);
            // Cuts through the first "=". An entry without one is kept whole, since npos + 1 is 0.
            lines.push_back(entry.substr(entry.find('=') + 1));
            if (end == std::string::npos) break;
            start = end + 1;
        }
        return lines;
    }
    // Keeps the save errors and leaves out other notices, so a test can expect no errors while
    // other boxes did appear.
    Lines Errors() const {
        Lines errors;
        for (const std::string& box : FBoxes)
            if (box.rfind("Error Saving Order: ", 0) == 0) errors.push_back(box);
        return errors;
    }
    // The code, and "not related" for every service-connection question.
    static void Type(TfrmSignOrders& Form, const std::string& Code) {
        // The click on the service-connection column answers that question for the whole list in
        // one go. Both registries are tried, since either may have no such column or a disabled
        // one.
        Form.txtESCode->SetText(Code);
        for (TSigItems* registry : {&SigItems(), &SigItemsCS()})
            if (ui::TButton* sc = registry->ColumnButton(siServiceConnected); sc && sc->Enabled()) sc->Click();
    }

    // The default enters the code the host accepts and presses OK.
    // ReleaseStopsAtTheFirstRefusalAndACancelledPromptSendsNothing replaces it with Cancel.
    std::function<void(TfrmSignItem&)> FPrompt = [](TfrmSignItem& Prompt) {
        Prompt.txtESCode->SetText("signmt1");
        Prompt.cmdOKClick();
    };
    // FSignShown counts the showings of the form given to Handle, FPrompts the signature prompts,
    // and FRemaining the window of remaining controlled substances.
    int FSignShown = 0, FPrompts = 0, FRemaining = 0;
    Lines FOtherForms;
    std::function<ui::TModalResult(ui::TCustomForm&)> FOtherAct;
};

// ---- Sign Orders

struct SignCase {
    // Orders runs before the dialog and fills FOrders; Act runs inside it. Expected holds whole
    // send lines: order, signature status, a 1 in these cases, and the nature of the order, so
    // "5001;1^1^1^E" is order 5001;1 with status 1 and nature E.
    const char* Name;
    std::function<void()> Orders;
    std::function<void(TfrmSignOrders&)> Act;
    Lines Expected;
};

TEST_F(SignOrders, SendLinesByKindOfOrder) {
    const std::vector<SignCase> cases = {
        {"an ordinary order, checked, signed with the code",
         [this] { Order("5001;1", "CBC"); },
         [](TfrmSignOrders& F) {
             EXPECT_EQ(F.clstOrders->State(0), ui::cbChecked);
             EXPECT_TRUE(F.txtESCode->Visible());
             EXPECT_FALSE(F.pnlCSOrderList->Visible());
             Type(F, "signmt1");
             F.cmdOKClick();
         },
         {"5001;1^1^1^E"}},
        {"an outside medication is grayed and signed all the same",
         [this] { Order("5464;1", "Non-QZ ASPIRIN 81MG TAB", "Non-QZ Meds"); },
         [](TfrmSignOrders& F) {
             // Grayed is neither checked nor unchecked, yet the order is still sent with the same
             // pieces as a checked one.
             EXPECT_EQ(F.clstOrders->State(0), ui::cbGrayed);
             Type(F, "signmt1");
             F.cmdOKClick();
         },
         {"5464;1^1^1^E"}},
        {"nothing needs a signature: no code is asked",
         [this] { Order("5462;1", "Weigh", "NURSING", 3); },
         [](TfrmSignOrders& F) {
             // The order has signature 3, so the field for the code is hidden and the empty code
             // typed below does not stop the signing.
             EXPECT_FALSE(F.txtESCode->Visible());
             Type(F, "");
             F.cmdOKClick();
         },
         {"5462;1^1^1^E"}},
        {"a controlled substance pending discontinuation goes with the others, without the card",
         [this] {
             // The pending discontinuation is set twice, in the host's row and on the page's
             // order, since the host and the dialog each go by their own copy.
             FHost.DataStore().Execute("UPDATE order_entry SET discontinue = 1 WHERE ien = 5451");
             TOrder* o = Order("5451;1", "LORAZEPAM TAB 1MG", "OUTPATIENT MEDICATIONS");
             o->IsControlledSubstance = true;
             o->IsOrderPendDC = true;
         },
         [](TfrmSignOrders& F) {
             EXPECT_EQ(F.clstCSOrders->Count(), 0);
             // Inside the act a failed ASSERT returns from the lambda alone; Handle then cancels
             // the dialog and the checks after it fail.
             ASSERT_EQ(F.clstOrders->Count(), 1);
             Type(F, "signmt1");
             F.cmdOKClick();
         },
         {"5451;1^1^1^E"}},
    };
    for (const SignCase& c : cases) {
        SCOPED_TRACE(c.Name);
        FOrders.clear();
        // Marks the start of this case, so that SendLines and Unlocked see just its own calls and
        // not those of the cases before.
        Mark();
        c.Orders();
        Handle<TfrmSignOrders>(c.Act);
        EXPECT_TRUE(ExecuteSignOrders(Selected()));
        EXPECT_EQ(SendLines(), c.Expected);
        EXPECT_EQ(Errors(), Lines{});
        // The order's lock is given back once, also after a successful signing.
        EXPECT_EQ(Unlocked(), Lines{FOrders[0]->ID});
    }
}

TEST_F(SignOrders, OnlyControlledSubstancesStartUncheckedWithoutACodeAndAFailedCardSendsNothing) {
    // The only order is a controlled substance, so the list of ordinary orders is hidden and the
    // code field appears only once something is checked.
    TOrder* o = Order("5003;1", "OXYCODONE TAB 5MG", "INPATIENT MEDICATIONS");
    o->IsControlledSubstance = true;
    Handle<TfrmSignOrders>([](TfrmSignOrders& F) {
        ASSERT_EQ(F.clstCSOrders->Count(), 1);
        EXPECT_EQ(F.clstCSOrders->State(0), ui::cbUnchecked);
        EXPECT_FALSE(F.pnlOrderList->Visible());
        EXPECT_FALSE(F.txtESCode->Visible());
        F.clstCSOrders->SetItemIndex(0);
        F.clstCSOrders->SetState(0, ui::cbChecked);
        // The state is set from code, so the form's check handling is called explicitly to bring
        // up the card notice and the code field.
        F.ClickCheck(F.clstCSOrders);
        EXPECT_TRUE(F.lblSmartCardNeeded->Visible());
        // checked, it needs the code
        EXPECT_TRUE(F.txtESCode->Visible());
        Type(F, "signmt1");
        F.cmdOKClick();
    });
    // True although nothing was sent: the dialog ended with OK, and the failed card is told in a
    // box.
    EXPECT_TRUE(ExecuteSignOrders(Selected()));
    // no card reader here: the order is told to stay unreleased and is not sent at all
    bool told = false;
    // The sentence is looked for in whichever box holds it, since the card step may raise other
    // boxes as well.
    for (const std::string& box : FBoxes) told = told || box.find("The Controlled Substance order(s) will remain unreleased.") != std::string::npos;
    EXPECT_TRUE(told) << ::testing::PrintToString(FBoxes);
    EXPECT_EQ(CountOf("QBWDX SEND"), 0u);
    EXPECT_EQ(Value("SELECT status FROM order_entry WHERE ien = 5003"), "UNSIGNED");
    EXPECT_EQ(Unlocked(), Lines{"5003;1"});
}

TEST_F(SignOrders, AListAloneReachesToFourPixelsOffItsPanelAlsoAfterAResize) {
    // the right and bottom margins of the list to its panel
    const auto margins = [](ui::TControl* List, ui::TWinControl* Panel) {
        // The space left between the list's right and bottom edges and the panel's client area, as
        // "right,bottom".
        return std::to_string(Panel->ClientWidth() - List->Left() - List->Width()) + "," +
               std::to_string(Panel->ClientHeight() - List->Top() - List->Height());
    };
    for (const bool controlled : {false, true}) {
        SCOPED_TRACE(controlled ? "controlled substances only" : "ordinary orders only");
        FOrders.clear();
        TOrder* o = controlled ? Order("5003;1", "OXYCODONE TAB 5MG", "INPATIENT MEDICATIONS") : Order("5001;1", "CBC");
        o->IsControlledSubstance = controlled;
        std::string before, after;
        Handle<TfrmSignOrders>([&](TfrmSignOrders& F) {
            ui::TControl* list = controlled ? F.clstCSOrders : F.clstOrders;
            ui::TWinControl* panel = controlled ? F.pnlCSOrderList : F.pnlOrderList;
            before = margins(list, panel);
            // If the list kept its size while its panel grew by 120 and 90, the margins would go
            // from "4,4" to "124,94".
            F.SetBounds(F.Left(), F.Top(), F.Width() + 120, F.Height() + 90);
            after = margins(list, panel);
        });
        // The act sets no result, so Handle cancels the dialog and nothing is signed.
        EXPECT_FALSE(ExecuteSignOrders(Selected()));
        EXPECT_EQ(before, "4,4");
        EXPECT_EQ(after, "4,4");
    }
}

TEST_F(SignOrders, APrescriberWithoutTheScheduleIsToldAndTheOrderLeftOut) {
    // Takes schedule 2, the one oxycodone belongs to, from the prescriber.
    FHost.DataStore().Execute("UPDATE prescriber_dea SET schedules = '3,4,5' WHERE user_ien = 1201");
    // Gives the order an orderable item that exists in the store; which one does not matter, so
    // the lowest is taken.
    FHost.DataStore().Execute("UPDATE order_entry SET orderable_ien = (SELECT MIN(ien) FROM orderable_item) WHERE ien = 5003");
    TOrder* o = Order("5003;1", "OXYCODONE TAB 5MG", "INPATIENT MEDICATIONS");
    o->IsControlledSubstance = true;
    Order("5001;1", "CBC");
    Lines listed;
    Handle<TfrmSignOrders>([&](TfrmSignOrders& F) {
        EXPECT_EQ(F.clstCSOrders->Count(), 0);
        for (int i = 0; i < F.clstOrders->Count(); ++i) listed.push_back(F.clstOrders->Items()->Strings(i));
        F.cmdCancel->Click();
    });
    EXPECT_FALSE(ExecuteSignOrders(Selected()));
    EXPECT_EQ(listed, Lines{"CBC"});
    // The box has no caption, hence the text starting with ": ".
    EXPECT_EQ(FBoxes, Lines{": You are not authorized to Digitally Sign order: \r\nOXYCODONE TAB 5MG"});
    EXPECT_EQ(CountOf("QBWDX SEND"), 0u);
    // cancelled: both orders unlocked
    EXPECT_EQ(Unlocked(), (Lines{"5003;1", "5001;1"}));

    // alone, nothing is left to list: the dialog does not open and the order is unlocked
    FOrders.erase(FOrders.begin() + 1);
    // The second run has just the refused order. Calls and boxes of the first run are dropped, but
    // FSignShown is kept, so its value of 1 below means that the dialog did not open again.
    Mark();
    FBoxes.clear();
    EXPECT_FALSE(ExecuteSignOrders(Selected()));
    EXPECT_EQ(FSignShown, 1);
    EXPECT_EQ(Unlocked(), Lines{"5003;1"});
}

TEST_F(SignOrders, SignIsRefusedWithoutACodeWithAWrongOneAndWithUnansweredFactors) {
    // This patient's orders bring up the questions on service connection and the other factors,
    // which the third refusal depends on.
    SelectPatient("100008");
    Encounter->SetProvider(User->RUR());
    Order("5471;1", "5471;1", "OUTPATIENT MEDICATIONS");
    // Three tries in one showing, each stopped by the next check: no code, a wrong code, then the
    // right code with the factors unanswered. The code is set directly because Type would also
    // click the service-connection answers. After each refusal the dialog has no result and stays
    // open.
    Handle<TfrmSignOrders>([&](TfrmSignOrders& F) {
        EXPECT_TRUE(F.fraCoPay->Visible());
        F.cmdOKClick();
        EXPECT_EQ(F.ModalResult(), ui::mrNone);
        F.txtESCode->SetText("wrong1");
        F.cmdOKClick();
        EXPECT_EQ(F.ModalResult(), ui::mrNone);
        F.txtESCode->SetText("signmt1");
        F.cmdOKClick();
        EXPECT_EQ(F.ModalResult(), ui::mrNone);
    });
    EXPECT_FALSE(ExecuteSignOrders(Selected()));
    EXPECT_EQ(FBoxes, (Lines{"Electronic Signature Code Required: An electronic signature code must be entered to sign orders.",
                             "Invalid Electronic Signature Code: The electronic signature code entered is not valid.",
                             "Sign Orders: All Service Connection and/or Rated Disabilities questions must be answered, \rand "
                             "at least one diagnosis selected for each order that requires a diagnosis."}));
    EXPECT_EQ(CountOf("QBWDX SEND"), 0u);
    EXPECT_EQ(Unlocked(), Lines{"5471;1"});
}

TEST_F(SignOrders, HostErrorsAreToldPerOrderAndDelayedOrdersAreNotPrinted) {
    Order("5465;1", "FUROSEMIDE TAB 40MG", "INPATIENT MEDICATIONS");
    Order("5466;1", "KNEE 3 VIEWS RIGHT", "IMAGING");
    // Marks order 5001 as delayed at the host, so that signing moves it to status 10 instead of
    // making it active.
    FHost.DataStore().Execute("UPDATE order_entry SET delayed = 1 WHERE ien = 5001");
    Order("5001;1", "CBC");
    Handle<TfrmSignOrders>([](TfrmSignOrders& F) {
        Type(F, "signmt1");
        F.cmdOKClick();
    });
    // The return value is true even though two of the three orders are refused; refusals are told
    // in the boxes, not by the result.
    EXPECT_TRUE(ExecuteSignOrders(Selected()));
    const Lines errors = Errors();
    ASSERT_EQ(errors.size(), 2u);
    // The pharmacy's error gets advice on whom to contact, and the imaging error gets different
    // advice. The order's text sits between the host's message and the advice.
    EXPECT_EQ(errors[0],
              "Error Saving Order: The error, Invalid Pharmacy order number, occurred while trying to save:\r\n\r\n"
              "FUROSEMIDE TAB 40MG\r\n\r\nThe changes to this order have not been saved.  You must contact Pharmacy "
              "to complete any action on this order.");
    EXPECT_NE(errors[1].find("You must contact the Imaging Department for help completing this order."), std::string::npos);
    // the delayed order was sent (it now waits for its event) but is not printed; nor are the refused
    EXPECT_EQ(Value("SELECT status_no FROM order_entry WHERE ien = 5001"), "10");
    // With two orders refused and the third delayed, nothing is left to print, so not even the
    // print devices are asked for.
    EXPECT_EQ(CountOf("QBWD2 DEVINFO"), 0u);
    EXPECT_EQ(Unlocked(), (Lines{"5465;1", "5466;1", "5001;1"}));
}

TEST_F(SignOrders, TheImagingAdviceFollowsThePhraseAnywhereInTheError) {
    // The known phrase stands behind "Rejected: " here, so a match at the start of the message
    // alone would miss it.
    const std::string text = SendErrorText("Rejected: Invalid Procedure, Inactive, no Imaging Type or no Procedure Type", "KNEE");
    EXPECT_EQ(text, "The error, Rejected: Invalid Procedure, Inactive, no Imaging Type or no Procedure Type, occurred while "
                    "trying to save:\r\n\r\nKNEE\r\n\r\nThe order has not been saved.  You must contact the Imaging "
                    "Department for help completing this order.");
    // An error without a known phrase gets no advice, and the text ends after the order.
    EXPECT_EQ(SendErrorText("Locked", "KNEE"), "The error, Locked, occurred while trying to save:\r\n\r\nKNEE");
}

TEST_F(SignOrders, SignedOrdersArePrintedAndTheSignedOnesLeaveNoLock) {
    Order("5001;1", "CBC");
    Handle<TfrmSignOrders>([](TfrmSignOrders& F) {
        Type(F, "signmt1");
        F.cmdOKClick();
    });
    EXPECT_TRUE(ExecuteSignOrders(Selected()));
    EXPECT_EQ(Value("SELECT status FROM order_entry WHERE ien = 5001"), "ACTIVE");
    // Fatal, because the next line reads the first call. That call's last argument names the order
    // to be printed.
    ASSERT_EQ(CountOf("QBWD2 DEVINFO"), 1u);
    EXPECT_NE(Sent("QBWD2 DEVINFO")[0].back().find("5001;1"), std::string::npos);
}

TEST_F(SignOrders, ANewLabCollectOrderForTheWardIsShownChangedToWardCollectFromItsCollectionType) {
    // the order's text says WC; what the order was saved with says lab collect
    FHost.DataStore().Execute("INSERT INTO dialog_response (order_ien, prompt_ien, instance, prompt_id, ivalue, evalue)"
                              " VALUES (5001, 124, 1, 'COLLECT', 'LC', 'LC')");
    Order("5001;1", "CBC");
    std::string caption, report;
    // Caption and report are copied out while the window is shown, since the form is not available
    // after the signing returns.
    FOtherAct = [&](ui::TCustomForm& Form) {
        if (auto* box = dynamic_cast<TfrmReportBox*>(&Form)) {
            caption = box->Caption();
            report = box->memReport->Lines()->Text();
        }
        return ui::mrCancel;
    };
    Handle<TfrmSignOrders>([](TfrmSignOrders& F) {
        Type(F, "signmt1");
        F.cmdOKClick();
    });
    EXPECT_TRUE(ExecuteSignOrders(Selected()));
    EXPECT_EQ(caption, "Changed Orders");
    EXPECT_NE(report.find("The following Lab orders will be changed to Ward Collect:"), std::string::npos) << report;
    // The order's line comes from the host: the page's order was given just "CBC" as its text,
    // while the report has the full text ending in WC.
    EXPECT_NE(report.find("Order   :\tCBC W/ DIFF BLOOD   LB #2231 WC"), std::string::npos) << report;
    EXPECT_NE(report.find("LAB COLLECT changed to WARD COLLECT"), std::string::npos) << report;
}

TEST_F(SignOrders, AWardCollectOrderShowsNoChangedOrders) {
    FHost.DataStore().Execute("INSERT INTO dialog_response (order_ien, prompt_ien, instance, prompt_id, ivalue, evalue)"
                              " VALUES (5001, 124, 1, 'COLLECT', 'WC', 'WC')");
    Order("5001;1", "CBC");
    Handle<TfrmSignOrders>([](TfrmSignOrders& F) {
        Type(F, "signmt1");
        F.cmdOKClick();
    });
    EXPECT_TRUE(ExecuteSignOrders(Selected()));
    // Compares the start of the name, so a report window whose name carries a suffix is caught
    // too.
    for (const std::string& form : FOtherForms) EXPECT_EQ(form.rfind("frmReportBox", 0), std::string::npos) << form;
    // Without this the test would also pass if the check for changed collections were never made.
    EXPECT_EQ(CountOf("QBCDZW2 CHECK ALL LC TO WC"), 1u);
}

TEST_F(SignOrders, AnInpatientSignedAtAnotherLocationIsAskedWhereTheOrdersPrint) {
    // The encounter is at a clinic while the patient is on a ward, and this mismatch brings up the
    // print location window.
    Encounter->SetLocation(BlueClinic);
    Order("5001;1", "CBC");
    TOrder* delayed = Order("5463;1", "REGULAR DIET", "DIET");
    delayed->IsDelayOrder = true;
    Lines rows;
    FOtherAct = [&rows](ui::TCustomForm& Form) {
        auto* where = dynamic_cast<TfrmPrintLocation*>(&Form);
        if (!where) return ui::mrCancel;
        // Starts at 1 because row 0 holds the headings. The first column holds the order's ID.
        for (int row = 1; row < where->orderGrid->RowCount(); ++row) rows.push_back(where->orderGrid->Cells(0, row));
        where->btnWard->Click();
        where->cboEncLoc->SetItemIndex(1);   // and goes on at the ward
        where->btnOK->Click();
        return where->ModalResult();
    };
    Handle<TfrmSignOrders>([](TfrmSignOrders& F) {
        Type(F, "signmt1");
        F.cmdOKClick();
    });
    EXPECT_TRUE(ExecuteSignOrders(Selected()));
    EXPECT_EQ(FOtherForms, Lines{"frmPrintLocation"});
    // the delayed order waits for its event: it is not asked about
    EXPECT_EQ(rows, Lines{"5001;1"});
    // Being left out of the question does not keep the delayed order from being sent; both go in
    // the same call.
    EXPECT_EQ(SendLines(), (Lines{"5001;1^1^1^E", "5463;1^1^1^E"}));
    EXPECT_EQ(Unlocked(), (Lines{"5001;1", "5463;1"}));
    // Puts the encounter back on the ward.
    Encounter->SetLocation(NorthWard);
}

TEST_F(SignOrders, ScreenshotWithTheFactorColumns) {
    SelectPatient("100008");
    Encounter->SetProvider(User->RUR());
    for (const char* id : {"5471;1", "5472;1", "5473;1"}) Order(id, id, "OUTPATIENT MEDICATIONS");
    bool saved = false;
    Handle<TfrmSignOrders>([&](TfrmSignOrders& F) {
        EXPECT_TRUE(F.fraCoPay->Visible());
        EXPECT_GT(SigItems().StsCount(), 0);
        // A fixed size makes the picture independent of the size the form opens with.
        F.SetBounds(0, 0, 720, 560);
        // the rows place their boxes as they are drawn at the new size
        for (int turn = 0; turn < 3; ++turn) ui::Application->ProcessMessages();
        const std::string file = (std::filesystem::current_path() / ("sign-orders" + OnDisplay() + ".png")).string();
        // A picture from an earlier run is removed first, so that finding the file afterwards
        // proves that this run wrote it.
        std::filesystem::remove(file);
        saved = ui::test::SaveScreenshot(&F, file) && std::filesystem::exists(file);
        F.cmdCancel->Click();
    });
    EXPECT_FALSE(ExecuteSignOrders(Selected()));
    EXPECT_TRUE(saved);
}

TEST_F(SignOrders, TheListsCaptionStaysClearOfTheFactorButtonsAboveTheList) {
    // the buttons covered the end of "All Orders Except Controlled Substance EPCS Orders"
    SelectPatient("100008");
    Encounter->SetProvider(User->RUR());
    for (const char* id : {"5471;1", "5472;1", "5473;1"}) Order(id, id, "OUTPATIENT MEDICATIONS");
    std::vector<ui::TButton*> buttons;
    ui::TRect caption, list;
    Handle<TfrmSignOrders>([&](TfrmSignOrders& F) {
        caption = F.lblOrderList->BoundsRect();
        list = F.clstOrders->BoundsRect();
        // Buttons exist just for what applies to the listed orders, so the button for all and each
        // column's button are taken only if present.
        if (SigItems().AllButton()) buttons.push_back(SigItems().AllButton());
        for (int f = 0; f < FlagCount; ++f)
            if (ui::TButton* button = SigItems().ColumnButton(static_cast<TSigItemType>(f))) buttons.push_back(button);
        for (ui::TButton* button : buttons) {
            SCOPED_TRACE(button->Caption());
            const ui::TRect r = button->BoundsRect();
            // A button may be below the caption or to the right of it. Together with the next
            // check, it must lie in the space above the list without covering the caption.
            EXPECT_TRUE(r.Top >= caption.Bottom || r.Left >= caption.Right) << "the button covers the caption";
            EXPECT_LE(r.Bottom, list.Top) << "the button covers the list";
        }
        F.cmdCancel->Click();
    });
    EXPECT_FALSE(ExecuteSignOrders(Selected()));
    // With no buttons the loop above would check nothing, so at least three are required.
    EXPECT_GT(buttons.size(), 2u);
    // Keeps the space from being won by squeezing the list itself.
    EXPECT_GT(list.Height(), 60);
}

TEST_F(SignOrders, AnOrdersTextWrapsLeftOfTheFactorColumnsAndItsRowHoldsAllOfIt) {
    // measured across the whole row, the text lost its later lines under the columns
    SelectPatient("100008");
    Encounter->SetProvider(User->RUR());
    // Long enough to need more than one line beside the factor columns, which the check on needed
    // confirms below.
    Order("5471;1", "LISINOPRIL TAB 20MG Take one tablet by mouth every morning, hold for a systolic below 100",
          "OUTPATIENT MEDICATIONS");
    int rowHeight = 0, lineHeight = 0, needed = 0;
    Handle<TfrmSignOrders>([&](TfrmSignOrders& F) {
        ASSERT_GT(SigItems().StsCount(), 0);
        rowHeight = F.clstOrders->LBGetItemHeight(0);
        ui::TCanvas* canvas = F.clstOrders->Canvas();
        // The measurement must use the list's own font; with another one the line breaks and
        // heights would not be those the list draws.
        canvas->Font()->Assign(F.clstOrders->Font());
        lineHeight = canvas->TextHeight("Xg");
        ui::TRect text = F.clstOrders->ItemRect(0);
        // The text may run from the right of the check box to the left of the factor columns,
        // which is narrower than the row.
        text.Left = F.clstOrders->CheckWidth();
        text.Right = SigItems().TextRight();
        // DT_CALCRECT measures without drawing and returns the height of the wrapped text.
        // DT_WORDBREAK gives the wrapping and DT_NOPREFIX keeps an ampersand as a plain character.
        needed = canvas->DrawText(F.clstOrders->Items()->Strings(0), text,
                                  ui::DT_CALCRECT | ui::DT_WORDBREAK | ui::DT_NOPREFIX);
        F.cmdCancel->Click();
    });
    EXPECT_FALSE(ExecuteSignOrders(Selected()));
    ASSERT_GT(lineHeight, 0);
    // A text on one line would pass the last check whatever width the row was measured with, so
    // two lines are demanded first.
    EXPECT_GE(needed, 2 * lineHeight) << "the text fits beside the columns: the case shows nothing";
    EXPECT_GE(rowHeight, needed);
}

// ---- Release without signature, signed on chart

TEST_F(SignOrders, ReleaseTakesTheNatureAndItsSignatureStatus) {
    struct Case {
        const char* Name;
        std::int64_t EncounterProvider;
        int Signature;
        const char* Nature;   // the button pressed, or "" for the preset
        const char* Expected;
        int Prompts;
    };
    // A verbal or telephone order keeps signature status 2 and so still awaits the provider, while
    // policy turns it into 1: "5001;1^2^1^V" against "5001;1^1^1^I". With signature 3 the status
    // stays 3, the nature is E and no prompt is shown.
    const std::vector<Case> cases = {
        {"another provider's encounter: verbal", 1210, 2, "", "5001;1^2^1^V", 1},
        {"telephone", 1210, 2, "P", "5001;1^2^1^P", 1},
        {"another provider's encounter: policy may still be chosen", 1210, 2, "I", "5001;1^1^1^I", 1},
        {"the user is the encounter's provider: policy, signed with her code", 1201, 2, "", "5001;1^1^1^I", 1},
        {"no signature needed: no nature, no code", 1210, 3, "", "5001;1^3^1^E", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The cases release the same order in turn, so its row is first set back to unsigned and
        // unreleased. The signature is bound as a parameter and matches the one given to the
        // page's order below.
        FHost.DataStore().Execute("UPDATE order_entry SET status = 'UNSIGNED', status_no = 11, signature = ?1, "
                                  "released_unsigned = 0 WHERE ien = 5001",
                                  {static_cast<std::int64_t>(c.Signature)});
        FOrders.clear();
        Mark();
        FPrompts = 0;
        Encounter->SetProvider(c.EncounterProvider);
        Order("5001;1", "CBC", "LABORATORY", c.Signature);
        const std::string nature = c.Nature;
        Handle<TfrmReleaseOrders>([&](TfrmReleaseOrders& F) {
            EXPECT_EQ(F.grpRelease->Visible(), c.Signature != 3);
            // User 1201 is the one signed in: on her own encounter policy is preset, on that of
            // 1210 it is not.
            EXPECT_EQ(F.radPolicy->Checked(), c.EncounterProvider == 1201);
            if (nature == "P") F.radPhone->SetChecked(true);
            if (nature == "I") F.radPolicy->SetChecked(true);
            EXPECT_TRUE(F.radPolicy->Enabled());
            F.cmdOKClick();
        });
        EXPECT_TRUE(ExecuteReleaseOrders(Selected()));
        EXPECT_EQ(SendLines(), Lines{c.Expected});
        EXPECT_EQ(FPrompts, c.Prompts);
        EXPECT_EQ(Errors(), Lines{});
        EXPECT_EQ(Value("SELECT status FROM order_entry WHERE ien = 5001"), "ACTIVE");
        EXPECT_EQ(Unlocked(), Lines{"5001;1"});
    }
    // the last send was no verbal, telephone or policy order; a verbal one is
    EXPECT_FALSE(VerbTelPolicyOrder("5001;1"));
    // A second order is used here, because 5001 was last released with nature E in the loop above
    // and must not count as verbal.
    FHost.DataStore().Execute("UPDATE order_entry SET status = 'UNSIGNED', signature = 2 WHERE ien = 5002");
    FOrders.clear();
    Order("5002;1", "METOPROLOL", "INPATIENT MEDICATIONS");
    Encounter->SetProvider(1210);
    Handle<TfrmReleaseOrders>([](TfrmReleaseOrders& F) { F.cmdOKClick(); });
    EXPECT_TRUE(ExecuteReleaseOrders(Selected()));
    EXPECT_TRUE(VerbTelPolicyOrder("5002;1"));
}

TEST_F(SignOrders, ReleaseStopsAtTheFirstRefusalAndACancelledPromptSendsNothing) {
    Encounter->SetProvider(1210);
    // Locked by another user at the host, so the host's validation refuses to release this order.
    FHost.DataStore().Execute("UPDATE order_entry SET locked_by = 1210, lock_connection = '' WHERE ien = 5001");
    Order("5001;1", "CBC");
    Order("5002;1", "METOPROLOL", "INPATIENT MEDICATIONS");
    int validated = 0;
    Handle<TfrmReleaseOrders>([&](TfrmReleaseOrders& F) {
        F.cmdOKClick();
        EXPECT_EQ(F.ModalResult(), ui::mrNone);
        // Counted while the dialog is still open: one validation for two orders shows that the
        // second was not tried after the first was refused.
        validated = static_cast<int>(CountOf("QBWDXA VALID"));
        F.cmdCancel->Click();
    });
    EXPECT_FALSE(ExecuteReleaseOrders(Selected()));
    EXPECT_EQ(validated, 1);
    ASSERT_EQ(FBoxes.size(), 1u);
    // Compares the start only; the reason that follows is the host's own wording.
    EXPECT_EQ(FBoxes[0].rfind("Unable to Release Orders: CBC\r\n\r\n- cannot be released to the service(s).\r\n\r\nReason: ", 0), 0u)
        << FBoxes[0];
    EXPECT_EQ(FPrompts, 0);
    EXPECT_EQ(CountOf("QBWDX SEND"), 0u);
    EXPECT_EQ(Unlocked(), (Lines{"5001;1", "5002;1"}));

    // With the lock gone both orders pass validation, so this round gets as far as the signature
    // prompt.
    FHost.DataStore().Execute("UPDATE order_entry SET locked_by = NULL WHERE ien = 5001");
    Mark();
    FPrompt = [](TfrmSignItem& Prompt) { Prompt.cmdCancelClick(); };
    Handle<TfrmReleaseOrders>([](TfrmReleaseOrders& F) {
        F.cmdOKClick();
        // Cancelling the prompt leaves the release dialog open; Handle then cancels it, and both
        // orders are unlocked.
        EXPECT_EQ(F.ModalResult(), ui::mrNone);
    });
    EXPECT_FALSE(ExecuteReleaseOrders(Selected()));
    EXPECT_EQ(FPrompts, 1);
    EXPECT_EQ(CountOf("QBWDX SEND"), 0u);
    EXPECT_EQ(Unlocked(), (Lines{"5001;1", "5002;1"}));
    // an empty selection shows nothing
    EXPECT_FALSE(ExecuteReleaseOrders({}));
    EXPECT_FALSE(ExecuteOnChartOrders({}));
}

TEST_F(SignOrders, SignedOnChartGoesWithoutACodeAndIsRefusedToAUserWithoutTheRight) {
    Order("5001;1", "CBC");
    Handle<TfrmOnChartOrders>([](TfrmOnChartOrders& F) { F.cmdOK->Click(); });
    EXPECT_TRUE(ExecuteOnChartOrders(Selected()));
    // Signature status 0 and nature W mark the order as signed on chart. It is released like the
    // others but without a prompt for the code.
    EXPECT_EQ(SendLines(), Lines{"5001;1^0^1^W"});
    EXPECT_EQ(FPrompts, 0);
    EXPECT_EQ(Value("SELECT status FROM order_entry WHERE ien = 5001"), "ACTIVE");
    EXPECT_EQ(Unlocked(), Lines{"5001;1"});

    // without the provider key (or the nurse's key for such lines) the host refuses the line
    FHost.DataStore().Execute("DELETE FROM person_key WHERE user_ien = 1201 AND key_name = 'PROVIDER'");
    FOrders.clear();
    Mark();
    Order("5002;1", "METOPROLOL", "INPATIENT MEDICATIONS");
    Handle<TfrmOnChartOrders>([](TfrmOnChartOrders& F) { F.cmdOK->Click(); });
    // As with signing, a refusal by the host does not change the return value; it shows in the
    // error box and in the row, which stays unsigned.
    EXPECT_TRUE(ExecuteOnChartOrders(Selected()));
    EXPECT_EQ(Errors(), Lines{"Error Saving Order: The error, You are not authorized to mark orders as signed on chart., "
                              "occurred while trying to save:\r\n\r\nMETOPROLOL"});
    EXPECT_EQ(Value("SELECT status FROM order_entry WHERE ien = 5002"), "UNSIGNED");
    EXPECT_EQ(Unlocked(), Lines{"5002;1"});
}


// Released at a clinic that gives clinic medications, for a patient on a ward: the user says the
// orders belong to the ward, and the host moves them there.
TEST_F(SignOrders, ReleasingAtAClinicForAPatientOnAWardAsksWhereTheOrdersBelong) {
    FHost.DataStore().Execute("UPDATE order_entry SET status = 'UNSIGNED', signature = 2 WHERE ien = 5002");
    Order("5002;1", "METOPROLOL", "INPATIENT MEDICATIONS");
    int ward = 0;
    // The ward is asked for instead of written down, so the check on the order's new location
    // follows the fixture's data.
    std::string wardName, service;
    CurrentLocationForPatient(Patient->DFN(), ward, wardName, service);
    ASSERT_GT(ward, 0);
    // These globals stand for an encounter remembered from the orders page. The name appears in
    // the window's text, and the release must reset the number to 0.
    TempEncounterLoc = 21;
    TempEncounterLocName = "PRIMARY CARE BLUE";
    Encounter->SetProvider(1210);
    Mark();
    Handle<TfrmReleaseOrders>([](TfrmReleaseOrders& F) { F.cmdOKClick(); });
    FOtherAct = [](ui::TCustomForm& Form) {
        if (auto* where = dynamic_cast<TfrmClinicWardMeds*>(&Form)) {
            EXPECT_EQ(where->stxtLine2->Caption(), "These orders are written at clinic :PRIMARY CARE BLUE");
            where->btnWard->Click();
            // The result is given directly after the ward button is chosen, without pressing the
            // window's own OK.
            return ui::mrOk;
        }
        return ui::mrCancel;
    };
    EXPECT_TRUE(ExecuteReleaseOrders(Selected()));
    // Searched among all noted windows, because others may come up during the release as well.
    EXPECT_NE(std::find(FOtherForms.begin(), FOtherForms.end(), "frmClinicWardMeds"), FOtherForms.end());
    ASSERT_EQ(CountOf("QBWDX CHANGE"), 1u);
    // The host's row shows that the order was moved, not just that the change call was made.
    EXPECT_EQ(Value("SELECT location_ien FROM order_entry WHERE ien = 5002"), std::to_string(ward));
    EXPECT_EQ(TempEncounterLoc, 0) << "the remembered encounter is forgotten";
}

}  // namespace
}  // namespace zelt::test
