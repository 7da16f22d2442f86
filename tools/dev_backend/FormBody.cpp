/*
 * Splits a form body at "&" into pairs, decodes both halves of each and collects them in a map,
 * giving up at the first problem with a text that names it. ParseForm does the splitting and
 * checking, while Decode and HexValue turn escapes back into bytes. ParseForm does not look at the
 * content type itself, so IsFormContentType is a separate question for the caller.
 */
#include "FormBody.h"

#include "Utf8.h"

namespace DevBackend {

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

std::optional<std::string> Decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out.push_back(' ');
        } else if (c == '%') {
            // Both digits must lie inside the text: at i = 0, "%41" (size 3) passes and "%4" (size
            // 2) is refused.
            if (i + 2 >= text.size()) {
                return std::nullopt;
            }
            const int high = HexValue(text[i + 1]);
            const int low = HexValue(text[i + 2]);
            if (high < 0 || low < 0) {
                return std::nullopt;
            }
            // The byte goes straight to the output, so "%2B" (2 * 16 + 11 = 43) stays a plus and
            // does not become a space.
            out.push_back(static_cast<char>(high * 16 + low));
            i += 2;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

}  // namespace

FormParse ParseForm(std::string_view body) {
    FormFields fields;
    size_t start = 0;
    while (start <= body.size()) {
        size_t end = body.find('&', start);
        if (end == std::string_view::npos) {
            end = body.size();
        }
        const std::string_view pair = body.substr(start, end - start);
        if (!pair.empty()) {
            const size_t equals = pair.find('=');
            // The split comes before decoding, so an escaped "=" or "&" stays data. "a=b=c" gives
            // the value "b=c".
            const auto name = Decode(pair.substr(0, equals));
            const auto value = Decode(equals == std::string_view::npos ? std::string_view()
                                                                       : pair.substr(equals + 1));
            if (!name || !value) {
                return {std::nullopt, "Malformed percent escape in the form"};
            }
            // Every field is text; bytes that are not UTF-8 would be stored and then break
            // whatever reads them back (the action listing, the game).
            if (!IsValidUtf8(*name) || !IsValidUtf8(*value)) {
                return {std::nullopt, "The form holds text that is not valid UTF-8"};
            }
            // Names are compared decoded: "a" and "%61" count as the same field.
            if (!fields.emplace(*name, *value).second) {
                return {std::nullopt, "Form field \"" + *name + "\" given twice"};
            }
        }
        start = end + 1;
    }
    return {std::move(fields), {}};
}

bool IsFormContentType(std::string_view contentType) {
    constexpr std::string_view kForm = "application/x-www-form-urlencoded";
    if (contentType.size() < kForm.size()) {
        return false;
    }
    for (size_t i = 0; i < kForm.size(); ++i) {
        char c = contentType[i];
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
        if (c != kForm[i]) {
            return false;
        }
    }
    const std::string_view rest = contentType.substr(kForm.size());
    // The name must end here, or a longer type that merely starts the same would pass.
    return rest.empty() || rest.front() == ';' || rest.front() == ' ';
}

}  // namespace DevBackend
