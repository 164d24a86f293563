/*
 * Paints the main window offscreen and turns the journal of its drawing calls into forms a test
 * can compare. The fixture's paint brings the state up to date, creates or resizes the window,
 * paints it and returns the journal; the free functions then read that list without touching the
 * window. callsNamed filters it, textsOf builds on that and memberListTexts on textsOf, while
 * outline and expectObjectsReleased walk the whole list in order, since their results depend on
 * which call follows which.
 */
#include "tests/display/paint_journal.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <set>

#include "display/main_window.h"

namespace displaytest {

void PaintedWindow::SetUpTestSuite() { registerMainWindowClass(nullptr); }

void PaintedWindow::TearDown()
{
    if (window != nullptr)
        offscreen::destroyWindow(window);
}

std::vector<JournalEntry> PaintedWindow::paint(int width, int height)
{
    state.showNext();
    if (window == nullptr)
        window = offscreen::createWindow(mainWindowClassName, width, height, offscreen::SurfaceKind::Image, nullptr,
                                         &state);
    else
        offscreen::resize(window, width, height);
    EXPECT_NE(window, nullptr);
    offscreen::paint(window);
    return offscreen::journal(window);
}

std::vector<JournalEntry> callsNamed(const std::vector<JournalEntry>& journal, const std::string& call)
{
    std::vector<JournalEntry> found;
    std::copy_if(journal.begin(), journal.end(), std::back_inserter(found),
                 [&](const JournalEntry& e) { return e.call == call; });
    return found;
}

std::vector<std::string> outline(const std::vector<JournalEntry>& journal)
{
    std::vector<std::string> calls;
    for (std::size_t i = 0; i < journal.size(); ++i) {
        // Only a direct pair counts: MoveToEx, LineTo, LineTo gives Segment, LineTo. A MoveToEx at
        // the very end keeps its own name.
        if (journal[i].call == "MoveToEx" && i + 1 < journal.size() && journal[i + 1].call == "LineTo") {
            calls.push_back("Segment");
            ++i;
        } else {
            calls.push_back(journal[i].call);
        }
    }
    std::vector<std::string> runs;
    for (std::size_t i = 0; i < calls.size();) {
        std::size_t j = i;
        while (j < calls.size() && calls[j] == calls[i])
            ++j;
        runs.push_back(j - i == 1 ? calls[i] : calls[i] + "*" + std::to_string(j - i));
        i = j;
    }
    return runs;
}

void PrintTo(const TextAt& t, std::ostream* out) { *out << '"' << t.text << "\" at (" << t.x << ", " << t.y << ")"; }

std::vector<TextAt> textsOf(const std::vector<JournalEntry>& journal)
{
    std::vector<TextAt> texts;
    for (const JournalEntry& e : callsNamed(journal, "TextOutA")) {
        EXPECT_EQ(e.args.at(2), static_cast<long long>(e.text.size())) << "byte count of \"" << e.text << '"';
        texts.push_back({e.text, e.args.at(0), e.args.at(1)});
    }
    return texts;
}

std::vector<TextAt> memberListTexts(const std::vector<JournalEntry>& journal)
{
    const std::vector<TextAt> texts = textsOf(journal);
    // The search runs from the back, and base() of the match points just past it. With no match it
    // is the beginning, so all texts come back.
    auto last = std::find_if(texts.rbegin(), texts.rend(), [](const TextAt& t) { return t.text == "d\xFCg\xFCmler"; });
    return {last.base(), texts.end()};
}

void expectObjectsReleased(const std::vector<JournalEntry>& journal)
{
    std::map<std::string, std::string> kindOf;  // created object -> "pen", "brush", "font"
    std::map<std::string, std::string> original, current;
    std::set<std::string> alive;
    for (const JournalEntry& e : journal) {
        if (e.call == "ExtCreatePen" || e.call == "CreateSolidBrush" || e.call == "CreateFontA") {
            ASSERT_NE(e.object, "NULL") << e.call;
            // Overwrites an older entry, since a handle freed earlier may be given out again for
            // another kind.
            kindOf[e.object] = e.call == "ExtCreatePen" ? "pen" : e.call == "CreateSolidBrush" ? "brush" : "font";
            alive.insert(e.object);
        } else if (e.call == "SelectObject") {
            const bool selectsCreated = kindOf.count(e.object) > 0;
            // Putting the DC's own object back names one that was not created here, so the kind
            // comes from the created object it replaces.
            const std::string kind = selectsCreated ? kindOf[e.object] : kindOf[e.replaced];
            ASSERT_FALSE(kind.empty()) << "selection of " << e.object << " replacing " << e.replaced;
            // The first selection of a kind reveals what the DC held before the paint.
            if (!original.count(kind))
                original[kind] = e.replaced;
            EXPECT_EQ(current.count(kind) ? current[kind] : original[kind], e.replaced);
            current[kind] = e.object;
        } else if (e.call == "DeleteObject") {
            EXPECT_TRUE(alive.erase(e.object)) << "deleted twice or never created: " << e.object;
            for (const auto& [kind, selected] : current)
                EXPECT_NE(selected, e.object) << e.object << " deleted while selected";
        }
    }
    // The message is built only on failure, so alive.begin() is not dereferenced when the set is
    // empty.
    EXPECT_TRUE(alive.empty()) << alive.size() << " objects outlive the paint, first " << *alive.begin();
    for (const auto& [kind, selected] : current)
        EXPECT_EQ(selected, original[kind]) << "the DC does not hold its original " << kind;
}

}  // namespace displaytest
