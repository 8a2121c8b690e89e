// The responses of an order dialog: the order text by the prompts' rules, the fingerprint, the
// layout of the save, the reading of loaded answers, the patient instructions and infusion days,
// and the order-dialog lookups with their caches.
#include <gtest/gtest.h>

#include "OrderDialogsFixture.h"
#include "orders/rODBase.h"
#include "orders/rODDiet.h"
#include "orders/uODBase.h"
#include "session/uCore.h"

namespace zelt::test {

namespace {

using Answers = std::vector<std::tuple<std::string, int, std::string>>;  // prompt, instance, external value

// CRC-32 as the fingerprint takes it: reflected, from all ones, no final inversion.
std::string Crc(const std::string& Text) {
    // The sum starts at all ones and the loop never runs for an empty text, so Crc("") is
    // FFFFFFFF, the value the fingerprint test expects when there are no answers.
    unsigned crc = 0xFFFFFFFFu;
    for (unsigned char c : Text) {
        crc ^= c;
        // Subtracting the low bit from zero gives a mask of all ones when the bit is set and zero
        // when it is not, so the polynomial is applied only for a set bit and without a branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    // Eight hexadecimal digits and the terminating zero; %08X keeps leading zeros, so the result
    // is eight characters long for every sum.
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08X", crc);
    return hex;
}

}  // namespace

// Each row gives some answers and the exact order text expected, blanks and line breaks included.
// Where a row expects a trailing blank, as in "BID ", that blank belongs to a later prompt that
// was answered but then omitted or hidden, so trimming the text would break the row.
TEST_F(OrderDialogsTest, TheOrderTextFollowsThePromptsRules) {
    struct Case {
        const char* what;
        Answers answers;
        const char* text;
    } cases[] = {
        // a prompt whose answers all go still adds its blank
        {"a prompt of sequence 0 never shows", {{"HIDDEN", 1, "secret"}, {"SCHEDULE", 1, "DAILY"}}, "DAILY"},
        {"three instances", {{"SCHEDULE", 1, "A"}, {"SCHEDULE", 2, "B"}, {"SCHEDULE", 3, "C"}}, "A, B, C"},
        {"instances in their order, not the list's", {{"SCHEDULE", 2, "B"}, {"SCHEDULE", 1, "A"}}, "A, B"},
        {"a new-line prompt after text, its leading text after the break",
         {{"SCHEDULE", 1, "DAILY"}, {"NOTE", 1, "with food"}}, "DAILY \r\nNote: with food"},
        {"a new-line prompt that begins the text", {{"NOTE", 1, "with food"}}, "Note: with food"},
        {"the omitted value in another case", {{"ROUTE", 1, "oral"}, {"SCHEDULE", 1, "BID"}}, "BID "},
        {"an omitted value still counts as visited", {{"ROUTE", 1, "oral"}, {"ROUTE", 2, "IV"}}, ", IV"},
        {"a child's text with its leading and trailing text", {{"DOSE", 1, "2"}, {"UNITS", 1, "tablets"}},
         "2 of tablets each"},
        {"\"@\" is never shown", {{"NEVER", 1, "x"}}, ""},
        {"\"@n\" shows without prompt n", {{"UNLESS", 1, "shown"}}, "shown"},
        {"\"@n\" hides with prompt n", {{"UNLESS", 1, "hidden"}, {"SCHEDULE", 1, "Q4H"}}, "Q4H "},
        {"\"*n\" hides without prompt n", {{"WITH", 1, "hidden"}}, ""},
        {"\"*n\" shows with prompt n", {{"WITH", 1, "shown"}, {"ROUTE", 1, "IV"}}, "IV shown"},
        {"\"#n=v\" shows for that value", {{"IFIV", 1, "drip"}, {"ROUTE", 1, "IV"}}, "IV drip"},
        {"\"#n=v\" hides for another (case counts)", {{"IFIV", 1, "drip"}, {"ROUTE", 1, "iv"}}, "iv "},
        {"\"=n\" hides what the other answer holds", {{"NOTIN", 1, "DAILY"}, {"SCHEDULE", 1, "DAILY AM"}}, "DAILY AM "},
        {"\"=n\" shows what differs", {{"NOTIN", 1, "PRN"}, {"SCHEDULE", 1, "DAILY"}}, "DAILY PRN"},
    };
    for (const Case& c : cases) {
        // A new set for each row keeps the answers of one row from turning the conditional prompts
        // ("@n", "*n", "#n=v", "=n") of the next on or off.
        auto responses = ResponsesOf();
        for (const auto& [prompt, instance, value] : c.answers) responses->Update(prompt, instance, value, value);
        EXPECT_EQ(responses->OrderText(), c.text) << c.what;
    }
    // These texts are set on the responses object and not read from the dialog's prompt, so they
    // need a case outside the table. The external value "aspirin" is shown, not the internal "x".
    auto responses = ResponsesOf();
    responses->SetVarLeading("Give");
    responses->SetVarTrailing("now");
    responses->Update("VARIABLE", 1, "x", "aspirin");
    EXPECT_EQ(responses->OrderText(), "Give aspirin now") << "the variable leading and trailing texts";
}

// Answers are keyed by prompt ID and instance together. Instances need not begin at 1 or be
// contiguous: SCHEDULE has only instance 5 here, and asking for its instance 1 gives an empty
// string, not an error.
TEST_F(OrderDialogsTest, UpdateQueriesAndClearingByInstance) {
    auto responses = ResponsesOf();
    responses->Update("START", 1, "NOW", "NOW");
    responses->Update("START", 2, "T+1", "T+1");
    responses->Update("START", 3, "T+2", "T+2");
    responses->Update("SCHEDULE", 5, "BID", "twice a day");
    // An answer may be stored under an ID the dialog does not define; it is then kept with prompt
    // number 0, while SCHEDULE gets its own number, 2.
    EXPECT_EQ(responses->FindResponseByName("START", 1)->PromptIEN, 0) << "START is not a prompt of the dialog";
    EXPECT_EQ(responses->FindResponseByName("SCHEDULE", 5)->PromptIEN, 2);
    EXPECT_EQ(responses->IValueFor("SCHEDULE", 5), "BID");
    EXPECT_EQ(responses->EValueFor("SCHEDULE", 5), "twice a day");
    EXPECT_EQ(responses->IValueFor("SCHEDULE", 1), "");
    // NextInstance gives the following instance that has an answer, and 0 when there is none, so a
    // caller can loop until 0.
    EXPECT_EQ(responses->NextInstance("START", 1), 2);
    EXPECT_EQ(responses->NextInstance("START", 3), 0);
    responses->Update("SCHEDULE", 5, "TID", "three times a day");
    EXPECT_EQ(responses->InstanceCount("SCHEDULE"), 1) << "an update replaces the answer";
    // The instance passed to Clear is the one to keep: START goes from three answers to one, and
    // instance 1 is the one left. Remove, further down, does the opposite and drops the instance
    // it is given.
    responses->Clear("START", 1);
    EXPECT_EQ(responses->InstanceCount("START"), 1);
    EXPECT_NE(responses->FindResponseByName("START", 1), nullptr);
    responses->Remove("SCHEDULE", 5);
    EXPECT_EQ(responses->InstanceCount("SCHEDULE"), 0);
    // NOTE has no answer here, so the check looks at the dialog's prompts and not at the answers;
    // the same goes for the prompt number of VARIABLE below.
    EXPECT_TRUE(responses->PromptExists("NOTE"));
    EXPECT_FALSE(responses->PromptExists("note")) << "prompt IDs compare exactly";
    EXPECT_EQ(responses->GetIENForPrompt("VARIABLE"), 12);
}

// The caret separates pieces in what is sent, so one typed by the user would shift the pieces
// after it. Update turns each caret into a colon in both values, so "^^" becomes "::".
// Word-processing answers are exempt: their internal value is the mark "^WP^" itself, which must
// survive for the text to be recognised.
TEST_F(OrderDialogsTest, ACaretInAFreeTextAnswerIsReplacedBeforeItReachesTheHostsPieces) {
    struct Case {
        const char* prompt;
        const char* ivalue;
        const char* evalue;
        const char* wantI;
        const char* wantE;
    };
    const Case cases[] = {
        {"SCHEDULE", "Q4H^PRN", "every 4 hours^as needed", "Q4H:PRN", "every 4 hours:as needed"},
        {"SCHEDULE", "^^", "^", "::", ":"},
        {"NOTE", "^WP^", "first^line\r\nsecond", "^WP^", "first^line\r\nsecond"},  // sent as lines
        {"SCHEDULE", "BID", "twice a day", "BID", "twice a day"},
    };
    for (const Case& c : cases) {
        auto responses = ResponsesOf();
        responses->Update(c.prompt, 1, c.ivalue, c.evalue);
        EXPECT_EQ(responses->IValueFor(c.prompt, 1), c.wantI) << c.ivalue;
        EXPECT_EQ(responses->EValueFor(c.prompt, 1), c.wantE) << c.evalue;
    }
}

TEST_F(OrderDialogsTest, TheFingerprintOfNoAnswersAndOfAKnownSet) {
    auto responses = ResponsesOf();
    EXPECT_EQ(responses->OrderCRC(), "FFFFFFFF");
    responses->Update("SCHEDULE", 1, "BID", "twice a day");
    responses->Update("NOTE", 1, "^WP^", "line one\r\nline two");
    // Each answer adds prompt number, instance and value joined by carets, and the next follows
    // with nothing between: "2^1^BID" then "3^1^" and the note's text. The external "twice a day"
    // takes no part, so rewording it alone leaves the fingerprint as it was.
    EXPECT_EQ(responses->OrderCRC(), Crc("2^1^BID3^1^line one\r\nline two"))
        << "the internal value, the text for word-processing, lines without separators";
}

// One order is built and turned into call parameters several times, changing a field or two
// between calls. The parameters are checked by position: 7 holds the subscript list, 9 the
// encounter time and 10 the last argument of NewOrderParams.
TEST_F(OrderDialogsTest, TheSaveLayoutCutsLongLinesAndChecks) {
    TResponseList list;
    auto wp = std::make_unique<TResponse>();
    wp->PromptIEN = 15;
    wp->Instance = 1;
    wp->PromptID = "COMMENT";
    wp->IValue = "^WP^";
    // 200 characters are cut into lines of 74, 74 and 52, which the sizes below check, together
    // with the absence of a fourth line.
    wp->EValue = std::string(200, 'x');
    list.push_back(std::move(wp));
    rtl::TStringList checks;
    // 505 letters and the five characters "^99^z" make 510, exactly two pieces of 255: the first
    // all letters, the second 250 letters and the tail. That an exact multiple leaves no empty
    // third piece is checked as well.
    checks.Add("3^" + std::string(505, 'c') + "^99^z");  // pieces 2 to 4: 510 characters
    checks.Add("4^short^12^y");
    TConstructOrder order;
    order.DialogName = "QB GXTEXT WORD PROCESSING ORDER";
    order.DGroup = 10;
    order.OCList = &checks;
    order.ResponseList = &list;
    order.DelayEvent = 'C';
    // The event pointer is filled from the start, so the missing QBEVENT entry further down is due
    // to the delay type 'C' alone and not to an empty pointer.
    order.PTEventPtr = "7";
    TOrder none;
    std::vector<TCallParam> params = NewOrderParams(none, order, "");
    ASSERT_EQ(params.size(), 12u);
    // This refers into params, which stays unchanged; the later calls return vectors of their own,
    // so the reference remains valid and its size can serve as the baseline.
    const auto& sent = params[7].List;
    auto under = [&](const std::string& subscript) {
        for (const auto& [s, v] : sent)
            if (s == subscript) return v;
        return std::string("<none>");
    };
    EXPECT_EQ(under("15,1"), "QBDIALOG(\"WP\",15,1)");
    EXPECT_EQ(under("\"WP\",15,1,1,0").size(), 74u);
    EXPECT_EQ(under("\"WP\",15,1,2,0").size(), 74u);
    EXPECT_EQ(under("\"WP\",15,1,3,0").size(), 52u);
    EXPECT_EQ(under("\"WP\",15,1,4,0"), "<none>");
    EXPECT_EQ(under("\"QBCHECK\""), "2");
    // The subscript is made of the check's first piece, its third piece and its place in the list:
    // "3^...^99^z" comes first, hence 3, 99, 1, and "4^short^12^y" comes second, hence 4, 12, 2. A
    // short check is stored whole under that subscript, without numbered pieces.
    const std::string check = "\"QBCHECK\",\"3\",\"99\",\"1\"";
    EXPECT_EQ(under(check), "<none>") << "a long check goes in pieces only";
    EXPECT_EQ(under(check + ",0"), std::string(255, 'c'));
    EXPECT_EQ(under(check + ",1"), std::string(250, 'c') + "^99^z");
    EXPECT_EQ(under(check + ",2"), "<none>");
    EXPECT_EQ(under("\"QBCHECK\",\"4\",\"12\",\"2\""), "short^12^y");
    EXPECT_EQ(under("\"QBEVENT\""), "<none>") << "no event for a current order";
    EXPECT_EQ(under("\"QBSLOG\""), "<none>");
    EXPECT_EQ(under("\"QBTS\""), std::to_string(Patient->Specialty())) << "always";
    EXPECT_EQ(under("\"QBLEAD\""), "<none>");
    EXPECT_EQ(params[9].Value, "") << "no encounter time outside clinic groups";

    // With these types the event is the one entry added to what the current order sent, so the
    // list grows by exactly one.
    for (char type : {'A', 'D', 'M', 'O', 'T'}) {
        order.DelayEvent = type;
        EXPECT_EQ(NewOrderParams(none, order, "")[7].List.size(), sent.size() + 1) << type;
    }
    order.DelayEvent = 'A';
    // The log time, leading text and trailing text were absent from the first call because they
    // were not set; filled in, each gets its own entry.
    order.LogTime = 3261230.1015;
    order.LeadText = "Give";
    order.TrailText = "now";
    std::vector<TCallParam> delayed = NewOrderParams(none, order, "S");
    // The same lookup as before, but over the list of the delayed order.
    auto in = [&](const std::string& subscript) {
        for (const auto& [s, v] : delayed[7].List)
            if (s == subscript) return v;
        return std::string("<none>");
    };
    EXPECT_EQ(in("\"QBEVENT\""), "7");
    EXPECT_EQ(in("\"QBSLOG\""), "3261230.1015");
    EXPECT_EQ(in("\"QBLEAD\""), "Give");
    EXPECT_EQ(in("\"QBTRAIL\""), "now");
    EXPECT_EQ(delayed[10].Value, "S");

    Encounter->SetDateTime(3261231.09);
    order.DGroup = 8;  // CLINIC ORDERS
    EXPECT_EQ(NewOrderParams(none, order, "")[9].Value, "3261231.09") << "a clinic group sends the encounter time";
    // The group goes back to the one that sent no encounter time above, so only the clinic-order
    // flag can account for the time being sent now.
    order.DGroup = 10;
    order.IsIMODialog = true;
    EXPECT_EQ(NewOrderParams(none, order, "")[9].Value, "3261231.09") << "so does a clinic order for an outpatient";
}

// The instructions are removed only as whole words at the very end of the sig, along with the
// blank before them. "FOOD" stays in "SEAFOOD" because it starts inside a word, and of "DAILY
// DAILY" only the last goes. Blanks around the instructions do not count, and empty instructions
// change nothing.
TEST_F(OrderDialogsTest, ThePatientInstructionsLeaveTheSigOnlyWhereTheyEndIt) {
    struct Case {
        const char* sig;
        const char* pi;
        const char* result;
    } cases[] = {
        {"TAKE 1 TABLET BY MOUTH DAILY WITH FOOD", "WITH FOOD", "TAKE 1 TABLET BY MOUTH DAILY"},
        {"TAKE 1 TABLET BY MOUTH DAILY WITH FOOD", " WITH FOOD ", "TAKE 1 TABLET BY MOUTH DAILY"},
        {"TAKE 1 TABLET DAILY FOR 1 WEEK", "1", "TAKE 1 TABLET DAILY FOR 1 WEEK"},
        {"TAKE 1 TABLET DAILY 1", "1", "TAKE 1 TABLET DAILY"},
        {"EAT NO SEAFOOD", "FOOD", "EAT NO SEAFOOD"},
        {"TAKE 2 DAILY DAILY", "DAILY", "TAKE 2 DAILY"},
        {"TAKE 2 DAILY", "", "TAKE 2 DAILY"},
    };
    for (const Case& c : cases) EXPECT_EQ(SigWithoutPI(c.sig, c.pi), c.result) << c.sig << " / " << c.pi;

    // the same whatever follows in the list
    for (int following : {0, 5}) {
        // The list is rebuilt for each round because SetupQBDIALOG changes the answers in it.
        TResponseList list;
        // Appends an answer of instance 1 whose internal and external values are the same; the
        // order of the calls is the order in the list, which the index 1 used below for SIG relies
        // on.
        auto add = [&](const char* id, const char* value) {
            auto r = std::make_unique<TResponse>();
            r->PromptID = id;
            r->Instance = 1;
            r->IValue = value;
            r->EValue = value;
            list.push_back(std::move(r));
        };
        add("PI", "1");
        // "1" stands in the sig three times, and only the one at the end may go; a search for the
        // first match would leave "TAKE TABLET".
        add("SIG", "TAKE 1 TABLET BY MOUTH 1 TIME DAILY 1");
        for (int i = 0; i < following; ++i) add("COMMENT", "x");
        SetupQBDIALOG(list, false);
        // The subscript list returned by the call is not needed here: the shortened sig is read
        // from the answer in the list itself.
        EXPECT_EQ(list[1]->EValue, "TAKE 1 TABLET BY MOUTH 1 TIME DAILY") << following;
    }
}

// A number followed by a known unit is put into words, whatever the case of the unit: "24H" gives
// hours, "3D" days, and both "500ML" and "250cc" give ml. Text that does not fit is returned as it
// came, such as a rate ("100ML/HR"), a unit without a number ("H") or text already worded, so
// wording a worded value again does no harm.
TEST_F(OrderDialogsTest, AnInfusionsDurationIsWordedByItsUnit) {
    struct Case {
        const char* value;
        const char* result;
    } cases[] = {
        {"24H", "for 24 hours"},         {"3D", "for 3 days"},          {"5 DOSES", "for a total of 5 doses"},
        {"500ML", "with total volume 500ml"}, {"250cc", "with total volume 250ml"}, {"2L", "with total volume 2L"},
        {"100ML/HR", "100ML/HR"},        {"1 DAY", "1 DAY"},            {"for 3 days", "for 3 days"},
        {"TOTAL 2L", "TOTAL 2L"},        {"H", "H"},                    {"  12H  ", "for 12 hours"},
    };
    for (const Case& c : cases) EXPECT_EQ(IVDaysText(c.value), c.result) << c.value;
    TResponseList list;
    auto days = std::make_unique<TResponse>();
    days->PromptIEN = 20;
    days->Instance = 1;
    days->PromptID = "DAYS";
    days->IValue = "3D";
    days->EValue = "3D";
    list.push_back(std::move(days));
    // Both calls get the same list, so the flag alone decides whether "3D" is worded.
    TSubscriptList plain = SetupQBDIALOG(list, false);
    EXPECT_EQ(plain[0].second, "3D") << "only infusions are worded";
    TSubscriptList iv = SetupQBDIALOG(list, true);
    EXPECT_EQ(iv[0].second, "for 3 days");
}

// Two readers of marked lines are checked. In both, a line starting with "~" opens a section, the
// first letter of each later line says what it holds, and lines before the first "~" are dropped.
TEST_F(OrderDialogsTest, LoadedAnswersAndDefaultSectionsKeepTheirWholeValues) {
    const std::string longValue(300, 'v');
    // The "~" line carries prompt number, instance and prompt ID. Lines marked "i" and "e" give
    // the internal and external value, "t" lines are gathered as text, and a line with another
    // letter is passed over.
    auto src = ListOf({"ignored before the first answer", "~15^1^COMMENT", "tfirst line", "tsecond line", "~4^1^ORDERABLE",
                       "i326", "eWOUND CARE", "x ignored", "~6^2^START", "i" + longValue, "e" + longValue});
    TResponseList list;
    // Starting from true shows that the call sets the flag itself when the text holds no objects,
    // and does not leave the caller's value in place.
    bool objects = true;
    ExtractToResponses(list, src.get(), objects);
    EXPECT_FALSE(objects);
    ASSERT_EQ(list.size(), 3u);
    // The host sent no internal value for COMMENT; its "t" lines alone make it a word-processing
    // answer, with the lines joined by a line break and none after the last.
    EXPECT_EQ(list[0]->IValue, "^WP^");
    EXPECT_EQ(list[0]->EValue, "first line\r\nsecond line");
    EXPECT_EQ(list[1]->PromptIEN, 4);
    EXPECT_EQ(list[1]->PromptID, "ORDERABLE");
    EXPECT_EQ(list[1]->IValue, "326");
    EXPECT_EQ(list[1]->EValue, "WOUND CARE");
    EXPECT_EQ(list[2]->Instance, 2);
    EXPECT_EQ(list[2]->IValue, longValue) << "a long value is kept whole";
    EXPECT_EQ(list[2]->EValue, longValue);

    TCtrlInits inits;
    // In a section, "i" lines are the choices and "t" lines the text, both returned by TextOf; the
    // "d" line is the default, whose first piece DefaultText gives and whose second is kept as
    // Text. For "d9^ROUTINE" that is "9" and "ROUTINE".
    auto defaults = ListOf({"iignored", "~Priority", "i9^ROUTINE", "i2^ASAP", "d9^ROUTINE", "~Comment", "t" + longValue,
                            "tsecond", "d" + longValue + "^text"});
    inits.LoadDefaults(defaults.get());
    EXPECT_EQ(inits.DefaultText("Priority"), "9");
    EXPECT_EQ(inits.TextOf("Priority"), "9^ROUTINE\r\n2^ASAP");
    EXPECT_EQ(inits.TextOf("Comment"), longValue + "\r\nsecond");
    EXPECT_EQ(inits.DefaultText("Comment"), longValue);
    EXPECT_EQ(inits.FindInitByName("Comment")->Text, "text");
    EXPECT_EQ(inits.FindInitByName("iignored"), nullptr);
    EXPECT_EQ(inits.DefaultText("Missing"), "");
    auto item = ListOf({"~Priority", "d2^ASAP"});
    // The item's sections are kept apart from the dialog's and do not overwrite them: Priority
    // answers "2" while they are loaded and goes back to "9" once ClearOI has dropped them.
    inits.LoadOrderItem(item.get());
    EXPECT_EQ(inits.DefaultText("Priority"), "2") << "the orderable item's sections come first";
    inits.ClearOI();
    EXPECT_EQ(inits.DefaultText("Priority"), "9");
}

// The fixture's host answers these loads, so the test covers the request sent as well as the
// answers read from the reply.
TEST_F(OrderDialogsTest, QuickOrdersAndOrdersLoadTheirAnswersFromTheHost) {
    auto responses = ResponsesOf("QB GXMISC GENERAL");
    responses->SetQuickOrderByID("501-2");
    // The quick order's number is the part of "501-2" before the dash, although the whole ID is
    // what the host receives.
    EXPECT_EQ(responses->QuickOrder(), 501);
    EXPECT_EQ(Sent("QBWDX LOADRSP").back(), (Lines{"501-2", "0"})) << "the ID goes unchanged";
    EXPECT_EQ(responses->IValueFor("ORDERABLE", 1), "326");
    // The blank at the end is the one an omitted prompt leaves, as in the "BID " row of the
    // order-text table.
    EXPECT_EQ(responses->OrderText(), "WOUND CARE Change the dressing every morning ") << "START is NOW, omitted";

    auto text = ResponsesOf("QB GXTEXT WORD PROCESSING ORDER");
    text->SetQuickOrder(502);
    EXPECT_TRUE(text->OrderContainsObjects());
    EXPECT_EQ(text->EValueFor("COMMENT", 1),
              "Fall precautions for JESSUP,WILHELMINA.\r\nBed in the lowest position, call light within reach.")
        << "the boilerplate object is expanded";
    // Clear drops the quick order's number together with the answers, so the object can be used
    // for another order without a stale number.
    text->Clear();
    EXPECT_EQ(text->QuickOrder(), 0);
    EXPECT_EQ(text->TheList().size(), 0u);
}

// Each "^@@^" line names an object, and the lines up to the next such line are its content.
// Content of several lines gets a carriage return before every line, the first included; a single
// line, such as the patient's name, goes in bare.
TEST_F(OrderDialogsTest, AnObjectOfSeveralLinesGoesInWithACarriageReturnBeforeEach) {
    std::string text = "Before |ALLERGIES| after |PATIENT NAME|.";
    auto expanded = ListOf({"^@@^ALLERGIES", "PENICILLIN", "LATEX", "IODINE", "^@@^PATIENT NAME", "JESSUP,WILHELMINA"});
    ReplaceOrderObjects(text, expanded.get());
    EXPECT_EQ(text, "Before \rPENICILLIN\rLATEX\rIODINE after JESSUP,WILHELMINA.");
    std::string none = "|EMPTY| and |STOP|";
    // EMPTY is followed at once by another header, so it has no lines and its marker vanishes. The
    // header without a name stops the reading, so STOP is never reached and its marker stays in
    // the text.
    auto empty = ListOf({"^@@^EMPTY", "^@@^", "^@@^STOP", "never"});
    ReplaceOrderObjects(none, empty.get());
    EXPECT_EQ(none, " and |STOP|") << "an object without lines gives nothing; a line without a name ends it";
}

// A pushed level takes its empty pieces from the level below: "A^^C" over "X^Y^Z" gives "A^Y^C".
// Popping more levels than there are empties the stack and is no error.
TEST_F(OrderDialogsTest, KeyVariablesArePushedOverTheTopAndReadByName) {
    PushKeyVars("X^Y^Z");
    PushKeyVars("A^^C");
    EXPECT_EQ(GetKeyVars(), "A^Y^C");
    EXPECT_EQ(KeyVarLevels(), 2);
    PopKeyVars(5);
    EXPECT_EQ(GetKeyVars(), "");
    EXPECT_EQ(KeyVarLevels(), 0);
}

TEST_F(OrderDialogsTest, TheDietWarningNamesTheCurrentAndFutureDiets) {
    // A value is put in beforehand to show that the call clears the text when there is nothing to
    // warn about, so a caller never sees an old warning.
    std::string cancel = "x";
    CheckForAutoDCDietOrders(0, 11, "Current Diet:  ", cancel, nullptr);
    EXPECT_EQ(cancel, "") << "no diet on file";
    // The future diet is listed, but the text after "Current Diet:" is blank, and that is enough
    // for no warning at all.
    CheckForAutoDCDietOrders(0, 11, "Current Diet:  \r\nFuture Diet Orders:  NPO", cancel, nullptr);
    EXPECT_EQ(cancel, "");
    const std::string current = CurrentDietText();
    EXPECT_EQ(Sent("QBWDYV TXT").back(), (Lines{Jessup}));
    CheckForAutoDCDietOrders(0, 11, current, cancel, nullptr);
    EXPECT_EQ(cancel,
              "A new diet order will CANCEL and REPLACE this current diet now unless\r\n"
              "you specify a start date for when the new diet should replace the current\r\n"
              "diet:\r\n\r\n\tCurrent Diet:\r\n\r\n\tREGULAR Effective Dec 30, 2026@12:00\r\n"
              "\r\n\r\nA new diet order with no expiration date will CANCEL and REPLACE these diets:\r\n\r\n"
              "\tFuture Diet Orders:\r\n\r\n\tNPO AFTER MIDNIGHT Jan 02, 2027@00:01\r\n");
    // The text still holds the long warning from the call before, so the empty result shows that
    // it was cleared. Only the first argument, the event, differs from that call.
    CheckForAutoDCDietOrders(41, 11, current, cancel, nullptr);
    EXPECT_EQ(cancel, "") << "with an event and no button there is nothing to say";
}

// The number of calls to the host tells an answer kept in memory from one asked for again, so the
// order of the lookups matters in the first part.
TEST_F(OrderDialogsTest, TheLookupsAndTheirCaches) {
    EXPECT_EQ(DispenseMessage(0), "");
    EXPECT_EQ(QuantityMessage(0), "");
    EXPECT_EQ(CountOf("QBWDXZ32 DRUGMSG"), 0u) << "the cache starts at IEN 0";
    EXPECT_EQ(DispenseMessage(901), "Scored tablet; may be split.");
    // The one call made for drug 901 brings both messages, so asking for the quantity message
    // sends nothing more.
    EXPECT_EQ(QuantityMessage(901), "Dispense in units of 30.");
    EXPECT_EQ(CountOf("QBWDXZ32 DRUGMSG"), 1u);
    EXPECT_EQ(DispenseMessage(902), "");
    // Only the last drug is kept: 902 replaced 901, so going back to 901 makes the third call.
    EXPECT_EQ(DispenseMessage(901), "Scored tablet; may be split.");
    EXPECT_EQ(CountOf("QBWDXZ32 DRUGMSG"), 3u);

    // A negative answer is remembered too; the second question does not go to the host again.
    EXPECT_FALSE(IsJWKZActive());
    EXPECT_FALSE(IsJWKZActive());
    EXPECT_EQ(CountOf("QBWJWKZ IS JWKZ ACTIVE?"), 1u) << "asked once";

    // The error text is cleared for a valid number, so an empty text means valid even when the
    // variable held something before.
    std::string error = "x";
    ValidateNumericStr("5", "1:10:0", error);
    EXPECT_EQ(error, "");
    ValidateNumericStr("50", "1:10:0", error);
    EXPECT_EQ(error, "Enter a number between 1 and 10.");

    EXPECT_TRUE(AskAnotherOrder(111));
    EXPECT_FALSE(AskAnotherOrder(110));
    EXPECT_EQ(DisplayGroupForDialog("QB GXMISC GENERAL"), 10);
    EXPECT_EQ(OIMessage(326), "Check the wound for redness and swelling.\r\nReport a temperature over 38.0 C.\r\n");
    EXPECT_EQ(ValidSchedule("DAILY", 'O'), 1);
    EXPECT_EQ(ValidSchedule("Q4H", 'O'), 0);
    EXPECT_TRUE(ValidQuantity(" 30 "));
    EXPECT_EQ(Sent("QBWDXZ32 VALQTY").back(), (Lines{"30"}));
    std::string id, abbreviation;
    LookupRoute("ORAL", id, abbreviation);
    EXPECT_EQ(id + "/" + abbreviation, "1/PO");
    // The variables still hold "1" and "PO" from the route before; an unknown route must empty
    // both, or the old route would be taken for this one.
    LookupRoute("BY EAR", id, abbreviation);
    EXPECT_EQ(id + "/" + abbreviation, "/");
    const rtl::TStrings& page = SubSetOfOrderItems("", 1, "S.NURS", 0);
    ASSERT_GE(page.Count(), 6);
    EXPECT_EQ(page[0], "321^AMBULATE TID");

    // The first argument heads the result and seven letters follow, one for each factor in fixed
    // order: C for a value of 1, U for 0 and N where the reply says nothing. SC;1 and AO;0 thus
    // give "CU" and five N.
    EXPECT_EQ(CoPayLetters("77;1", "77;1^SC;1^AO;0"), "77;1^CUNNNNN");
    // SC, AO, IR, EC and MST fill pieces 2 to 6 and become C; HNC and CV stand in pieces 7 and 8
    // and stay N although their value is 1. The ID in the result is the argument's, not the
    // reply's "5;1".
    EXPECT_EQ(CoPayLetters("77;1", "5;1^SC;1^AO;1^IR;1^EC;1^MST;1^HNC;1^CV;1"), "77;1^CCCCCNN")
        << "only pieces 2 to 6 are read";
    EXPECT_EQ(CoPayLetters("77;1", "5;1^^SC;1"), "77;1^NNNNNNN") << "the first empty piece ends the reading";
}

}  // namespace zelt::test
