// Pens, brushes and fonts: the handle table, the stock objects, creation,
// selection and deletion.
//
// A handle is a slot number and a generation packed into the pointer value,
// so a stale or foreign handle is recognised without being dereferenced.
// Deleted slots are reused; the generation tells the new object from the old.

#include <algorithm>
#include <cstring>

#include "platform/gdi_state.h"

namespace platform::gdi {
namespace {

// A handle is (slot index + 1) << 12 plus the low 12 bits of the slot's generation. The object in
// slot index 11 at generation 3 has the handle 0xC003.
constexpr std::uintptr_t generationBits = 12;
constexpr std::uintptr_t generationMask = (std::uintptr_t{1} << generationBits) - 1;
// Like GDI's per-process handle quota: creation fails beyond it.
constexpr int maxLiveObjects = 16384;

// The generation belongs to the slot, not to the object in it: it outlives each object, and only
// its low 12 bits go into handles.
struct Slot {
    GdiObject object;
    unsigned generation = 0;
    bool live = false;
};

// An entry's position in stockTable is also its slot index in the handle table; the index field is
// the number callers pass to GetStockObject. Fonts leave the colour unused.
struct StockEntry {
    int index;
    const char* name;
    ObjectKind kind;
    bool null;
    COLORREF colour;
};

// Colours of the stock objects as Win32 documents them.
constexpr StockEntry stockTable[] = {
    {WHITE_BRUSH, "WHITE_BRUSH", ObjectKind::Brush, false, RGB(255, 255, 255)},
    {LTGRAY_BRUSH, "LTGRAY_BRUSH", ObjectKind::Brush, false, RGB(192, 192, 192)},
    {GRAY_BRUSH, "GRAY_BRUSH", ObjectKind::Brush, false, RGB(128, 128, 128)},
    {DKGRAY_BRUSH, "DKGRAY_BRUSH", ObjectKind::Brush, false, RGB(64, 64, 64)},
    {BLACK_BRUSH, "BLACK_BRUSH", ObjectKind::Brush, false, RGB(0, 0, 0)},
    {NULL_BRUSH, "NULL_BRUSH", ObjectKind::Brush, true, 0},
    {WHITE_PEN, "WHITE_PEN", ObjectKind::Pen, false, RGB(255, 255, 255)},
    {BLACK_PEN, "BLACK_PEN", ObjectKind::Pen, false, RGB(0, 0, 0)},
    {NULL_PEN, "NULL_PEN", ObjectKind::Pen, true, 0},
    {SYSTEM_FONT, "SYSTEM_FONT", ObjectKind::Font, false, 0},
    {DEFAULT_GUI_FONT, "DEFAULT_GUI_FONT", ObjectKind::Font, false, 0},
};
constexpr int stockCount = static_cast<int>(sizeof stockTable / sizeof stockTable[0]);

// Stock pens are cosmetic, so they stroke one device pixel wide under any mapping. The serial
// stays unset, since the journal names these objects by stockName.
GdiObject makeStock(const StockEntry& entry) {
    GdiObject object;
    object.kind = entry.kind;
    object.stockName = entry.name;
    switch (entry.kind) {
    case ObjectKind::Pen:
        object.pen.null = entry.null;
        object.pen.cosmetic = true;
        object.pen.colour = entry.colour;
        break;
    case ObjectKind::Brush:
        object.brush.null = entry.null;
        object.brush.colour = entry.colour;
        break;
    case ObjectKind::Font:
        // SYSTEM_FONT stands for the raster System font: a bold sans face
        // with a 16-pixel cell that no mapping scales. DEFAULT_GUI_FONT is a
        // logical font of 8 points at 96 dpi (an 11-unit em).
        std::strcpy(object.font.family, "Arial");
        if (entry.index == SYSTEM_FONT) {
            object.font.height = 16;
            object.font.bold = true;
            object.font.devicePixels = true;
        } else {
            object.font.height = -11;
        }
        break;
    }
    return object;
}

// Owns every GDI object. The stock objects fill the first slots and count neither in live nor in
// created, so the quota covers only objects made by callers and the first created pen has serial
// 1. Pointers from lookup go stale when add grows the slot vector, so keep handles rather than
// pointers across a creation.
class HandleTable {
public:
    HandleTable() {
        slots.reserve(256);
        // Slots must be filled in stockTable order, because stock() uses the table position as the
        // slot index.
        for (const StockEntry& entry : stockTable) {
            Slot& slot = slots.emplace_back();
            slot.object = makeStock(entry);
            slot.live = true;
        }
    }

    GdiObject* lookup(HGDIOBJ handle) {
        const auto value = reinterpret_cast<std::uintptr_t>(handle);
        const std::uintptr_t number = value >> generationBits;
        // Number 0 covers the null handle and any value below 0x1000; without this test, number -
        // 1 would wrap around.
        if (number == 0 || number > slots.size()) return nullptr;
        Slot& slot = slots[number - 1];
        // A dead slot fails on live, a reused one on the generation.
        if (!slot.live || (slot.generation & generationMask) != (value & generationMask)) return nullptr;
        return &slot.object;
    }

    // Adding 1 to the index keeps each handle non-null: slot 0 at generation 0 gives 0x1000.
    HGDIOBJ handleOf(std::size_t index) const {
        const std::uintptr_t value = ((index + 1) << generationBits) | (slots[index].generation & generationMask);
        return reinterpret_cast<HGDIOBJ>(value);
    }

    // Returns null for an index outside stockTable. WHITE_PEN is found at i = 6, which gives the
    // handle 0x7000.
    HGDIOBJ stock(int stockIndex) const {
        for (int i = 0; i < stockCount; ++i) {
            if (stockTable[i].index == stockIndex) return handleOf(static_cast<std::size_t>(i));
        }
        return nullptr;
    }

    // Returns null once the quota is reached, leaving the table unchanged. Otherwise the most
    // recently freed slot is reused before the vector grows.
    HGDIOBJ add(const GdiObject& object) {
        if (live >= maxLiveObjects) return nullptr;
        std::size_t index;
        if (!freeSlots.empty()) {
            index = freeSlots.back();
            freeSlots.pop_back();
        } else {
            index = slots.size();
            slots.emplace_back();
        }
        Slot& slot = slots[index];
        slot.object = object;
        // Serials count up per kind and are not given back on deletion, so a journal can tell
        // objects made before its start from later ones.
        slot.object.serial = ++created[static_cast<int>(object.kind)];
        slot.live = true;
        ++live;
        return handleOf(index);
    }

    // Does no checks of its own: the handle must name a live, unselected object that is not a
    // stock object. DeleteObject establishes this first.
    void remove(HGDIOBJ handle) {
        const std::size_t index = (reinterpret_cast<std::uintptr_t>(handle) >> generationBits) - 1;
        Slot& slot = slots[index];
        slot.live = false;
        // Makes the old handles stop matching, even after the slot is reused: once 0xC000 is
        // deleted, the next object in that slot gets 0xC001.
        ++slot.generation;
        freeSlots.push_back(index);
        --live;
    }

    int live = 0;
    int created[objectKindCount] = {};

private:
    std::vector<Slot> slots;
    std::vector<std::size_t> freeSlots;
};

// Built on first use, so the stock objects are in place before any lookup.
HandleTable& table() {
    static HandleTable handles;
    return handles;
}

// PS_ENDCAP_ROUND is zero, so a style without cap bits, as cosmetic pens must have, lands in the
// default case.
cairo_line_cap_t capOf(DWORD style) {
    switch (style & PS_ENDCAP_MASK) {
    case PS_ENDCAP_SQUARE: return CAIRO_LINE_CAP_SQUARE;
    case PS_ENDCAP_FLAT: return CAIRO_LINE_CAP_BUTT;
    default: return CAIRO_LINE_CAP_ROUND;
    }
}

cairo_line_join_t joinOf(DWORD style) {
    switch (style & PS_JOIN_MASK) {
    case PS_JOIN_BEVEL: return CAIRO_LINE_JOIN_BEVEL;
    case PS_JOIN_MITER: return CAIRO_LINE_JOIN_MITER;
    default: return CAIRO_LINE_JOIN_ROUND;
    }
}

// The pen ExtCreatePen describes, or false for arguments Win32 refuses or
// this layer does not draw (styles other than solid, dash and null, custom
// style arrays, PS_ALTERNATE, brushes other than BS_SOLID).
bool describePen(DWORD style, DWORD width, const LOGBRUSH* brush, DWORD styleCount, const DWORD* styles,
                 PenData& pen) {
    // A brush is required even for PS_NULL, although its style is then ignored.
    if (!brush || styleCount != 0 || styles) return false;
    if ((style & ~(PS_STYLE_MASK | PS_ENDCAP_MASK | PS_JOIN_MASK | PS_TYPE_MASK)) != 0) return false;
    const DWORD type = style & PS_TYPE_MASK;
    const DWORD line = style & PS_STYLE_MASK;
    if (type != PS_GEOMETRIC && type != PS_COSMETIC) return false;
    if (line != PS_SOLID && line != PS_DASH && line != PS_NULL) return false;
    if (line != PS_NULL && brush->lbStyle != BS_SOLID) return false;
    // Cosmetic pens must be exactly 1 wide and carry no cap or join bits.
    if (type == PS_COSMETIC && (width != 1 || (style & (PS_ENDCAP_MASK | PS_JOIN_MASK)) != 0)) return false;
    // The pen is written only after every check has passed, so a refusal leaves it untouched.
    pen.null = line == PS_NULL;
    pen.cosmetic = type == PS_COSMETIC;
    pen.dashed = line == PS_DASH;
    pen.width = static_cast<double>(width);
    // Drops the top byte of the COLORREF and keeps the three colour bytes: 0x02112233 becomes
    // 0x00112233.
    pen.colour = brush->lbColor & 0x00FFFFFF;
    pen.cap = capOf(style);
    pen.join = joinOf(style);
    return true;
}

}  // namespace

GdiObject* lookupObject(HGDIOBJ handle) { return table().lookup(handle); }

// Also returns null for a live object of another kind, so callers can read the matching member
// without a further check.
GdiObject* lookupObject(HGDIOBJ handle, ObjectKind kind) {
    GdiObject* object = table().lookup(handle);
    return object && object->kind == kind ? object : nullptr;
}

HGDIOBJ stockHandle(int index) { return table().stock(index); }

// startJournal stores this count as its base: with a base of 7, the pen with serial 8 is named
// pen#1 and the one with serial 7 pen@7.
int createdSoFar(ObjectKind kind) { return table().created[static_cast<int>(kind)]; }

// Keeps the counts that DeleteObject checks. Handles that name no live object are skipped, and
// selecting an object over itself leaves its count unchanged.
void moveSelection(HGDIOBJ from, HGDIOBJ to) {
    if (GdiObject* object = table().lookup(to)) ++object->selections;
    if (GdiObject* object = table().lookup(from)) --object->selections;
}

}  // namespace platform::gdi

using platform::gdi::GdiObject;
using platform::gdi::ObjectKind;
using platform::gdi::table;

HGDIOBJ GetStockObject(int i) { return platform::gdi::stockHandle(i); }

HPEN ExtCreatePen(DWORD iPenStyle, DWORD cWidth, const LOGBRUSH* plbrush, DWORD cStyle, const DWORD* pstyle) {
    GdiObject object;
    object.kind = ObjectKind::Pen;
    HPEN pen = nullptr;
    if (platform::gdi::describePen(iPenStyle, cWidth, plbrush, cStyle, pstyle, object.pen)) {
        pen = table().add(object);
    }
    // Refused calls are recorded too, with a null pen; a missing brush shows as colour -1.
    // Recording follows add because naming an object needs it in the table.
    platform::gdi::recordEverywhere(
        "ExtCreatePen", {iPenStyle, cWidth, plbrush ? static_cast<long long>(plbrush->lbColor) : -1}, {}, pen);
    return pen;
}

HBRUSH CreateSolidBrush(COLORREF color) {
    GdiObject object;
    object.kind = ObjectKind::Brush;
    object.brush.colour = color & 0x00FFFFFF;
    HBRUSH brush = table().add(object);
    platform::gdi::recordEverywhere("CreateSolidBrush", {color}, {}, brush);
    return brush;
}

// Escapement, orientation, underline, strikeout, character set, precisions, quality and pitch
// reach only the journal, not the font object.
HFONT CreateFontA(int cHeight, int cWidth, int cEscapement, int cOrientation, int cWeight, DWORD bItalic,
                  DWORD bUnderline, DWORD bStrikeOut, DWORD iCharSet, DWORD iOutPrecision, DWORD iClipPrecision,
                  DWORD iQuality, DWORD iPitchAndFamily, LPCSTR pszFaceName) {
    GdiObject object;
    object.kind = ObjectKind::Font;
    if (pszFaceName) {
        // The face name of a LOGFONT holds at most 31 characters.
        std::strncpy(object.font.family, pszFaceName, sizeof object.font.family - 1);
    }
    // The sign is kept because it carries meaning: the stock fonts use 16 for a cell height and
    // -11 for an em height.
    object.font.height = cHeight;
    object.font.width = cWidth < 0 ? -cWidth : cWidth;
    // Weight is reduced to two steps: 500 gives a regular face, 600 and 700 a bold one.
    object.font.bold = cWeight >= 600;
    object.font.italic = bItalic != 0;
    HFONT font = table().add(object);
    platform::gdi::recordEverywhere("CreateFontA",
                                    {cHeight, cWidth, cEscapement, cOrientation, cWeight, bItalic, bUnderline,
                                     bStrikeOut, iCharSet, iOutPrecision, iClipPrecision, iQuality,
                                     iPitchAndFamily},
                                    pszFaceName ? std::string_view(pszFaceName) : std::string_view(), font);
    return font;
}

// The object's kind decides which selection of the DC is replaced. A handle that names no live
// object changes nothing and returns null, but is still journalled.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h) {
    HDC__* dc = platform::gdi::liveDC(hdc);
    if (!dc) return nullptr;
    HGDIOBJ replaced = nullptr;
    if (const GdiObject* object = table().lookup(h)) {
        HGDIOBJ* slot = object->kind == ObjectKind::Pen     ? &dc->state.pen
                        : object->kind == ObjectKind::Brush ? &dc->state.brush
                                                            : &dc->state.font;
        replaced = *slot;
        platform::gdi::moveSelection(replaced, h);
        *slot = h;
    }
    if (dc->journaling) platform::gdi::journalSelect(*dc, h, replaced);
    return replaced;
}

BOOL DeleteObject(HGDIOBJ ho) {
    GdiObject* object = table().lookup(ho);
    // Must come before remove, or the journal would name the object "invalid". Calls that fail
    // below are recorded as well.
    platform::gdi::recordEverywhere("DeleteObject", {}, {}, ho);
    if (!object) return FALSE;
    // Stock objects report success but stay in the table, so their handles remain valid.
    if (object->stockName) return TRUE;
    // An object still selected into a DC is kept; the caller has to select another one in its
    // place first.
    if (object->selections > 0) return FALSE;
    table().remove(ho);
    return TRUE;
}

namespace offscreen {

// Counts created objects not yet deleted, without the stock objects.
int liveObjectCount() { return platform::gdi::table().live; }

}  // namespace offscreen
