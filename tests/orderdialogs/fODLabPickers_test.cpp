// The lab dialog's other-sample, other-specimen and immediate-collection pickers through the
// modal and message handlers: their lists, their refusals of nothing chosen or a time the
// laboratory cannot take, and their cancels.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "OrderDialogsFixture.h"
#include "controls/QBCtrls.h"
#include "controls/QBCtrlsCaption.h"
#include "controls/QBDtTm.h"
#include "foundation/QBFn.h"
#include "orderdialogs/fODLab.h"
#include "orderdialogs/fODLabImmedColl.h"
#include "orderdialogs/fODLabOthCollSamp.h"
#include "orderdialogs/fODLabPickList.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Keyboard.h"

namespace zelt::test {

// Runs the picker functions start to finish with no user present. A test first installs a modal
// handler built by Driving, then calls a Select... function; while that call is blocked on its
// form, the handler clicks the form's own methods, and the form's result decides what the function
// returns. The checks then look at that string, at the message boxes gathered in FBoxes and at the
// requests the host saw. The handler scope has to exist before the Select call, or nothing would
// answer the form.
class LabPickers : public OrderDialogsTest {
protected:
    // ServerVars belongs to the fODLab namespace, not to the fixture, so it is emptied here in
    // case an earlier test in the same process left key variables in it.
    LabPickers() {
        FHost.DataStore().LoadFixture("demo_labs");
        FHost.DataStore().LoadFixture("demo_labordering");
        fODLab::ServerVars = {};
    }

    // Drive is captured by value, so the handler keeps its own copy after the temporary
    // std::function is gone. The cast is to a reference and throws std::bad_cast if another kind
    // of form opens. Returning ModalResult passes on whatever the last click left, so a refused OK
    // with nothing after it yields mrNone.
    template <class Form>
    static ui::TModalHandler Driving(const std::function<void(Form&)>& Drive) {
        return [Drive](ui::TCustomForm& AForm) {
            auto& form = dynamic_cast<Form&>(AForm);
            Drive(form);
            return form.ModalResult();
        };
    }
};

TEST_F(LabPickers, AnOtherSampleIsOneOfTheLaboratorysOthers) {
    fODLab::TLabTest culture("406", nullptr);   // every sample of the laboratory
    Lines shown;
    ui::TModalHandlerScope scope(Driving<TfrmODLabOthCollSamp>([&](TfrmODLabOthCollSamp& form) {
        EXPECT_EQ(form.Caption(), "Select Collection Sample");
        shown = LinesOf(*form.cboOtherCollSamp->Items());
        form.cmdOKClick();   // nothing chosen yet
        EXPECT_EQ(form.ModalResult(), ui::mrNone);
        form.cboOtherCollSamp->SelectByIEN(9);
        form.cmdOKClick();
    }));
    // Six of the laboratory's nine samples are skipped, which leaves the three rows checked below.
    // The return value is the chosen row, IEN and name, not just the IEN.
    EXPECT_EQ(SelectOtherCollSample(10, 6, culture.CollSampList), "9^STOOL CUP");
    EXPECT_EQ(shown, (Lines{"9^STOOL CUP", "7^SWAB", "4^URINE"})) << "the first six (by name) skipped";
    EXPECT_EQ(FBoxes, Lines{"Missing Collection Sample: Select a collection sample or press Cancel."});
}

TEST_F(LabPickers, AllSamplesSkippedLeaveNothingToTakeButCancel) {
    // The skip count passed below is the whole length of this test's list, so no row survives and
    // OK can never succeed; Cancel is what ends the dialog.
    fODLab::TLabTest sodium("401", nullptr);
    ui::TModalHandlerScope scope(Driving<TfrmODLabOthCollSamp>([&](TfrmODLabOthCollSamp& form) {
        EXPECT_EQ(form.cboOtherCollSamp->Items()->Count(), 0);
        form.cmdOKClick();
        EXPECT_EQ(form.ModalResult(), ui::mrNone);
        form.cmdCancelClick();
    }));
    EXPECT_EQ(SelectOtherCollSample(10, static_cast<int>(sodium.CollSampList.size()), sodium.CollSampList), "-1");
    EXPECT_EQ(FBoxes, Lines{"Missing Collection Sample: Select a collection sample or press Cancel."});
}

TEST_F(LabPickers, AnOtherSpecimenComesFromTheLongList) {
    ui::TModalHandlerScope scope(Driving<TfrmODLabOtherSpecimen>([&](TfrmODLabOtherSpecimen& form) {
        EXPECT_EQ(form.Caption(), "Select Specimen");
        form.cmdOKClick();
        EXPECT_EQ(form.ModalResult(), ui::mrNone);
        // ASSERT is allowed here because the lambda returns void. A failure leaves just the
        // lambda: the second OK is not clicked, and the test body goes on with a form whose result
        // is still mrNone.
        ASSERT_GE(form.cboOtherSpecimen->SelectByIEN(74), 0) << "paged from the host";
        form.cmdOKClick();
    }));
    EXPECT_EQ(SelectOtherSpecimen(10, nullptr), "74^SPUTUM");
    // A lower bound, since the number of requests depends on how many pages the list fetches
    // before it reaches 74.
    EXPECT_GE(CountOf("QBWDZW32 ALLSPEC"), 1u);
    EXPECT_EQ(FBoxes, Lines{"Missing Specimen: Select a specimen or press Cancel."});

    // The first scope is still alive here; the newer handler is the one that answers the second
    // call.
    ui::TModalHandlerScope cancel(Driving<TfrmODLabOtherSpecimen>([](TfrmODLabOtherSpecimen& form) { form.cmdCancelClick(); }));
    EXPECT_EQ(SelectOtherSpecimen(10, nullptr), "-1");
}

TEST_F(LabPickers, AnImmediateCollectionStartsAtTheEarliestAndIsChecked) {
    std::string shownText;
    double started = 0;
    ui::TModalHandlerScope scope(Driving<TfrmODLabImmedColl>([&](TfrmODLabImmedColl& form) {
        EXPECT_EQ(form.Caption(), "Immediate Collection Times");
        // The memo and the starting time are read after FormShow, which the handler calls itself.
        form.FormShow();
        shownText = form.memImmedCollect->Lines()->Strings(0);
        started = form.calImmedCollect->WQDateTime();
        form.cmdOKClick();
    }));
    const std::string picked = SelectImmediateCollectTime(10, "");
    EXPECT_EQ(shownText, "Immediate collection is available:");
    EXPECT_GT(started, DateTimeToWQDateTime(rtl::Now()));
    // The picked time depends on the clock, so it is checked just for being neither the cancel
    // value nor empty.
    EXPECT_NE(picked, "-1");
    EXPECT_FALSE(picked.empty());
    // One validation request shows that OK asked the host once before accepting the time.
    EXPECT_EQ(Sent("QBWDZW32 IC VALID").size(), 1u);
}

TEST_F(LabPickers, AnImmediateCollectionTheLaboratoryRefusesKeepsThePickerOpen) {
    // The first piece, 0, is the refusal; the second is the reason, which reaches the user in
    // mixed case.
    FHost.On("QBWDZW32 IC VALID",
             [](const devserver::Request&) { return devserver::Reply::Text("0^NO PHLEBOTOMIST IS ON DUTY"); });
    ui::TModalHandlerScope scope(Driving<TfrmODLabImmedColl>([&](TfrmODLabImmedColl& form) {
        form.FormShow();
        EXPECT_EQ(form.calImmedCollect->Text(), "T+1@03:00") << "the time it was handed";
        form.cmdOKClick();
        EXPECT_EQ(form.ModalResult(), ui::mrNone);
        // An emptied field takes a different path from a refused time, hence the second, different
        // message expected at the end.
        form.calImmedCollect->SetText("");
        form.cmdOKClick();
        EXPECT_EQ(form.ModalResult(), ui::mrNone);
        // The key is a variable because the handler takes it by reference and sets it to 0 to mark
        // it as consumed.
        ui::Word key = ui::VK_ESCAPE;
        form.calImmedCollectKeyUp(key);
        EXPECT_EQ(key, 0);
    }));
    EXPECT_EQ(SelectImmediateCollectTime(10, "T+1@03:00"), "-1") << "Escape cancels";
    EXPECT_EQ(FBoxes, (Lines{"Invalid Immediate Collect Time: No Phlebotomist Is On Duty",
                             "Missing Date/Time: Enter or select a collection time or press Cancel."}));
}

}  // namespace zelt::test
