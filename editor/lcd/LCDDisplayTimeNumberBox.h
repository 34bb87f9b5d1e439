#pragma once

#include "editor/lcd/LCDDisplayNumberBox.h"

#include <functional>

/** A number field that shows and reads a time: "250.00 ms" up to 999 milliseconds, "1.50 s"
    above. Typed text may carry either unit ("1.5 s", "250 ms"); a bare number is milliseconds.

    The field's value is milliseconds, except in the field named "sustainTime", whose value is
    seconds. A page whose parameter stores its time skewed gives the field that mapping
    (setTimeScale), so the text is the time the engine really uses. Message thread.
*/
class LCDDisplayTimeNumberBox : public LCDDisplayNumberBox
{
public:
    /** The name that makes a field's value seconds. */
    static constexpr const char* kSecondsFieldName = "sustainTime";

    /** The field's value to milliseconds and back; `holdsAtMaximum` shows the top of the range
        as "Hold" (the time the engine treats as lasting until the key is released). */
    struct TimeScale
    {
        std::function<double (double)> toMilliseconds;
        std::function<double (double)> fromMilliseconds;
        bool holdsAtMaximum = false;
    };

    explicit LCDDisplayTimeNumberBox (const juce::String& name);

    void setTimeScale (TimeScale scale);

    /** The text for a field value. */
    juce::String formatTime (double value) const;
    /** The field value for a typed text (not clamped; the slider clamps). */
    double parseTime (const juce::String& text) const;

    /** The text for a time in milliseconds. */
    static juce::String formatMilliseconds (double milliseconds);

private:
    TimeScale scale;
};
