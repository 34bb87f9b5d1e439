#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

/** A picture of an LFO's wave: sine, triangle, pulse, stepped random or smooth random, drawn
    across the component for a number of cycles.

    The random waves draw from two tables of 500 values in -1..1 that the view fills once from a
    generator of its own with a fixed seed: the picture is the same every time, and the engine's
    generator, which the voices draw from on the audio thread, is never touched. Message thread.
*/
class WaveformComponent : public juce::Component
{
public:
    static constexpr int kTableSize = 500;

    enum WaveType
    {
        sine = 0,
        triangle = 1,
        pulse = 2,
        steppedRandom = 3,
        smoothRandom = 4
    };

    WaveformComponent();

    /** Each stores and repaints. */
    void setWaveType (int type);
    /** Clamped to 0..1: the part of a cycle the pulse is high. */
    void setPulseWidth (float width);
    /** The angle (radians) the picture starts at. */
    void setPhase (float radians);
    void setCycles (float cycles);

    int getWaveType() const noexcept { return waveType; }
    float getPulseWidth() const noexcept { return pulseWidth; }
    float getPhase() const noexcept { return phase; }
    float getCycles() const noexcept { return cycles; }
    float getAmplitude() const noexcept { return amplitude; }

    /** The wave's height at angle `phi`, in 0..2 (1 is the middle line), as the picture draws it. */
    float valueAt (double phi) const;

    void paint (juce::Graphics& g) override;

private:
    float cycles = 1.0f;
    float amplitude = 0.5f;
    int waveType = sine;
    float phase = 0.0f;
    float pulseWidth = 0.5f;
    std::array<float, kTableSize> steps{};
    std::array<float, kTableSize> ramps{};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WaveformComponent)
};
