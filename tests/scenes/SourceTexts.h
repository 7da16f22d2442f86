#pragma once
// The string literals of the game's C++ sources, read the way the compiler reads them:
// comments skipped, escapes decoded, adjacent literals joined ("a" "b" is "ab", as a long text
// split over two lines is), raw strings taken as written. The dictionary tests use them to
// find the keys the code passes to the look-up and to tell used keys from forgotten ones.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace TestSupport {

struct SourceText {
    std::string text;
    std::string file;  // relative to the folder scanned
    int line = 0;
    bool translated = false;  // the literal is the argument of a call T("...")
};

// The literals of one source text.
std::vector<SourceText> ScanLiterals(std::string_view source, const std::string& file);
// The literals of every .cpp and .h under `folder`.
std::vector<SourceText> ScanSourceFolder(const std::filesystem::path& folder);

}  // namespace TestSupport
