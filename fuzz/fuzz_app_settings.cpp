// Bytes -> the application settings file (data/app_settings.json), read by the game's loader.
#include "LibraryFileFuzz.h"
#include "app/AppSettings.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzLibraryFile::Initialize("fuzz_app_settings");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return FuzzLibraryFile::Run(Corvex::Settings::AppSettings::RESOURCE_PATH, data, size,
                                [] { (void)Corvex::Settings::AppSettings::LoadFromResources(); });
}
