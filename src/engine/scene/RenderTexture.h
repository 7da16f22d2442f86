#pragma once
// A picture that a camera renders into instead of the screen (a security monitor, a tablet's
// screen). A camera whose targetTexture is set draws the canvases of the room it sees (world
// canvases, and camera canvases where they stand before their camera) into
// the picture, every frame in which what it sees changes (or, with a refresh rate, at most
// that many times a second); an Image shows the picture by taking Id() as its sprite. The
// camera's aspect and screen points follow the texture's size; the picture itself is drawn
// at the size it is shown at, in that aspect, so that it is laid on the screen pixel for
// pixel instead of being scaled in every frame it changes.
#include <memory>
#include <string>

namespace Engine {

class RenderTexture {
public:
    // `name` is for logs; the id made from it is unique within the run.
    RenderTexture(std::string name, int width, int height);

    static std::shared_ptr<RenderTexture> Create(std::string name, int width, int height) {
        return std::make_shared<RenderTexture>(std::move(name), width, height);
    }

    // The sprite id an Image shows the picture by ("render:" and a unique name).
    const std::string& Id() const { return id_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

    // Pictures drawn per second at most (a security camera's 15 or 20); 0, the default: in
    // every frame in which the view changed. A picture held back is drawn in a later frame,
    // so the last change is always shown.
    void SetRefreshRate(float perSecond) { refreshRate_ = perSecond > 0.0f ? perSecond : 0.0f; }
    float RefreshRate() const { return refreshRate_; }

    // True when `spriteId` names a camera picture rather than a drawn sprite.
    static bool IsPictureId(std::string_view spriteId);

private:
    std::string id_;
    int width_;
    int height_;
    float refreshRate_ = 0.0f;
};

}  // namespace Engine
