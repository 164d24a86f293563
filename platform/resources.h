#pragma once

// Inside the layer: the program's embedded resources (icons, added at build
// time by platform_embed_icon), the icons and cursors handed out by
// LoadIconA and LoadCursorA, and the module instance WinMain receives.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/win32.h"

namespace platform {

// One image of an icon: non-premultiplied 0xAARRGGBB, rows top to bottom,
// as _NET_WM_ICON wants it.
struct IconImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;
};

// The handle of the program's own module: like a Win32 HINSTANCE, the
// address the program's image starts at (the linker's __executable_start).
HINSTANCE moduleInstance();

// Records an .ico file built into the program as icon resource id. The code
// that platform_embed_icon generates calls it during static initialisation.
bool registerIconResource(int id, const unsigned char* data, std::size_t size);

// The images of an .ico file: 32-bit and palette BMP images with their
// masks, and PNG images. Empty when the data is not a usable icon.
std::vector<IconImage> decodeIcon(const unsigned char* data, std::size_t size);

// The images behind a handle from LoadIconA; null for anything else.
const std::vector<IconImage>* iconImages(HICON icon);

// The X font-cursor shape behind a handle from LoadCursorA, or -1.
int cursorShape(HCURSOR cursor);

}  // namespace platform
