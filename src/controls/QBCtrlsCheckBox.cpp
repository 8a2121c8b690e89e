// The library's check box: groups, associates, the toggle order, its images, layout and sizing.
#include "controls/QBCtrlsCheckBox.h"

#include <algorithm>

#include "platform/rtl/SysUtils.h"

namespace zelt {

// --- custom image indexes ------------------------------------------------------------------------

TQBCBImageIndexes::TQBCBImageIndexes(rtl::TComponent* AOwner)
    : rtl::TComponent(AOwner), FImageChangeLink(std::make_unique<ui::TChangeLink>()) {
    // Fires when the contents of the attached list change, so the box is redrawn even though
    // neither the list pointer nor an index has changed.
    FImageChangeLink->OnChange = [this](rtl::TObject*) { RepaintOwner(); };
}

TQBCBImageIndexes::~TQBCBImageIndexes() {
    if (FImages) FImages->RemoveFreeNotification(this);
}

// The link is registered with one list at a time, so the old list is released before the pointer
// is overwritten. Null is accepted and sends the box back to its built-in pictures, which is why
// the repaint runs in that case too.
void TQBCBImageIndexes::SetImages(ui::TCustomImageList* Value) {
    if (Value == FImages) return;
    if (FImages) {
        FImages->UnRegisterChanges(FImageChangeLink.get());
        FImages->RemoveFreeNotification(this);
    }
    FImages = Value;
    if (FImages) {
        FImages->RegisterChanges(FImageChangeLink.get());
        FImages->FreeNotification(this);
    }
    RepaintOwner();
}

// The list is not owned and can be destroyed first. Clearing the pointer makes CustomImageIndex
// return -1, so the repaint falls back to a built-in picture.
void TQBCBImageIndexes::Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) {
    rtl::TComponent::Notification(AComponent, Operation);
    if (Operation == rtl::opRemove && AComponent == FImages) {
        FImages = nullptr;
        RepaintOwner();
    }
}

// Field is a reference to one of the six index members, which gives their setters one shared check
// for a change. No range is checked here; CustomImageIndex does that when the picture is chosen.
void TQBCBImageIndexes::SetIndex(int& Field, int Value) {
    if (Field == Value) return;
    Field = Value;
    RepaintOwner();
}

void TQBCBImageIndexes::RepaintOwner() {
    // An owner that is null or not a windowed control is skipped, as there is nothing to repaint.
    if (auto* owner = dynamic_cast<ui::TWinControl*>(Owner())) owner->Invalidate();
}

std::string TQBCBImageIndexes::IdxString() const {
    // This order is the text format and must match the order in SetIdxString. With only
    // checked-enabled at 3 and unchecked-disabled at 7 the result is "3,,,,,7".
    const int values[] = {FCheckedEnabledIndex,  FGrayedEnabledIndex,  FUncheckedEnabledIndex,
                          FCheckedDisabledIndex, FGrayedDisabledIndex, FUncheckedDisabledIndex};
    std::string result;
    for (int i = 0; i < 6; ++i) {
        if (i > 0) result += ',';
        if (values[i] != -1) result += std::to_string(values[i]);
    }
    return result == ",,,,," ? std::string() : result;
}

void TQBCBImageIndexes::SetIdxString(const std::string& Value) {
    int* fields[] = {&FCheckedEnabledIndex,  &FGrayedEnabledIndex,  &FUncheckedEnabledIndex,
                     &FCheckedDisabledIndex, &FGrayedDisabledIndex, &FUncheckedDisabledIndex};
    // Starting from -1 means that entries missing at the end are reset, not left as they were: "4,
    // x,2" gives 4, -1, 2, -1, -1, -1.
    int values[6] = {-1, -1, -1, -1, -1, -1};
    if (!Value.empty()) {
        size_t start = 0;
        // After a trailing comma start equals the size, which substr still accepts and returns as
        // an empty entry, so that entry becomes -1.
        for (int i = 0; i < 6 && start <= Value.size(); ++i) {
            size_t comma = Value.find(',', start);
            std::string entry =
                Value.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            values[i] = rtl::StrToIntDef(rtl::Trim(entry), -1);
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
    }
    // All six fields are stored before a single repaint, instead of one repaint for each index.
    bool changed = false;
    for (int i = 0; i < 6; ++i) {
        changed = changed || *fields[i] != values[i];
        *fields[i] = values[i];
    }
    if (changed) RepaintOwner();
}

// --- the check box -------------------------------------------------------------------------------

TQBCheckBox::TQBCheckBox(rtl::TComponent* AOwner)
    : ui::TCheckBox(AOwner), FCanvas(std::make_unique<ui::TCanvas>()) {
    FCustomImages = rtl::Create<TQBCBImageIndexes>(this);
    SetOwnerDraw(true);
}

// The associate is not owned and can outlive the box, so it must not keep a notification entry for
// a destroyed box.
TQBCheckBox::~TQBCheckBox() {
    if (FAssociate) FAssociate->RemoveFreeNotification(this);
}

// The caption feeds the layout, so the size is fitted before the repaint. The fit does nothing
// while FAutoSize is off.
void TQBCheckBox::SetCaption(const std::string& Value) {
    if (Value == Caption()) return;
    ui::TCheckBox::SetCaption(Value);
    AutoAdjustSize();
    Invalidate();
}

void TQBCheckBox::SetWordWrap(bool Value) {
    if (Value == FWordWrap) return;
    FWordWrap = Value;
    AutoAdjustSize();
    Invalidate();
}

void TQBCheckBox::SetAutoSize(bool Value) {
    if (Value == FAutoSize) return;
    FAutoSize = Value;
    AutoAdjustSize();
    Invalidate();
}

void TQBCheckBox::SetGrayedStyle(TGrayedStyle Value) {
    if (Value == FGrayedStyle) return;
    FGrayedStyle = Value;
    // The style only selects among the grayed pictures, so the other states look the same and need
    // no repaint.
    if (State() == ui::cbGrayed) Invalidate();
}

void TQBCheckBox::SetRadioStyle(bool Value) {
    FRadioStyle = Value;
    Invalidate();
}

void TQBCheckBox::SetFocusOnBox(bool Value) {
    FFocusOnBox = Value;
    Invalidate();
}

void TQBCheckBox::SetBlackColorMode(bool Value) {
    FBlackColorMode = Value;
    Invalidate();
}

void TQBCheckBox::SetGroupIndex(int Value) {
    FGroupIndex = Value;
    // Picking a group in the designer switches to the radio look. Loading is excluded so that a
    // stored RadioStyle is not overridden, and going back to 0 leaves the radio look on.
    if (Designing() && !IsLoading() && Value != 0) SetRadioStyle(true);
    ApplyGroupAllowAllUnchecked();
}

void TQBCheckBox::SetAllowAllUnchecked(bool Value) {
    FAllowAllUnchecked = Value;
    ApplyGroupAllowAllUnchecked();
}

// A new parent means new siblings, so this box's FAllowAllUnchecked is copied to the group it
// joins. The value of the box that joins last wins.
void TQBCheckBox::SetParent(ui::TWinControl* AParent) {
    ui::TCheckBox::SetParent(AParent);
    ApplyGroupAllowAllUnchecked();
}

// A group is the boxes with the same nonzero index directly on the same parent; 0 means no group.
// The siblings' field is written directly because SetAllowAllUnchecked would call back into this
// method from each sibling without end.
void TQBCheckBox::ApplyGroupAllowAllUnchecked() {
    if (!Parent() || FGroupIndex == 0) return;
    for (int i = 0; i < Parent()->ControlCount(); ++i) {
        auto* other = dynamic_cast<TQBCheckBox*>(Parent()->Controls(i));
        if (other && other != this && other->FGroupIndex == FGroupIndex)
            other->FAllowAllUnchecked = FAllowAllUnchecked;
    }
}

// The controls on the new associate take the current check state at once. Those on the previous
// associate keep whatever enabled state they had.
void TQBCheckBox::SetAssociate(ui::TControl* Value) {
    if (Value == FAssociate) return;
    if (FAssociate) FAssociate->RemoveFreeNotification(this);
    FAssociate = Value;
    if (FAssociate) FAssociate->FreeNotification(this);
    ApplyAssociate();
}

void TQBCheckBox::Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) {
    ui::TCheckBox::Notification(AComponent, Operation);
    if (Operation == rtl::opRemove && AComponent == FAssociate) FAssociate = nullptr;
}

namespace {

// Every control below Container, walking into children that hold controls.
void EnableControlsBelow(ui::TWinControl* Container, bool Value) {
    for (int i = 0; i < Container->ControlCount(); ++i) {
        ui::TControl* child = Container->Controls(i);
        // Unlike the first level in ApplyAssociate, this also covers children without a window,
        // such as labels.
        child->SetEnabled(Value);
        auto* win = dynamic_cast<ui::TWinControl*>(child);
        if (win && (win->ControlStyle() & ui::csAcceptsControls)) EnableControlsBelow(win, Value);
    }
}

}  // namespace

// Only an associate that accepts controls has an effect, and the associate itself is never enabled
// or disabled. Take an unchecked box whose panel holds a label, an edit and a group box: the label
// stays as it is, while the edit, the group box and everything directly in the group box are
// disabled.
void TQBCheckBox::ApplyAssociate() {
    auto* container = dynamic_cast<ui::TWinControl*>(FAssociate);
    if (!container || !(container->ControlStyle() & ui::csAcceptsControls)) return;
    const bool enable = Checked();
    for (int i = 0; i < container->ControlCount(); ++i) {
        auto* child = dynamic_cast<ui::TWinControl*>(container->Controls(i));
        if (!child) continue;  // only windowed children directly on the associate
        child->SetEnabled(enable);
        if (child->ControlStyle() & ui::csAcceptsControls) EnableControlsBelow(child, enable);
    }
}

// With AllowGrayed on, FGrayedToChecked gives unchecked, grayed, checked, unchecked; without it
// the order is unchecked, checked, grayed, unchecked. With AllowGrayed off both orders skip
// grayed, but a box already grayed can still leave that state.
void TQBCheckBox::Toggle() {
    using ui::cbChecked, ui::cbGrayed, ui::cbUnchecked;
    switch (State()) {
        case cbUnchecked:
            SetState(FGrayedToChecked && AllowGrayed() ? cbGrayed : cbChecked);
            break;
        case cbGrayed:
            SetState(FGrayedToChecked ? cbChecked : cbUnchecked);
            break;
        case cbChecked:
            SetState(!FGrayedToChecked && AllowGrayed() ? cbGrayed : cbUnchecked);
            break;
    }
}

void TQBCheckBox::StateSet() {
    // The siblings matter only when this box is now checked, or when it is not and the group must
    // keep one checked.
    if (Parent() && FGroupIndex != 0 && (Checked() || !FAllowAllUnchecked)) {
        std::vector<TQBCheckBox*> checkedOthers;
        for (int i = 0; i < Parent()->ControlCount(); ++i) {
            auto* other = dynamic_cast<TQBCheckBox*>(Parent()->Controls(i));
            if (other && other != this && other->FGroupIndex == FGroupIndex && other->Checked())
                checkedOthers.push_back(other);
        }
        if (Checked()) {
            // This box is already checked here. A cleared sibling that runs its own StateSet
            // therefore finds a checked box in the group and does not check itself again.
            for (TQBCheckBox* other : checkedOthers) other->SetChecked(false);
        } else if (checkedOthers.empty()) {
            SetChecked(true);  // a group that may not be empty keeps this one
        }
    }
    // Runs after the group rule, so the associate follows the state the box ends up with,
    // including a box that was just checked again.
    ApplyAssociate();
    Invalidate();
}

void TQBCheckBox::WndProc(ui::TMessage& Message) {
    switch (Message.Msg) {
        case ui::BM_GETCHECK:
            Message.Result = GetCheck();
            return;
        case ui::BM_GETSTATE:
            Message.Result = GetButtonState();
            return;
        case ui::BM_SETCHECK:
            // The message value is cast straight to the state enum, so anything above 2 is
            // ignored; the result is 0 either way.
            if (Message.WParam <= 2) SetState(static_cast<ui::TCheckBoxState>(Message.WParam));
            Message.Result = 0;
            return;
        default:
            ui::TCheckBox::WndProc(Message);
    }
}

// --- images --------------------------------------------------------------------------------------

int TQBCheckBox::CustomImageIndex() const {
    ui::TCustomImageList* images = FCustomImages->Images();
    if (!images) return -1;
    // In the designer a disabled box still shows its enabled picture. BuiltInImage and DrawItem
    // follow the same rule.
    const bool enabled = Enabled() || Designing();
    int index = -1;
    switch (State()) {
        case ui::cbUnchecked:
            index = enabled ? FCustomImages->UncheckedEnabledIndex()
                            : FCustomImages->UncheckedDisabledIndex();
            break;
        case ui::cbChecked:
            index = enabled ? FCustomImages->CheckedEnabledIndex()
                            : FCustomImages->CheckedDisabledIndex();
            break;
        case ui::cbGrayed:
            index = enabled ? FCustomImages->GrayedEnabledIndex()
                            : FCustomImages->GrayedDisabledIndex();
            break;
    }
    // The setters accept any number, so the range is checked here: index 5 with a list of 3 images
    // gives -1, and the built-in picture is drawn.
    return index >= 0 && index < images->Count() ? index : -1;
}

TQBCBImage TQBCheckBox::BuiltInImage() const {
    const bool enabled = Enabled() || Designing();
    if (FRadioStyle) {
        // The radio look has no grayed picture, so a grayed box appears as an unchecked radio
        // button.
        if (Checked()) return enabled ? iiRadioChecked : iiRadioDisChecked;
        return enabled ? iiRadioUnchecked : iiRadioDisUnchecked;
    }
    switch (State()) {
        case ui::cbUnchecked: return enabled ? iiUnchecked : iiDisUnchecked;
        case ui::cbChecked: return enabled ? iiChecked : iiDisChecked;
        case ui::cbGrayed: break;
    }
    switch (FGrayedStyle) {
        case gsNormal: return enabled ? iiGrayed : iiDisGrayed;
        case gsQuestionMark: return enabled ? iiQMark : iiDisQMark;
        // Both question mark styles share one disabled picture.
        case gsBlueQuestionMark: return enabled ? iiBlueQMark : iiDisQMark;
    }
    return iiGrayed;
}

// The result may point at Custom, so the caller must keep that bitmap alive for as long as it uses
// the pointer. If the list fails to supply the image, the built-in one is used. Callers also
// handle a null result.
const ui::TBitmap* TQBCheckBox::CurrentBitmap(ui::TBitmap& Custom) const {
    const int index = CustomImageIndex();
    if (index >= 0 && FCustomImages->Images()->GetBitmap(index, &Custom)) return &Custom;
    return QBCtrls::GetQBCBBitmap(BuiltInImage(), FBlackColorMode);
}

// --- layout, painting and sizing -----------------------------------------------------------------

namespace {

// Accelerator marks do not count; a doubled "&&" counts one.
int CaptionWidth(ui::TCanvas* Canvas, const std::string& Text) {
    int width = Canvas->TextWidth(Text);
    const int amp = Canvas->TextWidth("&");
    for (size_t i = 0; i < Text.size(); ++i) {
        if (Text[i] != '&') continue;
        width -= amp;
        // Skipping the second mark of a pair leaves its width in the total. "&Save && go" has
        // three marks, loses the width of two and keeps the one that is drawn.
        if (i + 1 < Text.size() && Text[i + 1] == '&') ++i;
    }
    return width;
}

}  // namespace

// Shared by painting and sizing so that both use the same geometry. Canvas must already have the
// box's font, since every measurement comes from it. Besides returning the rectangle it sets
// Format and updates FSingleLine.
ui::TRect TQBCheckBox::CaptionLayout(ui::TCanvas* Canvas, ui::UINT& Format) {
    ui::TBitmap custom;
    const ui::TBitmap* image = CurrentBitmap(custom);
    const int imageWidth = image ? image->Width() : QBCtrls::QBCB_IMAGE_SIZE;
    const int imageHeight = image ? image->Height() : QBCtrls::QBCB_IMAGE_SIZE;
    const bool captionRight = Alignment() == ui::taRightSide;
    FSingleLine = true;
    ui::TRect r;
    r.Left = captionRight ? imageWidth + 5 : 2;
    const int plainHeight = Canvas->TextHeight(Caption());
    if (FWordWrap) {
        // With Width 100 and a 16-pixel image, the caption ends at 99 when it stands right of the
        // image and at 80 when it stands left of it.
        r.Right = captionRight ? Width() : Width() - imageWidth - 3;
        r.Right -= 1;
        r.Top = 1;
        // DT_CALCRECT draws nothing and may change the rectangle it is given, so a copy is
        // measured and r keeps its full width.
        ui::TRect measure = r;
        measure.Bottom = r.Top + plainHeight;
        int height = Canvas->DrawText(Caption(), measure, ui::DT_CALCRECT | ui::DT_WORDBREAK);
        // A caption that measures as nothing, such as an empty one, still gets the height of one
        // line.
        if (height <= 1) height = plainHeight;
        FSingleLine = plainHeight == height;
        r.Bottom = r.Top + height + 1;
        Format = ui::DT_WORDBREAK;
    } else {
        r.Right = r.Left + CaptionWidth(Canvas, Caption());
        const int h = std::max(plainHeight, imageHeight);
        // Centers the taller of text and image: client height 24 and h 16 give (120 - 80 - 5) / 10
        // = 3 and a bottom of 20. If h exceeds the client height the top turns negative, and the
        // limits below pull the rectangle back into the client area.
        r.Top = (5 * ClientHeight() - 5 * h - 5) / 10;
        r.Bottom = r.Top + h + 1;
        r.Left = std::max(r.Left, 0);
        r.Top = std::max(r.Top, 0);
        r.Right = std::min(r.Right, ClientWidth());
        r.Bottom = std::min(r.Bottom, ClientHeight());
        Format = ui::DT_SINGLELINE | ui::DT_VCENTER;
    }
    return r;
}

void TQBCheckBox::DrawItem(ui::TCanvas* Canvas, bool Focused) {
    Canvas->Brush()->SetColor(Color());
    Canvas->FillRect(ClientRect());
    // The font must be set before CaptionLayout, which measures with this canvas.
    Canvas->Font()->Assign(Font());
    ui::UINT format = 0;
    ui::TRect r = CaptionLayout(Canvas, format);
    Canvas->Brush()->SetStyle(ui::bsClear);
    ui::TRect textRect = r;
    if (Enabled() || Designing()) {
        Canvas->DrawText(Caption(), textRect, format);
    } else {
        // A disabled caption is drawn twice for an etched look: first the highlight copy one pixel
        // right and down, then the gray text over it. The clear brush keeps the second pass from
        // painting over the first.
        ui::TRect shadow = r;
        shadow.Left += 1, shadow.Right += 1, shadow.Top += 1, shadow.Bottom += 1;
        Canvas->Font()->SetColor(ui::clBtnHighlight);
        Canvas->DrawText(Caption(), shadow, format);
        Canvas->Font()->SetColor(ui::clGrayText);
        Canvas->DrawText(Caption(), textRect, format);
    }
    Canvas->Brush()->SetStyle(ui::bsSolid);
    if (Focused) {
        ui::TRect focus = FFocusOnBox ? ui::Rect(0, 0, 17, 20) : r;
        focus.Left -= 1, focus.Top -= 1, focus.Right += 1, focus.Bottom += 1;
        Canvas->Pen()->SetColor(ui::clWindowFrame);
        Canvas->Brush()->SetColor(ui::clBtnFace);
        Canvas->DrawFocusRect(focus);
    }
    ui::TBitmap custom;
    const ui::TBitmap* image = CurrentBitmap(custom);
    if (!image) return;
    const int x = Alignment() == ui::taRightSide ? 0 : ClientWidth() - image->Width();
    // A wrapped caption keeps the image level with its first line. Otherwise the image is
    // centered: client height 24 and image height 16 give 9 / 2 - 1 = 3, the same top as a caption
    // of that height.
    const int y = FWordWrap ? r.Top : std::max(0, (ClientHeight() - image->Height() + 1) / 2 - 1);
    Canvas->Draw(x, y, image);
}

void TQBCheckBox::AutoAdjustSize() {
    // While loading, the properties that decide the size may not all be set yet, so no fitting is
    // done then.
    if (!FAutoSize || IsLoading() || InDestruction()) return;
    // From here on, Resize may start a fit in the designer.
    FSizable = true;
    // Fitting happens outside painting, so the box measures on a canvas of its own, which needs
    // the current font each time.
    FCanvas->Font()->Assign(Font());
    ui::UINT format = 0;
    const ui::TRect r = CaptionLayout(FCanvas.get(), format);
    if (r.Right == ClientWidth() && r.Bottom == ClientHeight()) return;
    ui::TBitmap custom;
    const ui::TBitmap* image = CurrentBitmap(custom);
    const int imageWidth = image ? image->Width() : QBCtrls::QBCB_IMAGE_SIZE;
    // Both alignments reserve the same room. For an unclipped 60-pixel caption and a 16-pixel
    // image, the right-side case has r from 21 to 81 and the other from 2 to 62, and each gives a
    // width of 82.
    const int width = Alignment() == ui::taRightSide
                          ? r.Right - (r.Left - imageWidth - 5) + 1
                          : (r.Right + imageWidth + 3) - (r.Left - 2) + 1;
    SetBounds(Left(), Top(), width, r.Bottom - r.Top + 2);
}

void TQBCheckBox::FontChanged() {
    ui::TCheckBox::FontChanged();
    AutoAdjustSize();
    Invalidate();
}

void TQBCheckBox::EnabledChanged() {
    ui::TCheckBox::EnabledChanged();
    // Enabled state changes the picture and the text colors, so a repaint is requested without a
    // new fit.
    Invalidate();
}

void TQBCheckBox::Resize() {
    ui::TCheckBox::Resize();
    // Outside the designer a resize does not start a fit, and in the designer only after
    // AutoAdjustSize has once got past its opening checks.
    if (Designing() && FSizable) AutoAdjustSize();
}

}  // namespace zelt
