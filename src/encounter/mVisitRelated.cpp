// The visit-related conditions frame.
#include "encounter/mVisitRelated.h"

#include "accessibility/QZ508AccessibilityRouter.h"
#include "accessibility/QZ508StaticText.h"
#include "accessibility/QZProcesses.h"
#include "encounter/uVOK.h"
#include "foundation/uGlobalVar.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/StdCtrls.h"

namespace zelt {

namespace {

// The comma expression makes the call while the constant is initialised, so it runs once per
// program run and not once per frame.
const bool Registered = (SpecifyFormIsNotADialog("TfraVisitRelated"), true);

constexpr int RowHeight = 21;
// Width of a box without its caption; the Yes boxes are made this narrow from the start, as the
// pair's caption sits on the No box.
constexpr int DisabledWidth = 20;

}  // namespace

// Builds the controls in code. The frame owns every control, which is what lets HandleQZ508Caption
// find the boxes by walking its components.
TfraVisitRelated::TfraVisitRelated(rtl::TComponent* AOwner) : ui::TFrame(AOwner) {
    (void)Registered;
    SetName("fraVisitRelated");
    SetTabStop(false);
    SetBounds(0, 0, 260, 230);
    sbxVisitRelated = ui::Place<ui::TScrollBox>(this, this, "sbxVisitRelated", 0, 0, 260, 230);
    sbxVisitRelated->SetBorderStyle(ui::bsNone);
    sbxVisitRelated->SetAlign(ui::alClient);
    gbVisitRelatedTo = ui::Place<ui::TGroupBox>(this, sbxVisitRelated, "gbVisitRelatedTo", 0, 0, 250, 226);
    gbVisitRelatedTo->SetCaption("Visit Related To");
    lblYes = ui::Place<ui::TLabel>(this, gbVisitRelatedTo, "lblYes", 8, 16, 24, 13);
    lblYes->SetCaption("Yes");
    lblNo = ui::Place<ui::TLabel>(this, gbVisitRelatedTo, "lblNo", 32, 16, 24, 13);
    lblNo->SetCaption("No");
    // Holds the addresses of the pointer members, so the loop below can both create a box and
    // store it in its field.
    struct TPairDef {
        ui::TCheckBox** Yes;
        ui::TCheckBox** No;
        const char* YesName;
        const char* NoName;
        int YesTag, NoTag;
        const char* Caption;
    };
    // chkClick depends on these tags: Yes is 1 to 8 and No is the same number plus 10, in the
    // order of its two arrays. The last pair falls outside that scheme with 19 and 20 and has its
    // own branches there.
    const TPairDef pairs[] = {
        {&chkSCYes, &chkSCNo, "chkSCYes", "chkSCNo", 1, 11, "Service Connected Condition   "},
        {&chkAOYes, &chkAONo, "chkAOYes", "chkAONo", 2, 12, "Agent Orange Exposure   "},
        {&chkIRYes, &chkIRNo, "chkIRYes", "chkIRNo", 3, 13, "Ionizing Radiation Exposure    "},
        {&chkECYes, &chkECNo, "chkECYes", "chkECNo", 4, 14, "Southwest Asia Conditions     "},
        {&chkMSTYes, &chkMSTNo, "chkMSTYes", "chkMSTNo", 5, 15, "MST    "},
        {&chkHNCYes, &chkHNCNo, "chkHNCYes", "chkHNCNo", 6, 16, "Head and/or Neck Cancer   "},
        {&chkCVYes, &chkCVNo, "chkCVYes", "chkCVNo", 7, 17, "Combat Vet (Combat Related)    "},
        {&chkSHDYes, &chkSHDNo, "chkSHDYes", "chkSHDNo", 8, 18, "Shipboard Hazard and Defense   "},
        {&chkCLYes, &chkCLNo, "chkCLYes", "chkCLNo", 19, 20, "Camp Vuvedev"},
    };
    int top = 32;
    for (const TPairDef& pair : pairs) {
        *pair.Yes = ui::Place<ui::TCheckBox>(this, gbVisitRelatedTo, pair.YesName, 10, top, DisabledWidth, 17);
        *pair.No = ui::Place<ui::TCheckBox>(this, gbVisitRelatedTo, pair.NoName, 34, top, 210, 17);
        (*pair.Yes)->SetTag(pair.YesTag);
        (*pair.No)->SetTag(pair.NoTag);
        (*pair.No)->SetCaption(pair.Caption);
        (*pair.Yes)->OnClick = [this](rtl::TObject* Sender) { chkClick(Sender); };
        (*pair.No)->OnClick = [this](rtl::TObject* Sender) { chkClick(Sender); };
        top += RowHeight;
    }
    chkCLYes->SetVisible(IsVuvedevActive);
    chkCLNo->SetVisible(IsVuvedevActive);
    // After nine rows top is 32 + 9 * 21 = 221, giving a height of 225; without the last pair it
    // is 200 + 4 = 204. The optional pair must stay last in the table for this to hold.
    gbVisitRelatedTo->SetHeight((IsVuvedevActive ? top : top - RowHeight) + 4);
}

TfraVisitRelated::~TfraVisitRelated() = default;

// A disabled box counts as unanswered even if it is ticked. No is tested last, so it would win if
// both were ticked.
int TfraVisitRelated::GetCheckState(ui::TCheckBox* Yes, ui::TCheckBox* No) const {
    int result = SCC_NA;
    if (Yes->Enabled() && Yes->Checked()) result = SCC_YES;
    if (No->Enabled() && No->Checked()) result = SCC_NO;
    return result;
}

// Sets both boxes of a pair with their click handling held back, then runs the frame's rules once
// on the finished pair. An unknown State leaves the boxes alone, but the rules still run.
void TfraVisitRelated::SetCheckState(ui::TCheckBox* Yes, ui::TCheckBox* No, int State) {
    // A pair that is not asked about, or that a service-connected Yes has locked, keeps its boxes
    // as they are.
    if (!Yes->Enabled()) return;
    {
        const bool wasInClick = FInClick;
        FInClick = true;  // the boxes' own clicks wait for the frame's below
        switch (State) {
            case SCC_NA: Yes->SetChecked(false); No->SetChecked(false); break;
            case SCC_NO: No->SetChecked(true); Yes->SetChecked(false); break;
            case SCC_YES: Yes->SetChecked(true); No->SetChecked(false); break;
            default: break;
        }
        // Puts back the earlier value, not plain false, so a call from within another pass does
        // not lift that pass's guard.
        FInClick = wasInClick;
    }
    // Passing the frame itself as sender gets through the guard in chkClick and skips the part
    // that clears a partner box.
    chkClick(this);
}

// Bold marks a pair that can be answered. Only the No box's font changes, because it carries the
// caption for both.
void TfraVisitRelated::SetCheckEnable(ui::TCheckBox* Yes, ui::TCheckBox* No, bool Allow) {
    Yes->SetEnabled(Allow);
    No->SetEnabled(Allow);
    ui::TFontStyles style = No->Font()->Style();
    if (Yes->Enabled() && No->Enabled())
        style |= ui::fsBold;
    else
        style &= ~static_cast<ui::TFontStyles>(ui::fsBold);
    No->Font()->SetStyle(style);
}

void TfraVisitRelated::InitAllow(const TSCConditions& SCCond) {
    // Kept because chkClick enables pairs again from these flags whenever a rule has to be lifted.
    FSCCond = SCCond;
    SetCheckEnable(chkSCYes, chkSCNo, SCCond.SCAllow);
    SetCheckEnable(chkAOYes, chkAONo, SCCond.AOAllow);
    SetCheckEnable(chkIRYes, chkIRNo, SCCond.IRAllow);
    SetCheckEnable(chkECYes, chkECNo, SCCond.ECAllow);
    SetCheckEnable(chkMSTYes, chkMSTNo, SCCond.MSTAllow);
    SetCheckEnable(chkHNCYes, chkHNCNo, SCCond.HNCAllow);
    SetCheckEnable(chkCVYes, chkCVNo, SCCond.CVAllow);
    SetCheckEnable(chkSHDYes, chkSHDNo, SCCond.SHDAllow);
    HandleQZ508Caption();
}

void TfraVisitRelated::InitRelated(const TVOKData& VOKData) {
    InitRelated(VOKData.FSCRelated, VOKData.FAORelated, VOKData.FIRRelated, VOKData.FECRelated,
                VOKData.FMSTRelated, VOKData.FHNCRelated, VOKData.FCVRelated, VOKData.FSHADRelated,
                VOKData.FCLRelated);
}

// Call InitAllow first, since disabled pairs ignore their state. The service-connected pair must
// be set before the exposures: if ASC is SCC_YES, its pass disables AO, IR, EC and SHD, and the
// states given for them are then skipped.
void TfraVisitRelated::InitRelated(int ASC, int AAO, int AIR, int AEC, int AMST, int AHNC, int ACV, int ASHD,
                                   int ACL) {
    SetCheckState(chkSCYes, chkSCNo, ASC);
    SetCheckState(chkAOYes, chkAONo, AAO);
    SetCheckState(chkIRYes, chkIRNo, AIR);
    SetCheckState(chkECYes, chkECNo, AEC);
    SetCheckState(chkMSTYes, chkMSTNo, AMST);
    SetCheckState(chkHNCYes, chkHNCNo, AHNC);
    SetCheckState(chkCVYes, chkCVNo, ACV);
    SetCheckState(chkSHDYes, chkSHDNo, ASHD);
    if (IsVuvedevActive) SetCheckState(chkCLYes, chkCLNo, ACL);
    // a combat veteran's visit starts out as related
    if (FSCCond.CVAllow && ACV == SCC_NA) chkCVYes->SetChecked(true);
}

void TfraVisitRelated::GetRelated(TVOKData& VOKData) const {
    int sc, ao, ir, ec, mst, hnc, cv, shd, cl;
    GetRelated(sc, ao, ir, ec, mst, hnc, cv, shd, cl);
    VOKData.SetSCRelated(sc);
    VOKData.SetAORelated(ao);
    VOKData.SetIRRelated(ir);
    VOKData.SetECRelated(ec);
    VOKData.SetMSTRelated(mst);
    VOKData.SetHNCRelated(hnc);
    VOKData.SetCVRelated(cv);
    VOKData.SetSHADRelated(shd);
    VOKData.SetCLRelated(cl);
}

// Reads the boxes as they stand. The last value is SCC_NA whenever its pair is hidden, whatever
// its boxes hold.
void TfraVisitRelated::GetRelated(int& ASC, int& AAO, int& AIR, int& AEC, int& AMST, int& AHNC, int& ACV,
                                  int& ASHD, int& ACL) const {
    ASC = GetCheckState(chkSCYes, chkSCNo);
    AAO = GetCheckState(chkAOYes, chkAONo);
    AIR = GetCheckState(chkIRYes, chkIRNo);
    AEC = GetCheckState(chkECYes, chkECNo);
    AMST = GetCheckState(chkMSTYes, chkMSTNo);
    AHNC = GetCheckState(chkHNCYes, chkHNCNo);
    ACV = GetCheckState(chkCVYes, chkCVNo);
    ASHD = GetCheckState(chkSHDYes, chkSHDNo);
    ACL = IsVuvedevActive ? GetCheckState(chkCLYes, chkCLNo) : SCC_NA;
}

// Applies the rules between the pairs after a click or a programmed change. First the clicked
// box's partner is cleared, then the pairs are enabled or locked, and last an exposure's Yes
// forces the service-connected answer to No.
void TfraVisitRelated::chkClick(rtl::TObject* Sender) {
    // the boxes this handler sets fire their own clicks; this pass already covers them
    if (FInClick && Sender != this) return;
    const bool wasInClick = FInClick;
    FInClick = true;
    // Only ticking clears the partner; unticking a box leaves the pair unanswered. The frame as
    // sender fails the cast and goes straight to the rules.
    if (auto* box = dynamic_cast<ui::TCheckBox*>(Sender); box && box->Checked()) {
        const int tag = box->Tag();
        ui::TCheckBox* const yes[] = {chkSCYes, chkAOYes, chkIRYes, chkECYes, chkMSTYes, chkHNCYes, chkCVYes, chkSHDYes};
        ui::TCheckBox* const no[] = {chkSCNo, chkAONo, chkIRNo, chkECNo, chkMSTNo, chkHNCNo, chkCVNo, chkSHDNo};
        // Tag 3 (chkIRYes) clears no[2], which is chkIRNo; tag 13 (chkIRNo) clears yes[2], which
        // is chkIRYes.
        if (tag >= 1 && tag <= 8) no[tag - 1]->SetChecked(false);
        else if (tag >= 11 && tag <= 18) yes[tag - 11]->SetChecked(false);
        else if (tag == 19) chkCLNo->SetChecked(false);
        else if (tag == 20) chkCLYes->SetChecked(false);
    }
    // A service-connected Yes takes the four exposures out of play. Unticking it opens them again
    // as far as FSCCond allows, but the answers cleared here do not come back.
    if (chkSCYes->Checked()) {
        for (ui::TCheckBox* exposure : {chkAOYes, chkAONo, chkIRYes, chkIRNo, chkECYes, chkECNo, chkSHDYes, chkSHDNo}) {
            exposure->SetChecked(false);
            exposure->SetEnabled(false);
            exposure->Font()->SetStyle(exposure->Font()->Style() & ~static_cast<ui::TFontStyles>(ui::fsBold));
        }
    } else {
        SetCheckEnable(chkSCYes, chkSCNo, FSCCond.SCAllow);
        SetCheckEnable(chkAOYes, chkAONo, FSCCond.AOAllow);
        SetCheckEnable(chkIRYes, chkIRNo, FSCCond.IRAllow);
        SetCheckEnable(chkECYes, chkECNo, FSCCond.ECAllow);
        SetCheckEnable(chkSHDYes, chkSHDNo, FSCCond.SHDAllow);
    }
    // These pairs do not depend on the service-connected answer, so they follow FSCCond in both
    // cases.
    SetCheckEnable(chkMSTYes, chkMSTNo, FSCCond.MSTAllow);
    SetCheckEnable(chkHNCYes, chkHNCNo, FSCCond.HNCAllow);
    SetCheckEnable(chkCVYes, chkCVNo, FSCCond.CVAllow);
    if (IsVuvedevActive) SetCheckEnable(chkCLYes, chkCLNo, FSCCond.CLAllow);
    if (ScreenReaderActive()) HandleQZ508Caption();
    // Must come after the block above, which clears these boxes when service connected is Yes.
    // Ticking chkAOYes with service connected unanswered therefore ticks chkSCNo, and unticking
    // chkSCNo while chkAOYes stays ticked sets it again.
    if ((chkAOYes->Checked() || chkIRYes->Checked() || chkECYes->Checked() || chkSHDYes->Checked()) &&
        FSCCond.SCAllow) {
        chkSCYes->SetChecked(false);
        chkSCNo->SetChecked(true);
    }
    FInClick = wasInClick;
}

// Swaps each disabled, captioned box for a narrow bare box with a focusable label beside it, and
// swaps back once the box is enabled. A label is made the first time its box is found disabled,
// then only shown or hidden.
void TfraVisitRelated::HandleQZ508Caption() {
    // The count is read again on each turn, as the labels made below join the owner's components
    // during the walk.
    for (int i = 0; i < ComponentCount(); ++i) {
        auto* box = dynamic_cast<ui::TCheckBox*>(Components(i));
        if (!box) continue;
        tQZ508Captions* entry = nullptr;
        for (tQZ508Captions& known : FQZ508Captions)
            if (known.CheckBox == box) entry = &known;
        // The pointer leads into the vector and is used up before any push_back, which may move
        // the entries.
        if (entry) {
            if (box->Enabled()) {
                box->SetCaption(entry->OrigCaption);
                box->SetWidth(entry->OrigWidth);
            } else {
                box->SetCaption("");
                box->SetWidth(DisabledWidth);
            }
            entry->QZ508Label->SetVisible(!box->Enabled());
            continue;
        }
        if (box->Enabled() || rtl::Trim(box->Caption()).empty()) continue;
        tQZ508Captions added;
        added.CheckBox = box;
        // Caption and width must be saved before they are overwritten, or the box could not be
        // restored later.
        added.OrigCaption = box->Caption();
        added.OrigWidth = box->Width();
        box->SetWidth(DisabledWidth);
        box->SetCaption("");
        added.QZ508Label = rtl::Create<TQZ508StaticText>(box->Owner());
        added.QZ508Label->SetParent(box->Parent());
        added.QZ508Label->SetTop(box->Top());
        added.QZ508Label->SetLeft(box->Left() + 15);
        added.QZ508Label->SetTabStop(true);
        // Takes the box's place in the tab sequence, so the label is reached where the box would
        // have been.
        added.QZ508Label->SetTabOrder(box->TabOrder());
        // Trimming drops the padding in the pair table, so the label reads, for example, "Agent
        // Orange Exposure disabled".
        added.QZ508Label->SetCaption(rtl::Trim(added.OrigCaption) + " disabled");
        FQZ508Captions.push_back(added);
    }
}

}  // namespace zelt
