// Bytes -> a dictionary file. The first line is the culture code, the rest the file's text.
// Whatever comes in, the load must not crash or throw, an unsafe code must be refused, a
// refused or broken file must leave the previous state as it was, and a loaded one must translate
// each of its keys.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/SettingsStore.h"
#include "localisation/LocalisationManager.h"

using Corvex::Localisation::LocalisationManager;

namespace {

std::filesystem::path& SettingsFolder() {
    static std::filesystem::path folder;
    return folder;
}

void RemoveSettingsFolder() {
    std::error_code ec;
    std::filesystem::remove_all(SettingsFolder(), ec);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Never touch the user's settings: the stored language goes to a private folder.
    char folder[] = "/tmp/fuzz_dictionary.XXXXXX";
    if (!mkdtemp(folder))
        __builtin_trap();
    SettingsFolder() = folder;
    std::atexit(RemoveSettingsFolder);
    Engine::SettingsStore::OpenShared(SettingsFolder() / "settings.json");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t newline = input.find('\n');
    const std::string_view culture = input.substr(0, newline);
    const std::string_view text =
        newline == std::string_view::npos ? std::string_view() : input.substr(newline + 1);

    Engine::LogCapture quiet;  // one line per entry would drown the fuzzer's output
    LocalisationManager::ResetForTests();
    bool loaded = false;
    try {
        loaded = LocalisationManager::LoadDictionaryText(culture, text);
    } catch (...) {
        __builtin_trap();
    }
    const auto& current = LocalisationManager::CurrectLanguageCulture();
    if (!LocalisationManager::IsSafeCultureCode(culture)) {
        if (loaded || current != "en" || LocalisationManager::EntryCount() != 0)
            __builtin_trap();
        return 0;
    }
    if (!loaded) {
        // A broken file changes nothing: still no language, still no entries.
        if (current.has_value() || LocalisationManager::EntryCount() != 0)
            __builtin_trap();
        return 0;
    }
    if (current != std::string(culture))
        __builtin_trap();
    const auto json = Engine::Json::Parse(text);
    for (auto it = json.begin(); it != json.end(); ++it) {
        // With a key given twice the later value wins; check against the last occurrence.
        if (LocalisationManager::T(it.key()) != json.at(it.key()).get<std::string>())
            __builtin_trap();
    }
    if (Engine::SettingsStore::Shared().GetString("Language") != culture)
        __builtin_trap();
    return 0;
}
