/*
 * Keeps textures for each camera picture, keyed by sprite id, and redraws them only when the
 * camera's view changed or the textures are new. In a frame, BeginFrame sets the frame number, Get
 * decides whether a picture needs a look and marks it pending, and Draw then renders the pending
 * ones. The first Get of an id in a frame does that work; later ones reuse its result. EvictUnused
 * compares the same frame number with each picture's last use.
 */
#include "engine/sdl/CameraPictures.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Log.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Find.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Time.h"
#include "engine/sdl/UiRenderer.h"

namespace Engine {

CameraPictures::CameraPictures(SDL_Renderer* renderer, SpriteTextures& sprites)
    : renderer_(renderer), sprites_(sprites) {}

// Picture holds raw texture pointers and does not free them itself, so they are destroyed here.
// The SDL renderer must still exist, because destroying it frees its textures too.
CameraPictures::~CameraPictures() {
    for (auto& [id, picture] : pictures_) DestroyTextures(picture, nullptr);
}

// The remembered camera spares a search through the scene, but it counts only while its target
// texture still has this id. Otherwise the first matching camera found wins, enabled or not; Get
// checks that.
Camera* CameraPictures::CameraFor(std::string_view id) const {
    auto it = pictures_.find(id);
    if (it != pictures_.end()) {
        Camera* known = it->second.camera.Get();
        if (known != nullptr && known->targetTexture && known->targetTexture->Id() == id)
            return known;
    }
    for (Camera* camera : FindObjectsOfType<Camera>()) {
        if (camera->targetTexture && camera->targetTexture->Id() == id)
            return camera;
    }
    return nullptr;
}

// Makes all three textures or none: a failure part way destroys those already made. The null
// textures then make Get try again in a later frame.
bool CameraPictures::MakeTextures(Picture& picture, int width, int height) {
    DestroyTextures(picture, nullptr);
    for (SDL_Texture** slot : {&picture.work, &picture.textures[0], &picture.textures[1]}) {
        SDL_Texture*& t = *slot;
        t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width,
                              height);
        if (t == nullptr) {
            LogError(fmt::format("Cannot create a {0}x{1} camera picture: {2}", width, height,
                                 SDL_GetError()));
            DestroyTextures(picture, nullptr);
            return false;
        }
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    }
    picture.width = width;
    picture.height = height;
    // A new target texture has no defined contents, so the picture counts as never drawn. That
    // makes Get bypass the refresh rate and force a full drawing.
    picture.drawnOnce = false;
    return true;
}

// Null slots are skipped, so a partly made set can be passed. Pointers put in `retired` are dead
// once this returns: they serve to recognise a texture, not to use it.
void CameraPictures::DestroyTextures(Picture& picture, std::vector<SDL_Texture*>* retired) {
    for (SDL_Texture** slot : {&picture.work, &picture.textures[0], &picture.textures[1]}) {
        SDL_Texture*& t = *slot;
        if (t == nullptr)
            continue;
        if (retired != nullptr)
            retired->push_back(t);
        SDL_DestroyTexture(t);
        t = nullptr;
    }
}

namespace {

// A wake planned for a picture's next look may land a little before it (the loop sleeps in
// whole milliseconds, and frame times add up as floats): a look this close to due is taken.
constexpr double LOOK_SLACK = 0.002;  // seconds

constexpr int MAX_PICTURE_SIDE = 2048;

// The pixel size a picture is drawn at for a place `w` x `h` pixels large.
std::pair<int, int> PictureSize(float w, float h, bool fitAspect, const RenderTexture& texture) {
    // With a 200 x 100 texture (aspect 2), a 300 x 100 place gives 200 x 100, and a 100 x 100
    // place gives 100 x 50.
    if (fitAspect) {
        const float aspect = float(texture.Width()) / float(texture.Height());
        if (w / h > aspect)
            w = h * aspect;
        else
            h = w / aspect;
    }
    return {std::clamp(int(std::lround(w)), 1, MAX_PICTURE_SIDE),
            std::clamp(int(std::lround(h)), 1, MAX_PICTURE_SIDE)};
}

}  // namespace

CameraPictures::Found CameraPictures::Shown(const Picture& p, bool opaque, bool firstInFrame) {
    // A picture's pixels are all opaque (it is cleared to an opaque colour): shown without a
    // translucent tint it is copied, which a software renderer does several times faster
    // than blending the same pixels.
    SDL_Texture* t = p.textures[p.shown];
    // The blend mode belongs to the texture, which all showings in a frame share. The first
    // showing sets it either way; a later one may only turn blending on, since turning it off
    // would spoil an earlier translucent showing.
    if (firstInFrame || !opaque)
        SDL_SetTextureBlendMode(t, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    return {t, p.logicalWidth, p.logicalHeight};
}

CameraPictures::Found CameraPictures::Get(std::string_view id, float shownWidth, float shownHeight,
                                          bool fitAspect, bool opaque) {
    auto it = pictures_.find(id);
    // Later requests in the frame get the size chosen by the first, whatever size they ask for.
    if (it != pictures_.end() && it->second.preparedIn == frame_)
        return Shown(it->second, opaque, false);
    Camera* camera = CameraFor(id);
    if (camera == nullptr || !camera->IsActiveAndEnabled()) {
        // A camera switched off keeps showing its last picture.
        if (it != pictures_.end() && it->second.drawnOnce) {
            Picture& p = it->second;
            p.lastUsed = frame_;
            // With no active camera no look can follow, so the frame loop must not be woken for
            // one.
            p.owed = false;
            p.preparedIn = frame_;
            return Shown(p, opaque, true);
        }
        return {};
    }
    if (it == pictures_.end())
        it = pictures_.emplace(std::string(id), Picture{}).first;
    Picture& p = it->second;
    p.camera = camera;
    p.lastUsed = frame_;
    p.preparedIn = frame_;
    p.logicalWidth = camera->PixelWidth();
    p.logicalHeight = camera->PixelHeight();
    const auto [w, h] = PictureSize(shownWidth, shownHeight, fitAspect, *camera->targetTexture);
    if ((p.textures[0] == nullptr || p.width != w || p.height != h) && !MakeTextures(p, w, h))
        return {};
    // Held back by its refresh rate: shown as it was, looked at again in a later frame.
    const double now = Time::UnscaledTime();
    const std::int64_t worldFrame = Time::FrameCount();
    const float rate = camera->targetTexture->RefreshRate();
    // At 10 looks a second, a look at 5.0 s sets the next to 5.09 s: a frame at 5.05 is held back,
    // one at 5.089 is taken thanks to the slack. Once owed, a picture stays so until it is looked
    // at.
    if (p.drawnOnce && rate > 0.0f && now + LOOK_SLACK < p.nextLook) {
        p.owed = p.owed || worldFrame != p.lookedIn;
        return Shown(p, opaque, true);
    }
    // If frames 10 and 11 are both busy, the look waits in 10 and is taken in 11, because
    // `waitedIn` is then the frame before. `nextLook` stays as it was, so OwedLookIn asks for a
    // frame almost at once.
    if (p.drawnOnce && rate > 0.0f && frameBusy_ && p.waitedIn != worldFrame - 1 &&
        p.waitedIn != worldFrame) {
        p.waitedIn = worldFrame;
        p.owed = true;
        return Shown(p, opaque, true);
    }
    // A little early rather than a frame late: frame times add up with rounding.
    p.nextLook = rate > 0.0f ? now + 0.9 / double(rate) : now;
    p.lookedIn = worldFrame;
    p.owed = false;
    if (!p.renderer)
        p.renderer = std::make_unique<UiRenderer>(renderer_, sprites_);
    if (!p.drawnOnce)
        p.renderer->Invalidate();
    p.renderer->SetBudgeted(budgeted_);
    p.renderer->SetView(camera, w, h);
    // Prepare stands first so that it runs for a new picture too; the other way round, `||` would
    // skip it.
    const bool changed = p.renderer->Prepare() || !p.drawnOnce;
    if (changed) {
        // From here the shown texture holds an older picture until Draw fills it, so Draw must run
        // before the texture is put on screen.
        if (p.drawnOnce)
            p.shown = 1 - p.shown;
        p.pending = true;
    }
    return Shown(p, opaque, true);
}

std::int64_t CameraPictures::CanvasPixels() const {
    std::int64_t pixels = 0;
    for (const auto& [id, p] : pictures_) {
        if (p.renderer)
            pixels += p.renderer->CanvasPixels();
    }
    return pixels;
}

std::pair<int, int> CameraPictures::DrawnSize(std::string_view id) const {
    auto it = pictures_.find(id);
    if (it == pictures_.end())
        return {0, 0};
    return {it->second.width, it->second.height};
}

std::optional<double> CameraPictures::OwedLookIn() const {
    std::optional<double> in;
    const double now = Time::UnscaledTime();
    for (const auto& [id, p] : pictures_) {
        // Pictures not asked for in this frame wake nobody, even if still owed.
        if (!p.owed || p.preparedIn != frame_)
            continue;
        const double due = std::max(0.0, p.nextLook - now);
        if (!in || due < *in)
            in = due;
    }
    return in;
}

void CameraPictures::Draw() {
    redrawn_.clear();
    for (auto& [id, p] : pictures_) {
        if (!p.pending || !p.renderer || p.textures[p.shown] == nullptr)
            continue;
        p.pending = false;
        p.renderer->SetViewTarget(p.work);
        p.renderer->Draw();
        p.renderer->SetViewTarget(nullptr);
        SDL_SetRenderTarget(renderer_, p.textures[p.shown]);
        SDL_RenderSetClipRect(renderer_, nullptr);
        // The shown texture holds an older picture, so the copy must replace every pixel: no
        // clipping, no blending.
        SDL_SetTextureBlendMode(p.work, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(renderer_, p.work, nullptr, nullptr);
        p.drawnOnce = true;
        redrawn_.push_back(p.textures[p.shown]);
    }
    SDL_SetRenderTarget(renderer_, nullptr);
}

void CameraPictures::Retire(const std::vector<SDL_Texture*>& textures) {
    for (auto& [id, p] : pictures_) {
        if (p.renderer)
            p.renderer->RetireAll(textures);
    }
}

void CameraPictures::EvictUnused(std::vector<SDL_Texture*>& retired) {
    for (auto it = pictures_.begin(); it != pictures_.end();) {
        // A picture last used in frame 100 is kept through frame 160 and goes in 161. Its textures
        // are destroyed before the entry is erased, as the entry holds the only pointers for doing
        // so.
        if (frame_ - it->second.lastUsed > PICTURE_KEEP_FRAMES) {
            DestroyTextures(it->second, &retired);
            it = pictures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace Engine
