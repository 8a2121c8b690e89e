// The vitals model by tables: conversion to the stored units, the store lines, heights in feet
// and inches, the other unit for display, note lines and control tags; and the vitals calls:
// the range check behind a typed value and what the store's reply means.
#include <gtest/gtest.h>

#include <cmath>

#include "EncounterFixture.h"
#include "controls/QBCtrls.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "session/rCore.h"
#include "encounter/rVitals.h"
#include "encounter/uVitals.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "session/uCore.h"

namespace zelt::test {

namespace {

using devserver::Reply;
using devserver::Request;
using Strings = std::vector<std::string>;

// An empty subclass gives these tests a suite name of their own, while the patient, the encounter,
// the scripted host (FHost) and the caught message boxes (FBoxes) come from the fixture.
class VitalsTest : public EncounterTest {};

}  // namespace

TEST_F(VitalsTest, ValuesAreConvertedToTheStoredUnitsAndWhatCannotBeConvertedKeepsItsUnit) {
    // Worked values: 36.65 C is 36.65 * 9 / 5 + 32 = 97.97 F, 180 cm * 0.3937 = 70.866 in, and
    // 70.5 kg * 2.2 = 155.1 lb. A temperature of zero or below, a blank or a non-number passes
    // through with its unit, so value and unit still belong together.
    struct Case {
        TVitalType type;
        std::string value, unit, storedValue, storedUnit;
    } cases[] = {
        {vtTemp, "37", "C", "98.6", "F"},
        {vtTemp, "36.65", "c", "97.97", "F"},
        {vtTemp, "0", "C", "0", "C"},     // not converted: the unit typed stays
        {vtTemp, "-3", "C", "-3", "C"},
        {vtTemp, "abc", "C", "abc", "C"},
        {vtTemp, "98.6", "F", "98.6", "F"},
        {vtHeight, "180", "CM", "70.866", "IN"},
        {vtHeight, "", "CM", "", "CM"},
        {vtWeight, "70", "KG", "154", "LB"},
        {vtWeight, "70.5", "KG", "155.1", "LB"},
        {vtWeight, "x", "KG", "x", "KG"},
        {vtWeight, "150", "LB", "150", "LB"},
        {vtPulse, "72", "", "72", ""},
    };
    for (const Case& c : cases) {
        // ConvertVital rewrites both arguments in place, so it gets copies and the typed values
        // stay available for the failure message.
        std::string value = c.value, unit = c.unit;
        ConvertVital(c.type, value, unit);
        EXPECT_EQ(value, c.storedValue) << c.value << " " << c.unit;
        EXPECT_EQ(unit, c.storedUnit) << c.value << " " << c.unit;
    }
}

TEST_F(VitalsTest, TheStoreListHasItsVisitLinesAndOneLinePerValueInTypeOrder) {
    SelectPatient("100001");
    // The provider set here becomes the 123 in the value lines below; without one another user is
    // written.
    Encounter->SetProvider(123);
    rtl::TStringList list;
    // 37 C and 70 KG go in as typed and come out as 98.6 F and 154 LB, so the conversion happens
    // while the list is built. The blank before the pulse and the blank height yield no line, even
    // though the height has a unit: three visit lines and five values make 8.
    AssignVitals2List(&list, 3240315.143, "11", "120/80", "37", "C", "", "72", "", "IN", "70", "KG", "5");
    EXPECT_EQ(list.Count(), 8);
    Strings lines;
    for (int i = 0; i < list.Count(); ++i) lines.push_back(list[i]);
    // The value sits in piece 5, the user in 6 and the unit in 7. The date is piece 8, except on
    // the pain line, whose extra caret moves it to piece 9.
    EXPECT_EQ(lines, (Strings{"VST^DT^3240315.143", "VST^PT^100001", "VST^HL^11", "VIT^BP^^^120/80^123^^3240315.143",
                              "VIT^TMP^^^98.6^123^F^3240315.143", "VIT^PU^^^72^123^^3240315.143",
                              "VIT^WT^^^154^123^LB^3240315.143", "VIT^PN^^^5^123^^^3240315.143"}));
    // The same list is filled again, so a count of 3 also proves that the call drops the eight
    // earlier lines first. With the provider at 0, GetVitalUser falls back to 1201.
    Encounter->SetProvider(0);
    AssignVitals2List(&list, 3240315.143, "11", "", "", "F", "", "", "", "IN", "", "LB", "");
    EXPECT_EQ(list.Count(), 3);   // no values: the visit lines only
    EXPECT_EQ(GetVitalUser(), "1201");
}

TEST_F(VitalsTest, HeightsInFeetAndInchesBecomeInches) {
    // 5'10" is 5 * 12 + 10 = 70, and a mark with nothing before it counts as zero feet. Without a
    // foot mark the number is kept and the text after it dropped, with no conversion: "170 cm"
    // gives 170. Text with too many points comes back unchanged, which leaves it to the store to
    // refuse.
    struct Case {
        std::string typed, inches;
    } cases[] = {{"5'10\"", "70"}, {"5'10.5\"", "70.5"}, {"6'", "72"}, {"'11", "11"}, {"170", "170"},
                 {"170 cm", "170"}, {"", ""}, {"5.5.'3", "5.5.'3"}, {"5'1.2.3\"", "5'1.2.3\""}};
    for (const Case& c : cases) EXPECT_EQ(ConvertHeight2Inches(c.typed), c.inches) << c.typed;
}

TEST_F(VitalsTest, TheOtherUnitIsShownBesideTheValue) {
    // A blank unit is read as F, in or lb. The stored unit comes first whichever one was typed, so
    // 37 C and 98.6 F give the same text. The computed figure is rounded to one decimal: 180 cm is
    // 70.866 in, shown as 70.9. Zero, non-numbers and the pulse come back without a unit.
    struct Case {
        std::string value;
        TVitalType type;
        std::string unit, shown;
    } cases[] = {
        {"98.6", vtTemp, "", "98.6 F (37 C)"},   {"37", vtTemp, "c", "98.6 F (37 C)"},
        {"70", vtHeight, "", "70 in (177.8 cm)"}, {"180", vtHeight, "CM", "70.9 in (180 cm)"},
        {"154", vtWeight, "LB", "154 lb (70 kg)"}, {"70", vtWeight, "KG", "154 lb (70 kg)"},
        {"0", vtTemp, "", "0"},                   {"abc", vtWeight, "", "abc"},
        {"72", vtPulse, "", "72"},
    };
    for (const Case& c : cases) EXPECT_EQ(ConvertVitalData(c.value, c.type, c.unit), c.shown) << c.value;
}

TEST_F(VitalsTest, ReplyLinesBecomeNoteLines) {
    // The pieces are id, type, value and date. The date counts years from 1700 and drops trailing
    // zeros from the time: 324 is 2024, 0315 is March 15, and .143 is 14:30.
    EXPECT_EQ(FormatVitalForNote("1^T^98.6^3240315.143"), "Temperature 98.6 F (37 C)    Mar 15,2024 14:30");
    // The type code matches in lower case too, and a pain score of 99 is replaced by words instead
    // of being printed as a number.
    EXPECT_EQ(FormatVitalForNote("1^pn^99^3240315.143"), "Pain Scale. Unable to respond.    Mar 15,2024 14:30");
    EXPECT_EQ(FormatVitalForNote("1^BP^120/80^3240315.143"), "Blood Press. 120/80    Mar 15,2024 14:30");
    // An unknown type code gives an empty line, not a partly filled one.
    EXPECT_EQ(FormatVitalForNote("1^XX^1^3240315.143"), "");
}

TEST_F(VitalsTest, TagsTextsAndThePainItems) {
    // The second argument chooses between two tags of one type, here 2 and 7. Pain has only the
    // first, and -1 stands for no such control.
    EXPECT_EQ(VitalControlTag(vtTemp, false), 2);
    EXPECT_EQ(VitalControlTag(vtTemp, true), 7);
    EXPECT_EQ(VitalControlTag(vtPain, false), 10);
    EXPECT_EQ(VitalControlTag(vtPain, true), -1);
    EXPECT_EQ(VitalControlTag(vtPO2, false), -1);
    EXPECT_EQ(VitalErrorText(vtWeight), "Invalid Weight - check rate and unit.");
    EXPECT_EQ(VitalErrorText(vtPulse), "Invalid Pulse reading entered.");
    // A blank weight counts as numeric, so an empty box is not reported as a typing error.
    EXPECT_TRUE(IsNumericWeight(""));
    EXPECT_TRUE(IsNumericWeight("150.5"));
    EXPECT_FALSE(IsNumericWeight("150lb"));
    ui::TForm form(nullptr);
    auto* pain = rtl::Create<TQBComboBox>(&form);
    pain->SetParent(&form);
    InitPainCombo(pain);
    // Index and score part at the end of the list: index 11 holds score 99, so code must read the
    // score from the item's first piece and not from its index.
    ASSERT_EQ(pain->Items()->Count(), 12);
    EXPECT_EQ(pain->Items()->Strings(0), "0^  - no pain");
    EXPECT_EQ(pain->Items()->Strings(11), "99^ - unable to respond");
}

TEST_F(VitalsTest, ATypedValueIsCheckedByTheHostAndAWeightAlsoByItsCharacters) {
    Strings checked;
    // The scripted host records type code, value and unit for each check, then refuses only the
    // value 500 by answering 0.
    FHost.On("QBQQVI2 VITALS RATE CHECK", [&checked](const Request& r) {
        checked.push_back(r.Params.at(0).Value + " " + r.Params.at(1).Value + " " + r.Params.at(2).Value);
        return Reply::Text(r.Params.at(1).Value == "500" ? "0" : "1");
    });
    ui::TForm form(nullptr);
    auto* value = rtl::Create<ui::TEdit>(&form);
    auto* unit = rtl::Create<ui::TEdit>(&form);
    // The tag alone decides the type: 4 is pulse, 6 weight, 10 pain, and 11 matches none. The host
    // accepts "150lb", so that refusal comes from the character check.
    struct Case {
        int tag;
        std::string value, unit;
        bool invalid;
        std::string message;
    } cases[] = {
        {4, "72", "", false, ""},
        {4, "500", "", true, "Invalid Pulse reading entered."},
        {4, "", "", false, ""},
        {6, "150lb", "LB", true, "Invalid Weight - check rate and unit."},
        {10, "500", "", false, ""},   // pain: always valid
        {11, "72", "", true, "Invalid Unknown reading entered."},
    };
    for (const Case& c : cases) {
        // Boxes from the previous case would otherwise be counted in this one.
        FBoxes.clear();
        value->SetTag(c.tag);
        value->SetText(c.value);
        unit->SetText(c.unit);
        EXPECT_EQ(VitalInvalid(value, unit), c.invalid) << c.tag << " " << c.value;
        EXPECT_EQ(FBoxes.size(), c.invalid ? 1u : 0u) << c.tag << " " << c.value;
        // EXPECT_EQ does not stop the test, so the size is tested again before the first box is
        // read.
        if (c.invalid && !FBoxes.empty()) {
            EXPECT_NE(FBoxes[0].find(c.message), std::string::npos) << FBoxes[0];
        }
    }
    // Three of the six cases reach the host. The blank value, the pain score and the unknown tag
    // are decided before any call. The trailing space is the empty unit.
    EXPECT_EQ(checked, (Strings{"PU 72 ", "PU 500 ", "WT 150lb LB"}));
    value->SetTag(4);
    value->SetText("500");
    // The box still holds 500, which the host would refuse, so passing proves that 98 was sent. A
    // null unit control goes out as an empty unit.
    EXPECT_FALSE(VitalInvalid(value, nullptr, "98"));   // the override value is checked instead
    EXPECT_EQ(checked.back(), "PU 98 ");
}

TEST_F(VitalsTest, OnlyAWholeNumberOfZeroOrMoreMeansStored) {
    // When the first line is not a whole number of zero or more, the second line supplies type,
    // reason and value. Without a second line the first is returned as it stands, as with 1.5, and
    // an empty reply gets a fixed message.
    struct Case {
        Strings reply;
        std::string result;
    } cases[] = {
        {{"0"}, "True"},
        {{"17"}, "True"},
        {{"-1", "1^WT^Out of range^900"}, "WT: Out of range Value: 900"},
        {{"ERROR: the list could not be read"}, "ERROR: the list could not be read"},   // not stored
        {{"ERROR", "1^TMP^Bad unit^37"}, "TMP: Bad unit Value: 37"},
        {{"1.5"}, "1.5"},
        {{}, "Vitals could not be stored."},
    };
    rtl::TStringList list;
    list.Add("VST^DT^3240315.143");
    for (const Case& c : cases) {
        // The reply is copied into the handler, which therefore does not depend on the loop
        // variable. Registering again under the same name has to replace the previous case's
        // handler.
        FHost.On("QBQQVI2 VITALS VAL & STORE", [reply = c.reply](const Request&) { return Reply::Lines(reply); });
        EXPECT_EQ(ValAndStoreVitals(&list), c.result) << (c.reply.empty() ? "" : c.reply[0]);
    }
}

TEST_F(VitalsTest, TheLookupsSendThePatientAndTheDateAsDecimalText) {
    FHost.On("QBQQVI VITALS", [](const Request&) { return Reply::Lines({"1^T^98.6^3240315.143"}); });
    FHost.On("QBQQVI NOTEVIT", [](const Request&) { return Reply::Lines({"1^P^72^3240315.143"}); });
    rtl::TStringList lines;
    GetLastVital(&lines, "100001");
    GetVitalsFromEncDateTime(&lines, "100001", 3240315.143);
    GetVitalFromNoteIEN(&lines, "100001", 4004);
    // Three lookups of one line each leave one line, so a lookup replaces the list's contents and
    // does not append.
    EXPECT_EQ(lines.Count(), 1);
    auto vitals = CallsOf("QBQQVI VITALS");
    // Both lookups use the same call name; the second parameter, the date, is what tells them
    // apart.
    ASSERT_EQ(vitals.size(), 2u);
    EXPECT_EQ(Literals(vitals[0]), (Strings{"100001"}));
    EXPECT_EQ(Literals(vitals[1]), (Strings{"100001", "3240315.143"}));
    EXPECT_EQ(Literals(CallsOf("QBQQVI NOTEVIT")[0]), (Strings{"100001", "4004"}));
}

}  // namespace zelt::test

namespace zelt::test {

namespace {

// The vitals calls against the demo store's year of measurements.
class VitalsHostTest : public EncounterTest {
protected:
    // Latest asks for the current patient's DFN, so a patient must be selected before a test body
    // runs.
    VitalsHostTest() { SelectPatient("100001"); }

    // The latest value of a code, "" when none.
    std::string Latest(const std::string& Code) {
        // The first line with a matching code wins, so the result depends on the order in which
        // the lookup returns its lines.
        rtl::TStringList lines;
        GetLastVital(&lines, Patient->DFN());
        for (int i = 0; i < lines.Count(); ++i)
            if (Piece(lines[i], '^', 2) == Code) return Piece(lines[i], '^', 3);
        return "";
    }
};

}  // namespace

TEST_F(VitalsHostTest, TheLatestOfEachTypeAndTheUnableToRespondPainScore) {
    rtl::TStringList lines;
    GetLastVital(&lines, "100001");
    EXPECT_EQ(lines.Count(), 7);   // T P R BP WT HT PN
    EXPECT_FALSE(Latest("T").empty());
    EXPECT_EQ(Latest("HT"), "65");
    // ten days ago she could not rate her pain
    GetVitalsFromEncDateTime(&lines, "100001", WQDateTimeOffsetBy(WQToday(), -10) + 0.12);
    bool unable = false;
    for (int i = 0; i < lines.Count(); ++i)
        if (Piece(lines[i], '^', 2) == "PN") unable = Piece(lines[i], '^', 3) == "99";
    EXPECT_TRUE(unable);
    // rfind from position 0 tests only the start of the text; the date after it moves with the
    // current day and cannot be compared literally.
    for (int i = 0; i < lines.Count(); ++i) {
        if (Piece(lines[i], '^', 2) == "PN") {
            EXPECT_EQ(FormatVitalForNote(lines[i]).rfind("Pain Scale. Unable to respond.    ", 0), 0u);
        }
    }
}

TEST_F(VitalsHostTest, AStoreListIsKeptWholeOrRefusedNamingTypeReasonAndValue) {
    // Four decimals keep hours and minutes and cut the seconds: 3240315.143059 becomes
    // 3240315.143.
    const double now = std::floor(WQNow() * 10000) / 10000;   // this minute
    rtl::TStringList list;
    AssignVitals2List(&list, now, "11", "128/82", "37", "C", "16", "77", "", "IN", "70", "KG", "3");
    EXPECT_EQ(ValAndStoreVitals(&list), "True");
    EXPECT_EQ(Latest("T"), "98.6");
    EXPECT_EQ(Latest("WT"), "154");
    EXPECT_EQ(Latest("BP"), "128/82");

    // The last entry shows a malformed height passing through ConvertHeight2Inches unchanged and
    // being refused by the host under its original text.
    struct Case {
        std::string temp, tempUnit, height, weight, weightUnit, result;
    } cases[] = {
        {"", "F", "", "2000", "LB", "WT: Out of range or unknown unit Value: 2000"},
        {"0", "C", "", "", "LB", "TMP: Out of range or unknown unit Value: 0"},     // kept in C: refused
        {"", "F", ConvertHeight2Inches("5.5.'3"), "", "LB", "HT: Out of range or unknown unit Value: 5.5.'3"},
    };
    for (const Case& c : cases) {
        AssignVitals2List(&list, now, "11", "", c.temp, c.tempUnit, "", "", c.height, "IN", c.weight, c.weightUnit, "");
        EXPECT_EQ(ValAndStoreVitals(&list), c.result);
    }
    EXPECT_EQ(Latest("WT"), "154");   // nothing of a refused list was kept
    // 99 passes as a pain score although it is no point on the 0 to 10 scale. An unknown unit
    // fails even with a normal value, and so does a blood pressure whose first number is below its
    // second.
    EXPECT_TRUE(VerifyVital("TMP", "98.6", "F"));
    EXPECT_FALSE(VerifyVital("TMP", "98.6", "K"));
    EXPECT_TRUE(VerifyVital("PN", "99", ""));
    EXPECT_FALSE(VerifyVital("BP", "80/120", ""));
}

}  // namespace zelt::test
