#pragma once
// The budget panel beside the calendar: this month's obligatory and optional spending as two
// bars against the salary, and what is left of it, so the player sees at a glance how the
// month stands. It also titles the calendar with the month being played. It reads the month's
// spending (Player::LastMonthEconomics) and the calendar's month each frame and redraws only
// when either has changed, so a booking shows on the frame it is made.
#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Launch {

class BudgetPanel : public Engine::Cloneable<BudgetPanel> {
public:
    // --- Set in the scene ---
    Engine::Ref<Engine::UI::Text> monthTitle;  // "Month 1"
    Engine::Ref<Engine::UI::Text> obligatoryText;
    Engine::Ref<Engine::UI::Text> optionalText;
    Engine::Ref<Engine::UI::Text> leftText;
    // The cash in the wallet, beside what is left of the salary: the two differ by what was
    // kept from earlier months.
    Engine::Ref<Engine::UI::Text> cashText;
    // The bars grow from the left edge of their track; a full track is the whole salary.
    Engine::Ref<Engine::UI::RectTransform> obligatoryBar;
    Engine::Ref<Engine::UI::RectTransform> optionalBar;
    float trackWidth = 300.0f;

    // The fraction of the salary a spending of `cents` fills, from 0 to 1.
    static float BarFraction(std::int32_t cents);
    // What is left of the salary after `spentCents`; negative once more was spent.
    static std::int32_t LeftOfSalary(std::int32_t spentCents);

    // Redraws from the current figures now.
    void Refresh();

protected:
    void Start() override;
    void Update() override;

private:
    std::int32_t shownSpent = -1;
    std::int32_t shownOptional = -1;
    std::int32_t shownMonth = -1;
    std::int32_t shownCash = -1;
};

}  // namespace Launch
