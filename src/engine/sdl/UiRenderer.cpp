#include "engine/sdl/UiRenderer.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/math/Matrix4x4.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Device.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/SceneObject.h"
#include "engine/sdl/CameraPictures.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Raycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Engine {

using UI::Canvas;
using UI::DrawItem;
using UI::RenderMode;

namespace {

constexpr int WORLD_GRID = UiRenderer::WORLD_GRID;
constexpr int MAX_TARGET_SIDE = 2048;  // largest world-canvas texture side

SDL_Color ToSdl(const Color& c) {
    return {Color::ToByte(c.r), Color::ToByte(c.g), Color::ToByte(c.b), Color::ToByte(c.a)};
}

bool Near(float a, float b) {
    return std::fabs(a - b) < 0.01f;
}

float Distance(SDL_FPoint a, SDL_FPoint b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

Vector3 Lerp3(Vector3 a, Vector3 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

// A point of an element's rectangle given as fractions of its width and height (0,0 lower
// left), from the world corners in engine order (BL, TL, TR, BR).
Vector3 CornerPoint(const std::array<Vector3, 4>& c, float fx, float fy) {
    return Lerp3(Lerp3(c[0], c[3], fx), Lerp3(c[1], c[2], fx), fy);
}

// The style a label's text starts in, before any rich-text tag.
TextRunStyle BaseStyleOf(const UI::Text& label) {
    TextRunStyle base;
    base.bold =
        label.fontStyle == UI::FontStyle::Bold || label.fontStyle == UI::FontStyle::BoldAndItalic;
    base.italic =
        label.fontStyle == UI::FontStyle::Italic || label.fontStyle == UI::FontStyle::BoldAndItalic;
    return base;
}

// Target pixels per canvas unit seen through a camera's picture: the longest projected
// vertical edge of a grid cell over the cell's height.
float ViewPixelsPerUnit(const std::vector<SDL_Vertex>& grid, const std::vector<bool>& valid,
                        float blockHeight) {
    const int side = WORLD_GRID + 1;
    float longest = 0.0f;
    for (int gy = 0; gy < WORLD_GRID; ++gy) {
        for (int gx = 0; gx < side; ++gx) {
            const size_t a = size_t(gy * side + gx), b = a + size_t(side);
            if (valid[a] && valid[b])
                longest = std::max(longest, Distance(grid[a].position, grid[b].position));
        }
    }
    return longest / (blockHeight / WORLD_GRID);
}

}  // namespace

struct UiRenderer::Projection {
    enum class Mode { Pixels, Camera, Plane } mode = Mode::Pixels;
    float targetHeight = 0.0f;
    const Camera* camera = nullptr;
    Matrix4x4 worldToLocal;
    float ppu = 1.0f;
    float left = 0.0f, top = 0.0f;

    bool Map(Vector3 world, SDL_FPoint& out) const {
        switch (mode) {
            case Mode::Pixels:
                out = {world.x, targetHeight - world.y};
                return true;
            case Mode::Camera: {
                const Vector3 s = camera->WorldToScreenPoint(world);
                if (!(s.z > 0.0f))
                    return false;
                out = {s.x, targetHeight - s.y};
                return true;
            }
            case Mode::Plane: {
                const Vector3 l = worldToLocal.MultiplyPoint3x4(world);
                out = {(l.x - left) * ppu, (top - l.y) * ppu};
                return true;
            }
        }
        return false;
    }
};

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
    spriteGeneration_ = sprites_.Generation();
    pictures_ = std::make_unique<CameraPictures>(renderer_, sprites_);
}

void UiRenderer::SetBudgeted(bool budgeted) {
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
    sprites_.BeginFrame(firstPrepare_);
    firstPrepare_ = false;
    current_.Clear();
    freshTargets_.clear();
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
    std::vector<DrawItem> items;
    UI::CollectDrawList(items);

    std::vector<const Canvas*> worldDone;
    for (const DrawItem& item : items) {
        const Canvas* canvas = item.canvas;
        if (canvas == nullptr)
            continue;
        const RenderMode mode = canvas->EffectiveRenderMode();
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
        Projection p;
        p.targetHeight = float(outputHeight_);
        if (mode == RenderMode::ScreenSpaceCamera && canvas->EventCamera() != nullptr) {
            p.mode = Projection::Mode::Camera;
            p.camera = canvas->EventCamera();
        }
        PrepareItem(item, p);
    }
    EvictUnused();
    if (pictures_) {
        std::vector<SDL_Texture*> retired;
        pictures_->EvictUnused(retired);
        for (SDL_Texture* t : retired) Retire(t);
    }
    return !drawnOnce_ || !freshTargets_.empty() || !changedTextures_.empty() ||
           !(current_ == drawn_);
}

void UiRenderer::PrepareItem(const DrawItem& item, const Projection& projection) {
    if (item.color.a <= 0.002f || item.graphic == nullptr)
        return;
    if (const auto* image = dynamic_cast<const UI::Image*>(item.graphic)) {
        PrepareImage(*image, item, projection);
    } else if (const auto* text = dynamic_cast<const UI::Text*>(item.graphic)) {
        PrepareText(*text, item, projection);
    }
}

void UiRenderer::PrepareImage(const UI::Image& image, const DrawItem& item,
                              const Projection& projection) {
    SDL_FPoint corners[4];
    for (int i = 0; i < 4; ++i) {
        if (!projection.Map(item.worldCorners[size_t(i)], corners[i]))
            return;
    }
    const float pixelWidth = Distance(corners[1], corners[2]);
    const float pixelHeight = Distance(corners[0], corners[1]);
    if (pixelWidth < 0.01f || pixelHeight < 0.01f)
        return;

    const Rect& r = item.rect;
    SDL_Texture* texture = nullptr;
    Rect d = r;
    if (RenderTexture::IsPictureId(image.sprite)) {
        if (pictures_ == nullptr)
            return;  // a camera's picture within a camera's picture
        const CameraPictures::Found found = pictures_->Get(
            image.sprite, pixelWidth, pixelHeight, image.preserveAspect, item.color.a >= 1.0f);
        if (found.texture == nullptr)
            return;
        texture = found.texture;
        d = image.DrawRect({float(found.width), float(found.height)}, r);
    } else if (!image.sprite.empty()) {
        const SpriteTextures::Found found = sprites_.Get(image.sprite, pixelWidth, pixelHeight);
        if (found.texture == nullptr)
            return;  // unknown (logged by the source) or coming in a later frame
        texture = found.texture;
        d = image.DrawRect({float(found.width), float(found.height)}, r);
    }
    float fx0 = 0, fy0 = 0, fx1 = 1, fy1 = 1;
    if (r.width > 0.0f && r.height > 0.0f) {
        fx0 = (d.XMin() - r.XMin()) / r.width;
        fx1 = (d.XMax() - r.XMin()) / r.width;
        fy0 = (d.YMin() - r.YMin()) / r.height;
        fy1 = (d.YMax() - r.YMin()) / r.height;
    }
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;  // v from the top of the picture
    if (image.type == UI::ImageType::Simple) {
        u0 = image.uvRect.XMin();
        u1 = image.uvRect.XMax();
        v0 = 1.0f - image.uvRect.YMax();
        v1 = 1.0f - image.uvRect.YMin();
    }
    const SDL_Color color = ToSdl(item.color);
    auto vertex = [&](float fx, float fy, float u, float v, SDL_Vertex& out) {
        SDL_FPoint p;
        if (!projection.Map(CornerPoint(item.worldCorners, fx, fy), p))
            return false;
        out = {p, color, {u, v}};
        return true;
    };

    if (image.type == UI::ImageType::Filled) {
        const float amount = std::clamp(image.fillAmount, 0.0f, 1.0f);
        if (amount <= 0.0f)
            return;
        if (image.fillMethod == UI::FillMethod::Horizontal) {
            if (image.fillOrigin == 1) {
                fx0 = fx1 - (fx1 - fx0) * amount;
                u0 = 1.0f - amount;
            } else {
                fx1 = fx0 + (fx1 - fx0) * amount;
                u1 = amount;
            }
        } else if (image.fillMethod == UI::FillMethod::Vertical) {
            if (image.fillOrigin == 1) {
                fy0 = fy1 - (fy1 - fy0) * amount;
                v1 = amount;
            } else {
                fy1 = fy0 + (fy1 - fy0) * amount;
                v0 = 1.0f - amount;
            }
        } else if (amount < 1.0f) {
            // Radial fills sweep clockwise from the origin side (0 bottom, 1 right, 2 top,
            // 3 left) as a fan of thin triangles.
            const float start =
                std::array<float, 4>{-90.0f, 0.0f, 90.0f,
                                     180.0f}[size_t(std::clamp(image.fillOrigin, 0, 3))] *
                float(M_PI) / 180.0f;
            const float sweep = amount * 2.0f * float(M_PI);
            const int steps = std::max(2, int(std::ceil(64 * amount)));
            auto edgePoint = [](float angle) {
                const float cx = std::cos(angle), cy = std::sin(angle);
                const float m = std::max(std::fabs(cx), std::fabs(cy));
                return std::pair<float, float>{0.5f + 0.5f * cx / m, 0.5f + 0.5f * cy / m};
            };
            SDL_Vertex centre;
            if (!vertex(fx0 + (fx1 - fx0) * 0.5f, fy0 + (fy1 - fy0) * 0.5f, 0.5f, 0.5f, centre))
                return;
            SDL_Vertex previous{};
            std::vector<SDL_Vertex> fan;
            for (int i = 0; i <= steps; ++i) {
                auto [ex, ey] = edgePoint(start - sweep * float(i) / float(steps));
                SDL_Vertex v;
                if (!vertex(fx0 + (fx1 - fx0) * ex, fy0 + (fy1 - fy0) * ey, ex, 1.0f - ey, v))
                    return;
                if (i > 0)
                    fan.insert(fan.end(), {centre, previous, v});
                previous = v;
            }
            current_.Push(Command::Kind::Geometry, texture, fan.data(), fan.size());
            return;
        }
    }

    SDL_Vertex q[4];
    if (!vertex(fx0, fy0, u0, v1, q[0]) || !vertex(fx0, fy1, u0, v0, q[1]) ||
        !vertex(fx1, fy1, u1, v0, q[2]) || !vertex(fx1, fy0, u1, v1, q[3]))
        return;
    current_.Push(Command::Kind::Quad, texture, q, 4);
}

UiRenderer::TextEntry* UiRenderer::TextFor(const UI::Text& label, int pixelSize, float wrapWidth) {
    const TextRunStyle base = BaseStyleOf(label);
    const int column = int(label.alignment) % 3;
    const Color c = label.color * label.Tint();
    const std::string key = fmt::format(
        "{0}|{1}|{2}|{3}|{4}|{5}|{6},{7},{8}|{9}", pixelSize, int(std::lround(wrapWidth)),
        (base.bold ? 1 : 0) | (base.italic ? 2 : 0), column, label.richText ? 1 : 0,
        label.lineSpacing, Color::ToByte(c.r), Color::ToByte(c.g), Color::ToByte(c.b), label.text);
    auto it = texts_.find(key);
    if (it == texts_.end()) {
        TextLayoutRequest request;
        request.runs = ParseRichText(label.text, label.richText, base, label.fontSize);
        request.pixelSize = pixelSize;
        request.wrapWidth = wrapWidth;
        request.lineSpacing = label.lineSpacing;
        request.align = column == 0   ? HorizontalAlign::Left
                        : column == 1 ? HorizontalAlign::Center
                                      : HorizontalAlign::Right;
        request.color = c.WithAlpha(1.0f);
        TextEntry entry;
        entry.layout = LayoutText(fonts_, request);
        const RgbaImage picture = RenderText(fonts_, entry.layout);
        entry.texture = UploadTexture(renderer_, picture);
        it = texts_.emplace(key, std::move(entry)).first;
    }
    it->second.lastUsed = frame_;
    return &it->second;
}

void UiRenderer::PrepareText(const UI::Text& label, const DrawItem& item,
                             const Projection& projection) {
    if (label.text.empty())
        return;
    const Rect& r = item.rect;
    if (r.width <= 0.0f || r.height <= 0.0f)
        return;
    SDL_FPoint bl, tl;
    if (!projection.Map(item.worldCorners[0], bl) || !projection.Map(item.worldCorners[1], tl))
        return;
    const float ppu = Distance(bl, tl) / r.height;  // target pixels per label unit
    const int pixelSize = std::clamp(int(std::lround(float(label.fontSize) * ppu)), 0, 512);
    if (pixelSize < 2)
        return;
    const float wrap = label.wrap ? r.width * ppu : 0.0f;
    TextEntry* entry = TextFor(label, pixelSize, wrap);
    if (entry == nullptr || entry->texture == nullptr)
        return;
    int tw = 0, th = 0;
    SDL_QueryTexture(entry->texture, nullptr, nullptr, &tw, &th);
    // The block in the label's own units, placed by the alignment.
    const float bw = float(tw) / ppu, bh = float(th) / ppu;
    const int column = int(label.alignment) % 3, row = int(label.alignment) / 3;
    const float left = column == 0   ? r.XMin()
                       : column == 1 ? r.x + (r.width - float(entry->layout.width) / ppu) / 2.0f
                                     : r.XMax() - float(entry->layout.width) / ppu;
    const float top = row == 0 ? r.YMax() : row == 1 ? r.y + (r.height + bh) / 2.0f : r.YMin() + bh;
    float fx0 = (left - r.XMin()) / r.width, fx1 = (left + bw - r.XMin()) / r.width;
    float fy1 = (top - r.YMin()) / r.height, fy0 = (top - bh - r.YMin()) / r.height;

    const SDL_Color color{255, 255, 255, Color::ToByte(item.color.a)};
    const float f[4][4] = {{fx0, fy0, 0, 1}, {fx0, fy1, 0, 0}, {fx1, fy1, 1, 0}, {fx1, fy0, 1, 1}};
    SDL_Vertex q[4];
    for (int i = 0; i < 4; ++i) {
        SDL_FPoint p;
        if (!projection.Map(CornerPoint(item.worldCorners, f[i][0], f[i][1]), p))
            return;
        q[i] = {p, color, {f[i][2], f[i][3]}};
    }
    // Upright text at its natural size lands on whole pixels, so it stays crisp.
    if (Near(q[0].position.x, q[1].position.x) && Near(q[1].position.y, q[2].position.y) &&
        std::fabs((q[2].position.x - q[1].position.x) - float(tw)) < 0.75f &&
        std::fabs((q[0].position.y - q[1].position.y) - float(th)) < 0.75f) {
        const float dx = std::round(q[1].position.x) - q[1].position.x;
        const float dy = std::round(q[1].position.y) - q[1].position.y;
        for (auto& v : q) {
            v.position.x = std::round(v.position.x + dx);
            v.position.y = std::round(v.position.y + dy);
        }
    }
    current_.Push(Command::Kind::Quad, entry->texture, q, 4);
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

    // Project a grid over the block first: a canvas out of view costs nothing.
    std::vector<SDL_Vertex> grid;
    std::vector<bool> valid;
    bool anyOnScreen = false;
    for (int gy = 0; gy <= WORLD_GRID; ++gy) {
        for (int gx = 0; gx <= WORLD_GRID; ++gx) {
            const float fx = float(gx) / WORLD_GRID, fy = float(gy) / WORLD_GRID;
            const Vector3 world = t.TransformPoint({x0 + bw * fx, y0 + bh * fy, 0.0f});
            const Vector3 s = ToTarget(*camera, world);
            const bool ok = s.z > camera->nearClipPlane;
            valid.push_back(ok);
            const SDL_FPoint p{s.x, float(outputHeight_) - s.y};
            if (ok && p.x >= -1 && p.y >= -1 && p.x <= outputWidth_ + 1 && p.y <= outputHeight_ + 1)
                anyOnScreen = true;
            grid.push_back({p, {255, 255, 255, 255}, {fx, 1.0f - fy}});
        }
    }
    std::vector<int> indices;
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (int gy = 0; gy < WORLD_GRID; ++gy) {
        for (int gx = 0; gx < WORLD_GRID; ++gx) {
            const int a = gy * (WORLD_GRID + 1) + gx, b = a + 1, c = a + WORLD_GRID + 1, d = c + 1;
            if (!valid[size_t(a)] || !valid[size_t(b)] || !valid[size_t(c)] || !valid[size_t(d)])
                continue;
            indices.insert(indices.end(), {a, b, d, a, d, c});
            for (int k : {a, b, c, d}) {
                minX = std::min(minX, grid[size_t(k)].position.x);
                maxX = std::max(maxX, grid[size_t(k)].position.x);
                minY = std::min(minY, grid[size_t(k)].position.y);
                maxY = std::max(maxY, grid[size_t(k)].position.y);
            }
        }
    }
    const bool overlapsScreen = !indices.empty() && maxX >= 0 && minX <= float(outputWidth_) &&
                                maxY >= 0 && minY <= float(outputHeight_);
    if (!overlapsScreen && !anyOnScreen)
        return;

    // Texture pixels per canvas unit: what the camera shows, so that a canvas seen square on
    // is laid in pixel for pixel (a pan moves it without scaling). A texture within 2 % of
    // that is kept; while the size keeps changing (a zoom) it goes in steps of half an octave,
    // so that a moving camera does not make a new texture every frame.
    WorldTarget& target = worldTargets_[canvas.InstanceId()];
    float ppu = std::max(
        viewCamera_ != nullptr ? ViewPixelsPerUnit(grid, valid, bh) : canvas.ScaleFactor(), 0.05f);
    if (target.texture != nullptr && std::fabs(ppu / target.ppu - 1.0f) < 0.02f)
        ppu = target.ppu;
    else if (target.texture != nullptr && frame_ - target.made < 30)
        ppu = std::exp2(std::round(std::log2(ppu) * 2.0f) / 2.0f);
    ppu = std::min({ppu, float(MAX_TARGET_SIDE) / bw, float(MAX_TARGET_SIDE) / bh});
    const int tw = std::max(1, int(std::lround(bw * ppu)));
    const int th = std::max(1, int(std::lround(bh * ppu)));
    if (target.texture == nullptr || target.width != tw || target.height != th) {
        if (target.texture) {
            Retire(target.texture);
            SDL_DestroyTexture(target.texture);
        }
        target.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_TARGET, tw, th);
        target.width = tw;
        target.height = th;
        target.made = frame_;
        target.paintedValid = false;
        if (target.texture == nullptr) {
            LogError(
                fmt::format("Cannot create a {0}x{1} canvas texture: {2}", tw, th, SDL_GetError()));
            return;
        }
        SDL_SetTextureScaleMode(target.texture, SDL_ScaleModeLinear);
        if (SDL_SetTextureBlendMode(target.texture, premultiplied_) != 0)
            SDL_SetTextureBlendMode(target.texture, SDL_BLENDMODE_BLEND);
        freshTargets_.push_back(target.texture);
    }
    target.lastUsed = frame_;
    target.ppu = ppu;

    current_.Push(Command::Kind::BeginTarget, target.texture, nullptr, 0);
    Projection plane;
    plane.mode = Projection::Mode::Plane;
    plane.worldToLocal = toLocal;
    plane.ppu = ppu;
    plane.left = x0;
    plane.top = y1;
    for (const DrawItem* item : items) PrepareItem(*item, plane);
    current_.Push(Command::Kind::EndTarget, target.texture, grid.data(), grid.size(),
                  indices.data(), indices.size());
}

}  // namespace Engine
