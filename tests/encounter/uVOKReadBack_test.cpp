// Reading a note's encounter back from the host: every kind with its comment, lines to delete
// skipped, the visit type found among the location's, the copy of a record being edited, the
// visit of an inpatient note, and a save read back as it was filed.
#include <gtest/gtest.h>

#include "EncounterFixture.h"
#include "documents/rDNX.h"
#include "encounter/rVOK.h"
#include "encounter/uVOK.h"
#include "foundation/QBFn.h"
#include "platform/rtl/SysUtils.h"
#include "session/uCore.h"

namespace zelt::test {

namespace {

using devserver::Reply;
using devserver::Request;
using Strings = std::vector<std::string>;

class VOKReadBackTest : public EncounterTest {
protected:
    VOKReadBackTest() : EncounterTest({"demo", "demo_documents", "demo_encounter"}) {
        SelectPatient("100001");
    }

    // Lines is captured by value because the handler runs later, when the host is called; by then
    // a reference to the parameter would dangle.
    void Answer(const std::string& Name, Strings Lines) {
        FHost.On(Name, [Lines](const Request&) { return Reply::Lines(Lines); });
    }
};

}  // namespace

TEST_F(VOKReadBackTest, TheFiledEncounterOfANoteComesBackWithItsComments) {
    TVOKData record;
    // With nullptr there is no edited record to copy from, so the encounter has to come from the
    // host.
    record.VOKForNote(4702, nullptr);
    EXPECT_EQ(record.FNoteIEN, 4702);
    EXPECT_EQ(record.FEncLocation, 21);
    EXPECT_EQ(record.FEncSvcCat, 'A');
    EXPECT_EQ(record.GetVisitString(), VisitStrForNote(4702));
    EXPECT_EQ(record.FProviders.PrimaryIEN(), 1201);
    // 0 is an answered no. A condition nobody answered is -1, so the two must not be mixed up when
    // the record is read.
    EXPECT_EQ(record.FSCRelated, 0);
    ASSERT_EQ(record.FDiagnoses.size(), 2u);
    EXPECT_TRUE(record.FDiagnoses[0]->Primary);
    EXPECT_EQ(record.FDiagnoses[0]->Comment(), "Stable on metformin");
    EXPECT_EQ(record.FDiagnoses[0]->OldComment, "Stable on metformin");
    EXPECT_EQ(record.FDiagnoses[1]->Comment(), "");
    // the office visit is one of the clinic's visit types
    EXPECT_EQ(record.FVisitType.Code, "99213");
    EXPECT_EQ(record.FVisitType.Quantity, 1);
    // The office visit went into FVisitType, so it must not turn up here a second time as a
    // procedure.
    EXPECT_TRUE(record.FProcedures.empty());
    ASSERT_EQ(record.FImmunizations.size(), 1u);
    EXPECT_EQ(record.FImmunizations[0]->Series, "B");
    EXPECT_EQ(record.FImmunizations[0]->Reaction, "@");
    ASSERT_EQ(record.FPatientEds.size(), 1u);
    EXPECT_EQ(record.FPatientEds[0]->Level(), "G");
    EXPECT_EQ(record.FPatientEds[0]->Comment(), "Foot care covered");
    ASSERT_EQ(record.FHealthFactors.size(), 1u);
    // the reminder link after the comment does not take the comment's place
    EXPECT_EQ(record.FHealthFactors[0]->Comment(), "Ten a day");
    EXPECT_EQ(record.FHealthFactors[0]->FGecRem, "TOBACCO SCREENING");
    // Reading a record also leaves its location behind in state outside the record, which
    // VOKRPCEncLocation returns.
    EXPECT_EQ(VOKRPCEncLocation(), 21);
}

TEST_F(VOKReadBackTest, LinesToDeleteAreSkippedAndEveryCommentLandsInItsPiece) {
    // A minus after the line type marks an entry to delete. A COM line belongs to the item before
    // it and holds a sequence number in piece 2 and the text in piece 3: "COM^1^gone" follows the
    // dropped SK- line and must vanish with it, while "COM^2^quit date set" goes to PED+ 302 and
    // not to the skipped PED- or XAM- lines.
    Answer("QBWVOK VOK4NOTE",
           {"HDR^0^^21;3261215.103;A",
            "VST^DT^3261215.103",
            "VST^HL^21",
            "VST^VC^A",
            "VST^SHD^1",
            "VST^CV^x",
            "PRV^1212^^^FAIRWEATHER,CALLUM^1",
            "PRV-^1201^^^TALLIS,MAREN^",
            "SK-^201^SKIN TESTS^PPD^P^^12^^^",
            "COM^1^gone",
            "PED-^301^EDUCATION^DIABETES EDUCATION^G^^^^^",
            "XAM-^501^DIABETIC EXAMS^DIABETIC FOOT EXAM^N^^^^^",
            "PED+^302^EDUCATION^SMOKING CESSATION^F^^^^^",
            "COM^2^quit date set",
            "CPT+^11042^MINOR PROCEDURES^DEBRIDEMENT, SUBCUTANEOUS TISSUE^2^1212^^^2;59/2;LT/4^3^",
            "COM^3^left shin",
            "CPT+^99213^ESTABLISHED PATIENT^LIMITED EXAM^1^^^^0;^^",
            "COM^4^",
            "CPT+^99214^ESTABLISHED PATIENT^INTERMEDIATE EXAM WITH REVIEW OF SYSTEMS^1^^^^0;^^",
            "SK+^201^SKIN TESTS^PPD^^^7^3261217^3261215.1^",
            "XAM+^502^DIABETIC EXAMS^DIABETIC EYE EXAM^^^^^^"});
    TVOKData record;
    record.VOKForNote(USE_CURRENT_VISITSTR, nullptr);
    EXPECT_EQ(record.FSHADRelated, 1);  // the save writes it, so it is read as well
    EXPECT_EQ(record.FCVRelated, -1);
    EXPECT_EQ(record.FProviders.Count(), 1);
    ASSERT_EQ(record.FPatientEds.size(), 1u);
    EXPECT_EQ(record.FPatientEds[0]->Code, "302");
    EXPECT_EQ(record.FPatientEds[0]->Comment(), "quit date set");
    ASSERT_EQ(record.FProcedures.size(), 2u);
    EXPECT_EQ(record.FProcedures[0]->Comment(), "left shin");  // not the sequence number
    EXPECT_EQ(record.FProcedures[0]->Quantity, 2);
    EXPECT_EQ(record.FProcedures[0]->ProcProvider, 1212);
    // In "2;59/2;LT/4" the first value is the count, and each further one is a code and a number
    // split by a slash. The numbers are kept, each closed by a semicolon: 2;4;.
    EXPECT_EQ(record.FProcedures[0]->Modifiers, "2;4;");
    EXPECT_TRUE(record.FProcedures[0]->FIsOldProcedure);
    EXPECT_EQ(record.FVisitType.Code, "99213");
    // a second visit-type line while one is set is a procedure
    EXPECT_EQ(record.FProcedures[1]->Code, "99214");
    ASSERT_EQ(record.FSkinTests.size(), 1u);
    EXPECT_EQ(record.FSkinTests[0]->Results, "@");
    EXPECT_EQ(record.FSkinTests[0]->Reading, 7);
    // The line gives 3261217 as the reading date, and a lower bound is enough to tell it from the
    // 3261215.1 in the next piece.
    EXPECT_GT(record.FSkinTests[0]->DTRead, 3261216.0);
    ASSERT_EQ(record.fExams.size(), 1u);
    EXPECT_EQ(record.fExams[0]->Results(), "@");
    // USE_CURRENT_VISITSTR goes to the host as -2, so the visit string of the current encounter is
    // what names the visit.
    EXPECT_EQ(Literals(CallsOf("QBWVOK VOK4NOTE")[0]),
              (Strings{"-2", "100001", Encounter->VisitStr()}));
}

TEST_F(VOKReadBackTest, AVisitWithFiledEncounterDataIsNoStandAloneVisit) {
    // The time comes from the host's own visit string, so the lookups below run against a visit
    // that exists. Note 0 still finds it at location 21, while the same time at location 23 finds
    // nothing.
    const double filed = rtl::StrToFloatDef(Piece(VisitStrForNote(4702), ';', 2), 0);
    EXPECT_EQ(HasVisit(4702, 21, filed), 1);
    EXPECT_EQ(HasVisit(0, 21, filed), 1);
    EXPECT_EQ(HasVisit(0, 23, filed), 0);
    TVOKData record;
    record.VOKForNote(4702, nullptr);
    EXPECT_FALSE(record.StandAlone());
}

TEST_F(VOKReadBackTest, ARecordBeingEditedForTheSameVisitIsCopied) {
    TVOKData edited;
    edited.VOKForNote(4702, nullptr);
    // This exam exists only in the edited record. Finding it in the second record shows a copy, as
    // the host was not given it.
    auto exam = std::make_unique<TVOKExams>();
    exam->Code = "501";
    edited.fExams.push_back(std::move(exam));
    const size_t calls = CallsOf("QBWVOK VOK4NOTE").size();
    TVOKData record;
    record.VOKForNote(4702, &edited);
    EXPECT_EQ(CallsOf("QBWVOK VOK4NOTE").size(), calls);
    EXPECT_EQ(record.fExams.size(), 1u);
    EXPECT_EQ(record.FDiagnoses.size(), 2u);
    // The note's number, 4702 in the edited record, is not copied, so code that needs it has to
    // set it afterwards.
    EXPECT_EQ(record.FNoteIEN, 0);
    EXPECT_EQ(record.FNoteTitle, 0);
    TVOKData other;
    other.VOKForNote(4710, &edited);  // another visit: read from the host
    EXPECT_EQ(CallsOf("QBWVOK VOK4NOTE").size(), calls + 1);
    EXPECT_EQ(other.FEncLocation, 24);
}

TEST_F(VOKReadBackTest, AnInpatientNoteIsReadUnderItsOwnVisit) {
    TVOKData record;
    // Both fields are set before the read because they decide what is asked for: the stay's note
    // goes out under its own time 3261230.09 with category D, not under the stay's time and H.
    record.FEncInpatient = true;
    record.FNoteDateTime = 3261230.09;
    record.VOKForNote(4708, nullptr);  // a note of the stay on 3 North
    const auto calls = CallsOf("QBWVOK VOK4NOTE");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(Literals(calls[0]), (Strings{"-2", "100001", "11;3261230.09;D"}));
    EXPECT_EQ(record.FEncSvcCat, 'H');
    EXPECT_EQ(record.FNoteDateTime, 3261230.09);
    EXPECT_EQ(record.FEncDateTime, rtl::StrToFloatDef(Piece(VisitStrForNote(4708), ';', 2), 0));
    EXPECT_TRUE(record.IsSecondaryVisit());
}

TEST_F(VOKReadBackTest, ASavedEncounterReadsBackAsItWasFiled) {
    Encounter->SetLocation(23);
    Encounter->SetDateTime(3261215.103);
    Encounter->SetVisitCategory('A');
    TVOKData record;
    record.SetEncUseCurr(true);
    record.FProviders.AddProvider("1201", "TALLIS,MAREN", true);
    auto proc = std::make_unique<TVOKProc>();
    proc->Code = "93000", proc->Category = "CARDIAC TESTS",
    proc->Narrative = "ELECTROCARDIOGRAM, COMPLETE";
    // Items pushed straight into the record skip the merge that would mark them, so FSend is set
    // by hand to have them filed.
    proc->Quantity = 1, proc->Modifiers = "2;", proc->FSend = true;
    proc->SetComment("before the dose");
    record.FProcedures.push_back(std::move(proc));
    auto hf = std::make_unique<TVOKHealth>();
    hf->Code = "402", hf->Category = "TOBACCO USE", hf->Narrative = "NEVER SMOKED",
    hf->FSend = true;
    hf->FGecRem = "TOBACCO SCREENING";
    record.FHealthFactors.push_back(std::move(hf));
    record.SetSCRelated(1);
    record.SetSHADRelated(0);
    record.Save();

    // the quantity changes: the old entry goes, the new one is filed in the same save
    rtl::TStringList edited(true);
    auto changed = std::make_unique<TVOKProc>();
    changed->Assign(*record.FProcedures[0]);
    changed->Quantity = 2;
    // The list was created owning its objects, so release hands this one over; otherwise it would
    // be deleted twice.
    edited.AddObject("", changed.release());
    record.SetProcedures(&edited, true);
    record.Save();

    TVOKData back;
    back.VOKForNote(USE_CURRENT_VISITSTR, nullptr);
    EXPECT_EQ(back.FProviders.PrimaryIEN(), 1201);
    EXPECT_EQ(back.FSCRelated, 1);
    EXPECT_EQ(back.FSHADRelated, 0);
    // One entry with quantity 2 means the deletion did not take the new entry with it, although
    // both have code 93000 and went out in one save.
    ASSERT_EQ(back.FProcedures.size(), 1u);
    EXPECT_EQ(back.FProcedures[0]->Quantity, 2);
    EXPECT_EQ(back.FProcedures[0]->Modifiers, "2;");
    EXPECT_EQ(back.FProcedures[0]->Comment(), "before the dose");
    ASSERT_EQ(back.FHealthFactors.size(), 1u);
    EXPECT_EQ(back.FHealthFactors[0]->FGecRem, "TOBACCO SCREENING");

    DeleteVOK(back.GetVisitString());
    TVOKData none;
    none.VOKForNote(USE_CURRENT_VISITSTR, nullptr);
    EXPECT_TRUE(none.FProcedures.empty());
    EXPECT_EQ(none.FProviders.Count(), 0);
}

}  // namespace zelt::test
