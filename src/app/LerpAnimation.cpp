#include "app/LerpAnimation.h"

#include "engine/math/Mathf.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"

namespace Nerida::Tools {

void LerpAnimation::Lerp(float to, float d) {
    Begin(to, d, LERP_TYPE::LERP);
}

void LerpAnimation::SmoothStep(float to, float d) {
    Begin(to, d, LERP_TYPE::SMOOTHSTEP);
}

void LerpAnimation::Lerp(float from, float to, float d) {
    currentValue = from;
    Begin(to, d, LERP_TYPE::LERP);
}

void LerpAnimation::SmoothStep(float from, float to, float d) {
    currentValue = from;
    Begin(to, d, LERP_TYPE::SMOOTHSTEP);
}

void LerpAnimation::Begin(float to, float d, LERP_TYPE type) {
    beginValue = currentValue;
    targetValue = to;
    duration = d;
    timer = 0.0f;
    lerpType = type;
    isAnimate_ = true;
    Engine::World::RequestNextFrame();
}

void LerpAnimation::Update() {
    if (!isAnimate_)
        return;
    timer += Engine::Time::DeltaTime();
    // A zero (or negative) duration ends in the first step instead of dividing by zero.
    const float t = duration > 0.0f ? Engine::Mathf::Clamp01(timer / duration) : 1.0f;
    if (lerpType == LERP_TYPE::LERP) {
        currentValue = beginValue + (targetValue - beginValue) * t;
    } else {
        // 3t^2 - 2t^3, written so that s is exactly 1 at t = 1 in single precision.
        const float s = t * (t * 3.0f) - t * (t * (t * 2.0f));
        currentValue = targetValue * s + beginValue * (1.0f - s);
    }
    if (timer >= duration)
        isAnimate_ = false;
    else
        Engine::World::RequestNextFrame();  // the value moves on in the next frame too
}

}  // namespace Nerida::Tools
