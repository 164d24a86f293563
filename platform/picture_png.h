#pragma once

// A picture painted by a function into an image of its own, as PNG bytes:
// our own addition, for both platforms. The function receives a DC on a
// width by height image that starts white; on Linux the layer's image DC and
// its PNG writer, on Windows a 32-bit DIB section and the Windows Imaging
// Component's PNG encoder. Writing the bytes to a file is the caller's.

#include <functional>
#include <optional>
#include <string>

#include "platform/win32.h"

namespace picture {

// The largest width or height an image may have.
constexpr int maximumSide = 32767;

// Why no image can have this size; empty when one can.
inline std::string sizeProblem(int width, int height) {
    if (width > 0 && height > 0 && width <= maximumSide && height <= maximumSide) return {};
    return "a picture of " + std::to_string(width) + " x " + std::to_string(height) +
           " pixels cannot be made (1 to " + std::to_string(maximumSide) + " on each side)";
}

// Sets *error (where error is not null) and gives nothing: the failed end of paintedPng.
inline std::optional<std::string> failure(std::string* error, std::string reason) {
    if (error != nullptr) *error = std::move(reason);
    return std::nullopt;
}

// The PNG of what paint drew; nothing, with the reason in *error (where
// error is not null), when the size is not one an image can have or the
// image could not be made or encoded.
std::optional<std::string> paintedPng(int width, int height, const std::function<void(HDC)>& paint,
                                      std::string* error);

}  // namespace picture
