// Bytes -> the audio library file (data/audio_library.json), read by the game's loader
// against the game's synthesised sounds. An entry naming a sound there is not is left out
// with an error of its own, so there may be one error per entry.
#include <memory>

#include "LibraryFileFuzz.h"
#include "art/SoundBank.h"
#include "screen_flow/AudioManager.h"

namespace {
std::unique_ptr<Art::SoundBank>& Bank() {
    static std::unique_ptr<Art::SoundBank> bank;
    return bank;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzLibraryFile::Initialize("fuzz_audio_library");
    Bank() = std::make_unique<Art::SoundBank>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return FuzzLibraryFile::Run(
        Valdrin::Audio::AudioLibrary::RESOURCE_PATH, data, size,
        [] { (void)Valdrin::Audio::AudioLibrary::LoadFromResources(*Bank()); },
        FuzzLibraryFile::Errors::OnePerEntry);
}
