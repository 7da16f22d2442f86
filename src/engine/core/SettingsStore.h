#pragma once
// The key-value settings store: strings and integers by key, kept in one JSON file that is
// rewritten atomically after every change, so a setting is never half saved. An unreadable
// file is moved aside (settings.json.corrupt) and the store starts empty.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace Engine {

class SettingsStore {
public:
    // The store the game uses: settings.json in Files::ConfigFolder(), opened on first use.
    static SettingsStore& Shared();
    // Reopens the shared store on another file (tests, --data-dir).
    static void OpenShared(const std::filesystem::path& file);

    explicit SettingsStore(std::filesystem::path file);

    bool HasKey(std::string_view key) const;
    std::string GetString(std::string_view key, std::string_view fallback = "") const;
    int GetInt(std::string_view key, int fallback = 0) const;
    void SetString(std::string_view key, std::string_view value);
    void SetInt(std::string_view key, int value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    const std::filesystem::path& File() const { return file_; }

private:
    void Load();
    void MoveAside(const std::string& why) const;
    void Write() const;

    std::filesystem::path file_;
    std::map<std::string, std::variant<std::string, int>, std::less<>> values_;
    // Leftovers of an earlier run are swept once, after the first write; later writes of this
    // run leave none behind.
    mutable bool leftoversSwept_ = false;
};

}  // namespace Engine
