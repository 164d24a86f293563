#pragma once

// An image DC per test, white at the start; at the end the picture goes to
// "<temp>/nodvarel-gdi-tests/<suite>.<test>.png" and the DC's Cairo status
// must still be success.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/device_context.h"
#include "platform/offscreen.h"
#include "platform/win32.h"

namespace gditest {

inline std::filesystem::path pictureDir() {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "nodvarel-gdi-tests";
    std::filesystem::create_directories(dir);
    return dir;
}

inline std::uint32_t rgb(COLORREF colour) {
    return (std::uint32_t{GetRValue(colour)} << 16) | (std::uint32_t{GetGValue(colour)} << 8) | GetBValue(colour);
}

constexpr std::uint32_t white = 0xFFFFFF;

// Any channel clearly below white: something was drawn there.
inline bool inked(std::uint32_t pixel) {
    return ((pixel >> 16) & 0xFF) < 200 || ((pixel >> 8) & 0xFF) < 200 || (pixel & 0xFF) < 200;
}

class ImageDC : public ::testing::Test {
protected:
    void open(int w, int h) {
        if (dc) offscreen::deleteImageDC(dc);
        width = w;
        height = h;
        dc = offscreen::createImageDC(w, h);
        ASSERT_NE(dc, nullptr);
    }
    void SetUp() override { open(200, 200); }
    void TearDown() override {
        EXPECT_EQ(platform::statusOf(dc), CAIRO_STATUS_SUCCESS);
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name() + ".png";
        for (char& c : name) {
            if (c == '/') c = '_';
        }
        EXPECT_TRUE(offscreen::savePng(dc, (pictureDir() / name).c_str()));
        offscreen::deleteImageDC(dc);
        dc = nullptr;
    }
    std::uint32_t at(int x, int y) const { return offscreen::pixel(dc, x, y); }
    bool inkAt(int x, int y) const { return inked(at(x, y)); }
    // Inked pixels in a row (dy = 0) or column (dx = 0) of n pixels from (x, y).
    int inkedRun(int x, int y, int dx, int dy, int n) const {
        int count = 0;
        for (int i = 0; i < n; ++i) count += inkAt(x + i * dx, y + i * dy) ? 1 : 0;
        return count;
    }
    bool blank() const {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (at(x, y) != white) return false;
            }
        }
        return true;
    }

    HDC dc = nullptr;
    int width = 0;
    int height = 0;
};

// A geometric pen with round cap and join unless told otherwise.
inline HPEN geometricPen(DWORD style, DWORD width, COLORREF colour) {
    const LOGBRUSH brush{BS_SOLID, colour, 0};
    return ExtCreatePen(PS_GEOMETRIC | style, width, &brush, 0, nullptr);
}

}  // namespace gditest

namespace gditest {

// Selects an object for the length of a scope, then selects back what it
// replaced and deletes it, as a paint does.
class Selected {
public:
    Selected(HDC dc, HGDIOBJ object) : dc(dc), object(object), replaced(SelectObject(dc, object)) {}
    ~Selected() {
        SelectObject(dc, replaced);
        DeleteObject(object);
    }
    Selected(const Selected&) = delete;
    Selected& operator=(const Selected&) = delete;

private:
    HDC dc;
    HGDIOBJ object;
    HGDIOBJ replaced;
};

}  // namespace gditest
