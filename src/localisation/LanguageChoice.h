#pragma once
// Keeps a set of language buttons showing the current language: at its first frame and after
// every language change each button's mark is coloured (Select) and the button of the language
// in use is locked, so that the chosen one reads as chosen and cannot be chosen again. A
// culture without a dictionary (none loaded yet) counts as English.
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "localisation/LanguageButton.h"

namespace Corvex::Localisation {

class LanguageChoice : public Engine::Cloneable<LanguageChoice> {
public:
    LanguageChoice() = default;
    LanguageChoice(const LanguageChoice& other);

    // Marks and locks the buttons for the current culture.
    void Refresh();

    std::vector<Engine::Ref<LocalisationButton>> buttons;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Event<>::Token token_ = 0;
};

}  // namespace Corvex::Localisation
