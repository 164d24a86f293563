// The main window's group requests through its procedure in an offscreen
// window of 900 by 600 on the bundled map: which clicks ask for which node
// of which panel, where T asks for the next tree, and Ctrl+S's picture and
// caption notice.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "display/main_window.h"
#include "layout/bundled_map.h"
#include "platform/offscreen.h"

namespace {

// Three quarters of the 1200 by 800 canvas both ways, so a mix-up of pixels and canvas units
// shows.
constexpr int width = 900;
constexpr int height = 600;

struct Requests {
    std::vector<std::pair<int, int>> toggled;  // (tree, node)
    std::vector<int> cycled;
    std::vector<std::string> pictures;
};

class GroupEditingWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The static registers the class on the first test's way through and keeps the result for
        // the later tests of this fixture.
        static const bool registered = registerMainWindowClass(nullptr);
        ASSERT_TRUE(registered);
        GroupRequests requests;
        // Each callback records its arguments, and the two that could answer with new input hand
        // back none. They capture this, so the fixture has to outlive the state that holds them.
        requests.toggleMember = [this](int tree, int node) -> std::optional<WindowInput> {
            asked.toggled.emplace_back(tree, node);
            return std::nullopt;
        };
        requests.cycleTree = [this](int tree) -> std::optional<WindowInput> {
            asked.cycled.push_back(tree);
            return std::nullopt;
        };
        requests.savePicture = [this](std::string_view png) {
            asked.pictures.emplace_back(png);
            return std::string("saved it");
        };
        WindowInput shown;
        shown.map = bundledNetworkMap();
        state = std::make_unique<MainWindowState>(std::move(shown), WindowInputSource{}, std::move(requests));
        // The window gets a bare pointer to the state, which the fixture owns; TearDown destroys
        // the window before the unique_ptr lets the state go.
        window = offscreen::createWindow(mainWindowClassName, width, height, offscreen::SurfaceKind::Image, nullptr,
                                         state.get());
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override
    {
        if (window != nullptr)
            offscreen::destroyWindow(window);
    }

    // MAKELPARAM keeps 16 bits of each coordinate: -5 travels as 0xFFFB and is -5 again only when
    // read as signed.
    void send(UINT message, WPARAM wParam, POINT at) { SendMessageA(window, message, wParam, MAKELPARAM(at.x, at.y)); }
    void click(POINT press, POINT release)
    {
        send(WM_MOUSEMOVE, 0, press);
        send(WM_LBUTTONDOWN, MK_LBUTTON, press);
        send(WM_LBUTTONUP, 0, release);
    }
    void typeCharacter(WPARAM character) { SendMessageA(window, WM_CHAR, character, 0); }

    // A bundled node's centre in panel 0 .. 3, in client pixels.
    static POINT centreOf(int node, int panel)
    {
        // Each panel takes 600 by 400 canvas units, two to a row. A centre at (100, 100) in panel
        // 3 is canvas point (700, 500), and at 900 of 1200 and 600 of 800 that is pixel (525,
        // 375).
        const MapPoint at = bundledNetworkMap().centres.at(static_cast<std::size_t>(node));
        return {static_cast<LONG>(std::lround((600 * (panel % 2) + at.x) * width / 1200.0)),
                static_cast<LONG>(std::lround((400 * (panel / 2) + at.y) * height / 800.0))};
    }

    std::unique_ptr<MainWindowState> state;
    HWND window = nullptr;
    Requests asked;
};

TEST_F(GroupEditingWindow, AClickOnANodeOfAMulticastPanelAsksForThatNodeOfThatTree)
{
    std::vector<std::pair<int, int>> expected;
    for (int panel = 0; panel < 4; ++panel) {
        for (int node = 0; node < mapNodeCount; ++node) {
            const POINT at = centreOf(node, panel);
            click(at, {at.x + 2, at.y - 2});  // a hand's shake between press and release is still a click
            // The spanning tree's panel 0 is clicked as well but adds nothing; panels 1 to 3 stand
            // for trees 0 to 2.
            if (panel > 0)
                expected.emplace_back(panel - 1, node);
        }
    }
    EXPECT_EQ(asked.toggled, expected) << "every node of the three multicast panels, none of the spanning tree's";
}

TEST_F(GroupEditingWindow, ADragOrAClickBesideTheNodesAsksForNothing)
{
    const POINT node = centreOf(4, 1);
    send(WM_LBUTTONDOWN, MK_LBUTTON, node);
    send(WM_MOUSEMOVE, MK_LBUTTON, {node.x + 10, node.y});
    send(WM_LBUTTONUP, 0, {node.x + 10, node.y});  // released elsewhere
    send(WM_MOUSEMOVE, MK_LBUTTON, node);
    // Press and release share one point here, so only the 20 pixels travelled in between tell this
    // from a click.
    send(WM_LBUTTONDOWN, MK_LBUTTON, node);
    send(WM_MOUSEMOVE, MK_LBUTTON, {node.x + 20, node.y});
    send(WM_LBUTTONUP, 0, node);  // back where it was pressed, after a drag
    send(WM_LBUTTONUP, 0, node);  // a release without a press
    click({455, 5}, {455, 5});    // on no circle
    click({-5, 300}, {-5, 300});  // outside the client area
    EXPECT_TRUE(asked.toggled.empty());
}

TEST_F(GroupEditingWindow, TAsksForTheNextTreeOfThePanelUnderThePointer)
{
    typeCharacter('t');  // the pointer was never seen: nothing
    // The panels meet at pixel (450, 300), so these points lie in panels 1, 2, 3 and 0; the last,
    // over the spanning tree, adds nothing to the expected list.
    for (POINT at : {POINT{700, 100}, POINT{100, 500}, POINT{800, 500}, POINT{100, 100}}) {
        send(WM_MOUSEMOVE, 0, at);
        typeCharacter('t');
        typeCharacter('T');
    }
    EXPECT_EQ(asked.cycled, (std::vector<int>{0, 0, 1, 1, 2, 2}));
}

TEST_F(GroupEditingWindow, CtrlSSavesThePictureAtTheClientSizeAndTheCaptionSaysSoForAWhile)
{
    ASSERT_TRUE(SetWindowTextA(window, "the caption"));
    // Ctrl+S reaches WM_CHAR as a control character: 'S' is 83 and '@' is 64, which gives 19.
    typeCharacter('S' - '@');
    ASSERT_EQ(asked.pictures.size(), 1u);
    const std::string& png = asked.pictures[0];
    // Signature 8 bytes, chunk length 4, chunk type 4, width 4 and height 4 make 24, the least the
    // reads below need.
    ASSERT_GE(png.size(), 24u);
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    // PNG numbers have their high byte first: 900 is 00 00 03 84, 3 * 256 + 132. The casts keep a
    // byte above 127 from being sign-extended.
    const auto bigEndian = [&png](std::size_t at) {
        return (static_cast<unsigned char>(png[at]) << 24) | (static_cast<unsigned char>(png[at + 1]) << 16) |
               (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
    };
    EXPECT_EQ(bigEndian(16), static_cast<unsigned>(width)) << "the IHDR's width";
    EXPECT_EQ(bigEndian(20), static_cast<unsigned>(height));

    char caption[64] = {};
    GetWindowTextA(window, caption, sizeof caption);
    EXPECT_STREQ(caption, "saved it");
    typeCharacter('S' - '@');  // a second notice still ends in the first caption
    SendMessageA(window, WM_TIMER, captionNoticeTimer + 1, 0);
    GetWindowTextA(window, caption, sizeof caption);
    EXPECT_STREQ(caption, "saved it") << "another timer leaves the notice";
    SendMessageA(window, WM_TIMER, captionNoticeTimer, 0);
    GetWindowTextA(window, caption, sizeof caption);
    EXPECT_STREQ(caption, "the caption");
}

}  // namespace
