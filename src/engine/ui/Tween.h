#pragma once
// Value animation: move a property of a target to a value over a duration with an easing,
// then call a completion callback.
//
//   Tweens::LocalScale(container, Vector3::One(), 1.0f, Ease::InExpo)
//       .OnComplete([] { ... });
//
// A tween starts from the property's value when it first advances, which is in the frame after
// it was made (so OnComplete and SetEase chained onto the call are in place first), and
// advances once per frame by the frame's game time (SetUnscaledTime: real time). It sets the
// end value exactly on its last step and then calls the callback. A tween whose target has
// been destroyed ends silently: no more steps, no callback. Kill stops a tween without its
// callback. Tasks can wait for a tween with co_await tween.Completion() (done when it
// completed or was killed).
#include <functional>
#include <memory>

#include "engine/math/Color.h"
#include "engine/math/Easing.h"
#include "engine/math/Vector.h"
#include "engine/scene/Task.h"

namespace Engine {
class Object;
class SceneObject;
}  // namespace Engine

namespace Engine::UI {

class CanvasGroup;
class Graphic;
class RectTransform;

class Tween {
public:
    struct State;

    Tween() = default;
    explicit Tween(std::shared_ptr<State> state) : state_(std::move(state)) {}

    Tween& SetEase(Ease ease);
    Tween& SetUnscaledTime(bool unscaled = true);
    Tween& SetDelay(float seconds);
    Tween& OnComplete(std::function<void()> callback);

    // Stops it without the callback; nothing happens when it has already ended.
    void Kill();
    bool IsActive() const;     // neither completed nor killed (nor ended with its target)
    bool IsCompleted() const;  // reached its end value and ran its callback
    CompletionSource Completion() const;

private:
    std::shared_ptr<State> state_;
};

namespace Tweens {
// `apply` receives the eased progress (0 at the start, exactly 1 at the end); `begin` runs
// before the first step and returns it, so start values are read then.
Tween Custom(const Object& target, float duration,
             std::function<std::function<void(float)>()> begin, Ease ease = Ease::Linear);

Tween LocalScale(SceneObject& target, Vector3 to, float duration, Ease ease = Ease::Linear);
Tween AnchoredPositionX(RectTransform& target, float to, float duration, Ease ease = Ease::Linear);
Tween AnchoredPosition(RectTransform& target, Vector2 to, float duration, Ease ease = Ease::Linear);
// The graphic's colour alpha (an image's alpha).
Tween Alpha(Graphic& target, float to, float duration, Ease ease = Ease::Linear);
Tween Alpha(CanvasGroup& target, float to, float duration, Ease ease = Ease::Linear);
Tween ColorTo(Graphic& target, Color to, float duration, Ease ease = Ease::Linear);
// A float from `from` to `to`, handed to `setter` each step, tied to `target`'s life.
Tween Value(const Object& target, float from, float to, float duration,
            std::function<void(float)> setter, Ease ease = Ease::Linear);

// Kills every running tween of the target (for a scene object also those of its components).
void KillTweensOf(const Object& target);
bool IsTweening(const Object& target);
int ActiveCount();
}  // namespace Tweens

}  // namespace Engine::UI
