#include "money/MoneyManagerComponent.h"

namespace Money {

MoneyManagerComponent::MoneyManagerComponent(const MoneyManagerComponent& other)
    : Engine::Cloneable<MoneyManagerComponent>(other), MoneyManager() {
    euroAmount = other.euroAmount;
    useCommonDenominations = other.useCommonDenominations;
    randomizerSettings = other.randomizerSettings;
    thresholds = other.thresholds;
}

void MoneyManagerComponent::Awake() {
    Validate();
    SetInstance(this);
}

void MoneyManagerComponent::OnDestroy() {
    // A destroyed manager counts as absent; a newer one stays registered.
    if (Instance() == this)
        SetInstance(nullptr);
}

}  // namespace Money
