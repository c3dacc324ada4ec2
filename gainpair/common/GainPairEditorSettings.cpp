/*
 * Keeps the editor's five settings and saves and restores them as XML attributes. Each table row
 * names an attribute, a member pointer to an atomic of float, int or bool type, a default and
 * limits. The constructor, save and restore each walk the rows and use std::visit to pick the
 * action for that member's type.
 */
#include "gainpair/common/GainPairEditorSettings.h"

#include <cmath>

// Widths run from 300 to 700; the three 0-to-1 rows are bools.
const std::array<GainPairEditorSettings::Row, 5> GainPairEditorSettings::table{{
    {"uiScale", &GainPairEditorSettings::uiScale, 1.0, minUiScale, maxUiScale},
    {"editorWidth", &GainPairEditorSettings::editorWidth, 300, 300, 700},
    {"tooltipsOn", &GainPairEditorSettings::tooltipsOn, 0, 0, 1},
    {"isSpanish", &GainPairEditorSettings::isSpanish, 0, 0, 1},
    {"meterHold", &GainPairEditorSettings::meterHold, 0, 0, 1},
}};

namespace
{
// Merges the three lambdas into one visitor, one call operator per member type.
template <typename... F> struct Overloaded : F...
{
    using F::operator()...;
};
template <typename... F> Overloaded(F...) -> Overloaded<F...>;
} // namespace

GainPairEditorSettings::GainPairEditorSettings()
{
    for (const auto& row : table)
        std::visit(Overloaded{[&](std::atomic<float> GainPairEditorSettings::*m)
                              { (this->*m).store(static_cast<float>(row.defaultValue)); },
                              [&](std::atomic<int> GainPairEditorSettings::*m)
                              { (this->*m).store(static_cast<int>(row.defaultValue)); },
                              [&](std::atomic<bool> GainPairEditorSettings::*m)
                              { (this->*m).store(!juce::exactlyEqual(row.defaultValue, 0.0)); }},
                   row.member);
}

void GainPairEditorSettings::save(juce::XmlElement& root) const
{
    for (const auto& row : table)
        std::visit(Overloaded{[&](std::atomic<float> GainPairEditorSettings::*m)
                              { root.setAttribute(row.attribute, static_cast<double>((this->*m).load())); },
                              [&](std::atomic<int> GainPairEditorSettings::*m)
                              { root.setAttribute(row.attribute, (this->*m).load()); },
                              [&](std::atomic<bool> GainPairEditorSettings::*m)
                              { root.setAttribute(row.attribute, (this->*m).load() ? 1 : 0); }},
                   row.member);
}

void GainPairEditorSettings::restore(const juce::XmlElement& root)
{
    for (const auto& row : table)
    {
        // A missing attribute keeps the member's present value, the default after construction.
        if (!root.hasAttribute(row.attribute))
            continue;
        std::visit(Overloaded{[&](std::atomic<float> GainPairEditorSettings::*m)
                              {
                                  // Text that is not a number reads as 0, outside the limits.
                                  const double v = root.getDoubleAttribute(row.attribute);
                                  // A float outside its limits, or not finite, is replaced by the
                                  // default and not clamped.
                                  const bool usable = std::isfinite(v) && v >= row.minimum && v <= row.maximum;
                                  (this->*m).store(static_cast<float>(usable ? v : row.defaultValue));
                              },
                              [&](std::atomic<int> GainPairEditorSettings::*m)
                              {
                                  (this->*m).store(juce::jlimit(static_cast<int>(row.minimum),
                                                                static_cast<int>(row.maximum),
                                                                root.getIntAttribute(row.attribute)));
                              },
                              [&](std::atomic<bool> GainPairEditorSettings::*m)
                              { (this->*m).store(root.getIntAttribute(row.attribute) != 0); }},
                   row.member);
    }
}
