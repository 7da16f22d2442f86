/*
 * Connects a UI button to the loading of one language. Awake subscribes to the click and OnDestroy
 * takes that subscription back, while Select and Lock only change how the button looks and whether
 * it reacts.
 */
#include "localisation/LanguageButton.h"

#include "engine/math/Color.h"
#include "localisation/LocalisationManager.h"

// The click token and the listened button are left at their defaults, so the copy makes its own
// subscription in Awake and never removes the original's.
LocalisationButton::LocalisationButton(const LocalisationButton& other)
    : Engine::Cloneable<LocalisationButton>(other),
      m_Selected(other.m_Selected),
      m_Locale(other.m_Locale),
      m_LocalisationButton(other.m_LocalisationButton) {}

void LocalisationButton::Awake() {
    Engine::UI::Button* button = m_LocalisationButton.Get();
    if (button == nullptr)
        return;
    // The handler reads the locale at click time and does nothing once this component is gone
    // (the button may outlive it).
    Engine::Ref<LocalisationButton> self = this;
    clickToken_ = button->onClick.AddListener([self] {
        if (self)
            Corvex::Localisation::LocalisationManager::LoadDicionary(self->m_Locale);
    });
    // Remembered apart from the public field, so OnDestroy unsubscribes from the right button even
    // if m_LocalisationButton was changed meanwhile.
    listenedButton_ = button;
}

void LocalisationButton::OnDestroy() {
    if (Engine::UI::Button* button = listenedButton_.Get())
        button->onClick.Unsubscribe(clickToken_);
}

void LocalisationButton::Select(const std::string& locale) {
    if (Engine::UI::Image* mark = m_Selected.Get())
        mark->color = locale == m_Locale ? Engine::Color(1.0f, 0.0f, 0.0f, 1.0f)
                                         : Engine::Color(0.5f, 0.5f, 0.5f, 1.0f);
}

void LocalisationButton::Lock(bool locked) {
    if (Engine::UI::Button* button = m_LocalisationButton.Get())
        button->interactable = !locked;
}
