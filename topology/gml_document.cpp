/*
 * Turns GML text into a tree of entries by recursive descent, and offers a lookup by key and the
 * escaping needed to write strings. GmlParser pulls one token at a time with next(), which leaves
 * the token's text, kind and start in members; parseEntries and parseValue call each other for
 * nested lists, and fail() builds its message from those same members. Line and column are kept up
 * while the text is consumed, so whatever passes over a line end has to go through advance(). The
 * tree holds copies of the text, so it does not depend on the parsed text afterwards.
 */
#include "topology/gml_document.h"

#include <charconv>
#include <cstdint>
#include <limits>

#include "topology/located_error.h"

namespace {

// Each nested list adds a parseEntries and a parseValue call to the stack, so this also bounds the
// recursion. The top level is depth 0 and does not count.
constexpr int deepestList = 64;

bool isKeyStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool isKeyChar(char c) { return isKeyStart(c) || (c >= '0' && c <= '9'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

void appendUtf8(std::string& out, std::uint32_t code)
{
    // The length of the sequence follows from the size of the code: U+00E9 takes the second branch
    // and gives 0xC3 0xA9. The caller has already refused surrogates and codes beyond U+10FFFF.
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// The character that the reference at the start of text stands for, and its length; 0 when it is none.
std::size_t decodeReference(std::string_view text, std::string& out)
{
    static constexpr struct {
        std::string_view name;
        char character;
    } named[] = {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    for (const auto& entity : named) {
        if (text.substr(0, entity.name.size()) == entity.name) {
            out += entity.character;
            return entity.name.size();
        }
    }
    // The shortest numeric reference, such as "&#9;", has four characters, which also makes
    // text[2] readable below.
    if (text.size() < 4 || text[1] != '#')
        return 0;
    const bool hex = text[2] == 'x' || text[2] == 'X';
    const std::size_t digitsStart = hex ? 3 : 2;
    const std::size_t semicolon = text.find(';', digitsStart);
    // Between one and eight digits are accepted. For "&#233;" the digits start at 2 and the
    // semicolon is at 5, so the length returned is 6; "&#x;" has no digits and is refused.
    if (semicolon == std::string_view::npos || semicolon == digitsStart || semicolon > digitsStart + 8)
        return 0;
    std::uint32_t code = 0;
    const char* first = text.data() + digitsStart;
    const char* last = text.data() + semicolon;
    const auto [end, error] = std::from_chars(first, last, code, hex ? 16 : 10);
    // from_chars stops quietly at the first character that is no digit, so end must be compared
    // too: "&#12z;" is not a reference.
    if (error != std::errc() || end != last || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    appendUtf8(out, code);
    return semicolon + 1;
}

std::string decodeReferences(std::string_view raw)
{
    std::string out;
    out.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size();) {
        // What a reference decodes to is not looked at again: "&amp;lt;" becomes "&lt;", not '<'.
        // An '&' that starts no reference is copied like any other character.
        if (raw[i] == '&') {
            if (const std::size_t length = decodeReference(raw.substr(i), out); length > 0) {
                i += length;
                continue;
            }
        }
        out += raw[i++];
    }
    return out;
}

class GmlParser {
public:
    GmlParser(std::string_view text, const std::string& fileName) : text(text), fileName(fileName) {}

    std::vector<GmlEntry> parseDocument()
    {
        std::vector<GmlEntry> entries;
        parseEntries(entries, 0, 0, 0);
        return entries;
    }

private:
    enum class Token { Key, Number, String, Open, Close, End, Other };

    // Reads entries until ']' (depth > 0) or the end of the text (depth 0).
    void parseEntries(std::vector<GmlEntry>& entries, int depth, long long openLine, long long openColumn)
    {
        for (;;) {
            const Token token = next();
            if (token == Token::Close && depth > 0)
                return;
            // A ']' at the top level or an end of text inside a list passes both tests and is
            // reported below.
            if (token == Token::End && depth == 0)
                return;
            if (token != Token::Key) {
                if (token == Token::End)
                    fail("']' closing the list of line " + std::to_string(openLine) + ", column "
                         + std::to_string(openColumn));
                fail(depth > 0 ? "a key or ']'" : "a key");
            }
            // The reference stays valid while the value is parsed, since nested entries go into
            // entry.value.list and not into this vector.
            GmlEntry& entry = entries.emplace_back();
            entry.key = std::string(tokenText);
            entry.line = tokenLine;
            entry.column = tokenColumn;
            parseValue(entry.value, depth);
        }
    }

    void parseValue(GmlValue& value, int depth)
    {
        Token token = next();
        value.line = tokenLine;
        value.column = tokenColumn;
        // A bare INF or NAN starts with a letter, so next() returns it as a key; it counts as a
        // number just here, where a value is due. The signed forms already arrive as numbers.
        if (token == Token::Key && (tokenText == "INF" || tokenText == "NAN"))
            token = Token::Number;
        switch (token) {
        case Token::Number:
            readNumber(value);
            return;
        case Token::String:
            value.kind = GmlValue::Kind::String;
            value.text = decodeReferences(tokenText);
            return;
        case Token::Open:
            if (depth + 1 > deepestList)
                throwAt(fileName, tokenLine, tokenColumn,
                        "lists nested more than " + std::to_string(deepestList) + " deep");
            value.kind = GmlValue::Kind::List;
            // The position of '[' is passed by value because the token members are overwritten by
            // the next token; it is needed again if the list is not closed.
            parseEntries(value.list, depth + 1, tokenLine, tokenColumn);
            return;
        default:
            fail("a value (number, string or '[')");
        }
    }

    void readNumber(GmlValue& value)
    {
        value.text = std::string(tokenText);
        std::string_view digits = tokenText;
        const bool negative = !digits.empty() && digits[0] == '-';
        if (!digits.empty() && (digits[0] == '+' || digits[0] == '-'))
            digits.remove_prefix(1);
        if (digits == "INF" || digits == "NAN") {
            value.kind = GmlValue::Kind::Real;
            value.real = digits == "NAN" ? std::numeric_limits<double>::quiet_NaN()
                                         : (negative ? -1.0 : 1.0) * std::numeric_limits<double>::infinity();
            return;
        }
        // std::from_chars takes a leading '-' but not a '+', so the plus is stepped over.
        const char* first = tokenText.data() + (tokenText[0] == '+' ? 1 : 0);
        const char* last = tokenText.data() + tokenText.size();
        // An integer that does not fit falls through to the real conversion: 9223372036854775807
        // stays an Integer, 9223372036854775808 becomes a Real.
        if (digits.find_first_of(".eE") == std::string_view::npos) {
            const auto [end, error] = std::from_chars(first, last, value.integer);
            if (error == std::errc() && end == last) {
                value.kind = GmlValue::Kind::Integer;
                value.real = static_cast<double>(value.integer);
                return;
            }
        }
        const auto [end, error] = std::from_chars(first, last, value.real);
        if (error == std::errc::result_out_of_range)
            value.real = (negative ? -1.0 : 1.0) * std::numeric_limits<double>::infinity();
        else if (error != std::errc() || end != last)
            fail("a number");
        value.kind = GmlValue::Kind::Real;
    }

    Token next()
    {
        skipSpaceAndComments();
        // The start is noted after the blanks and before the token is consumed, so messages and
        // entries point at its first character.
        tokenLine = line;
        tokenColumn = column();
        const std::size_t start = position;
        if (position == text.size()) {
            tokenText = {};
            return lastToken = Token::End;
        }
        const char c = text[position];
        if (c == '[' || c == ']') {
            advance(1);
            tokenText = text.substr(start, 1);
            return lastToken = c == '[' ? Token::Open : Token::Close;
        }
        if (c == '"')
            return lastToken = readString();
        if (isKeyStart(c)) {
            // Key characters include no line end, so position can be moved directly, without
            // advance().
            while (position < text.size() && isKeyChar(text[position]))
                ++position;
            tokenText = text.substr(start, position - start);
            return lastToken = Token::Key;
        }
        if (isDigit(c) || c == '+' || c == '-' || c == '.')
            return lastToken = readNumberText();
        // One character, or one UTF-8 sequence, as what was found.
        std::size_t length = 1;
        // Continuation bytes have the form 10xxxxxx. Taking up to three of them after a non-ASCII
        // byte keeps a message from quoting half a character.
        while (start + length < text.size() && (static_cast<unsigned char>(text[start + length]) & 0xC0) == 0x80
               && (static_cast<unsigned char>(c) & 0x80) != 0 && length < 4)
            ++length;
        tokenText = text.substr(start, length);
        advance(length);
        return lastToken = Token::Other;
    }

    Token readString()
    {
        const long long openLine = line;
        const long long openColumn = column();
        advance(1);
        const std::size_t start = position;
        // Strings may span lines, so each character goes through advance() to keep the line count
        // right. tokenLine and tokenColumn still hold the opening quote set by next().
        while (position < text.size() && text[position] != '"')
            advance(1);
        if (position == text.size()) {
            tokenLine = line;
            tokenColumn = column();
            tokenText = {};
            // fail() would not do here: lastToken is set after this method returns and still holds
            // the token before the string.
            throwExpected(fileName, line, column(),
                          "'\"' closing the string of line " + std::to_string(openLine) + ", column "
                              + std::to_string(openColumn),
                          "end of file");
        }
        tokenText = text.substr(start, position - start);
        advance(1);
        return Token::String;
    }

    // [+-] then INF, NAN, or digits with an optional fraction and exponent.
    Token readNumberText()
    {
        const std::size_t start = position;
        if (text[position] == '+' || text[position] == '-')
            ++position;
        // This can match just after a sign, since next() comes here on a digit, a sign or a dot,
        // and a bare word is read as a key.
        for (std::string_view word : {"INF", "NAN"}) {
            if (text.substr(position, 3) == word) {
                position += 3;
                tokenText = text.substr(start, position - start);
                return Token::Number;
            }
        }
        // Digits on both sides of the dot are counted together, so "5." and ".5" are numbers while
        // "." is not.
        std::size_t digits = 0;
        for (; position < text.size() && isDigit(text[position]); ++position)
            ++digits;
        if (position < text.size() && text[position] == '.') {
            ++position;
            for (; position < text.size() && isDigit(text[position]); ++position)
                ++digits;
        }
        // The exponent is taken when at least one digit follows it. In "2e+" position stays at the
        // 'e', and the token is "2".
        if (digits > 0 && position < text.size() && (text[position] == 'e' || text[position] == 'E')) {
            std::size_t exponent = position + 1;
            if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-'))
                ++exponent;
            if (exponent < text.size() && isDigit(text[exponent])) {
                position = exponent;
                while (position < text.size() && isDigit(text[position]))
                    ++position;
            }
        }
        // A sign or dot without digits is given back as one unknown character: for "-.x" position
        // returns to the start and the token is "-".
        if (digits == 0) {
            position = start;
            advance(1);
            tokenText = text.substr(start, 1);
            return Token::Other;
        }
        tokenText = text.substr(start, position - start);
        return Token::Number;
    }

    void skipSpaceAndComments()
    {
        while (position < text.size()) {
            const char c = text[position];
            // The comment stops before its line end, which the next round passes through advance()
            // so that the line is counted.
            if (c == '#') {
                while (position < text.size() && text[position] != '\n' && text[position] != '\r')
                    ++position;
            } else if (isSpace(c)) {
                advance(1);
            } else {
                return;
            }
        }
    }

    void advance(std::size_t count)
    {
        for (std::size_t i = 0; i < count; ++i) {
            // An LF right after a CR ends no further line.
            const char c = text[position];
            if (c == '\r' || (c == '\n' && (position == 0 || text[position - 1] != '\r')))
                ++line;
            if (c == '\r' || c == '\n')
                lineStart = position + 1;
            ++position;
        }
    }

    long long column() const { return static_cast<long long>(position - lineStart) + 1; }

    std::string found() const
    {
        // The end of the text has an empty token, so it needs words of its own; strings are
        // described apart because tokenText lacks their quotes.
        switch (lastToken) {
        case Token::End:
            return "end of file";
        case Token::String:
            return describeString(tokenText);
        default:
            return describeToken(tokenText);
        }
    }

    [[noreturn]] void fail(const std::string& expected)
    {
        // The position is the start of the token read last, so this must be called before another
        // next().
        throwExpected(fileName, tokenLine, tokenColumn, expected, found());
    }

    std::string_view text;
    const std::string& fileName;
    std::size_t position = 0;
    std::size_t lineStart = 0;
    long long line = 1;
    Token lastToken = Token::End;
    std::string_view tokenText;
    long long tokenLine = 1;
    long long tokenColumn = 1;
};

}  // namespace

std::string GmlValue::describe() const
{
    switch (kind) {
    case Kind::String:
        // The content is shown with its references decoded, whereas a number appears as it was
        // written, for example with its '+' or trailing zeros.
        return describeString(text);
    case Kind::List:
        return "a list";
    default:
        return text;
    }
}

std::vector<GmlEntry> parseGml(std::string_view text, const std::string& fileName)
{
    return GmlParser(text, fileName).parseDocument();
}

const GmlEntry* findEntry(const std::vector<GmlEntry>& list, std::string_view key)
{
    // GML may repeat a key, as with one entry per node, so callers that want all of them have to
    // walk the list themselves. The pointer refers into list and is good as long as list is
    // neither changed nor destroyed.
    for (const GmlEntry& entry : list) {
        if (entry.key == key)
            return &entry;
    }
    return nullptr;
}

std::string escapeGmlString(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // Each '&' is escaped, even one that starts no reference, so that a name holding the
        // literal text "&lt;" is written as "&amp;lt;" and read back unchanged. '<' can stay, as
        // the parser ends a string at '"' alone.
        if (c == '&')
            out += "&amp;";
        else if (c == '"')
            out += "&quot;";
        else
            out += c;
    }
    return out;
}
