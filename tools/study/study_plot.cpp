/*
 * Draws the study's results as PNG or SVG pictures: ratios against group size, distributions of
 * the ratios, or one point per network and tree. Each drawing function first makes sure there is
 * something to plot, then hands drawPicture a painter that knows only the abstract Canvas.
 * drawPicture creates the canvas for the format, runs the painter and commits the file once the
 * picture is complete. Inside a painter, a PlotAxes is settled from the data first, since it
 * converts values to positions for the grid, curves and labels alike. Positions count from the top
 * left corner, with y growing downwards.
 */
#include "tools/study/study_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <numbers>
#include <optional>
#include <stdexcept>
#include <string_view>

#include <cairo.h>

#include "topology/replacing_file.h"

namespace {

// Channels run from 0 to 1, as Cairo expects them; SvgCanvas scales them to bytes.
struct Colour {
    double red, green, blue;
};

constexpr Colour ink{0.1, 0.1, 0.1};
constexpr Colour axisInk{0.2, 0.2, 0.2};
constexpr Colour gridInk{0.9, 0.9, 0.9};
constexpr Colour guideInk{0.45, 0.45, 0.45};
// The bands of several trees lie on top of one another, so they must stay faint enough for the
// lower ones to show through. The legend uses the same value, so its swatches match the panels.
constexpr double bandAlpha = 0.10;

// The switch has no default, so a compiler can warn when a new kind lacks a colour. The line after
// it serves values outside the enumeration.
Colour treeColour(TreeKind kind)
{
    switch (kind) {
    case TreeKind::Shared: return {0.10, 0.55, 0.15};
    case TreeKind::ShortestPath: return {0.13, 0.35, 0.80};
    case TreeKind::Approximate: return {0.90, 0.50, 0.05};
    case TreeKind::Steiner: return {0.60, 0.15, 0.60};
    }
    return {0, 0, 0};
}

// legend() starts a name 44 units into an entry 200 wide, so a name longer than about 156 units
// would run into the next swatch.
std::string legendName(TreeKind kind)
{
    switch (kind) {
    case TreeKind::Shared: return "shared (pruned MST)";
    case TreeKind::ShortestPath: return "spt (shortest paths)";
    case TreeKind::Approximate: return "approx (Mehlhorn)";
    case TreeKind::Steiner: return "steiner (exact)";
    }
    return "";
}

struct Point {
    double x, y;
};

// What the plots draw with: the same calls make a PNG through Cairo or an
// SVG of plain elements whose texts are <text> elements.
class Canvas {
public:
    virtual ~Canvas() = default;
    virtual void fillRect(double x, double y, double width, double height, Colour colour, double alpha) = 0;
    virtual void strokeRect(double x, double y, double width, double height, Colour colour) = 0;
    virtual void polyline(const std::vector<Point>& points, Colour colour, double width, bool dashed) = 0;
    virtual void polygon(const std::vector<Point>& points, Colour colour, double alpha) = 0;
    virtual void circle(double x, double y, double radius, Colour colour) = 0;
    // Left edge (align 0), centre (0.5) or right edge (1) at x, baseline at y; vertical reads upwards.
    virtual void text(const std::string& s, double x, double y, double align, double size, bool bold, Colour colour,
                      bool vertical = false) = 0;
    // Drawing outside the rectangle is cut off until unclip().
    virtual void clip(double x, double y, double width, double height) = 0;
    // Every clip() needs its own unclip(): one canvas restores a saved drawing state here and the
    // other closes an open element, so an unmatched call would upset whatever is drawn afterwards.
    virtual void unclip() = 0;
};

// Borrows the context, which drawPicture owns and destroys. The drawing calls return no errors;
// Cairo records the first failure in the context, and drawPicture asks for it after painting.
class CairoCanvas : public Canvas {
public:
    explicit CairoCanvas(cairo_t* cr) : cr(cr) {}

    void fillRect(double x, double y, double width, double height, Colour c, double alpha) override
    {
        cairo_set_source_rgba(cr, c.red, c.green, c.blue, alpha);
        cairo_rectangle(cr, x, y, width, height);
        cairo_fill(cr);
    }
    void strokeRect(double x, double y, double width, double height, Colour c) override
    {
        cairo_set_source_rgb(cr, c.red, c.green, c.blue);
        cairo_set_line_width(cr, 1);
        cairo_rectangle(cr, x, y, width, height);
        cairo_stroke(cr);
    }
    void polyline(const std::vector<Point>& points, Colour c, double width, bool dashed) override
    {
        const double dash[] = {5, 4};
        // A count of 0 turns dashing off. The dash pattern stays in the context between calls, so
        // it is reset after the stroke; otherwise the next frame would come out dashed.
        cairo_set_dash(cr, dash, dashed ? 2 : 0, 0);
        cairo_set_source_rgb(cr, c.red, c.green, c.blue);
        cairo_set_line_width(cr, width);
        // With an empty path the first cairo_line_to merely sets the starting point. Without the
        // reset, a point left over from earlier drawing would be joined to this line.
        cairo_new_path(cr);
        for (const Point& p : points)
            cairo_line_to(cr, p.x, p.y);
        cairo_stroke(cr);
        cairo_set_dash(cr, nullptr, 0, 0);
    }
    void polygon(const std::vector<Point>& points, Colour c, double alpha) override
    {
        cairo_set_source_rgba(cr, c.red, c.green, c.blue, alpha);
        cairo_new_path(cr);
        for (const Point& p : points)
            cairo_line_to(cr, p.x, p.y);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
    void circle(double x, double y, double radius, Colour c) override
    {
        cairo_set_source_rgb(cr, c.red, c.green, c.blue);
        // cairo_arc draws a line from an existing current point to the start of the arc, so the
        // path has to be empty first.
        cairo_new_path(cr);
        cairo_arc(cr, x, y, radius, 0, 2 * std::numbers::pi);
        cairo_fill(cr);
    }
    void text(const std::string& s, double x, double y, double align, double size, bool bold, Colour c,
              bool vertical) override
    {
        cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL,
                               bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, size);
        cairo_text_extents_t extents;
        cairo_text_extents(cr, s.c_str(), &extents);
        // Saved so that the shift and rotation below apply to this text alone and do not add up
        // from one label to the next.
        cairo_save(cr);
        // The origin moves to the anchor before any rotation, so the text turns about its anchor
        // and the alignment offset runs along the baseline in both directions of writing.
        cairo_translate(cr, x, y);
        if (vertical)
            cairo_rotate(cr, -std::numbers::pi / 2);
        // Steps back by the aligned share of the text's advance: a text 40 wide with align 1
        // starts at -40 and so ends at x, and with 0.5 it starts at -20.
        cairo_move_to(cr, -align * extents.x_advance, 0);
        cairo_set_source_rgb(cr, c.red, c.green, c.blue);
        cairo_show_text(cr, s.c_str());
        cairo_restore(cr);
    }
    void clip(double x, double y, double width, double height) override
    {
        // cairo_clip can only narrow the current region, so the state is saved first and unclip()
        // gets the full page back by restoring it.
        cairo_save(cr);
        cairo_rectangle(cr, x, y, width, height);
        cairo_clip(cr);
    }
    void unclip() override { cairo_restore(cr); }

private:
    cairo_t* cr;
};

// Collects the whole document in body. The constructor opens the svg element and write() closes
// it, so write() belongs at the end and may be called once only.
class SvgCanvas : public Canvas {
public:
    SvgCanvas(int width, int height)
    {
        // The viewBox has the same numbers as the size in points, so one drawing unit is one point
        // and callers can use the same coordinates as for a PNG.
        body += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                std::to_string(width) + "pt\" height=\"" + std::to_string(height) + "pt\" viewBox=\"0 0 " +
                std::to_string(width) + " " + std::to_string(height) + "\">\n";
        body += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
    }

    void fillRect(double x, double y, double width, double height, Colour c, double alpha) override
    {
        body += "<rect x=\"" + number(x) + "\" y=\"" + number(y) + "\" width=\"" + number(width) + "\" height=\"" +
                number(height) + "\" fill=\"" + colour(c) + "\"" + opacity("fill-opacity", alpha) + "/>\n";
    }
    void strokeRect(double x, double y, double width, double height, Colour c) override
    {
        body += "<rect x=\"" + number(x) + "\" y=\"" + number(y) + "\" width=\"" + number(width) + "\" height=\"" +
                number(height) + "\" fill=\"none\" stroke=\"" + colour(c) + "\" stroke-width=\"1\"/>\n";
    }
    void polyline(const std::vector<Point>& points, Colour c, double width, bool dashed) override
    {
        body += "<polyline points=\"" + pointList(points) + "\" fill=\"none\" stroke=\"" + colour(c) +
                "\" stroke-width=\"" + number(width) + "\" stroke-linejoin=\"round\"" +
                (dashed ? " stroke-dasharray=\"5 4\"" : "") + "/>\n";
    }
    void polygon(const std::vector<Point>& points, Colour c, double alpha) override
    {
        body += "<polygon points=\"" + pointList(points) + "\" fill=\"" + colour(c) + "\"" +
                opacity("fill-opacity", alpha) + "/>\n";
    }
    void circle(double x, double y, double radius, Colour c) override
    {
        body += "<circle cx=\"" + number(x) + "\" cy=\"" + number(y) + "\" r=\"" + number(radius) + "\" fill=\"" +
                colour(c) + "\"/>\n";
    }
    void text(const std::string& s, double x, double y, double align, double size, bool bold, Colour c,
              bool vertical) override
    {
        // SVG offers three anchors in place of a free fraction, so align is mapped to the nearest;
        // callers pass 0, 0.5 or 1.
        const char* anchor = align < 0.25 ? "start" : align > 0.75 ? "end" : "middle";
        // The rotation names x and y as its centre, which matches the shift followed by a turn in
        // CairoCanvas. The text itself must pass through escaped().
        body += "<text x=\"" + number(x) + "\" y=\"" + number(y) + "\" font-family=\"Liberation Sans, Arial, sans-serif\" "
                "font-size=\"" + number(size) + "\"" + (bold ? " font-weight=\"bold\"" : "") + " text-anchor=\"" +
                anchor + "\" fill=\"" + colour(c) + "\"" +
                (vertical ? " transform=\"rotate(-90 " + number(x) + " " + number(y) + ")\"" : "") + ">" +
                escaped(s) + "</text>\n";
    }
    void clip(double x, double y, double width, double height) override
    {
        // A group refers to its clip path by id, so ids must be unique in the document; the
        // counter gives clip1, clip2 and so on.
        const std::string id = "clip" + std::to_string(++clips);
        body += "<clipPath id=\"" + id + "\"><rect x=\"" + number(x) + "\" y=\"" + number(y) + "\" width=\"" +
                number(width) + "\" height=\"" + number(height) + "\"/></clipPath>\n<g clip-path=\"url(#" + id +
                ")\">\n";
    }
    void unclip() override { body += "</g>\n"; }

    void write(ReplacingFile& file)
    {
        body += "</svg>\n";
        file.write(body);
    }

private:
    static std::string number(double value)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", value);
        return text;
    }
    // Rounds each channel to a byte: 0.2 times 255 is 51, hex 33, so axisInk becomes "#333333".
    // Channels outside 0 to 1 would not give two digits each.
    static std::string colour(Colour c)
    {
        char text[16];
        std::snprintf(text, sizeof text, "#%02x%02x%02x", static_cast<int>(std::lround(c.red * 255)),
                      static_cast<int>(std::lround(c.green * 255)), static_cast<int>(std::lround(c.blue * 255)));
        return text;
    }
    // Leaves the attribute out for an opaque shape, since full opacity is what SVG assumes without
    // it.
    static std::string opacity(const char* name, double alpha)
    {
        return alpha < 1.0 ? std::string(" ") + name + "=\"" + number(alpha) + "\"" : std::string();
    }
    static std::string pointList(const std::vector<Point>& points)
    {
        std::string list;
        for (const Point& p : points)
            list += (list.empty() ? "" : " ") + number(p.x) + "," + number(p.y);
        return list;
    }
    // Titles and network names can hold characters that are markup in XML; "A<B" has to become
    // "A&lt;B" or the document would not parse. Working character by character keeps the
    // ampersands it inserts from being escaped again. Other bytes, including those of UTF-8
    // sequences, pass unchanged.
    static std::string escaped(const std::string& s)
    {
        std::string out;
        for (char c : s) {
            switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
            }
        }
        return out;
    }

    std::string body;
    int clips = 0;
};

// A value range widened to whole tick steps of 1, 2, 2.5 or 5 times a power of ten.
struct Scale {
    double low, high, step;
};

Scale niceScale(double low, double high)
{
    // A range without extent would ask for the logarithm of zero below, so it is widened to 0.1.
    if (!(high > low))
        high = low + 0.1;
    const double rough = (high - low) / 5.0;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    double step = power;
    for (double factor : {1.0, 2.0, 2.5, 5.0, 10.0}) {
        step = factor * power;
        if (step >= rough)
            break;
    }
    return {std::floor(low / step) * step, std::ceil(high / step) * step, step};
}

std::string tickText(double value, double step)
{
    // The small subtraction absorbs rounding in the logarithm: for a step of 0.1 a result a hair
    // above 1 would otherwise round up to two decimals. Steps of 1 or more give no decimals.
    const int decimals = std::max(0, static_cast<int>(std::ceil(-std::log10(step) - 1e-9)));
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// The frame, grid, ticks and axis names of a panel. xTicks: values with their texts.
void drawAxes(Canvas& canvas, const PlotAxes& axes, const std::vector<std::pair<double, std::string>>& xTicks,
              const std::string& xName, const std::string& yName)
{
    // The step is added repeatedly and rounding errors build up, so the last tick may land
    // slightly above yHigh; half a step of tolerance keeps it without admitting another.
    for (double value = axes.yLow; value <= axes.yHigh + axes.yStep / 2; value += axes.yStep) {
        // A line one unit wide centred on a half coordinate fills one row of pixels exactly. On a
        // whole coordinate it would be smeared over two.
        const double y = std::round(axes.y(value)) + 0.5;
        canvas.polyline({{axes.left, y}, {axes.left + axes.width, y}}, gridInk, 1, false);
        canvas.polyline({{axes.left - 5, y}, {axes.left, y}}, axisInk, 1, false);
        // Right-aligned so that numbers of different lengths end at the ticks. The 4 units down
        // put the middle of the digits, not their baseline, at the grid line.
        canvas.text(tickText(value, axes.yStep), axes.left - 8, y + 4, 1.0, 12, false, ink);
    }
    for (const auto& [value, label] : xTicks) {
        const double x = std::round(axes.x(value)) + 0.5;
        const double bottom = axes.top + axes.height;
        canvas.polyline({{x, bottom}, {x, bottom + 5}}, axisInk, 1, false);
        canvas.text(label, x, bottom + 19, 0.5, 12, false, ink);
    }
    // Drawn after the grid so that the frame covers the ends of the grid lines.
    canvas.strokeRect(std::round(axes.left) + 0.5, std::round(axes.top) + 0.5, std::round(axes.width),
                      std::round(axes.height), axisInk);
    canvas.text(xName, axes.left + axes.width / 2, axes.top + axes.height + 40, 0.5, 13, false, ink);
    canvas.text(yName, axes.left - 50, axes.top + axes.height / 2, 0.5, 13, false, ink, true);
}

// Labels at the given heights, moved apart vertically so that none overlaps another.
std::vector<double> spreadLabels(std::vector<double> heights, double gap)
{
    // Sorts indices and leaves the heights in place, so each result stays at the position of its
    // label in the caller's list.
    std::vector<std::size_t> order(heights.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return heights[a] < heights[b]; });
    // Goes from the top of the picture down and pushes a label only when it is closer than gap to
    // the one above. Heights 100, 105 and 103 with gap 13 become 100, 126 and 113. The topmost
    // label does not move.
    for (std::size_t k = 1; k < order.size(); ++k)
        heights[order[k]] = std::max(heights[order[k]], heights[order[k - 1]] + gap);
    return heights;
}

void legend(Canvas& canvas, const std::array<bool, 4>& present, double centre, double y, const std::string& note)
{
    const double entryWidth = 200;
    int entries = 0;
    // A bool counts as 0 or 1 here. The number of entries is needed first to centre the row: three
    // trees take 600 units and start 300 left of the centre.
    for (TreeKind kind : allTreeKinds)
        entries += present[treeIndex(kind)];
    double x = centre - entries * entryWidth / 2.0;
    for (TreeKind kind : allTreeKinds) {
        if (!present[treeIndex(kind)])
            continue;
        const Colour c = treeColour(kind);
        // The swatch repeats what the ratio panels draw, a faint band, the median line and a dot,
        // with the same width and radius as medianLine().
        canvas.fillRect(x, y - 11, 36, 14, c, bandAlpha);
        canvas.polyline({{x, y - 4}, {x + 36, y - 4}}, c, 2.5, false);
        canvas.circle(x + 18, y - 4, 3.5, c);
        canvas.text(legendName(kind), x + 44, y, 0.0, 14, false, ink);
        x += entryWidth;
    }
    if (!note.empty())
        canvas.text(note, centre, y + 18, 0.5, 12, false, ink);
}

// Returns a reference into the row, so the row must outlive it. An empty optional means that the
// row has no such ratio, and callers must test for that before reading it.
const std::optional<RatioSpread>& ratioOf(const SummaryRow& row, Ratio ratio)
{
    return ratio == Ratio::Cost ? row.costRatio : row.delayRatio;
}

// The ratio panels of one network.
class RatioPanels {
public:
    // Keeps references to the canvas and the rows, so both must outlive the object. The size range
    // is fixed here so that the cost and delay panels share one horizontal axis.
    RatioPanels(Canvas& canvas, const std::vector<SummaryRow>& rows, int firstSize, int lastSize)
        : canvas(canvas), rows(rows), firstSize(firstSize), lastSize(lastSize)
    {
    }

    // Works in a fixed order: the value range from the quartiles, then the axes, then the data
    // inside a clip, and the tree names last. The range has to come first, because every later
    // position depends on it.
    void panel(double left, double top, double width, double height, Ratio ratio, const std::string& name)
    {
        // Starting both ends at 1 keeps the ratio 1 on the axis whatever the data, so the dashed
        // guide line has a place.
        double low = 1.0, high = 1.0;
        bool empty = true;
        for (const SummaryRow& row : rows) {
            if (const auto& spread = ratioOf(row, ratio)) {
                low = std::min(low, spread->lowerQuartile);
                high = std::max(high, spread->upperQuartile);
                empty = false;
            }
        }
        // Gives a panel without data a plausible axis, so the frame and the message can still be
        // drawn.
        if (empty)
            high = 1.5;
        // Leaves 3% of air above and below. Counting the range as at least 0.1 keeps the margin
        // above zero when all quartiles equal 1.
        const double margin = 0.03 * std::max(high - low, 0.1);
        const Scale scale = niceScale(low - margin, high + margin);
        PlotAxes axes;
        axes.left = left;
        axes.top = top;
        axes.width = width;
        axes.height = height;
        // Half a size on either side keeps the first and last points off the frame. It also gives
        // a study of one size an axis of width 1, where PlotAxes::x would otherwise divide by
        // zero.
        axes.xLow = firstSize - 0.5;
        axes.xHigh = lastSize + 0.5;
        axes.yLow = scale.low;
        axes.yHigh = scale.high;
        axes.yStep = scale.step;

        std::vector<std::pair<double, std::string>> ticks;
        // Integer division: up to 23 sizes get a tick each, 24 sizes get every second one and 48
        // every fourth, which keeps the labels from running together.
        const int sizeStep = std::max(1, (lastSize - firstSize + 1) / 12);
        for (int size = firstSize; size <= lastSize; size += sizeStep)
            ticks.emplace_back(size, std::to_string(size));
        drawAxes(canvas, axes, ticks, "group size (members)", name);
        if (scale.low <= 1.0 && 1.0 <= scale.high)
            canvas.polyline({{left, axes.y(1.0)}, {left + width, axes.y(1.0)}}, guideInk, 1, true);
        if (empty)
            canvas.text(ratio == Ratio::Cost ? "no tree to divide by" : "no shortest-path tree to divide by",
                        left + width / 2, top + height / 2, 0.5, 14, false, ink);

        // Bands first, then every median line above all of them, then the labels.
        canvas.clip(left, top, width, height);
        for (TreeKind kind : allTreeKinds)
            for (const auto& run : runsOf(kind, ratio))
                band(axes, kind, run);
        std::vector<TreeKind> labelled;
        std::vector<double> heights;
        double labelX = 0;
        for (TreeKind kind : allTreeKinds) {
            const auto runs = runsOf(kind, ratio);
            for (const auto& run : runs)
                medianLine(axes, kind, run);
            if (!runs.empty()) {
                labelled.push_back(kind);
                // The label belongs beside the end of the tree's last run; the 4 units down centre
                // the letters on the line. runsOf() returns no empty runs, so both back() calls
                // are valid.
                heights.push_back(axes.y(runs.back().back().second.median) + 4);
                labelX = axes.left + axes.width + 5;
            }
        }
        // The names stand to the right of the frame, where the clip would cut them off, so it has
        // to end first.
        canvas.unclip();
        const std::vector<double> placed = spreadLabels(heights, 13);
        for (std::size_t i = 0; i < labelled.size(); ++i)
            canvas.text(std::string(treeName(labelled[i])), labelX, placed[i], 0.0, 12, true,
                        treeColour(labelled[i]));
    }

private:
    using Run = std::vector<std::pair<int, RatioSpread>>;

    // Splits a tree's rows into stretches without a missing ratio, so that lines and bands break
    // at a gap instead of bridging it. Ratios at sizes 6 and 7, none at 8 and one at 9 give the
    // runs {6, 7} and {9}. Gaps are found in the order of the rows; the sorting by size afterwards
    // happens within a run.
    std::vector<Run> runsOf(TreeKind kind, Ratio ratio) const
    {
        std::vector<Run> runs(1);
        for (const SummaryRow& row : rows) {
            if (row.tree != kind)
                continue;
            if (ratioOf(row, ratio))
                runs.back().emplace_back(row.size, *ratioOf(row, ratio));
            else if (!runs.back().empty())
                runs.emplace_back();
        }
        // The last run is still empty when the tree has no ratio at all or its final row lacks
        // one. Removing it ensures that no returned run is empty, which band() and panel() rely
        // on.
        if (runs.back().empty())
            runs.pop_back();
        for (Run& run : runs)
            std::stable_sort(run.begin(), run.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        return runs;
    }

    void band(const PlotAxes& axes, TreeKind kind, const Run& run)
    {
        // A polygon over a single size would have no width, so the band becomes a bar 12 units
        // wide. The upper quartile has the smaller y, which makes the height below positive.
        if (run.size() == 1) {
            const double x = axes.x(run[0].first);
            const double upper = axes.y(run[0].second.upperQuartile);
            canvas.fillRect(x - 6, upper, 12, axes.y(run[0].second.lowerQuartile) - upper, treeColour(kind), bandAlpha);
            return;
        }
        // The outline runs left to right along the upper quartiles and back along the lower ones,
        // so it closes without crossing itself.
        std::vector<Point> outline;
        for (const auto& [size, spread] : run)
            outline.push_back({axes.x(size), axes.y(spread.upperQuartile)});
        for (auto point = run.rbegin(); point != run.rend(); ++point)
            outline.push_back({axes.x(point->first), axes.y(point->second.lowerQuartile)});
        canvas.polygon(outline, treeColour(kind), bandAlpha);
    }

    void medianLine(const PlotAxes& axes, TreeKind kind, const Run& run)
    {
        std::vector<Point> line;
        for (const auto& [size, spread] : run)
            line.push_back({axes.x(size), axes.y(spread.median)});
        canvas.polyline(line, treeColour(kind), 2.5, false);
        // The dots mark the sizes actually measured. For a run of one size the line has no length
        // and the dot is what shows it.
        for (const Point& p : line)
            canvas.circle(p.x, p.y, 3.5, treeColour(kind));
    }

    Canvas& canvas;
    const std::vector<SummaryRow>& rows;
    int firstSize, lastSize;
};

// Cairo's PNG stream writer puts the picture into the file's writer, which
// knows the system's reason when a write fails.
cairo_status_t writeToFile(void* closure, const unsigned char* data, unsigned int length)
{
    // The closure is the ReplacingFile that drawPicture passes to Cairo. The state of its stream
    // is turned into a Cairo status, so a failed write makes Cairo give up.
    ReplacingFile& file = *static_cast<ReplacingFile*>(closure);
    file.write(std::string_view(reinterpret_cast<const char*>(data), length));
    return file.stream() ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

// Makes the picture with the painter and replaces the file with it: Svg
// through SvgCanvas, Png through Cairo.
template <class Paint>
void drawPicture(const std::string& fileName, PlotFormat format, int width, int height, Paint paint)
{
    // Either format reaches commit() only after the whole picture has been written; an exception
    // from the painter or from Cairo leaves this function before that.
    ReplacingFile file(fileName);
    if (format == PlotFormat::Svg) {
        SvgCanvas canvas(width, height);
        paint(static_cast<Canvas&>(canvas));
        canvas.write(file);
        file.commit();
        return;
    }
    auto check = [&](cairo_status_t status) {
        if (status != CAIRO_STATUS_SUCCESS)
            throw std::runtime_error(fileName + ": the picture cannot be written: " + cairo_status_to_string(status));
    };
    // Cairo reports failure through an object in an error state, not through a null pointer, so
    // the status is checked after creation. The smart pointers release the surface and context
    // even when a check throws.
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height), cairo_surface_destroy);
    check(cairo_surface_status(surface.get()));
    {
        // The inner scope releases the context before the surface is written out.
        std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr(cairo_create(surface.get()), cairo_destroy);
        // A new image surface starts out black, so the page is painted white before anything else;
        // SvgCanvas does the same with a white rectangle.
        cairo_set_source_rgb(cr.get(), 1, 1, 1);
        cairo_paint(cr.get());
        CairoCanvas canvas(cr.get());
        paint(static_cast<Canvas&>(canvas));
        // Catches whatever went wrong in the painter, since the context keeps its error status
        // through all later calls.
        check(cairo_status(cr.get()));
    }
    const cairo_status_t written = cairo_surface_write_to_png_stream(surface.get(), writeToFile, &file);
    // A write that failed is told with the system's reason, anything else with Cairo's.
    if (!file.stream())
        file.commit();
    check(written);
    file.commit();
}

// A tree counts as present as soon as one row names it, even if that row has no ratio to draw.
std::array<bool, 4> treesOf(const std::vector<NetworkResult>& networks)
{
    std::array<bool, 4> present{};
    for (const NetworkResult& network : networks)
        for (const SummaryRow& row : network.rows)
            present[treeIndex(row.tree)] = true;
    return present;
}

// One cell holds two panels, each 410 wide, at 80 and 630. The second ends at 1040, which leaves
// 60 units for the tree names at its right.
constexpr double cellWidth = 1100;
constexpr double gridCellHeight = 420;
constexpr double gridTop = 90;

// One network fills the page, two to four make two columns and more make three.
int gridColumns(std::size_t networks) { return networks <= 1 ? 1 : networks <= 4 ? 2 : 3; }

// Each link has two ends, hence the factor 2: 10 nodes with 15 links average 3. A network without
// nodes gives 0 instead of a division by zero.
double averageDegree(const NetworkResult& network)
{
    return network.nodes > 0 ? 2.0 * static_cast<double>(network.links) / network.nodes : 0.0;
}

}  // namespace

// Maps linearly, or by logarithm when logX is set; then the value and both limits must be above
// zero. On a logarithmic axis from 10 to 1000 the value 100 falls in the middle. Values beyond the
// limits are not held back but land outside the frame, which is why curves are drawn under a clip.
double PlotAxes::x(double value) const
{
    if (logX)
        return left + (std::log10(value) - std::log10(xLow)) / (std::log10(xHigh) - std::log10(xLow)) * width;
    return left + (value - xLow) / (xHigh - xLow) * width;
}

// Turned over because y grows downwards: yLow lies on the bottom edge of the panel and yHigh on
// the top edge.
double PlotAxes::y(double value) const
{
    return top + height - (value - yLow) / (yHigh - yLow) * height;
}

void drawStudyPlot(const std::string& fileName, PlotFormat format, const std::vector<NetworkResult>& networks,
                   const std::string& title)
{
    bool anyRow = false;
    for (const NetworkResult& network : networks)
        anyRow = anyRow || !network.rows.empty();
    if (!anyRow)
        throw std::runtime_error(fileName + ": nothing to plot");
    const bool grid = networks.size() > 1;
    const int columns = gridColumns(networks.size());
    // Rounds up so that a partly filled row counts: 5 networks in 3 columns give (5 + 2) / 3 = 2
    // rows, and a height of 90 + 2 * 420 = 930.
    const int gridRows = static_cast<int>((networks.size() + columns - 1) / columns);
    const int width = static_cast<int>(cellWidth) * columns;
    const int height = grid ? static_cast<int>(gridTop + gridRows * gridCellHeight) : studyPlotHeight;
    drawPicture(fileName, format, width, height, [&](Canvas& canvas) {
        canvas.text(title, width / 2.0, 28, 0.5, 17, true, ink);
        legend(canvas, treesOf(networks), width / 2.0, 56, "lines: median; bands: 25th to 75th percentile");
        // The cell follows from the index n, so a network without rows leaves its cell blank and
        // the others keep their places.
        for (std::size_t n = 0; n < networks.size(); ++n) {
            const NetworkResult& network = networks[n];
            if (network.rows.empty())
                continue;
            // Taken from the network's own rows, since not every network need have all sizes; each
            // cell therefore has its own horizontal axis.
            int firstSize = std::numeric_limits<int>::max(), lastSize = std::numeric_limits<int>::min();
            for (const SummaryRow& row : network.rows) {
                firstSize = std::min(firstSize, row.size);
                lastSize = std::max(lastSize, row.size);
            }
            const double x = cellWidth * static_cast<double>(n % columns);
            // A single network uses the full height: 90 units above for the title and legend and
            // 60 below for tick labels and the axis name. In a grid the cell spends 40 above and
            // 70 below instead.
            double top = 90, panelHeight = studyPlotHeight - 150;
            if (grid) {
                const double cellTop = gridTop + gridCellHeight * static_cast<double>(n / columns);
                canvas.text(network.name + ": " + std::to_string(network.nodes) + " nodes, " +
                                std::to_string(network.links) + " links",
                            x + cellWidth / 2, cellTop + 24, 0.5, 15, true, ink);
                top = cellTop + 40;
                panelHeight = gridCellHeight - 110;
            }
            RatioPanels panels(canvas, network.rows, firstSize, lastSize);
            panels.panel(x + 80, top, 410, panelHeight, Ratio::Cost, "cost / best cost");
            panels.panel(x + 630, top, 410, panelHeight, Ratio::Delay, "max delay / spt max delay");
        }
    });
}

// Wraps the rows in a NetworkResult without a name. That is enough, because the heading with the
// name and counts is drawn only when there are several networks.
void drawStudyPlot(const std::string& fileName, PlotFormat format, const std::vector<SummaryRow>& rows,
                   const std::string& title)
{
    NetworkResult network;
    network.rows = rows;
    drawStudyPlot(fileName, format, std::vector<NetworkResult>{network}, title);
}

namespace {

constexpr int cdfPoints = 200;

// The rectangle of panel 0 (left) or 1 (right) of a picture with one row of panels.
PlotAxes panelRectangle(int panel)
{
    PlotAxes axes;
    axes.left = panel == 0 ? 80 : 630;
    axes.top = 90;
    axes.width = 410;
    axes.height = studyPlotHeight - 150;
    return axes;
}

// Interpolates between neighbours of a sample in ascending order. The sample must not be empty, or
// the size minus one would wrap round. For {1.0, 1.2, 1.6} and p = 0.25 the position is 0.5,
// halfway between the first two, giving 1.1. At p = 1 there is no upper neighbour and the last
// value is returned.
float sampleQuantile(const std::vector<float>& sorted, double p)
{
    const double position = p * static_cast<double>(sorted.size() - 1);
    const std::size_t below = static_cast<std::size_t>(std::floor(position));
    if (below + 1 >= sorted.size())
        return sorted.back();
    const double fraction = position - static_cast<double>(below);
    return static_cast<float>(sorted[below] + fraction * (sorted[below + 1] - sorted[below]));
}

}  // namespace

// The samples must be sorted in ascending order, as the smallest is read from the front. The axis
// ends near the 99th percentile, not the maximum, so that a few extreme groups do not squeeze the
// curves together. As in the ratio panels, 1 is always within the range.
PlotAxes cdfAxes(int panel, const RatioSamples& ratios)
{
    double low = 1.0, high = 1.0;
    for (const std::vector<float>& sorted : ratios) {
        if (sorted.empty())
            continue;
        low = std::min<double>(low, sorted.front());
        high = std::max<double>(high, sampleQuantile(sorted, 0.99));
    }
    const double margin = 0.03 * std::max(high - low, 0.1);
    const Scale scale = niceScale(low - margin, high + margin);
    PlotAxes axes = panelRectangle(panel);
    axes.xLow = scale.low;
    axes.xHigh = scale.high;
    axes.xStep = scale.step;
    axes.yLow = 0;
    axes.yHigh = 1;
    axes.yStep = 0.2;
    return axes;
}

void drawCdfPlot(const std::string& fileName, PlotFormat format, const RatioSamples& costRatios,
                 const RatioSamples& delayRatios, const std::string& title)
{
    std::array<bool, 4> present{};
    bool any = false;
    for (TreeKind kind : allTreeKinds) {
        // A tree with samples in only one of the panels still counts, because the two panels share
        // one legend.
        present[treeIndex(kind)] = !costRatios[treeIndex(kind)].empty() || !delayRatios[treeIndex(kind)].empty();
        any = any || present[treeIndex(kind)];
    }
    if (!any)
        throw std::runtime_error(fileName + ": nothing to plot");
    drawPicture(fileName, format, studyPlotWidth, studyPlotHeight, [&](Canvas& canvas) {
        canvas.text(title, studyPlotWidth / 2.0, 28, 0.5, 17, true, ink);
        legend(canvas, present, studyPlotWidth / 2.0, 56, "share of groups with a ratio at most x; labels at the medians");
        for (int panel = 0; panel < 2; ++panel) {
            const RatioSamples& ratios = panel == 0 ? costRatios : delayRatios;
            const PlotAxes axes = cdfAxes(panel, ratios);
            std::vector<std::pair<double, std::string>> ticks;
            for (double value = axes.xLow; value <= axes.xHigh + axes.xStep / 2; value += axes.xStep)
                ticks.emplace_back(value, tickText(value, axes.xStep));
            drawAxes(canvas, axes, ticks, panel == 0 ? "cost / best cost" : "max delay / spt max delay",
                     "share of groups");
            if (axes.xLow <= 1.0 && 1.0 <= axes.xHigh)
                canvas.polyline({{axes.x(1.0), axes.top}, {axes.x(1.0), axes.top + axes.height}}, guideInk, 1, true);
            // The axis may stop short of the largest ratios, so the ends of the curves have to be
            // cut at the frame.
            canvas.clip(axes.left, axes.top, axes.width, axes.height);
            std::vector<TreeKind> labelled;
            std::vector<double> heights;
            std::vector<double> xs;
            for (TreeKind kind : allTreeKinds) {
                const std::vector<float>& sorted = ratios[treeIndex(kind)];
                if (sorted.empty())
                    continue;
                // The CDF through the quantiles: from the smallest ratio at 0 to the largest at 1.
                std::vector<Point> line;
                for (int k = 0; k <= cdfPoints; ++k) {
                    // Steps evenly through the shares and looks up the ratio for each, so a curve
                    // takes 201 points however many groups were studied.
                    const double p = static_cast<double>(k) / cdfPoints;
                    line.push_back({axes.x(sampleQuantile(sorted, p)), axes.y(p)});
                }
                // Carries the curve on at share 1 past the right edge, where the clip trims it.
                // Without this point a tree whose largest ratio lies inside the axis would end in
                // mid-panel.
                line.push_back({axes.left + axes.width + 10, axes.y(1.0)});
                canvas.polyline(line, treeColour(kind), 2.5, false);
                labelled.push_back(kind);
                // Puts the name just right of the median but at least 50 units inside the right
                // edge, so that it stays within the panel.
                xs.push_back(std::min(axes.x(sampleQuantile(sorted, 0.5)) + 6, axes.left + axes.width - 50));
                // All names start at the height of share 0.5, so spreadLabels stacks them 13 units
                // apart.
                heights.push_back(axes.y(0.5) + 4);
            }
            canvas.unclip();
            const std::vector<double> placed = spreadLabels(heights, 13);
            for (std::size_t i = 0; i < labelled.size(); ++i)
                canvas.text(std::string(treeName(labelled[i])), xs[i], placed[i], 0.0, 12, true,
                            treeColour(labelled[i]));
        }
    });
}

// Chooses the axes of one panel: nodes on a logarithmic scale for panel 0, average degree on a
// linear one for panel 1. The list must not be empty, or xLow would keep its starting value;
// drawSummaryPlot checks that beforehand.
PlotAxes summaryAxes(int panel, const std::vector<NetworkResult>& networks)
{
    double xLow = std::numeric_limits<double>::max(), xHigh = 0, yLow = 1.0, yHigh = 1.0;
    for (const NetworkResult& network : networks) {
        const double x = panel == 0 ? network.nodes : averageDegree(network);
        xLow = std::min(xLow, x);
        xHigh = std::max(xHigh, x);
        for (double ratio : network.medianCostRatio) {
            // A median of zero or less stands for a tree without a ratio in this network; counting
            // it would drag the axis down to 0.
            if (ratio > 0) {
                yLow = std::min(yLow, ratio);
                yHigh = std::max(yHigh, ratio);
            }
        }
    }
    const double margin = 0.05 * std::max(yHigh - yLow, 0.1);
    const Scale y = niceScale(yLow - margin, yHigh + margin);
    PlotAxes axes = panelRectangle(panel);
    axes.yLow = y.low;
    axes.yHigh = y.high;
    axes.yStep = y.step;
    if (panel == 0) {
        // Decades, widened to a whole power of ten at each end.
        axes.logX = true;
        // Networks of 34 to 754 nodes get an axis from 10 to 1000. The floor of 1 avoids the
        // logarithm of zero.
        axes.xLow = std::pow(10.0, std::floor(std::log10(std::max(1.0, xLow))));
        // Spans at least one decade: if every network has 100 nodes, the axis runs from 100 to
        // 1000 instead of having no width.
        axes.xHigh = std::pow(10.0, std::ceil(std::log10(std::max(xHigh, axes.xLow * 10))));
        axes.xStep = 10;
    } else {
        // The 0.2 on either side keeps points off the frame and gives a single network an axis
        // with some width. The lower end is held at 0 because a degree cannot be negative.
        const Scale x = niceScale(std::max(0.0, xLow - 0.2), xHigh + 0.2);
        axes.xLow = x.low;
        axes.xHigh = x.high;
        axes.xStep = x.step;
    }
    return axes;
}

void drawSummaryPlot(const std::string& fileName, PlotFormat format, const std::vector<NetworkResult>& networks,
                     const std::string& title)
{
    if (networks.empty())
        throw std::runtime_error(fileName + ": nothing to plot");
    std::array<bool, 4> present{};
    for (const NetworkResult& network : networks)
        for (TreeKind kind : allTreeKinds)
            present[treeIndex(kind)] = present[treeIndex(kind)] || network.medianCostRatio[treeIndex(kind)] > 0;
    drawPicture(fileName, format, studyPlotWidth, studyPlotHeight, [&](Canvas& canvas) {
        canvas.text(title, studyPlotWidth / 2.0, 28, 0.5, 17, true, ink);
        legend(canvas, present, studyPlotWidth / 2.0, 56,
               "one point per network and tree: median cost / best cost over all its groups");
        for (int panel = 0; panel < 2; ++panel) {
            const PlotAxes axes = summaryAxes(panel, networks);
            std::vector<std::pair<double, std::string>> ticks;
            if (axes.logX) {
                // Ticks go up by a factor of ten. The slight allowance keeps the last decade if
                // rounding has put it just above xHigh.
                for (double decade = axes.xLow; decade <= axes.xHigh * 1.001; decade *= 10)
                    ticks.emplace_back(decade, tickText(decade, 1));
            } else {
                for (double value = axes.xLow; value <= axes.xHigh + axes.xStep / 2; value += axes.xStep)
                    ticks.emplace_back(value, tickText(value, axes.xStep));
            }
            drawAxes(canvas, axes, ticks, panel == 0 ? "nodes" : "average degree (2 links / nodes)",
                     "median cost / best cost");
            if (axes.yLow <= 1.0 && 1.0 <= axes.yHigh)
                canvas.polyline({{axes.left, axes.y(1.0)}, {axes.left + axes.width, axes.y(1.0)}}, guideInk, 1, true);
            // Trees form the outer loop, so where points coincide the tree later in allTreeKinds
            // lies on top.
            for (TreeKind kind : allTreeKinds) {
                for (const NetworkResult& network : networks) {
                    const double ratio = network.medianCostRatio[treeIndex(kind)];
                    if (ratio <= 0)
                        continue;
                    const double x = axes.x(panel == 0 ? network.nodes : averageDegree(network));
                    canvas.circle(x, axes.y(ratio), 4, treeColour(kind));
                    // The points of one network share the same x within a panel, so the name is
                    // written beside the shared tree's point alone and not once per tree.
                    if (kind == TreeKind::Shared)
                        canvas.text(network.name, x + 6, axes.y(ratio) - 5, 0.0, 9, false, guideInk);
                }
            }
        }
    });
}
