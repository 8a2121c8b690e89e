// The animation control: plays an animation compiled into the program under a resource name
// ("REMSEARCHAVI") in a control without a window of its own.
#pragma once

#include <memory>
#include <string>

#include "platform/ui/Controls.h"

namespace ui {

struct TAnimateData;

class TAnimate : public TGraphicControl {
public:
    explicit TAnimate(TComponent* AOwner);
    ~TAnimate() override;

    const std::string& ResName() const { return FResName; }
    // Raises rtl::Exception when the program holds no animation of that name.
    void SetResName(const std::string& Value);
    bool Active() const;
    // Plays from the first frame, or stops on the frame shown.
    void SetActive(bool Value);
    int FrameCount() const;
    // The frame shown, from 0.
    int CurrentFrame() const;

protected:
    void Paint() override;

private:
    std::unique_ptr<TAnimateData> FData;
    std::string FResName;
};

}  // namespace ui
