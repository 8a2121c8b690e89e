// Expansion of templates into note text with dialog markers, and running the template linked to a
// title: none, reminder dialog, COM object, text and dialog templates, against the in-process host.
#include <gtest/gtest.h>

#include "TemplatesFixture.h"
#include "chart/uEventHooks.h"
#include "dcsumm/uDCSumm.h"
#include "documents/uDNX.h"
#include "foundation/QZUtils.h"
#include "platform/extension/Extension.h"
#include "reminders/uReminderDialogService.h"
#include "session/uCore.h"
#include "templates/fields/fTemplateDialog.h"
#include "templates/fields/uTemplateFields.h"
#include "templates/uTemplates.h"

namespace zelt::test {
namespace {

// Builds templates in the host's tables or in memory, expands them and checks the text, the dialog
// items and the global state left behind. Rows go in with Row and are read through Loaded;
// expanding a dialog template opens a modal form, where a handler stands in for the user and
// records what the form was given. Running takes the longer path from a title through its linked
// template to the final note text and document information. The patient, the dialog entries and
// the field cache are shared state, set up or cleared around each test.
class Expansion : public TemplatesTest {
protected:
    Expansion() {
        Patient = std::make_unique<TPatient>();
        Patient->SetDFN("100001");
        // Selecting the patient may call the host; those calls must not count in tests that
        // compare the log.
        ForgetSent();
    }
    ~Expansion() override {
        FinalizeDialogEntries();
        FinalizeTemplateFields();
        Patient.reset();
    }
    // A template row of the host under a parent.
    void Row(int Ien, const std::string& Name, const std::string& Type, const std::string& Boilerplate, int Parent,
             int Position, const std::string& Extra = "", const std::string& ExtraValues = "") {
        // Extra holds further column names and ExtraValues their values. Both are appended as they
        // stand, so each begins with a comma and they must match in number and order: ", gap" goes
        // with ", 1".
        Query("INSERT INTO template (ien, name, type, status, boilerplate" + Extra + ") VALUES (" +
              std::to_string(Ien) + ", '" + Name + "', '" + Type + "', 'A', '" + Boilerplate + "'" + ExtraValues +
              ")");
        // The link row makes the template a child; Position sets its place among the parent's
        // items.
        Query("INSERT INTO template_item (parent_ien, position, child_ien) VALUES (" + std::to_string(Parent) + ", " +
              std::to_string(Position) + ", " + std::to_string(Ien) + ")");
    }
    struct Item {
        std::string Text, Props;
    };
    // The items the dialog read, and its answer.
    std::vector<Item> Items;
    // Returns a handler that copies the items out while the form still exists and then closes it
    // with Answer. It ticks nothing. Items are numbered from 1, and the list is replaced on each
    // run.
    ui::TModalHandler Reading(ui::TModalResult Answer) {
        return [this, Answer](ui::TCustomForm& form) {
            auto& dlg = static_cast<TfrmTemplateDialog&>(form);
            Items.clear();
            for (int i = 1; i <= dlg.Count(); ++i) Items.push_back({dlg.ItemText(i), dlg.ItemProperties(i)});
            return Answer;
        };
    }
};

TEST_F(Expansion, ADialogGroupMarksEveryItemWithItsProperties) {
    // group 10 (gap 1, one item only, no text) with Alpha and Beta
    Row(10, "G", "G", "", 5001, 20, ", gap, one_item_only, dialog", ", 1, 1, 1");
    Row(11, "A", "T", "Alpha", 10, 1);
    Row(12, "B", "T", "Beta", 10, 2);
    // Loaded comes after the rows are written, so that the host already has the group and its
    // children when it is asked.
    TTemplate* g = Loaded("10");
    ASSERT_NE(g, nullptr);
    TBoxes boxes;  // Yes to the cancel question
    ui::TModalHandlerScope modal(Reading(ui::mrCancel));
    // Cancelling yields an empty text, and the template remembers that its dialog was aborted.
    EXPECT_EQ(g->GetText(), "");
    EXPECT_TRUE(g->GetDialogAborted());
    // The group itself is the first item, followed by its two children.
    ASSERT_EQ(Items.size(), 3u);
    // "<@>" stands in for an item without text, so the group keeps its place in the dialog.
    EXPECT_EQ(Items[0].Text, "<@>");
    EXPECT_EQ(Items[0].Props, "00100;0;10.0;;0");
    EXPECT_EQ(Items[1].Text, "Alpha");
    EXPECT_EQ(Items[1].Props, "00101;10;11.0;10.0;0") << "the child's own marker gave way to the parent's";
    // The gap of 1 shows as one line break before the second child; the first child has none.
    EXPECT_EQ(Items[2].Text, "\r\nBeta");
    EXPECT_EQ(Items[2].Props, "00101;10;12.0;10.0;0");
    // This flag and the indent level are global. If a cancelled run left them set, later
    // expansions would start out as if inside a dialog.
    EXPECT_FALSE(GettingDialogText()) << "put back after the run";
    EXPECT_EQ(TemplateIndentLevel(), 0);
    ASSERT_EQ(boxes.Texts.size(), 1u);
    EXPECT_EQ(boxes.Texts[0], "If you cancel, your changes will not be saved.  Are you sure you want to cancel?");
}

TEST_F(Expansion, GroupsLeaveOutExcludedAndInactiveChildrenButKeepTheGap) {
    Row(20, "G", "G", "Head", 5001, 20, ", gap", ", 1");
    Row(21, "Off", "T", "Inactive text", 20, 1);
    // Row writes every template as active, so the status is changed afterwards.
    Query("UPDATE template SET status = 'I' WHERE ien = 21");
    Row(22, "On", "T", "Shown text", 20, 2);
    Row(23, "Out", "T", "Excluded text", 20, 3, ", exclude", ", 1");
    Row(24, "Empty", "T", "", 20, 4);
    TTemplate* g = Loaded("20");
    ASSERT_NE(g, nullptr);
    // The expected text is the group's own text closed by a line break, one more break for the gap
    // of 1, then child 22 with its line break. The empty child 24 adds neither text nor gap.
    const std::string text = g->FullBoilerplate();
    EXPECT_EQ(text.find("Inactive"), std::string::npos);
    EXPECT_EQ(text.find("Excluded"), std::string::npos);
    EXPECT_EQ(text.find("^@="), std::string::npos) << "a group outside a dialog has no markers";
    // the second child is preceded by the gap though the first was left out
    EXPECT_EQ(text, g->GetBoilerplate() + (g->GetBoilerplate().size() >= 2 &&
                                                   g->GetBoilerplate().substr(g->GetBoilerplate().size() - 2) == "\r\n"
                                               ? ""
                                               : "\r\n") +
                        "\r\n" + Loaded("22")->GetBoilerplate() + "\r\n");
}

TEST_F(Expansion, IndentedItemsCarryTheirLevelAndTheLevelIsPutBack) {
    Row(40, "D", "G", "Top", 5001, 20, ", dialog, indent_items", ", 1, 1");
    Row(41, "Sub", "G", "Middle", 40, 1, ", indent_items", ", 1");
    Row(42, "Leaf", "T", "Deep", 41, 1);
    TTemplate* d = Loaded("40");
    TBoxes boxes;
    ui::TModalHandlerScope modal(Reading(ui::mrCancel));
    d->GetText();
    ASSERT_EQ(Items.size(), 3u);
    EXPECT_EQ(Piece(Items[0].Props, ';', 5), "0");
    EXPECT_EQ(Piece(Items[1].Props, ';', 5), "1");
    // Template 40 indents its items and so does 41, so the leaf below both is at level 2.
    EXPECT_EQ(Piece(Items[2].Props, ';', 5), "2");
    EXPECT_EQ(TemplateIndentLevel(), 0);
}

TEST_F(Expansion, AnEmptyChildOfADialogIsAnItemWithoutText) {
    Row(30, "D", "G", "Top", 5001, 20, ", dialog", ", 1");
    Row(31, "E", "T", "", 30, 1);
    TTemplate* d = Loaded("30");
    TBoxes boxes;
    ui::TModalHandlerScope modal(Reading(ui::mrCancel));
    d->GetText();
    ASSERT_EQ(Items.size(), 2u);
    // Inside a dialog an empty child still gets an item, whereas in a plain group it leaves no
    // trace.
    EXPECT_EQ(Items[1].Text, "<@>");
}

TEST_F(Expansion, UnsavedDialogTemplatesDrawANegativeIDPerRun) {
    // ID 0 marks templates without a record. Their items would all carry the same ID in the
    // dialog, so the expansion gives them a temporary negative number.
    TTemplate* u = AddTemplate("0^G^A^Unsaved^0^0^^0^1");
    TTemplate* c = AddTemplate("0^T^A^Child");
    u->SetBoilerplate("Top");
    c->SetBoilerplate("Item");
    u->AddChild(c);
    TBoxes boxes;
    ui::TModalHandlerScope modal(Reading(ui::mrCancel));
    u->GetText();
    ASSERT_EQ(Items.size(), 2u);
    // Copied, because the next run replaces Items.
    const std::string first = Items[0].Props;
    const std::string id = Piece(first, ';', 3);
    EXPECT_EQ(id.substr(0, 1), "-");
    // The child's fourth piece names its parent, so it must repeat the number the parent got in
    // the same run or the items would not connect.
    EXPECT_EQ(Piece(Items[1].Props, ';', 4), id) << "the same ID for the template within one run";
    u->GetText();
    EXPECT_NE(Piece(Items[0].Props, ';', 3), id) << "another run, another number";
}

TEST_F(Expansion, DocumentInformationIsEscapedAndReadBack) {
    // The doubled quote is SQL for a single one. Together with & and the angle brackets the name
    // holds characters that would break the XML if written as they are.
    Query("UPDATE user_account SET name = 'O''NEIL & <SONS>,PAT' WHERE ien = 1201");
    TEditNoteRec note;
    note.Author = 1201;
    const std::string info = MakeXMLParamDNX("4567", note);
    EXPECT_EQ(GetXMLParamReturnValueDNX(info, "author_name"), "O'NEIL & <SONS>,PAT");
    EXPECT_EQ(GetXMLParamReturnValueDNX(info, "AUTHOR_IEN"), "1201");
    EXPECT_EQ(GetXMLParamReturnValueDNX(info, "DOC_IEN"), "4567");
    EXPECT_EQ(info.substr(0, 11), "<DNX_DOC>\r\n");
    EXPECT_EQ(info.substr(info.size() - 12), "</DNX_DOC>\r\n");
    TEditDCSummRec summary;
    summary.Dictator = 1201;
    // A discharge summary has no Author of its own here; its Dictator goes into the same element.
    EXPECT_EQ(GetXMLParamReturnValueDNX(MakeXMLParamDNX("9", summary), "AUTHOR_IEN"), "1201");
    // The root element has to be DNX_DOC; a matching element under another root is not taken.
    EXPECT_EQ(GetXMLParamReturnValueDNX("<OTHER><AUTHOR_IEN>5</AUTHOR_IEN></OTHER>", "AUTHOR_IEN"), "");
    EXPECT_EQ(GetXMLParamReturnValueDNX("<DNX_DOC><AUTHOR_IEN>5", "AUTHOR_IEN"), "") << "does not parse";
}

TEST_F(Expansion, DisplayGroupsAreLookedUpOnceByName) {
    // The cache lasts beyond a test, so it is emptied first to make the call count certain and
    // again at the end to forget groups 12 and 13.
    ResetDisplayGroupLinkCache();
    Query("INSERT INTO display_group (ien, name) VALUES (12, 'CONSULTS'), (13, 'PROCEDURES')");
    EXPECT_EQ(DisplayGroupToLinkType(0), TTemplateLinkType::ltNone);
    EXPECT_TRUE(SentNames().empty()) << "no call for group 0";
    EXPECT_EQ(DisplayGroupToLinkType(12), TTemplateLinkType::ltConsult);
    EXPECT_EQ(DisplayGroupToLinkType(13), TTemplateLinkType::ltProcedure);
    EXPECT_EQ(DisplayGroupToLinkType(99), TTemplateLinkType::ltNone);
    // Two calls serve all the lookups, one for each of the two group names. Group 99 matches
    // neither and is answered from what is already known.
    EXPECT_EQ(SentNames(), (Lines{"QBWDX DGNM", "QBWDX DGNM"}));
    ResetDisplayGroupLinkCache();
}

class Running : public Expansion {
protected:
    // an extension that failed is remembered for the session: each test starts without that
    ~Running() override { FreeEventHookObjects(); }
    std::string Run(int Title, const std::string& Boilerplate) {
        rtl::TStringList sl;
        sl.SetText(Boilerplate);
        // Passed by reference below, so after Run this member shows what the execution made of it:
        // emptied, left as given or replaced.
        DocInfo = "<DNX_DOC>in</DNX_DOC>";
        ExecuteTemplateOrBoilerPlate(&sl, Title, TTemplateLinkType::ltTitle, nullptr, "Title: T", DocInfo);
        return sl.Text();
    }
    // The link is the title number followed by the file reference; setting it replaces any link
    // the template had before.
    void Link(int Template, int Title) {
        Query("UPDATE template SET link = '" + std::to_string(Title) + ";DNX(8925.1,' WHERE ien = " +
              std::to_string(Template));
    }
    std::string DocInfo;
};

TEST_F(Running, ATitleWithoutTemplateKeepsItsBoilerplate) {
    // The added line break comes from the string list, which ends each line when its text is read
    // back.
    EXPECT_EQ(Run(1002, "Plain line"), "Plain line\r\n");
    EXPECT_EQ(DocInfo, "");
    // Asking for the link is the one call made; without a template nothing else is fetched.
    EXPECT_EQ(SentNames(), (Lines{"DNX TEMPLATE GETLINK"}));
    EXPECT_FALSE(WasTemplateDialogCanceled());
}

TEST_F(Running, ATextTemplateResolvesItsObjectsForThePatient) {
    // The title's own text is replaced by the template's, with the patient's name already in place
    // of the object.
    const std::string text = Run(1001, "ignored");
    EXPECT_NE(text.find("Assessment and plan for ASHFORD,MIRA J:"), std::string::npos) << text;
    EXPECT_TRUE(TemplateBPHasObjects());
    EXPECT_EQ(DocInfo, "");
    const Lines sent = Sent();
    ASSERT_FALSE(sent.empty());
    // Resolving the objects is the last call, and the patient's number is its first argument.
    EXPECT_NE(sent.back().find("DNX TEMPLATE GETTEXT(100001"), std::string::npos) << sent.back();
}

// Stands in for the reminder dialog and notes which dialog was asked for, and whether as a
// template, without opening anything.
struct RecordingReminders : IReminderDialogService {
    void ViewRemDlgTemplateFromForm(ui::TForm*, rtl::TObject* Template, bool, bool IsTemplate) override {
        Asked.push_back(static_cast<TTemplate*>(Template)->ReminderDialogIEN() + (IsTemplate ? " as template" : ""));
    }
    std::vector<std::string> Asked;
};

TEST_F(Running, ReminderDialogTemplatesAskTheHostFirst) {
    RecordingReminders reminders;
    // The service is kept as a plain pointer to this local object, so it is set back to null at
    // the end of the test before the object goes.
    SetReminderDialogService(&reminders);
    struct Case {
        int Template;
        const char* Message;
    } cases[] = {{5612, "Reminder Dialog has been Deleted or Deactivated."},
                 {5613, "You are not Authorized to use this Reminder Dialog in a Template"}};
    // Each template gets a title of its own, 1005 and then 1006, since linking the second does not
    // remove the link of the first.
    int title = 1005;
    for (const Case& c : cases) {
        Link(c.Template, title);
        TBoxes boxes;
        // A refusal shows its message and keeps the title's text, but the document information is
        // still emptied.
        EXPECT_EQ(Run(title, "Kept"), "Kept\r\n");
        EXPECT_EQ(boxes.Texts, (std::vector<std::string>{c.Message}));
        EXPECT_EQ(DocInfo, "");
        ++title;
    }
    EXPECT_TRUE(reminders.Asked.empty());
    // an active dialog the classes may use opens
    Query("INSERT INTO template (ien, name, type, status, reminder_dialog, link) VALUES"
          " (5690, 'Flu Dialog', 'T', 'A', 601, '1008;DNX(8925.1,')");
    // The dialog opens in its own form and returns no text here, so the boilerplate stays even
    // when the dialog is allowed.
    EXPECT_EQ(Run(1008, "Kept"), "Kept\r\n");
    EXPECT_EQ(reminders.Asked, (std::vector<std::string>{"601 as template"}));
    SetReminderDialogService(nullptr);
}

TEST_F(Running, AComObjectTemplateWithoutItsExtensionLeavesTheText) {
    Link(5611, 1003);
    TBoxes boxes;  // the extension layer may say the object is not on this workstation
    EXPECT_EQ(Run(1003, "Title boilerplate"), "Title boilerplate\r\n");
    // Unlike the other kinds of template, this one does not empty the information when nothing
    // could be run.
    EXPECT_EQ(DocInfo, "<DNX_DOC>in</DNX_DOC>") << "the document information stays as given";
}

TEST_F(Running, AComObjectTemplateRunsTheSampleExtension) {
    // The type library and the class have to be registered before the run, since that is when the
    // extension object is created.
    rtl::RegisterTypeLib();
    rtl::RegisterExtensionClass("{B185B4D3-0CB7-45C2-BB38-2A593C5EE27D}", ZELT_SAMPLE_EXTENSION);
    // the sample answers with what its commands gave
    Query("UPDATE com_object SET param1 = 'setresults Sample note text~results' WHERE ien = 801");
    Link(5611, 1003);
    const std::string text = Run(1003, "Title boilerplate");
    rtl::UnregisterExtensionClass("{B185B4D3-0CB7-45C2-BB38-2A593C5EE27D}");
    rtl::UnRegisterTypeLib();
    // Releases the extension objects still held for the session; the text was already returned as
    // a copy.
    FreeEventHookObjects();
    EXPECT_EQ(text, "results=Sample note text\r\n") << "the extension's text replaces the boilerplate";
    // what the sample received: the title's link, the template's parameter, the text and the information
    EXPECT_NE(DocInfo.find("P2=T=1003"), std::string::npos) << DocInfo;
    EXPECT_NE(DocInfo.find("P3=NOTE"), std::string::npos) << DocInfo;
    EXPECT_NE(DocInfo.find("D1=Title boilerplate"), std::string::npos) << DocInfo;
    // The information goes in and out through one argument: the sample got the original value and
    // its answer then replaced it, which is why DocInfo can be searched for what was sent.
    EXPECT_NE(DocInfo.find("D2=<DNX_DOC>in</DNX_DOC>"), std::string::npos) << DocInfo;
}

TEST_F(Running, ACancelledDialogInsertsNothing) {
    TBoxes boxes;
    ui::TModalHandlerScope modal(Reading(ui::mrCancel));
    // Cancelling gives an empty text, not the title's boilerplate, and the cancel flag lets a
    // caller tell this from a template that is simply empty.
    EXPECT_EQ(Run(1009, "Title boilerplate"), "");
    EXPECT_TRUE(WasTemplateDialogCanceled());
    EXPECT_EQ(Items.size(), 9u);
    // Position 0 means that the item starts with this text, so the patient's name was already
    // filled in when the dialog opened.
    EXPECT_EQ(Items[0].Text.find("Admission assessment for ASHFORD,MIRA J"), 0u) << "objects resolved first";
}

TEST_F(Running, TheChosenItemsOfTheDialogGoIn) {
    // Plays the user: ticks two items, fills in the field of the second and closes with OK.
    ui::TModalHandlerScope modal([](ui::TCustomForm& form) {
        auto& dlg = static_cast<TfrmTemplateDialog&>(form);
        // the top item and the smoking status
        static_cast<ui::TCheckBox*>(dlg.ItemControl(1))->SetChecked(true);
        static_cast<ui::TCheckBox*>(dlg.ItemControl(3))->SetChecked(true);
        TTemplateDialogEntry* e = dlg.EntryOf(3);
        // The list may hold objects that are not controls; the cast skips those. The Tag of a
        // control is the number by which its entry addresses it.
        for (int i = 0; i < e->Controls()->Count(); ++i)
            if (auto* c = dynamic_cast<ui::TControl*>(e->Controls()->Objects(i)))
                e->SetControlText(static_cast<int>(c->Tag()), "Never smoked");
        return ui::mrOk;
    });
    const std::string text = Run(1009, "Title boilerplate");
    EXPECT_EQ(text.find("Admission assessment for ASHFORD,MIRA J"), 0u) << text;
    EXPECT_NE(text.find("Smoking status: Never smoked"), std::string::npos) << text;
    EXPECT_EQ(text.find("Pain level"), std::string::npos) << "not ticked";
    // Fields are replaced by their values, so no marker may reach the note.
    EXPECT_EQ(text.find("{FLD:"), std::string::npos);
    EXPECT_FALSE(WasTemplateDialogCanceled());
}

}  // namespace
}  // namespace zelt::test
