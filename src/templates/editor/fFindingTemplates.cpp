/*
 * Walks a template tree from a start node until a node's text matches, running pending messages
 * before it looks at each node. FindTemplate makes the window object, copies the inputs into its
 * public fields, calls Find, and reads the hit and the cancel flag back before the window is
 * freed. The window stays hidden until the search has lasted over a second. ShowProgress then
 * disables the other enabled forms, and a scope guard in Find has HideProgress enable them again.
 * Cancel only sets a flag, which the loop reads after the messages have run.
 */
#include "templates/editor/fFindingTemplates.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "broker/QBNet.h"
#include "foundation/QBFn.h"
#include "foundation/QZUtils.h"
#include "platform/rtl/ScopeExit.h"
#include "templates/uTemplates.h"

namespace zelt {

TfrmFindingTemplates* frmFindingTemplates = nullptr;

namespace {

TFindClock FindClock;

// The steady clock does not jump when the system time is changed. Its values have no fixed origin,
// so Find uses only the difference of two readings.
std::int64_t Now() {
    if (FindClock) return FindClock();
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Changes the ASCII letters a to z and leaves other bytes alone, so a search that ignores case
// still tells accented letters in different cases apart.
std::string Upper(std::string S) {
    for (char& c : S)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return S;
}

constexpr int AnimationFrames = 30;

}  // namespace

TFindClock SetFindTemplateClock(TFindClock Clock) {
    TFindClock old = std::move(FindClock);
    FindClock = std::move(Clock);
    return old;
}

TBusyAnimation::TBusyAnimation(rtl::TComponent* AOwner) : ui::TGraphicControl(AOwner) {
    // The timer is owned by this control and starts disabled. Its Enabled state is also what
    // Active reports, so no second flag has to be kept in step.
    FTimer = rtl::Create<ui::TTimer>(this);
    FTimer->SetEnabled(false);
    FTimer->SetInterval(80);
    FTimer->OnTimer = [this](rtl::TObject*) {
        FFrame = (FFrame + 1) % AnimationFrames;
        Invalidate();
    };
}

bool TBusyAnimation::Active() const { return FTimer->Enabled(); }

void TBusyAnimation::SetActive(bool Value) { FTimer->SetEnabled(Value); }

void TBusyAnimation::Paint() {
    ui::TCanvas* c = Canvas();
    c->Brush()->SetColor(ui::clBtnFace);
    c->FillRect(ClientRect());
    // eight dots on a circle, the one at the frame's place darkest
    const int cx = Width() / 2, cy = Height() / 2;
    // Half the shorter side less 5 leaves room for the dots, which reach 3 pixels from their
    // centres. A 48 by 48 control gives 24 - 5 = 19, so the outermost dot ends at 24 + 19 + 3 =
    // 46.
    const int radius = std::max(4, std::min(Width(), Height()) / 2 - 5);
    for (int i = 0; i < 8; ++i) {
        const double angle = 2 * 3.14159265358979 * i / 8;
        const int x = cx + static_cast<int>(radius * std::cos(angle));
        const int y = cy + static_cast<int>(radius * std::sin(angle));
        // Adding 8 keeps the remainder from going negative. At frame 10 the place is 2: dot 2 has
        // age 0 and is navy, dots 3 and 4 have ages 1 and 2 and are gray, and dot 1 has age 7 and
        // is silver.
        const int age = (i - FFrame % 8 + 8) % 8;
        c->Brush()->SetColor(age == 0 ? ui::clNavy : age < 3 ? ui::clGray : ui::clSilver);
        c->Pen()->SetColor(c->Brush()->Color());
        c->Ellipse(x - 3, y - 3, x + 3, y + 3);
    }
}

TfrmFindingTemplates::TfrmFindingTemplates(rtl::TComponent* AOwner) : ui::TForm(AOwner) {
    SetName("frmFindingTemplates");
    SetCaption("Finding Template");
    SetBorderIcons(0);
    SetFormStyle(ui::fsStayOnTop);
    SetPosition(ui::poOwnerFormCenter);
    SetCursor(ui::crAppStart);
    SetClientSize(280, 110);
    animSearch = rtl::Create<TBusyAnimation>(this);
    animSearch->SetName("animSearch");
    animSearch->SetParent(this);
    animSearch->SetBounds(12, 12, 48, 48);
    lblFind = rtl::Create<ui::TLabel>(this);
    lblFind->SetName("lblFind");
    lblFind->SetParent(this);
    lblFind->SetCaption("Finding Template");
    lblFind->SetBounds(72, 18, 200, 15);
    lblTime = rtl::Create<ui::TLabel>(this);
    lblTime->SetName("lblTime");
    lblTime->SetParent(this);
    lblTime->SetCaption("(This may take some time)");
    lblTime->SetBounds(72, 38, 200, 15);
    btnCancel = rtl::Create<ui::TButton>(this);
    btnCancel->SetName("btnCancel");
    btnCancel->SetParent(this);
    btnCancel->SetCaption("Cancel");
    btnCancel->SetBounds(102, 74, 75, 25);
    btnCancel->SetDefault(true);
    btnCancel->SetCancel(true);
    btnCancel->OnClick = [this](rtl::TObject* Sender) { btnCancelClick(Sender); };
    OnShow = [this](rtl::TObject* Sender) { FormShow(Sender); };
}

void TfrmFindingTemplates::FormShow(rtl::TObject*) {
    if (FStarted) return;
    FStarted = true;
    animSearch->SetActive(true);
}

// Runs inside the ProcessMessages call of Find, so it must not free the window or touch the
// search. It leaves a flag for the loop to see when the call returns.
void TfrmFindingTemplates::btnCancelClick(rtl::TObject*) {
    FCanceled = true;
    btnCancel->SetEnabled(false);
}

void TfrmFindingTemplates::ShowProgress() {
    // only Cancel may be used while the window shows
    for (int i = 0; i < ui::Screen->FormCount(); ++i) {
        ui::TCustomForm* form = ui::Screen->Forms(i);
        // Forms that are already disabled are not recorded, so HideProgress does not enable a form
        // that something else had disabled.
        if (form != this && form->Enabled()) FDisabled.push_back(form);
    }
    for (ui::TCustomForm* form : FDisabled) form->SetEnabled(false);
    AppStartedCursorForm = this;
    FShownHere = true;
    Show();
}

// Find's scope guard calls this however the search ends, so it does nothing when the window was
// never shown.
void TfrmFindingTemplates::HideProgress() {
    if (!FShownHere) return;
    FShownHere = false;
    if (AppStartedCursorForm == this) AppStartedCursorForm = nullptr;
    // A recorded form may have been destroyed while messages ran. Its pointer is therefore only
    // compared with the forms the screen still lists, and is never followed itself.
    for (int i = 0; i < ui::Screen->FormCount(); ++i) {
        ui::TCustomForm* form = ui::Screen->Forms(i);
        if (std::find(FDisabled.begin(), FDisabled.end(), form) != FDisabled.end()) form->SetEnabled(true);
    }
    FDisabled.clear();
    animSearch->SetActive(false);
    Hide();
}

void TfrmFindingTemplates::Find() {
    const std::int64_t start = Now();
    if (FIgnoreCase) FSearchString = Upper(FSearchString);
    rtl::TScopeExit restore([this] { HideProgress(); });
    FCurrentNode = FStartNode;
    if (FIsNext && FCurrentNode) {
        FCurrentNode->Expand(false);
        FCurrentNode = FCurrentNode->GetNext();
    }
    bool found = false;
    while (!FCanceled && FCurrentNode && !found) {
        // Handlers run here, the Cancel click among them, so the flag is tested again before the
        // node's text is read.
        ui::Application->ProcessMessages();
        const std::int64_t now = Now();
        if (FCanceled) break;
        const std::string text = FIgnoreCase ? Upper(FCurrentNode->Text()) : FCurrentNode->Text();
        found = SearchMatch(FSearchString, text, FWholeWords);
        if (!found) {
            // children not yet made are made, and stay hidden
            FCurrentNode->Expand(false);
            FCurrentNode = FCurrentNode->GetNext();
        }
        // A start at 5000 shows nothing at 6000, as 1000 is not more than 1000, but does at 6001.
        // Once the last node has been passed the window is no longer worth showing.
        if (!found && FCurrentNode && !FShownHere && !Visible() && now - start > 1000) ShowProgress();
    }
    if (found) FFoundNode = FCurrentNode;
}

ui::TTreeNode* FindTemplate(const std::string& FindText, ui::TTreeView* Tree, ui::TCustomForm* OwningForm,
                            ui::TTreeNode* StartNode, bool IsNext, bool IgnoreCase, bool WholeWords) {
    if (FindText.empty() || !Tree) return nullptr;
    auto* window = rtl::Create<TfrmFindingTemplates>(OwningForm ? static_cast<rtl::TComponent*>(OwningForm)
                                                                : ui::Application);
    ui::TTreeNode* found = nullptr;
    bool canceled = false;
    {
        // Runs at the end of the block, also when Find throws. The global is cleared before the
        // window is freed, and only if it still names this window. The results are declared
        // outside the block because they outlive the window.
        rtl::TScopeExit free([&] {
            if (frmFindingTemplates == window) frmFindingTemplates = nullptr;
            ui::FreeComponent(window);
        });
        frmFindingTemplates = window;
        window->FSearchString = FindText;
        window->FTree = Tree;
        window->FStartNode = StartNode;
        window->FIsNext = IsNext;
        window->FIgnoreCase = IgnoreCase;
        window->FWholeWords = WholeWords;
        if (IsNext) window->lblFind->SetCaption("Finding Next Template");
        window->Find();
        found = window->FFoundNode;
        canceled = window->FCanceled;
    }
    if (found) return found;
    ShowMsg(std::string("Search Completed.  ") + (canceled ? "Find Canceled." : "Text not Found."),
            "Find Template Failed", smiError, smbOK);
    return nullptr;
}

}  // namespace zelt
