// The base of dialogs that keep their controls in proportion: each control's place is taken as
// fractions of the client area once the form has loaded, and re-applied whenever it is resized.
#pragma once

#include <memory>
#include <vector>

#include "foundation/fBase508Form.h"

namespace zelt {

// A control's place as fractions of the form's client area.
class TSizeRatio : public rtl::TObject {
public:
    TSizeRatio(ui::TControl* AControl, long double ALeft, long double ATop, long double AWidth,
               long double AHeight)
        : FControl(AControl), CLeft(ALeft), CTop(ATop), CWidth(AWidth), CHeight(AHeight) {}
    ui::TControl* FControl;
    long double CLeft, CTop, CWidth, CHeight;
};

class TfrmAutoSz : public TfrmBase508Form {
public:
    explicit TfrmAutoSz(rtl::TComponent* AOwner);
    ~TfrmAutoSz() override;

    // Re-places every recorded control by its fractions of the current client area (or of the
    // scrolled area when that is larger and its scroll bar is shown).
    void FormResize(rtl::TObject* Sender);
    void FormDestroy(rtl::TObject* Sender);
    const std::vector<std::unique_ptr<TSizeRatio>>& Sizes() const { return FSizes; }

protected:
    void Loaded() override;
    void Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) override;
    // Set by a descendant before loading: the form neither grows nor re-places its controls.
    bool FAutoSizeDisabled = false;

private:
    void PlaceControls();

    std::vector<std::unique_ptr<TSizeRatio>> FSizes;
    bool FResizing = false;
    bool FResizeAgain = false;
};

}  // namespace zelt
