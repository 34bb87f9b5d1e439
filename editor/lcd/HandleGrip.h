#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** What the envelope views share about their handles: 10 x 10 squares centred on the points,
    and a drag measured in whole pixels since the last step. Message thread. */
namespace HandleGrip
{
constexpr float kSize = 10.0f;

/** The handle's square around its point. */
inline juce::Rectangle<float> squareAround (juce::Point<float> point)
{
    return juce::Rectangle<float> (kSize, kSize).withCentre (point);
}

/** A press picks a handle only strictly inside its square. */
inline bool isPressedOn (juce::Point<float> handle, juce::Point<float> pointer)
{
    const auto half = kSize * 0.5f;
    return pointer.x > handle.x - half && pointer.x < handle.x + half && pointer.y > handle.y - half &&
           pointer.y < handle.y + half;
}

/** The pointer shows the hand over a square, its top and left edges included. */
inline bool isHoveredOn (juce::Point<float> handle, juce::Point<float> pointer)
{
    return squareAround (handle).contains (pointer);
}

/** The whole pixels a drag moved since its last step. */
class DragSteps
{
public:
    void reset() noexcept { last = {}; }

    juce::Point<int> next (const juce::MouseEvent& e) noexcept
    {
        const auto total = (e.position - e.mouseDownPosition).roundToInt();
        const auto step = total - last;
        last = total;
        return step;
    }

private:
    juce::Point<int> last;
};
} // namespace HandleGrip
