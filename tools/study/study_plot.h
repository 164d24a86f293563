#pragma once

#include <array>
#include <string>
#include <vector>

#include "study/study_summary.h"

enum class PlotFormat { Png, Svg };

constexpr int studyPlotWidth = 1100;
constexpr int studyPlotHeight = 500;

// One network of a study as the plots show it.
struct NetworkResult {
    std::string name;
    int nodes = 0;
    std::int64_t links = 0;
    std::vector<SummaryRow> rows;
    // Per tree kind, the median cost / best cost over all its groups (0: none).
    std::array<double, 4> medianCostRatio{};
};

// A panel's value ranges mapped onto its rectangle of the picture.
struct PlotAxes {
    double left = 0, top = 0, width = 0, height = 0;  // the rectangle, pixels
    double xLow = 0, xHigh = 1, yLow = 0, yHigh = 1, xStep = 1, yStep = 1;
    bool logX = false;
    double x(double value) const;
    double y(double value) const;
};

// Ratios against the group size: per network a pair of panels, cost / best
// cost and max delay / spt max delay; per tree its median as a line with
// dots, labelled at its end, over its 25th to 75th percentile as a light
// band; a dashed line at 1 and a legend; title above. Several networks
// make a grid of panel pairs. Sizes without a ratio leave a gap.
// Every plot's file is replaced whole through ReplacingFile. Throws
// std::runtime_error naming fileName when the picture cannot be written.
void drawStudyPlot(const std::string& fileName, PlotFormat format, const std::vector<NetworkResult>& networks,
                   const std::string& title);
// One network, as above.
void drawStudyPlot(const std::string& fileName, PlotFormat format, const std::vector<SummaryRow>& rows,
                   const std::string& title);

// The distributions: per ratio a panel with, per tree, the share of groups
// whose ratio is at most x, labelled at its median. ratios are by TreeKind,
// each sorted ascending (empty: the tree is left out).
using RatioSamples = std::array<std::vector<float>, 4>;
void drawCdfPlot(const std::string& fileName, PlotFormat format, const RatioSamples& costRatios,
                 const RatioSamples& delayRatios, const std::string& title);
// Where the CDF panel of one ratio (0 cost, 1 delay) lies and what it shows.
PlotAxes cdfAxes(int panel, const RatioSamples& ratios);

// One point per network and tree: its median cost / best cost against its
// nodes (left, logarithmic) and its average degree (right).
void drawSummaryPlot(const std::string& fileName, PlotFormat format, const std::vector<NetworkResult>& networks,
                     const std::string& title);
PlotAxes summaryAxes(int panel, const std::vector<NetworkResult>& networks);
