/*
 * Runs modeless find and replace windows that collect the search text and options and pass each
 * request to the program through events. The dialog's fields hold the state and the window is only
 * a view of it: WriteWindow copies fields to controls, and ReadWindow copies them back just before
 * a request is reported. The first Execute builds the window, and later ones reuse it. The replace
 * dialog extends the same path through the virtual BuildWindow and the two Extra hooks.
 */
#include "platform/ui/FindDialogs.h"

#include <QWidget>

#include "platform/ui/Forms.h"
#include "platform/ui/QtBridge.h"
#include "platform/ui/StdCtrls.h"

namespace ui {

TFindDialog::TFindDialog(TComponent* AOwner) : TComponent(AOwner) {}

// FForm is cleared before the window goes, so Showing or CloseDialog called while it is being torn
// down finds no window.
TFindDialog::~TFindDialog() {
    FForm = nullptr;
    FWindow.reset();
}

void TFindDialog::SetFindText(const std::string& Value) {
    FFindText = Value;
    if (edtFind) edtFind->SetText(Value);
}

void TFindDialog::SetOptions(TFindOptions Value) {
    FOptions = Value;
    if (FForm) WriteWindow();
}

// While the window is visible its live place counts, since the user may have dragged it; otherwise
// the place last given to SetPosition or noted by CloseDialog.
TPoint TFindDialog::Position() const {
    if (FForm && FForm->Visible()) return TPoint{FForm->Left(), FForm->Top()};
    return FPosition;
}

void TFindDialog::SetPosition(const TPoint& Value) {
    FPosition = Value;
    if (FForm) FForm->SetBounds(Value.X, Value.Y, FForm->Width(), FForm->Height());
}

bool TFindDialog::Showing() const { return FForm && FForm->Visible(); }

void TFindDialog::BuildWindow() {
    // The form has no owner, so FWindow alone frees it; the controls are owned by the form and go
    // with it.
    FWindow = rtl::CreateUnique<TForm>(nullptr);
    FForm = FWindow.get();
    // Virtual, so the replace window gets its own caption from this shared code.
    FForm->SetCaption(WindowCaption());
    FForm->SetBorderStyle(bsDialog);
    FForm->SetClientSize(360, 100);
    auto* label = rtl::Create<TLabel>(FForm);
    label->SetParent(FForm);
    label->SetCaption("Fi&nd what:");
    label->SetBounds(8, 12, 70, 16);
    edtFind = rtl::Create<TEdit>(FForm);
    edtFind->SetParent(FForm);
    edtFind->SetBounds(80, 8, 180, 22);
    label->SetFocusControl(edtFind);
    cbWholeWord = rtl::Create<TCheckBox>(FForm);
    cbWholeWord->SetParent(FForm);
    cbWholeWord->SetCaption("Match &whole word only");
    cbWholeWord->SetBounds(8, 44, 170, 20);
    cbMatchCase = rtl::Create<TCheckBox>(FForm);
    cbMatchCase->SetParent(FForm);
    cbMatchCase->SetCaption("Match &case");
    cbMatchCase->SetBounds(8, 68, 170, 20);
    rbUp = rtl::Create<TRadioButton>(FForm);
    rbUp->SetParent(FForm);
    rbUp->SetCaption("&Up");
    rbUp->SetBounds(190, 44, 50, 20);
    rbDown = rtl::Create<TRadioButton>(FForm);
    rbDown->SetParent(FForm);
    rbDown->SetCaption("&Down");
    rbDown->SetBounds(190, 68, 60, 20);
    btnFindNext = rtl::Create<TButton>(FForm);
    btnFindNext->SetParent(FForm);
    btnFindNext->SetCaption("&Find Next");
    btnFindNext->SetDefault(true);
    btnFindNext->SetBounds(272, 8, 80, 24);
    btnFindNext->OnClick = [this](TObject*) { FindNext(); };
    btnCancel = rtl::Create<TButton>(FForm);
    btnCancel->SetParent(FForm);
    btnCancel->SetCaption("Cancel");
    btnCancel->SetCancel(true);
    btnCancel->SetBounds(272, 68, 80, 24);
    btnCancel->OnClick = [this](TObject*) { CloseDialog(); };
}

// Hide, disable and checked bits are independent: frMatchCase with frDisableMatchCase shows a
// ticked box that the user can't change.
void TFindDialog::WriteWindow() {
    edtFind->SetText(FFindText);
    cbWholeWord->SetChecked((FOptions & frWholeWord) != 0);
    cbWholeWord->SetVisible((FOptions & frHideWholeWord) == 0);
    cbWholeWord->SetEnabled((FOptions & frDisableWholeWord) == 0);
    cbMatchCase->SetChecked((FOptions & frMatchCase) != 0);
    cbMatchCase->SetVisible((FOptions & frHideMatchCase) == 0);
    cbMatchCase->SetEnabled((FOptions & frDisableMatchCase) == 0);
    const bool down = (FOptions & frDown) != 0;
    rbDown->SetChecked(down);
    rbUp->SetChecked(!down);
    const bool upDown = (FOptions & frHideUpDown) == 0;
    rbUp->SetVisible(upDown);
    rbDown->SetVisible(upDown);
    rbUp->SetEnabled((FOptions & frDisableUpDown) == 0);
    rbDown->SetEnabled((FOptions & frDisableUpDown) == 0);
    WriteWindowExtra();
}

// Only these three bits follow the controls; the hide, disable and request bits stay. With 0x21
// (frDown, frMatchCase), ticking whole word and clearing match case gives 0x801.
void TFindDialog::ReadWindow() {
    FFindText = edtFind->Text();
    auto set = [this](TFindOptions Option, bool On) { FOptions = On ? FOptions | Option : FOptions & ~Option; };
    set(frWholeWord, cbWholeWord->Checked());
    set(frMatchCase, cbMatchCase->Checked());
    set(frDown, rbDown->Checked());
    ReadWindowExtra();
}

bool TFindDialog::Execute() {
    // Building comes before WriteWindow, which uses the controls without checking them and needs
    // the option bits BuildWindow may add.
    if (!FForm) BuildWindow();
    WriteWindow();
    // The initial {-1, -1} fails this test and asks for the screen centre; {0, 0} passes as a real
    // place.
    if (FPosition.X >= 0 && FPosition.Y >= 0)
        FForm->SetBounds(FPosition.X, FPosition.Y, FForm->Width(), FForm->Height());
    else
        FForm->SetPosition(poScreenCenter);
    FForm->Show();
    if (OnShow) OnShow(this);
    return true;
}

void TFindDialog::CloseDialog() {
    if (!FForm || !FForm->Visible()) return;
    // Noted before hiding, because Position falls back on this field once the window is hidden.
    FPosition = TPoint{FForm->Left(), FForm->Top()};
    FForm->Hide();
    // The window it was opened for has the keyboard again, as on the platform, where the dialog
    // is that window's own. A click on Cancel gives the dialog the window system's focus before
    // the layer hears of it; hidden, it left the focus nowhere where no window manager passes it on.
    if (auto* owner = dynamic_cast<TControl*>(Owner()))
        if (TCustomForm* form = GetParentForm(owner); form && form != FForm && form->Visible() && form->Enabled()) {
            // Hiding the dialog may already have made this form the active one; SetFocus would
            // then do nothing, so its window is activated directly.
            if (Screen && Screen->ActiveForm() != form) form->SetFocus();
            else if (QWidget* view = WidgetOf(form)) view->window()->activateWindow();
        }
    if (OnClose) OnClose(this);
}

void TFindDialog::FindNext() {
    if (FForm) ReadWindow();
    // Leaves one request bit set: 0x201 (frDown, frReplace) becomes 0x3 (frDown, frFindNext).
    FOptions = (FOptions | frFindNext) & ~(frReplace | frReplaceAll);
    if (OnFind) OnFind(this);
}

TReplaceDialog::TReplaceDialog(TComponent* AOwner) : TFindDialog(AOwner) {}

void TReplaceDialog::SetReplaceText(const std::string& Value) {
    FReplaceText = Value;
    if (edtReplace) edtReplace->SetText(Value);
}

void TReplaceDialog::BuildWindow() {
    // The base part runs first: it makes the form and the controls that are moved below.
    TFindDialog::BuildWindow();
    FForm->SetClientSize(360, 130);
    auto* label = rtl::Create<TLabel>(FForm);
    label->SetParent(FForm);
    label->SetCaption("Re&place with:");
    label->SetBounds(8, 40, 70, 16);
    edtReplace = rtl::Create<TEdit>(FForm);
    edtReplace->SetParent(FForm);
    edtReplace->SetBounds(80, 36, 180, 22);
    label->SetFocusControl(edtReplace);
    // The second edit reaches down to 58, so the rows at 44 and 68 move to 74 and 98, matching the
    // 30 added to the height.
    for (TControl* c : {static_cast<TControl*>(cbWholeWord), static_cast<TControl*>(cbMatchCase),
                        static_cast<TControl*>(rbUp), static_cast<TControl*>(rbDown)})
        c->SetTop(c->Top() + 30);
    btnReplace = rtl::Create<TButton>(FForm);
    btnReplace->SetParent(FForm);
    btnReplace->SetCaption("&Replace");
    btnReplace->SetBounds(272, 36, 80, 24);
    btnReplace->OnClick = [this](TObject*) { Replace(); };
    btnReplaceAll = rtl::Create<TButton>(FForm);
    btnReplaceAll->SetParent(FForm);
    btnReplaceAll->SetCaption("Replace &All");
    btnReplaceAll->SetBounds(272, 64, 80, 24);
    btnReplaceAll->OnClick = [this](TObject*) { ReplaceAll(); };
    // Replace All covers 64 to 88, where Cancel stood.
    btnCancel->SetTop(98);
    // the replace window searches downwards only
    FOptions |= frHideUpDown;
}

// Reached through WriteWindow, after the whole window is built, so edtReplace exists.
void TReplaceDialog::WriteWindowExtra() { edtReplace->SetText(FReplaceText); }

void TReplaceDialog::ReadWindowExtra() { FReplaceText = edtReplace->Text(); }

void TReplaceDialog::Replace() {
    if (FForm) ReadWindow();
    FOptions = (FOptions | frReplace) & ~(frFindNext | frReplaceAll);
    if (OnReplace) OnReplace(this);
}

// Shares OnReplace with Replace; the handler tells them apart by the bit, here 0x3 becoming 0x401
// (frDown, frReplaceAll).
void TReplaceDialog::ReplaceAll() {
    if (FForm) ReadWindow();
    FOptions = (FOptions | frReplaceAll) & ~(frFindNext | frReplace);
    if (OnReplace) OnReplace(this);
}

}  // namespace ui
