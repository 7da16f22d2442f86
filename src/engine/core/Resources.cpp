/*
 * Turns relative asset names into file text: LoadText vets the name, joins it to the folder that
 * Root picks, and reads the first regular file among the suffix variants. Root searches afresh on
 * each call, so SetRoot or a changed environment affects the next load. The override is a
 * process-wide static without a lock.
 */
#include "engine/core/Resources.h"

#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "engine/core/Files.h"

namespace Engine::Resources {
namespace fs = std::filesystem;
namespace {

std::optional<fs::path>& RootOverride() {
    static std::optional<fs::path> root;
    return root;
}

fs::path ExecutableFolder() {
    std::error_code ec;
    auto exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe.parent_path();
}

bool IsSafeRelative(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\0') != std::string_view::npos)
        return false;
    // Parts are compared whole, so "a/../b" is refused while "a..b/c" passes.
    for (const auto& part : fs::path(path)) {
        if (part == "..")
            return false;
    }
    return true;
}

}  // namespace

fs::path Root() {
    if (RootOverride())
        return *RootOverride();
    if (const char* env = std::getenv("EB_ASSETS_DIR"); env && *env)
        return env;
    std::error_code ec;
    for (const fs::path& candidate :
         {ExecutableFolder() / "assets", ExecutableFolder() / "../share/eurobudget"}) {
        // A candidate counts only if it has a data subfolder, so an unrelated folder called assets
        // is passed over.
        if (!candidate.empty() && fs::is_directory(candidate / "data", ec))
            return candidate;
    }
    return EB_DEFAULT_ASSETS_DIR;
}

void SetRoot(const fs::path& root) {
    RootOverride() = root;
}

std::optional<std::string> LoadText(std::string_view path) {
    if (!IsSafeRelative(path))
        return std::nullopt;
    fs::path base = Root() / fs::path(path);
    std::error_code ec;
    for (const char* ext : {"", ".json", ".txt"}) {
        fs::path candidate = base;
        candidate += ext;
        if (!fs::is_regular_file(candidate, ec))
            continue;
        try {
            // A file that exists but fails to read ends the search; later suffixes are not tried.
            return Files::ReadText(candidate);
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

}  // namespace Engine::Resources
