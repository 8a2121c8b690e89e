/*
 * Builds the legend of treatment factors beside a read-only memo of the patient's service
 * connection and disabilities. The constructor lays out one row per factor in display order but
 * stores its controls by factor index, which is how LabelCaptionsOn reaches them.
 * ShowTreatmentFactorHints replaces the labels' own hints with a single pop-up window, held in
 * file-level variables, and turns the ordinary hints off while it is open.
 */
#include "orders/fCoPayDesc.h"

#include <algorithm>

#include "accessibility/QZ508AccessibilityRouter.h"
#include "accessibility/QZ508StaticText.h"
#include "accessibility/QZProcesses.h"
#include "controls/QBCtrlsCaption.h"
#include "encounter/rVOK.h"
#include "foundation/uGlobalVar.h"
#include "orders/UBAGlobals.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

namespace {

// The factor's description: the host's hint text once loaded, else the built-in one.
std::string FactorHint(int Factor) {
    // The pointers stand in factor index order, the same order as SigItemDesc. A factor inserted
    // elsewhere in one of them would get another factor's text.
    const TBAFactorsRec& r = BAFactorsRec;
    const std::string* hints[FlagCount] = {&r.FBAFactorSC,  &r.FBAFactorAO, &r.FBAFactorIR,
                                           &r.FBAFactorEC,  &r.FBAFactorMST, &r.FBAFactorHNC,
                                           &r.FBAFactorCV,  &r.FBAFactorSHAD, &r.FBAFactorCL};
    const std::string& hint = *hints[Factor];
    return hint.empty() ? std::string(SigItemDesc[Factor].Description) : hint;
}

}  // namespace

namespace {

// The long names, with their accelerators, by factor index.
constexpr const char* LongCaption[FlagCount] = {
    "Service &Connected Condition", "Agent &Orange Exposure",      "Ionizing &Radiation Exposure",
    "Southwest &Asia Conditions",   "&MST",                        "Head and/or &Neck Cancer",
    "Combat &Vet (Combat Related)", "Shipboard &Hazard and Defense", "Camp Vuvedev",
};
// These name tables are read by factor index, not by row on screen, so their entries must stay in
// step with LongCaption.
constexpr const char* PanelName[FlagCount] = {"pnlSC", "pnlAO", "pnlIR", "pnlSWAC", "pnlMST",
                                              "pnlHNC", "pnlCV", "pnlSHD", "pnlCL"};
constexpr const char* ShortName[FlagCount] = {"lblSC", "lblAO", "lblIR", "lblSWAC", "lblMST",
                                              "lblHNC", "lblCV", "lblSHAD", "lblCL"};
constexpr const char* LongName[FlagCount] = {"lblSC2", "lblAO2", "lblIR2", "lblSWAC2", "lblMST2",
                                             "lblHNC2", "lblCV2", "lblSHAD2", "lblCL2"};
constexpr int LineHeight = 16;

// The legend sits inside the sign dialogs, never as a dialog of its own.
struct TRegisterCoPayDesc {
    // Runs during static initialization through the object declared here, so the registration
    // needs no call from elsewhere.
    TRegisterCoPayDesc() { SpecifyFormIsNotADialog("TfraCoPayDesc"); }
} RegisterCoPayDesc;

}  // namespace

TfraCoPayDesc::TfraCoPayDesc(rtl::TComponent* AOwner) : ui::TFrame(AOwner) {
    SetName("fraCoPayDesc");
    SetTabStop(false);
    SetBounds(0, 0, 620, 170);
    pnlRight = ui::Place<ui::TPanel>(this, this, "pnlRight", 320, 0, 300, 170);
    pnlRight->SetAlign(ui::alRight);
    pnlRight->SetBevelOuter(ui::bvNone);
    lblCaption = ui::Place<TQZ508StaticText>(this, pnlRight, "lblCaption", 4, 2, 290, LineHeight);
    lblCaption->SetCaption("Outpatient Medications Related To:");
    scbMain = ui::Place<ui::TScrollBox>(this, pnlRight, "scbMain", 0, LineHeight + 4, 300, 170 - LineHeight - 4);
    scbMain->SetAnchors(ui::akLeft | ui::akTop | ui::akRight | ui::akBottom);
    // Tall enough for every factor: nine rows of 16 pixels make 144, whether or not the last
    // factor is shown.
    pnlMain = ui::Place<ui::TPanel>(this, scbMain, "pnlMain", 0, 0, 280, FlagCount * LineHeight);
    pnlMain->SetBevelOuter(ui::bvNone);
    const bool reader = ScreenReaderActive();
    int top = 0;
    for (int column = 0; column < FlagCount; ++column) {
        // The loop counts display positions, and this turns a position into the factor index used
        // by all the tables and fields.
        const int factor = SigItemDisplayOrder[column];
        const bool shown = factor != siCL || IsVuvedevActive;
        ui::TPanel* panel = ui::Place<ui::TPanel>(this, pnlMain, PanelName[factor], 0, top, 280, LineHeight);
        panel->SetBevelOuter(ui::bvNone);
        panel->SetVisible(shown);
        // A hidden row does not move the next one down. If the row at 32 is hidden, the following
        // row is placed at 32 as well and no gap appears. The hidden panel and labels are still
        // created, so their array entries are filled.
        if (shown) top += LineHeight;
        TQZ508StaticText* shortLabel = ui::Place<TQZ508StaticText>(this, panel, ShortName[factor], 4, 0, 44, LineHeight);
        shortLabel->SetCaption(std::string(SigItemDesc[factor].Code) + " -");
        TQZ508StaticText* longLabel = ui::Place<TQZ508StaticText>(this, panel, LongName[factor], 50, 0, 226, LineHeight);
        // a screen reader reads the full description, not the short name
        longLabel->SetCaption(reader && shown ? FactorHint(factor) : std::string(LongCaption[factor]));
        if (shown)
            for (TQZ508StaticText* label : {shortLabel, longLabel}) {
                // The text is taken once, while the legend is built; host hints loaded later do
                // not reach these labels.
                label->SetHint(FactorHint(factor));
                label->SetShowHint(true);
            }
        if (factor != siCL)
            for (TQZ508StaticText* label : {shortLabel, longLabel}) {
                // The label is captured by value, since the loop variable is gone by the time the
                // event fires.
                label->OnEnter = [this, label](rtl::TObject*) { lblEnter(label); };
                label->OnExit = [this, label](rtl::TObject*) { lblExit(label); };
            }
        pnlFactor[factor] = panel;
        lblShort[factor] = shortLabel;
        lblLong[factor] = longLabel;
    }
    pnlSCandRD = ui::Place<ui::TPanel>(this, this, "pnlSCandRD", 0, 0, 320, 170);
    pnlSCandRD->SetAlign(ui::alClient);
    pnlSCandRD->SetBevelOuter(ui::bvNone);
    lblSCDisplay = ui::Place<ui::TLabel>(this, pnlSCandRD, "lblSCDisplay", 8, 2, 300, LineHeight);
    // The doubled ampersand displays as one; a single one would mark an accelerator key.
    lblSCDisplay->SetCaption("Service Connection && Rated Disabilities");
    auto* memo = ui::Place<TCaptionMemo>(this, pnlSCandRD, "memSCDisplay", 8, LineHeight + 4, 304, 170 - LineHeight - 8);
    memo->SetCaption("Service Connection and Rated Disabilities");
    memSCDisplay = memo;
    memSCDisplay->SetAnchors(ui::akLeft | ui::akTop | ui::akRight | ui::akBottom);
    memSCDisplay->SetReadOnly(true);
    memSCDisplay->SetScrollBars(ui::ssVertical);
    ListSCDisabilities(memSCDisplay->Lines());
}

// Switches the ordinary hints of both labels in each row, so that they do not appear together with
// the pop-up window. The factor hidden by IsVuvedevActive is left out, as it was given no hint.
void TfraCoPayDesc::LabelCaptionsOn(bool CaptionsOn) {
    for (int factor = 0; factor < FlagCount; ++factor) {
        if (factor == siCL && !IsVuvedevActive) continue;
        lblShort[factor]->SetShowHint(CaptionsOn);
        lblLong[factor]->SetShowHint(CaptionsOn);
    }
}

// The flag and the pointer change together: the flag is true exactly while the pointer holds an
// open window.
bool FOSTFHintWndActive = false;
ui::TForm* FOSTFhintWindow = nullptr;

TfraCoPayDesc::~TfraCoPayDesc() {
    // the window belongs to no form: it goes with the legend
    delete FOSTFhintWindow;
    FOSTFhintWindow = nullptr;
    FOSTFHintWndActive = false;
}

void TfraCoPayDesc::ShowTreatmentFactorHints(const std::string& HintText, ui::TControl* Comp) {
    // Any open window is closed first, so there is at most one. Passing no control therefore just
    // closes it and gives the labels their hints back.
    if (FOSTFHintWndActive) {
        delete FOSTFhintWindow;
        FOSTFhintWindow = nullptr;
        FOSTFHintWndActive = false;
        LabelCaptionsOn(true);
    }
    if (!Comp) return;
    // Created without an owner, so it lives until the next call here or the destructor deletes it.
    auto* window = new ui::TForm(nullptr);
    window->SetName("FOSTFhintWindow");
    window->SetBorderStyle(ui::bsNone);
    window->SetFormStyle(ui::fsStayOnTop);
    window->SetColor(ui::clInfoBk);
    auto* text = ui::Place<ui::TLabel>(window, window, "lblHint", 3, 2, 10, 10);
    text->SetWordWrap(true);
    text->SetCaption(HintText);
    // as wide as the text needs, but never past the screen's right edge
    const ui::TPoint at = Comp->ClientToScreen({0, 0});
    const int screenWidth = ui::Screen ? ui::Screen->Width() : 1024;
    // The 6 pixels are the margins of 3 on either side of the text. On a screen 1024 wide, a
    // control at 900 leaves 1024 - 900 - 6 = 118 for the text, and the window then ends at 1024 at
    // most. The text width is never limited to less than 40.
    const int room = std::max(40, screenWidth - std::max(0, at.X) - 6);
    ui::TCanvas* canvas = window->Canvas();
    // The canvas must have the label's font, or the measured size would not fit the text as the
    // label draws it.
    canvas->Font()->Assign(text->Font());
    ui::TRect bounds{0, 0, room, 0};
    // Only measures: DT_CALCRECT draws nothing, adjusts bounds to the wrapped text and returns its
    // height.
    const int height = canvas->DrawText(HintText, bounds, ui::DT_CALCRECT | ui::DT_WORDBREAK | ui::DT_NOPREFIX);
    const int width = std::min(room, std::max(bounds.Right - bounds.Left, 1));
    text->SetBounds(3, 2, width, height);
    // Adds back the margins around the label, 3 left and right and 2 above and below.
    window->SetBounds(at.X, at.Y, width + 6, height + 4);
    window->Show();
    FOSTFhintWindow = window;
    FOSTFHintWndActive = true;
    LabelCaptionsOn(false);
}

// Marks the label being entered in bold by way of the inner label that draws the text.
void TfraCoPayDesc::lblEnter(TQZ508StaticText* Label) { Label->InnerLabel()->Font()->SetStyle(ui::fsBold); }

// Clears every font style, not just bold.
void TfraCoPayDesc::lblExit(TQZ508StaticText* Label) { Label->InnerLabel()->Font()->SetStyle(0); }

}  // namespace zelt
