/*
 * Moves the analyser window's values between the processor's atomic saved settings and a plain
 * copy, compares two copies field by field, and works out the per-tick release coefficients from
 * the three release times. Only restoreFrom limits what it reads; storeInto writes the values back
 * as they are.
 */
#include "bivarro/editor/AnalyserSettings.h"

#include "bivarro/editor/AnalyserMeasurement.h"

#include <algorithm>
#include <cmath>

void AnalyserSettings::restoreFrom(const BivarroSettings& s)
{
    // Restored settings are limited already; the window keeps its own values valid regardless.
    const auto within = [](float v, float lo, float hi, float fallback)
    { return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback; };
    // Any saved mode other than 1, including a corrupt value such as 7, reads as dots (0).
    scopeMode = s.analyserScopeMode.load() == 1 ? 1 : 0;
    zoom = within(s.analyserZoom.load(), 0.5f, 4.0f, 1.0f);
    relScope = within(s.analyserRelScope.load(), 0.05f, 5.0f, 0.15f);
    relCorr = within(s.analyserRelCorr.load(), 0.05f, 2.0f, 0.15f);
    relPan = within(s.analyserRelPan.load(), 0.05f, 2.0f, 0.15f);
    triangleAlpha = within(s.analyserTriangleAlpha.load(), 0.0f, 0.5f, 0.15f);
    dotDensity = within(s.analyserDotDensity.load(), 0.1f, 2.0f, 1.0f);
    inputBright = within(s.analyserInputBright.load(), 0.05f, 1.0f, 0.3f);
    outputBright = within(s.analyserOutputBright.load(), 0.1f, 1.0f, 0.88f);
    snapToPlugin = s.analyserSnapToPlugin.load();
    alwaysOnTop = s.analyserAlwaysOnTop.load();
}

void AnalyserSettings::storeInto(BivarroSettings& s) const
{
    s.analyserScopeMode.store(scopeMode == 1 ? 1 : 0);
    s.analyserZoom.store(zoom);
    s.analyserRelScope.store(relScope);
    s.analyserRelCorr.store(relCorr);
    s.analyserRelPan.store(relPan);
    s.analyserDotDensity.store(dotDensity);
    s.analyserInputBright.store(inputBright);
    s.analyserOutputBright.store(outputBright);
}

bool AnalyserSettings::savesAs(const AnalyserSettings& o) const noexcept
{
    // Exact comparison, so even the smallest knob movement counts as a change the host is told of.
    const auto same = [](float a, float b) { return juce::exactlyEqual(a, b); };
    return scopeMode == o.scopeMode && same(zoom, o.zoom) && same(relScope, o.relScope) && same(relCorr, o.relCorr) &&
           same(relPan, o.relPan) && same(triangleAlpha, o.triangleAlpha) && same(dotDensity, o.dotDensity) &&
           same(inputBright, o.inputBright) && same(outputBright, o.outputBright) && snapToPlugin == o.snapToPlugin &&
           alwaysOnTop == o.alwaysOnTop;
}

void AnalyserSettings::updateCoefficients() noexcept
{
    // Runs after a restore and whenever a release knob moves; the window reads coefScope on each
    // tick and passes the other two to the meter.
    coefScope = AnalyserMeasurement::releaseCoefficient(relScope);
    coefCorr = AnalyserMeasurement::releaseCoefficient(relCorr);
    coefPan = AnalyserMeasurement::releaseCoefficient(relPan);
}
