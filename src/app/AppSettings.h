#pragma once
// The settings record the app is shipped with: where the backend is and with which client
// credentials the app asks it for tokens, whether the game runs offline, its version and the
// scene that follows the start scene. The values are data (assets/data/app_settings.json),
// never constants in the code, so a build for another server only changes that file.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/ApplicationType.h"
#include "engine/core/Json.h"
#include "localisation/UIPalette.h"

namespace Corvex::Settings {

struct AppSettings {
    static constexpr std::string_view RESOURCE_PATH = "data/app_settings";

    // General
    std::string ProjectName;
    std::string AppVersion;  // shown as "v " + AppVersion by the engine object
    std::string LocalisationDictionaryResourcesPath;
    std::string DefaultLocalisationLanguageCulture;
    std::int32_t SaveFileVersion = 0;
    std::string WelcomingAudio;  // clip id

    // Logos (art ids)
    std::string ProjectLogoTexture2D;
    std::string ProjectLogoSprite;
    std::string ContributorsLogo;

    // Rest: base address of every backend request, and the client credentials sent as
    // "client_id" (ApiKey) and "client_secret" (SecretAppID) of the token requests.
    std::string RestHost;
    std::string SecretAppID;
    std::string ApiKey;

    // UI: style elements looked up by tag (no part of the game reads them through here)
    UIPalette Palette;

    // Type
    Corvex::Settings::ApplicationType ApplicationType = Corvex::Settings::ApplicationType::Auth;
    bool OfflineVersion = false;
    bool AutoLogin = false;
    std::string Username;
    std::string Password;

    // Build
    std::string BuildName;
    std::vector<std::string> BuildScenes;
    std::string MainMenuScene;  // loaded after the start scene

    // The record from its JSON form: one object with the field names as members (any case).
    // Missing members keep the defaults above; a member of the wrong type raises
    // Engine::Json::ReadError. "Palette" is the palette's JSON form (UIPalette.h).
    static AppSettings FromJson(const Engine::Json::Value& value);

    // The record from the text asset at `path`. A missing or malformed asset is logged as an
    // error and gives nothing: the engine object then has no settings, which every reader
    // treats as "online" and the start-up step cannot go on from.
    static std::optional<AppSettings> LoadFromResources(std::string_view path = RESOURCE_PATH);
};

// True only when settings are present and say so; missing settings count as online.
inline bool IsOffline(const AppSettings* settings) {
    return settings != nullptr && settings->OfflineVersion;
}

}  // namespace Corvex::Settings
