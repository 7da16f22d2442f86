/*
 * Draws a flat model as one image per material and switches one of those materials, the screen,
 * between a camera picture and a switched-off look. TabletInput turns a key press into
 * ToggleDisplay, which swaps the entry at the screen's index in the controller's own material list
 * and hands the whole list to SurfaceRenderer. Initialize has to find that index first; until it
 * succeeds, toggling does nothing.
 */
#include "props/Tablet.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/scene/Find.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

using Engine::UI::Image;

// Images are reused: missing ones are made and surplus ones only hidden, so a longer list later
// finds them again. With 2 surfaces, 3 materials add "Surface 2"; a following list of 1 hides
// surfaces 1 and 2.
void SurfaceRenderer::SetSharedMaterials(std::vector<MaterialRef> materials) {
    materials_ = std::move(materials);
    for (size_t i = 0; i < materials_.size(); ++i) {
        if (i >= surfaces.size())
            surfaces.emplace_back();
        Image* image = surfaces[i].Get();
        if (image == nullptr) {
            Engine::UI::RectTransform& rect =
                Engine::UI::CreateStretchedUIObject(fmt::format("Surface {0}", i), gameObject());
            image = &rect.gameObject().AddComponent<Image>();
            image->raycastTarget = false;
            surfaces[i] = image;
        }
        const MaterialRef& m = materials_[i];
        // A null material hides its image but keeps its index, so the materials after it stay
        // paired with their surfaces.
        image->gameObject().SetActive(m != nullptr);
        if (m != nullptr) {
            image->sprite = m->sprite;
            image->color = m->color;
        }
    }
    for (size_t i = materials_.size(); i < surfaces.size(); ++i) {
        if (Image* image = surfaces[i].Get())
            image->gameObject().SetActive(false);
    }
}

Engine::Camera* FreebieCameraHookupScript::SecurityCamera() {
    // Looks the camera up when the reference is empty, so a caller that comes before Awake still
    // gets it.
    if (securityCamera.Get() == nullptr)
        securityCamera = GetComponent<Engine::Camera>();
    return securityCamera.Get();
}

void TabletDisplayController::Initialize() {
    if (m_securityCamera.Get() == nullptr) {
        if (auto* hookup = Engine::FindFirstObjectOfType<FreebieCameraHookupScript>())
            m_securityCamera = hookup->SecurityCamera();
    }
    if (m_cameraRenderMaterial == nullptr || m_disabledMaterial == nullptr) {
        Engine::LogError(Name() + " (TabletDisplayController)" +
                         "THERE ARE MATERIALS (Resources) MISSING!!!");
        return;
    }
    m_cameraRenderMaterialAdjustedName = m_cameraRenderMaterial->name + m_instanceString;
    m_disabledMaterialAdjustedName = m_disabledMaterial->name + m_instanceString;
    if (SurfaceRenderer* renderer = m_displayRenderer.Get())
        m_currentMaterials = renderer->sharedMaterials();
    Engine::LogInfo(
        fmt::format("There are {0} materials in the renderer", m_currentMaterials.size()));

    bool matched = false;
    for (size_t i = 0; i < m_currentMaterials.size(); ++i) {
        const MaterialRef& m = m_currentMaterials[i];
        if (m == nullptr)
            continue;
        // Compares names, not pointers, so a copy named "Screen (Instance)" also counts as
        // "Screen". The loop runs on after a match: with several, the last index wins.
        if (m->name == m_cameraRenderMaterial->name ||
            m->name == m_cameraRenderMaterialAdjustedName ||
            m->name == m_disabledMaterial->name || m->name == m_disabledMaterialAdjustedName) {
            m_rendererMaterialIndex = static_cast<std::int32_t>(i);
            matched = true;
        }
    }
    if (!matched) {
        // Without a match the screen becomes a new last entry: 4 materials give index 4. The
        // renderer receives it with the next toggle.
        m_rendererMaterialIndex = static_cast<std::int32_t>(m_currentMaterials.size());
        m_currentMaterials.push_back(m_displayOn ? m_cameraRenderMaterial : m_disabledMaterial);
    }
    initialized_ = true;
}

void TabletDisplayController::ToggleDisplay() {
    if (!initialized_)
        return;  // nothing to switch (its error was logged)
    m_displayOn = !m_displayOn;
    if (toggleCamera) {
        if (Engine::Camera* camera = m_securityCamera.Get())
            camera->SetEnabled(m_displayOn);
    }
    m_currentMaterials[size_t(m_rendererMaterialIndex)] =
        m_displayOn ? m_cameraRenderMaterial : m_disabledMaterial;
    if (SurfaceRenderer* renderer = m_displayRenderer.Get())
        renderer->SetSharedMaterials(m_currentMaterials);
}

void TabletInput::Awake() {
    if (m_tabletController.Get() == nullptr)
        m_tabletController = GetComponent<TabletDisplayController>();
}

void TabletInput::Update() {
    if (Engine::Input::GetKeyDown(m_cameraDisplayToggle)) {
        if (TabletDisplayController* controller = m_tabletController.Get())
            controller->ToggleDisplay();
    }
}
