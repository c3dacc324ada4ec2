/*
 * Checks where WindowPlacement::beside puts a window next to an editor on a display's usable area.
 * A table of cases fixes exact positions for each preferred side, for display edges, for a second
 * display offset from the origin and for windows already open. Another test covers a window larger
 * than the display. The last test places two windows in turn, giving the second the first as an
 * obstacle, and checks containment, overlap and side against roomFor.
 */
#include "support/WindowRoom.h"
#include "widgets/WindowPlacement.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace
{
using Side = WindowPlacement::Side;
} // namespace

// A 340 x 426 window beside an editor on a display's usable area, which need not start at 0 (a
// second display, a panel along the top), and clear of our other open windows where there is room.
TEST(WindowPlacement, BesideTheEditorWhereItFitsOtherwiseOnTheDisplay)
{
    const juce::Rectangle<int> primary{0, 0, 1280, 1024};
    // Offset in both axes, x 1280..2304 and y 40..768, so positions are clamped to 40 and to 768 −
    // 426 = 342 rather than to 0.
    const juce::Rectangle<int> second{1280, 40, 1024, 728};
    // Other windows on either side of an editor at (600, 200, 300, 300).
    const juce::Rectangle<int> besideLeft{256, 137, 340, 426}, besideRight{904, 137, 340, 426};
    // On its own side a window sits 4 px from the editor: on the left at editor.x − 340 − 4 (600
    // gives 256), on the right at editor.right + 4 (480 gives 484). Its centre is level with the
    // editor's, so 200 + 150 − 213 = 137. A y off the display is pulled back in, so 950 − 213 =
    // 737 becomes 1024 − 426 = 598.
    const struct
    {
        const char* where;
        juce::Rectangle<int> area;
        juce::Rectangle<int> editor;
        Side preferred;
        // Where neither side fits, as with an editor from x 300 to 1000, the case expects the
        // display's right edge (1280 − 340 = 940), still centred on the editor at 550 − 213 = 337.
        juce::Point<int> expected;
        // Windows already open that the placement should keep clear of; empty in most cases.
        std::vector<juce::Rectangle<int>> others;
    } cases[] = {
        {"room on the left", primary, {600, 200, 300, 300}, Side::left, {256, 137}, {}},
        {"just room on the left", primary, {344, 200, 300, 300}, Side::left, {0, 137}, {}},
        {"no room on the left", primary, {343, 200, 300, 300}, Side::left, {647, 137}, {}},
        {"at the left edge", primary, {0, 200, 300, 300}, Side::left, {304, 137}, {}},
        {"off the left edge", primary, {-100, 200, 300, 300}, Side::left, {204, 137}, {}},
        {"no room either side", primary, {300, 200, 700, 700}, Side::left, {940, 337}, {}},
        {"near the top", primary, {600, 0, 300, 300}, Side::left, {256, 0}, {}},
        {"above the top", primary, {600, -250, 300, 300}, Side::left, {256, 0}, {}},
        {"near the bottom", primary, {600, 900, 300, 100}, Side::left, {256, 598}, {}},
        {"room on the right", primary, {100, 50, 380, 522}, Side::right, {484, 98}, {}},
        {"just room on the right", primary, {556, 50, 380, 522}, Side::right, {940, 98}, {}},
        {"no room on the right", primary, {557, 50, 380, 522}, Side::right, {213, 98}, {}},
        {"at the right edge", primary, {900, 50, 380, 522}, Side::right, {556, 98}, {}},
        {"no room on the right either, below it", primary, {200, 50, 900, 522}, Side::right, {940, 576}, {}},
        {"no room on either side nor above or below", primary, {200, 50, 900, 700}, Side::right, {940, 187}, {}},
        {"second display, room on the left", second, {1700, 150, 300, 300}, Side::left, {1356, 87}, {}},
        {"second display, at its left edge", second, {1290, 150, 300, 300}, Side::left, {1594, 87}, {}},
        {"second display, above its top", second, {1700, 30, 300, 300}, Side::left, {1356, 40}, {}},
        {"second display, at its bottom", second, {1700, 600, 300, 300}, Side::left, {1356, 342}, {}},
        {"own side taken", primary, {600, 200, 300, 300}, Side::left, {904, 137}, {{200, 100, 390, 500}}},
        {"own side partly taken", primary, {600, 200, 300, 300}, Side::left, {904, 137}, {{0, 500, 300, 300}}},
        // Below the other window, below the editor, right of the other window, and nowhere clear.
        {"both taken", primary, {600, 200, 300, 300}, Side::left, {256, 567}, {besideLeft, besideRight}},
        {"left edge, right taken", primary, {0, 200, 300, 300}, Side::left, {0, 567}, {{304, 137, 340, 426}}},
        {"left edge, right taken, tall", primary, {0, 200, 300, 700}, Side::left, {648, 337}, {{304, 337, 340, 426}}},
        {"no spot clear of both", primary, {300, 200, 700, 700}, Side::left, {940, 337}, {{0, 200, 300, 700}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WindowPlacement::beside(c.editor, 340, 426, c.area, c.preferred, c.others).toString(),
                  c.expected.toString())
            << c.where;
}

// A window larger than the display keeps its top-left corner on it, where its title bar is.
TEST(WindowPlacement, AWindowLargerThanTheDisplayKeepsItsTopLeftOnIt)
{
    // The area is 800 x 400 from (100, 50), smaller than the 900 x 500 window in both axes, so
    // either side yields the area's top-left.
    const juce::Rectangle<int> small{100, 50, 800, 400};
    EXPECT_EQ(WindowPlacement::beside({300, 100, 300, 300}, 900, 500, small, Side::right), juce::Point<int>(100, 50));
    EXPECT_EQ(WindowPlacement::beside({300, 100, 300, 300}, 900, 500, small, Side::left), juce::Point<int>(100, 50));
}

// Bivarro's help window (340 x 426, left) and analyser (600 x 426, right) opened one after the
// other beside its editor: each lies wholly on the display, keeps its own side where that is clear,
// and covers neither the editor nor the other window wherever the display has room for that.
TEST(WindowPlacement, TwoWindowsOpenedInEitherOrderCoverNeitherTheEditorNorEachOther)
{
    const juce::Rectangle<int> wide{0, 0, 1600, 1000};
    // Narrower than an editor of 380 px plus both windows and their gaps, which need 380 + 344 +
    // 604 = 1328.
    const juce::Rectangle<int> narrow{0, 0, 1280, 1024};
    const struct Window
    {
        const char* name;
        int width;
        Side side;
    } help{"help", 340, Side::left}, analyser{"analyser", 600, Side::right};
    const struct
    {
        const char* where;
        juce::Rectangle<int> area;
        juce::Rectangle<int> editor;
        // Whether roomFor finds space for the second window once the first is placed, for each
        // order. For the standalone editor at 609..1001 with help first, help takes the left at
        // 265, and the analyser's right side would end at 1005 + 600 = 1605, past 1600.
        bool roomWithHelpFirst, roomWithAnalyserFirst;
    } cases[] = {
        {"at the left edge", wide, {0, 41, 380, 918}, true, true},
        {"at the right edge", wide, {1220, 41, 380, 918}, true, true},
        {"in the centre", wide, {610, 41, 380, 918}, true, true},
        {"a standalone window left of centre", wide, {609, 12, 392, 976}, false, true},
        {"a display too narrow for both", narrow, {450, 53, 380, 918}, false, true},
        {"a display too narrow for both, at its left edge", narrow, {0, 53, 380, 918}, false, false},
    };
    for (const auto& c : cases)
        for (const bool helpFirst : {true, false})
        {
            const auto& first = helpFirst ? help : analyser;
            const auto& second = helpFirst ? analyser : help;
            const auto where = juce::String(c.where) + ", " + first.name + " first";
            const auto firstAt = WindowPlacement::beside(c.editor, first.width, 426, c.area, first.side);
            const juce::Rectangle<int> a{firstAt.x, firstAt.y, first.width, 426};
            // The second window gets the first as an obstacle; the first was placed with none.
            const auto secondAt = WindowPlacement::beside(c.editor, second.width, 426, c.area, second.side, {a});
            const juce::Rectangle<int> b{secondAt.x, secondAt.y, second.width, 426};

            EXPECT_TRUE(c.area.contains(a)) << where << ": " << a.toString();
            EXPECT_TRUE(c.area.contains(b)) << where << ": " << b.toString();
            // Overlap with the editor is asserted only where roomFor finds space with the editor
            // as the sole obstacle; containment on the display is asserted in every case.
            if (roomFor(first.width, 426, c.area, {c.editor}))
            {
                EXPECT_FALSE(a.intersects(c.editor)) << where << ": " << a.toString();
            }
            const bool room = roomFor(second.width, 426, c.area, {c.editor, a});
            EXPECT_EQ(room, helpFirst ? c.roomWithHelpFirst : c.roomWithAnalyserFirst) << where;
            if (room)
            {
                EXPECT_FALSE(b.intersects(a) || b.intersects(c.editor))
                    << where << ": " << a.toString() << " and " << b.toString();
            }

            // The first window's obstacle is an empty rectangle, so only the display decides
            // whether it must take its own side. The second window must take its own side whenever
            // that spot is clear of the first.
            for (const auto& [window, r, taken] :
                 {std::tuple{first, a, juce::Rectangle<int>()}, std::tuple{second, b, a}})
            {
                // This uses the same 4 px gap as beside. Help beside an editor at 610 gets 610 −
                // 340 − 4 = 266; the analyser beside one ending at 990 gets 994.
                const int ownX =
                    window.side == Side::left ? c.editor.getX() - window.width - 4 : c.editor.getRight() + 4;
                // Kept at the row the window was actually given, so the side is checked and the
                // vertical clamping is not.
                const juce::Rectangle<int> own{ownX, r.getY(), window.width, 426};
                if (c.area.contains(own) && !own.intersects(taken))
                {
                    EXPECT_EQ(r, own) << where << ": the " << window.name << " window on its own side";
                }
            }
        }
}
