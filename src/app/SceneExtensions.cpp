/*
 * Helpers that act on scene objects through the engine's own setters and hold no state of their
 * own. The Transform form of SetPivot finds the rectangle and hands it to the pointer form, which
 * does the arithmetic. ChangeScene loads nothing itself: it posts a message that SceneManager
 * handles.
 */
#include "app/SceneExtensions.h"

#include "app/MessageType.h"
#include "engine/scene/MessageBus.h"

namespace Corvex::Utils {

void SceneExtensions::SetPivot(Engine::UI::RectTransform* rectTransform, Engine::Vector2 pivot) {
    if (rectTransform == nullptr)
        return;
    const Engine::Vector2 size = rectTransform->GetRect().Size();
    // Taken before SetPivot replaces the old pivot. With a width of 200 and pivot x going from 0
    // to 0.5, delta.x is -0.5 and the anchored x grows by 100.
    const Engine::Vector2 delta = rectTransform->Pivot() - pivot;
    rectTransform->SetPivot(pivot);
    rectTransform->SetAnchoredPosition(rectTransform->AnchoredPosition() -
                                       Engine::Vector2::Scale(delta, size));
}

void SceneExtensions::SetPivot(Engine::Transform& transform, Engine::Vector2 pivot) {
    SetPivot(Engine::UI::RectTransform::Of(transform.gameObject()), pivot);
}

void SceneExtensions::SetActive(Engine::Component& component, bool value) {
    component.gameObject().SetActive(value);
}

void SceneExtensions::SetActive(std::span<Engine::SceneObject* const> objects, bool value) {
    for (Engine::SceneObject* object : objects) {
        if (object != nullptr)
            object->SetActive(value);
    }
}

void SceneExtensions::SetLayer(Engine::SceneObject& object, int layer) {
    object.SetLayer(layer);
    for (const auto& child : object.Children()) SetLayer(*child, layer);
}

void SceneExtensions::ChangeScene(std::string_view sceneName) {
    // SceneManager subscribes to this topic with std::string, so the view is posted as one.
    Engine::MessageBus::Post(Corvex::Framework::MessageType::ChangeScene, std::string(sceneName));
}

}  // namespace Corvex::Utils
