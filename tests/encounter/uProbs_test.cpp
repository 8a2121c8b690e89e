// The problem record against the demo host: its fields from the edit-load lines, the setters,
// the filer lists with their quotes, the settings of user and patient, the view filters, and the
// problem calls' parameters as the host's call log shows them.
#include <gtest/gtest.h>

#include <cmath>

#include "EncounterFixture.h"
#include "encounter/rProbs.h"
#include "encounter/uProbs.h"
#include "foundation/QBFn.h"
#include "foundation/uGlobalVar.h"
#include "session/uCore.h"

namespace zelt::test {

namespace {

using Strings = std::vector<std::string>;

// Turns literal lines into the list that the records, settings and calls take. The caller owns it,
// so the unique_ptr has to stay alive for as long as its get() pointer is in use.
std::unique_ptr<rtl::TStringList> ListOf(const Strings& Lines) {
    auto list = std::make_unique<rtl::TStringList>();
    for (const std::string& line : Lines) list->Add(line);
    return list;
}

// Copies the list into a vector, so a whole reply compares in one EXPECT_EQ and the copy still
// holds after the list is refilled. List must not be null, since Count() is read at once.
Strings Lines(const rtl::TStrings* List) {
    Strings lines;
    for (int i = 0; i < List->Count(); ++i) lines.push_back(List->Strings(i));
    return lines;
}

// Builds one edit-load line with v between its three parts. The ^ inside Value is left alone,
// because the record splits that itself: "9104^L97.922" becomes the internal 9104 and the external
// L97.922.
std::string L(const std::string& Tag, const std::string& Field, const std::string& Value) {
    return Tag + v + Field + v + Value;
}

// A problem with two comments on the host, its diagnosis changed here, its status as it was.
std::unique_ptr<TProbRec> SampleRecord() {
    // The tests count on this mix: eight NEW lines, three ORG lines and one with neither tag.
    // Field .01 differs between NEW and ORG, .05 and .12 agree, and 1.02 and 1.05 have no ORG
    // line. The ORG lines are filed in the order given here, so moving one shifts the indexes
    // checked in the filer test.
    auto lines = ListOf({
        L("NEW", ".01", "9104^L97.922"),
        L("NEW", ".05", "^Leg \"ulcer\""),
        L("NEW", ".12", "A^ACTIVE"),
        L("NEW", "1.02", "P^PERMANENT"),
        L("NEW", "1.05", "1201^TALLIS,MAREN"),
        L("NEW", "10,0", "0^"),
        L("NEW", "10,1", "1^610^Dressed \"weekly\"^A^3261103^1201^TALLIS,MAREN"),
        L("NEW", "10,2", "2^610^Healing^A^3261110^1212^FAIRWEATHER,CALLUM"),
        L("ORG", ".01", "9103^L97.929"),
        L("ORG", ".12", "A^ACTIVE"),
        L("ORG", ".05", "^Leg \"ulcer\""),
        "JUNK line",
    });
    // The list is freed when this function returns while the record lives on, so the record must
    // not depend on the list after its constructor ends.
    return std::make_unique<TProbRec>(lines.get());
}

class ProbsTest : public EncounterTest {
protected:
    ProbsTest() { SelectPatient("100001"); }
    // GoogleTest builds a new fixture for each test, but these globals outlive it. Left as they
    // are, the user and filters of one test, or a flag still true, would reach the next; with the
    // flag on, the status update list has 20 lines instead of 19.
    ~ProbsTest() override {
        PLUser.reset();
        PLFilters.reset();
        IsVuvedevActive = false;
    }
};

}  // namespace

TEST_F(ProbsTest, TheRecordReadsNewAndOriginalLinesAndItsComments) {
    auto rec = SampleRecord();
    // The 10,0 line and both comment lines are counted among these eight raw lines, while
    // CommentCount() below is 2, because 10,0 describes the comments and is not one itself.
    EXPECT_EQ(rec->RawNewRec().Count(), 8);
    EXPECT_EQ(rec->RawOrigRec().Count(), 3) << "a line that is neither NEW nor ORG is dropped";
    // A NEW line fills intern and extern_, an ORG line fills internOrig and externOrig. Keeping
    // the two pairs apart is what lets FieldChanged compare them later.
    EXPECT_EQ(rec->fDiagnosis->intern, "9104");
    EXPECT_EQ(rec->fDiagnosis->extern_, "L97.922");
    EXPECT_EQ(rec->fDiagnosis->internOrig, "9103");
    EXPECT_EQ(rec->fDiagnosis->externOrig, "L97.929");
    EXPECT_EQ(rec->fDiagnosis->name, "DIAGNOSIS");
    EXPECT_EQ(rec->fRespProv->DHCPField(), "1201^TALLIS,MAREN");
    EXPECT_EQ(rec->fRespProv->internOrig, "") << "no ORG line: empty";
    // a field without any line has nothing at all
    EXPECT_EQ(rec->fCodeSystem->intern + rec->fCodeSystem->extern_ + rec->fCodeSystem->internOrig +
                  rec->fCodeSystem->externOrig,
              "");
    ASSERT_EQ(rec->CommentCount(), 2);
    EXPECT_EQ(rec->fComments[0]->Narrative, "Dressed \"weekly\"");
    EXPECT_EQ(rec->fComments[1]->AuthorName, "FAIRWEATHER,CALLUM");
    // The host's dates count years from 1700: 3261110 is year 1700 + 326 = 2026, month 11, day 10.
    EXPECT_EQ(rec->fComments[1]->ExtDateAdd(), "Nov 10 2026");
    EXPECT_FALSE(rec->fComments[0]->IsNew());
    EXPECT_FALSE(rec->CmtIsXHTML());

    // A first piece of -1 in the 10,0 line bars editing of the comments, and the second piece
    // gives the reason. Comments that follow are still read, so the record holds one here.
    auto locked = ListOf({L("NEW", "10,0", "-1^Comments were written in another program"),
                          L("NEW", "10,1", "1^610^Kept^A^3261103^1201^TALLIS,MAREN")});
    TProbRec xhtml(locked.get());
    EXPECT_TRUE(xhtml.CmtIsXHTML());
    EXPECT_EQ(xhtml.CmtNoEditReason(), "Comments were written in another program");
    EXPECT_EQ(xhtml.CommentCount(), 1);
    EXPECT_EQ(xhtml.fStatus->DHCPField(), "^") << "a reply without NEW lines gives empty fields";
}

TEST_F(ProbsTest, TheSettersNormaliseTheirValues) {
    auto rec = SampleRecord();
    // Pairs a setter with the field it fills, both as member pointers, so that one loop can run
    // setters and fields of the same shape.
    struct Case {
        void (TProbRec::*Set)(const std::string&);
        std::unique_ptr<TKeyVal> TProbRec::*Field;
        std::string Value, Expected;
    };
    // The rows share one record and run in order, so a row may build on the one before. Input that
    // matches no code is handled differently by each setter: status becomes INACTIVE, condition
    // keeps its value, and the yes/no answers get an empty internal half with "Unknown". An empty
    // priority becomes "@^".
    const Case cases[] = {
        {&TProbRec::SetStatus, &TProbRec::fStatus, "active", "A^ACTIVE"},
        {&TProbRec::SetStatus, &TProbRec::fStatus, "A", "A^ACTIVE"},
        {&TProbRec::SetStatus, &TProbRec::fStatus, "inactive", "I^INACTIVE"},
        {&TProbRec::SetStatus, &TProbRec::fStatus, "", "I^INACTIVE"},
        {&TProbRec::SetStatus, &TProbRec::fStatus, "X", "I^INACTIVE"},
        {&TProbRec::SetPriority, &TProbRec::fPriority, "acute", "A^ACUTE"},
        {&TProbRec::SetPriority, &TProbRec::fPriority, "C", "C^CHRONIC"},
        {&TProbRec::SetPriority, &TProbRec::fPriority, "", "@^"},
        {&TProbRec::SetCondition, &TProbRec::fCondition, "transcribed", "T^Transcribed"},
        {&TProbRec::SetCondition, &TProbRec::fCondition, "1", "T^Transcribed"},
        {&TProbRec::SetCondition, &TProbRec::fCondition, "0", "P^Permanent"},
        {&TProbRec::SetCondition, &TProbRec::fCondition, "h", "H^Hidden"},
        {&TProbRec::SetCondition, &TProbRec::fCondition, "X", "H^Hidden"},  // unchanged from the case before
        {&TProbRec::SetSCProblem, &TProbRec::fServCon, "1", "1^YES"},
        {&TProbRec::SetSCProblem, &TProbRec::fServCon, "0", "0^NO"},
        {&TProbRec::SetSCProblem, &TProbRec::fServCon, "?", "^Unknown"},
        {&TProbRec::SetAOProblem, &TProbRec::fAOExposure, "1", "1^Yes"},
        {&TProbRec::SetMSTProblem, &TProbRec::fMST, "0", "0^No"},
        {&TProbRec::SetCLProblem, &TProbRec::fCL, "", "^Unknown"},
    };
    for (const Case& c : cases) {
        (rec.get()->*c.Set)(c.Value);
        EXPECT_EQ(((*rec).*c.Field)->DHCPField(), c.Expected) << c.Value;
    }
    // The last priority row passed an empty value, so the internal half reads back as "@". A
    // lower-case code is accepted as well: "a" reads back as "A".
    EXPECT_EQ(rec->GetPriority(), "@");
    rec->SetPriority("a");
    EXPECT_EQ(rec->GetPriority(), "A");
}

TEST_F(ProbsTest, TheFilerListKeepsFieldOrderCountsCommentsAndDoublesQuotesOnce) {
    auto rec = SampleRecord();
    // Only the text is passed in; the new flag and the author 1201 are filled in by the record.
    rec->AddNewComment("Patient says \"much better\"");
    ASSERT_EQ(rec->CommentCount(), 3);
    EXPECT_TRUE(rec->fComments[2]->IsNew());
    EXPECT_EQ(rec->fComments[2]->AuthorID, "1201");
    // Each result is copied before the next call, so the comparison holds even if both calls hand
    // out the same list. Doubling quotes in the stored fields instead of in the output would make
    // the second list differ from the first.
    const Strings first = Lines(rec->GetFilerObject());
    const Strings second = Lines(rec->GetFilerObject());
    EXPECT_EQ(first, second) << "filing twice doubles nothing again";
    // The sum follows the layout: 31 fields at 0 to 30, three comments at 31 to 33, their count at
    // 34, and three original values at 35 to 37. Another filed field moves every later index.
    ASSERT_EQ(first.size(), 31u + 3u + 1u + 3u);
    EXPECT_EQ(first[0], "KJWFLD(.01)=\"9104^L97.922\"");
    EXPECT_EQ(first[2], "KJWFLD(.05)=\"^Leg \"\"ulcer\"\"\"");
    EXPECT_EQ(first[7], "KJWFLD(1.02)=\"P\"") << "the condition goes bare";
    EXPECT_EQ(first[30], "KJWFLD(80202)=\"^\"") << "a field without lines is still filed";
    // A comment from the host goes back with six pieces; the author's name, the seventh piece of
    // the loaded line, is left out.
    EXPECT_EQ(first[31], "KJWFLD(10,1)=\"1^610^Dressed \"\"weekly\"\"^A^3261103^1201\"");
    EXPECT_EQ(first[32], "KJWFLD(10,2)=\"2^610^Healing^A^3261110^1212\"");
    // A new comment is filed under the "NEW" subscript with its text alone. Its number continues
    // after the two loaded ones, and the count in the next line includes it: 2 + 1 = 3.
    EXPECT_EQ(first[33], "KJWFLD(10,\"NEW\",3)=\"Patient says \"\"much better\"\"\"");
    EXPECT_EQ(first[34], "KJWFLD(10,0)=\"3\"");
    EXPECT_EQ(first[35], "KJWORIG(.01)=\"9103^L97.929\"");
    EXPECT_EQ(first[37], "KJWORIG(.05)=\"^Leg \"\"ulcer\"\"\"");
    EXPECT_EQ(rec->fComments[2]->Narrative, "Patient says \"much better\"") << "the comment stays as typed";
}

TEST_F(ProbsTest, TheStatusUpdateListNamesItsFieldsAndTheProblemWithQuotesDoubled) {
    auto rec = SampleRecord();
    rec->fPIFN = "7003";
    // The quote is planted to show the doubling: 9104"x goes out as 9104""x. This list carries
    // internal values without their external half, so the status is A and not A^ACTIVE.
    rec->fDiagnosis->intern = "9104\"x";
    Strings lines = Lines(rec->GetAltFilerObject());
    ASSERT_EQ(lines.size(), 19u);
    EXPECT_EQ(lines[0], "QBARRAY(\"DIAGNOSIS\")=\"9104\"\"x\"");
    EXPECT_EQ(lines[1], "QBARRAY(\"STATUS\")=\"A\"");
    EXPECT_EQ(lines.back(), "QBARRAY(\"PROBLEM\")=\"7003\"");
    // The flag adds the CL line, which takes the list from 19 to 20. Its value is empty because
    // the record has no line for that field. The test looks it up by content and so does not fix
    // its place.
    IsVuvedevActive = true;
    lines = Lines(rec->GetAltFilerObject());
    ASSERT_EQ(lines.size(), 20u);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "QBARRAY(\"CL\")=\"\""), lines.end());
}

TEST_F(ProbsTest, FieldChangedComparesWithTheHostsValue) {
    auto rec = SampleRecord();
    EXPECT_TRUE(rec->FieldChanged("DIAGNOSIS"));
    EXPECT_FALSE(rec->FieldChanged("STATUS"));
    EXPECT_TRUE(rec->FieldChanged("PROVIDER")) << "nothing on the host";
    EXPECT_TRUE(rec->FieldChanged("NOSUCHTAG"));
    rec->SetStatus("I");
    EXPECT_TRUE(rec->FieldChanged("STATUS"));
}

TEST_F(ProbsTest, SetNarrativeNeedsBothValues) {
    auto rec = SampleRecord();
    // With extern_ still empty the call is refused: the narrative keeps its old value and the
    // message lands in FBoxes. Once both halves are set, the same object is accepted.
    TKeyVal half;
    half.intern = "12";
    rec->SetNarrative(half);
    EXPECT_EQ(rec->fNarrative->DHCPField(), "^Leg \"ulcer\"");
    EXPECT_EQ(FBoxes, (Strings{"Error: Both internal and external values required"}));
    half.extern_ = "Leg ulcer";
    rec->SetNarrative(half);
    EXPECT_EQ(rec->fNarrative->DHCPField(), "12^Leg ulcer");
}

TEST_F(ProbsTest, DatesGoThroughTheHostsReading) {
    // The whole part of a date is the day and the fraction is the time, so floor() leaves today
    // without its time, as "T" is read.
    const double today = std::floor(WQToday());
    const std::string shown = FormatWQDateTime("mmm dd yyyy", today);
    // Blanks and a comma around the entry do not matter. Input of blanks alone counts as empty and
    // gives an empty string, whereas text the host cannot read gives "ERROR".
    EXPECT_EQ(DateStringOK("  ,T "), shown);
    EXPECT_EQ(DateStringOK(""), "");
    EXPECT_EQ(DateStringOK("  "), "");
    EXPECT_EQ(DateStringOK("NOT A DATE"), "ERROR");
    auto rec = SampleRecord();
    rec->SetOnsetDatStr("T");
    EXPECT_EQ(rec->fOnsetDate->intern, std::to_string(static_cast<int64_t>(today)));
    EXPECT_EQ(rec->DateOnsetStr(), shown);
    rec->SetCodeDateStr("12/15/26");
    EXPECT_EQ(rec->fCodeDate->DHCPField(), "3261215^Dec 15 2026");
    // An unreadable date and an empty one leave different values: "NEVER" stores an internal 0,
    // while an empty string clears both halves.
    rec->SetOnsetDatStr("NEVER");
    EXPECT_EQ(rec->fOnsetDate->DHCPField(), "0^");
    rec->SetOnsetDatStr("");
    EXPECT_EQ(rec->fOnsetDate->DHCPField(), "^");
    EXPECT_EQ(TPLPt::Today(), std::to_string(static_cast<int64_t>(today)) + "^" + shown);
}

TEST_F(ProbsTest, UserAndPatientSettingsFromTheirLines) {
    TPLUserParams none(nullptr, true);
    EXPECT_TRUE(none.usVerifyTranscribed);
    EXPECT_EQ(none.usViewProv, "0^All");
    EXPECT_EQ(none.usDefaultView, "") << "an empty reply keeps the defaults";
    // The settings are read by position, so inserting or dropping a line shifts all that follow.
    // The tenth line holds the services and the eleventh the clinics, each split at "/". Both
    // objects read the same lines, and the flag alone decides between view S and view C.
    auto lines = ListOf({"1", "", "0", "1", "1", "0", "B", "1212^FAIRWEATHER,CALLUM", "MEDICINE", "4/5", "21/23//25",
                         "", "1", "1"});
    TPLUserParams in(lines.get(), true), out(lines.get(), false);
    EXPECT_EQ(in.usDefaultView, "S");
    EXPECT_EQ(out.usCurrentView, "C");
    EXPECT_TRUE(out.usPrimeUser);
    EXPECT_FALSE(out.usVerifyTranscribed);
    EXPECT_FALSE(out.usReverseChronDisplay);
    EXPECT_TRUE(out.usSuppressCodes);
    EXPECT_FALSE(out.usTesting);
    // The B comes from the seventh line, and 1212 is the first piece of the eighth.
    EXPECT_EQ(out.usDefaultContext, ";;B;1;1212");
    EXPECT_EQ(Lines(&out.usClinList), (Strings{"21", "23"})) << "up to the first empty piece";
    EXPECT_EQ(Lines(&out.usServList), (Strings{"4", "5"}));

    rtl::TStringList reply;
    InitPt(&reply, "100001");
    TPLPt pt(&reply);
    EXPECT_EQ(pt.PtQZMC, "610");
    EXPECT_EQ(pt.PtDead, "");
    EXPECT_EQ(pt.GetKJWDFN("100001", "ASHFORD,MIRA J"), "100001^ASHFORD,MIRA J^" + pt.PtBid + "^");
    auto few = ListOf({"610", "Jun 01 2026", "1"});
    TPLPt shortReply(few.get());
    EXPECT_TRUE(shortReply.PtServiceConnected);
    EXPECT_FALSE(shortReply.PtCL) << "lines past the reply keep their defaults";
    EXPECT_EQ(shortReply.PtDead, "Jun 01 2026");
    // The list still holds the patient's lines from InitPt, so a count of exactly 14 also shows
    // that InitUser replaces the content and does not append to it.
    InitUser(&reply, 1201);
    EXPECT_EQ(reply.Count(), 14);
}

TEST_F(ProbsTest, ViewFiltersFollowTheUsersView) {
    auto user = ListOf({"1", "C", "1", "0", "1", "1", "A", "0^All", "", "", "", "", "0", "0"});
    PLUser = std::make_unique<TPLUserParams>(user.get(), false);
    // InitViewFilters and SetViewFilters get the clinics alone as argument and take the rest from
    // the globals, so PLUser and PLFilters both have to be set before either call.
    PLFilters = std::make_unique<TPLFilters>();
    auto clinics = ListOf({"21^PRIMARY CARE BLUE", "23^CARDIOLOGY"});
    // The eleventh line of this user is empty, so the page's clinics fill the list, reduced to
    // their numbers: "21^PRIMARY CARE BLUE" gives 21.
    InitViewFilters(clinics.get());
    EXPECT_EQ(Lines(&PLFilters->ProviderList), (Strings{"0"}));
    EXPECT_EQ(Lines(&PLFilters->ClinicList), (Strings{"21", "23"}));
    SetViewFilters(clinics.get());
    EXPECT_EQ(Lines(&PLFilters->ClinicList), (Strings{"21", "23"})) << "a filled list is kept";

    // the user's own clinic filter instead of the page's clinics
    auto provider = ListOf({"1", "C", "1", "0", "1", "1", "A", "1212^FAIRWEATHER", "", "", "25/26", "", "0", "0"});
    PLUser = std::make_unique<TPLUserParams>(provider.get(), false);
    // New filters drop the 21 and 23 of the first round, so 25 and 26 below can come from the
    // user's own line alone.
    PLFilters = std::make_unique<TPLFilters>();
    InitViewFilters(clinics.get());
    EXPECT_EQ(Lines(&PLFilters->ProviderList), (Strings{"1212"}));
    EXPECT_EQ(Lines(&PLFilters->ClinicList), (Strings{"25", "26"}));
    PLUser->usCurrentView = "Z";
    SetViewFilters(clinics.get());
    EXPECT_EQ(PLUser->usCurrentView, "U") << "a view that is neither clinic nor service";

    // The last two pieces of a row are the clinic and the service. Each value is listed once:
    // clinic 21 stands in rows 1 and 4 but gives one entry, and the empty clinic of row 2 and the
    // 0 of row 3 share "<None recorded>".
    auto rows = ListOf({"1^^^^^^^^^^21;PRIMARY CARE BLUE^4;MEDICINE", "2^^^^^^^^^^^", "3^^^^^^^^^^0^4;MEDICINE",
                        "4^^^^^^^^^^21;PRIMARY CARE BLUE^"});
    rtl::TStringList op, ip;
    GetListforOP(&op, rows.get());
    GetListforIP(&ip, rows.get());
    EXPECT_EQ(Lines(&op), (Strings{"21;PRIMARY CARE BLUE", "-1^<None recorded>"}));
    EXPECT_EQ(Lines(&ip), (Strings{"4;MEDICINE", "-1^<None recorded>"}));
}

TEST_F(ProbsTest, FixQuotesAndFontMeasure) {
    // Each quote is doubled by itself, with no regard for pairs already there, so two in a row
    // become four. Applying it twice to one text therefore changes the text again.
    EXPECT_EQ(FixQuotes("a\"b\"\"c"), "a\"\"b\"\"\"\"c");
    EXPECT_EQ(FixQuotes("plain"), "plain");
    int width = 0, height = 0;
    // A null first argument still has to yield a usable size. The exact numbers depend on the
    // font, so the test asks for positive values and nothing more.
    GetFontInfo(nullptr, width, height);
    EXPECT_GT(width, 0);
    EXPECT_GT(height, 0);
    EXPECT_EQ(ForChars(10, width), 10 * width);
}

// The wrappers send their parameters in the host's order, not the arguments'.
TEST_F(ProbsTest, TheProblemCallsSendTheHostsOrder) {
    FHost.On("QBQQPL ADD SAVE", [](const devserver::Request&) { return devserver::Reply::Lines({"1"}); });
    FHost.On("QBQQPL DELETE", [](const devserver::Request&) { return devserver::Reply::Lines({"1"}); });
    FHost.On("QBQQPL4 LEX", [](const devserver::Request&) { return devserver::Reply::Lines({"-1"}); });
    auto filer = ListOf({"KJWFLD(.12)=\"A^ACTIVE\"", "KJWFLD(10,0)=\"0\""});
    rtl::TStringList reply;
    // No handler is set above for EDIT SAVE, so the demo host itself answers this call. The user,
    // 1201, is the last argument here but the second parameter sent, and the filer list goes out
    // ahead of the search text.
    EditSave(&reply, "7003", "610", "", "leg ulcer", filer.get(), 1201);
    EXPECT_EQ(Lines(&reply), (Strings{"1"}));
    AddSave(&reply, "100001^ASHFORD,MIRA J^0001^", "610", filer.get(), "ulcer", 1201);
    ProblemDelete(&reply, "7003", "610", "entered in error", 1201);
    ProblemLexiconSearch(&reply, "ULCER", true, 3261215);
    ProblemLexiconSearch(&reply, "ULCER", false, 0);

    const auto save = CallsOf("QBQQPL EDIT SAVE");
    ASSERT_EQ(save.size(), 1u);
    ASSERT_EQ(save[0].Params.size(), 6u);
    EXPECT_EQ(save[0].Params[0].Value, "7003");
    EXPECT_EQ(save[0].Params[1].Value, "1201");
    EXPECT_EQ(save[0].Params[2].Value, "610");
    EXPECT_EQ(save[0].Params[3].Value, "") << "not a prime user";
    // A list parameter is logged as pairs of subscript and line, with subscripts counted from 1.
    ASSERT_EQ(save[0].Params[4].List.size(), 2u);
    EXPECT_EQ(save[0].Params[4].List[0], (std::pair<std::string, std::string>{"1", "KJWFLD(.12)=\"A^ACTIVE\""}));
    EXPECT_EQ(save[0].Params[4].List[1].first, "2");
    EXPECT_EQ(save[0].Params[5].Value, "leg ulcer");
    const auto add = CallsOf("QBQQPL ADD SAVE");
    ASSERT_EQ(add.size(), 1u);
    EXPECT_EQ(Literals(add[0])[0], "100001^ASHFORD,MIRA J^0001^");
    EXPECT_EQ(Literals(add[0])[1], "1201");
    EXPECT_EQ(Literals(add[0])[2], "610");
    // The list is the fourth parameter. Literals keeps a place for it, so index 4 below is still
    // the search text.
    EXPECT_EQ(add[0].Params[3].List.size(), 2u);
    EXPECT_EQ(Literals(add[0])[4], "ulcer");
    const auto del = CallsOf("QBQQPL DELETE");
    ASSERT_EQ(del.size(), 1u);
    EXPECT_EQ(Literals(del[0]), (Strings{"7003", "1201", "610", "entered in error"}));
    const auto lex = CallsOf("QBQQPL4 LEX");
    ASSERT_EQ(lex.size(), 2u);
    // The flag picks the second parameter, CLF for true and PLS for false. The date passes through
    // unchanged, 0 included, and the closing 1 is added by the wrapper.
    EXPECT_EQ(Literals(lex[0]), (Strings{"ULCER", "CLF", "3261215", "1"}));
    EXPECT_EQ(Literals(lex[1]), (Strings{"ULCER", "PLS", "0", "1"}));
}

// The host files what the record sends, reading its lines as data: a comment with quotes comes
// back as typed, and a line that is not a well-formed node is refused.
TEST_F(ProbsTest, TheHostFilesTheRecordAndRefusesMalformedLines) {
    rtl::TStringList loaded;
    EditLoad(&loaded, "7003");
    ASSERT_GT(loaded.Count(), 0);
    TProbRec rec(&loaded);
    rec.fPIFN = "7003";
    EXPECT_EQ(rec.fNarrative->extern_, "Chronic venous ulcer of left leg");
    ASSERT_EQ(rec.CommentCount(), 1);
    // The inner quotes test the doubling: sent as they are, the first would end the value early
    // and leave the rest of the text outside it.
    rec.AddNewComment("Said \"it itches\"\") S X=1 ;");
    rec.fDiagnosis->DHCPtoKeyVal("9104^L97.922");
    rtl::TStringList reply;
    EditSave(&reply, "7003", "610", "1", "", rec.GetFilerObject(), 1201);
    EXPECT_EQ(Lines(&reply), (Strings{"1"}));
    // A second record is built from a new load, so the checks below see what the host stored and
    // not what rec still holds in memory.
    EditLoad(&loaded, "7003");
    TProbRec again(&loaded);
    ASSERT_EQ(again.CommentCount(), 2);
    EXPECT_EQ(again.fComments[1]->Narrative, "Said \"it itches\"\") S X=1 ;");
    EXPECT_EQ(again.fDiagnosis->extern_, "L97.922");

    EditLoad(&loaded, "9999");
    EXPECT_EQ(loaded.Count(), 0) << "no data for a problem the host does not hold";
    // Each line breaks one rule: a quote inside the value that is not doubled, a value without
    // quotes, text after the closing quote, a blank in the subscript, and a subscript whose quote
    // is left open.
    for (const std::string& bad : Strings{"KJWFLD(.05)=\"^a\"b\"", "KJWFLD(.05)=^plain", "KJWFLD(.05)=\"x\" S X=1",
                                          "KJWFLD(.05 )=\"x\"", "KJWFLD(10,\"NEW,1)=\"x\""}) {
        // The second line is well formed, so the answer 0 can be put down to the bad line alone.
        auto lines = ListOf({bad, "KJWFLD(10,0)=\"0\""});
        EditSave(&reply, "7003", "610", "1", "", lines.get(), 1201);
        // An empty reply is compared as "" and fails with the bad line shown, instead of reading
        // an element that does not exist.
        EXPECT_EQ(reply.Count() > 0 ? reply[0] : "", "0") << bad;
    }
}

}  // namespace zelt::test
