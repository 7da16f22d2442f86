#pragma once
// The pictures of cameras that render into a RenderTexture, for one UiRenderer.
//
// A picture is drawn by a UiRenderer of its own that sees the room's canvases (no overlays)
// through the picture's camera, into a work texture of the picture's size, where only what
// changed is drawn again, as on the screen. It is drawn only when something shows it (an
// Image whose sprite is the picture's id is prepared) and only when what the camera sees
// changed. The finished picture is copied into one of two textures shown in turn: a frame
// whose picture changed names the other texture, so the renderer showing it sees a changed
// command and draws the image again, exactly where it lies, like any other change.
//
// Cameras switched off, destroyed or no longer shown keep or lose their pictures: a picture
// not asked for in PICTURE_KEEP_FRAMES frames is let go.
#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/sdl/SpriteTextures.h"

namespace Engine {

class Camera;
class UiRenderer;

class CameraPictures {
public:
    static constexpr std::int64_t PICTURE_KEEP_FRAMES = 60;

    CameraPictures(SDL_Renderer* renderer, SpriteSource sprites);
    ~CameraPictures();
    CameraPictures(const CameraPictures&) = delete;
    CameraPictures& operator=(const CameraPictures&) = delete;

    void SetBudgeted(bool budgeted) { budgeted_ = budgeted; }

    // Starts a frame of the renderer showing the pictures.
    void BeginFrame(std::int64_t frame) { frame_ = frame; }
    struct Found {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
    };
    // The texture showing the picture of that sprite id in this frame, preparing it the first
    // time it is asked for in the frame; null texture when no enabled camera renders into a
    // picture of that id.
    Found Get(std::string_view id);
    // Draws the pictures that changed in this frame into their textures. Leaves the
    // renderer's target at the screen.
    void Draw();
    // Lets go of pictures not shown for a while; their textures are added to `retired`
    // before they are destroyed.
    void EvictUnused(std::vector<SDL_Texture*>& retired);

    size_t PictureCount() const { return pictures_.size(); }
    // Pictures drawn again by the last Draw (for tests and benchmarks).
    int LastDrawnCount() const { return int(redrawn_.size()); }
    // Their textures: whatever was made from them before (a scaled copy) is out of date.
    const std::vector<SDL_Texture*>& Redrawn() const { return redrawn_; }

private:
    struct Picture {
        Ref<Camera> camera;
        SDL_Texture* work = nullptr;
        SDL_Texture* textures[2] = {nullptr, nullptr};
        int width = 0, height = 0;
        int shown = 0;
        bool drawnOnce = false;
        bool pending = false;  // the shown texture is to be drawn in this frame
        std::int64_t preparedIn = -1;
        std::int64_t lastUsed = 0;
        std::unique_ptr<UiRenderer> renderer;
    };
    Camera* CameraFor(std::string_view id) const;
    bool MakeTextures(Picture& picture, int width, int height);
    static void DestroyTextures(Picture& picture, std::vector<SDL_Texture*>* retired);

    SDL_Renderer* renderer_;
    SpriteSource sprites_;
    bool budgeted_ = false;
    std::int64_t frame_ = 0;
    std::vector<SDL_Texture*> redrawn_;
    std::map<std::string, Picture, std::less<>> pictures_;
};

}  // namespace Engine
