/*
 * Pins down how HTTP form text, fields and headers are encoded and looked up, using plain values
 * and no connection. A table of text and encoded pairs drives the single-string encoder, and the
 * field-list encoder is then checked for the joining it adds. The remaining tests fill a request,
 * response or progress value by hand and read it back, so they share no state and may run in any
 * order.
 */
#include "engine/http/HttpRequest.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using Engine::FormUrlEncode;
using Engine::HttpFields;

struct EncodeCase {
    std::string text;
    std::string encoded;
};

// GoogleTest finds this through argument-dependent lookup, so it must stay in the namespace of
// EncodeCase. It prints the size because some texts hold control bytes or a NUL.
void PrintTo(const EncodeCase& c, std::ostream* os) {
    *os << "\"" << c.text.size() << " bytes -> " << c.encoded << "\"";
}

class FormEncoding : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(FormEncoding, EncodesLikeABrowserForm) {
    EXPECT_EQ(FormUrlEncode(GetParam().text), GetParam().encoded);
}

// Multi-byte characters are escaped byte by byte, so the three bytes of the euro sign give three
// escapes. The last case passes its length explicitly, since a string built from the bare literal
// would end at the NUL and hold only "a".
INSTANTIATE_TEST_SUITE_P(
    Texts, FormEncoding,
    ::testing::Values(EncodeCase{"", ""}, EncodeCase{"abcXYZ019", "abcXYZ019"},
                      EncodeCase{"*-._", "*-._"}, EncodeCase{"a b", "a+b"},
                      EncodeCase{"a+b", "a%2Bb"}, EncodeCase{"k=v&x", "k%3Dv%26x"},
                      EncodeCase{"~!", "%7E%21"}, EncodeCase{"\r\n", "%0D%0A"},
                      EncodeCase{"{\"a\":1}", "%7B%22a%22%3A1%7D"},
                      EncodeCase{"\xE2\x82\xAC", "%E2%82%AC"},  // the euro sign in UTF-8
                      EncodeCase{std::string("a\0b", 3), "a%00b"}));

TEST(FormEncoding, JoinsFieldsInOrder) {
    // Names are encoded like values, and an empty value still writes its name and "=".
    const HttpFields fields{{"grant_type", "password"}, {"user name", "J\xC3\xBCrgen"}, {"e", ""}};
    EXPECT_EQ(FormUrlEncode(fields), "grant_type=password&user+name=J%C3%BCrgen&e=");
    EXPECT_EQ(FormUrlEncode(HttpFields{}), "");
}

TEST(HttpRequestFields, ASecondFieldOfTheSameNameReplacesTheValueInPlace) {
    Engine::HttpRequest request;
    request.SetFormField("a", "first").SetFormField("b", "x").SetFormField("a", "second");
    EXPECT_EQ(request.formFields, (HttpFields{{"a", "second"}, {"b", "x"}}));
    // Field names are exact: "A" is another field.
    request.SetFormField("A", "third");
    EXPECT_EQ(request.formFields.size(), 3u);
}

TEST(HttpRequestFields, HeaderNamesIgnoreCase) {
    Engine::HttpRequest request;
    request.SetHeader("Content-Type", "text/plain").SetHeader("X-A", "1");
    request.SetHeader("content-type", "application/json");
    // The first spelling of the name and its position both survive; only the value changes.
    EXPECT_EQ(request.headers, (HttpFields{{"Content-Type", "application/json"}, {"X-A", "1"}}));
}

TEST(HttpResponseHeaders, FindIgnoresCaseAndTakesTheFirst) {
    Engine::HttpResponse response;
    response.headers = {{"Set-Cookie", "a"}, {"set-cookie", "b"}};
    ASSERT_NE(response.FindHeader("SET-COOKIE"), nullptr);
    EXPECT_EQ(*response.FindHeader("SET-COOKIE"), "a");
    EXPECT_EQ(response.FindHeader("Cookie"), nullptr);
}

TEST(HttpProgressFractions, UnknownTotalsGiveZeroAndFractionsStayInRange) {
    Engine::HttpProgress progress;
    // With a total of zero the division must be skipped, or 0/0 would give NaN.
    EXPECT_EQ(progress.UploadFraction(), 0.0f);
    progress.uploadedBytes = 50;
    progress.uploadTotal = 200;
    progress.downloadedBytes = 300;  // a server may send more than it announced
    progress.downloadTotal = 100;
    EXPECT_FLOAT_EQ(progress.UploadFraction(), 0.25f);
    EXPECT_FLOAT_EQ(progress.DownloadFraction(), 1.0f);
}

}  // namespace
