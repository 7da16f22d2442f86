#pragma once
// The standard easing functions of value animation, mapping progress t in [0, 1] to eased
// progress (0 at 0, 1 at 1). Names follow the tweening libraries: In = slow start,
// Out = slow end.
#include <string_view>

namespace Engine {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
};

namespace Easing {
// Eased progress; t is clamped to [0, 1] first. InExpo is exactly 0 at 0 and 1 at 1.
float Evaluate(Ease ease, float t);
// The name as written above ("OutCubic"), for logs.
std::string_view Name(Ease ease);
}  // namespace Easing

}  // namespace Engine
