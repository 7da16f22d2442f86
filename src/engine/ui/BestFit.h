#pragma once
// Text that fits its box: a label with a BestFit keeps the font size it was authored with as
// long as its text fits its rectangle, and takes the largest smaller size (down to a floor)
// at which it does when it does not: a longer translation, a narrower window. It looks again
// whenever the text, the rectangle or the way labels are measured changes, before the frame is
// drawn.
//
// A text fits its box when it needs no more width than the rectangle has (its one line, or
// with wrapping its longest line or word) and no more height than the rectangle plus a quarter
// of the font size (the room a line box keeps below the letters).
#include <functional>
#include <string>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/scene/Component.h"
#include "engine/ui/Text.h"

namespace Engine::UI {

// Whether `label`'s text, at its current font size, fits `box` (in the label's units).
bool TextFitsBox(const Text& label, const Rect& box);

class BestFitGroup;

class BestFit final : public Cloneable<BestFit> {
public:
    // The size to start from; 0: the label's font size when the component wakes.
    int maxFontSize = 0;
    // The smallest size allowed; 0: MIN_SHARE of the start size.
    int minFontSize = 0;
    static constexpr float MIN_SHARE = 0.6f;

    // Fits the label now.
    void Fit();
    // The size the last fit chose; 0 before the first.
    int FittedSize() const { return fitted_ ? fittedSize_ : 0; }
    // The group the label shows one size with, told after each fit (BestFitGroup::Add).
    Ref<BestFitGroup> group;

    // Told of a label whose text does not fit its box even at the floor size, each time a fit
    // ends that way, with the box it had. The game names the language and keeps the log to
    // one line per text; the engine knows neither. None by default.
    using OverflowHandler = std::function<void(const Text& label, const Rect& box)>;
    static void SetOverflowHandler(OverflowHandler handler);

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    std::string fittedText_;
    Rect fittedBox_;
    unsigned measureGeneration_ = 0;
    bool fitted_ = false;
    int fittedSize_ = 0;
};

// Labels that read as one row (the days of the week over a calendar's columns): each is
// fitted by its own BestFit, and all then show the smallest of the sizes chosen, so that one
// long name does not stand out small among its neighbours.
class BestFitGroup final : public Cloneable<BestFitGroup> {
public:
    void Add(BestFit& member);
    // Gives every member the smallest of their fitted sizes (once all have fitted).
    void Apply();

protected:
    void LateUpdate() override { Apply(); }

private:
    std::vector<Ref<BestFit>> members_;
};

}  // namespace Engine::UI
