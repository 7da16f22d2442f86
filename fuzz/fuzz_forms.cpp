// Bytes -> the two ends of a form body: the development backend's form reader (ParseForm,
// IsFormContentType), which takes whatever a client posts, and the game's form writer
// (Engine::FormUrlEncode). Neither may crash or raise. Beyond that:
// - a form that reads, written again with FormUrlEncode, reads to the same fields;
// - any UTF-8 text as a field value (and as a name) comes back unchanged through the writer and
//   the reader, other bytes are refused by the reader, and the writer's output holds only its
//   safe characters;
// - fields cut from the bytes (lines, alternately names and values) come back through the
//   writer and the reader when their names are distinct and all of them are UTF-8.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "FormBody.h"
#include "Utf8.h"
#include "engine/http/HttpRequest.h"

namespace {

void Check(bool holds) {
    if (!holds)
        __builtin_trap();
}

bool OnlyFormCharacters(std::string_view encoded) {
    for (const char c : encoded) {
        const bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                          (c >= '0' && c <= '9') || c == '*' || c == '-' || c == '.' || c == '_' ||
                          c == '+' || c == '%' || c == '=' || c == '&';
        if (!safe)
            return false;
    }
    return true;
}

Engine::HttpFields AsFields(const DevBackend::FormFields& fields) {
    Engine::HttpFields out;
    for (const auto& [name, value] : fields) out.emplace_back(name, value);
    return out;
}

void ReadAndWriteAgain(std::string_view body) {
    const DevBackend::FormParse parsed = DevBackend::ParseForm(body);
    Check(parsed.fields.has_value() == parsed.problem.empty());
    if (!parsed.fields)
        return;
    const std::string written = Engine::FormUrlEncode(AsFields(*parsed.fields));
    const DevBackend::FormParse again = DevBackend::ParseForm(written);
    Check(again.fields.has_value());
    Check(*again.fields == *parsed.fields);
}

void BytesThroughWriterAndReader(std::string_view bytes) {
    const std::string encoded = Engine::FormUrlEncode(bytes);
    Check(OnlyFormCharacters(encoded));
    Check(encoded.find_first_of("=&") == std::string::npos);
    const DevBackend::FormParse parsed = DevBackend::ParseForm("value=" + encoded);
    if (!DevBackend::IsValidUtf8(bytes)) {
        Check(!parsed.fields.has_value());
        return;
    }
    Check(parsed.fields.has_value() && parsed.fields->size() == 1);
    Check(parsed.fields->at("value") == bytes);
    if (!bytes.empty()) {
        const DevBackend::FormParse named = DevBackend::ParseForm(
            Engine::FormUrlEncode(Engine::HttpFields{{std::string(bytes), "x"}}));
        Check(named.fields.has_value() && named.fields->size() == 1);
        Check(named.fields->at(std::string(bytes)) == "x");
    }
}

void CutFieldsThroughWriterAndReader(std::string_view bytes) {
    Engine::HttpFields fields;
    std::set<std::string> names;
    bool distinct = true;
    bool text = true;
    std::string pending;
    bool havePending = false;
    std::size_t start = 0;
    while (start <= bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos)
            end = bytes.size();
        const std::string piece(bytes.substr(start, end - start));
        if (!havePending) {
            pending = piece;
            havePending = true;
        } else {
            distinct = names.insert(pending).second && distinct;
            text = text && DevBackend::IsValidUtf8(pending) && DevBackend::IsValidUtf8(piece);
            fields.emplace_back(pending, piece);
            havePending = false;
        }
        start = end + 1;
    }
    const std::string written = Engine::FormUrlEncode(fields);
    Check(OnlyFormCharacters(written));
    const DevBackend::FormParse parsed = DevBackend::ParseForm(written);
    if (!text) {
        Check(!parsed.fields.has_value());
        return;
    }
    if (!distinct) {
        return;
    }
    Check(parsed.fields.has_value());
    Check(parsed.fields->size() == fields.size());
    for (const auto& [name, value] : fields) Check(parsed.fields->at(name) == value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    (void)DevBackend::IsFormContentType(bytes);
    ReadAndWriteAgain(bytes);
    BytesThroughWriterAndReader(bytes);
    CutFieldsThroughWriterAndReader(bytes);
    return 0;
}
