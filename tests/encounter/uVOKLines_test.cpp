// The encounter record on the wire: the line of every kind, the comment rules, the save list's
// order, the record and the unsigned work after a save, and the read-back from the host.
#include <gtest/gtest.h>

#include "EncounterFixture.h"
#include "encounter/rVOK.h"
#include "encounter/uVOK.h"
#include "foundation/QBFn.h"
#include "foundation/uGlobalVar.h"
#include "session/uCore.h"

namespace zelt::test {

namespace {

using devserver::Reply;
using devserver::Request;
using Strings = std::vector<std::string>;

// Fills the three fields that every kind of item shares. FSend stays as the class sets it, so a
// test has to turn it on before the item appears in the save list.
template <class T>
std::unique_ptr<T> Item(const std::string& Code, const std::string& Category,
                        const std::string& Narrative) {
    auto item = std::make_unique<T>();
    item->Code = Code;
    item->Category = Category;
    item->Narrative = Narrative;
    return item;
}

Strings LinesOf(const rtl::TStrings& List) {
    Strings lines;
    for (int i = 0; i < List.Count(); ++i) lines.push_back(List[i]);
    return lines;
}

class VOKLinesTest : public EncounterTest {
protected:
    // These values form the visit string "21;3261215.103;A" that the tests expect in headers and
    // work entries. The date reads as 2026, since years count from 1700, December 15 at 10:30.
    // Clear() comes first so that it cannot wipe the fields set after it.
    VOKLinesTest() {
        SelectPatient("100001");
        FRecord.Clear();
        FRecord.FEncLocation = 21;
        FRecord.FEncDateTime = 3261215.103;
        FRecord.FEncSvcCat = 'A';
    }

    // Builds the list without saving it. Building is not free of effects, though: it turns off
    // FSend of a visit type that has no code, so a later call on the same record may need the flag
    // set again.
    Strings SaveList() {
        rtl::TStringList lines;
        FRecord.BuildSaveList(&lines);
        return LinesOf(lines);
    }

    TVOKData FRecord;
};

}  // namespace

TEST_F(EncounterTest, EveryKindWritesItsLine) {
    // The next comment number is global, so the test fixes it. DelimitedStr reads the number
    // without advancing it, which is why every numbered line below carries 3; it is DelimitedStr2
    // that moves it on.
    UNxtCommSeqNum = 3;
    TVOKDiag diag;
    diag.Code = "E11.9", diag.Category = "ENDOCRINE", diag.Narrative = "Type 2 diabetes",
    diag.Primary = true;
    TVOKDiag added;
    added.Code = "I10", added.Category = "CARDIOVASCULAR", added.Narrative = "Hypertension";
    // A diagnosis writes the comment number only with SaveComment set, so this line ends in 3 and
    // the one for diag ends empty.
    added.AddProb = true, added.fProvider = 1201, added.SaveComment = true;
    TVOKProc proc;
    proc.Code = "93000", proc.Category = "CARDIAC TESTS", proc.Narrative = "ECG", proc.Quantity = 2;
    // Modifiers holds numbers that each end in a semicolon. The line gives their count first and
    // then code/number for each, so "1;2;" becomes "2;25/1;59/2". Without modifiers the piece is
    // "0;".
    proc.ProcProvider = 1210, proc.Modifiers = "1;2;";
    TVOKProc gone;
    gone.Code = "11042", gone.Category = "MINOR PROCEDURES", gone.Narrative = "DEBRIDEMENT",
    gone.Quantity = 1;
    // FDelete turns the sign after the kind from + to -, and the other pieces are written as
    // usual.
    gone.FDelete = true;
    TVOKImm imm;
    imm.Code = "101", imm.Category = "ADULT VACCINES", imm.Narrative = "INFLUENZA",
    imm.Series = "B";
    imm.Contraindicated = true, imm.Refused = true;
    TVOKSkin skin;
    skin.Code = "201", skin.Category = "SKIN TESTS", skin.Narrative = "PPD", skin.Results = "P",
    skin.Reading = 12;
    skin.DTRead = 3261215.1;
    TVOKPat ped;
    ped.Code = "301", ped.Category = "EDUCATION", ped.Narrative = "DIABETES EDUCATION",
    ped.Level() = "G";
    TVOKHealth hf;
    hf.Code = "401", hf.Category = "TOBACCO USE", hf.Narrative = "CURRENT SMOKER", hf.Level() = "M";
    hf.FGecRem = "TOBACCO SCREENING";
    TVOKExams exam;
    exam.Code = "501", exam.Category = "DIABETIC EXAMS", exam.Narrative = "FOOT EXAM",
    exam.FDelete = true;
    // The items are reached through pointers to their base class, so one loop covers all kinds.
    // The exam has no result set, and its piece is written as "@".
    const std::pair<const TVOKItem*, const char*> cases[] = {
        {&diag, "POV+^E11.9^ENDOCRINE^Type 2 diabetes^1^^0^^^"},
        {&added, "POV+^I10^CARDIOVASCULAR^Hypertension^0^1201^1^^^3"},
        {&proc, "CPT+^93000^CARDIAC TESTS^ECG^2^1210^^^2;25/1;59/2^3^"},
        {&gone, "CPT-^11042^MINOR PROCEDURES^DEBRIDEMENT^1^^^^0;^3^"},
        {&imm, "IMM+^101^ADULT VACCINES^INFLUENZA^B^^@^1^^3"},
        {&skin, "SK+^201^SKIN TESTS^PPD^P^^12^^^3"},
        {&ped, "PED+^301^EDUCATION^DIABETES EDUCATION^G^^^^^3"},
        {&hf, "HF+^401^TOBACCO USE^CURRENT SMOKER^M^^^^^3^TOBACCO SCREENING"},
        {&exam, "XAM-^501^DIABETIC EXAMS^FOOT EXAM^@^^^^^3"},
    };
    for (const auto& [item, line] : cases) EXPECT_EQ(item->DelimitedStr(), line);
}

TEST(VOKLines, LongDiagnosisAndProcedureLinesGoWithoutTheirNarrative) {
    UNxtCommSeqNum = 1;
    // 250 characters of narrative exceed the limit of 250 for the whole line as soon as the other
    // pieces are added. The narrative is then left out entirely, not cut short, and its empty
    // piece stays so that later pieces keep their places.
    const std::string longText(250, 'x');
    TVOKDiag diag;
    diag.Code = "E11.9", diag.Category = "ENDOCRINE", diag.Narrative = longText;
    EXPECT_EQ(diag.DelimitedStr(), "POV+^E11.9^ENDOCRINE^^0^^0^^^");
    // The line without its narrative has 29 characters, so 221 of y bring it to exactly 250, the
    // longest that is still sent whole.
    diag.Narrative = std::string(250 - std::string("POV+^E11.9^ENDOCRINE^^0^^0^^^").size(), 'y');
    EXPECT_EQ(diag.DelimitedStr().size(), 250u);  // 250 exactly goes whole
    EXPECT_EQ(Piece(diag.DelimitedStr(), '^', 4), diag.Narrative);
    // characters count, not the bytes of their UTF-8 form
    diag.Narrative = std::string(195, 'y');
    for (int i = 0; i < 20; ++i) diag.Narrative += "\xc3\xa9";   // 244 characters, 264 bytes
    EXPECT_EQ(Piece(diag.DelimitedStr(), '^', 4), diag.Narrative);
    TVOKProc proc;
    proc.Code = "93000", proc.Category = "CARDIAC TESTS", proc.Narrative = longText;
    EXPECT_EQ(proc.DelimitedStr(), "CPT+^93000^CARDIAC TESTS^^0^^^^0;^1^");
    TVOKPat ped;
    ped.Code = "301", ped.Narrative = longText;
    EXPECT_EQ(Piece(ped.DelimitedStr(), '^', 4), longText);  // other kinds keep it
}

TEST(VOKLines, CommentLinesOfDiagnosesAndOfTheOtherKinds) {
    // A row gives the comment, the one held before, and whether the diagnosis goes to the problem
    // list, then the line and the flag expected. An empty comment normally sends "@" to clear; a
    // problem-list diagnosis does so only if it had an old comment, and otherwise sends no line.
    struct Case {
        const char* comment;
        const char* oldComment;
        bool addProb;
        const char* line;
        bool saveComment;
    } cases[] = {
        {"watch sugars", "", true, "COM^1^watch sugars", true},
        {"", "", false, "COM^1^@", true},  // an ordinary diagnosis clears
        {"", "had one", true, "COM^1^@", true},
        {"", "", true, "", false},  // a new problem-list diagnosis has none
    };
    for (const Case& c : cases) {
        // The counter is reset for each row so that every expected line can say 1.
        UNxtCommSeqNum = 1;
        TVOKDiag diag;
        diag.SetComment(c.comment);
        diag.OldComment = c.oldComment;
        diag.AddProb = c.addProb;
        EXPECT_EQ(diag.DelimitedStr2(), c.line) << c.comment << "/" << c.oldComment;
        EXPECT_EQ(diag.SaveComment, c.saveComment);
        // The number moves on even in the last row, where no comment line is produced, so a gap in
        // the numbers is possible.
        EXPECT_EQ(UNxtCommSeqNum, 2);
    }
    UNxtCommSeqNum = 4;
    // A kind other than a diagnosis writes "@" for an empty comment without looking at an old one.
    // Two calls move the counter from 4 to 6, so calling DelimitedStr2 twice for one item would
    // give its comment a new number.
    TVOKSkin skin;
    EXPECT_EQ(skin.DelimitedStr2(), "COM^4^@");
    skin.SetComment("read at 48 hours");
    EXPECT_EQ(skin.DelimitedStr2(), "COM^5^read at 48 hours");
    EXPECT_EQ(UNxtCommSeqNum, 6);
}

TEST_F(VOKLinesTest, ANewVisitWithOnePrimaryDiagnosisWritesThePartsInOrder) {
    FRecord.FProviders.AddProvider("1201", "TALLIS,MAREN", true);
    auto diag =
        Item<TVOKDiag>("E11.9", "ENDOCRINE", "Type 2 diabetes mellitus without complications");
    diag->Primary = true;
    diag->FSend = true;
    FRecord.FDiagnoses.push_back(std::move(diag));
    FRecord.FSCRelated = 1;  // set but not changed: not sent
    // The header and four VST lines always come first in these lists, which is why other tests
    // look for their own lines from index 5. The 1 that ends the POV line matches the 1 in its COM
    // line and ties the two together.
    EXPECT_EQ(
        SaveList(),
        (Strings{"HDR^0^^21;3261215.103;A", "VST^DT^3261215.103", "VST^PT^100001", "VST^HL^21",
                 "VST^VC^A", "PRV^1201^^^TALLIS,MAREN^1",
                 "POV+^E11.9^ENDOCRINE^Type 2 diabetes mellitus without complications^1^^0^^^1",
                 "COM^1^@"}));
}

TEST_F(VOKLinesTest, AProblemListDiagnosisCarriesTheProviderAndNoComment) {
    FRecord.FProviders.AddProvider("1212", "FAIRWEATHER,CALLUM", true);
    auto diag = Item<TVOKDiag>("I10", "CARDIOVASCULAR", "Essential (primary) hypertension");
    // fProvider is not set here, yet the line shows 1212: building the list fills in the primary
    // provider for a problem-list diagnosis. With no comment, old or new, the POV line is also the
    // last one and ends without a number.
    diag->AddProb = true;
    diag->FSend = true;
    FRecord.FDiagnoses.push_back(std::move(diag));
    const Strings lines = SaveList();
    EXPECT_EQ(lines.back(), "POV+^I10^CARDIOVASCULAR^Essential (primary) hypertension^0^1212^1^^^");
}

TEST_F(VOKLinesTest, ItemsAndTheirCommentsFollowInKindOrderWithRunningNumbers) {
    // The exam is stored before the skin test but comes out after it, because the order follows
    // the kind of item. Numbers are handed out in output order, so the skin test gets 1 and the
    // exam 2.
    auto exam = Item<TVOKExams>("501", "DIABETIC EXAMS", "DIABETIC FOOT EXAM");
    exam->FSend = true;
    exam->SetComment("pulses present");
    FRecord.fExams.push_back(std::move(exam));
    auto skin = Item<TVOKSkin>("201", "SKIN TESTS", "PPD");
    skin->FSend = true;
    skin->SetComment("left forearm");
    FRecord.FSkinTests.push_back(std::move(skin));
    FRecord.FSkinTests.push_back(
        Item<TVOKSkin>("202", "SKIN TESTS", "COCCIDIOIDIN"));  // not to send
    const Strings lines = SaveList();
    // Five lines for the visit, then two for each item sent: 5 + 2 + 2 = 9. The second skin test
    // adds none.
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[5], "SK+^201^SKIN TESTS^PPD^@^^0^^^1");
    EXPECT_EQ(lines[6], "COM^1^left forearm");
    EXPECT_EQ(lines[7], "XAM+^501^DIABETIC EXAMS^DIABETIC FOOT EXAM^@^^^^^2");
    EXPECT_EQ(lines[8], "COM^2^pulses present");
}

TEST_F(VOKLinesTest, ConditionsGoOnlyWhenChangedAndTheCampAnswerOnlyWhileInUse) {
    // The flag is global, and VOKLinesTest does not reset it, so the old value is put back at the
    // end. A failed EXPECT does not leave the test, so that line is still reached after a
    // mismatch.
    const bool saved = IsVuvedevActive;
    // The setters mark a condition as changed even when the answer is 0, so "no" is sent too.
    // Writing a field such as FSCRelated directly does not do that.
    FRecord.SetSCRelated(0);
    FRecord.SetCVRelated(1);
    FRecord.SetSHADRelated(0);
    FRecord.SetCLRelated(1);
    IsVuvedevActive = false;
    Strings lines = SaveList();
    EXPECT_EQ(Strings(lines.begin() + 5, lines.end()),
              (Strings{"VST^SC^0", "VST^CV^1", "VST^SHD^0"}));
    // The record kept the CL answer while the flag was off; only the line was held back, so it
    // appears now without being set again.
    IsVuvedevActive = true;
    lines = SaveList();
    EXPECT_EQ(lines.back(), "VST^CL^1");
    IsVuvedevActive = saved;
}

TEST_F(VOKLinesTest, TheVisitTypeGoesLastAndOnlyWithACode) {
    FRecord.FVisitType.FSend = true;  // no code: never sent
    EXPECT_EQ(SaveList().size(), 5u);
    EXPECT_FALSE(FRecord.FVisitType.FSend);
    FRecord.FVisitType.Code = "99213";
    FRecord.FVisitType.Category = "ESTABLISHED PATIENT";
    FRecord.FVisitType.Narrative = "LIMITED EXAM";
    FRecord.FVisitType.Quantity = 1;
    // The first build turned this flag off for want of a code, so it has to be set again now that
    // there is one.
    FRecord.FVisitType.FSend = true;
    FRecord.FVisitType.FDelete = true;
    const Strings lines = SaveList();
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[5], "CPT-^99213^ESTABLISHED PATIENT^LIMITED EXAM^1^^^^0;^1^");
    EXPECT_EQ(lines[6], "COM^1^@");
}

TEST_F(VOKLinesTest, TheVisitOfAHistoricalAndOfASecondaryVisit) {
    // For category E the typed location goes out in its own OL line, after the PR line with the
    // parent visit.
    FRecord.FEncSvcCat = 'E';
    FRecord.FHistoricalLocation = "Albany, NY";
    FRecord.FParent = "8001";
    Strings lines = SaveList();
    EXPECT_EQ(lines[5], "VST^PR^8001");
    EXPECT_EQ(lines[6], "VST^OL^Albany, NY");

    // Both are emptied so that the PR line below can come only from the host's answer: with no
    // parent in the record, the visit is asked for by the note's number, 4708.
    FRecord.FHistoricalLocation.clear();
    FRecord.FParent.clear();
    FRecord.FEncSvcCat = 'H';
    FRecord.FEncLocation = 11;  // a ward: "D"
    FRecord.FEncInpatient = true;
    // For the inpatient stay the note's date replaces the encounter's in both the header and the
    // DT line, as 3261216.09 instead of 3261215.103.
    FRecord.FNoteDateTime = 3261216.09;
    FRecord.FNoteIEN = 4708;
    FHost.On("QBWVOK GET VISIT", [](const Request&) { return Reply::Text("8001"); });
    lines = SaveList();
    EXPECT_EQ(lines[0], "HDR^1^^11;3261216.09;D");
    EXPECT_EQ(lines[1], "VST^DT^3261216.09");
    EXPECT_EQ(lines[4], "VST^VC^D");
    EXPECT_EQ(Literals(CallsOf("QBWVOK GET VISIT").at(0)), (Strings{"4708"}));
    EXPECT_EQ(lines[5], "VST^PR^8001");  // the stay's visit is the parent
}

TEST_F(VOKLinesTest, AfterTheSaveTheRecordHoldsWhatTheHostHoldsAndTheWorkIsListed) {
    Encounter->SetLocation(21);
    FRecord.FProviders.AddProvider("1201", "TALLIS,MAREN", true);
    FRecord.FProviders.AddProvider("1212", "FAIRWEATHER,CALLUM", false);
    // The last value marks the second provider as deleted, so Save takes the count from 2 to 1.
    FRecord.FProviders.SetProviderData(1, {1212, "FAIRWEATHER,CALLUM", false, true});
    auto diag =
        Item<TVOKDiag>("E11.9", "ENDOCRINE", "Type 2 diabetes mellitus without complications");
    diag->Primary = true, diag->AddProb = true, diag->FSend = true;
    FRecord.FDiagnoses.push_back(std::move(diag));
    // This diagnosis is both sent and deleted, so it has to leave the record after the save, while
    // the first stays with FSend and AddProb turned off.
    auto gone = Item<TVOKDiag>("I10", "CARDIOVASCULAR", "Essential (primary) hypertension");
    gone->FSend = true, gone->FDelete = true;
    FRecord.FDiagnoses.push_back(std::move(gone));
    auto proc = Item<TVOKProc>("93000", "MINOR PROCEDURES", "ELECTROCARDIOGRAM, COMPLETE");
    proc->Quantity = 1, proc->Modifiers = "2;", proc->FSend = true;
    FRecord.FProcedures.push_back(std::move(proc));
    auto ped = Item<TVOKPat>("301", "EDUCATION", "DIABETES EDUCATION");
    ped->FSend = true;
    FRecord.FPatientEds.push_back(std::move(ped));
    FRecord.FProblemAdded = true;
    FRecord.Save();

    ASSERT_EQ(FRecord.FDiagnoses.size(), 1u);
    EXPECT_FALSE(FRecord.FDiagnoses[0]->FSend || FRecord.FDiagnoses[0]->AddProb);
    EXPECT_FALSE(FRecord.FProcedures[0]->FSend || FRecord.FPatientEds[0]->FSend);
    EXPECT_EQ(FRecord.FProviders.Count(), 1);
    ASSERT_EQ(CallsOf("QBWVOK SAVE").size(), 1u);
    EXPECT_EQ(Literals(CallsOf("QBWVOK SAVE")[0])[1], "0");
    EXPECT_EQ(Literals(CallsOf("QBWVOK SAVE")[0])[2], "21");

    const std::string visit = "21;3261215.103;A";
    Strings ids;
    // An entry stands for one kind of item within the visit, not for a single item. Its ID is a
    // letter plus the visit string: P for the procedures, D for the diagnoses, and A for the
    // education item, the only other kind saved here.
    for (const auto& item : Changes->VOK()) {
        ids.push_back(item->ID);
        EXPECT_EQ(item->ItemType, 30);
        EXPECT_EQ(item->GroupName, FormatWQDateTime("mmm dd,yy hh:nn", 3261215.103));
        EXPECT_EQ(item->SignState, 0);
    }
    EXPECT_EQ(ids, (Strings{"P" + visit, "D" + visit, "A" + visit}));
    EXPECT_EQ(Changes->Locate(30, "P" + visit)->ParentID, "");
    const TChangeItem* d = Changes->Locate(30, "D" + visit);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->User, 1201);
    // The deleted hypertension is absent from the text, and the primary diagnosis is marked as
    // such. In the procedure text further down, modifier 2 appears by its name.
    EXPECT_EQ(d->Text,
              "Diagnoses: \r\nType 2 diabetes mellitus without complications (Primary)\r\n");
    EXPECT_EQ(Changes->Locate(30, "P" + visit)->User, 0);
    EXPECT_EQ(Changes->Locate(30, "P" + visit)->Text,
              "Procedures: \r\nELECTROCARDIOGRAM, COMPLETE - Distinct Procedural Service\r\n");
}

TEST_F(VOKLinesTest, TheVisitEntryOfTheWorkListShowsTheVisitTypeAndItsConditions) {
    TVOKProc visitType;
    visitType.Code = "99213";
    visitType.Category = "ESTABLISHED PATIENT";
    visitType.Narrative = "LIMITED EXAM";
    FRecord.SetVisitType(visitType);
    FRecord.SetSCRelated(1);
    // The parent visit is set to show that it stays with the record: ParentID of the work entry is
    // still empty below.
    FRecord.FParent = "8001";
    FRecord.Save();
    const std::string visit = "21;3261215.103;A";
    const TChangeItem* v = Changes->Locate(30, "V" + visit);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->Text, "ESTABLISHED PATIENT LIMITED EXAM related to:  Service Connected Condition");
    EXPECT_EQ(v->ParentID, "");
    EXPECT_FALSE(FRecord.FVisitType.FSend);
    // No diagnoses, procedures or education items were saved, so the V entry stands alone; a kind
    // without items gets no entry.
    EXPECT_EQ(Changes->VOK().size(), 1u);
}

TEST_F(VOKLinesTest, AFailedSaveLeavesTheFlagsAsTheyWere) {
    auto ped = Item<TVOKPat>("301", "EDUCATION", "DIABETES EDUCATION");
    ped->FSend = true;
    // With FDelete set, a successful save would remove the item. Finding it still there proves
    // that the clean-up did not run.
    ped->FDelete = true;
    FRecord.FPatientEds.push_back(std::move(ped));
    FHost.On("QBWVOK SAVE",
             [](const Request&) -> Reply { throw devserver::ParamError("the store is closed"); });
    EXPECT_ANY_THROW(FRecord.Save());
    // The error is expected here, so the fixture's list of server errors is emptied again.
    FServerErrors.clear();
    ASSERT_EQ(FRecord.FPatientEds.size(), 1u);
    // Both flags must survive a failed save, because they are what puts the item, with its minus
    // sign, into the list of the next attempt.
    EXPECT_TRUE(FRecord.FPatientEds[0]->FSend && FRecord.FPatientEds[0]->FDelete);
}

}  // namespace zelt::test
