/*
 * Resolves the game's two folders and reads, replaces and deletes files. Folder look-up tries one
 * process-wide override first, then the environment. WriteAtomic and RemoveStaleTemporaries share
 * one naming scheme, which is how the second recognises what the first left behind. Exists and
 * RemoveStaleTemporaries treat file system errors as a quiet no, while reading, writing and Remove
 * raise std::runtime_error naming the path.
 */
#include "engine/core/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <system_error>

namespace Engine::Files {
namespace fs = std::filesystem;
namespace {

std::optional<fs::path>& DataDirOverride() {
    static std::optional<fs::path> dir;
    return dir;
}

// An empty variable counts as unset. With XDG_DATA_HOME unset and HOME=/home/u, DataFolder gives
// /home/u/.local/share/eurobudget; without HOME the same tail goes under the system's temporary
// folder.
fs::path XdgFolder(const char* var, const char* fallbackUnderHome) {
    const char* base = std::getenv(var);
    if (base && *base)
        return fs::path(base) / "eurobudget";
    const char* home = std::getenv("HOME");
    fs::path root = home && *home ? fs::path(home) : fs::temp_directory_path();
    return root / fallbackUnderHome / "eurobudget";
}

// WriteAtomic's temporary beside `path` is this prefix and mkstemp's six characters.
std::string TemporaryPrefix(const fs::path& path) {
    // For saves/a.json this gives ".a.json.".
    return "." + path.filename().string() + ".";
}
// Must equal the number of X characters in WriteAtomic's template, or stale files would no longer
// be matched.
constexpr std::size_t kTemporarySuffixLength = 6;

// The error code is a parameter because cleanup calls made before raising can overwrite errno.
std::runtime_error Error(const std::string& what, const fs::path& path, int err) {
    return std::runtime_error(what + " " + path.string() + ": " + std::strerror(err));
}

}  // namespace

fs::path DataFolder() {
    if (DataDirOverride())
        return *DataDirOverride();
    return XdgFolder("XDG_DATA_HOME", ".local/share");
}

fs::path ConfigFolder() {
    if (DataDirOverride())
        return *DataDirOverride();
    return XdgFolder("XDG_CONFIG_HOME", ".config");
}

void SetDataDir(const fs::path& dir) {
    DataDirOverride() = dir;
}

fs::path PathJoin(const fs::path& folder, std::string_view name) {
    // Pass a relative name: operator/ drops the folder when the right side is absolute.
    return folder / fs::path(name);
}

bool Exists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

std::string ReadText(const fs::path& path, std::size_t maxBytes) {
    std::error_code ec;
    auto size = fs::file_size(path, ec);
    if (ec)
        throw std::runtime_error("cannot read " + path.string() + ": " + ec.message());
    // Checked before the buffer is allocated, so an oversized file costs no memory.
    if (size > maxBytes) {
        throw std::runtime_error("file " + path.string() + " is too large (" +
                                 std::to_string(size) + " bytes)");
    }
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw Error("cannot open", path, errno);
    std::string text(static_cast<size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(size));
    // Reaching the end early is accepted: a file that shrank after being measured is trimmed below
    // to the bytes that arrived.
    if (!in && !in.eof())
        throw Error("cannot read", path, errno);
    text.resize(static_cast<size_t>(in.gcount()));
    return text;
}

void WriteAtomic(const fs::path& path, std::string_view content) {
    std::error_code ec;
    fs::path folder = path.parent_path();
    if (!folder.empty()) {
        fs::create_directories(folder, ec);
        if (ec)
            throw std::runtime_error("cannot create " + folder.string() + ": " + ec.message());
    }
    // The temporary sits in the target's own folder because rename cannot cross file systems.
    // mkstemp writes the chosen name back into tmpl, which the later calls use.
    std::string tmpl = (folder / (TemporaryPrefix(path) + "XXXXXX")).string();
    int fd = ::mkstemp(tmpl.data());
    if (fd < 0)
        throw Error("cannot create a temporary file beside", path, errno);
    const char* p = content.data();
    size_t left = content.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            // A signal arrived before anything was written, so the same bytes are tried again.
            if (errno == EINTR)
                continue;
            int err = errno;
            ::close(fd);
            ::unlink(tmpl.c_str());
            throw Error("cannot write", path, err);
        }
        // A write may accept only part: if 4 of 10 bytes go through, the next round starts at the
        // fifth with 6 left.
        p += n;
        left -= static_cast<size_t>(n);
    }
    ::fchmod(fd, 0600);
    // The data must reach the disk before the rename, otherwise a power cut could leave the final
    // name on incomplete content.
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        int err = errno;
        ::unlink(tmpl.c_str());
        throw Error("cannot flush", path, err);
    }
    if (::rename(tmpl.c_str(), path.c_str()) != 0) {
        int err = errno;
        ::unlink(tmpl.c_str());
        throw Error("cannot replace", path, err);
    }
    // Flush the folder too, so that after a power cut the new file (not the old one) is there.
    // The file itself is already whole either way, so a failure here is not an error.
    int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

std::size_t RemoveStaleTemporaries(const fs::path& path, fs::file_time_type olderThan) {
    const std::string prefix = TemporaryPrefix(path);
    fs::path folder = path.parent_path();
    if (folder.empty())
        folder = ".";
    std::size_t removed = 0;
    std::error_code walk;
    for (fs::directory_iterator it(folder, walk), end; !walk && it != end; it.increment(walk)) {
        const fs::directory_entry& entry = *it;
        std::error_code ec;
        const std::string name = entry.path().filename().string();
        // For a.json the prefix has 8 characters, so only names of exactly 14 go on to the next
        // test.
        if (name.size() != prefix.size() + kTemporarySuffixLength || name.rfind(prefix, 0) != 0)
            continue;
        if (!std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                         [](char c) {
                             return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                                    (c >= '0' && c <= '9');
                         }))
            continue;
        // symlink_status does not follow links, so a link with a matching name is left alone.
        if (!fs::is_regular_file(entry.symlink_status(ec)) || ec)
            continue;
        const fs::file_time_type written = fs::last_write_time(entry.path(), ec);
        // A file written exactly at the limit is kept, as is one whose time cannot be read.
        if (ec || written >= olderThan)
            continue;
        if (fs::remove(entry.path(), ec) && !ec)
            ++removed;
    }
    return removed;
}

void Remove(const fs::path& path) {
    std::error_code ec;
    // A missing file sets no error code, so deleting it twice succeeds.
    fs::remove(path, ec);
    if (ec)
        throw std::runtime_error("cannot delete " + path.string() + ": " + ec.message());
}

}  // namespace Engine::Files
