// Document printing through the modal handler against the in-process host: the copy types, the
// device list with and without printers of the workstation, margins, host device copies in the
// print log, the default printer, the shortcut to the print dialog, a workstation copy checked
// page by page through the PDF's text, and the print list of a tree.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <sstream>

#include "DocDialogsFixture.h"
#include "chart/fDeviceSelect.h"
#include "controls/QBCtrlsTree.h"
#include "documents/fNotePrt.h"
#include "documents/fPrintList.h"
#include "documents/rDNX.h"
#include "documents/uDocTree.h"
#include "foundation/QZUtils.h"
#include "platform/ui/Printers.h"
#include "reports/rReports.h"
#include "session/rCore.h"
#include "session/uCore.h"
#include "support/ScratchFolder.h"

namespace zelt::test {

namespace {

// Printing tests: the workstation's printers as each test says, print dialogs answered as the
// test says (cancelled unless set), and no current printer to start with.
class NotePrint : public DocDialogs {
protected:
    // An empty list means a workstation without printers. That differs from the nullopt in the
    // destructor, which sets no list at all.
    NotePrint() {
        ui::SetInstalledPrinters(std::vector<std::string>{});
        // The handler reads FPrintAnswer when a dialog opens, so a test can set the answer at any
        // time before it prints. The handler it replaces is kept for the destructor.
        FOldPrint = ui::SetPrintDialogHandler([this](ui::TPrintDialog&) {
            ++FPrintDialogs;
            return FPrintAnswer;
        });
        User->SetCurrentPrinter("");
    }
    // These settings live outside the fixture and the handler holds this object's address, so they
    // must be put back before the object goes.
    ~NotePrint() override {
        ui::SetPrintDialogHandler(FOldPrint);
        ui::SetInstalledPrinters(std::nullopt);
        ui::SetPrintToFile("");
    }
    // Looks up a completed note that is no addendum. The query runs on each call, so once a test
    // changes that note's status, the next call no longer finds it; tests that need the same note
    // twice keep the number.
    int Signed() { return std::stoi(Ien("status = 'COMPLETED' AND addendum_to IS NULL")); }
    // Returns the whole log as one string, rows parted by commas. A work copy of note 57 on device
    // 1 by user 1201 reads "57:0:1:1201", and an empty table is expected to give an empty string.
    std::string PrintLog() {
        return Query("SELECT group_concat(document_ien || ':' || chart_copy || ':' || device_ien || ':' || user_ien)"
                     " FROM document_print");
    }
    // The PDF's text per page, each line's runs of blanks made one, empty lines left out.
    static std::vector<Lines> PdfPages(const std::string& FileName) {
        std::vector<Lines> pages;
        // Runs pdftotext through the shell, with "-" sending the text to the pipe. The quotes keep
        // a path with blanks in one piece, and pclose as the deleter ends the process on every way
        // out.
        std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(("pdftotext -layout '" + FileName + "' -").c_str(), "r"),
                                                   pclose);
        std::string text;
        std::array<char, 4096> buffer{};
        while (size_t read = fread(buffer.data(), 1, buffer.size(), pipe.get())) text.append(buffer.data(), read);
        std::istringstream pageStream(text);
        std::string page;
        // pdftotext ends each page with a form feed, so splitting there gives one piece per page.
        while (std::getline(pageStream, page, '\f')) {
            Lines lines;
            std::istringstream lineStream(page);
            std::string line;
            while (std::getline(lineStream, line)) {
                std::string squeezed = Squeeze(line);
                if (!squeezed.empty()) lines.push_back(squeezed);
            }
            // A page without text is left out, so an index in the result counts only pages that
            // have some.
            if (!lines.empty()) pages.push_back(lines);
        }
        return pages;
    }
    static std::string Squeeze(const std::string& Line) {
        std::string out;
        for (char c : Line) {
            // An empty result counts like a preceding blank, which is how leading blanks are
            // dropped.
            if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
            out += c;
        }
        while (!out.empty() && out.back() == ' ') out.pop_back();
        return out;
    }

    int FPrintDialogs = 0;
    bool FPrintAnswer = false;
    ui::TPrintDialogHandler FOldPrint;
};

}  // namespace

TEST_F(NotePrint, ADocumentWhoseChartCopyIsRefusedOffersTheWorkCopyOnly) {
    // Takes the lowest completed note of the patient and makes it an unsigned one by author 1202.
    // This must come before both lookups below, so that Signed then finds a different note.
    FHost.DataStore().Execute(
        "UPDATE document SET status = 'UNSIGNED', author_ien = 1202 WHERE ien = (SELECT MIN(ien) FROM document"
        " WHERE dfn = 100001 AND status = 'COMPLETED' AND addendum_to IS NULL)");
    const int others = std::stoi(Ien("status = 'UNSIGNED' AND author_ien = 1202"));
    for (auto [note, chart] : {std::pair{others, false}, {Signed(), true}}) {
        // The copy in the capture is needed because a structured binding cannot be captured as it
        // stands before C++20.
        ui::TModalHandlerScope scope([&, chart = chart](ui::TCustomForm& Form) {
            auto& form = As<TfrmNotePrint>(Form);
            // Only the title reaches the caption: of the text passed in, the part between the tab
            // and the next comma. The label keeps the whole line.
            EXPECT_EQ(form.Caption(), "Print PROGRESS NOTE");
            EXPECT_EQ(form.lblNoteTitle->Text(), "Dec 01,26\tPROGRESS NOTE, 3 NORTH, Tallis,Maren");
            EXPECT_EQ(form.radChartCopy->Enabled(), chart);
            EXPECT_EQ(form.radChartCopy->Checked(), chart);
            EXPECT_EQ(form.radWorkCopy->Checked(), !chart);
            form.cmdCancel->Click();
            return ui::mrNone;
        });
        PrintNote(note, "Dec 01,26\tPROGRESS NOTE, 3 NORTH, Tallis,Maren", false);
    }
}

TEST_F(NotePrint, WorkstationPrintersLeadTheDevicesOnlyWhenThereAreAny) {
    for (bool printers : {false, true}) {
        ui::SetInstalledPrinters(printers ? std::vector<std::string>{"Ward laser"} : std::vector<std::string>{});
        ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
            auto& form = As<TfrmNotePrint>(Form);
            rtl::TStrings* items = form.cboDevice->Items();
            // At least three rows are needed: with printers, rows 0 and 1 are the fixed entry and
            // the separator, and host devices follow. It also keeps the reads of those two rows in
            // range.
            EXPECT_GT(items->Count(), 2);
            const bool fixed = items->Strings(0) == WindowsPrinterItem;
            EXPECT_EQ(fixed, printers);
            EXPECT_EQ(items->Strings(1) == OstrelPrintersSeparator, printers);
            // the user's default device comes first; then the user picks another
            EXPECT_EQ(form.cboDevice->ItemID(), "1;P-3N-NURSES");
            EXPECT_EQ(form.txtRightMargin->Text(), "80___");  // five digit places
            form.cboDevice->SelectByID("3;P-CCU-DESK");
            // The change handler is called directly after the selection, so that the margins and
            // the label follow the new device.
            form.cboDeviceChange(form.cboDevice);
            // The new device brings its own width of 132 and length of 66. The mask fills the
            // unused ones of its five places with underscores, so 132 reads "132__".
            EXPECT_EQ(form.txtRightMargin->Text(), "132__");
            EXPECT_EQ(form.txtPageLength->Text(), "66___");
            // Places count from 0, so 4 is the last one that takes a digit and 5 is already past
            // the end.
            for (ui::TMaskEdit* digits : {form.txtRightMargin, form.txtPageLength}) {
                EXPECT_EQ(digits->EditMask(), "99999") << digits->Name();
                EXPECT_TRUE(digits->AcceptsAt(4, '7')) << digits->Name();
                EXPECT_FALSE(digits->AcceptsAt(0, 'a')) << digits->Name() << ": digits only";
                EXPECT_FALSE(digits->AcceptsAt(5, '7')) << digits->Name() << ": five places";
            }
            // The label joins the kind of copy with the part of the device ID after the semicolon.
            EXPECT_EQ(form.lblPrintTo->Caption(), "Print Chart Copy on:  P-CCU-DESK");
            form.radWorkCopy->SetChecked(true);
            // The tick alone is not relied on to rewrite the label, so the button is clicked as
            // well.
            form.radWorkCopy->Click();
            EXPECT_EQ(form.lblPrintTo->Caption(), "Print Work Copy on:  P-CCU-DESK");
            form.cmdCancel->Click();
            return ui::mrNone;
        });
        PrintNote(Signed(), "x\tNOTE", false);
    }
    EXPECT_EQ(PrintLog(), "") << "Cancel prints nothing";
}

TEST_F(NotePrint, AHostDeviceCopyGoesIntoThePrintLogAndBecomesTheCurrentPrinter) {
    // Kept in a variable because the log entry must name the very note that was printed.
    const int note = Signed();
    ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
        auto& form = As<TfrmNotePrint>(Form);
        // The default device is already selected when the dialog opens, so it has to be cleared to
        // reach the refusal. The form stays open after it and takes a second OK.
        form.cboDevice->SetItemIndex(-1);
        form.cmdOK->Click();  // nothing chosen
        EXPECT_EQ(FBoxes, (std::vector<std::string>{"Device Not Selected: " + std::string(TX_NODEVICE)}));
        form.cboDevice->SelectByID("1;P-3N-NURSES");
        form.radWorkCopy->SetChecked(true);
        form.cmdOK->Click();
        return ui::mrNone;
    });
    PrintNote(note, "x\tNOTE", false);
    // The 0 comes from the work copy, and the 1 is the part of "1;P-3N-NURSES" before the
    // semicolon.
    EXPECT_EQ(PrintLog(), std::to_string(note) + ":0:1:" + std::to_string(User->RUR()));
    EXPECT_EQ(User->CurrentPrinter(), "1;P-3N-NURSES");
    // A host device prints without the workstation's print dialog.
    EXPECT_EQ(FPrintDialogs, 0);

    // the next dialog starts on it
    ui::TModalHandlerScope again([&](ui::TCustomForm& Form) {
        auto& form = As<TfrmNotePrint>(Form);
        EXPECT_EQ(form.cboDevice->ItemID(), "1;P-3N-NURSES");
        form.cmdCancel->Click();
        return ui::mrNone;
    });
    // The first scope is still alive here, but the newer handler is the one that answers.
    PrintNote(note, "x\tNOTE", false);
}

TEST_F(NotePrint, AHostRefusalIsAPrintError) {
    FHost.DataStore().Execute("UPDATE document SET status = 'RETRACTED' WHERE ien = " + std::to_string(Signed()));
    // Found by its new status, since Signed would now return some other note.
    const int retracted = std::stoi(Ien("status = 'RETRACTED'"));
    ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
        auto& form = As<TfrmNotePrint>(Form);
        form.cboDevice->SelectByID("1;P-3N-NURSES");
        form.cmdOK->Click();
        return ui::mrNone;
    });
    PrintNote(retracted, "x\tNOTE", false);
    // The host's own reason is shown to the user behind the title "Print Error".
    EXPECT_EQ(FBoxes, (std::vector<std::string>{"Print Error: This document has been retracted and may not be viewed."}));
    EXPECT_EQ(PrintLog(), "");
    // The fixture blanked the current printer, so this value was set by the dialog even though
    // nothing was printed.
    EXPECT_EQ(User->CurrentPrinter(), "1;P-3N-NURSES") << "still the current printer";
}

TEST_F(NotePrint, TheWorkstationPrinterSavedAsDefaultIsWIN) {
    ui::SetInstalledPrinters(std::vector<std::string>{"Ward laser"});
    ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
        auto& form = As<TfrmNotePrint>(Form);
        form.cboDevice->SelectByID(WindowsPrinterID);
        form.chkDefault->SetChecked(true);
        form.cmdOK->Click();  // the print dialog is cancelled: nothing prints
        return ui::mrNone;
    });
    PrintNote(Signed(), "x\tNOTE", false);
    EXPECT_EQ(FPrintDialogs, 1);
    // The default is read back and must be the workstation entry itself, not the name "Ward
    // laser". It was saved although the print dialog was cancelled.
    EXPECT_EQ(GetDefaultPrinter(User->RUR(), 0), WindowsPrinterID);
    EXPECT_EQ(User->CurrentPrinter(), WindowsPrinterID);
}

TEST_F(NotePrint, AWorkstationDefaultGoesStraightToThePrintDialogAndPrintsTheHostsPages) {
    TScratchFolder folder("zelt-noteprint");
    const std::string pdf = (folder.Path() / "note.pdf").string();
    // Sends the pages to a PDF the test can read. The "Ward laser" below only has to exist, so
    // that the workstation counts as having a printer.
    ui::SetPrintToFile(pdf);
    ui::SetInstalledPrinters(std::vector<std::string>{"Ward laser"});
    SaveDefaultPrinter("WIN");
    // With WIN as the saved default and also the current printer, PrintNote skips its own window
    // and opens the print dialog at once.
    User->SetCurrentPrinter(WindowsPrinterID);
    FPrintAnswer = true;
    // The number is fixed before the update below, so the lengthened note and the printed one are
    // the same.
    const int note = Signed();
    // long enough for the host to lay it out on three pages
    std::string text;
    // Every line carries its own number, so a line that is lost, doubled or moved to another page
    // shows up in the comparison.
    for (int i = 1; i <= 130; ++i) text += "Line " + std::to_string(i) + " of the progress note.\n";
    FHost.DataStore().Execute("UPDATE document SET text = ?1 WHERE ien = ?2", {text, note});
    // no window but the print dialog: the test main fails any other
    PrintNote(note, "x\tNOTE", false);
    EXPECT_EQ(FPrintDialogs, 1);
    EXPECT_TRUE(FBoxes.empty());
    rtl::TStringList formatted;
    // Works on its own copy of the lines, so the result does not hang on the list the host call
    // hands back.
    formatted.Assign(&GetFormattedNote(note, true));
    // Starts with one open page, because a break stands between pages: two breaks make three
    // pages.
    std::vector<Lines> want(1);
    for (int i = 0; i < formatted.Count(); ++i) {
        if (formatted[i] == PAGE_BREAK) {
            want.emplace_back();
            continue;
        }
        if (std::string s = Squeeze(formatted[i]); !s.empty()) want.back().push_back(s);
    }
    // Guards the test itself: a text that fitted on one page would compare equal without any page
    // break having been tried.
    ASSERT_GE(want.size(), 3u);
    EXPECT_EQ(PdfPages(pdf), want);
}

TEST_F(NotePrint, ThePrintListOffersParentsNewestFirstAndHandsItselfToTheTab) {
    std::unique_ptr<ui::TForm> owner = rtl::CreateUnique<ui::TForm>(nullptr);
    auto* tree = rtl::Create<TQBTreeView>(owner.get());
    tree->SetParent(owner.get());
    // Builds a document row in the host's layout. Kids becomes piece 13, the mark for children,
    // and Parent piece 14, the number of the document it hangs under.
    auto line = [](const std::string& ID, const std::string& Title, const std::string& Date, const std::string& Kids,
                   const std::string& Parent) {
        return ID + "^" + Title + "^" + Date + "^^1201;Tallis,Maren;TALLIS,MAREN^3 NORTH^completed^^^^0^^" + Kids +
               "^" + Parent + "^";
    };
    rtl::TStringList source, lines;
    // Addendum 12 has the latest date of all but hangs under 11. Only the parents' own dates may
    // count, so 13 of December 1 must come before 11 of November 1.
    source.Add(line("11", "OLDER NOTE", "3261101.09", "+", "1"));
    source.Add(line("12", "Addendum to OLDER NOTE", "3261205.09", "", "11"));
    source.Add(line("13", "NEWER NOTE", "3261201.09", "<", "1"));
    source.Add(line("14", "ENTRY", "3261202.09", ">", "13"));
    TDNXContext context;
    context.Status = "1";
    CreateListItemsForDocumentTree(&lines, &source, 1, "A", true, CT_NOTES);
    BuildDocumentTree2(&lines, tree, context, CT_NOTES);
    std::vector<std::string> handed;
    // Stands in for the notes tab. It notes the ID of each selected row while the form is still
    // there, as only the strings are needed after the dialog has closed.
    SetRequestMultiplePrint(CT_NOTES, [&](TfrmPrintList* Form) {
        for (int i = 0; i < Form->lbIDParents->Items()->Count(); ++i)
            if (Form->lbIDParents->Selected(i)) handed.push_back(Piece(Form->lbIDParents->Items()->Strings(i), '^', 1));
    });
    ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
        auto& form = As<TfrmPrintList>(Form);
        EXPECT_EQ(form.Caption(), "Print Selected Items");
        EXPECT_EQ(form.lblListName->Caption(), "Select Notes to be printed.");
        EXPECT_EQ(AsLines(*form.lbIDParents->Items()),
                  (Lines{"13^Dec 01,26  NEWER NOTE, 3 NORTH, Tallis,Maren", "11^Nov 01,26  OLDER NOTE, 3 NORTH, Tallis,Maren"}));
        form.lbIDParents->SetSelected(0, true);
        form.lbIDParents->SetSelected(1, true);
        // Two rows are selected but only one is the current row; this makes it the second,
        // document 11.
        form.lbIDParents->SetItemIndex(1);
        form.cmdOK->Click();
        return ui::mrNone;
    });
    // The return value is the ID of the current row, not a list of the selected ones; those reach
    // the tab only through the callback.
    EXPECT_EQ(TfrmPrintList::SelectParentFromList(tree, CT_NOTES), "11");
    EXPECT_EQ(HLDPageID, CT_NOTES);
    // The callback refers to the local list handed, so it is taken out before that list goes; the
    // cancelled run below then has no tab to call.
    SetRequestMultiplePrint(CT_NOTES, nullptr);
    EXPECT_EQ(handed.size(), 2u);

    ui::TModalHandlerScope cancel([&](ui::TCustomForm& Form) {
        As<TfrmPrintList>(Form).cmdCancel->Click();
        return ui::mrNone;
    });
    // An empty string tells the caller that nothing was chosen.
    EXPECT_EQ(TfrmPrintList::SelectParentFromList(tree, CT_NOTES), "");
}

TEST_F(NotePrint, ANoteUnderTwoGroupsIsOfferedOnceInThePrintList) {
    std::unique_ptr<ui::TForm> owner = rtl::CreateUnique<ui::TForm>(nullptr);
    auto* tree = rtl::Create<TQBTreeView>(owner.get());
    tree->SetParent(owner.get());
    const std::string note = "21^UNSIGNED NOTE^3261201.09^^1201;Tallis,Maren;TALLIS,MAREN^3 NORTH^unsigned^^^^0^^^";
    // The tree is put together by hand so that the same row hangs under two groups.
    for (const char* group : {"My unsigned notes", "Notes by date"}) {
        auto* root = static_cast<TQBTreeNode*>(tree->Items()->Add(nullptr, group));
        // The picture tells a group heading from a document, so both kinds of node need theirs
        // set.
        root->SetImageIndex(IMG_TOP_LEVEL);
        auto* node = static_cast<TQBTreeNode*>(tree->Items()->AddChild(root, MakeNoteDisplayText(note)));
        node->SetImageIndex(IMG_SINGLE);
        // The node carries the raw row beside its display text; the document number 21 stands only
        // in that row.
        node->SetStringData(note);
    }
    std::vector<std::string> offered;
    ui::TModalHandlerScope scope([&](ui::TCustomForm& Form) {
        // Copied out inside the handler, because the list box belongs to a form that is gone once
        // the call returns.
        offered = AsLines(*As<TfrmPrintList>(Form).lbIDParents->Items());
        As<TfrmPrintList>(Form).cmdCancel->Click();
        return ui::mrNone;
    });
    TfrmPrintList::SelectParentFromList(tree, CT_NOTES);
    // Stops the test unless there is exactly one row, since the next line reads the first. On
    // failure it prints what was offered.
    ASSERT_EQ(offered.size(), 1u) << testing::PrintToString(offered);
    EXPECT_EQ(Piece(offered[0], '^', 1), "21");
}

}  // namespace zelt::test
