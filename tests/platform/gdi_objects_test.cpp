// Object accounting: creation, selection, deletion, stock objects, resets.

#include "tests/platform/gdi_test_support.h"

namespace {

using gditest::geometricPen;

// Varies nothing but the height. The caller owns the font and has to delete it, or the count in
// TearDown no longer matches.
HFONT arial(int height) {
    return CreateFontA(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                       DEFAULT_QUALITY, DEFAULT_PITCH, "Arial");
}

// Every test here is also a leak check: the live count after the test must equal the one taken
// before its body ran.
class Objects : public ::testing::Test {
protected:
    void SetUp() override {
        dc = offscreen::createImageDC(50, 50);
        // A fatal failure in SetUp skips the test body, so no test draws on a null DC.
        ASSERT_NE(dc, nullptr);
        // Later counts are compared with this value rather than with zero, so objects already
        // alive in the process do not matter. It is taken with the DC open and checked after the
        // DC is gone, hence a DC must not change the count.
        start = offscreen::liveObjectCount();
    }
    void TearDown() override {
        offscreen::deleteImageDC(dc);
        EXPECT_EQ(offscreen::liveObjectCount(), start);
    }
    HDC dc = nullptr;
    int start = 0;
};

TEST_F(Objects, FreshDCHoldsTheStockDefaults) {
    EXPECT_TRUE(platform::holdsDefaultObjects(dc));
    const HPEN pen = geometricPen(PS_SOLID, 2, 0);
    const HBRUSH brush = CreateSolidBrush(0);
    const HFONT font = arial(12);
    // SelectObject returns the object it displaces, which is how the test learns what a fresh DC
    // held.
    EXPECT_EQ(SelectObject(dc, pen), GetStockObject(BLACK_PEN));
    EXPECT_EQ(SelectObject(dc, brush), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(SelectObject(dc, font), GetStockObject(SYSTEM_FONT));
    EXPECT_FALSE(platform::holdsDefaultObjects(dc));
    // Going back to the stock objects returns the three created ones and frees them for deletion;
    // while selected they would be refused.
    EXPECT_EQ(SelectObject(dc, GetStockObject(BLACK_PEN)), pen);
    EXPECT_EQ(SelectObject(dc, GetStockObject(WHITE_BRUSH)), brush);
    EXPECT_EQ(SelectObject(dc, GetStockObject(SYSTEM_FONT)), font);
    EXPECT_TRUE(platform::holdsDefaultObjects(dc));
    for (HGDIOBJ object : {pen, brush, font}) EXPECT_TRUE(DeleteObject(object));
}

TEST_F(Objects, LiveCountFollowsCreationAndDeletion) {
    const HPEN pen = geometricPen(PS_DASH, 2, RGB(0, 255, 0));
    const HBRUSH brush = CreateSolidBrush(RGB(0, 255, 0));
    const HFONT font = arial(12);
    EXPECT_EQ(offscreen::liveObjectCount(), start + 3);
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_TRUE(DeleteObject(font));
    EXPECT_EQ(offscreen::liveObjectCount(), start);
    // A deleted handle names nothing any more, even once its slot is reused.
    const HBRUSH reused = CreateSolidBrush(0);
    // The handle is stale while a newer brush is alive. If it were taken for the newer one, this
    // call would delete that brush and the last DeleteObject below would fail.
    EXPECT_EQ(DeleteObject(brush), FALSE);
    EXPECT_EQ(SelectObject(dc, brush), nullptr);
    EXPECT_TRUE(DeleteObject(reused));
}

// One pen is selected into two DCs at once, and deletion has to wait until both have let go.
// Releasing it from the first is not enough.
TEST_F(Objects, DeleteObjectRefusesAnObjectStillSelected) {
    HDC other = offscreen::createImageDC(10, 10);
    const HPEN pen = geometricPen(PS_SOLID, 2, 0);
    const HGDIOBJ old = SelectObject(dc, pen);
    SelectObject(other, pen);
    EXPECT_EQ(DeleteObject(pen), FALSE);
    EXPECT_EQ(SelectObject(dc, old), pen);  // still alive, still selectable
    EXPECT_EQ(DeleteObject(pen), FALSE);    // the other DC holds it
    offscreen::deleteImageDC(other);        // destroying a DC releases its objects
    EXPECT_TRUE(DeleteObject(pen));
}

TEST_F(Objects, ResetDCReleasesSelectionsAndRestoresDefaults) {
    // The pen is never deselected by hand, so the successful DeleteObject at the end shows that
    // the reset released it.
    const HPEN pen = geometricPen(PS_SOLID, 2, 0);
    SelectObject(dc, pen);
    SetMapMode(dc, MM_ANISOTROPIC);
    SetBkMode(dc, TRANSPARENT);
    platform::resetDC(dc, 30, 20);
    EXPECT_TRUE(platform::holdsDefaultObjects(dc));
    EXPECT_EQ(GetMapMode(dc), MM_TEXT);
    // SetBkMode returns the previous mode. Getting OPAQUE back means the reset undid the
    // TRANSPARENT set above.
    EXPECT_EQ(SetBkMode(dc, OPAQUE), OPAQUE);
    // The last pixel of the new 30 by 20 image: columns run from 0 to 29, rows from 0 to 19.
    EXPECT_EQ(offscreen::pixel(dc, 29, 19), gditest::white);
    EXPECT_EQ(offscreen::pixel(dc, 30, 0), 0xFFFFFFFFu);  // outside the new size
    EXPECT_TRUE(DeleteObject(pen));
}

TEST_F(Objects, StockObjectsAreNeverDeletedOrCounted) {
    for (int index : {WHITE_BRUSH, BLACK_BRUSH, NULL_BRUSH, BLACK_PEN, WHITE_PEN, NULL_PEN, SYSTEM_FONT,
                      DEFAULT_GUI_FONT}) {
        const HGDIOBJ stock = GetStockObject(index);
        ASSERT_NE(stock, nullptr) << index;
        // Deleting a stock object reports success but has no effect: the next lines get the same
        // handle again and can still select it.
        EXPECT_TRUE(DeleteObject(stock)) << index;
        EXPECT_EQ(GetStockObject(index), stock);
        const HGDIOBJ old = SelectObject(dc, stock);
        EXPECT_NE(old, nullptr) << index;
        SelectObject(dc, old);
    }
    EXPECT_EQ(GetStockObject(12345), nullptr);
    EXPECT_EQ(offscreen::liveObjectCount(), start);
}

TEST_F(Objects, FailedSelectionKeepsTheCurrentObject) {
    EXPECT_EQ(SelectObject(dc, nullptr), nullptr);
    EXPECT_EQ(SelectObject(dc, HGDI_ERROR), nullptr);
    EXPECT_EQ(SelectObject(nullptr, GetStockObject(BLACK_PEN)), nullptr);
    // None of the three failed calls, with a null object, HGDI_ERROR and a null DC, may have
    // displaced a default.
    EXPECT_TRUE(platform::holdsDefaultObjects(dc));
    EXPECT_EQ(DeleteObject(nullptr), FALSE);
}

// One set of ExtCreatePen arguments and whether a pen should result.
struct PenCase {
    const char* name;
    DWORD style;
    DWORD width;
    UINT brushStyle;
    // Passed along with a null style array, so a count of 2 is refused with or without
    // PS_USERSTYLE.
    DWORD styleCount;
    bool created;
};

// Solid, dashed and null geometric pens are accepted with a solid brush. A cosmetic pen passes at
// width 1 and fails at 3; a dotted style, a hollow brush or an unknown style bit is refused.
const PenCase penCases[] = {
    {"GeometricSolidRound", PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_ROUND | PS_JOIN_ROUND, 2, BS_SOLID, 0, true},
    {"GeometricDashFlatMiter", PS_GEOMETRIC | PS_DASH | PS_ENDCAP_FLAT | PS_JOIN_MITER, 4, BS_SOLID, 0, true},
    {"GeometricSquareBevel", PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_SQUARE | PS_JOIN_BEVEL, 1, BS_SOLID, 0, true},
    {"GeometricNull", PS_GEOMETRIC | PS_NULL, 1, BS_SOLID, 0, true},
    {"CosmeticOnePixel", PS_COSMETIC | PS_SOLID, 1, BS_SOLID, 0, true},
    {"CosmeticWide", PS_COSMETIC | PS_SOLID, 3, BS_SOLID, 0, false},
    {"UserStyleWithoutArray", PS_GEOMETRIC | PS_USERSTYLE, 2, BS_SOLID, 2, false},
    {"StyleCountWithoutUserStyle", PS_GEOMETRIC | PS_SOLID, 2, BS_SOLID, 2, false},
    {"Dotted", PS_GEOMETRIC | PS_DOT, 2, BS_SOLID, 0, false},
    {"HollowBrush", PS_GEOMETRIC | PS_SOLID, 2, BS_NULL, 0, false},
    {"UnknownBits", PS_GEOMETRIC | PS_SOLID | 0x00400000, 2, BS_SOLID, 0, false},
};

// Deriving from Objects gives each row its own DC and the leak check in TearDown.
class PenArguments : public Objects, public ::testing::WithParamInterface<PenCase> {};

TEST_P(PenArguments, AreAcceptedOrRefusedWithNull) {
    const PenCase& c = GetParam();
    const LOGBRUSH brush{c.brushStyle, RGB(1, 2, 3), 0};
    const HPEN pen = ExtCreatePen(c.style, c.width, &brush, c.styleCount, nullptr);
    EXPECT_EQ(pen != nullptr, c.created);
    if (pen) {
        EXPECT_EQ(offscreen::liveObjectCount(), start + 1);
        EXPECT_TRUE(DeleteObject(pen));
    } else {
        // A refused pen must leave no half-made object in the count.
        EXPECT_EQ(offscreen::liveObjectCount(), start);
    }
}

// The row's name becomes part of the test name, so it must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Gdi, PenArguments, ::testing::ValuesIn(penCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Kept apart from the table because the parameterised test passes the address of a real brush for
// each row.
TEST_F(Objects, PenWithoutBrushIsRefused) {
    EXPECT_EQ(ExtCreatePen(PS_GEOMETRIC | PS_SOLID, 2, nullptr, 0, nullptr), nullptr);
}

}  // namespace
