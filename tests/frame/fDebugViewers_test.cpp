// The debug viewers and the debug report over the demo store: the call log paged, flagged and
// searched, the list data viewer, the symbol table for programmer-key holders only, and a report
// stored on the host with its codes masked.
#include <gtest/gtest.h>

#include "ViewersFixture.h"
#include "broker/Hash.h"
#include "broker/QBNet.h"
#include "controls/QBCtrls.h"
#include "frame/fBroker.h"
#include "frame/fDbgList.h"
#include "frame/fDbgServer.h"
#include "frame/fDebugReport.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/ListView.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/StdCtrls.h"
#include "session/rCore.h"
#include "session/uCore.h"

namespace zelt::test {

namespace {

// Keeps the log at ten calls so that a few calls are enough to push older ones out. The limit
// belongs to the call layer and not to the fixture, so it is set back to 100 afterwards.
class DebugViewersTest : public ViewersTest {
protected:
    DebugViewersTest() { SetRetainedRPCMax(10); }
    ~DebugViewersTest() override { SetRetainedRPCMax(100); }

    // Fills the log with calls of the date parser, Count of them.
    void MakeCalls(int Count, const std::string& Text = "T") {
        // The first call has the bare text and the others their number: a Count of 3 gives "T",
        // "T+1" and "T+2", which lets a test tell by the parameter which call it sees.
        for (int i = 0; i < Count; ++i) CallV("QBWU DT", {Text + (i ? "+" + std::to_string(i) : "")});
    }

    // Opens the viewer and runs Look in it.
    void Open(const std::function<void(TfrmBroker&)>& Look) {
        // The handler runs Look in place of the modal loop and then closes the viewer with
        // mrCancel. The count proves that Look ran at all; without it, a viewer that never opened
        // would pass every check inside. A failed ASSERT in Look leaves only Look.
        int shown = 0;
        ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
            ++shown;
            Look(dynamic_cast<TfrmBroker&>(Form));
            return ui::mrCancel;
        });
        ShowBroker();
        EXPECT_EQ(shown, 1);
    }
};

// The first line of a shown call is its procedure name. An empty edit gives an empty string, so a
// comparison fails cleanly without reading a line that is not there.
std::string FirstLine(ui::TRichEdit* Edit) { return Edit->Lines()->Count() > 0 ? Edit->Lines()->Strings(0) : ""; }

}  // namespace

// Of twelve calls the log keeps the last ten, so index 0 holds "T+2" and index 9 holds "T+11". The
// label counts back from the newest: 9 minus FCurrent.
TEST_F(DebugViewersTest, TheViewerPagesTheRetainedCallsWithinTheLog) {
    MakeCalls(12);
    ASSERT_EQ(RetainedRPCCount(), 10);
    Open([](TfrmBroker& form) {
        EXPECT_EQ(form.Caption(), "Broker Calls");
        EXPECT_EQ(form.FCurrent, 9);
        EXPECT_EQ(form.lblCallID->Caption(), "Last Call Minus: 0");
        EXPECT_EQ(FirstLine(form.memData), "QBWU DT");
        EXPECT_NE(form.memData->Text().find("T+11"), std::string::npos);
        // Twelve clicks are more than the nine steps there are, so this also checks that paging
        // stops at the oldest call; the loop below does the same for the newest.
        for (int i = 0; i < 12; ++i) form.cmdPrevClick(nullptr);
        EXPECT_EQ(form.FCurrent, 0);
        EXPECT_EQ(form.lblCallID->Caption(), "Last Call Minus: 9");
        EXPECT_NE(form.memData->Text().find("T+2"), std::string::npos);
        for (int i = 0; i < 12; ++i) form.cmdNextClick(nullptr);
        EXPECT_EQ(form.FCurrent, 9);
        EXPECT_EQ(form.lblCallID->Caption(), "Last Call Minus: 0");
        EXPECT_FALSE(form.PnlDebug->Visible());
    });
}

// The viewer opens on the newest call, so the flag lands on the fourth date call. Three more calls
// follow, which puts the flagged one at -3 and lists four rows, itself included.
TEST_F(DebugViewersTest, AFlagSetInOneOpeningListsTheLaterCallsInTheNext) {
    MakeCalls(4);
    Open([](TfrmBroker& form) {
        form.btnFlagClick(nullptr);
        EXPECT_EQ(form.btnFlag->Caption(), "Flag (set)");
    });
    // The flag is kept outside the form as the text of the call, starting with its name and run
    // time. That is how a later opening can find the call again, although its index may have
    // moved.
    ASSERT_NE(GetRPCFlaged().find("QBWU DT\r\nRan at:"), std::string::npos);
    CallV("QBWU NEWPERS", {"", 1});
    MakeCalls(2, "N");
    Open([](TfrmBroker& form) {
        EXPECT_GE(form.fFlagRPC, 0);
        EXPECT_TRUE(form.PnlDebug->Visible());
        EXPECT_FALSE(form.PnlSearch->Visible());
        EXPECT_EQ(form.btnFlag->Tag(), 1);
        EXPECT_EQ(form.lblDebug->Caption().rfind("RPCs ran after ", 0), 0u) << form.lblDebug->Caption();
        // The text after the prefix differs from run to run, so only its presence is checked.
        EXPECT_GT(form.lblDebug->Caption().size(), std::string("RPCs ran after ").size());
        ASSERT_EQ(form.ResultList->Items()->Count(), 4);
        const char* want[][2] = {{"-3", "QBWU DT"}, {"-2", "QBWU NEWPERS"}, {"-1", "QBWU DT"}, {"0", "QBWU DT"}};
        for (int i = 0; i < 4; ++i) {
            ui::TListItem* item = form.ResultList->Items()->Item(i);
            EXPECT_EQ(item->Caption(), want[i][0]);
            EXPECT_EQ(item->SubItems()->Strings(0), want[i][1]);
        }
        // the flagged call shown with its name in yellow
        form.ResultListSelect(1);
        // Row 1 is the first call after the flagged one, at offset -2, hence "Last Call Minus: 2";
        // the flagged call itself is row 0.
        EXPECT_EQ(FirstLine(form.memData), "QBWU NEWPERS");
        EXPECT_EQ(form.lblCallID->Caption(), "Last Call Minus: 2");
        // One character inside the name is enough to read the highlight. The colour has blue in
        // its high byte, so 0x00FFFF is yellow.
        form.memData->SetSelStart(2);
        form.memData->SetSelLength(1);
        EXPECT_EQ(form.memData->SelAttributes()->BackColor(), 0x00FFFF);
        // Three characters past the name lies beyond the line break, whether that counts as one
        // character or two, so the highlight is shown to end with the name.
        form.memData->SetSelStart(FirstLine(form.memData).size() + 3);
        EXPECT_EQ(form.memData->SelAttributes()->BackColor(), ui::clNone);
        // pressed again, the flag goes
        form.btnFlagClick(nullptr);
        EXPECT_EQ(form.btnFlag->Caption(), "Flag");
    });
    // Pressing the button again must also empty the stored flag; otherwise the next opening would
    // list from it again.
    EXPECT_EQ(GetRPCFlaged(), "");
}

// Eleven calls after the flag exceed the limit of ten, so the flagged call is certain to be gone.
// Opening the viewer then drops the stored flag as well, with -1 standing for no flagged call.
TEST_F(DebugViewersTest, AFlagWhoseCallLeftTheLogIsCleared) {
    MakeCalls(3);
    Open([](TfrmBroker& form) { form.btnFlagClick(nullptr); });
    ASSERT_NE(GetRPCFlaged(), "");
    MakeCalls(11, "W");
    Open([](TfrmBroker& form) {
        EXPECT_EQ(form.fFlagRPC, -1);
        EXPECT_FALSE(form.PnlDebug->Visible());
        EXPECT_EQ(form.btnFlag->Caption(), "Flag");
    });
    EXPECT_EQ(GetRPCFlaged(), "");
}

// The term is typed in lower case with blanks around it, while the call is named in capitals: the
// search trims the term and ignores case. A term of blanks alone leaves the button disabled.
TEST_F(DebugViewersTest, SearchListsTheCallsThatHoldTheTermAndHighlightsIt) {
    MakeCalls(3);
    CallV("QBWU NEWPERS", {"TAL", 1});
    Open([this](TfrmBroker& form) {
        form.cmdSearchClick(nullptr);
        EXPECT_TRUE(form.PnlDebug->Visible());
        EXPECT_TRUE(form.PnlSearch->Visible());
        EXPECT_EQ(form.lblDebug->Caption(), "Search Results");
        EXPECT_FALSE(form.btnSearch->Enabled());
        form.SearchTerm->SetText("   ");
        EXPECT_FALSE(form.btnSearch->Enabled());
        form.SearchTerm->SetText(" newpers ");
        EXPECT_TRUE(form.btnSearch->Enabled());
        form.btnSearchClick(nullptr);
        ASSERT_EQ(form.ResultList->Items()->Count(), 1);
        EXPECT_EQ(form.ResultList->Items()->Item(0)->SubItems()->Strings(0), "QBWU NEWPERS");
        form.ResultListSelect(0);
        const std::string text = form.memData->Text();
        const size_t hit = text.find("NEWPERS");
        ASSERT_NE(hit, std::string::npos) << text;
        // Selects exactly the seven letters of the match, so the colour read below is that of the
        // found term and not of its surroundings.
        form.memData->SetSelStart(static_cast<int>(hit));
        form.memData->SetSelLength(7);
        EXPECT_EQ(form.memData->SelText(), "NEWPERS");
        EXPECT_EQ(form.memData->SelAttributes()->BackColor(), 0x00FFFF);

        // Boxes are cleared so that the count of one below can only be the message of this search.
        FBoxes.clear();
        form.SearchTerm->SetText("no such call");
        form.btnSearchClick(nullptr);
        EXPECT_EQ(form.ResultList->Items()->Count(), 0);
        ASSERT_EQ(FBoxes.size(), 1u);
        // Entries are stored as "caption: text"; the part up to the first ": " is cut off to
        // compare the text alone.
        EXPECT_EQ(FBoxes[0].substr(FBoxes[0].find(": ") + 2), "no matches found");
    });
}

// The typed value takes effect when the viewer closes, so the limit is read after Open returns.
// Each case starts again from 10: "0" leaves 10 in force, while "many", which is no number, gives
// 5.
TEST_F(DebugViewersTest, ClosingSetsTheLogSizeFromMaxCallsRetained) {
    struct Case {
        const char* typed;
        int want;
    } cases[] = {{"0", 10}, {"3", 3}, {"many", 5}, {"12", 12}};
    MakeCalls(2);
    for (const Case& c : cases) {
        SetRetainedRPCMax(10);
        Open([&](TfrmBroker& form) {
            EXPECT_EQ(form.txtMaxCalls->Text(), "10");
            form.txtMaxCalls->SetText(c.typed);
        });
        EXPECT_EQ(GetRPCMax(), c.want) << c.typed;
    }
}

// The measured time varies, so only the words before it and the closing full stop are compared.
// The call that was timed goes into the log like others and is the newest entry afterwards.
TEST_F(DebugViewersTest, RealTimeShowsTheServerVersionCallsTime) {
    Open([this](TfrmBroker& form) {
        FBoxes.clear();
        form.btnRLTClick(nullptr);
        ASSERT_EQ(FBoxes.size(), 1u);
        EXPECT_EQ(FBoxes[0].rfind("NOTE: Strictly relative indicator:: Lapsed time (milliseconds) = ", 0), 0u)
            << FBoxes[0];
        EXPECT_EQ(FBoxes[0].back(), '.');
    });
    rtl::TStringList newest;
    LoadRPCData(newest, RetainedRPCCount() - 1);
    EXPECT_EQ(newest[0], "QBWU VERSRV");
}

// The first list has Pieces set to "2", the ALPHA of "12^ALPHA^x", yet the viewer must show the
// whole string with its other pieces. The second is an ordinary list box, which has no pieces to
// choose.
TEST_F(DebugViewersTest, TheListDataViewerShowsTheFullItemStrings) {
    auto form = rtl::CreateUnique<ui::TForm>(nullptr);
    auto* qbList = rtl::Create<TQBListBox>(form.get());
    qbList->SetParent(form.get());
    qbList->SetPieces("2");
    qbList->Items()->Add("12^ALPHA^x");
    qbList->Items()->Add("13^BETA^y");
    auto* plain = rtl::Create<ui::TListBox>(form.get());
    plain->SetParent(form.get());
    plain->Items()->Add("one");
    std::vector<std::string> shown;
    ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
        auto& viewer = dynamic_cast<TfrmDbgList&>(Form);
        EXPECT_EQ(viewer.Caption(), "Show ListBox Data");
        shown.push_back(viewer.memData->Lines()->Text());
        return ui::mrCancel;
    });
    DebugListItems(qbList);
    DebugListItems(plain);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_NE(shown[0].find("12^ALPHA^x"), std::string::npos) << shown[0];
    EXPECT_NE(shown[0].find("13^BETA^y"), std::string::npos) << shown[0];
    EXPECT_NE(shown[1].find("one"), std::string::npos) << shown[1];
}

TEST_F(DebugViewersTest, TheSymbolTableIsShownToProgrammerKeyHoldersOnly) {
    // the physician holds no programmer key: the host refuses, the call layer says so
    ui::TModalHandlerScope none([](ui::TCustomForm& Form) {
        ADD_FAILURE() << "shown: " << Form.Caption();
        return ui::mrCancel;
    });
    EXPECT_THROW(DebugShowServer(), rtl::EAbort);
    ASSERT_EQ(FServerErrors.size(), 1u);
    EXPECT_NE(FServerErrors[0].find("programmer key"), std::string::npos) << FServerErrors[0];
    // The error was expected. Left in the list, it would be reported as a failure by the fixture's
    // destructor.
    FServerErrors.clear();

    // Signing on again replaces the broker connection and User, so the symbols read below belong
    // to user 1205. The new handler scope then takes over from the one that forbids forms.
    SignOn("vanterpool12;ruben.1205");
    std::string symbols;
    ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
        auto& viewer = dynamic_cast<TfrmDbgServer&>(Form);
        EXPECT_EQ(viewer.Caption(), "Server Information");
        symbols = viewer.memSymbols->Text();
        return ui::mrCancel;
    });
    DebugShowServer();
    EXPECT_NE(symbols.find("USER=1205"), std::string::npos) << symbols;
    EXPECT_NE(symbols.find("CONTEXT=QB ZELT GUI CHART"), std::string::npos) << symbols;
}

// ---- the debug report

class DebugReportTest : public DebugViewersTest {
protected:
    // Groups the stored lines by part number: part 0 is the description and each later part is one
    // retained call. Rows of several reports would run together under the same numbers, so it
    // suits a store with a single report.
    std::vector<std::vector<std::string>> StoredParts() {
        std::vector<std::vector<std::string>> parts;
        for (const auto& row : FHost.DataStore().Query(
                 "SELECT part, text FROM debug_report ORDER BY report_key, part, line")) {
            size_t part = std::stoul(row[0].value_or("0"));
            if (parts.size() <= part) parts.resize(part + 1);
            parts[part].push_back(row[1].value_or(""));
        }
        return parts;
    }
};

TEST_F(DebugReportTest, CreateReportNeedsADescription) {
    auto form = rtl::CreateUnique<TfrmDebugReport>(nullptr);
    form->Show();
    EXPECT_EQ(form->Caption(), "Debug Report");
    EXPECT_FALSE(form->btnSend->Enabled());
    EXPECT_FALSE(form->PnlProg->Visible());
    EXPECT_EQ(form->IssueMemo->Lines()->Count(), 4);
    // Blanks and line breaks alone do not count as a description.
    form->ActionMemo->SetText("   \r\n  ");
    EXPECT_FALSE(form->btnSend->Enabled());
    form->ActionMemo->SetText("the list froze");
    EXPECT_TRUE(form->btnSend->Enabled());
    // Cancel only hides the form, which the test still owns, so the same object can be shown a
    // second time.
    form->btnCancelClick(nullptr);
    EXPECT_FALSE(form->Visible());
    // shown again, it starts empty
    form->Show();
    EXPECT_EQ(form->ActionMemo->Text(), "");
    EXPECT_FALSE(form->btnSend->Enabled());
}

// The signature check is made last so that its call, the one that carries the code, is surely
// among those retained. Neither the plain code nor its encrypted form may then appear in any
// stored line.
TEST_F(DebugReportTest, TheReportIsStoredOnTheHostWithoutTheSignatureCode) {
    MakeCalls(2);
    EXPECT_TRUE(ValidESCode("signmt1"));
    const std::string scrambled = Encrypt("signmt1");
    const int retained = RetainedRPCCount();
    // The names are read before sending, because sending makes host calls of its own and the
    // report has to match the log as it stood before.
    std::vector<std::string> names;
    for (int i = 0; i < retained; ++i) {
        rtl::TStringList entry;
        LoadRPCData(entry, i);
        names.push_back(entry[0]);
    }
    auto form = rtl::CreateUnique<TfrmDebugReport>(nullptr);
    form->SettleMilliseconds = 0;
    form->Show();
    form->ActionMemo->SetText("Orders\tfroze\r\nafter signing   ");
    form->btnSendClick(nullptr);
    EXPECT_FALSE(form->Visible());
    EXPECT_EQ(form->DebugProgBar->Max(), retained + 3);
    EXPECT_EQ(form->DebugProgBar->Position(), retained + 3);

    std::vector<std::vector<std::string>> parts = StoredParts();
    ASSERT_EQ(parts.size(), static_cast<size_t>(retained) + 1);
    // "Orders" is six characters long, so the tab becomes two blanks to reach column eight; the
    // three blanks at the end shrink to one.
    EXPECT_EQ(parts[0], (std::vector<std::string>{"Orders  froze", "after signing "}));
    // the calls oldest first, the signature check last
    for (int i = 0; i < retained; ++i) EXPECT_EQ(parts[static_cast<size_t>(i) + 1][0], names[static_cast<size_t>(i)]);
    EXPECT_EQ(parts[static_cast<size_t>(retained)][0], "QBWU VALIDSIG");
    for (const auto& part : parts)
        for (const std::string& line : part) {
            EXPECT_EQ(line.find("signmt1"), std::string::npos) << line;
            EXPECT_EQ(line.find(scrambled), std::string::npos) << line;
        }
    // one key for the whole report, the sender's own number and the time
    auto keys = FHost.DataStore().Query("SELECT DISTINCT report_key, user_ien FROM debug_report");
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0][1].value_or(""), "1201");
    EXPECT_EQ(keys[0][0].value_or("").rfind("1201^", 0), 0u);
    // "1201^" takes 5 characters, which leaves 19 for the time.
    EXPECT_EQ(keys[0][0].value_or("").size(), 5u + 19u);
}

TEST_F(DebugReportTest, AFailedContextSwitchIsShownAndTheReportStillGoes) {
    MakeCalls(2);
    const int retained = RetainedRPCCount();
    // the report's connection is refused the context; the host still takes its calls
    FHost.On("JQW CREATE CONTEXT", [](const devserver::Request&) { return devserver::Reply::Text("0"); });
    std::vector<std::string> sent;
    for (const char* name : {"QBDEBUG SAVEDESC", "QBDEBUG SAVERPCS"})
        FHost.On(name, [&sent, name](const devserver::Request&) {
            // The name is captured by value because the loop variable changes with each pass; the
            // list is shared, so it records the order of both calls.
            sent.push_back(name);
            return devserver::Reply::Text("1");
        });
    auto form = rtl::CreateUnique<TfrmDebugReport>(nullptr);
    form->SettleMilliseconds = 0;
    form->Show();
    form->ActionMemo->SetText("context test");
    form->btnSendClick(nullptr);
    ASSERT_EQ(FBoxes.size(), 1u);
    EXPECT_NE(FBoxes[0].find("Error switching broker context"), std::string::npos) << FBoxes[0];
    // One call saves the description and one more is made for each retained call, so a refused
    // context costs the report none of its parts.
    ASSERT_EQ(sent.size(), static_cast<size_t>(retained) + 1);
    EXPECT_EQ(sent[0], "QBDEBUG SAVEDESC");
    EXPECT_FALSE(form->Visible());
}

struct FilterCase {
    const char* line;
    const char* want;
};

// Tabs depend on the column reached: after "a" one fills seven blanks, but after eight letters it
// adds a full eight. Characters are judged after UTF-8 decoding, so the two bytes of an accented e
// count as one and stay. Some literals are split in two because a hex escape would otherwise
// swallow a following "a" or "5" as a further digit.
TEST(DebugReportLine, FiltersAsTheHostStoresIt) {
    const FilterCase cases[] = {
        {"a\tb", "a       b"},           // a tab to the next multiple of eight
        {"abcdefgh\tx", "abcdefgh        x"},
        {"abc   ", "abc "},             // trailing blanks become one
        {"a\rb\nc", "a b c"},
        {"x\xc2\xa0y", "x y"},          // no-break space
        {"\xc2\x85z", "?z"},            // a C1 control
        {"\xc3\xa9t\xc3\xa9", "\xc3\xa9t\xc3\xa9"},
        {"\x01" "a\x7f", "a\x7f"},      // other controls go; 127 passes
        {"\xe2\x82\xac" "5", "5"},      // above 255 is dropped
        {"", ""},
    };
    for (const FilterCase& c : cases) EXPECT_EQ(DebugReportLine(c.line), c.want) << c.line;
}

}  // namespace zelt::test
