#pragma once
// The money manager as a scene component: a scene that hands out money carries one, with its
// settings as scene data. The logic is the plain MoneyManager's; this adds the scene
// lifetime: the component registers itself as MoneyManager::Instance() when it is created
// (the one created last wins, as a new scene's manager replaces the old one) and leaves when
// it is destroyed.
#include "engine/scene/Component.h"
#include "money/MoneyManager.h"

namespace Money {

class MoneyManagerComponent : public Engine::Cloneable<MoneyManagerComponent>, public MoneyManager {
public:
    MoneyManagerComponent() = default;
    // A copy (Instantiate) takes the settings and is a manager of its own.
    MoneyManagerComponent(const MoneyManagerComponent& other);

protected:
    // Scene data is held in range (Validate) and the manager registers itself.
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Money
