#pragma once
// Draws the user interface of every loaded scene with an SDL renderer (a window's or a
// software renderer on a surface).
//
// A frame is prepared first: the UI toolkit lists every graphic back to front, and each becomes
// a draw command in the renderer's pixel space (textures resolved, corners projected). The
// commands are compared with those of the frame drawn last; when nothing differs nothing is
// drawn, which is what lets a still game sleep. Screen-space overlay canvases map straight to
// pixels, camera canvases go through their camera, and world-space canvases are drawn into a
// texture of their own that is then laid into the picture as a quad projected through the
// camera, so the camera's travel between places is seen.
#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/sdl/SpriteTextures.h"
#include "engine/sdl/TextLayout.h"

namespace Engine::UI {
class Canvas;
class Image;
class Text;
struct DrawItem;
}  // namespace Engine::UI

namespace Engine {

class UiRenderer {
public:
    UiRenderer(SDL_Renderer* renderer, SpriteSource sprites);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Screenshots prepare every picture at once; windows spread new pictures over frames.
    void SetBudgeted(bool budgeted) { sprites_.SetBudgeted(budgeted); }
    void SetClearColor(Color color) { clear_ = color; }

    // Builds this frame's commands for a target of the renderer's output size. Returns true
    // when they differ from the last frame drawn (or nothing was drawn yet).
    bool Prepare();
    // Clears and draws the prepared commands (does not present).
    void Draw();
    // True when pictures were left out of the prepared frame to keep the frame rate.
    bool Incomplete() const { return sprites_.LeftSomethingOut(); }
    // Forget the last frame drawn, so the next Prepare reports a change (window exposed or
    // resized, textures lost).
    void Invalidate() {
        drawn_.clear();
        drawnOnce_ = false;
    }

    SpriteTextures& Sprites() { return sprites_; }
    FontLibrary& Fonts() { return fonts_; }
    size_t TextTextureCount() const { return texts_.size(); }
    // Pictures kept ready scaled to the size they are drawn at (software renderers only).
    size_t ScaledCopyCount() const;

    // Lets the UI toolkit measure labels with the real font (restored on destruction).
    void InstallTextMeasure();

    struct Command {
        enum class Kind : std::uint8_t { Geometry, Quad, BeginTarget, EndTarget };
        Kind kind = Kind::Geometry;
        SDL_Texture* texture = nullptr;    // null: solid colour
        std::vector<SDL_Vertex> vertices;  // triangles; Quad: BL, TL, TR, BR
        std::vector<int> indices;          // optional, for the projected grid
        bool operator==(const Command& other) const;
    };

private:
    struct TextEntry {
        LaidOutText layout;
        SDL_Texture* texture = nullptr;
        std::int64_t lastUsed = 0;
    };
    struct WorldTarget {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        std::int64_t lastUsed = 0;
    };
    // Where a canvas's world points land in the current target's pixels.
    struct Projection;
    // A picture (or part of one) already scaled to the size it is drawn at. A software
    // renderer otherwise filters every scaled picture again in every frame it is drawn.
    struct ScaledKey {
        SDL_Texture* texture = nullptr;
        int srcX = 0, srcY = 0, srcW = 0, srcH = 0;
        int width = 0, height = 0;
        auto operator<=>(const ScaledKey&) const = default;
    };
    struct ScaledCopy {
        SDL_Texture* texture = nullptr;  // null: seen once, not made yet
        std::int64_t lastUsed = 0;
    };

    void PrepareItem(const UI::DrawItem& item, const Projection& projection);
    void PrepareImage(const UI::Image& image, const UI::DrawItem& item,
                      const Projection& projection);
    void PrepareText(const UI::Text& text, const UI::DrawItem& item, const Projection& projection);
    void PrepareWorldCanvas(const UI::Canvas& canvas,
                            const std::vector<const UI::DrawItem*>& items);
    TextEntry* TextFor(const UI::Text& text, int pixelSize, float wrapWidth);
    void EvictUnused();
    // The picture's part scaled to width x height, or null to draw it scaled as it is.
    SDL_Texture* ScaledFor(SDL_Texture* texture, const SDL_Rect& src, int width, int height);
    void DropScaledCopies();
    void DropScaledCopiesOf(SDL_Texture* texture);

    SDL_Renderer* renderer_;
    SpriteTextures sprites_;
    FontLibrary fonts_;
    Color clear_ = Color::FromBytes(30, 36, 48);
    std::int64_t frame_ = 0;
    int outputWidth_ = 0, outputHeight_ = 0;
    std::vector<Command> commands_;
    std::vector<Command> drawn_;
    bool drawnOnce_ = false;
    std::map<std::string, TextEntry, std::less<>> texts_;
    std::map<std::int32_t, WorldTarget> worldTargets_;
    std::map<ScaledKey, ScaledCopy> scaled_;
    bool cacheScaled_ = false;  // a software renderer with target textures
    std::uint64_t spriteGeneration_ = 0;
    bool measureInstalled_ = false;
    bool firstPrepare_ = true;
    SDL_BlendMode premultiplied_ = SDL_BLENDMODE_BLEND;
};

}  // namespace Engine
