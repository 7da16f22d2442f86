// Bytes -> the event library file (data/event_library.json), read by the game's loader.
#include "LibraryFileFuzz.h"
#include "payment_events/EventLibrary.h"

// Sets up the private assets folder once, then has each input loaded as the event library and
// queried for the type values 0 to 11.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzLibraryFile::Initialize("fuzz_event_library");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return FuzzLibraryFile::Run(PaymentEvents::Event_Library::RESOURCE_PATH, data, size, [] {
        const auto library = PaymentEvents::Event_Library::LoadFromResources();
        // Looking up inside the callback keeps these calls under Run's checks: a throw traps, and
        // an error logged here counts towards the one line allowed per input.
        for (int t = 0; t <= 11; ++t)
            (void)library.GetEventByType(static_cast<PaymentEvents::Type>(t));
    });
}
