#include "picture_comparison.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int panelCount = 4;
const std::array<const char*, panelCount> panelName = {"top left", "top right", "bottom left", "bottom right"};

// A tree colour as the channels it has on (red, green, blue).
struct TreeColour {
    const char* name;
    std::array<bool, 3> on;
};
// Panel p shows the tree of treeColour[p].
constexpr std::array<TreeColour, panelCount> treeColour = {{
    {"cyan", {false, true, true}},
    {"green", {false, true, false}},
    {"blue", {false, false, true}},
    {"red", {true, false, false}},
}};

// A pixel of a tree's colour, antialiased blends with the white background
// and the grey links left out.
constexpr int channelOn = 200;
constexpr int channelOff = 80;
// A pixel of a frame or a text: every channel below this.
constexpr int darkLimit = 140;
// A frame line runs across at least this share of its panel.
constexpr double frameShare = 0.8;
// Strokes of two renderers match within this many pixels; frames within frameTolerance.
constexpr int strokeTolerance = 3;
constexpr int frameTolerance = 2;
// A stroke missing from one picture leaves a run of unmatched pixels this long;
// dash gaps and rounded ends leave less.
constexpr int largestStrayCluster = 24;
// A panel's tree covers at least this many pixels of its colour.
constexpr int leastTreePixels = 150;

int channel(std::uint32_t pixel, int index) { return static_cast<int>(pixel >> (16 - 8 * index) & 0xffu); }

bool isOfColour(std::uint32_t pixel, const TreeColour& colour)
{
    for (int c = 0; c < 3; ++c) {
        const int value = channel(pixel, c);
        if (colour.on[c] ? value < channelOn : value > channelOff)
            return false;
    }
    return true;
}

bool isDark(std::uint32_t pixel)
{
    return channel(pixel, 0) < darkLimit && channel(pixel, 1) < darkLimit && channel(pixel, 2) < darkLimit;
}

struct Area {
    int left, top, right, bottom;  // right and bottom exclusive
    int width() const { return right - left; }
    int height() const { return bottom - top; }
};

Area panelArea(const WindowPicture& picture, int panel)
{
    const int midX = picture.width / 2;
    const int midY = picture.height / 2;
    const bool rightHalf = panel % 2 == 1;
    const bool lowerHalf = panel >= 2;
    return {rightHalf ? midX : 0, lowerHalf ? midY : 0, rightHalf ? picture.width : midX,
            lowerHalf ? picture.height : midY};
}

using Mask = std::vector<char>;

Mask colourMask(const WindowPicture& picture, const TreeColour& colour)
{
    Mask mask(picture.pixels.size());
    for (std::size_t i = 0; i < mask.size(); ++i)
        mask[i] = isOfColour(picture.pixels[i], colour) ? 1 : 0;
    return mask;
}

// Every pixel within radius (in both directions) of a set pixel.
Mask dilate(const Mask& mask, int width, int height, int radius)
{
    Mask across(mask.size());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            char any = 0;
            for (int d = std::max(0, x - radius); d <= std::min(width - 1, x + radius) && !any; ++d)
                any = mask[static_cast<std::size_t>(y) * width + d];
            across[static_cast<std::size_t>(y) * width + x] = any;
        }
    Mask result(mask.size());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            char any = 0;
            for (int d = std::max(0, y - radius); d <= std::min(height - 1, y + radius) && !any; ++d)
                any = across[static_cast<std::size_t>(d) * width + x];
            result[static_cast<std::size_t>(y) * width + x] = any;
        }
    return result;
}

struct Cluster {
    int size = 0;
    int x = 0;
    int y = 0;  // one of its pixels
};

// The largest 8-connected group of set pixels.
Cluster largestCluster(Mask mask, int width, int height)
{
    Cluster largest;
    std::vector<std::size_t> pending;
    for (std::size_t start = 0; start < mask.size(); ++start) {
        if (!mask[start])
            continue;
        Cluster cluster{0, static_cast<int>(start % width), static_cast<int>(start / width)};
        mask[start] = 0;
        pending.assign(1, start);
        while (!pending.empty()) {
            const std::size_t at = pending.back();
            pending.pop_back();
            ++cluster.size;
            const int x = static_cast<int>(at % width);
            const int y = static_cast<int>(at / width);
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx;
                    const int ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= width || ny >= height)
                        continue;
                    const std::size_t next = static_cast<std::size_t>(ny) * width + nx;
                    if (mask[next]) {
                        mask[next] = 0;
                        pending.push_back(next);
                    }
                }
        }
        if (cluster.size > largest.size)
            largest = cluster;
    }
    return largest;
}

// The rows (horizontal) or columns of a panel where a dark line crosses most
// of it, adjacent ones merged into one line at their middle.
std::vector<int> frameLines(const WindowPicture& picture, const Area& area, bool horizontal)
{
    const int length = horizontal ? area.width() : area.height();
    const int lines = horizontal ? area.height() : area.width();
    std::vector<int> found;
    int runStart = -1;
    for (int i = 0; i <= lines; ++i) {
        bool frame = false;
        if (i < lines) {
            int dark = 0;
            for (int j = 0; j < length; ++j)
                dark += horizontal ? isDark(picture.at(area.left + j, area.top + i))
                                   : isDark(picture.at(area.left + i, area.top + j));
            frame = dark >= frameShare * length;
        }
        if (frame && runStart < 0)
            runStart = i;
        if (!frame && runStart >= 0) {
            found.push_back((horizontal ? area.top : area.left) + (runStart + i - 1) / 2);
            runStart = -1;
        }
    }
    return found;
}

std::string lineList(const std::vector<int>& lines)
{
    std::string text;
    for (int line : lines)
        text += (text.empty() ? "" : " ") + std::to_string(line);
    return text.empty() ? "none" : text;
}

void checkFrame(const WindowPicture& picture, int panel, std::vector<std::string>& problems)
{
    const Area area = panelArea(picture, panel);
    for (bool horizontal : {true, false}) {
        const std::vector<int> lines = frameLines(picture, area, horizontal);
        if (lines.size() != 2)
            problems.push_back(std::string(panelName[panel]) + " panel: expected a frame of two " +
                               (horizontal ? "horizontal" : "vertical") + " lines, found " +
                               std::to_string(lines.size()) + " (at " + lineList(lines) + ")");
    }
}

void checkTreeColours(const WindowPicture& picture, std::vector<std::string>& problems)
{
    for (int tree = 0; tree < panelCount; ++tree) {
        std::array<int, panelCount> count{};
        for (int panel = 0; panel < panelCount; ++panel) {
            const Area area = panelArea(picture, panel);
            for (int y = area.top; y < area.bottom; ++y)
                for (int x = area.left; x < area.right; ++x)
                    count[panel] += isOfColour(picture.at(x, y), treeColour[tree]);
        }
        if (count[tree] < leastTreePixels)
            problems.push_back(std::string(panelName[tree]) + " panel: " + std::to_string(count[tree]) + " " +
                               treeColour[tree].name + " pixels, a tree has at least " +
                               std::to_string(leastTreePixels));
        for (int panel = 0; panel < panelCount; ++panel)
            if (panel != tree && count[panel] > 0)
                problems.push_back(std::string(panelName[panel]) + " panel: " + std::to_string(count[panel]) + " " +
                                   treeColour[tree].name + " pixels, the colour of the " + panelName[tree] +
                                   " panel's tree");
    }
}

// Strokes of picture with no stroke of the reference nearby.
void checkStrokesCovered(const Mask& picture, const Mask& reference, int width, int height, const char* colour,
                         const char* pictureName, const char* referenceName, std::vector<std::string>& problems)
{
    const Mask near = dilate(reference, width, height, strokeTolerance);
    Mask unmatched(picture.size());
    for (std::size_t i = 0; i < picture.size(); ++i)
        unmatched[i] = picture[i] && !near[i];
    const Cluster cluster = largestCluster(unmatched, width, height);
    if (cluster.size > largestStrayCluster)
        problems.push_back(std::string(colour) + ": " + std::to_string(cluster.size) + " connected pixels of the " +
                           pictureName + " around (" + std::to_string(cluster.x) + ", " + std::to_string(cluster.y) +
                           ") have no " + colour + " in the " + referenceName + " within " +
                           std::to_string(strokeTolerance) + " pixels");
}

bool linesMatch(const std::vector<int>& a, const std::vector<int>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::abs(a[i] - b[i]) > frameTolerance)
            return false;
    return true;
}

// A box of a panel in canvas units (each panel 600 by 400 of the 1200 by
// 800 canvas that fills the picture), left and top inclusive.
struct CanvasBox {
    int left, top, right, bottom;
};

// The smallest area that holds every dark pixel of the box in the panel;
// empty (0 by 0) when there is none.
Area darkBounds(const WindowPicture& picture, int panel, const CanvasBox& box)
{
    const int originX = panel % 2 == 1 ? 600 : 0;
    const int originY = panel >= 2 ? 400 : 0;
    const auto atX = [&](int canvasX) { return (originX + canvasX) * picture.width / 1200; };
    const auto atY = [&](int canvasY) { return (originY + canvasY) * picture.height / 800; };
    Area bounds{picture.width, picture.height, 0, 0};
    for (int y = atY(box.top); y < atY(box.bottom); ++y)
        for (int x = atX(box.left); x < atX(box.right); ++x)
            if (isDark(picture.at(x, y))) {
                bounds.left = std::min(bounds.left, x);
                bounds.top = std::min(bounds.top, y);
                bounds.right = std::max(bounds.right, x + 1);
                bounds.bottom = std::max(bounds.bottom, y + 1);
            }
    return bounds.right > bounds.left ? bounds : Area{0, 0, 0, 0};
}

// A line of text stands in the box of every panel: its dark pixels span at
// least this many rows and columns (a title is some ten rows high and a
// hundred columns wide at the window's first size; a text drawn a pixel
// high is a dash of one or two rows).
constexpr int leastTextRows = 5;
constexpr int leastTextColumns = 60;

void checkTextInEveryPanel(const WindowPicture& picture, const CanvasBox& box, const char* what,
                           std::vector<std::string>& problems)
{
    for (int panel = 0; panel < panelCount; ++panel) {
        const Area text = darkBounds(picture, panel, box);
        if (text.height() < leastTextRows || text.width() < leastTextColumns)
            problems.push_back(std::string(panelName[panel]) + " panel: " + what + " is " +
                               (text.width() == 0 ? std::string("missing")
                                                  : std::to_string(text.width()) + " by " +
                                                        std::to_string(text.height()) + " pixels") +
                               ", a line of text is at least " + std::to_string(leastTextColumns) + " by " +
                               std::to_string(leastTextRows));
    }
}

// Where each panel's title stands (the bundled map's from canvas point 210,
// 360 of its panel, in a font 16 canvas units or pixels high; a computed
// map's at the left of the strip under its map, from 20) and where the
// first line of a load failure's text does (from 30, 30).
constexpr CanvasBox titleBox = {15, 355, 400, 385};
constexpr CanvasBox failureLineBox = {25, 25, 330, 48};

}  // namespace

std::vector<std::string> fourPanelProblems(const WindowPicture& picture)
{
    std::vector<std::string> problems;
    for (int panel = 0; panel < panelCount; ++panel)
        checkFrame(picture, panel, problems);
    checkTreeColours(picture, problems);
    checkTextInEveryPanel(picture, titleBox, "the title", problems);
    return problems;
}

std::vector<std::string> loadFailureProblems(const WindowPicture& picture)
{
    std::vector<std::string> problems;
    for (int panel = 0; panel < panelCount; ++panel)
        checkFrame(picture, panel, problems);
    checkTextInEveryPanel(picture, failureLineBox, "the failure's text", problems);
    // Grey next to dark pixels is the smoothed edge of the text; the map's
    // grey links and circles stand apart.
    Mask dark(picture.pixels.size());
    for (std::size_t i = 0; i < dark.size(); ++i)
        dark[i] = isDark(picture.pixels[i]) ? 1 : 0;
    const Mask nearText = dilate(dark, picture.width, picture.height, 3);
    int coloured = 0;
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
        const int r = channel(picture.pixels[i], 0), g = channel(picture.pixels[i], 1), b = channel(picture.pixels[i], 2);
        const bool treeColoured = std::max({r, g, b}) - std::min({r, g, b}) > 60;
        const bool mapGrey = r == g && g == b && r >= 190 && r <= 230 && !nearText[i];
        coloured += treeColoured || mapGrey;
    }
    if (coloured > leastTreePixels)
        problems.push_back(std::to_string(coloured) + " pixels of a tree's colour or of the map's grey: a window "
                                                      "without a topology shows no map");
    return problems;
}

std::vector<std::string> differencesFrom(const WindowPicture& picture, const WindowPicture& reference)
{
    if (picture.width != reference.width || picture.height != reference.height)
        return {"the picture is " + std::to_string(picture.width) + "x" + std::to_string(picture.height) +
                ", the reference " + std::to_string(reference.width) + "x" + std::to_string(reference.height)};
    std::vector<std::string> problems;
    for (int panel = 0; panel < panelCount; ++panel) {
        const Area area = panelArea(picture, panel);
        for (bool horizontal : {true, false}) {
            const std::vector<int> lines = frameLines(picture, area, horizontal);
            const std::vector<int> expected = frameLines(reference, area, horizontal);
            if (!linesMatch(lines, expected))
                problems.push_back(std::string(panelName[panel]) + " panel: " +
                                   (horizontal ? "horizontal" : "vertical") + " frame lines at " + lineList(lines) +
                                   ", in the reference at " + lineList(expected));
        }
    }
    for (const TreeColour& colour : treeColour) {
        const Mask strokes = colourMask(picture, colour);
        const Mask expected = colourMask(reference, colour);
        checkStrokesCovered(strokes, expected, picture.width, picture.height, colour.name, "picture", "reference",
                            problems);
        checkStrokesCovered(expected, strokes, picture.width, picture.height, colour.name, "reference", "picture",
                            problems);
    }
    return problems;
}
