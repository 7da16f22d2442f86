/*
 * Computes eased progress with one closed formula per curve and supplies the curve names. Evaluate
 * clamps t before choosing a formula, so overshooting progress rests at the end value. Neither
 * function keeps state.
 */
#include "engine/math/Easing.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace Engine::Easing {

float Evaluate(Ease ease, float t) {
    t = Mathf::Clamp01(t);
    const float pi = Mathf::PI;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1.0f - (1.0f - t) * (1.0f - t);
        case Ease::InOutQuad:
            // The halves meet at 0.5. For t = 0.75 the second gives 1 - 0.25 / 2 = 0.875.
            return t < 0.5f ? 2.0f * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f) / 2.0f;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            float u = 1.0f - t;
            return 1.0f - u * u * u;
        }
        case Ease::InOutCubic:
            return t < 0.5f ? 4.0f * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 3.0f) / 2.0f;
        case Ease::InSine:
            // Pi is rounded in float, so the cosine may miss zero at the end; the guard returns
            // exactly 1.
            return t >= 1.0f ? 1.0f : 1.0f - std::cos(t * pi / 2.0f);
        case Ease::OutSine:
            return t >= 1.0f ? 1.0f : std::sin(t * pi / 2.0f);
        case Ease::InOutSine:
            return t >= 1.0f ? 1.0f : -(std::cos(pi * t) - 1.0f) / 2.0f;
        case Ease::InExpo:
            // The bare formula gives 2^-10, about 0.001, at t = 0, so the start needs its own
            // case.
            return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * t - 10.0f);
        case Ease::OutExpo:
            // Likewise the formula stops at about 0.999 for t = 1.
            return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo:
            if (t <= 0.0f)
                return 0.0f;
            if (t >= 1.0f)
                return 1.0f;
            // The halves mirror each other: t = 0.25 gives 0.015625 and t = 0.75 gives 0.984375.
            return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f
                            : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
    }
    // Reached only for a value that is no enumerator; it then acts as Linear.
    return t;
}

// The views point at string literals, so they stay valid for the whole run.
std::string_view Name(Ease ease) {
    switch (ease) {
        case Ease::Linear:
            return "Linear";
        case Ease::InQuad:
            return "InQuad";
        case Ease::OutQuad:
            return "OutQuad";
        case Ease::InOutQuad:
            return "InOutQuad";
        case Ease::InCubic:
            return "InCubic";
        case Ease::OutCubic:
            return "OutCubic";
        case Ease::InOutCubic:
            return "InOutCubic";
        case Ease::InSine:
            return "InSine";
        case Ease::OutSine:
            return "OutSine";
        case Ease::InOutSine:
            return "InOutSine";
        case Ease::InExpo:
            return "InExpo";
        case Ease::OutExpo:
            return "OutExpo";
        case Ease::InOutExpo:
            return "InOutExpo";
    }
    return "Unknown";
}

}  // namespace Engine::Easing
