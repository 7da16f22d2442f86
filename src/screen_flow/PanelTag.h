#pragma once
// The screens of the game, by the number stored with every event.
#include <cstdint>

namespace Valdrin::General {

enum class PanelTag : std::int32_t {
    PAY_MINIGAME = 0,
    COUNT_MINIGAME = 1,
    COUNT_CHANGE_MINIGAME = 2,
    PAY_BILLS_MINIGAME = 3,
    PAY_OPTIONAL_EVENT_MINIGAME = 4,
    CALENDAR = 5,
    ORDER_MINIGAME = 6,
};

}  // namespace Valdrin::General
