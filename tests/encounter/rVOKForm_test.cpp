// The encounter form's pick lists from the host: sections and codes, the problems as diagnoses
// under either coding system, the modifiers several CPT codes share, the "other" lists less the
// location's exclusions, the code sets and the historical locations.
#include <gtest/gtest.h>

#include "EncounterFixture.h"
#include "controls/QBCtrls.h"
#include "encounter/rVOK.h"
#include "encounter/uBillingAware.h"
#include "encounter/uVOK.h"
#include "foundation/QBFn.h"
#include "platform/ui/Forms.h"
#include "session/uCore.h"

namespace zelt::test {

namespace {

using devserver::Reply;
using devserver::Request;
using Strings = std::vector<std::string>;

// The copy into a plain vector lets one expectation compare a whole list, with its order and
// length, and print both sides when they differ.
Strings LinesOf(const rtl::TStrings& List) {
    Strings lines;
    for (int i = 0; i < List.Count(); ++i) lines.push_back(List[i]);
    return lines;
}

// Patient 100001 and the moment 3261215.103 are in place before each test body runs. A test that
// needs another patient or date sets it again before it lists anything.
class VOKFormTest : public EncounterTest {
protected:
    VOKFormTest() {
        SelectPatient("100001");
        Encounter->SetDateTime(3261215.103);
    }

    // Takes the listing function itself, so one helper serves diagnoses, procedures, exams and the
    // rest. The list starts empty on each call, so nothing from an earlier listing can slip into
    // the result.
    Strings Sections(void (*List)(rtl::TStrings*)) {
        rtl::TStringList lines;
        List(&lines);
        return LinesOf(lines);
    }

    // Section is the number in the first piece of a section line, not the position of that line
    // among the sections returned.
    Strings Codes(void (*List)(rtl::TStrings*, int), int Section) {
        rtl::TStringList lines;
        List(&lines, Section);
        return LinesOf(lines);
    }
};

}  // namespace

TEST_F(VOKFormTest, TheProblemsComeFirstAndAnUnnamedSectionKeepsItsEmptyName) {
    SetRPCEncLocation(23);
    const Strings sections = Sections(ListDiagnosisSections);
    // An assertion that stops the test, because the lines below index up to sections[2].
    ASSERT_EQ(sections.size(), 3u);
    EXPECT_EQ(sections[0], "0^Problem List Items^Problem List Items");
    // Piece counts from 1: piece 2 is the section's own name and piece 3 the text shown for it. An
    // unnamed section keeps an empty piece 2 and gets its placeholder in piece 3 alone.
    EXPECT_EQ(Piece(sections[1], '^', 2), "ARRHYTHMIA");
    EXPECT_EQ(Piece(sections[2], '^', 2), "");
    EXPECT_EQ(Piece(sections[2], '^', 3), "<No Section Name>");
    // ICD-10: every active problem, an inactive code marked
    const Strings problems = Codes(ListDiagnosisCodes, 0);
    // Code, text, code again, inactive mark, problem number, SNOMED CT code. The mark stands
    // twice, as "#" in piece 4 and as a "#  " prefix of the text; R69 has no SNOMED CT code, so
    // its line ends in an empty piece.
    EXPECT_EQ(problems,
              (Strings{"E11.9^Type 2 diabetes mellitus^E11.9^^7001^44054006",
                       "I10^Essential hypertension^I10^^7002^59621000",
                       "L97.929^#  Chronic venous ulcer of left leg^L97.929^#^7003^402863005",
                       "R69^Ill-defined condition^R69^^7004^"}));
    // The section number is read back from its line because it depends on how many lines come
    // before it. A code that is no problem leaves pieces 4 to 6 empty.
    EXPECT_EQ(Codes(ListDiagnosisCodes, std::stoi(Piece(sections[2], '^', 1))),
              (Strings{"R07.9^Chest pain, unspecified^R07.9^^^"}));
    // The diagnoses are asked by location and day: the time .103 set by the fixture is cut off.
    // The immunizations depend on the location alone.
    EXPECT_EQ(Literals(CallsOf("QBWVOK DIAG")[0]), (Strings{"23", "3261215"}));
    EXPECT_EQ(Literals(CallsOf("QBWVOK IMM")[0]), (Strings{"23"}));
}

TEST_F(VOKFormTest, UnderICD9TheUnspecifiedCodeAndInactiveCodesAreNotOffered) {
    // Has to precede the listing, since the encounter date decides which coding system applies.
    Encounter->SetDateTime(3131001.1);  // before the demo host's ICD-10 start
    // Three problems with three outcomes: 799.9 is dropped as the unspecified code, 707.10 because
    // of its "#", and 250.00 stays. Under ICD-10 the test above still lists an inactive code, with
    // a mark.
    FHost.On("QBWVOK ACTPROB", [](const Request&) {
        return Reply::Lines({"3", "1^Illness, unspecified^799.9^^^^^^^^^^^",
                             "2^Diabetes^250.00^^^^^^^^^^^", "3^Old ulcer^707.10^^^^^^^^^^#^"});
    });
    SetRPCEncLocation(21);
    // The sections themselves are not looked at; listing them loads the form from which the next
    // line reads section 0.
    Sections(ListDiagnosisSections);
    EXPECT_EQ(Codes(ListDiagnosisCodes, 0), (Strings{"250.00^Diabetes^250.00^^2^"}));
}

TEST_F(VOKFormTest, ThePickListsLoadOncePerLocationAndTheDiagnosesPerPatient) {
    SetRPCEncLocation(21);
    Sections(ListProcedureSections);
    Sections(ListVisitTypeSections);
    Sections(ListDiagnosisSections);
    Codes(ListProcedureCodes, 0);
    // Three section listings and one code listing for the same location and patient share a single
    // load.
    EXPECT_EQ(CallsOf("QBWVOK PROC").size(), 1u);
    SelectPatient("100010");
    Sections(ListExamsSections);  // another patient: the form stays
    EXPECT_EQ(CallsOf("QBWVOK PROC").size(), 1u);
    const Strings sections = Sections(ListDiagnosisSections);
    // Diagnoses contain the patient's problems, so they cannot be reused for 100010 as the exams
    // were a moment ago.
    EXPECT_EQ(CallsOf("QBWVOK PROC").size(), 2u);  // the diagnoses reload the whole form
    EXPECT_EQ(CallsOf("QBWVOK ACTPROB").size(), 2u);
    // GALLOWAY's old infarction carries an inactive SNOMED CT code
    EXPECT_EQ(Codes(ListDiagnosisCodes, 0)[1],
              "I25.2^#  Old myocardial infarction^I25.2^$^7006^1755008");
    // A new location alone makes the form stale, whichever list is asked for next: the health
    // factors bring the third load.
    SetRPCEncLocation(25);
    EXPECT_EQ(Sections(ListHealthSections), (Strings{"0^TOBACCO USE^TOBACCO USE"}));
    EXPECT_EQ(CallsOf("QBWVOK PROC").size(), 3u);
}

TEST_F(VOKFormTest, ALeadingCodeLineGetsASectionWithoutAName) {
    // The first line yields neither a section nor a code. After it, an empty first piece marks a
    // section, and 101 arrives before there has been one.
    FHost.On("QBWVOK IMM", [](const Request&) {
        return Reply::Lines(
            {"21^PRIMARY CARE BLUE", "101^INFLUENZA", "^BOOSTERS", "103^TETANUS DIPHTHERIA"});
    });
    SetRPCEncLocation(21);
    // Section numbers are places in the form. The section added for 101 takes 0, INFLUENZA 1,
    // BOOSTERS 2 and TETANUS DIPHTHERIA 3, which is why the second section is number 2 and not 1.
    EXPECT_EQ(Sections(ListImmunizSections),
              (Strings{"0^^<No Section Name>", "2^BOOSTERS^BOOSTERS"}));
    EXPECT_EQ(Codes(ListImmunizCodes, 0), (Strings{"101^INFLUENZA"}));
    EXPECT_EQ(Codes(ListImmunizCodes, 2), (Strings{"103^TETANUS DIPHTHERIA"}));
}

TEST_F(VOKFormTest, CodeLinesOfVisitTypesAndProcedures) {
    SetRPCEncLocation(21);
    Sections(ListVisitTypeSections);
    EXPECT_EQ(
        Codes(ListVisitTypeCodes, 0),
        (Strings{"99212^BRIEF EXAM^BRIEF EXAM^^99212^1", "99213^LIMITED EXAM^LIMITED EXAM^^99213^2",
                 "99214^INTERMEDIATE EXAM WITH REVIEW OF SYSTEMS^INTERMEDIATE EXAM WITH REVIEW OF "
                 "SYSTEMS^^99214^3"}));
    rtl::TStringList procedures;
    ListProcedureCodes(&procedures, 0);
    ASSERT_EQ(procedures.Count(), 3);
    // The host names the default modifier by its code, 59, in piece 4. The update replaces it with
    // the modifier's number and a semicolon, "2;", and sets piece 5 to 1 to show that this is
    // done.
    EXPECT_EQ(procedures[0], "11042^DEBRIDEMENT, SUBCUTANEOUS TISSUE^11042^59^^1");
    EXPECT_EQ(UpdateModifierList(&procedures, 0), "2;");
    EXPECT_EQ(procedures[0], "11042^DEBRIDEMENT, SUBCUTANEOUS TISSUE^11042^2;^1^1");
    // Counting before the second update shows that the 1 in piece 5 spares another question to the
    // host.
    const size_t asked = CallsOf("QBWVOK CPTMODS").size();
    EXPECT_EQ(UpdateModifierList(&procedures, 0), "2;");
    EXPECT_EQ(CallsOf("QBWVOK CPTMODS").size(), asked);
    // the form keeps what was found for the next listing
    rtl::TStringList again;
    // This list is filled from the form, not from the one just updated. It matches because the
    // update also wrote the line back to the form, at the place given in its last piece.
    ListProcedureCodes(&again, 0);
    EXPECT_EQ(again[0], procedures[0]);
    EXPECT_EQ(UpdateModifierList(&procedures, 2), "1;");  // 99213's default 25

    rtl::TStringList visitTypes;
    ListVisitTypeCodes(&visitTypes, 0);
    // Visit types have the same fields further right: the modifiers in piece 7 and the done mark
    // in piece 8. With no default modifier, piece 7 stays empty but the mark is still set.
    EXPECT_EQ(UpdateVisitTypeModifierList(&visitTypes, 1), "");
    EXPECT_EQ(visitTypes[1],
              "99213^LIMITED EXAM^LIMITED EXAM^^99213^2^^1");  // its place in the form kept
    // Puts 25 into piece 7 as if the host had sent a default. The code's allowed modifiers decide,
    // so it is discarded.
    visitTypes.Put(0, visitTypes[0] + "^25");
    EXPECT_EQ(UpdateVisitTypeModifierList(&visitTypes, 0), "");  // 99212 allows no modifier
}

TEST(VOKForm, InsertTabSplitsAtATwentiethBlank) {
    // In the first case "ESTABLISHED PATIENT" has 19 characters and the blank is the 20th, so the
    // text splits there. In the second the 20th character lies inside "WITH", so the text stays
    // whole and gets a trailing caret. Outer blanks are trimmed.
    const std::pair<const char*, const char*> cases[] = {
        {"ESTABLISHED PATIENT LIMITED EXAM", "ESTABLISHED PATIENT^LIMITED EXAM"},
        {"INTERMEDIATE EXAM WITH REVIEW", "INTERMEDIATE EXAM WITH REVIEW^"},
        {"  BRIEF EXAM ", "BRIEF EXAM^"},
        {"ABCDEFGHIJKLMNOPQRS T", "ABCDEFGHIJKLMNOPQRS^T"},
        {"ABCDEFGHIJKLMNOPQRSTU", "ABCDEFGHIJKLMNOPQRSTU^"},
    };
    for (const auto& [text, want] : cases) EXPECT_EQ(InsertTab(text), want) << text;
}

TEST_F(VOKFormTest, SeveralCodesOfferOnlyTheModifiersTheyShareAndTheNeededOnes) {
    rtl::TStringList mods;
    // 99213 allows 25 and 59, but 11042 does not allow 25, so 59 is what remains of the two sets.
    ListCPTModifiers(&mods, "99213^11042", "");
    EXPECT_EQ(LinesOf(mods), (Strings{"2^Distinct Procedural Service^59"}));
    ListCPTModifiers(&mods, "99213", "");
    EXPECT_EQ(LinesOf(mods), (Strings{"1^Significant, Separately Identifiable E/M Service^25",
                                      "2^Distinct Procedural Service^59"}));
    // The caret at the end of the codes adds no empty code that would leave nothing in common, and
    // the 0 among the needed modifiers adds no line.
    ListCPTModifiers(&mods, "99213^93000^", "4;0");  // left side is needed, though not allowed
    EXPECT_EQ(LinesOf(mods), (Strings{"2^Distinct Procedural Service^59", "4^Left Side^LT"}));
    // Without a code the list is emptied, not left with the two lines of the previous call.
    ListCPTModifiers(&mods, "", "");
    EXPECT_EQ(mods.Count(), 0);
    EXPECT_EQ(CallsOf("QBWVOK CPTMODS").size(), 3u);  // each code once
    EXPECT_EQ(ModifierCode("3"), "76");
    EXPECT_EQ(ModifierName("3"), "Repeat Procedure By Same Physician");
    EXPECT_TRUE(CallsOf("QBWVOK GETMOD").empty());  // every one came with a code
    EXPECT_EQ(ModifierList("93000"), "<@>93000;2;^1^6^");
    // Modifier 6 is stored after the host has already answered for 93000, so it is not among the
    // modifiers known so far and must be asked for singly, by number and day.
    FHost.DataStore().Execute(
        "INSERT INTO cpt_modifier (ien, code, name) VALUES (6, 'XS', 'SEPARATE STRUCTURE')");
    ListCPTModifiers(&mods, "93000", "6");
    EXPECT_EQ(LinesOf(mods).back(), "6^Separate Structure^XS");
    EXPECT_EQ(Literals(CallsOf("QBWVOK GETMOD").at(0)), (Strings{"6", "3261215"}));
    // The empty answer is remembered as well: the name asks the host and the code does not.
    // Together with modifier 6 that makes two calls.
    EXPECT_EQ(ModifierName("99"), "");  // unknown to the host: asked once
    EXPECT_EQ(ModifierCode("99"), "");
    EXPECT_EQ(CallsOf("QBWVOK GETMOD").size(), 2u);
}

TEST_F(VOKFormTest, ExcludedItemsAndAHealthFactorCategoryWithItsFactors) {
    rtl::TStringList items;
    // A factor ends in F and the number of its category, a category in C and an empty piece.
    // TOBACCO USE sorts by name among its factors and so comes last.
    LoadcboOther(&items, 25, VOK_HF);
    EXPECT_EQ(LinesOf(items), (Strings{"401^CURRENT SMOKER^F^400", "402^NEVER SMOKED^F^400",
                                       "400^TOBACCO USE^C^"}));
    LoadcboOther(&items, 21, VOK_HF);
    EXPECT_EQ(items.Count(), 6);
    LoadcboOther(&items, 23, VOK_IMM);
    EXPECT_EQ(LinesOf(items),
              (Strings{"101^INFLUENZA", "102^PNEUMOCOCCAL", "103^TETANUS DIPHTHERIA"}));
    // The last call so far belongs to the immunization list for location 23, because each listing
    // asks for its own exclusions.
    EXPECT_EQ(Literals(CallsOf("QBWVOK GET EXCLUDED").back()), (Strings{"23", "1"}));
    EXPECT_EQ(Literals(CallsOf("QBWVOK GET HEALTH FACTORS TY")[0]), (Strings{"1"}));
    // An unknown kind of list clears what the caller passed in.
    LoadcboOther(&items, 23, 99);
    EXPECT_EQ(items.Count(), 0);
}

TEST_F(VOKFormTest, CodeSetsAreAskedOnceAndAnUnknownTypeIsNotKept) {
    // The first lookup fetches the whole set, so "C" below, and later "Z", which is not in the
    // set, are answered without another call.
    EXPECT_EQ(GetVOKCodeString(TAG_IMMSERIES, "B"), "BOOSTER");
    EXPECT_EQ(GetVOKCodeString(TAG_IMMSERIES, "C"), "COMPLETE");
    EXPECT_EQ(GetVOKCodeString(TAG_IMMREACTION, "1"), "FEVER");
    EXPECT_EQ(GetVOKCodeString(TAG_HFLEVEL, "H"), "HEAVY/SEVERE");
    EXPECT_EQ(GetVOKCodeString(TAG_IMMSERIES, "Z"), "");
    rtl::TStringList codes;
    GetVOKCodes(&codes, TAG_XAMRESULTS);
    EXPECT_EQ(LinesOf(codes), (Strings{"N^NORMAL", "A^ABNORMAL"}));
    // Unlike LoadcboOther, an unknown type leaves the caller's list alone: the two lines are still
    // the exam results.
    GetVOKCodes(&codes, 80);
    EXPECT_EQ(codes.Count(), 2);
    EXPECT_EQ(GetVOKCodeString(80, "N"), "");
    const auto calls = CallsOf("QBWVOK GET SET OF CODES");
    // One call each for series, reaction, level and exam results, in that order; type 80 sends
    // none.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(Literals(calls[0]), (Strings{"9000010.11", ".04", "1"}));
    EXPECT_EQ(Literals(calls[3]), (Strings{"9000010.13", ".04", "1"}));
}

TEST_F(VOKFormTest, HistoricalLocationsAreTidiedAndSortedBehindANone) {
    rtl::TStringList places;
    // This listing keeps the order of the location numbers, while the code set below is sorted by
    // name and starts with a bare "0" for no location.
    LoadHistLocations(&places);
    EXPECT_EQ(LinesOf(places), (Strings{"1^Albany, NY", "2^Station 5", "3^Clinic 12",
                                        "4^Mercy General Hospital, Sacramento, CA"}));
    rtl::TStringList codes;
    GetVOKCodes(&codes, TAG_HISTLOC);
    EXPECT_EQ(LinesOf(codes), (Strings{"0", "1^Albany, NY", "3^Clinic 12",
                                       "4^Mercy General Hospital, Sacramento, CA", "2^Station 5"}));
    EXPECT_EQ(GetVOKDisplayText("2", TAG_HISTLOC), "Station 5");
    EXPECT_EQ(GetVOKDisplayText("P", TAG_SKRESULTS), "POSITIVE");
    // One call comes from the direct listing and one from the code set, which then also answers
    // the display text of location 2.
    EXPECT_EQ(CallsOf("QBQQKY GET HIST LOCATIONS").size(), 2u);
}

TEST_F(VOKFormTest, ACodeSetFillsAnEmptyComboOnceAndItsWidthsAreKeptPerFont) {
    ui::TForm form(nullptr);
    auto* combo = rtl::Create<TQBComboBox>(&form);
    combo->SetParent(&form);
    // The tag tells the loader which code set to fetch, so it must be set before the combo is
    // loaded.
    combo->SetTag(TAG_PEDLEVEL);
    int min = 0, max = 0;
    VOKLoadQBCombo(combo, min, max);
    ASSERT_EQ(combo->Items()->Count(), 5);
    EXPECT_EQ(combo->ItemIndex(), 0);
    EXPECT_GT(min, 0);
    EXPECT_GT(max, min);
    // Fresh zeros show that the widths are handed out again although the filled combo is left as
    // it is, with five items and not ten.
    int min2 = 0, max2 = 0;
    VOKLoadQBCombo(combo, min2, max2);
    EXPECT_EQ(combo->Items()->Count(), 5);
    EXPECT_EQ(min2, min);
    EXPECT_EQ(max2, max);
    EXPECT_EQ(CallsOf("QBWVOK GET SET OF CODES").size(), 1u);
}

TEST_F(VOKFormTest, VisitTypesOfALocationAreKeptForItsDay) {
    rtl::TStringList types;
    ListVisitTypeByLoc(&types, 23, 3261215.103);
    EXPECT_EQ(LinesOf(types), (Strings{"99213^ESTABLISHED PATIENT^LIMITED EXAM",
                                       "99214^ESTABLISHED PATIENT^INTERMEDIATE EXAM",
                                       "99243^CONSULTATION^CONSULTATION, DETAILED"}));
    // 10:30 and 16:00 of the same day: the time plays no part in what is kept, so no second call
    // goes out.
    ListVisitTypeByLoc(&types, 23, 3261215.16);
    EXPECT_EQ(CallsOf("QBWVOK VISIT").size(), 1u);
    rtl::TStringList untouched;
    // A line put in beforehand tells an untouched list from one that was cleared; location 0
    // returns early and sends nothing.
    untouched.Add("kept");
    ListVisitTypeByLoc(&untouched, 0, 3261215.1);
    EXPECT_EQ(LinesOf(untouched), (Strings{"kept"}));
    EXPECT_EQ(CallsOf("QBWVOK VISIT").size(), 1u);
}

TEST_F(VOKFormTest, BillingSectionsAppearOnlyWithBillingOn) {
    SetRPCEncLocation(21);
    Sections(ListDiagnosisSections);
    EXPECT_TRUE(CallsOf("QBWDBA2 GETDUDC").empty());
    BILLING_AWARE = true;
    // Needed for the new setting to show: with the same patient and location the form loaded above
    // would be used again, without the billing sections.
    SelectPatient("100010");
    const Strings sections = Sections(ListDiagnosisSections);
    // The switch is global, so it goes back off as soon as the listing is done.
    BILLING_AWARE = false;
    Strings names;
    for (const std::string& s : sections) names.push_back(Piece(s, '^', 2));
    EXPECT_EQ(names, (Strings{"Problem List Items", "Diagnoses from Today's Orders",
                              "Personal Diagnoses List Items", "CARDIOVASCULAR", "ENDOCRINE"}));
    EXPECT_EQ(CallsOf("QBWDBA2 GETDUDC").size(), 1u);
    EXPECT_EQ(CallsOf("QBWDBA2 GETPDL").size(), 1u);
    // Both lists are global and were used while billing was on; releasing them keeps their
    // contents out of later tests.
    BADxList.reset();
    uDxLst.reset();
}

}  // namespace zelt::test
