#include "engine/sdl/SpriteTextures.h"

#include "engine/sdl/Occlusion.h"
#include "engine/sdl/PackedUpload.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/core/Log.h"

namespace Engine {

void HalveRows(const uint8_t* top, const uint8_t* bottom, int sourceWidth, uint8_t* out) {
    const int w = std::max(1, (sourceWidth + 1) / 2);
    for (int x = 0; x < w; ++x) {
        float r = 0, g = 0, b = 0, a = 0;
        int n = 0;
        for (const uint8_t* row : {top, bottom}) {
            if (row == nullptr)
                continue;
            for (int dx = 0; dx < 2; ++dx) {
                const int sx = 2 * x + dx;
                if (sx >= sourceWidth)
                    continue;
                const uint8_t* p = &row[size_t(sx) * 4];
                const float pa = p[3] / 255.0f;
                r += p[0] * pa;
                g += p[1] * pa;
                b += p[2] * pa;
                a += pa;
                ++n;
            }
        }
        // Every value is at least 0: adding a half and cutting rounds it as lround would,
        // without a library call per channel (a backdrop's halved copy has a million).
        uint8_t* q = &out[size_t(x) * 4];
        q[0] = q[1] = q[2] = 0;
        if (a > 0.0f) {
            const float inverse = 1.0f / a;
            q[0] = uint8_t(std::min(255.0f, r * inverse) + 0.5f);
            q[1] = uint8_t(std::min(255.0f, g * inverse) + 0.5f);
            q[2] = uint8_t(std::min(255.0f, b * inverse) + 0.5f);
        }
        q[3] = uint8_t(a / float(n) * 255.0f + 0.5f);
    }
}

RgbaImage HalveImage(const RgbaImage& image) {
    const int w = std::max(1, (image.Width() + 1) / 2);
    const int h = std::max(1, (image.Height() + 1) / 2);
    RgbaImage out(w, h);
    const auto& src = image.Pixels();
    const int sw = image.Width(), sh = image.Height();
    const size_t row = size_t(sw) * 4;
    for (int y = 0; y < h && sw > 0; ++y) {
        const uint8_t* top = &src[size_t(2 * y) * row];
        const uint8_t* bottom = 2 * y + 1 < sh ? &src[size_t(2 * y + 1) * row] : nullptr;
        HalveRows(top, bottom, sw, &out.Pixels()[size_t(y) * size_t(w) * 4]);
    }
    return out;
}

SDL_Texture* CreateSpriteTexture(SDL_Renderer* renderer, int width, int height) {
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32,
                                             SDL_TEXTUREACCESS_STATIC, width, height);
    if (texture == nullptr) {
        LogError(
            fmt::format("Cannot create a {0}x{1} texture: {2}", width, height, SDL_GetError()));
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return texture;
}

SDL_Texture* UploadTexture(SDL_Renderer* renderer, const RgbaImage& image) {
    if (image.Empty())
        return nullptr;
    SDL_Texture* texture = CreateSpriteTexture(renderer, image.Width(), image.Height());
    if (texture != nullptr)
        SDL_UpdateTexture(texture, nullptr, image.Pixels().data(), image.Width() * 4);
    return texture;
}

SpriteTextures::SpriteTextures(SDL_Renderer* renderer, SpriteSource source)
    : renderer_(renderer), source_(std::move(source)) {
    SDL_RendererInfo info{};
    canWarm_ = SDL_GetRendererInfo(renderer_, &info) == 0 &&
               (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

SpriteTextures::SpriteTextures(SpriteTextures& shared)
    : shared_(&shared), renderer_(shared.renderer_) {}

// A view owns no textures, and its Clear would empty the owner, which may still be drawing.
SpriteTextures::~SpriteTextures() {
    if (shared_ == nullptr)
        Clear();
}

void SpriteTextures::Clear() {
    if (shared_ != nullptr) {
        shared_->Clear();
        return;
    }
    ++generation_;
    // What the worker is writing into must not go away under it.
    for (Pending& p : pending_) {
        UnpackWorker::Drop(*p.job);
        SDL_UnlockTexture(p.texture);
        if (!p.handedOut)  // one handed out is among the levels, destroyed below
            SDL_DestroyTexture(p.texture);
    }
    pending_.clear();
    for (auto& [id, e] : entries_) {
        for (SDL_Texture* t : e.levels) {
            if (t)
                SDL_DestroyTexture(t);
        }
        e.levels.assign(e.levels.size(), nullptr);
        for (SDL_Texture* t : e.standIns) {
            if (t)
                SDL_DestroyTexture(t);
        }
        e.standIns.assign(e.standIns.size(), nullptr);
    }
    opaque_.clear();
    standIns_.clear();
}

void SpriteTextures::EvictUnused(std::int64_t keepFrames, std::int64_t keepLargeFrames,
                                 std::int64_t keepCanvasFrames,
                                 std::vector<SDL_Texture*>& retired) {
    if (shared_ != nullptr)
        return;  // the owner decides, for every renderer using its textures
    if (keepLargeFrames <= 0 || frame_ - scratchUsed_ > SCRATCH_KEEP_FRAMES) {
        std::vector<uint8_t>().swap(scratch_);
        std::vector<uint8_t>().swap(workerScratch_);
    }
    for (auto& [id, e] : entries_) {
        for (size_t k = 0; k < e.levels.size(); ++k) {
            // The level's size: the native size halved k times, odd sizes rounded up.
            const size_t w = size_t(std::max(1, ((e.width - 1) >> k) + 1));
            const size_t h = size_t(std::max(1, ((e.height - 1) >> k) + 1));
            const bool large = w * h * 4 >= LARGE_BYTES;
            std::int64_t keep = large ? keepLargeFrames : keepFrames;
            // A backdrop behind a stand-in was last used to paint a canvas picture, which
            // shows it from now on: it goes as soon as that canvas is not painted again.
            if ((large && frame_ - e.usedDirectly[k] > keepLargeFrames) ||
                (e.standIns[k] != nullptr && e.used[k] > e.usedDirectly[k]))
                keep = std::min(keep, keepCanvasFrames);
            // A stand-in goes once no canvas picture has named it for as long as a large
            // picture is kept; until then no other texture can take its address.
            if (e.standIns[k] != nullptr && frame_ - e.standInUsed[k] > keepLargeFrames) {
                retired.push_back(e.standIns[k]);
                standIns_.erase(e.standIns[k]);
                SDL_DestroyTexture(e.standIns[k]);
                e.standIns[k] = nullptr;
            }
            // (One still being made was handed out in this frame: it is never let go here.)
            if (e.levels[k] != nullptr && frame_ - e.used[k] > keep) {
                retired.push_back(e.levels[k]);
                opaque_.erase(e.levels[k]);
                SDL_DestroyTexture(e.levels[k]);
                e.levels[k] = nullptr;
            }
        }
    }
}

size_t SpriteTextures::TextureCount() const {
    if (shared_ != nullptr)
        return shared_->TextureCount();
    size_t n = 0;
    for (const auto& [id, e] : entries_)
        n += size_t(std::count_if(e.levels.begin(), e.levels.end(), [](auto* t) { return t; }));
    return n;
}

void SpriteTextures::BeginFrame(bool zeroBudget, bool sideBySide) {
    if (shared_ != nullptr)
        return;
    // A frame prepared and never drawn still gets the pixels of what it made.
    FinishPictures();
    sideBySide_ = sideBySide && canWarm_;
    if (asked_ && releaseSource_) {
        asked_ = false;
        releaseSource_();
    }
    ++frame_;
    if (!pending_.empty())
        InstallPending(false);
    zeroBudget_ = zeroBudget;
    leftOut_ = false;
    preparedThisFrame_ = false;
    frameStart_ = std::chrono::steady_clock::now();
}

namespace {

constexpr std::int64_t NEVER = std::numeric_limits<std::int64_t>::min() / 2;

}  // namespace

SpriteTextures::Entry* SpriteTextures::Prepare(std::string_view id, bool budgeted) {
    auto it = entries_.find(id);
    if (it != entries_.end())
        return &it->second;
    // Always prepare one picture per frame, so a slow picture cannot starve; then only while
    // the frame's budget lasts.
    if (budgeted &&
        (zeroBudget_ ||
         (preparedThisFrame_ && std::chrono::steady_clock::now() - frameStart_ > PREPARE_BUDGET))) {
        leftOut_ = true;
        return nullptr;
    }
    preparedThisFrame_ = true;
    asked_ = true;
    return &AddEntry(id, source_ ? source_(id) : SpritePicture{});
}

SpriteTextures::Entry& SpriteTextures::AddEntry(std::string_view id, const SpritePicture& source) {
    Entry entry;
    if (!source.Empty()) {
        entry.known = true;
        entry.width = source.Width();
        entry.height = source.Height();
        int levels = 1;
        for (int w = entry.width, h = entry.height; w > 8 && h > 8; w /= 2, h /= 2) ++levels;
        entry.levels.assign(size_t(levels), nullptr);
        entry.used.assign(size_t(levels), 0);
        entry.usedDirectly.assign(size_t(levels), NEVER);
        entry.standIns.assign(size_t(levels), nullptr);
        entry.standInUsed.assign(size_t(levels), NEVER);
    }
    auto& [key, added] = *entries_.emplace(std::string(id), std::move(entry)).first;
    added.id = &key;
    return added;
}

SDL_Texture* SpriteTextures::MakeLevel(const SpritePicture& source, Entry& entry, int level) {
    PixelRect core;
    SDL_Texture* texture = nullptr;
    if (source.image != nullptr) {
        RgbaImage halved;
        if (level > 0) {
            halved = HalveImage(*source.image);
            for (int k = 1; k < level; ++k) halved = HalveImage(halved);
        }
        const RgbaImage& picture = level > 0 ? halved : *source.image;
        core = LargestOpaqueRect(picture);
        texture = UploadImage(picture, core);
    } else if (source.packed != nullptr) {
        if (sideBySide_ && SplitRow(*source.packed, level) < 0) {
            if (SDL_Texture* started = StartSideBySide(source.packed, entry, level)) {
                entry.levels[size_t(level)] = started;
                return started;
            }
        }
        texture = canWarm_ ? UnpackSplit(source.packed, level, core) : nullptr;
        if (texture == nullptr)
            texture = UploadPacked(renderer_, *source.packed, level, core);
    }
    if (texture != nullptr) {
        opaque_.erase(texture);  // a texture gone before may have had this address
        if (!core.Empty())
            opaque_[texture] = core;
    }
    entry.levels[size_t(level)] = texture;
    return texture;
}

const PixelRect* SpriteTextures::OpaqueCore(const SDL_Texture* texture) const {
    if (shared_ != nullptr)
        return shared_->OpaqueCore(texture);
    auto it = opaque_.find(texture);
    return it == opaque_.end() ? nullptr : &it->second;
}

SDL_Texture* SpriteTextures::Level(std::string_view id, Entry& entry, int level,
                                   bool intoCanvasPicture) {
    level = std::clamp(level, 0, int(entry.levels.size()) - 1);
    entry.used[size_t(level)] = frame_;
    if (!intoCanvasPicture)
        entry.usedDirectly[size_t(level)] = frame_;
    if (entry.levels[size_t(level)] != nullptr)
        return entry.levels[size_t(level)];
    for (Pending& p : pending_) {
        if (p.entry == &entry && p.level == level) {
            Worker().Finish(*p.job);
            InstallPending(false);
            if (entry.levels[size_t(level)] != nullptr)
                return entry.levels[size_t(level)];
            break;  // damaged: made here, the slow way
        }
    }
    asked_ = true;
    const SpritePicture source = source_ ? source_(id) : SpritePicture{};
    if (source.Empty() || source.Width() != entry.width || source.Height() != entry.height)
        return nullptr;
    return MakeLevel(source, entry, level);
}

SpriteTextures::Found SpriteTextures::Get(std::string_view id, float pixelWidth,
                                          float pixelHeight, bool intoCanvasPicture) {
    if (shared_ != nullptr)
        return shared_->Get(id, pixelWidth, pixelHeight, intoCanvasPicture);
    Entry* e = Prepare(id, budgeted_);
    if (e == nullptr)
        return {};
    if (!e->known)
        return {};
    const int level = LevelFor(*e, pixelWidth, pixelHeight);
    if (intoCanvasPicture && Resting(*e, level))
        return {StandIn(*e, level), e->width, e->height, e, level};
    return {Level(id, *e, level, intoCanvasPicture), e->width, e->height, e, level};
}

int SpriteTextures::LevelFor(const Entry& entry, float pixelWidth, float pixelHeight) {
    // The smallest copy still at least as large as the drawn size.
    const float ratio = std::min(entry.width / std::max(pixelWidth, 1.0f),
                                 entry.height / std::max(pixelHeight, 1.0f));
    // The exponent is the whole part of log2, read off the float without computing a log.
    return std::clamp(ratio >= 2.0f ? std::ilogb(ratio) : 0, 0, int(entry.levels.size()) - 1);
}

void SpriteTextures::Warm(std::string_view id, float pixelWidth, float pixelHeight) {
    if (shared_ != nullptr) {
        shared_->Warm(id, pixelWidth, pixelHeight);
        return;
    }
    if (!canWarm_)
        return;
    auto it = entries_.find(id);
    SpritePicture source;
    if (it == entries_.end()) {
        // Not asked for yet: only a picture the source has ready packed is taken.
        source = peek_ ? peek_(id) : SpritePicture{};
        if (source.packed == nullptr)
            return;
        AddEntry(id, source);
        it = entries_.find(id);
    }
    if (!it->second.known)
        return;
    Entry& entry = it->second;
    const int level = LevelFor(entry, pixelWidth, pixelHeight);
    // A picture that large is painted into the canvas picture a band at a time: made whole
    // ahead, it would be held beside the canvas pictures for nothing.
    if (entry.levels[size_t(level)] != nullptr || Resting(entry, level))
        return;
    for (const Pending& p : pending_) {
        if (p.entry == &entry && p.level == level)
            return;
    }
    if (source.packed == nullptr)
        source = peek_ ? peek_(id) : source_ ? source_(id) : SpritePicture{};
    if (source.packed == nullptr || source.Width() != entry.width ||
        source.Height() != entry.height)
        return;
    asked_ = true;
    void* pixels = nullptr;
    int pitch = 0;
    SDL_Texture* texture = LockedTexture(HalvedSide(entry.width, level),
                                         HalvedSide(entry.height, level), pixels, pitch);
    if (texture == nullptr)
        return;
    pending_.push_back({&entry, level, texture,
                        Worker().Start(std::move(source.packed), level,
                                       static_cast<uint8_t*>(pixels), pitch)});
}

SDL_Texture* SpriteTextures::UnpackSplit(const std::shared_ptr<const PackedImage>& packed,
                                         int level, PixelRect& core) {
    // Wanted now: the worker unpacks the lower part while this thread does the upper.
    const int split = SplitRow(*packed, level);
    if (split < 0)
        return nullptr;
    const int w = HalvedSide(packed->Width(), level), h = HalvedSide(packed->Height(), level);
    void* pixels = nullptr;
    int pitch = 0;
    // In the canvas pictures' order: a backdrop is drawn into them (a place in a camera's
    // travel) as a plain copy of its rows.
    SDL_Texture* texture = LockedTexture(w, h, pixels, pitch, SDL_PIXELFORMAT_ARGB8888);
    if (texture == nullptr)
        return nullptr;
    auto lower = Worker().Start(packed, level, static_cast<uint8_t*>(pixels), pitch, split, -1,
                                UnpackWorker::When::Later, 0, true);
    PixelRect upperCore;
    const bool upper = UnpackInto(*packed, level, static_cast<uint8_t*>(pixels), pitch,
                                  upperCore, 0, split, 0, true);
    Worker().Finish(*lower);
    SDL_UnlockTexture(texture);
    if (!upper || !lower->ok) {
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    core = {0, 0, w, h};  // only opaque pictures are split
    return texture;
}

SDL_Texture* SpriteTextures::UploadImage(const RgbaImage& image, const PixelRect& core) {
    // As a split one is unpacked: drawn into canvas pictures in a camera's travel, its rows
    // are copied as they are.
    const bool opaque = core == PixelRect{0, 0, image.Width(), image.Height()};
    if (!canWarm_ || !opaque || size_t(image.Width()) * size_t(image.Height()) * 4 < LARGE_BYTES)
        return UploadTexture(renderer_, image);
    void* pixels = nullptr;
    int pitch = 0;
    SDL_Texture* texture =
        LockedTexture(image.Width(), image.Height(), pixels, pitch, SDL_PIXELFORMAT_ARGB8888);
    if (texture == nullptr)
        return UploadTexture(renderer_, image);
    const size_t row = size_t(image.Width()) * 4;
    for (int y = 0; y < image.Height(); ++y)
        RgbaToArgbRow(&image.Pixels()[size_t(y) * row], image.Width(),
                      static_cast<uint8_t*>(pixels) + size_t(y) * size_t(pitch));
    SDL_UnlockTexture(texture);
    return texture;
}

SDL_Texture* SpriteTextures::LockedTexture(int width, int height, void*& pixels, int& pitch,
                                           Uint32 format) {
    SDL_Texture* texture = SDL_CreateTexture(renderer_, format,
                                             SDL_TEXTUREACCESS_STREAMING, width, height);
    if (texture == nullptr)
        return nullptr;
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) {
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return texture;
}

UnpackWorker& SpriteTextures::Worker() {
    if (!worker_)
        worker_ = std::make_unique<UnpackWorker>();
    return *worker_;
}

void SpriteTextures::FinishPictures() {
    if (shared_ != nullptr) {
        shared_->FinishPictures();
        return;
    }
    sideBySide_ = false;
    if (!pending_.empty())
        InstallPending(false, true);
}

SDL_Texture* SpriteTextures::StartSideBySide(const std::shared_ptr<const PackedImage>& packed,
                                             Entry& entry, int level) {
    void* pixels = nullptr;
    int pitch = 0;
    SDL_Texture* texture = LockedTexture(HalvedSide(entry.width, level),
                                         HalvedSide(entry.height, level), pixels, pitch);
    if (texture == nullptr)
        return nullptr;
    opaque_.erase(texture);  // a texture gone before may have had this address
    pending_.push_back({&entry, level, texture,
                        Worker().Start(packed, level, static_cast<uint8_t*>(pixels), pitch, 0, -1,
                                       UnpackWorker::When::Now),
                        true});
    return texture;
}

void SpriteTextures::InstallPending(bool wait, bool waitHandedOut) {
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (!wait && !(waitHandedOut && it->handedOut) && !UnpackWorker::Done(*it->job)) {
            ++it;
            continue;
        }
        Worker().Finish(*it->job);
        Install(*it);
        it = pending_.erase(it);
    }
}

void SpriteTextures::Install(Pending& p) {
    Entry& e = *p.entry;
    if (p.handedOut) {
        // Commands name it already: it stays, see-through where its pixels could not be had.
        if (!p.job->ok) {
            LogError(fmt::format("A packed {0}x{1} picture is damaged", e.width, e.height));
            int h = 0;
            SDL_QueryTexture(p.texture, nullptr, nullptr, nullptr, &h);
            std::memset(p.job->pixels, 0, size_t(p.job->pitch) * size_t(h));
        } else if (!p.job->opaqueCore.Empty()) {
            opaque_[p.texture] = p.job->opaqueCore;
        }
        SDL_UnlockTexture(p.texture);
        return;
    }
    SDL_UnlockTexture(p.texture);
    if (!p.job->ok || e.levels[size_t(p.level)] != nullptr) {
        SDL_DestroyTexture(p.texture);
        return;
    }
    opaque_.erase(p.texture);  // a texture gone before may have had this address
    if (!p.job->opaqueCore.Empty())
        opaque_[p.texture] = p.job->opaqueCore;
    e.levels[size_t(p.level)] = p.texture;
    // Made for a frame about to draw it: not let go before then.
    e.used[size_t(p.level)] = frame_;
}

SDL_Texture* SpriteTextures::Again(const Found& found, bool intoCanvasPicture) {
    if (shared_ != nullptr)
        return shared_->Again(found, intoCanvasPicture);
    // Entries stay for the life of the textures (only their levels are let go), so the
    // pointer handed out still names one.
    auto* e = static_cast<Entry*>(const_cast<void*>(found.entry));
    if (e == nullptr || found.texture == nullptr)
        return nullptr;
    if (intoCanvasPicture && found.texture == e->standIns[size_t(found.level)]) {
        e->standInUsed[size_t(found.level)] = frame_;
        return found.texture;
    }
    SDL_Texture* texture = e->levels[size_t(found.level)];
    if (texture != found.texture)
        return nullptr;
    e->used[size_t(found.level)] = frame_;
    if (!intoCanvasPicture)
        e->usedDirectly[size_t(found.level)] = frame_;
    return texture;
}

SpriteTextures::Found SpriteTextures::NativeSize(std::string_view id) {
    if (shared_ != nullptr)
        return shared_->NativeSize(id);
    // Makes no texture, but does count as the frame's first prepared picture, so budgeted ones
    // after it depend on the time left.
    Entry* e = Prepare(id, false);
    if (e == nullptr || !e->known)
        return {};
    return {nullptr, e->width, e->height};
}

void SpriteTextures::ForgetOpaqueCore(const SDL_Texture* texture) {
    if (shared_ != nullptr)
        shared_->ForgetOpaqueCore(texture);
    else
        opaque_.erase(texture);
}

}  // namespace Engine
