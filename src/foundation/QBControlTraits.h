// What the forms' font and colour walks ask of a control, which the control library's controls
// answer: the black high-contrast look, and a panel that places its own children.
#pragma once

namespace zelt {

// A control that switches itself, and the images it draws, to a black high-contrast look; the
// colour walk of the forms asks every control for it.
class IQBBlackColorModeCompatible {
public:
    virtual void SetBlackColorMode(bool Value) = 0;

protected:
    ~IQBBlackColorModeCompatible() = default;
};

// A panel that keeps its children's places itself: the font walk resizes the panel and leaves
// its children to it.
class IQBPlacesOwnChildren {
public:
    virtual ~IQBPlacesOwnChildren() = default;
};

}  // namespace zelt
