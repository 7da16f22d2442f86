// Bytes -> the grocery library file (data/grocery_library.json), read by the game's loader.
#include "LibraryFileFuzz.h"
#include "payment_events/GroceryLibrary.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzLibraryFile::Initialize("fuzz_grocery_library");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return FuzzLibraryFile::Run(PaymentEvents::GroceryLibrary::RESOURCE_PATH, data, size,
                                [] { (void)PaymentEvents::GroceryLibrary::LoadFromResources(); });
}
