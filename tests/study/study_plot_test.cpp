#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include <cairo.h>

#include "tests/support/test_files.h"
#include "tools/study/study_plot.h"

namespace {

using testsupport::ScratchDirectory;

SummaryRow rowOf(int size, TreeKind tree, std::optional<double> cost, std::optional<double> delay)
{
    SummaryRow row;
    row.size = size;
    row.tree = tree;
    row.groups = 100;
    if (cost)
        row.costRatio = RatioSpread{*cost - 0.05, *cost, *cost + 0.05, *cost + 0.1};
    if (delay)
        row.delayRatio = RatioSpread{*delay - 0.05, *delay, *delay + 0.05, *delay + 0.1};
    return row;
}

std::vector<SummaryRow> threeTrees()
{
    std::vector<SummaryRow> rows;
    for (int size = 6; size <= 12; ++size) {
        const std::optional<double> steinerKnown = size <= 11 ? std::optional<double>(1.0) : std::nullopt;
        rows.push_back(rowOf(size, TreeKind::Shared, steinerKnown ? std::optional<double>(1.3) : std::nullopt, 1.5));
        rows.push_back(rowOf(size, TreeKind::ShortestPath, steinerKnown ? std::optional<double>(1.2) : std::nullopt, 1.0));
        rows.push_back(rowOf(size, TreeKind::Steiner, steinerKnown, steinerKnown ? std::optional<double>(1.2) : std::nullopt));
    }
    return rows;
}

// Pixels of nearly the given colour (0..255 per channel) in the picture.
int pixelsNear(cairo_surface_t* image, int red, int green, int blue)
{
    const int width = cairo_image_surface_get_width(image);
    const int height = cairo_image_surface_get_height(image);
    const int stride = cairo_image_surface_get_stride(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    int count = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const unsigned char* p = data + y * stride + 4 * x;  // B, G, R, unused on little-endian machines
            if (std::abs(p[2] - red) < 12 && std::abs(p[1] - green) < 12 && std::abs(p[0] - blue) < 12)
                ++count;
        }
    }
    return count;
}

// The PNG has the picture's size, each present tree's colour in strength
// (its lines and dots), and none of the absent tree's.
TEST(StudyPlot, PngShowsEveryTreeItHasAndNoOther)
{
    ScratchDirectory scratch;
    const std::string file = scratch.file("plot.png");
    drawStudyPlot(file, PlotFormat::Png, threeTrees(), "test network");
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> image(
        cairo_image_surface_create_from_png(file.c_str()), cairo_surface_destroy);
    ASSERT_EQ(cairo_surface_status(image.get()), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(image.get()), studyPlotWidth);
    EXPECT_EQ(cairo_image_surface_get_height(image.get()), studyPlotHeight);
    EXPECT_GT(pixelsNear(image.get(), 26, 140, 38), 500) << "shared, green";
    EXPECT_GT(pixelsNear(image.get(), 33, 89, 204), 500) << "spt, blue";
    EXPECT_GT(pixelsNear(image.get(), 153, 38, 153), 500) << "steiner, purple";
    EXPECT_EQ(pixelsNear(image.get(), 230, 128, 13), 0) << "approx, orange, was not in the rows";
}

TEST(StudyPlot, SvgHasThePictureSizeAndItsTexts)
{
    ScratchDirectory scratch;
    const std::string file = scratch.file("plot.svg");
    drawStudyPlot(file, PlotFormat::Svg, threeTrees(), "test network");
    const std::string svg = testsupport::readFile(file);
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    EXPECT_NE(svg.find("width=\"1100pt\""), std::string::npos) << svg.substr(0, 300);
    EXPECT_NE(svg.find("height=\"500pt\""), std::string::npos);
}

TEST(StudyPlot, UnwritablePlaceIsAnErrorNamingIt)
{
    try {
        drawStudyPlot("/no/such/dir/plot.png", PlotFormat::Png, threeTrees(), "x");
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("/no/such/dir/plot.png"), std::string::npos) << error.what();
    }
}

}  // namespace
