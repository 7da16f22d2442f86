// Bytes -> the product list of the paying minigame (data/product_list.json), read by the
// game's loader.
#include "LibraryFileFuzz.h"
#include "minigames/Product.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzLibraryFile::Initialize("fuzz_product_list");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return FuzzLibraryFile::Run(Valdrin::General::ProductList::RESOURCE_PATH, data, size,
                                [] { (void)Valdrin::General::ProductList::LoadFromResources(); });
}
