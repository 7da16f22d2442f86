/*
 * Edits and searches the name/value lists of requests and responses, turns byte counts into
 * progress fractions, and encodes form text. The setters replace the first match in place or
 * append, then return the request so that calls can be chained. The encoder for a field list runs
 * the one for a single text on both sides of each pair.
 */
#include "engine/http/HttpRequest.h"

#include <algorithm>

namespace Engine {

namespace {

// Does not depend on the locale; bytes outside A-Z, UTF-8 ones included, pass unchanged.
char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool StaysAsIs(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '*' ||
           c == '-' || c == '.' || c == '_';
}

float Fraction(std::uint64_t done, std::uint64_t total) {
    if (total == 0) {
        return 0.0f;
    }
    // Divides in double because float cannot hold large byte counts exactly. The cap covers counts
    // beyond the total: 150 of 100 gives 1.
    return std::min(1.0f,
                    static_cast<float>(static_cast<double>(done) / static_cast<double>(total)));
}

}  // namespace

bool HeaderNameEquals(std::string_view a, std::string_view b) {
    // Sizes are compared first, since std::equal would otherwise read past a shorter b.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return LowerAscii(x) == LowerAscii(y);
           });
}

HttpRequest& HttpRequest::SetHeader(std::string name, std::string value) {
    for (auto& [existing, existingValue] : headers) {
        if (HeaderNameEquals(existing, name)) {
            existingValue = std::move(value);
            return *this;
        }
    }
    headers.emplace_back(std::move(name), std::move(value));
    return *this;
}

HttpRequest& HttpRequest::SetFormField(std::string name, std::string value) {
    for (auto& [existing, existingValue] : formFields) {
        if (existing == name) {
            existingValue = std::move(value);
            return *this;
        }
    }
    formFields.emplace_back(std::move(name), std::move(value));
    return *this;
}

const std::string* HttpResponse::FindHeader(std::string_view name) const {
    for (const auto& [existing, value] : headers) {
        if (HeaderNameEquals(existing, name)) {
            // Points into the headers list, so changing that list can invalidate it.
            return &value;
        }
    }
    return nullptr;
}

float HttpProgress::UploadFraction() const {
    return Fraction(uploadedBytes, uploadTotal);
}
float HttpProgress::DownloadFraction() const {
    return Fraction(downloadedBytes, downloadTotal);
}

std::string FormUrlEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (char ch : text) {
        // A negative char would index outside kHex; unsigned, 0xC3 gives 12 and 3, hence "%C3".
        const auto c = static_cast<unsigned char>(ch);
        if (StaysAsIs(c)) {
            out.push_back(ch);
        } else if (c == ' ') {
            out.push_back('+');
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0x0F]);
        }
    }
    return out;
}

std::string FormUrlEncode(const HttpFields& fields) {
    std::string out;
    for (const auto& [name, value] : fields) {
        // Each pair writes at least "=", so even an empty first pair is followed by "&".
        if (!out.empty()) {
            out.push_back('&');
        }
        out += FormUrlEncode(name);
        out.push_back('=');
        out += FormUrlEncode(value);
    }
    return out;
}

}  // namespace Engine
