#pragma once

#include <string>
#include <string_view>
#include <vector>

// GML as a tree of keyed values: what a GML text says, before anyone asks
// what it means. Keys of any name, values that are integers, reals, quoted
// strings or lists "[ ... ]", '#' comments to the end of a line. Standard
// library only.

struct GmlEntry;

struct GmlValue {
    enum class Kind { Integer, Real, String, List };
    Kind kind = Kind::Integer;
    long long integer = 0;         // Integer
    double real = 0.0;             // Real (and Integer, converted)
    std::string text;              // String: the content, entities decoded; Integer, Real: as written
    std::vector<GmlEntry> list;    // List
    long long line = 0;            // where the value starts, 1-based
    long long column = 0;

    bool isNumber() const { return kind == Kind::Integer || kind == Kind::Real; }
    // What the value looks like in a message: 12, "New York", a list.
    std::string describe() const;
};

struct GmlEntry {
    std::string key;
    GmlValue value;
    long long line = 0;            // where the key starts
    long long column = 0;
};

// The entries of a GML text, top level first.
//
// CR, LF and CR LF each end a line. Strings run from '"' to the next '"'
// (they may span lines); the character
// references &amp; &lt; &gt; &quot; &apos;, &#N; and &#xH; are decoded into
// UTF-8, any other '&' stays as it stands ("C&NLMAN"). Numbers are
// [+-]digits (an Integer, a Real when beyond 64 bits), with a fraction
// and/or exponent, or INF and NAN (Reals). Lists nest up to 64 deep.
//
// Throws std::runtime_error "FILE: line L, column C: expected X but found Y".
std::vector<GmlEntry> parseGml(std::string_view text, const std::string& fileName);

// The first entry of list with the key, or nullptr.
const GmlEntry* findEntry(const std::vector<GmlEntry>& list, std::string_view key);

// GML string content for "...": '&' and '"' written as &amp; and &quot;.
std::string escapeGmlString(std::string_view text);
