// A renderer that shows the room through a camera rendering into a picture, and what the
// renderer showing such pictures owes them.
#include "engine/scene/Camera.h"
#include "engine/sdl/CameraPictures.h"
#include "engine/sdl/UiRenderer.h"

namespace Engine {

bool UiRenderer::Incomplete() const {
    return sprites_.LeftSomethingOut() || textsOwed_;
}

std::optional<double> UiRenderer::OwedLookIn() const {
    return pictures_ != nullptr ? pictures_->OwedLookIn() : std::nullopt;
}

void UiRenderer::SetView(const Camera* camera, int width, int height) {
    viewCamera_ = camera;
    viewWidth_ = width;
    viewHeight_ = height;
    pictures_.reset();
}

Vector3 UiRenderer::ToTarget(const Camera::Mapping& camera, Vector3 world) const {
    if (viewCamera_ == nullptr)
        return camera.ToScreen(world);
    // A camera's picture may be drawn at another size than its texture's (the size it is
    // shown at): the camera's view spread over the target.
    const Vector3 v = camera.ToViewport(world);
    return {v.x * float(viewWidth_), v.y * float(viewHeight_), v.z};
}

}  // namespace Engine
