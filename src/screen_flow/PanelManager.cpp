/*
 * Switches screens, where a screen is the set of panel controllers listed under one tag. Every
 * opening call ends in Open, which hides the controllers that are shown, waits for them, and then
 * shows those of the requested tag, together or in turn. The isLerping flag lets one request run
 * at a time.
 */
#include "screen_flow/PanelManager.h"

#include <algorithm>
#include <stdexcept>

#include "engine/scene/Find.h"

namespace Valdrin::General {

using Engine::Ref;
using Engine::Task;

PanelManager* PanelManager::Instance() {
    if (PanelManager* live = instance.Get())
        return live;
    // The object found may not have woken yet, so it is initialised here; its own Awake then
    // repeats the work.
    PanelManager* found = Engine::FindFirstObjectOfType<PanelManager>();
    if (found != nullptr)
        found->Initialize();
    return found;
}

void PanelManager::Awake() {
    Initialize();
}

void PanelManager::OnDestroy() {
    if (instance.Get() == this)
        instance.Reset();
}

void PanelManager::Initialize() {
    // Initialize can run more than once, so the list is rebuilt from empty.
    allPanelControllers->clear();
    for (const PanelInfo& info : panels) {
        for (const Ref<::PanelController>& controller : info.PanelControllers) {
            if (!controller)
                continue;
            // A controller may belong to several screens. Keeping it once stops Open from starting
            // two hiding slides on the same panels.
            if (std::find(allPanelControllers->begin(), allPanelControllers->end(), controller) ==
                allPanelControllers->end())
                allPanelControllers->push_back(controller);
        }
    }
    instance = this;
}

Task<> PanelManager::OpenPanelAsync(PanelTag panelTag) {
    return Open(panelTag, false, 0);
}

Task<> PanelManager::OpenPanelsSequentialy(PanelTag panelTag, int delayMS) {
    return Open(panelTag, true, delayMS);
}

void PanelManager::OpenPanel(PanelTag panelTag) {
    // The caller goes on at once and does not learn when the screen is open.
    StartTask(OpenPanelAsync(panelTag));
}

Task<> PanelManager::Open(PanelTag panelTag, bool sequential, int delayMS) {
    // A request made during another is dropped, not queued: its task ends normally with nothing
    // changed, so a finished task does not prove that the screen opened.
    if (*isLerping)
        co_return;
    *isLerping = true;
    Ref<PanelManager> self(this);
    // What this request works on is fixed when it begins.
    const std::vector<Ref<::PanelController>> all = *allPanelControllers;
    std::vector<Ref<::PanelController>> screen;
    // Entries sharing the tag are joined in list order. A tag with no entry leaves the set empty,
    // so everything shown is hidden and nothing comes in.
    for (const PanelInfo& info : panels) {
        if (info.PanelTag != panelTag)
            continue;
        screen.insert(screen.end(), info.PanelControllers.begin(), info.PanelControllers.end());
    }

    std::exception_ptr failure;
    try {
        std::vector<Engine::TaskHandle> hiding;
        for (const Ref<::PanelController>& controller : all) {
            // This includes controllers of the requested screen: reopening the current one slides
            // it out and in again.
            if (controller && controller->IsShown())
                hiding.push_back(Engine::Tasks::Start(controller->HidePanel()));
        }
        // Hiding must end before showing starts, or a controller in both sets would have two
        // slides pulling its panels opposite ways.
        co_await Engine::WhenAll(std::move(hiding));

        if (sequential) {
            for (const Ref<::PanelController>& controller : screen) {
                if (!controller)
                    throw std::runtime_error("A panel controller of the screen is missing.");
                co_await controller->ShowPanelSequentialy(delayMS);
            }
        } else {
            std::vector<Engine::TaskHandle> showing;
            for (const Ref<::PanelController>& controller : screen) {
                // A missing controller is skipped while hiding, but here it fails the request,
                // after the old screen has already gone.
                if (!controller)
                    throw std::runtime_error("A panel controller of the screen is missing.");
                showing.push_back(Engine::Tasks::Start(controller->ShowPanel()));
            }
            co_await Engine::WhenAll(std::move(showing));
        }
    } catch (...) {
        // The error is kept so that the flag can be cleared first, then rethrown to whoever awaits
        // the task.
        failure = std::current_exception();
    }
    // A failed request still frees the manager, so later screens can open.
    if (self)
        *self->isLerping = false;
    if (failure)
        std::rethrow_exception(failure);
}

}  // namespace Valdrin::General
