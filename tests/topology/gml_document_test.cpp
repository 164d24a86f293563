// The GML text as a tree: keys, the four kinds of value, strings with
// character references, comments, and the located messages for text that
// is not GML.

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "topology/gml_document.h"

namespace {

// Returns the message of the std::runtime_error that parsing throws. Text that parses gives "no
// failure", which equals none of the expected messages; an exception of another type passes
// through and fails the test.
std::string parseFailure(const std::string& text)
{
    try {
        parseGml(text, "t.gml");
    } catch (const std::runtime_error& failure) {
        return failure.what();
    }
    return "no failure";
}

// The result refers into entries and is valid only as long as they are. Callers that pass a
// temporary document must copy the value, or finish with it in the same expression. A missing key
// throws, so a test ends there instead of following a null pointer.
const GmlValue& only(const std::vector<GmlEntry>& entries, const std::string& key)
{
    const GmlEntry* entry = findEntry(entries, key);
    if (entry == nullptr)
        throw std::runtime_error("no " + key);
    return entry->value;
}

TEST(GmlDocument, NestedListsKeepKeysValuesAndPlaces)
{
    const std::vector<GmlEntry> document = parseGml(
        "Creator \"someone\"\n"
        "graph [\n"
        "  directed 0\n"
        "  node [ id 7 graphics [ x 1.5 y -2 ] ]\n"
        "  weird_Key2 \"x\"\n"
        "]\n",
        "t.gml");
    ASSERT_EQ(document.size(), 2u);
    EXPECT_EQ(document[0].key, "Creator");
    const GmlValue& graph = only(document, "graph");
    ASSERT_EQ(graph.kind, GmlValue::Kind::List);
    ASSERT_EQ(graph.list.size(), 3u);
    const GmlEntry& node = graph.list[1];
    EXPECT_EQ(node.key, "node");
    EXPECT_EQ(node.line, 4);
    EXPECT_EQ(node.column, 3);
    const GmlValue& graphics = only(node.value.list, "graphics");
    EXPECT_EQ(only(graphics.list, "x").real, 1.5);
    // The number's form decides its kind: -2 has neither point nor exponent and is an Integer,
    // while 1.5 is a Real.
    EXPECT_EQ(only(graphics.list, "y").kind, GmlValue::Kind::Integer);
    EXPECT_EQ(only(graphics.list, "y").integer, -2);
    EXPECT_EQ(only(graph.list, "weird_Key2").text, "x");
    EXPECT_EQ(findEntry(graph.list, "edge"), nullptr);
}

TEST(GmlDocument, NumbersOfEveryForm)
{
    // The value written after a key, the kind it must get, and what its real field must hold; real
    // is filled for an Integer as well.
    struct Case {
        const char* text;
        GmlValue::Kind kind;
        double value;
    };
    // 9223372036854775807 is the largest 64-bit signed integer and stays an Integer. The next case
    // no longer fits and turns into a Real of 1e20, and 1e999 exceeds a double and becomes
    // infinity. None of these is an error.
    const Case cases[] = {
        {"0", GmlValue::Kind::Integer, 0},
        {"-17", GmlValue::Kind::Integer, -17},
        {"+5", GmlValue::Kind::Integer, 5},
        {"9223372036854775807", GmlValue::Kind::Integer, 9223372036854775807.0},
        {"99999999999999999999", GmlValue::Kind::Real, 1e20},
        {"-74.00597", GmlValue::Kind::Real, -74.00597},
        {"1000000000.0", GmlValue::Kind::Real, 1e9},
        {".5", GmlValue::Kind::Real, 0.5},
        {"5.", GmlValue::Kind::Real, 5},
        {"1e3", GmlValue::Kind::Real, 1000},
        {"2.5E-2", GmlValue::Kind::Real, 0.025},
        {"1e999", GmlValue::Kind::Real, INFINITY},
        {"-INF", GmlValue::Kind::Real, -INFINITY},
        {"INF", GmlValue::Kind::Real, INFINITY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const GmlValue value = only(parseGml(std::string("v ") + c.text, "t.gml"), "v");
        EXPECT_EQ(value.kind, c.kind);
        EXPECT_EQ(value.real, c.value);
        // A number keeps its spelling in text, so "+5" has integer 5 but text "+5".
        EXPECT_EQ(value.text, c.text);
    }
    // NaN is unequal to itself, so it cannot stand in the table, whose values are compared with
    // ==.
    EXPECT_TRUE(std::isnan(only(parseGml("v NAN", "t.gml"), "v").real));
}

TEST(GmlDocument, StringsSpanLinesAndDecodeCharacterReferences)
{
    struct Case {
        const char* written;
        const char* content;
    };
    // References decode to UTF-8: &#252; is U+00FC and gives the bytes C3 BC. What names no
    // character stays as written: unknown names, missing or bad digits, 0, the surrogate D800, and
    // 1114112, one past the last code point 10FFFF. The literal before "A" is split because A
    // would otherwise be read as another hex digit of \xAD.
    const Case cases[] = {
        {"\"New York\"", "New York"},
        {"\"\"", ""},
        {"\"two\nlines\"", "two\nlines"},
        {"\"AT&amp;T\"", "AT&T"},
        {"\"&lt;a&gt; &quot;b&quot; &apos;c&apos;\"", "<a> \"b\" 'c'"},
        {"\"Z&#252;rich\"", "Z\xC3\xBCrich"},
        {"\"&#x4E2D;&#X41;\"", "\xE4\xB8\xAD" "A"},
        {"\"&#128512;\"", "\xF0\x9F\x98\x80"},
        {"\"C&NLMAN\"", "C&NLMAN"},        // a bare '&' stays as it stands
        {"\"&unknown; &#; &#xZZ; &#0; &#xD800; &#1114112;\"", "&unknown; &#; &#xZZ; &#0; &#xD800; &#1114112;"},
        {"\"# no comment\"", "# no comment"},
        {"\"caf\xC3\xA9\"", "caf\xC3\xA9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        const GmlValue value = only(parseGml(std::string("s ") + c.written, "t.gml"), "s");
        EXPECT_EQ(value.kind, GmlValue::Kind::String);
        EXPECT_EQ(value.text, c.content);
    }
}

TEST(GmlDocument, CommentsRunToTheEndOfTheLine)
{
    const std::vector<GmlEntry> document = parseGml("# header ] [ \"\na 1 # b 2\r\nc 3", "t.gml");
    ASSERT_EQ(document.size(), 2u);
    EXPECT_EQ(document[0].key, "a");
    EXPECT_EQ(document[1].key, "c");
    EXPECT_EQ(document[1].line, 3);
}

TEST(GmlDocument, EscapedStringsReadBackAsWritten)
{
    // Escaping has to undo what the parser decodes: "&#65;" must come back as those five
    // characters and not as "A", so its '&' cannot be written bare.
    for (const std::string text : {"plain", "AT&T", "say \"hi\"", "&amp; already", "&#65;", "C&NLMAN"}) {
        SCOPED_TRACE(text);
        const GmlValue value = only(parseGml("s \"" + escapeGmlString(text) + "\"", "t.gml"), "s");
        EXPECT_EQ(value.text, text);
    }
}

TEST(GmlDocument, MalformedTextIsLocated)
{
    // One malformed text and the whole message for it, place included.
    struct Case {
        const char* text;
        const char* message;
    };
    // The place is where the parser met what it could not use, and an unclosed list or string also
    // names where it opened. In "a 1.2.3" the number ends after "1.2", so ".3" at column 6 stands
    // where a key is due. A found character is quoted whole even when it takes two bytes, a
    // control byte is shown in hex, and a long string is cut after 40 characters.
    const Case cases[] = {
        {"graph [\n  node [ id 1\n", "t.gml: line 3, column 1: expected ']' closing the list of line 2, column 8 but found end of file"},
        {"graph [ ]\n]", "t.gml: line 2, column 1: expected a key but found ']'"},
        {"graph [ node ]", "t.gml: line 1, column 14: expected a value (number, string or '[') but found ']'"},
        {"graph", "t.gml: line 1, column 6: expected a value (number, string or '[') but found end of file"},
        {"graph [ [ ] ]", "t.gml: line 1, column 9: expected a key or ']' but found '['"},
        {"graph [ 12 ]", "t.gml: line 1, column 9: expected a key or ']' but found '12'"},
        {"graph [ \"label\" 1 ]", "t.gml: line 1, column 9: expected a key or ']' but found \"label\""},
        {"a \"open\n\nstring", "t.gml: line 3, column 7: expected '\"' closing the string of line 1, column 3 but found end of file"},
        {"a @", "t.gml: line 1, column 3: expected a value (number, string or '[') but found '@'"},
        {"a -", "t.gml: line 1, column 3: expected a value (number, string or '[') but found '-'"},
        {"a 1\n\x01", "t.gml: line 2, column 1: expected a key but found byte 0x01"},
        {"a \xC3\xA9", "t.gml: line 1, column 3: expected a value (number, string or '[') but found '\xC3\xA9'"},
        {"a word", "t.gml: line 1, column 3: expected a value (number, string or '[') but found 'word'"},
        {"a 1.2.3", "t.gml: line 1, column 6: expected a key but found '.3'"},
        {"a [ b 1 ] ]", "t.gml: line 1, column 11: expected a key but found ']'"},
        {"aVeryLongKeyThatGoesOnAndOnAndOnAndOnAndOnForever ]",
         "t.gml: line 1, column 51: expected a value (number, string or '[') but found ']'"},
        {"a 1 b \"a string longer than forty characters, to be cut short\" ] ",
         "t.gml: line 1, column 64: expected a key but found ']'"},
        {"a 1 \"a string longer than forty characters, to be cut short\"",
         "t.gml: line 1, column 5: expected a key but found \"a string longer than forty characters, t...\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseFailure(c.text), c.message);
    }
}

// The limit must stop the parser while it descends: the text closes none of its 100000 lists, yet
// the message is about depth and not about a missing ']'.
TEST(GmlDocument, ListsNestedTooDeepAreRefusedNotRecursedInto)
{
    std::string deep;
    for (int i = 0; i < 100000; ++i)
        deep += "a [ ";
    // Each level takes four characters, with its bracket in the third. The 65th bracket is the
    // first one too many, at column 64 * 4 + 3 = 259.
    EXPECT_EQ(parseFailure(deep), "t.gml: line 1, column 259: lists nested more than 64 deep");
    // Exactly 64 levels are still accepted, which pins the limit from the other side; here each
    // list is closed, so depth is all that is tested.
    std::string deepest;
    for (int i = 0; i < 64; ++i)
        deepest += "a [ ";
    EXPECT_NO_THROW(parseGml(deepest + std::string(64, ']'), "t.gml"));
}

}  // namespace
