#include "engine/sdl/CameraPictures.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Find.h"
#include "engine/sdl/UiRenderer.h"

namespace Engine {

CameraPictures::CameraPictures(SDL_Renderer* renderer, SpriteSource sprites)
    : renderer_(renderer), sprites_(std::move(sprites)) {}

CameraPictures::~CameraPictures() {
    for (auto& [id, picture] : pictures_) DestroyTextures(picture, nullptr);
}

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
    picture.drawnOnce = false;
    return true;
}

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

CameraPictures::Found CameraPictures::Get(std::string_view id) {
    auto it = pictures_.find(id);
    if (it != pictures_.end() && it->second.preparedIn == frame_) {
        const Picture& p = it->second;
        return {p.textures[p.shown], p.width, p.height};
    }
    Camera* camera = CameraFor(id);
    if (camera == nullptr || !camera->IsActiveAndEnabled()) {
        // A camera switched off keeps showing its last picture.
        if (it != pictures_.end() && it->second.drawnOnce) {
            it->second.lastUsed = frame_;
            const Picture& p = it->second;
            return {p.textures[p.shown], p.width, p.height};
        }
        return {};
    }
    if (it == pictures_.end())
        it = pictures_.emplace(std::string(id), Picture{}).first;
    Picture& p = it->second;
    p.camera = camera;
    p.lastUsed = frame_;
    p.preparedIn = frame_;
    const int w = camera->PixelWidth(), h = camera->PixelHeight();
    if ((p.textures[0] == nullptr || p.width != w || p.height != h) && !MakeTextures(p, w, h))
        return {};
    if (!p.renderer)
        p.renderer = std::make_unique<UiRenderer>(renderer_, sprites_);
    if (!p.drawnOnce)
        p.renderer->Invalidate();
    p.renderer->SetBudgeted(budgeted_);
    p.renderer->SetView(camera, w, h);
    const bool changed = p.renderer->Prepare() || !p.drawnOnce;
    if (changed) {
        if (p.drawnOnce)
            p.shown = 1 - p.shown;
        p.pending = true;
    }
    return {p.textures[p.shown], p.width, p.height};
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
        SDL_SetTextureBlendMode(p.work, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(renderer_, p.work, nullptr, nullptr);
        p.drawnOnce = true;
        redrawn_.push_back(p.textures[p.shown]);
    }
    SDL_SetRenderTarget(renderer_, nullptr);
}

void CameraPictures::EvictUnused(std::vector<SDL_Texture*>& retired) {
    for (auto it = pictures_.begin(); it != pictures_.end();) {
        if (frame_ - it->second.lastUsed > PICTURE_KEEP_FRAMES) {
            DestroyTextures(it->second, &retired);
            it = pictures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace Engine
