/*
 * Upper-cases a tag's name into a dictionary key and looks that key up, both afresh on each call.
 */
#include "localisation/LocalisationTextTag.h"

#include "engine/core/Culture.h"
#include "localisation/LocalisationManager.h"

namespace Corvex::Localisation {

std::string LocalisationTextTag::Id() const {
    return Engine::Culture::Current().ToUpper(name_);
}

std::string LocalisationTextTag::T() const {
    return LocalisationManager::T(Id());
}

}  // namespace Corvex::Localisation
