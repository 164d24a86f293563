/*
 * Turns a PNG file, read through cairo, into tightly packed 0x00RRGGBB pixels, dropping cairo's
 * row padding and top byte, so that two pictures can be compared by plain pixel values.
 */
#include "window_picture.h"

#include <cairo.h>

#include <cstring>
#include <stdexcept>

WindowPicture loadPicture(const std::string& fileName)
{
    cairo_surface_t* surface = cairo_image_surface_create_from_png(fileName.c_str());
    const cairo_status_t status = cairo_surface_status(surface);
    // Cairo hands back a surface object even when reading failed, so the status tells success, and
    // the surface must be destroyed on this path too.
    if (status != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        throw std::runtime_error(fileName + ": cannot be read as PNG: " + cairo_status_to_string(status));
    }
    cairo_surface_flush(surface);
    WindowPicture picture;
    picture.width = cairo_image_surface_get_width(surface);
    picture.height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    picture.pixels.resize(static_cast<std::size_t>(picture.width) * picture.height);
    for (int y = 0; y < picture.height; ++y) {
        // A cairo row may be longer than its pixels, hence the step by stride.
        const unsigned char* row = data + static_cast<std::size_t>(y) * stride;
        for (int x = 0; x < picture.width; ++x) {
            std::uint32_t pixel = 0;
            std::memcpy(&pixel, row + 4 * static_cast<std::size_t>(x), sizeof pixel);
            picture.pixels[static_cast<std::size_t>(y) * picture.width + x] = pixel & 0xffffffu;
        }
    }
    cairo_surface_destroy(surface);
    return picture;
}
