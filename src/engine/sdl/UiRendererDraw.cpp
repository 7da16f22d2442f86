// Drawing the prepared commands: the whole picture, or only where it changed.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/sdl/CameraPictures.h"
#include "engine/sdl/SurfaceBlend.h"
#include "engine/sdl/UiRenderer.h"
#include "engine/sdl/UiRendererParts.h"

namespace Engine {

namespace {

// Changes covering more than this share of the picture are drawn as a whole picture: one
// pass over the list is then cheaper than clipped passes.
constexpr double WHOLE_PICTURE_SHARE = 0.5;

bool Near(float a, float b) {
    return std::fabs(a - b) < 0.01f;
}

// The texels of a `tw` x `th` texture an upright quad shows.
SDL_Rect SourceRect(const SDL_Vertex* q, int tw, int th) {
    const float su0 = std::min(q[1].tex_coord.x, q[2].tex_coord.x);
    const float su1 = std::max(q[1].tex_coord.x, q[2].tex_coord.x);
    const float sv0 = std::min(q[1].tex_coord.y, q[0].tex_coord.y);
    const float sv1 = std::max(q[1].tex_coord.y, q[0].tex_coord.y);
    return {int(std::lround(su0 * tw)), int(std::lround(sv0 * th)),
            std::max(1, int(std::lround((su1 - su0) * tw))),
            std::max(1, int(std::lround((sv1 - sv0) * th)))};
}

bool IsUpright(const SDL_Vertex* q) {
    return Near(q[0].position.x, q[1].position.x) && Near(q[2].position.x, q[3].position.x) &&
           Near(q[1].position.y, q[2].position.y) && Near(q[0].position.y, q[3].position.y);
}

SDL_Rect ToSdlRect(const PixelRect& r) {
    return {r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0};
}

}  // namespace

SDL_Color UiRenderer::ClearFor(const Frame& frame, size_t& skip) const {
    skip = 0;
    SDL_Color clear{Color::ToByte(clear_.r), Color::ToByte(clear_.g), Color::ToByte(clear_.b), 255};
    // A first picture of one opaque colour over the whole target is the clear itself, which
    // spares a software renderer a second pass over every pixel.
    if (frame.commands.empty())
        return clear;
    const Command& c0 = frame.commands.front();
    if (c0.kind != Command::Kind::Quad || c0.texture != nullptr || c0.vertexCount != 4)
        return clear;
    const SDL_Vertex* q = frame.VerticesOf(c0);
    if (q[0].color.a == 255 && IsUpright(q) &&
        std::round(std::min(q[1].position.x, q[2].position.x)) <= 0.0f &&
        std::round(std::min(q[1].position.y, q[0].position.y)) <= 0.0f &&
        std::round(std::max(q[1].position.x, q[2].position.x)) >= float(outputWidth_) &&
        std::round(std::max(q[1].position.y, q[0].position.y)) >= float(outputHeight_)) {
        skip = 1;
        return q[0].color;
    }
    return clear;
}

void UiRenderer::Draw() {
    // The pictures made for this frame get their pixels before anything is drawn with them.
    sprites_.FinishPictures();
    if (pictures_) {
        pictures_->Draw();
        for (SDL_Texture* picture : pictures_->Redrawn()) scaled_.DropOf(picture);
    }
    drawnRects_.clear();
    canvasesPainted_ = 0;
    if (repaintCanvases_ || !canvasCache_) {
        for (auto& [id, target] : worldTargets_) target.paintedValid = false;
        repaintCanvases_ = false;
    }
    if (!prepared_ && drawnOnce_ && partial_) {
        lastDraw_ = {};  // nothing new since the last picture, which stands
        return;
    }
    if (!prepared_) {
        // Drawn again as it was: what was drawn last is the frame (it was handed over).
        current_ = drawn_;
        sameHead_ = sameTail_ = 0;
    }
    size_t skip = 0;
    unitsLeftOut_ = 0;
    const SDL_Color clear = ClearFor(current_, skip);
    ListCurrentUnits();
    const bool sameClear = std::memcmp(&clear, &drawnClear_, sizeof clear) == 0;
    if (!partial_ || !drawnOnce_ || !sameClear || !DrawChanged(clear, skip))
        DrawWhole(clear, skip);
    changedTextures_.clear();
    // The frame drawn is handed over, not copied; the next Prepare starts afresh anyway.
    std::swap(drawn_, current_);
    std::swap(drawnUnits_, units_);
    drawnClear_ = clear;
    drawnOnce_ = true;
    prepared_ = false;
}

void UiRenderer::DrawWhole(SDL_Color clear, size_t skip) {
    SDL_SetRenderTarget(renderer_, viewTarget_);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, 255);
    SDL_RenderClear(renderer_);
    for (const Unit& unit : units_) {
        if (unit.first >= skip && unit.IsCanvas(current_))
            DrawCanvasTexture(unit);
    }
    SDL_SetRenderTarget(renderer_, viewTarget_);
    DrawUnits({0, 0, outputWidth_, outputHeight_}, nullptr, skip);
    lastDraw_ = {true, 1, std::int64_t(outputWidth_) * outputHeight_, unitsLeftOut_};
}

bool UiRenderer::DrawChanged(SDL_Color clear, size_t skip) {
    // Units before the first difference and after the last one are the same pieces in the same
    // order. Between them, units are paired one to one when both frames have as many there;
    // otherwise every unit in between counts as changed. A pixel that no changed unit touches,
    // in the old frame or the new, is covered by the same pieces in the same order as before.
    dirty_.Reset(outputWidth_, outputHeight_);
    redrawCanvas_.assign(units_.size(), 0);
    const size_t n = units_.size(), o = drawnUnits_.size();
    const size_t head = unitHead_, tail = unitTail_;
    auto changed = [&](size_t i) {
        dirty_.Add(units_[i].bounds);
        redrawCanvas_[i] = 1;
    };
    if (n - head - tail == o - head - tail) {
        for (size_t i = head; i < n - tail; ++i) {
            if (!SameUnit(units_[i], drawnUnits_[i])) {
                changed(i);
                dirty_.Add(drawnUnits_[i].bounds);
            }
        }
    } else {
        for (size_t i = head; i < n - tail; ++i) changed(i);
        for (size_t i = head; i < o - tail; ++i) dirty_.Add(drawnUnits_[i].bounds);
    }
    // A canvas texture made anew holds nothing yet, whatever its commands; nor does one whose
    // picture was given up. A texture with new pixels is drawn again wherever it shows.
    for (size_t i = 0; i < n; ++i) {
        if (!changedTextures_.empty() && UsesChangedTexture(units_[i])) {
            changed(i);
            continue;
        }
        if (!units_[i].IsCanvas(current_))
            continue;
        const SDL_Texture* t = current_.commands[units_[i].first].texture;
        const WorldTarget* target = TargetOf(t);
        if ((target != nullptr && !target->paintedValid) ||
            std::find(freshTargets_.begin(), freshTargets_.end(), t) != freshTargets_.end())
            changed(i);
    }
    const std::int64_t whole = std::int64_t(outputWidth_) * outputHeight_;
    if (double(dirty_.Area()) > WHOLE_PICTURE_SHARE * double(whole))
        return false;

    // Canvas textures first, unclipped: they are whole pictures of their own.
    for (size_t i = 0; i < n; ++i) {
        if (redrawCanvas_[i] && units_[i].IsCanvas(current_))
            DrawCanvasTexture(units_[i]);
    }
    SDL_SetRenderTarget(renderer_, viewTarget_);
    clipped_ = true;
    for (const PixelRect& r : dirty_.Rects()) {
        const SDL_Rect clip = ToSdlRect(r);
        SDL_RenderSetClipRect(renderer_, &clip);
        clip_ = r;
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, 255);
        SDL_RenderFillRect(renderer_, &clip);
        DrawUnits(r, &clip, skip);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    clipped_ = false;
    lastDraw_ = {false, int(dirty_.Rects().size()), dirty_.Area(), unitsLeftOut_};
    drawnRects_ = dirty_.Rects();
    return true;
}

void UiRenderer::DrawUnit(const Unit& unit) {
    if (unit.IsCanvas(current_))
        LayCanvasTexture(current_.commands[unit.end - 1]);
    else
        DrawCommand(current_.commands[unit.first]);
}

void UiRenderer::DrawUnits(const PixelRect& pass, const SDL_Rect* clip, size_t skip) {
    const size_t n = units_.size();
    if (!occlude_) {
        for (const Unit& unit : units_) {
            if (unit.first >= skip && unit.bounds.Intersects(pass))
                DrawUnit(unit);
        }
        return;
    }
    // Front to back: what each unit must still draw, before its own opaque part is added to
    // what hides the units below it. Then back to front, each through its parts.
    occlusion_.Reset(pass);
    parts_.clear();
    partRanges_.assign(n, {});
    std::vector<PixelRect>& mine = unitParts_;
    for (size_t k = n; k-- > 0;) {
        const Unit& unit = units_[k];
        if (unit.first < skip || !unit.bounds.Intersects(pass))
            continue;
        occlusion_.Uncovered(unit.bounds, mine);
        partRanges_[k] = {std::uint32_t(parts_.size()), std::uint32_t(mine.size())};
        parts_.insert(parts_.end(), mine.begin(), mine.end());
        if (!unit.IsCanvas(current_))
            occlusion_.Cover(OpaqueArea(current_.commands[unit.first]));
    }
    const bool wasClipped = clipped_;
    const PixelRect passClip = clip_;
    int leftOut = 0;
    for (size_t k = 0; k < n; ++k) {
        const auto [begin, count] = partRanges_[k];
        const Unit& unit = units_[k];
        if (count == 0) {
            leftOut += unit.first >= skip && unit.bounds.Intersects(pass) ? 1 : 0;
            continue;
        }
        const PixelRect whole = unit.bounds.Intersection(pass);
        if (count == 1 && parts_[begin] == whole) {
            // All of it may show: drawn under the pass's own clip.
            clipped_ = wasClipped;
            clip_ = passClip;
            SDL_RenderSetClipRect(renderer_, clip);
            DrawUnit(unit);
            continue;
        }
        // Drawn through clip rectangles: scaled pictures must then come from ready copies, as
        // in any clipped pass, or the pixels would not match those around them.
        clipped_ = true;
        for (std::uint32_t p = begin; p < begin + count; ++p) {
            const SDL_Rect part = ToSdlRect(parts_[p]);
            clip_ = parts_[p];
            SDL_RenderSetClipRect(renderer_, &part);
            DrawUnit(unit);
        }
    }
    clipped_ = wasClipped;
    clip_ = passClip;
    SDL_RenderSetClipRect(renderer_, clip);
    unitsLeftOut_ += leftOut;
}

PixelRect UiRenderer::OpaqueArea(const Command& cmd) const {
    if (cmd.kind != Command::Kind::Quad || cmd.vertexCount != 4)
        return {};
    const SDL_Vertex* q = current_.VerticesOf(cmd);
    const SDL_Color c = q[0].color;
    if (c.a != 255 || !IsUpright(q) || q[2].position.x < q[1].position.x ||
        q[0].position.y < q[1].position.y)
        return {};
    // Where DrawCommand puts it: edges rounded to whole pixels.
    const float x0 = std::round(q[1].position.x), x1 = std::round(q[2].position.x);
    const float y0 = std::round(q[1].position.y), y1 = std::round(q[0].position.y);
    if (!(x1 > x0) || !(y1 > y0) || std::fabs(x0) > 1e6f || std::fabs(y0) > 1e6f ||
        std::fabs(x1) > 1e6f || std::fabs(y1) > 1e6f)
        return {};
    if (cmd.texture == nullptr)
        return {int(x0), int(y0), int(x1), int(y1)};  // filled without blending
    const PixelRect* core = sprites_.OpaqueCore(cmd.texture);
    if (core == nullptr)
        return {};
    int tw = 0, th = 0;
    SDL_QueryTexture(cmd.texture, nullptr, nullptr, &tw, &th);
    const float su0 = std::min(q[1].tex_coord.x, q[2].tex_coord.x);
    const float su1 = std::max(q[1].tex_coord.x, q[2].tex_coord.x);
    const float sv0 = std::min(q[1].tex_coord.y, q[0].tex_coord.y);
    const float sv1 = std::max(q[1].tex_coord.y, q[0].tex_coord.y);
    const int sx = int(std::lround(su0 * float(tw))), sy = int(std::lround(sv0 * float(th)));
    const int sw = std::max(1, int(std::lround((su1 - su0) * float(tw))));
    const int sh = std::max(1, int(std::lround((sv1 - sv0) * float(th))));
    // A texel in from the core's edges (a filtered pixel also reads its neighbours), then a
    // pixel in from where those land: a pixel counted opaque is opaque however it is scaled.
    const int cx0 = std::max(core->x0 + 1, sx), cx1 = std::min(core->x1 - 1, sx + sw);
    const int cy0 = std::max(core->y0 + 1, sy), cy1 = std::min(core->y1 - 1, sy + sh);
    if (cx1 <= cx0 || cy1 <= cy0)
        return {};
    const float scaleX = (x1 - x0) / float(sw), scaleY = (y1 - y0) / float(sh);
    return {int(std::ceil(x0 + float(cx0 - sx) * scaleX)) + 1,
            int(std::ceil(y0 + float(cy0 - sy) * scaleY)) + 1,
            int(std::floor(x0 + float(cx1 - sx) * scaleX)) - 1,
            int(std::floor(y0 + float(cy1 - sy) * scaleY)) - 1};
}

void UiRenderer::TextureChanged(SDL_Texture* texture) {
    if (texture == nullptr)
        return;
    changedTextures_.push_back(texture);
    scaled_.DropOf(texture);
    sprites_.ForgetOpaqueCore(texture);  // what its new pixels hide is not known
    for (auto& [id, target] : worldTargets_) {
        for (const Command& c : target.painted.commands) {
            if (c.texture == texture) {
                target.paintedValid = false;
                break;
            }
        }
    }
}

bool UiRenderer::UsesChangedTexture(const Unit& unit) const {
    for (std::uint32_t k = unit.first; k < unit.end; ++k) {
        if (std::find(changedTextures_.begin(), changedTextures_.end(),
                      current_.commands[k].texture) != changedTextures_.end())
            return true;
    }
    return false;
}

UiRenderer::WorldTarget* UiRenderer::TargetOf(const SDL_Texture* texture) {
    for (auto& [id, target] : worldTargets_) {
        if (target.texture == texture)
            return &target;
    }
    return nullptr;
}

void UiRenderer::DrawCanvasTexture(const Unit& unit) {
    const Command& begin = current_.commands[unit.first];
    WorldTarget* target = TargetOf(begin.texture);
    const std::uint32_t first = unit.first + 1, count = unit.end - 1 - first;
    if (target != nullptr && target->paintedValid && canvasCache_ &&
        target->painted.commands.size() == count) {
        bool same = true;
        for (std::uint32_t k = 0; k < count && same; ++k)
            same = current_.Same(current_.commands[first + k], target->painted,
                                 target->painted.commands[k]);
        if (same)
            return;  // the texture shows this already
    }
    ++canvasesPainted_;
    // A copy of the old picture scaled for drawing would show it still.
    scaled_.DropOf(begin.texture);
    SDL_SetRenderTarget(renderer_, begin.texture);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    for (std::uint32_t k = unit.first + 1; k + 1 < unit.end; ++k) {
        // A large picture is named by a stand-in in a canvas's commands: it is drawn from the
        // picture itself, made again here if it went after the canvas was last painted.
        Command c = current_.commands[k];
        if (c.texture != nullptr && sprites_.IsStandIn(c.texture)) {
            if (sprites_.Held(c.texture) == nullptr && CopyInBands(c))
                continue;
            if ((c.texture = sprites_.Resolve(c.texture)) == nullptr)
                continue;
        }
        DrawCommand(c);
    }
    SDL_SetRenderTarget(renderer_, viewTarget_);
    if (target != nullptr) {
        Frame& painted = target->painted;
        painted.Clear();
        for (std::uint32_t k = first; k < first + count; ++k) {
            const Command& c = current_.commands[k];
            painted.Push(c.kind, c.texture, c.vertexCount ? current_.VerticesOf(c) : nullptr,
                         c.vertexCount, c.indexCount ? current_.IndicesOf(c) : nullptr,
                         c.indexCount);
        }
        target->paintedValid = true;
    }
}

bool UiRenderer::CopyCanvasTexture(const Command& end) {
    // The grid is (WORLD_GRID + 1) points a row, rows from the canvas's bottom up; every cell
    // must be laid (no point behind the camera).
    const int side = WORLD_GRID + 1;
    if (end.vertexCount != std::uint32_t(side * side) ||
        end.indexCount != std::uint32_t((side - 1) * (side - 1) * 6))
        return false;
    const SDL_Vertex* v = current_.VerticesOf(end);
    // Square on: every column at one x, every row at one y, left to right and top down.
    for (int gy = 0; gy < side; ++gy) {
        for (int gx = 0; gx < side; ++gx) {
            const SDL_FPoint p = v[gy * side + gx].position;
            if (!Near(p.x, v[gx].position.x) || !Near(p.y, v[gy * side].position.y))
                return false;
        }
    }
    const float x0 = v[0].position.x, x1 = v[side - 1].position.x;
    const float y0 = v[(side - 1) * side].position.y, y1 = v[0].position.y;
    int tw = 0, th = 0;
    SDL_QueryTexture(end.texture, nullptr, nullptr, &tw, &th);
    if (!(x1 > x0) || !(y1 > y0) || std::fabs((x1 - x0) - float(tw)) > 0.5f ||
        std::fabs((y1 - y0) - float(th)) > 0.5f)
        return false;
    // Where the grid would sample texel 0 at a pixel's centre.
    const SDL_Rect dst{int(std::floor(x0 + 0.5f)), int(std::floor(y0 + 0.5f)), tw, th};
    SDL_SetTextureColorMod(end.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(end.texture, 255);
    return SDL_RenderCopy(renderer_, end.texture, nullptr, &dst) == 0;
}

void UiRenderer::LayCanvasTexture(const Command& end) {
    if (end.indexCount == 0)
        return;
    if (canvasCache_ && CopyCanvasTexture(end))
        return;
    const SDL_Vertex* v = current_.VerticesOf(end);
    const int* idx = current_.IndicesOf(end);
    if (!clipped_) {
        SDL_RenderGeometry(renderer_, end.texture, v, int(end.vertexCount), idx,
                           int(end.indexCount));
        return;
    }
    // A software renderer walks every pixel of every triangle it is given, clip or not: a
    // small change over a canvas seen at an angle would cost the whole canvas. Only the
    // triangles that reach into the clip are laid; each is drawn as it would be in the whole.
    clippedIndices_.clear();
    for (std::uint32_t k = 0; k + 2 < end.indexCount; k += 3) {
        const SDL_Vertex t[3] = {v[idx[k]], v[idx[k + 1]], v[idx[k + 2]]};
        if (RendererParts::BoundsOf(t, 3).Intersects(clip_))
            clippedIndices_.insert(clippedIndices_.end(), {idx[k], idx[k + 1], idx[k + 2]});
    }
    if (!clippedIndices_.empty())
        SDL_RenderGeometry(renderer_, end.texture, v, int(end.vertexCount), clippedIndices_.data(),
                           int(clippedIndices_.size()));
}

bool UiRenderer::CopyInBands(const Command& cmd) {
    // Only an unscaled, unflipped copy: a band then gives exactly the pixels of the whole.
    const SDL_Vertex* q = current_.VerticesOf(cmd);
    int tw = 0, th = 0;
    if (cmd.kind != Command::Kind::Quad || !IsUpright(q) ||
        !sprites_.StandInSize(cmd.texture, tw, th))
        return false;
    if (q[2].position.x < q[1].position.x || q[0].position.y < q[1].position.y)
        return false;
    const float x0 = std::round(q[1].position.x), x1 = std::round(q[2].position.x);
    const float y0 = std::round(q[1].position.y), y1 = std::round(q[0].position.y);
    if (!(x1 > x0) || !(y1 > y0) || std::fabs(x0) > 1e6f || std::fabs(y0) > 1e6f ||
        std::fabs(x1) > 1e6f || std::fabs(y1) > 1e6f)
        return false;
    const SDL_Rect src = SourceRect(q, tw, th);
    const SDL_Rect dst{int(x0), int(y0), int(x1 - x0), int(y1 - y0)};
    return dst.w == src.w && dst.h == src.h &&
           sprites_.CopyInBands(cmd.texture, src, dst, q[0].color);
}

bool UiRenderer::BlendOnScreen(const SDL_FRect& rect, SDL_Color color) {
    if (screenSurface_ == nullptr || SDL_GetRenderTarget(renderer_) != nullptr ||
        screenSurface_->format == nullptr || !CanBlendFill(*screenSurface_->format))
        return false;
    // Where SDL would fill: the rectangle's whole pixels, within the renderer's clip.
    SDL_Rect area{int(rect.x), int(rect.y), int(rect.w), int(rect.h)};
    if (SDL_RenderIsClipEnabled(renderer_)) {
        SDL_Rect clip{};
        SDL_RenderGetClipRect(renderer_, &clip);
        if (!SDL_IntersectRect(&area, &clip, &area))
            return true;
    }
    // What SDL has queued lands first; the surface's own clip is left as SDL set it.
    SDL_RenderFlush(renderer_);
    const SDL_Rect before = screenSurface_->clip_rect;
    SDL_SetClipRect(screenSurface_, nullptr);
    const bool blended = BlendFillRect(screenSurface_, area, color);
    SDL_SetClipRect(screenSurface_, &before);
    return blended;
}

void UiRenderer::DrawCommand(const Command& cmd) {
    const SDL_Vertex* q = current_.VerticesOf(cmd);
    if (cmd.kind == Command::Kind::Geometry || !IsUpright(q)) {
        if (cmd.texture) {
            SDL_SetTextureColorMod(cmd.texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(cmd.texture, 255);
        }
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        if (cmd.kind == Command::Kind::Geometry) {
            SDL_RenderGeometry(renderer_, cmd.texture, q, int(cmd.vertexCount), nullptr, 0);
        } else {
            const int quadIndices[6] = {0, 1, 2, 0, 2, 3};
            SDL_RenderGeometry(renderer_, cmd.texture, q, 4, quadIndices, 6);
        }
        return;
    }
    // Edges on whole pixels, rounded (a software renderer would truncate them): pictures keep
    // their place and shared edges stay shared.
    const float x0 = std::round(std::min(q[1].position.x, q[2].position.x));
    const float x1 = std::round(std::max(q[1].position.x, q[2].position.x));
    const float y0 = std::round(std::min(q[1].position.y, q[0].position.y));
    const float y1 = std::round(std::max(q[1].position.y, q[0].position.y));
    if (x1 <= x0 || y1 <= y0)
        return;
    const SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
    const SDL_Color c = q[0].color;
    if (cmd.texture == nullptr) {
        if (c.a != 255 && BlendOnScreen(dst, c))
            return;
        // Blending an opaque colour gives the colour itself; a software renderer fills
        // without blending many times faster.
        SDL_SetRenderDrawBlendMode(renderer_,
                                   c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        SDL_RenderFillRectF(renderer_, &dst);
        return;
    }
    int tw = 0, th = 0;
    SDL_QueryTexture(cmd.texture, nullptr, nullptr, &tw, &th);
    const SDL_Rect src = SourceRect(q, tw, th);
    int flip = SDL_FLIP_NONE;
    if (q[2].position.x < q[1].position.x)
        flip |= SDL_FLIP_HORIZONTAL;
    if (q[0].position.y < q[1].position.y)
        flip |= SDL_FLIP_VERTICAL;
    // Unflipped pictures take the plain copy: a software renderer sends every "Ex" copy
    // through its rotation code, even at no angle.
    if (flip == SDL_FLIP_NONE) {
        SDL_Texture* drawn = cmd.texture;
        SDL_Rect from = src;
        if (SDL_Texture* scaled =
                scaled_.For(cmd.texture, src, int(dst.w), int(dst.h), frame_, clipped_)) {
            drawn = scaled;
            from = {0, 0, int(dst.w), int(dst.h)};
        }
        SDL_SetTextureColorMod(drawn, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(drawn, c.a);
        // Opaque texels at full alpha blend to themselves: copied, a software renderer moves
        // them several times faster (a backdrop painted into a canvas picture).
        const PixelRect* core = drawn == cmd.texture && c.a == 255 ? sprites_.OpaqueCore(drawn)
                                                                   : nullptr;
        const bool copied = core != nullptr && core->x0 <= src.x && core->y0 <= src.y &&
                            core->x1 >= src.x + src.w && core->y1 >= src.y + src.h;
        if (copied)
            SDL_SetTextureBlendMode(drawn, SDL_BLENDMODE_NONE);
        SDL_RenderCopyF(renderer_, drawn, &from, &dst);
        if (copied)
            SDL_SetTextureBlendMode(drawn, SDL_BLENDMODE_BLEND);
        return;
    }
    SDL_SetTextureColorMod(cmd.texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(cmd.texture, c.a);
    SDL_RenderCopyExF(renderer_, cmd.texture, &src, &dst, 0.0, nullptr, SDL_RendererFlip(flip));
}

}  // namespace Engine
