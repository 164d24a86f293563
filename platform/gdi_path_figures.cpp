// The figures of a Cairo path: each starts with a move and runs through
// lines and curves, perhaps closed. The layer's own stroke code looks at
// them one by one and gives back to Cairo what it does not draw itself.

#include "platform/gdi_state.h"

namespace platform::gdi {

// The figures of a path as Cairo hands it out: each starts with a move.
PathFigures figuresOf(const cairo_path_t& path) {
    PathFigures result;
    std::vector<PathFigure>& figures = result.figures;
    std::vector<Point>& points = result.points;
    points.reserve(static_cast<std::size_t>(path.num_data) / 2);
    // Where each figure's points start, until the array stops growing.
    std::vector<std::size_t> firstPoint;
    for (int i = 0; i < path.num_data; i += path.data[i].header.length) {
        const cairo_path_data_t* element = &path.data[i];
        if (element->header.type == CAIRO_PATH_MOVE_TO || figures.empty()) {
            if (!figures.empty()) figures.back().endElement = i;
            figures.emplace_back().firstElement = i;
            firstPoint.push_back(points.size());
        }
        PathFigure& figure = figures.back();
        switch (element->header.type) {
        case CAIRO_PATH_MOVE_TO:
        case CAIRO_PATH_LINE_TO: points.push_back({element[1].point.x, element[1].point.y}); break;
        case CAIRO_PATH_CURVE_TO:
            figure.curved = true;
            points.push_back({element[3].point.x, element[3].point.y});
            break;
        case CAIRO_PATH_CLOSE_PATH: figure.closed = true; break;
        }
    }
    if (!figures.empty()) figures.back().endElement = path.num_data;
    for (std::size_t f = 0; f < figures.size(); ++f) {
        const std::size_t end = f + 1 < figures.size() ? firstPoint[f + 1] : points.size();
        figures[f].points = std::span<const Point>(points.data() + firstPoint[f], end - firstPoint[f]);
    }
    return result;
}

// Adds the path elements [first, end) to the current path.
void appendElements(cairo_t* cr, const cairo_path_t& path, int first, int end) {
    for (int i = first; i < end; i += path.data[i].header.length) {
        const cairo_path_data_t* data = &path.data[i];
        switch (data->header.type) {
        case CAIRO_PATH_MOVE_TO: cairo_move_to(cr, data[1].point.x, data[1].point.y); break;
        case CAIRO_PATH_LINE_TO: cairo_line_to(cr, data[1].point.x, data[1].point.y); break;
        case CAIRO_PATH_CURVE_TO:
            cairo_curve_to(cr, data[1].point.x, data[1].point.y, data[2].point.x, data[2].point.y, data[3].point.x,
                           data[3].point.y);
            break;
        case CAIRO_PATH_CLOSE_PATH: cairo_close_path(cr); break;
        }
    }
}

}  // namespace platform::gdi
