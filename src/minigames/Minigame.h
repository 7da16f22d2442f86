#pragma once
// What the three minigames share: the overlay they show while they run, the end button, the
// guard against a second start while one is under way, and the scoring of a judged attempt.
// The screens behind them open through the scene's panel manager.
#include <cstdint>
#include <functional>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/ui/Selectable.h"
#include "payment_events/Type.h"
#include "screen_flow/AudioManager.h"
#include "screen_flow/PanelTag.h"

namespace Minigames {

// The statistics, the achievement check, the analytics and the save of one finished counting
// question, in this order.
void RecordAttempt(PaymentEvents::Type type, std::int32_t evaluation, float amountInEuro);

// The sound that tells a judgement: perfect, correct (overpaid) or failed (underpaid).
Valdrin::Audio::AudioTag SoundFor(std::int32_t evaluation);

}  // namespace Minigames

class Minigame : public Engine::Component {
public:
    // --- Set in the scene ---
    Engine::Ref<Engine::SceneObject> minigameCanvas;  // the overlay shown while it runs
    Engine::Ref<Engine::UI::Button> endGameButton;

    // Told when the end button has ended the minigame (the practice room comes back).
    Engine::Event<> OnEnded;
    // Told when a new question is set: an amount to count, a change to give, a product to pay
    // for (not when the same one is tried again).
    Engine::Event<> OnNewQuestion;

    bool IsStarting() const { return isStarting; }
    bool IsRunning() const;

protected:
    Minigame() = default;
    Minigame(const Minigame& other)
        : Component(other),
          minigameCanvas(other.minigameCanvas),
          endGameButton(other.endGameButton) {}

    // Waits for the panel manager to open the screen; a failure is logged and the minigame
    // goes on where it is (a start must never stay under way for good).
    static Engine::Task<> OpenScreen(Valdrin::General::PanelTag panelTag);
    void ShowOverlay(bool shown);
    // Makes `action` the end button's only action.
    void ArmEndButton(std::function<void()> action);
    // A callback that runs `method` on this component while it exists.
    template <typename T>
    std::function<void()> Bound(void (T::*method)()) {
        Engine::Ref<T> self(static_cast<T*>(this));
        return [self, method] {
            if (T* target = self.Get())
                (target->*method)();
        };
    }

    bool isStarting = false;
};
