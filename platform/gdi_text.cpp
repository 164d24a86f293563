// TextOutA: Windows-1252 bytes drawn with the selected font, the top-left
// of the text cell at the point (TA_TOP | TA_LEFT), the cell filled with the
// background colour in OPAQUE mode. Inside a path bracket the glyph outlines
// join the path instead.
//
// Font size: a positive height is the cell height (usWinAscent +
// usWinDescent), a negative one the em height, in logical units; a width is
// the average character width, reached by scaling the face horizontally.
// Both scale with the mapping per axis, so anisotropic mapping squeezes text
// like everything else. The stock SYSTEM_FONT keeps its pixel size.

#include <algorithm>
#include <cmath>

#include "platform/gdi_state.h"

namespace platform::gdi {
namespace {

// 0x80-0x9F of code page 1252; the five unassigned bytes map to the C1
// control of the same value, as MultiByteToWideChar maps them.
constexpr char16_t high1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

constexpr double defaultCellHeight = 16.0;

// Em size of a font in device pixels on each axis.
bool deviceEm(const FontData& font, const FontFace& face, const Mapping& m, double& emX, double& emY) {
    const double sx = font.devicePixels ? 1.0 : std::fabs(m.sx);
    const double sy = font.devicePixels ? 1.0 : std::fabs(m.sy);
    const double cell = (face.ascent + face.descent) / face.unitsPerEm;
    const double em = font.height > 0   ? font.height / cell
                      : font.height < 0 ? -static_cast<double>(font.height)
                                        : defaultCellHeight / cell;
    const double emWidth = font.width > 0 ? font.width * face.unitsPerEm / face.averageWidth : em;
    emX = emWidth * sx;
    emY = em * sy;
    return emX > 0.0 && emY > 0.0;
}

ScaledFont* scaledFontOf(GdiObject& font, const Mapping& m) {
    FontData& data = font.font;
    if (!data.face) data.face = resolveFontFace(data.family, data.bold, data.italic);
    if (!data.face) return nullptr;
    double emX = 0, emY = 0;
    if (!deviceEm(data, *data.face, m, emX, emY)) return nullptr;
    return scaledFont(*data.face, emX, emY);
}

}  // namespace

char32_t cp1252ToUnicode(unsigned char byte) {
    return byte >= 0x80 && byte <= 0x9F ? high1252[byte - 0x80] : byte;
}

void cp1252ToUtf8(const char* bytes, int count, std::string& out) {
    for (int i = 0; i < count; ++i) {
        const char32_t c = cp1252ToUnicode(static_cast<unsigned char>(bytes[i]));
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
}

}  // namespace platform::gdi

using namespace platform::gdi;

BOOL TextOutA(HDC hdc, int x, int y, LPCSTR lpString, int c) {
    HDC__* dc = liveDC(hdc);
    if (!dc) return FALSE;
    const bool readable = c > 0 && lpString;
    record(*dc, "TextOutA", {x, y, c}, readable ? std::string_view(lpString, static_cast<std::size_t>(c)) : "");
    if (c == 0) return TRUE;
    if (!readable) return FALSE;
    const Mapping m = mappingOf(dc->state);
    if (m.empty()) return TRUE;
    GdiObject* font = lookupObject(dc->state.font, ObjectKind::Font);
    ScaledFont* scaled = font ? scaledFontOf(*font, m) : nullptr;
    if (!scaled) return FALSE;

    const auto* bytes = reinterpret_cast<const unsigned char*>(lpString);
    double width = 0;
    for (int i = 0; i < c; ++i) {
        if (!scaled->known[bytes[i]]) loadGlyph(*scaled, bytes[i]);
        width += scaled->advance[bytes[i]];
    }
    // GDI places text on whole device pixels.
    const double left = std::round(x * m.sx);
    const double top = std::round(y * m.sy);
    cairo_t* cr = dc->cr;
    const bool intoPath = dc->state.path == PathBracket::Open;
    if (intoPath) {
        dc->state.figureAtPosition = false;
    } else if (dc->state.backgroundMode == OPAQUE) {
        PendingPath keep(*dc);
        cairo_rectangle(cr, left, top, std::round(width), std::round(scaled->cellHeight));
        setSourceColour(cr, dc->state.backgroundColour);
        cairo_fill(cr);
    }
    setSourceColour(cr, dc->state.textColour);
    cairo_set_scaled_font(cr, scaled->font);

    constexpr int chunk = 128;
    cairo_glyph_t glyphs[chunk];
    double pen = left;
    const double baseline = top + scaled->ascent;
    for (int start = 0; start < c; start += chunk) {
        const int n = std::min(chunk, c - start);
        for (int i = 0; i < n; ++i) {
            const unsigned char byte = bytes[start + i];
            glyphs[i] = {scaled->glyph[byte], pen, baseline};
            pen += scaled->advance[byte];
        }
        if (intoPath) {
            cairo_glyph_path(cr, glyphs, n);
        } else {
            cairo_show_glyphs(cr, glyphs, n);
        }
    }
    return TRUE;
}
