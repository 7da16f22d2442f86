// The start-up environment of a window: when the D-Bus session bus can be told unfindable.
#include "engine/sdl/SdlPlatform.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "support/TempDir.h"

namespace {

using Engine::SessionBusUnfindable;

// The execute bits are what tell this launcher from the plain file of the same name, which must
// not count.
void MakeExecutable(const std::filesystem::path& file) {
    TestSupport::WriteFile(file, "#!/bin/sh\n");
    chmod(file.c_str(), 0755);
}

// The bus may be called unfindable only if each way to it fails: a given address, a bus socket in
// the runtime folder, and a launcher in the library's folder or on PATH.
TEST(SessionBusUnfindable, OnlyWhenNothingButAMissingLauncherIsLeft) {
    TestSupport::TempDir dir;
    const std::string bin = (dir / "bin").string(), other = (dir / "other").string(),
                      withLauncher = (dir / "with").string(), plainFile = (dir / "plain").string(),
                      runtime = (dir / "run").string(), userBus = (dir / "userbus").string();
    std::filesystem::create_directories(bin);
    std::filesystem::create_directories(other);
    std::filesystem::create_directories(runtime);
    MakeExecutable(dir / "with" / "dbus-launch");
    TestSupport::WriteFile(dir / "plain" / "dbus-launch", "not executable");
    // An ordinary empty file named "bus" is enough to stand for the user's socket.
    TestSupport::WriteFile(dir / "userbus" / "bus", "");
    struct Case {
        const char* what;
        const char* address;
        const char* runtimeDir;
        std::string path;
        bool unfindable;
    };
    // The first four cases leave no way to the bus; each of the last three opens exactly one.
    const Case cases[] = {
        {"nothing anywhere", nullptr, nullptr, other, true},
        {"no PATH at all", nullptr, runtime.c_str(), "", true},
        {"an empty address counts as none", "", runtime.c_str(), other + ":" + bin, true},
        {"a launcher that cannot run", nullptr, nullptr, plainFile, true},
        {"an address is given", "unix:path=/run/user/1/bus", nullptr, other, false},
        {"the user bus socket", nullptr, userBus.c_str(), other, false},
        {"a launcher on PATH", nullptr, runtime.c_str(), other + ":" + withLauncher, false},
    };
    for (const Case& c : cases) {
        // The library folder passed here is the empty bin, so a launcher can only come from the
        // case's PATH.
        EXPECT_EQ(SessionBusUnfindable(c.address, c.runtimeDir, c.path.c_str(), bin), c.unfindable)
            << c.what;
    }
    // The library's own folder is tried before PATH.
    EXPECT_FALSE(SessionBusUnfindable(nullptr, nullptr, other.c_str(), withLauncher));
}

}  // namespace
