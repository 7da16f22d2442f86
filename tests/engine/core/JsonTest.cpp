/*
 * Fixes the JSON rules the engine relies on: how floats are written, that members keep their
 * order, how names are matched and when typed readers throw. The readers separate a value that is
 * absent, which gives the fallback, from one of the wrong type, which raises ReadError.
 */
#include "engine/core/Json.h"

#include <gtest/gtest.h>

namespace {

using Engine::Json::Value;

TEST(Json, FloatsWriteShortestWithADecimal) {
    Value v = Value::object();
    v["a"] = Engine::Json::FromFloat(12.5f);
    v["b"] = Engine::Json::FromFloat(5.0f);
    v["c"] = Engine::Json::FromFloat(0.1f);
    v["d"] = Engine::Json::FromFloat(0.0f);
    v["e"] = Engine::Json::FromFloat(17.35f);
    // Widening 0.1f to double would show digits like 0.10000000149, so the shortest text that
    // names the float is expected. Whole numbers keep ".0" and so still read as fractions.
    EXPECT_EQ(Engine::Json::Dump(v), R"({"a":12.5,"b":5.0,"c":0.1,"d":0.0,"e":17.35})");
}

TEST(Json, MembersKeepDeclaredOrder) {
    Value v = Value::object();
    v["Zeta"] = 1;
    v["Alpha"] = 2;
    EXPECT_EQ(Engine::Json::Dump(v), R"({"Zeta":1,"Alpha":2})");
}

TEST(Json, FindMatchesCaseOnlyWhenAsked) {
    Value v = Engine::Json::Parse(R"({"currentday": 4, "Code": 7})");
    // Without a NameMatch argument the case of letters is ignored, so "CurrentDay" finds
    // "currentday".
    ASSERT_NE(Engine::Json::Find(v, "CurrentDay"), nullptr);
    EXPECT_EQ(Engine::Json::Find(v, "CurrentDay", Engine::Json::NameMatch::Exact), nullptr);
    EXPECT_EQ(Engine::Json::ReadInt32(v, "code", -1, Engine::Json::NameMatch::Exact), -1);
    EXPECT_EQ(Engine::Json::ReadInt32(v, "Code", -1, Engine::Json::NameMatch::Exact), 7);
    EXPECT_EQ(Engine::Json::ReadInt32(v, "CURRENTDAY"), 4);
    EXPECT_EQ(Engine::Json::Find(Value::array(), "x"), nullptr);
}

TEST(Json, TypedReadersRefuseWrongTypes) {
    Value v = Engine::Json::Parse(
        R"({"i": "7", "big": 3000000000, "neg": -5, "f": 1.5, "s": 3, "n": null, "b": true})");
    EXPECT_THROW(Engine::Json::ReadInt32(v, "i"), Engine::Json::ReadError);
    // 3000000000 is above 2147483647, the largest 32-bit integer, and must raise an error, not
    // wrap.
    EXPECT_THROW(Engine::Json::ReadInt32(v, "big"), Engine::Json::ReadError);
    EXPECT_THROW(Engine::Json::ReadInt32(v, "f"), Engine::Json::ReadError);
    EXPECT_THROW(Engine::Json::ReadString(v, "s"), Engine::Json::ReadError);
    EXPECT_THROW(Engine::Json::ReadBool(v, "s"), Engine::Json::ReadError);
    EXPECT_EQ(Engine::Json::ReadInt32(v, "neg"), -5);
    EXPECT_FLOAT_EQ(Engine::Json::ReadFloat(v, "f"), 1.5f);
    EXPECT_FLOAT_EQ(Engine::Json::ReadFloat(v, "neg"), -5.0f);
    // A null counts as absent and gives the fallback, unlike the number under "s", which throws.
    EXPECT_EQ(Engine::Json::ReadString(v, "n", "fallback"), "fallback");
    EXPECT_EQ(Engine::Json::ReadInt32(v, "missing", 9), 9);
    EXPECT_TRUE(Engine::Json::ReadBool(v, "b"));
    EXPECT_THROW(Engine::Json::ReadFloat(Engine::Json::Parse(R"({"f": 1e300})"), "f"),
                 Engine::Json::ReadError);
}

TEST(Json, MalformedTextRaises) {
    // The last text is a complete object with one brace too many, so leftovers after a value are
    // an error too.
    for (const char* text : {"", "{", "{\"a\":}", "[1,2", "nul", "{\"a\":1}}"}) {
        EXPECT_ANY_THROW(Engine::Json::Parse(text)) << text;
    }
}

}  // namespace
