// The consult view dialogs through the modal handler: each dialog's refusals in a table, the status
// codes joined whole, a status group, the current service preselected, the custom view's empty
// dates and its refusal of a date the host cannot read; and the page's headings for each view.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "ConsultsFixture.h"
#include "accessibility/QZ508StaticText.h"
#include "consults/fConsultBD.h"
#include "consults/fConsultBS.h"
#include "consults/fConsultBSt.h"
#include "consults/fConsults.h"
#include "consults/fConsultsView.h"
#include "controls/QBCtrls.h"
#include "controls/QBCtrlsTree.h"
#include "foundation/QZUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/TreeView.h"

using namespace zelt;
using zelt::test::Lines;

namespace {

// Gives the modal handler's window as the dialog the test expects, or throws naming the window
// that came instead. A test that opens the wrong dialog thus says which one it got.
template <typename T>
T& As(ui::TCustomForm& Form) {
    auto* form = dynamic_cast<T*>(&Form);
    if (!form) throw std::runtime_error("unexpected window " + Form.Caption());
    return *form;
}

// Collects the message boxes the view dialogs raise and answers them with OK. Each test installs
// its own modal handler, since the dialogs differ; the two static helpers find list and tree
// entries by their data and not by position.
class ConsultViews : public zelt::test::ConsultsTest {
protected:
    ConsultViews()
        : FBoxScope([this](const ui::TMessageBoxRequest& Request) {
              FBoxes.push_back(Request.Caption + ": " + Request.Text);
              return ui::mrOk;
          }) {}
    // Matches piece 2 of each line, the name, and adds it to what is already selected without
    // clearing anything. An unknown name selects nothing. Inside the fixture this name hides the
    // function under test, which is why the tests call zelt::SelectStatus in full.
    static void SelectStatus(TQBListBox* List, const std::string& Name) {
        for (int i = 0; i < List->Items()->Count(); ++i)
            if (Piece((*List->Items())[i], '^', 2) == Name) List->SetSelected(i, true);
    }
    // Looks a service up by piece 1 of its node's data, its number. A null answer has to be
    // expected where the number is not in the tree.
    static ui::TTreeNode* ServiceNode(TQBTreeView* Tree, const std::string& IEN) {
        return Tree->FindPieceNode(IEN, 1, '\0', nullptr);
    }
    Lines FBoxes;
    ui::TMessageBoxHandlerScope FBoxScope;
};

TEST_F(ConsultViews, TheStatusDialogJoinsEveryCodeAndNameWithCommas) {
    struct Case {
        std::vector<std::string> Chosen;
        const char* Status;
        const char* Names;
    };
    // Complete is code 2 and Pending code 5. A group counts as one name but brings several codes:
    // Open Requests gives 5,6,8, so together with Complete the codes are 2,5,6,8 under just two
    // names.
    const Case cases[] = {
        {{"Complete", "Pending"}, "2,5", "Complete,Pending"},
        // a status group's own list comes whole, without its trailing comma
        {{"Complete", "Open Requests"}, "2,5,6,8", "Complete,Open Requests"},
        {{"Open Requests"}, "5,6,8", "Open Requests"},
    };
    for (const Case& c : cases) {
        ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
            auto& form = As<TfrmConsultsByStatus>(Form);
            EXPECT_EQ(form.Caption(), "List Consults by Status");
            for (const std::string& name : c.Chosen) SelectStatus(form.lstStatus, name);
            form.cmdOK->Click();
            return ui::mrNone;
        });
        TStatusContext result;
        EXPECT_TRUE(zelt::SelectStatus(8, TSelectContext(), result));
        EXPECT_EQ(result.Status, c.Status);
        EXPECT_EQ(result.StatusName, c.Names);
        EXPECT_FALSE(result.Ascending) << "descending at start";
    }
}

TEST_F(ConsultViews, EachDialogRefusesWhatItCannotList) {
    struct Case {
        const char* What;
        // Each entry runs a whole dialog, with its own handler and its own result variable, behind
        // a plain bool. This lets dialogs with different result types share one table.
        std::function<bool()> Run;
        const char* Box;
    };
    // Makes a run of the date dialog with the two texts typed in. OK is expected to be refused and
    // leave the dialog open, so Cancel follows to end it. The two texts are captured by value
    // because the run takes place after this call has returned.
    auto dates = [](const char* Begin, const char* End) {
        return [=] {
            ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
                auto& form = As<TfrmConsultsByDate>(Form);
                form.calBeginDate->SetText(Begin);
                form.calEndDate->SetText(End);
                form.cmdOK->Click();
                form.cmdCancel->Click();
                return ui::mrNone;
            });
            TConsultDateRange range;
            return SelectConsultDateRange(8, TSelectContext(), range);
        };
    };
    // The same for the custom view, which has its own form and result type. It has no case without
    // a beginning date, because that view accepts empty dates where the date dialog refuses them.
    auto custom = [](const char* Begin, const char* End) {
        return [=] {
            ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
                auto& form = As<TfrmConsultsView>(Form);
                form.calBeginDate->SetText(Begin);
                form.calEndDate->SetText(End);
                form.cmdOK->Click();
                form.cmdCancel->Click();
                return ui::mrNone;
            });
            TSelectContext context;
            return SelectConsultsView(8, TSelectContext(), context);
        };
    };
    // The cases keep pointers into this string through c_str(), so it must outlive the table and
    // stay unchanged while the table is in use.
    const std::string range = "Error in Date Range: Enter valid beginning and ending dates or press Cancel.";
    const Case cases[] = {
        {"status, none chosen",
         [] {
             ui::TModalHandlerScope scope([](ui::TCustomForm& Form) {
                 auto& form = As<TfrmConsultsByStatus>(Form);
                 form.cmdOK->Click();
                 form.cmdCancel->Click();
                 return ui::mrNone;
             });
             TStatusContext status;
             return zelt::SelectStatus(8, TSelectContext(), status);
         },
         "Missing Status: Select a consult status or press Cancel."},
        {"service, none chosen",
         [] {
             ui::TModalHandlerScope scope([](ui::TCustomForm& Form) {
                 auto& form = As<TfrmConsultsByService>(Form);
                 // The selection is cleared first, so that the refusal does not depend on what the
                 // dialog selects when it opens.
                 form.treService->SetSelected(nullptr);
                 form.cmdOK->Click();
                 form.cmdCancel->Click();
                 return ui::mrNone;
             });
             TServiceContext service;
             return SelectService(8, TSelectContext(), service);
         },
         "Missing Service: Select a consult service or press Cancel."},
        {"dates, beginning after end", dates("T", "T-5"), range.c_str()},
        {"dates, end not a date", dates("T-5", "NOT A DATE"), range.c_str()},
        {"dates, no beginning", dates("", "T"), range.c_str()},
        {"custom, beginning after end", custom("T", "T-5"), range.c_str()},
        {"custom, a date the host reads as none", custom("NOT A DATE", "T"), range.c_str()},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so the comparison below asks for exactly one box. The false
        // answer alone would not prove a refusal, since the handler's Cancel could bring it about
        // as well.
        FBoxes.clear();
        EXPECT_FALSE(c.Run()) << c.What;
        EXPECT_EQ(FBoxes, (Lines{c.Box})) << c.What;
    }
}

TEST_F(ConsultViews, TheDateDialogTakesTheTextsAsTypedAndShowsTodayForNoEnd) {
    ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
        auto& form = As<TfrmConsultsByDate>(Form);
        EXPECT_EQ(form.calEndDate->Text(), "TODAY");
        form.calBeginDate->SetText("T-30");
        // Entry 0 of the sort choice is ascending. It is set explicitly because the dialog starts
        // descending, so Ascending being true below comes from this choice.
        form.radSort->SetItemIndex(0);
        form.cmdOK->Click();
        return ui::mrNone;
    });
    TConsultDateRange range;
    ASSERT_TRUE(SelectConsultDateRange(8, TSelectContext(), range));
    // The dates come back as the texts that were typed or shown, "T-30" and "TODAY", and not as
    // converted values.
    EXPECT_EQ(range.BeginDate, "T-30");
    EXPECT_EQ(range.EndDate, "TODAY");
    EXPECT_TRUE(range.Ascending);
}

TEST_F(ConsultViews, TheServiceDialogPreselectsTheCurrentServiceAndAsksWhetherTheUserIsOne) {
    TSelectContext current;
    current.Service = "11";
    ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
        auto& form = As<TfrmConsultsByService>(Form);
        EXPECT_EQ(form.cboService->ItemID(), "11");
        ui::TTreeNode* selected = form.treService->Selected();
        // EXPECT with a guard stands here in place of ASSERT, which returns without a value and so
        // cannot be used in a lambda that returns a modal result.
        EXPECT_NE(selected, nullptr);
        if (selected) {
            EXPECT_EQ(selected->Text(), "Gastroenterology");
        }
        // the grouper holds its subservices
        ui::TTreeNode* medicine = ServiceNode(form.treService, "10");
        EXPECT_NE(medicine, nullptr);
        if (medicine) {
            EXPECT_EQ(medicine->Count(), 3);
        }
        // OK is clicked without touching the selection, so the service returned below is the one
        // the dialog took over from the current context.
        form.cmdOK->Click();
        return ui::mrNone;
    });
    TServiceContext service;
    ASSERT_TRUE(SelectService(8, current, service));
    EXPECT_EQ(service.Service, "11");
    EXPECT_EQ(service.ServiceName, "Gastroenterology");
    EXPECT_TRUE(service.ConsultUser);
}

TEST_F(ConsultViews, TheCustomViewTakesEmptyDatesTheGroupingAndNoService) {
    TSelectContext current;
    current.GroupBy = "V";
    current.Status = "5";
    ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
        auto& form = As<TfrmConsultsView>(Form);
        EXPECT_EQ(form.cboGroupBy->ItemID(), "V");
        form.calBeginDate->SetText("");
        form.calEndDate->SetText("");
        form.treService->SetSelected(nullptr);
        // The context brings in status 5 and SelectStatus only adds to the selection, so it is
        // cleared first. Otherwise the 5 could stay and the result would not be "8" alone.
        form.mnuSelectNone->Click();
        SelectStatus(form.lstStatus, "Scheduled");
        form.cmdOK->Click();
        return ui::mrNone;
    });
    TSelectContext chosen;
    ASSERT_TRUE(SelectConsultsView(8, current, chosen));
    // No box shows that empty dates are taken as no limit set, unlike an unreadable date, which
    // the same dialog refuses.
    EXPECT_TRUE(FBoxes.empty());
    EXPECT_EQ(chosen.BeginDate, "");
    EXPECT_EQ(chosen.EndDate, "");
    EXPECT_EQ(chosen.Service, "");
    EXPECT_EQ(chosen.Status, "8");
    EXPECT_EQ(chosen.GroupBy, "V");
}

TEST_F(ConsultViews, CancelLeavesTheViewUnchosen) {
    ui::TModalHandlerScope scope([](ui::TCustomForm& Form) {
        As<TfrmConsultsView>(Form).cmdCancel->Click();
        return ui::mrNone;
    });
    TSelectContext chosen;
    EXPECT_FALSE(SelectConsultsView(8, TSelectContext(), chosen));
}

// Each view from the page's View menu, with its heading and the requests it lists.
TEST_F(ConsultViews, ThePagesViewsListWhatTheirDialogsChose) {
    auto page = rtl::CreateUnique<TfrmConsults>(nullptr);
    page->SetBounds(0, 0, 900, 600);
    page->Show();
    page->DisplayPage();
    struct Case {
        ui::TMenuItem* Item;
        // Fills in the dialog its menu item opens and clicks OK. The choices run inside the shared
        // handler of the loop below, which leaves the result to the button.
        std::function<void(ui::TCustomForm&)> Choose;
        const char* Heading;
        size_t Requests;
    };
    const Case cases[] = {
        {page->mnuViewByStatus,
         [](ui::TCustomForm& Form) {
             auto& form = As<TfrmConsultsByStatus>(Form);
             SelectStatus(form.lstStatus, "Pending");
             form.cmdOK->Click();
         },
         "All Pending Consults", 2},
        {page->mnuViewByService,
         [](ui::TCustomForm& Form) {
             auto& form = As<TfrmConsultsByService>(Form);
             form.treService->SetSelected(ServiceNode(form.treService, "10"));
             form.cmdOK->Click();
         },
         "Consults to Medicine", 6},
        {page->mnuViewCustom,
         [](ui::TCustomForm& Form) {
             auto& form = As<TfrmConsultsView>(Form);
             form.treService->SetSelected(ServiceNode(form.treService, "1"));
             // Grouping puts heading nodes in the tree beside the requests, so the node count
             // alone would not be the number of requests listed.
             form.cboGroupBy->SetItemIndex(3);
             form.cmdOK->Click();
         },
         "Custom List", 4},
    };
    for (const Case& c : cases) {
        ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
            c.Choose(Form);
            return ui::mrNone;
        });
        // The click runs the dialog to its end, handler included, so the heading and the tree can
        // be checked right after it. The three views follow one another on the same page, and each
        // has to replace the list of the one before.
        c.Item->Click();
        EXPECT_EQ(page->lblConsults->Caption(), c.Heading);
        size_t requests = 0;
        // Walks the nodes of the tree and counts those with an image index above 2, which here
        // marks a request; nodes with a lower index are left out of the count.
        for (ui::TTreeNode* n = page->tvConsults->Items()->GetFirstNode(); n; n = n->GetNext())
            if (n->ImageIndex() > 2) ++requests;
        EXPECT_EQ(requests, c.Requests) << c.Heading;
    }
}

}  // namespace
