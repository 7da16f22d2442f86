#pragma once
// The scene-side conveniences of the framework layer: copying templates, keeping a rectangle
// in place while its pivot changes, switching objects, layers, and asking for a scene change.
//
// (The clip-animation helpers and texture-to-sprite conversion of the framework have no
// counterpart here: the engine has no clip animations, and pictures are named by sprite id.)
#include <span>
#include <string>
#include <string_view>

#include "engine/math/Vector.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace Corvex::Utils {

class SceneExtensions {
public:
    // A copy of the template (a root of the active scene); its component of kind T, or null.
    template <typename T>
    static T* Spawn(const Engine::SceneObject& prefab) {
        return Engine::Instantiate(prefab).GetComponent<T>();
    }

    // The same, attached under `parent` keeping its local placement; with worldPositionStays
    // the copy is then put at the parent's origin (local position and rotation 0, scale 1).
    template <typename T>
    static T* Spawn(const Engine::SceneObject& prefab, Engine::SceneObject* parent,
                    bool worldPositionStays) {
        Engine::SceneObject& copy = Engine::Instantiate(prefab, parent);
        if (worldPositionStays)
            copy.transform().ResetLocal();
        return copy.GetComponent<T>();
    }

    // Changes the pivot and moves the rectangle back by size x (old pivot - new pivot), so it
    // stays where it was on screen. Nothing for a missing rectangle.
    static void SetPivot(Engine::UI::RectTransform* rectTransform, Engine::Vector2 pivot);
    // The same for a transform whose object is a rectangle.
    static void SetPivot(Engine::Transform& transform, Engine::Vector2 pivot);

    // Switches the component's object on or off.
    static void SetActive(Engine::Component& component, bool value);
    // Switches every object given; missing entries are skipped.
    static void SetActive(std::span<Engine::SceneObject* const> objects, bool value);

    // Sets the drawing layer of the object and of everything below it.
    static void SetLayer(Engine::SceneObject& object, int layer);

    // Asks the scene manager for a scene change (posts ChangeScene with the name).
    static void ChangeScene(std::string_view sceneName);
};

}  // namespace Corvex::Utils
