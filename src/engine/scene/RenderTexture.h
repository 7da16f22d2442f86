#pragma once
// A picture that a camera renders into instead of the screen (a security monitor, a tablet's
// screen). A camera whose targetTexture is set draws the canvases of the room it sees (world
// canvases, and camera canvases where they stand before their camera) into
// the picture, every frame in which what it sees changes; an Image shows the picture by
// taking Id() as its sprite. The picture has the texture's size in pixels, and the camera's
// aspect and screen points follow it.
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

    // True when `spriteId` names a camera picture rather than a drawn sprite.
    static bool IsPictureId(std::string_view spriteId);

private:
    std::string id_;
    int width_;
    int height_;
};

}  // namespace Engine
