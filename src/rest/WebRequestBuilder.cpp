/*
 * Setters only store what they are given; Build copies that state into a new Engine::HttpRequest,
 * keeps it in webRequest and returns a reference to it. A setter called after Build therefore
 * changes nothing until Build runs again. The reference points into the builder, so it must not be
 * used after Dispose or after the builder is gone. The stored pieces are copied, not moved, so one
 * builder can build repeatedly.
 */
#include "rest/WebRequestBuilder.h"

#include <utility>

namespace Corvex::Rest {

// Build compares these exact strings to choose its branch, so the spelling matters. A value
// without a case falls out of the switch and becomes its decimal number: 42 would give "42".
std::string VerbName(Verbs verb) {
    switch (verb) {
        case Verbs::PUT:
            return "PUT";
        case Verbs::GET:
            return "GET";
        case Verbs::POST:
            return "POST";
        case Verbs::PATCH:
            return "PATCH";
        case Verbs::DELETE:
            return "DELETE";
        case Verbs::CREATE:
            return "CREATE";
        case Verbs::HEAD:
            return "HEAD";
    }
    return std::to_string(static_cast<std::int32_t>(verb));
}

WebRequestBuilder::WebRequestBuilder()
    : verb(VerbName(Verbs::GET)), downloadHandler(std::make_shared<DownloadHandler>()) {}

WebRequestBuilder& WebRequestBuilder::Url(std::string value) {
    url = std::move(value);
    return *this;
}

WebRequestBuilder& WebRequestBuilder::Verb(Verbs value) {
    verb = VerbName(value);
    return *this;
}

// A match keeps its place in the list and its first spelling, and only the value changes: "Accept"
// set to "a", then "ACCEPT" set to "b", leaves one entry, "Accept" with "b".
WebRequestBuilder& WebRequestBuilder::Header(std::string name, std::string value) {
    for (auto& [existing, existingValue] : requestHeaders) {
        if (Engine::HeaderNameEquals(existing, name)) {
            existingValue = std::move(value);
            return *this;
        }
    }
    requestHeaders.emplace_back(std::move(name), std::move(value));
    return *this;
}

WebRequestBuilder& WebRequestBuilder::Headers(const Engine::HttpFields& headers) {
    // Going through Header keeps names unique: when the list repeats a name, its last value wins.
    for (const auto& [name, value] : headers) Header(name, value);
    return *this;
}

WebRequestBuilder& WebRequestBuilder::ContentType(std::string_view type) {
    return Header("Content-Type", std::string(type));
}

// Unlike headers, field names compare exactly, so "Id" and "id" are two fields. With a=1, b=2, a
// later a=3 gives a=3, b=2.
WebRequestBuilder& WebRequestBuilder::FormData(std::string name, std::string data) {
    for (auto& [existing, value] : formData) {
        if (existing == name) {
            value = std::move(data);
            return *this;
        }
    }
    formData.emplace_back(std::move(name), std::move(data));
    return *this;
}

WebRequestBuilder& WebRequestBuilder::Data(const std::vector<std::byte>& data,
                                           std::optional<std::string> mimeType) {
    // The qualifier is needed: inside the class, plain UploadHandler finds the setter of that
    // name, not the struct.
    Rest::UploadHandler handler;
    // The explicit length keeps zero bytes. An empty vector still sets a handler, so Build
    // attaches an empty body rather than none.
    handler.data.assign(reinterpret_cast<const char*>(data.data()), data.size());
    handler.contentType = mimeType.value_or(std::string(ContentTypes::BINARY));
    uploadHandler = std::move(handler);
    return *this;
}

WebRequestBuilder& WebRequestBuilder::Data(std::string_view text,
                                           std::optional<std::string> mimeType) {
    // std::string already holds the UTF-8 bytes of the text.
    uploadHandler =
        Rest::UploadHandler{std::string(text), mimeType.value_or(std::string(ContentTypes::TEXT))};
    return *this;
}

WebRequestBuilder& WebRequestBuilder::Handler(std::shared_ptr<DownloadHandler> handler) {
    downloadHandler = std::move(handler);
    return *this;
}

// Shares its slot with both Data overloads, so the last call wins; nullopt removes a body set
// earlier.
WebRequestBuilder& WebRequestBuilder::UploadHandler(std::optional<Rest::UploadHandler> handler) {
    uploadHandler = std::move(handler);
    return *this;
}

WebRequestBuilder& WebRequestBuilder::Timeout(std::optional<double> seconds) {
    timeoutSeconds = seconds;
    return *this;
}

WebRequestBuilder& WebRequestBuilder::KeepBodiesOutOfLogs() {
    bodiesOutOfLogs = true;
    return *this;
}

WebRequestBuilder& WebRequestBuilder::RedactInLogs(std::string value) {
    // An empty string would match at every position of a log line, so it is dropped.
    if (!value.empty()) {
        redactions.push_back(std::move(value));
    }
    return *this;
}

const Engine::HttpRequest& WebRequestBuilder::Build() {
    Engine::HttpRequest request;
    request.url = url;
    if (verb == "POST") {
        request.method = "POST";
        request.formFields = formData;  // the transport encodes them and names the form type
    } else if (verb == "GET") {
        request.method = "GET";
    } else {
        // Never used by the game; sent with their own method name and no form body.
        request.method = verb;
    }
    // Handler accepts null, so the default is restored here; after Build, GetDownloadHandler is
    // never null.
    if (!downloadHandler) {
        downloadHandler = std::make_shared<DownloadHandler>();
    }
    if (uploadHandler) {
        request.body = Engine::HttpRawBody{uploadHandler->data, uploadHandler->contentType};
    }
    for (const auto& [name, value] : requestHeaders) request.SetHeader(name, value);
    request.timeoutSeconds = timeoutSeconds;
    webRequest = std::move(request);
    return *webRequest;
}

}  // namespace Corvex::Rest
