#include "engine/sdl/UiRenderer.h"

#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/math/Matrix4x4.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Device.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/SceneObject.h"
#include "engine/sdl/CameraPictures.h"
#include "engine/sdl/UiRendererParts.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Raycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Engine {

using UI::Canvas;
using UI::DrawItem;
using UI::RenderMode;
using namespace RendererParts;

namespace {

constexpr int WORLD_GRID = UiRenderer::WORLD_GRID;
constexpr int MAX_TARGET_SIDE = 2048;  // largest world-canvas texture side

// Target pixels per canvas unit seen through a camera's picture: the longest projected
// vertical edge of a grid cell over the cell's height, among the edges that reach into the
// picture. What lies beyond its edges (the room carried on around a place, nearer to the
// camera and so drawn larger) would ask for a sharper texture than anything seen needs.
float ViewPixelsPerUnit(const std::vector<SDL_Vertex>& grid, const std::vector<bool>& valid,
                        float blockHeight, float width, float height) {
    const int side = WORLD_GRID + 1;
    float longest = 0.0f, longestSeen = 0.0f;
    for (int gy = 0; gy < WORLD_GRID; ++gy) {
        for (int gx = 0; gx < side; ++gx) {
            const size_t a = size_t(gy * side + gx), b = a + size_t(side);
            if (!valid[a] || !valid[b])
                continue;
            const SDL_FPoint p = grid[a].position, q = grid[b].position;
            const float length = Distance(p, q);
            longest = std::max(longest, length);
            if (std::max(p.x, q.x) >= 0.0f && std::min(p.x, q.x) <= width &&
                std::max(p.y, q.y) >= 0.0f && std::min(p.y, q.y) <= height)
                longestSeen = std::max(longestSeen, length);
        }
    }
    // A picture that sees no line of the grid (it lies within a cell): the sharpest line
    // stands for it.
    return (longestSeen > 0.0f ? longestSeen : longest) / (blockHeight / WORLD_GRID);
}

}  // namespace

UiRenderer::UiRenderer(SDL_Renderer* renderer, SpriteSource sprites)
    : renderer_(renderer), sprites_(renderer, std::move(sprites)), scaled_(renderer) {
    Init();
}

UiRenderer::UiRenderer(SDL_Renderer* renderer, SpriteTextures& sharedSprites)
    : renderer_(renderer), sprites_(sharedSprites), scaled_(renderer) {
    Init();
}

void UiRenderer::Init() {
    // Canvas textures hold premultiplied colour (that is what blending into a cleared target
    // leaves); laying them into the picture needs the matching blend where the renderer has it.
    premultiplied_ = SDL_ComposeCustomBlendMode(
        SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
        SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    SDL_RendererInfo info{};
    const bool software =
        SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    // A software renderer draws into one surface that keeps its pixels between frames.
    partial_ = software;
    occlude_ = software;
    spriteGeneration_ = sprites_.Generation();
    pictures_ = std::make_unique<CameraPictures>(renderer_, sprites_);
}

void UiRenderer::SetDrawingPath(DrawingPath path) {
    const bool software = path == DrawingPath::Software;
    partial_ = software;
    occlude_ = software;
    scaled_.SetEnabled(software);
    Invalidate();
}

void UiRenderer::SetBudgeted(bool budgeted) {
    budgeted_ = budgeted;
    sprites_.SetBudgeted(budgeted);
    if (pictures_)
        pictures_->SetBudgeted(budgeted);
}

UiRenderer::~UiRenderer() {
    if (measureInstalled_)
        UI::Text::SetMeasureFunction(nullptr);
    for (auto& [key, e] : texts_) {
        if (e.texture)
            SDL_DestroyTexture(e.texture);
    }
    for (auto& [id, t] : worldTargets_) {
        if (t.texture)
            SDL_DestroyTexture(t.texture);
    }
}

void UiRenderer::InstallTextMeasure() {
    measureInstalled_ = true;
    UI::Text::SetMeasureFunction([this](const UI::Text& label, float wrapWidth) {
        TextLayoutRequest request;
        request.runs =
            ParseRichText(label.text, label.richText, BaseStyleOf(label), label.fontSize);
        request.pixelSize = std::max(1, label.fontSize);
        request.wrapWidth = wrapWidth;
        request.lineSpacing = label.lineSpacing;
        const LaidOutText layout = LayoutText(fonts_, request);
        return Vector2{float(layout.width), float(layout.height)};
    });
}

bool UiRenderer::Prepare() {
    ++frame_;
    if (sprites_.Generation() != spriteGeneration_) {
        // New textures may sit where the old ones were: nothing drawn can be trusted.
        spriteGeneration_ = sprites_.Generation();
        scaled_.DropAll();
        Invalidate();
    }
    // The very first frame shows at once, without waiting for any picture.
    // New copies of pictures are made side by side while the frame is prepared (see Draw).
    sprites_.BeginFrame(firstPrepare_, true);
    firstPrepare_ = false;
    current_.Clear();
    textSpent_ = {};
    textsOwed_ = false;
    imageOrder_.swap(nextImageOrder_);
    nextImageOrder_.clear();
    imageOrderAt_ = 0;
    freshTargets_.clear();
    paintsCanvas_ = false;
    prepared_ = true;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (viewCamera_ != nullptr) {
        w = viewWidth_;
        h = viewHeight_;
    }
    if (pictures_)
        pictures_->BeginFrame(frame_);
    if (w != outputWidth_ || h != outputHeight_) {
        outputWidth_ = w;
        outputHeight_ = h;
        Invalidate();
    }
    Canvas::ForceUpdateCanvases();
    // Kept between frames: a thousand items' worth of memory is not asked for every frame.
    std::vector<DrawItem>& items = items_;
    UI::CollectDrawList(items);

    std::vector<const Canvas*> worldDone;
    // Items come canvas by canvas: how one canvas maps to pixels is worked out once for its run.
    const Canvas* mapped = nullptr;
    RenderMode mode = RenderMode::ScreenSpaceOverlay;
    Projection p;
    for (const DrawItem& item : items) {
        const Canvas* canvas = item.canvas;
        if (canvas == nullptr)
            continue;
        if (canvas != mapped) {
            mapped = canvas;
            mode = canvas->EffectiveRenderMode();
            p = Projection{};
            p.targetHeight = float(outputHeight_);
            if (mode == RenderMode::ScreenSpaceCamera && canvas->EventCamera() != nullptr) {
                p.mode = Projection::Mode::Camera;
                p.camera = canvas->EventCamera()->CurrentMapping();
            }
            p.id = ProjectionId(*canvas, p);
        }
        if (viewCamera_ != nullptr && mode == RenderMode::ScreenSpaceOverlay)
            continue;  // a camera's picture shows the world, not the screen's overlays
        // Seen through another camera, a camera canvas is what it is in the room: a plane
        // in front of its own camera.
        if (mode == RenderMode::WorldSpace || viewCamera_ != nullptr) {
            if (std::find(worldDone.begin(), worldDone.end(), canvas) != worldDone.end())
                continue;
            worldDone.push_back(canvas);
            std::vector<const DrawItem*> own;
            for (const DrawItem& other : items) {
                if (other.canvas == canvas)
                    own.push_back(&other);
            }
            PrepareWorldCanvas(*canvas, own);
            continue;
        }
        PrepareItem(item, p);
    }
    EvictUnused();
    if (pictures_) {
        std::vector<SDL_Texture*> retired;
        pictures_->EvictUnused(retired);
        for (SDL_Texture* t : retired) Retire(t);
    }
    const bool same = CompareWithDrawn();
    return !drawnOnce_ || !freshTargets_.empty() || !changedTextures_.empty() || !same;
}

void UiRenderer::WarmWorldCanvas(const Canvas& canvas, const std::vector<const DrawItem*>& items,
                                 const Matrix4x4& toLocal, float bw, float bh) {
    // Made a frame early, a canvas picture and its pictures are held beside those of the
    // places still in view: with two large canvas pictures held already (a travel between
    // them), they are made when they are needed instead, so that a travel past three places
    // never holds three at once.
    int held = 0;  // (a place just left behind is held for a couple of frames more)
    for (const auto& [id, target] : worldTargets_) {
        if (target.texture != nullptr &&
            size_t(target.width) * size_t(target.height) * 4 >= SpriteTextures::LARGE_BYTES)
            ++held;
    }
    if (held >= 2)
        return;
    // The sizes its pictures will be painted at into the canvas's texture (as below).
    const float ppu = std::min({std::max(canvas.ScaleFactor(), 0.05f), float(MAX_TARGET_SIDE) / bw,
                                float(MAX_TARGET_SIDE) / bh});
    // The canvas picture itself: a new one of a window's size costs a couple of
    // milliseconds in fresh memory alone, better spent in this frame than in the next, which
    // paints it.
    WorldTarget& target = worldTargets_[canvas.InstanceId()];
    if (target.texture == nullptr &&
        MakeTarget(target, std::max(1, int(std::lround(bw * ppu))),
                   std::max(1, int(std::lround(bh * ppu))))) {
        target.ppu = ppu;
        target.lastUsed = frame_;
    }
    for (const DrawItem* item : items) {
        if (item->graphic == nullptr || item->color.a <= 0.002f ||
            typeid(*item->graphic) != typeid(UI::Image))
            continue;
        const auto& image = static_cast<const UI::Image&>(*item->graphic);
        if (image.sprite.empty() || RenderTexture::IsPictureId(image.sprite))
            continue;
        Vector3 l[4];
        for (int k = 0; k < 4; ++k) l[k] = toLocal.MultiplyPoint3x4(item->worldCorners[size_t(k)]);
        const SDL_FPoint whole = WholePictureSize(image, Vector3::Distance(l[1], l[2]) * ppu,
                                                  Vector3::Distance(l[0], l[1]) * ppu);
        sprites_.Warm(image.sprite, whole.x, whole.y);
    }
}

std::int64_t UiRenderer::CanvasPixels() const {
    std::int64_t pixels = 0;
    for (const auto& [id, target] : worldTargets_) {
        if (target.texture != nullptr)
            pixels += std::int64_t(target.width) * target.height;
    }
    return pixels;
}

bool UiRenderer::MakeTarget(WorldTarget& target, int tw, int th) {
    if (target.texture) {
        Retire(target.texture);
        SDL_DestroyTexture(target.texture);
    }
    target.texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, tw, th);
    target.width = tw;
    target.height = th;
    target.made = frame_;
    target.paintedValid = false;
    if (target.texture == nullptr) {
        LogError(fmt::format("Cannot create a {0}x{1} canvas texture: {2}", tw, th, SDL_GetError()));
        return false;
    }
    SDL_SetTextureScaleMode(target.texture, SDL_ScaleModeLinear);
    if (SDL_SetTextureBlendMode(target.texture, premultiplied_) != 0)
        SDL_SetTextureBlendMode(target.texture, SDL_BLENDMODE_BLEND);
    return true;
}

void UiRenderer::ProjectGrid(ProjectedGrid& out, const Transform& t, const Camera::Mapping& view,
                             const Camera& camera, float x0, float y0, float bw, float bh) const {
    out.grid.clear();
    out.valid.clear();
    out.indices.clear();
    out.anyOnScreen = false;
    for (int gy = 0; gy <= WORLD_GRID; ++gy) {
        for (int gx = 0; gx <= WORLD_GRID; ++gx) {
            const float fx = float(gx) / WORLD_GRID, fy = float(gy) / WORLD_GRID;
            const Vector3 world = t.TransformPoint({x0 + bw * fx, y0 + bh * fy, 0.0f});
            const Vector3 s = ToTarget(view, world);
            const bool ok = s.z > camera.nearClipPlane;
            out.valid.push_back(ok);
            const SDL_FPoint p{s.x, float(outputHeight_) - s.y};
            if (ok && p.x >= -1 && p.y >= -1 && p.x <= outputWidth_ + 1 && p.y <= outputHeight_ + 1)
                out.anyOnScreen = true;
            out.grid.push_back({p, {255, 255, 255, 255}, {fx, 1.0f - fy}});
        }
    }
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (int gy = 0; gy < WORLD_GRID; ++gy) {
        for (int gx = 0; gx < WORLD_GRID; ++gx) {
            const int a = gy * (WORLD_GRID + 1) + gx, b = a + 1, c = a + WORLD_GRID + 1, d = c + 1;
            if (!out.valid[size_t(a)] || !out.valid[size_t(b)] || !out.valid[size_t(c)] ||
                !out.valid[size_t(d)])
                continue;
            out.indices.insert(out.indices.end(), {a, b, d, a, d, c});
            for (int k : {a, b, c, d}) {
                minX = std::min(minX, out.grid[size_t(k)].position.x);
                maxX = std::max(maxX, out.grid[size_t(k)].position.x);
                minY = std::min(minY, out.grid[size_t(k)].position.y);
                maxY = std::max(maxY, out.grid[size_t(k)].position.y);
            }
        }
    }
    out.overlapsScreen = !out.indices.empty() && maxX >= 0 && minX <= float(outputWidth_) &&
                         maxY >= 0 && minY <= float(outputHeight_);
    out.minX = minX;
    out.maxX = maxX;
    out.minY = minY;
    out.maxY = maxY;
}

void UiRenderer::PrepareWorldCanvas(const Canvas& canvas,
                                    const std::vector<const DrawItem*>& items) {
    const Camera* camera = viewCamera_ != nullptr ? viewCamera_ : canvas.EventCamera();
    if (camera == nullptr || items.empty())
        return;
    const UI::RectTransform& crt = canvas.rectTransform();
    const Transform& t = crt.gameObject().transform();
    const Matrix4x4 toLocal = t.WorldToLocalMatrix();
    // The texture covers the canvas and what sticks out of it (a piece dragged past an edge),
    // but no more than one canvas size beyond each edge.
    const Rect r = crt.GetRect();
    float x0 = r.XMin(), x1 = r.XMax(), y0 = r.YMin(), y1 = r.YMax();
    for (const DrawItem* item : items) {
        for (const Vector3& c : item->worldCorners) {
            const Vector3 l = toLocal.MultiplyPoint3x4(c);
            x0 = std::min(x0, l.x);
            x1 = std::max(x1, l.x);
            y0 = std::min(y0, l.y);
            y1 = std::max(y1, l.y);
        }
    }
    x0 = std::max(x0, r.XMin() - r.width);
    x1 = std::min(x1, r.XMax() + r.width);
    y0 = std::max(y0, r.YMin() - r.height);
    y1 = std::min(y1, r.YMax() + r.height);
    const float bw = x1 - x0, bh = y1 - y0;
    if (bw <= 0.0f || bh <= 0.0f)
        return;

    // Project a grid over the block first: a canvas out of view costs nothing. The grid of
    // the last frame stands while everything it was projected from does.
    const Camera::Mapping view = camera->CurrentMapping();
    ProjectedGrid& projected = grids_[&canvas];
    projected.lastUsed = frame_;
    std::vector<std::uint32_t>& key = gridKey_;
    key.clear();
    auto bits = [&key](float f) { key.push_back(std::bit_cast<std::uint32_t>(f)); };
    for (float f :
         {x0, x1, y0, y1, camera->nearClipPlane, float(outputWidth_), float(outputHeight_),
          float(viewWidth_), float(viewHeight_), viewCamera_ != nullptr ? 1.0f : 0.0f})
        bits(f);
    for (const Transform* up = &t; up != nullptr; up = up->Parent()) {
        for (float f : {up->localPosition.x, up->localPosition.y, up->localPosition.z,
                        up->localRotation.x, up->localRotation.y, up->localRotation.z,
                        up->localRotation.w, up->localScale.x, up->localScale.y, up->localScale.z})
            bits(f);
    }
    for (float f :
         {view.inverseRotation.x, view.inverseRotation.y, view.inverseRotation.z,
          view.inverseRotation.w, view.unturned ? 1.0f : 0.0f, view.position.x, view.position.y,
          view.position.z, view.orthographic ? 1.0f : 0.0f, view.orthographicSize, view.tanHalf,
          view.aspect, view.pixelWidth, view.pixelHeight})
        bits(f);
    if (projected.key != key) {
        projected.key = key;
        ProjectGrid(projected, t, view, *camera, x0, y0, bw, bh);
    }
    const std::vector<SDL_Vertex>& grid = projected.grid;
    const std::vector<bool>& valid = projected.valid;
    const std::vector<int>& indices = projected.indices;
    if (!projected.overlapsScreen && !projected.anyOnScreen) {
        // Out of view: one moving into view in the next frame (as it moved in this one) has
        // its pictures unpacked meanwhile, off the main thread where the renderer can.
        if (viewCamera_ == nullptr && !indices.empty()) {
            const float minX = projected.minX, maxX = projected.maxX;
            const float minY = projected.minY, maxY = projected.maxY;
            auto seen = worldSeen_.find(&canvas);
            if (seen != worldSeen_.end() && seen->second.frame == frame_ - 1) {
                const Seen& was = seen->second;
                const float nx0 = 2 * minX - was.minX, nx1 = 2 * maxX - was.maxX;
                const float ny0 = 2 * minY - was.minY, ny1 = 2 * maxY - was.maxY;
                if (nx1 >= 0 && nx0 <= float(outputWidth_) && ny1 >= 0 &&
                    ny0 <= float(outputHeight_))
                    WarmWorldCanvas(canvas, items, toLocal, bw, bh);
            }
            worldSeen_[&canvas] = {minX, minY, maxX, maxY, frame_};
        }
        return;
    }

    // Texture pixels per canvas unit: what the camera shows, so that a canvas seen square on
    // is laid in pixel for pixel (a pan moves it without scaling). A texture within 2 % of
    // that is kept (through another camera, within 10 %); while the size keeps changing (a
    // zoom) it goes in steps of half an octave, so that a moving camera does not make a new
    // texture every frame.
    WorldTarget& target = worldTargets_[canvas.InstanceId()];
    float ppu = std::max(
        viewCamera_ != nullptr
            ? ViewPixelsPerUnit(grid, valid, bh, float(outputWidth_), float(outputHeight_))
            : canvas.ScaleFactor(),
        0.05f);
    // Through another camera the density is a sample along the grid's lines, which move with
    // the canvas's extent (a place's surround going as the camera leaves it): within a tenth,
    // the canvas keeps its density, and its labels the pixel sizes they were drawn at.
    const float keep = viewCamera_ != nullptr ? 0.1f : 0.02f;
    if (target.texture != nullptr && std::fabs(ppu / target.ppu - 1.0f) < keep)
        ppu = target.ppu;
    else if (target.texture != nullptr && frame_ - target.made < 30)
        ppu = std::exp2(std::round(std::log2(ppu) * 2.0f) / 2.0f);
    ppu = std::min({ppu, float(MAX_TARGET_SIDE) / bw, float(MAX_TARGET_SIDE) / bh});
    const int tw = std::max(1, int(std::lround(bw * ppu)));
    const int th = std::max(1, int(std::lround(bh * ppu)));
    if (target.texture == nullptr || target.width != tw || target.height != th) {
        if (!MakeTarget(target, tw, th))
            return;
        freshTargets_.push_back(target.texture);
    }
    // A canvas picture painted in this frame (new, or made a frame early).
    paintsCanvas_ = paintsCanvas_ || !target.paintedValid;
    target.lastUsed = frame_;
    target.ppu = ppu;

    current_.Push(Command::Kind::BeginTarget, target.texture, nullptr, 0);
    Projection plane;
    plane.mode = Projection::Mode::Plane;
    plane.worldToLocal = toLocal;
    plane.ppu = ppu;
    plane.left = x0;
    plane.top = y1;
    plane.id = ProjectionId(canvas, plane);
    for (const DrawItem* item : items) PrepareItem(*item, plane);
    current_.Push(Command::Kind::EndTarget, target.texture, grid.data(), grid.size(),
                  indices.data(), indices.size());
}

}  // namespace Engine
