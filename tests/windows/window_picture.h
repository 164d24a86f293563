#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A picture of a window as 0x00RRGGBB pixels, row by row.
struct WindowPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// Reads a PNG file; throws std::runtime_error naming the file and why it
// could not be read.
WindowPicture loadPicture(const std::string& fileName);
