// The allergy calls against the in-process host: an entry loaded for edit, the keyed list a save
// sends (order, counts, removal marks) and what the host then keeps, entered-in-error marks leaving
// the lists, no known allergies, the bulletin with and without comments, the reactant search, the
// definitions and symptoms, and the session answers asked once.
#include <gtest/gtest.h>

#include "AllergyFixture.h"
#include "broker/QBNet.h"
#include "cover/rCover.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "orderdialogs/rODAllergy.h"
#include "session/rCore.h"
#include "session/uCore.h"

namespace zelt::test {

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Lets a handler given to FHost.On state its reply as a braced list of lines.
devserver::Reply Answer(const Lines& lines) { return devserver::Reply::Lines(lines); }

// Takes the lines out by value, so a test can compare them with a braced list in one step, and a
// later call that refills the source list does not change what the test holds.
Lines Copy(const rtl::TStrings& list) {
    Lines lines;
    for (int i = 0; i < list.Count(); ++i) lines.push_back(list[i]);
    return lines;
}

}  // namespace

// Adds nothing to AllergyTest and exists to give these tests a suite name of their own. GoogleTest
// builds a new fixture object for each test.
class AllergyCalls : public AllergyTest {};

TEST_F(AllergyCalls, AnObservedEntryLoadsWithItsSymptomsCommentsAndMarks) {
    std::unique_ptr<TAllergyRec> rec = LoadAllergyForEdit(AshfordPenicillin);
    // Sent lists the parameters of each call made under that name, in order, so back() is the
    // latest one. A load sends one parameter, the entry's number.
    EXPECT_EQ(Sent("QBWDAL32 LOAD FOR EDIT").back(), Lines{"9201"});
    EXPECT_EQ(rec->IEN, AshfordPenicillin);
    EXPECT_EQ(rec->CausativeAgent, "PENICILLIN");
    EXPECT_EQ(rec->AllergyType, "D^DRUG");
    EXPECT_EQ(rec->NatureOfReaction, "A^ALLERGY");
    ASSERT_EQ(rec->SignsSymptoms.Count(), 2);
    EXPECT_EQ(Piece(rec->SignsSymptoms[0], '^', 2), "HIVES");
    // Dates travel as a number whose whole part is the year less 1700, then month and day: 3270101
    // is Jan 01, 2027. A value above 3000000.0 is therefore a date from the year 2000 on, and the
    // default of 0 makes an unreadable piece fail.
    EXPECT_GT(rtl::StrToFloatDef(Piece(rec->SignsSymptoms[0], '^', 3), 0), 3000000.0);
    const std::string shown = Piece(rec->SignsSymptoms[0], '^', 4);
    // This has to be an ASSERT, because the next check reads the first two characters and must not
    // run on an empty piece.
    ASSERT_GT(shown.size(), 3u);
    // The casts are needed because isupper and islower are undefined for a negative char. A text
    // such as "Jan" passes here, while "JAN" would fail on its second letter.
    EXPECT_TRUE(std::isupper(static_cast<unsigned char>(shown[0])) && std::islower(static_cast<unsigned char>(shown[1])))
        << shown << ": the shown date in mixed case";
    EXPECT_EQ(rec->Originator, 1201);
    EXPECT_EQ(rec->OriginatorName, "TALLIS,MAREN");
    EXPECT_GT(rec->Originated, 0);
    EXPECT_EQ(rec->Comments.Count(), 2);
    EXPECT_EQ(rec->ChartMarked.Count(), 1);
    EXPECT_EQ(rec->IDBandMarked.Count(), 0);
    EXPECT_FALSE(rec->EnteredInError);
    EXPECT_EQ(rec->Observed_Historical, "OBSERVED");
    EXPECT_EQ(rec->Observations.Count(), 1);
    EXPECT_FALSE(rec->NoKnownAllergies);
    EXPECT_EQ(rec->Severity, "") << "the loader leaves the severity to the dialog";
    EXPECT_EQ(rec->ReactionDate, 0);
    EXPECT_EQ(rec->NewComments.Count(), 0);

    EXPECT_EQ(LoadAllergyForEdit(AshfordLatex)->Observed_Historical, "HISTORICAL");
}

// No entry 9999 is on file. An IEN of -1 is the sign of a failed load, and the other fields
// checked here stay at their empty values, so a caller has to look at IEN before using the record.
TEST_F(AllergyCalls, AFailedLoadGivesMinusOneAndNothingElse) {
    std::unique_ptr<TAllergyRec> rec = LoadAllergyForEdit(9999);
    EXPECT_EQ(rec->IEN, -1);
    EXPECT_EQ(rec->CausativeAgent, "");
    EXPECT_EQ(rec->AllergyType, "");
    EXPECT_EQ(rec->SignsSymptoms.Count(), 0);
}

TEST_F(AllergyCalls, OnlyAPositiveThirdPieceOfTheNkaLineMeansNoKnownAllergies) {
    // The third caret piece is read as a number. An empty piece and "x" both count as not
    // positive, and "2" is there to show that the test is for more than zero and not for the text
    // "1".
    const struct {
        const char* Line;
        bool Want;
    } cases[] = {{"d^^0", false}, {"d^^", false}, {"d^^x", false}, {"d^^1", true}, {"d^^2", true}};
    for (const auto& c : cases) {
        // The handler takes the place of the host's own answer to this call. Here c names an
        // element of cases, which lives to the end of the test body, so capturing it by reference
        // holds for each load in the loop.
        FHost.On("QBWDAL32 LOAD FOR EDIT", [&c](const devserver::Request&) {
            // In a reply of sections, a line starting with "~" names the section and a line
            // starting with "d" carries its single value. The agent's section is there so that the
            // reply looks like a loaded entry.
            return Answer({"~CAUSATIVE AGENT", "dLATEX", "~NKA", c.Line});
        });
        EXPECT_EQ(LoadAllergyForEdit(AshfordLatex)->NoKnownAllergies, c.Want) << c.Line;
    }
}

// IEN is left unset, which is what makes this a new entry: the save then sends "0" as its first
// parameter. The test follows the record from its fields to the sent keys and then to the stored
// row.
TEST_F(AllergyCalls, ANewEntrySendsItsKeysInOrderWithCountsAndIsKeptByTheHost) {
    TAllergyRec rec;
    // The agent is its name, a caret, and then its number and file reference joined by a
    // semicolon. The whole text is sent, while the host's row is found by the name alone.
    rec.CausativeAgent = "CODEINE^104;KJYU(120.82,";
    rec.AllergyType = "D^Drug";
    rec.NatureOfReaction = "A^Allergy";
    rec.Originator = 1201;
    // Held as a number, the time loses its trailing zero and is sent as 3270101.093. The host
    // still has to read .093 as 09:30, which the entered_at check below confirms.
    rec.Originated = 3270101.0930;
    // A symptom line holds number, name, date-time and the date-time as shown. A fifth piece is
    // added when it is sent, and it stays empty unless the symptom is to be removed.
    rec.SignsSymptoms.Add("4^NAUSEA^3270101.09^Jan 01,2027@09:00");
    // A symptom without a time keeps its empty places, so the later pieces do not move to the left
    // when the line is sent.
    rec.SignsSymptoms.Add("5^VOMITING^^");
    rec.SignsSymptoms.Add("18^DIZZINESS^3270101.0915^Jan 01,2027@09:15");
    rec.ChartMarked.Add("3270101.093");
    rec.Observed_Historical = "o^OBSERVED";
    rec.ReactionDate = 3270101.09;
    rec.Severity = "2";
    rec.NewComments.Add("Vomited twice after the first dose.");
    rec.NewComments.Add("Tolerated morphine.");
    EXPECT_EQ(SaveAllergy(rec), "0");

    // The list is compared as an ordered vector, so moving a key in the save breaks this test even
    // when the values are right. A repeated field sends its count under subscript 0 and its lines
    // from 1 on: three symptoms give 0=3 and then 1, 2 and 3.
    const Pairs want = {
        {"\"KJYZGNT\"", "CODEINE^104;KJYU(120.82,"},
        {"\"KJYZTYPE\"", "D^Drug"},
        {"\"KJYZNATR\"", "A^Allergy"},
        {"\"KJYZORIG\"", "1201"},
        {"\"KJYZORDT\"", "3270101.093"},
        {"\"KJYZSYMP\",0", "3"},
        {"\"KJYZSYMP\",1", "4^NAUSEA^3270101.09^Jan 01,2027@09:00^"},   // always five pieces
        {"\"KJYZSYMP\",2", "5^VOMITING^^^"},
        {"\"KJYZSYMP\",3", "18^DIZZINESS^3270101.0915^Jan 01,2027@09:15^"},
        {"\"KJYZCHT\",0", "1"},
        {"\"KJYZCHT\",1", "3270101.093"},
        {"\"KJYZOBHX\"", "o^OBSERVED"},
        {"\"KJYZRDT\"", "3270101.09"},
        {"\"KJYZSEVR\"", "2"},
        {"\"KJYZCMTS\",0", "2"},
        {"\"KJYZCMTS\",1", "Vomited twice after the first dose."},
        {"\"KJYZCMTS\",2", "Tolerated morphine."},
    };
    EXPECT_EQ(SavedList(), want);
    // The parameters of a save are the entry's number, the patient and then the keyed list. The
    // number is 0 for an entry that does not exist yet.
    EXPECT_EQ(Sent("QBWDAL32 SAVE ALLERGY").back()[0], "0");
    EXPECT_EQ(Sent("QBWDAL32 SAVE ALLERGY").back()[1], Ashford);

    // The host turns the codes it was sent into its own form: severity "2" becomes MODERATE,
    // "D^Drug" becomes DRUG and "o^OBSERVED" becomes o. The symptoms went out as nausea, vomiting,
    // dizziness and are read back in alphabetical order.
    EXPECT_EQ(Value("SELECT severity || '|' || reactions || '|' || kind || '|' || observed || '|' || originator"
                    " FROM allergy WHERE dfn = 100001 AND allergen = 'CODEINE'"),
              "MODERATE|DIZZINESS; NAUSEA; VOMITING|DRUG|o|1201");
    EXPECT_EQ(Value("SELECT entered_at FROM allergy WHERE dfn = 100001 AND allergen = 'CODEINE'"), "2027-01-01 09:30:00");
    EXPECT_EQ(Changes->Documents().size(), 0u) << "no document in the reply";
    rtl::TStringList list;
    ListAllergies(&list);
    bool listed = false;
    // The listing shows the agent in mixed case, so the search is for "Codeine" although the row
    // holds CODEINE.
    for (const std::string& line : Copy(list)) listed |= Piece(line, '^', 2) == "Codeine";
    EXPECT_TRUE(listed) << "the patient's allergy list follows";
}

// Fields at their empty values are left out of the list instead of being sent as empty texts. An
// edit depends on this, since a key that was not sent leaves the stored value as it was. A refusal
// comes back as "1", a caret and the reason.
TEST_F(AllergyCalls, ARecordWithNothingSetSendsNoKeysAtAll) {
    TAllergyRec rec;
    const std::string reply = SaveAllergy(rec);
    EXPECT_EQ(Piece(reply, '^', 1), "1");
    EXPECT_EQ(Piece(reply, '^', 2), "A causative agent must be specified.");
    EXPECT_TRUE(SavedList().empty());
}

// An edit is merged into the stored entry. HIVES carries the "@" mark and goes, RASH is new and is
// added, and WHEEZING is not mentioned and stays, which leaves "RASH; WHEEZING".
TEST_F(AllergyCalls, AnEditTakesOffSymptomsMarkedForRemovalAndKeepsTheSeverityNotSent) {
    TAllergyRec rec;
    rec.IEN = AshfordPenicillin;
    rec.SignsSymptoms.Add("1^HIVES^3260101.1^Jan 01,2026@10:00^@");
    rec.SignsSymptoms.Add("2^RASH^^");
    rec.NewComments.Add("Confirmed again on admission.");
    EXPECT_EQ(SaveAllergy(rec), "0");
    EXPECT_EQ(SavedUnder("\"KJYZSYMP\",1"), "1^HIVES^3260101.1^Jan 01,2026@10:00^@");
    EXPECT_EQ(SavedUnder("\"KJYZSEVR\""), "<none>");
    EXPECT_EQ(Value("SELECT reactions || '|' || severity FROM allergy WHERE ien = 9201"), "RASH; WHEEZING|SEVERE");
    // New comments are added below the two already stored and do not replace them.
    EXPECT_EQ(Value("SELECT comments FROM allergy WHERE ien = 9201"),
              "Reaction in childhood, confirmed by the patient's mother.\nUse a non-penicillin alternative.\n"
              "Confirmed again on admission.");
}

// The record names the entry and the error fields and nothing else, so the five error keys are the
// whole list. The entry's agent and symptoms need not be loaded first.
TEST_F(AllergyCalls, AnEntryMarkedEnteredInErrorLeavesTheListsAndTheDrugCheck) {
    TAllergyRec rec;
    rec.IEN = AshfordPenicillin;
    rec.EnteredInError = true;
    rec.UserEnteringInError = 1201;
    rec.DateEnteredInError = 3270101.12;
    rec.ErrorComments.Add("Entered for the wrong patient.");
    EXPECT_EQ(SaveAllergy(rec), "0");
    const Pairs want = {{"\"KJYZERR\"", "YES"},
                        {"\"KJYZERRBY\"", "1201"},
                        {"\"KJYZERRDT\"", "3270101.12"},
                        {"\"KJYZERRCMTS\",0", "1"},
                        {"\"KJYZERRCMTS\",1", "Entered for the wrong patient."}};
    EXPECT_EQ(SavedList(), want);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM allergy WHERE ien = 9201"), "0");
    // The entry moves from the allergy table to allergy_error under the same number, so its agent
    // is still on record although loading it for edit now gives -1.
    EXPECT_EQ(Value("SELECT allergen || '|' || marked_by || '|' || comments FROM allergy_error WHERE ien = 9201"),
              "PENICILLIN|1201|Entered for the wrong patient.");
    EXPECT_EQ(LoadAllergyForEdit(AshfordPenicillin)->IEN, -1);
}

TEST_F(AllergyCalls, ADocumentTheHostMadeJoinsThePendingChanges) {
    // A zero in the first piece still means success, and the second piece is the number of the
    // document the host made. With a plain "0", as in the new entry's test, nothing joins the
    // changes.
    FHost.On("QBWDAL32 SAVE ALLERGY", [](const devserver::Request&) { return Answer({"0^4711"}); });
    // the pending document is let go at the end
    FHost.On("DNX GET REQUEST", [](const devserver::Request&) { return Answer({"0"}); });
    FHost.On("DNX UNLOCK RECORD", [](const devserver::Request&) { return Answer({"1"}); });
    TAllergyRec rec;
    rec.CausativeAgent = "EGGS^401;KJYU(120.84,";
    EXPECT_EQ(SaveAllergy(rec), "0^4711");
    // The count is asserted before the first document is dereferenced, so a save that adds none
    // ends the test here.
    ASSERT_EQ(Changes->Documents().size(), 1u);
    const TChangeItem& item = *Changes->Documents()[0];
    EXPECT_EQ(item.ItemType, 10);
    EXPECT_EQ(item.ID, "4711");
    EXPECT_EQ(item.SignState, 1);
    EXPECT_EQ(item.GroupName, "");
    EXPECT_EQ(item.Text, GetAllergyTitleText());
    EXPECT_NE(item.Text.find("  Adverse React/Allergy, 3 NORTH MEDICINE, TALLIS,MAREN"), std::string::npos) << item.Text;
}

// The two refusals are kept apart. PENICILLIN is tried while the user may still enter allergies,
// and EGGS, which the patient does not have, is tried after that right is gone, so each reply can
// have one cause.
TEST_F(AllergyCalls, TheHostRefusesASecondEntryOfTheSameAgentAndUsersWhoMayNotEnterAllergies) {
    TAllergyRec rec;
    rec.CausativeAgent = "PENICILLIN^101;KJYU(120.82,";
    rec.AllergyType = "D^Drug";
    rec.Observed_Historical = "h^HISTORICAL";
    EXPECT_EQ(SaveAllergy(rec), "1^The patient already has an allergy to PENICILLIN on file.");
    FHost.DataStore().Execute("DELETE FROM allergy_clinical_user");
    rec.CausativeAgent = "EGGS^401;KJYU(120.84,";
    rec.AllergyType = "F^Food";
    EXPECT_EQ(SaveAllergy(rec), "1^You are not authorized to enter allergies.");
    // Two rows are the entries the patient started with, so neither refused save left anything
    // behind.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM allergy WHERE dfn = 100001"), "2");
}

TEST_F(AllergyCalls, NoKnownAllergiesIsOneKeyAndRefusedWhileAllergiesAreOnFile) {
    EXPECT_EQ(Piece(RPCEnterNKAForPatient(), '^', 1), "1") << "ASHFORD,MIRA J has allergies";
    // The call takes no patient argument and works on the selected one, so selecting another
    // patient is what turns the refusal into a success.
    SelectPatient(AshfordMyra);
    EXPECT_EQ(RPCEnterNKAForPatient(), "0");
    EXPECT_EQ(Sent("QBWDAL32 SAVE ALLERGY").back(), (Lines{"0", AshfordMyra, "\"KJYZNKA\"=YES"}));
    EXPECT_EQ(Value("SELECT assessment FROM allergy_assessment WHERE dfn = 100002"), "NKA");
    EXPECT_EQ(Changes->Documents().size(), 0u);
}

// A null list and an empty list are treated alike: both send three parameters, the user, the
// patient and the agent. The fourth appears once there is at least one comment.
TEST_F(AllergyCalls, ABulletinCarriesItsCommentsOnlyWhenThereAreSome) {
    EXPECT_EQ(SendKUVBulletin("PENNYROYAL", nullptr), "1");
    EXPECT_EQ(Sent("QBWDAL32 SEND BULLETIN").back(), (Lines{"1201", Ashford, "PENNYROYAL"}));
    rtl::TStringList empty;
    SendKUVBulletin("PENNYROYAL", &empty);
    EXPECT_EQ(Sent("QBWDAL32 SEND BULLETIN").back().size(), 3u);
    rtl::TStringList comments;
    comments.Add("Herbal tea, rash within an hour.");
    comments.Add("Patient brought the packet.");
    EXPECT_EQ(SendKUVBulletin("PENNYROYAL", &comments), "1");
    // Comments go out under "n,0", followed by a "0" node whose third piece is their count. Two
    // comments give 1,0 and 2,0 and then 0=^^2, so the count has to follow the number of lines.
    EXPECT_EQ(Sent("QBWDAL32 SEND BULLETIN").back(),
              (Lines{"1201", Ashford, "PENNYROYAL",
                     "1,0=Herbal tea, rash within an hour.|2,0=Patient brought the packet.|0=^^2"}));
    // The two bulletins sent earlier in this test may have rows as well, so the newest row is
    // read.
    EXPECT_EQ(Value("SELECT comments FROM allergy_bulletin ORDER BY ien DESC LIMIT 1"),
              "Herbal tea, rash within an hour.\nPatient brought the packet.");

    // With free text switched off at the site the host refuses the bulletin, and the refusal is a
    // first piece of "-1" where the accepted ones gave "1".
    FHost.DataStore().Execute("UPDATE allergy_site SET free_text_allowed = 0");
    EXPECT_EQ(Piece(SendKUVBulletin("PENNYROYAL", nullptr), '^', 1), "-1");
}

// The result is a flat list that describes a tree. A heading has TOP in its fifth piece, while a
// match carries there the number of the heading it belongs to: PENICILLIN ends in 1 and so hangs
// under "1^Allergy reactants".
TEST_F(AllergyCalls, TheSearchGivesEveryFileHeadingWithItsMatchesAndSynonyms) {
    const Lines lines = Copy(SearchForAllergies("PEN"));
    EXPECT_EQ(Sent("QBWDAL32 ALLERGY MATCH").back(), Lines{"PEN"});
    int headings = 0;
    for (const std::string& line : lines) headings += Piece(line, '^', 5) == "TOP";
    EXPECT_EQ(headings, 4);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "1^Allergy reactants^KJYU(120.82,\"B\")^^TOP^+");
    EXPECT_EQ(lines[1], "101^PENICILLIN^KJYU(120.82,\"B\")^D^1");
    // A drug found by its synonym shows it in angle brackets after the name. That is why ECOTRIN
    // below finds an aspirin line. Its place in the list is not checked, just that it is there.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "301^PENICILLIN V POTASSIUM 250MG TAB <PEN-VEE K>^XZDRUG(50,\"B\")^D^3"),
              lines.end());
    const Lines bySynonym = Copy(SearchForAllergies("ECOTRIN"));
    EXPECT_NE(std::find(bySynonym.begin(), bySynonym.end(), "304^ASPIRIN 81MG EC TAB <ECOTRIN>^XZDRUG(50,\"B\")^D^3"),
              bySynonym.end());
    const Lines none = Copy(SearchForAllergies("ZZQ"));
    EXPECT_EQ(none.size(), 4u) << "headings only";
}

TEST_F(AllergyCalls, TheDefinitionsAndTheSymptomPages) {
    rtl::TStringList def;
    // The definitions come back as a reference, so the test copies them into a list of its own and
    // takes the sections from that.
    def.Assign(&ODForAllergies());
    rtl::TStringList top, types, severity, nature;
    ExtractItems(&top, &def, "Top Ten");
    ExtractItems(&types, &def, "Allergy Types");
    ExtractItems(&severity, &def, "Severity");
    ExtractItems(&nature, &def, "Nature of Reaction");
    EXPECT_EQ(top.Count(), 10);
    EXPECT_EQ(top[0], "1^HIVES");
    EXPECT_EQ(Copy(severity), (Lines{"1^MILD", "2^MODERATE", "3^SEVERE"}));
    EXPECT_EQ(types[0], "D^Drug");
    EXPECT_EQ(nature[0], "A^Allergy");
    const Lines first = Copy(SubsetofSymptoms("", 1));
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first[0], "11^ABDOMINAL PAIN");
    // The start text itself is left out: after HIVES the first line is HYPOTENSION. A caller can
    // therefore pass the last name it shows to get the next page without a repeat.
    const Lines after = Copy(SubsetofSymptoms("HIVES", 1));
    ASSERT_FALSE(after.empty());
    EXPECT_EQ(after[0], "23^HYPOTENSION");
}

TEST_F(AllergyCalls, SiteParametersAreReadByTheirPieces) {
    // Piece 4 sets the originator's comments, piece 5 the ID band and piece 11 the error comments.
    // The ID band counts as yes when its piece is empty and as no for "0", while the other two
    // need exactly "1", so "Y" and "11" are both no.
    const struct {
        const char* Reply;
        bool IDBand, Comments, ErrorComments;
    } cases[] = {
        {"^^^^^^^^^^", true, false, false},
        {"^^^1^0^^^^^^1", false, true, true},
        {"^^^Y^1^^^^^^11", true, false, false},
        {"^^^1^^^^^^^0", true, true, false},
    };
    for (const auto& c : cases) {
        // The parameters are kept after the first question. Without this reset the second case
        // would still be judged by the first case's reply.
        ResetAllergySessionAnswers();
        FHost.On("QBWDAL32 SITE PARAMS", [&c](const devserver::Request&) { return Answer({c.Reply}); });
        EXPECT_EQ(MarkIDBand(), c.IDBand) << c.Reply;
        EXPECT_EQ(RequireOriginatorComments(), c.Comments) << c.Reply;
        EXPECT_EQ(EnableErrorComments(), c.ErrorComments) << c.Reply;
    }
    // Three flags are read in each of the four cases, so twelve calls would show that a flag asks
    // the host by itself.
    EXPECT_EQ(CountOf("QBWDAL32 SITE PARAMS"), 4u) << "once for each case, not once a flag";
}

TEST_F(AllergyCalls, TheSessionAnswersAreAskedOnceNegativeOnesIncluded) {
    // The message starts as "x" to prove that a positive answer empties it and does not merely
    // leave it alone.
    std::string message = "x";
    EXPECT_TRUE(IsKUVClinicalUser(message)) << "TALLIS may enter allergies";
    EXPECT_EQ(message, "");
    EXPECT_TRUE(KUVPatchInstalled());

    // The kept answers must be dropped before the handlers are changed, or the positive ones from
    // above would be returned again.
    ResetAllergySessionAnswers();
    FHost.On("QBWDAL32 CLINUSER", [](const devserver::Request&) { return Answer({"0^Ask the allergy coordinator."}); });
    FHost.On("QBWU PATCH", [](const devserver::Request&) { return Answer({"0"}); });
    for (int i = 0; i < 2; ++i) {
        // Clearing the text makes the second pass prove that the kept refusal brings its message
        // with it, and not just the false result.
        message.clear();
        EXPECT_FALSE(IsKUVClinicalUser(message));
        EXPECT_EQ(message, "You are not authorized to perform this action.\r\nAsk the allergy coordinator.");
        EXPECT_FALSE(KUVPatchInstalled());
    }
    // Two calls are the one before the reset and the one after it. Without a kept negative answer
    // the second pass of the loop would make it three.
    EXPECT_EQ(CountOf("QBWDAL32 CLINUSER"), 2u);
    EXPECT_EQ(CountOf("QBWU PATCH"), 2u);
}

}  // namespace zelt::test
