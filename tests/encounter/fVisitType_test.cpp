// The visit type page inside the encounter dialog (one visit type, its modifiers, the
// providers), the primary provider question on its own, and the visit-related conditions
// frame's rules.
#include <gtest/gtest.h>

#include "VOKDialogFixture.h"
#include "accessibility/QZ508StaticText.h"
#include "controls/QBCtrls.h"
#include "encounter/fEncounterFrame.h"
#include "encounter/fVOKBase.h"
#include "encounter/fVOKProvider.h"
#include "encounter/fVisitType.h"
#include "encounter/mVisitRelated.h"
#include "foundation/QZUtils.h"
#include "foundation/uGlobalVar.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/ui/StdCtrls.h"
#include "support/ui/UiTestSupport.h"

namespace zelt::test {

namespace {

using Strings = std::vector<std::string>;
using devserver::Reply;
using devserver::Request;

// Fixture for the visit type page. The page is reached through the global frmVisitType while the
// dialog is open, so tests either check it inside the callback or copy values out and compare them
// after Run returns.
class VisitTypeTest : public VOKDialogTest {
protected:
    // Works the visit type page of an open dialog, then cancels it.
    void OnPage(TVOKData& Record, const std::function<void(TfrmVisitType&)>& Act) {
        // The button click inside the callback is what closes the dialog, so the callback returns
        // mrNone rather than a result of its own.
        Run(Record, false, [&](TfrmEncounterFrame&, int) {
            Act(*frmVisitType);
            // A failed ASSERT inside Act leaves Act alone, so this click still runs and the dialog
            // doesn't stay open.
            frmVisitType->btnCancel->Click();
            return ui::mrNone;
        });
    }
    // List lines are caret-separated with the shown name in piece 2, so the result holds names in
    // list order and is empty when nothing is checked.
    static Strings Checked(const TQBListBox* List) {
        Strings names;
        for (int i = 0; i < List->Items()->Count(); ++i)
            if (List->Checked(i)) names.push_back(Piece(List->Items()->Strings(i), '^', 2));
        return names;
    }
    // Compares the whole of piece 2 and returns the first match. The result is -1 when the name
    // isn't in the list, which callers must rule out before they use it as an index.
    static int LineOf(const TQBListBox* List, const std::string& Name) {
        for (int i = 0; i < List->Items()->Count(); ++i)
            if (Piece(List->Items()->Strings(i), '^', 2) == Name) return i;
        return -1;
    }
    // A click on the line's box: the line takes the focus, then its check changes.
    static void Click(TQBListBox* List, const std::string& Name, bool Checked) {
        const int line = LineOf(List, Name);
        // The ASSERT returns from this helper and not from the calling test, so after a wrong name
        // the test goes on and its later expectations fail as well.
        ASSERT_GE(line, 0) << Name;
        List->SetFocusIndex(line);
        List->SetChecked(line, Checked);
    }
};

}  // namespace

TEST_F(VisitTypeTest, TheRecordsVisitTypeIsFoundInItsSectionAndChecked) {
    TVOKData record;
    MakeRecord(record);
    // Piece 2 is the code the page must take over, piece 3 the section it must open at and piece 4
    // the name of the line it must check.
    record.FVisitType.SetFromString("CPT^99203^NEW PATIENT^NEW PATIENT, LIMITED^1^1201");
    std::string section;
    Strings checked;
    OnPage(record, [&](TfrmVisitType& P) {
        section = Piece(P.lstVTypeSection->Items()->Strings(P.lstVTypeSection->ItemIndex()), '^', 2);
        checked = Checked(P.lbxVisits);
        EXPECT_EQ(uVisitType->Code, "99203");
    });
    EXPECT_EQ(section, "NEW PATIENT");
    EXPECT_EQ(checked, (Strings{"NEW PATIENT, LIMITED"}));
}

TEST_F(VisitTypeTest, OnlyOneVisitTypeIsCheckedAndItsModifiersAreTheVisitTypes) {
    TVOKData record;
    MakeRecord(record);
    OnPage(record, [&](TfrmVisitType& P) {
        EXPECT_EQ(P.lstVTypeSection->ItemIndex(), 0) << "the clinic selects its first section itself";
        Click(P.lbxVisits, "LIMITED EXAM", true);
        // Brings the modifier list and its heading to LIMITED EXAM before both are read below.
        P.ShowModifiers();
        EXPECT_EQ(uVisitType->Code, "99213");
        EXPECT_EQ(uVisitType->Category, "ESTABLISHED PATIENT");
        EXPECT_EQ(uVisitType->ProcProvider, 1201);
        EXPECT_EQ(P.lblMod->Caption(), "Modifiers for LIMITED EXAM");
        ASSERT_GE(LineOf(P.lbMods, "Significant, Separately Identifiable E/M Service"), 0);
        Click(P.lbMods, "Significant, Separately Identifiable E/M Service", true);
        // The string holds one number per modifier, each closed by a semicolon. The number is the
        // entry's own, here 1, and not the modifier code 25.
        EXPECT_EQ(uVisitType->Modifiers, "1;");
        // Adding entry 2 and then taking entry 1 out must remove just the part "1;", which leaves
        // "2;".
        Click(P.lbMods, "Distinct Procedural Service", true);
        Click(P.lbMods, "Significant, Separately Identifiable E/M Service", false);
        EXPECT_EQ(uVisitType->Modifiers, "2;") << "taking 25 out again leaves the rest";
        // LIMITED EXAM is still checked at this point and the test doesn't uncheck it. The page
        // has to do so itself, and it must also replace the code 99213 with 99212 and drop the
        // modifier "2;".
        Click(P.lbxVisits, "BRIEF EXAM", true);
        EXPECT_EQ(Checked(P.lbxVisits), (Strings{"BRIEF EXAM"}));
        EXPECT_EQ(uVisitType->Code, "99212");
        EXPECT_EQ(uVisitType->Modifiers, "") << "a new visit type starts without modifiers";
        // Unchecking the one checked line is allowed and leaves no visit type at all, so the code
        // goes back to empty instead of falling back to an earlier choice.
        Click(P.lbxVisits, "BRIEF EXAM", false);
        EXPECT_EQ(uVisitType->Code, "");
        EXPECT_TRUE(Checked(P.lbxVisits).empty());
    });
}

TEST_F(VisitTypeTest, DefaultModifiersAreShownCheckedButNotWrittenIntoTheVisitType) {
    TVOKData record;
    MakeRecord(record);
    OnPage(record, [&](TfrmVisitType& P) {
        const int line = LineOf(P.lbxVisits, "LIMITED EXAM");
        ASSERT_GE(line, 0);
        // the host's visit lines bring no defaults; a line that carries modifier 25 in piece 7
        P.lbxVisits->Items()->Put(line, P.lbxVisits->Items()->Strings(line) + "^25");
        // The line is selected and its click handler called without setting the check. The check
        // found on the visit below therefore comes from showing its default modifiers.
        P.lbxVisits->SetItemIndex(line);
        P.lbxVisitsClick(P.lbxVisits);
        EXPECT_EQ(Checked(P.lbMods), (Strings{"Significant, Separately Identifiable E/M Service"}));
        EXPECT_EQ(Checked(P.lbxVisits), (Strings{"LIMITED EXAM"})) << "showing the defaults checks the visit";
        EXPECT_EQ(uVisitType->Code, "99213");
        // The modifier box is checked on the page, yet the visit type still has an empty modifier
        // string: a default counts as chosen only on the screen.
        EXPECT_EQ(uVisitType->Modifiers, "");
    });
}

TEST_F(VisitTypeTest, ProvidersAreAddedOnceAndOneIsMadePrimary) {
    TVOKData record;
    MakeRecord(record);
    Strings lines;
    OnPage(record, [&](TfrmVisitType& P) {
        EXPECT_EQ(P.cboPtProvider->ItemIEN(), 1201) << "the list starts at the user";
        EXPECT_FALSE(P.btnDelete->Enabled());
        // Restarts the list at this name before entry 1212 is asked for. A negative result from
        // SelectByIEN would mean that the entry isn't among the list's lines.
        P.cboPtProvider->InitLongList("FAIRWEATHER");
        ASSERT_GE(P.cboPtProvider->SelectByIEN(1212), 0);
        // The selection was made from code, so the test refreshes the buttons itself before it
        // looks at them.
        P.UpdateProviderButtons();
        EXPECT_TRUE(P.btnAdd->Enabled());
        P.btnAddClick(P.btnAdd);
        // The second press with the same person must change nothing. The list is later expected to
        // hold two lines, 1201 and 1212, and not three.
        P.btnAddClick(P.btnAdd);
        // Adding also selects the new line, and the Primary button that is pressed next works on
        // that selection.
        EXPECT_EQ(P.lbProviders->ItemIEN(), 1212);
        P.btnPrimaryClick(P.btnPrimary);
        // The lines are copied before the deletion below, so they show both providers with the
        // primary mark already in place.
        for (int i = 0; i < P.lbProviders->Items()->Count(); ++i) lines.push_back(P.lbProviders->Items()->Strings(i));
        EXPECT_EQ(uProviders->PrimaryIEN(), 1212);
        // Provider 1201 is deleted while 1212 is primary, which leaves one provider in the working
        // list.
        P.lbProviders->SelectByIEN(1201);
        P.btnDeleteClick(P.btnDelete);
        EXPECT_EQ(uProviders->Count(), 1);
    });
    ASSERT_EQ(lines.size(), 2u);
    // Exactly one line must both start with the number and carry the primary mark. The caret
    // belongs to the prefix, so a longer number such as 12125 wouldn't match.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& L) { return L.rfind("1212^", 0) == 0 && L.find(" (Primary)") != std::string::npos; }),
              1)
        << lines[0] << " / " << lines[1];
    EXPECT_EQ(record.FProviders.PrimaryIEN(), 1201) << "cancelled: the record keeps its providers";
}

TEST_F(VisitTypeTest, AHistoricalVisitOffersAnyPersonAndOthersOnlyProviders) {
    // Category E is the historical visit and A stands for the other kind. The two rounds differ in
    // nothing else, so a difference in the provider request comes from the category.
    for (const char category : {'E', 'A'}) {
        TVOKData record;
        MakeRecord(record);
        record.FEncSvcCat = category;
        // The list of calls grows over both rounds. Without this count the second round could pass
        // on the request that the first one made.
        const size_t before = CallsOf("QBWU NEWPERS").size();
        OnPage(record, [](TfrmVisitType&) {});
        const auto calls = CallsOf("QBWU NEWPERS");
        ASSERT_GT(calls.size(), before);
        const std::vector<std::string> params = Literals(calls.back());
        if (category == 'E') {
            // Two forms mean "any person": fewer than four parameters, or a fourth one that is
            // empty. The size is tested first so that index 3 is never read past the end.
            EXPECT_TRUE(params.size() < 4 || params[3].empty()) << "any person";
        } else {
            ASSERT_GE(params.size(), 4u);
            EXPECT_FALSE(params[3].empty()) << "users with a person class on the day";
        }
    }
}

TEST_F(VisitTypeTest, ALocationWithoutVisitSectionsShowsTheNoSectionsLine) {
    // The sections are removed before the dialog opens, so the page finds none when it fills its
    // list.
    FHost.DataStore().Execute("DELETE FROM encounter_form_section WHERE location_ien = 21 AND kind = 'VISIT'", {});
    TVOKData record;
    MakeRecord(record);
    Strings lines;
    // Starts at 0 because the expected value is -1; a callback that never ran couldn't pass the
    // check.
    int selected = 0;
    OnPage(record, [&](TfrmVisitType& P) {
        for (int i = 0; i < P.lstVTypeSection->Items()->Count(); ++i) lines.push_back(P.lstVTypeSection->Items()->Strings(i));
        selected = P.lstVTypeSection->ItemIndex();
    });
    // The line shown is a message and not a section, which its number -1 tells. It must stay
    // unselected as well.
    EXPECT_EQ(lines, (Strings{"-1^No sections found"}));
    EXPECT_EQ(selected, -1);
}

// ---- The primary provider question

class PrimaryProviderTest : public VOKDialogTest {
protected:
    // The tests below need a record that starts without a primary provider; the one that wants a
    // primary adds it itself.
    PrimaryProviderTest() { MakeRecord(FRecord, false); }
    // Runs the primary provider check and answers each dialog it opens through FOnProvider. The
    // result is true when the encounter still has no primary provider afterwards and false when it
    // has one.
    bool Ask() {
        ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
            // The cast is to a reference, so a dialog of another type throws here instead of being
            // answered as if it were the provider question.
            auto& D = dynamic_cast<TfrmVOKProvider&>(Form);
            FProviderQuestions.push_back(D.lblMsg->Caption());
            // Puts both captions in one string, with "/select" added when the Select button shows.
            // A question about a person gives "&Yes/&No/select", the selection mode gives
            // "&OK/&Cancel".
            FButtons.push_back(D.btnYes->Caption() + "/" + D.btnNo->Caption() + (D.btnSelect->Visible() ? "/select" : ""));
            return FOnProvider(D);
        });
        return NoPrimaryVOKProvider(FRecord.FProviders, FRecord);
    }
    TVOKData FRecord;
    Strings FButtons;
};

TEST_F(PrimaryProviderTest, WithAPrimaryProviderNothingIsAsked) {
    FRecord.FProviders.AddProvider("1212", "FAIRWEATHER,CALLUM", true);
    // No question is expected. The answer is there so that one which did appear would be recorded
    // and then fail the check on the list of questions.
    FOnProvider = [](TfrmVOKProvider&) { return ui::mrYes; };
    EXPECT_FALSE(Ask());
    EXPECT_TRUE(FProviderQuestions.empty());
}

TEST_F(PrimaryProviderTest, NoToTheDefaultProviderAsksAboutThePendingUser) {
    FHost.On("DNX GET DEFAULT PROVIDER", [](const Request&) { return Reply::Text("1212^FAIRWEATHER,CALLUM"); });
    // FUseDefault tells the two questions apart. The one about the default provider gets No, the
    // one about the user gets Yes, and so 1201 becomes primary and not 1212.
    FOnProvider = [](TfrmVOKProvider& D) { return D.FUseDefault ? ui::mrNo : ui::mrYes; };
    EXPECT_FALSE(Ask());
    EXPECT_EQ(FProviderQuestions, (Strings{"Is FAIRWEATHER,CALLUM the Primary Provider for this Encounter?",
                                           "Are You, TALLIS,MAREN, the Primary Provider for this Encounter?"}));
    EXPECT_EQ(FButtons, (Strings{"&Yes/&No/select", "&Yes/&No/select"}));
    EXPECT_EQ(FRecord.FProviders.PrimaryIEN(), 1201);
}

TEST_F(PrimaryProviderTest, RefusingEveryCandidateLeavesNoPrimary) {
    FHost.On("DNX GET DEFAULT PROVIDER", [](const Request&) { return Reply::Text("1212^FAIRWEATHER,CALLUM"); });
    FOnProvider = [](TfrmVOKProvider&) { return ui::mrNo; };
    // Both candidates, the default provider and the user, are refused. The dialog isn't shown a
    // third time, and the result reports that there is no primary.
    EXPECT_TRUE(Ask());
    EXPECT_EQ(FProviderQuestions.size(), 2u);
}

TEST_F(PrimaryProviderTest, WithoutCandidatesTheQuestionOpensInSelectionModeAndRefusesAnInvalidProvider) {
    // nobody holds an active person class: neither the user nor the clinic's default is offered
    bool active = false;
    // The handler captures the flag by reference, so setting it to true further down changes the
    // host's answer without a second registration.
    FHost.On("QBWVOK ACTIVE PROV", [&active](const Request&) { return Reply::Text(active ? "1" : "0"); });
    FOnProvider = [&](TfrmVOKProvider& D) {
        EXPECT_TRUE(D.cboPrimary->Visible());
        EXPECT_FALSE(D.btnSelect->Visible());
        EXPECT_EQ(D.cboPrimary->Caption(), "Please Select the Primary Provider for this Encounter.");
        // The list does offer provider 1201 although the host calls the person inactive. The
        // refusal comes from the change handler called next.
        EXPECT_GE(D.cboPrimary->SelectByIEN(1201), 0);
        D.cboPrimaryChange(D.cboPrimary);
        EXPECT_EQ(D.cboPrimary->ItemIndex(), -1) << "the invalid choice is taken back";
        // OK is pressed with the choice already taken back, so no provider is set and Ask still
        // returns true.
        return ui::mrOk;
    };
    EXPECT_TRUE(Ask());
    EXPECT_EQ(FButtons, (Strings{"&OK/&Cancel"}));
    ASSERT_EQ(FBoxes.size(), 1u);
    // A recorded message box starts with its title and a colon, so piece 1 by colon is the title
    // alone.
    EXPECT_EQ(Piece(FBoxes[0], ':', 1), "Invalid Provider");
    EXPECT_NE(FBoxes[0].find(" does not have an active person class."), std::string::npos) << FBoxes[0];
    active = true;  // now the user is offered, and accepted
    FOnProvider = [](TfrmVOKProvider&) { return ui::mrYes; };
    EXPECT_FALSE(Ask());
    EXPECT_EQ(FRecord.FProviders.PrimaryIEN(), 1201);
}

// ---- The conditions frame

class VisitRelatedTest : public testing::Test {
protected:
    // The frame gets no owner, so the unique pointer is what frees it. Some tests replace it with
    // a new frame to start from a fresh state.
    VisitRelatedTest() : FFrame(rtl::CreateUnique<TfraVisitRelated>(nullptr)) {}
    // Every condition asked (CL only when in use).
    void AllowAll() {
        TSCConditions all;
        all.SCAllow = all.AOAllow = all.IRAllow = all.ECAllow = all.MSTAllow = all.HNCAllow = all.CVAllow =
            all.SHDAllow = all.CLAllow = true;
        FFrame->InitAllow(all);
        // The values go in the order SC, AO, IR, EC, MST, HNC, CV, SHD, CL, with -1 for
        // unanswered. CV is given 0 because an unanswered CV would be turned into 1.
        FFrame->InitRelated(-1, -1, -1, -1, -1, -1, 0, -1, -1);
    }
    // Returns the nine answers in the same order as InitRelated takes them: 1 is yes, 0 is no and
    // -1 is unanswered or not asked. Index 0 is SC and index 8 is CL.
    std::vector<int> Read() const {
        std::vector<int> v(9);
        FFrame->GetRelated(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]);
        return v;
    }
    ui::TCheckBox* Box(const char* Name) const { return dynamic_cast<ui::TCheckBox*>(FFrame->FindComponent(Name)); }
    std::unique_ptr<TfraVisitRelated> FFrame;
};

TEST_F(VisitRelatedTest, ServiceConnectionAndTheExposuresExcludeEachOther) {
    struct Case {
        const char* Name;
        std::vector<const char*> Clicks;  // boxes the user checks, in order ("-" unchecks the next)
        std::vector<int> Answers;         // SC AO IR EC MST HNC CV SHD CL
        bool ExposuresEnabled;
    };
    // In the first case, AO yes sets AO to 1 and SC to 0. SC yes then sets SC to 1, returns AO to
    // -1 and disables the exposures, which gives 1, -1 and so on. CV stays 0 throughout because
    // AllowAll set it, and CL reads -1 because it isn't in use.
    const Case cases[] = {
        {"SC yes disables and clears the exposures", {"chkAOYes", "chkSCYes"}, {1, -1, -1, -1, -1, -1, 0, -1, -1}, false},
        {"unchecking SC yes brings them back", {"chkSCYes", "-", "chkSCYes"}, {-1, -1, -1, -1, -1, -1, 0, -1, -1}, true},
        {"an exposure answers SC no", {"chkAOYes"}, {0, 1, -1, -1, -1, -1, 0, -1, -1}, true},
        {"shipboard hazard too", {"chkSHDYes"}, {0, -1, -1, -1, -1, -1, 0, 1, -1}, true},
        {"MST stands apart", {"chkSCYes", "chkMSTYes"}, {1, -1, -1, -1, 1, -1, 0, -1, -1}, false},
        {"yes then no keeps one", {"chkHNCYes", "chkHNCNo"}, {-1, -1, -1, -1, -1, 0, 0, -1, -1}, true},
    };
    for (const Case& c : cases) {
        // A new frame for each case, so that checks and disabled boxes from the case before don't
        // carry over.
        FFrame = rtl::CreateUnique<TfraVisitRelated>(nullptr);
        AllowAll();
        bool uncheck = false;
        for (const char* name : c.Clicks) {
            if (std::string(name) == "-") {
                // The dash isn't the name of a box. It turns the next click into an uncheck, and
                // the flag is cleared after that one click.
                uncheck = true;
                continue;
            }
            Box(name)->SetChecked(!uncheck);
            uncheck = false;
        }
        EXPECT_EQ(Read(), c.Answers) << c.Name;
        // A Yes box of one exposure and a No box of another are looked at, so the rule is seen on
        // both sides of a pair.
        EXPECT_EQ(FFrame->chkAOYes->Enabled(), c.ExposuresEnabled) << c.Name;
        EXPECT_EQ(FFrame->chkSHDNo->Enabled(), c.ExposuresEnabled) << c.Name;
    }
}

TEST_F(VisitRelatedTest, ReadingSettingAndTheCombatVeteransDefault) {
    TSCConditions some;
    some.SCAllow = some.AOAllow = some.CVAllow = true;
    FFrame->InitAllow(some);
    // Answers are handed in for pairs that aren't asked too. IR comes in as 1 and reads back as
    // -1, while CV, which is asked, comes in as -1 and reads back as 1.
    FFrame->InitRelated(0, 1, 1, 1, 1, 1, -1, 1, 1);
    EXPECT_EQ(Read(), (std::vector<int>{0, 1, -1, -1, -1, -1, 1, -1, -1}))
        << "unasked pairs read -1, the unanswered combat veteran is related, CL is not in use";
    // Bold type marks a pair that is asked. AO is allowed above and IR isn't.
    EXPECT_TRUE(FFrame->chkAONo->Font()->Style() & ui::fsBold);
    EXPECT_FALSE(FFrame->chkIRNo->Font()->Style() & ui::fsBold);
    // both boxes of a pair set from outside: No wins
    FFrame->chkSCYes->SetChecked(true);
    FFrame->chkSCNo->SetChecked(true);
    EXPECT_EQ(Read()[0], 0);
    TVOKData record;
    FFrame->GetRelated(record);
    // AO was 1 at first. Checking SC yes cleared it to -1, and checking SC no afterwards doesn't
    // bring the old answer back.
    EXPECT_EQ(record.FAORelated, -1) << "SC no leaves the exposure as the click rules left it";
    EXPECT_EQ(record.FCLRelated, -1);
}

TEST_F(VisitRelatedTest, CampVuvedevIsAskedOnlyWhileInUse) {
    IsVuvedevActive = true;
    // Resets the global however the test ends, so that later tests don't get the extra row.
    rtl::TScopeExit restore([] { IsVuvedevActive = false; });
    // The fixture built its frame while the flag was still false, so the test needs a new one
    // built after the flag is set.
    FFrame = rtl::CreateUnique<TfraVisitRelated>(nullptr);
    EXPECT_TRUE(FFrame->chkCLYes->Visible());
    TSCConditions cl;
    cl.CLAllow = true;
    FFrame->InitAllow(cl);
    // The sender here is the frame and not a check box, and the handler has to cope with that.
    FFrame->chkClick(FFrame.get());
    FFrame->InitRelated(-1, -1, -1, -1, -1, -1, -1, -1, 1);
    EXPECT_EQ(Read()[8], 1);
    // Checking No from code also takes the check off Yes, so the pair reads 0.
    FFrame->chkCLNo->SetChecked(true);
    EXPECT_EQ(Read()[8], 0);
    EXPECT_FALSE(FFrame->chkCLYes->Checked());
}

TEST_F(VisitRelatedTest, ADisabledBoxIsReadThroughAFocusableText) {
    TSCConditions sc;
    sc.SCAllow = true;
    FFrame->InitAllow(sc);
    // The pointer found here is used again after the second InitAllow. It relies on the caption
    // entries staying where they are and being updated in place.
    const tQZ508Captions* orange = nullptr;
    for (const tQZ508Captions& entry : FFrame->QZ508Captions())
        if (entry.CheckBox == FFrame->chkAONo) orange = &entry;
    ASSERT_NE(orange, nullptr);
    EXPECT_EQ(orange->QZ508Label->Caption(), "Agent Orange Exposure disabled");
    // While the pair is disabled its caption moves to the label and the box shrinks to 20. The
    // original text is kept with its three trailing spaces, so that it can be put back exactly.
    EXPECT_EQ(FFrame->chkAONo->Caption(), "");
    EXPECT_EQ(FFrame->chkAONo->Width(), 20);
    EXPECT_TRUE(orange->QZ508Label->Visible());
    EXPECT_EQ(orange->OrigCaption, "Agent Orange Exposure   ");
    sc.AOAllow = true;
    FFrame->InitAllow(sc);
    EXPECT_EQ(FFrame->chkAONo->Caption(), "Agent Orange Exposure   ");
    EXPECT_FALSE(orange->QZ508Label->Visible());
}

}  // namespace zelt::test

namespace zelt::test {

TEST_F(VisitTypeTest, TheDemoPatientIsAskedAboutHisExposuresAndTheAnswersAreKeptOnOK) {
    TVOKData record;
    MakeRecord(record);
    std::vector<bool> enabled;
    // Calls Run directly because OnPage cancels, and here the answers have to reach the record
    // through OK.
    Run(record, false, [&](TfrmEncounterFrame&, int) {
        TfraVisitRelated& frame = *frmVisitType->fraVisitRelated;
        for (ui::TCheckBox* box : {frame.chkSCYes, frame.chkAOYes, frame.chkIRYes, frame.chkECYes, frame.chkMSTYes,
                                   frame.chkHNCYes, frame.chkSHDYes})
            enabled.push_back(box->Enabled());
        frame.chkAOYes->SetChecked(true);
        frame.chkMSTNo->SetChecked(true);
        frmVisitType->btnOK->Click();
        return ui::mrNone;
    });
    // The order is that of the boxes listed above: SC, EC and HNC aren't asked of this patient,
    // while AO, IR, MST and SHD are.
    EXPECT_EQ(enabled, (std::vector<bool>{false, true, true, false, true, false, true}));
    EXPECT_EQ(record.FAORelated, 1);
    EXPECT_EQ(record.FMSTRelated, 0);
    // This pair was asked and left alone, and it is stored as -1 just like one that wasn't asked.
    EXPECT_EQ(record.FIRRelated, -1);
    EXPECT_EQ(record.FSCRelated, -1) << "not asked";
    EXPECT_TRUE(record.FSCChanged);
}

}  // namespace zelt::test

namespace zelt::test {

// Every shown row of "Visit Related To" lies inside its group box and the box inside the frame's
// scroll box, so that nothing scrolls, with and without the Camp Vuvedev row; the lists of the top
// band keep the height they had.
TEST_F(VisitTypeTest, EveryVisitRelatedRowShowsWithoutScrolling) {
    for (const bool vuvedev : {false, true}) {
        SCOPED_TRACE(vuvedev ? "with Camp Vuvedev" : "without Camp Vuvedev");
        IsVuvedevActive = vuvedev;
        rtl::TScopeExit restore([] { IsVuvedevActive = false; });
        TVOKData record;
        MakeRecord(record);
        int topBand = 0;
        int rows = 0;
        Run(record, false, [&](TfrmEncounterFrame&, int) {
            TfraVisitRelated& frame = *frmVisitType->fraVisitRelated;
            ui::TGroupBox* box = frame.gbVisitRelatedTo;
            for (int i = 0; i < box->ControlCount(); ++i) {
                auto* check = dynamic_cast<ui::TCheckBox*>(box->Controls(i));
                // Other controls and hidden boxes are skipped, so the Camp Vuvedev pair counts
                // only in the round where it shows.
                if (!check || !check->Visible()) continue;
                ++rows;
                // Positions are relative to the parent, so each level is measured against its own
                // container: row in group box, group box in scroll box, frame in middle panel.
                EXPECT_LE(check->Top() + check->Height(), box->ClientHeight()) << check->Name();
                EXPECT_LE(check->Left() + check->Width(), box->ClientWidth()) << check->Name();
            }
            EXPECT_LE(box->Top() + box->Height(), frame.sbxVisitRelated->ClientHeight());
            EXPECT_LE(frame.Top() + frame.Height(), frmVisitType->pnlMiddle->ClientHeight());
            EXPECT_LE(frmVisitType->pnlMiddle->Top() + frmVisitType->pnlMiddle->Height(),
                      frmVisitType->pnlBottom->Top());
            topBand = frmVisitType->pnlTop->Height();
            frmVisitType->btnCancel->Click();
            return ui::mrNone;
        });
        // Eight conditions with a Yes and a No box each make 16, and the Camp Vuvedev pair makes
        // 18. The count also shows that the loop above did look at the rows.
        EXPECT_EQ(rows, vuvedev ? 18 : 16);
        EXPECT_GE(topBand, 125) << "the type, section and modifier lists lost their height";
    }
}

// No two captions of an encounter page share an accelerator, and each page's OK and Cancel carry
// theirs.
TEST_F(VisitTypeTest, EachEncounterPagesAcceleratorsAreItsOwn) {
    TVOKData record;
    MakeRecord(record);
    std::vector<std::string> pages;
    Run(record, false, [&](TfrmEncounterFrame& D, int) {
        for (int tab = 0; tab < D.Forms()->Count(); ++tab) {
            TfrmVOKBase* page = D.PageOfTab(tab);
            // A tab may have no page behind it, and such a tab is passed over. The count after the
            // dialog makes sure that at least nine pages were looked at.
            if (!page) continue;
            SCOPED_TRACE(page->Name());
            pages.push_back(page->Name());
            EXPECT_EQ(ui::test::SharedAccelerators(page), std::vector<std::string>{});
            const auto letters = ui::test::Accelerators(page);
            // Exactly one O and one C per page, so neither letter is taken by a second caption.
            EXPECT_EQ(letters.count('O'), 1u);
            EXPECT_EQ(letters.count('C'), 1u);
        }
        frmVisitType->btnCancel->Click();
        return ui::mrNone;
    });
    EXPECT_GE(pages.size(), 9u);
}

}  // namespace zelt::test
