/*
 * Makes a number field show and read times. The constructor picks the milliseconds scale or, for
 * the field named kSecondsFieldName, the seconds scale, and routes the slider's text both ways
 * through formatTime and parseTime. setTimeScale swaps the mapping later and redraws the text.
 */
#include "editor/lcd/LCDDisplayTimeNumberBox.h"

namespace
{
constexpr double kMillisecondsPerSecond = 1000.0;
// Above this many milliseconds the text switches to seconds.
constexpr double kLargestMillisecondText = 999.0;
constexpr int kDecimals = 2;
const juce::String kHoldText{"Hold"};

// Seconds field: value * 1000 gives milliseconds. Any other name uses an identity mapping.
LCDDisplayTimeNumberBox::TimeScale defaultScale (const juce::String& name)
{
    if (name == LCDDisplayTimeNumberBox::kSecondsFieldName)
        return {[] (double seconds) { return seconds * kMillisecondsPerSecond; },
                [] (double milliseconds) { return milliseconds / kMillisecondsPerSecond; }};

    return {[] (double milliseconds) { return milliseconds; },
            [] (double milliseconds) { return milliseconds; }};
}
} // namespace

LCDDisplayTimeNumberBox::LCDDisplayTimeNumberBox (const juce::String& name)
    : LCDDisplayNumberBox (name), scale (defaultScale (name))
{
    // The lambdas capture `this`, so the slider's text always uses the current scale.
    getSlider().textFormatter = [this] (double value) { return formatTime (value); };
    getSlider().textParser = [this] (const juce::String& text) { return parseTime (text); };
}

void LCDDisplayTimeNumberBox::setTimeScale (TimeScale newScale)
{
    scale = std::move (newScale);
    getSlider().updateText();
}

juce::String LCDDisplayTimeNumberBox::formatMilliseconds (double milliseconds)
{
    // Example: 999 gives "999.00 ms", while 1000 gives "1.00 s" and 1500 gives "1.50 s".
    if (milliseconds > kLargestMillisecondText)
        return juce::String (milliseconds / kMillisecondsPerSecond, kDecimals) + " s";
    return juce::String (milliseconds, kDecimals) + " ms";
}

juce::String LCDDisplayTimeNumberBox::formatTime (double value) const
{
    // "Hold" is shown for values at or above the slider's maximum, and only when the scale asks
    // for it.
    if (scale.holdsAtMaximum && value >= getSlider().getMaximum())
        return kHoldText;
    return formatMilliseconds (scale.toMilliseconds (value));
}

double LCDDisplayTimeNumberBox::parseTime (const juce::String& text) const
{
    const auto trimmed = text.trim();
    if (scale.holdsAtMaximum && trimmed.equalsIgnoreCase (kHoldText))
        return getSlider().getMaximum();

    // Example: "1.5 s" splits into "1.5" and "s", giving 1500 ms. "250ms" keeps 250. Any other
    // unit, or none, counts as milliseconds, and empty text gives 0.
    const auto number = trimmed.initialSectionContainingOnly ("0123456789.-+");
    const auto unit = trimmed.substring (number.length()).trim();
    auto milliseconds = number.getDoubleValue();
    if (unit.equalsIgnoreCase ("s"))
        milliseconds *= kMillisecondsPerSecond;

    return scale.fromMilliseconds (milliseconds);
}
