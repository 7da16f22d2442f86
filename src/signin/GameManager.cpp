/*
 * Keeps one manager registered across scenes and applies the interface language through it. Awake
 * settles which copy survives, then Start goes through ChangeLanguage, the same path a later
 * change takes. The account list is static, so it can be set and read with no manager present.
 */
#include "signin/GameManager.h"

#include "engine/core/SettingsStore.h"
#include "engine/scene/Find.h"
#include "engine/scene/Scene.h"
#include "localisation/LocalisationManager.h"

GameManager* GameManager::Instance() {
    return Engine::FindCachedObjectOfType(instance);
}

void GameManager::Awake() {
    if (instance && instance.Get() != this) {
        Engine::Destroy(gameObject());
        return;
    }
    instance = this;
    Engine::DontDestroyOnLoad(gameObject());
}

void GameManager::Start() {
    // A copy that removed itself in Awake never gets here: destroyed objects do not start.
    auto& store = Engine::SettingsStore::Shared();
    // On a first run ChangeLanguage also stores "en", so the next start finds the key.
    if (store.HasKey(LANGUAGE_KEY))
        ChangeLanguage(store.GetString(LANGUAGE_KEY));
    else
        ChangeLanguage(DEFAULT_LANGUAGE);
}

void GameManager::ChangeLanguage(std::string_view locale) {
    Corvex::Localisation::LocalisationManager::LoadDicionary(locale);
    Engine::SettingsStore::Shared().SetString(LANGUAGE_KEY, locale);
}

void GameManager::SetPlayerAccounts(const std::vector<PlayerAccountInfo>& accounts) {
    playerAccounts = accounts;
}

void GameManager::LoadScene(const std::string& scene) {
    Engine::Scenes::Load(scene);
}

void GameManager::ResetForTests() {
    instance.Reset();
    playerAccounts.clear();
}
