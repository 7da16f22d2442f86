#pragma once
// The list of achievements in the main menu: one entry per unlocked achievement (icon and
// name), and with showLockedAchievements every achievement of the library in library order,
// those not yet unlocked with the locked picture. The list is rebuilt only when the unlocked
// names have changed since it was last shown.
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "achievements/Achievement.h"
#include "app/Transient.h"
#include "engine/scene/Component.h"

namespace Achievements {

class AchievementPresentationManager : public Engine::Cloneable<AchievementPresentationManager> {
public:
    // --- Set in the scene ---
    // One entry: the second image in hierarchy order shows the icon, the first text label the
    // name (a second label, if any, the description).
    Engine::Ref<Engine::SceneObject> achievementTemplate;
    // The layout container of the entries.
    Engine::Ref<Engine::SceneObject> achievementParent;
    std::shared_ptr<const AchievementLibrary> achievementLibrary;
    // Also list the achievements still locked, with `lockedIcon`.
    bool showLockedAchievements = false;
    std::string lockedIcon = "achievement_locked";
    // Show the player's achievements each time the view is opened.
    bool showOnEnable = false;

    // ShowAchievements(Player::AchievementNames).
    void ShowPlayerAchievements();
    // Rebuilds the entries for these unlocked names unless they equal the names shown.
    void ShowAchievements(const std::vector<std::string>& newAchievementNames);
    // Destroys every entry made so far.
    void ClearAchievements();
    // The first achievement of the library with exactly this name, or null.
    const Achievement* GetAchievementByName(std::string_view name) const;
    static bool AreListsEqual(const std::vector<std::string>& listA,
                              const std::vector<std::string>& listB);

    // The entries made so far, in order, and the names they show.
    const std::deque<Engine::Ref<Engine::SceneObject>>& achievementContainers() const {
        return *containers;
    }
    const std::vector<std::string>& currentAchievementNames() const { return *currentNames; }

protected:
    void OnEnable() override;

private:
    void AddEntry(const Achievement& achievement, bool unlocked);

    Corvex::Utils::Transient<std::deque<Engine::Ref<Engine::SceneObject>>> containers;
    Corvex::Utils::Transient<std::vector<std::string>> currentNames;
    Corvex::Utils::Transient<bool> lockedListBuilt{false};
};

// Builds the achievements view under `parent` (a canvas or a panel below one): a titled panel
// "AchievementsView" with the list "AchievementList" and an inactive entry template, showing
// every achievement locked or unlocked each time it is opened. The view starts hidden:
// activating its object opens it.
AchievementPresentationManager& BuildAchievementsView(
    Engine::SceneObject& parent, std::shared_ptr<const AchievementLibrary> library);

}  // namespace Achievements
