#pragma once
// Runs one payment from request to judgement: shows the event and its cost on the payment
// screen, lays the player's whole cash out in the wallet, and on each press of the pay button
// compares what lies in the drop zone with the cost. Exact is perfect; more is overpaid and
// the change comes back into the wallet as a fresh random mix; less is underpaid and the
// player tries again. Every press is one judged attempt (statistics, sound, achievements,
// analytics). "Continue" on the result popup closes the payment: listeners are told, the
// wallet's content becomes the player's cash and the game is saved.
//
// One payment at a time: a request while one is under way is ignored with a warning (the
// calendar's day cells can be pressed while the camera still travels). Money never vanishes
// on the way: a payment that closes unpaid gives what lies in the drop zone back to the
// player's cash.
//
// The manager does not register itself; Instance() finds the first one in the loaded scenes.
#include <cstdint>
#include <functional>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/ui/Selectable.h"
#include "money/MoneyBreakdown.h"
#include "payment_events/EventContainer.h"
#include "payment_events/PaymentEvent.h"
#include "payment_events/Type.h"
#include "screen_flow/PanelTag.h"

namespace Money {
class MoneyDropZone;
}

namespace PaymentEvents {

class PaymentEventManager : public Engine::Cloneable<PaymentEventManager> {
public:
    // The relative spread of a randomised cost.
    static constexpr float RANDOM_COST_RANGE = 0.3f;
    // Time the player has to look at the event before the pay button shows.
    static constexpr int PAY_BUTTON_DELAY_MS = 6000;

    // Where a payment stands.
    enum class Phase {
        Idle,        // no payment
        Presenting,  // the screen comes in, the cash is laid out, the 6000 ms run
        Open,        // the pay button is up; every press is judged
        Settled,     // paid, or found unaffordable; waiting for "Continue"
    };

    PaymentEventManager() = default;
    // A copy starts idle, without listeners.
    PaymentEventManager(const PaymentEventManager& other);

    // The registered manager; when none is (or it was destroyed), the first one found among
    // the loaded scene objects, which is then registered. Null when there is none.
    static PaymentEventManager* Instance();

    // Told when a payment is closed (the calendar moves on).
    Engine::Event<> OnGameEnd;

    // Starts a payment with a copy of the event and returns at once; the handle completes when
    // the pay button has come up (or at once when the request is ignored). The sequence is
    // owned by this manager. Ignored, with a warning, while another payment is under way.
    Engine::TaskHandle StartEvent(PaymentEvent paymentEvent);

    // The cost fixed for the payment under way, in cents.
    std::int32_t CostInCents() const { return costInCents; }
    Phase CurrentPhase() const { return phase; }

    // The game is being left (its pause menu's Main menu or Quit). A payment that was paid,
    // or found unaffordable, is closed as its "Continue" would: booked, the wallet taken as
    // the cash, saved. One still open is only dropped: the player's cash was never changed
    // by it, and the last save stays as it is.
    void SettleBeforeLeaving();
    bool IsBusy() const { return phase != Phase::Idle; }

    // A cost spread by up to ±RANDOM_COST_RANGE at random and brought down to a multiple of
    // 5 cents (5000 gives 3500 to 6500). Uses the engine's shared random source.
    static std::int32_t RandomCostRange(std::int32_t cost);

    // Set in the scene.
    Engine::Ref<Money::MoneyDropZone> moneyDropZone;
    Engine::Ref<EventContainer> billContainer;
    Engine::Ref<EventContainer> optionalEventContainer;
    Engine::Ref<Engine::UI::Button> payButton;

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    Engine::Task<> RunEvent(PaymentEvent paymentEvent);
    Engine::Task<> ShowPanel(Valdrin::General::PanelTag panelTag);
    void CheckPlayerBalance();
    void TryPaying();
    void GiveChange(std::int32_t changeInCents);
    void RecordPayment();
    void OnEventEnd(std::int32_t score);
    void ShowPerfectPaymentMessage();
    // The standard messages, each with a line that explains the judgement to the cent.
    void ShowOverpaidMessage(float changeAmount, std::int32_t paidCents);
    void ShowUnderpaidMessage(std::int32_t paidCents);
    void ShowInsufficientFundsMessage();
    void Close();
    // Close, for a popup's "Continue"; does nothing once this manager is gone.
    std::function<void()> CloseAction();
    void SetPayButtonShown(bool shown);
    EventContainer* GetContainer(const PaymentEvent& paymentEvent) const;
    static bool IsOptionalEvent(const PaymentEvent& paymentEvent);
    Money::MoneyDropZone* DropZone() const;

    std::int32_t costInCents = 0;
    Engine::Ref<EventContainer> currentContainer;
    bool isOptional = false;
    Type eventType = Type::NO_EVENT;
    Phase phase = Phase::Idle;
    // Set when the payment ends without being paid: the drop zone's pieces go back to cash.
    bool closesUnpaid = false;

    static inline Engine::Ref<PaymentEventManager> instance;
};

}  // namespace PaymentEvents
