#pragma once
// A picture chosen by the current language: the image shows the sprite paired with the
// current culture code, when it starts and at every language change. A culture without a
// pair leaves the picture as it is.
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"

struct LanguageSpritePair {
    std::string Language;  // culture code, compared exactly ("de", "en")
    std::string Sprite;    // sprite id
};

class LocalizationSimpleImage : public Engine::Cloneable<LocalizationSimpleImage> {
public:
    LocalizationSimpleImage() = default;
    LocalizationSimpleImage(const LocalizationSimpleImage& other);

    // Shows the sprite of the first pair whose Language is the current culture.
    void TranslateImage();

    std::vector<LanguageSpritePair> languages;
    Engine::Ref<Engine::UI::Image> image;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Event<>::Token token_ = 0;
};
