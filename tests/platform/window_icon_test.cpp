// Icons and cursors: the icon resource embedded by platform_embed_icon
// (demo/demo.ico: a 32 by 32 BMP image with alpha and a 48 by 48 PNG image),
// the system icons and cursors, and icon data that is not an icon.

#include <X11/cursorfont.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/resources.h"
#include "platform/win32.h"

namespace {

// Loads icons and cursors by resource number or system identifier and checks the handles, the last
// error and the decoded pixels. LoadIconA gives a handle, and platform::iconImages leads from it
// to the images in ARGB form. Raw bytes go straight to platform::decodeIcon, without a handle. The
// tests need icon resource 101 in the test program and none numbered 102.
TEST(WindowIcons, EmbeddedIconDecodesBothImageKinds) {
    HICON icon = LoadIconA(platform::moduleInstance(), MAKEINTRESOURCEA(101));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(LoadIconA(platform::moduleInstance(), MAKEINTRESOURCEA(101)), icon) << "one shared handle";
    const std::vector<platform::IconImage>* images = platform::iconImages(icon);
    ASSERT_NE(images, nullptr);
    ASSERT_EQ(images->size(), 2u);

    const platform::IconImage& bmp = (*images)[0];
    ASSERT_EQ(bmp.width, 32);
    ASSERT_EQ(bmp.height, 32);
    // Pixels are stored row by row from the top, so this is row 16, column 16, near the middle.
    EXPECT_EQ(bmp.argb[16 * 32 + 16], 0xFFF08020u) << "opaque orange inside";
    EXPECT_EQ(bmp.argb[4 * 32 + 4], 0xFFF08020u) << "top-left of the square: rows are read bottom up";
    // The shift leaves only the alpha byte, so the colour under a transparent pixel does not
    // matter.
    EXPECT_EQ(bmp.argb[1 * 32 + 1] >> 24, 0u) << "transparent border";

    const platform::IconImage& png = (*images)[1];
    ASSERT_EQ(png.width, 48);
    ASSERT_EQ(png.height, 48);
    EXPECT_EQ(png.argb[0], 0xFF10A090u);
}

TEST(WindowIcons, MissingResourcesAndSystemIcons) {
    EXPECT_EQ(LoadIconA(platform::moduleInstance(), MAKEINTRESOURCEA(102)), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
    EXPECT_EQ(LoadIconA(platform::moduleInstance(), "named"), nullptr);

    HICON system = LoadIconA(nullptr, IDI_APPLICATION);
    ASSERT_NE(system, nullptr);
    EXPECT_NE(platform::iconImages(system), nullptr);
    EXPECT_EQ(LoadIconA(nullptr, MAKEINTRESOURCEA(101)), nullptr) << "no instance: system icons only";

    HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(platform::cursorShape(arrow), XC_left_ptr);
    EXPECT_EQ(platform::iconImages(arrow), nullptr) << "a cursor is no icon";
    EXPECT_EQ(LoadCursorA(nullptr, MAKEINTRESOURCEA(1)), nullptr);
}

TEST(WindowIcons, DataThatIsNoIconGivesNoImages) {
    // The directory header takes six bytes. The case below passes only four of them, which cuts it
    // off before the entry count.
    const unsigned char header[] = {0, 0, 1, 0, 1, 0};
    // One directory entry that points past the end of the data.
    const unsigned char pastTheEnd[] = {0, 0, 1, 0, 1, 0, 16, 16, 0, 0, 1, 0, 32, 0,
                                        0, 4, 0, 0, 22, 0, 0, 0};
    // A BMP header that claims a huge image in a few bytes.
    std::vector<unsigned char> hugeBmp = {0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 1, 0, 32, 0, 40, 0, 0, 0, 22, 0, 0, 0};
    // An icon's BMP header counts the colour rows and the mask rows together, so 128 stands for a
    // 64 by 64 image. At 32 bits a pixel that needs 16384 bytes.
    const unsigned char bmpHeader[] = {40, 0, 0, 0, 64, 0, 0, 0, 128, 0, 0, 0, 1, 0, 32, 0, 0, 0, 0, 0};
    hugeBmp.insert(hugeBmp.end(), bmpHeader, bmpHeader + sizeof bmpHeader);
    // Fills the header up to its full 40 bytes, so it can be read whole while no pixel data
    // follows: 22 + 20 + 20 = 62 bytes.
    hugeBmp.resize(hugeBmp.size() + 20, 0);
    struct Case {
        const char* what;
        const unsigned char* data;
        std::size_t size;
    } cases[] = {
        {"nothing", nullptr, 0},
        {"a directory without entries", header, 4},
        {"an entry past the end", pastTheEnd, sizeof pastTheEnd},
        {"a BMP larger than its data", hugeBmp.data(), hugeBmp.size()},
    };
    for (const Case& c : cases) EXPECT_TRUE(platform::decodeIcon(c.data, c.size).empty()) << c.what;
}

}  // namespace
