// The demographics beside the patient list.
#include "frame/fPtSelDemog.h"

#include <vector>

#include "accessibility/QZ508AccessibilityRouter.h"
#include "foundation/QBFn.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "session/rCore.h"
#include "session/uCore.h"

namespace zelt {

namespace {

// Lays out one patient's demographics as static texts on a panel, with the same facts as lines in
// a hidden memo. Each text carries a tag saying whether it is a fixed caption or a patient's
// value, and clearing works by that tag. ShowDemog fills both forms from one lookup, hides the
// place captions that have no value, and then has the values moved to fit the font. The last DFN
// shown is the state that decides whether a call does anything, so ClearIDInfo forgets it.
constexpr int CaptionTag = 1;
constexpr int ValueTag = 2;
constexpr int RowHeight = 17;
constexpr int ValueGap = 4;

// The form owns the text but the panel is its parent. Ownership by the form is what lets
// ClearIDInfo find it among Components.
ui::TStaticText* MakeText(TfrmPtSelDemog* Form, const char* Name, int Tag, int Left, int Top,
                      const char* Caption = "") {
    auto* text = rtl::Create<ui::TStaticText>(Form);
    text->SetName(Name);
    text->SetParent(Form->orapnlMain);
    text->SetBounds(Left, Top, 220, RowHeight);
    text->SetTag(Tag);
    text->SetCaption(Caption);
    return text;
}

}  // namespace

TfrmPtSelDemog::TfrmPtSelDemog(rtl::TComponent* AOwner) : TfrmBase508Form(AOwner) {
    SetName("frmPtSelDemog");
    SetBorderStyle(ui::bsNone);
    SetClientSize(320, 200);
    orapnlMain = rtl::Create<ui::TPanel>(this);
    orapnlMain->SetName("orapnlMain");
    orapnlMain->SetParent(this);
    orapnlMain->SetAlign(ui::alClient);
    orapnlMain->SetBevelOuter(ui::bvNone);
    orapnlMain->SetCaption("");
    // The left position of 70 given to paired values below is provisional; LayoutValues replaces
    // it once fonts and captions are known.
    lblPtName = MakeText(this, "lblPtName", ValueTag, 4, 4);
    lblPtName->Font()->SetStyle(ui::fsBold);
    lblSSN = MakeText(this, "lblSSN", CaptionTag, 4, 24, "SSN:");
    lblPtSSN = MakeText(this, "lblPtSSN", ValueTag, 70, 24);
    lblDOB = MakeText(this, "lblDOB", CaptionTag, 4, 42, "DOB:");
    lblPtDOB = MakeText(this, "lblPtDOB", ValueTag, 70, 42);
    lblPtSex = MakeText(this, "lblPtSex", ValueTag, 4, 60);
    lblPtVet = MakeText(this, "lblPtVet", ValueTag, 4, 78);
    lblPtSC = MakeText(this, "lblPtSC", ValueTag, 4, 96);
    lblLocation = MakeText(this, "lblLocation", CaptionTag, 4, 120, "Location:");
    lblPtLocation = MakeText(this, "lblPtLocation", ValueTag, 70, 120);
    lblRoomBed = MakeText(this, "lblRoomBed", CaptionTag, 4, 138, "Room-Bed:");
    lblPtRoomBed = MakeText(this, "lblPtRoomBed", ValueTag, 70, 138);
    lblCombatVet = MakeText(this, "lblCombatVet", ValueTag, 4, 160);
    Memo = rtl::Create<ui::TMemo>(this);
    Memo->SetName("Memo");
    Memo->SetParent(orapnlMain);
    Memo->SetAlign(ui::alClient);
    Memo->SetReadOnly(true);
    Memo->SetVisible(false);
    // Hooked only after all the texts exist, because LayoutValues reads every one of them.
    orapnlMain->OnResize = [this](rtl::TObject*) { LayoutValues(); };
    ClearIDInfo();
}

// Captions are hidden but keep their wording, which ShowDemog reuses for the memo; values keep
// their visibility but lose their text. Forgetting the DFN makes the next ShowDemog look the
// patient up again, even if it is the same one.
void TfrmPtSelDemog::ClearIDInfo() {
    FLastDFN.clear();
    for (int i = 0; i < ComponentCount(); ++i) {
        auto* text = dynamic_cast<ui::TStaticText*>(Components(i));
        // Components also holds the panel and the memo, which the cast filters out.
        if (!text) continue;
        if (text->Tag() == CaptionTag) text->SetVisible(false);
        if (text->Tag() == ValueTag) text->SetCaption("");
    }
    Memo->Lines()->Clear();
}

void TfrmPtSelDemog::ShowDemog(const std::string& DFN) {
    // After ClearIDInfo the last DFN is empty, so a call with an empty DFN also ends here and
    // leaves the display blank.
    if (DFN == FLastDFN) return;
    Memo->Lines()->Clear();
    FLastDFN = DFN;
    const TPtIDInfo info = GetPtIDInfo(DFN);
    rtl::TStrings* memo = Memo->Lines();
    memo->Add(info.Name);
    memo->Add(lblSSN->Caption() + " " + info.SSN + ".");
    memo->Add(lblDOB->Caption() + " " + info.DOB + ".");
    // Empty facts are skipped, otherwise the memo would get lines holding only a full stop.
    for (const std::string& fact : {info.Sex, info.Vet, info.SCSts})
        if (!fact.empty()) memo->Add(fact + ".");
    if (!info.Location.empty()) memo->Add(lblLocation->Caption() + " " + info.Location + ".");
    if (!info.RoomBed.empty()) memo->Add(lblRoomBed->Caption() + " " + info.RoomBed + ".");

    lblPtName->SetCaption(info.Name);
    lblPtSSN->SetCaption(info.SSN);
    lblPtDOB->SetCaption(info.DOB);
    lblPtSex->SetCaption(info.Sex);
    lblPtVet->SetCaption(info.Vet);
    lblPtSC->SetCaption(info.SCSts);
    lblPtLocation->SetCaption(info.Location);
    lblPtRoomBed->SetCaption(info.RoomBed);
    // All four captions may still be hidden from ClearIDInfo or from the previous patient, so they
    // are shown first and the two without a value hidden again.
    for (ui::TStaticText* caption : {lblSSN, lblDOB, lblLocation, lblRoomBed}) caption->SetVisible(true);
    if (info.Location.empty()) lblLocation->SetVisible(false);
    if (info.RoomBed.empty()) lblRoomBed->SetVisible(false);

    TCombatVet combat(DFN);
    if (combat.IsEligible()) {
        lblCombatVet->SetCaption("CV " + combat.ExpirationDate() + " " + combat.OIF_OEF());
        memo->Add(lblCombatVet->Caption());
    } else {
        // Clears the text left by a previous patient who was eligible.
        lblCombatVet->SetCaption("");
    }
    LayoutValues();
    // Comes last so that the memo already holds every line, the combat veteran one included, when
    // its text is spoken.
    if (ScreenReaderSystemActive()) {
        Memo->SetSelStart(0);
        GetScreenReader()->Speak("Selected Patient Demographics");
        GetScreenReader()->Speak(Memo->Text());
    }
}

void TfrmPtSelDemog::ToggleMemo() {
    // The memo fills the same panel as the texts, so it has to come to the front to cover them
    // when shown.
    Memo->SetVisible(!Memo->Visible());
    if (Memo->Visible()) Memo->BringToFront();
}

// Sets the left edge of the paired values at any font size, and the rows' tops only above size 10.
// With captions at 4 and text widths of 30 and 34, the right-hand positions are 38 and 42, and
// both values go to 42.
void TfrmPtSelDemog::LayoutValues() {
    // each value at least 4 pixels right of its caption, the pairs aligned with each other
    auto rightOf = [](ui::TStaticText* caption) {
        return caption->Left() + TextWidthByFont(caption->Font(), caption->Caption()) + ValueGap;
    };
    int idLeft = std::max(rightOf(lblSSN), rightOf(lblDOB));
    lblPtSSN->SetLeft(idLeft);
    lblPtDOB->SetLeft(idLeft);
    int placeLeft = std::max(rightOf(lblLocation), rightOf(lblRoomBed));
    lblPtLocation->SetLeft(placeLeft);
    lblPtRoomBed->SetLeft(placeLeft);
    if (Font()->Size() > 10) {
        // Rows are restacked from the name's top at a step of the text height less 2: with a
        // height of 20 and a top of 4, they land at 4, 22, 40 and so on. The values are not in
        // this list and take their caption's top afterwards.
        const int step = TextHeightByFont(Font(), "X") - 2;
        int top = lblPtName->Top();
        for (ui::TStaticText* row : {lblPtName, lblSSN, lblDOB, lblPtSex, lblPtVet, lblPtSC, lblLocation,
                                     lblRoomBed, lblCombatVet}) {
            row->SetTop(top);
            top += step;
        }
        lblPtSSN->SetTop(lblSSN->Top());
        lblPtDOB->SetTop(lblDOB->Top());
        lblPtLocation->SetTop(lblLocation->Top());
        lblPtRoomBed->SetTop(lblRoomBed->Top());
    }
}

}  // namespace zelt
