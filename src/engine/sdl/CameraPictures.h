#pragma once
// The pictures of cameras that render into a RenderTexture, for one UiRenderer.
//
// A picture is drawn by a UiRenderer of its own (sharing the sprite textures of the renderer
// showing it, so the room's pictures exist once) that sees the room's canvases (no overlays)
// through the picture's camera, into a work texture of the size the picture is shown at,
// where only what changed is drawn again, as on the screen. It is drawn only when something
// shows it (an Image whose sprite is the picture's id is prepared) and only when what the
// camera sees changed. The finished picture is copied into one of two textures shown in turn:
// a frame whose picture changed names the other texture, so the renderer showing it sees a
// changed command and draws the image again, exactly where it lies, like any other change.
//
// A picture with a refresh rate (RenderTexture::SetRefreshRate) is looked at again only that
// often: in the frames between, it is shown as it was, without preparing it. When the world
// went on in such a frame the picture is owed a look (OwedLookIn), which the frame loop wakes
// for like a timer; a world at rest runs no frames and owes nothing.
//
// Cameras switched off, destroyed or no longer shown keep or lose their pictures: a picture
// not asked for in PICTURE_KEEP_FRAMES frames is let go.
#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/sdl/SpriteTextures.h"

namespace Engine {

class Camera;
class UiRenderer;

class CameraPictures {
public:
    static constexpr std::int64_t PICTURE_KEEP_FRAMES = 60;

    // The pictures are drawn with the sprite textures of the renderer showing them.
    CameraPictures(SDL_Renderer* renderer, SpriteTextures& sprites);
    ~CameraPictures();
    CameraPictures(const CameraPictures&) = delete;
    CameraPictures& operator=(const CameraPictures&) = delete;

    void SetBudgeted(bool budgeted) { budgeted_ = budgeted; }

    // Starts a frame of the renderer showing the pictures.
    void BeginFrame(std::int64_t frame) { frame_ = frame; }
    // The frame paints a new canvas picture already (a place coming into view): a look due
    // now of a picture held to a refresh rate waits for the next frame (once), so that the
    // two are not made in the same frame.
    void SetFrameBusy(bool busy) { frameBusy_ = busy; }
    struct Found {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
    };
    // The texture showing the picture of that sprite id in this frame, preparing it the first
    // time it is asked for in the frame; null texture when no enabled camera renders into a
    // picture of that id. The picture is drawn at `shownWidth` x `shownHeight` pixels (with
    // `fitAspect`, at the largest size of the texture's aspect within them); the size
    // returned is the RenderTexture's, which is what lays the image out. `opaque`: the image
    // shows it without a translucent tint.
    Found Get(std::string_view id, float shownWidth, float shownHeight, bool fitAspect,
              bool opaque);
    // Draws the pictures that changed in this frame into their textures. Leaves the
    // renderer's target at the screen.
    void Draw();
    // Lets go of pictures not shown for a while; their textures are added to `retired`
    // before they are destroyed.
    void EvictUnused(std::vector<SDL_Texture*>& retired);
    // Sprite textures the showing renderer destroyed: the pictures' renderers drew with them.
    void Retire(const std::vector<SDL_Texture*>& textures);

    // A picture held back by its refresh rate while the world went on is owed a look: the
    // real seconds (of Time::UnscaledTime) until the earliest such look is due, which the
    // frame loop must run a frame for; none when nothing is owed. A look is due only so many
    // times a second, so waiting for it is a timed wake, not frames at display rate.
    std::optional<double> OwedLookIn() const;

    size_t PictureCount() const { return pictures_.size(); }
    // The pixel size the picture of that id is drawn at (0 x 0 when there is none).
    std::pair<int, int> DrawnSize(std::string_view id) const;
    // Pixels held in the world-canvas pictures the pictures' renderers paint.
    std::int64_t CanvasPixels() const;
    // Pictures drawn again by the last Draw (for tests and benchmarks).
    int LastDrawnCount() const { return int(redrawn_.size()); }
    // Their textures: whatever was made from them before (a scaled copy) is out of date.
    const std::vector<SDL_Texture*>& Redrawn() const { return redrawn_; }

private:
    struct Picture {
        Ref<Camera> camera;
        SDL_Texture* work = nullptr;
        SDL_Texture* textures[2] = {nullptr, nullptr};
        int width = 0, height = 0;                // drawn at
        int logicalWidth = 0, logicalHeight = 0;  // the RenderTexture's
        int shown = 0;
        bool drawnOnce = false;
        bool pending = false;  // the shown texture is to be drawn in this frame
        bool owed = false;     // held back by the refresh rate in a frame the world went on
        std::int64_t preparedIn = -1;
        std::int64_t lastUsed = 0;
        std::int64_t lookedIn = -1;  // the world's frame of the last look
        std::int64_t waitedIn = -1;  // the world's frame a look due waited for a busy one
        double nextLook = 0.0;       // real time from which the next look is due
        std::unique_ptr<UiRenderer> renderer;
    };
    Camera* CameraFor(std::string_view id) const;
    static Found Shown(const Picture& p, bool opaque, bool firstInFrame);
    bool MakeTextures(Picture& picture, int width, int height);
    static void DestroyTextures(Picture& picture, std::vector<SDL_Texture*>* retired);

    SDL_Renderer* renderer_;
    SpriteTextures& sprites_;
    bool budgeted_ = false;
    std::int64_t frame_ = 0;
    bool frameBusy_ = false;
    std::vector<SDL_Texture*> redrawn_;
    std::map<std::string, Picture, std::less<>> pictures_;
};

}  // namespace Engine
