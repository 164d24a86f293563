/*
 * Draws the study's plots from made-up numbers into scratch files, then reads the files back and
 * checks what landed in them. PNG pictures are checked by pixel colour, either counted over the
 * whole picture or looked up at a point; SVG is searched as text. For the point checks the test
 * asks the plotting code for the same axes it draws with, so a ratio can be turned into the pixel
 * where its line or dot must be. The colours are written out as numbers here, so changing a tree's
 * colour in the plots means changing them here too.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include <cairo.h>

#include "tests/support/test_files.h"
#include "tools/study/study_plot.h"

namespace {

using testsupport::ScratchDirectory;

// Makes a row whose median is the given ratio, with a narrow spread around it. A ratio left out
// stays unset in the row, which is how a missing tree or comparison is expressed.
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

// Sizes 6 to 12 for three trees, with a gap at the end: at size 12 there is no cost ratio for any
// tree and the Steiner row has no delay either, while shared and spt keep their delays. The plots
// must cope with lines of different lengths.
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
    // Rows may be padded, so a row starts at y * stride and not at y * 4 * width.
    const int stride = cairo_image_surface_get_stride(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    int count = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const unsigned char* p = data + y * stride + 4 * x;  // B, G, R, unused on little-endian machines
            // The margin of 12 per channel admits small rounding differences but leaves out most
            // blends with the background at the edges of lines.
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
    // The surface is released by cairo_surface_destroy even when an assertion leaves the test
    // early. Cairo reports a failed read through the surface's status and not by a null pointer,
    // hence the check that follows.
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> image(
        cairo_image_surface_create_from_png(file.c_str()), cairo_surface_destroy);
    ASSERT_EQ(cairo_surface_status(image.get()), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(image.get()), studyPlotWidth);
    EXPECT_EQ(cairo_image_surface_get_height(image.get()), studyPlotHeight);
    EXPECT_GT(pixelsNear(image.get(), 26, 140, 38), 500) << "shared, green";
    EXPECT_GT(pixelsNear(image.get(), 33, 89, 204), 500) << "spt, blue";
    EXPECT_GT(pixelsNear(image.get(), 153, 38, 153), 500) << "steiner, purple";
    // Exactly none, in contrast to the lower bounds above: a legend entry or an empty line for a
    // tree without rows would show up here.
    EXPECT_EQ(pixelsNear(image.get(), 230, 128, 13), 0) << "approx, orange, was not in the rows";
}

// The title holds <, > and &, which must arrive escaped, or the SVG would not be well-formed XML.
// Searching for the closing tag right after each text also shows that it was written as one piece
// and not letter by letter.
TEST(StudyPlot, SvgHasThePictureSizeAndItsTextsAsTextElements)
{
    ScratchDirectory scratch;
    const std::string file = scratch.file("plot.svg");
    drawStudyPlot(file, PlotFormat::Svg, threeTrees(), "test <network> & more");
    const std::string svg = testsupport::readFile(file);
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    EXPECT_NE(svg.find("width=\"1100pt\""), std::string::npos) << svg.substr(0, 300);
    EXPECT_NE(svg.find("height=\"500pt\""), std::string::npos);
    EXPECT_NE(svg.find(">test &lt;network&gt; &amp; more</text>"), std::string::npos);
    EXPECT_NE(svg.find(">cost / best cost</text>"), std::string::npos);
    // Every median line is labelled with its tree, in each panel.
    for (const char* label : {">shared</text>", ">spt</text>", ">steiner</text>"}) {
        // There are two panels, cost and delay, so each label must be found a second time after
        // its first place.
        const std::size_t first = svg.find(label);
        ASSERT_NE(first, std::string::npos) << label;
        EXPECT_NE(svg.find(label, first + 1), std::string::npos) << label;
    }
    EXPECT_EQ(svg.find("<symbol"), std::string::npos) << "glyph outlines";
    EXPECT_EQ(svg.find("<glyph"), std::string::npos) << "glyph outlines";
}

// Whether a pixel within two of (x, y) has nearly the colour.
bool colourNear(cairo_surface_t* image, double x, double y, int red, int green, int blue)
{
    // Looks at the 5 by 5 pixels around the rounded point, since a thin line may fall a pixel
    // beside it. The colour margin is wider than in pixelsNear because smoothing can mix a thin
    // line with its background.
    const int stride = cairo_image_surface_get_stride(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            const int px = static_cast<int>(std::lround(x)) + dx, py = static_cast<int>(std::lround(y)) + dy;
            // A point close to the border has neighbours outside the picture; reading those would
            // run past the image data or into another row.
            if (px < 0 || py < 0 || px >= cairo_image_surface_get_width(image) ||
                py >= cairo_image_surface_get_height(image))
                continue;
            const unsigned char* p = data + py * stride + 4 * px;
            if (std::abs(p[2] - red) < 30 && std::abs(p[1] - green) < 30 && std::abs(p[0] - blue) < 30)
                return true;
        }
    }
    return false;
}

using Picture = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

// Hands over ownership of the surface. A failed read is recorded as a test failure but does not
// stop the caller, which still receives the surface in its error state.
Picture readPicture(const std::string& file)
{
    Picture image(cairo_image_surface_create_from_png(file.c_str()), cairo_surface_destroy);
    EXPECT_EQ(cairo_surface_status(image.get()), CAIRO_STATUS_SUCCESS);
    return image;
}

// shared: every cost ratio 1.5, a rise straight up at 1.5; spt: evenly from
// 1 to 2, a line from (1, 0) to (2, 1). Delays: spt all 1, shared all 1.25.
TEST(StudyPlot, CdfLinesAreWhereTheRatiosPutThem)
{
    ScratchDirectory scratch;
    RatioSamples cost, delay;
    // With 101 samples the spt ratios run from 1.00 to 2.00 in steps of 0.01, so the share of
    // samples up to 1 + p is about p and the line is straight.
    for (int i = 0; i <= 100; ++i) {
        cost[treeIndex(TreeKind::Shared)].push_back(1.5f);
        cost[treeIndex(TreeKind::ShortestPath)].push_back(1.0f + static_cast<float>(i) / 100.0f);
        delay[treeIndex(TreeKind::Shared)].push_back(1.25f);
        delay[treeIndex(TreeKind::ShortestPath)].push_back(1.0f);
    }
    const std::string file = scratch.file("cdf.png");
    drawCdfPlot(file, PlotFormat::Png, cost, delay, "cdf");
    const Picture image = readPicture(file);
    // The first argument picks the panel, 0 for cost and 1 for delay. The axes must be computed
    // from the same samples as the drawing, or the points looked up would not match it.
    const PlotAxes costAxes = cdfAxes(0, cost);
    const PlotAxes delayAxes = cdfAxes(1, delay);
    EXPECT_LE(costAxes.xLow, 1.0);
    EXPECT_GE(costAxes.xHigh, 2.0);
    for (double p : {0.1, 0.3, 0.7, 0.9}) {
        EXPECT_TRUE(colourNear(image.get(), costAxes.x(1.5), costAxes.y(p), 26, 140, 38)) << "shared at " << p;
        EXPECT_FALSE(colourNear(image.get(), costAxes.x(1.3), costAxes.y(p), 26, 140, 38)) << "shared at " << p;
        EXPECT_TRUE(colourNear(image.get(), costAxes.x(1.0 + p), costAxes.y(p), 33, 89, 204)) << "spt at " << p;
        // The point is moved by 0.3 towards the middle, which keeps it inside the panel: p 0.9 is
        // tested at 0.6 and p 0.1 at 0.4. This shows that the colour is found on the line and not
        // all over the panel.
        EXPECT_FALSE(colourNear(image.get(), costAxes.x(1.0 + p), costAxes.y(p > 0.5 ? p - 0.3 : p + 0.3), 33, 89, 204))
            << "spt off its line at " << p;
        EXPECT_TRUE(colourNear(image.get(), delayAxes.x(1.25), delayAxes.y(p), 26, 140, 38)) << "shared delay " << p;
        EXPECT_TRUE(colourNear(image.get(), delayAxes.x(1.0), delayAxes.y(p), 33, 89, 204)) << "spt delay " << p;
    }
    EXPECT_EQ(pixelsNear(image.get(), 230, 128, 13), 0) << "approx was not given";
}

// A point per network and tree at its median cost ratio, against its
// nodes (logarithmic) and its average degree.
TEST(StudyPlot, SummaryPointsAreWhereTheNetworksPutThem)
{
    ScratchDirectory scratch;
    std::vector<NetworkResult> networks(2);
    networks[0].name = "small";
    networks[0].nodes = 10;
    // The degree is 2 * links / nodes, as each link has two ends: 2 * 15 / 10 = 3.
    networks[0].links = 15;  // degree 3
    networks[0].medianCostRatio = {1.2, 1.05, 0, 0};
    networks[1].name = "large";
    networks[1].nodes = 300;
    networks[1].links = 300;  // degree 2
    networks[1].medianCostRatio = {1.6, 1.1, 0, 0};
    const std::string file = scratch.file("summary.png");
    drawSummaryPlot(file, PlotFormat::Png, networks, "summary");
    const Picture image = readPicture(file);
    const PlotAxes nodes = summaryAxes(0, networks);
    const PlotAxes degree = summaryAxes(1, networks);
    EXPECT_TRUE(nodes.logX);
    // On a logarithmic axis each factor of ten takes the same width, so 10 to 100 is as wide as
    // 100 to 1000.
    EXPECT_NEAR(nodes.x(100) - nodes.x(10), nodes.x(1000) - nodes.x(100), 1e-9);
    struct Point {
        double nodes, degree, ratio;
        int red, green, blue;
    };
    const Point points[] = {{10, 3, 1.2, 26, 140, 38}, {10, 3, 1.05, 33, 89, 204},
                            {300, 2, 1.6, 26, 140, 38}, {300, 2, 1.1, 33, 89, 204}};
    for (const Point& p : points) {
        EXPECT_TRUE(colourNear(image.get(), nodes.x(p.nodes), nodes.y(p.ratio), p.red, p.green, p.blue)) << p.ratio;
        EXPECT_TRUE(colourNear(image.get(), degree.x(p.degree), degree.y(p.ratio), p.red, p.green, p.blue)) << p.ratio;
        // A ratio 0.08 higher must be free of the tree's colour, so a dot has to be small as well
        // as in the right place.
        EXPECT_FALSE(colourNear(image.get(), degree.x(p.degree), degree.y(p.ratio + 0.08), p.red, p.green, p.blue));
    }
}

// Several networks make a grid of panel pairs, one row per two networks.
TEST(StudyPlot, ManyNetworksMakeAGrid)
{
    ScratchDirectory scratch;
    std::vector<NetworkResult> networks(3);
    for (NetworkResult& network : networks)
        network.rows = threeTrees();
    const std::string file = scratch.file("grid.png");
    drawStudyPlot(file, PlotFormat::Png, networks, "grid");
    const Picture image = readPicture(file);
    EXPECT_EQ(cairo_image_surface_get_width(image.get()), 2 * studyPlotWidth);
    // Three networks at two per row need two rows, the second only half filled.
    EXPECT_GT(cairo_image_surface_get_height(image.get()), 2 * 400);
    EXPECT_GT(pixelsNear(image.get(), 26, 140, 38), 3 * 500) << "shared in every panel";
}

// The path must appear in the message, so that a user can tell which output could not be written.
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
