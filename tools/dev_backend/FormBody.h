#pragma once
// Reads an application/x-www-form-urlencoded body. The server reads its fields only from the
// body, never from the query string, so passwords never travel in (or get logged with) a URL.
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace DevBackend {

using FormFields = std::map<std::string, std::string, std::less<>>;

struct FormParse {
    std::optional<FormFields> fields;  // empty when the body is malformed
    std::string problem;               // why, for the error answer
};

// "+" is a space, "%XX" a byte. A malformed escape, a name or value that is not UTF-8, or a
// field given twice is refused: two values for one name would leave it to chance which one
// counts.
FormParse ParseForm(std::string_view body);

// True when the content type names the form encoding (parameters such as charset allowed).
bool IsFormContentType(std::string_view contentType);

}  // namespace DevBackend
