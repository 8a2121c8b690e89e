// The small dialogs through the modal handler: the date range's checks, the effective date that
// must be a date, rename, the About box and the splash screen; the menu bar, the header-control
// click fix and the shared tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "broker/QBNet.h"
#include "controls/QBDtTm.h"
#include "controls/fDateRange.h"
#include "controls/fEffectDate.h"
#include "controls/fRename.h"
#include "foundation/HeaderControlFix.h"
#include "foundation/MenuBar.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "foundation/fAbout.h"
#include "foundation/fSplash.h"
#include "foundation/mImgText.h"
#include "foundation/uConst.h"
#include "foundation/uGlobalVar.h"
#include "platform/shell/ProgramInfo.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "support/HostSignOn.h"
#include "support/host/TestHost.h"

using namespace zelt;
using zelt::test::SignOnToHost;

namespace {

// A signed-on connection to an in-process host whose parser reads the date boxes' texts.
class SmallDialogTest : public testing::Test {
protected:
    // The order matters: the fixture data is loaded before signing on, and the info box handler is
    // set before the sign-on so that its errors are recorded instead of shown.
    SmallDialogTest() {
        FHost.DataStore().LoadFixture("demo");
        SetCallLayerScreen({.InfoBox = [this](const std::string& text, const std::string& caption,
                                              unsigned) {
            FServerErrors.push_back(caption + ": " + text);
            return 1;
        }});
        SignOnToHost(FHost, "tallis12;maren.1201", "610");
        ResetServerToday();
        // The handler that was set before is kept, so the destructor can put it back. Each box is
        // stored as caption, bar and text and answered with OK, which keeps a message from
        // blocking the test.
        FPreviousBox = ui::SetMessageBoxHandler([this](const ui::TMessageBoxRequest& Request) {
            FBoxes.push_back(Request.Caption + "|" + Request.Text);
            return ui::mrOk;
        });
    }
    // FinalizeCallLayer runs while the info box handler is still set, so errors from closing are
    // recorded too. The handlers capture this and must be removed before the members go. The check
    // for server errors comes last to cover the whole test.
    ~SmallDialogTest() override {
        ui::SetMessageBoxHandler(FPreviousBox);
        ResetServerToday();
        FinalizeCallLayer();
        SetCallLayerScreen({});
        EXPECT_TRUE(FServerErrors.empty());
    }

    devserver::TestHost FHost;
    std::vector<std::string> FBoxes;
    std::vector<std::string> FServerErrors;
    ui::TMessageBoxHandler FPreviousBox;
};

// Gives the open window as the form class the test expects. A wrong window throws with its
// caption, since a reference cannot be empty and later steps would have no form to act on.
template <typename T>
T& As(ui::TCustomForm& Form) {
    auto* form = dynamic_cast<T*>(&Form);
    if (!form) throw std::runtime_error("unexpected window " + Form.Caption());
    return *form;
}

}  // namespace

// Each case clicks OK once; if the dialog refuses, Cancel closes it. An empty date is accepted on
// either side, but two dates must be strictly in order, so T to T is refused. With two unreadable
// dates, one box carries both messages and the order is not reported.
TEST_F(SmallDialogTest, DateRangeChecksBothDatesAndTheirOrder) {
    const std::string invalid = "Unable to interpret date/time entry.|";
    struct Case {
        const char* Start;
        const char* Stop;
        const char* Message;  // '' when OK closes the dialog
    };
    const Case cases[] = {
        {"T-7", "T", ""},
        {"T-7", "", ""},  // no stop date
        {"", "T", ""},
        {"T", "T", "The stop date must be after the start date.\r\n"},
        {"T", "T-1", "The stop date must be after the start date.\r\n"},
        {"not a date", "T", "The start date is not valid.\r\n"},
        {"T", "not a date", "The stop date is not valid.\r\n"},
        {"bad", "worse", "The start date is not valid.\r\nThe stop date is not valid.\r\n"},
    };
    for (const auto& c : cases) {
        FBoxes.clear();
        bool stayedOpen = false;
        ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
            auto& form = As<TfrmDateRange>(Form);
            EXPECT_EQ(form.Caption(), "Date Range");
            form.cmdOK->Click();
            if (!form.OKPressed) {
                // Read before Cancel is clicked, as that click sets a result of its own: a refused
                // OK must leave mrNone.
                stayedOpen = Form.ModalResult() == ui::mrNone;
                form.cmdCancel->Click();
            }
            // mrNone leaves the result to the button that was clicked.
            return ui::mrNone;
        });
        std::string start = c.Start, stop = c.Stop;
        const bool ok = ExecuteDateRange(start, stop, "", "", "", "", "");
        if (std::string(c.Message).empty()) {
            EXPECT_TRUE(ok) << c.Start << " - " << c.Stop;
            EXPECT_TRUE(FBoxes.empty()) << c.Start << " - " << c.Stop;
            EXPECT_EQ(start, c.Start);  // as typed, not converted
            EXPECT_EQ(stop, c.Stop);
        } else {
            EXPECT_FALSE(ok) << c.Start << " - " << c.Stop;
            EXPECT_TRUE(stayedOpen) << c.Start << " - " << c.Stop;
            EXPECT_EQ(FBoxes, std::vector<std::string>{invalid + c.Message})
                << c.Start << " - " << c.Stop;
            EXPECT_EQ(start, c.Start);  // unchanged on Cancel
        }
    }
}

// The dialog opens with T as start and T-30 as stop. The first OK is refused because the stop is
// earlier; after the stop is changed to T+30 the second OK succeeds, all within one modal run.
TEST_F(SmallDialogTest, DateRangeTakesItsTextsAndTheCorrectedDates) {
    ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
        auto& form = As<TfrmDateRange>(Form);
        EXPECT_EQ(form.Caption(), "Lab results");
        EXPECT_EQ(form.lblInstruct->Caption(), "Show results from -");
        EXPECT_EQ(form.lblStart->Caption(), "From");
        EXPECT_EQ(form.lblStop->Caption(), "End Date");  // empty keeps the dialog's own
        EXPECT_EQ(form.txtStart->Text(), "T");
        form.cmdOK->Click();  // T is not before T-30
        EXPECT_FALSE(form.OKPressed);
        form.txtStop->SetText("T+30");
        form.cmdOK->Click();
        EXPECT_TRUE(form.OKPressed);
        return ui::mrNone;
    });
    std::string start = "T", stop = "T-30";
    EXPECT_TRUE(ExecuteDateRange(start, stop, "TSX", "Lab results", "Show results from -", "From", ""));
    EXPECT_EQ(start, "T");
    EXPECT_EQ(stop, "T+30");
    EXPECT_EQ(FBoxes.size(), 1u);
}

// The handler tries three entries in one run: an unreadable text, an empty text and T+2. Unlike in
// the date range dialog, an empty date is refused here.
TEST_F(SmallDialogTest, EffectiveDateStaysOpenUntilTheDateIsReadable) {
    ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
        auto& form = As<TfrmEffectDate>(Form);
        EXPECT_EQ(form.Caption(), "Discharge Date");
        // The date passed in is 0, which the dialog shows as Today.
        EXPECT_EQ(form.calEffective->Text(), "Today");
        EXPECT_TRUE(form.calEffective->DateOnly());
        form.calEffective->SetText("next blue moon");
        form.cmdOK->Click();
        EXPECT_FALSE(form.OKPressed);
        EXPECT_EQ(Form.ModalResult(), ui::mrNone);
        form.calEffective->SetText("");
        form.cmdOK->Click();
        EXPECT_FALSE(form.OKPressed);
        form.calEffective->SetText("T+2");
        form.cmdOK->Click();
        EXPECT_TRUE(form.OKPressed);
        return ui::mrNone;
    });
    double date = 0;
    EXPECT_TRUE(ObtainEffectiveDate(date));
    // T+2 is resolved against the server's day, so the expected value starts from ServerToday and
    // not from the local clock.
    EXPECT_EQ(date, WQDateTimeOffsetBy(DateTimeToWQDateTime(ServerToday()), 2));
    ASSERT_EQ(FBoxes.size(), 2u);
    EXPECT_EQ(FBoxes[0], "Unable to interpret date/time entry.|Invalid Date/Time");
}

// Two runs: Cancel must leave the caller's variable alone, and OK without an edit must return the
// date that was passed in.
TEST_F(SmallDialogTest, EffectiveDateCancelLeavesTheDateAndOKTakesTheShownOne) {
    {
        ui::TModalHandlerScope scope([](ui::TCustomForm& Form) {
            As<TfrmEffectDate>(Form).cmdCancel->Click();
            return ui::mrNone;
        });
        double date = 0;
        EXPECT_FALSE(ObtainEffectiveDate(date));
        EXPECT_EQ(date, 0);
    }
    const double given = 3250115;  // a date without a time
    std::string shown;
    ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
        auto& form = As<TfrmEffectDate>(Form);
        shown = form.calEffective->Text();
        form.cmdOK->Click();
        return ui::mrNone;
    });
    double date = given;
    EXPECT_TRUE(ObtainEffectiveDate(date));
    // Shows that the given date reached the box; otherwise getting it back unchanged would prove
    // little.
    EXPECT_NE(shown, "Today");
    EXPECT_EQ(date, given);
    EXPECT_TRUE(FBoxes.empty());
}

// The typed text comes back without trimming and may be empty, so a caller that needs a name has
// to check it. After Cancel the name stays as it was.
TEST(SmallDialogs, RenameReturnsTheEditsTextAsItStands) {
    struct Case {
        const char* Typed;  // nullptr: OK without an edit
        bool Ok;
        const char* Want;
    };
    const Case cases[] = {
        {nullptr, true, "Old name"}, {"New name", true, "New name"}, {"", true, ""},
        {"  padded  ", true, "  padded  "}, {"Ignored", false, "Old name"},
    };
    for (const auto& c : cases) {
        ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
            auto& form = As<TfrmRename>(Form);
            EXPECT_EQ(form.Caption(), "Rename");
            EXPECT_EQ(form.lblRename->Caption(), "Rename the list:");
            EXPECT_EQ(form.txtName->Caption(), "Rename Item");
            // "Old name" has 8 characters, so typing replaces the whole text.
            EXPECT_EQ(form.txtName->SelLength(), 8);  // all selected
            // An empty string is still a non-null pointer, so the case with an empty text does set
            // the edit; nullptr alone leaves it.
            if (c.Typed) form.txtName->SetText(c.Typed);
            (c.Ok ? form.cmdOK : form.cmdCancel)->Click();
            return ui::mrNone;
        });
        std::string name = "Old name";
        EXPECT_EQ(ExecuteRename(name, "Rename the list:"), c.Ok) << (c.Typed ? c.Typed : "-");
        EXPECT_EQ(name, c.Want);
    }
}

// The checks run inside the modal handler, while the box is open. The expected version texts are
// read from the program file itself, so the test need not change with each new version.
TEST(SmallDialogs, AboutShowsTheVersionBlockAndTheChecksum) {
    bool shown = false;
    ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
        auto& form = As<TfrmAbout>(Form);
        const std::string program = rtl::ProgramFileName();
        EXPECT_EQ(form.Caption(), "About ZELT");
        EXPECT_EQ(form.lblFileVersion->Caption(), FileVersionValue(program, "FileVersion"));
        EXPECT_EQ(form.lblCompanyName->Caption(),
                  "Developed by the " + FileVersionValue(program, "CompanyName"));
        EXPECT_EQ(form.lblFileDescription->Caption(),
                  "Compiled " + FileVersionValue(program, "FileDescription"));
        EXPECT_EQ(form.lblProductName->Caption(), FileVersionValue(program, "ProductName"));
        const std::string crc = form.lblCRC->Caption();
        // Five characters for the prefix and eight hex digits; the fixed width keeps leading
        // zeros.
        EXPECT_EQ(crc.size(), 5u + 8u);
        EXPECT_EQ(crc.substr(0, 5), "CRC: ");
        EXPECT_EQ(crc.substr(5), rtl::IntToHex(CRCForFile(program), 8));
        for (char ch : crc.substr(5)) EXPECT_TRUE(std::isdigit(ch) || (ch >= 'A' && ch <= 'F'));
        EXPECT_FALSE(form.lbl508Notice->Text().empty());
        EXPECT_TRUE(form.lbl508Notice->ReadOnly());
        EXPECT_EQ(form.lbl508Notice->SelLength(), 0);
        EXPECT_EQ(form.cmdOK->ModalResult(), ui::mrOk);
        EXPECT_TRUE(form.cmdOK->Cancel());
        shown = true;
        return ui::mrOk;
    });
    ShowAbout();
    // Without this flag the test would pass even if no window opened, because the other checks sit
    // in the handler.
    EXPECT_TRUE(shown);
}

TEST(SmallDialogs, SplashShowsTheProgramsVersion) {
    auto splash = rtl::CreateUnique<TfrmSplash>(nullptr);
    const std::string version = FileVersionValue(rtl::ProgramFileName(), "FileVersion");
    EXPECT_EQ(splash->Caption(), "ZELT Splash Screen");
    EXPECT_EQ(splash->lblVersion->Caption(), "version " + version);
    EXPECT_EQ(splash->lblSplash->Caption(), "Zelt version " + version);
    EXPECT_EQ(splash->BorderIcons(), 0u);
}

// Switching menus must replace the buttons, not add to them: five items and then three give 3
// buttons, not 8. Setting no menu removes them all.
TEST(MenuBar, OneButtonPerTopLevelItem) {
    auto form = rtl::CreateUnique<ui::TForm>(nullptr);
    auto make = [&](int Count) {
        // form owns the menu and each menu owns its items, so nothing is freed by hand.
        auto* menu = rtl::Create<ui::TMainMenu>(form.get());
        for (int i = 0; i < Count; ++i) {
            auto* item = rtl::Create<ui::TMenuItem>(menu);
            item->SetCaption("&Menu " + std::to_string(i));
            menu->Items()->Add(item);
        }
        return menu;
    };
    ui::TMainMenu* five = make(5);
    ui::TMainMenu* three = make(3);
    auto* bar = rtl::Create<TMenuBar>(form.get());
    bar->SetParent(form.get());
    bar->SetMenu(five);
    EXPECT_EQ(bar->ButtonCount(), 5);
    bar->SetMenu(three);
    ASSERT_EQ(bar->ButtonCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(bar->Buttons(i)->MenuItem(), three->Items()->Items(i));
        EXPECT_EQ(bar->Buttons(i)->Caption(), "&Menu " + std::to_string(i));
        EXPECT_TRUE(bar->Buttons(i)->AutoSize());
        EXPECT_TRUE(bar->Buttons(i)->Grouped());
    }
    EXPECT_LT(bar->Buttons(0)->Left(), bar->Buttons(1)->Left());
    bar->SetMenu(three);  // the same menu: nothing changes
    EXPECT_EQ(bar->ButtonCount(), 3);
    bar->SetMenu(nullptr);
    EXPECT_EQ(bar->ButtonCount(), 0);
    EXPECT_TRUE(bar->Flat());
    EXPECT_TRUE(bar->ShowCaptions());
}

// The item has no submenu to open, so the button's click is passed on to the item's OnClick,
// exactly once.
TEST(MenuBar, AButtonWithoutSubItemsClicksItsItem) {
    auto form = rtl::CreateUnique<ui::TForm>(nullptr);
    auto* menu = rtl::Create<ui::TMainMenu>(form.get());
    auto* item = rtl::Create<ui::TMenuItem>(menu);
    item->SetCaption("Exit");
    int clicks = 0;
    item->OnClick = [&](rtl::TObject*) { ++clicks; };
    menu->Items()->Add(item);
    auto* bar = rtl::Create<TMenuBar>(form.get());
    bar->SetParent(form.get());
    bar->SetMenu(menu);
    bar->Buttons(0)->Click();
    EXPECT_EQ(clicks, 1);
}

// Messages are sent straight to the header, as a parent window would reflect them, and the fix
// must turn an item click into one OnSectionClick.
TEST(HeaderControlFix, SectionClicksReachOnSectionClickOnce) {
    auto form = rtl::CreateUnique<ui::TForm>(nullptr);
    auto* header = rtl::Create<ui::THeaderControl>(form.get());
    header->SetParent(form.get());
    for (int i = 0; i < 3; ++i) header->Sections()->Add()->SetWidth(50);
    std::vector<int> clicked;
    header->OnSectionClick = [&](ui::THeaderControl* Sender, ui::THeaderSection* Section) {
        EXPECT_EQ(Sender, header);
        clicked.push_back(Section->Index());
    };
    FixHeaderControl2006Bug(header);
    // The count is shared, so this expects that no other handler is registered at this point.
    EXPECT_EQ(MessageHandlerCount(), 1);
    auto notify = [&](int Code, int Item) {
        ui::NMHEADER nm;
        nm.hdr.code = Code;
        nm.iItem = Item;
        return header->Perform(ui::CN_NOTIFY, 0, reinterpret_cast<ui::LPARAM>(&nm));
    };
    EXPECT_EQ(notify(ui::HDN_ITEMCLICK, 2), 0);
    // Sections are numbered 0 to 2; item 7 returns 0 like the valid one but calls nothing, which
    // the next check confirms.
    EXPECT_EQ(notify(ui::HDN_ITEMCLICK, 7), 0);  // no such section
    EXPECT_EQ(clicked, std::vector<int>{2});
    // Freed by hand before form goes, so that the count can be checked while the test still runs.
    ui::FreeComponent(header);  // the fixer goes with it
    EXPECT_EQ(MessageHandlerCount(), 0);
}

// An empty caption and a single blank are different entries, so both are pinned as they stand.
TEST(SharedTables, TreeCaptionsAndFlags) {
    EXPECT_STREQ(NC_TV_TEXT[0][0], "Recent Signed Notes");
    EXPECT_STREQ(NC_TV_TEXT[0][5], "Signed notes by date range");
    EXPECT_STREQ(NC_TV_TEXT[1][0], "");
    EXPECT_STREQ(NC_TV_TEXT[1][2], "Medicine Results");
    EXPECT_STREQ(NC_TV_TEXT[1][5], " ");
    EXPECT_STREQ(NC_TV_TEXT[2][3], "All uncosigned summaries");
    EXPECT_STREQ(CC_TV_TEXT[2], "");
    EXPECT_STREQ(CC_TV_TEXT[5], "Custom List");
    EXPECT_GT(ScrollBarWidth(), 0);
    EXPECT_FALSE(SpansIntlDateLine);
    EXPECT_FALSE(IsVuvedevActive);
    auto frame = rtl::CreateUnique<TfraImgText>(nullptr);
    EXPECT_EQ(frame->img->Parent(), frame.get());
    EXPECT_EQ(frame->lblText->Parent(), frame.get());
}
