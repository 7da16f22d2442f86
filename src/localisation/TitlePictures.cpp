/*
 * Pairs each game language's code with a sprite named after its script, so languages of one script
 * share a picture: "greek" gives "title_greek".
 */
#include "localisation/TitlePictures.h"

#include "localisation/Languages.h"

namespace Corvex::Localisation {

LocalizationSimpleImage& AddTitlePictures(Engine::UI::Image& image) {
    auto& pictures = image.gameObject().AddComponent<LocalizationSimpleImage>();
    pictures.image = &image;
    for (const GameLanguage& language : GAME_LANGUAGES)
        pictures.languages.push_back(
            {std::string(language.code), "title_" + std::string(language.script)});
    return pictures;
}

}  // namespace Corvex::Localisation
