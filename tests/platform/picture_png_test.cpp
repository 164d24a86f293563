// paintedPng on both platforms (the Windows build runs it under Wine): the
// PNG decodes to the painted pixels on a white image of the size asked for,
// and a size no image can have is refused with the reason. The decoder is
// the platform's own: Cairo's on Linux, the Windows Imaging Component's on
// Windows.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/picture_png.h"

#ifdef _WIN32
#include <objbase.h>
#include <wincodec.h>
#else
#include <cairo.h>
#endif

namespace {

// 0x00RRGGBB pixels, row by row.
struct Decoded {
    int width = 0;
    int height = 0;
    // Holds width * height entries once decoded. The accessor below does no range check.
    std::vector<std::uint32_t> pixels;
    // The cast widens y before the multiplication. In an 80 by 50 image, (79, 49) gives 49 * 80 +
    // 79 = 3999, the last entry.
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

#ifdef _WIN32

// Passes the bytes through a memory stream, a decoder, its first frame and a format converter. The
// first step that fails ends the chain and the result stays empty.
std::optional<Decoded> decode(const std::string& png) {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    std::optional<Decoded> decoded;
    IWICImagingFactory* factory = nullptr;
    IStream* stream = nullptr;
    // TRUE ties the memory to the stream, so the last Release frees it too.
    if (SUCCEEDED(CreateStreamOnHGlobal(nullptr, TRUE, &stream))) {
        const LARGE_INTEGER start{};
        // Writing leaves the position at the end, so it has to go back to the start before the
        // decoder reads. On failure the stream is set to null, which skips the decoding below.
        if (FAILED(stream->Write(png.data(), static_cast<ULONG>(png.size()), nullptr)) ||
            FAILED(stream->Seek(start, STREAM_SEEK_SET, nullptr))) {
            stream->Release();
            stream = nullptr;
        }
    }
    // These start as null so that the cleanup can tell which objects were created.
    IWICBitmapDecoder* decoder = nullptr;
    IWICBitmapFrameDecode* frame = nullptr;
    IWICFormatConverter* converter = nullptr;
    UINT width = 0;
    UINT height = 0;
    if (stream != nullptr &&
        SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                   reinterpret_cast<void**>(&factory))) &&
        SUCCEEDED(factory->CreateDecoderFromStream(stream, nullptr, WICDecodeMetadataCacheOnDemand, &decoder)) &&
        SUCCEEDED(decoder->GetFrame(0, &frame)) && SUCCEEDED(frame->GetSize(&width, &height)) &&
        SUCCEEDED(factory->CreateFormatConverter(&converter)) &&
        SUCCEEDED(converter->Initialize(frame, GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone, nullptr, 0.0,
                                        WICBitmapPaletteTypeCustom))) {
        Decoded image{static_cast<int>(width), static_cast<int>(height),
                      std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height)};
        // Four bytes a pixel without padding: an 80 by 50 image has rows of 320 bytes and needs
        // 16000 in all.
        if (SUCCEEDED(converter->CopyPixels(nullptr, width * 4, width * height * 4,
                                            reinterpret_cast<BYTE*>(image.pixels.data())))) {
            for (std::uint32_t& pixel : image.pixels) pixel &= 0xFFFFFF;  // BGRA in memory: 0xAARRGGBB
            decoded = image;
        }
    }
    // Runs on success and failure alike, and has to finish before CoUninitialize closes COM for
    // this thread.
    for (IUnknown* object : std::initializer_list<IUnknown*>{converter, frame, decoder, stream, factory})
        if (object != nullptr) object->Release();
    CoUninitialize();
    return decoded;
}

#else

// Refers to the caller's string without copying it, so the string has to outlive the read. The
// offset is how far Cairo has read.
struct Reading {
    const std::string& bytes;
    std::size_t offset = 0;
};

// Cairo expects exactly the length it asks for, so a short remainder is an error and not a partial
// read. The offset never passes the size, which keeps the subtraction from wrapping.
cairo_status_t readBytes(void* closure, unsigned char* data, unsigned int length) {
    Reading& reading = *static_cast<Reading*>(closure);
    if (reading.bytes.size() - reading.offset < length) return CAIRO_STATUS_READ_ERROR;
    reading.bytes.copy(reinterpret_cast<char*>(data), length, reading.offset);
    reading.offset += length;
    return CAIRO_STATUS_SUCCESS;
}

std::optional<Decoded> decode(const std::string& png) {
    Reading reading{png};
    // On failure Cairo returns a surface in an error state, not null. That is why the status is
    // checked and the surface destroyed either way.
    cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(readBytes, &reading);
    std::optional<Decoded> decoded;
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
        Decoded image{cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface), {}};
        const unsigned char* data = cairo_image_surface_get_data(surface);
        // A row may be longer than its pixels, so rows are found by the stride and not by width *
        // 4.
        const int stride = cairo_image_surface_get_stride(surface);
        // Cairo's 32-bit formats keep the colour in the low 24 bits. The mask drops the top byte,
        // so the values compare with 0x00RRGGBB.
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                image.pixels.push_back(reinterpret_cast<const std::uint32_t*>(data + y * stride)[x] & 0xFFFFFF);
        decoded = image;
    }
    cairo_surface_destroy(surface);
    return decoded;
}

#endif

// A red square (no outline), a blue horizontal line two pixels wide.
void paintProbe(HDC dc) {
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    HGDIOBJ oldBrush = SelectObject(dc, red);
    // The DC's original pen is saved here. The later selection of the blue pen returns only the
    // null pen, which needs no keeping.
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    Rectangle(dc, 10, 10, 31, 31);
    const LOGBRUSH blueBrush{BS_SOLID, RGB(0, 0, 255), 0};
    // Flat caps end the line at x = 70. The probe at x = 75 relies on that to find white.
    HPEN blue = ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT, 2, &blueBrush, 0, nullptr);
    SelectObject(dc, blue);
    MoveToEx(dc, 40, 40, nullptr);
    LineTo(dc, 70, 40);
    // The old objects go back first, because a pen or brush should not be deleted while a DC still
    // holds it.
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(blue);
    DeleteObject(red);
}

TEST(PaintedPng, DecodesToThePaintedPixelsOnWhite) {
    std::string error;
    const std::optional<std::string> png = picture::paintedPng(80, 50, paintProbe, &error);
    ASSERT_TRUE(png.has_value()) << error;
    EXPECT_EQ(png->substr(0, 8), std::string("\x89PNG\r\n\x1A\n", 8));
    const std::optional<Decoded> image = decode(*png);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width, 80);
    EXPECT_EQ(image->height, 50);
    // The points pair painted places with white ones close by, such as (55, 40) on the line and
    // (55, 44) below it. The two corners show that the background reaches the edges.
    struct Probe {
        int x, y;
        std::uint32_t rgb;
    } probes[] = {
        {0, 0, 0xFFFFFF},  {79, 49, 0xFFFFFF}, {15, 15, 0xFF0000}, {25, 25, 0xFF0000},
        {35, 15, 0xFFFFFF}, {55, 40, 0x0000FF}, {55, 44, 0xFFFFFF}, {75, 40, 0xFFFFFF},
    };
    for (const Probe& p : probes) EXPECT_EQ(image->at(p.x, p.y), p.rgb) << "at " << p.x << "," << p.y;
}

TEST(PaintedPng, RefusesSizesNoImageHasWithTheReason) {
    // A zero side, a negative side and one pixel more than the largest side allowed.
    const int sizes[][2] = {{0, 10}, {10, -1}, {picture::maximumSide + 1, 1}};
    for (const auto& size : sizes) {
        std::string error;
        // Set by the paint callback, to show that a refused size is turned down before any
        // painting.
        bool painted = false;
        EXPECT_FALSE(picture::paintedPng(size[0], size[1], [&](HDC) { painted = true; }, &error).has_value());
        EXPECT_FALSE(painted);
        // The reason has to name the size as given, for example "10 x -1".
        EXPECT_NE(error.find(std::to_string(size[0]) + " x " + std::to_string(size[1])), std::string::npos) << error;
    }
    EXPECT_FALSE(picture::paintedPng(0, 0, paintProbe, nullptr).has_value()) << "no error text asked for";
}

}  // namespace
