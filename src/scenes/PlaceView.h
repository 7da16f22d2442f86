#pragma once
// Draws the place the camera rests at as a camera canvas instead of a world canvas. At rest the
// two are the same picture, pixel for pixel (the place's canvas fills the camera's view at
// its viewing distance), but a world canvas is painted into a texture of its own and then laid
// into the picture through the camera, which in software costs a second full-screen fill; a
// camera canvas is drawn straight. As soon as the camera moves, every place is a world canvas
// again, so its travel between the places is seen.
//
// It also fits the camera's view to the window: a place is seen whole in any window, and at
// rest the room around it (its "Surround") fills what a window of other proportions shows
// beyond it.
#include <vector>

#include "engine/math/Vector.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Component.h"
#include "engine/ui/Canvas.h"

namespace Launch {

class PlaceView final : public Engine::Cloneable<PlaceView> {
public:
    // The sorting order of the place at rest: above the other places, below the props that
    // stand before the places (2).
    static constexpr int RESTING_SORTING_ORDER = 1;

    struct Place {
        Engine::Ref<Engine::UI::Canvas> canvas;
        Engine::Ref<Engine::SceneObject> cameraPlace;  // where the camera stands to see it
        Engine::Vector3 centre;                        // the canvas's world pose
        float scale = 1.0f;
        Engine::Ref<Engine::SceneObject> surround;  // shown only while the camera rests here
    };
    // --- Set in the scene ---
    std::vector<Place> places;
    Engine::Ref<Engine::Camera> camera;
    float viewDistance = 1.0f;

protected:
    // Before the canvases follow the camera and anything is drawn.
    void Update() override;

private:
    void FitView(Engine::Camera& cam);
};

}  // namespace Launch
