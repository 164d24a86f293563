#pragma once

#include <string>
#include <vector>

#include "study/study_summary.h"

enum class PlotFormat { Png, Svg };

constexpr int studyPlotWidth = 1100;
constexpr int studyPlotHeight = 500;

// Two panels side by side, cost / steiner cost and max delay / spt max
// delay against the group size: per tree its median as a line with dots and
// its interquartile range as a band, with axes, ticks, a dashed line at 1
// and a legend; title above. Sizes without a ratio leave a gap.
// The file is replaced whole through ReplacingFile. Throws std::runtime_error
// naming fileName when the picture cannot be written.
void drawStudyPlot(const std::string& fileName, PlotFormat format, const std::vector<SummaryRow>& rows,
                   const std::string& title);
