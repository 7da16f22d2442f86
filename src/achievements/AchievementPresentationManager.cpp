/*
 * Keeps a list of scene objects in step with the player's unlocked achievement names.
 * ShowAchievements compares the requested names with those last shown and, if they differ, clears
 * the old entries and has AddEntry copy the template once per achievement. The entries made are
 * remembered in containers, which is how ClearAchievements finds them again.
 */
#include "achievements/AchievementPresentationManager.h"

#include <algorithm>

#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "localisation/LocalisationManager.h"
#include "player/Player.h"

namespace Achievements {

using Corvex::Localisation::LocalisationManager;
using Engine::Ref;
using Engine::SceneObject;

void AchievementPresentationManager::OnEnable() {
    if (showOnEnable)
        ShowPlayerAchievements();
}

void AchievementPresentationManager::ShowPlayerAchievements() {
    ShowAchievements(Player::AchievementNames);
}

void AchievementPresentationManager::ShowAchievements(
    const std::vector<std::string>& newAchievementNames) {
    // The locked entries must be built once even while nothing is unlocked.
    const bool built = !showLockedAchievements || *lockedListBuilt;
    // currentNames is a copy, so a name added to Player::AchievementNames since the last showing
    // makes the lists differ and triggers a rebuild.
    if (built && AreListsEqual(*currentNames, newAchievementNames))
        return;
    *currentNames = newAchievementNames;
    ClearAchievements();
    *lockedListBuilt = showLockedAchievements;
    if (!showLockedAchievements) {
        // Without locked entries the order is that of the names passed in, and a name the library
        // does not know is left out.
        for (const std::string& name : *currentNames) {
            if (const Achievement* achievement = GetAchievementByName(name))
                AddEntry(*achievement, true);
        }
        return;
    }
    if (!achievementLibrary)
        return;
    for (const Achievement& achievement : achievementLibrary->Achievements) {
        const bool unlocked = std::find(currentNames->begin(), currentNames->end(),
                                        achievement.Name) != currentNames->end();
        AddEntry(achievement, unlocked);
    }
}

void AchievementPresentationManager::AddEntry(const Achievement& achievement, bool unlocked) {
    SceneObject* tmpl = achievementTemplate.Get();
    if (tmpl == nullptr)
        return;
    SceneObject* parent = achievementParent.Get();
    SceneObject& entry = Engine::Instantiate(*tmpl, parent != nullptr ? parent : &gameObject());
    entry.SetName(achievement.Name);
    entry.SetActive(true);
    containers->emplace_back(entry);

    // Images and labels are picked by position, so the template's child order matters: image 0 is
    // the frame and image 1 the icon, label 0 the name and label 1 the description. Missing parts
    // are skipped.
    auto images = entry.GetComponentsInChildren<Engine::UI::Image>(true);
    if (images.size() >= 2) {
        images[1]->sprite = unlocked ? achievement.Icon : lockedIcon;
        images[1]->preserveAspect = true;
    }
    auto labels = entry.GetComponentsInChildren<Engine::UI::Text>(true);
    if (!labels.empty())
        labels[0]->text = LocalisationManager::T(achievement.Name);
    if (labels.size() >= 2)
        labels[1]->text = LocalisationManager::T(achievement.Description);
    if (!unlocked) {
        // Scales the label's own opacity instead of replacing it: 1.0 becomes 0.55 and 0.8 becomes
        // 0.44.
        for (auto* label : labels) label->color.a *= 0.55f;
    }
}

void AchievementPresentationManager::ClearAchievements() {
    while (!containers->empty()) {
        // An entry may already have been destroyed elsewhere; its reference is then null and is
        // simply dropped.
        if (SceneObject* obj = containers->front().Get())
            Engine::Destroy(obj);
        containers->pop_front();
    }
}

const Achievement* AchievementPresentationManager::GetAchievementByName(
    std::string_view name) const {
    return achievementLibrary ? achievementLibrary->Find(name) : nullptr;
}

bool AchievementPresentationManager::AreListsEqual(const std::vector<std::string>& listA,
                                                   const std::vector<std::string>& listB) {
    // Order counts: the same names in another sequence are unequal and cause a rebuild.
    return listA == listB;
}

}  // namespace Achievements
