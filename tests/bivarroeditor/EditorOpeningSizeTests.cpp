#include "bivarroeditor/EditorFixture.h"
#include "support/HostGivenSizes.h"
#include "support/HostNotices.h"
#include "support/ScopedWorkArea.h"

namespace
{
struct OpeningCase
{
    const char* display;
    juce::Rectangle<int> workArea;
    int stored;
    int width, height;
};

// Displays 1080, 900 (also under a 27 px panel) and 768 px high and one with no room for the minimum,
// with a host's window of up to 64 px around the editor: the stored sizes where they fit, else the
// largest that does, else the minimum.
const OpeningCase openingCases[] = {
    {"1920x1080", {0, 0, 1920, 1080}, 300, 300, 725},  {"1920x1080", {0, 0, 1920, 1080}, 380, 380, 918},
    {"1920x1080", {0, 0, 1920, 1080}, 450, 420, 1015}, {"1920x1080", {0, 0, 1920, 1080}, 540, 420, 1015},
    {"1440x900", {0, 0, 1440, 900}, 300, 300, 725},    {"1440x900", {0, 0, 1440, 900}, 380, 346, 836},
    {"1440x900", {0, 0, 1440, 900}, 540, 346, 836},    {"1440x900 under a panel", {0, 27, 1440, 873}, 380, 334, 807},
    {"1366x768", {0, 0, 1366, 768}, 300, 300, 725},    {"1366x768", {0, 0, 1366, 768}, 380, 300, 725},
    {"1366x768", {0, 0, 1366, 768}, 540, 300, 725},    {"1024x600", {0, 0, 1024, 600}, 380, 300, 725},
};

juce::String nameOf(const OpeningCase& c)
{
    return juce::String(c.display) + " stored " + juce::String(c.stored);
}
} // namespace

TEST(BivarroOpeningSize, TheStoredSizeWhereItFitsTheDisplayElseTheLargestThatDoes)
{
    for (const auto& c : openingCases)
        EXPECT_EQ(BivarroEditorFit::openingSize(c.workArea, c.stored).toString(),
                  juce::Rectangle<int>(0, 0, c.width, c.height).toString())
            << nameOf(c);

    EXPECT_EQ(BivarroEditorFit::openingSize({}, 450).toString(), "0 0 450 1088") << "no display known";
}

// The editor finds its display's work area itself and opens whole at the size that fits. Neither that
// size nor a host widening the window to its toolbar is the user's: the stored width stays and the host
// hears nothing, until the user resizes.
TEST_F(EditorFixture, OpensWithinTheWorkAreaOfItsDisplayAndStoresNothing)
{
    const HostNotices notices(processor);
    for (const auto& c : openingCases)
    {
        SCOPED_TRACE(nameOf(c));
        close();
        processor.settings.editorWidth = c.stored;
        const ScopedWorkArea display(c.workArea);
        open();
        EXPECT_EQ(editor->getBounds().toString(), juce::Rectangle<int>(0, 0, c.width, c.height).toString());
        EXPECT_EQ(probe->layoutArea(), editor->getLocalBounds());
        if (c.width != juce::jlimit(300, 540, c.stored))
            writeSnapshots(*editor, "BivarroEditor_opening_" + juce::String(c.width) + "x" + juce::String(c.height));

        editor->setSize(juce::jmax(392, c.width), c.height);
        probe->tick();
        EXPECT_EQ(processor.settings.editorWidth.load(), c.stored);
    }
    EXPECT_EQ(notices.stateChanges, 0);

    editor->setBoundsConstrained({0, 0, 320, 800});
    EXPECT_EQ(processor.settings.editorWidth.load(), editor->getWidth());
    EXPECT_EQ(notices.stateChanges, 1);
}
