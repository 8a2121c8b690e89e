// The debug report: the user's description and every call still held in the call log, stored on
// the host over a second connection signed on with a hand-off token, for the site's IRM staff.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Controls.h"
#include "platform/ui/Forms.h"

namespace ui {
class TBitBtn;
class TImage;
class TLabel;
class TMemo;
class TPanel;
}  // namespace ui

namespace zelt {

class TRPCThreadBroker;

// A bar that fills as the report's calls go out (the layer has no progress bar of its own).
class TDebugProgressBar : public ui::TGraphicControl {
public:
    explicit TDebugProgressBar(rtl::TComponent* AOwner) : ui::TGraphicControl(AOwner) {}
    int Max() const { return FMax; }
    void SetMax(int Value);
    int Position() const { return FPosition; }
    void SetPosition(int Value);
    void StepIt() { SetPosition(FPosition + 1); }

protected:
    void Paint() override;

private:
    int FMax = 100;
    int FPosition = 0;
};

class TfrmDebugReport : public ui::TForm {
public:
    explicit TfrmDebugReport(rtl::TComponent* AOwner);
    ~TfrmDebugReport() override;

    ui::TPanel* pnlLeft;
    ui::TImage* img1;
    ui::TLabel* lblInstructions;
    ui::TMemo* IssueMemo;
    ui::TLabel* lblDescription;
    ui::TMemo* ActionMemo;
    ui::TBitBtn* btnSend;
    ui::TBitBtn* btnCancel;
    ui::TPanel* PnlProg;
    ui::TLabel* lblProg;
    TDebugProgressBar* DebugProgBar;

    std::unique_ptr<TRPCThreadBroker> DebugReportBroker;
    std::vector<std::unique_ptr<rtl::TStringList>> RPCS;
    // How long the window waits after the last call before it closes.
    unsigned SettleMilliseconds = 1000;

    void btnSendClick(rtl::TObject* Sender);
    void btnCancelClick(rtl::TObject* Sender);

private:
    void FormShow(rtl::TObject* Sender);
    void SendReport();
    void SendLines(const std::string& RPCName, const std::string& Key, const rtl::TStrings& Lines);
    void CleanUp();
};

// A line as the report stores it: tabs to blanks (tab width 8), line ends and no-break spaces to
// blanks, C1 controls to "?", other control characters and characters above 255 dropped, and
// trailing blanks cut to one.
std::string DebugReportLine(const std::string& Line);
// "RUR^mm/dd/yyyy hh:mm:ss".
std::string DebugReportKey(int64_t RUR, double When);

}  // namespace zelt
