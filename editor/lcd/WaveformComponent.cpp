/*
 * Draws an LFO wave by sampling valueAt once per pixel column and stroking the resulting path. The
 * constructor fills the step and ramp tables once from a seeded generator. The setters only store
 * their value and repaint; valueAt reads the type, amplitude, pulse width and tables.
 */
#include "editor/lcd/WaveformComponent.h"

#include "ui_kit/lookandfeel/Palette.h"

#include <cmath>

namespace
{
// Any fixed value will do: it only has to give the same picture every time.
constexpr juce::int64 kNoiseSeed = 0x51a7e5eedLL;
constexpr float kStrokeWidth = 2.0f;

float entry (const std::array<float, WaveformComponent::kTableSize>& table, int index)
{
    // Indices outside the table read as 0, so smooth random blends toward 0 past the last entry.
    return index >= 0 && index < WaveformComponent::kTableSize ? table[(size_t)index] : 0.0f;
}
} // namespace

WaveformComponent::WaveformComponent()
{
    juce::Random random (kNoiseSeed);
    for (auto* table : {&steps, &ramps})
        for (auto& value : *table)
            value = (random.nextFloat() - 0.5f) * 2.0f;
}

void WaveformComponent::setWaveType (int type)
{
    waveType = type;
    repaint();
}

void WaveformComponent::setPulseWidth (float width)
{
    pulseWidth = juce::jlimit (0.0f, 1.0f, width);
    repaint();
}

void WaveformComponent::setPhase (float radians)
{
    phase = radians;
    repaint();
}

void WaveformComponent::setCycles (float newCycles)
{
    cycles = newCycles;
    repaint();
}

float WaveformComponent::valueAt (double phi) const
{
    const auto a = (double)amplitude;
    switch (waveType)
    {
        case sine:
            return (float)(std::sin (phi) * a + 1.0);
        case triangle:
            // asin(sin) folds the angle into -pi/2..pi/2, which is then scaled to -1..1; with
            // amplitude 0.5 the triangle spans 0.5..1.5.
            return (float)(std::asin (std::sin (phi)) * (2.0 / juce::MathConstants<double>::pi) * a + 1.0);
        case pulse:
            // fmod keeps the sign of phi, so a negative angle always falls in the high part.
            return (float)(std::fmod (phi, juce::MathConstants<double>::twoPi) <=
                                   (double)pulseWidth * juce::MathConstants<double>::twoPi
                               ? a + 1.0
                               : 1.0 - a);
        case steppedRandom:
        {
            // The angle itself is the table index: from phase 0, one cycle reads entries 0 to 6.
            // An index out of range returns the amplitude, 0.5 by default.
            const auto k = (int)phi;
            if (k < 0 || k >= kTableSize)
                return amplitude;
            return (steps[(size_t)k] + 1.0f) * amplitude;
        }
        case smoothRandom:
        {
            const auto k = (int)phi;
            const auto fraction = (float)(phi - (double)k);
            const auto from = entry (ramps, k);
            const auto to = entry (ramps, k + 1);
            return (from + (to - from) * fraction + 1.0f) * amplitude;
        }
        default:
            return 0.0f; // along the bottom edge
    }
}

void WaveformComponent::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = (float)getHeight();
    if (w <= 0)
        return;

    juce::Path wave;
    wave.startNewSubPath (0.0f, h * 0.5f);

    // Example: 200 pixels and 2 cycles advance about 0.063 radians per column.
    const auto step = juce::MathConstants<double>::twoPi / (double)w * (double)cycles;
    auto phi = (double)phase;
    for (int i = 0; i < w; ++i, phi += step)
        wave.lineTo ((float)i, h - valueAt (phi) * h * 0.5f);

    g.setColour (juce::Colour (Palette::lcdWaveform));
    g.strokePath (
        wave, juce::PathStrokeType (kStrokeWidth, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}
