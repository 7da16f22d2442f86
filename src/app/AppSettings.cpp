/*
 * Fills the settings record from JSON, starting from the defaults of a fresh AppSettings and
 * overwriting what the data provides. LoadFromResources reads and parses the asset, and FromJson
 * goes through the fields with small readers that take the current value as their fallback. A
 * value that cannot be used raises an exception, which LoadFromResources logs and turns into an
 * empty optional.
 */
#include "app/AppSettings.h"

#include <fmt/format.h>

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace Corvex::Settings {
namespace Json = Engine::Json;

namespace {

// The field serves as its own fallback, so an absent member leaves it as it was.
void ReadInto(const Json::Value& object, std::string_view name, std::string& field) {
    field = Json::ReadString(object, name, field);
}

void ReadInto(const Json::Value& object, std::string_view name, bool& field) {
    field = Json::ReadBool(object, name, field);
}

// Accepts the type as a name or as a number. The names are compared exactly, so "auth" in lower
// case raises an error although "Auth" is valid. An absent or null member gives the fallback,
// whereas an unknown value is never replaced by it.
ApplicationType ReadApplicationType(const Json::Value& object, ApplicationType fallback) {
    const Json::Value* member = Json::Find(object, "ApplicationType");
    if (member == nullptr || member->is_null())
        return fallback;
    if (member->is_string()) {
        const std::string name = member->get<std::string>();
        if (name == "Auth")
            return ApplicationType::Auth;
        if (name == "Player")
            return ApplicationType::Player;
        throw Json::ReadError(fmt::format("ApplicationType: unknown name \"{0}\"", name));
    }
    const std::int32_t number = Json::AsInt32(*member, "ApplicationType");
    // The range check comes before the cast because static_cast would turn any number, such as 2,
    // into an ApplicationType without complaint.
    if (number != 0 && number != 1)
        throw Json::ReadError(fmt::format("ApplicationType: {0} is out of range", number));
    return static_cast<ApplicationType>(number);
}

// A list in the data replaces the fallback as a whole and is not appended to it; an empty array
// therefore gives an empty list, while an absent or null member keeps the fallback.
std::vector<std::string> ReadStrings(const Json::Value& object, std::string_view name,
                                     std::vector<std::string> fallback) {
    const Json::Value* member = Json::Find(object, name);
    if (member == nullptr || member->is_null())
        return fallback;
    std::vector<std::string> result;
    for (const auto& entry : Json::AsArray(*member, name))
        result.push_back(Json::AsString(entry, name));
    return result;
}

}  // namespace

AppSettings AppSettings::FromJson(const Json::Value& value) {
    Json::AsObject(value, "AppSettings");
    AppSettings s;
    ReadInto(value, "ProjectName", s.ProjectName);
    ReadInto(value, "AppVersion", s.AppVersion);
    ReadInto(value, "LocalisationDictionaryResourcesPath", s.LocalisationDictionaryResourcesPath);
    ReadInto(value, "DefaultLocalisationLanguageCulture", s.DefaultLocalisationLanguageCulture);
    s.SaveFileVersion = Json::ReadInt32(value, "SaveFileVersion", s.SaveFileVersion);
    ReadInto(value, "WelcomingAudio", s.WelcomingAudio);

    ReadInto(value, "ProjectLogoTexture2D", s.ProjectLogoTexture2D);
    ReadInto(value, "ProjectLogoSprite", s.ProjectLogoSprite);
    ReadInto(value, "ContributorsLogo", s.ContributorsLogo);

    ReadInto(value, "RestHost", s.RestHost);
    ReadInto(value, "SecretAppID", s.SecretAppID);
    ReadInto(value, "ApiKey", s.ApiKey);

    // The palette has a reader of its own, so absence and null are handled here: both keep the
    // default palette.
    if (const Json::Value* palette = Json::Find(value, "Palette");
        palette != nullptr && !palette->is_null())
        s.Palette = UIPalette::FromJson(*palette);

    s.ApplicationType = ReadApplicationType(value, s.ApplicationType);
    ReadInto(value, "OfflineVersion", s.OfflineVersion);
    ReadInto(value, "AutoLogin", s.AutoLogin);
    ReadInto(value, "Username", s.Username);
    ReadInto(value, "Password", s.Password);

    ReadInto(value, "BuildName", s.BuildName);
    s.BuildScenes = ReadStrings(value, "BuildScenes", s.BuildScenes);
    ReadInto(value, "MainMenuScene", s.MainMenuScene);
    return s;
}

std::optional<AppSettings> AppSettings::LoadFromResources(std::string_view path) {
    const std::optional<std::string> text = Engine::Resources::LoadText(path);
    if (!text) {
        Engine::LogError(fmt::format("App settings not found at {0}.", path));
        return std::nullopt;
    }
    // The block covers parsing as well as reading the fields, so one bad member rejects the entire
    // record and no half-filled settings reach the caller.
    try {
        return FromJson(Json::Parse(*text));
    } catch (const std::exception& e) {
        Engine::LogError(fmt::format("App settings at {0} are unreadable: {1}", path, e.what()));
        return std::nullopt;
    }
}

}  // namespace Corvex::Settings
