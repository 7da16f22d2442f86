#pragma once
// Draws the user interface of every loaded scene with an SDL renderer (a window's or a
// software renderer on a surface).
//
// A frame is prepared first: the UI toolkit lists every graphic back to front, and each becomes
// a draw command in the renderer's pixel space (textures resolved, corners projected). The
// commands are compared with those of the frame drawn last; when nothing differs nothing is
// drawn, which is what lets a still game sleep.
//
// On a renderer whose picture stays between frames (SDL's software renderer, on a window or a
// surface) only what changed is drawn again: the commands that differ from the last frame mark
// a few rectangles, and just those are cleared and drawn over, clipped, from the whole list.
// A piece dragged over a full tray then costs a little more than the piece, not a redraw of
// every picture. Renderers that swap buffers are drawn whole.
//
// Screen-space overlay canvases map straight to
// pixels, camera canvases go through their camera, and world-space canvases are drawn into a
// texture of their own that is then laid into the picture as a quad projected through the
// camera, so the camera's travel between places is seen.
//
// An Image whose sprite is a camera picture's id (RenderTexture) shows what that camera sees:
// CameraPictures draws it with a renderer of its own set to view through the camera.
#include <SDL.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"
#include "engine/scene/Camera.h"
#include "engine/sdl/DirtyRegion.h"
#include "engine/sdl/Occlusion.h"
#include "engine/sdl/ScaledCopies.h"
#include "engine/sdl/SpriteTextures.h"
#include "engine/sdl/TextLayout.h"

namespace Engine::UI {
class Canvas;
class Graphic;
class Image;
class Text;
struct DrawItem;
}  // namespace Engine::UI

namespace Engine {

class Camera;
class CameraPictures;

class UiRenderer {
public:
    static constexpr int WORLD_GRID = 8;  // cells per side of a projected world canvas

    UiRenderer(SDL_Renderer* renderer, SpriteSource sprites);
    // A renderer drawing with another's sprite textures (same SDL renderer): a camera's
    // picture of the room holds no second copy of the room's pictures.
    UiRenderer(SDL_Renderer* renderer, SpriteTextures& sharedSprites);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Screenshots prepare every picture at once; windows spread new pictures over frames.
    void SetBudgeted(bool budgeted);
    // The surface a software renderer draws the screen into (its window's, or the picture it
    // was made on), or null: translucent fills on the screen (a popup's dimmer, a fade) are
    // then blended straight into it, several times faster than SDL blends them and with the
    // same pixels. Changes when the window is resized, so the window loop sets it each frame.
    void SetScreenSurface(SDL_Surface* surface) { screenSurface_ = surface; }
    void SetClearColor(Color color) { clear_ = color; }

    // Builds this frame's commands for a target of the renderer's output size. Returns true
    // when they differ from the last frame drawn (or nothing was drawn yet).
    bool Prepare();
    // Draws the prepared commands (does not present): the whole picture, or with partial
    // redraw only where it differs from the last one drawn.
    void Draw();
    // Partial redraw is on by default for software renderers; a target that does not keep
    // its pixels between frames must turn it off.
    void SetPartialRedraw(bool on) {
        partial_ = on;
        Invalidate();
    }
    bool PartialRedraw() const { return partial_; }
    // Where what is drawn later hides an opaque part of what lies below, the part below is
    // not drawn (on by default for software renderers, which blend every pixel themselves):
    // a pile of pieces then costs about what shows of it. The picture is the same either way.
    void SetOcclusion(bool on) { occlude_ = on; }
    bool Occlusion() const { return occlude_; }
    // How frames are drawn. SDL's software renderer keeps its picture and blends every pixel
    // itself: only what changed is drawn again, hidden parts are left out and scaled pictures
    // come from copies made once. An accelerated renderer swaps buffers and scales and blends
    // on the GPU: every frame is drawn whole, with neither. The path follows the renderer; a
    // test takes the accelerated one on a software target, to see its pictures without a GPU.
    enum class DrawingPath { Software, Accelerated };
    void SetDrawingPath(DrawingPath path);
    DrawingPath Path() const {
        return partial_ || occlude_ ? DrawingPath::Software : DrawingPath::Accelerated;
    }
    struct DrawReport {
        bool whole = false;       // the whole picture was drawn
        int rects = 0;            // else: the rectangles drawn again
        std::int64_t pixels = 0;  // pixels cleared and drawn over
        int unitsLeftOut = 0;     // pieces not drawn at all: wholly hidden by opaque ones
    };
    const DrawReport& LastDraw() const { return lastDraw_; }
    // The rectangles drawn again by the last partial draw (empty after a whole one): a window
    // need only send these to the screen.
    const std::vector<PixelRect>& LastDrawnRects() const { return drawnRects_; }
    // True when pictures were left out of the prepared frame to keep the frame rate, or a
    // label was shown from its last picture: the frame loop must run another frame.
    bool Incomplete() const;
    // In a budgeted frame, a label wanted at a new size (a place zoomed, a popup shrinking)
    // is laid out and drawn anew while this lasts; after that, one that was shown before is
    // shown from its last picture, scaled, and drawn anew in a later frame. One shrinking from
    // frame to frame (a popup closing) is shown from its last picture, scaled down, until it
    // keeps its size.
    static constexpr std::chrono::microseconds TEXT_BUDGET{1000};
    void SetTextBudget(std::chrono::microseconds budget) { textBudget_ = budget; }
    // Real seconds until a camera's picture held back by its refresh rate is due its next
    // look (the frame loop wakes for it as for a timer); none when no look is owed.
    std::optional<double> OwedLookIn() const;
    // Forget the last frame drawn, so the next Prepare reports a change (window exposed or
    // resized, textures lost); world canvases are painted afresh too.
    void Invalidate() {
        drawnOnce_ = false;
        repaintCanvases_ = true;
    }
    // World-canvas textures keep their picture between frames and are painted again only when
    // what is drawn on them changes; a canvas the camera sees square on at its texture's size
    // is laid into the picture with a plain copy. So a camera travel moves finished pictures
    // instead of painting the room again in every frame. Off, every canvas is painted afresh
    // and laid through its projected grid in every frame: the slow reference for tests.
    void SetCanvasCache(bool on) {
        canvasCache_ = on;
        Invalidate();
    }
    // A texture drawn by the UI (a picture painted live, another camera's view) has new
    // pixels under the same handle: what shows it is drawn again in the next frame, and a
    // world canvas holding it is painted again.
    void TextureChanged(SDL_Texture* texture);
    // Textures just destroyed by their owner (the sprite textures this renderer shares): what
    // was drawn or made from them is not trusted again, here and in the camera pictures.
    void RetireAll(const std::vector<SDL_Texture*>& textures);
    // World canvases painted in the last Draw (for tests and benchmarks).
    int CanvasesPainted() const { return canvasesPainted_; }
    // Pixels held in world-canvas pictures (for tests and benchmarks).
    std::int64_t CanvasPixels() const;

    SpriteTextures& Sprites() { return sprites_; }
    FontLibrary& Fonts() { return fonts_; }
    size_t TextTextureCount() const { return texts_.size(); }
    // Pictures kept ready scaled to the size they are drawn at (software renderers only).
    size_t ScaledCopyCount() const { return scaled_.Count(); }

    // Lets go of every label picture, scaled copy and world-canvas picture that the frame
    // prepared last does not use: for a frame loop about to rest, so that a still screen
    // holds only what it shows (they are made again when needed).
    void ReleaseUnused();

    // Lets the UI toolkit measure labels with the real font (restored on destruction).
    void InstallTextMeasure();

    // A camera's picture: the room's canvases (no overlays), seen through `camera`, on a
    // target of `width` x `height` pixels, drawn into the texture given to SetViewTarget
    // (null: the screen). Such a renderer shows no camera pictures itself.
    void SetView(const Camera* camera, int width, int height);
    void SetViewTarget(SDL_Texture* target) { viewTarget_ = target; }
    CameraPictures* Pictures() { return pictures_.get(); }

private:
    // One drawing step. Its vertices and indices live in the frame's shared arrays, so that
    // building a frame allocates nothing once the arrays have grown.
    struct Command {
        enum class Kind : std::uint8_t { Geometry, Quad, BeginTarget, EndTarget };
        Kind kind = Kind::Geometry;
        SDL_Texture* texture = nullptr;  // null: solid colour
        // Geometry: triangles; Quad: BL, TL, TR, BR; EndTarget: the projected grid with its
        // indices, laying the canvas texture begun by BeginTarget into the picture.
        std::uint32_t firstVertex = 0, vertexCount = 0;
        std::uint32_t firstIndex = 0, indexCount = 0;
    };
    struct Frame {
        std::vector<Command> commands;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
        void Clear();
        void Push(Command::Kind kind, SDL_Texture* texture, const SDL_Vertex* v, size_t count,
                  const int* idx = nullptr, size_t indexCount = 0);
        const SDL_Vertex* VerticesOf(const Command& c) const { return &vertices[c.firstVertex]; }
        const int* IndicesOf(const Command& c) const { return &indices[c.firstIndex]; }
        bool Same(const Command& a, const Frame& other, const Command& b) const;
    };
    // What is drawn as one piece: a single command, or a world canvas from its BeginTarget to
    // its EndTarget; with the pixels it may touch.
    struct Unit {
        std::uint32_t first = 0, end = 0;  // commands [first, end)
        PixelRect bounds;
        bool IsCanvas(const Frame& f) const {
            return f.commands[first].kind == Command::Kind::BeginTarget;
        }
    };

    struct TextEntry {
        LaidOutText layout;
        SDL_Texture* texture = nullptr;
        std::int64_t lastUsed = 0;
    };
    struct WorldTarget {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        float ppu = 0.0f;  // texture pixels per canvas unit
        std::int64_t lastUsed = 0;
        std::int64_t made = 0;  // the frame the texture was made in
        // What the texture shows: the commands last painted into it, when still valid.
        Frame painted;
        bool paintedValid = false;
    };
    // Where a canvas's world points land in the current target's pixels (Map is in
    // UiRendererParts.h). `id` names its value: two projections with one id map every point
    // alike, so what one mapped may be given again for the other.
    struct Projection {
        enum class Mode { Pixels, Camera, Plane } mode = Mode::Pixels;
        float targetHeight = 0.0f;
        Camera::Mapping camera;
        Matrix4x4 worldToLocal;
        float ppu = 1.0f;
        float left = 0.0f, top = 0.0f;
        std::uint64_t id = 0;  // 0: none given

        bool Map(Vector3 world, SDL_FPoint& out) const;
        // The same mapping, bit for bit (the id aside).
        bool Same(const Projection& other) const;
    };
    // Four world points as one projection mapped them, kept while neither changes.
    struct MappedFour {
        std::uint64_t projection = 0;
        std::array<Vector3, 4> world{};
        std::array<SDL_FPoint, 4> at{};
        bool ok = false;  // all four land in front of the camera
    };
    // What an image's command is made from, compared as bytes: the same inputs give the
    // same command, so a piece that stands still is not mapped or measured again.
    struct ImageKey {
        std::uint64_t projection = 0;
        std::array<Vector3, 4> world{};
        Rect rect, uvRect;
        float fillAmount = 0.0f;
        int fillOrigin = 0;
        SDL_Color color{};
        std::uint8_t type = 0, fillMethod = 0, preserveAspect = 0, unused = 0;
    };
    static_assert(sizeof(ImageKey) == 104, "an image key has no padding");
    struct ImageMemo {
        // The command last made from `key` (valid with `made`): none when the picture was
        // too small, else drawn at pixelWidth x pixelHeight with the picture `found`. What a
        // still frame reads comes first, together.
        ImageKey key;
        bool made = false, sized = false, drawn = false;
        float pixelWidth = 0.0f, pixelHeight = 0.0f;
        std::int64_t lastUsed = 0;
        SpriteTextures::Found found;
        std::array<SDL_Vertex, 4> quad4{};
        std::string sprite;
        MappedFour corners, quad;
    };
    // The same for a label: its words, and what they are laid out and placed by.
    struct TextKey {
        std::uint64_t projection = 0;
        std::array<Vector3, 4> world{};
        Rect rect;
        float lineSpacing = 0.0f;
        int fontSize = 0;
        std::uint8_t style = 0, alignment = 0, richText = 0, wrap = 0;
        SDL_Color color{};  // the words' colour, and the label's alpha in `a`
    };
    static_assert(sizeof(TextKey) == 88, "a label key has no padding");
    struct TextMemo {
        TextKey key;
        std::string text;
        std::uint64_t textsErased = 0;  // entry stands while no label picture went since
        bool made = false;
        bool stoodIn = false;        // shown from a picture of another size, for now
        TextEntry* entry = nullptr;  // null: nothing drawn
        int pixelSize = 0;           // of entry's picture
        int wanted = 0;              // the pixel size it was wanted at when last prepared
        std::array<SDL_Vertex, 4> quad4{};
        std::int64_t lastUsed = 0;
    };
    // Maps the four points, or gives what `kept` holds when they and the projection are the
    // same (with `kept` null, always maps them).
    static bool MapFour(const Projection& projection, const std::array<Vector3, 4>& world,
                        MappedFour* kept, SDL_FPoint out[4]);
    // The id for `canvas`'s projection this frame: last frame's when the value is the same.
    std::uint64_t ProjectionId(const UI::Canvas& canvas, const Projection& projection);

    void Init();
    void PrepareItem(const UI::DrawItem& item, const Projection& projection);
    void PrepareImage(const UI::Image& image, const UI::DrawItem& item,
                      const Projection& projection);
    void PrepareText(const UI::Text& text, const UI::DrawItem& item, const Projection& projection);
    void PrepareWorldCanvas(const UI::Canvas& canvas,
                            const std::vector<const UI::DrawItem*>& items);
    // Starts making the pictures of a world canvas about to come into view.
    // A canvas's texture of that size in place of the one it has (logged when it cannot be
    // made).
    bool MakeTarget(WorldTarget& target, int width, int height);
    void WarmWorldCanvas(const UI::Canvas& canvas, const std::vector<const UI::DrawItem*>& items,
                         const Matrix4x4& toLocal, float bw, float bh);
    // A world point in the target's pixels (y up) seen through `camera`, and its distance.
    Vector3 ToTarget(const Camera::Mapping& camera, Vector3 world) const;
    // Null when it would have to be drawn anew and `mayWait` and the frame's text budget is
    // spent.
    // With `waitAnyway`, whatever the budget.
    TextEntry* TextFor(const UI::Text& text, int pixelSize, float wrapWidth, bool mayWait = false,
                       bool waitAnyway = false);
    // Lets go of what was not drawn lately; with `allUnused`, of all the last frame did not use.
    void EvictUnused(bool allUnused = false);
    // A texture about to be destroyed: a later texture at the same address must not be
    // taken for it, so a picture that used it is drawn whole next time.
    void Retire(SDL_Texture* texture);

    // Drawing (UiRendererDraw.cpp).
    // How many leading and trailing commands match the frame drawn last (sameHead_,
    // sameTail_); true when all do.
    bool CompareWithDrawn();
    // units_ for current_, taking the drawn frame's units where the commands match.
    void ListCurrentUnits();
    // Appends the units of the commands [from, to) (from 0: clears `out` first); false when the
    // last one runs past `to`.
    bool ListUnits(const Frame& frame, std::vector<Unit>& out, std::uint32_t from,
                   std::uint32_t to = UINT32_MAX) const;
    bool SameUnit(const Unit& a, const Unit& b) const;
    // The colour the picture is cleared to, and how many leading commands that stands for.
    SDL_Color ClearFor(const Frame& frame, size_t& skip) const;
    void DrawWhole(SDL_Color clear, size_t skip);
    // False when the changes cover so much that drawing it whole is cheaper.
    bool DrawChanged(SDL_Color clear, size_t skip);
    // Paints the canvas texture of `unit` unless it shows these commands already.
    void DrawCanvasTexture(const Unit& unit);
    WorldTarget* TargetOf(const SDL_Texture* texture);
    bool UsesChangedTexture(const Unit& unit) const;
    // Lays a canvas seen square on at its texture's size with a plain copy; false otherwise.
    bool CopyCanvasTexture(const Command& end);
    void LayCanvasTexture(const Command& end);
    void DrawCommand(const Command& cmd);
    // Blends a translucent solid rectangle into the screen surface; false when the renderer
    // is not drawing the screen or the surface is not one blended that way (nothing drawn).
    bool BlendOnScreen(const SDL_FRect& rect, SDL_Color color);
    // Draws a command naming a stand-in whose picture is not held, a band of the picture at a
    // time, when that gives the same pixels; false when it does not (nothing drawn).
    bool CopyInBands(const Command& cmd);
    // Draws the units that touch `pass` back to front, each only where it may show; `clip` is
    // the pass's own clip rectangle (null: none).
    void DrawUnits(const PixelRect& pass, const SDL_Rect* clip, size_t skip);
    void DrawUnit(const Unit& unit);
    // The pixels a command covers with fully opaque colour (empty when it is not known to).
    PixelRect OpaqueArea(const Command& cmd) const;

    SDL_Renderer* renderer_;
    SDL_Surface* screenSurface_ = nullptr;
    SpriteTextures sprites_;
    FontLibrary fonts_;
    Color clear_ = Color::FromBytes(30, 36, 48);
    std::int64_t frame_ = 0;
    int outputWidth_ = 0, outputHeight_ = 0;
    std::vector<UI::DrawItem> items_;  // this frame's, from the UI toolkit
    Frame current_;
    Frame drawn_;
    bool drawnOnce_ = false;
    bool prepared_ = false;  // current_ is newer than drawn_
    bool budgeted_ = false;
    std::chrono::steady_clock::duration textSpent_{};  // drawing labels, this frame
    std::chrono::steady_clock::duration textBudget_ = TEXT_BUDGET;
    bool textsOwed_ = false;  // some label was shown from a picture of another size
    bool paintsCanvas_ = false;  // a canvas picture is painted afresh in this frame
    bool partial_ = false;
    SDL_Color drawnClear_{};
    DrawReport lastDraw_;
    std::vector<Unit> units_, drawnUnits_;
    size_t sameHead_ = 0, sameTail_ = 0;         // commands, from CompareWithDrawn
    size_t unitHead_ = 0, unitTail_ = 0;         // units of units_ the same as in drawnUnits_
    std::vector<std::uint8_t> redrawCanvas_;     // per unit of units_
    std::vector<SDL_Texture*> freshTargets_;     // canvas textures made in this Prepare
    std::vector<SDL_Texture*> changedTextures_;  // new pixels since the last Draw
    DirtyRegion dirty_;
    bool occlude_ = false;
    OcclusionGrid occlusion_;
    struct PartRange {
        std::uint32_t begin = 0, count = 0;
    };
    std::vector<PixelRect> parts_;       // where the units of a pass are drawn
    std::vector<PartRange> partRanges_;  // per unit of units_: its parts in parts_
    std::vector<PixelRect> unitParts_;   // scratch
    int unitsLeftOut_ = 0;
    std::vector<PixelRect> drawnRects_;
    bool clipped_ = false;  // drawing a clipped pass of DrawChanged
    PixelRect clip_;        // its rectangle
    std::vector<int> clippedIndices_;
    bool canvasCache_ = true;
    bool repaintCanvases_ = false;
    int canvasesPainted_ = 0;
    std::map<std::string, TextEntry, std::less<>> texts_;
    std::map<std::int32_t, WorldTarget> worldTargets_;
    // Projecting a thousand pieces' corners is most of preparing a frame, and most pieces stand
    // still: their mapped corners are kept per image and per canvas projection.
    std::unordered_map<const UI::Graphic*, ImageMemo> imageMemos_;
    // The memos in the order their images came in the last frame and in this one: a frame
    // like the last finds each in turn, without hashing.
    struct MemoAt {
        const UI::Graphic* graphic;
        ImageMemo* memo;
    };
    std::vector<MemoAt> imageOrder_, nextImageOrder_;
    size_t imageOrderAt_ = 0;
    std::unordered_map<const UI::Graphic*, TextMemo> textMemos_;
    std::uint64_t textsErased_ = 0;  // label pictures let go so far
    struct KnownProjection {
        Projection projection;
        std::int64_t lastUsed = 0;
    };
    std::unordered_map<const UI::Canvas*, KnownProjection> projections_;
    // Where each world canvas out of view lay in the last frame (its projected block, in
    // target pixels): one moving into view is seen coming.
    struct Seen {
        float minX = 0, minY = 0, maxX = 0, maxY = 0;
        std::int64_t frame = 0;
    };
    std::unordered_map<const UI::Canvas*, Seen> worldSeen_;
    // A world canvas's grid projected through the camera, with what it was projected from
    // (the block's edges, the canvas's poses up its chain, the camera, the target), as bits:
    // a still camera over a still canvas gives the same grid again without projecting it.
    struct ProjectedGrid {
        std::vector<std::uint32_t> key;
        std::vector<SDL_Vertex> grid;
        std::vector<bool> valid;
        std::vector<int> indices;
        bool anyOnScreen = false, overlapsScreen = false;
        float minX = 0, maxX = 0, minY = 0, maxY = 0;  // of the laid cells, in target pixels
        std::int64_t lastUsed = 0;
    };
    std::unordered_map<const UI::Canvas*, ProjectedGrid> grids_;
    std::vector<std::uint32_t> gridKey_;  // scratch
    void ProjectGrid(ProjectedGrid& out, const Transform& t, const Camera::Mapping& view,
                     const Camera& camera, float x0, float y0, float bw, float bh) const;
    std::uint64_t nextProjectionId_ = 0;
    ScaledCopies scaled_;
    std::uint64_t spriteGeneration_ = 0;
    bool measureInstalled_ = false;
    bool firstPrepare_ = true;
    SDL_BlendMode premultiplied_ = SDL_BLENDMODE_BLEND;
    std::unique_ptr<CameraPictures> pictures_;
    const Camera* viewCamera_ = nullptr;
    int viewWidth_ = 0, viewHeight_ = 0;
    SDL_Texture* viewTarget_ = nullptr;
};

}  // namespace Engine
