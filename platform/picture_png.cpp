// paintedPng on Linux: the layer's offscreen image DC and its PNG writer.

#include "platform/picture_png.h"

#include <sstream>

#include "platform/device_context.h"
#include "platform/offscreen.h"

namespace picture {

// Checks the size, lets paint draw on an image DC, and returns the result as PNG bytes. Each
// failure after the DC exists deletes it before the reason goes through failure into *error. The
// cairo status is copied right after paint because the DC is gone by the time the message is
// chosen.
std::optional<std::string> paintedPng(int width, int height, const std::function<void(HDC)>& paint,
                                      std::string* error) {
    auto fail = [error](std::string reason) { return failure(error, std::move(reason)); };
    if (std::string problem = sizeProblem(width, height); !problem.empty()) return fail(problem);
    HDC dc = offscreen::createImageDC(width, height);
    // A DC can exist and still carry a cairo error, so it is deleted here too.
    if (dc == nullptr || platform::statusOf(dc) != CAIRO_STATUS_SUCCESS) {
        if (dc != nullptr) offscreen::deleteImageDC(dc);
        return fail("no image of " + std::to_string(width) + " x " + std::to_string(height) +
                    " pixels could be made (out of memory)");
    }
    paint(dc);
    const cairo_status_t status = platform::statusOf(dc);
    std::ostringstream out;
    const bool written = status == CAIRO_STATUS_SUCCESS && offscreen::savePng(dc, out);
    offscreen::deleteImageDC(dc);
    if (status != CAIRO_STATUS_SUCCESS)
        return fail(std::string("the picture could not be drawn: ") + cairo_status_to_string(status));
    if (!written) return fail("the picture could not be encoded as PNG");
    return std::move(out).str();
}

}  // namespace picture
