// The copy/paste monitor with windows: the buffer's save and load lines and the clipboard a copy
// fills (the helpers and the matching are in Matching_test.cpp), and the edit monitor on a rich edit
// (copy, cut and paste through the control's WindowProc, saves that wait for their match, the
// document's paste records grouped).
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>
#include <string>
#include <vector>

#include "documents/copypaste/CopyMonitor.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Forms.h"
#include "platform/ui/RichEdit.h"
#include "support/ui/UiTestSupport.h"

using namespace zelt;

namespace {

std::vector<std::string> LinesOf(const rtl::TStrings& List) {
    std::vector<std::string> lines;
    for (int i = 0; i < List.Count(); ++i) lines.push_back(List[i]);
    return lines;
}

std::unique_ptr<TCopyApplicationMonitor> NewMonitor(double Words = 0, double Percent = 50) {
    auto monitor = std::make_unique<TCopyApplicationMonitor>(nullptr);
    monitor->MonitoringApplication = "ZELT";
    monitor->MonitoringPackage = "QB";
    monitor->NumberOfWordsToBegin = Words;
    monitor->PercentToVerify = Percent;
    monitor->BackGroundLimit = -1;
    monitor->LoadProperties = [](rtl::TObject*) {};
    monitor->LoadTheProperties();
    monitor->LoadTheBuffer();
    return monitor;
}

}  // namespace

// ---- Application monitor: copies, the clipboard and the buffer lines

TEST(CopyPasteMonitor, CopiesAreRecordedOnceAndAlwaysFillTheClipboard) {
    auto monitor = NewMonitor(3);
    monitor->CopyToCopyPasteClipboard("one two three", "8925", 10);
    monitor->CopyToCopyPasteClipboard(" ONE two three ", "8925", 10);  // the same, once
    EXPECT_EQ(monitor->BufferCount(), 1);
    monitor->CopyToCopyPasteClipboard("one two three", "8925", 11);  // another document
    EXPECT_EQ(monitor->BufferCount(), 2);
    monitor->CopyToCopyPasteClipboard("too short", "report;DOE,JOHN", -1);
    EXPECT_EQ(monitor->BufferCount(), 2);
    ui::TClipboard* clipboard = ui::Clipboard();
    EXPECT_EQ(clipboard->AsText(), "too short");
    ASSERT_TRUE(clipboard->HasFormat(monitor->CF_CopyPaste()));
    EXPECT_EQ(clipboard->GetFormatData(monitor->CF_CopyPaste()), "-1^REPORT;DOE,JOHN^QB^ZELT");
    EXPECT_EQ(ui::RegisterClipboardFormat("CF_CopyPaste"), monitor->CF_CopyPaste());
}

TEST(CopyPasteMonitor, TheBufferIsSavedAsLinesAndLoadedBack) {
    auto monitor = std::make_unique<TCopyApplicationMonitor>(nullptr);
    monitor->MonitoringApplication = "ZELT";
    monitor->MonitoringPackage = "QB";
    monitor->BreakUpLimit = 10;
    rtl::TStringList server;
    server.Add("(0,0)=2");
    server.Add("(1,0)=3240115.143005^x^QB^77;8925^1^ZELT");
    server.Add("(1,1)=loaded line");
    monitor->LoadBuffer = [&server](rtl::TObject*, rtl::TStrings* List, bool Process) {
        EXPECT_TRUE(Process);
        List->Assign(&server);
    };
    std::vector<std::string> sent;
    monitor->SaveBuffer = [&sent](rtl::TObject*, const rtl::TStrings* List, rtl::TStrings*) { sent = LinesOf(*List); };
    monitor->UserRur = 1234;
    monitor->CopyToCopyPasteClipboard("a copied line that is long", "8925", 5678);
    auto buffer = monitor->Buffer();
    ASSERT_EQ(buffer.size(), 3u);
    EXPECT_EQ(buffer[0].CopiedFromIEN, 77);
    EXPECT_EQ(buffer[0].CopiedText, std::vector<std::string>{"loaded line"});
    EXPECT_FALSE(buffer[0].SaveToTheBuffer);
    // The second item has no lines: empty fields and no text.
    EXPECT_EQ(buffer[1].CopiedFromIEN, -1);
    EXPECT_TRUE(buffer[1].CopiedText.empty());
    monitor->SaveTheBuffer();
    ASSERT_EQ(sent.size(), 6u);
    EXPECT_EQ(sent[0], "1,0=1234^" + buffer[2].DateTimeOfCopy + "^5678;8925^QB^ZELT");
    EXPECT_EQ(sent[1], "1,-1=3");
    EXPECT_EQ(sent[2], "1,1=a copied ");
    EXPECT_EQ(sent.back(), "TotalBufferToSave=1");
    // Loaded once per run.
    server.Clear();
    monitor->LoadTheBuffer();
    EXPECT_EQ(monitor->BufferCount(), 3);
}
