#pragma once

// Inside the GDI layer: the device-context value, the drawing objects and the
// helpers that the gdi_*.cpp files share. Nothing here is part of the
// application's interface.

#include <cairo.h>

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/offscreen.h"
#include "platform/win32.h"

namespace platform::gdi {

enum class ObjectKind : unsigned char { Pen, Brush, Font };
constexpr int objectKindCount = 3;

struct FontFace;

struct PenData {
    bool null = false;      // PS_NULL: draws nothing
    bool cosmetic = false;  // one device pixel wide whatever the mapping
    bool dashed = false;
    double width = 1.0;     // logical units (geometric pens)
    COLORREF colour = 0;
    cairo_line_cap_t cap = CAIRO_LINE_CAP_ROUND;
    cairo_line_join_t join = CAIRO_LINE_JOIN_ROUND;
};

struct BrushData {
    bool null = false;
    COLORREF colour = 0;
};

struct FontData {
    char family[32] = {};      // LF_FACESIZE, as CreateFontA received it
    int height = 0;            // > 0 cell height, < 0 em height, 0 default
    int width = 0;             // average character width, 0 = natural aspect
    bool bold = false;
    bool italic = false;
    bool devicePixels = false; // the stock raster font keeps its pixel size
    const FontFace* face = nullptr;  // resolved on first use
};

struct GdiObject {
    ObjectKind kind = ObjectKind::Pen;
    const char* stockName = nullptr;  // "WHITE_BRUSH" for stock objects, else null
    int serial = 0;                    // creation order within the kind, from 1
    int selections = 0;                // device contexts that hold it
    PenData pen;
    BrushData brush;
    FontData font;
};

// Handle table (gdi_objects.cpp). A stale or foreign handle resolves to null.
GdiObject* lookupObject(HGDIOBJ handle);
GdiObject* lookupObject(HGDIOBJ handle, ObjectKind kind);
HGDIOBJ stockHandle(int index);
// Objects of the kind created so far in the process (the last serial given).
int createdSoFar(ObjectKind kind);
// Moves a selection from one object to another (either may be null).
void moveSelection(HGDIOBJ from, HGDIOBJ to);

// Fonts (gdi_fonts.cpp): faces found once (Arial's from its files, others
// through fontconfig), scaled fonts
// cached per device-space size.
struct FontFace {
    cairo_font_face_t* cairoFace = nullptr;
    double unitsPerEm = 0;
    double ascent = 0;        // font units, usWinAscent
    double descent = 0;       // font units, usWinDescent
    double averageWidth = 0;  // font units, tmAveCharWidth
};
struct ScaledFont {
    cairo_scaled_font_t* font = nullptr;
    const FontFace* face = nullptr;
    double emX = 0, emY = 0;  // device pixels
    double ascent = 0;        // device pixels
    double cellHeight = 0;    // device pixels
    std::uint32_t glyph[256] = {};
    double advance[256] = {};
    bool known[256] = {};
};
const FontFace* resolveFontFace(const char* family, bool bold, bool italic);
// The font warm-up (warm_up.h): the stock system font, taken on the thread
// that makes the GDI calls, and the work done on the warm-up thread:
// that font's face, into the cache.
FontData fontToWarmUp();
void warmUpFonts(const FontData& font);
// The scaled font of a face at an em size in device pixels; null for an
// empty size or a face cairo cannot use.
ScaledFont* scaledFont(const FontFace& face, double emX, double emY);
// Glyph index and advance of one Windows-1252 byte, filled on first use.
void loadGlyph(ScaledFont& font, unsigned char byte);

// Windows-1252 (gdi_text.cpp).
char32_t cp1252ToUnicode(unsigned char byte);
// Appends the UTF-8 form of the bytes to out.
void cp1252ToUtf8(const char* bytes, int count, std::string& out);

}  // namespace platform::gdi

enum class PathBracket : unsigned char { None, Open, Closed };

// All drawing state of one DC, one value: reset is an assignment.
struct DcState {
    int mapMode = MM_TEXT;
    SIZE windowExt{1, 1};
    SIZE viewportExt{1, 1};
    COLORREF textColour = RGB(0, 0, 0);
    COLORREF backgroundColour = RGB(255, 255, 255);
    int backgroundMode = OPAQUE;
    POINT position{0, 0};
    HGDIOBJ pen = nullptr;
    HGDIOBJ brush = nullptr;
    HGDIOBJ font = nullptr;
    PathBracket path = PathBracket::None;
    bool figureAtPosition = false;  // the open figure of the path ends at position
    // IntersectClipRect: drawing stays inside this device rectangle
    // (right and bottom excluded); without it, the whole surface.
    bool clipped = false;
    RECT clip{};
};

// Logical to device scale per axis; origins stay at 0.
struct Mapping {
    double sx = 1.0;
    double sy = 1.0;
    bool empty() const { return sx == 0.0 || sy == 0.0; }
    // Cairo coordinates of the centre of the device pixel a logical point maps to.
    double x(double logical) const { return logical * sx + 0.5; }
    double y(double logical) const { return logical * sy + 0.5; }
};

struct HDC__ {
    cairo_surface_t* surface = nullptr;
    // The surface the image is put on (a window's), which makes images like
    // it (in shared memory, for an X server on this machine); null for a
    // plain image or an SVG.
    cairo_surface_t* shownOn = nullptr;
    cairo_t* cr = nullptr;
    bool svg = false;
    int width = 0;
    int height = 0;
    DcState state;
    std::vector<DcState> saved;  // SaveDC's states, the most recent last
    bool journaling = false;
    int journalBase[platform::gdi::objectKindCount] = {};
    std::vector<offscreen::JournalEntry> journal;
};

namespace platform::gdi {

// Device contexts (gdi_device_context.cpp).
HDC__* liveDC(HDC dc);
// Gives the Cairo context the DC state's clip (gdi_clipping.cpp); a pending
// path is kept.
void applyClip(HDC__& dc);
Mapping mappingOf(const DcState& state);
void setSourceColour(cairo_t* cr, COLORREF colour);

// The figures of a path (gdi_path_figures.cpp): each starts with a move.
struct Point {
    double x, y;
};
struct PathFigure {
    std::span<const Point> points;  // the end point of every element: segments run between them
    bool closed = false;
    bool curved = false;
    int firstElement = 0;           // the figure's elements in the path: [first, end)
    int endElement = 0;
};
// The figures of a path and the points they show, all in one array: a
// path of a dense map holds thousands of figures.
struct PathFigures {
    std::vector<Point> points;
    std::vector<PathFigure> figures;
};
PathFigures figuresOf(const cairo_path_t& path);
// Adds the path elements [first, end) to the current path.
void appendElements(cairo_t* cr, const cairo_path_t& path, int first, int end);

// Horizontal and vertical strokes on whole device pixels (gdi_grid_strokes.cpp).
struct GridPen {
    int across[2] = {1, 1};  // device pixels across a vertical and a horizontal stroke
    bool flatCaps = false;
};
struct PixelBox {
    int left, top, right, bottom;  // covered pixels: left <= x < right, top <= y < bottom
};
GridPen gridPen(const PenData& pen, const Mapping& m);
// True when every segment of the figure is horizontal or vertical and at
// least one has a length (a lone dot keeps the round shape of its cap).
bool liesOnPixelGrid(const PathFigure& figure);
// The whole pixels that the pen covers along such a figure.
void addGridBoxes(const PathFigure& figure, const GridPen& pen, std::vector<PixelBox>& boxes);
// Fills the boxes in the current source (the current path is replaced).
void fillPixelBoxes(cairo_t* cr, const std::vector<PixelBox>& boxes);

// Antialiased strokes drawn straight into an image (gdi_soft_strokes.cpp).
struct ImagePixels {
    unsigned char* data = nullptr;  // CAIRO_FORMAT_RGB24 rows
    int stride = 0, width = 0, height = 0;
};
// The part of a DC's image that drawing may change: the clip rectangle's
// pixels, whose top-left pixel is (left, top) of the image (gdi_clipping.cpp).
struct DrawableArea {
    ImagePixels pixels;
    int left = 0, top = 0;
};
DrawableArea drawableArea(HDC__& dc);
struct SoftPen {
    double halfX = 0.5, halfY = 0.5;  // half the pen's device width across each axis
    std::uint32_t rgb = 0;            // 0x00RRGGBB
};
struct EllipseShape {
    double cx, cy, rx, ry;  // Cairo coordinates
};
// The whole axis-parallel ellipse that a figure of four quarter-turn curves
// traces (as Ellipse and Arc build them), if it is one.
bool wholeEllipseOf(const PathFigure& figure, const cairo_path_t& path, EllipseShape& ellipse);
// The pen swept from a to b, round at both ends.
void blendCapsule(const ImagePixels& image, Point a, Point b, const SoftPen& pen);
// The pen swept once around the ellipse.
void blendRing(const ImagePixels& image, const EllipseShape& ellipse, const SoftPen& pen);

// Keeps a finished but not yet stroked path aside while a call draws
// directly, and puts it back afterwards.
class PendingPath {
public:
    explicit PendingPath(HDC__& dc);
    ~PendingPath();
    PendingPath(const PendingPath&) = delete;
    PendingPath& operator=(const PendingPath&) = delete;

private:
    cairo_t* cr;
    cairo_path_t* saved = nullptr;
};

// Journal (gdi_journal.cpp). Each call checks its DC's flag first, so a DC
// without a journal pays one branch.
void journalCall(HDC__& dc, const char* call, std::initializer_list<long long> args,
                 std::string_view text = {});
void journalSelect(HDC__& dc, HGDIOBJ selected, HGDIOBJ replaced);
// DC-less calls (creation, deletion) go into every journal that is running.
void journalEverywhere(const char* call, std::initializer_list<long long> args, std::string_view text,
                       HGDIOBJ object);
inline void record(HDC__& dc, const char* call, std::initializer_list<long long> args,
                   std::string_view text = {}) {
    if (dc.journaling) journalCall(dc, call, args, text);
}
extern int runningJournals;
inline void recordEverywhere(const char* call, std::initializer_list<long long> args, std::string_view text,
                             HGDIOBJ object) {
    if (runningJournals > 0) journalEverywhere(call, args, text, object);
}
void forgetJournal(HDC__& dc);

}  // namespace platform::gdi
