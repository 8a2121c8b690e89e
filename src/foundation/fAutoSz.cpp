#include "foundation/fAutoSz.h"

#include <algorithm>
#include <cmath>

#include "accessibility/QZ508AccessibilityRouter.h"
#include "platform/rtl/ScopeExit.h"

namespace zelt {

namespace {

// The nearest integer, halves to the even one.
int RoundHalfEven(long double x) {
    const long double floor = std::floor(x);
    const long double diff = x - floor;
    long double result = diff < 0.5L ? floor : diff > 0.5L ? floor + 1 : (std::fmod(floor, 2.0L) == 0 ? floor : floor + 1);
    return static_cast<int>(result);
}

bool SizesItself(const ui::TControl* Control) {
    return Control->AutoSize() &&
           (dynamic_cast<const ui::TCustomLabel*>(Control) || dynamic_cast<const ui::TCustomStaticText*>(Control));
}

struct TRegisterAutoSz {
    TRegisterAutoSz() { SpecifyFormIsNotADialog("TfrmAutoSz"); }
} RegisterAutoSz;

}  // namespace

TfrmAutoSz::TfrmAutoSz(rtl::TComponent* AOwner) : TfrmBase508Form(AOwner) {
    HorzScrollBar()->SetVisible(false);
    VertScrollBar()->SetVisible(false);
    OnResize = [this](rtl::TObject* Sender) { FormResize(Sender); };
    OnDestroy = [this](rtl::TObject* Sender) { FormDestroy(Sender); };
}

TfrmAutoSz::~TfrmAutoSz() {
    // a form freed without its destruction notice: the ratios go with it, not after it
    if (OnDestroy) OnDestroy = nullptr;
}

void TfrmAutoSz::Loaded() {
    TfrmBase508Form::Loaded();
    FSizes.clear();
    if (FAutoSizeDisabled) return;
    int w = ClientWidth(), h = ClientHeight();
    for (int i = 0; i < ComponentCount(); ++i) {
        if (auto* c = dynamic_cast<ui::TControl*>(Components(i))) {
            w = std::max(w, c->Left() + c->Width());
            h = std::max(h, c->Top() + c->Height());
        }
    }
    SetClientHeight(h);
    SetClientWidth(w);
    if (w == 0 || h == 0) return;  // nothing to take fractions of
    for (int i = 0; i < ComponentCount(); ++i) {
        if (auto* c = dynamic_cast<ui::TControl*>(Components(i))) {
            FSizes.push_back(std::make_unique<TSizeRatio>(
                c, static_cast<long double>(c->Left()) / w, static_cast<long double>(c->Top()) / h,
                static_cast<long double>(c->Width()) / w, static_cast<long double>(c->Height()) / h));
        }
    }
}

void TfrmAutoSz::FormResize(rtl::TObject* /*Sender*/) {
    if (FAutoSizeDisabled || FSizes.empty()) return;
    // A control re-placed here may resize the form again (a tab control fitting its tabs): that
    // resize is not begun inside this one, which re-places once more for the final size. A few
    // rounds at most, so that controls that keep resizing the form cannot hold it in a loop.
    if (FResizing) {
        FResizeAgain = true;
        return;
    }
    FResizing = true;
    rtl::TScopeExit done([this] { FResizing = false; });
    for (int round = 0; round < 4; ++round) {
        FResizeAgain = false;
        PlaceControls();
        if (!FResizeAgain) break;
    }
}

void TfrmAutoSz::PlaceControls() {
    // a hidden scroll bar's range is where the controls stood before, not an area to fill: with it
    // the controls would never shrink back
    const ui::TControlScrollBar* horz = HorzScrollBar();
    const ui::TControlScrollBar* vert = VertScrollBar();
    const long double w = horz->Visible() ? std::max(ClientWidth(), horz->Range()) : ClientWidth();
    const long double h = vert->Visible() ? std::max(ClientHeight(), vert->Range()) : ClientHeight();
    DisableAlign();
    rtl::TScopeExit restore([&] { EnableAlign(); });
    for (const auto& size : FSizes) {
        ui::TControl* c = size->FControl;
        const int left = RoundHalfEven(w * size->CLeft), top = RoundHalfEven(h * size->CTop);
        if (SizesItself(c))
            c->SetBounds(left, top, c->Width(), c->Height());
        else
            c->SetBounds(left, top, RoundHalfEven(w * size->CWidth), RoundHalfEven(h * size->CHeight));
    }
}

void TfrmAutoSz::FormDestroy(rtl::TObject* /*Sender*/) {
    FSizes.clear();
}

void TfrmAutoSz::Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) {
    TfrmBase508Form::Notification(AComponent, Operation);
    if (Operation != rtl::opRemove) return;
    // a control freed while the form lives has no place to be given any more
    FSizes.erase(std::remove_if(FSizes.begin(), FSizes.end(),
                                [&](const auto& s) { return s->FControl == AComponent; }),
                 FSizes.end());
}

}  // namespace zelt
