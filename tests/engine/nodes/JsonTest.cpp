// The JSON reader behind the animation descriptions.

#include <gtest/gtest.h>

#include "anim/Json.h"

using eng::Json;

namespace {

TEST(Json, ReadsValuesEscapesAndNumbers) {
    auto doc = Json::parse(
        " {\"a\": [1, -2.5, 3e2, true, false, null], \"s\": \"t\\u00e9\\n\\ud83d\\ude00\\\"\", \"o\": {}} ");
    ASSERT_TRUE(doc);
    const Json* a = doc->get("a");
    ASSERT_TRUE(a && a->isArray());
    ASSERT_EQ(a->items().size(), 6u);
    EXPECT_EQ(a->items()[0].number(), 1);
    EXPECT_EQ(a->items()[1].number(), -2.5);
    EXPECT_EQ(a->items()[2].number(), 300);
    EXPECT_TRUE(a->items()[3].boolean());
    EXPECT_TRUE(a->items()[4].isBool());
    // The fallback passed is true, so getting false proves the stored value was read.
    EXPECT_FALSE(a->items()[4].boolean(true));
    EXPECT_EQ(a->items()[5].type(), Json::Type::Null);
    EXPECT_EQ(doc->stringAt("s"), "t\xC3\xA9\n\xF0\x9F\x98\x80\"");
    EXPECT_TRUE(doc->get("o")->isObject());
    // Wrong types give the fallback.
    EXPECT_EQ(doc->numberAt("s", 7), 7);
    EXPECT_EQ(doc->stringAt("a", "none"), "none");
    EXPECT_EQ(doc->numberAt("missing", -1), -1);
    EXPECT_TRUE(doc->get("o")->items().empty());
}

TEST(Json, RefusesMalformedText) {
    // Besides broken syntax, these cover a second value after the first, a key that is not a
    // string, and a raw newline inside a string.
    const char* cases[] = {
        "", "{", "{\"a\" 1}", "{\"a\": 1,}", "[1 2]", "[1,]", "\"open", "{\"a\": tru}", "-", "1.", "1e",
        "\"\\x\"", "\"\\u12\"", "{} {}", "{1: 2}", "\"a\nb\"",
    };
    for (const char* text : cases) {
        std::string error;
        EXPECT_FALSE(Json::parse(text, &error)) << text;
        // Every refusal must say where it happened, including the one for empty input.
        EXPECT_NE(error.find("at byte"), std::string::npos) << text;
    }
}

}  // namespace
