/*
 * Swaps an image's sprite when the language changes: Awake subscribes, Start picks the first
 * sprite, and OnDestroy drops the subscription, whose callback holds a bare this pointer.
 */
#include "localisation/LocalisedImage.h"

#include "localisation/LocalisationManager.h"

using Corvex::Localisation::LocalisationManager;

// The subscription token is not copied: it starts at 0 and the copy's own Awake fills it, so
// destroying one leaves the other subscribed.
LocalizationSimpleImage::LocalizationSimpleImage(const LocalizationSimpleImage& other)
    : Engine::Cloneable<LocalizationSimpleImage>(other),
      languages(other.languages),
      image(other.image) {}

void LocalizationSimpleImage::Awake() {
    token_ = LocalisationManager::onLanguageChange.Subscribe([this] { TranslateImage(); });
}

void LocalizationSimpleImage::Start() {
    TranslateImage();
}

void LocalizationSimpleImage::TranslateImage() {
    Engine::UI::Image* target = image.Get();
    const auto& culture = LocalisationManager::CurrectLanguageCulture();
    if (target == nullptr || !culture)
        return;
    for (const auto& pair : languages) {
        if (pair.Language == *culture) {
            target->sprite = pair.Sprite;
            return;
        }
    }
}

void LocalizationSimpleImage::OnDestroy() {
    LocalisationManager::onLanguageChange.Unsubscribe(token_);
}
