#pragma once
// The request methods and body content types the backend client names.
#include <cstdint>
#include <string>
#include <string_view>

namespace Corvex::Rest {

enum class Verbs : std::int32_t {
    PUT = 0,
    GET = 1,
    POST = 2,
    PATCH = 3,
    DELETE = 4,
    CREATE = 5,
    HEAD = 6,
};

// "PUT", "GET", ...; a number without a name gives its decimal digits (and is no HTTP method,
// so the transport refuses to send it).
std::string VerbName(Verbs verb);

struct ContentTypes {
    static constexpr std::string_view JSON = "application/json";
    static constexpr std::string_view BINARY = "application/octet-stream";
    static constexpr std::string_view XML = "application/xml";
    static constexpr std::string_view MP4 = "audio/mp4";
    static constexpr std::string_view OGG = "audio/ogg";
    static constexpr std::string_view BITMAP = "image/bmp";
    static constexpr std::string_view PNG = "image/png";
    static constexpr std::string_view TIFF = "image/tiff";
    static constexpr std::string_view CSV = "text/csv";
    static constexpr std::string_view HTML = "text/html";
    static constexpr std::string_view TEXT = "text/plain";
    static constexpr std::string_view FORM = "application/x-www-form-urlencoded";
    static constexpr std::string_view MULTIPART = "multipart/form-data";
};

}  // namespace Corvex::Rest
