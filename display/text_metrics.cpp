/*
 * Measures texts from fixed advance tables and converts between UTF-8 and Windows-1252. textWidth
 * adds up the advance of each byte in font units and scales the sum by a horizontal em, taken from
 * the cell height or, when the font gives a width, from averageWidth. The tables hold one entry
 * per code page byte, so UTF-8 has to go through windows1252Of before it is measured. Both
 * converters share high1252: one searches it, the other indexes it.
 */
#include "display/text_metrics.h"

#include <cstdint>

namespace {

constexpr double unitsPerEm = 2048.0;
// A font's height spans ascent and descent together, 2288 units, not the em: height 12 gives an em
// of 12 * 2048 / 2288, about 10.74.
constexpr double cellUnits = 1854.0 + 434.0;  // the face's Windows ascent and descent
// A byte the face has no glyph for is drawn as its missing-glyph box.
constexpr int missingGlyph = 1536;

// Advance widths of bytes 0x20 to 0xFF in font units (2048 to the em).
constexpr std::uint16_t regularAdvance[224] = {
    569, 569, 727, 1139, 1139, 1821, 1366, 391, 682, 682, 797, 1196, 569, 682, 569, 569,
    1139, 1139, 1139, 1139, 1139, 1139, 1139, 1139, 1139, 1139, 569, 569, 1196, 1196, 1196, 1139,
    2079, 1366, 1366, 1479, 1479, 1366, 1251, 1593, 1479, 569, 1024, 1366, 1139, 1706, 1479, 1593,
    1366, 1593, 1479, 1366, 1251, 1479, 1366, 1933, 1366, 1366, 1251, 569, 569, 569, 961, 1139,
    682, 1139, 1139, 1024, 1139, 1139, 569, 1139, 1139, 455, 455, 1024, 455, 1706, 1139, 1139,
    1139, 1139, 682, 1024, 569, 1139, 1024, 1479, 1024, 1024, 1024, 684, 532, 684, 1196, 0,
    1139, 0, 455, 1139, 682, 2048, 1139, 1139, 682, 2048, 1366, 682, 2048, 0, 1251, 0,
    0, 455, 455, 682, 682, 717, 1139, 2048, 682, 2048, 1024, 682, 1933, 0, 1024, 1366,
    569, 682, 1139, 1139, 1139, 1139, 532, 1139, 682, 1509, 758, 1139, 1196, 682, 1509, 1131,
    819, 1124, 682, 682, 682, 1180, 1100, 682, 682, 682, 748, 1139, 1708, 1708, 1708, 1251,
    1366, 1366, 1366, 1366, 1366, 1366, 2048, 1479, 1366, 1366, 1366, 1366, 569, 569, 569, 569,
    1479, 1479, 1593, 1593, 1593, 1593, 1593, 1196, 1593, 1479, 1479, 1479, 1479, 1366, 1366, 1251,
    1139, 1139, 1139, 1139, 1139, 1139, 1821, 1024, 1139, 1139, 1139, 1139, 569, 569, 569, 569,
    1139, 1139, 1139, 1139, 1139, 1139, 1139, 1124, 1251, 1139, 1139, 1139, 1139, 1024, 1139, 1024};
// Entry 0 is byte 0x20, as in regularAdvance: 'A' (0x41) is entry 33, 1479 here and 1366 there. An
// entry of 0 marks a byte without a glyph.
constexpr std::uint16_t boldAdvance[224] = {
    569, 682, 971, 1139, 1139, 1821, 1479, 487, 682, 682, 797, 1196, 569, 682, 569, 569,
    1139, 1139, 1139, 1139, 1139, 1139, 1139, 1139, 1139, 1139, 682, 682, 1196, 1196, 1196, 1251,
    1997, 1479, 1479, 1479, 1479, 1366, 1251, 1593, 1479, 569, 1139, 1479, 1251, 1706, 1479, 1593,
    1366, 1593, 1479, 1366, 1251, 1479, 1366, 1933, 1366, 1366, 1251, 682, 569, 682, 1196, 1139,
    682, 1139, 1251, 1139, 1251, 1139, 682, 1251, 1251, 569, 569, 1139, 569, 1821, 1251, 1251,
    1251, 1251, 797, 1139, 682, 1251, 1139, 1593, 1139, 1139, 1024, 797, 573, 797, 1196, 0,
    1139, 0, 569, 1139, 1024, 2048, 1139, 1139, 682, 2048, 1366, 682, 2048, 0, 1251, 0,
    0, 569, 569, 1024, 1024, 717, 1139, 2048, 682, 2048, 1139, 682, 1933, 0, 1024, 1366,
    569, 682, 1139, 1139, 1139, 1139, 573, 1139, 682, 1509, 758, 1139, 1196, 682, 1509, 1131,
    819, 1124, 682, 682, 682, 1180, 1139, 682, 682, 682, 748, 1139, 1708, 1708, 1708, 1251,
    1479, 1479, 1479, 1479, 1479, 1479, 2048, 1479, 1366, 1366, 1366, 1366, 569, 569, 569, 569,
    1479, 1479, 1593, 1593, 1593, 1593, 1593, 1196, 1593, 1479, 1479, 1479, 1479, 1366, 1366, 1251,
    1139, 1139, 1139, 1139, 1139, 1139, 1821, 1139, 1139, 1139, 1139, 1139, 569, 569, 569, 569,
    1251, 1251, 1251, 1251, 1251, 1251, 1251, 1124, 1251, 1251, 1251, 1251, 1251, 1139, 1251, 1139};

// 0x80 to 0x9F of the code page.
constexpr char32_t high1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

double advanceOf(unsigned char byte, bool bold)
{
    if (byte < 0x20)
        return missingGlyph;
    const std::uint16_t advance = (bold ? boldAdvance : regularAdvance)[byte - 0x20];
    return advance == 0 ? missingGlyph : advance;
}

// The average character width GDI gives a font (tmAveCharWidth): the
// weighted mean of the lower-case letters and the blank.
double averageWidth(bool bold)
{
    // Ordered a to z, then the blank. The weights add up to 1000, the divisor below, so a change
    // to one must be balanced in the others.
    static constexpr int weights[27] = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3, 6, 35, 20, 56,
                                        56, 17, 4,  49, 56, 71,  31, 10, 18, 3,  18, 2, 166};
    double sum = 0.0;
    for (int i = 0; i < 27; ++i)
        sum += weights[i] * advanceOf(static_cast<unsigned char>(i < 26 ? 'a' + i : ' '), bold);
    return sum / 1000.0;
}

}  // namespace

double textWidth(std::string_view text, FontSize font)
{
    const double em = font.height * unitsPerEm / cellUnits;
    // A given width alone sets the horizontal scale: the em is stretched until the average
    // character is font.width wide, whatever the height. With width 0 the height decides, so a
    // font with both at 0 measures every text as 0.
    const double emWide = font.width > 0 ? font.width * unitsPerEm / averageWidth(font.bold) : em;
    double units = 0.0;
    for (char c : text)
        units += advanceOf(static_cast<unsigned char>(c), font.bold);
    // For example, "00" in a regular font of height 10 and width 0 has 2278 units and an em of
    // about 8.95, so it is about 9.96 wide.
    return units / unitsPerEm * emWide;
}

std::string windows1252Of(std::string_view utf8)
{
    std::string out;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        int extra = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : -1;
        char32_t code = extra == 0 ? lead : extra == 1 ? lead & 0x1F : extra == 2 ? lead & 0x0F : lead & 0x07;
        // Tested before the loop reads on, so that a sequence cut off by the end of the text is
        // not read past it.
        bool valid = extra >= 0 && i + static_cast<std::size_t>(extra) < utf8.size();
        for (int k = 1; valid && k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]);
            valid = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        i += valid ? static_cast<std::size_t>(extra) + 1 : 1;
        char byte = '?';
        // ASCII and 0xA0 to 0xFF keep their value; other codes are searched in the table. The euro
        // sign, E2 82 AC, decodes to 0x20AC, is entry 0 and becomes 0x80. Entries up to 0xFF are
        // passed over, so U+0081 stays '?'.
        if (valid && code >= 0x20 && code != 0x7F && code < 0x80)
            byte = static_cast<char>(code);
        else if (valid && code >= 0xA0 && code <= 0xFF)
            byte = static_cast<char>(code);
        else if (valid)
            for (int k = 0; k < 32; ++k)
                if (high1252[k] == code && code > 0xFF)
                    byte = static_cast<char>(0x80 + k);
        out += byte;
    }
    return out;
}

std::string utf8Of1252(std::string_view bytes)
{
    std::string out;
    for (char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        // Only bytes 0x80 to 0x9F differ from their code point. The table's values all fit in
        // three UTF-8 bytes: 0x80 becomes E2 82 AC, while 0xE9 takes two, C3 A9.
        const char32_t c = b >= 0x80 && b < 0xA0 ? high1252[b - 0x80] : b;
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}
