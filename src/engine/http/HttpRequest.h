#pragma once
// One HTTP request and its answer, as plain values. The transport (HttpClient) turns a request
// into a libcurl transfer; nothing here touches the network.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

using HttpField = std::pair<std::string, std::string>;
using HttpFields = std::vector<HttpField>;

// The form content type; a POST with form fields carries it unless a header overrides it.
inline constexpr std::string_view kFormContentType = "application/x-www-form-urlencoded";

struct HttpRawBody {
    std::string bytes;
    std::string contentType;
};

struct HttpRequest {
    // "GET", "POST", "PUT", "PATCH", "DELETE", "HEAD" or any other token the server knows.
    std::string method = "GET";
    std::string url;
    // Sent in this order. A "Content-Type" here replaces the one of the form or raw body.
    HttpFields headers;
    // Sent as an application/x-www-form-urlencoded body, in this order. Ignored when `body`
    // is set.
    HttpFields formFields;
    std::optional<HttpRawBody> body;
    // Whole-transfer limit (connect, send, wait, receive). Empty: the client's default.
    std::optional<double> timeoutSeconds;

    // Replaces the value of a header with that name (ASCII case ignored) or appends it.
    HttpRequest& SetHeader(std::string name, std::string value);
    // Replaces the value of a field with that name (exact) or appends it, keeping first order.
    HttpRequest& SetFormField(std::string name, std::string value);
};

struct HttpResponse {
    // The HTTP status code, or 0 when no complete answer arrived (refused, time-out, name not
    // resolved, cancelled by a limit); `errorText` then says why.
    long statusCode = 0;
    std::string body;
    // The headers of the final answer, in arrival order, names as the server wrote them.
    HttpFields headers;
    std::string errorText;

    // The first header of that name (ASCII case ignored), or nullptr.
    const std::string* FindHeader(std::string_view name) const;
};

// Bytes moved so far; the totals are 0 while unknown.
struct HttpProgress {
    std::uint64_t uploadedBytes = 0;
    std::uint64_t uploadTotal = 0;
    std::uint64_t downloadedBytes = 0;
    std::uint64_t downloadTotal = 0;

    // Fractions in [0, 1]; 0 while the total is unknown.
    float UploadFraction() const;
    float DownloadFraction() const;
};

// The standard form encoding (the one browsers use for forms): ASCII letters, digits and
// "*-._" stay, a space becomes "+", every other byte of the UTF-8 text becomes "%XX".
std::string FormUrlEncode(std::string_view text);
// name=value pairs joined with "&", both sides encoded as above.
std::string FormUrlEncode(const HttpFields& fields);

bool HeaderNameEquals(std::string_view a, std::string_view b);

}  // namespace Engine
