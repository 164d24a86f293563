// LoadIconA and LoadCursorA: icons from the resources embedded in the
// program (.ico files with BMP or PNG images), a built-in image for the
// system icons, and the X font cursors behind the system cursors.

#include "platform/resources.h"

#include <X11/cursorfont.h>
#include <cairo.h>

#include <cstring>
#include <list>
#include <map>

#include "platform/window_error.h"

namespace {

// Keeps the program's icon files by id, decodes them on demand and hands out icon and cursor
// handles. LoadIconA looks among the icons already loaded, then takes the system image or sends
// the registered bytes through decodeIcon, which picks the PNG or BMP decoder for each image. A
// handle is the address of a list element or table entry; iconImages and cursorShape compare it
// with the known addresses and never follow it, so a foreign handle gives null or -1.
struct EmbeddedData {
    const unsigned char* data;
    std::size_t size;
};

struct LoadedIcon {
    int id;
    std::vector<platform::IconImage> images;
};

struct SystemCursor {
    int id;
    int shape;
};

constexpr SystemCursor systemCursors[] = {
    {32512, XC_left_ptr}, {32513, XC_xterm}, {32514, XC_watch},
    {32515, XC_crosshair}, {32646, XC_fleur}, {32649, XC_hand2},
};

constexpr int firstSystemIcon = 32512;
constexpr int lastSystemIcon = 32517;

// Built on first use, because registration runs during static initialisation, when a plain global
// here might not be constructed yet.
std::map<int, EmbeddedData>& embedded() {
    static std::map<int, EmbeddedData> resources;
    return resources;
}

// A list, because its elements stay at their addresses as it grows and the handles are those
// addresses. A vector would leave old handles dangling.
std::list<LoadedIcon>& loadedIcons() {
    static std::list<LoadedIcon> icons;
    return icons;
}

// Starts from the last byte, the most significant: the bytes 34 12 give 0x12, then 0x1234. At most
// 4 bytes fit the result.
std::uint32_t readLe(const unsigned char* p, int bytes) {
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | p[i];
    return value;
}

// A PNG image in an icon, through cairo's PNG reader.
struct PngReader {
    const unsigned char* data;
    std::size_t size;
    std::size_t offset;

    static cairo_status_t read(void* closure, unsigned char* out, unsigned int length) {
        auto* reader = static_cast<PngReader*>(closure);
        // The offset never passes size, so the subtraction cannot wrap. A short remainder is an
        // error, as cairo expects the full length.
        if (reader->size - reader->offset < length) return CAIRO_STATUS_READ_ERROR;
        std::memcpy(out, reader->data + reader->offset, length);
        reader->offset += length;
        return CAIRO_STATUS_SUCCESS;
    }
};

// Appends its pixels, so image must come in empty. Cairo returns a surface object even on failure,
// which is why it is destroyed on both paths.
bool decodePng(const unsigned char* data, std::size_t size, platform::IconImage& image) {
    PngReader reader{data, size, 0};
    cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(PngReader::read, &reader);
    bool ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    if (ok) {
        cairo_surface_flush(surface);
        image.width = cairo_image_surface_get_width(surface);
        image.height = cairo_image_surface_get_height(surface);
        bool alpha = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32;
        const unsigned char* pixels = cairo_image_surface_get_data(surface);
        int stride = cairo_image_surface_get_stride(surface);
        for (int y = 0; y < image.height; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(pixels + static_cast<std::size_t>(y) * stride);
            for (int x = 0; x < image.width; ++x) {
                std::uint32_t p = row[x];
                // Without an alpha channel the top byte of cairo's pixel is undefined, so the
                // pixel counts as opaque.
                std::uint32_t a = alpha ? p >> 24 : 255;
                // Undoes cairo's premultiplied alpha, rounding to nearest: c = 64 with a = 128
                // gives (16320 + 64) / 128 = 128. Zero alpha is handled apart to avoid dividing by
                // it.
                auto straight = [a](std::uint32_t c) { return a == 0 ? 0 : (c * 255 + a / 2) / a; };
                image.argb.push_back(a << 24 | straight((p >> 16) & 255) << 16 | straight((p >> 8) & 255) << 8 |
                                     straight(p & 255));
            }
        }
    }
    cairo_surface_destroy(surface);
    return ok;
}

// A BMP image in an icon: BITMAPINFOHEADER of twice the height, the colour
// rows bottom up (with a palette for 1, 4 and 8 bits), then the 1-bit mask.
bool decodeBmp(const unsigned char* data, std::size_t size, platform::IconImage& image) {
    if (size < 40) return false;
    std::uint32_t headerSize = readLe(data, 4);
    int width = static_cast<int>(readLe(data + 4, 4));
    // The stored height counts colour and mask rows together, so 64 means a 32-row image. A
    // negative height is rejected below.
    int height = static_cast<int>(readLe(data + 8, 4)) / 2;
    int bits = static_cast<int>(readLe(data + 14, 2));
    std::uint32_t compression = readLe(data + 16, 4);
    std::uint32_t paletteUsed = readLe(data + 32, 4);
    if (headerSize < 40 || headerSize > size || width <= 0 || height <= 0 || width > 1024 || height > 1024 ||
        compression != 0 || (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32))
        return false;
    // A palette count of 0 means the full palette: 16 entries for 4 bits.
    std::size_t paletteCount = bits <= 8 ? (paletteUsed != 0 ? paletteUsed : 1u << bits) : 0;
    // Rows are padded to 4 bytes: 17 pixels of 24 bits take 51 bytes and are stored in 52.
    std::size_t colorStride = (static_cast<std::size_t>(width) * bits + 31) / 32 * 4;
    std::size_t maskStride = (static_cast<std::size_t>(width) + 31) / 32 * 4;
    std::size_t palette = headerSize;
    std::size_t colors = palette + paletteCount * 4;
    std::size_t mask = colors + colorStride * height;
    // A missing or cut-off mask is accepted; the image is then opaque unless it has alpha.
    bool hasMask = mask + maskStride * height <= size;
    // Must come before any palette or colour read, since the loops below rely on both lying inside
    // size.
    if (paletteCount > 256 || colors + colorStride * height > size) return false;

    image.width = width;
    image.height = height;
    image.argb.assign(static_cast<std::size_t>(width) * height, 0);
    bool anyAlpha = false;
    for (int y = 0; y < height; ++y) {
        const unsigned char* row = data + colors + colorStride * (height - 1 - y);
        for (int x = 0; x < width; ++x) {
            std::uint32_t bgra;
            if (bits >= 24) {
                const unsigned char* p = row + static_cast<std::size_t>(x) * (bits / 8);
                bgra = p[0] | p[1] << 8 | p[2] << 16 | (bits == 32 ? std::uint32_t(p[3]) << 24 : 0);
            } else {
                std::size_t bit = static_cast<std::size_t>(x) * bits;
                // The leftmost pixel sits in the highest bits: with 4 bits, x = 0 shifts by 4 and
                // x = 1 by 0.
                unsigned index = (row[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
                // A file may store fewer colours than its bit depth can index.
                if (index >= paletteCount) return false;
                // Only three bytes are read: the fourth is reserved, and taking it as alpha would
                // upset the anyAlpha test.
                bgra = readLe(data + palette + index * 4, 3);
            }
            anyAlpha = anyAlpha || (bgra >> 24) != 0;
            image.argb[static_cast<std::size_t>(y) * width + x] = bgra;
        }
    }
    // Without alpha of its own an image is opaque where its mask bit is 0.
    if (!anyAlpha) {
        for (int y = 0; y < height; ++y) {
            const unsigned char* row = hasMask ? data + mask + maskStride * (height - 1 - y) : nullptr;
            for (int x = 0; x < width; ++x) {
                bool transparent = row != nullptr && ((row[x / 8] >> (7 - x % 8)) & 1) != 0;
                if (!transparent) image.argb[static_cast<std::size_t>(y) * width + x] |= 0xFF000000u;
            }
        }
    }
    return true;
}

// The built-in image of the system icons: a small window, 32 by 32.
platform::IconImage systemIconImage() {
    platform::IconImage image{32, 32, std::vector<std::uint32_t>(32 * 32, 0)};
    for (int y = 2; y < 30; ++y)
        for (int x = 2; x < 30; ++x) {
            // Rows 3 to 8 inside the border form the blue title bar; the two outermost pixels on
            // each side stay transparent.
            bool border = x == 2 || x == 29 || y == 2 || y == 29;
            image.argb[y * 32 + x] = border ? 0xFF202020u : (y < 9 ? 0xFF2060C0u : 0xFFFFFFFFu);
        }
    return image;
}

HICON handleOf(const LoadedIcon& icon) { return reinterpret_cast<HICON>(const_cast<LoadedIcon*>(&icon)); }

}  // namespace

extern "C" char __executable_start;

namespace platform {

HINSTANCE moduleInstance() { return reinterpret_cast<HINSTANCE>(&__executable_start); }

bool registerIconResource(int id, const unsigned char* data, std::size_t size) {
    // The first registration of an id wins, and a repeat returns false. Only the pointer is kept,
    // so the data must outlive every later load.
    return embedded().emplace(id, EmbeddedData{data, size}).second;
}

std::vector<IconImage> decodeIcon(const unsigned char* data, std::size_t size) {
    std::vector<IconImage> images;
    // The type word must be 1, for icons.
    if (data == nullptr || size < 6 || readLe(data, 2) != 0 || readLe(data + 2, 2) != 1) return images;
    std::size_t count = readLe(data + 4, 2);
    // The whole directory must fit: two entries need 6 + 32 = 38 bytes.
    if (6 + count * 16 > size) return images;
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned char* entry = data + 6 + i * 16;
        std::size_t length = readLe(entry + 8, 4);
        std::size_t offset = readLe(entry + 12, 4);
        // Comparing with size - offset avoids a sum that could overflow, and needs the offset test
        // first. A bad entry is skipped and the others are still tried.
        if (offset > size || length > size - offset || length < 8) continue;
        const unsigned char* image = data + offset;
        IconImage decoded;
        bool ok = std::memcmp(image, "\x89PNG", 4) == 0 ? decodePng(image, length, decoded)
                                                          : decodeBmp(image, length, decoded);
        if (ok) images.push_back(std::move(decoded));
    }
    return images;
}

const std::vector<IconImage>* iconImages(HICON icon) {
    for (const LoadedIcon& loaded : loadedIcons())
        if (handleOf(loaded) == icon) return &loaded.images;
    return nullptr;
}

int cursorShape(HCURSOR cursor) {
    for (const SystemCursor& system : systemCursors)
        if (reinterpret_cast<HCURSOR>(const_cast<SystemCursor*>(&system)) == cursor) return system.shape;
    return -1;
}

}  // namespace platform

HICON LoadIconA(HINSTANCE hInstance, LPCSTR lpIconName) {
    if (!IS_INTRESOURCE(lpIconName)) {
        platform::setLastError(ERROR_RESOURCE_NAME_NOT_FOUND, "icons are found by number only");
        return nullptr;
    }
    int id = static_cast<int>(reinterpret_cast<std::uintptr_t>(lpIconName));
    // Icon ids of the program and of the system share one list: system ids
    // are above any the program uses.
    int key = hInstance == nullptr ? -id : id;
    // The sign keeps the two kinds apart: system icon 32512 has key -32512. Loading an icon again
    // returns the same handle.
    for (const LoadedIcon& loaded : loadedIcons())
        if (loaded.id == key) return handleOf(loaded);

    std::vector<platform::IconImage> images;
    if (hInstance == nullptr) {
        if (id >= firstSystemIcon && id <= lastSystemIcon) images.push_back(systemIconImage());
    } else if (hInstance == platform::moduleInstance()) {
        auto it = embedded().find(id);
        if (it != embedded().end()) images = platform::decodeIcon(it->second.data, it->second.size);
    }
    // Also reached for a module handle that is not the program's own. Nothing is stored on
    // failure, so the next call tries again.
    if (images.empty()) {
        platform::setLastError(ERROR_RESOURCE_NAME_NOT_FOUND, "icon resource " + std::to_string(id) +
                                                                  " is not in the program or has no usable image");
        return nullptr;
    }
    loadedIcons().push_back(LoadedIcon{key, std::move(images)});
    return handleOf(loadedIcons().back());
}

HCURSOR LoadCursorA(HINSTANCE hInstance, LPCSTR lpCursorName) {
    if (hInstance == nullptr && IS_INTRESOURCE(lpCursorName)) {
        int id = static_cast<int>(reinterpret_cast<std::uintptr_t>(lpCursorName));
        // Taken by reference because the handle is the entry's own address in the static table; a
        // copy's address would match nothing in cursorShape.
        for (const SystemCursor& system : systemCursors)
            if (system.id == id) return reinterpret_cast<HCURSOR>(const_cast<SystemCursor*>(&system));
    }
    platform::setLastError(ERROR_RESOURCE_NAME_NOT_FOUND, "only the system cursors can be loaded");
    return nullptr;
}
