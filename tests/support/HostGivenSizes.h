#pragma once

#include "support/EditorSnapshots.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <typeinfo>
#include <vector>

// Hosts size an editor as they see fit: the size it asked for, another shape, less or more. An
// editor must then draw whole, inside its window, with its header and footer bands whole.
struct HostGivenSize
{
    int w, h;
};

// For the square gain editors: the size one host gave on first opening, other shapes, and square
// ones within the limits.
inline constexpr HostGivenSize gainEditorHostSizes[] = {{392, 300}, {300, 392}, {700, 300},
                                                        {300, 700}, {520, 410}, {450, 450}};

// Every visible child lies inside the area the editor is laid out in, either within its header band
// or between the header and the footer band; the resizer sits in the editor's corner.
inline void expectChildrenInBands(const juce::Component& editor, juce::Rectangle<int> area, int headerHeight,
                                  int footerHeight)
{
    for (auto* child : editor.getChildren())
    {
        if (!child->isVisible() || child->getBounds().isEmpty())
            continue;
        const auto b = child->getBounds();
        SCOPED_TRACE(child->getName() + " " + child->getComponentID() + " at " + b.toString());
        if (dynamic_cast<const juce::ResizableCornerComponent*>(child) != nullptr)
        {
            EXPECT_EQ(b.getBottomRight(), editor.getLocalBounds().getBottomRight());
            continue;
        }
        EXPECT_GE(b.getX(), area.getX());
        EXPECT_LE(b.getRight(), area.getRight());
        if (b.getY() < area.getY() + headerHeight)
        {
            EXPECT_GE(b.getY(), area.getY());
            EXPECT_LE(b.getBottom(), area.getY() + headerHeight);
        }
        else
        {
            EXPECT_LE(b.getBottom(), area.getBottom() - footerHeight);
        }
    }
}

inline void expectChildrenInBands(const juce::Component& editor, int headerHeight, int footerHeight)
{
    expectChildrenInBands(editor, editor.getLocalBounds(), headerHeight, footerHeight);
}

// The box around the pixels a component paints, itself and its children, in its parent's
// coordinates: a knob paints less than its bounds, which may reach under its neighbour's.
inline juce::Rectangle<int> paintedBox(juce::Component& c)
{
    const auto image = c.createComponentSnapshot(c.getLocalBounds(), true, 1.0f);
    const juce::Image::BitmapData pixels(image, juce::Image::BitmapData::readOnly);
    int left = image.getWidth(), top = image.getHeight(), right = 0, bottom = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (pixels.getPixelColour(x, y).getAlpha() != 0)
            {
                left = std::min(left, x);
                right = std::max(right, x + 1);
                top = std::min(top, y);
                bottom = std::max(bottom, y + 1);
            }
    if (right <= left)
        return {};
    return juce::Rectangle<int>::leftTopRightBottom(left, top, right, bottom) + c.getPosition();
}

// A part of an editor that the user sees, by name, and the box it shows in.
struct ShownPart
{
    juce::String name;
    juce::Rectangle<int> box;
};

// What each visible child of an editor shows, but for those left out: veils and tooltip zones that
// lie over other parts on purpose, and parts whose look the editor paints itself.
inline std::vector<ShownPart> shownChildren(juce::Component& editor, const std::vector<const juce::Component*>& leftOut)
{
    std::vector<ShownPart> parts;
    for (auto* child : editor.getChildren())
    {
        if (!child->isVisible() || std::find(leftOut.begin(), leftOut.end(), child) != leftOut.end() ||
            dynamic_cast<const juce::ResizableCornerComponent*>(child) != nullptr)
            continue;
        const auto name = child->getName().isNotEmpty() ? child->getName() : child->getTitle();
        parts.push_back({name.isNotEmpty() ? name : juce::String(typeid(*child).name()), paintedBox(*child)});
    }
    return parts;
}

// No two parts show over each other.
inline void expectPartsApart(const std::vector<ShownPart>& parts)
{
    for (size_t i = 0; i < parts.size(); ++i)
        for (size_t j = i + 1; j < parts.size(); ++j)
            EXPECT_FALSE(parts[i].box.intersects(parts[j].box))
                << parts[i].name << " " << parts[i].box.toString() << " overlaps " << parts[j].name << " "
                << parts[j].box.toString();
}

inline void expectApart(juce::Rectangle<int> a, juce::Rectangle<int> b)
{
    EXPECT_FALSE(a.intersects(b)) << a.toString() << " overlaps " << b.toString();
}

// Pictures at display scale 1 and 2, for people to look at.
inline void writeSnapshots(juce::Component& editor, const juce::String& name)
{
    writePng(editor.createComponentSnapshot(editor.getLocalBounds(), true, 1.0f), name);
    writePng(editor.createComponentSnapshot(editor.getLocalBounds(), true, 2.0f), name + "_x2");
}

// A square gain editor at each of gainEditorHostSizes: the bands whole, the readouts' card below the
// header line, the big knob centred and clear of the given controls; `check` adds what is the
// editor's own, and a snapshot of each size is written.
template <typename Tick, typename Check>
void expectGainEditorWholeAtHostSizes(juce::Component& editor, const juce::Component& knob,
                                      const juce::Component& firstCaption,
                                      const std::vector<const juce::Component*>& clearOfKnob, const juce::String& name,
                                      Tick tick, Check check)
{
    for (const auto& size : gainEditorHostSizes)
    {
        SCOPED_TRACE(juce::String(size.w) + " x " + juce::String(size.h));
        editor.setSize(size.w, size.h);
        tick();

        expectChildrenInBands(editor, 30, 28);
        EXPECT_GE(firstCaption.getY() - 4, 30) << "the readouts' card reaches into the header";
        EXPECT_NEAR(knob.getBounds().getCentreX(), size.w / 2, 1);
        for (auto* other : clearOfKnob)
            expectApart(knob.getBounds(), other->getBounds());
        check();

        writeSnapshots(editor, name + "_host_" + juce::String(size.w) + "x" + juce::String(size.h));
    }
}
