#include "engine/ui/RichText.h"

#include <array>
#include <cctype>

namespace Engine::UI {
namespace {

// Tags that take no value or whose value is free text up to the closing '>'.
constexpr std::array<std::string_view, 8> kTagNames = {"b",    "i",     "u",    "s",
                                                       "size", "color", "quad", "material"};

bool IsTagName(std::string_view name) {
    for (auto known : kTagNames) {
        if (name.size() != known.size())
            continue;
        bool same = true;
        for (size_t i = 0; i < name.size() && same; ++i) {
            same = std::tolower(static_cast<unsigned char>(name[i])) == known[i];
        }
        if (same)
            return true;
    }
    return false;
}

// Length of the tag starting at text[0] == '<', or 0 when it is not a recognised tag.
size_t TagLength(std::string_view text) {
    size_t close = text.find('>');
    if (close == std::string_view::npos)
        return 0;
    std::string_view inner = text.substr(1, close - 1);
    if (inner.find('<') != std::string_view::npos)
        return 0;
    bool closing = !inner.empty() && inner.front() == '/';
    if (closing)
        inner.remove_prefix(1);
    size_t nameEnd = 0;
    while (nameEnd < inner.size() && std::isalpha(static_cast<unsigned char>(inner[nameEnd]))) {
        ++nameEnd;
    }
    std::string_view name = inner.substr(0, nameEnd);
    std::string_view rest = inner.substr(nameEnd);
    if (!IsTagName(name))
        return 0;
    if (closing)
        return rest.empty() ? close + 1 : 0;
    // Opening tags: bare, "=value" or, for quad, " attr=value ...".
    if (rest.empty() || rest.front() == '=' || rest.front() == ' ')
        return close + 1;
    return 0;
}

}  // namespace

std::string StripRichTextTags(std::string_view text) {
    std::string plain;
    plain.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            size_t length = TagLength(text.substr(i));
            if (length > 0) {
                i += length;
                continue;
            }
        }
        plain.push_back(text[i]);
        ++i;
    }
    return plain;
}

}  // namespace Engine::UI
