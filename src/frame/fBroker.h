// The broker call viewer: pages through the call layer's retained calls, searches them, and marks
// a point in them that is found again at the next opening.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/fBase508Form.h"

namespace ui {
class TButton;
class TEdit;
class TLabel;
class TListView;
class TPanel;
class TRichEdit;
class TSplitter;
class TStaticText;
class TUpDown;
}  // namespace ui

namespace zelt {

enum TRPCLogAction { ShowFlag, ShowSearch };

// One copied entry of the call log.
struct TRPCRecord {
    std::string RpcName;
    std::unique_ptr<rtl::TStringList> RPCText;
    int CallIndex = 0;
    int ResultListIndex = -1;
};

class TfrmBroker : public TfrmBase508Form {
public:
    explicit TfrmBroker(rtl::TComponent* AOwner);
    ~TfrmBroker() override;

    ui::TRichEdit* memData;
    ui::TStaticText* lblCallID;
    ui::TButton* cmdPrev;
    ui::TButton* cmdNext;
    ui::TButton* cmdSearch;
    ui::TButton* btnFlag;
    ui::TButton* btnRLT;
    ui::TLabel* lblMaxCalls;
    ui::TEdit* txtMaxCalls;
    ui::TUpDown* udMax;
    ui::TPanel* PnlDebug;
    ui::TPanel* PnlSearch;
    ui::TLabel* lblSearch;
    ui::TEdit* SearchTerm;
    ui::TButton* btnSearch;
    ui::TPanel* PnlDebugResults;
    ui::TLabel* lblDebug;
    ui::TListView* ResultList;
    ui::TSplitter* SplDebug;

    int FRetained = 0;
    int FCurrent = 0;
    int fFlagRPC = -1;
    double fFlagDateTime = 0;
    TRPCLogAction RPCLogAction = ShowSearch;
    std::vector<TRPCRecord> RPCArray;

    // Opens on the newest entry and looks for the stored flag.
    void Start();
    void cmdPrevClick(rtl::TObject* Sender);
    void cmdNextClick(rtl::TObject* Sender);
    void btnFlagClick(rtl::TObject* Sender);
    void cmdSearchClick(rtl::TObject* Sender);
    void btnSearchClick(rtl::TObject* Sender);
    void btnRLTClick(rtl::TObject* Sender);
    void ResultListSelect(int Row);
    // The entry found for the stored flag, -1 when there is none (and the flag is cleared).
    int FindPriorFlag();

private:
    void FormClose(rtl::TObject* Sender, ui::TCloseAction& Action);
    void ShowEntry(int Index);
    void UpdateCallID();
    void CloneRPCList();
    void ShowDebugPanel();
    void ListRecord(TRPCRecord& Record);
    // Yellow behind the characters, through the selection's character format.
    void HighlightRange(int Start, int Length);
    // Every occurrence of Term, without regard to case, each search going on from a hit's next
    // character.
    void HighlightText(const std::string& Term);
};

void ShowBroker();

}  // namespace zelt
