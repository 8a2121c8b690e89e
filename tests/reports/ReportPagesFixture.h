// The Reports and Labs tabs over the demo store (with its report trees and texts), signed on as
// TALLIS,MAREN with ASHFORD,MIRA J selected, each page sized and shown as in the main window.
#pragma once

#include <string>

#include "chart/fPage.h"
#include "frame/ViewersFixture.h"
#include "labs/fLabs.h"
#include "reports/fReports.h"

namespace ui {
class TTreeNode;
}

namespace zelt::test {

class ReportPagesTest : public ViewersTest {
protected:
    ReportPagesTest();
    ~ReportPagesTest() override;

    TfrmReports* Reports();   // made on first use
    TfrmLabs* Labs();
    void FreePages();

    // The node whose path of captions from the top is Path ("Clinical Reports>Care Plan").
    static ui::TTreeNode* NodeAt(TfrmReportPage* Page, const std::string& Path);
    // Selects the node and runs it as a click on the tree does.
    static void Run(TfrmReportPage* Page, const std::string& Path);
    // The parameters of the last call of that name, and how many there were.
    Lines SentTo(const std::string& Name) const;
    int CallsOf(const std::string& Name) const;
    static std::string Text(TfrmReportPage* Page);

    class TTestFrame : public IChartFrame {
    public:
        int ChangeSource() const override { return Source; }
        void SelectTabOfPage(int) override {}
        bool Enabled() const override { return true; }
        bool Visible() const override { return true; }
        void SetStatusPanelText(int Panel, const std::string& Text) override {
            if (Panel >= 0 && Panel < 3) StatusPanels[Panel] = Text;
        }
        void EnablePrintFor(int PageID) override { PrintFor = PageID; }
        int Source = 0;
        int PrintFor = 0;   // the page File > Print was last given to
        std::string StatusPanels[3];
    } FFrame;

private:
    TfrmReports* FReports = nullptr;
    TfrmLabs* FLabs = nullptr;
    ui::TForm* FHolder = nullptr;
};

}  // namespace zelt::test
