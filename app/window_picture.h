#pragma once

#include <string>
#include <string_view>

struct PhaseReport;

// The file the window's picture of a run is saved as: <base>_window.png
// beside the reports (network_window.png for network.txt).
std::string windowPictureFile(const PhaseReport& report);

// Writes the PNG bytes as that file through the one writer; returns the
// caption that says where it went ("nodvarel - picture saved as
// /home/me/network_window.png") or why it could not be written.
std::string saveWindowPicture(const std::string& fileName, std::string_view png);
