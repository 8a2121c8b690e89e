// The graph window's export, print and copy tests: the window on ASHFORD,MIRA J's data over all
// results, the desktop's opener recorded, the save and print dialogs answered into a scratch folder.
#pragma once

#include <string>
#include <vector>
#include <memory>

#include "GraphsFixture.h"
#include "graphs/fGraphData.h"
#include "graphs/fGraphs.h"
#include "platform/shell/Shell.h"
#include "platform/ui/Forms.h"
#include "support/ScratchFolder.h"

namespace zelt::test {

struct RecordingLauncher : rtl::IProcessLauncher {
    bool Answer = true;
    std::vector<std::string> Started;
    bool StartDetached(const std::string& Program, const std::vector<std::string>& Arguments, const std::string&,
                       int64_t*) override;
};

// A command's output (pdftotext, pdfimages).
std::string Output(const std::string& Command);
int Count(const std::string& Text, const std::string& Part);

class GraphExport : public GraphsTest {
protected:
    GraphExport();
    ~GraphExport() override;
    void Select(TfrmGraphs::TSection& S, const std::vector<std::string>& Captions);
    // Exports into a file of the scratch folder, answering the save dialog with Name.
    std::string Export(const std::string& Name);
    // Prints into a PDF of the scratch folder, the print dialog answered with Print.
    std::string Print();
    // Column B of the sheet from row 2 on, "" for the empty row between the sections.
    std::vector<std::string> ItemColumn(const std::string& File) const;
    // The number of data lines of an item (type^item) in the cache.
    int LinesOf(const std::string& Key) const;
    // The type^item of a section's row.
    std::string KeyOf(const TfrmGraphs::TSection& S, const std::string& Caption) const;

    std::unique_ptr<TfrmGraphData> FData;
    std::unique_ptr<TfrmGraphs> FForm;
    RecordingLauncher FLauncher;
    TScratchFolder FDir{"zelt-graph-export"};
    std::string FOffered;
    ui::TFormStyle FStyleInDialog = ui::fsNormal;
};

}  // namespace zelt::test
