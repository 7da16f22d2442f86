#pragma once
// Builds the cash area of a screen: the wallet with a slot for each of the 15 denominations,
// the drop zone with its tray, the node the pieces live under with one template piece per
// denomination (pictures "money_<cents>" at their native proportions), and the pool. The
// scene builders of the payment screen and the minigames use it, and so do the tests.
//
// Everything is made under one inactive root and wired before it is activated, so each part
// wakes with its references set, the wallet and the zone before the pool that asks for them.
// Sizes are canvas units of a 1920 x 1080 reference canvas, measured from its centre.
#include "engine/math/Vector.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace Money {

class Wallet;
class MoneyDropZone;
class MoneyPieceManager;

struct CashAreaLayout {
    Engine::Vector2 walletCentre{0.0f, -315.0f};
    Engine::Vector2 walletSize{1800.0f, 430.0f};
    Engine::Vector2 zoneCentre{0.0f, 150.0f};
    Engine::Vector2 zoneSize{768.0f, 384.0f};
    // Notes are drawn at this width (their pictures are 2:1); coins at this diameter for the
    // largest coin (2 euro), the others in proportion to their real sizes.
    float noteWidth = 190.0f;
    float largestCoinDiameter = 72.0f;
    // Slot centres relative to the wallet's centre: notes in one row, coins in the row above.
    float noteRowY = -145.0f;
    float coinRowY = 65.0f;
    float noteSpacing = 240.0f;
    float coinSpacing = 200.0f;
};

struct CashArea {
    Engine::SceneObject* root = nullptr;
    Wallet* wallet = nullptr;
    MoneyDropZone* dropZone = nullptr;
    MoneyPieceManager* manager = nullptr;
    Engine::SceneObject* moneyParent = nullptr;
};

// Builds the area under `canvas` (which also becomes the canvas pieces are dragged on) and
// activates it.
CashArea BuildCashArea(Engine::UI::Canvas& canvas, const CashAreaLayout& layout = {});

}  // namespace Money
