/*
 * Turns C++ source text into a list of its string literals, with the line where each begins and
 * whether it stands directly inside a T( call. A folder scan gathers and sorts the files, then
 * gives the text of each to a fresh Scanner, which walks it once from front to back. The scanner's
 * methods share one cursor and one line counter, and Advance moves both together. Code that moves
 * the cursor directly must therefore not step over a newline, or later line numbers come out too
 * low.
 */
#include "SourceTexts.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

namespace TestSupport {
namespace {

// The cast matters for bytes of UTF-8 text: where char is signed they are negative, which isalnum
// does not accept.
bool IdentifierChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

// Good for one Run, which moves the result out. It holds a view of the source, so that text must
// outlive the scanner; the results own their strings.
class Scanner {
public:
    Scanner(std::string_view source, const std::string& file) : s_(source), file_(file) {}

    std::vector<SourceText> Run() {
        while (i_ < s_.size()) {
            // Comments are tried first so that a quote inside one opens no literal. A // inside a
            // string does no harm, because ReadGroup consumes the whole literal.
            if (SkipComment())
                continue;
            const char c = s_[i_];
            if (c == '"' || IsRawStart()) {
                ReadGroup();
            } else if (c == '\'' && !(i_ > 0 && IdentifierChar(s_[i_ - 1]))) {
                SkipCharLiteral();
            } else {
                Advance();
            }
        }
        return std::move(out_);
    }

private:
    void Advance() {
        if (s_[i_] == '\n')
            ++line_;
        ++i_;
    }
    bool SkipComment() {
        // Stops before the newline, leaving it for Advance to count.
        if (s_.compare(i_, 2, "//") == 0) {
            while (i_ < s_.size() && s_[i_] != '\n') ++i_;
            return true;
        }
        if (s_.compare(i_, 2, "/*") == 0) {
            i_ += 2;
            while (i_ < s_.size() && s_.compare(i_, 2, "*/") != 0) Advance();
            i_ = std::min(s_.size(), i_ + 2);
            return true;
        }
        return false;
    }
    bool IsRawStart() const {
        // R"( u8R"( and the like, not an identifier ending in R.
        if (s_[i_] != 'R' || i_ + 1 >= s_.size() || s_[i_ + 1] != '"')
            return false;
        // Walks back over the identifier that ends in this R: in BAR"x" the prefix is BA, so the
        // quote opens an ordinary string.
        size_t start = i_;
        while (start > 0 && IdentifierChar(s_[start - 1])) --start;
        const std::string_view prefix = s_.substr(start, i_ - start);
        return prefix.empty() || prefix == "u8" || prefix == "u" || prefix == "U" || prefix == "L";
    }
    // Skipped as a unit because '"' would otherwise open a string. A backslash takes the next
    // character with it, so '\'' does not end early.
    void SkipCharLiteral() {
        Advance();
        while (i_ < s_.size() && s_[i_] != '\'' && s_[i_] != '\n') {
            if (s_[i_] == '\\')
                Advance();
            Advance();
        }
        if (i_ < s_.size())
            Advance();
    }
    // Whether the text just before `at` is "T(" with T a whole identifier.
    bool AfterTranslateCall(size_t at) const {
        size_t j = at;
        auto skipSpace = [&] {
            while (j > 0 && std::isspace(static_cast<unsigned char>(s_[j - 1]))) --j;
        };
        skipSpace();
        if (j == 0 || s_[j - 1] != '(')
            return false;
        --j;
        skipSpace();
        if (j == 0 || s_[j - 1] != 'T')
            return false;
        // PRINT("a") also has a T before the bracket, but the N before that shows it is part of a
        // longer name.
        return j < 2 || !IdentifierChar(s_[j - 2]);
    }
    void ReadGroup() {
        const size_t start = i_;
        const int line = line_;
        std::string text;
        for (;;) {
            if (IsRawStart())
                ReadRaw(text);
            else
                ReadQuoted(text);
            // Adjacent literals, with only space and comments between them, are one.
            size_t save = i_;
            int saveLine = line_;
            for (;;) {
                while (i_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[i_])))
                    Advance();
                if (!SkipComment())
                    break;
            }
            if (i_ < s_.size() && (s_[i_] == '"' || IsRawStart()))
                continue;
            i_ = save;
            line_ = saveLine;
            break;
        }
        // Line and call test both belong to the first literal of the group, since the later ones
        // follow a literal and not the bracket.
        out_.push_back({std::move(text), file_, line, AfterTranslateCall(start)});
    }
    void ReadRaw(std::string& text) {
        i_ += 2;  // R"
        const size_t open = s_.find('(', i_);
        // The closing mark repeats the delimiter: for R"x(a)x" it is )x", so a plain )" inside the
        // text does not end it.
        const std::string close = ")" + std::string(s_.substr(i_, open - i_)) + "\"";
        const size_t end = s_.find(close, open);
        const size_t stop = end == std::string_view::npos ? s_.size() : end;
        while (i_ <= open) Advance();
        while (i_ < stop) {
            text += s_[i_];
            Advance();
        }
        i_ = std::min(s_.size(), stop + close.size());
    }
    void ReadQuoted(std::string& text) {
        Advance();  // "
        // A newline also ends the literal, so an unclosed quote cannot swallow the lines after it.
        while (i_ < s_.size() && s_[i_] != '"' && s_[i_] != '\n') {
            if (s_[i_] != '\\') {
                text += s_[i_];
                Advance();
                continue;
            }
            Advance();
            if (i_ >= s_.size())
                break;
            const char e = s_[i_];
            Advance();
            switch (e) {
                case 'n':
                    text += '\n';
                    break;
                case 't':
                    text += '\t';
                    break;
                case 'r':
                    text += '\r';
                    break;
                case '0':
                    text += '\0';
                    break;
                case 'x': {
                    int value = 0;
                    // Takes as many hex digits as follow, as C++ does: \x41 gives 4 * 16 + 1 = 65,
                    // the letter A.
                    while (i_ < s_.size() && std::isxdigit(static_cast<unsigned char>(s_[i_]))) {
                        value = value * 16 + std::stoi(std::string(1, s_[i_]), nullptr, 16);
                        Advance();
                    }
                    text += static_cast<char>(value);
                    break;
                }
                default:
                    text += e;
                    break;  // \" \\ \'
            }
        }
        if (i_ < s_.size())
            Advance();
    }

    std::string_view s_;
    std::string file_;
    size_t i_ = 0;
    int line_ = 1;
    std::vector<SourceText> out_;
};

}  // namespace

std::vector<SourceText> ScanLiterals(std::string_view source, const std::string& file) {
    return Scanner(source, file).Run();
}

std::vector<SourceText> ScanSourceFolder(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const auto ext = entry.path().extension();
        if (entry.is_regular_file() && (ext == ".cpp" || ext == ".h"))
            files.push_back(entry.path());
    }
    // Directory iteration has no fixed order; sorting keeps the result the same from run to run.
    std::sort(files.begin(), files.end());
    std::vector<SourceText> all;
    for (const auto& path : files) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream buffer;
        buffer << in.rdbuf();
        const std::string rel = std::filesystem::relative(path, folder).generic_string();
        auto found = ScanLiterals(buffer.str(), rel);
        all.insert(all.end(), std::make_move_iterator(found.begin()),
                   std::make_move_iterator(found.end()));
    }
    return all;
}

}  // namespace TestSupport
