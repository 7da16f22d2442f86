#pragma once
// Packaged resources: text assets by path below the assets folder. "Localisation/dictionary_de"
// is assets/Localisation/dictionary_de.json. Paths are relative and may not climb out of the
// folder; such a path is simply not found.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Engine::Resources {

// The assets folder: SetRoot's, else $EB_ASSETS_DIR, else "assets" beside the executable, else
// "../share/eurobudget" from it (the installed layout, bin/ beside share/), else the source
// tree's.
std::filesystem::path Root();
void SetRoot(const std::filesystem::path& root);

// The text of the asset at `path` (tried as given, then with ".json" and ".txt"), or nothing
// when there is none or it cannot be read.
std::optional<std::string> LoadText(std::string_view path);

}  // namespace Engine::Resources
