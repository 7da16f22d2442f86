#pragma once
// The tablet on the desk and the camera whose picture its screen shows.
//
// The tablet's model is a SurfaceRenderer: a list of surfaces (materials), each drawn by an
// image of its own. One of them is the screen: it shows either the camera material (the
// picture the camera renders into) or the switched-off material. F12 (TabletInput) switches
// between the two; with toggleCamera the camera itself is switched off while the screen is,
// so it costs nothing then.
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/Input.h"

namespace Engine::UI {
class Image;
}

// What a surface shows: a sprite (a drawn picture or a camera picture's id) in a colour.
struct Material {
    std::string name;
    std::string sprite;
    Engine::Color color = Engine::Color::White();
};
using MaterialRef = std::shared_ptr<const Material>;

// A flat model made of surfaces: material i is drawn by surfaces[i], an image. Setting the
// materials makes an image for every material that has none, stretched over the renderer's
// own rectangle, named "Surface <i>".
class SurfaceRenderer : public Engine::Cloneable<SurfaceRenderer> {
public:
    std::vector<Engine::Ref<Engine::UI::Image>> surfaces;

    const std::vector<MaterialRef>& sharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<MaterialRef> materials);

private:
    std::vector<MaterialRef> materials_;
};

// On the camera whose picture the tablet shows.
class FreebieCameraHookupScript : public Engine::Cloneable<FreebieCameraHookupScript> {
public:
    Engine::Camera* SecurityCamera();

protected:
    void Awake() override { securityCamera = GetComponent<Engine::Camera>(); }

private:
    Engine::Ref<Engine::Camera> securityCamera;
};

class TabletDisplayController : public Engine::Cloneable<TabletDisplayController> {
public:
    // --- Set in the scene ---
    bool toggleCamera = false;
    Engine::Ref<SurfaceRenderer> m_displayRenderer;
    MaterialRef m_cameraRenderMaterial;
    MaterialRef m_disabledMaterial;
    // Found among the loaded scenes (FreebieCameraHookupScript) when not set.
    Engine::Ref<Engine::Camera> m_securityCamera;

    void ToggleDisplay();

    bool DisplayOn() const { return m_displayOn; }
    int ScreenIndex() const { return m_rendererMaterialIndex; }
    const std::vector<MaterialRef>& CurrentMaterials() const { return m_currentMaterials; }

protected:
    void Start() override { Initialize(); }

private:
    void Initialize();

    static constexpr const char* m_instanceString = " (Instance)";
    std::vector<MaterialRef> m_currentMaterials;
    std::string m_cameraRenderMaterialAdjustedName;
    std::string m_disabledMaterialAdjustedName;
    std::int32_t m_rendererMaterialIndex = 0;
    bool m_displayOn = true;
    bool initialized_ = false;
};

// Switches the tablet's screen with a key.
class TabletInput : public Engine::Cloneable<TabletInput> {
public:
    Engine::Ref<TabletDisplayController> m_tabletController;
    Engine::Key m_cameraDisplayToggle = Engine::Key::F12;

protected:
    void Awake() override;
    void Update() override;
};
