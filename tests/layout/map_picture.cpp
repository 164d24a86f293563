// layout-map-picture: draws the map of a topology file to a PNG, to look at
// layouts without the display: the panel frame, the title line, the legend
// box, the links, the node circles and the labels the map shows.
//
//   layout-map-picture TOPOLOGY OUT.png [--weight W] [--no-coordinates] [--scale S]

#include <cairo.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "layout/network_map.h"
#include "layout/panel_area.h"
#include "tests/layout/zoo_topology.h"
#include "topology/load_topology.h"

// Arguments from the third on may come in any order, and one that matches no option is passed
// over. Too few arguments end with 2, an exception caught below with 1.
int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: layout-map-picture TOPOLOGY OUT.png [--weight W] [--no-coordinates] [--scale S]\n");
        return 2;
    }
    bool dropCoordinates = false;
    std::string weight;
    double scale = 1.5;
    for (int i = 3; i < argc; ++i) {
        // The i + 1 < argc tests keep argv[++i] from reading past the last argument.
        if (std::strcmp(argv[i], "--no-coordinates") == 0)
            dropCoordinates = true;
        else if (std::strcmp(argv[i], "--weight") == 0 && i + 1 < argc)
            weight = argv[++i];
        else if (std::strcmp(argv[i], "--scale") == 0 && i + 1 < argc)
            scale = std::stod(argv[++i]);
    }
    try {
        Topology topology = loadTopology(argv[1], weight);
        if (dropCoordinates)
            topology = layouttest::withoutCoordinates(topology);
        const NetworkMap map = layoutNetwork(topology);

        // The map is laid out in 600 by 400 units. The scale turns them into pixels, fractions cut
        // off: 1.5 gives 900 by 600.
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, int(600 * scale), int(400 * scale));
        cairo_t* cr = cairo_create(surface);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        // From here on coordinates, line widths and font sizes are in map units, so the width of 2
        // becomes 3 pixels at scale 1.5.
        cairo_scale(cr, scale, scale);
        cairo_set_line_width(cr, 2);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);

        cairo_set_source_rgb(cr, 220 / 255.0, 220 / 255.0, 220 / 255.0);
        // The links gather in one path that is stroked once. They come before the circles, so the
        // circle outlines lie on top.
        for (const TopologyLink& link : map.links) {
            cairo_move_to(cr, map.centres[link.from].x, map.centres[link.from].y);
            cairo_line_to(cr, map.centres[link.to].x, map.centres[link.to].y);
        }
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 200 / 255.0, 200 / 255.0, 200 / 255.0);
        for (const MapPoint& centre : map.centres) {
            // Without a new sub-path cairo_arc would draw a straight line from the end of the
            // previous circle to the start of this one.
            cairo_new_sub_path(cr);
            cairo_arc(cr, centre.x, centre.y, map.nodeRadius, 0, 6.283185307179586);
        }
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_rectangle(cr, 10, 10, 580, 380);
        cairo_stroke(cr);
        cairo_set_line_width(cr, 1);
        cairo_rectangle(cr, panelArea.legendLeft, panelArea.legendTop + 25, 60, 120);
        cairo_stroke(cr);
        cairo_move_to(cr, 210, 372);
        cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
        cairo_set_font_size(cr, 13);
        // For a name without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole name
        // is shown.
        cairo_show_text(cr, (topology.fileName.substr(topology.fileName.rfind('/') + 1) +
                             (dropCoordinates ? " (no coordinates)" : "")).c_str());

        cairo_set_font_size(cr, map.labelHeight);
        cairo_set_source_rgb(cr, 0.4, 0.4, 0.4);
        // The map gives the top left corner of a text, but cairo_show_text starts at the baseline.
        // That is taken as 0.8 of the label height further down: 8 units for a height of 10.
        const auto text = [&](MapPoint at, const std::string& s) {
            cairo_move_to(cr, at.x, at.y + map.labelHeight * 0.8);
            cairo_show_text(cr, s.c_str());
        };
        int numbers = 0;
        int labels = 0;
        for (std::size_t i = 0; i < map.centres.size(); ++i)
            if (map.nodeNumberShown[i]) {
                // Nodes are counted from 0 inside and from 1 on the map.
                text(map.nodeNumberAt[i], std::to_string(i + 1));
                ++numbers;
            }
        for (std::size_t i = 0; i < map.links.size(); ++i)
            if (map.linkLabelShown[i]) {
                text(map.linkLabelAt[i], map.linkLabelText[i]);
                ++labels;
            }
        // The surface outlives its context, because the reference from its creation is held until
        // after the PNG is written.
        cairo_destroy(cr);
        cairo_surface_write_to_png(surface, argv[2]);
        cairo_surface_destroy(surface);
        std::printf("%s: %zu nodes, radius %.2f, %d of %zu numbers, %d of %zu labels\n", argv[2], map.centres.size(),
                    map.nodeRadius, numbers, map.centres.size(), labels, map.links.size());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "layout-map-picture: %s\n", error.what());
        return 1;
    }
    return 0;
}
