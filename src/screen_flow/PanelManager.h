#pragma once
// Knows which panel controllers make up each screen and opens a screen: everything shown
// slides out first, then the screen's controllers slide in. One open request at a time: a
// request made while another runs is dropped (it finishes at once, changing nothing).
#include <vector>

#include "app/Transient.h"
#include "engine/scene/Component.h"
#include "screen_flow/PanelController.h"
#include "screen_flow/PanelTag.h"

namespace Valdrin::General {

// One screen's membership entry. Several entries may name the same screen, and a controller
// may belong to several screens.
struct PanelInfo {
    Valdrin::General::PanelTag PanelTag = Valdrin::General::PanelTag::PAY_MINIGAME;
    std::vector<Engine::Ref<::PanelController>> PanelControllers;
};

class PanelManager : public Engine::Cloneable<PanelManager> {
public:
    // --- Set in the scene ---
    std::vector<PanelInfo> panels;

    // The registered manager; when none is (or it was destroyed), the first one found in the
    // loaded scenes, initialised and registered. Null when there is none.
    static PanelManager* Instance();

    // Collects every distinct controller of `panels` in order of first appearance and
    // registers this manager.
    void Initialize();

    // Opens the screen with all its panels sliding in at once.
    Engine::Task<> OpenPanelAsync(PanelTag panelTag);
    // Starts OpenPanelAsync and returns at once.
    void OpenPanel(PanelTag panelTag);
    // Opens the screen with its panels sliding in one after another, `delayMS` apart.
    Engine::Task<> OpenPanelsSequentialy(PanelTag panelTag, int delayMS);

    bool IsLerping() const { return *isLerping; }
    const std::vector<Engine::Ref<::PanelController>>& AllPanelControllers() const {
        return *allPanelControllers;
    }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Task<> Open(PanelTag panelTag, bool sequential, int delayMS);

    static inline Engine::Ref<PanelManager> instance;

    Corvex::Utils::Transient<std::vector<Engine::Ref<::PanelController>>> allPanelControllers;
    Corvex::Utils::Transient<bool> isLerping{false};
};

}  // namespace Valdrin::General
