// The template record: its line, derived reads, the setters' backup rule and side effects, and
// the server lock, read from the host's call log.
#include <gtest/gtest.h>

#include "TemplatesFixture.h"
#include "foundation/XMLUtils.h"
#include "platform/xml/XmlDom.h"
#include "templates/uTemplates.h"

namespace zelt::test {
namespace {

// Checks the template record at two levels. Plain TEST cases build a TTemplate straight from a
// caret-separated line and read the derived values back, with no host involved. TemplateChanges
// cases edit templates loaded through the fixture and judge each setter by the record, its backup,
// the host calls in Sent() and the rows of template_lock. Line joins the first pieces for the type
// and status cases: "7", "P" and "A^Name" give "7^P^A^Name".
std::string Line(const std::string& Id, const std::string& Code, const std::string& Rest = "") {
    return Id + "^" + Code + "^" + Rest;
}

TEST(TemplateRecord, TypeCodesAreComparedExactly) {
    struct Case {
        const char* Code;
        TTemplateType Type;
    };
    const Case cases[] = {{"P", TTemplateType::ttMyRoot},     {"R", TTemplateType::ttRoot},
                          {"TF", TTemplateType::ttTitles},    {"CF", TTemplateType::ttConsults},
                          {"OF", TTemplateType::ttProcedures}, {"C", TTemplateType::ttClass},
                          {"T", TTemplateType::ttDoc},        {"G", TTemplateType::ttGroup}};
    for (const Case& c : cases) {
        TTemplate t(Line("7", c.Code, "A^Name"));
        EXPECT_EQ(t.RealType(), c.Type) << c.Code;
        // Turning the type back into its code must give the same text, so the two mappings cannot
        // drift apart.
        EXPECT_EQ(TemplateTypeCode(t.RealType()), c.Code);
    }
    // Wrong case, an empty code and a trailing space are all refused: the code is neither trimmed
    // nor case-folded.
    for (const char* bad : {"t", "g", "Tf", "", "X", "T "}) {
        try {
            TTemplate t(Line("7", bad, "A^Name"));
            // Reached only when the constructor did not throw, so an accepted bad code fails here.
            ADD_FAILURE() << "accepted \"" << bad << "\"";
        } catch (const ETemplateError& e) {
            EXPECT_EQ(std::string(e.what()), std::string("Template has invalid Type Code of \"") + bad + "\"");
        }
    }
}

TEST(TemplateRecord, StatusBooleansAndNumbersFallBack) {
    // The whole piece is compared with "A", so "a" and "AA" count as inactive, just like an empty
    // status.
    for (const char* status : {"I", "", "a", "AA"}) EXPECT_FALSE(TTemplate(Line("1", "T", status)).Active()) << status;
    EXPECT_TRUE(TTemplate(Line("1", "T", "A")).Active());

    // pieces 5 and 9-15 and 18 are true only on "1"
    TTemplate yes("1^G^A^N^1^2^1201^3^1^1^1^1^1^1^1^44^Dlg^1^5^par^^^^^W");
    EXPECT_TRUE(yes.Exclude() && yes.Dialog() && yes.DisplayOnly() && yes.FirstLine() && yes.OneItemOnly() &&
                yes.HideDlgItems() && yes.HideItems() && yes.IndentItems() && yes.Lock());
    EXPECT_EQ(yes.Gap(), 2);
    EXPECT_EQ(yes.PersonalOwner(), 1201);
    EXPECT_EQ(yes.GetChildren(), TTemplateChildren::tcBoth);
    EXPECT_EQ(yes.ReminderDialogIEN(), "44");
    EXPECT_EQ(yes.ReminderDialogName(), "Dlg");
    EXPECT_EQ(yes.ReminderWipe(), "W");
    EXPECT_TRUE(yes.IsReminderDialog());
    EXPECT_EQ(yes.COMObject(), 5);
    EXPECT_TRUE(yes.IsCOMObject());
    // The exclude flag in piece 5 turns the group into ttGroupEx here, while RealType ignores the
    // flag.
    EXPECT_EQ(yes.GetTemplateType(), TTemplateType::ttGroupEx);
    EXPECT_EQ(yes.RealType(), TTemplateType::ttGroup);
    EXPECT_TRUE(yes.IsDialog());

    // Texts such as "Y", "true" and "yes" are not "1" and read as false. The gap "x", the owner
    // "owner" and the COM object "com" are not numbers and read as 0, and children code 9 is
    // outside 0 to 3 and reads as tcNone.
    TTemplate no("1^T^A^N^Y^x^owner^9^true^2^^^^^^0^^yes^com");
    EXPECT_FALSE(no.Exclude() || no.Dialog() || no.DisplayOnly() || no.Lock());
    EXPECT_EQ(no.Gap(), 0);
    EXPECT_EQ(no.PersonalOwner(), 0);
    EXPECT_EQ(no.GetChildren(), TTemplateChildren::tcNone);
    EXPECT_EQ(no.COMObject(), 0);
    EXPECT_EQ(no.ReminderDialogIEN(), "") << "\"0\" is no reminder dialog";
    EXPECT_FALSE(no.IsReminderDialog());
    for (auto [code, children] : {std::pair{"1", TTemplateChildren::tcActive}, {"2", TTemplateChildren::tcInactive},
                                  {"3", TTemplateChildren::tcBoth}, {"0", TTemplateChildren::tcNone}})
        EXPECT_EQ(TTemplate("1^C^A^N^^^^" + std::string(code)).GetChildren(), children);
}

TEST(TemplateRecord, LinksAndLocks) {
    TTemplate title("1^T^A^N^^^^^^^^^^^^^^^^^1001;DNX(8925.1,");
    EXPECT_EQ(title.LinkType(), TTemplateLinkType::ltTitle);
    EXPECT_EQ(title.LinkIEN(), "1001");
    // A title link locks the template by itself: the record's own lock flag is empty, yet IsLocked
    // is true.
    EXPECT_TRUE(title.AutoLock());
    EXPECT_TRUE(title.IsLocked());
    // The file number after the semicolon decides the type: 123.5 is a consult link and 123.3 a
    // procedure link.
    EXPECT_EQ(TTemplate("1^T^A^N^^^^^^^^^^^^^^^^^7;KJY(123.5,").LinkType(), TTemplateLinkType::ltConsult);
    EXPECT_EQ(TTemplate("1^T^A^N^^^^^^^^^^^^^^^^^7;KJY(123.3,").LinkType(), TTemplateLinkType::ltProcedure);
    EXPECT_EQ(TTemplate("1^TF^A^N").LinkType(), TTemplateLinkType::ltTitle);
    // The titles root reports ltTitle from its type code alone, without a stored link, so the link
    // type is not enough to make AutoLock true.
    EXPECT_FALSE(TTemplate("1^TF^A^N").AutoLock());
    EXPECT_EQ(TTemplate("1^T^A^N").LinkType(), TTemplateLinkType::ltNone);
    EXPECT_FALSE(TTemplate("1^T^A^N").IsLocked());
    EXPECT_TRUE(TTemplate("1^T^A^N^^^^^^^^^^^^^^1").IsLocked()) << "shared and locked";
    EXPECT_FALSE(TTemplate("1^T^A^N^^^1201^^^^^^^^^^^1").IsLocked()) << "the lock flag binds shared ones only";
    EXPECT_TRUE(TTemplate("1^T^A^N^^^^^^^^^^^^^^^4").IsLocked()) << "COM object";
    // An ID of "0" and an empty ID both mean that the template has not been saved.
    EXPECT_FALSE(TTemplate("0^T^A^N").ValidID());
    EXPECT_FALSE(TTemplate("^T^A^N").ValidID());
}

TEST(TemplateRecord, SearchMatchTestsOnlyTheFirstOccurrence) {
    // The first "cat" starts at offset 3, inside "concat", and fails the whole-word test. The
    // separate word after it is never tried, so the result is false.
    EXPECT_FALSE(SearchMatch("cat", "concat cat", true));
    EXPECT_TRUE(SearchMatch("cat", "concat cat", false));
    // A full stop ends a word, and so does the end of the text in the next check.
    EXPECT_TRUE(SearchMatch("cat", "cat.", true));
    EXPECT_TRUE(SearchMatch("cat", "a cat", true));
    EXPECT_FALSE(SearchMatch("cat", "cats", true));
    EXPECT_FALSE(SearchMatch("Cat", "cat", false)) << "case-sensitive";
}

// Cases that edit templates and so need the fixture's host, call log and lock table.
class TemplateChanges : public TemplatesTest {};

// A name read from a template file holding the record's delimiter would shift the pieces after it,
// the owner among them.
TEST_F(TemplateChanges, AnImportedNameCarriesNoDelimiterIntoTheRecord) {
    struct TCase {
        const char* File;
        const char* Name;       // of the template
        const char* ChildName;  // of its first child; none: no child
    };
    // Each caret becomes one space and runs are not collapsed: the four carets before the 9 in the
    // second case leave four spaces.
    const TCase cases[] = {
        {"<TEMPLATE NAME=\"^\"><TYPE>G</TYPE></TEMPLATE>", " ", nullptr},
        {"<TEMPLATE NAME=\"Mine^T^A^^^^9\"><TYPE>G</TYPE></TEMPLATE>", "Mine T A    9", nullptr},
        {"<TEMPLATE><NAME>By^Element</NAME><TYPE>G</TYPE></TEMPLATE>", "By Element", nullptr},
        {"<TEMPLATE NAME=\"Group\"><TYPE>G</TYPE><ITEMS><TEMPLATE NAME=\"Child^^^^^^9\"><TYPE>T</TYPE>"
         "</TEMPLATE></ITEMS></TEMPLATE>",
         "Group", "Child      9"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.File);
        rtl::TXMLDocument doc;
        ASSERT_TRUE(doc.LoadXML(std::string("<ZELT_TEMPLATE>") + c.File + "</ZELT_TEMPLATE>"));
        // The second argument becomes the owner of the imported template and, as the loop checks
        // further down, of its child too.
        TTemplate* made = TTemplate::CreateFromXML(FindXMLElement(doc.DocumentElement(), "TEMPLATE"), "1201");
        EXPECT_EQ(made->PrintName(), c.Name);
        EXPECT_EQ(made->RealType(), TTemplateType::ttGroup);
        EXPECT_EQ(made->PersonalOwner(), 1201);
        // None of the files gives a status, and an import without one starts inactive.
        EXPECT_FALSE(made->Active());
        const std::vector<TTemplate*> items = made->GetItems();
        ASSERT_EQ(items.size(), c.ChildName ? 1u : 0u);
        if (!c.ChildName) continue;
        EXPECT_EQ(items[0]->PrintName(), c.ChildName);
        EXPECT_EQ(items[0]->RealType(), TTemplateType::ttDoc);
        EXPECT_EQ(items[0]->PersonalOwner(), 1201);
    }
}

TEST_F(TemplateChanges, TheFirstChangeTakesTheLockAndTheBackupKeepsTheLoadedValue) {
    TTemplate* soap = Loaded("5010");
    ASSERT_NE(soap, nullptr);
    ForgetSent();
    soap->SetPrintName("SOAP Note");
    EXPECT_TRUE(Sent().empty()) << "an equal value asks for no lock";
    soap->SetPrintName("SOAP");
    // The lock is requested by the first setter that really alters a value, not by loading the
    // template or by setting an equal value.
    EXPECT_EQ(Sent(), (Lines{"DNX TEMPLATE LOCK(5010)"}));
    EXPECT_TRUE(soap->Locked());
    EXPECT_EQ(Query("SELECT user_ien FROM template_lock WHERE template_ien = 5010"), "1201");
    ForgetSent();
    soap->SetPrintName("SOAP 2");
    soap->SetGap(3);
    EXPECT_TRUE(Sent().empty()) << "the lock is held";
    // The backup is written at the first change only. The second rename finds "SOAP" in the record
    // but leaves the loaded "SOAP Note" in place.
    EXPECT_EQ(soap->Backup().BPrintName, "SOAP Note");
    EXPECT_TRUE(soap->Changed());
    soap->SetPrintName("SOAP Note");
    soap->SetGap(0);
    // Changed compares the fields with their backups, so both the name and the gap must be back at
    // their loaded values before it turns false.
    EXPECT_FALSE(soap->Changed()) << "changed back";
    soap->Unlock();
    // The log was last cleared before the second rename, so undoing the changes did not release
    // the lock; that takes the explicit Unlock.
    EXPECT_EQ(Sent(), (Lines{"DNX TEMPLATE UNLOCK(5010)"}));
    EXPECT_EQ(Query("SELECT COUNT(*) FROM template_lock WHERE template_ien = 5010"), "0");
}

TEST_F(TemplateChanges, ANewTemplateIsChangedAndNeverLocked) {
    // With ID 0 there is no server record to lock, so both setters below work without a call.
    TTemplate* made = AddTemplate("0^T^A^New one");
    made->SetPrintName("Renamed");
    made->SetBoilerplate("text");
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(made->Changed());
    EXPECT_FALSE(made->Backup().SavedPrintName) << "nothing to back up without an ID";
}

TEST_F(TemplateChanges, ARefusedLockChangesNothingAndTellsTheUser) {
    // Another user already holds the lock on 5006, so every setter that needs it is refused.
    TTemplate* procedure = Loaded("5006");
    ASSERT_NE(procedure, nullptr);
    {
        // The inner block ends this recorder before a second one is created for the event case.
        TBoxes boxes;
        procedure->SetPrintName("Mine now");
        EXPECT_EQ(boxes.Texts, (std::vector<std::string>{
                                   "Template Procedure Note is currently being edited by another user."}));
    }
    // The setter gives up before touching the record, so the loaded name stays and no change is
    // noted.
    EXPECT_EQ(procedure->PrintName(), "Procedure Note");
    EXPECT_FALSE(procedure->Changed());
    // with the editor's event no box shows
    TTemplate* seen = nullptr;
    TemplateEditorState.OnTemplateLock = [&seen](TTemplate* t) { seen = t; };
    TBoxes boxes;
    procedure->SetGap(2);
    // The handler receives the refused template and takes the place of the message box; the gap is
    // still not written.
    EXPECT_EQ(seen, procedure);
    EXPECT_TRUE(boxes.Texts.empty());
    EXPECT_EQ(procedure->Gap(), 0);
}

TEST_F(TemplateChanges, SideEffectsOfTypesLinksDialogsAndOwners) {
    TTemplate* bundle = Loaded("5012");
    ASSERT_NE(bundle, nullptr);
    // a forced link clears the descendants' links
    TTemplate* history = Loaded("5013");
    // The descendant needs a link of its own first, or the check after the parent's link is set
    // would prove nothing.
    history->SetFileLink("1003;DNX(8925.1,");
    bundle->SetFileLink("1002;DNX(8925.1,");
    EXPECT_EQ(history->FileLink(), "");
    EXPECT_EQ(bundle->LinkType(), TTemplateLinkType::ltTitle);
    // a folder keeps no link
    bundle->SetRealType(TTemplateType::ttClass);
    EXPECT_EQ(bundle->FileLink(), "");
    bundle->SetRealType(TTemplateType::ttGroup);

    // a consult link clears a reminder dialog, and a reminder dialog clears a consult link
    TTemplate* soap = Loaded("5010");
    soap->SetReminderDialog("77^Foot Exam^");
    EXPECT_TRUE(soap->IsReminderDialog());
    // File 123.5 makes this a consult link, which cannot stand beside a reminder dialog. The later
    // setter wins, and the next lines show the same rule in the other direction.
    soap->SetFileLink("12;KJY(123.5,");
    EXPECT_FALSE(soap->IsReminderDialog());
    soap->SetReminderDialog("77^Foot Exam^");
    EXPECT_EQ(soap->FileLink(), "");
    soap->SetFileLink("1001;DNX(8925.1,");
    EXPECT_TRUE(soap->IsReminderDialog()) << "a title link may stay with a reminder dialog";

    // excluded types
    TTemplate* plan = Loaded("5015");
    // An excluded type is stored as two values, the plain type ttDoc and the exclude flag, and
    // GetTemplateType joins them again.
    plan->SetTemplateType(TTemplateType::ttDocEx);
    EXPECT_TRUE(plan->Exclude());
    EXPECT_EQ(plan->RealType(), TTemplateType::ttDoc);
    EXPECT_EQ(plan->GetTemplateType(), TTemplateType::ttDocEx);

    // owner 0 spreads to every descendant, loading them
    TTemplate* clinic = Loaded("5101");
    ASSERT_NE(clinic, nullptr);
    TTemplate* diabetes = clinic->GetItems().at(0);
    EXPECT_EQ(diabetes->PersonalOwner(), 1201);
    ForgetSent();
    MyTemplate->SetPersonalOwner(0);
    EXPECT_EQ(clinic->PersonalOwner(), 0);
    EXPECT_EQ(diabetes->PersonalOwner(), 0);
    // The test has not named 5103 before, so its cleared owner shows that the change goes beyond
    // the two templates read above.
    EXPECT_EQ(Loaded("5103")->PersonalOwner(), 0);
}

TEST_F(TemplateChanges, NodesAreRecordedOnlyWhileTheEditorIsOpen) {
    TTemplate* soap = Loaded("5010");
    rtl::TObject node;
    soap->AddNode(&node);
    // InEditor is still false, so AddNode ignored the node.
    EXPECT_EQ(soap->Nodes().Count(), 0);
    TemplateEditorState.InEditor = true;
    soap->AddNode(&node);
    soap->AddNode(&node);
    // The node was added twice but is listed once.
    EXPECT_EQ(soap->Nodes().Count(), 1);
    soap->RemoveNode(&node);
    EXPECT_EQ(soap->Nodes().Count(), 0);
}

TEST_F(TemplateChanges, ANodeShownAgainKeepsOnlyItsLaterPlace) {
    TTemplate* soap = Loaded("5010");
    rtl::TObject first, second, third;
    TemplateEditorState.InEditor = true;
    for (rtl::TObject* n : {&first, &second, &third}) soap->AddNode(n);
    // a resync takes a node out and builds one at the same address: it moves to the end
    soap->RemoveNode(&first);
    EXPECT_FALSE(soap->HasNode(&first));
    soap->AddNode(&first);
    soap->RemoveNode(&second);
    EXPECT_TRUE(soap->HasNode(&first));
    EXPECT_FALSE(soap->HasNode(&second));
    const rtl::TStringList& nodes = soap->Nodes();
    // Traced by name: first, second, third; taking out first leaves second, third; adding it again
    // gives second, third, first; taking out second leaves third, first.
    ASSERT_EQ(nodes.Count(), 2);
    EXPECT_EQ(nodes.Objects(0), &third);
    EXPECT_EQ(nodes.Objects(1), &first);
    // A place that has been given up must not be numbered like one still in use, or a node added
    // again could be mistaken for its neighbour.
    EXPECT_NE(nodes[0], nodes[1]) << "each place numbered on its own";
    soap->RemoveNode(&first);
    // Removing a node that is already gone does nothing, so the count still drops by one only.
    soap->RemoveNode(&first);
    EXPECT_EQ(soap->Nodes().Count(), 1);
    soap->ClearNodes();
    EXPECT_FALSE(soap->HasNode(&third));
    EXPECT_EQ(soap->Nodes().Count(), 0);
}

TEST_F(TemplateChanges, ImportedFieldRenamesNeverChainAndReachTheChildren) {
    TTemplate* group = AddTemplate("0^G^A^Imported Group");
    group->GetItems();
    TTemplate* child = AddTemplate("0^T^A^Imported Child", group);
    // AB is here because it begins with A: a rename has to match the whole field name, not a
    // prefix.
    group->SetBoilerplate("{FLD:A} then {FLD:B} and {FLD:AB} {FLD:C}");
    child->SetBoilerplate("Child {FLD:B}{FLD:B}");
    rtl::TStringList renames;
    // Each line holds the old name, a code and the new name, and only code 0 asks for a rename: A
    // to B and B to C here.
    for (const char* line : {"A^0^B", "B^0^C", "AB^1^", "C^2^D"}) renames.Add(line);
    group->UpdateImportedFieldNames(&renames);
    // All renames must be matched against the original text. Applied one after another, {FLD:A}
    // would become {FLD:B} and then {FLD:C}.
    EXPECT_EQ(group->GetBoilerplate(), "{FLD:B} then {FLD:C} and {FLD:AB} {FLD:C}")
        << "A ends as B, not C; lines not marked 0 rename nothing";
    // The update is called on the group alone, yet it reaches the child, and both occurrences in
    // the child's text are replaced.
    EXPECT_EQ(child->GetBoilerplate(), "Child {FLD:C}{FLD:C}");
}

TEST_F(TemplateChanges, TextsLoadOnceAndOnlyForTextTypes) {
    TTemplate* soap = Loaded("5010");
    ForgetSent();
    EXPECT_NE(soap->GetBoilerplate().find("O: |PATIENT NAME|"), std::string::npos);
    soap->GetBoilerplate();
    EXPECT_EQ(soap->GetDescription(), "Subjective, objective, assessment and plan.");
    // The boilerplate was read twice but fetched once, and the description comes from a separate
    // call made only when it is read.
    EXPECT_EQ(Sent(), (Lines{"DNX TEMPLATE GETBOIL(5010)", "DNX TEMPLATE GET DESCRIPTION(5010)"}));
    ForgetSent();
    EXPECT_EQ(Loaded("5002")->GetBoilerplate(), "") << "a folder has no text";
    // The empty text is returned without asking the host, and finding 5002 needed no call either.
    EXPECT_TRUE(Sent().empty());
}

}  // namespace
}  // namespace zelt::test
