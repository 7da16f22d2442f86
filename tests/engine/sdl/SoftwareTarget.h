#pragma once
// A software renderer on a plain surface, as headless screenshots use: no display needed.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/paint/RgbaImage.h"
#include "engine/scene/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace SdlTest {

class SoftwareTarget {
public:
    SoftwareTarget(int width, int height) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
    }
    ~SoftwareTarget() {
        if (renderer_)
            SDL_DestroyRenderer(renderer_);
        if (surface_)
            SDL_FreeSurface(surface_);
    }
    SoftwareTarget(const SoftwareTarget&) = delete;
    SoftwareTarget& operator=(const SoftwareTarget&) = delete;

    SDL_Renderer* Renderer() const { return renderer_; }
    SDL_Surface* Surface() const { return surface_; }
    Engine::RgbaImage Picture() const { return Engine::FromSurface(surface_); }

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

// A picture of one colour.
inline Engine::RgbaImage Solid(int w, int h, Engine::Rgba8 c) {
    Engine::RgbaImage image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.Set(x, y, c);
    return image;
}

// A screen-space overlay canvas drawn in `sortingOrder`.
inline Engine::UI::Canvas& Overlay(int sortingOrder = 0) {
    Engine::UI::RectTransform& rt = Engine::UI::CreateUIObject("Canvas");
    Engine::UI::Canvas& c = rt.gameObject().AddComponent<Engine::UI::Canvas>();
    c.sortingOrder = sortingOrder;
    return c;
}

// An image whose centre lies `centre` from the parent's centre.
inline Engine::UI::Image& AddImage(Engine::SceneObject& parent, Engine::Vector2 centre,
                                   Engine::Vector2 size, Engine::Color color,
                                   std::string sprite = "") {
    Engine::UI::RectTransform& rt = Engine::UI::CreateUIObject("Image", &parent);
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(centre);
    Engine::UI::Image& image = rt.gameObject().AddComponent<Engine::UI::Image>();
    image.color = color;
    image.sprite = std::move(sprite);
    return image;
}

// The main camera 10 units behind the origin, looking at a world-space canvas of 400 x 300
// canvas units at the origin, scaled by `scale` into the world.
struct CameraAndWorldCanvas {
    Engine::Camera* camera = nullptr;
    Engine::UI::RectTransform* canvas = nullptr;
};
inline CameraAndWorldCanvas WorldCanvasBeforeCamera(float scale) {
    using namespace Engine;
    SceneObject& cam = CreateObject("Camera");
    cam.SetTag(Camera::MAIN_CAMERA_TAG);
    Camera& camera = cam.AddComponent<Camera>();
    cam.transform().localPosition = {0.0f, 0.0f, -10.0f};
    UI::RectTransform& rt = UI::CreateUIObject("World");
    UI::Canvas& c = rt.gameObject().AddComponent<UI::Canvas>();
    c.renderMode = UI::RenderMode::WorldSpace;
    c.worldCamera = &camera;
    rt.SetSizeDelta({400.0f, 300.0f});
    rt.gameObject().transform().localScale = {scale, scale, scale};
    return {&camera, &rt};
}

}  // namespace SdlTest
