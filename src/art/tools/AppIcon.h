#pragma once
// The game's icon, for the desktop's menus and task bar: a gold euro coin before a banknote
// on a green tile. One description of its shapes gives both the pictures in the sizes
// desktops ask for and the scalable SVG, so the two never drift apart.
#include <string>

#include "engine/paint/RgbaImage.h"

namespace AppIcon {

// The icon drawn at `size` x `size` pixels.
Engine::RgbaImage Draw(int size);

// The same icon as an SVG document (512 units square).
std::string Svg();

}  // namespace AppIcon
