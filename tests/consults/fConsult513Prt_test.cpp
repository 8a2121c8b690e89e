// SF 513 printing through the modal handler: a host device chosen by its name (the queue holds the
// form), the separator and no device refused, a device's refusal shown, the device used last
// offered next, the workstation printer's pages in a PDF broken at the host's marks, a cancelled
// print dialog, and the skip rule when default and current printer are both the workstation's.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "ConsultsFixture.h"
#include "chart/fDeviceSelect.h"
#include "consults/fConsult513Prt.h"
#include "consults/fConsults.h"
#include "consults/rConsults.h"
#include "controls/QBCtrls.h"
#include "documents/fPrintList.h"
#include "controls/QBCtrlsTree.h"
#include "foundation/QZUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Printers.h"
#include "reports/rReports.h"
#include "session/rCore.h"
#include "session/uCore.h"
#include "support/ScratchFolder.h"

using namespace zelt;
using zelt::test::Lines;
using zelt::test::TScratchFolder;

namespace {

template <typename T>
T& As(ui::TCustomForm& Form) {
    // The pointer form of dynamic_cast gives null for another class, which lets the error name the
    // caption of the window that really opened.
    auto* form = dynamic_cast<T*>(&Form);
    if (!form) throw std::runtime_error("unexpected window " + Form.Caption());
    return *form;
}

// Message boxes are answered with OK and kept in FBoxes as "caption: text". Printers, the print
// dialog handler and the print file are set through ui functions outside the object, so whatever a
// test changes there has to be put back by the destructor.
class SF513Print : public zelt::test::ConsultsTest {
protected:
    SF513Print()
        : FBoxScope([this](const ui::TMessageBoxRequest& Request) {
              FBoxes.push_back(Request.Caption + ": " + Request.Text);
              return ui::mrOk;
          }) {
        // An empty list means a workstation without printers. Tests that need the workstation's
        // row in the device list install "Ward laser" themselves before the dialog opens.
        ui::SetInstalledPrinters(std::vector<std::string>{});
        // The handler reads FPrintAnswer when the dialog is asked for, so a test can set the
        // answer any time before it prints. The handler it replaces is kept for the destructor.
        FOldPrint = ui::SetPrintDialogHandler([this](ui::TPrintDialog&) {
            ++FPrintDialogs;
            return FPrintAnswer;
        });
        User->SetCurrentPrinter("");
    }
    ~SF513Print() override {
        // The handler set in the constructor captures this object, so it must be replaced before
        // the object is gone.
        ui::SetPrintDialogHandler(FOldPrint);
        ui::SetInstalledPrinters(std::nullopt);
        ui::SetPrintToFile("");
    }
    std::string Queue() {
        // Gives "device|title" for each queued form, joined by commas. With nothing queued
        // group_concat yields NULL, which the tests read as an empty text.
        return Query("SELECT group_concat(d.name || '|' || q.title, ',') FROM device_queue q"
                     " JOIN device d ON d.ien = q.device_ien");
    }
    static std::string Squeeze(const std::string& Line) {
        std::string out;
        for (char c : Line) {
            // A blank is skipped at the start or after another blank, so "  A   B " becomes "A B"
            // once the loop after this one has cut the trailing blank.
            if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
            out += c;
        }
        while (!out.empty() && out.back() == ' ') out.pop_back();
        return out;
    }
    // The PDF's text per page, runs of blanks made one, empty lines left out.
    static std::vector<Lines> PdfPages(const std::string& FileName) {
        std::vector<Lines> pages;
        // Needs the pdftotext program on the machine running the tests. The final "-" sends the
        // text to standard output, where the pipe picks it up, and pclose runs when the pointer
        // goes out of scope.
        std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(("pdftotext -layout '" + FileName + "' -").c_str(), "r"),
                                                   pclose);
        std::string text;
        std::array<char, 4096> buffer{};
        while (size_t read = fread(buffer.data(), 1, buffer.size(), pipe.get())) text.append(buffer.data(), read);
        std::istringstream pageStream(text);
        std::string page;
        // pdftotext ends a page with a form feed, so splitting there gives one text per page.
        while (std::getline(pageStream, page, '\f')) {
            Lines lines;
            std::istringstream lineStream(page);
            std::string line;
            while (std::getline(lineStream, line))
                if (std::string s = Squeeze(line); !s.empty()) lines.push_back(s);
            // A page without text is not counted, so the sizes the tests compare are numbers of
            // pages that carry text.
            if (!lines.empty()) pages.push_back(lines);
        }
        return pages;
    }

    // Declared before FBoxScope because the handler in that scope appends to it: members are
    // destroyed in reverse order, so the list outlives the handler.
    Lines FBoxes;
    ui::TMessageBoxHandlerScope FBoxScope;
    int FPrintDialogs = 0;
    bool FPrintAnswer = false;
    ui::TPrintDialogHandler FOldPrint;
};

TEST_F(SF513Print, AHostDeviceGetsTheFormByItsNameAndIsOfferedNextTime) {
    ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
        auto& form = As<Tfrm513Print>(Form);
        EXPECT_EQ(form.Caption(), "Print SF 513");
        EXPECT_TRUE(form.radChartCopy->Checked());
        EXPECT_EQ(form.memConsultTitle->Text(), "Dec 28,26 (a) CARDIOLOGY Cons Consult #: 901");
        // The ID is the device's number and name joined by a semicolon. The print call below sends
        // only the name, while the user's current printer keeps the whole ID.
        form.cboDevice->SelectByID("3;P-CCU-DESK");
        form.cboDeviceChange();
        EXPECT_EQ(form.txtRightMargin->Text(), "132");
        EXPECT_EQ(form.lblPrintTo->Caption(), "Print Chart Copy on:  P-CCU-DESK");
        // The button sets the form's modal result itself, so the handler has nothing to add and
        // returns mrNone.
        form.cmdOK->Click();
        return ui::mrNone;
    });
    // Empties the record of calls, so that the search below can only find one made by this
    // printing.
    ForgetSent();
    PrintSF513(901, "Dec 28,26 (a) CARDIOLOGY Cons Consult #: 901");
    const Lines sent = Sent();
    EXPECT_NE(std::find(sent.begin(), sent.end(), "QBQQCN PRINT SF513(901,C,P-CCU-DESK)"), sent.end());
    EXPECT_EQ(Queue(), "P-CCU-DESK|SF 513 Consult 901");
    EXPECT_NE(Query("SELECT body FROM device_queue").find("*** CHART COPY ***"), std::string::npos);
    EXPECT_EQ(User->CurrentPrinter(), "3;P-CCU-DESK");
    EXPECT_TRUE(FBoxes.empty());

    // From here this handler gets the windows instead of the first one, whose scope is still open.
    // It checks that the device was carried over from the first printing through the current
    // printer.
    ui::TModalHandlerScope again([&](ui::TCustomForm& Form) {
        auto& form = As<Tfrm513Print>(Form);
        EXPECT_EQ(form.cboDevice->ItemID(), "3;P-CCU-DESK");
        form.radWorkCopy->SetChecked(true);
        form.radWorkCopy->Click();
        EXPECT_EQ(form.lblPrintTo->Caption(), "Print Work Copy on:  P-CCU-DESK");
        form.cmdCancel->Click();
        return ui::mrNone;
    });
    PrintSF513(901, "x");
    EXPECT_EQ(Queue(), "P-CCU-DESK|SF 513 Consult 901") << "Cancel prints nothing";
}

TEST_F(SF513Print, NoDeviceTheSeparatorAndARefusingDeviceAreNotPrintedTo) {
    ui::SetInstalledPrinters(std::vector<std::string>{"Ward laser"});
    // Device 3 is P-CCU-DESK, the one chosen last in the handler below.
    FHost.DataStore().Execute("INSERT INTO print_refusal (device_ien, reason) VALUES (3, 'Out of paper.')", {});
    ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
        auto& form = As<Tfrm513Print>(Form);
        EXPECT_EQ(form.cboDevice->Items()->Strings(0), WindowsPrinterItem);
        // OK without a device leaves the dialog open, which lets one run of the handler try no
        // selection, the separator and the refusing device in turn. With a workstation printer
        // installed, row 0 is that printer and row 1 the separator.
        form.cboDevice->SetItemIndex(-1);
        form.cmdOK->Click();
        form.cboDevice->SetItemIndex(1);  // the separator
        form.cmdOK->Click();
        EXPECT_EQ(FBoxes, (Lines{"Device Not Selected: A device must be selected to print, or press 'Cancel' to not print.",
                                 "Device Not Selected: A device must be selected to print, or press 'Cancel' to not print."}));
        form.cboDevice->SelectByID("3;P-CCU-DESK");
        form.cmdOK->Click();
        return ui::mrNone;
    });
    PrintSF513(905, "x");
    // Stops the test here when a box is missing, because the next line reads the third entry.
    ASSERT_EQ(FBoxes.size(), 3u);
    EXPECT_EQ(FBoxes[2], "Print Error: Out of paper.");
    EXPECT_EQ(Queue(), "");
}

TEST_F(SF513Print, TheWorkstationPrinterPrintsTheHostsPagesBrokenAtItsMarks) {
    TScratchFolder folder("zelt-sf513");
    const std::string pdf = (folder.Path() / "sf513.pdf").string();
    ui::SetPrintToFile(pdf);
    ui::SetInstalledPrinters(std::vector<std::string>{"Ward laser"});
    FPrintAnswer = true;
    ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
        auto& form = As<Tfrm513Print>(Form);
        form.cboDevice->SelectByID(WindowsPrinterID);
        form.radWorkCopy->SetChecked(true);
        // This makes OK store the workstation printer as the user's default, which is read back
        // after printing.
        form.chkDefault->SetChecked(true);
        form.cmdOK->Click();
        return ui::mrNone;
    });
    PrintSF513(901, "x");
    EXPECT_EQ(FPrintDialogs, 1);
    EXPECT_TRUE(FBoxes.empty());
    EXPECT_EQ(GetDefaultPrinter(User->RUR(), 0), WindowsPrinterID);
    rtl::TStringList form;
    // The expected pages come from asking for the same form again. "W" is the work copy and must
    // match the radio button chosen above, or the texts would differ. Assign copies the lines into
    // a list of the test's own.
    form.Assign(&GetFormattedSF513(901, "W"));
    // Starts with one empty page so that back() is valid from the first line. A page break line
    // opens the next page and is itself left out of the expected text.
    std::vector<Lines> want(1);
    for (int i = 0; i < form.Count(); ++i) {
        if (form[i] == ReportPageBreak) {
            want.emplace_back();
            continue;
        }
        if (std::string s = Squeeze(form[i]); !s.empty()) want.back().push_back(s);
    }
    // Makes sure the form really holds a break; with a single page the comparison would say
    // nothing about breaking.
    ASSERT_EQ(want.size(), 2u);
    EXPECT_EQ(PdfPages(pdf), want);
}

TEST_F(SF513Print, ACancelledPrintDialogPrintsNothing) {
    TScratchFolder folder("zelt-sf513-cancel");
    const std::string pdf = (folder.Path() / "none.pdf").string();
    ui::SetPrintToFile(pdf);
    ui::SetInstalledPrinters(std::vector<std::string>{"Ward laser"});
    FPrintAnswer = false;
    ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
        auto& form = As<Tfrm513Print>(Form);
        form.cboDevice->SelectByID(WindowsPrinterID);
        form.cmdOK->Click();
        return ui::mrNone;
    });
    ForgetSent();
    PrintSF513(901, "x");
    EXPECT_EQ(FPrintDialogs, 1);
    EXPECT_FALSE(std::filesystem::exists(pdf));
    const Lines names = SentNames();
    // After a cancel the form's text is not even requested from the host, besides no file being
    // written.
    EXPECT_EQ(std::count(names.begin(), names.end(), "QBQQCN SF513 WINDOWS PRINT"), 0);
}

TEST_F(SF513Print, AWorkstationDefaultThatIsAlsoCurrentSkipsTheDialogAndPrintsAChartCopy) {
    TScratchFolder folder("zelt-sf513-skip");
    const std::string pdf = (folder.Path() / "skip.pdf").string();
    ui::SetPrintToFile(pdf);
    ui::SetInstalledPrinters(std::vector<std::string>{"Ward laser"});
    // The skip needs both settings: the stored default and the current printer must each be the
    // workstation's.
    SaveDefaultPrinter("WIN");
    User->SetCurrentPrinter(WindowsPrinterID);
    FPrintAnswer = true;
    ForgetSent();
    // no window but the print dialog: the test main fails any other
    PrintSF513(906, "x");
    EXPECT_EQ(FPrintDialogs, 1);
    const Lines sent = Sent();
    // No window offered the choice of copy, so the "C" shows that the chart copy is what gets
    // printed when the dialog is skipped.
    EXPECT_NE(std::find(sent.begin(), sent.end(), "QBQQCN SF513 WINDOWS PRINT(906,C)"), sent.end());
    const std::vector<Lines> pages = PdfPages(pdf);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_NE(std::find(pages[0].begin(), pages[0].end(), "*** CHART COPY ***"), pages[0].end());
}

TEST_F(SF513Print, ThePagePrintsTheSelectedConsultAndSaysWhenNoneIs) {
    auto page = rtl::CreateUnique<TfrmConsults>(nullptr);
    page->SetBounds(0, 0, 900, 600);
    page->Show();
    page->DisplayPage();
    page->mnuViewAll->Click();
    // the heading is selected: nothing to print
    page->tvConsults->SetSelected(page->tvConsults->Items()->GetFirstNode());
    // No modal handler is set yet, so this also shows that the message comes instead of the print
    // dialog.
    page->RequestPrint();
    EXPECT_EQ(FBoxes, (Lines{"No Consult Selected: No consult is currently selected."}));
    ui::TTreeNode* request = page->tvConsults->FindPieceNode("904", 1, '\0', nullptr);
    ASSERT_NE(request, nullptr);
    page->tvConsults->SetSelected(request);
    ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
        auto& form = As<Tfrm513Print>(Form);
        EXPECT_NE(form.memConsultTitle->Text().find("Consult #: 904"), std::string::npos);
        form.cboDevice->SelectByID("1;P-3N-NURSES");
        form.cmdOK->Click();
        return ui::mrNone;
    });
    page->mnuActPrintSF513->Click();
    EXPECT_EQ(Queue(), "P-3N-NURSES|SF 513 Consult 904");
}

TEST_F(SF513Print, PrintSelectedItemsPrintsTheFormOfEachConsultChosen) {
    auto page = rtl::CreateUnique<TfrmConsults>(nullptr);
    page->SetBounds(0, 0, 900, 600);
    page->Show();
    page->DisplayPage();
    page->mnuViewAll->Click();
    ui::TTreeNode* request = page->tvConsults->FindPieceNode("901", 1, '\0', nullptr);
    ASSERT_NE(request, nullptr);
    // 901 is selected in the tree but not chosen in the list, so a form for 901 in the queue would
    // mean the tree's selection was printed.
    page->tvConsults->SetSelected(request);
    Lines offered, titles;
    // Serves two kinds of window: the list of consults, then the print dialog, which opens once
    // for each consult chosen.
    ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
        if (auto* list = dynamic_cast<TfrmPrintList*>(&Form)) {
            EXPECT_EQ(list->lblListName->Caption(), "Select Consults to be printed.");
            TQBListBox* rows = list->lbIDParents;
            for (int i = 0; i < rows->Items()->Count(); ++i) {
                const std::string id = Piece(rows->Items()->Strings(i), '^', 1);
                offered.push_back(id);
                if (id == "904" || id == "906") rows->SetSelected(i, true);
            }
            // The position of "906" in offered is also its row, because the loop above adds one
            // entry per row in order. The current row is set apart from the selection, since the
            // tree follows it afterwards.
            rows->SetItemIndex(static_cast<int>(std::find(offered.begin(), offered.end(), "906") - offered.begin()));
            list->cmdOK->Click();
            return ui::mrNone;
        }
        auto& form = As<Tfrm513Print>(Form);
        titles.push_back(form.memConsultTitle->Text());
        form.cboDevice->SelectByID("1;P-3N-NURSES");
        form.cmdOK->Click();
        return ui::mrNone;
    });
    page->LstConsultsToPrint();
    EXPECT_EQ(offered.size(), 10u) << "every request of the view, and no heading";
    EXPECT_EQ(std::count(offered.begin(), offered.end(), "901"), 1);
    ASSERT_EQ(titles.size(), 2u);
    EXPECT_NE(titles[0].find("Consult #: 904"), std::string::npos) << titles[0];
    EXPECT_NE(titles[1].find("Consult #: 906"), std::string::npos) << titles[1];
    EXPECT_EQ(Queue(), "P-3N-NURSES|SF 513 Consult 904,P-3N-NURSES|SF 513 Consult 906");
    // The tree began on 901; piece 1 of the node's text is the consult's number.
    EXPECT_EQ(Piece(static_cast<TQBTreeNode*>(page->tvConsults->Selected())->StringData(), '^', 1), "906")
        << "the tree goes to the row the list ended on";
    EXPECT_TRUE(FBoxes.empty());
}

}  // namespace
