// The signed-on demo session of the viewers' tests and the PDF's text.
#include "ViewersFixture.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>

#include "broker/QBNet.h"
#include "broker/Trpcb.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Printers.h"
#include "reports/rReports.h"
#include "session/uCore.h"
#include "session/uOrPtf.h"

namespace zelt::test {

namespace {
constexpr const char* ChartContext = "QB ZELT GUI CHART";
}

ViewersTest::ViewersTest()
    : FBoxScope([this](const ui::TMessageBoxRequest& Request) {
          // FBoxScope is declared last in the class, so FBoxes already exists when the handler is
          // set and outlives it on destruction. A box with no default button is answered with OK.
          FBoxes.push_back(Request.Caption + ": " + Request.Text);
          return Request.DefaultButton != ui::mrNone ? Request.DefaultButton : ui::mrOk;
      }) {
    FHost.DataStore().LoadFixture("demo");
    FHost.DataStore().LoadFixture("demo_viewers");
    // Errors the call layer would show are collected here, and the destructor fails the test for
    // each one left. A test that expects an error must clear FServerErrors after checking it.
    SetCallLayerScreen({.InfoBox = [this](const std::string& text, const std::string& caption, unsigned) {
        FServerErrors.push_back(caption + ": " + text);
        return 1;
    }});
    SignOn("tallis12;maren.1201");
    FlagList = std::make_unique<rtl::TStringList>();
    HasFlag = false;
}

// The printer, flag and call layer settings are not members of the fixture, so they are put back
// by hand for the next test in the process. The call layer is finalized before its screen is
// detached, so an error shown during shutdown is still recorded.
ViewersTest::~ViewersTest() {
    ui::SetPrintToFile("");
    ui::SetPrintDialogHandler({});
    ui::SetInstalledPrinters(std::nullopt);
    SetRPCFlaged("");
    FinalizeCallLayer();
    SetCallLayerScreen({});
    for (const std::string& error : FServerErrors) ADD_FAILURE() << "call layer showed " << error;
}

// The old user and connection go first, then the new broker gets its codes, division and server
// before the context is requested. If the context is refused, the ASSERT returns with User still
// empty.
void ViewersTest::SignOn(const std::string& Codes, const std::string& Division) {
    User.reset();
    FinalizeCallLayer();
    EnsureBroker();
    RPCBrokerV->SetAccessVerifyCodes(Codes);
    RPCBrokerV->LogIn().Division = Division;
    SetBrokerServer("127.0.0.1", FHost.Port(), false);
    ASSERT_TRUE(AuthorizedOption(ChartContext));
    User = std::make_unique<TUser>();
}

void ViewersTest::SelectPatient(const std::string& DFN) {
    Patient = std::make_unique<TPatient>();
    Patient->SetDFN(DFN);
    // Emptied first so that no flag of the patient before can remain in the list.
    FlagList->Clear();
    HasActiveFlg(FlagList.get(), HasFlag, DFN);
}

// Call it before printing; each call moves on to another file, print1.pdf, then print2.pdf. The
// print dialog is accepted unseen.
std::string ViewersTest::PrintToPdf() {
    std::string name = FPdfDir.String() + "/print" + std::to_string(++FPdfCount) + ".pdf";
    ui::SetPrintToFile(name);
    ui::SetPrintDialogHandler([](ui::TPrintDialog&) { return true; });
    return name;
}

std::string ViewersTest::Squeeze(const std::string& Line) {
    std::string out;
    for (char c : Line) {
        bool blank = c == ' ' || c == '\t' || c == '\r';
        // Drops a blank at the start of the line or after one already kept, so "  A \t B" becomes
        // "A B".
        if (blank && (out.empty() || out.back() == ' ')) continue;
        out += blank ? ' ' : c;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    // the print time is the clock's, not the layout's
    const std::string copy = "*** WORK COPY ONLY ***";
    // A search held to position 0 is a prefix test; everything after the mark is cut off.
    if (out.rfind(copy, 0) == 0) out = copy;
    return out;
}

// Needs the pdftotext tool. It ends each page with a form feed, at which the text is split; pages
// without text are left out, so an index here can be lower than the sheet's number.
std::vector<Lines> ViewersTest::PdfPages(const std::string& FileName) const {
    std::vector<Lines> pages;
    std::string command = "pdftotext -layout '" + FileName + "' -";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return pages;
    std::string text;
    std::array<char, 4096> buffer{};
    while (size_t read = fread(buffer.data(), 1, buffer.size(), pipe.get())) text.append(buffer.data(), read);
    std::string page;
    std::istringstream pageStream(text);
    while (std::getline(pageStream, page, '\f')) {
        Lines lines;
        std::istringstream lineStream(page);
        std::string line;
        while (std::getline(lineStream, line)) {
            std::string squeezed = Squeeze(line);
            if (!squeezed.empty()) lines.push_back(squeezed);
        }
        if (!lines.empty()) pages.push_back(std::move(lines));
    }
    return pages;
}

// Repeats the header on every page: header H with lines A, break, B gives {H, A} and {H, B}.
// Unlike PdfPages, it keeps a page that has no lines.
std::vector<Lines> ViewersTest::ExpectedPages(const rtl::TStrings& Header, const rtl::TStrings& Laid) {
    std::vector<Lines> pages(1);
    auto addHeader = [&] {
        for (int i = 0; i < Header.Count(); ++i)
            if (std::string s = Squeeze(Header[i]); !s.empty()) pages.back().push_back(s);
    };
    addHeader();
    for (int i = 0; i < Laid.Count(); ++i) {
        if (Laid[i] == ReportPageBreak) {
            pages.emplace_back();
            addHeader();
            continue;
        }
        if (std::string s = Squeeze(Laid[i]); !s.empty()) pages.back().push_back(s);
    }
    return pages;
}

}  // namespace zelt::test
