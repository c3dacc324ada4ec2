/*
 * Checks the editor's size limits and its layout against a 216 by 464 unit design grid. Most cases
 * write processor.settings.editorWidth and then reopen through the fixture's close and open, with
 * a ScopedWorkArea giving the display room for every size. fromGrid turns a grid cell into pixels
 * for a given editor size, and the probe reports each child's bounds, the section divider and the
 * area laid out. The tests also pin down when the width is stored: never while constructing, only
 * for sizes within the limits, and always as the width actually laid out.
 */
#include "bivarroeditor/EditorFixture.h"
#include "support/ScopedWorkArea.h"

namespace
{
using EditorLayout = EditorFixture;

// One control's place in grid units; y counts from the bottom of the header.
struct Cell
{
    const char* name;
    // Fractional values let the three footer buttons fill the row from 8 to about 208, with gaps
    // of 8 between them.
    float x, y, w, h;
};

// The design grid: 216 by 464 units between the 30 px header and the 28 px footer.
const Cell grid[] = {
    {"gainLKnob", 8, 14, 46, 62},
    {"panLKnob", 8, 64, 46, 62},
    {"delayLKnob", 8, 114, 46, 62},
    {"apFcLKnob", 16, 168, 28, 38},
    {"orderLButton", 8, 214, 16, 12},
    {"linkAllButton", 8, 228, 16, 12},
    {"apQLKnob", 26, 206, 28, 38},
    {"apPhaseLKnob", 16, 244, 28, 38},
    {"polarityLButton", 8, 292, 46, 14},
    {"muteLButton", 8, 307, 46, 14},
    {"gainRKnob", 162, 14, 46, 62},
    {"panRKnob", 162, 64, 46, 62},
    {"delayRKnob", 162, 114, 46, 62},
    {"apFcRKnob", 170, 168, 28, 38},
    {"orderRButton", 162, 214, 16, 12},
    {"inverseLinkAllButton", 162, 228, 16, 12},
    {"apQRKnob", 180, 206, 28, 38},
    {"apPhaseRKnob", 170, 244, 28, 38},
    {"polarityRButton", 162, 292, 46, 14},
    {"muteRButton", 162, 307, 46, 14},
    {"meterL", 64, 2, 42, 320},
    {"meterR", 110, 2, 42, 320},
    {"bypassButton", 8, 328, 96, 14},
    {"graphicButton", 112, 328, 96, 14},
    {"monoMakerFreqKnob", 8, 344, 38, 62},
    {"widthKnob", 62, 344, 38, 62},
    {"asymmetryKnob", 116, 344, 38, 62},
    {"rotationKnob", 170, 344, 38, 62},
    {"monoMakerIntKnob", 8, 394, 38, 62},
    {"midGainKnob", 62, 394, 38, 62},
    {"sideGainKnob", 116, 394, 38, 62},
    {"trimOutKnob", 170, 394, 38, 62},
    {"muteMidButton", 8, 446, 61.3f, 14},
    {"monoButton", 77.3f, 446, 61.3f, 14},
    {"muteSideButton", 146.6f, 446, 61.3f, 14},
};

// Scales x and width by width / 216, and y and height by the body height over 464, then moves y
// below the 30 px header. At 380 by 918 the gain knob cell {8, 14, 46, 62} becomes x round(14.07)
// = 14, y 30 + round(25.95) = 56, width 81 and height 115, as the known rectangles expect.
juce::Rectangle<int> fromGrid(const Cell& c, int width, int height)
{
    const float e = (float)width / 216.0f;
    // The 58 px left out are the 30 px header and the 28 px footer.
    const float h = (float)(height - 58) / 464.0f;
    return {juce::roundToInt(e * c.x), 30 + juce::roundToInt(h * c.y), juce::roundToInt(e * c.w),
            juce::roundToInt(h * c.h)};
}

// A width written to the settings and the size the editor must then open at.
struct SizeCase
{
    int stored, width, height;
};
} // namespace

TEST_F(EditorLayout, OpensAtTheStoredWidthWithinLimits)
{
    const ScopedWorkArea room(ScopedWorkArea::roomForEverySize);
    // Out-of-range widths open at the nearest limit: 250 and -5 give 300 by 725, and 600 gives 540
    // by 1304.
    const SizeCase cases[] = {{380, 380, 918}, {300, 300, 725},  {450, 450, 1088}, {540, 540, 1304},
                              {250, 300, 725}, {600, 540, 1304}, {-5, 300, 725}};
    for (const auto& c : cases)
    {
        // A new editor is needed for each case because the stored width is read when the editor
        // opens.
        close();
        processor.settings.editorWidth = c.stored;
        open();
        EXPECT_EQ(editor->getWidth(), c.width) << c.stored;
        EXPECT_EQ(editor->getHeight(), c.height) << c.stored;
        // Even a clamped width such as 250 stays as it was written.
        EXPECT_EQ(processor.settings.editorWidth.load(), c.stored) << "construction stores nothing";
        EXPECT_TRUE(probe->fullyBuilt());
    }
}

TEST_F(EditorLayout, IsResizableWithinItsLimitsAndAspect)
{
    EXPECT_TRUE(editor->isResizable());
    auto* constrainer = editor->getConstrainer();
    ASSERT_NE(constrainer, nullptr);
    EXPECT_EQ(constrainer->getMinimumWidth(), 300);
    EXPECT_EQ(constrainer->getMaximumWidth(), 540);
    EXPECT_EQ(constrainer->getMinimumHeight(), 725);
    EXPECT_EQ(constrainer->getMaximumHeight(), 1304);
    // The ratio is width over height; 300 wide gives exactly 725 high.
    EXPECT_NEAR(constrainer->getFixedAspectRatio(), 12.0 / 29.0, 1.0e-12);

    // Through the constrainer, as the corner resizer and hosts go.
    editor->setBoundsConstrained({0, 0, 1000, 3000});
    EXPECT_LE(editor->getWidth(), 540);
    EXPECT_LE(editor->getHeight(), 1304);
    editor->setBoundsConstrained({0, 0, 100, 200});
    EXPECT_GE(editor->getWidth(), 300);
    EXPECT_GE(editor->getHeight(), 725);
}

// Whatever the corner resizer or a host that keeps to the constrainer makes is laid out whole, with
// no strip of background beside it and its width stored as it is.
TEST_F(EditorLayout, SizesThroughTheConstrainerAreLaidOutWhole)
{
    // The widths run past both limits in steps of 3, and heights up to 40 px off the aspect height
    // check that whatever the constrainer makes of them is still filled by the layout.
    for (int w = 290; w <= 560; w += 3)
        for (const int dh : {-40, -1, 0, 1, 40})
        {
            editor->setBoundsConstrained({0, 0, w, juce::roundToInt(w * 29.0 / 12.0) + dh});
            EXPECT_EQ(probe->layoutArea(), editor->getLocalBounds()) << w << " " << dh;
            EXPECT_EQ(processor.settings.editorWidth.load(), editor->getWidth()) << w << " " << dh;
        }
}

TEST_F(EditorLayout, EveryControlSitsOnTheGridAtTheMinimumDefaultAndMaximumWidths)
{
    const ScopedWorkArea room(ScopedWorkArea::roomForEverySize);
    for (const int width : {300, 380, 540})
    {
        close();
        processor.settings.editorWidth = width;
        open();
        // The height comes from the editor because fromGrid and the divider both scale with it.
        const int height = editor->getHeight();
        for (const auto& c : grid)
            EXPECT_EQ(probe->component(c.name).getBounds(), fromGrid(c, width, height)) << width << " " << c.name;
        // The divider lies on grid row 325. At 380 by 918 that is 30 + round(860 / 464 * 325) =
        // 632.
        EXPECT_EQ(probe->sectionDividerY(), 30 + juce::roundToInt((float)(height - 58) / 464.0f * 325.0f));
        EXPECT_EQ(probe->headerHeight(), 30);
        EXPECT_EQ(probe->footerHeight(), 28);
        EXPECT_EQ(probe->component("bypassOverlay").getBounds(), juce::Rectangle<int>(0, 30, width, height - 58));
    }
}

TEST_F(EditorLayout, KnownRectanglesAtThreeSizes)
{
    const ScopedWorkArea room(ScopedWorkArea::roomForEverySize);
    // These pixel values are fixed independently of fromGrid, and they include header buttons that
    // are not on the grid.
    const struct
    {
        int width;
        const char* name;
        juce::Rectangle<int> bounds;
    } cases[] = {
        {380, "gainLKnob", {14, 56, 81, 115}},        {380, "apQLKnob", {46, 412, 49, 70}},
        {380, "meterL", {113, 34, 74, 593}},          {380, "bypassButton", {14, 638, 169, 26}},
        {380, "muteSideButton", {258, 857, 108, 26}}, {380, "slotAButton", {157, 7, 20, 16}},
        {380, "slotBButton", {180, 7, 20, 16}},       {380, "slotCButton", {203, 7, 20, 16}},
        {380, "copyToAButton", {226, 7, 40, 16}},     {380, "helpButton", {358, 7, 18, 16}},
        {300, "gainLKnob", {11, 50, 64, 89}},         {300, "meterR", {153, 33, 58, 460}},
        {540, "gainLKnob", {20, 68, 115, 166}},       {540, "monoButton", {193, 1228, 153, 38}},
    };
    // At 300 the divider is 30 + round(667 / 464 * 325) = 497, and at 540 it is 30 + round(1246 /
    // 464 * 325) = 903.
    const std::pair<int, int> dividers[] = {{380, 632}, {300, 497}, {540, 903}};
    for (const auto& [width, divider] : dividers)
    {
        close();
        processor.settings.editorWidth = width;
        open();
        EXPECT_EQ(probe->sectionDividerY(), divider) << width;
        for (const auto& c : cases)
        {
            if (c.width == width)
            {
                EXPECT_EQ(probe->component(c.name).getBounds(), c.bounds) << width << " " << c.name;
            }
        }
    }
}

TEST_F(EditorLayout, TheQKnobsLieAboveThePhaseKnobs)
{
    for (const auto& [q, phase] : {std::pair{"apQLKnob", "apPhaseLKnob"}, std::pair{"apQRKnob", "apPhaseRKnob"}})
    {
        // A later child index paints later, so each Q knob is drawn over its phase knob where the
        // two meet.
        EXPECT_GT(editor->getIndexOfChildComponent(&probe->component(q)),
                  editor->getIndexOfChildComponent(&probe->component(phase)));
        EXPECT_FALSE(probe->component(phase).isPaintingUnclipped());
    }
}

TEST_F(EditorLayout, StoresItsWidthOnlyAfterConstructionAndWithinLimits)
{
    const ScopedWorkArea room(ScopedWorkArea::roomForEverySize);
    // A resize within the limits is stored at once.
    editor->setSize(450, 1088);
    EXPECT_EQ(processor.settings.editorWidth.load(), 450);
    close();
    open();
    EXPECT_EQ(editor->getWidth(), 450);
    EXPECT_EQ(editor->getHeight(), 1088);

    // A host that ignores the limits gets a layout within them, but the size is not remembered.
    const struct
    {
        int w, h;
        juce::Rectangle<int> area;
    } outside[] = {{600, 1400, {30, 48, 540, 1304}},
                   {299, 725, {0, 0, 300, 725}},
                   {400, 700, {50, 0, 300, 725}},
                   {540, 1305, {0, 0, 540, 1304}}};
    // The layout takes the largest area within the limits that fits, centred where there is spare
    // room. 600 by 1400 gives 540 by 1304 at (30, 48). 400 by 700 is too short for 725, so it
    // gives 300 by 725 at (50, 0). 299 wide overhangs at the minimum.
    for (const auto& c : outside)
    {
        editor->setSize(c.w, c.h);
        // None of these sizes is written to the settings.
        EXPECT_EQ(processor.settings.editorWidth.load(), 450) << c.w << "x" << c.h;
        EXPECT_EQ(probe->component("gainLKnob").getBounds(),
                  fromGrid(grid[0], c.area.getWidth(), c.area.getHeight()) + c.area.getPosition());
    }
    editor->setSize(300, 725);
    EXPECT_EQ(processor.settings.editorWidth.load(), 300);

    // Within the limits but of another shape: what is remembered is the width laid out, so the next
    // editor opens as this one showed.
    editor->setSize(500, 918);
    // A height of 918 fits only 380 wide at the aspect ratio, so 380 is laid out and stored
    // instead of the 500 asked for.
    EXPECT_EQ(processor.settings.editorWidth.load(), 380);
    close();
    open();
    EXPECT_EQ(editor->getBounds(), juce::Rectangle<int>(0, 0, 380, 918));
}
