#pragma once
// A payment screen built from the real parts, headless at a fixed step: the cash area, the
// popup layer, the screen flow (panels, camera, fade, sounds), the achievement check, an
// offline engine object that saves into a temporary data folder, and the payment event
// manager with its two event cards and its pay button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScreenFlowKit.h"
#include "achievements/AchievementManager.h"
#include "cash/CashSceneKit.h"
#include "cash/MoneyDropZone.h"
#include "cash/MoneyPiece.h"
#include "cash/MoneyPieceManager.h"
#include "cash/Wallet.h"
#include "engine/scene/HeadlessDriver.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDriver.h"
#include "money/MoneyBreakdown.h"
#include "payment_events/EventContainer.h"
#include "payment_events/PaymentEvent.h"
#include "payment_flow/PaymentEventManager.h"
#include "popup/PopupKit.h"
#include "support/TempDir.h"

namespace PaymentTest {

const Money::MoneyDenomination& Denomination(int cents);
// A breakdown of the given pieces, by value in cents.
Money::MoneyBreakdown Cash(const std::vector<int>& pieceValues);
// Every piece of a breakdown as its value in cents, ascending.
std::vector<int> Pieces(const Money::MoneyBreakdown& breakdown);

PaymentEvents::PaymentEvent WaterBill(int costInCents);
PaymentEvents::PaymentEvent Dinner(int costInCents);

class PaymentScene : public ::testing::Test {
protected:
    PaymentScene();
    ~PaymentScene() override;

    // Gives the player this cash, starts the payment and runs until the pay button is up.
    void StartAndOpen(const PaymentEvents::PaymentEvent& paymentEvent,
                      const Money::MoneyBreakdown& cash);
    // Drags one piece of that value from the wallet into the drop zone with the pointer.
    void DragToZone(int valueInCents);
    void DragToZone(const std::vector<int>& valuesInCents);
    // Drags one piece of that value from the wallet to an empty spot of the screen.
    void DragOutside(int valueInCents);
    // Clicks the pay button.
    void Pay();
    // Waits for the large popup to be fully up and clicks its right button ("Continue").
    void Continue();
    // Advances until the large popup is shown with that title; false if it never is.
    bool LargePopupShows(const std::string& title);

    // Clip names played since the last call, in order.
    std::vector<std::string> TakeSounds();

    Money::MoneyBreakdown WalletContent() const;
    int ZoneTotal() const;

    TestSupport::TempDir temp;
    Engine::HeadlessDriver driver;
    Engine::UI::UiDriver ui{driver};
    PaymentEvents::PaymentEventManager* manager = nullptr;
    PaymentEvents::EventContainer* bills = nullptr;
    PaymentEvents::EventContainer* optionals = nullptr;
    Engine::UI::Button* payButton = nullptr;
    Money::CashArea cash;
    Popup::PopupLayer popups;
    Engine::SceneObject* screen = nullptr;
    Engine::UI::Canvas* canvas = nullptr;
};

}  // namespace PaymentTest
