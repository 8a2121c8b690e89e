// Searching a template tree for a text: the search runs here, letting pending messages run before
// every node; a window offering Cancel shows once the search takes more than a second, with the
// program's other windows disabled meanwhile.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/TreeView.h"

namespace zelt {

// A busy animation of our own drawing: dots going round while the timer runs.
class TBusyAnimation : public ui::TGraphicControl {
public:
    explicit TBusyAnimation(rtl::TComponent* AOwner);
    bool Active() const;
    void SetActive(bool Value);
    int Frame() const { return FFrame; }

protected:
    void Paint() override;

private:
    ui::TTimer* FTimer;
    int FFrame = 0;
};

class TfrmFindingTemplates : public ui::TForm {
public:
    explicit TfrmFindingTemplates(rtl::TComponent* AOwner);

    TBusyAnimation* animSearch;
    ui::TLabel* lblFind;
    ui::TLabel* lblTime;
    ui::TButton* btnCancel;

    // The search; its hit in FoundNode.
    void Find();
    void FormShow(rtl::TObject* Sender);
    void btnCancelClick(rtl::TObject* Sender);

    std::string FSearchString;
    ui::TTreeView* FTree = nullptr;
    ui::TTreeNode* FStartNode = nullptr;
    ui::TTreeNode* FCurrentNode = nullptr;
    bool FIgnoreCase = false;
    bool FWholeWords = false;
    bool FIsNext = false;
    ui::TTreeNode* FFoundNode = nullptr;
    bool FCanceled = false;
    bool FStarted = false;

private:
    void ShowProgress();
    void HideProgress();
    bool FShownHere = false;
    std::vector<ui::TCustomForm*> FDisabled;
};

// The search window while a search runs, nullptr otherwise.
extern TfrmFindingTemplates* frmFindingTemplates;

// The search's clock in milliseconds; tests put one of their own in place (empty: the steady
// clock). Answers the one it replaced.
using TFindClock = std::function<std::int64_t()>;
TFindClock SetFindTemplateClock(TFindClock Clock);

// The first node at or after StartNode (after it when IsNext) whose text holds FindText; nullptr,
// after telling the user, when none does or the search was cancelled.
ui::TTreeNode* FindTemplate(const std::string& FindText, ui::TTreeView* Tree, ui::TCustomForm* OwningForm,
                            ui::TTreeNode* StartNode, bool IsNext, bool IgnoreCase, bool WholeWords);

}  // namespace zelt
