#include "layout/label_placement.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "layout/cell_bits.h"
#include "layout/panel_area.h"

namespace {

// The panel area rasterized at half a unit, one bit a cell: every circle
// marks the cells it touches (and a second raster those two circles
// touch), every shown text the cells it touches. A box is free when all
// its cells are, so shown texts never overlap what they were tested
// against; a row's cells are tested 64 at a time.
constexpr double cellsPerUnit = 2.0;
constexpr double penAllowance = 1.0;  // the circle's outline is drawn 2 units wide
// Room kept around texts: more than half a character side by side, so that
// two numbers never read as one, and one unit between lines.
constexpr double sideGapShare = 0.6;  // of the character width
constexpr double lineGap = 1.0;
// Blocks of raster cells that say whether any box of the shortest text
// could stand with its top-left cell in them, clear of every circle.
constexpr int blockSide = 4;  // cells
// Bands of that many rows of blocks say whether any of their blocks has
// room: a box far from all room is told so by a row or two of the bands
// instead of a row of blocks for every four rows of cells it spans.
constexpr int bandSide = 8;  // rows of blocks
constexpr int linkLookAhead = 16;

class Occupancy {
public:
    explicit Occupancy(double characterWidth)
        : sideGap(sideGapShare * characterWidth), columns(int(std::ceil((panelArea.right - panelArea.left) * cellsPerUnit))),
          rows(int(std::ceil((panelArea.bottom - panelArea.top) * cellsPerUnit))), circles(columns, rows),
          circlesTwice(columns, rows), texts(columns, rows), room(0, 0), roomInBlock(0, 0), roomInBand(0, 0)
    {
    }

    // A cell two circles touch stays taken for either circle's own number.
    void addCircle(MapPoint centre, double radius)
    {
        forCircleRuns(centre, radius, [&](int row, int first, int last) {
            circles.forRunWords(row, first, last, [&](std::size_t word, std::uint64_t mask) {
                circlesTwice.bits[word] |= circles.bits[word] & mask;
                circles.bits[word] |= mask;
                return true;
            });
        });
    }

    void addText(const TextBox& box)
    {
        const TextBox outer = grown(box);
        for (int row = rowOf(outer.top); row <= rowOf(outer.bottom); ++row)
            texts.setRun(row, columnOf(outer.left), columnOf(outer.right));
    }

    // After the circles, before any text: marks where the top-left cell of a
    // free box of at least this many characters can be, and the blocks that
    // hold such a cell.
    void markRoomFor(int length, double characterWidth, double height)
    {
        const TextBox smallest = grown({0.0, 0.0, length * characterWidth, height});
        const int spanColumns = std::max(1, int(std::floor((smallest.right - smallest.left) * cellsPerUnit)));
        const int spanRows = std::max(1, int(std::floor((smallest.bottom - smallest.top) * cellsPerUnit)));
        // A cell has room when the spanRows rows from it down each hold
        // spanColumns free cells from it rightwards.
        room = circles;
        room.invert();
        room.keepWhereRunRight(spanColumns);
        room.keepWhereRunDown(spanRows);
        const int blockColumns = (columns + blockSide - 1) / blockSide;
        const int blockRows = (rows + blockSide - 1) / blockSide;
        roomInBlock = CellBits(blockColumns, blockRows);
        std::vector<std::uint64_t> anyRow(std::size_t(room.wordsPerRow));
        static_assert(64 % blockSide == 0);
        constexpr std::uint64_t blockCells = (std::uint64_t(1) << blockSide) - 1;
        for (int blockRow = 0; blockRow < blockRows; ++blockRow) {
            std::fill(anyRow.begin(), anyRow.end(), 0);
            for (int row = blockRow * blockSide; row < std::min(rows, (blockRow + 1) * blockSide); ++row)
                for (int word = 0; word < room.wordsPerRow; ++word)
                    anyRow[word] |= room.bits[std::size_t(row) * room.wordsPerRow + word];
            for (int word = 0; word < room.wordsPerRow; ++word)
                for (int block = 0; block < 64 / blockSide; ++block)
                    if (anyRow[word] >> (block * blockSide) & blockCells)
                        roomInBlock.setRun(blockRow, word * (64 / blockSide) + block, word * (64 / blockSide) + block);
        }
        roomInBand = CellBits(blockColumns, (blockRows + bandSide - 1) / bandSide);
        for (int blockRow = 0; blockRow < blockRows; ++blockRow)
            for (int word = 0; word < roomInBlock.wordsPerRow; ++word)
                roomInBand.bits[std::size_t(blockRow / bandSide) * roomInBand.wordsPerRow + word] |=
                    roomInBlock.bits[std::size_t(blockRow) * roomInBlock.wordsPerRow + word];
    }

    // False when no box with its top-left corner within these bounds can
    // be clear of the circles (markRoomFor); true says nothing.
    bool mayHoldBoxAt(const TextBox& corners) const
    {
        if (!roomMarked())
            return true;
        const int firstRow = rowOf(corners.top - lineGap / 2) / blockSide;
        const int firstColumn = columnOf(corners.left - sideGap / 2) / blockSide;
        const int lastRow = rowOf(corners.bottom - lineGap / 2) / blockSide;
        const int lastColumn = columnOf(corners.right - sideGap / 2) / blockSide;
        bool anyBand = false;
        for (int band = firstRow / bandSide; band <= lastRow / bandSide && !anyBand; ++band)
            anyBand = roomInBand.anyInRun(band, firstColumn, lastColumn);
        if (!anyBand)
            return false;
        for (int row = firstRow; row <= lastRow; ++row)
            if (roomInBlock.anyInRun(row, firstColumn, lastColumn))
                return true;
        return false;
    }

    // True when no text and no circle but the one given (if any) touches the box.
    bool isFree(const TextBox& box, const MapPoint* ownCentre, double radius) const
    {
        const TextBox outer = grown(box);
        const int first = columnOf(outer.left);
        const int last = columnOf(outer.right);
        if (ownCentre == nullptr && roomMarked() && !room.test(rowOf(outer.top), first))
            return false;
        for (int row = rowOf(outer.top); row <= rowOf(outer.bottom); ++row) {
            const bool rowFree = texts.forRunWords(row, first, last, [&](std::size_t word, std::uint64_t mask) {
                if ((texts.bits[word] | circlesTwice.bits[word]) & mask)
                    return false;
                // Cells of one circle only: free where that circle is the box's own.
                for (std::uint64_t touched = circles.bits[word] & mask; touched != 0; touched &= touched - 1) {
                    const int column = int(word % std::size_t(texts.wordsPerRow)) * 64 + std::countr_zero(touched);
                    if (ownCentre == nullptr || !cellTouchesCircle(row, column, *ownCentre, radius))
                        return false;
                }
                return true;
            });
            if (!rowFree)
                return false;
        }
        return true;
    }

private:
    bool roomMarked() const { return roomInBlock.rows() != 0; }

    // Each text keeps half the gap on every side.
    TextBox grown(const TextBox& box) const
    {
        return {box.left - sideGap / 2, box.top - lineGap / 2, box.right + sideGap / 2, box.bottom + lineGap / 2};
    }

    int columnOf(double x) const { return std::clamp(int(std::floor((x - panelArea.left) * cellsPerUnit)), 0, columns - 1); }
    int rowOf(double y) const { return std::clamp(int(std::floor((y - panelArea.top) * cellsPerUnit)), 0, rows - 1); }

    bool cellTouchesCircle(int row, int column, MapPoint centre, double radius) const
    {
        const double x0 = panelArea.left + double(column) / cellsPerUnit;
        const double y0 = panelArea.top + double(row) / cellsPerUnit;
        const double nearestX = std::clamp(centre.x, x0, x0 + 1.0 / cellsPerUnit);
        const double nearestY = std::clamp(centre.y, y0, y0 + 1.0 / cellsPerUnit);
        const double reach = radius + penAllowance;
        return (nearestX - centre.x) * (nearestX - centre.x) + (nearestY - centre.y) * (nearestY - centre.y) <=
               reach * reach;
    }

    // In one row the cells a circle touches are one run: its ends are found
    // from both sides, the cells between need no test.
    template <typename Visit>
    void forCircleRuns(MapPoint centre, double radius, Visit visit) const
    {
        const double reach = radius + penAllowance;
        for (int row = rowOf(centre.y - reach); row <= rowOf(centre.y + reach); ++row) {
            int first = columnOf(centre.x - reach);
            int last = columnOf(centre.x + reach);
            while (first <= last && !cellTouchesCircle(row, first, centre, radius))
                ++first;
            while (last >= first && !cellTouchesCircle(row, last, centre, radius))
                --last;
            if (first <= last)
                visit(row, first, last);
        }
    }

    double sideGap;
    int columns;
    int rows;
    CellBits circles;       // touched by a circle
    CellBits circlesTwice;  // touched by two circles or more
    CellBits texts;
    CellBits room;         // cells with room
    CellBits roomInBlock;  // blocks of cells that hold a cell with room
    CellBits roomInBand;   // bands of blocks that hold a block with room
};

// Texts keep clear of the frame's and the legend box's lines (2 units wide).
constexpr double lineClearance = 2.0;

bool inArea(const TextBox& box)
{
    return panelArea.holdsBox(box.left - lineClearance, box.top - lineClearance, box.right + lineClearance,
                              box.bottom + lineClearance);
}

// Up to fifteen places a text may stand, best first.
struct Places {
    std::array<MapPoint, 15> at;
    int count = 0;

    void add(MapPoint point) { at[count++] = point; }
    const MapPoint* begin() const { return at.data(); }
    const MapPoint* end() const { return at.data() + count; }

    // The box that holds the top-left corners of these places.
    TextBox corners() const
    {
        TextBox all{at[0].x, at[0].y, at[0].x, at[0].y};
        for (int k = 1; k < count; ++k)
            all = {std::min(all.left, at[k].x), std::min(all.top, at[k].y), std::max(all.right, at[k].x),
                   std::max(all.bottom, at[k].y)};
        return all;
    }
};

// How far a node number's places reach from its circle's centre, across
// and up or down: beyond the circle, its gap and one raster cell.
struct NumberReach {
    double across;
    double upDown;
};

NumberReach numberReach(const NetworkMap& map)
{
    const double outside = map.nodeRadius + penAllowance + 1.0 / cellsPerUnit;
    return {outside + sideGapShare * map.labelCharWidth / 2, outside + lineGap / 2};
}

// A box that holds the top-left corners of every place nodeNumberPlaces
// gives outside the circle, with a hundredth of a unit for rounding.
TextBox numberReachBox(MapPoint centre, NumberReach reach, double width, double height)
{
    const double most = std::max(reach.across, reach.upDown) + 0.01;
    return {centre.x - most - width, centre.y - most - height, centre.x + most, centre.y + most};
}

// Where a node number may stand, best first.
Places nodeNumberPlaces(const NetworkMap& map, MapPoint centre, int length, bool inside)
{
    const double width = length * map.labelCharWidth;
    const double height = map.labelHeight;
    const NumberReach reach = numberReach(map);
    const double across = reach.across;
    const double upDown = reach.upDown;
    const double corner = std::max(across, upDown) / std::sqrt(2.0);
    Places places;
    if (inside)
        places.add({centre.x - width / 2, centre.y - height / 2});
    places.add({centre.x + across, centre.y - height / 2});
    places.add({centre.x - width / 2, centre.y - upDown - height});
    places.add({centre.x - across - width, centre.y - height / 2});
    places.add({centre.x - width / 2, centre.y + upDown});
    places.add({centre.x + corner, centre.y - corner - height});
    places.add({centre.x - corner - width, centre.y - corner - height});
    places.add({centre.x - corner - width, centre.y + corner});
    places.add({centre.x + corner, centre.y + corner});
    return places;
}

// Where a link's label may stand: at a share along of the link, centred on
// it (side 0) or just beside it on either side (side 1 or -1).
struct LinkLabelGeometry {
    MapPoint a;
    double dx;
    double dy;
    MapPoint across;
    double aside;  // half the box's extent across the link, plus one: a label beside it clears it
    double width;
    double height;

    LinkLabelGeometry(const NetworkMap& map, MapPoint from, MapPoint to, int length)
        : a(from), dx(to.x - from.x), dy(to.y - from.y), width(length * map.weightCharWidth), height(map.weightHeight)
    {
        const double linkLength = std::sqrt(dx * dx + dy * dy);
        across = linkLength > 0.0 ? MapPoint{-dy / linkLength, dx / linkLength} : MapPoint{0.0, 1.0};
        aside = (std::abs(across.x) * width + std::abs(across.y) * height) / 2.0 + 1.0;
    }

    MapPoint at(double along, double side) const
    {
        const MapPoint point{a.x + along * dx, a.y + along * dy};
        return {point.x + side * aside * across.x - width / 2, point.y + side * aside * across.y - height / 2};
    }
};

constexpr double nearestShare = 0.3;  // of the link from either end

// Best first: centred on the middle, then beside the middle on either side,
// then a little toward either end.
Places linkLabelPlaces(const LinkLabelGeometry& link)
{
    Places places;
    for (double along : {0.5, 0.4, 0.6, nearestShare, 1.0 - nearestShare})
        for (double side : {0.0, 1.0, -1.0})
            places.add(link.at(along, side));
    return places;
}

// A box that holds every top-left corner linkLabelCorners may give, from
// the link's ends alone (no square root): a corner lies within the label's
// aside, at most half its width and height plus one, of the link's middle
// two fifths. Rounding is covered by a hundredth of a unit.
TextBox linkLabelReach(const NetworkMap& map, MapPoint a, MapPoint b, int length)
{
    const double width = length * map.weightCharWidth;
    const double height = map.weightHeight;
    const double aside = (width + height) / 2.0 + 1.0 + 0.01;
    const double nearX = a.x + nearestShare * (b.x - a.x);
    const double farX = a.x + (1.0 - nearestShare) * (b.x - a.x);
    const double nearY = a.y + nearestShare * (b.y - a.y);
    const double farY = a.y + (1.0 - nearestShare) * (b.y - a.y);
    return {std::min(nearX, farX) - aside - width / 2, std::min(nearY, farY) - aside - height / 2,
            std::max(nearX, farX) + aside - width / 2, std::max(nearY, farY) + aside - height / 2};
}

// The box that holds the places' top-left corners: the places' coordinates
// grow or shrink steadily with the share and the side, so the extreme
// shares and sides bound them all.
TextBox linkLabelCorners(const LinkLabelGeometry& link)
{
    TextBox all{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(),
                -std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    for (double along : {nearestShare, 1.0 - nearestShare})
        for (double side : {1.0, -1.0}) {
            const MapPoint corner = link.at(along, side);
            all = {std::min(all.left, corner.x), std::min(all.top, corner.y), std::max(all.right, corner.x),
                   std::max(all.bottom, corner.y)};
        }
    return all;
}

}  // namespace

int nodeNumberLength(int node)
{
    int digits = 1;
    for (std::int64_t number = std::int64_t(node) + 1; number >= 10; number /= 10)
        ++digits;
    return digits;
}

TextBox textBox(const NetworkMap& map, MapPoint at, int length)
{
    return {at.x, at.y, at.x + length * map.labelCharWidth, at.y + map.labelHeight};
}

TextBox weightBox(const NetworkMap& map, MapPoint at, int length)
{
    return {at.x, at.y, at.x + length * map.weightCharWidth, at.y + map.weightHeight};
}

void placeLabels(NetworkMap& map, LabelSearch search)
{
    const int nodeCount = int(map.centres.size());
    const int linkCount = int(map.links.size());
    map.nodeNumberShown.assign(nodeCount, 0);
    map.nodeNumberAt.assign(nodeCount, MapPoint{0.0, 0.0});
    map.linkLabelShown.assign(linkCount, 0);
    map.linkLabelAt.assign(linkCount, MapPoint{0.0, 0.0});

    Occupancy occupancy(std::max(map.labelCharWidth, map.weightCharWidth));
    for (const MapPoint& centre : map.centres)
        occupancy.addCircle(centre, map.nodeRadius);
    if (search == LabelSearch::skipWhereNoRoom) {
        int shortest = nodeCount > 0 ? 1 : 0;
        for (const std::string& text : map.linkLabelText)
            shortest = shortest == 0 ? int(text.size()) : std::min(shortest, int(text.size()));
        // The smallest box of either kind of text: a one-digit number, the
        // shortest weight.
        const double width = std::min(map.labelCharWidth, std::max(shortest, 1) * map.weightCharWidth);
        occupancy.markRoomFor(1, width, std::min(map.labelHeight, map.weightHeight));
    }

    // A number fits inside its circle when its box's half-diagonal is no more
    // than a little beyond the radius. Where the room says no box of the
    // shortest text can stand near a node or a link, the places themselves
    // are not worked out.
    const NumberReach reach = numberReach(map);
    for (int node = 0; node < nodeCount; ++node) {
        const int length = nodeNumberLength(node);
        const double width = length * map.labelCharWidth;
        const double halfDiagonal = std::sqrt(width * width + map.labelHeight * map.labelHeight) / 2.0;
        const bool inside = halfDiagonal <= map.nodeRadius * 1.2;
        if (!inside && !occupancy.mayHoldBoxAt(numberReachBox(map.centres[node], reach, width, map.labelHeight)))
            continue;
        const Places places = nodeNumberPlaces(map, map.centres[node], length, inside);
        // (A number inside its circle may cover that circle's cells.)
        if (!inside && !occupancy.mayHoldBoxAt(places.corners()))
            continue;
        for (int k = 0; k < places.count; ++k) {
            const TextBox box = textBox(map, places.at[k], length);
            const bool own = inside && k == 0;
            if (inArea(box) && occupancy.isFree(box, own ? &map.centres[node] : nullptr, map.nodeRadius)) {
                map.nodeNumberShown[node] = 1;
                map.nodeNumberAt[node] = places.at[k];
                occupancy.addText(box);
                break;
            }
        }
    }
    for (int link = 0; link < linkCount; ++link) {
#if defined(__GNUC__)
        // The far ends lie anywhere in memory: fetched a few links ahead,
        // they are there when the link's turn comes.
        if (link + linkLookAhead < linkCount)
            __builtin_prefetch(&map.centres[map.links[link + linkLookAhead].to]);
#endif
        const int length = int(map.linkLabelText[link].size());
        const MapPoint a = map.centres[map.links[link].from];
        const MapPoint b = map.centres[map.links[link].to];
        if (!occupancy.mayHoldBoxAt(linkLabelReach(map, a, b, length)))
            continue;
        const LinkLabelGeometry geometry(map, a, b, length);
        if (!occupancy.mayHoldBoxAt(linkLabelCorners(geometry)))
            continue;
        for (const MapPoint& place : linkLabelPlaces(geometry)) {
            const TextBox box = weightBox(map, place, length);
            if (inArea(box) && occupancy.isFree(box, nullptr, map.nodeRadius)) {
                map.linkLabelShown[link] = 1;
                map.linkLabelAt[link] = place;
                occupancy.addText(box);
                break;
            }
        }
    }
}
