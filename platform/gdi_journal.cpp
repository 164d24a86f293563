// The journal of GDI calls a DC receives, like a metafile: call name,
// integer arguments in call order, the byte string, and the objects involved.
//
// Object names: "stock:WHITE_BRUSH" for stock objects; "pen#N", "brush#N" and
// "font#N" for objects created while the journal runs, N counting up from 1
// per kind in creation order within that journal (so the first pen a paint
// creates is pen#1 in every paint); "pen@N" for an object created before the
// journal started, N being its creation order in the process; "NULL" for a
// null handle and "invalid" for a handle that names no live object.

#include <algorithm>
#include <string>

#include "platform/device_context.h"
#include "platform/gdi_state.h"

namespace platform::gdi {

int runningJournals = 0;

namespace {

std::vector<HDC__*>& journalingDCs() {
    static std::vector<HDC__*> dcs;
    return dcs;
}

const char* kindName(ObjectKind kind) {
    switch (kind) {
    case ObjectKind::Pen: return "pen";
    case ObjectKind::Brush: return "brush";
    case ObjectKind::Font: return "font";
    }
    return "object";
}

std::string nameOf(const HDC__& dc, HGDIOBJ handle) {
    if (!handle) return "NULL";
    const GdiObject* object = lookupObject(handle);
    if (!object) return "invalid";
    if (object->stockName) return std::string("stock:") + object->stockName;
    const int base = dc.journalBase[static_cast<int>(object->kind)];
    if (object->serial > base) return std::string(kindName(object->kind)) + "#" + std::to_string(object->serial - base);
    return std::string(kindName(object->kind)) + "@" + std::to_string(object->serial);
}

offscreen::JournalEntry& append(HDC__& dc, const char* call, std::initializer_list<long long> args,
                                std::string_view text) {
    offscreen::JournalEntry& entry = dc.journal.emplace_back();
    entry.call = call;
    entry.args.assign(args.begin(), args.end());
    entry.text.assign(text.data(), text.size());
    return entry;
}

}  // namespace

void journalCall(HDC__& dc, const char* call, std::initializer_list<long long> args, std::string_view text) {
    append(dc, call, args, text);
}

void journalSelect(HDC__& dc, HGDIOBJ selected, HGDIOBJ replaced) {
    offscreen::JournalEntry& entry = append(dc, "SelectObject", {}, {});
    entry.object = nameOf(dc, selected);
    entry.replaced = replaced ? nameOf(dc, replaced) : std::string();
}

void journalEverywhere(const char* call, std::initializer_list<long long> args, std::string_view text,
                       HGDIOBJ object) {
    for (HDC__* dc : journalingDCs()) append(*dc, call, args, text).object = nameOf(*dc, object);
}

void forgetJournal(HDC__& dc) { stopJournal(&dc); }

}  // namespace platform::gdi

namespace platform {

void startJournal(HDC hdc) {
    HDC__* dc = gdi::liveDC(hdc);
    if (!dc) return;
    dc->journal.clear();
    for (int kind = 0; kind < gdi::objectKindCount; ++kind) {
        dc->journalBase[kind] = gdi::createdSoFar(static_cast<gdi::ObjectKind>(kind));
    }
    if (!dc->journaling) {
        dc->journaling = true;
        gdi::journalingDCs().push_back(dc);
        ++gdi::runningJournals;
    }
}

void stopJournal(HDC hdc) {
    HDC__* dc = gdi::liveDC(hdc);
    if (!dc || !dc->journaling) return;
    dc->journaling = false;
    std::vector<HDC__*>& dcs = gdi::journalingDCs();
    dcs.erase(std::find(dcs.begin(), dcs.end(), dc));
    --gdi::runningJournals;
}

}  // namespace platform

namespace offscreen {

void startJournal(HDC dc) { platform::startJournal(dc); }

std::vector<JournalEntry> journal(HDC hdc) {
    const HDC__* dc = platform::gdi::liveDC(hdc);
    return dc ? dc->journal : std::vector<JournalEntry>();
}

}  // namespace offscreen
