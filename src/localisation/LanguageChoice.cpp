/*
 * Repaints and locks a set of language buttons from the manager's current culture, once in Start
 * and again at each language change until OnDestroy.
 */
#include "localisation/LanguageChoice.h"

#include "localisation/Languages.h"
#include "localisation/LocalisationManager.h"

namespace Corvex::Localisation {

LanguageChoice::LanguageChoice(const LanguageChoice& other)
    : Engine::Cloneable<LanguageChoice>(other), buttons(other.buttons) {}

void LanguageChoice::Awake() {
    // The handler holds a plain `this`, so OnDestroy must unsubscribe or a later language change
    // would call into a destroyed object.
    token_ = LocalisationManager::onLanguageChange.Subscribe([this] { Refresh(); });
}

void LanguageChoice::Start() {
    Refresh();
}

void LanguageChoice::Refresh() {
    const std::string current =
        LocalisationManager::CurrectLanguageCulture().value_or(std::string(ENGLISH));
    for (const auto& ref : buttons) {
        if (LocalisationButton* button = ref.Get()) {
            button->Select(current);
            // Every button is set on each pass, so the one locked before is unlocked again.
            button->Lock(button->m_Locale == current);
        }
    }
}

void LanguageChoice::OnDestroy() {
    LocalisationManager::onLanguageChange.Unsubscribe(token_);
}

}  // namespace Corvex::Localisation
