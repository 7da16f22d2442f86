#pragma once
// Moves one float towards a target over a duration, in a straight line or along a smooth-step
// curve, one step per frame in Update. Whoever animates with it reads currentValue after the
// update (a task resumed by NextFrame sees the value of its frame).
#include "engine/scene/Component.h"

namespace Nerida::Tools {

class LerpAnimation : public Engine::Cloneable<LerpAnimation> {
public:
    enum class LERP_TYPE : int {
        LERP = 0,
        SMOOTHSTEP = 1,
    };

    // From the current value to `to` over `duration` seconds; a running animation is replaced.
    void Lerp(float to, float duration);
    void SmoothStep(float to, float duration);
    // The same, after setting the current value to `from`.
    void Lerp(float from, float to, float duration);
    void SmoothStep(float from, float to, float duration);

    bool isAnimate() const { return isAnimate_; }

    float currentValue = 0.0f;

protected:
    void Update() override;

private:
    void Begin(float to, float duration, LERP_TYPE type);

    // False from the start. It is not reset when the component first starts: an animation
    // asked for in the frame the component was added must not be dropped by its Start.
    bool isAnimate_ = false;
    LERP_TYPE lerpType = LERP_TYPE::LERP;
    float beginValue = 0.0f;
    float targetValue = 0.0f;
    float timer = 0.0f;
    float duration = 0.0f;
};

}  // namespace Nerida::Tools
