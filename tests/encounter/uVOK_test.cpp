// The encounter record: the merges of edited items, the provider list's primary and pending
// rules, the record's derived values and its copies.
#include <gtest/gtest.h>

#include "EncounterFixture.h"
#include "encounter/rVOK.h"
#include "encounter/uVOK.h"
#include "foundation/QBFn.h"
#include "foundation/uGlobalVar.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ListView.h"
#include "session/uCore.h"

namespace zelt::test {

namespace {

template <class T>
std::unique_ptr<T> Item(const std::string& Code, const std::string& Category,
                        const std::string& Narrative) {
    auto item = std::make_unique<T>();
    item->Code = Code;
    item->Category = Category;
    item->Narrative = Narrative;
    return item;
}

// A page's list of items: the lines' objects, owned by the list.
struct TEdited {
    // true makes the list own its objects. Add releases the pointer to it, so the raw pointer it
    // returns stays usable for changes as long as the TEdited lives.
    rtl::TStringList List{true};
    template <class T>
    T* Add(std::unique_ptr<T> Item) {
        T* raw = Item.release();
        List.AddObject(raw->Narrative, raw);
        return raw;
    }
};

}  // namespace

TEST(VOKItem, CommentsLoseTheirLeadingQuestionMarks) {
    const std::pair<const char*, const char*> cases[] = {
        {"??why", "why"}, {"???", ""}, {"a?b", "a?b"}, {"", ""}, {"?x?", "x?"}};
    for (const auto& [given, kept] : cases) {
        TVOKPat item;
        item.SetComment(given);
        EXPECT_EQ(item.Comment(), kept) << given;
    }
}

TEST(VOKData, ANewRecordHasNoCategoryAndAClearedOneIsAmbulatoryAndKeepsUpdated) {
    TVOKData record;
    EXPECT_EQ(record.FEncSvcCat, '\0');
    EXPECT_EQ(record.FSCRelated, -1);
    EXPECT_TRUE(record.Empty());
    // Clear does not touch FUpdated, so code that reuses a record has to reset the flag itself.
    record.FUpdated = true;
    record.FEncLocation = 21;
    record.Clear();
    EXPECT_EQ(record.FEncSvcCat, 'A');
    EXPECT_TRUE(record.FUpdated);
    EXPECT_EQ(record.GetVisitString(), "0;0;A");
}

TEST(VOKData, ASecondaryVisitIsNamedByTheNoteTime) {
    TVOKData record;
    record.Clear();
    record.FEncLocation = 11;
    record.FEncDateTime = 3261229.094;
    record.FNoteDateTime = 3261231.143;
    // The note time is set but ignored while the visit is ambulatory, and the string uses
    // 3261229.094. With category H and the inpatient mark set together it changes to the note's
    // 3261231.143.
    EXPECT_FALSE(record.IsSecondaryVisit());
    EXPECT_EQ(record.GetVisitString(), "11;3261229.094;A");
    record.FEncSvcCat = 'H';
    record.FEncInpatient = true;
    EXPECT_TRUE(record.IsSecondaryVisit());
    EXPECT_EQ(record.VisitDateTime(), 3261231.143);
    EXPECT_EQ(record.GetVisitString(), "11;3261231.143;H");
}

TEST(VOKData, MergingIntoAnEmptyRecordAddsEverythingOnceAndAnEmptyFormListDeletesAll) {
    TVOKData record;
    TEdited edited;
    edited.Add(Item<TVOKPat>("301", "EDUCATION", "DIABETES EDUCATION"));
    edited.Add(Item<TVOKPat>("302", "EDUCATION", "SMOKING CESSATION"));
    record.SetPatientEds(&edited.List, true);
    ASSERT_EQ(record.FPatientEds.size(), 2u);
    for (const auto& item : record.FPatientEds) EXPECT_TRUE(item->FSend && !item->FDelete);
    // FSend is cleared as if the items had been saved, so the second merge of the same list shows
    // that unchanged items are neither added again nor sent again.
    for (auto& item : record.FPatientEds) item->FSend = false;
    record.SetPatientEds(&edited.List, true);
    ASSERT_EQ(record.FPatientEds.size(), 2u);
    for (const auto& item : record.FPatientEds) EXPECT_FALSE(item->FSend);

    TEdited none;
    // With false the list is not taken as complete, and items missing from it are left alone. With
    // true, what the form no longer holds is marked FDelete and also FSend, since a deletion has
    // to be sent too.
    record.SetPatientEds(&none.List, false);
    for (const auto& item : record.FPatientEds) EXPECT_FALSE(item->FSend || item->FDelete);
    record.SetPatientEds(&none.List, true);
    for (const auto& item : record.FPatientEds) EXPECT_TRUE(item->FSend && item->FDelete);
}

TEST(VOKData, AnItemOfAnotherProviderIsAnotherItem) {
    TVOKData record;
    TEdited first;
    first.Add(Item<TVOKExams>("501", "DIABETIC EXAMS", "DIABETIC FOOT EXAM"))->Provider = 1201;
    record.SetExams(&first.List, true);
    TEdited second;
    // Same code, other provider: the merge finds no match, adds a new exam and marks the one of
    // 1201 as deleted because the form's list lacks it.
    second.Add(Item<TVOKExams>("501", "DIABETIC EXAMS", "DIABETIC FOOT EXAM"))->Provider = 1212;
    record.SetExams(&second.List, true);
    ASSERT_EQ(record.fExams.size(), 2u);
    EXPECT_TRUE(record.fExams[0]->FDelete);
    EXPECT_FALSE(record.fExams[1]->FDelete);
    EXPECT_EQ(record.fExams[1]->Provider, 1212);
}

TEST(VOKData, AChangedProcedureLeavesItsOldEntryToDelete) {
    TVOKData record;
    auto proc = Item<TVOKProc>("93000", "CARDIAC TESTS", "ELECTROCARDIOGRAM, COMPLETE");
    proc->Quantity = 1;
    proc->Modifiers = "2;";
    record.FProcedures.push_back(std::move(proc));
    TEdited edited;
    auto* changed =
        edited.Add(Item<TVOKProc>("93000", "CARDIAC TESTS", "ELECTROCARDIOGRAM, COMPLETE"));
    // The change from 1 to 2 gives two entries to send: the changed one in the old place and,
    // behind it, one with the old quantity marked FDelete, so that the filed entry can be removed.
    changed->Quantity = 2;
    changed->Modifiers = "2;";
    changed->SetComment("repeated after the dose");
    record.SetProcedures(&edited.List, true);
    ASSERT_EQ(record.FProcedures.size(), 2u);
    EXPECT_EQ(record.FProcedures[0]->Quantity, 2);
    EXPECT_TRUE(record.FProcedures[0]->FSend);
    EXPECT_FALSE(record.FProcedures[0]->FDelete);
    EXPECT_EQ(record.FProcedures[0]->Comment(), "repeated after the dose");
    EXPECT_EQ(record.FProcedures[1]->Quantity, 1);
    EXPECT_TRUE(record.FProcedures[1]->FSend && record.FProcedures[1]->FDelete);
    // The new comment must not leak into the entry that is only there to be deleted.
    EXPECT_EQ(record.FProcedures[1]->Comment(), "");
}

TEST(VOKData, OnlyTheFirstIncomingPrimaryDiagnosisStaysPrimary) {
    TVOKData record;
    auto old = Item<TVOKDiag>("I10", "CARDIOVASCULAR", "Essential (primary) hypertension");
    old->Primary = true;
    record.FDiagnoses.push_back(std::move(old));
    TEdited edited;
    // All three incoming diagnoses claim to be primary. The first, I10, equals the stored one and
    // is not sent; the other two lose the claim but are sent because they are new.
    edited.Add(Item<TVOKDiag>("I10", "CARDIOVASCULAR", "Essential (primary) hypertension"))
        ->Primary = true;
    auto* second = edited.Add(Item<TVOKDiag>("E11.9", "ENDOCRINE", "Type 2 diabetes"));
    second->Primary = true;
    second->AddProb = true;
    auto* third = edited.Add(Item<TVOKDiag>("E78.5", "ENDOCRINE", "Hyperlipidemia"));
    third->Primary = true;
    record.SetDiagnoses(&edited.List, true);
    ASSERT_EQ(record.FDiagnoses.size(), 3u);
    EXPECT_TRUE(record.FDiagnoses[0]->Primary);
    EXPECT_FALSE(record.FDiagnoses[0]->FSend);  // unchanged
    EXPECT_FALSE(record.FDiagnoses[1]->Primary);
    EXPECT_FALSE(record.FDiagnoses[2]->Primary);
    EXPECT_TRUE(record.FDiagnoses[1]->FSend && record.FDiagnoses[2]->FSend);
    EXPECT_TRUE(record.FProblemAdded);
}

TEST(VOKData, EmptyCodedValuesCompareEqualToNoValue) {
    TVOKData record;
    auto imm = Item<TVOKImm>("101", "ADULT VACCINES", "INFLUENZA");
    // The stored values are empty while the incoming ones are "@". Both mean nothing chosen, so no
    // change is sent, though the stored Series is still rewritten to "@".
    imm->Series = "";
    imm->Reaction = "";
    record.FImmunizations.push_back(std::move(imm));
    auto hf = Item<TVOKHealth>("401", "TOBACCO USE", "CURRENT SMOKER");
    hf->Level() = "";
    record.FHealthFactors.push_back(std::move(hf));
    TEdited imms, hfs;
    imms.Add(Item<TVOKImm>("101", "ADULT VACCINES", "INFLUENZA"));  // "@" both
    auto* factor = hfs.Add(Item<TVOKHealth>("401", "TOBACCO USE", "CURRENT SMOKER"));
    factor->FGecRem = "TOBACCO SCREENING";
    record.SetImmunizations(&imms.List, true);
    record.SetHealthFactors(&hfs.List, true);
    EXPECT_FALSE(record.FImmunizations[0]->FSend);
    EXPECT_EQ(record.FImmunizations[0]->Series, "@");
    // a new reminder link alone is taken but not sent
    EXPECT_FALSE(record.FHealthFactors[0]->FSend);
    EXPECT_EQ(record.FHealthFactors[0]->FGecRem, "TOBACCO SCREENING");
}

TEST(VOKData, ANewVisitTypeLeavesTheOldOneToDelete) {
    TVOKData record;
    record.Clear();
    TVOKProc first;
    first.Code = "99213";
    first.Category = "ESTABLISHED PATIENT";
    first.Narrative = "LIMITED EXAM";
    record.SetVisitType(first);
    EXPECT_EQ(record.FVisitType.Quantity, 1);
    EXPECT_TRUE(record.FVisitType.FSend);
    EXPECT_TRUE(record.FProcedures.empty());
    // Cleared so that the next call can show that setting the same visit type again marks nothing.
    record.FVisitType.FSend = false;
    record.SetVisitType(first);  // the same visit type: nothing
    EXPECT_FALSE(record.FVisitType.FSend);
    TVOKProc second;
    second.Assign(first);
    second.Code = "99214";
    second.Narrative = "INTERMEDIATE EXAM";
    record.SetVisitType(second);
    EXPECT_EQ(record.FVisitType.Code, "99214");
    ASSERT_EQ(record.FProcedures.size(), 1u);
    // The replaced visit type moves to the procedures as an entry to delete, since FVisitType has
    // room for one code.
    EXPECT_EQ(record.FProcedures[0]->Code, "99213");
    EXPECT_TRUE(record.FProcedures[0]->FDelete && record.FProcedures[0]->FSend);
}

TEST(VOKData, ChangedAnswersMarkTheConditionsChanged) {
    TVOKData record;
    record.SetSCRelated(-1);
    EXPECT_FALSE(record.FSCChanged);
    record.SetAORelated(1);
    EXPECT_TRUE(record.FSCChanged);
    EXPECT_EQ(record.FAORelated, 1);
}

TEST(VOKProviderList, AddRefusesLinesWithoutAProviderAndReplacesInPlace) {
    TVOKProviderList list;
    EXPECT_EQ(list.Add("PRV^0^^^NOBODY^"), -1);
    EXPECT_EQ(list.Add("PRV^abc^^^NOBODY^"), -1);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.AddProvider("1201", "TALLIS,MAREN", false), 0);
    // The number is normalised when stored, so 01212 and 1212 are one provider.
    EXPECT_EQ(list.AddProvider("01212", "FAIRWEATHER,CALLUM", false), 1);
    EXPECT_EQ(list[1], "PRV^1212^^^FAIRWEATHER,CALLUM^");
    // 1201 is already at index 0, so its line is replaced there: the name changes, and the 1 in
    // the last piece makes it primary without moving anything.
    EXPECT_EQ(list.Add("PRV^1201^^^TALLIS,MAREN J^1"), 0);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.PrimaryIEN(), 1201);
    EXPECT_EQ(list.PrimaryName(), "TALLIS,MAREN J");
}

TEST(VOKProviderList, AtMostOnePrimaryAndOneEventPerChange) {
    TVOKProviderList list;
    int events = 0;
    list.FOnPrimaryChanged = [&events](rtl::TObject*) { ++events; };
    list.AddProvider("1201", "TALLIS,MAREN", true);
    EXPECT_EQ(events, 1);
    // Handing the primary mark from 1201 to 1212 takes it off one line and puts it on another but
    // fires one event.
    list.AddProvider("1212", "FAIRWEATHER,CALLUM", true);
    EXPECT_EQ(events, 2);
    EXPECT_EQ(list.GetPrimaryIdx(), 1);
    EXPECT_EQ(list[0], "PRV^1201^^^TALLIS,MAREN^");
    list.SetPrimaryIdx(1);  // already primary
    EXPECT_EQ(events, 2);
    list.SetPrimaryIdx(0);
    EXPECT_EQ(events, 3);
    EXPECT_EQ(list.PrimaryIEN(), 1201);
    list.SetPrimaryIdx(-1);
    EXPECT_EQ(list.PrimaryIEN(), 0);
    EXPECT_EQ(events, 4);
    list.SetPrimaryIdx(1);
    // Removing 1201 fires nothing and moves the primary 1212 down to index 0, so the second
    // Delete(0) removes the primary and fires.
    list.Delete(0);  // not the primary
    EXPECT_EQ(events, 5);
    list.Delete(0);
    EXPECT_EQ(events, 6);
}

TEST(VOKProviderList, ProviderDataMergesAndPendingValues) {
    TVOKProviderList list;
    list.AddProvider("1201", "TALLIS,MAREN", true);
    list.AddProvider("1212", "FAIRWEATHER,CALLUM", false);
    TVOKProviderRec rec = list.GetProviderData(0);
    EXPECT_EQ(rec.IEN, 1201);
    EXPECT_TRUE(rec.Primary);
    EXPECT_FALSE(rec.Delete);
    // The number in the data must match the line at that index, here 1212, so a stale index cannot
    // overwrite another provider.
    list.SetProviderData(1, {1201, "WRONG", false, false});  // another provider's line: ignored
    EXPECT_EQ(list[1], "PRV^1212^^^FAIRWEATHER,CALLUM^");
    list.SetProviderData(1, {1212, "FAIRWEATHER,CALLUM", true, true});
    EXPECT_EQ(list[1], "PRV-^1212^^^FAIRWEATHER,CALLUM^1");
    EXPECT_EQ(list[0], "PRV^1201^^^TALLIS,MAREN^");

    TVOKProviderList other;
    other.AddProvider("1210", "ASHDOWN,PERCIVAL", true);
    // 1201 is not in other, so it stays as a PRV- line instead of vanishing; 1212 already was one,
    // and 1210 arrives with the primary mark, which makes three.
    list.Merge(other);
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(Piece(list[0], '^', 1), "PRV-");
    EXPECT_EQ(list.PrimaryIEN(), 1210);

    list.SetPendingDefault("1212^FAIRWEATHER,CALLUM");
    EXPECT_EQ(list.PendingIEN(true), 1212);
    EXPECT_EQ(list.PendingName(true), "FAIRWEATHER,CALLUM");
    EXPECT_EQ(list.PendingIEN(false), 0);
    TVOKProviderList copy;
    copy.Assign(&list);
    EXPECT_EQ(copy.PendingIEN(true), 1212);
    EXPECT_EQ(copy.Count(), 3);
    list.Clear();
    EXPECT_EQ(list.PendingIEN(true), 0);
}

TEST_F(EncounterTest, TheStampedProviderIsTheEncounterProviderThenTheUserThenThePrimary) {
    TVOKProviderList list;
    // The order is the encounter's provider, the user, the primary, and the first two count only
    // if they are in the list. 1210 is passed over until AddProvider puts it there.
    list.AddProvider("1212", "FAIRWEATHER,CALLUM", true);
    EXPECT_EQ(list.VOKProvider(), 1212);
    list.AddProvider("1201", "TALLIS,MAREN", false);
    EXPECT_EQ(list.VOKProvider(), 1201);  // the user
    Encounter->SetProvider(1210);
    EXPECT_EQ(list.VOKProvider(), 1201);  // not in the list
    list.AddProvider("1210", "ASHDOWN,PERCIVAL", false);
    EXPECT_EQ(list.VOKProvider(), 1210);
    EXPECT_EQ(list.VOKProviderName(), "ASHDOWN,PERCIVAL");
    // The second call has to be served from the kept name, as the host may be asked for it once.
    EXPECT_EQ(list.VOKProviderName(), "ASHDOWN,PERCIVAL");
    EXPECT_EQ(CallsOf("QBWU EXTNAME").size(), 1u);
}

TEST_F(EncounterTest, TheStandAloneAnswerIsKeptOnlyWhenTheHostAnswered) {
    SelectPatient("100001");
    TVOKData record;
    record.Clear();
    // Without a location or note there is nothing to ask about, and the answer is false.
    EXPECT_FALSE(record.StandAlone());  // no note and no visit: nothing asked
    EXPECT_TRUE(CallsOf("QBWVOK HASVISIT").empty());
    record.FEncLocation = 21;
    record.FEncDateTime = 3261231.1;
    // The reply x is no number and reads as a failed answer, -1. The record then says stand-alone
    // but does not keep it, so two calls ask twice. The later 1 is kept, and the fourth call asks
    // no more: three requests in all.
    FHost.On("QBWVOK HASVISIT",
             [](const devserver::Request&) { return devserver::Reply::Text("x"); });
    EXPECT_TRUE(record.StandAlone());
    EXPECT_TRUE(record.StandAlone());
    EXPECT_EQ(CallsOf("QBWVOK HASVISIT").size(), 2u);  // -1 is asked again
    FHost.On("QBWVOK HASVISIT",
             [](const devserver::Request&) { return devserver::Reply::Text("1"); });
    EXPECT_FALSE(record.StandAlone());
    EXPECT_FALSE(record.StandAlone());
    EXPECT_EQ(CallsOf("QBWVOK HASVISIT").size(), 3u);
}

TEST_F(EncounterTest, TheCodingSystemFollowsTheStartOfICD10) {
    TVOKData record;
    record.Clear();
    // The first two dates are the start day, 1 October 2014, and the day before.
    record.FEncDateTime = 3141001.1;  // the demo host's start date
    EXPECT_EQ(record.GetICDVersion(), "10D^ICD-10-CM");
    record.FEncDateTime = 3140930.1;
    EXPECT_EQ(record.GetICDVersion(), "ICD^ICD-9-CM");
    // The date is still the one before the start, yet a stay gets ICD-10 because today is compared
    // in its place.
    record.FEncSvcCat = 'H';  // today counts for a stay
    EXPECT_EQ(record.GetICDVersion(), "10D^ICD-10-CM");
}

TEST_F(EncounterTest, CopiesSkipItemsToDeleteAndBelongToTheReceiver) {
    TVOKData record;
    record.Clear();
    record.FEncLocation = 21;
    record.FProviders.AddProvider("1201", "TALLIS,MAREN", true);
    auto kept = Item<TVOKSkin>("201", "SKIN TESTS", "PPD");
    kept->Results = "P";
    kept->Reading = 12;
    record.FSkinTests.push_back(std::move(kept));
    auto gone = Item<TVOKSkin>("202", "SKIN TESTS", "COCCIDIOIDIN");
    gone->FDelete = true;
    record.FSkinTests.push_back(std::move(gone));
    rtl::TStringList lines(true);
    TVOKData::CopyVOKItems(record.FSkinTests, &lines);
    ASSERT_EQ(lines.Count(), 1);
    EXPECT_EQ(lines[0], "POSITIVE^12^PPD");
    TVOKItemRefs plain;
    TVOKData::CopyVOKItems(record.FSkinTests, plain);
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_NE(plain[0].get(), record.FSkinTests[0].get());

    TVOKData copy;
    record.CopyVOKData(copy);
    EXPECT_EQ(copy.FSkinTests.size(), 1u);
    EXPECT_EQ(copy.FProviders.PrimaryIEN(), 1201);
    EXPECT_EQ(copy.FEncLocation, 21);
}

TEST_F(EncounterTest, AListViewGetsARowPerItemAndGivesTheCopiesBack) {
    TVOKData record;
    auto imm = Item<TVOKImm>("101", "ADULT VACCINES", "INFLUENZA");
    imm->Series = "B";
    imm->Contraindicated = true;
    record.FImmunizations.push_back(std::move(imm));
    auto gone = Item<TVOKImm>("102", "ADULT VACCINES", "PNEUMOCOCCAL");
    gone->FDelete = true;
    record.FImmunizations.push_back(std::move(gone));
    ui::TForm form(nullptr);
    auto* view = rtl::Create<ui::TListView>(&form);
    record.CopyImmunizations(view);
    ASSERT_EQ(view->Items()->Count(), 1);
    // B shows as BOOSTER, the unset reaction as an empty column and Contraindicated as X.
    EXPECT_EQ(view->Items()->Item(0)->Caption(), "BOOSTER^^X^INFLUENZA");
    auto* copy = static_cast<TVOKImm*>(view->Items()->Item(0)->Data());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, record.FImmunizations[0].get());
    EXPECT_EQ(copy->Series, "B");
    // The view holds the copies as bare data pointers, so they are given back through
    // FreeVOKCopies, which also removes the rows.
    FreeVOKCopies(view);
    EXPECT_EQ(view->Items()->Count(), 0);
}

TEST_F(EncounterTest, FollowingTheCurrentEncounterAndLettingItGo) {
    Encounter->SetLocation(23);
    Encounter->SetDateTime(3261215.103);
    Encounter->SetVisitCategory('A');
    Encounter->SetStandAlone(true);
    TVOKData record;
    record.FProviders.AddProvider("1201", "TALLIS,MAREN", true);
    record.SetEncUseCurr(true);
    EXPECT_EQ(record.GetVisitString(), "23;3261215.103;A");
    EXPECT_TRUE(record.FStandAloneLoaded && record.FStandAlone);
    EXPECT_TRUE(record.FEncUseCurr);
    EXPECT_EQ(VOKRPCEncLocation(), 23);
    // Letting go clears the visit, the stand-alone answer and the location kept outside the
    // record. The provider stays listed but loses the primary mark.
    record.SetEncUseCurr(false);
    EXPECT_EQ(record.GetVisitString(), "0;0;A");
    EXPECT_FALSE(record.FStandAloneLoaded);
    EXPECT_EQ(record.FProviders.Count(), 1);
    EXPECT_EQ(record.FProviders.PrimaryIEN(), 0);
    EXPECT_EQ(VOKRPCEncLocation(), 0);
}

TEST(VOKData, TheItemsThatMayCarryACPTCodeAreNamedKindByKind) {
    TVOKData record;
    record.fExams.push_back(Item<TVOKExams>("502", "DIABETIC EXAMS", "DIABETIC EYE EXAM"));
    record.FImmunizations.push_back(Item<TVOKImm>("101", "ADULT VACCINES", "INFLUENZA"));
    record.FHealthFactors.push_back(Item<TVOKHealth>("401", "TOBACCO USE", "CURRENT SMOKER"));
    record.FSkinTests.push_back(Item<TVOKSkin>("201", "SKIN TESTS", "PPD"));
    record.FPatientEds.push_back(Item<TVOKPat>("301", "EDUCATION", "DIABETES EDUCATION"));
    record.FDiagnoses.push_back(Item<TVOKDiag>("E11.9", "ENDOCRINE", "Type 2 diabetes"));
    rtl::TStringList texts;
    record.GetHasCPTList(&texts);
    // Six items go in and five texts come out, since a diagnosis has none. They follow the kinds
    // in a fixed order, not the order in which the test filled them: the exam was added first and
    // comes last.
    ASSERT_EQ(texts.Count(), 5);
    EXPECT_EQ(texts[0], "101;ZKQXIMM(");
    EXPECT_EQ(texts[1], "201;ZKQXSK(");
    EXPECT_EQ(texts[2], "301;ZKQXEDT(");
    EXPECT_EQ(texts[3], "401;ZKQXHF(");
    EXPECT_EQ(texts[4], "502;ZKQXEXAM(");
    EXPECT_EQ(record.FDiagnoses[0]->HasCPTStr(), "");
    EXPECT_TRUE(record.GetHasData());
    TVOKData empty;
    EXPECT_FALSE(empty.GetHasData());
    // A quantity in the visit type counts as data even without a code.
    empty.FVisitType.Quantity = 1;
    EXPECT_TRUE(empty.GetHasData());
}

TEST_F(EncounterTest, TheCampAnswerIsCopiedOnlyWhileTheConditionIsOn) {
    const bool saved = IsVuvedevActive;
    TVOKData record, copy;
    record.FCLRelated = 1;
    // While the condition is off the copy gets -1 although the source holds 1; the source is not
    // altered, so the second copy, made with the flag on, carries the 1.
    IsVuvedevActive = false;
    record.CopyVOKData(copy);
    EXPECT_EQ(copy.FCLRelated, -1);
    IsVuvedevActive = true;
    record.CopyVOKData(copy);
    EXPECT_EQ(copy.FCLRelated, 1);
    IsVuvedevActive = saved;
}

}  // namespace zelt::test
