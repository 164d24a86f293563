// Font faces and scaled fonts, cached for the life of the process.
//
// A face is matched through fontconfig once per (family, bold, italic); HFONT
// objects only point at it. Scaled fonts are kept per face and device-space
// em size, with the glyph index and advance of each Windows-1252 byte, so a
// paint neither matches fonts nor shapes text.
//
// Fontconfig reading its configuration and caches is the largest single cost
// of a program's first frame (some ten milliseconds). Arial, the family of
// the stock fonts and of most programs' text, resolves on Debian to the
// metric-compatible Liberation Sans; when those files are there and Arial
// itself is not, its faces are opened straight from them, the files
// fontconfig would choose, and fontconfig is only set up for another family.
// warmUpFonts loads the stock system font's face on a thread of its own
// (warm_up.h); every font call here waits for that thread first, so fonts are
// only ever used by one thread at a time.

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <unistd.h>

#include <cctype>
#include <deque>
#include <string>

#include "platform/gdi_state.h"
#include "platform/warm_up.h"

namespace platform::gdi {
namespace {

struct FaceEntry {
    std::string family;
    bool bold = false;
    bool italic = false;
    bool usable = false;
    FontFace face;
};

// Scaled fonts kept at once; the oldest goes first. A paint uses three.
constexpr std::size_t scaledFontCapacity = 48;

struct FontCache {
    FT_Library library = nullptr;
    std::deque<FaceEntry> faces;
    std::deque<ScaledFont> scaled;
    cairo_font_options_t* options = nullptr;

    FontCache() {
        if (FT_Init_FreeType(&library) != 0) library = nullptr;
        options = cairo_font_options_create();
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    }
    ~FontCache() {
        for (ScaledFont& font : scaled) cairo_scaled_font_destroy(font.font);
        for (FaceEntry& entry : faces) {
            if (entry.face.cairoFace) cairo_font_face_destroy(entry.face.cairoFace);
        }
        cairo_font_options_destroy(options);
        // The FreeType faces go with their cairo faces; the library stays,
        // as cairo may still hold faces in its own caches at exit.
    }
};

FontCache& cacheOnThisThread() {
    static FontCache fonts;
    return fonts;
}

// The cache, once no warm-up thread uses it any more. Only the thread that
// makes the GDI calls comes here.
FontCache& cache() {
    FontCache& fonts = cacheOnThisThread();
    finishFontWarmUp();
    return fonts;
}

bool sameFamily(const std::string& a, const char* b) {
    std::size_t i = 0;
    for (; i < a.size() && b[i]; ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return i == a.size() && !b[i];
}

const cairo_user_data_key_t ftFaceKey{};

void releaseFtFace(void* face) { FT_Done_Face(static_cast<FT_Face>(face)); }

// The average character width GDI reports as tmAveCharWidth: the weighted
// mean of the lower-case letters and the space that OS/2 tables before
// version 3 store as xAvgCharWidth. Arial carries that value; its
// metric-compatible substitutes carry the version-3 mean over all glyphs,
// which is a third larger, so we compute the older one from the advances.
double weightedAverageWidth(FT_Face face) {
    static constexpr int weights[27] = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3, 6, 35, 20, 56,
                                        56, 17, 4,  49, 56, 71,  31, 10, 18, 3,  18, 2, 166};
    double sum = 0;
    for (int i = 0; i < 27; ++i) {
        const FT_ULong character = i < 26 ? 'a' + i : ' ';
        const FT_UInt glyph = FT_Get_Char_Index(face, character);
        if (glyph == 0 || FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE) != 0) return 0;
        sum += weights[i] * static_cast<double>(face->glyph->advance.x);
    }
    return sum / 1000.0;
}

// The Liberation Sans file that stands for an Arial face, or null when the
// family is another one, Arial's own files are installed (fontconfig would
// choose them) or the file is missing.
const char* arialSubstituteFile(const std::string& family, bool bold, bool italic) {
    if (!sameFamily(family, "Arial")) return nullptr;
    if (access("/usr/share/fonts/truetype/msttcorefonts", F_OK) == 0) return nullptr;
    static constexpr const char* files[2][2] = {
        {"/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
         "/usr/share/fonts/truetype/liberation2/LiberationSans-Italic.ttf"},
        {"/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf",
         "/usr/share/fonts/truetype/liberation2/LiberationSans-BoldItalic.ttf"}};
    const char* file = files[bold ? 1 : 0][italic ? 1 : 0];
    return access(file, R_OK) == 0 ? file : nullptr;
}

// The FreeType face fontconfig matches for the entry; null when none.
FT_Face matchFace(FT_Library library, const FaceEntry& entry) {
    FcPattern* pattern = FcPatternCreate();
    const char* family = entry.family.empty() ? "sans-serif" : entry.family.c_str();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(pattern, FC_WEIGHT, entry.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, entry.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return nullptr;
    FcChar8* file = nullptr;
    int index = 0;
    FT_Face face = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        if (FT_New_Face(library, reinterpret_cast<const char*>(file), index, &face) != 0) face = nullptr;
    }
    FcPatternDestroy(match);
    return face;
}

bool loadFace(FaceEntry& entry) {
    FontCache& fonts = cacheOnThisThread();
    if (!fonts.library) return false;
    FT_Face face = nullptr;
    const char* direct = arialSubstituteFile(entry.family, entry.bold, entry.italic);
    if (direct && FT_New_Face(fonts.library, direct, 0, &face) != 0) face = nullptr;
    if (!face) face = matchFace(fonts.library, entry);
    if (!face) return false;
    if (face->units_per_EM == 0) {
        FT_Done_Face(face);
        return false;
    }

    FontFace& out = entry.face;
    out.unitsPerEm = face->units_per_EM;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
        out.ascent = os2->usWinAscent;
        out.descent = os2->usWinDescent;
    } else {
        out.ascent = face->ascender;
        out.descent = -face->descender;
    }
    out.averageWidth = weightedAverageWidth(face);
    if (out.averageWidth <= 0) {
        out.averageWidth = os2 && os2->xAvgCharWidth > 0 ? os2->xAvgCharWidth : face->max_advance_width / 2.0;
    }

    const bool faceIsBold = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
    const bool faceIsItalic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    cairo_font_face_t* cairoFace = cairo_ft_font_face_create_for_ft_face(face, 0);
    if (cairo_font_face_set_user_data(cairoFace, &ftFaceKey, face, releaseFtFace) != CAIRO_STATUS_SUCCESS) {
        cairo_font_face_destroy(cairoFace);
        FT_Done_Face(face);
        return false;
    }
    unsigned int synthesis = 0;
    if (entry.bold && !faceIsBold) synthesis |= CAIRO_FT_SYNTHESIZE_BOLD;
    if (entry.italic && !faceIsItalic) synthesis |= CAIRO_FT_SYNTHESIZE_OBLIQUE;
    if (synthesis) cairo_ft_font_face_set_synthesize(cairoFace, synthesis);
    out.cairoFace = cairoFace;
    return true;
}

// The cached face, matched and loaded on first use.
const FontFace* findOrLoadFace(FontCache& fonts, const char* family, bool bold, bool italic) {
    for (const FaceEntry& entry : fonts.faces) {
        if (entry.bold == bold && entry.italic == italic && sameFamily(entry.family, family)) {
            return entry.usable ? &entry.face : nullptr;
        }
    }
    FaceEntry& entry = fonts.faces.emplace_back();
    entry.family = family;
    entry.bold = bold;
    entry.italic = italic;
    entry.usable = loadFace(entry);
    return entry.usable ? &entry.face : nullptr;
}

}  // namespace

const FontFace* resolveFontFace(const char* family, bool bold, bool italic) {
    return findOrLoadFace(cache(), family, bold, italic);
}

FontData fontToWarmUp() {
    cacheOnThisThread();  // before the warm-up's own statics: see warm_up.cpp
    const GdiObject* system = lookupObject(stockHandle(SYSTEM_FONT), ObjectKind::Font);
    return system ? system->font : FontData{};
}

void warmUpFonts(const FontData& font) {
    if (font.family[0] != '\0') findOrLoadFace(cacheOnThisThread(), font.family, font.bold, font.italic);
}

ScaledFont* scaledFont(const FontFace& face, double emX, double emY) {
    if (!(emX > 0.0) || !(emY > 0.0)) return nullptr;
    FontCache& fonts = cache();
    for (ScaledFont& font : fonts.scaled) {
        if (font.face == &face && font.emX == emX && font.emY == emY) return font.font ? &font : nullptr;
    }
    if (fonts.scaled.size() >= scaledFontCapacity) {
        cairo_scaled_font_destroy(fonts.scaled.front().font);
        fonts.scaled.pop_front();
    }
    ScaledFont& font = fonts.scaled.emplace_back();
    font.face = &face;
    font.emX = emX;
    font.emY = emY;
    font.ascent = face.ascent / face.unitsPerEm * emY;
    font.cellHeight = (face.ascent + face.descent) / face.unitsPerEm * emY;
    cairo_matrix_t size, identity;
    cairo_matrix_init_scale(&size, emX, emY);
    cairo_matrix_init_identity(&identity);
    cairo_scaled_font_t* created = cairo_scaled_font_create(face.cairoFace, &size, &identity, fonts.options);
    if (cairo_scaled_font_status(created) != CAIRO_STATUS_SUCCESS) {
        cairo_scaled_font_destroy(created);
        return nullptr;
    }
    font.font = created;
    return &font;
}

void loadGlyph(ScaledFont& font, unsigned char byte) {
    std::string utf8;
    const char character = static_cast<char>(byte);
    cp1252ToUtf8(&character, 1, utf8);
    cairo_glyph_t* glyphs = nullptr;
    int count = 0;
    font.glyph[byte] = 0;
    font.advance[byte] = 0;
    if (cairo_scaled_font_text_to_glyphs(font.font, 0, 0, utf8.data(), static_cast<int>(utf8.size()), &glyphs,
                                         &count, nullptr, nullptr, nullptr) == CAIRO_STATUS_SUCCESS &&
        count > 0) {
        font.glyph[byte] = static_cast<std::uint32_t>(glyphs[0].index);
        cairo_text_extents_t extents;
        cairo_scaled_font_glyph_extents(font.font, glyphs, 1, &extents);
        font.advance[byte] = extents.x_advance;
    }
    cairo_glyph_free(glyphs);
    font.known[byte] = true;
}

}  // namespace platform::gdi
