// The template server calls: parameters and subscripts as the host's call log records them, the
// calls not made, the session cache and the batches of field definitions.
#include <gtest/gtest.h>

#include "TemplatesFixture.h"
#include "broker/QBNet.h"
#include "templates/rTemplates.h"

namespace zelt::test {
namespace {

// Drives the template server calls against the test host and compares the host's log of what was
// sent, parameters included, with the exact text expected. A test sets replies with Answer where
// it needs its own, makes the calls, then reads Sent or SentNames; ForgetSent empties the log so
// that a later check sees just the new calls. Several functions leave their lines in the shared
// RPCBrokerV->Results(), so the tests also look at what remains there.
class TemplateCalls : public TemplatesTest {};

TEST_F(TemplateCalls, NoCallForAnEmptyOrZeroID) {
    // Results is filled first, so the zero counts below show that the functions empty the list
    // themselves. One call here and one in each of the two rounds make the three GETROOTS in the
    // log.
    GetTemplateRoots();
    ASSERT_GT(RPCBrokerV->Results().Count(), 0);
    for (const char* id : {"0", ""}) {
        GetTemplateChildren(id);
        EXPECT_EQ(RPCBrokerV->Results().Count(), 0);
        GetTemplateRoots();
        GetTemplateBoilerplate(id);
        EXPECT_EQ(RPCBrokerV->Results().Count(), 0);
    }
    EXPECT_FALSE(IsUserTemplateEditor("abc", 1201));
    EXPECT_FALSE(IsUserTemplateEditor("0", 1201));
    EXPECT_EQ(SentNames(), (Lines{"DNX TEMPLATE GETROOTS", "DNX TEMPLATE GETROOTS", "DNX TEMPLATE GETROOTS"}));
    ForgetSent();
    LoadTemplateDescription("0");
    EXPECT_EQ(RPCBrokerV->Results().Count(), 0) << "the host answers no lines for 0";
    rtl::TStringList none;
    DeleteTemplates(&none);
    EXPECT_EQ(Sent(), (Lines{"DNX TEMPLATE GET DESCRIPTION(0)"}));
}

TEST_F(TemplateCalls, ListsAreSentInOrderWithTheirSubscripts) {
    Answer("DNX TEMPLATE CHECK BOILERPLATE", {});
    Answer("DNX TEMPLATE GETTEXT", {"2", "Line one", "Line two"});
    Answer("DNX FIELD DOJRTEXT", {"plain"});
    Answer("DNX FIELD SAVE", {"77"});
    rtl::TStringList text;
    text.Add("a");
    text.Add("b");
    TestBoilerplate(&text);
    Convert2JRText(&text);
    EXPECT_EQ(TemplatesTest::AsLines(text), (Lines{"plain"}));
    text.Clear();
    GetTemplateText(&text);
    EXPECT_EQ(TemplatesTest::AsLines(text), (Lines{"Line one", "Line two"})) << "the first line dropped";
    EXPECT_EQ(RPCBrokerV->Results().Count(), 0);
    rtl::TStringList fields;
    fields.Add(".01=a=b");
    fields.Add("no equals sign");
    fields.Add("2,1,0=text");
    EXPECT_EQ(UpdateTemplateField("0", &fields), "77");
    // TestBoilerplate puts its line numbers under a leading 2, Convert2JRText starts with the line
    // number, and both end the subscript with 0. UpdateTemplateField takes the subscripts from the
    // entries themselves, and the entry without an equals sign is not sent. GETTEXT carries {}
    // because text was cleared before the call.
    EXPECT_EQ(Sent(), (Lines{"DNX TEMPLATE CHECK BOILERPLATE({2,1,0=a;2,2,0=b})", "DNX FIELD DOJRTEXT({1,0=a;2,0=b})",
                             "DNX TEMPLATE GETTEXT(,11;3261228.094;H,{})", "DNX FIELD SAVE(0,{.01=a=b;2,1,0=text})"}));
}

TEST_F(TemplateCalls, AccessLevelAndEditorsCarryTheUserAndLocation) {
    EXPECT_EQ(GetTemplateAccess("5001"), 3);
    EXPECT_TRUE(IsUserTemplateEditor("5001", 1201));
    EXPECT_FALSE(IsUserTemplateEditor("5300", 1201));
    EXPECT_EQ(Sent(), (Lines{"DNX TEMPLATE ACCESS LEVEL(5001,1201,11)", "DNX TEMPLATE ISEDITOR(5001,1201)",
                             "DNX TEMPLATE ISEDITOR(5300,1201)"}));
    // An unreadable reply gives a different fallback for each function: 0 as access level here, -1
    // for the reminder dialog below.
    Answer("DNX TEMPLATE ACCESS LEVEL", {"?"});
    EXPECT_EQ(GetTemplateAccess("5001"), 0) << "not a number";
    Answer("DNX REM DLG OK AS TEMPLATE", {"x"});
    EXPECT_EQ(IsRemDlgAllowed("4"), -1);
}

TEST_F(TemplateCalls, FieldEditingIsAskedOncePerSession) {
    Answer("DNX FIELD CAN EDIT", {"1"});
    EXPECT_TRUE(CanEditTemplateFields());
    EXPECT_TRUE(CanEditTemplateFields());
    EXPECT_EQ(SentNames(), (Lines{"DNX FIELD CAN EDIT"}));
}

TEST_F(TemplateCalls, ReminderDialogsAreSortedByNameInMixedCase) {
    Answer("DNX REMINDER DIALOGS", {"3^ZOSTER VACCINE", "1^ALCOHOL SCREEN", "2^DEPRESSION SCREEN"});
    EXPECT_EQ(TemplatesTest::AsLines(GetTemplateAllowedReminderDialogs()),
              (Lines{"1^Alcohol Screen", "2^Depression Screen", "3^Zoster Vaccine"}));
}

TEST_F(TemplateCalls, FieldDefinitionsGoInBatchesOfFiftyOpenings) {
    Answer("DNX FIELD LIST ADD", {"1"});
    rtl::TStringList xml;
    xml.Add("<TEMPLATE_FIELDS>");
    for (int i = 1; i <= 120; ++i) {
        xml.Add("<FIELD NAME=\"F" + std::to_string(i) + "\">");
        xml.Add("</FIELD>");
    }
    xml.Add("</TEMPLATE_FIELDS>");
    ASSERT_TRUE(BuildTemplateFields(&xml));
    // The pointers in adds refer to elements of this local copy, so it has to stay unchanged while
    // they are in use.
    const auto calls = FHost.Calls();
    std::vector<const devserver::CallRecord*> adds;
    for (const auto& call : calls)
        if (call.Name == "DNX FIELD LIST ADD") adds.push_back(&call);
    ASSERT_EQ(adds.size(), 3u);
    const Lines sent = Sent();
    auto openings = [](const std::string& call) {
        size_t n = 0;
        for (size_t at = call.find("<FIELD NAME="); at != std::string::npos; at = call.find("<FIELD NAME=", at + 1)) ++n;
        return n;
    };
    ASSERT_EQ(sent.size(), 3u);
    // The outer tag and 49 fields make the first fifty openings. That batch has 1 + 49 * 2 = 99
    // lines, so the second starts at subscript 100; its 50 fields leave 120 - 99 = 21 for the
    // third.
    EXPECT_EQ(openings(sent[0]), 49u);
    EXPECT_EQ(openings(sent[1]), 50u);
    EXPECT_EQ(openings(sent[2]), 21u);
    EXPECT_EQ(sent[1].substr(0, sent[1].find('=')), "DNX FIELD LIST ADD({100") << "line numbers run on";

    Answer("DNX FIELD LIST ADD", {"0"});
    ForgetSent();
    EXPECT_FALSE(BuildTemplateFields(&xml));
    EXPECT_EQ(Sent().size(), 1u) << "stops at the first refused batch";
}

TEST_F(TemplateCalls, TheDefaultsTextIsKeptBetweenReadAndWrite) {
    Answer("DNX TEMPLATE GET DEFAULTS", {"5010;5002;5001/5102"});
    Answer("DNX TEMPLATE SET DEFAULTS", {});
    EXPECT_EQ(GetUserTemplateDefaults(true), "5010;5002;5001/5102");
    // The text is split at slashes and 3 names the piece to set. Two pieces were read, so the new
    // one is appended after 5102. The log at the end shows one read, although the text was asked
    // for twice.
    SetUserTemplateDefaults("5201;5200", 3);
    EXPECT_EQ(GetUserTemplateDefaults(), "5010;5002;5001/5102/5201;5200");
    SaveUserTemplateDefaults();
    EXPECT_EQ(Sent(), (Lines{"DNX TEMPLATE GET DEFAULTS()", "DNX TEMPLATE SET DEFAULTS(5010;5002;5001/5102/5201;5200)"}));
}

}  // namespace
}  // namespace zelt::test
