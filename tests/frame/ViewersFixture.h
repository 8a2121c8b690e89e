// The viewers' tests: the program's broker signed on to an in-process host over the demo store
// (with the viewers' records) as the physician TALLIS,MAREN, message boxes recorded, and the
// printer printing into a PDF whose text is read back page by page.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "support/ScratchFolder.h"
#include "support/host/TestHost.h"

namespace zelt::test {

using Lines = std::vector<std::string>;

class ViewersTest : public testing::Test {
protected:
    ViewersTest();
    ~ViewersTest() override;

    // Signs on again as another demo user ("access;verify").
    void SignOn(const std::string& Codes, const std::string& Division = "610");
    // Makes Patient the demo patient DFN, with its record flags in the session's list.
    void SelectPatient(const std::string& DFN);
    // Prints go to a new PDF file; answers its name.
    std::string PrintToPdf();
    // The PDF's text: one list per page, each line with its runs of blanks made one and the
    // ends trimmed, empty lines left out.
    std::vector<Lines> PdfPages(const std::string& FileName) const;
    // The same reading of lines laid out for printing, split at the page-break lines.
    static std::vector<Lines> ExpectedPages(const rtl::TStrings& Header, const rtl::TStrings& Laid);
    static std::string Squeeze(const std::string& Line);

    devserver::TestHost FHost;
    std::vector<std::string> FBoxes;   // "caption: text" of every message box
    std::vector<std::string> FServerErrors;
    TScratchFolder FPdfDir{"zelt-viewers"};
    int FPdfCount = 0;

private:
    ui::TMessageBoxHandlerScope FBoxScope;
};

}  // namespace zelt::test
