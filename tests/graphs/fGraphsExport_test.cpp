// The graph window's export, print and copy against the in-process host: the workbook and the
// PDF read back from their files, the clipboard read after a copy.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <array>
#include <cstdio>
#include <memory>

#include "GraphsFixture.h"
#include "controls/QBCtrls.h"
#include "foundation/QBFn.h"
#include "WorkbookReader.h"
#include "graphs/fGraphData.h"
#include "graphs/fGraphs.h"
#include "graphs/uGraphExport.h"
#include "platform/chart/Chart.h"
#include "platform/shell/Shell.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Printers.h"
#include "platform/ui/RichDocument.h"
#include "platform/ui/StdCtrls.h"
#include "support/ScratchFolder.h"

namespace zelt::test {
namespace {

struct RecordingLauncher : rtl::IProcessLauncher {
    bool Answer = true;
    std::vector<std::string> Started;
    bool StartDetached(const std::string& Program, const std::vector<std::string>& Arguments, const std::string&,
                       int64_t*) override {
        Started.push_back(Program + (Arguments.empty() ? "" : " " + Arguments[0]));
        return Answer;
    }
};

std::string Output(const std::string& Command) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(Command.c_str(), "r"), pclose);
    std::string text;
    std::array<char, 4096> buffer{};
    while (size_t read = fread(buffer.data(), 1, buffer.size(), pipe.get())) text.append(buffer.data(), read);
    return text;
}

int Count(const std::string& Text, const std::string& Part) {
    int n = 0;
    for (size_t at = Text.find(Part); at != std::string::npos; at = Text.find(Part, at + 1)) ++n;
    return n;
}

class GraphExport : public GraphsTest {
protected:
    GraphExport() : FData(std::make_unique<TfrmGraphData>(nullptr)) {
        FData->GraphDataOnUser();
        SelectPatient("100001");
        FData->ClearPtData();
        rtl::SetProcessLauncher(&FLauncher);
        FForm = std::make_unique<TfrmGraphs>(nullptr);
        FForm->SetFloating(true);
        FForm->Initialize();
        FForm->Show();
        FForm->cboDateRange->SetItemIndex(8);  // all results
        FForm->cboDateRangeChange();
        ForgetCalls();
    }
    ~GraphExport() override {
        FForm.reset();
        rtl::SetProcessLauncher(nullptr);
        ui::SetPrintToFile("");
        ui::SetPrintDialogHandler({});
    }
    void Select(TfrmGraphs::TSection& S, const std::vector<std::string>& Captions) {
        S.lvwItems->ClearSelection();
        for (const std::string& caption : Captions)
            for (int i = 0; i < S.lvwItems->Items()->Count(); ++i)
                if (S.lvwItems->Items()->Item(i)->Caption() == caption) S.lvwItems->Items()->Item(i)->SetSelected(true);
        ASSERT_EQ(S.lvwItems->SelCount(), static_cast<int>(Captions.size()));
        FForm->lvwItemsClick(S);
    }
    // Exports into a file of the scratch folder, answering the save dialog with Name.
    std::string Export(const std::string& Name) {
        const std::string file = (FDir / Name).string();
        ui::TOpenDialogHandlerScope answer([&](ui::TOpenDialog& Dialog) {
            FOffered = Dialog.FileName();
            Dialog.SetFileName(file);
            return true;
        });
        FForm->ExportData();
        return file;
    }
    std::string Print() {
        const std::string pdf = (FDir / "graph.pdf").string();
        ui::SetPrintToFile(pdf);
        ui::SetPrintDialogHandler([this](ui::TPrintDialog&) {
            FStyleInDialog = FForm->FormStyle();
            return true;
        });
        FForm->PrintGraphs();
        return pdf;
    }
    // Rows of the sheet: column B by row number, from row 2.
    std::vector<std::string> ItemColumn(const std::string& File) const {
        const auto cells = SheetCells(File);
        std::vector<std::string> items;
        for (int row = 2;; ++row) {
            const auto b = cells.find("B" + std::to_string(row));
            if (b == cells.end()) {
                if (cells.count("B" + std::to_string(row + 1)) == 0) break;
                items.push_back("");  // the empty row between the sections
                continue;
            }
            items.push_back(b->second.Value);
        }
        return items;
    }
    // The number of data lines of an item (type^item) in the cache.
    int LinesOf(const std::string& Key) const {
        int n = 0;
        for (int i = 0; i < GtslData->Count(); ++i)
            if (rtl::UpperCase(Pieces(GtslData->Strings(i), '^', 1, 2)) == rtl::UpperCase(Key)) ++n;
        return n;
    }
    std::string KeyOf(const TfrmGraphs::TSection& S, const std::string& Caption) const {
        for (int i = 0; i < S.lvwItems->Items()->Count(); ++i)
            if (S.lvwItems->Items()->Item(i)->Caption() == Caption)
                return Pieces(static_cast<TGraphItem*>(S.lvwItems->Items()->Item(i)->Data())->Values, '^', 1, 2);
        return "";
    }

    std::unique_ptr<TfrmGraphData> FData;
    std::unique_ptr<TfrmGraphs> FForm;
    RecordingLauncher FLauncher;
    TScratchFolder FDir{"zelt-graph-export"};
    std::string FOffered;
    ui::TFormStyle FStyleInDialog = ui::fsNormal;
};

TEST_F(GraphExport, TheTopSelectionGoesToAPrivateWorkbookThatTheDesktopOpens) {
    Select(FForm->FTop, {"Creatinine"});
    const std::string file = Export("mine.xlsx");
    EXPECT_EQ(FOffered.rfind("graph-export-", 0), 0u);  // no name or SSN in the offered name
    struct stat info{};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(FLauncher.Started, (std::vector<std::string>{"xdg-open " + file}));
    EXPECT_TRUE(FBoxes.empty());
    const auto items = ItemColumn(file);
    const int lines = LinesOf(KeyOf(FForm->FTop, "Creatinine"));
    ASSERT_GT(lines, 1);
    EXPECT_EQ(items, std::vector<std::string>(static_cast<size_t>(lines), "Creatinine"));
    const auto cells = SheetCells(file);
    EXPECT_EQ(cells.at("A2").Value, FForm->FTop.lvwItems->Selected()->SubItems()->Strings(0));
    EXPECT_EQ(StyleFormat(file, cells.at("C2").Style).substr(0, 10), "mm/dd/yyyy");
    // the patient is named in the page header
    const std::string sheet = ZipPart(file, "xl/worksheets/sheet1.xml");
    EXPECT_NE(sheet.find("ASHFORD,MIRA J"), std::string::npos);
    EXPECT_NE(sheet.find("Page &amp;P of &amp;N"), std::string::npos);
}

TEST_F(GraphExport, TheBottomSectionFollowsAfterAnEmptyRow) {
    FForm->SetDualViews(true);
    Select(FForm->FTop, {"Creatinine"});
    Select(FForm->FBottom, {"Pulse"});
    const auto items = ItemColumn(Export("both.xlsx"));
    const size_t top = static_cast<size_t>(LinesOf(KeyOf(FForm->FTop, "Creatinine")));
    const size_t bottom = static_cast<size_t>(LinesOf(KeyOf(FForm->FBottom, "Pulse")));
    ASSERT_EQ(items.size(), top + 1 + bottom);
    EXPECT_EQ(items[top - 1], "Creatinine");
    EXPECT_EQ(items[top], "");
    EXPECT_EQ(items[top + 1], "Pulse");
}

TEST_F(GraphExport, AFileThatCannotBeWrittenOrOpenedIsSaid) {
    Select(FForm->FTop, {"Creatinine"});
    Export("no-such-folder/graph.xlsx");
    EXPECT_TRUE(FLauncher.Started.empty());
    EXPECT_EQ(FBoxes, (std::vector<std::string>{
                          "Export Data: The workbook could not be written: No such file or directory"}));
    FBoxes.clear();
    FLauncher.Answer = false;
    const std::string file = Export("kept.xlsx");
    EXPECT_EQ(FBoxes, (std::vector<std::string>{"Export Data: The workbook was saved as " + file}));
    // a cancelled dialog writes nothing
    FBoxes.clear();
    FLauncher.Started.clear();
    ui::TOpenDialogHandlerScope cancel([](ui::TOpenDialog&) { return false; });
    FForm->ExportData();
    EXPECT_TRUE(FLauncher.Started.empty());
    EXPECT_TRUE(FBoxes.empty());
}

TEST_F(GraphExport, ThePrintedDocumentHasTheHeaderEveryChartAndTheFooter) {
    Select(FForm->FTop, {"Creatinine", "Sodium"});
    ASSERT_EQ(FForm->FTop.Charts.size(), 2u);
    const std::string pdf = Print();
    const std::string text = Output("pdftotext -layout '" + pdf + "' -");
    EXPECT_NE(text.find("ZELT Graphing"), std::string::npos);
    EXPECT_NE(text.find("ASHFORD,MIRA J"), std::string::npos);
    EXPECT_NE(text.find("*** WORK COPY ONLY ***"), std::string::npos);
    EXPECT_NE(text.find("Note: Graphs display limited data"), std::string::npos);
    EXPECT_NE(text.find("Date Range: All Results"), std::string::npos) << text;
    EXPECT_NE(text.find("ZELT Graphing - *** WORK COPY ONLY ***"), std::string::npos);
    EXPECT_NE(text.find("Page 1"), std::string::npos);
    ui::TRichDocument document;
    FForm->BuildGraphDocument(document, false);
    EXPECT_EQ(document.PictureCount(), 2);
    // each chart is drawn, its legend's text with it
    // one picture a chart, below the header
    const std::string images = Output("pdfimages -list '" + pdf + "'");
    EXPECT_EQ(Count(images, " image "), 2) << images;
}

TEST_F(GraphExport, AZoomedSpecialFunctionPrintoutStillWarns) {
    FForm->SetDualViews(true);
    Select(FForm->FTop, {"Creatinine"});
    Select(FForm->FBottom, {"Creatinine"});
    FForm->SpecialFunction = 1;
    FForm->DisplayData("top");
    ASSERT_NE(FForm->pnlInfo->Caption().find(GraphSpecialWarning), std::string::npos);
    ui::TChart* chart = FForm->FTop.Charts[0];
    const double low = chart->BottomAxis()->Minimum(), high = chart->BottomAxis()->Maximum();
    chart->BottomAxis()->SetMinMax(low + (high - low) / 4, low + (high - low) / 2);
    chart->OnZoom(chart);
    // the strip now shows the zoom alone
    ASSERT_EQ(FForm->pnlInfo->Caption().rfind("Zoomed Date Range: ", 0), 0u);
    ASSERT_EQ(FForm->pnlInfo->Caption().find(GraphSpecialWarning), std::string::npos);
    const std::string text = Output("pdftotext -layout '" + Print() + "' -");
    EXPECT_NE(text.find("Warning: You are using graph settings with a Special Function."), std::string::npos) << text;
    EXPECT_NE(text.find("Zoomed Date Range: "), std::string::npos);
    const std::string sheet = ZipPart(Export("zoomed.xlsx"), "xl/worksheets/sheet1.xml");
    EXPECT_NE(sheet.find(GraphSpecialWarning), std::string::npos);
}

TEST_F(GraphExport, PrintingTakesTheWindowOffTopForTheDialogAndBack) {
    Select(FForm->FTop, {"Creatinine"});
    FForm->SetFormStyle(ui::fsStayOnTop);
    Print();
    EXPECT_EQ(FStyleInDialog, ui::fsNormal);
    EXPECT_EQ(FForm->FormStyle(), ui::fsStayOnTop);
    // a cancelled dialog prints nothing and puts it back too
    ui::SetPrintDialogHandler([](ui::TPrintDialog&) { return false; });
    const std::string pdf = (FDir / "cancelled.pdf").string();
    ui::SetPrintToFile(pdf);
    FForm->PrintGraphs();
    struct stat info{};
    EXPECT_NE(::stat(pdf.c_str(), &info), 0);
    EXPECT_EQ(FForm->FormStyle(), ui::fsStayOnTop);
}

TEST_F(GraphExport, CopyPutsTheHeaderAndTheChartsOnTheClipboard) {
    Select(FForm->FTop, {"Creatinine", "Pulse"});
    ui::Clipboard()->SetAsText("before");
    FForm->CopyGraphs();
    const std::string text = ui::Clipboard()->AsText();
    EXPECT_EQ(text.find("before"), std::string::npos);
    EXPECT_NE(text.find("ASHFORD,MIRA J"), std::string::npos);
    EXPECT_NE(text.find("*** WORK COPY ONLY ***"), std::string::npos);
    const std::string html = ui::Clipboard()->AsHtml();
    EXPECT_NE(html.find("ASHFORD,MIRA J"), std::string::npos);
    EXPECT_EQ(Count(html, "<img "), 2);
    EXPECT_EQ(Count(html, "src=\"data:image/png;base64,"), 2);
    EXPECT_TRUE(ui::Clipboard()->HasImage());
    EXPECT_EQ(ui::Clipboard()->ImagePng().substr(1, 3), "PNG");
}

TEST_F(GraphExport, ThePopupCarriesTheThreeCommands) {
    ASSERT_EQ(FForm->PopupMenu(), FForm->mnuPopGraphStuff);
    EXPECT_EQ(FForm->mnuPopGraphCopy->Caption(), "Copy");
    EXPECT_EQ(FForm->mnuPopGraphCopy->ShortCut(), ui::ShortCut('C', ui::ssCtrl));
    EXPECT_EQ(FForm->mnuPopGraphExport->Caption(), "Export Data...");
    EXPECT_EQ(FForm->mnuPopGraphPrint->Caption(), "Print...");
    Select(FForm->FTop, {"Creatinine"});
    ui::Clipboard()->SetAsText("before");
    FForm->mnuPopGraphCopy->Click();
    EXPECT_NE(ui::Clipboard()->AsText().find("ASHFORD,MIRA J"), std::string::npos);
}

}  // namespace
}  // namespace zelt::test
