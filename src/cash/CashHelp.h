#pragma once
// The learner's help on the payment screen, a setting the player chooses in the main menu and
// the game remembers: "With help" shows a running total on the drop zone and the number of
// pieces on each pile of the wallet; "Without help" (the default) shows neither, and the
// player counts. Only the payment screen has it: the minigames, which ask the player for a
// total, never show one.
#include <vector>

#include "cash/MoneyDropZone.h"
#include "cash/Wallet.h"
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Money {

// The remembered choice (settings store key "Help": 1 with help, 0 without).
inline constexpr const char* HELP_SETTING = "Help";
bool IsHelpOn();
void SetHelpOn(bool on);

class CashHelp : public Engine::Cloneable<CashHelp> {
public:
    Engine::Ref<Wallet> wallet;
    Engine::Ref<MoneyDropZone> dropZone;

protected:
    void Start() override;
    void Update() override;

private:
    struct PileBadge {
        std::size_t index = 0;  // into the wallet's denominations
        Engine::Ref<Engine::SceneObject> badge;
        Engine::Ref<Engine::UI::Text> count;
        int shown = -1;
    };
    void Build();

    std::vector<PileBadge> badges;
    Engine::Ref<Engine::SceneObject> totalBox;
    Engine::Ref<Engine::UI::Text> totalText;
    int shownTotal = -1;
    bool shownOn = false;
};

}  // namespace Money
