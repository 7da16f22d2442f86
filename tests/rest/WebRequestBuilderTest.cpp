/*
 * Checks how chained builder calls become one HTTP request. Setters collect the verb, URL,
 * headers, form fields or raw body; Build turns them into the request, which WebRequest then
 * exposes until Dispose drops it. The cases pin down what happens when a name is set twice, which
 * verbs carry form fields, and which content type a raw body gets when none is given.
 */
#include "rest/WebRequestBuilder.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace {
using Corvex::Rest::ContentTypes;
using Corvex::Rest::Verbs;
using Corvex::Rest::WebRequestBuilder;

TEST(WebRequestBuilderTest, StartsAsAGetWithABufferingReceiver) {
    WebRequestBuilder builder;
    EXPECT_EQ(builder.GetVerb(), "GET");
    EXPECT_TRUE(builder.RequestHeaders().empty());
    EXPECT_TRUE(builder.GetFormData().empty());
    EXPECT_NE(builder.GetDownloadHandler(), nullptr);
    EXPECT_FALSE(builder.GetUploadHandler());
    // No request exists before Build, so WebRequest is empty on a new builder.
    EXPECT_FALSE(builder.WebRequest());
}

// Setting a field again replaces its value in place: a, b, a gives a=second&b=2, neither two
// entries for a nor a moved behind b.
TEST(WebRequestBuilderTest, PostFieldsKeepFirstOrderAndTakeTheLastValue) {
    WebRequestBuilder builder;
    const auto& request = builder.Url("http://host/x")
                              .Verb(Verbs::POST)
                              .FormData("a", "first")
                              .FormData("b", "2")
                              .FormData("a", "second")
                              .Build();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.url, "http://host/x");
    EXPECT_EQ(request.formFields, (Engine::HttpFields{{"a", "second"}, {"b", "2"}}));
    EXPECT_EQ(Engine::FormUrlEncode(request.formFields), "a=second&b=2");
    EXPECT_TRUE(builder.WebRequest());
    builder.Dispose();
    EXPECT_FALSE(builder.WebRequest());
}

// A header set again under another spelling keeps its first name and position and takes the new
// value: Authorization stays, now with Bearer b. ContentType follows the same rule, so FORM
// replaces JSON instead of adding a second header.
TEST(WebRequestBuilderTest, HeadersReplaceByNameWithoutRegardToCase) {
    WebRequestBuilder builder;
    builder.Header("Authorization", "Bearer a")
        .Headers({{"authorization", "Bearer b"}, {"X-One", "1"}})
        .ContentType(ContentTypes::JSON)
        .ContentType(ContentTypes::FORM);
    EXPECT_EQ(builder.RequestHeaders(),
              (Engine::HttpFields{{"Authorization", "Bearer b"},
                                  {"X-One", "1"},
                                  {"Content-Type", std::string(ContentTypes::FORM)}}));
    const auto& request = builder.Build();
    EXPECT_EQ(request.headers, builder.RequestHeaders());
}

// Form fields set on a verb other than POST are left out of the built request without an error,
// and they do not turn into a raw body either.
TEST(WebRequestBuilderTest, OtherVerbsCarryNoFormBody) {
    for (Verbs verb : {Verbs::GET, Verbs::PUT, Verbs::DELETE, Verbs::HEAD, Verbs::PATCH}) {
        WebRequestBuilder builder;
        const auto& request = builder.Verb(verb).FormData("a", "1").Build();
        EXPECT_EQ(request.method, Corvex::Rest::VerbName(verb));
        EXPECT_TRUE(request.formFields.empty()) << request.method;
        EXPECT_FALSE(request.body) << request.method;
    }
}

TEST(WebRequestBuilderTest, RawBodiesNameTheirDefaultContentTypes) {
    WebRequestBuilder text;
    // The text holds a two-byte UTF-8 letter, and its bytes have to reach the body unchanged.
    text.Verb(Verbs::POST).Data(std::string_view("h\xC3\xA4llo"));
    ASSERT_TRUE(text.Build().body);
    EXPECT_EQ(text.WebRequest()->body->bytes, "h\xC3\xA4llo");
    EXPECT_EQ(text.WebRequest()->body->contentType, "text/plain");

    WebRequestBuilder bytes;
    bytes.Verb(Verbs::POST).Data(std::vector<std::byte>{std::byte{0}, std::byte{255}});
    ASSERT_TRUE(bytes.Build().body);
    // The explicit length is needed because the first byte is zero; without it the expected string
    // would end there and be empty.
    EXPECT_EQ(bytes.WebRequest()->body->bytes, std::string("\0\xFF", 2));
    EXPECT_EQ(bytes.WebRequest()->body->contentType, "application/octet-stream");

    WebRequestBuilder json;
    // A content type passed with the data takes the place of the text/plain default.
    json.Verb(Verbs::POST).Data(std::string_view("{}"), std::string(ContentTypes::JSON));
    EXPECT_EQ(json.Build().body->contentType, "application/json");
}

TEST(WebRequestBuilderTest, VerbNames) {
    EXPECT_EQ(Corvex::Rest::VerbName(Verbs::PUT), "PUT");
    EXPECT_EQ(Corvex::Rest::VerbName(Verbs::CREATE), "CREATE");
    // A value with no name comes out as its number, so 9 gives "9".
    EXPECT_EQ(Corvex::Rest::VerbName(static_cast<Verbs>(9)), "9");
}

}  // namespace
