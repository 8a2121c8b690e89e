// The laboratory test model over the host's lab catalogue: which sample is chosen by index and by
// key variable, the fixed sample, all samples for a test naming none, the required comment from
// the test or the sample, the forced urgency, the "Other..." items and the urgencies lab collect
// may ask for, and how the blood bank reads the same tests by its own rules.
#include <gtest/gtest.h>

#include "OrderDialogsFixture.h"
#include "controls/QBCtrls.h"
#include "foundation/QBFn.h"
#include "orderdialogs/fODLab.h"

namespace zelt::test {

using namespace zelt::fODLab;

// Builds laboratory test models from the host's catalogue and checks what they settle on. The
// constructor of a model reads the key variables, the default urgency and an optional set of quick
// order answers, so a test sets these up first; afterwards ChangeCollSamp moves the model to
// another sample, and the Load methods fill a combo box from it. The key variables and the default
// urgency are shared by the whole lab dialog, and building a model can itself change the default.
// The last model test passes its own copies instead, to show that two dialogs do not disturb each
// other.
class LabTestModel : public OrderDialogsTest {
protected:
    // The default urgency is 9, ROUTINE in the catalogue, so a test that forces no urgency has a
    // known value to fall back on.
    LabTestModel() {
        FHost.DataStore().LoadFixture("demo_labs");
        FHost.DataStore().LoadFixture("demo_labordering");
        ServerVars = {};
        uDfltUrgency = 9;
        FCombo = std::make_unique<TQBComboBox>(nullptr);
    }
    // Puts the shared state back for whatever runs next in this process. The body runs before the
    // members are destroyed, so ALabTest is released while the combo box still exists.
    ~LabTestModel() override {
        ServerVars = {};
        uDfltUrgency = 0;
        ALabTest.reset();
    }

    // Replaces the host's answer about keys: 1 for ZWLAB, 0 for any other name. It stays in force
    // after the call, so a check made without the key has to come before it.
    void GrantLabKey() {
        FHost.On("QBWU HASKEY", [](const devserver::Request& r) {
            return devserver::Reply::Text(r.Params.at(0).Value == "ZWLAB" ? "1" : "0");
        });
    }
    Lines ComboLines() const { return LinesOf(*FCombo->Items()); }

    // Created without an owner, so this pointer alone frees it.
    std::unique_ptr<TQBComboBox> FCombo;
};

TEST_F(LabTestModel, TheChosenSampleAndWhatFollowsFromIt) {
    // Chosen and Specimen are 0 when nothing is selected, as for test 406. Samples is the list
    // length after construction, so it includes a sample added for the key variable. Test 401
    // shows this: key 2 is already among its two samples and the count stays 2, while key 5 is
    // not, so the count becomes 3 and specimen 71 and the URINE VOLUME comment come along with it.
    struct Case {
        const char* Test;
        const char* KeySample;
        int Chosen;            // sample IEN
        bool Unique;
        int Specimen;
        const char* ReqComment;
        int Samples;
    } cases[] = {
        {"401", "", 1, false, 70, "", 2},                       // lab collect sample before the default
        {"403", "", 1, false, 70, "", 3},
        {"404", "", 2, false, 72, "", 2},                       // index 1 of the test is sample 2
        {"405", "", 3, true, 73, "", 1},                        // unique sample
        {"401", "2", 2, false, 72, "", 2},                      // the key variable's sample
        {"401", "5", 5, false, 71, "URINE VOLUME", 3},          // one more sample, from the host
        {"405", "5", 3, true, 73, "", 1},                       // a unique sample takes no other
        {"409", "", 2, false, 72, "TDM (PEAK-TROUGH)", 1},      // the test's comment
        {"408", "", 6, true, 73, "ANTICOAGULATION", 1},         // the sample's comment
        {"411", "", 5, true, 71, "URINE VOLUME", 1},
        {"406", "", 0, false, 0, "", 9},                        // no sample named: every sample
    };
    for (const Case& c : cases) {
        // Set before the model is built, because the sample is chosen in the constructor. Rows
        // with an empty key also clear what the previous row left.
        ServerVars.ZWFSAMP = c.KeySample;
        TLabTest test(c.Test, nullptr);
        EXPECT_EQ(test.CollSamp, c.Chosen) << c.Test << " key " << c.KeySample;
        EXPECT_EQ(test.UniqueCollSamp, c.Unique) << c.Test;
        EXPECT_EQ(test.ObtainCollSamp(), !c.Unique) << c.Test;
        EXPECT_EQ(test.Specimen, c.Specimen) << c.Test << " key " << c.KeySample;
        EXPECT_EQ(test.CurReqComment, c.ReqComment) << c.Test << " key " << c.KeySample;
        // A comment is to be asked for exactly when the expected text is not empty.
        EXPECT_EQ(test.ObtainComment(), *c.ReqComment != '\0') << c.Test;
        EXPECT_EQ(test.CollSampCount, c.Samples) << c.Test << " key " << c.KeySample;
        EXPECT_EQ(static_cast<int>(test.CollSampList.size()), c.Samples) << c.Test;
    }
}

TEST_F(LabTestModel, ATestWithoutSamplesOffersEverySampleAndSpecimen) {
    TLabTest test("406", nullptr);
    EXPECT_FALSE(test.LabCanCollect()) << "no sample chosen";
    EXPECT_TRUE(test.ObtainSpecimen());
    EXPECT_EQ(test.SpecimenList.Count(), 9) << "the test's four and the rest of the laboratory's";
    EXPECT_EQ(test.SpecimenList[0], "70^BLOOD");
    // The result is a position in CollSampList, not an IEN, and is -1 for a sample not in the
    // list, so the assertion guards the subscript that follows.
    const int swab = test.IndexOfCollSamp(7);
    ASSERT_GE(swab, 0);
    EXPECT_EQ(test.CollSampList[swab]->WardComment.Text(), "Name the site on the label.\r\n");
    test.ChangeCollSamp(7);
    EXPECT_TRUE(test.ObtainSpecimen()) << "a swab has no specimen of its own";
    // Sample 5 brings its own specimen, so there is nothing left to ask, and its required comment
    // replaces the test's.
    test.ChangeCollSamp(5);
    EXPECT_FALSE(test.ObtainSpecimen());
    EXPECT_EQ(test.NameOfSpecimen(), "URINE");
    EXPECT_EQ(test.CurReqComment, "URINE VOLUME");
    test.ChangeCollSamp(1);
    EXPECT_EQ(test.CurReqComment, "") << "the test's own comment again";
}

TEST_F(LabTestModel, LabCollectIsOfferedForTheLaboratorysSampleOnly) {
    TLabTest test("403", nullptr);
    EXPECT_TRUE(test.LabCanCollect());
    // The model starts on sample 1, which the laboratory collects; sample 2 belongs to the same
    // test but is not collected by it, so the answer follows the chosen sample and not the test.
    test.ChangeCollSamp(2);
    EXPECT_FALSE(test.LabCanCollect());
    EXPECT_EQ(test.NameOfCollSamp(), "SERUM");
}

TEST_F(LabTestModel, AForcedUrgencyIsTheOnlyOneAndTheDialogsDefault) {
    TLabTest stat("407", nullptr);
    EXPECT_TRUE(stat.ForceUrgency);
    EXPECT_FALSE(stat.ObtainUrgency());
    EXPECT_EQ(stat.Urgency, 2);
    EXPECT_EQ(stat.NameOfUrgency(), "STAT");
    EXPECT_EQ(LinesOf(stat.UrgencyList), Lines{"2^STAT"});
    // Building the model wrote this value: a forced urgency overwrites the shared default. The
    // tests further down therefore have to set 9 again.
    EXPECT_EQ(uDfltUrgency, 2);

    uDfltUrgency = 9;
    ServerVars.ZWFURG = "10";
    TLabTest preop("401", nullptr);
    EXPECT_EQ(preop.Urgency, 10) << "the key variable's urgency";
    TLabTest forced("407", nullptr);
    EXPECT_EQ(forced.Urgency, 2) << "the test's own wins";
    ServerVars.ZWFURG = "";
    // The forced model above has set the default to 2 once more. Without this line the routine
    // test would start from 2, not 9.
    uDfltUrgency = 9;
    TLabTest routine("401", nullptr);
    EXPECT_EQ(routine.Urgency, 9);
}

TEST_F(LabTestModel, OtherSamplesAreOfferedUnlessAChemistryTestForAUserWithoutTheKey) {
    struct Case {
        const char* Test;
        bool Key;
        bool Other;
    } cases[] = {{"401", false, false}, {"401", true, true}, {"405", false, true}, {"406", false, true}};
    for (const Case& c : cases) {
        if (c.Key) GrantLabKey();
        TLabTest test(c.Test, nullptr);
        test.LoadCollSamp(FCombo.get());
        const Lines items = ComboLines();
        // Guards the call to back(), which is undefined on an empty list.
        ASSERT_FALSE(items.empty());
        EXPECT_EQ(items.back() == "0^Other...", c.Other) << c.Test << " key " << c.Key;
        // Loading also selects a row: the model's chosen sample if there is one, otherwise the row
        // with ID 0.
        if (test.CollSamp > 0) EXPECT_EQ(FCombo->ItemIEN(), test.CollSamp) << c.Test;
        else EXPECT_EQ(FCombo->ItemID(), "0") << c.Test << ": Other... when nothing is chosen";
    }
    TLabTest glucose("403", nullptr);
    glucose.LoadCollSamp(FCombo.get());
    EXPECT_EQ(ComboLines().front(), "1^BLOOD (RED)") << "the tube colour in brackets";
    EXPECT_EQ(ComboLines()[2], "3^PLASMA (LAVENDER)");
}

TEST_F(LabTestModel, TheSpecimenComboFollowsTheSample) {
    TLabTest test("406", nullptr);
    test.ChangeCollSamp(5);
    test.LoadSpecimen(FCombo.get());
    EXPECT_EQ(ComboLines(), Lines{"71^URINE"}) << "the sample's own specimen only";
    EXPECT_EQ(test.Specimen, 71);
    test.ChangeCollSamp(7);
    test.LoadSpecimen(FCombo.get());
    EXPECT_EQ(ComboLines().back(), "0^Other...");
    // The extra row is Other... The count also shows that loading replaces the earlier contents,
    // since the combo held the urine row a moment ago.
    EXPECT_EQ(static_cast<int>(ComboLines().size()), test.SpecimenList.Count() + 1);
    EXPECT_EQ(FCombo->ItemID(), "0") << "a swab's specimen is the user's to name";
    EXPECT_EQ(test.Specimen, 0);

    // The key variable's specimen fills the gap left by a sample without its own. The model takes
    // 74 when the sample changes, before any combo is loaded, and loading then selects that row.
    ServerVars.ZWFSPEC = "74";
    TLabTest keyed("406", nullptr);
    keyed.ChangeCollSamp(7);
    EXPECT_EQ(keyed.Specimen, 74);
    keyed.LoadSpecimen(FCombo.get());
    EXPECT_EQ(FCombo->ItemID(), "74");
}

TEST_F(LabTestModel, LabCollectOffersItsUrgenciesAndKeepsTheChoice) {
    TLabTest test("401", nullptr);
    test.LoadUrgency("WC", FCombo.get());
    // The third piece marks what lab collect may ask for. ASAP has it empty, so it is listed for
    // WC and missing from the LC list below.
    EXPECT_EQ(ComboLines(), (Lines{"2^STAT^1", "4^ASAP^", "9^ROUTINE^1", "10^PRE-OP^1"}));
    EXPECT_EQ(test.Urgency, 9);
    // This changes the combo, not the model, which still holds 9. The next load picks the
    // selection up from the combo before refilling it, and so ends with 10.
    FCombo->SelectByIEN(10);
    test.LoadUrgency("LC", FCombo.get());
    EXPECT_EQ(ComboLines(), (Lines{"2^STAT^1", "9^ROUTINE^1", "10^PRE-OP^1"}));
    EXPECT_EQ(test.Urgency, 10) << "still offered, still chosen";
    FCombo->SelectByIEN(4);
    test.LoadUrgency("WC", FCombo.get());
    test.LoadUrgency("LC", FCombo.get());
    EXPECT_EQ(test.Urgency, 9) << "ASAP is no lab collect urgency: the default";
}

TEST_F(LabTestModel, AQuickOrdersAnswersAreNotOverriddenByKeyVariables) {
    auto responses = ResponsesOf("ZW OTHER LAB TESTS");
    responses->Update("SAMPLE", 1, "1", "BLOOD");
    responses->Update("SPECIMEN", 1, "70", "BLOOD");
    // Both key variables disagree with the answers given above, so an override would show. Without
    // the answers, key sample 5 would be added to test 401 as a third sample.
    ServerVars.ZWFSAMP = "5";
    ServerVars.ZWFSPEC = "74";
    TLabTest test("401", responses.get());
    EXPECT_EQ(test.IndexOfCollSamp(5), -1) << "no sample added for the key variable";
    EXPECT_EQ(test.Specimen, 70);
}

TEST_F(LabTestModel, WhatTheTestAsksOfTheWardLeadsWithTheGeneralInstructions) {
    TLabTest potassium("402", nullptr);
    const std::string sample = potassium.WardText(false);
    const std::string all = potassium.WardText(true);
    EXPECT_NE(sample.find("plain red-top tube"), std::string::npos);
    EXPECT_EQ(sample.find("Do not draw above an IV line."), std::string::npos);
    // Fatal on purpose: the subtraction below is unsigned and would wrap around if the full text
    // were the shorter one.
    ASSERT_GT(all.size(), sample.size());
    EXPECT_EQ(all.find("Do not draw above an IV line."), 0u);
    EXPECT_EQ(all.substr(all.size() - sample.size()), sample) << "the sample's instructions close it";
    EXPECT_EQ(sample.substr(sample.size() - 2), "\r\n");
    // 99 is not one of the test's samples. The model is then left with no sample, and the text
    // must be empty, not that of the sample chosen before.
    potassium.ChangeCollSamp(99);
    EXPECT_EQ(potassium.WardText(false), "") << "no sample chosen, no sample instructions";
}

// The blood bank reads the same tests with its own key variables and default urgency, fetches no
// specimen and takes a quick order's empty sample as answered.
TEST_F(LabTestModel, EachDialogsRulesAndStateStayItsOwn) {
    uODLabModel::TLabKeyVariables keys;
    keys.ZWFSAMP = "5";
    keys.ZWFSPEC = "74";
    // Handed to the models by reference, so a forced urgency is written here instead of into the
    // lab dialog's shared default.
    int urgency = 9;
    const uODLabModel::TLabTestRules lab{};
    // Both rules are switched away from the lab's defaults, and the pairs of checks below build
    // the same test under each set.
    const uODLabModel::TLabTestRules bloodBank{.FetchKeySpecimen = false, .EmptyAnswerCounts = true};
    // Compares the IEN in the first piece of each row, so the specimen's name plays no part.
    auto offersSpecimen = [](const uODLabModel::TLabTest& Test, const std::string& IEN) {
        for (int i = 0; i < Test.SpecimenList.Count(); ++i)
            if (Piece(Test.SpecimenList[i], '^', 1) == IEN) return true;
        return false;
    };
    EXPECT_TRUE(offersSpecimen(uODLabModel::TLabTest("401", nullptr, keys, urgency, lab), "74"));
    EXPECT_FALSE(offersSpecimen(uODLabModel::TLabTest("401", nullptr, keys, urgency, bloodBank), "74"));

    auto responses = ResponsesOf("ZW OTHER LAB TESTS");
    // The answer is present but blank. By the lab's rules that is no answer, so key sample 5 is
    // still added; by the blood bank's it counts as one, and the list stays without it.
    responses->Update("SAMPLE", 1, "", "");
    EXPECT_GE(uODLabModel::TLabTest("401", responses.get(), keys, urgency, lab).IndexOfCollSamp(5), 0)
        << "an empty answer leaves the key variable's sample to be added";
    EXPECT_EQ(uODLabModel::TLabTest("401", responses.get(), keys, urgency, bloodBank).IndexOfCollSamp(5), -1);

    uODLabModel::TLabTest stat("407", nullptr, keys, urgency, bloodBank);
    EXPECT_EQ(urgency, 2) << "the forced urgency becomes the given default";
    EXPECT_EQ(uDfltUrgency, 9) << "the lab dialog's default untouched";
    // The key variables were passed in directly, and building models with them must not leak back
    // into the lab dialog's own.
    EXPECT_TRUE(ServerVars.ZWFSPEC.empty());
}

// Plain TEST without the fixture, since the lookup needs neither host nor catalogue. The match is
// exact, including case, and anything unknown or empty gives -1.
TEST(LabCommentTypes, EachTypeHasItsIndex) {
    EXPECT_EQ(CommentTypeIndex("ANTICOAGULATION"), CMT_ANTICOAGULATION);
    EXPECT_EQ(CommentTypeIndex("TDM (PEAK-TROUGH)"), CMT_PEAK_TROUGH);
    EXPECT_EQ(CommentTypeIndex("URINE VOLUME"), CMT_URINE_VOLUME);
    EXPECT_EQ(CommentTypeIndex(""), -1);
    EXPECT_EQ(CommentTypeIndex("urine volume"), -1);
}

}  // namespace zelt::test
