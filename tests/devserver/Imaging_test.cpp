// The host's imaging procedures over the demo imaging types: a type's defaults section by section
// (quick orders and common procedures of that type only, its modifiers, whether Submit To is
// asked, the patient's exams of the last seven days), the procedures of a type paged, the
// radiologists, the active agreements of a kind, isolation and refusals of bad input.
#include <gtest/gtest.h>

#include <algorithm>

#include "DemoDispatch.h"

namespace devserver {
namespace {

using namespace test;

// Googletest builds the fixture anew for each test, so rows a test inserts go into its own host.
class ImagingHost : public ::testing::Test {
protected:
    ImagingHost() {
        for (const char* fixture : {"demo_orders", "demo_orderdialogs", "demo_imaging"}) host.store.LoadFixture(fixture);
    }
    // The lines of one section of a defaults reply, without the section's heading.
    static std::vector<std::string> SectionOf(const Result& reply, const std::string& name) {
        std::vector<std::string> lines;
        bool inside = false;
        for (const std::string& line : reply.Lines) {
            // Each line starting with ~ sets the flag again, so the wanted heading opens the
            // section and the next heading closes it. The match is on the whole heading, case
            // included. A section that is absent gives the same empty result as one without lines.
            if (!line.empty() && line[0] == '~') inside = line == "~" + name;
            else if (inside) lines.push_back(line);
        }
        return lines;
    }
    DemoDispatch host;
};

TEST_F(ImagingHost, TypesNameTheirDisplayGroupInPieceFour) {
    const Result types = host.Call(Tallis, "QBWDJX32 IMTYPSEL", {L("")});
    ASSERT_EQ(types.Lines.size(), 4u);
    // Piece one is the type's ien and piece four its display group. The DEF and JXORDITM calls
    // below pass the group, so CT is asked for as 36 and not as 2.
    EXPECT_EQ(types.Line(0), "2^CT SCAN^CT^36");
    EXPECT_EQ(types.Line(1), "1^GENERAL RADIOLOGY^RAD^35");
}

TEST_F(ImagingHost, DefaultsOfATypeHoldOnlyThatTypesItems) {
    // The parameters used here are the patient first and the display group last.
    const Result rad = host.Call(Tallis, "QBWDJX32 DEF", {L("100013"), L("0"), L("35")});
    ASSERT_FALSE(rad.IsError) << rad.Body;
    using Lines = std::vector<std::string>;
    EXPECT_EQ(SectionOf(rad, "ShortList"), (Lines{"iQ561^Portable chest for shortness of breath"}));
    EXPECT_EQ(SectionOf(rad, "Common Procedures"), (Lines{"i801^CHEST PA AND LATERAL^^N", "i802^CHEST SINGLE VIEW^^N"}));
    EXPECT_EQ(SectionOf(rad, "Modifiers"), (Lines{"i1^PORTABLE EXAM", "i2^BILATERAL EXAM", "i3^LEFT", "i4^RIGHT",
                                                  "i5^OPERATING ROOM EXAM"}));
    EXPECT_EQ(SectionOf(rad, "Submit to"), (Lines{"i1^RADIOLOGY MAIN FLOOR", "i2^RADIOLOGY EAST WING"}));
    EXPECT_EQ(SectionOf(rad, "Ask Submit"), (Lines{"dYES"}));
    const Result us = host.Call(Tallis, "QBWDJX32 DEF", {L("100013"), L("0"), L("37")});
    // Lines with i are the choices and a d line names the default, so d6 repeats choice i6.
    // Ultrasound has such a default and answers dNO; general radiology and CT have none and answer
    // dYES.
    EXPECT_EQ(SectionOf(us, "Submit to"), (Lines{"i6^ULTRASOUND ROOM A", "i9^ULTRASOUND ROOM B", "d6^ULTRASOUND ROOM A"}));
    EXPECT_EQ(SectionOf(us, "Ask Submit"), (Lines{"dNO"}));
    Lines urgencies = SectionOf(rad, "Urgencies");
    // The default follows the choices, so it is looked for at the end of the section.
    EXPECT_EQ(urgencies.back(), "d9^ROUTINE");
    // her CT of two days ago and her chest film of yesterday; nothing older than a week
    const Lines recent = SectionOf(rad, "Last 7 Days");
    // The size is asserted first because the lines below index into the list. The newest exam
    // leads, and exams are not limited to the requested type: a CT shows up under general
    // radiology.
    ASSERT_EQ(recent.size(), 2u);
    EXPECT_NE(recent[0].find("CHEST SINGLE VIEW (EXAMINED)"), std::string::npos) << recent[0];
    EXPECT_NE(recent[1].find("CT HEAD W/O CONT (COMPLETE)"), std::string::npos) << recent[1];

    const Result ct = host.Call(Tallis, "QBWDJX32 DEF", {L("100001"), L("0"), L("36")});
    EXPECT_EQ(SectionOf(ct, "Ask Submit"), (Lines{"dYES"}));
    EXPECT_EQ(SectionOf(ct, "Submit to").size(), 3u) << "no default among the scanners";
    const Lines ashford = SectionOf(ct, "Last 7 Days");
    ASSERT_EQ(ashford.size(), 1u) << "the ultrasound of three weeks ago is left out";
    EXPECT_NE(ashford[0].find("CHEST PA AND LATERAL"), std::string::npos);
}

TEST_F(ImagingHost, ProceduresOfATypeArePagedByNameWithTheApprovalMark) {
    // The parameters are the name to start from, the direction and the display group; an empty
    // start with direction 1 begins at the first name.
    const Result page = host.Call(Tallis, "QBWDJX32 JXORDITM", {L(""), L("1"), L("35")});
    std::vector<std::string> names;
    for (const std::string& line : page.Lines) names.push_back(PieceOf(line, 2));
    EXPECT_EQ(names, (std::vector<std::string>{"ABDOMEN 2 VIEWS", "CHEST PA AND LATERAL", "CHEST SINGLE VIEW",
                                               "HIP 2 OR MORE VIEWS", "HYSTEROSALPINGOGRAM", "KNEE 2 VIEWS",
                                               "WRIST 3 OR MORE VIEWS"}))
        << "the retired skull series is not offered";
    // Index 4 is the fifth name in the list above. Its last piece is Y, where the two chest
    // procedures in the defaults carry N.
    EXPECT_EQ(page.Line(4), "807^HYSTEROSALPINGOGRAM^^Y");
    EXPECT_TRUE(host.Call(Tallis, "QBWDJX32 JXORDITM", {L(""), L("1"), L("10")}).Lines.empty()) << "nursing has none";
    auto pageOf = [&](const char* from, const char* direction) {
        std::vector<std::string> out;
        // Lines is a member of the temporary Result, so the loop's reference keeps that whole
        // Result alive until the loop ends.
        for (const std::string& line : host.Call(Tallis, "QBWDJX32 JXORDITM", {L(from), L(direction), L("35")}).Lines)
            out.push_back(PieceOf(line, 2));
        return out;
    };
    using Names = std::vector<std::string>;
    // Case is ignored in the start text. "hip" sorts just before "HIP 2 OR MORE VIEWS", so going
    // forward includes that name, and going backward starts at "CHEST SINGLE VIEW".
    EXPECT_EQ(pageOf("hip", "1"), (Names{"HIP 2 OR MORE VIEWS", "HYSTEROSALPINGOGRAM", "KNEE 2 VIEWS", "WRIST 3 OR MORE VIEWS"}));
    EXPECT_EQ(pageOf("HIP", "-1"), (Names{"CHEST SINGLE VIEW", "CHEST PA AND LATERAL", "ABDOMEN 2 VIEWS"}))
        << "backwards, nearest first";
    // a name shared by two procedures: after the first comes the second
    host.store.Execute("INSERT INTO orderable_item (ien, name, filler) VALUES (809, 'knee 2 views', 'JX')");
    // Type 1 is general radiology, whose display group is 35, so this link brings item 809 into
    // the pages asked for below.
    host.store.Execute("INSERT INTO imaging_procedure (orderable_ien, type_ien) VALUES (809, 1)");
    // The start may carry an ien before the name. The two knee names are equal when case is
    // ignored, so the name alone could not tell which was already shown; 805 marks the first, and
    // the page resumes at 809.
    EXPECT_EQ(pageOf("805^KNEE 2 VIEWS", "1"), (Names{"knee 2 views", "WRIST 3 OR MORE VIEWS"}));
}

TEST_F(ImagingHost, RadiologistsSourcesIsolationAndTheReasonCarryOver) {
    EXPECT_EQ(host.Call(Tallis, "QBWDJX32 APPROVAL", {L("")}).Lines,
              (std::vector<std::string>{"1291^OKONKWO,ADAEZE", "1292^VERHOEVEN,LARS"}));
    EXPECT_EQ(host.Call(Tallis, "QBWDJX32 RADSRC", {L("C")}).Lines,
              (std::vector<std::string>{"1^COUNTY IMAGING CENTER", "2^LAKESIDE MRI PARTNERS"}));
    // A known kind with nothing active gives an empty list, while the unknown kind X on the next
    // line is an error.
    EXPECT_TRUE(host.Call(Tallis, "QBWDJX32 RADSRC", {L("S")}).Lines.empty()) << "no sharing agreement is active";
    EXPECT_TRUE(host.Call(Tallis, "QBWDJX32 RADSRC", {L("X")}).IsError);
    EXPECT_EQ(host.Call(Tallis, "QBWDJX32 ISOLATN", {L("100013")}).Body, "1");
    EXPECT_EQ(host.Call(Tallis, "QBWDJX32 ISOLATN", {L("100001")}).Body, "0");
    EXPECT_EQ(host.Call(Tallis, "QBWDXM1 SVRPC", {L("")}).Body, "0");
    // The same call answers 0 before this row and 1 after it on the same host, so an answer kept
    // from the first call would fail here.
    host.store.Execute("INSERT INTO setting (name, value) VALUES ('imaging_reason_carry_on', '1')");
    EXPECT_EQ(host.Call(Tallis, "QBWDXM1 SVRPC", {L("")}).Body, "1");
    EXPECT_NE(host.Call(Tallis, "QBWDJX32 PROCMSG", {L("801")}).Body.find("stand for the PA view"), std::string::npos);
}

TEST_F(ImagingHost, DefaultsRefuseAGroupOfNoTypeAndAPatientOutOfReach) {
    // Group 10 gets an empty page from JXORDITM but is refused here, since defaults need a group
    // that belongs to an imaging type.
    EXPECT_TRUE(host.Call(Tallis, "QBWDJX32 DEF", {L("100013"), L("0"), L("10")}).IsError);
    // Group 35 works for patient 100013 above, so the refusal comes from the patient alone.
    EXPECT_TRUE(host.Call(Tallis, "QBWDJX32 DEF", {L("999999"), L("0"), L("35")}).IsError);
    EXPECT_TRUE(host.Call(Tallis, "QBWDJX32 ISOLATN", {L("abc")}).IsError);
}

}  // namespace
}  // namespace devserver
