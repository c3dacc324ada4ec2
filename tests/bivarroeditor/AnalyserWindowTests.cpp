/*
 * Tests the analyser window. They cover how the editor's "graphic" button creates, hides and
 * reshows it, and where it lands beside the editor and on the display. They check how its bounds,
 * panel and knob settings travel through processor.settings and on to the host, what it measures
 * from the processor's output, and that its cached drawing and per-tick repaint regions match a
 * direct drawing. AnalyserWindowProbe reads the window's members and calls its timer callback
 * directly, so each test decides exactly when a tick happens. SignalSource pushes audio through
 * processBlock first, so each probe tick sees fresh samples. The AnalyserLifetime tests drive the
 * window through a full editor, and the AnalyserWindowFixture tests build it directly on a bare
 * processor.
 */
#include "bivarro/editor/AnalyserWindow.h"
#include "bivarroeditor/EditorFixture.h"
#include "support/EditorSnapshots.h"
#include "support/HostNotices.h"
#include "support/TooltipLookup.h"
#include "support/WindowManagerAtoms.h"
#include "support/WindowRoom.h"
#include "widgets/KnobTestKit.h"

#include <cmath>
#include <functional>
#include <limits>

// Read access to the window's state and panel controls, for tests only.
struct AnalyserWindowProbe
{
    // Holds a reference, so the probe must go before the window; the fixture's TearDown resets it
    // first for that reason.
    explicit AnalyserWindowProbe(AnalyserWindow& w) : win(w) {}

    // One synchronous timer callback stands for one tick: release smoothing advances by one step
    // and tick-saved settings such as zoom are written back.
    void tick() const { win.timerCallback(); }
    bool cfgOpen() const { return win.cfgOpen; }
    int scopeMode() const { return win.settings.scopeMode; }
    float relScope() const { return win.settings.relScope; }
    float coefScope() const { return win.settings.coefScope; }
    float correlation() const { return win.measurement.meter.correlation(); }
    float panorama() const { return win.measurement.meter.panorama(); }
    // Dot counts of the output and input clouds as they stand after the last tick.
    size_t outPoints() const { return win.measurement.outPoints.points().size(); }
    size_t inPoints() const { return win.measurement.inPoints.points().size(); }
    juce::TextButton& gear() const { return win.gearButton; }
    juce::TextButton& dots() const { return win.panel.dotsButton; }
    juce::TextButton& envelope() const { return win.panel.envelopeButton; }
    juce::TextButton& snap() const { return win.panel.snapButton; }
    juce::TextButton& onTop() const { return win.panel.onTopButton; }
    OrlintKnob& release() const { return win.panel.releaseKnob; }
    OrlintKnob& density() const { return win.panel.densityKnob; }
    OrlintKnob& zoom() const { return win.panel.zoomKnob; }
    OrlintKnob& triangle() const { return win.panel.triangleKnob; }
    OrlintKnob& relCorr() const { return win.panel.relCorrKnob; }
    OrlintKnob& relPan() const { return win.panel.relPanKnob; }
    // The panel's section captions in label order, so a language test can compare them as one
    // array.
    juce::StringArray captions() const
    {
        juce::StringArray texts;
        for (auto* l : win.panel.labels)
            texts.add(l->getText());
        return texts;
    }
    juce::Component& cfgPane() const { return win.panel; }
    juce::Component& scopePane() const { return win.scopePane; }
    // Current meter values packed in the form changedParts and ReadingsBars take.
    ReadingsBars::Readings readings() const { return {correlation(), panorama()}; }
    // Static pass-through so a test can ask which region of a w by h pane a tick would repaint,
    // given the readings before and after it.
    static juce::RectangleList<int> changedParts(int w, int h, ReadingsBars::Readings before,
                                                 ReadingsBars::Readings now)
    {
        return AnalyserScopePane::changedParts(w, h, before, now);
    }

    // The vectorscope as plain graphics calls draw it: the grid, one filled rectangle per dot, the wedge.
    void drawVectorscopeDirectly(juce::Graphics& g, int width, int scopeH) const
    {
        auto& scope = win.scopePane.vectorscope;
        Vectorscope::drawGrid(g, {0, 0, width, scopeH});
        // Centre at half the width, radius leaving 14 px each side, baseline 4 px above the
        // scope's bottom; for width 600 and scopeH 304 that gives cx 300, R 286, cy 300.
        const float cx = (float)width / 2.0f, R = (float)width / 2.0f - 14.0f, cy = (float)scopeH - 4.0f;
        // Splits a cloud into parallel left, right and alpha vectors, the form drawScopePoints
        // takes, drawn at the settings' zoom with the given colour and brightness.
        const auto cloud = [&](const PointCloud& c, juce::Colour colour, float brightness)
        {
            std::vector<float> ls, rs, as;
            for (const auto& p : c.points())
            {
                ls.push_back(p.l);
                rs.push_back(p.r);
                as.push_back(p.alpha);
            }
            scope.drawScopePoints(g, ls, rs, as, cx, cy, R, win.settings.zoom, colour, brightness);
        };
        // The clip keeps dots clamped to the rim from spilling into the readings rows below; the
        // saved state restores it when this returns.
        juce::Graphics::ScopedSaveState saved(g);
        g.reduceClipRegion(0, 0, width, scopeH);
        // Grey input first, gold output over it, then the wedge: the order decides which colour
        // lies on top where clouds overlap, so the reference must keep it to compare pixel for
        // pixel.
        cloud(win.measurement.inPoints, juce::Colour(0xffbbbbbb), win.settings.inputBright);
        cloud(win.measurement.outPoints, juce::Colour(0xffdaa520), win.settings.outputBright);
        scope.drawWedge(g, cx, cy, R);
    }

    juce::Image vectorscopeThroughGraphics(int width, int scopeH) const
    {
        // ARGB cleared to transparent, holding only the scope rows.
        juce::Image image(juce::Image::ARGB, width, scopeH, true);
        juce::Graphics g(image);
        drawVectorscopeDirectly(g, width, scopeH);
        return image;
    }

    // The whole scope pane drawn directly, with no cached image, at scale device pixels per point.
    juce::Image scopePaneDirectly(float scale) const
    {
        const auto& pane = scopePane();
        // Scope height is half the width plus 4, capped so at least 72 rows stay for the readings;
        // a 600 by 400 pane gives min(304, 328) = 304, readings in rows 304 to 399.
        const int w = pane.getWidth(), h = pane.getHeight(), scopeH = std::min(w / 2 + 4, h - 72);
        return drawnAtScale(w, h, scale,
                            [&](juce::Graphics& g)
                            {
                                drawVectorscopeDirectly(g, w, scopeH);
                                // The readings bars come from their static direct painter, below
                                // the scope rows.
                                ReadingsBars::paintDirect(g, w, h, scopeH, readings());
                            });
    }

    // The scope pane as the window paints it, at scale device pixels per point.
    juce::Image scopePaneAsPainted(float scale) const
    {
        auto& pane = scopePane();
        // paintEntireComponent goes through the pane's own paint, including whatever images it
        // caches, so this is the path a screen draw takes.
        return drawnAtScale(pane.getWidth(), pane.getHeight(), scale,
                            [&](juce::Graphics& g) { pane.paintEntireComponent(g, true); });
    }

    // Image sized in device pixels, rounded: a 600 by 400 pane at scale 1.25 gives 750 by 500. The
    // transform lets paint code keep working in points. RGB with no alpha, cleared to black.
    template <typename Paint> static juce::Image drawnAtScale(int w, int h, float scale, Paint paint)
    {
        juce::Image image(juce::Image::RGB, juce::roundToInt((float)w * scale), juce::roundToInt((float)h * scale),
                          true);
        juce::Graphics g(image);
        g.addTransform(juce::AffineTransform::scale(scale));
        paint(g);
        return image;
    }

    AnalyserWindow& win;
};

namespace
{
// Rows of the title bar; the snapshot test reads pixels just above and inside its bottom edge.
constexpr int titleBar = AnalyserWindow::titleBarHeight;

// Every analyser window on the desktop.
std::vector<AnalyserWindow*> analyserWindows()
{
    // Found in desktop order; tests use the count as well as the pointers, to tell one reused
    // window from a second one.
    std::vector<AnalyserWindow*> found;
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* w = dynamic_cast<AnalyserWindow*>(desktop.getComponent(i)))
            found.push_back(w);
    return found;
}

// A click through the button's own asynchronous path, run to its end before the test goes on.
void click(juce::Button& b)
{
    // triggerClick posts its work as a message; pumping the queue runs the button's handlers
    // before the test reads state. A failed ASSERT here returns from this helper only, and the
    // test goes on.
    b.triggerClick();
    ASSERT_TRUE(knobtest::deliverPostedMessages());
}

// BivoButton is pressed and released at its origin directly, so its toggle runs synchronously with
// no message loop.
void click(BivoButton& b)
{
    b.mouseDown(knobtest::eventAt(b, 0, knobtest::none));
    b.mouseUp(knobtest::eventAt(b, 0, knobtest::none));
}

// Feeds the processor blocks of a stereo signal, as a host would.
struct SignalSource
{
    // 48 kHz and 512-sample blocks, the same block size play fills.
    explicit SignalSource(BivarroAudioProcessor& p) : processor(p) { processor.prepareToPlay(48000.0, 512); }

    // sample gets a running index that carries across calls, so a signal stays continuous over
    // several play calls; it returns the left and right samples.
    template <typename F> void play(int blocks, F sample)
    {
        // One buffer serves every block; each block refills all 512 samples per channel, so
        // nothing processBlock writes into it carries over.
        juce::AudioBuffer<float> buffer(2, 512);
        juce::MidiBuffer midi;
        for (int b = 0; b < blocks; ++b)
        {
            for (int i = 0; i < 512; ++i, ++n)
            {
                const auto [l, r] = sample(n);
                buffer.setSample(0, i, l);
                buffer.setSample(1, i, r);
            }
            processor.processBlock(buffer, midi);
        }
    }

    BivarroAudioProcessor& processor;
    // Running sample index; each play(2) advances it by 1024.
    int n = 0;
};

// Identical channels at amplitude 0.5: correlation 1, panorama 0.
std::pair<float, float> mono(int n)
{
    const float s = 0.5f * std::sin(0.031f * (float)n);
    return {s, s};
}

// Right is the negated left: correlation −1.
std::pair<float, float> inverted(int n)
{
    const float s = 0.5f * std::sin(0.031f * (float)n);
    return {s, -s};
}

// A wide, slightly right-leaning stereo signal.
std::pair<float, float> wide(int n)
{
    // Channels at different frequencies and levels, right 0.5 against left 0.4, so dots spread
    // across the half-disc.
    return {0.4f * std::sin(0.031f * (float)n), 0.5f * std::sin(0.027f * (float)n + 0.7f)};
}

// Louder than full scale: the dots are clamped to the half-disc's rim.
std::pair<float, float> loud(int n)
{
    // Amplitude 3, six times the other signals' 0.5.
    const float s = 3.0f * std::sin(0.031f * (float)n);
    return {s, s};
}

// Drives the window through a full editor; probe here is the editor fixture's.
struct AnalyserLifetime : EditorFixture
{
    // The editor toggle that opens and hides the analyser.
    BivoButton& graphic() const { return probe->button("graphic"); }
};

// A window built directly on a processor, with no editor; each test opens it itself.
struct AnalyserWindowFixture : ::testing::Test
{
    // May run again after TearDown; each call builds a new window that reads the processor's saved
    // settings afresh.
    void open()
    {
        window = std::make_unique<AnalyserWindow>(processor);
        probe = std::make_unique<AnalyserWindowProbe>(*window);
    }

    // Tests call this by hand between cases, and the framework calls it again at the end, when
    // both resets act on empty pointers.
    void TearDown() override
    {
        probe.reset();
        window.reset();
    }

    // Declared first, so it is destroyed last and outlives the window that measures it.
    BivarroAudioProcessor processor;
    std::unique_ptr<AnalyserWindow> window;
    std::unique_ptr<AnalyserWindowProbe> probe;
};
} // namespace

TEST_F(AnalyserLifetime, GraphicButtonCreatesOnceThenHidesAndShowsTheSameWindow)
{
    // No analyser exists before the first click; the window is only made on demand.
    ASSERT_TRUE(analyserWindows().empty());
    editor->setTopLeftPosition(100, 50);

    click(graphic());
    auto windows = analyserWindows();
    ASSERT_EQ(windows.size(), 1u);
    auto* window = windows.front();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->isAlwaysOnTop());
    // Snapped 4 px right of the editor and centred on it vertically.
    EXPECT_EQ(window->getBounds(), juce::Rectangle<int>(100 + 380 + 4, 50 + (editor->getHeight() - 426) / 2, 600, 426));
    // Visibility reaches analyserOpen on a tick, not at the click itself.
    probe->tick();
    EXPECT_TRUE(processor.settings.analyserOpen.load());

    // A second click only hides; the same pointer comes back below, so the window is not
    // destroyed.
    click(graphic());
    EXPECT_FALSE(window->isVisible());
    probe->tick();
    EXPECT_FALSE(processor.settings.analyserOpen.load());

    // After the editor moves to the origin, reopening places it again: 0 + 380 + 4 = 384, so
    // placement is redone on every show, not only at creation.
    editor->setTopLeftPosition(0, 0);
    click(graphic());
    ASSERT_EQ(analyserWindows(), std::vector<AnalyserWindow*>{window});
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->getPosition(), juce::Point<int>(384, (editor->getHeight() - 426) / 2));
}

// Beside the editor on its display: right of it, vertically centred, where there is room; otherwise
// left of it; otherwise wherever on the display it covers nothing, else pulled onto the display over
// the editor; moved up or down onto the display near its edges.
TEST_F(AnalyserLifetime, OpensBesideTheEditorAndStaysOnTheDisplay)
{
    const auto area = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
    const int w = editor->getWidth(), h = editor->getHeight();
    // The suite's virtual display is wide enough for the window on one side of the editor, not both.
    ASSERT_GE(area.getWidth(), w + 604);
    ASSERT_LT(area.getWidth(), w + 2 * 604);
    // Which horizontal rule each case expects.
    enum Expect
    {
        right,
        left,
        pulledIn,
        atLeftEdge
    };
    // With centred false, the window cannot be centred on the editor and y is the clamped value
    // given.
    const struct
    {
        const char* where;
        juce::Point<int> editorAt;
        Expect x;
        bool centred;
        int y;
    } cases[] = {
        {"room on the right", area.getTopLeft() + juce::Point<int>(100, 50), right, true, 0},
        {"just room on the right", {area.getRight() - w - 604, area.getY() + 50}, right, true, 0},
        {"at the right edge", {area.getRight() - w, area.getY() + 50}, left, true, 0},
        {"just room on the left", area.getTopLeft() + juce::Point<int>(604, 50), left, true, 0},
        {"no room either side", {area.getRight() - w - 603, area.getY() + 50}, pulledIn, true, 0},
        {"no room either side, clear at the display's left edge", area.getTopLeft() + juce::Point<int>(603, 50),
         atLeftEdge, true, 0},
        {"no room either side nor clear of the editor", area.getTopLeft() + juce::Point<int>(500, 50), pulledIn, true,
         0},
        {"above the top", area.getTopLeft() + juce::Point<int>(100, -h / 2), right, false, area.getY()},
        {"below the bottom", {area.getX() + 100, area.getBottom() - h / 4}, right, false, area.getBottom() - 426},
    };
    // "Just room on the right" puts the window's right edge exactly on the display's. At 603 from
    // the left edge, a window at the display's edge spans 0 to 600 and clears the editor; at 500
    // it would overlap, so the window is pulled in at the right edge over the editor.
    for (const auto& c : cases)
    {
        editor->setTopLeftPosition(c.editorAt);
        click(graphic());
        auto* window = analyserWindows().at(0);
        ASSERT_TRUE(window->isVisible()) << c.where;
        const auto r = editor->getScreenBounds();
        // right: 4 px past the editor; left: 604 before it; pulledIn: flush with the display's
        // right edge; atLeftEdge: the display's left edge.
        const int x = c.x == right      ? r.getRight() + 4
                      : c.x == left     ? r.getX() - 604
                      : c.x == pulledIn ? area.getRight() - 600
                                        : area.getX();
        EXPECT_EQ(window->getPosition(), juce::Point<int>(x, c.centred ? r.getY() + (r.getHeight() - 426) / 2 : c.y))
            << c.where;
        // Whichever rule applied, the window must lie wholly on the display.
        EXPECT_TRUE(area.contains(window->getBounds())) << c.where << " " << window->getBounds().toString();
        // Hidden again so the next case shows, and so places, it afresh.
        click(graphic());
    }
}

// The help window and the analyser opened in either order beside an editor on the suite's display:
// each wholly on it, covering neither the editor nor the other wherever the display has room for
// that; where the last one opened has to overlap the other, it is in front.
TEST_F(AnalyserLifetime, HelpAndAnalyserOpenedInEitherOrderKeepClearOfEachOther)
{
    const auto area = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
    // Room for both windows beside a 300-wide editor, not beside a 380-wide one.
    ASSERT_EQ(area.getWidth(), 1280);
    auto& help = probe->header("help");
    const struct
    {
        const char* where;
        int width;
        int x;
        bool roomWithHelpFirst, roomWithAnalyserFirst;
    } cases[] = {
        {"at the left edge", 300, area.getX(), true, true},
        {"at the right edge", 300, area.getRight() - 300, true, true},
        {"in the centre", 300, area.getCentreX() - 150, false, true},
        {"too narrow for both", 380, area.getX(), false, false},
    };
    const auto desktopIndex = [](juce::Component* c)
    {
        auto& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (desktop.getComponent(i) == c)
                return i;
        return -1;
    };
    for (const auto& c : cases)
        for (const bool helpFirst : {true, false})
        {
            const auto where = juce::String(c.where) + (helpFirst ? ", help first" : ", analyser first");
            // Height is 29/12 of the width: 300 gives 725, and 380 gives 918.33, rounded to 918.
            editor->setSize(c.width, juce::roundToInt(c.width * 29 / 12.0));
            OnDesktop shown(*editor, {c.x, area.getY() + (area.getHeight() - editor->getHeight()) / 2});
            // Opens the two windows in the order the pass asks for.
            for (const bool openHelp : {helpFirst, !helpFirst})
            {
                if (openHelp)
                    help.onClick();
                else
                    click(graphic());
            }
            juce::Component* h = probe->helpWindow();
            juce::Component* a = probe->analyserWindow();
            ASSERT_TRUE(h != nullptr && a != nullptr && h->isVisible() && a->isVisible()) << where;

            const auto e = editor->getScreenBounds();
            const auto first = helpFirst ? h->getBounds() : a->getBounds();
            const auto last = helpFirst ? a->getBounds() : h->getBounds();
            EXPECT_TRUE(area.contains(first) && area.contains(last))
                << where << ": " << first.toString() << " and " << last.toString();
            // Whether a window of the later one's size fits on the display clear of the editor and
            // the earlier window; the table says when that must hold.
            const bool room = roomFor(last.getWidth(), last.getHeight(), area, {e, first});
            EXPECT_EQ(room, helpFirst ? c.roomWithHelpFirst : c.roomWithAnalyserFirst) << where;
            if (room)
            {
                EXPECT_FALSE(last.intersects(first) || last.intersects(e))
                    << where << ": " << first.toString() << " and " << last.toString();
            }
            // Where they overlap, the later window must be in front in both senses: in the on-top
            // layer if the earlier one is, and at a higher desktop index, which the test takes as
            // further forward.
            if (last.intersects(first))
            {
                auto* front = helpFirst ? a : h;
                auto* behind = helpFirst ? h : a;
                // Either the front window is on top or the one behind is not, so the layer cannot
                // lift the earlier window over the later.
                EXPECT_TRUE(front->isAlwaysOnTop() || !behind->isAlwaysOnTop()) << where;
                EXPECT_GT(desktopIndex(front), desktopIndex(behind)) << where;
            }

            // Put on top or not, the help window never takes the keyboard from the host.
            ASSERT_NE(h->getPeer(), nullptr);
            EXPECT_NE(h->getPeer()->getStyleFlags() & juce::ComponentPeer::windowIgnoresKeyPresses, 0) << where;

            // Both closed before the next pass: the help window by its header click, the analyser
            // by its button.
            help.onClick();
            click(graphic());
            ASSERT_FALSE(h->isVisible() || a->isVisible()) << where;
        }
}

// A help window made to overlap the analyser joins the on-top layer only when the analyser is in it:
// over an analyser whose "On Top" is off it would cover the host's windows for nothing.
TEST_F(AnalyserLifetime, HelpOverTheAnalyserStaysOnTopOnlyWhereTheAnalyserDoes)
{
    const auto area = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
    for (const bool analyserOnTop : {true, false})
    {
        SCOPED_TRACE(analyserOnTop ? "analyser on top" : "analyser not on top");
        // The editor is rebuilt, so the analyser is created afresh with the settings set below.
        close();
        processor.settings.analyserAlwaysOnTop = analyserOnTop;
        // Without this the new editor would reopen the analyser on its own, before the click
        // below.
        processor.settings.analyserOpen = false;
        open();
        // Too narrow a display for both windows beside the editor: the help window overlaps the analyser.
        OnDesktop shown(*editor, {area.getX(), area.getY() + (area.getHeight() - editor->getHeight()) / 2});
        click(graphic());
        probe->header("help").onClick();
        juce::Component* h = probe->helpWindow();
        juce::Component* a = probe->analyserWindow();
        ASSERT_TRUE(h != nullptr && a != nullptr && h->isVisible() && a->isVisible());
        // A precondition: without an overlap the on-top check below would prove nothing.
        ASSERT_TRUE(h->getBounds().intersects(a->getBounds())) << h->getBounds().toString();
        ASSERT_EQ(a->isAlwaysOnTop(), analyserOnTop);
        // The help window's layer follows the analyser's, for both values.
        EXPECT_EQ(h->isAlwaysOnTop(), analyserOnTop);
    }
}

// A window manager drops the state of a window it stops showing; shown again, the window must ask
// once more to stay on top, or the help window it should cover would lie over it.
TEST_F(AnalyserLifetime, AsksToStayOnTopEachTimeItIsShown)
{
    OnDesktop shown(*editor, {100, 50});
    click(graphic());
    auto* window = probe->analyserWindow();
    ASSERT_TRUE(window != nullptr && window->isAlwaysOnTop() && window->getPeer() != nullptr);
    // The peer's native handle as an integer, the window id the window-state helpers take.
    const auto handle = (unsigned long)(juce::pointer_sized_uint)window->getPeer()->getNativeHandle();
    // Polls about a second, up to 100 checks with 10 ms of message loop between, since the window
    // manager's state arrives asynchronously.
    const auto asksToStayOnTop = [&]
    {
        for (int i = 0; i < 100; ++i, knobtest::runMessageLoop(10))
            if (windowStateHolds(handle, "_NET_WM_STATE_ABOVE"))
                return true;
        return false;
    };
    EXPECT_TRUE(asksToStayOnTop());

    click(graphic());
    // Clears the window's recorded state while it is hidden, so only a fresh request on showing
    // can set it again.
    forgetWindowState(handle);
    click(graphic());
    // The same native window is reused, so a pass below cannot come from a new window's first
    // request.
    ASSERT_EQ(window->getPeer()->getNativeHandle(), (void*)(juce::pointer_sized_uint)handle);
    EXPECT_TRUE(asksToStayOnTop());
}

TEST_F(AnalyserLifetime, CloseButtonHidesAndSwitchesTheButtonOffWithoutItsHandler)
{
    click(graphic());
    auto* window = analyserWindows().at(0);

    int handlerCalls = 0;
    // Wraps the editor's own handler, keeping its behaviour while counting calls.
    auto handler = graphic().onToggle;
    graphic().onToggle = [&](bool on)
    {
        ++handlerCalls;
        handler(on);
    };
    // The close button must turn the graphic button off without running onToggle; a handler call
    // here would toggle the window a second time.
    window->closeButtonPressed();
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(graphic().isOn);
    EXPECT_EQ(handlerCalls, 0);

    // A click opens the same window again.
    click(graphic());
    // The next click is a real toggle, so the handler runs exactly once.
    EXPECT_EQ(handlerCalls, 1);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(analyserWindows().size(), 1u);
}

TEST_F(AnalyserLifetime, VisibilityOutlivesTheEditorAndTheWindowDiesWithIt)
{
    click(graphic());
    // Closing the editor destroys the window with it, but the saved open flag remains.
    close();
    EXPECT_TRUE(analyserWindows().empty());
    EXPECT_TRUE(processor.settings.analyserOpen.load());

    // A new editor reads the flag back, turns the button on and recreates the window shown.
    open();
    EXPECT_TRUE(graphic().isOn);
    ASSERT_EQ(analyserWindows().size(), 1u);
    EXPECT_TRUE(analyserWindows().front()->isVisible());

    // Hidden before the editor closes, so the flag is false and the next editor creates no window.
    click(graphic());
    close();
    EXPECT_FALSE(processor.settings.analyserOpen.load());
    open();
    EXPECT_FALSE(graphic().isOn);
    EXPECT_TRUE(analyserWindows().empty());
}

TEST_F(AnalyserWindowFixture, SavedBoundsAreRestoredWithinLimitsAndOnADisplay)
{
    const auto display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
    // Expected bounds when nothing is saved: the default size centred on the primary display.
    const auto centred = [&](int w, int h) { return display.withSizeKeepingCentre(w, h); };
    const struct
    {
        const char* name;
        int x, y, w, h;
        bool cfgOpen;
        juce::Rectangle<int> expected;
    } cases[] = {
        {"nothing saved", -1, -1, 0, 0, false, centred(600, 426)},
        {"saved size and place", 100, 50, 750, 533, false, {100, 50, 750, 533}},
        {"size without place", -1, -1, 750, 533, false, {}},
        {"too large", 100, 50, 5000, 5000, false, {100, 50, 900, 639}},
        {"too small", 100, 50, 10, 10, false, {100, 50, 600, 426}},
        {"place on no display", 16000, 16000, 600, 426, false, {}},
        {"open panel without size", -1, -1, 0, 0, true, centred(790, 426)},
        {"open panel with size", 30, 40, 1000, 539, true, {30, 40, 1000, 539}},
        {"open panel, closed-panel size", 30, 40, 600, 426, true, {30, 40, 790, 426}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto& s = processor.settings;
        // Placement then comes only from the saved values.
        s.analyserSnapToPlugin = false;
        s.analyserWinX = c.x;
        s.analyserWinY = c.y;
        s.analyserWinW = c.w;
        s.analyserWinH = c.h;
        s.analyserCfgOpen = c.cfgOpen;
        open();
        // An empty expected rectangle marks cases whose exact place the test does not fix, only
        // that it lies on the display.
        if (c.expected.isEmpty())
        {
            EXPECT_TRUE(display.contains(window->getBounds().getTopLeft()));
            // Width clamped into 600 to 900: a saved 750 stays 750, a saved 600 stays 600.
            EXPECT_EQ(window->getWidth(), juce::jlimit(600, 900, c.w));
        }
        else
        {
            EXPECT_EQ(window->getBounds(), c.expected);
        }
        EXPECT_EQ(probe->cfgOpen(), c.cfgOpen);
        // What is saved now describes the window as it is, not a place it passed while being built.
        EXPECT_EQ(s.analyserWinX.load(), window->getX());
        EXPECT_EQ(s.analyserWinY.load(), window->getY());
        EXPECT_EQ(s.analyserWinW.load(), window->getWidth());
        EXPECT_EQ(s.analyserWinH.load(), window->getHeight());
        // Each case builds its own window from the settings just written.
        TearDown();
    }
}

TEST_F(AnalyserWindowFixture, MovesAndResizesAreSaved)
{
    open();
    // Saved on the move itself, with no tick needed.
    window->setBounds(20, 30, 750, 533);
    EXPECT_EQ(processor.settings.analyserWinX.load(), 20);
    EXPECT_EQ(processor.settings.analyserWinY.load(), 30);
    EXPECT_EQ(processor.settings.analyserWinW.load(), 750);
    EXPECT_EQ(processor.settings.analyserWinH.load(), 533);
}

TEST_F(AnalyserWindowFixture, GearTogglesThePanelWithItsSizesAndLimits)
{
    open();
    // Limits with the panel closed: 600 to 900 wide, at most 639 high.
    auto* constrainer = window->getConstrainer();
    EXPECT_EQ(constrainer->getMinimumWidth(), 600);
    EXPECT_EQ(constrainer->getMaximumWidth(), 900);
    EXPECT_EQ(constrainer->getMaximumHeight(), 639);

    const struct
    {
        int startWidth, openWidth, openHeight;
    } cases[] = {{600, 790, 426}, {900, 1185, 639}, {750, 988, 533}};
    for (const auto& c : cases)
    {
        window->setSize(c.startWidth, juce::roundToInt(c.startWidth * 426.0f / 600.0f));
        const auto topLeft = window->getPosition();
        click(probe->gear());
        ASSERT_TRUE(probe->cfgOpen());
        EXPECT_TRUE(probe->cfgPane().isVisible());
        EXPECT_EQ(window->getWidth(), c.openWidth);
        EXPECT_EQ(window->getHeight(), c.openHeight);
        EXPECT_EQ(window->getPosition(), topLeft);
        // With the panel open the limits become 790 to 1185 wide and at least 426 high.
        EXPECT_EQ(constrainer->getMinimumWidth(), 790);
        EXPECT_EQ(constrainer->getMaximumWidth(), 1185);
        EXPECT_EQ(constrainer->getMinimumHeight(), 426);
        // The scope keeps its 600 share; the panel takes the rest.
        const int contentWidth = probe->cfgPane().getParentWidth();
        // For content 988 wide the panel starts at 600 × 988 / 790 = 750.4, rounded to 750.
        EXPECT_EQ(probe->cfgPane().getX(), juce::roundToInt(600.0f * contentWidth / 790.0f));
        EXPECT_EQ(probe->cfgPane().getRight(), contentWidth);

        click(probe->gear());
        EXPECT_FALSE(probe->cfgOpen());
        EXPECT_FALSE(probe->cfgPane().isVisible());
        // Closing scales back by 600/790: 988 gives 750.4, rounded to 750; 1185 gives 900; 790
        // gives 600.
        EXPECT_EQ(window->getWidth(), juce::roundToInt(c.openWidth / 790.0f * 600.0f));
    }
}

TEST_F(AnalyserWindowFixture, ReleaseRangeFollowsTheMode)
{
    const struct
    {
        float saved;
        float inEnvelope, backInDots;
    } cases[] = {{0.15f, 1.5f, 0.15f}, {1.0f, 1.0f, 1.0f}, {0.5f, 1.5f, 0.15f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.saved);
        // The last window's timer may have saved either mode before it closed.
        processor.settings.analyserScopeMode = 0;
        processor.settings.analyserRelScope = c.saved;
        open();
        EXPECT_FLOAT_EQ(probe->relScope(), c.saved);
        EXPECT_TRUE(probe->density().isVisible());

        click(probe->envelope());
        EXPECT_EQ(probe->scopeMode(), 1);
        EXPECT_FLOAT_EQ(probe->relScope(), c.inEnvelope);
        EXPECT_DOUBLE_EQ(probe->release().getMinimum(), 1.0);
        EXPECT_DOUBLE_EQ(probe->release().getMaximum(), 5.0);
        // The coefficient the scope uses is recomputed from the new release at the switch.
        EXPECT_NEAR(probe->coefScope(), AnalyserMeasurement::releaseCoefficient(c.inEnvelope), 1e-6f);
        EXPECT_FALSE(probe->density().isVisible());
        // The active mode's button is filled gold and the other dark.
        EXPECT_EQ(probe->envelope().findColour(juce::TextButton::buttonColourId), juce::Colour(0xffb8860b));
        EXPECT_EQ(probe->dots().findColour(juce::TextButton::buttonColourId), juce::Colour(0xff2a2a2a));

        click(probe->dots());
        EXPECT_EQ(probe->scopeMode(), 0);
        EXPECT_FLOAT_EQ(probe->relScope(), c.backInDots);
        EXPECT_DOUBLE_EQ(probe->release().getMaximum(), 1.0);
        EXPECT_TRUE(probe->density().isVisible());
        TearDown();
    }
}

TEST_F(AnalyserWindowFixture, SettingsReachTheProcessor)
{
    open();
    auto& s = processor.settings;
    probe->zoom().setValue(2.0, juce::sendNotificationSync);
    probe->relCorr().setValue(1.0, juce::sendNotificationSync);
    probe->density().setValue(0.5, juce::sendNotificationSync);
    probe->triangle().setValue(0.4, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ(s.analyserDotDensity.load(), 0.5f); // at once
    EXPECT_FLOAT_EQ(s.analyserTriangleAlpha.load(), 0.4f);
    EXPECT_FLOAT_EQ(s.analyserZoom.load(), 1.0f); // on the next tick

    click(probe->envelope());
    click(probe->gear());
    click(probe->snap());
    click(probe->onTop());
    // One click turns each of these off, so both were on in the new window; on-top applies to the
    // window at once.
    EXPECT_FALSE(s.analyserSnapToPlugin.load());
    EXPECT_FALSE(s.analyserAlwaysOnTop.load());
    EXPECT_FALSE(window->isAlwaysOnTop());

    // One tick saves zoom, the releases, the mode and the panel state.
    probe->tick();
    EXPECT_FLOAT_EQ(s.analyserZoom.load(), 2.0f);
    EXPECT_FLOAT_EQ(s.analyserRelCorr.load(), 1.0f);
    // 1.5 is the value the release took when envelope mode replaced the default.
    EXPECT_FLOAT_EQ(s.analyserRelScope.load(), 1.5f);
    EXPECT_EQ(s.analyserScopeMode.load(), 1);
    EXPECT_TRUE(s.analyserCfgOpen.load());

    // A new window starts where this one stopped.
    TearDown();
    open();
    EXPECT_EQ(probe->scopeMode(), 1);
    EXPECT_TRUE(probe->cfgOpen());
    EXPECT_DOUBLE_EQ(probe->zoom().getValue(), 2.0);
    EXPECT_DOUBLE_EQ(probe->release().getValue(), 1.5);
    // The on-top setting saved as off holds for the next window.
    EXPECT_FALSE(window->isAlwaysOnTop());
}

// Each setting the user changes in the window tells the host once, so that it counts the project as
// modified; opening the window where it was saved tells it nothing.
TEST_F(AnalyserWindowFixture, EachChangeTheUserMakesTellsTheHostOnce)
{
    const struct
    {
        const char* setting;
        std::function<void(AnalyserWindowFixture&)> change;
    } cases[] = {
        {"zoom", [](AnalyserWindowFixture& f) { f.probe->zoom().setValue(2.0, juce::sendNotificationSync); }},
        {"scope release",
         [](AnalyserWindowFixture& f) { f.probe->release().setValue(0.5, juce::sendNotificationSync); }},
        {"correlation release",
         [](AnalyserWindowFixture& f) { f.probe->relCorr().setValue(1.0, juce::sendNotificationSync); }},
        {"panorama release",
         [](AnalyserWindowFixture& f) { f.probe->relPan().setValue(1.0, juce::sendNotificationSync); }},
        {"dot density", [](AnalyserWindowFixture& f) { f.probe->density().setValue(0.5, juce::sendNotificationSync); }},
        {"triangle", [](AnalyserWindowFixture& f) { f.probe->triangle().setValue(0.4, juce::sendNotificationSync); }},
        {"scope mode", [](AnalyserWindowFixture& f) { click(f.probe->envelope()); }},
        {"settings panel", [](AnalyserWindowFixture& f) { click(f.probe->gear()); }},
        {"snap to the plug-in", [](AnalyserWindowFixture& f) { click(f.probe->snap()); }},
        {"always on top", [](AnalyserWindowFixture& f) { click(f.probe->onTop()); }},
        {"position", [](AnalyserWindowFixture& f)
         { f.window->setTopLeftPosition(f.window->getPosition() + juce::Point<int>(40, 30)); }},
        {"position across only", [](AnalyserWindowFixture& f)
         { f.window->setTopLeftPosition(f.window->getPosition() + juce::Point<int>(40, 0)); }},
        {"position down only", [](AnalyserWindowFixture& f)
         { f.window->setTopLeftPosition(f.window->getPosition() + juce::Point<int>(0, 30)); }},
        {"size",
         [](AnalyserWindowFixture& f) { f.window->setSize(f.window->getWidth() + 60, f.window->getHeight() + 40); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.setting);
        // The processor is reused across cases; only the window is rebuilt, at a fixed saved
        // place.
        window.reset();
        processor.settings.analyserWinX = 100;
        processor.settings.analyserWinY = 80;
        open();
        // Counting starts after the window exists; the ticks and showBeside that follow must add
        // nothing.
        HostNotices notices(processor);
        probe->tick();
        // Placing the window beside an editor rectangle moves it, yet this is not counted as a
        // user change.
        window->showBeside({500, 100, 380, 900});
        probe->tick();
        EXPECT_EQ(notices.stateChanges, 0) << "opening and showing the window";

        c.change(*this);
        // Three ticks give a change saved on a tick the chance to notify again; exactly one notice
        // must result.
        for (int t = 0; t < 3; ++t)
            probe->tick();
        EXPECT_EQ(notices.stateChanges, 1);
    }
}

TEST_F(AnalyserWindowFixture, CorrelationAndPanoramaEachFollowTheirOwnRelease)
{
    SignalSource source(processor);
    open();
    probe->relCorr().setValue(0.5, juce::sendNotificationSync);
    probe->relPan().setValue(1.25, juce::sendNotificationSync);
    // exp(-1 / (0.5 * 60)) and exp(-1 / (1.25 * 60)): the share of the old reading kept per tick.
    constexpr float keptCorr = 0.9672161f, keptPan = 0.9867552f;

    // The right channel at half the left's level: correlation 1, panorama (0.25 - 1) / 1.25.
    const auto halfRight = [](int n)
    {
        const float s = 0.5f * std::sin(0.031f * (float)n);
        return std::pair{s, 0.5f * s};
    };
    // Both start at 0 and move toward their targets by one-pole smoothing: after the first tick
    // correlation is 1 − 0.96722 = 0.0328 and panorama −0.6 × 0.01324 ≈ −0.0079.
    float corr = 0.0f, pan = 0.0f;
    for (int t = 0; t < 3; ++t)
    {
        source.play(1, halfRight);
        probe->tick();
        corr = keptCorr * corr + (1.0f - keptCorr) * 1.0f;
        pan = keptPan * pan + (1.0f - keptPan) * -0.6f;
        EXPECT_NEAR(probe->correlation(), corr, 2e-5f) << t;
        EXPECT_NEAR(probe->panorama(), pan, 2e-5f) << t;
    }

    // Silence: both fall back toward 0, each at its own rate.
    source.play(2, [](int) { return std::pair{0.0f, 0.0f}; });
    const auto before = probe->readings();
    probe->tick();
    // With no input each reading only decays, multiplied by its own kept share.
    EXPECT_NEAR(probe->correlation(), before.correlation * keptCorr, 1e-6f);
    EXPECT_NEAR(probe->panorama(), before.panorama * keptPan, 1e-6f);

    // Each release is saved and comes back on its own knob.
    EXPECT_FLOAT_EQ(processor.settings.analyserRelCorr.load(), 0.5f);
    EXPECT_FLOAT_EQ(processor.settings.analyserRelPan.load(), 1.25f);
    TearDown();
    open();
    EXPECT_DOUBLE_EQ(probe->relCorr().getValue(), 0.5);
    EXPECT_DOUBLE_EQ(probe->relPan().getValue(), 1.25);
    source.play(1, halfRight);
    probe->tick();
    // A new window restores both releases but starts its readings at 0, so one tick gives exactly
    // the first step.
    EXPECT_NEAR(probe->correlation(), 1.0f - keptCorr, 2e-5f);
    EXPECT_NEAR(probe->panorama(), (1.0f - keptPan) * -0.6f, 2e-5f);
}

TEST_F(AnalyserWindowFixture, SpanishTextsKeepValuesAndScaling)
{
    processor.settings.analyserCfgOpen = true;
    open();
    // The largest size with the panel open, so knobs have room.
    window->setSize(1185, 639);
    click(probe->envelope());
    // Recorded in envelope mode, so the language switch must keep mode, value, range and layout.
    const auto releaseBounds = probe->release().getBounds();

    window->setAnalyserSpanish(true);
    EXPECT_EQ(window->getName(), juce::String::fromUTF8("Analizador \xe2\x80\x94 Bivarro"));
    EXPECT_EQ(probe->captions(),
              juce::StringArray({"Configuraciones", "Vectorscopio", "Correlacion / Panorama", "Ventana"}));
    EXPECT_EQ(probe->dots().getButtonText(), "Puntos");
    EXPECT_EQ(probe->envelope().getButtonText(), "Envolvente");
    EXPECT_EQ(probe->snap().getTooltip(), "Snap to Plugin: al abrir, posiciona la ventana al lado del plugin");
    EXPECT_EQ(probe->scopeMode(), 1);
    EXPECT_DOUBLE_EQ(probe->release().getValue(), 1.5);
    EXPECT_DOUBLE_EQ(probe->release().getMinimum(), 1.0);
    EXPECT_EQ(probe->release().getBounds(), releaseBounds);
    EXPECT_GT(releaseBounds.getWidth(), 48);

    window->setAnalyserSpanish(false);
    EXPECT_EQ(window->getName(), juce::String::fromUTF8("Analyser \xe2\x80\x94 Bivarro"));
    EXPECT_EQ(probe->captions(), juce::StringArray({"Settings", "Vectorscope", "Correlation / Panorama", "Window"}));
    // The window still ignores key presses, so keyboard input stays with the host.
    EXPECT_TRUE(window->getDesktopWindowStyleFlags() & juce::ComponentPeer::windowIgnoresKeyPresses);
}

TEST_F(AnalyserWindowFixture, PanelTipsShowWhereThePointerRests)
{
    processor.settings.analyserCfgOpen = true;
    open();
    window->setTopLeftPosition(50, 50);
    for (int width : {790, 1185})
    {
        // Height follows 426/790 of the width: 1185 gives 639.
        window->setSize(width, juce::roundToInt(426.0f * (float)width / 790.0f));
        for (bool spanish : {false, true})
        {
            window->setAnalyserSpanish(spanish);
            const auto& t = AnalyserTexts::forLanguage(spanish);
            EXPECT_EQ(tipAtCentreOf(probe->snap()), t.snapTip) << width;
            EXPECT_EQ(tipAtCentreOf(probe->onTop()), t.onTopTip) << width;
            // The gear button has no tooltip in either language.
            EXPECT_EQ(tipAtCentreOf(probe->gear()), "") << width;
        }
    }
}

TEST_F(AnalyserWindowFixture, MeasuresTheProcessorsOutput)
{
    SignalSource source(processor);
    // These samples come before the window exists and must not appear as dots.
    source.play(4, mono);
    open();
    probe->tick();
    EXPECT_EQ(probe->outPoints(), 0u); // only samples written after the window opened

    // 120 ticks, each after 1024 new samples, so the smoothed readings settle.
    for (int t = 0; t < 120; ++t)
    {
        source.play(2, mono);
        probe->tick();
    }
    EXPECT_EQ(juce::String(probe->correlation(), 2), "1.00");
    EXPECT_NEAR(probe->panorama(), 0.0f, 1e-3f);
    EXPECT_GT(probe->outPoints(), 500u);
    EXPECT_GT(probe->inPoints(), 500u);
    // The output cloud stays at or below 10240 dots however long the signal runs.
    EXPECT_LE(probe->outPoints(), 10240u);

    for (int t = 0; t < 120; ++t)
    {
        source.play(2, inverted);
        probe->tick();
    }
    EXPECT_EQ(juce::String(probe->correlation(), 2), "-1.00");

    // One infinite sample upstream leaves the readings finite.
    source.play(1,
                [](int n) {
                    // One infinite left sample per block, at index 100 within it.
                    return n % 512 == 100 ? std::pair{std::numeric_limits<float>::infinity(), 0.5f} : mono(n);
                });
    for (int t = 0; t < 3; ++t)
    {
        // Checked over three ticks, so a non-finite value could not slip in one tick later.
        probe->tick();
        EXPECT_TRUE(std::isfinite(probe->correlation()));
        EXPECT_TRUE(std::isfinite(probe->panorama()));
    }
}

TEST_F(AnalyserWindowFixture, SnapshotsOfDotsAndEnvelopeWithThePanelClosedAndOpen)
{
    SignalSource source(processor);
    processor.settings.analyserSnapToPlugin = false;
    open();
    for (int t = 0; t < 30; ++t)
    {
        source.play(2, wide);
        probe->tick();
    }

    // Pending messages are delivered first so button changes have reached the layout; each frame
    // is also written as a PNG.
    const auto shoot = [&](const juce::String& name)
    {
        EXPECT_TRUE(knobtest::deliverPostedMessages());
        const auto img = window->createComponentSnapshot(window->getLocalBounds(), true, 1.0f);
        writePng(img, name);
        return img;
    };

    auto img = shoot("bivarro-analyser-dots.png");
    ASSERT_EQ(img.getWidth(), 600);
    // Title bar: the accent rule along its bottom, the gold badge at its left.
    EXPECT_EQ(img.getPixelAt(300, titleBar - 1), juce::Colour(0xffb8860b));
    const auto badge = img.getPixelAt(12, titleBar / 2 + 4);
    EXPECT_GT(badge.getRed(), badge.getBlue() + 60);
    // Gold output points inside the half-disc.
    int goldPixels = 0;
    for (int y = titleBar; y < titleBar + 300; ++y)
        for (int x = 20; x < 580; ++x)
        {
            const auto c = img.getPixelAt(x, y);
            // A pixel counts as gold when red exceeds blue by more than 60 and green exceeds it by
            // more than 30.
            goldPixels += c.getRed() > c.getBlue() + 60 && c.getGreen() > c.getBlue() + 30 ? 1 : 0;
        }
    EXPECT_GT(goldPixels, 200);

    // Clicked without pumping messages; shoot delivers them before the snapshot.
    probe->envelope().triggerClick();
    shoot("bivarro-analyser-envelope.png");

    probe->gear().triggerClick();
    img = shoot("bivarro-analyser-envelope-panel.png");
    // The panel widens the 600 window to 790.
    EXPECT_EQ(img.getWidth(), 790);
    // The panel's fill right of its left edge line.
    EXPECT_EQ(img.getPixelAt(785, 300), juce::Colour(0xff222222));

    probe->dots().triggerClick();
    window->setAnalyserSpanish(true);
    shoot("bivarro-analyser-dots-panel-es.png");
}

TEST_F(AnalyserWindowFixture, DotsFrameMatchesOneFilledRectanglePerDot)
{
    SignalSource source(processor);
    processor.settings.analyserSnapToPlugin = false;
    open();
    for (int t = 0; t < 40; ++t)
    {
        source.play(2, wide);
        probe->tick();
    }
    ASSERT_EQ(probe->scopeMode(), 0);
    // Enough dots for the comparison to mean something.
    ASSERT_GT(probe->outPoints(), 1000u);

    auto& pane = probe->scopePane();
    // The same scope-height formula the reference draw uses.
    const int scopeH = std::min(pane.getWidth() / 2 + 4, pane.getHeight() - 72);
    const auto fast = pane.createComponentSnapshot(pane.getLocalBounds(), true, 1.0f);
    const auto reference = probe->vectorscopeThroughGraphics(pane.getWidth(), scopeH);
    writePng(fast, "bivarro-analyser-dots-frame.png");
    writePng(reference, "bivarro-analyser-dots-graphics.png");

    // Rounding differs per blend, so heavily overlapped pixels may drift a little; a dot a pixel
    // off, a wrong colour or a wrong blend shows far beyond that.
    int worst = 0;
    double total = 0.0;
    for (int y = 0; y < scopeH; ++y)
        for (int x = 0; x < pane.getWidth(); ++x)
        {
            const auto a = fast.getPixelAt(x, y), b = reference.getPixelAt(x, y);
            const int d = std::max({std::abs(a.getRed() - b.getRed()), std::abs(a.getGreen() - b.getGreen()),
                                    std::abs(a.getBlue() - b.getBlue())});
            worst = std::max(worst, d);
            total += d;
        }
    // Worst channel error at most 12 and the mean under 0.5 per pixel.
    EXPECT_LE(worst, 12);
    EXPECT_LT(total / (scopeH * pane.getWidth()), 0.5);
}

// How far two drawings of the same rows differ: the worst channel difference, the mean, and how
// many pixels differ by more than a blend's rounding could explain.
struct Difference
{
    int worst = 0, beyondBlending = 0;
    double mean = 0.0;
};

Difference differenceOf(const juce::Image& a, const juce::Image& b, int fromRow, int toRow)
{
    Difference d;
    double total = 0.0;
    for (int y = fromRow; y < toRow; ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt(x, y), q = b.getPixelAt(x, y);
            const int channel = std::max({std::abs(p.getRed() - q.getRed()), std::abs(p.getGreen() - q.getGreen()),
                                          std::abs(p.getBlue() - q.getBlue())});
            d.worst = std::max(d.worst, channel);
            // Pixels more than 32 apart are counted only for failure messages.
            d.beyondBlending += channel > 32 ? 1 : 0;
            total += channel;
        }
    // max(1, …) avoids dividing by zero when the row range is empty.
    d.mean = total / std::max(1, (toRow - fromRow) * a.getWidth());
    return d;
}

// On a high-density display every cached image must hold a pixel per device pixel: the pane drawn
// through its caches matches the same pane drawn directly at the display's scale.
TEST(AnalyserDisplayScale, CachedPaneMatchesDirectDrawingAtEveryScale)
{
    const struct
    {
        const char* name;
        bool envelope, panelOpen;
    } setups[] = {
        {"dots, panel closed", false, false},
        {"envelope, panel closed", true, false},
        {"dots, panel open", false, true},
        {"envelope, panel open", true, true},
    };
    for (const auto& setup : setups)
        for (const float scale : {1.0f, 1.25f, 2.0f})
        {
            SCOPED_TRACE(juce::String(setup.name) + " at scale " + juce::String(scale));
            // A new processor per setup and scale, so no state or saved setting carries between
            // them.
            BivarroAudioProcessor processor;
            SignalSource source(processor);
            auto& s = processor.settings;
            s.analyserSnapToPlugin = false;
            s.analyserScopeMode = setup.envelope ? 1 : 0;
            s.analyserCfgOpen = setup.panelOpen;
            // With the panel open, a larger window whose pane is not the design size.
            s.analyserWinW = setup.panelOpen ? 1001 : 0;
            s.analyserWinH = setup.panelOpen ? 570 : 0;
            AnalyserWindow window(processor);
            AnalyserWindowProbe probe(window);
            for (int t = 0; t < 30; ++t)
            {
                source.play(2, wide);
                probe.tick();
            }
            ASSERT_GT(probe.outPoints(), 1000u);
            ASSERT_EQ(probe.cfgOpen(), setup.panelOpen);
            const auto& pane = probe.scopePane();

            const auto cached = probe.scopePaneAsPainted(scale);
            const auto direct = probe.scopePaneDirectly(scale);
            ASSERT_EQ(cached.getBounds(), direct.getBounds());
            // PNGs are written only at scale 2.
            if (juce::exactlyEqual(scale, 2.0f))
            {
                const auto name = juce::String("bivarro-analyser-scale2-") + (setup.envelope ? "envelope" : "dots") +
                                  (setup.panelOpen ? "-wide" : "");
                writePng(cached, name + ".png");
                writePng(direct, name + "-direct.png");
            }

            // Rounding differs per blend where dots overlap, as at scale 1; a cached image at the
            // wrong resolution blurs every line and letter far beyond that.
            const int scopeRows =
                juce::roundToInt((float)std::min(pane.getWidth() / 2 + 4, pane.getHeight() - 72) * scale);
            const auto scope = differenceOf(cached, direct, 0, scopeRows);
            // Rows below the scope hold the readings bars.
            const auto readings = differenceOf(cached, direct, scopeRows, cached.getHeight());
            EXPECT_LE(scope.worst, 12) << scope.beyondBlending << " scope pixels off by more than 32";
            EXPECT_LT(scope.mean, 0.5);
            EXPECT_LE(readings.worst, 12) << readings.beyondBlending << " readings pixels off by more than 32";
            EXPECT_LT(readings.mean, 0.5);
        }
}

TEST_F(AnalyserWindowFixture, ATicksRepaintCoversEveryPixelItChanges)
{
    const struct
    {
        const char* name;
        bool envelope;
        // Signal generators before and after the change.
        std::pair<float, float> (*before)(int);
        std::pair<float, float> (*after)(int);
        // Rotations default to 0 for cases that do not turn the wedge.
        float rotationBefore = 0.0f, rotationAfter = 0.0f;
    } cases[] = {
        {"dots, wide to mono", false, wide, mono},
        {"dots, mono to opposite polarity", false, mono, inverted}, // the marker crosses the centre label
        {"dots, wide to loud mono on the rim", false, wide, loud},
        {"envelope, wide to opposite polarity", true, wide, inverted},
        {"envelope, opposite polarity to wide", true, inverted, wide},
        // At full width a turned wedge reaches below the base line.
        {"dots, the wedge turned from left to right", false, wide, wide, -45.0f, 45.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        BivarroAudioProcessor fresh;
        SignalSource source(fresh);
        fresh.settings.analyserSnapToPlugin = false;
        fresh.settings.analyserScopeMode = c.envelope ? 1 : 0;
        // Takes a plain parameter value and converts it to the normalised 0 to 1 form for the
        // host-notifying setter.
        const auto setParameter = [&](const char* id, float value)
        {
            auto* parameter = fresh.apvts.getParameter(id);
            parameter->setValueNotifyingHost(parameter->convertTo0to1(value));
        };
        // Only the wedge case, where the rotations differ, uses width 500; the others use 100.
        setParameter("width", juce::approximatelyEqual(c.rotationBefore, c.rotationAfter) ? 100.0f : 500.0f);
        setParameter("rotation", c.rotationBefore);
        AnalyserWindow win(fresh);
        AnalyserWindowProbe p(win);
        for (int t = 0; t < 30; ++t)
        {
            source.play(2, c.before);
            p.tick();
        }
        auto& pane = p.scopePane();
        const auto before = pane.createComponentSnapshot(pane.getLocalBounds(), true, 1.0f);
        // Readings just before the change, needed to work out which bar regions a tick repaints.
        const auto readingsBefore = p.readings();
        setParameter("rotation", c.rotationAfter);
        // Eight ticks after the switch, enough to move dots, wedge and readings.
        for (int t = 0; t < 8; ++t)
        {
            source.play(2, c.after);
            p.tick();
        }
        const auto after = pane.createComponentSnapshot(pane.getLocalBounds(), true, 1.0f);
        // The union of regions a tick repaints for this pane size and these readings.
        const auto parts =
            AnalyserWindowProbe::changedParts(pane.getWidth(), pane.getHeight(), readingsBefore, p.readings());

        int changed = 0, outside = 0;
        for (int y = 0; y < pane.getHeight(); ++y)
            for (int x = 0; x < pane.getWidth(); ++x)
                if (before.getPixelAt(x, y) != after.getPixelAt(x, y))
                {
                    ++changed;
                    // Any changed pixel outside those regions fails the test.
                    if (!parts.containsPoint({x, y}))
                        ADD_FAILURE() << "changed outside the repainted parts: " << x << "," << y << " (" << ++outside
                                      << ")";
                    // After more than 5 stray pixels the whole test stops, skipping any remaining
                    // cases, to keep the output short.
                    if (outside > 5)
                        return;
                }
        // Enough pixels changed for the coverage check to be meaningful.
        EXPECT_GT(changed, 1000);
        // The corners above the half-disc are never repainted by a tick.
        EXPECT_FALSE(parts.containsPoint({2, 2}));
        EXPECT_FALSE(parts.containsPoint({pane.getWidth() - 3, 2}));
    }
}
