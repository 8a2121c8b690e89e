// The encounter pages' base form.
#include "encounter/fVOKBase.h"

#include "controls/QBCtrls.h"
#include "encounter/fEncounterFrame.h"

namespace zelt {

// Gives each encounter page its shared frame: the OK and Cancel buttons, their placement, and the
// steps that place the page in its parent and show it. Both buttons finish through the global
// frmEncounterFrame, setting its flags and then closing it, and do nothing while that pointer is
// null. Entering a page reports FTabName to the same frame so that the matching tab is selected.
// FClosing goes up when the page closes, and derived pages test it before reacting to their lists.
TfrmVOKBase::TfrmVOKBase(rtl::TComponent* AOwner) : TfrmAutoSz(AOwner) {
    // the pages lay themselves out by alignment; the proportional rescale would fight it
    FAutoSizeDisabled = true;
    SetClientSize(600, 465);
    btnOK = ui::Place<ui::TButton>(this, this, "btnOK", 0, 0, 75, 25);
    btnOK->SetCaption("&OK");
    btnCancel = ui::Place<ui::TButton>(this, this, "btnCancel", 0, 0, 75, 25);
    btnCancel->SetCaption("&Cancel");
    btnOK->OnClick = [this](rtl::TObject* Sender) { btnOKClick(Sender); };
    btnCancel->OnClick = [this](rtl::TObject* Sender) { btnCancelClick(Sender); };
    // A derived page that assigns its own OnResize replaces this handler and must call
    // PlaceButtons itself.
    OnResize = [this](rtl::TObject*) { PlaceButtons(); };
    OnClose = [this](rtl::TObject*, ui::TCloseAction&) { FormClose(); };
    PlaceButtons();
}

TfrmVOKBase::~TfrmVOKBase() = default;

void TfrmVOKBase::Link(ui::TWinControl* AParent) {
    SetParent(AParent);
    SetAlign(ui::alClient);
    Show();
}

void TfrmVOKBase::Loaded() {
    TfrmAutoSz::Loaded();
    SetVisible(false);
    SetBorderStyle(ui::bsNone);
    SetBorderIcons(0);
    SetPosition(ui::poDefault);
    SetBounds(0, 0, Width(), Height());
}

void TfrmVOKBase::DoEnter() {
    TfrmAutoSz::DoEnter();
    if (frmEncounterFrame) frmEncounterFrame->SelectTab(FTabName);
}

void TfrmVOKBase::PlaceButtons() {
    // Cancel is placed first because OK is measured from it: in a 600 by 465 client area Cancel
    // lands at 521, 436 and OK at 442, 436.
    btnCancel->SetBounds(ClientWidth() - btnCancel->Width() - 4, ClientHeight() - btnCancel->Height() - 4,
                         btnCancel->Width(), btnCancel->Height());
    btnOK->SetBounds(btnCancel->Left() - btnOK->Width() - 4, btnCancel->Top(), btnOK->Width(), btnOK->Height());
}

void TfrmVOKBase::btnOKClick(rtl::TObject*) {
    if (!frmEncounterFrame) return;
    frmEncounterFrame->SetAbort(false);
    frmEncounterFrame->Close();
}

void TfrmVOKBase::btnCancelClick(rtl::TObject*) {
    if (!frmEncounterFrame) return;
    frmEncounterFrame->SetAbort(false);
    // The cancel flag is the only difference from OK; it is set before Close so that it is in
    // place when the frame closes.
    frmEncounterFrame->SetCancel(true);
    frmEncounterFrame->Close();
}

void TfrmVOKBase::DisplayPage() {
    SetVisible(true);
    BringToFront();
}

void TfrmVOKBase::SetFontSize(int NewFontSize) { Font()->SetSize(NewFontSize); }

void TfrmVOKBase::AllowTabChange(bool&) {}

ui::TWinControl* TfrmVOKBase::ActiveCtrl() const {
    ui::TWinControl* active = frmEncounterFrame ? frmEncounterFrame->ActiveControl() : nullptr;
    // The focus may sit in a combo box's inner edit, which would never compare equal to the page's
    // combo pointer, so the combo is returned instead.
    if (auto* edit = dynamic_cast<TQBComboEdit*>(active))
        if (auto* combo = dynamic_cast<TQBComboBox*>(edit->Parent())) return combo;
    return active;
}

std::string TfrmVOKBase::SectionString() const {
    std::string text;
    int last = 0;
    for (int i = 0; i < FSectionTabCount; ++i) {
        if (!text.empty()) text += ',';
        text += std::to_string(FSectionTabs[static_cast<size_t>(i)]);
        last = FSectionTabs[static_cast<size_t>(i)];
    }
    for (int i = 0; i < 20; ++i) {
        // Steps away from zero in the sign of the last stop: a single stop of 100 continues 132,
        // 164 up to 740, and -100 continues down to -740. With no stops of its own the page gets
        // 32 to 640.
        last = last < 0 ? last - 32 : last + 32;
        if (!text.empty()) text += ',';
        text += std::to_string(last);
    }
    return text;
}

void TfrmVOKBase::FormClose() { FClosing = true; }

}  // namespace zelt
