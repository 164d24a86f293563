/*
 * Names the picture file after the run's report base and writes it, turning success and write
 * failure alike into a window caption.
 */
#include "app/window_picture.h"

#include <filesystem>
#include <system_error>

#include "app/computation_phase.h"
#include "topology/replacing_file.h"

std::string windowPictureFile(const PhaseReport& report) { return report.reportBase + "_window.png"; }

std::string saveWindowPicture(const std::string& fileName, std::string_view png)
{
    try {
        ReplacingFile file(fileName);
        file.write(png);
        file.commit();
    } catch (const WriteFailure& failure) {
        return "nodvarel - the picture could not be saved: " + failure.fileName() + ": " + failure.reason();
    }
    // This overload reports failure by an empty path instead of throwing; the caption then gives
    // the name as passed in.
    std::error_code ignored;
    const std::filesystem::path where = std::filesystem::absolute(fileName, ignored);
    return "nodvarel - picture saved as " + (where.empty() ? fileName : where.lexically_normal().string());
}
