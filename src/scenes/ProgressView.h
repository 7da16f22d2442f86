#pragma once
// "My progress": how the player is doing over time, pictures first and the numbers beside
// them. For each kind of payment and minigame a bar of perfect, overpaid and underpaid
// attempts; month by month the salary against what went on bills and on extras; and the
// achievements earned, each with its date. Opened from the main menu and from the month
// summary, over everything, closed with "Back" or Escape; it is drawn afresh from the
// player's statistics and history each time it opens.
#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "scenes/GameAssets.h"

namespace Launch {

class ProgressView : public Engine::Cloneable<ProgressView> {
public:
    // `closed` runs once when the view is closed again (the month summary comes back).
    void Open(std::function<void()> closed = nullptr);
    void Close();
    bool IsOpen() const;

    // Set by the builder.
    Engine::Ref<Engine::SceneObject> overlay;
    Engine::Ref<Engine::SceneObject> payments;      // the bars go here
    Engine::Ref<Engine::SceneObject> months;        // the chart
    Engine::Ref<Engine::SceneObject> achievements;  // the list
    Engine::Ref<Engine::SceneObject> backButton;
    GameAssets* assets = nullptr;

protected:
    void Update() override;

private:
    void Fill();
    std::function<void()> onClosed;
};

// Builds the (closed) view over everything under `root`, the scene's canvas object.
ProgressView& BuildProgressView(Engine::SceneObject& root, GameAssets& assets);
// The view of the loaded scenes; null when there is none.
ProgressView* FindProgressView();

}  // namespace Launch
