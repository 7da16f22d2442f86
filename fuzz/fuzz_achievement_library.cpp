// Bytes -> the achievement library file (data/achievement_library.json), read by the game's
// loader.
#include "LibraryFileFuzz.h"
#include "achievements/Achievement.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzLibraryFile::Initialize("fuzz_achievement_library");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return FuzzLibraryFile::Run(Achievements::AchievementLibrary::RESOURCE_PATH, data, size, [] {
        (void)Achievements::AchievementLibrary::LoadFromResources();
    });
}
