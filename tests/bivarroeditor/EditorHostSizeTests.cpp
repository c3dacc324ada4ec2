#include "bivarroeditor/EditorFixture.h"

#include "bivarro/editor/OCols.h"
#include "support/HostGivenSizes.h"

namespace
{
// A size a host gave and where the layout sits in it: the largest within the limits and the aspect
// ratio, centred; a space below the minimum gets the minimum layout from its top, cut off below.
struct HostSizeCase
{
    HostGivenSize size;
    juce::Rectangle<int> area;
};

const HostSizeCase hostSizes[] = {
    {{380, 918}, {0, 0, 380, 918}},    {{540, 1304}, {0, 0, 540, 1304}},   {{380, 800}, {24, 0, 331, 800}},
    {{640, 918}, {130, 0, 380, 918}},  {{500, 918}, {60, 0, 380, 918}},    {{540, 725}, {120, 0, 300, 725}},
    {{300, 1304}, {0, 289, 300, 725}}, {{600, 1400}, {30, 48, 540, 1304}}, {{380, 700}, {40, 0, 300, 725}},
    {{380, 640}, {40, 0, 300, 725}},   {{392, 600}, {46, 0, 300, 725}},    {{250, 600}, {0, 0, 300, 725}},
};

juce::String nameOf(HostGivenSize size)
{
    return juce::String(size.w) + "x" + juce::String(size.h);
}
} // namespace

// A host may give the editor less height than it asked for (a small screen under its own window
// frame), another shape or more room: the layout keeps its shape, its header and footer stay whole
// and every control stays between them, apart from every other.
TEST_F(EditorFixture, KeepsItsShapeInTheSizeAHostGives)
{
    for (const auto& c : hostSizes)
    {
        SCOPED_TRACE(nameOf(c.size));
        editor->setSize(c.size.w, c.size.h);
        probe->tick();

        const auto area = probe->layoutArea();
        EXPECT_EQ(area, c.area);
        expectChildrenInBands(*editor, area, 30, 28);
        expectPartsApart(shownChildren(*editor, {&probe->component("bypassOverlay")}));
        EXPECT_EQ(probe->component("bypassOverlay").getBounds(), area.withTrimmedTop(30).withTrimmedBottom(28));
        writeSnapshots(*editor, "BivarroEditor_host_" + nameOf(c.size));
    }
}

// The header and footer bands span the layout, not the host's window; beside it the background shows.
TEST_F(EditorFixture, PaintsItsBandsOverTheLayoutOnly)
{
    editor->setSize(500, 918);
    const auto image = render();
    const juce::Colour ruleColour(Bivarro::OCols::accent);
    const int ruleY = 28;
    EXPECT_EQ(image.getPixelAt(60, ruleY), ruleColour);
    EXPECT_EQ(image.getPixelAt(439, ruleY), ruleColour);
    for (const int x : {0, 59, 440, 499})
    {
        EXPECT_NE(image.getPixelAt(x, ruleY), ruleColour) << x;
        EXPECT_NE(image.getPixelAt(x, 918 - 22), juce::Colour(Bivarro::OCols::headerDark)) << x;
    }
    EXPECT_EQ(image.getPixelAt(250, 918 - 22), juce::Colour(Bivarro::OCols::headerDark));
}

// What the user clicks follows the layout: the logo opens the product page where it is painted.
TEST_F(EditorFixture, TheLogoIsWhereTheLayoutPutsIt)
{
    editor->setSize(500, 918);
    render();
    EXPECT_EQ(probe->logoBounds(), juce::Rectangle<int>(60 + 4, 6, 20, 18));
}
