/*
 * Fills and writes records through the list of key and member pairs that each record type
 * supplies. The tests go from reading, where keys match exactly and absent or null ones change
 * nothing, through input that raises an error, to writing and reading back. A failed read must
 * leave the target record as it was.
 */
#include "app/JsonManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using Corvex::Utils::JsonError;
using Corvex::Utils::JsonManager;
using Corvex::Utils::JsonMember;

// Shaped like the backend's error bodies.
struct ApiError {
    int Code = 0;
    std::string Message;
    std::string Tag;
    // The order of this list is the order of the keys in the written text; a member left out of it
    // would be neither read nor written.
    static constexpr auto JsonMembers() {
        return std::make_tuple(JsonMember("Code", &ApiError::Code),
                               JsonMember("Message", &ApiError::Message),
                               JsonMember("Tag", &ApiError::Tag));
    }
};

// Goes into the text as its number, so B is written as 1.
enum class Kind : std::int32_t { A = 0, B = 1 };

// Covers the remaining kinds of member: float, bool, enum, a list of records and a list of
// strings.
struct Nested {
    float ratio = 0.0f;
    bool flag = false;
    Kind kind = Kind::A;
    std::vector<ApiError> errors;
    std::vector<std::string> names;
    static constexpr auto JsonMembers() {
        return std::make_tuple(JsonMember("ratio", &Nested::ratio),
                               JsonMember("flag", &Nested::flag), JsonMember("kind", &Nested::kind),
                               JsonMember("errors", &Nested::errors),
                               JsonMember("names", &Nested::names));
    }
};

TEST(JsonManager, MatchesMemberNamesExactlyAndIgnoresOtherKeys) {
    const auto e = JsonManager::DeserializedJson(
        ApiError{}, R"({"Code": 401, "message": "lower case", "Tag": "auth", "Other": 1})");
    EXPECT_EQ(e.Code, 401);
    EXPECT_EQ(e.Message, "");  // differs only in case: left unfilled
    EXPECT_EQ(e.Tag, "auth");
}

TEST(JsonManager, MissingAndNullKeysKeepWhatTheRecordHad) {
    ApiError e{7, "kept", "tag"};
    JsonManager::DeserializeInto(e, R"({"Message": null})");
    EXPECT_EQ(e.Code, 7);
    EXPECT_EQ(e.Message, "kept");
    EXPECT_EQ(e.Tag, "tag");
}

TEST(JsonManager, RaisesOnTextThatIsNoObjectOrHasWrongTypes) {
    // 4294967296 is 2 to the power of 32, one more than 32 bits can hold: it has to raise an error
    // instead of being cut down to 0.
    for (const char* text : {"", "not json", "[1,2]", "42", R"("text")", R"({"Code": "401"})",
                             R"({"Code": 1.5})", R"({"Code": 4294967296})", R"({"Tag": 5})"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(JsonManager::DeserializedJson(ApiError{}, text), JsonError);
    }
}

TEST(JsonManager, AFailedFillLeavesTheRecordUntouched) {
    ApiError e{1, "before", ""};
    // "Message" is valid and stands before the bad "Code" both in the text and in the member list,
    // so filling the record directly would already have changed it.
    EXPECT_THROW(JsonManager::DeserializeInto(e, R"({"Message": "after", "Code": false})"),
                 JsonError);
    EXPECT_EQ(e.Message, "before");
}

TEST(JsonManager, WritesMembersInOrderAndReadsThemBack) {
    Nested n{0.1f, true, Kind::B, {{5, "m", "t"}}, {"x", "y"}};
    const std::string text = JsonManager::SerializedObject(n);
    // 0.1f is written as 0.1 and not with the digits of its double value, and it still reads back
    // as the same float.
    EXPECT_EQ(text,
              R"({"ratio":0.1,"flag":true,"kind":1,"errors":[{"Code":5,"Message":"m","Tag":"t"}],)"
              R"("names":["x","y"]})");
    const Nested back = JsonManager::DeserializedJson(Nested{}, text);
    EXPECT_EQ(back.ratio, 0.1f);
    EXPECT_TRUE(back.flag);
    EXPECT_EQ(back.kind, Kind::B);
    ASSERT_EQ(back.errors.size(), 1u);
    EXPECT_EQ(back.errors[0].Message, "m");
    EXPECT_EQ(back.names, (std::vector<std::string>{"x", "y"}));
}

TEST(JsonManager, RefusesToWriteWhatJsonCannotHold) {
    Nested n;
    n.ratio = std::numeric_limits<float>::quiet_NaN();
    EXPECT_THROW(JsonManager::SerializedObject(n), JsonError);
    // 0xC3 opens a two-byte sequence, and the second byte is missing.
    ApiError bad{0, "\xC3", ""};  // cut-off UTF-8
    EXPECT_THROW(JsonManager::SerializedObject(bad), JsonError);
}

}  // namespace
