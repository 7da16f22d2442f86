/*
 * Keeps settings in a map that is read from one JSON file at construction and written back whole
 * after a change. Getters touch only the map; setters and deletions alter it first and then call
 * Write, which logs a failed save instead of throwing. After such a failure memory is ahead of the
 * disk until a later write succeeds, and that one carries every pending change. Load accepts a
 * file entirely or not at all.
 */
#include "engine/core/SettingsStore.h"

#include <memory>
#include <system_error>

#include "engine/core/Files.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"

namespace Engine {
namespace fs = std::filesystem;
namespace {

std::unique_ptr<SettingsStore>& SharedSlot() {
    static std::unique_ptr<SettingsStore> store;
    return store;
}

}  // namespace

SettingsStore& SettingsStore::Shared() {
    auto& slot = SharedSlot();
    if (!slot)
        slot = std::make_unique<SettingsStore>(Files::ConfigFolder() / "settings.json");
    return *slot;
}

void SettingsStore::OpenShared(const fs::path& file) {
    // The new store is loaded before the old one is destroyed. References obtained earlier from
    // Shared() then dangle, so call this before anyone keeps one.
    SharedSlot() = std::make_unique<SettingsStore>(file);
}

SettingsStore::SettingsStore(fs::path file) : file_(std::move(file)) {
    Load();
}

void SettingsStore::Load() {
    // Without a file the map stays empty, and nothing is created until a setter writes.
    if (!Files::Exists(file_))
        return;
    try {
        auto json = Json::Parse(Files::ReadText(file_, 4u << 20));
        Json::AsObject(json, "settings");
        for (auto it = json.begin(); it != json.end(); ++it) {
            if (it->is_string()) {
                values_[it.key()] = it->get<std::string>();
            } else if (it->is_number_integer()) {
                values_[it.key()] = Json::AsInt32(*it, it.key());
            } else {
                // Booleans, fractions, null and nested values all land here, so one such entry
                // rejects the whole file.
                throw Json::ReadError("setting " + it.key() + " is neither text nor integer");
            }
        }
    } catch (const std::exception& e) {
        // Entries read before the failure are dropped too, so the store never holds half a file.
        values_.clear();
        MoveAside(e.what());
    }
}

// Keeps an unreadable settings file for whoever wants to look at it, beside the real one and
// without replacing an earlier such copy: settings.json.corrupt, then .corrupt.1, .corrupt.2...
void SettingsStore::MoveAside(const std::string& why) const {
    fs::path aside;
    std::error_code ec;
    for (int n = 0; n < 1000; ++n) {
        aside = file_;
        aside += n == 0 ? std::string(".corrupt") : fmt::format(".corrupt.{}", n);
        // An error from the check counts as "taken": a name is accepted only when it is known to
        // be free.
        if (!fs::exists(aside, ec) && !ec)
            break;
    }
    fs::rename(file_, aside, ec);
    if (ec) {
        LogWarning(fmt::format("Settings file {} could not be read ({}) nor moved aside to {} "
                               "({}): it is left as it is, and this run starts with no settings",
                               file_.string(), why, aside.string(), ec.message()));
    } else {
        LogWarning(fmt::format("Settings file {} could not be read ({}); moved to {}",
                               file_.string(), why, aside.string()));
    }
}

void SettingsStore::Write() const {
    Json::Value json = Json::Value::object();
    for (const auto& [key, value] : values_) {
        if (const auto* s = std::get_if<std::string>(&value)) {
            json[key] = *s;
        } else {
            json[key] = std::get<int>(value);
        }
    }
    try {
        // Taken at the first write of the run: any temporary of ours older than that was left
        // by a run that died mid-write.
        static const auto runStart = fs::file_time_type::clock::now();
        Files::WriteAtomic(file_, Json::DumpIndented(json, 2));
        if (!leftoversSwept_) {
            // A write that throws skips this and leaves the flag unset, so the sweep waits for the
            // next write that succeeds.
            Files::RemoveStaleTemporaries(file_, runStart);
            leftoversSwept_ = true;
        }
    } catch (const std::exception& e) {
        LogError(fmt::format("Could not write settings: {}", e.what()));
    }
}

bool SettingsStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

std::string SettingsStore::GetString(std::string_view key, std::string_view fallback) const {
    auto it = values_.find(key);
    if (it == values_.end())
        return std::string(fallback);
    // A stored integer is not converted: after SetInt("size", 5), GetString("size", "x") returns
    // "x" although HasKey("size") is true.
    if (const auto* s = std::get_if<std::string>(&it->second))
        return *s;
    return std::string(fallback);
}

int SettingsStore::GetInt(std::string_view key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end())
        return fallback;
    if (const auto* i = std::get_if<int>(&it->second))
        return *i;
    return fallback;
}

void SettingsStore::SetString(std::string_view key, std::string_view value) {
    // Assignment replaces the variant whatever it held, so a key may change from integer to text.
    values_[std::string(key)] = std::string(value);
    Write();
}

void SettingsStore::SetInt(std::string_view key, int value) {
    values_[std::string(key)] = value;
    Write();
}

void SettingsStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    // Deleting an unknown key does not rewrite the file.
    if (it == values_.end())
        return;
    values_.erase(it);
    Write();
}

void SettingsStore::DeleteAll() {
    values_.clear();
    Write();
}

}  // namespace Engine
