#pragma once
// What kind of app a build is. Kept in the settings record; nothing in the game branches on it.
#include <cstdint>

namespace Corvex::Settings {

enum class ApplicationType : std::int32_t {
    Auth = 0,
    Player = 1,
};

}  // namespace Corvex::Settings
