#pragma once
// A button that loads one language when clicked (the choice is stored by the dictionary
// load), with a mark that shows whether its language is the chosen one and a lock.
#include <string>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

class LocalisationButton : public Engine::Cloneable<LocalisationButton> {
public:
    LocalisationButton() = default;
    LocalisationButton(const LocalisationButton& other);

    // Colours the mark opaque red when `locale` is this button's language, grey otherwise.
    void Select(const std::string& locale);
    // The button is usable only while not locked.
    void Lock(bool locked);

    Engine::Ref<Engine::UI::Image> m_Selected;
    std::string m_Locale;
    Engine::Ref<Engine::UI::Button> m_LocalisationButton;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Event<>::Token clickToken_ = 0;
    Engine::Ref<Engine::UI::Button> listenedButton_;
};
