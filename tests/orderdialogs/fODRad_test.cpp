// "Order an Imaging Procedure" against the in-process host's demo imaging data, on the orders
// tests' session (JESSUP,WILHELMINA, an inpatient of 82 on isolation procedures, on 3 NORTH
// MEDICINE): the type that reloads the defaults, Submit To by "Ask Submit" and count, modifiers
// and transport, categories with their sources, every validation message, the approving
// radiologist and the ordering location, the pregnancy rule, set-up from a saved and a quick
// order, the first bring-to-front and the faults mended (Submit To left empty, a cancelled
// research source, the 64-character reason, a non-numeric isolation reply, the visit panel).
#include <gtest/gtest.h>

#include <functional>

#include "OrderDialogsFixture.h"
#include "chart/uChartFrame.h"
#include "chart/uLkUpLocation.h"
#include "controls/QBCtrls.h"
#include "controls/QBCtrlsCaption.h"
#include "controls/QBDtTm.h"
#include "foundation/QZUtils.h"
#include "foundation/uConst.h"
#include "orderdialogs/fODRad.h"
#include "orderdialogs/fODRadApproval.h"
#include "orderdialogs/fODRadConShRes.h"
#include "orderdialogs/rODRad.h"
#include "orders/fODBase.h"
#include "orders/uODBase.h"
#include "orders/uOrderResponses.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "session/uCore.h"
#include "support/ui/UiTestSupport.h"

namespace zelt::test {

namespace {

constexpr int ImagingDialog = 104;
// The group a new order is opened under unless a test passes another. Choosing a type replaces it:
// DisplayGroup() then reads 35 for general radiology and 36 for CT.
constexpr int ImagingGroup = 3;
constexpr int RadiologyGroup = 35;   // general radiology
constexpr const char* Fenwick = "100009";     // female, 36
constexpr const char* Brandvold = "100004";   // male, on 4 SOUTH SURGERY

// The main window as the dialog sees it: the visit panel's state and the bring-to-front request.
class ImagingFrame : public IChartFrame {
public:
    int ChangeSource() const override { return 0; }
    void SelectTabOfPage(int) override {}
    bool Enabled() const override { return true; }
    bool Visible() const override { return true; }
    void SetVisitPanelEnabled(bool Value) override { VisitEnabled = Value; }
    // Stores the event instead of running it, so a test decides when the window "comes to the
    // front" by calling BringToFront itself. A later call overwrites the stored event. An empty
    // event therefore takes the request back, which is how the first test sees the dialog withdraw
    // it on deletion.
    void FormMonitorBringToFrontEvent(ui::TCustomForm* Form, int Seconds, rtl::TNotifyEvent Event) override {
        Asked = Form;
        AskedSeconds = Seconds;
        BringToFront = std::move(Event);
    }
    bool VisitEnabled = true;
    ui::TCustomForm* Asked = nullptr;
    // Starts at -1 so that the expected 3 seconds can only have come from a request.
    int AskedSeconds = -1;
    rtl::TNotifyEvent BringToFront;
};

// What the location lookup answers; a plain function is all the lookup takes.
int uLookupAnswer = 0;
// These variables are globals and outlive a test, so the fixture's constructor resets them.
// Without that, a count from one test would carry over into the next.
int uLookupCalls = 0;
int uLookupType = -1;
// An answer of 0 plays a user who leaves the lookup without choosing: the IEN is 0 and the name is
// empty. A positive answer such as 32 comes back with a name. The requested type is recorded so
// that a test can check which kind of location was asked for.
void AnswerLookup(int& IEN, std::string& AName, int AType, const std::string&) {
    ++uLookupCalls;
    uLookupType = AType;
    IEN = uLookupAnswer;
    AName = uLookupAnswer > 0 ? "RADIOLOGY MAIN" : "";
}

}  // namespace

// A test may leave its last dialog open, since the destructor deletes whatever frmODBase still
// points to. Tests that open several dialogs in turn delete each one before opening the next.
class ImagingOrder : public OrderDialogsTest {
protected:
    ImagingOrder() {
        FHost.DataStore().LoadFixture("demo_imaging");
        // The frame is handed over by address and belongs to this object, so the destructor has to
        // withdraw it before the member is destroyed.
        SetChartFrame(&FFrame);
        ResetImagingCache();
        uLookupAnswer = 0;
        uLookupCalls = 0;
        uLookupType = -1;
        // Answers the location lookup without a window, so validation can run unattended. The hook
        // is not part of the fixture object, hence its removal in the destructor.
        SetLookupLocationForm(AnswerLookup);
    }
    ~ImagingOrder() override {
        // The open dialog goes first, while the frame is still set, because a closing dialog gives
        // the visit panel back and withdraws its bring-to-front request through that frame.
        if (frmODBase) {
            frmODBase->SetAbortOrder(true);
            delete frmODBase;
        }
        SetLookupLocationForm(nullptr);
        SetChartFrame(nullptr);
        ResetImagingCache();
    }

    // Builds a dialog for a new, quick, changed or copied order. ID stays empty for a new order,
    // is the bare number for a quick one ("561"), and for a saved one is an action letter, the
    // order number and ";1", with X for a change and C for a copy.
    TfrmODRad* Open(int Action = OA_NEW, const std::string& ID = "", int Group = ImagingGroup) {
        // The form id is in force just while the constructor runs and goes back to 0 straight
        // after, so a form created later does not inherit it.
        SetOrderFormIDOnCreate(OD_IMAGING);
        auto* dialog = new TfrmODRad(ui::Application);
        SetOrderFormIDOnCreate(0);
        dialog->SetDisplayGroup(Group);
        dialog->SetDialogIEN(ImagingDialog);
        // The group and the dialog number are in place before set-up, which works from them.
        dialog->SetupDialog(Action, ID);
        // A dialog whose set-up was aborted is not shown, but its pointer is still returned.
        if (!dialog->AbortOrder()) dialog->Show();
        return dialog;
    }
    // Rows are caret-separated with the name in the second piece. After moving the index it runs
    // the box's event and the dialog's own change method, which together stand in for a user's
    // pick. An unknown name records a failure but does not stop the test, so later checks may fail
    // as a consequence.
    static void ChooseType(TfrmODRad* Dialog, const std::string& Name) {
        for (int i = 0; i < Dialog->cboImageType->Items()->Count(); ++i)
            if (Piece(Dialog->cboImageType->Items()->Strings(i), '^', 2) == Name) {
                Dialog->cboImageType->SetItemIndex(i);
                Dialog->cboImageType->OnChange(Dialog->cboImageType);
                Dialog->cboImageTypeChange();
                return;
            }
        ADD_FAILURE() << "no type " << Name;
    }
    // The last row of that name: the long list's, below the quick and common ones.
    static void ChooseProcedure(TfrmODRad* Dialog, const std::string& Name, bool Leaving = false) {
        // Counting down matters because a name can occur twice. CHEST PA AND LATERAL is row 3
        // among the common procedures and comes again further down; the search meets the lower row
        // first. A quick order's name is found the same way.
        for (int i = Dialog->cboProcedure->Items()->Count() - 1; i >= 0; --i)
            if (Piece(Dialog->cboProcedure->Items()->Strings(i), '^', 2) == Name) {
                Dialog->cboProcedure->SetItemIndex(i);
                // Leaving is true when the call stands for the user leaving the box, and false for
                // an ordinary pick.
                Dialog->cboProcedureSelect(Leaving);
                return;
            }
        ADD_FAILURE() << "no procedure " << Name;
    }
    static void ChooseModifier(TfrmODRad* Dialog, const std::string& Name) {
        for (int i = 0; i < Dialog->cboAvailMod->Items()->Count(); ++i)
            if (Piece(Dialog->cboAvailMod->Items()->Strings(i), '^', 2) == Name) {
                Dialog->cboAvailMod->SetItemIndex(i);
                Dialog->cboAvailModSelect();
                return;
            }
        ADD_FAILURE() << "no modifier " << Name;
    }
    // A general radiology chest film that passes every check.
    TfrmODRad* ReadyChestFilm() {
        // The baseline for the validation tests, built in an order that matters: the type comes
        // first because choosing it clears the procedure and loads the defaults. Category,
        // transport and urgency are not set here since they arrive with those defaults. The tests
        // then spoil or change one thing at a time.
        TfrmODRad* dialog = Open();
        ChooseType(dialog, "GENERAL RADIOLOGY");
        ChooseProcedure(dialog, "CHEST PA AND LATERAL");
        dialog->calRequestDate->SetText("TODAY");
        // General radiology has two locations and preselects neither, so without this line
        // validation would ask for "Submit To".
        dialog->cboSubmit->SelectByID("1");
        dialog->txtReason->SetText("Cough for three weeks");
        return dialog;
    }
    // The change method is what opens the source picker for contract, sharing and research, so a
    // test must have its modal handler in place before calling this.
    static void SetCategory(TfrmODRad* Dialog, const std::string& ID) {
        Dialog->cboCategory->SelectByID(ID);
        Dialog->cboCategoryChange();
    }
    // Returns the complete validation text, empty when the order passes. The call is more than a
    // reading: Validate may open the radiologist picker, call the location lookup, put the
    // category back and fill in responses. Calling it twice can therefore matter, as the ordering
    // location test shows.
    static std::string Errors(TfrmODRad* Dialog) {
        std::string err;
        Dialog->Validate(err);
        return err;
    }
    static Lines Rows(TQBComboBox* Combo) {
        Lines rows;
        for (int i = 0; i < Combo->Items()->Count(); ++i) rows.push_back(Combo->Items()->Strings(i));
        return rows;
    }

    ImagingFrame FFrame;
};

TEST_F(ImagingOrder, CreationListsTheTypesAndAsksToBeBroughtToTheFrontOnce) {
    TfrmODRad* dialog = Open();
    EXPECT_EQ(dialog->Caption(), "Order an Imaging Procedure");
    EXPECT_EQ(dialog->FillerID(), "JX");
    EXPECT_EQ(dialog->Responses()->Dialog(), "JX OERR EXAM");
    EXPECT_EQ(Rows(dialog->cboImageType).size(), 4u);
    EXPECT_EQ(dialog->cboImageType->ItemIndex(), -1);
    EXPECT_FALSE(FFrame.VisitEnabled) << "the visit panel is held while the dialog is open";
    ASSERT_EQ(FFrame.Asked, dialog);
    EXPECT_EQ(FFrame.AskedSeconds, 3);
    // offscreen the program may never be the active one: then nothing drops down
    const bool active = ui::Application->Active();
    FFrame.BringToFront(dialog);
    EXPECT_EQ(dialog->cboImageType->DroppedDown(), active) << "the type list drops down the first time";
    dialog->cboImageType->SetDroppedDown(false);
    FFrame.BringToFront(dialog);
    EXPECT_FALSE(dialog->cboImageType->DroppedDown()) << "and only the first time";
    EXPECT_FALSE(dialog->FormFirstOpened());
    delete dialog;
    EXPECT_TRUE(FFrame.VisitEnabled);
    EXPECT_FALSE(FFrame.BringToFront) << "the request is taken back";
}

TEST_F(ImagingOrder, ChoosingATypeLoadsItsQuickCommonAndLongListWithItsDefaults) {
    TfrmODRad* dialog = Open();
    ChooseType(dialog, "GENERAL RADIOLOGY");
    EXPECT_EQ(dialog->DisplayGroup(), 35);
    // Asserted rather than expected, because the next line indexes the first request.
    ASSERT_EQ(CountOf("QBWDJX32 DEF"), 1u);
    EXPECT_EQ(Sent("QBWDJX32 DEF")[0], (Lines{Jessup, "0", "35"}));
    const Lines rows = Rows(dialog->cboProcedure);
    // Six rows are the least that the fixed indexes below and the search from row 5 can work with.
    ASSERT_GE(rows.size(), 6u);
    EXPECT_EQ(Piece(rows[0], '^', 1), "Q561") << "the type's quick order first";
    EXPECT_EQ(Piece(rows[1], '^', 1), "") << "then a line";
    EXPECT_EQ(Piece(rows[3], '^', 2), "CHEST PA AND LATERAL") << "the common ones";
    EXPECT_EQ(Piece(rows[4], '^', 2), "CHEST SINGLE VIEW");
    // The search starts at row 5, past the quick and common rows, so a match must come from the
    // long list.
    EXPECT_NE(std::find_if(rows.begin() + 5, rows.end(), [](const std::string& r) { return Piece(r, '^', 1) == "807"; }),
              rows.end())
        << "and the long list of the type";
    EXPECT_EQ(dialog->lstCommon->Items()->Count(), 2);
    EXPECT_EQ(Rows(dialog->cboAvailMod).size(), 5u);
    EXPECT_EQ(dialog->cboUrgency->ItemID(), "9");
    EXPECT_EQ(dialog->cboTransport->ItemID(), "W") << "an inpatient goes by wheelchair";
    EXPECT_EQ(dialog->cboCategory->ItemID(), "I");
    EXPECT_TRUE(dialog->chkIsolation->Checked()) << "she is on isolation procedures";
    EXPECT_EQ(dialog->lstLastExam->Items()->Count(), 2);
    EXPECT_TRUE(dialog->radNotPregnant->Checked()) << "a woman of 82 has No preselected";
    // another type reloads everything and forgets the chosen procedure
    ChooseProcedure(dialog, "CHEST PA AND LATERAL");
    // The procedure is chosen just before the type changes; otherwise the empty selection and the
    // empty LastRadID below would prove nothing.
    ChooseType(dialog, "CT SCAN");
    EXPECT_EQ(dialog->DisplayGroup(), 36);
    EXPECT_EQ(dialog->cboProcedure->ItemIndex(), -1);
    EXPECT_EQ(dialog->LastRadID(), "");
    EXPECT_EQ(Piece(Rows(dialog->cboProcedure)[0], '^', 1), "Q562");
}

// The box is open to the user when there is a real choice to make, or when the type neither asks
// nor has a default to fall back on. With a single location, or with asking turned off and a
// default present, the value is filled in and the box is disabled.
TEST_F(ImagingOrder, SubmitToFollowsAskSubmitAndTheNumberOfLocations) {
    struct Case {
        const char* Type;
        bool Enabled;
        const char* Selected;   // "" none
        const char* First;      // the first row's name
        bool Required;          // validation asks for it
    } cases[] = {
        {"GENERAL RADIOLOGY", true, "", "RADIOLOGY EAST WING", true},       // YES with two: sorted, chosen
        {"CT SCAN", true, "", "CT OUTPATIENT ANNEX", true},                 // YES with three
        {"ULTRASOUND", false, "6", "ULTRASOUND ROOM A", false},             // NO: the type's default
        {"MAGNETIC RESONANCE IMAGING", true, "", "MRI SUITE NORTH", true},  // NO without a default
        {"YES with one", false, "2", "RADIOLOGY EAST WING", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Type);
        // The last case is not a type name but general radiology cut down to one location, so the
        // name is swapped back before the type is chosen.
        const bool single = std::string(c.Type) == "YES with one";
        // This removal is not undone within the test, so the case has to stay last: the first one
        // needs both locations. With location 1 gone, location 2 is selected without asking.
        if (single) FHost.DataStore().Execute("DELETE FROM imaging_location WHERE ien = 1");
        TfrmODRad* dialog = Open();
        ChooseType(dialog, single ? "GENERAL RADIOLOGY" : c.Type);
        EXPECT_EQ(dialog->cboSubmit->Enabled(), c.Enabled);
        EXPECT_EQ(dialog->lblSubmit->Enabled(), c.Enabled);
        EXPECT_EQ(dialog->cboSubmit->ItemID(), c.Selected);
        EXPECT_EQ(Piece(dialog->cboSubmit->Items()->Strings(0), '^', 2), c.First);
        // No procedure has been chosen here, so other messages are present too. The test searches
        // for this one message instead of comparing the whole text.
        const bool asked = Errors(dialog).find("A  \"Submit To\"  location must be specified.") != std::string::npos;
        EXPECT_EQ(asked, c.Required);
        // The response must agree with the box, including an empty value when nothing is selected.
        EXPECT_EQ(dialog->Responses()->IValueFor("IMLOC", 1), c.Selected);
        delete dialog;
    }
}

TEST_F(ImagingOrder, ThePortableModifierSetsTheTransportAndItsRemovalSetsItBack) {
    for (bool inpatient : {true, false}) {
        SCOPED_TRACE(inpatient ? "inpatient" : "outpatient");
        // The patient changes before the dialog opens, since the default transport follows from
        // whether the patient is on a ward: W for an inpatient, A here.
        if (!inpatient) SelectPatient("100002");
        TfrmODRad* dialog = Open();
        ChooseType(dialog, "GENERAL RADIOLOGY");
        ChooseProcedure(dialog, "CHEST PA AND LATERAL");
        ChooseModifier(dialog, "LEFT");
        ChooseModifier(dialog, "PORTABLE EXAM");
        // The repeated pick is deliberate: LEFT plus one PORTABLE EXAM makes 2, where a list that
        // took duplicates would show 3.
        ChooseModifier(dialog, "PORTABLE EXAM");
        EXPECT_EQ(dialog->lstSelectMod->Items()->Count(), 2) << "a modifier is listed once";
        EXPECT_EQ(dialog->cboTransport->ItemID(), "P");
        EXPECT_EQ(dialog->Responses()->IValueFor("MODE", 1), "P");
        // Instances follow the order of choosing, so LEFT is 1 and PORTABLE EXAM is 2.
        EXPECT_EQ(dialog->Responses()->EValueFor("MODIFIER", 2), "PORTABLE EXAM");
        dialog->cmdRemoveClick();   // the portable exam, selected last
        EXPECT_EQ(dialog->cboTransport->ItemID(), inpatient ? "W" : "A");
        EXPECT_EQ(dialog->lstSelectMod->Items()->Count(), 1);
        // The removed modifier's response is gone altogether, not kept with an empty value.
        EXPECT_EQ(dialog->Responses()->FindResponseByName("MODIFIER", 2), nullptr);
        // leaving the procedure box twice keeps each modifier once
        dialog->cboProcedureSelect(true);
        dialog->cboProcedureSelect(true);
        EXPECT_EQ(dialog->lstSelectMod->Items()->Count(), 1);
        delete dialog;
    }
}

// Every case starts from an order that passes and compares the whole text, so an unexpected second
// message fails as surely as a missing one. The reason cases mark the edge of the rule: "ab" and
// "a-b" are refused while "ab." passes, so length alone does not decide it.
TEST_F(ImagingOrder, EveryValidationMessageComesWhenItsRuleFails) {
    struct Case {
        const char* Name;
        std::function<void(TfrmODRad*)> Break;
        // The exact text, with lines parted by a carriage return and line feed. T-2, two days ago,
        // gives two lines because both the general start date rule and the dialog's own date rule
        // object.
        const char* Message;   // "" passes
    } cases[] = {
        {"complete", [](TfrmODRad*) {}, ""},
        {"no procedure", [](TfrmODRad* d) { d->cboProcedure->SetItemIndex(-1); }, "An Imaging Procedure must be specified."},
        {"two letters", [](TfrmODRad* d) { d->txtReason->SetText("ab"); }, "A Reason for Study must be entered."},
        {"letter hyphen letter", [](TfrmODRad* d) { d->txtReason->SetText("a-b"); }, "A Reason for Study must be entered."},
        {"two letters and a stop", [](TfrmODRad* d) { d->txtReason->SetText("ab."); }, ""},
        {"history of a stop", [](TfrmODRad* d) { d->memHistory->Lines()->SetText("."); },
         "An incomplete or invalid Clinical History has been entered.\r\nPlease correct or clear."},
        {"history given", [](TfrmODRad* d) { d->memHistory->Lines()->SetText("Smoker"); }, ""},
        {"no category", [](TfrmODRad* d) { d->cboCategory->SetItemIndex(-1); }, "A category of examination must be specified."},
        {"no transport", [](TfrmODRad* d) { d->cboTransport->SetItemIndex(-1); }, "A mode of transport must be selected."},
        {"no date", [](TfrmODRad* d) { d->calRequestDate->SetText(""); }, "A \"Date Desired\" must be specified."},
        {"date past", [](TfrmODRad* d) { d->calRequestDate->SetText("T-2"); },
         "The start date may not be earlier than the present.\r\n\"Date Desired\" must not be in the past."},
        {"date unreadable", [](TfrmODRad* d) { d->calRequestDate->SetText("NOT A DATE"); },
         "The \"Date Desired\" you have entered is invalid."},
    };
    // A fresh dialog for each case, because Break's changes are not undone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TfrmODRad* dialog = ReadyChestFilm();
        c.Break(dialog);
        EXPECT_EQ(Errors(dialog), c.Message);
        delete dialog;
    }
}

TEST_F(ImagingOrder, TheReasonBoxTakesNoMoreThanSixtyFourCharacters) {
    TfrmODRad* dialog = ReadyChestFilm();
    EXPECT_EQ(dialog->txtReason->MaxLength(), 64);
    // Emptied first, so that the seventy typed characters are the whole input.
    dialog->txtReason->SetText("");
    dialog->txtReason->SetFocus();
    // Typed key by key rather than assigned, so that the limit on input is what gets tested. Of
    // the 70 characters at most 64 may reach the box or the REASON response.
    ui::test::TypeText(dialog->txtReason, std::string(70, 'x'));
    EXPECT_LE(dialog->txtReason->Text().size(), 64u);
    EXPECT_LE(dialog->Responses()->IValueFor("REASON", 1).size(), 64u);
}

TEST_F(ImagingOrder, AProcedureNeedingApprovalAsksForARadiologist) {
    for (bool choose : {false, true}) {
        SCOPED_TRACE(choose ? "chosen" : "cancelled");
        TfrmODRad* dialog = ReadyChestFilm();
        ChooseProcedure(dialog, "HYSTEROSALPINGOGRAM");
        std::string caption;
        // In place before Errors is called, since the picker opens from within validation. Forms
        // other than the picker get mrNone, so this handler drives nothing else.
        ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
            auto* picker = dynamic_cast<TfrmODRadApproval*>(&Form);
            if (!picker) return ui::mrNone;
            caption = picker->Caption();
            if (!choose) {
                picker->cmdCancel->Click();
                return ui::mrCancel;
            }
            picker->cmdOK->Click();   // nothing chosen yet: refused, the picker stays
            picker->cboRadiologist->SetItemIndex(1);
            picker->cmdOK->Click();
            return ui::mrOk;
        });
        const std::string err = Errors(dialog);
        EXPECT_EQ(caption, "Select Approving Radiologist");
        if (choose) {
            EXPECT_EQ(err, "");
            // The choice is kept as number and name joined by a caret; the PROVIDER response takes
            // the number alone.
            EXPECT_EQ(fODRad::Radiologist, "1292^VERHOEVEN,LARS");
            EXPECT_EQ(dialog->Responses()->IValueFor("PROVIDER", 1), "1292");
            EXPECT_NE(std::find(FBoxes.begin(), FBoxes.end(), "No Radiologist Selected: Select radiologist or press Cancel."),
                      FBoxes.end());
        } else {
            // Cancelling the picker leaves the order refused, so an exam that needs approval
            // cannot pass without a radiologist.
            EXPECT_EQ(err, "This procedure requires Radiologist approval.");
        }
        delete dialog;
    }
}

TEST_F(ImagingOrder, ALowerCaseApprovalMarkAlsoAsksForARadiologist) {
    // Set before the dialog opens, because choosing a type already loads the list. The two rows
    // answer a request with an empty first parameter; a request starting from some text gets no
    // rows, so the same two are not returned again. The fourth piece is the approval mark, "y" for
    // one and "n" for the other.
    FHost.On("QBWDJX32 JXORDITM", [](const devserver::Request& Request) {
        return devserver::Reply::Lines(Request.Params.at(0).Value.empty()
                                           ? std::vector<std::string>{"807^HYSTEROSALPINGOGRAM^^y", "805^KNEE 2 VIEWS^^n"}
                                           : std::vector<std::string>{});
    });
    // The chest film is not in the replaced long list, but is still found among the common
    // procedures.
    TfrmODRad* dialog = ReadyChestFilm();
    int asked = 0;
    ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
        if (auto* picker = dynamic_cast<TfrmODRadApproval*>(&Form)) {
            ++asked;
            picker->cmdCancel->Click();
            return ui::mrCancel;
        }
        return ui::mrNone;
    });
    ChooseProcedure(dialog, "KNEE 2 VIEWS");
    EXPECT_EQ(Errors(dialog), "");
    ChooseProcedure(dialog, "HYSTEROSALPINGOGRAM");
    EXPECT_EQ(Errors(dialog), "This procedure requires Radiologist approval.");
    // One picker for two validations: the knee film, marked "n", opened none.
    EXPECT_EQ(asked, 1);
}

TEST_F(ImagingOrder, CategoriesAskForTheirSource) {
    TfrmODRad* dialog = ReadyChestFilm();
    // contract: an active agreement chosen
    {
        // The handler lives just for this block. The sharing step below runs without it, as no
        // picker should open there.
        ui::TModalHandlerScope scope([](ui::TCustomForm& Form) {
            auto* picker = dynamic_cast<TfrmODRadConShRes*>(&Form);
            if (!picker) return ui::mrNone;
            picker->cboSource->SelectByID("2");
            picker->cmdOK->Click();
            return ui::mrOk;
        });
        SetCategory(dialog, "C");
    }
    EXPECT_EQ(fODRad::Contract, "2^LAKESIDE MRI PARTNERS");
    EXPECT_EQ(dialog->Responses()->IValueFor("CONTRACT", 1), "2");
    EXPECT_EQ(Errors(dialog), "");
    // sharing: none active, so no picker, a message, and validation asks for a source
    FBoxes.clear();
    SetCategory(dialog, "S");
    EXPECT_EQ(FBoxes, (Lines{"No Agreements on file: There are no active agreements of the type specified."}));
    // Contract also serves the sharing category, so the empty value shows that the agreement
    // chosen a moment ago was not carried over.
    EXPECT_EQ(fODRad::Contract, "");
    EXPECT_EQ(Errors(dialog), "A source must be specified for Contract/Sharing/Research patients.");
}

TEST_F(ImagingOrder, AResearchSourceIsThreeToFortyCharactersAndCancelGivesNone) {
    TfrmODRad* dialog = ReadyChestFilm();
    Lines refused;
    bool cancel = false;
    ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
        auto* picker = dynamic_cast<TfrmODRadConShRes*>(&Form);
        if (!picker) return ui::mrNone;
        // Research takes free text, so the list of agreements is hidden.
        EXPECT_FALSE(picker->cboSource->Visible());
        // Lengths 2 and 41 lie just outside the permitted 3 to 40.
        for (const std::string& text : {std::string("ab"), std::string(41, 'r')}) {
            picker->txtResearch->SetText(text);
            // Cleared before each click so that the boxes copied below belong to this attempt
            // alone.
            FBoxes.clear();
            picker->cmdOK->Click();
            refused.insert(refused.end(), FBoxes.begin(), FBoxes.end());
        }
        picker->txtResearch->SetText("Lung study 12");
        // Captured by reference, so setting it to true later makes the same handler cancel. By
        // then a valid source has been typed, which shows that cancelling discards the text and
        // not merely an empty box.
        if (cancel) {
            picker->cmdCancel->Click();
            return ui::mrCancel;
        }
        picker->cmdOK->Click();
        return ui::mrOk;
    });
    SetCategory(dialog, "R");
    EXPECT_EQ(refused, (Lines{"No Source: Enter Source (3-40 characters), or press Cancel.",
                              "No Source: Enter Source (3-40 characters), or press Cancel."}));
    EXPECT_EQ(fODRad::Research, "Lung study 12");
    EXPECT_EQ(dialog->Responses()->IValueFor("RESEARCH", 1), "Lung study 12");
    // a typed source cancelled is no source
    cancel = true;
    SetCategory(dialog, "I");
    SetCategory(dialog, "R");
    EXPECT_EQ(fODRad::Research, "");
    EXPECT_EQ(dialog->Responses()->IValueFor("RESEARCH", 1), "");
    EXPECT_EQ(Errors(dialog), "A source must be specified for Contract/Sharing/Research patients.");
}

TEST_F(ImagingOrder, AnOutpatientCategoryFromAWardAsksForTheOrderingLocationOnce) {
    // The patient is on a ward, so category O disagrees with the patient's own type and validation
    // has to ask where the order comes from.
    TfrmODRad* dialog = ReadyChestFilm();
    SetCategory(dialog, "O");
    uLookupAnswer = 0;
    EXPECT_EQ(Errors(dialog), "Ordering location must be specified if patient type and order category do not match.");
    EXPECT_EQ(uLookupType, LOC_OUTP);
    EXPECT_EQ(dialog->cboCategory->ItemID(), "I") << "the category goes back to the patient's";
    EXPECT_EQ(dialog->Responses()->IValueFor("LOCATION", 1), std::to_string(NorthWard));
    // Chosen again because the failed lookup above put the category back to I; without this the
    // mismatch would be gone and nothing would be asked.
    SetCategory(dialog, "O");
    uLookupAnswer = 32;
    EXPECT_EQ(Errors(dialog), "");
    EXPECT_EQ(dialog->Responses()->IValueFor("LOCATION", 1), "32");
    // One call for the lookup left without a choice and one for the answer 32.
    EXPECT_EQ(uLookupCalls, 2);
    EXPECT_EQ(Errors(dialog), "");
    EXPECT_EQ(uLookupCalls, 2) << "a location chosen is not asked for again";
}

TEST_F(ImagingOrder, AWomanOfChildbearingAgeMustAnswerPregnancyBeforeAccept) {
    // The patient is selected before the dialog opens, because the pregnancy buttons are set up
    // from the patient's sex and age.
    SelectPatient(Fenwick);
    TfrmODRad* dialog = ReadyChestFilm();
    EXPECT_FALSE(dialog->radNotPregnant->Checked()) << "nothing is preselected at 36";
    // Goes through Accept instead of Errors to show the refusal as the user meets it, and the
    // count below confirms that no save reached the host.
    dialog->cmdAccept->Click();
    EXPECT_EQ(FBoxes, (Lines{"Warning: This order can not be saved for the following reason(s):\r\rA response for the "
                             "pregnant field must be selected."}));
    EXPECT_EQ(CountOf("QBWDX SAVE"), 0u);
    dialog->radUnknown->SetChecked(true);
    EXPECT_EQ(dialog->Responses()->IValueFor("PREGNANT", 1), "U");
}

TEST_F(ImagingOrder, TabFromIsolationAndShiftTabFromThePreOpDateGoToAnUnansweredPregnancy) {
    SelectPatient(Fenwick);
    TfrmODRad* dialog = ReadyChestFilm();
    ui::Application->ProcessMessages();
    struct Case {
        ui::TWinControl* From;
        ui::TShiftState Shift;
    };
    for (const Case& c : {Case{dialog->chkIsolation, 0}, Case{dialog->calPreOp, ui::ssShift}}) {
        SCOPED_TRACE(c.From->Name());
        // Moves the focus off the pregnancy button, where the first case left it, so the second
        // case has to bring it back by itself.
        c.From->SetFocus();
        // Shift is pressed as a key of its own as well as passed as state with Tab, as on a real
        // keyboard.
        if (c.Shift) ui::test::KeyDown(c.From, ui::VK_SHIFT, ui::ssShift);
        ui::test::KeyDown(c.From, ui::VK_TAB, c.Shift);
        // Lets pending messages run before the focus is read.
        ui::Application->ProcessMessages();
        EXPECT_EQ(dialog->ActiveControl(), dialog->radPregnant);
        // The release goes to the control that now has the focus, and Shift is released last, so
        // no key is left down for the next case.
        ui::test::KeyUp(dialog->radPregnant, ui::VK_TAB, c.Shift);
        if (c.Shift) ui::test::KeyUp(dialog->radPregnant, ui::VK_SHIFT);
    }
    // answered, the keys go on as usual
    dialog->radUnknown->SetChecked(true);
    dialog->chkIsolation->SetFocus();
    ui::test::KeyDown(dialog->chkIsolation, ui::VK_TAB);
    ui::Application->ProcessMessages();
    EXPECT_NE(dialog->ActiveControl(), dialog->radPregnant);
    ui::test::KeyUp(dialog->chkIsolation, ui::VK_TAB);
}

TEST_F(ImagingOrder, AManIsNotAskedAndSavesAnEmptyPregnancyAnswer) {
    SelectPatient(Brandvold);
    TfrmODRad* dialog = ReadyChestFilm();
    EXPECT_FALSE(dialog->radPregnant->Enabled());
    EXPECT_FALSE(dialog->radUnknown->Enabled());
    // The response must exist although its value is empty: for a man the answer is stored as
    // blank, not left out.
    ASSERT_NE(dialog->Responses()->FindResponseByName("PREGNANT", 1), nullptr);
    EXPECT_EQ(dialog->Responses()->IValueFor("PREGNANT", 1), "");
    EXPECT_FALSE(dialog->chkIsolation->Checked());
}

TEST_F(ImagingOrder, AnAcceptedExamIsSavedWithItsResponses) {
    TfrmODRad* dialog = ReadyChestFilm();
    ChooseModifier(dialog, "PORTABLE EXAM");
    dialog->memHistory->Lines()->SetText("Smoker, 40 pack-years");
    // Setting the text moves no focus, so leaving the history box is played by hand.
    dialog->memHistoryExit();
    dialog->cmdAccept->Click();
    // On failure the captured message boxes are printed, which show why the order was refused.
    ASSERT_TRUE(WUZQOkToSave) << testing::PrintToString(FBoxes);
    // Keys are a prompt number and an instance. Prompt 4 holds the procedure, 761 the modifiers,
    // 763 the transport and 764 the category, so a second modifier would be found under "761,2".
    EXPECT_EQ(SavedUnder("4,1"), "801");
    EXPECT_EQ(SavedUnder("761,1"), "1");
    EXPECT_EQ(SavedUnder("763,1"), "P");
    EXPECT_EQ(SavedUnder("764,1"), "I");
    EXPECT_EQ(SavedUnder("765,1"), "1");
    EXPECT_EQ(SavedUnder("767,1"), "1");
    EXPECT_EQ(SavedUnder("766,1"), "N");
    EXPECT_EQ(SavedUnder("769,1"), "Cough for three weeks");
    EXPECT_EQ(SavedUnder("773,1"), std::to_string(NorthWard));
    // The order text is made of procedure, modifier and reason; the clinical history is not part
    // of it.
    EXPECT_EQ(Value("SELECT text FROM order_entry WHERE ien = " + LastOrderIen()),
              "CHEST PA AND LATERAL PORTABLE EXAM Reason for Study: Cough for three weeks");
    // Saved under the type's group 35, not under group 3 with which the dialog was opened.
    EXPECT_EQ(Value("SELECT dialog_name || '|' || dgroup_ien FROM order_entry WHERE ien = " + LastOrderIen()),
              "JX OERR EXAM|35");
}

TEST_F(ImagingOrder, SetUpFromAQuickOrderAndFromASavedOrder) {
    TfrmODRad* quick = Open(OA_QUICK, "561", RadiologyGroup);
    EXPECT_EQ(quick->cboImageType->ItemID(), "1");
    EXPECT_EQ(quick->cboProcedure->ItemID(), "802");
    EXPECT_EQ(quick->lstSelectMod->Items()->Count(), 1);
    EXPECT_EQ(quick->cboTransport->ItemID(), "P");
    EXPECT_EQ(quick->cboUrgency->ItemID(), "1");
    EXPECT_EQ(quick->txtReason->Text(), "Shortness of breath");
    EXPECT_TRUE(quick->cboImageType->Enabled()) << "a quick order's type may change";
    quick->calRequestDate->SetText("TODAY");
    quick->cboSubmit->SelectByID("2");
    // Called by hand so that the date and location just set reach the responses before Accept.
    quick->ControlChange();
    quick->cmdAccept->Click();
    ASSERT_TRUE(WUZQOkToSave) << testing::PrintToString(FBoxes);
    // Read now, because saving the copy further down makes LastOrderIen() return another number.
    const std::string saved = LastOrderIen();
    delete quick;

    TfrmODRad* change = Open(OA_CHANGE, "X" + saved + ";1", RadiologyGroup);
    EXPECT_FALSE(change->cboImageType->Enabled()) << "a change keeps its type";
    EXPECT_EQ(change->cboProcedure->ItemID(), "802");
    EXPECT_EQ(change->lstSelectMod->Items()->Strings(0), "1^PORTABLE EXAM");
    EXPECT_EQ(change->cboTransport->ItemID(), "P");
    // The date comes back as the text that was entered, not as a calendar date.
    EXPECT_EQ(change->calRequestDate->Text(), "TODAY");
    EXPECT_TRUE(change->radNotPregnant->Checked());
    EXPECT_TRUE(change->chkIsolation->Checked());
    EXPECT_EQ(change->Responses()->IValueFor("REASON", 1), "Shortness of breath");
    delete change;

    TfrmODRad* copy = Open(OA_COPY, "C" + saved + ";1", RadiologyGroup);
    EXPECT_TRUE(copy->cboImageType->Enabled());
    EXPECT_EQ(copy->cmdQuit->Caption(), "Cancel");
    // Accepted untouched, so the date, location and reason must have come over from the saved
    // order for this to pass.
    copy->cmdAccept->Click();
    ASSERT_TRUE(WUZQOkToSave) << testing::PrintToString(FBoxes);
    // A copy makes a new order and leaves the saved one in place.
    EXPECT_NE(LastOrderIen(), saved);
    EXPECT_EQ(SavedUnder("4,1"), "802");
    EXPECT_EQ(SavedUnder("761,1"), "1");
}

TEST_F(ImagingOrder, AChangedResearchExamKeepsItsSourceModifiersAndPortableTransport) {
    SelectPatient("100006");   // DARROW,PENELOPE, seen in clinic
    // Location and provider are set before the dialog opens, so that the clinic patient's order
    // has a place and an orderer.
    Encounter->SetLocation(BlueClinic);
    Encounter->SetProvider(1201);
    TfrmODRad* dialog = Open(OA_CHANGE, "X9461;1", 37);
    EXPECT_EQ(dialog->cboCategory->ItemID(), "R");
    EXPECT_EQ(fODRad::Research, "Venous flow study 7");
    EXPECT_EQ(Rows(dialog->cboSubmit).size(), 2u);
    EXPECT_EQ(dialog->cboSubmit->ItemID(), "6");
    // Asserted because the next line reads the second row.
    ASSERT_EQ(dialog->lstSelectMod->Items()->Count(), 2);
    EXPECT_EQ(dialog->lstSelectMod->Items()->Strings(1), "3^LEFT");
    EXPECT_EQ(dialog->cboTransport->ItemID(), "P") << "the portable exam keeps the transport portable";
    EXPECT_TRUE(dialog->radNotPregnant->Checked());
    // No picker handler is in place: the source read from the saved order has to satisfy the
    // research rule by itself.
    EXPECT_EQ(Errors(dialog), "");
    dialog->cmdAccept->Click();
    ASSERT_TRUE(WUZQOkToSave) << testing::PrintToString(FBoxes);
    EXPECT_EQ(SavedUnder("772,1"), "Venous flow study 7");
    EXPECT_EQ(SavedUnder("761,2"), "3");
    EXPECT_EQ(SavedUnder("764,1"), "R");
}

TEST_F(ImagingOrder, AQuickOrderChosenFromTheListFillsTheControls) {
    TfrmODRad* dialog = Open();
    ChooseType(dialog, "CT SCAN");
    ChooseProcedure(dialog, "CT head STAT after a fall");
    // The box now holds the procedure that the quick order stands for, not the Q-prefixed id of
    // the row that was picked.
    EXPECT_EQ(dialog->cboProcedure->ItemID(), "811");
    EXPECT_EQ(dialog->LastRadID(), "811");
    EXPECT_EQ(dialog->cboUrgency->ItemID(), "2");
    EXPECT_EQ(dialog->calRequestDate->Text(), "NOW");
    EXPECT_EQ(dialog->txtReason->Text(), "Head injury after a fall");
    EXPECT_EQ(dialog->Responses()->IValueFor("ORDERABLE", 1), "811");
}

TEST_F(ImagingOrder, ANonNumericIsolationReplyIsShownAsTheHostsErrorAndEndsTheAction) {
    // The host answers with a word where the dialog needs a whole number.
    FHost.On("QBWDJX32 ISOLATN", [](const devserver::Request&) { return devserver::Reply::Text("YES"); });
    // Announces that a server error is wanted here; set before the call that provokes it.
    FExpectServerErrors = true;
    TfrmODRad* dialog = Open();
    // EAbort ends the action without a message of its own; the user has already been shown the
    // host's error, which is checked next.
    EXPECT_THROW(ChooseType(dialog, "GENERAL RADIOLOGY"), rtl::EAbort);
    ASSERT_EQ(FServerErrors.size(), 1u);
    EXPECT_NE(FServerErrors[0].find("QBWDJX32 ISOLATN: \"YES\" is not a whole number."), std::string::npos)
        << FServerErrors[0];
    // The flag that marks controls being filled must be cleared even when the exception cuts the
    // filling short.
    EXPECT_FALSE(dialog->Changing()) << "the dialog is not left half-way through filling its controls";
}

}  // namespace zelt::test
