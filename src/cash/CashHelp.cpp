/*
 * Shows the running total in the tray and a count on each wallet pile while help is on. Start
 * builds the labels once, so the wallet and drop zone have to be set before it runs. Update then
 * polls the setting, the tray and the wallet, and rewrites a label only when its value differs
 * from the one last shown, so no other code has to report a change. The boxes and texts ignore
 * raycasts, which leaves presses to the money beneath them.
 */
#include "cash/CashHelp.h"

#include <string>

#include "cash/MoneyDropZone.h"
#include "cash/Wallet.h"
#include "engine/core/Culture.h"
#include "engine/core/SettingsStore.h"
#include "engine/ui/Graphic.h"
#include "localisation/LocalisationManager.h"

namespace Money {

namespace {

constexpr Engine::Color BADGE = Engine::Color::FromBytes(16, 38, 62, 230);
constexpr Engine::Color BADGE_TEXT = Engine::Color::FromBytes(245, 247, 250);

Engine::UI::Text& Label(Engine::SceneObject& parent, int size) {
    auto& rect = Engine::UI::CreateStretchedUIObject("Text", parent);
    auto& text = rect.gameObject().AddComponent<Engine::UI::Text>();
    text.fontSize = size;
    text.fontStyle = Engine::UI::FontStyle::Bold;
    text.color = BADGE_TEXT;
    text.alignment = Engine::UI::TextAnchor::MiddleCenter;
    text.raycastTarget = false;
    return text;
}

Engine::SceneObject& Box(Engine::SceneObject& parent, const char* name) {
    auto& rect = Engine::UI::CreateUIObject(name, &parent);
    auto& image = rect.gameObject().AddComponent<Engine::UI::Image>();
    image.color = BADGE;
    image.raycastTarget = false;
    return rect.gameObject();
}

}  // namespace

bool IsHelpOn() {
    return Engine::SettingsStore::Shared().GetInt(HELP_SETTING, 0) != 0;
}

void SetHelpOn(bool on) {
    Engine::SettingsStore::Shared().SetInt(HELP_SETTING, on ? 1 : 0);
}

// Updating straight after building gives the labels their first text and visibility without
// waiting for the next Update.
void CashHelp::Start() {
    Build();
    Update();
}

void CashHelp::Build() {
    if (MoneyDropZone* zone = dropZone.Get(); zone != nullptr && zone->DropZoneRect()) {
        Engine::SceneObject& box = Box(zone->DropZoneRect()->gameObject(), "HelpTotal");
        auto& rect = *box.GetComponent<Engine::UI::RectTransform>();
        // Anchor and pivot both sit at the bottom centre, so the offset of 10 is the gap between
        // the box and the tray's lower edge.
        rect.SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
        rect.SetPivot({0.5f, 0.0f});
        rect.SetSizeDelta({420.0f, 56.0f});
        rect.SetAnchoredPosition({0.0f, 10.0f});
        totalText = &Label(box, 34);
        totalBox = &box;
        box.SetActive(false);
    }
    if (Wallet* w = wallet.Get()) {
        const auto denominations = w->Denominations();
        for (std::size_t i = 0; i < denominations.size(); ++i) {
            const MoneyDenomination& denomination = denominations[i];
            Engine::UI::RectTransform* slot = w->SlotOf(denomination);
            // A denomination without a slot gets no badge, so positions in badges can differ from
            // those in the wallet's list: if entry 2 has no slot, badges[2] belongs to entry 3.
            // That is why each badge stores its index.
            if (slot == nullptr)
                continue;
            Engine::SceneObject& badge = Box(slot->gameObject(), "HelpCount");
            auto& rect = *badge.GetComponent<Engine::UI::RectTransform>();
            rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
            rect.SetPivot({0.5f, 0.5f});
            rect.SetSizeDelta({76.0f, 46.0f});
            // Over the pile's upper right corner, leaving its value readable on the left; the
            // wallet's lower edge is the screen's, so nothing goes below the pile.
            rect.SetAnchoredPosition(
                {denomination.IsCoin() ? 30.0f : 60.0f, denomination.IsCoin() ? 30.0f : 34.0f});
            // The shown count starts at -1, which differs from 0, so the first Update also handles
            // an empty pile.
            badges.push_back({i, &badge, &Label(badge, 30), -1});
            badge.SetActive(false);
        }
    }
}

void CashHelp::Update() {
    const bool on = IsHelpOn();
    const MoneyDropZone* zone = dropZone.Get();
    const int total = zone != nullptr ? zone->GetTotalValueInCents() : 0;
    // The total starts at -1, so the first pass gets in even with an empty tray; later, switching
    // help gets in with an unchanged total.
    if (on != shownOn || total != shownTotal) {
        if (Engine::SceneObject* box = totalBox.Get())
            box->SetActive(on);
        if (Engine::UI::Text* text = totalText.Get()) {
            // The total is kept in whole cents and divided only for display: 1250 becomes 12.5 and
            // is written with two decimals in the current culture's format.
            text->text = Corvex::Localisation::LocalisationManager::T("In the tray") + ": " +
                         Engine::Culture::Current().FormatFixed(total / 100.0, 2) + " €";
        }
        shownTotal = total;
    }
    const Wallet* w = wallet.Get();
    if (w != nullptr) {
        const auto denominations = w->Denominations();
        for (PileBadge& pile : badges) {
            // The list is fetched anew on each Update, so an index from Build is checked against
            // its present length.
            if (pile.index >= denominations.size())
                continue;
            // With help off the count is taken as 0, so badges are hidden by the same path as
            // those of empty piles.
            const int count = on ? w->CountOf(denominations[pile.index]) : 0;
            Engine::SceneObject* badge = pile.badge.Get();
            if (badge == nullptr)
                continue;
            if (count != pile.shown) {
                badge->SetActive(count > 0);
                if (Engine::UI::Text* text = pile.count.Get())
                    text->text = "×" + std::to_string(count);
                pile.shown = count;
            }
            // Over the pieces, which are added to the slot after it.
            if (count > 0 && badge->Parent() != nullptr &&
                badge->GetSiblingIndex() != badge->Parent()->ChildCount() - 1)
                badge->SetAsLastSibling();
        }
    }
    shownOn = on;
}

}  // namespace Money
