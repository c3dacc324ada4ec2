#include "bivarroeditor/EditorFixture.h"

#include "bivarro/editor/OCols.h"
#include "support/HostGivenSizes.h"
#include "widgets/OrzSig.h"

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

// The corner the host's user drags to resize, which sits at the window's corner, not the layout's.
juce::Rectangle<int> resizeCorner(const juce::Component& editor)
{
    for (auto* child : editor.getChildren())
        if (dynamic_cast<juce::ResizableCornerComponent*>(child) != nullptr)
            return child->getBounds();
    return {};
}

int largestChannelDifference(juce::Colour a, juce::Colour b)
{
    return std::max({std::abs(a.getRed() - b.getRed()), std::abs(a.getGreen() - b.getGreen()),
                     std::abs(a.getBlue() - b.getBlue())});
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

// In a space of another shape the layout is drawn as at its own size, only moved (its cards with
// it; edges may be smoothed a shade differently), and the space beside, above and below it shows
// the background's base.
TEST_F(EditorFixture, DrawsItsLayoutAsAtItsOwnSizeAndTheBackgroundAroundIt)
{
    for (const auto& c : hostSizes)
    {
        const juce::Rectangle<int> window{c.size.w, c.size.h};
        if (c.area == window || !window.contains(c.area))
            continue;
        SCOPED_TRACE(nameOf(c.size));
        editor->setSize(c.area.getWidth(), c.area.getHeight());
        probe->tick();
        const auto alone = render();
        const auto aloneCorner = resizeCorner(*editor);
        editor->setSize(c.size.w, c.size.h);
        probe->tick();
        const auto inHost = render();
        const auto hostCorner = resizeCorner(*editor);

        int differing = 0;
        for (int y = 0; y < c.area.getHeight(); ++y)
            for (int x = 0; x < c.area.getWidth(); ++x)
            {
                const juce::Point<int> at{x, y};
                if (aloneCorner.contains(at) || hostCorner.contains(at + c.area.getPosition()))
                    continue;
                const auto here = inHost.getPixelAt(c.area.getX() + x, c.area.getY() + y);
                if (largestChannelDifference(here, alone.getPixelAt(x, y)) > 8 && differing++ == 0)
                    ADD_FAILURE() << "layout pixel " << at.toString() << ": " << here.toDisplayString(true)
                                  << ", at its own size " << alone.getPixelAt(x, y).toDisplayString(true);
            }
        EXPECT_EQ(differing, 0);

        int notBackground = 0;
        for (int y = 0; y < c.size.h; ++y)
            for (int x = 0; x < c.size.w; ++x)
            {
                if (c.area.contains(x, y) || hostCorner.contains(x, y))
                    continue;
                const auto expected = OrzSig::bgTop.interpolatedWith(OrzSig::bgBottom, (float)y / (float)c.size.h);
                const auto here = inHost.getPixelAt(x, y);
                if (largestChannelDifference(here, expected) > 1 && notBackground++ == 0)
                    ADD_FAILURE() << "at " << x << ", " << y << ": " << here.toDisplayString(true) << " for "
                                  << expected.toDisplayString(true);
            }
        EXPECT_EQ(notBackground, 0);
    }
}

// What the user clicks follows the layout: the logo opens the product page where it is painted.
TEST_F(EditorFixture, TheLogoIsWhereTheLayoutPutsIt)
{
    editor->setSize(500, 918);
    render();
    EXPECT_EQ(probe->logoBounds(), juce::Rectangle<int>(60 + 4, 6, 20, 18));
}
