/*
 * Builds the payment screen's cash area under a canvas: the wallet with one slot per denomination,
 * the drop zone, one template piece per denomination and the manager that receives those
 * templates. The root is switched off first and on again only when all references are set, so
 * nothing under it is active while half wired. Slots and pieces come from the same pass over the
 * denominations, which keeps the wallet's two lists in step.
 */
#include "cash/CashSceneKit.h"

#include <string>

#include "art/SpriteLibrary.h"
#include "cash/MoneyDropZone.h"
#include "cash/MoneyPiece.h"
#include "cash/MoneyPieceManager.h"
#include "cash/Wallet.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "money/EuroDenominations.h"

namespace Money {

namespace {

using Engine::Vector2;
using Engine::UI::CreateUIObject;
using Engine::UI::RectTransform;

// The drawn size of a denomination's picture, from its native size.
Vector2 PieceSize(const MoneyDenomination& denomination, const CashAreaLayout& layout) {
    const std::string id = Art::SpriteLibrary::MoneyId(denomination.ValueInCents());
    const Art::SpriteSize native = Art::SpriteLibrary::NativeSize(id);
    const Art::SpriteSize largestCoin =
        Art::SpriteLibrary::NativeSize(Art::SpriteLibrary::MoneyId(200));
    // Without a known picture size the piece becomes a square as wide as the largest coin; for a
    // note this also avoids dividing by a zero width.
    if (native.width <= 0 || native.height <= 0)
        return {layout.largestCoinDiameter, layout.largestCoinDiameter};
    // Coins share one scale, taken from the 200 cent coin, so they keep their relative sizes: if
    // that picture is 200 wide and drawn at 100, one 150 wide is drawn at 75. Each note is scaled
    // by its own width, so all notes come out equally wide and differ only in height.
    const float scale = denomination.IsCoin()
                            ? layout.largestCoinDiameter / static_cast<float>(largestCoin.width)
                            : layout.noteWidth / static_cast<float>(native.width);
    return {static_cast<float>(native.width) * scale, static_cast<float>(native.height) * scale};
}

}  // namespace

CashArea BuildCashArea(Engine::UI::Canvas& canvas, const CashAreaLayout& layout) {
    CashArea area;
    RectTransform& root = CreateUIObject("Cash", &canvas.gameObject());
    root.gameObject().SetActive(false);
    // Anchors at opposite corners with no size delta make the root fill the canvas and follow its
    // size.
    root.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    root.SetSizeDelta({0.0f, 0.0f});
    area.root = &root.gameObject();

    // The wallet's area and its slots.
    RectTransform& walletRect = CreateUIObject("Wallet", &root.gameObject());
    walletRect.SetSizeDelta(layout.walletSize);
    walletRect.SetAnchoredPosition(layout.walletCentre);
    Engine::UI::Image& walletBack = walletRect.gameObject().AddComponent<Engine::UI::Image>();
    walletBack.color = Engine::Color::FromBytes(92, 64, 44, 255);
    Wallet& wallet = walletRect.gameObject().AddComponent<Wallet>();
    // The wallet's own rectangle doubles as its drop area.
    wallet.walletDropZone = &walletRect;
    area.wallet = &wallet;

    // The drop zone.
    RectTransform& zoneRect = CreateUIObject("DropZone", &root.gameObject());
    zoneRect.SetSizeDelta(layout.zoneSize);
    zoneRect.SetAnchoredPosition(layout.zoneCentre);
    Engine::UI::Image& tray = zoneRect.gameObject().AddComponent<Engine::UI::Image>();
    tray.sprite = "dropbox_tray";
    MoneyDropZone& zone = zoneRect.gameObject().AddComponent<MoneyDropZone>();
    zone.dropZoneRect = &zoneRect;
    zone.dropZoneBackground = &tray;
    area.dropZone = &zone;

    // Pieces shown in the zone lie above the zone and the wallet.
    RectTransform& moneyParent = CreateUIObject("Money", &root.gameObject());
    moneyParent.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    moneyParent.SetSizeDelta({0.0f, 0.0f});
    area.moneyParent = &moneyParent.gameObject();

    // Notes and coins are counted apart because each kind fills its own row, whatever order the
    // denominations come in.
    int notes = 0, coins = 0;
    for (const MoneyDenomination& denomination : EuroDenominations::All()) {
        const std::string id = Art::SpriteLibrary::MoneyId(denomination.ValueInCents());
        const Vector2 size = PieceSize(denomination, layout);

        RectTransform& slot =
            CreateUIObject("Slot " + denomination.Name(), &walletRect.gameObject());
        slot.SetSizeDelta(size);
        if (denomination.IsCoin()) {
            // Subtracting 3.5 centres a row of eight: coin 0 sits 3.5 spacings left of the middle
            // and coin 7 as far right. A different number of coins needs another offset.
            slot.SetAnchoredPosition(
                {(static_cast<float>(coins) - 3.5f) * layout.coinSpacing, layout.coinRowY});
            ++coins;
        } else {
            // Here 3 centres a row of seven, from 3 spacings left for note 0 to 3 right for note
            // 6.
            slot.SetAnchoredPosition(
                {(static_cast<float>(notes) - 3.0f) * layout.noteSpacing, layout.noteRowY});
            ++notes;
        }

        RectTransform& pieceRect = CreateUIObject(id, &moneyParent.gameObject());
        // The piece has the same size as its slot, so it covers the slot exactly when centred on
        // it.
        pieceRect.SetSizeDelta(size);
        Engine::UI::Image& picture = pieceRect.gameObject().AddComponent<Engine::UI::Image>();
        picture.sprite = id;
        picture.preserveAspect = true;
        MoneyPiece& piece = pieceRect.gameObject().AddComponent<MoneyPiece>();
        piece.moneyDenomination = denomination;

        // Both lists grow together, so the same index gives a denomination's piece and its slot;
        // adding to one alone would shift the pairs.
        wallet.moneyDenominationTransforms.emplace_back(&piece);
        wallet.moneyPositions.emplace_back(&slot);
    }

    RectTransform& managerRect = CreateUIObject("MoneyPieceManager", &root.gameObject());
    MoneyPieceManager& manager = managerRect.gameObject().AddComponent<MoneyPieceManager>();
    manager.moneyParent = &moneyParent.gameObject();
    manager.canvas = &canvas;
    // The manager refers to the very pieces the wallet lists, so this has to follow the loop that
    // creates them.
    for (const auto& reference : wallet.moneyDenominationTransforms)
        manager.moneyTemplates.push_back(reference);
    area.manager = &manager;

    root.gameObject().SetActive(true);
    return area;
}

}  // namespace Money
