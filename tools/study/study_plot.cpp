#include "tools/study/study_plot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <numbers>
#include <optional>
#include <stdexcept>
#include <string_view>

#include <cairo-svg.h>
#include <cairo.h>

#include "topology/replacing_file.h"

namespace {

struct Colour {
    double red, green, blue;
};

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

struct Rect {
    double x, y, width, height;
};

// The value range of a panel, widened to whole tick steps of 1, 2 or 5 times a power of ten.
struct Scale {
    double low, high, step;
};

Scale niceScale(double low, double high)
{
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
    const int decimals = std::max(0, static_cast<int>(std::ceil(-std::log10(step) - 1e-9)));
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

enum class Ratio { Cost, Delay };

const std::optional<RatioSpread>& ratioOf(const SummaryRow& row, Ratio ratio)
{
    return ratio == Ratio::Cost ? row.costRatio : row.delayRatio;
}

class PlotPainter {
public:
    PlotPainter(cairo_t* cr, const std::vector<SummaryRow>& rows) : cr(cr), rows(rows)
    {
        for (const SummaryRow& row : rows) {
            firstSize = std::min(firstSize, row.size);
            lastSize = std::max(lastSize, row.size);
            present[treeIndex(row.tree)] = true;
        }
    }

    void paint(const std::string& title)
    {
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
        cairo_set_font_size(cr, 17);
        text(title, studyPlotWidth / 2.0, 28, 0.5);
        legend(studyPlotWidth / 2.0, 56);
        const double top = 90, panelHeight = studyPlotHeight - top - 60;
        panel({80, top, 430, panelHeight}, Ratio::Cost, "cost / steiner cost");
        panel({630, top, 430, panelHeight}, Ratio::Delay, "max delay / spt max delay");
    }

private:
    // Text with its left edge (align 0), centre (0.5) or right edge (1) at x, baseline at y.
    void text(const std::string& s, double x, double y, double align)
    {
        cairo_text_extents_t extents;
        cairo_text_extents(cr, s.c_str(), &extents);
        cairo_move_to(cr, x - align * extents.x_advance, y);
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
        cairo_show_text(cr, s.c_str());
    }

    void legend(double centre, double y)
    {
        cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, 14);
        const double entryWidth = 200;
        int entries = 0;
        for (TreeKind kind : allTreeKinds)
            entries += present[treeIndex(kind)];
        double x = centre - entries * entryWidth / 2.0;
        for (TreeKind kind : allTreeKinds) {
            if (!present[treeIndex(kind)])
                continue;
            const Colour c = treeColour(kind);
            cairo_set_source_rgba(cr, c.red, c.green, c.blue, 0.2);
            cairo_rectangle(cr, x, y - 11, 36, 14);
            cairo_fill(cr);
            cairo_set_source_rgb(cr, c.red, c.green, c.blue);
            cairo_set_line_width(cr, 2.5);
            cairo_move_to(cr, x, y - 4);
            cairo_line_to(cr, x + 36, y - 4);
            cairo_stroke(cr);
            cairo_arc(cr, x + 18, y - 4, 3.5, 0, 2 * std::numbers::pi);
            cairo_fill(cr);
            text(legendName(kind), x + 44, y, 0.0);
            x += entryWidth;
        }
        cairo_set_font_size(cr, 12);
        text("lines: median; bands: 25th to 75th percentile", centre, y + 18, 0.5);
    }

    static std::string legendName(TreeKind kind)
    {
        switch (kind) {
        case TreeKind::Shared: return "shared (pruned MST)";
        case TreeKind::ShortestPath: return "spt (shortest paths)";
        case TreeKind::Approximate: return "approx (Mehlhorn)";
        case TreeKind::Steiner: return "steiner (exact)";
        }
        return "";
    }

    double xOf(const Rect& area, double size) const
    {
        const double low = firstSize - 0.5, high = lastSize + 0.5;
        return area.x + (size - low) / (high - low) * area.width;
    }

    double yOf(const Rect& area, const Scale& scale, double value) const
    {
        return area.y + area.height - (value - scale.low) / (scale.high - scale.low) * area.height;
    }

    void panel(const Rect& area, Ratio ratio, const std::string& name)
    {
        double low = 1.0, high = 1.0;
        bool empty = true;
        for (const SummaryRow& row : rows) {
            if (const auto& spread = ratioOf(row, ratio)) {
                low = std::min(low, spread->lowerQuartile);
                high = std::max(high, spread->upperQuartile);
                empty = false;
            }
        }
        if (empty)
            high = 1.5;
        const double margin = 0.03 * std::max(high - low, 0.1);
        const Scale scale = niceScale(low - margin, high + margin);

        // Grid, ticks and their labels.
        cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, 12);
        cairo_set_line_width(cr, 1);
        for (double value = scale.low; value <= scale.high + scale.step / 2; value += scale.step) {
            const double y = std::round(yOf(area, scale, value)) + 0.5;
            cairo_set_source_rgb(cr, 0.9, 0.9, 0.9);
            cairo_move_to(cr, area.x, y);
            cairo_line_to(cr, area.x + area.width, y);
            cairo_stroke(cr);
            cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
            cairo_move_to(cr, area.x - 5, y);
            cairo_line_to(cr, area.x, y);
            cairo_stroke(cr);
            text(tickText(value, scale.step), area.x - 8, y + 4, 1.0);
        }
        const int sizeStep = std::max(1, (lastSize - firstSize + 1) / 12);
        for (int size = firstSize; size <= lastSize; size += sizeStep) {
            const double x = std::round(xOf(area, size)) + 0.5;
            cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
            cairo_move_to(cr, x, area.y + area.height);
            cairo_line_to(cr, x, area.y + area.height + 5);
            cairo_stroke(cr);
            text(std::to_string(size), x, area.y + area.height + 19, 0.5);
        }
        if (scale.low <= 1.0 && 1.0 <= scale.high) {
            const double dash[] = {5, 4};
            cairo_set_dash(cr, dash, 2, 0);
            cairo_set_source_rgb(cr, 0.45, 0.45, 0.45);
            cairo_move_to(cr, area.x, yOf(area, scale, 1.0));
            cairo_line_to(cr, area.x + area.width, yOf(area, scale, 1.0));
            cairo_stroke(cr);
            cairo_set_dash(cr, nullptr, 0, 0);
        }

        if (empty) {
            cairo_set_font_size(cr, 14);
            text(ratio == Ratio::Cost ? "no exact Steiner tree to divide by" : "no shortest-path tree to divide by",
                 area.x + area.width / 2, area.y + area.height / 2, 0.5);
        }
        cairo_save(cr);
        cairo_rectangle(cr, area.x, area.y, area.width, area.height);
        cairo_clip(cr);
        for (TreeKind kind : allTreeKinds)
            series(area, scale, ratio, kind);
        cairo_restore(cr);

        // Frame and axis names.
        cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
        cairo_set_line_width(cr, 1);
        cairo_rectangle(cr, std::round(area.x) + 0.5, std::round(area.y) + 0.5, std::round(area.width),
                        std::round(area.height));
        cairo_stroke(cr);
        cairo_set_font_size(cr, 13);
        text("group size (members)", area.x + area.width / 2, area.y + area.height + 40, 0.5);
        cairo_save(cr);
        cairo_translate(cr, area.x - 50, area.y + area.height / 2);
        cairo_rotate(cr, -std::numbers::pi / 2);
        text(name, 0, 0, 0.5);
        cairo_restore(cr);
    }

    // The tree's band and median line, broken where a size has no ratio.
    void series(const Rect& area, const Scale& scale, Ratio ratio, TreeKind kind)
    {
        std::vector<std::vector<std::pair<int, RatioSpread>>> runs(1);
        for (int size = firstSize; size <= lastSize; ++size) {
            const SummaryRow* found = nullptr;
            for (const SummaryRow& row : rows)
                if (row.size == size && row.tree == kind && ratioOf(row, ratio))
                    found = &row;
            if (found)
                runs.back().emplace_back(size, *ratioOf(*found, ratio));
            else if (!runs.back().empty())
                runs.emplace_back();
        }
        const Colour c = treeColour(kind);
        for (const auto& run : runs) {
            if (run.empty())
                continue;
            cairo_set_source_rgba(cr, c.red, c.green, c.blue, 0.18);
            if (run.size() == 1) {
                const double x = xOf(area, run[0].first);
                cairo_rectangle(cr, x - 6, yOf(area, scale, run[0].second.upperQuartile), 12,
                                yOf(area, scale, run[0].second.lowerQuartile) -
                                    yOf(area, scale, run[0].second.upperQuartile));
            } else {
                for (const auto& [size, spread] : run)
                    cairo_line_to(cr, xOf(area, size), yOf(area, scale, spread.upperQuartile));
                for (auto point = run.rbegin(); point != run.rend(); ++point)
                    cairo_line_to(cr, xOf(area, point->first), yOf(area, scale, point->second.lowerQuartile));
                cairo_close_path(cr);
            }
            cairo_fill(cr);
            cairo_set_source_rgb(cr, c.red, c.green, c.blue);
            cairo_set_line_width(cr, 2.5);
            for (const auto& [size, spread] : run)
                cairo_line_to(cr, xOf(area, size), yOf(area, scale, spread.median));
            cairo_stroke(cr);
            for (const auto& [size, spread] : run) {
                cairo_arc(cr, xOf(area, size), yOf(area, scale, spread.median), 3.5, 0, 2 * std::numbers::pi);
                cairo_fill(cr);
            }
        }
    }

    cairo_t* cr;
    const std::vector<SummaryRow>& rows;
    int firstSize = std::numeric_limits<int>::max();
    int lastSize = std::numeric_limits<int>::min();
    std::array<bool, 4> present{};
};

void check(cairo_status_t status, const std::string& fileName)
{
    if (status != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error(fileName + ": the picture cannot be written: " + cairo_status_to_string(status));
}

// Cairo's stream writers put the picture into the file's writer, which
// knows the system's reason when a write fails.
cairo_status_t writeToFile(void* closure, const unsigned char* data, unsigned int length)
{
    ReplacingFile& file = *static_cast<ReplacingFile*>(closure);
    file.write(std::string_view(reinterpret_cast<const char*>(data), length));
    return file.stream() ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

}  // namespace

void drawStudyPlot(const std::string& fileName, PlotFormat format, const std::vector<SummaryRow>& rows,
                   const std::string& title)
{
    if (rows.empty())
        throw std::runtime_error(fileName + ": nothing to plot");
    ReplacingFile file(fileName);
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        format == PlotFormat::Png
            ? cairo_image_surface_create(CAIRO_FORMAT_RGB24, studyPlotWidth, studyPlotHeight)
            : cairo_svg_surface_create_for_stream(writeToFile, &file, studyPlotWidth, studyPlotHeight),
        cairo_surface_destroy);
    check(cairo_surface_status(surface.get()), fileName);
    {
        std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr(cairo_create(surface.get()), cairo_destroy);
        PlotPainter(cr.get(), rows).paint(title);
        check(cairo_status(cr.get()), fileName);
    }
    cairo_status_t written = format == PlotFormat::Png
                                 ? cairo_surface_write_to_png_stream(surface.get(), writeToFile, &file)
                                 : CAIRO_STATUS_SUCCESS;
    cairo_surface_finish(surface.get());
    if (format == PlotFormat::Svg)
        written = cairo_surface_status(surface.get());
    // A write that failed is told with the system's reason, anything else with Cairo's.
    if (!file.stream())
        file.commit();
    check(written, fileName);
    file.commit();
}
