#include "DevServer.h"

#include <httplib.h>

#include <fmt/format.h>

#include <charconv>
#include <exception>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>

#include "FormBody.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"

namespace DevBackend {

namespace {

using Json = Engine::Json::Value;

constexpr std::size_t kMaxNameLength = 256;
constexpr std::size_t kMaxPasswordLength = 1024;
constexpr std::size_t kMaxActionNameLength = 128;

// The engine log is written from one thread at a time; the server has many.
void ServerLog(Engine::LogLevel level, const std::string& text) {
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    Engine::Log(level, text);
}

void SendJson(httplib::Response& res, int status, const Json& body) {
    res.status = status;
    res.set_content(Engine::Json::Dump(body), "application/json; charset=utf-8");
}

void SendOauthError(httplib::Response& res, int status, const char* error,
                    const std::string& description) {
    Json body = Json::object();
    body["Error"] = error;
    body["Description"] = description;
    SendJson(res, status, body);
}

void SendApiError(httplib::Response& res, int status, const std::string& message, const char* tag) {
    Json body = Json::object();
    body["Code"] = status;
    body["Message"] = message;
    body["Tag"] = tag;
    SendJson(res, status, body);
}

// An API request that went wrong in a way the answer should say; thrown inside handlers.
struct ApiFailure {
    int status;
    std::string message;
    const char* tag;
};

FormFields ReadApiForm(const httplib::Request& req) {
    if (!IsFormContentType(req.get_header_value("Content-Type"))) {
        throw ApiFailure{415, "Expected an application/x-www-form-urlencoded body",
                         "unsupported_media_type"};
    }
    FormParse parsed = ParseForm(req.body);
    if (!parsed.fields) {
        throw ApiFailure{400, parsed.problem, "malformed_form"};
    }
    return std::move(*parsed.fields);
}

const std::string& RequireField(const FormFields& form, const char* name, std::size_t maxLength) {
    const auto it = form.find(name);
    if (it == form.end() || it->second.empty()) {
        throw ApiFailure{400, fmt::format("Missing form field {}", name), "missing_field"};
    }
    if (it->second.size() > maxLength) {
        throw ApiFailure{400, fmt::format("Form field {} is too long", name), "invalid_field"};
    }
    return it->second;
}

Json ParseJsonField(const std::string& text, const char* name) {
    try {
        return Engine::Json::Parse(text);
    } catch (const std::exception&) {
        throw ApiFailure{400, fmt::format("Form field {} is not JSON", name), "invalid_json"};
    }
}

// The analytics record as the game writes it: seven members, these names, these types.
void CheckAnalyticsPayload(const Json& payload) {
    if (!payload.is_object()) {
        throw ApiFailure{400, "The analytics payload is not a JSON object", "invalid_payload"};
    }
    struct Member {
        const char* name;
        bool (*ok)(const Json&);
    };
    static const Member members[] = {
        {"UserID", [](const Json& v) { return v.is_string() || v.is_null(); }},
        {"GameID", [](const Json& v) { return v.is_number_integer(); }},
        {"GameName", [](const Json& v) { return v.is_string(); }},
        {"Score", [](const Json& v) { return v.is_number_integer(); }},
        {"ScoreName", [](const Json& v) { return v.is_string(); }},
        {"AmountPaid", [](const Json& v) { return v.is_number(); }},
        {"GameMonth", [](const Json& v) { return v.is_number_integer(); }},
    };
    for (const Member& member : members) {
        const Json* value =
            Engine::Json::Find(payload, member.name, Engine::Json::NameMatch::Exact);
        if (value == nullptr || !member.ok(*value)) {
            throw ApiFailure{
                400,
                fmt::format("Analytics member {} is missing or has the wrong type", member.name),
                "invalid_payload"};
        }
    }
}

std::string StatusText(int status) {
    switch (status) {
        case 400:
            return "Bad Request";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 413:
            return "Payload Too Large";
        case 414:
            return "URI Too Long";
        case 415:
            return "Unsupported Media Type";
        case 431:
            return "Request Header Fields Too Large";
        default:
            return fmt::format("HTTP error {}", status);
    }
}

Json AccountJson(const GameAccount& account) {
    Json body = Json::object();
    body["id"] = account.id;
    body["firstName"] = account.firstName;
    body["lastName"] = account.lastName;
    body["identifier"] = account.identifier;
    return body;
}

std::optional<std::string> BearerToken(const httplib::Request& req) {
    const std::string header = req.get_header_value("Authorization");
    constexpr std::string_view kScheme = "bearer ";
    if (header.size() <= kScheme.size()) {
        return std::nullopt;
    }
    for (size_t i = 0; i < kScheme.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(header[i])) != kScheme[i]) {
            return std::nullopt;
        }
    }
    std::string token = header.substr(kScheme.size());
    if (token.empty() || token.size() > 256) {
        return std::nullopt;
    }
    return token;
}

}  // namespace

DevServer::DevServer(BackendStore& store, DevServerConfig config, const Clock& clock)
    : store_(store),
      config_(std::move(config)),
      clock_(clock),
      http_(std::make_unique<httplib::Server>()) {
    if (config_.clientId.empty() || config_.clientSecret.empty()) {
        throw std::invalid_argument("The client id and the client secret must be set");
    }
    Routes();
}

DevServer::~DevServer() {
    Stop();
}

int DevServer::Bind(const std::string& host, int port) {
    if (port == 0) {
        const int chosen = http_->bind_to_any_port(host);
        if (chosen <= 0) {
            throw std::runtime_error(fmt::format("Cannot listen on {}", host));
        }
        return chosen;
    }
    if (!http_->bind_to_port(host, port)) {
        throw std::runtime_error(fmt::format("Cannot listen on {}:{}", host, port));
    }
    return port;
}

void DevServer::Run() {
    runStarted_ = true;
    if (!stopRequested_) {
        http_->listen_after_bind();
    }
    runFinished_ = true;
}

void DevServer::Stop() {
    stopRequested_ = true;
    if (runStarted_) {
        // The accept loop may not be running yet; a stop before it would be lost.
        while (!http_->is_running() && !runFinished_) {
            std::this_thread::yield();
        }
        http_->stop();
    }
}

void DevServer::Routes() {
    httplib::Server& http = *http_;
    http.set_payload_max_length(config_.payloadLimit);

    // One line per request: method, path, status. Never bodies, query strings or headers:
    // they carry passwords, the client secret and bearer tokens.
    http.set_logger([](const httplib::Request& req, const httplib::Response& res) {
        ServerLog(Engine::LogLevel::Info,
                  fmt::format("{} {} {}", req.method, req.path, res.status));
    });

    // Refuse an announced oversized body before reading it. The connection is closed after
    // the answer: the unread body must not be taken for the next request.
    const std::size_t limit = config_.payloadLimit;
    auto announcedTooLarge = [limit](const httplib::Request& req) {
        const std::string length = req.get_header_value("Content-Length");
        if (length.empty()) {
            return false;
        }
        std::uint64_t value = 0;
        const auto [end, error] =
            std::from_chars(length.data(), length.data() + length.size(), value);
        return error != std::errc() || end != length.data() + length.size() || value > limit;
    };
    auto refuseTooLarge = [](const httplib::Request& req, httplib::Response& res) {
        if (req.path == kTokenPath) {
            SendOauthError(res, 413, "invalid_request", "Request body too large");
        } else {
            SendApiError(res, 413, "Request body too large", "payload_too_large");
        }
        res.set_header("Connection", "close");
    };
    http.set_expect_100_continue_handler(
        [announcedTooLarge, refuseTooLarge](const httplib::Request& req, httplib::Response& res) {
            if (announcedTooLarge(req)) {
                refuseTooLarge(req, res);
                return 413;
            }
            return 100;
        });
    http.set_pre_routing_handler(
        [announcedTooLarge, refuseTooLarge](const httplib::Request& req, httplib::Response& res) {
            if (announcedTooLarge(req)) {
                refuseTooLarge(req, res);
                return httplib::Server::HandlerResponse::Handled;
            }
            return httplib::Server::HandlerResponse::Unhandled;
        });

    // Answers that the library makes itself (unknown path, body over the limit while being
    // read, unreadable request) still get an error body of the right shape.
    http.set_error_handler(httplib::Server::HandlerWithResponse(
        [](const httplib::Request& req, httplib::Response& res) {
            if (!res.body.empty()) {
                return httplib::Server::HandlerResponse::Unhandled;
            }
            const int status = res.status;
            const std::string message = StatusText(status);
            if (req.path == kTokenPath) {
                SendOauthError(res, status, "invalid_request", message);
            } else {
                SendApiError(res, status, message,
                             status == 404   ? "not_found"
                             : status == 413 ? "payload_too_large"
                                             : "bad_request");
            }
            return httplib::Server::HandlerResponse::Handled;
        }));

    http.set_exception_handler([](const httplib::Request& req, httplib::Response& res,
                                  std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            ServerLog(Engine::LogLevel::Error,
                      fmt::format("{} {} failed: {}", req.method, req.path, e.what()));
        } catch (...) {
            ServerLog(Engine::LogLevel::Error, fmt::format("{} {} failed", req.method, req.path));
        }
        SendApiError(res, 500, "Internal server error", "internal_error");
    });

    // POST bodies are read here rather than by the library, which refuses form bodies over
    // 8 KiB (a compiled-in limit): a save is larger than that. The limit is ours instead.
    auto withBody = [limit, refuseTooLarge](auto handler) {
        return [limit, refuseTooLarge, handler](const httplib::Request& req, httplib::Response& res,
                                                const httplib::ContentReader& reader) {
            std::string body;
            bool tooLarge = false;
            reader([&](const char* data, size_t length) {
                // Keep reading (and dropping) so the connection stays in step.
                if (tooLarge || body.size() + length > limit) {
                    tooLarge = true;
                    body.clear();
                } else {
                    body.append(data, length);
                }
                return true;
            });
            if (tooLarge) {
                refuseTooLarge(req, res);
                return;
            }
            httplib::Request withContent = req;
            withContent.body = std::move(body);
            handler(withContent, res);
        };
    };

    http.Post(
        kTokenPath, withBody([this](const httplib::Request& req, httplib::Response& res) {
            res.set_header("Cache-Control", "no-store");
            res.set_header("Pragma", "no-cache");
            if (!IsFormContentType(req.get_header_value("Content-Type"))) {
                SendOauthError(res, 400, "invalid_request",
                               "Expected an application/x-www-form-urlencoded body");
                return;
            }
            FormParse parsed = ParseForm(req.body);
            if (!parsed.fields) {
                SendOauthError(res, 400, "invalid_request", parsed.problem);
                return;
            }
            const FormFields& form = *parsed.fields;
            auto field = [&form](const char* name) -> const std::string* {
                const auto it = form.find(name);
                return it == form.end() ? nullptr : &it->second;
            };
            const std::string* clientId = field("client_id");
            const std::string* clientSecret = field("client_secret");
            // Both compared in full, whatever the first one gave.
            const bool idOk = clientId != nullptr && SecretsEqual(*clientId, config_.clientId);
            const bool secretOk =
                clientSecret != nullptr && SecretsEqual(*clientSecret, config_.clientSecret);
            if (!idOk || !secretOk) {
                SendOauthError(res, 401, "invalid_client", "The client credentials are invalid");
                return;
            }
            const std::string* grantType = field("grant_type");
            if (grantType == nullptr || grantType->empty()) {
                SendOauthError(res, 400, "invalid_request", "Missing grant_type");
                return;
            }

            std::optional<IssuedTokens> tokens;
            const std::int64_t now = clock_.NowSeconds();
            if (*grantType == "password") {
                const std::string* username = field("username");
                const std::string* password = field("password");
                if (username == nullptr || password == nullptr || username->empty() ||
                    password->empty()) {
                    SendOauthError(res, 400, "invalid_request", "Missing username or password");
                    return;
                }
                if (username->size() > kMaxNameLength || password->size() > kMaxPasswordLength) {
                    SendOauthError(res, 400, "invalid_grant",
                                   "Invalid username and password combination");
                    return;
                }
                const auto userId = store_.CheckPassword(*username, *password);
                if (!userId) {
                    SendOauthError(res, 400, "invalid_grant",
                                   "Invalid username and password combination");
                    return;
                }
                tokens = store_.IssueTokens(*userId, now, config_.lifetimes);
            } else if (*grantType == "refresh_token") {
                const std::string* refresh = field("refresh_token");
                if (refresh == nullptr || refresh->empty()) {
                    SendOauthError(res, 400, "invalid_request", "Missing refresh_token");
                    return;
                }
                tokens = store_.Refresh(*refresh, now, config_.lifetimes);
                if (!tokens) {
                    SendOauthError(res, 400, "invalid_grant", "Invalid refresh token");
                    return;
                }
            } else {
                SendOauthError(res, 400, "unsupported_grant_type", "Unsupported grant_type");
                return;
            }
            Json body = Json::object();
            body["access_token"] = tokens->accessToken;
            body["expires_in"] = tokens->expiresIn;
            body["token_type"] = "bearer";
            body["scope"] = "";
            body["refresh_token"] = tokens->refreshToken;
            SendJson(res, 200, body);
        }));

    // Wraps an API handler: signed-in user first, then the handler's own checks.
    auto api = [this](auto handler) {
        return [this, handler](const httplib::Request& req, httplib::Response& res) {
            try {
                const auto token = BearerToken(req);
                const auto userId =
                    token ? store_.UserOfAccessToken(*token, clock_.NowSeconds()) : std::nullopt;
                if (!userId) {
                    res.set_header("WWW-Authenticate", "Bearer error=\"invalid_token\"");
                    throw ApiFailure{401, "The access token is missing, invalid or expired",
                                     "invalid_token"};
                }
                handler(*userId, req, res);
            } catch (const ApiFailure& failure) {
                SendApiError(res, failure.status, failure.message, failure.tag);
            }
        };
    };

    auto accountFromForm = [this](std::int64_t userId, const FormFields& form) {
        const std::string& identifier = RequireField(form, "GameAccountIdentifier", kMaxNameLength);
        // Another user's account answers exactly like one that does not exist.
        auto account = store_.AccountOf(userId, identifier);
        if (!account) {
            throw ApiFailure{404, "Game account not found", "account_not_found"};
        }
        return *account;
    };

    http.Get(kAccountListPath,
             api([this](std::int64_t userId, const httplib::Request&, httplib::Response& res) {
                 Json list = Json::array();
                 for (const GameAccount& account : store_.AccountsOf(userId)) {
                     list.push_back(AccountJson(account));
                 }
                 SendJson(res, 200, list);
             }));

    http.Post(kAccountGetPath,
              withBody(api([this, accountFromForm](std::int64_t userId, const httplib::Request& req,
                                                   httplib::Response& res) {
                  const GameAccount account = accountFromForm(userId, ReadApiForm(req));
                  Json body = AccountJson(account);
                  body["save"] = store_.SaveOf(account.id);
                  SendJson(res, 200, body);
              })));

    http.Post(kSavePath,
              withBody(api([this, accountFromForm](std::int64_t userId, const httplib::Request& req,
                                                   httplib::Response& res) {
                  const FormFields form = ReadApiForm(req);
                  const GameAccount account = accountFromForm(userId, form);
                  const std::string& save = RequireField(form, "Save", config_.payloadLimit);
                  // Only a save record is kept: the game reads this text back as one.
                  if (!ParseJsonField(save, "Save").is_object()) {
                      throw ApiFailure{400, "Form field Save is not a JSON object", "invalid_save"};
                  }
                  store_.StoreSave(account.id, save, clock_.NowSeconds());
                  Json body = Json::object();
                  body["identifier"] = account.identifier;
                  SendJson(res, 200, body);
              })));

    http.Post(kActionLogPath,
              withBody(api([this, accountFromForm](std::int64_t userId, const httplib::Request& req,
                                                   httplib::Response& res) {
                  const FormFields form = ReadApiForm(req);
                  const GameAccount account = accountFromForm(userId, form);
                  const std::string& actionName =
                      RequireField(form, "actionName", kMaxActionNameLength);
                  const std::string& payload = RequireField(form, "payload", config_.payloadLimit);
                  const Json parsed = ParseJsonField(payload, "payload");
                  if (actionName == "Analytics") {
                      CheckAnalyticsPayload(parsed);
                  }
                  const std::int64_t id =
                      store_.LogAction(account.id, actionName, payload, clock_.NowSeconds());
                  Json body = Json::object();
                  body["id"] = id;
                  SendJson(res, 200, body);
              })));
}

}  // namespace DevBackend
