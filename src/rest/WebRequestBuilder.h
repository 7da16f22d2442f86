#pragma once
// Collects the pieces of one backend request (URL, method, headers, form fields, raw body)
// and turns them into a request of the engine's HTTP transport. Every setter returns the
// builder so calls chain:
//
//     WebRequestBuilder().Url(url).Verb(Verbs::POST).FormData("a", "1").Build();
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/http/HttpRequest.h"
#include "rest/Verbs.h"

namespace Corvex::Rest {

// Receives the body of a finished request. The default keeps the whole body in memory.
class DownloadHandler {
public:
    virtual ~DownloadHandler() = default;

    // Called once with the whole body when the request has finished (also for error answers).
    virtual void ReceiveData(std::string body) { data_ = std::move(body); }

    // The body as bytes and as UTF-8 text (the same buffer: the backend answers in UTF-8).
    const std::string& Data() const { return data_; }
    const std::string& Text() const { return data_; }

protected:
    std::string data_;
};

// A raw request body with its content type.
struct UploadHandler {
    std::string data;
    std::string contentType;
};

class WebRequestBuilder {
public:
    WebRequestBuilder();

    WebRequestBuilder& Url(std::string url);
    WebRequestBuilder& Verb(Verbs verb);
    // Adds the header, or replaces the value of a header of that name (names compare without
    // regard to ASCII case, as HTTP does).
    WebRequestBuilder& Header(std::string name, std::string value);
    WebRequestBuilder& Headers(const Engine::HttpFields& headers);
    WebRequestBuilder& ContentType(std::string_view type);
    // Adds the form field, or replaces the value of the field of that exact name; fields keep
    // the order in which their names were first added.
    WebRequestBuilder& FormData(std::string name, std::string data);
    // A raw body; the content type defaults to "application/octet-stream" for bytes and to
    // "text/plain" for text.
    WebRequestBuilder& Data(const std::vector<std::byte>& data,
                            std::optional<std::string> mimeType = std::nullopt);
    WebRequestBuilder& Data(std::string_view text,
                            std::optional<std::string> mimeType = std::nullopt);
    WebRequestBuilder& Handler(std::shared_ptr<DownloadHandler> handler);
    WebRequestBuilder& UploadHandler(std::optional<Rest::UploadHandler> handler);
    // Whole-request limit in seconds (connect, send, wait, receive); none: the transport's.
    WebRequestBuilder& Timeout(std::optional<double> seconds);
    // A value that must never show in a log line (a password, a token, the client secret):
    // the transport writes "[redacted]" wherever it would appear, also URL-encoded or
    // JSON-escaped, for instance in an error body that echoes the request.
    WebRequestBuilder& RedactInLogs(std::string value);
    // The bodies of this request and of its answer carry credentials (a token request and
    // its tokens): the transport logs only the status and the OAuth error code of its
    // answer, never a body, whatever escapes a server used when echoing the request.
    WebRequestBuilder& KeepBodiesOutOfLogs();

    // Makes the request: a POST carries the form fields, in order, as a form URL-encoded
    // body; every other verb goes without a form body. The raw body, when set, replaces the
    // form; headers set here (a Content-Type among them) override the body's own.
    const Engine::HttpRequest& Build();
    // Releases the built request.
    void Dispose() { webRequest.reset(); }

    // The request made by Build, none before.
    const std::optional<Engine::HttpRequest>& WebRequest() const { return webRequest; }
    const std::string& GetUrl() const { return url; }
    const std::string& GetVerb() const { return verb; }
    const Engine::HttpFields& RequestHeaders() const { return requestHeaders; }
    const Engine::HttpFields& GetFormData() const { return formData; }
    const std::shared_ptr<DownloadHandler>& GetDownloadHandler() const { return downloadHandler; }
    const std::optional<Rest::UploadHandler>& GetUploadHandler() const { return uploadHandler; }
    const std::vector<std::string>& Redactions() const { return redactions; }
    bool BodiesKeptOutOfLogs() const { return bodiesOutOfLogs; }

private:
    std::optional<Engine::HttpRequest> webRequest;
    std::string url;
    std::string verb;
    Engine::HttpFields requestHeaders;
    Engine::HttpFields formData;
    std::shared_ptr<DownloadHandler> downloadHandler;
    std::optional<Rest::UploadHandler> uploadHandler;
    std::optional<double> timeoutSeconds;
    std::vector<std::string> redactions;
    bool bodiesOutOfLogs = false;
};

}  // namespace Corvex::Rest
