// TextOutA: cell placement, background modes, Windows-1252 bytes, font sizes.

#include <cairo.h>
#include <unistd.h>

#include <cstring>

#include "platform/gdi_state.h"
#include "platform/warm_up.h"
#include "tests/platform/gdi_test_support.h"

namespace {

using gditest::ImageDC;
using gditest::rgb;
using gditest::Selected;
using gditest::white;

// Draws text with TextOutA into offscreen image DCs and judges it by the pixels read back as well
// as by return values. Typically a test creates a font, selects it, draws, and compares the
// picture with a second one, with colours expected at fixed points, or with a box around the ink.
// Fonts are selected out of a DC before they are deleted. The fixture's DC is saved and deleted in
// its TearDown, while pictures made inside a test are deleted there. The byte conversions are
// tested directly, without drawing.
constexpr COLORREF grey = RGB(128, 128, 128);

// A positive height is the height of the whole cell, a negative one that of the em. Width 0 keeps
// the face's own proportions. The caller owns the font and has to delete it.
HFONT arial(int height, int width = 0, int weight = FW_NORMAL) {
    return CreateFontA(height, width, 0, 0, weight, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "Arial");
}

// Grey is 128 in each channel, below the 200 that inked() tests for, so every filled pixel counts
// as ink. Tests that use this fill compare exact colours instead.
void fillGrey(HDC dc, int w, int h) {
    const HBRUSH brush = CreateSolidBrush(grey);
    platform::fillDeviceRect(dc, RECT{0, 0, w, h}, brush);
    DeleteObject(brush);
}

struct ByteCase {
    unsigned char byte;
    char32_t expected;
};

// Bytes 0x80 to 0x9F are where the code page departs from Latin-1. 0x81 and 0x8D have no character
// there and are expected to keep their own number, as are the bytes from 0xA0 up.
const ByteCase byteCases[] = {
    {0x41, U'A'},    {0x20, U' '},    {0x7F, 0x7F},    {0x80, U'€'},    {0x81, 0x81},  {0x8A, U'Š'},
    {0x8D, 0x8D},    {0x91, U'‘'},    {0x96, U'–'},    {0x99, U'™'},    {0x9F, U'Ÿ'},  {0xA0, 0xA0},
    {0xE7, U'ç'},    {0xF6, U'ö'},    {0xFC, U'ü'},    {0xFF, U'ÿ'},
};

TEST(Windows1252, BytesMapToTheirCodePoints) {
    for (const ByteCase& c : byteCases) {
        // The cast to int makes a failure print the byte as a hex number instead of as a
        // character.
        EXPECT_EQ(platform::gdi::cp1252ToUnicode(c.byte), c.expected) << std::hex << int{c.byte};
    }
}

TEST(Windows1252, WindowTextsBecomeUtf8) {
    std::string utf8;
    // The length counts bytes, not UTF-8 units: eight letters, a space and two symbols make 11.
    platform::gdi::cp1252ToUtf8("d\xFCg\xFCmler \x80\x99", 11, utf8);
    EXPECT_EQ(utf8, reinterpret_cast<const char*>(u8"dügümler €™"));
}

// Draws one byte with TextOutA, and the same glyph the way Cairo draws the
// UTF-8 string, in the same scaled font at the same place.
TEST_F(ImageDC, UmlautBytesDrawTheUmlautGlyphs) {
    struct Pair {
        const char* byte;
        const char* utf8;
        const char* plain;
    };
    const Pair pairs[] = {{"\xFC", reinterpret_cast<const char*>(u8"ü"), "u"},
                          {"\xF6", reinterpret_cast<const char*>(u8"ö"), "o"}};
    // The negative height asks for an em of 40, which is why the scaled font below is fetched at
    // 40 by 40.
    const HFONT font = arial(-40);
    for (const Pair& pair : pairs) {
        HDC ours = offscreen::createImageDC(60, 60);
        HDC cairoOnly = offscreen::createImageDC(60, 60);
        HDC plain = offscreen::createImageDC(60, 60);
        for (HDC target : {ours, plain}) {
            const HGDIOBJ old = SelectObject(target, font);
            TextOutA(target, 10, 5, target == ours ? pair.byte : pair.plain, 1);
            // Selecting the old font back leaves this one free for the next pair and for the
            // deletion after the loop.
            SelectObject(target, old);
        }
        platform::gdi::GdiObject* object = platform::gdi::lookupObject(font);
        ASSERT_NE(object, nullptr);
        ASSERT_NE(object->font.face, nullptr);
        platform::gdi::ScaledFont* scaled = platform::gdi::scaledFont(*object->font.face, 40, 40);
        ASSERT_NE(scaled, nullptr);
        cairo_t* cr = cairo_create(platform::surfaceOf(cairoOnly));
        cairo_set_scaled_font(cr, scaled->font);
        cairo_set_source_rgb(cr, 0, 0, 0);
        // TextOutA is given the top of the cell, Cairo the baseline. Adding the ascent to 5 puts
        // both glyphs on the same line.
        cairo_move_to(cr, 10, 5 + scaled->ascent);
        cairo_show_text(cr, pair.utf8);
        // The context holds its own reference to the surface, so destroying it leaves the DC's
        // picture in place.
        cairo_destroy(cr);

        // Two blank pictures would also be equal, so the ink count backs up the comparison with
        // Cairo. The third count compares with the plain letter, which a lost umlaut would match.
        int differences = 0, inkedPixels = 0, plainDifferences = 0;
        for (int y = 0; y < 60; ++y) {
            for (int x = 0; x < 60; ++x) {
                differences += offscreen::pixel(ours, x, y) != offscreen::pixel(cairoOnly, x, y);
                plainDifferences += offscreen::pixel(ours, x, y) != offscreen::pixel(plain, x, y);
                inkedPixels += gditest::inked(offscreen::pixel(ours, x, y));
            }
        }
        EXPECT_EQ(differences, 0) << pair.plain;
        EXPECT_GT(inkedPixels, 20) << pair.plain;
        EXPECT_GT(plainDifferences, 10) << pair.plain;  // the dots are there
        for (HDC target : {ours, cairoOnly, plain}) offscreen::deleteImageDC(target);
    }
    DeleteObject(font);
}

struct BackgroundCase {
    const char* name;
    int mode;
    std::uint32_t cell;  // a cell pixel without ink
};

constexpr COLORREF yellow = RGB(255, 255, 0);

// An opaque cell takes the background colour. A transparent one leaves the grey that was painted
// before the text.
const BackgroundCase backgroundCases[] = {{"Opaque", OPAQUE, rgb(yellow)}, {"Transparent", TRANSPARENT, rgb(grey)}};

class TextBackground : public ImageDC, public ::testing::WithParamInterface<BackgroundCase> {};

// A 12-unit cell at (10, 10): rows 10 to 21. "Secilen" has neither
// descenders nor ink in the two rows above its capitals.
TEST_P(TextBackground, FillsTheCellOnlyWhenOpaque) {
    // This replaces the DC that SetUp opened, so it has to come before Selected, which keeps the
    // handle it is given.
    open(120, 40);
    fillGrey(dc, 120, 40);
    // Goes out of scope at the end of the test body, before TearDown deletes the DC it refers to.
    Selected font(dc, arial(12));
    // Both setters return the previous value, so these two lines also check what a new DC starts
    // with: opaque mode and a white background.
    EXPECT_EQ(SetBkMode(dc, GetParam().mode), OPAQUE);
    EXPECT_EQ(SetBkColor(dc, yellow), RGB(255, 255, 255));
    SetTextColor(dc, RGB(0, 0, 255));
    EXPECT_TRUE(TextOutA(dc, 10, 10, "Secilen", 7));
    // The probes sit on both sides of the cell's edges: row 21 is the last of the 12 rows and row
    // 22 the first below it. Column 110 lies beyond the end of the seven letters.
    EXPECT_EQ(at(10, 10), GetParam().cell);
    EXPECT_EQ(at(30, 10), GetParam().cell);
    EXPECT_EQ(at(10, 21), GetParam().cell);
    EXPECT_EQ(at(10, 22), rgb(grey));
    EXPECT_EQ(at(10, 9), rgb(grey));
    EXPECT_EQ(at(9, 15), rgb(grey));
    EXPECT_EQ(at(110, 15), rgb(grey));
    int blueInk = 0;
    for (int x = 10; x < 60; ++x) {
        const std::uint32_t p = at(x, 16);
        // Yellow gives 0 > 255 + 40 and grey 128 > 128 + 40, both false, while full blue gives 255
        // > 0 + 40. One test therefore serves both background modes.
        blueInk += (p & 0xFF) > (p >> 16) + 40;  // text colour outweighs the background
    }
    EXPECT_GT(blueInk, 5);
}

// The case name becomes the end of the test name, as in FillsTheCellOnlyWhenOpaque/Opaque. The
// fixture turns the slashes into underscores for the picture's file name.
INSTANTIATE_TEST_SUITE_P(Gdi, TextBackground, ::testing::ValuesIn(backgroundCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Columns and rows that hold ink, as a bounding box.
struct Ink {
    // The limits start inverted, so the first inked pixel sets all four. Without ink, right and
    // bottom stay at -1.
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};

Ink inkOf(HDC dc, int w, int h) {
    Ink ink;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (!gditest::inked(offscreen::pixel(dc, x, y))) continue;
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ink.top = std::min(ink.top, y);
            ink.bottom = std::max(ink.bottom, y);
        }
    }
    return ink;
}

TEST_F(ImageDC, FontSizeFollowsTheMappingPerAxisButTheSystemFontDoesNot) {
    open(400, 200);
    SetBkMode(dc, TRANSPARENT);
    // Wipes the picture, draws under the given viewport and returns the ink's width and height in
    // pixels. With a window extent of 100, a viewport extent of 200 doubles that axis.
    auto measure = [&](HFONT font, int viewportX, int viewportY) {
        platform::fillDeviceRect(dc, RECT{0, 0, 400, 200}, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        // The mode has to be set before the extents, because GDI ignores extents set in a fixed
        // mode such as MM_TEXT.
        SetMapMode(dc, MM_ANISOTROPIC);
        SetWindowExtEx(dc, 100, 100, nullptr);
        SetViewportExtEx(dc, viewportX, viewportY, nullptr);
        // A null font stands for the one the DC already holds, the system font.
        const HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
        TextOutA(dc, 0, 0, "HHHH", 4);
        if (font) SelectObject(dc, old);
        SetMapMode(dc, MM_TEXT);
        const Ink ink = inkOf(dc, 400, 200);
        return std::pair{ink.right - ink.left + 1, ink.bottom - ink.top + 1};
    };
    const HFONT font = arial(20, 8);
    const auto [w1, h1] = measure(font, 100, 100);
    const auto [w2, h2] = measure(font, 200, 100);
    const auto [w3, h3] = measure(font, 100, 200);
    // Doubling one axis may change only that axis. The tolerances leave room for edges that fall
    // on whole pixels.
    EXPECT_NEAR(w2, 2 * w1, 2);
    EXPECT_NEAR(h2, h1, 1);
    EXPECT_NEAR(w3, w1, 1);
    EXPECT_NEAR(h3, 2 * h1, 2);
    DeleteObject(font);
    const auto [s1, t1] = measure(nullptr, 100, 100);
    const auto [s2, t2] = measure(nullptr, 200, 50);
    EXPECT_EQ(s1, s2);
    EXPECT_EQ(t1, t2);
    EXPECT_GT(t1, 8);  // a 16-pixel cell: capitals about 11 pixels high
    EXPECT_LT(t1, 14);
}

TEST_F(ImageDC, WidthIsTheAverageCharacterWidth) {
    // Arial's average character width is 904/2048 em, so width 5 stretches the
    // em to 5 * 2048 / 904 units horizontally; the opaque cell shows the advances.
    Selected font(dc, arial(12, 5));
    SetBkMode(dc, OPAQUE);
    // The DC starts white, as does the text background, so the end of the cell would not show
    // without the grey.
    fillGrey(dc, 200, 200);
    TextOutA(dc, 0, 0, "xxxxxxxxxx", 10);  // lower-case x: 0.5 em in Arial
    // Walks along the top row, which lies above the lower-case letters, until the white cell gives
    // way to grey.
    int cellWidth = 0;
    while (cellWidth < 200 && at(cellWidth, 0) == white) ++cellWidth;
    // This comes to 10 * 0.5 * 11.33, or about 56.6 pixels.
    EXPECT_NEAR(cellWidth, 10 * 0.5 * 5 * 2048.0 / 904.0, 1.5);
}

TEST_F(ImageDC, CountsBytesAndDrawsNothingForNoBytes) {
    Selected font(dc, arial(12));
    // A count of zero succeeds without drawing, while a negative count or a missing string fails.
    // The blank check below covers all three calls.
    EXPECT_TRUE(TextOutA(dc, 10, 10, "Secilen", 0));
    EXPECT_EQ(TextOutA(dc, 10, 10, "Secilen", -3), FALSE);
    EXPECT_EQ(TextOutA(dc, 10, 10, nullptr, 3), FALSE);
    EXPECT_TRUE(blank());
    // Only the first byte: a single capital S.
    EXPECT_TRUE(TextOutA(dc, 10, 10, "Secilen", 1));
    const Ink ink = inkOf(dc, width, height);
    EXPECT_LT(ink.right - ink.left, 10);
}

struct StyleCase {
    const char* name;
    int weight;
    BYTE italic;
};

const StyleCase styleCases[] = {
    {"Regular", FW_NORMAL, 0}, {"Bold", FW_BOLD, 0}, {"Italic", FW_NORMAL, 1}, {"BoldItalic", FW_BOLD, 1}};

// Arial's faces are opened straight from the Liberation Sans files, without
// asking fontconfig; a font of the family "Liberation Sans" is matched by
// fontconfig. The two draw the same pixels, so the shortcut takes the file
// fontconfig would have chosen, with the same rendering options.
TEST(ArialFaces, DrawAsTheFaceFontconfigMatches) {
    // Where that directory exists, Arial may resolve to a different font than Liberation Sans, and
    // equal pixels could not be expected.
    if (access("/usr/share/fonts/truetype/msttcorefonts", F_OK) == 0) GTEST_SKIP() << "Arial itself is installed";
    for (const StyleCase& style : styleCases) {
        // Two em heights and one cell height, so both ways of giving a size are compared.
        for (const int height : {-11, -16, 28}) {
            HDC pictures[2];
            int ink = 0;
            for (int i = 0; i < 2; ++i) {
                pictures[i] = offscreen::createImageDC(400, 50);
                ASSERT_NE(pictures[i], nullptr);
                const HFONT font = CreateFontA(height, 0, 0, 0, style.weight, style.italic, 0, 0, ANSI_CHARSET,
                                               OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                               DEFAULT_PITCH, i == 0 ? "Arial" : "Liberation Sans");
                const HGDIOBJ old = SelectObject(pictures[i], font);
                // The count is in bytes, and each accented letter is one byte here: 25 in all.
                TextOutA(pictures[i], 3, 3, "Se\xE7ilen d\xFCg\xFCm 1-14 : 2800", 25);
                SelectObject(pictures[i], old);
                DeleteObject(font);
            }
            int differences = 0;
            for (int y = 0; y < 50; ++y) {
                for (int x = 0; x < 400; ++x) {
                    differences += offscreen::pixel(pictures[0], x, y) != offscreen::pixel(pictures[1], x, y);
                    ink += gditest::inked(offscreen::pixel(pictures[0], x, y));
                }
            }
            EXPECT_EQ(differences, 0) << style.name << " " << height;
            // Guards against two empty pictures passing as equal. Counting the ink of the first
            // picture is enough once both are the same.
            EXPECT_GT(ink, 40) << style.name << " " << height;
            for (HDC picture : pictures) offscreen::deleteImageDC(picture);
        }
    }
}

}  // namespace

namespace {

// The font warm-up that registering a window class starts runs on a thread
// of its own; text drawn straight after it waits for it and comes out whole.
TEST(FontWarmUp, TextStraightAfterTheWarmUpStartsIsDrawn) {
    platform::startWarmUp();
    platform::startWarmUp();  // once only
    HDC dc = offscreen::createImageDC(200, 40);
    ASSERT_NE(dc, nullptr);
    // No font is selected, so this draws with the one the DC starts with.
    TextOutA(dc, 5, 5, "Secilen", 7);
    int ink = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 200; ++x) ink += offscreen::pixel(dc, x, y) != 0xFFFFFFu;
    }
    EXPECT_GT(ink, 30);
    const platform::gdi::FontFace* face = platform::gdi::resolveFontFace("Arial", true, false);
    ASSERT_NE(face, nullptr);
    // The pointers are compared, not the contents: a name in other letter case has to find the
    // same face object.
    EXPECT_EQ(platform::gdi::resolveFontFace("arial", true, false), face) << "the warm-up's face is the cached one";
    offscreen::deleteImageDC(dc);
}

}  // namespace
