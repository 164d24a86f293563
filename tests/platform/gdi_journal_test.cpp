// The journal of GDI calls: names, arguments, text and object ids.

#include "tests/platform/gdi_test_support.h"

namespace {

using offscreen::JournalEntry;

// One expected journal entry, filled by position. Each field is compared exactly, so an empty
// string or list demands that the entry carries nothing there rather than skipping the check.
struct Expected {
    const char* call;
    std::vector<long long> args;
    std::string text;
    std::string object;
    std::string replaced;
};

// Compares sizes first, because the loop indexes both vectors by the same i. ASSERT_EQ returns
// from this helper only, so the calling test carries on after a mismatch.
void expectJournal(const std::vector<JournalEntry>& journal, const std::vector<Expected>& expected) {
    ASSERT_EQ(journal.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Failures are reported at the lines of this loop, so the trace adds the position and call
        // that tell one entry from another.
        SCOPED_TRACE(std::to_string(i) + ": " + expected[i].call);
        EXPECT_EQ(journal[i].call, expected[i].call);
        EXPECT_EQ(journal[i].args, expected[i].args);
        EXPECT_EQ(journal[i].text, expected[i].text);
        EXPECT_EQ(journal[i].object, expected[i].object);
        EXPECT_EQ(journal[i].replaced, expected[i].replaced);
    }
}

class Journal : public ::testing::Test {
protected:
    void SetUp() override { dc = offscreen::createImageDC(100, 100); }
    void TearDown() override { offscreen::deleteImageDC(dc); }
    HDC dc = nullptr;
};

TEST_F(Journal, RecordsCallsArgumentsTextAndObjects) {
    offscreen::startJournal(dc);
    SetMapMode(dc, MM_ANISOTROPIC);
    // The null out-pointer leaves no mark in the journal: the expected entry holds just the two
    // extents.
    SetWindowExtEx(dc, 1200, 800, nullptr);
    SetViewportExtEx(dc, 100, 100, nullptr);
    const LOGBRUSH brush{BS_SOLID, RGB(0, 255, 0), 0};
    const DWORD style = PS_GEOMETRIC | PS_DASH | PS_ENDCAP_ROUND | PS_JOIN_ROUND;
    // The brush structure is flattened to its colour. The entry lists style, width and colour,
    // while the brush style, the style count and the null array do not appear.
    const HPEN pen = ExtCreatePen(style, 2, &brush, 0, nullptr);
    const HGDIOBJ oldPen = SelectObject(dc, pen);
    BeginPath(dc);
    MoveToEx(dc, 10, 20, nullptr);
    LineTo(dc, 30, 40);
    Arc(dc, 1, 2, 3, 4, 20, 20, 20, 20);
    EndPath(dc);
    StrokePath(dc);
    // Numbers run separately for each kind of object: this is brush#1 although pen#1 was created
    // before it.
    const HBRUSH disc = CreateSolidBrush(RGB(0, 255, 0));
    const HGDIOBJ oldBrush = SelectObject(dc, disc);
    Ellipse(dc, 5, 6, 25, 26);
    const HFONT font = CreateFontA(12, 5, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                                   CLIP_DEFAULT_PRECIS, PROOF_QUALITY, DEFAULT_PITCH, "Arial");
    const HGDIOBJ oldFont = SelectObject(dc, font);
    SetTextColor(dc, RGB(102, 102, 102));
    SetBkMode(dc, TRANSPARENT);
    // The length counts bytes: d, FC, g, FC, m, l, e, r make 8. The text is expected back with the
    // same raw bytes, and the length follows the position as third argument.
    TextOutA(dc, 68, 163, "d\xFCg\xFCmler", 8);
    // Putting the old font back comes before deleting the new one, since DeleteObject refuses an
    // object that is still selected. In the journal the roles swap: the stock font is the object
    // and font#1 the one replaced.
    SelectObject(dc, oldFont);
    DeleteObject(font);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
    DeleteObject(disc);
    platform::stopJournal(dc);
    Rectangle(dc, 0, 0, 5, 5);  // after the journal stopped: not recorded

    // The entries stay readable after the journal has stopped. The 25 rows follow the calls above
    // one by one, so a recorded Rectangle would make 26 and fail the size check.
    expectJournal(offscreen::journal(dc),
                  {
                      {"SetMapMode", {MM_ANISOTROPIC}, "", "", ""},
                      {"SetWindowExtEx", {1200, 800}, "", "", ""},
                      {"SetViewportExtEx", {100, 100}, "", "", ""},
                      {"ExtCreatePen", {style, 2, RGB(0, 255, 0)}, "", "pen#1", ""},
                      {"SelectObject", {}, "", "pen#1", "stock:BLACK_PEN"},
                      {"BeginPath", {}, "", "", ""},
                      {"MoveToEx", {10, 20}, "", "", ""},
                      {"LineTo", {30, 40}, "", "", ""},
                      {"Arc", {1, 2, 3, 4, 20, 20, 20, 20}, "", "", ""},
                      {"EndPath", {}, "", "", ""},
                      {"StrokePath", {}, "", "", ""},
                      {"CreateSolidBrush", {RGB(0, 255, 0)}, "", "brush#1", ""},
                      {"SelectObject", {}, "", "brush#1", "stock:WHITE_BRUSH"},
                      {"Ellipse", {5, 6, 25, 26}, "", "", ""},
                      {"CreateFontA",
                       {12, 5, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                        PROOF_QUALITY, DEFAULT_PITCH},
                       "Arial",
                       "font#1",
                       ""},
                      {"SelectObject", {}, "", "font#1", "stock:SYSTEM_FONT"},
                      {"SetTextColor", {RGB(102, 102, 102)}, "", "", ""},
                      {"SetBkMode", {TRANSPARENT}, "", "", ""},
                      {"TextOutA", {68, 163, 8}, "d\xFCg\xFCmler", "", ""},
                      {"SelectObject", {}, "", "stock:SYSTEM_FONT", "font#1"},
                      {"DeleteObject", {}, "", "font#1", ""},
                      {"SelectObject", {}, "", "stock:WHITE_BRUSH", "brush#1"},
                      {"SelectObject", {}, "", "stock:BLACK_PEN", "pen#1"},
                      {"DeleteObject", {}, "", "pen#1", ""},
                      {"DeleteObject", {}, "", "brush#1", ""},
                  });
}

// An object created while a journal runs gets a number in it, such as brush#1. One that existed
// before the start is named with "brush@" instead, and must keep the same name throughout the
// journal.
TEST_F(Journal, NumbersObjectsPerJournalAndNamesOlderOnesByProcessOrder) {
    const HBRUSH before = CreateSolidBrush(RGB(1, 1, 1));
    HDC other = offscreen::createImageDC(10, 10);
    // The second round expects exactly the same entries as the first, so starting a journal again
    // has to drop the old entries and restart the numbering; otherwise the new brush would come
    // out as brush#2.
    for (int round = 0; round < 2; ++round) {
        offscreen::startJournal(dc);
        offscreen::startJournal(other);
        const HBRUSH brush = CreateSolidBrush(RGB(2, 2, 2));
        SelectObject(dc, before);
        // Selecting the stock brush releases the older one, which lets the DeleteObject after the
        // loop take effect.
        SelectObject(dc, GetStockObject(WHITE_BRUSH));
        DeleteObject(brush);
        // A failed selection is recorded too, with "NULL" as its object and nothing replaced.
        SelectObject(dc, nullptr);
        // Entry 0 is the brush creation, entry 1 the selection of the older brush. The name is
        // read from the journal because its ending depends on what the process created earlier;
        // the test fixes just the prefix.
        const std::string older = offscreen::journal(dc)[1].object;
        // Searching backwards from position 0 can match only at the very start, so a result of 0
        // means the name begins with "brush@".
        EXPECT_EQ(older.rfind("brush@", 0), 0u) << older;
        expectJournal(offscreen::journal(dc), {
                                                  {"CreateSolidBrush", {RGB(2, 2, 2)}, "", "brush#1", ""},
                                                  {"SelectObject", {}, "", older, "stock:WHITE_BRUSH"},
                                                  {"SelectObject", {}, "", "stock:WHITE_BRUSH", older},
                                                  {"DeleteObject", {}, "", "brush#1", ""},
                                                  {"SelectObject", {}, "", "NULL", ""},
                                              });
        // Creation and deletion reach every running journal.
        expectJournal(offscreen::journal(other), {
                                                     {"CreateSolidBrush", {RGB(2, 2, 2)}, "", "brush#1", ""},
                                                     {"DeleteObject", {}, "", "brush#1", ""},
                                                 });
    }
    offscreen::deleteImageDC(other);
    DeleteObject(before);
}

}  // namespace
