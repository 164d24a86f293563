#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "display/main_window.h"
#include "platform/offscreen.h"

// Reading the journal of a paint of the main window, for the display tests.
namespace displaytest {

using offscreen::JournalEntry;

// A window of the main window class that paints offscreen; destroyed after
// each test. Each paint shows input as it is then: the window asks for it
// through the source it was given.
class PaintedWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void TearDown() override;

    // Paints the window at the given client size (creating it the first
    // time) and returns the calls of that paint.
    std::vector<JournalEntry> paint(int width = 1200, int height = 800);

    WindowInput input;
    MainWindowState state{WindowInput{}, [this] { return input; }};
    HWND window = nullptr;
};

std::vector<JournalEntry> callsNamed(const std::vector<JournalEntry>& journal, const std::string& call);

// The journal as a compact outline: a MoveToEx followed by LineTo is one
// "Segment", and a run of equal calls becomes "Call*count".
std::vector<std::string> outline(const std::vector<JournalEntry>& journal);

struct TextAt {
    std::string text;
    long long x;
    long long y;
    bool operator==(const TextAt&) const = default;
};

void PrintTo(const TextAt& t, std::ostream* out);

// Every TextOutA of the journal; checks that each passes its byte count.
std::vector<TextAt> textsOf(const std::vector<JournalEntry>& journal);

// The texts drawn after the last legend word: the member lists.
std::vector<TextAt> memberListTexts(const std::vector<JournalEntry>& journal);

// Follows every SelectObject and DeleteObject of a paint and checks that each
// created object is deselected before it is deleted, that all of them are
// deleted, and that the DC ends with the objects it started with.
void expectObjectsReleased(const std::vector<JournalEntry>& journal);

}  // namespace displaytest
