// The dialog controls, the item panel and the screen-reader grouping of generated dialogs.
#include "templates/fields/uDlgComponents.h"

#include <climits>

#include "foundation/QBFn.h"
#include "session/uCore.h"

namespace zelt {

IZELTDialogComponent* DialogComponentOf(rtl::TObject* Control) {
    // The cast goes sideways from the control to the holder interface, which works because the
    // described controls inherit both. A null Control yields null.
    auto* holder = dynamic_cast<IZELTDialogComponentHolder*>(Control);
    return holder ? holder->DialogComponent() : nullptr;
}

TZELTDialogComponent::TZELTDialogComponent(ui::TControl* AComponent, const std::string& AComponentName,
                                           const std::string& FollowOnCaption)
    : FComponent(AComponent), FComponentName(AComponentName), FFollowOnCaption(FollowOnCaption) {}

// Joins the parts around the component name, which is read only when there is after text. Before
// "Weight", name "Edit" and after "kg" give "Weight, Edit, kg,"; without the after text the result
// is just "Weight". A follow-on caption is added last, so a date combo with before text "Onset"
// reads "Onset Year".
std::string TZELTDialogComponent::AccessText() {
    std::string result;
    if (FAfterText.empty())
        result = FBeforeText;
    else if (!FBeforeText.empty())
        result = FBeforeText + ", " + FComponentName + ", " + FAfterText + ",";
    else
        result = FComponentName + ", " + FAfterText + ",";
    if (!FFollowOnCaption.empty()) result = result.empty() ? FFollowOnCaption : result + " " + FFollowOnCaption;
    return result;
}

TZELTDialogDateCombo::TZELTDialogDateCombo(rtl::TComponent* AOwner)
    : TQBDateCombo(AOwner), TZELTDialogData(this, "Date Fields", "Year") {
    SetYearEditClass([](TQBDateCombo* Owner) { return rtl::Create<TZELTDialogYearEdit>(Owner); });
}

TZELTDialogNumber::TZELTDialogNumber(rtl::TComponent* AOwner)
    : ui::TPanel(AOwner), TZELTDialogData(this, "Numeric Edit", "Numeric") {
    FEdit = rtl::Create<TZELTNumberField>(this);
    FEdit->SetParent(this);
    FEdit->SetBorderStyle(ui::bsNone);
    FEdit->SetBounds(0, 0, FEdit->Width(), FEdit->Height());
    FEdit->SetAutoSelect(true);
    FUpDown = rtl::Create<ui::TUpDown>(this);
    FUpDown->SetParent(this);
    FUpDown->SetThousands(false);
    FUpDown->SetAssociate(FEdit);
    // the edit's change handler finds its up-down here
    FEdit->SetTag(reinterpret_cast<long long>(FUpDown));
}

TZELTDialogHyperlinkLabel::TZELTDialogHyperlinkLabel(rtl::TComponent* AOwner)
    : TZELTTemplateFieldLabel(AOwner), TZELTDialogData(this, "Hyper Link", "Hyper Link") {
    OnKeyPress = [this](rtl::TObject* Sender, char32_t& Key) { KeyPressed(Sender, Key); };
}

void TZELTDialogHyperlinkLabel::Init(const std::string& Addr) {
    FURL = Addr;
    OnClick = [this](rtl::TObject* Sender) { Clicked(Sender); };
    // The inner label gets the same handler, so a click on the words opens the address too.
    InnerLabel()->OnClick = OnClick;
    // The parent's font is copied first, since the copy would overwrite the colour and underline
    // set below. Init therefore needs the parent set beforehand to pick up its font.
    if (Parent()) Font()->Assign(Parent()->Font());
    Font()->SetColor(Get508CompliantColor(ui::clBlue));
    Font()->SetStyle(Font()->Style() | ui::fsUnderline);
    SetAutoSize(false);
    SetHeight(Height() + 1);
    SetCursor(ui::crHandPoint);
    InnerLabel()->SetCursor(ui::crHandPoint);
}

void TZELTDialogHyperlinkLabel::Clicked(rtl::TObject*) { GotoWebPage(FURL); }

void TZELTDialogHyperlinkLabel::KeyPressed(rtl::TObject* Sender, char32_t& Key) {
    if (Key == U' ') Clicked(Sender);
}

void TVitalComboBox::SelectByID(const std::string& Value) {
    for (int i = 0; i < Items()->Count(); ++i)
        if ((*Items())[i] == Value) {
            SetItemIndex(i);
            return;
        }
}

// ---- The item panel

TDlgFieldPanel::TDlgFieldPanel(rtl::TComponent* AOwner) : ui::TPanel(AOwner) {}

void TDlgFieldPanel::BeforeDestruction() {
    // the holder hears of it while the panel and its controls are whole
    if (!FDestroyFired) {
        // The flag is set before the call, so the notification cannot fire a second time from the
        // destructor or from within the handler.
        FDestroyFired = true;
        if (OnDestroy) OnDestroy(this);
    }
    ui::TPanel::BeforeDestruction();
}

TDlgFieldPanel::~TDlgFieldPanel() {
    // Covers a panel destroyed without BeforeDestruction having run.
    if (!FDestroyFired) {
        FDestroyFired = true;
        if (OnDestroy) OnDestroy(this);
    }
    FChildren.clear();
    // The components this panel owns still exist here, so the grouping can drop its pointers to
    // them before the base class frees them.
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* control = dynamic_cast<ui::TControl*>(Components(i))) ScreenReaderSystem_Forget(control);
    ScreenReaderSystem_Forget(this);
}

void TDlgFieldPanel::SetTheFocus(bool Value) {
    if (Value && CanFocus()) SetFocus();
}

IZELTDialogComponent* TDlgFieldPanel::GetFirstComponent() {
    // Starting at -1 lets a control at left 0, top 0 count as lying after the current position.
    FCurrentPos = {-1, -1};
    return GetNextComponent();
}

// Picks the nearest control after the current position, by top and then by left. With controls at
// left 0 and 80 on top 0 and one at left 0 on top 20, the walk visits them in that order. Tops are
// compared exactly, so a control one pixel lower belongs to a later row. Past the last control it
// returns null and keeps the position.
IZELTDialogComponent* TDlgFieldPanel::GetNextComponent() {
    IZELTDialogComponent* best = nullptr;
    int bestDistance = INT_MAX, bestLeft = INT_MAX;
    for (IZELTDialogComponent* child : FChildren) {
        ui::TControl* control = child ? child->Component() : nullptr;
        if (!control) continue;
        const int top = control->Top(), left = control->Left();
        const bool after = top > FCurrentPos.Y || (top == FCurrentPos.Y && left > FCurrentPos.X);
        if (!after) continue;
        const int distance = top - FCurrentPos.Y;
        if (distance < bestDistance || (distance == bestDistance && left < bestLeft)) {
            best = child;
            bestDistance = distance;
            bestLeft = left;
        }
    }
    if (best) FCurrentPos = {best->Component()->Left(), best->Component()->Top()};
    return best;
}

void TDlgFieldPanel::Paint() {
    ui::TPanel::Paint();
    if (Focused()) {
        ui::TRect r = ClientRect();
        r.Left += 1;
        r.Top += 1;
        r.Right -= 1;
        r.Bottom -= 1;
        Canvas()->DrawFocusRect(r);
    }
}

// ---- Grouping

namespace {

// These pointers are borrowed, not owned. SRText gathers prose until a check box or a component
// takes it, or until it is cleared.
TZELTDialogParentCheckBox* SRCheckBox = nullptr;
TZELTDialogStaticLabel* SRLabel = nullptr;
IZELTDialogComponent* SRComp = nullptr;
std::string SRText;
bool SRContinuePending = false;

// The label's words are now read with a control: it needs no stop of its own.
void DropLabelFromTabOrder() {
    if (SRLabel) SRLabel->SetTabStop(false);
    SRLabel = nullptr;
}

void CompleteCheckBox() {
    if (!SRCheckBox) return;
    // The prose gathered since the check box became current turns into its access text, and the
    // label that showed it leaves the tab order.
    SRCheckBox->SetAccessText(SRText);
    SRText.clear();
    DropLabelFromTabOrder();
    SRCheckBox = nullptr;
}

// Acts only after ScreenReaderSystem_Continue: the prose gathered since then becomes the
// component's after text instead of leading into the next control.
void CompleteContinue() {
    if (!SRContinuePending) return;
    if (SRComp) {
        SRComp->SetAfterText(SRText);
        SRText.clear();
        DropLabelFromTabOrder();
    }
    SRComp = nullptr;
    SRContinuePending = false;
}

}  // namespace

void ScreenReaderSystem_CurrentCheckBox(TZELTDialogParentCheckBox* CheckBox) {
    // Finishes the previous item first, so its remaining prose cannot end up on the new check box.
    ScreenReaderSystem_Stop();
    SRCheckBox = CheckBox;
}

void ScreenReaderSystem_CurrentLabel(TZELTDialogStaticLabel* lbl) {
    // A label still waiting here was not taken by a control. Stopping gives its prose to a pending
    // check box or component; otherwise the prose is dropped and a label with words keeps its own
    // tab stop.
    if (SRLabel) ScreenReaderSystem_Stop();
    SRLabel = lbl;
}

void ScreenReaderSystem_AddText(const std::string& Text) {
    std::string text = Text;
    // Drops one trailing asterisk before trimming, so "Name *" is gathered as "Name".
    if (!text.empty() && text.back() == '*') text.pop_back();
    // the blanks at a piece's ends are the layout's, not words to read
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return;
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);
    SRText = SRText.empty() ? text : SRText + " " + text;
}

void ScreenReaderSystem_CurrentComponent(IZELTDialogComponent* Component) {
    // Earlier prose is handed to the waiting check box or continued component first, so what
    // remains in SRText belongs to the new component. A null Component ends after this hand-over.
    CompleteCheckBox();
    CompleteContinue();
    if (!Component) return;
    if (Component->GetRequiredField()) SRText = SRText.empty() ? "required field" : SRText + " required field";
    // a check box reads its own caption; the prose before it stays a label of its own
    if (!SRText.empty() && dynamic_cast<TZELTDialogCheckBox*>(Component->Component())) ScreenReaderSystem_Stop();
    SRComp = Component;
    // With no prose the before text is a single blank, which AccessText counts as present. For a
    // required field with the prose "Weight" it is "Weight required field".
    Component->SetBeforeText(SRText.empty() ? " " : SRText);
    SRText.clear();
    DropLabelFromTabOrder();
}

void ScreenReaderSystem_Continue() {
    // For "Weight", an edit, then "kg", calling this after the edit makes "kg" its after text.
    // Without the call, "kg" would stay in SRText and lead into the next control.
    if (SRComp) SRContinuePending = true;
}

void ScreenReaderSystem_Stop() {
    // The hand-overs must come before the clear, which discards any prose still gathered.
    CompleteCheckBox();
    CompleteContinue();
    ScreenReaderSystem_Clear();
}

void ScreenReaderSystem_Clear() {
    // A label of blanks has nothing to read, so it gets no tab stop. This has to run before
    // SRLabel is reset.
    if (SRLabel && SRLabel->Caption().find_first_not_of(' ') == std::string::npos) SRLabel->SetTabStop(false);
    SRCheckBox = nullptr;
    SRLabel = nullptr;
    SRComp = nullptr;
    SRText.clear();
    SRContinuePending = false;
}

void ScreenReaderSystem_Forget(ui::TControl* Control) {
    if (!Control) return;
    if (SRCheckBox == Control) SRCheckBox = nullptr;
    if (SRLabel == Control) SRLabel = nullptr;
    // Asks the description for its control, so this must be called while that description still
    // exists. The pending continue goes with the component it referred to.
    if (SRComp && SRComp->Component() == Control) {
        SRComp = nullptr;
        SRContinuePending = false;
    }
}

}  // namespace zelt
