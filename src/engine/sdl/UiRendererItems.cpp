// Images and labels as draw commands.
#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <typeinfo>

#include "engine/scene/RenderTexture.h"
#include "engine/sdl/CameraPictures.h"
#include "engine/sdl/UiRendererParts.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Raycaster.h"

namespace Engine {

using UI::DrawItem;
using namespace RendererParts;

// Turns a draw item into at most one command of the current frame, dropping items that are all but
// transparent or carry no graphic. Images and labels each keep a memo per graphic, found by its
// address, holding the finished quad and a key of the inputs it came from. While the key matches,
// the quad is pushed again without mapping a point. The key stands for the whole projection by a
// number from ProjectionId, so that number has to be settled before an item is prepared. Each memo
// and label picture used is stamped with the current frame.
void UiRenderer::PrepareItem(const DrawItem& item, const Projection& projection) {
    if (item.color.a <= 0.002f || item.graphic == nullptr)
        return;
    // Both are final: the exact type answers without a walk of the class hierarchy.
    const std::type_info& type = typeid(*item.graphic);
    if (type == typeid(UI::Image))
        PrepareImage(static_cast<const UI::Image&>(*item.graphic), item, projection);
    else if (type == typeid(UI::Text))
        PrepareText(static_cast<const UI::Text&>(*item.graphic), item, projection);
}

namespace {
// Comparing the bits tells -0 from 0, but lets a NaN match itself, which a float comparison would
// refuse each time.
std::uint32_t Bits(float f) {
    return std::bit_cast<std::uint32_t>(f);
}
bool SameBits(const Vector3& a, const Vector3& b) {
    return Bits(a.x) == Bits(b.x) && Bits(a.y) == Bits(b.y) && Bits(a.z) == Bits(b.z);
}
}  // namespace

// Compares what counts in the given mode and leaves the number out, since the caller's projection
// may not have one yet. A field that comes to influence Map must be compared here too, or corners
// mapped under the old value would be used again.
bool UiRenderer::Projection::Same(const Projection& o) const {
    if (mode != o.mode || Bits(targetHeight) != Bits(o.targetHeight))
        return false;
    switch (mode) {
        case Mode::Pixels:
            return true;
        case Mode::Camera: {
            const Camera::Mapping &a = camera, &b = o.camera;
            return Bits(a.inverseRotation.x) == Bits(b.inverseRotation.x) &&
                   Bits(a.inverseRotation.y) == Bits(b.inverseRotation.y) &&
                   Bits(a.inverseRotation.z) == Bits(b.inverseRotation.z) &&
                   Bits(a.inverseRotation.w) == Bits(b.inverseRotation.w) &&
                   a.unturned == b.unturned && SameBits(a.position, b.position) &&
                   a.orthographic == b.orthographic &&
                   Bits(a.orthographicSize) == Bits(b.orthographicSize) &&
                   Bits(a.tanHalf) == Bits(b.tanHalf) && Bits(a.aspect) == Bits(b.aspect) &&
                   Bits(a.pixelWidth) == Bits(b.pixelWidth) &&
                   Bits(a.pixelHeight) == Bits(b.pixelHeight);
        }
        case Mode::Plane:
            for (int i = 0; i < 4; ++i)
                for (int j = 0; j < 4; ++j)
                    if (Bits(worldToLocal.m[i][j]) != Bits(o.worldToLocal.m[i][j]))
                        return false;
            return Bits(ppu) == Bits(o.ppu) && Bits(left) == Bits(o.left) &&
                   Bits(top) == Bits(o.top);
    }
    return false;
}

// Gives a canvas's projection a number that stays the same for as long as its bits do. Only the
// latest projection of each canvas is kept, so going from A to B and back to A yields three
// different numbers. The counter is raised before use, which leaves 0 free to mean a projection
// without a number.
std::uint64_t UiRenderer::ProjectionId(const UI::Canvas& canvas, const Projection& projection) {
    KnownProjection& known = projections_[&canvas];
    if (known.projection.id == 0 || !known.projection.Same(projection)) {
        known.projection = projection;
        // The copy above also brought the caller's number along, so the new one has to be set
        // after it.
        known.projection.id = ++nextProjectionId_;
    }
    known.lastUsed = frame_;
    return known.projection.id;
}

// Maps four points, through a memo when one is given. On false some of the points in `out` are
// unset or left from earlier, and must not be used.
bool UiRenderer::MapFour(const Projection& projection, const std::array<Vector3, 4>& world,
                         MappedFour* kept, SDL_FPoint out[4]) {
    if (kept == nullptr) {
        for (size_t i = 0; i < 4; ++i) {
            if (!projection.Map(world[i], out[i]))
                return false;
        }
        return true;
    }
    MappedFour& memo = *kept;
    // Number 0 matches nothing, not even a memo that was itself filled under 0.
    bool same = projection.id != 0 && memo.projection == projection.id;
    for (size_t i = 0; i < 4 && same; ++i) same = SameBits(world[i], memo.world[i]);
    if (!same) {
        memo.projection = projection.id;
        memo.world = world;
        // A failure is kept as well: four points that cannot be mapped are not tried again until
        // they or the projection change.
        memo.ok = true;
        for (size_t i = 0; i < 4 && memo.ok; ++i) memo.ok = projection.Map(world[i], memo.at[i]);
    }
    for (size_t i = 0; i < 4; ++i) out[i] = memo.at[i];
    return memo.ok;
}

namespace {

// Keys are compared as bytes: every field is set and none leaves padding between them. A
// value that merely compares equal in another form (-0 and 0) at worst makes a command again.
template <typename Key>
bool SameKey(const Key& a, const Key& b) {
    return RendererParts::SameBytes(&a, &b, sizeof(Key));
}

// The size counts as well as the texture, because the drawn rectangle is worked out from the
// picture's width and height.
bool SameFound(const SpriteTextures::Found& a, const SpriteTextures::Found& b) {
    return a.texture == b.texture && a.width == b.width && a.height == b.height;
}

}  // namespace

// Works in stages: push the kept quad if inputs and picture are unchanged, else map the rectangle
// to learn its size in pixels, fetch a picture for that size, cut the rectangle and the texture
// coordinates to the filled part, and push a quad or a fan. The memo is written along the way, so
// that a return at any stage leaves it saying what may be reused.
void UiRenderer::PrepareImage(const UI::Image& image, const DrawItem& item,
                              const Projection& projection) {
    ImageMemo* kept = nullptr;
    // Images mostly come in the order of the previous pass, so the memo at the same position is
    // tried before the map is searched. An image put in between shifts those after it, and they
    // fall back to the map. The listed pointers require that entries of imageMemos_ neither move
    // nor vanish while an order refers to them.
    if (imageOrderAt_ < imageOrder_.size() && imageOrder_[imageOrderAt_].graphic == &image)
        kept = imageOrder_[imageOrderAt_].memo;
    else
        kept = &imageMemos_[&image];
    ++imageOrderAt_;
    nextImageOrder_.push_back({&image, kept});
    ImageMemo& memo = *kept;
    memo.lastUsed = frame_;
    // Whatever shapes the quad has to be in this key or be compared beside it, as the sprite's
    // name is. A property left out would go on being drawn with its old value.
    ImageKey key;
    key.projection = projection.id;
    key.world = item.worldCorners;
    key.rect = item.rect;
    key.uvRect = image.uvRect;
    key.fillAmount = image.fillAmount;
    key.fillOrigin = image.fillOrigin;
    // Colour is compared in bytes, so a fade too small to change a byte reuses the command.
    key.color = ToSdl(item.color);
    key.type = std::uint8_t(image.type);
    key.fillMethod = std::uint8_t(image.fillMethod);
    key.preserveAspect = image.preserveAspect ? 1 : 0;
    const bool picture = RenderTexture::IsPictureId(image.sprite);
    // Painted into a kept canvas picture of this renderer's (a camera's picture is looked at
    // only now and then, and uses its pictures in between too).
    const bool intoCanvasPicture =
        projection.mode == Projection::Mode::Plane && viewCamera_ == nullptr && canvasCache_;
    // The command is the same as last time when what it is made of is: only the picture is
    // asked for again (it may have been let go, and asking keeps it).
    if (memo.made && projection.id != 0 && SameKey(key, memo.key) && image.sprite == memo.sprite) {
        // Made but not sized means these inputs give nothing to draw: the rectangle could not be
        // mapped, is under a hundredth of a pixel, or is filled to zero.
        if (!memo.sized)
            return;
        // The picture found last time, when it still stands; else looked for again.
        SpriteTextures::Found found = memo.found;
        if (!image.sprite.empty() && sprites_.Again(found, intoCanvasPicture) == nullptr) {
            // The size kept in the memo spares mapping the corners just to ask for the picture.
            found = sprites_.Get(image.sprite, memo.pixelWidth, memo.pixelHeight,
                                 intoCanvasPicture);
            // The memo is left as it is, so the next pass with the same inputs asks again.
            if (found.texture == nullptr)
                return;
        }
        // Another texture or size falls through, and the quad is built anew although the key is
        // the same.
        if (SameFound(found, memo.found)) {
            if (memo.drawn)
                current_.Push(Command::Kind::Quad, found.texture, memo.quad4.data(), 4);
            return;
        }
    }
    // Camera pictures come from elsewhere each frame; they are made afresh.
    memo.made = !picture && projection.id != 0;
    // Key and flags are reset before the first return below, so no return can leave an old quad
    // marked as drawn under the new key.
    memo.key = key;
    memo.sprite = image.sprite;
    memo.sized = memo.drawn = false;
    memo.found = {};

    SDL_FPoint corners[4];
    if (!MapFour(projection, item.worldCorners, &memo.corners, corners))
        return;
    // Corners run bottom left, top left, top right, bottom right: 1 to 2 is the top edge and 0 to
    // 1 the left one.
    const float pixelWidth = Distance(corners[1], corners[2]);
    const float pixelHeight = Distance(corners[0], corners[1]);
    if (pixelWidth < 0.01f || pixelHeight < 0.01f)
        return;
    memo.sized = true;
    const SDL_FPoint whole = WholePictureSize(image, pixelWidth, pixelHeight);
    memo.pixelWidth = whole.x;
    memo.pixelHeight = whole.y;

    const Rect& r = item.rect;
    SDL_Texture* texture = nullptr;
    Rect d = r;
    if (picture) {
        if (pictures_ == nullptr)
            return;  // a camera's picture within a camera's picture
        pictures_->SetFrameBusy(paintsCanvas_);
        const CameraPictures::Found found = pictures_->Get(
            image.sprite, pixelWidth, pixelHeight, image.preserveAspect, item.color.a >= 1.0f);
        if (found.texture == nullptr)
            return;
        texture = found.texture;
        d = image.DrawRect({float(found.width), float(found.height)}, r);
    } else if (!image.sprite.empty()) {
        const SpriteTextures::Found found =
            sprites_.Get(image.sprite, whole.x, whole.y, intoCanvasPicture);
        if (found.texture == nullptr)
            return;  // unknown (logged by the source) or coming in a later frame
        // Kept only when there is a texture. While one is awaited this stays empty, so its arrival
        // counts as a change and the quad is built.
        memo.found = found;
        texture = found.texture;
        d = image.DrawRect({float(found.width), float(found.height)}, r);
    }
    // The drawn rectangle as fractions of the item's: with r from 10 and 100 wide, a picture from
    // 35 to 85 gives 0.25 and 0.75. An empty rectangle keeps 0 to 1, which avoids dividing by
    // zero.
    float fx0 = 0, fy0 = 0, fx1 = 1, fy1 = 1;
    if (r.width > 0.0f && r.height > 0.0f) {
        fx0 = (d.XMin() - r.XMin()) / r.width;
        fx1 = (d.XMax() - r.XMin()) / r.width;
        fy0 = (d.YMin() - r.YMin()) / r.height;
        fy1 = (d.YMax() - r.YMin()) / r.height;
    }
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;  // v from the top of the picture
    // uvRect is measured from the bottom and v from the top, hence the swap: a rectangle from 0 to
    // 0.25 in y becomes v 0.75 to 1. Other image types show the whole picture.
    if (image.type == UI::ImageType::Simple) {
        u0 = image.uvRect.XMin();
        u1 = image.uvRect.XMax();
        v0 = 1.0f - image.uvRect.YMax();
        v1 = 1.0f - image.uvRect.YMin();
    }
    const SDL_Color color = ToSdl(item.color);
    // Makes a vertex from fractions of the item's rectangle, with y upwards, and fails when the
    // point cannot be mapped.
    auto vertex = [&](float fx, float fy, float u, float v, SDL_Vertex& out) {
        SDL_FPoint p;
        if (!projection.Map(CornerPoint(item.worldCorners, fx, fy), p))
            return false;
        out = {p, color, {u, v}};
        return true;
    };

    // Horizontal and vertical fills only narrow the quad pushed at the end. Other methods are
    // radial and build a fan, except when full, where the plain quad serves.
    if (image.type == UI::ImageType::Filled) {
        const float amount = std::clamp(image.fillAmount, 0.0f, 1.0f);
        if (amount <= 0.0f) {
            memo.sized = false;  // nothing to draw while the inputs stand
            return;
        }
        // Rectangle and texture are cut by the same share, so the picture is uncovered rather than
        // squeezed. At 0.25 from the right, fx0 and u0 both become 0.75; from the left, fx1 and u1
        // become 0.25.
        if (image.fillMethod == UI::FillMethod::Horizontal) {
            if (image.fillOrigin == 1) {
                fx0 = fx1 - (fx1 - fx0) * amount;
                u0 = 1.0f - amount;
            } else {
                fx1 = fx0 + (fx1 - fx0) * amount;
                u1 = amount;
            }
        } else if (image.fillMethod == UI::FillMethod::Vertical) {
            // Origin 1 fills from the top. As v runs down while fy runs up, a quarter from the top
            // gives fy0 0.75 with v1 0.25, and from the bottom fy1 0.25 with v0 0.75.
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
            memo.made = false;  // a fan, made afresh each frame
            // A full circle would take 64 steps. A quarter from the top takes 16, from 90 degrees
            // down to 0, and a sliver still gets two.
            const int steps = std::max(2, int(std::ceil(64 * amount)));
            // Runs from the centre along the angle to the edge of the unit square, by dividing by
            // the larger component: 45 degrees gives the corner (1, 1) and 0 gives (1, 0.5). Sine
            // and cosine are not both zero, so the divisor is not either.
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
                // A single point that cannot be mapped drops the whole fan, as nothing has been
                // pushed yet.
                if (!vertex(fx0 + (fx1 - fx0) * ex, fy0 + (fy1 - fy0) * ey, ex, 1.0f - ey, v))
                    return;
                // Each triangle is written out in full, without indices: 16 steps make 48
                // vertices. The first point only starts the edge.
                if (i > 0)
                    fan.insert(fan.end(), {centre, previous, v});
                previous = v;
            }
            current_.Push(Command::Kind::Geometry, texture, fan.data(), fan.size());
            return;
        }
    }

    // The quad's corners (the drawn part of the rectangle), mapped as `vertex` would.
    const std::array<Vector3, 4> quad{
        CornerPoint(item.worldCorners, fx0, fy0), CornerPoint(item.worldCorners, fx0, fy1),
        CornerPoint(item.worldCorners, fx1, fy1), CornerPoint(item.worldCorners, fx1, fy0)};
    SDL_FPoint at[4];
    // Uses a memo apart from the one for the whole rectangle: with a shared one, a partly filled
    // image would overwrite it twice a pass and never match.
    if (!MapFour(projection, quad, &memo.quad, at)) {
        memo.made = false;  // a corner behind the camera: nothing is kept of it
        return;
    }
    // Same corner order as the quad. The bottom corners take v1, since v grows downwards.
    const float uv[4][2] = {{u0, v1}, {u0, v0}, {u1, v0}, {u1, v1}};
    for (size_t i = 0; i < 4; ++i) memo.quad4[i] = {at[i], color, {uv[i][0], uv[i][1]}};
    memo.drawn = true;
    current_.Push(Command::Kind::Quad, texture, memo.quad4.data(), 4);
}

// Returns the picture for a label's words and style at one pixel size, making it on first use and
// sharing it among labels with equal keys. Null comes back only if the caller allows waiting,
// budgeting is on, and either the caller prefers to wait or the time is spent. The entry's texture
// can still be null.
UiRenderer::TextEntry* UiRenderer::TextFor(const UI::Text& label, int pixelSize, float wrapWidth,
                                           bool mayWait, bool waitAnyway) {
    const TextRunStyle base = BaseStyleOf(label);
    // Only the column affects the picture: alignments 0, 3 and 6 share one, and the row is applied
    // when the quad is placed.
    const int column = int(label.alignment) % 3;
    const Color c = label.color * label.Tint();
    // Alpha is left out because the picture is drawn opaque and faded through its vertices, so a
    // fading label keeps one picture. Wrap widths that round to the same pixel share the layout of
    // whichever came first.
    const std::string key = fmt::format(
        "{0}|{1}|{2}|{3}|{4}|{5}|{6},{7},{8}|{9}", pixelSize, int(std::lround(wrapWidth)),
        (base.bold ? 1 : 0) | (base.italic ? 2 : 0), column, label.richText ? 1 : 0,
        label.lineSpacing, Color::ToByte(c.r), Color::ToByte(c.g), Color::ToByte(c.b), label.text);
    auto it = texts_.find(key);
    // A picture already made is returned whatever the budget. The time is checked before the work
    // and not during it, so the last picture started may overrun.
    if (it == texts_.end() && mayWait && budgeted_ && (waitAnyway || textSpent_ >= textBudget_))
        return nullptr;
    if (it == texts_.end()) {
        const auto start = std::chrono::steady_clock::now();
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
        textSpent_ += std::chrono::steady_clock::now() - start;
    }
    it->second.lastUsed = frame_;
    return &it->second;
}

// Pushes the kept quad if nothing changed, else picks a pixel size, gets the picture from TextFor
// or scales the previous one in its place, and lays the block out by its alignment. A return after
// the memo is reset leaves its entry null, which means nothing to draw for this key.
void UiRenderer::PrepareText(const UI::Text& label, const DrawItem& item,
                             const Projection& projection) {
    if (label.text.empty())
        return;
    TextKey key;
    key.projection = projection.id;
    key.world = item.worldCorners;
    key.rect = item.rect;
    key.lineSpacing = label.lineSpacing;
    key.fontSize = label.fontSize;
    key.style = std::uint8_t(label.fontStyle);
    key.alignment = std::uint8_t(label.alignment);
    key.richText = label.richText ? 1 : 0;
    key.wrap = label.wrap ? 1 : 0;
    const Color tinted = label.color * label.Tint();
    key.color = {Color::ToByte(tinted.r), Color::ToByte(tinted.g), Color::ToByte(tinted.b),
                 Color::ToByte(item.color.a)};
    TextMemo& memo = textMemos_[&label];
    memo.lastUsed = frame_;
    // The same words placed the same way: the picture and its corners of last time, while
    // no label picture was let go (the kept one may be among them).
    const bool memoStands = memo.made && memo.textsErased == textsErased_;
    if (memoStands && !memo.stoodIn && SameKey(key, memo.key) && memo.text == label.text) {
        if (memo.entry != nullptr) {
            // TextFor is bypassed here, so the picture has to be stamped as used by hand.
            memo.entry->lastUsed = frame_;
            current_.Push(Command::Kind::Quad, memo.entry->texture, memo.quad4.data(), 4);
        }
        return;
    }
    // What stands in for the label while its picture at a new size waits for a later frame.
    TextEntry* const before = memoStands && memo.text == label.text ? memo.entry : nullptr;
    const int beforeSize = memo.pixelSize;
    const int wantedBefore = memo.wanted;
    memo.made = true;
    memo.stoodIn = false;
    memo.key = key;
    memo.text = label.text;
    memo.textsErased = textsErased_;
    memo.entry = nullptr;
    const Rect& r = item.rect;
    if (r.width <= 0.0f || r.height <= 0.0f)
        return;
    SDL_FPoint bl, tl;
    if (!projection.Map(item.worldCorners[0], bl) || !projection.Map(item.worldCorners[1], tl))
        return;
    // Taken from the left edge: a label 50 units high that covers 100 pixels gives 2, and font
    // size 20 then asks for 40 pixels.
    const float ppu = Distance(bl, tl) / r.height;  // target pixels per label unit
    const int pixelSize = std::clamp(int(std::lround(float(label.fontSize) * ppu)), 0, 512);
    if (pixelSize < 2)
        return;
    const float wrap = label.wrap ? r.width * ppu : 0.0f;
    memo.wanted = pixelSize;
    // Smaller than in the last frame, and than its last picture (at most by half): still
    // shrinking, most likely, and its picture scaled down shows it as well.
    const bool shrinking = wantedBefore > pixelSize && beforeSize >= pixelSize &&
                           beforeSize <= 2 * pixelSize;
    // Waiting is allowed only with an earlier picture to show. With 40 wanted last time, a picture
    // of 48 and 36 wanted now, the label waits even if time is left; once the size stops falling,
    // only the budget can hold it back.
    TextEntry* entry =
        TextFor(label, pixelSize, wrap, before != nullptr && beforeSize > 0, shrinking);
    // Its picture's pixels per label unit: a stand-in drawn at another size is scaled.
    float texPpu = ppu;
    if (entry == nullptr && before != nullptr && before->texture != nullptr) {
        entry = before;
        // With ppu 2, a picture made at 48 standing in for 36 gets about 2.67, so 96 of its pixels
        // cover 36 units, or 72 target pixels.
        texPpu = ppu * float(beforeSize) / float(pixelSize);
        memo.stoodIn = true;
        textsOwed_ = true;
    }
    if (entry == nullptr || entry->texture == nullptr)
        return;
    entry->lastUsed = frame_;
    memo.pixelSize = memo.stoodIn ? beforeSize : pixelSize;
    int tw = 0, th = 0;
    SDL_QueryTexture(entry->texture, nullptr, nullptr, &tw, &th);
    // The block in the label's own units, placed by the alignment.
    const float bw = float(tw) / texPpu, bh = float(th) / texPpu;
    // Lines are aligned by the layout's width, while the quad spans the width of the texture.
    const float lineWidth = float(entry->layout.width) / texPpu;
    const int column = int(label.alignment) % 3, row = int(label.alignment) / 3;
    const float left = column == 0   ? r.XMin()
                       : column == 1 ? r.x + (r.width - lineWidth) / 2.0f
                                     : r.XMax() - lineWidth;
    // The y axis points up and the block hangs from `top`. Centred, a block of 20 in a height of
    // 50 starts 35 above the bottom, leaving 15 on either side.
    const float top = row == 0 ? r.YMax() : row == 1 ? r.y + (r.height + bh) / 2.0f : r.YMin() + bh;
    // These fall outside 0 to 1 when the block is larger than the label's rectangle.
    float fx0 = (left - r.XMin()) / r.width, fx1 = (left + bw - r.XMin()) / r.width;
    float fy1 = (top - r.YMin()) / r.height, fy0 = (top - bh - r.YMin()) / r.height;

    // White, because the picture already holds the text's colours; only the alpha is applied here.
    const SDL_Color color{255, 255, 255, Color::ToByte(item.color.a)};
    // Each row holds x and y as fractions of the rectangle, then u and v, in the order bottom
    // left, top left, top right, bottom right.
    const float f[4][4] = {{fx0, fy0, 0, 1}, {fx0, fy1, 0, 0}, {fx1, fy1, 1, 0}, {fx1, fy0, 1, 1}};
    std::array<SDL_Vertex, 4>& q = memo.quad4;
    for (size_t i = 0; i < 4; ++i) {
        SDL_FPoint p;
        if (!projection.Map(CornerPoint(item.worldCorners, f[i][0], f[i][1]), p))
            return;
        q[i] = {p, color, {f[i][2], f[i][3]}};
    }
    // Upright text at its natural size lands on whole pixels, so it stays crisp.
    if (Near(q[0].position.x, q[1].position.x) && Near(q[1].position.y, q[2].position.y) &&
        std::fabs((q[2].position.x - q[1].position.x) - float(tw)) < 0.75f &&
        std::fabs((q[0].position.y - q[1].position.y) - float(th)) < 0.75f) {
        // The top left corner decides the shift and the others are then rounded as well: a 100
        // pixel picture from 10.3 to 110.4 moves by -0.3 and ends up at 10 to 110.
        const float dx = std::round(q[1].position.x) - q[1].position.x;
        const float dy = std::round(q[1].position.y) - q[1].position.y;
        for (auto& v : q) {
            v.position.x = std::round(v.position.x + dx);
            v.position.y = std::round(v.position.y + dy);
        }
    }
    // Set last, once all four corners are in place, so a quad left half written by the return
    // above is never pushed from the memo.
    memo.entry = entry;
    current_.Push(Command::Kind::Quad, entry->texture, q.data(), 4);
}

}  // namespace Engine
