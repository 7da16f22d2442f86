/*
 * Clamps each side to 1..4096 and builds an id from prefix, name and a running number, so textures
 * sharing a name still get different ids.
 */
#include "engine/scene/RenderTexture.h"

#include <algorithm>
#include <atomic>

namespace Engine {

namespace {
constexpr std::string_view PREFIX = "render:";
}

RenderTexture::RenderTexture(std::string name, int width, int height)
    : width_(std::clamp(width, 1, 4096)), height_(std::clamp(height, 1, 4096)) {
    static std::atomic<int> made{0};
    id_ = std::string(PREFIX) + name + "#" + std::to_string(++made);
}

bool RenderTexture::IsPictureId(std::string_view spriteId) {
    return spriteId.substr(0, PREFIX.size()) == PREFIX;
}

}  // namespace Engine
