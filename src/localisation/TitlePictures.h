#pragma once
// The game's title is a picture with the name lettered in the script of the language in use:
// "title_latin", "title_greek" or "title_cyrillic".
#include "engine/ui/Graphic.h"
#include "localisation/LocalisedImage.h"

namespace Corvex::Localisation {

// Puts a picture component on the image's object that shows the title of each language.
LocalizationSimpleImage& AddTitlePictures(Engine::UI::Image& image);

}  // namespace Corvex::Localisation
