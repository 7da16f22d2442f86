/*
 * Runs each tween as a coroutine over a shared State. Custom builds the State, lists it in a
 * registry of weak pointers and starts Run, which waits a frame, counts time up from minus the
 * delay and hands eased progress to the function that `begin` returned. The other makers in Tweens
 * only supply a `begin` that reads the start value and a step that writes the property. Tween
 * handles change or stop the same State, and `ended` is the flag by which Run, Kill and the
 * registry queries agree that a tween is over.
 */
#include "engine/ui/Tween.h"

#include <algorithm>
#include <vector>

#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Engine::UI {

struct Tween::State {
    Ref<Object> target;
    double duration = 0.0;
    double delay = 0.0;
    Ease ease = Ease::Linear;
    bool unscaled = false;
    // Run calls this at the first step after the delay, so the start value is the one the property
    // has then, not the one it had when the tween was made.
    std::function<std::function<void(float)>()> begin;
    std::function<void()> onComplete;
    bool completed = false;
    bool ended = false;  // completed, killed or stopped
    CompletionSource done;
    TaskHandle task;
};

namespace {

// Weak pointers, so being listed does not keep a tween's State alive; the running coroutine and
// the handles do that. Entries that are gone or ended stay until the next Prune().
std::vector<std::weak_ptr<Tween::State>>& Registry() {
    static std::vector<std::weak_ptr<Tween::State>> tweens;
    return tweens;
}

// A tween belongs to the target it was made for; a scene object also owns the tweens of its
// components.
bool Targets(const Tween::State& s, const Object& target) {
    const Object* t = s.target.GetObject();
    if (!t)
        return false;
    if (t == &target)
        return true;
    auto* component = dynamic_cast<const Component*>(t);
    return component && &component->gameObject() == &target;
}

void Prune() {
    std::erase_if(Registry(), [](const std::weak_ptr<Tween::State>& w) {
        auto s = w.lock();
        return !s || s->ended;
    });
}

// Marks the tween ended however its sequence stops (also when the world is torn down).
struct EndGuard {
    std::shared_ptr<Tween::State> state;
    ~EndGuard() { state->ended = true; }
};

// Returns `to` itself at the end because the formula can round: from 100000000 to 1 in floats, to
// - from becomes -100000000 and the sum is 0, not 1. An `e` above 1 gives `to` as well, while one
// below 0 goes back past `from`.
float LerpExact(float from, float to, float e) {
    return e >= 1.0f ? to : from + (to - from) * e;
}

Task<> Run(std::shared_ptr<Tween::State> s) {
    EndGuard guard{s};
    co_await NextFrame();
    // Negative time stands for the delay. With delay 0.5, duration 1 and frames of 0.25 the steps
    // give -0.25, 0, 0.25 and so on: the second frame calls begin and applies progress 0, and the
    // sixth reaches 1.0 and ends.
    double elapsed = -s->delay;
    std::function<void(float)> apply;
    while (true) {
        if (s->ended)
            co_return;
        if (!s->target) {
            // The target is gone: end quietly.
            s->ended = true;
            // Releases tasks waiting on Completion(), though `completed` stays false and
            // onComplete is not called.
            s->done.Complete();
            co_return;
        }
        elapsed += s->unscaled ? Time::UnscaledDeltaTime() : Time::DeltaTime();
        if (elapsed >= 0.0) {
            if (!apply)
                apply = s->begin();
            // A hair of tolerance so float frame steps that add up to the duration finish on
            // that frame rather than one later.
            bool last = s->duration <= 0.0 || elapsed >= s->duration - 1e-6;
            // With a duration of 0 `last` is already true, so the division is never reached.
            float t = last ? 1.0f : static_cast<float>(elapsed / s->duration);
            if (apply)
                apply(last ? 1.0f : Easing::Evaluate(s->ease, t));
            if (last)
                break;
        }
        co_await NextFrame();
    }
    // Both flags are set before the callback, so inside it IsActive() is false and a Kill() does
    // nothing. `done` comes after it, so waiting tasks go on only when the callback has run.
    s->completed = true;
    s->ended = true;
    if (s->onComplete)
        s->onComplete();
    s->done.Complete();
}

}  // namespace

Tween& Tween::SetEase(Ease ease) {
    if (state_)
        state_->ease = ease;
    return *this;
}

Tween& Tween::SetUnscaledTime(bool unscaled) {
    if (state_)
        state_->unscaled = unscaled;
    return *this;
}

// Run reads the delay once, after its first frame wait, so a later call has no effect. Negative
// values count as 0. The easing and the time source, by contrast, are read at each step and can
// change midway.
Tween& Tween::SetDelay(float seconds) {
    if (state_)
        state_->delay = std::max(0.0f, seconds);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (state_)
        state_->onComplete = std::move(callback);
    return *this;
}

void Tween::Kill() {
    if (!state_ || state_->ended)
        return;
    // Set first, so that whatever runs because of the two calls below already finds the tween over
    // and a nested Kill() returns at once.
    state_->ended = true;
    state_->task.Stop();
    state_->done.Complete();
}

bool Tween::IsActive() const {
    return state_ && !state_->ended;
}
bool Tween::IsCompleted() const {
    return state_ && state_->completed;
}
CompletionSource Tween::Completion() const {
    if (state_)
        return state_->done;
    // An empty handle gives a source that is already complete, so waiting on it does not hang.
    CompletionSource done;
    done.Complete();
    return done;
}

namespace Tweens {

Tween Custom(const Object& target, float duration,
             std::function<std::function<void(float)>()> begin, Ease ease) {
    auto s = std::make_shared<Tween::State>();
    s->target = const_cast<Object*>(&target);
    s->duration = std::max(0.0f, duration);
    s->ease = ease;
    s->begin = std::move(begin);
    // Dropping finished entries whenever a tween is made keeps the registry from growing without
    // end.
    Prune();
    Registry().push_back(s);
    s->task = Tasks::Start(Run(s));
    return Tween(s);
}

Tween LocalScale(SceneObject& target, Vector3 to, float duration, Ease ease) {
    Ref<SceneObject> ref = &target;
    return Custom(
        target, duration,
        [ref, to]() -> std::function<void(float)> {
            // `ref` can be used unchecked here because Run tests the target in the same step, just
            // before it calls begin. The other makers rely on this too.
            Vector3 from = ref->transform().localScale;
            return [ref, from, to](float e) {
                if (SceneObject* o = ref.Get())
                    o->transform().localScale = {LerpExact(from.x, to.x, e),
                                                 LerpExact(from.y, to.y, e),
                                                 LerpExact(from.z, to.z, e)};
            };
        },
        ease);
}

Tween AnchoredPositionX(RectTransform& target, float to, float duration, Ease ease) {
    Ref<RectTransform> ref = &target;
    return Custom(
        target, duration,
        [ref, to]() -> std::function<void(float)> {
            float from = ref->AnchoredPosition().x;
            return [ref, from, to](float e) {
                if (RectTransform* rt = ref.Get())
                    rt->SetAnchoredPositionX(LerpExact(from, to, e));
            };
        },
        ease);
}

Tween AnchoredPosition(RectTransform& target, Vector2 to, float duration, Ease ease) {
    Ref<RectTransform> ref = &target;
    return Custom(
        target, duration,
        [ref, to]() -> std::function<void(float)> {
            Vector2 from = ref->AnchoredPosition();
            return [ref, from, to](float e) {
                if (RectTransform* rt = ref.Get())
                    rt->SetAnchoredPosition(
                        {LerpExact(from.x, to.x, e), LerpExact(from.y, to.y, e)});
            };
        },
        ease);
}

Tween Alpha(Graphic& target, float to, float duration, Ease ease) {
    Ref<Graphic> ref = &target;
    return Custom(
        target, duration,
        [ref, to]() -> std::function<void(float)> {
            float from = ref->color.a;
            return [ref, from, to](float e) {
                if (Graphic* g = ref.Get())
                    g->color.a = LerpExact(from, to, e);
            };
        },
        ease);
}

Tween Alpha(CanvasGroup& target, float to, float duration, Ease ease) {
    Ref<CanvasGroup> ref = &target;
    return Custom(
        target, duration,
        [ref, to]() -> std::function<void(float)> {
            float from = ref->alpha;
            return [ref, from, to](float e) {
                if (CanvasGroup* g = ref.Get())
                    g->alpha = LerpExact(from, to, e);
            };
        },
        ease);
}

// Writes all four channels, alpha included, so an Alpha tween running on the same graphic competes
// with it and the last one to step in a frame wins.
Tween ColorTo(Graphic& target, Color to, float duration, Ease ease) {
    Ref<Graphic> ref = &target;
    return Custom(
        target, duration,
        [ref, to]() -> std::function<void(float)> {
            Color from = ref->color;
            return [ref, from, to](float e) {
                if (Graphic* g = ref.Get())
                    g->color = {LerpExact(from.r, to.r, e), LerpExact(from.g, to.g, e),
                                LerpExact(from.b, to.b, e), LerpExact(from.a, to.a, e)};
            };
        },
        ease);
}

// The target only decides how long the tween lives; anything else the setter refers to must last
// as long as the tween.
Tween Value(const Object& target, float from, float to, float duration,
            std::function<void(float)> setter, Ease ease) {
    return Custom(
        target, duration,
        [from, to, setter]() -> std::function<void(float)> {
            return [from, to, setter](float e) { setter(LerpExact(from, to, e)); };
        },
        ease);
}

void KillTweensOf(const Object& target) {
    // Kill() completes `done`, and code resumed by that may start new tweens and so change the
    // registry; the copy keeps the loop valid.
    auto snapshot = Registry();
    for (const auto& w : snapshot) {
        if (auto s = w.lock(); s && !s->ended && Targets(*s, target))
            Tween(s).Kill();
    }
    Prune();
}

bool IsTweening(const Object& target) {
    for (const auto& w : Registry()) {
        if (auto s = w.lock(); s && !s->ended && Targets(*s, target))
            return true;
    }
    return false;
}

int ActiveCount() {
    // After pruning only running tweens are left, those still waiting out their delay among them.
    Prune();
    return static_cast<int>(Registry().size());
}

}  // namespace Tweens

}  // namespace Engine::UI
