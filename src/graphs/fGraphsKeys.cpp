// The graph window by keyboard and its texts: each section's memo that scrolls its charts by
// keys, the hidden "Custom" tabs, and the date-line charts' fonts.
#include <algorithm>

#include "graphs/fGraphs.h"
#include "platform/chart/Chart.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

// Gives the section a narrow read-only memo that can take the focus, so that keys can scroll the
// charts. It starts hidden. The handlers keep a reference to the section, which therefore has to
// outlive the memo.
void TfrmGraphs::BuildKeyProxy(TSection& S) {
    S.mem = ui::Place<ui::TMemo>(this, S.pnlScrollBase, (S.Name == "top" ? "memTop" : "memBottom"), 0, 0, 14, 14);
    S.mem->SetAlign(ui::alRight);
    S.mem->SetWidth(14);
    S.mem->SetReadOnly(true);
    S.mem->SetTabStop(true);
    S.mem->SetColor(ui::clBtnFace);
    S.mem->SetHint("Page Up, Page Down, Home, End and the arrow keys scroll the graphs");
    S.mem->SetVisible(false);
    // The darker colour is the sign that the memo has the focus and the scrolling keys will work.
    S.mem->OnEnter = [&S](rtl::TObject*) { S.mem->SetColor(ui::clBtnShadow); };
    S.mem->OnExit = [&S](rtl::TObject*) { S.mem->SetColor(ui::clBtnFace); };
    S.mem->OnKeyDown = [this, &S](rtl::TObject*, ui::Word& Key, ui::TShiftState) { memKeyDown(S, Key); };
}

// Works out the wanted position without regard to the limits and clamps it once at the end, so
// each key needs just its own step.
void TfrmGraphs::memKeyDown(TSection& S, ui::Word& Key) {
    ui::TControlScrollBar* bar = S.scrl->VertScrollBar();
    const int page = std::max(1, S.scrl->ClientHeight()), line = bar->Increment();
    // The furthest position still fills the view: a range of 900 in a client height of 300 gives
    // 600, and Page Down from 450 aims at 750 but stops at 600. Charts that fit entirely give 0.
    const int last = std::max(0, bar->Range() - S.scrl->ClientHeight());
    int position = bar->Position();
    switch (Key) {
    case ui::VK_PRIOR: position -= page; break;
    case ui::VK_NEXT: position += page; break;
    case ui::VK_END: position = last; break;
    case ui::VK_HOME: position = 0; break;
    case ui::VK_UP: position -= line; break;
    case ui::VK_DOWN: position += line; break;
    // Other keys leave both the bar and Key untouched, so Tab, for one, goes on to its usual
    // handling.
    default: return;
    }
    bar->SetPosition(std::clamp(position, 0, last));
    // A zeroed key counts as handled and is not passed on to the memo itself.
    Key = 0;
}

// Flips both sections together. The menu item's own check mark is set by the caller from
// FCustomChecked afterwards.
void TfrmGraphs::mnuCustomClick() {
    FCustomChecked = !FCustomChecked;
    for (TSection* s : {&FTop, &FBottom}) s->tsCustom->SetTabVisible(FCustomChecked);
}

void TfrmGraphs::SetFontSize(int FontSize) {
    (void)FontSize;  // the date lines keep their size: they are sized to the window, not to the text
    for (TSection* s : {&FTop, &FBottom}) {
        ui::TChart* chart = s->chartDateline;
        // Holds back repainting until all the fonts of this chart are set.
        chart->BeginUpdate();
        for (ui::TChartAxis* axis : {chart->LeftAxis(), chart->BottomAxis()}) {
            axis->LabelsFont()->SetSize(8);
            axis->Title()->Font()->SetSize(8);
        }
        chart->Legend()->Font()->SetSize(8);
        chart->Title()->Font()->SetSize(8);
        chart->EndUpdate();
    }
}

}  // namespace zelt
