#pragma once

#include "tools/preset_audition/PresetPlayer.h"

#include <juce_core/juce_core.h>

/** What an ear checks on a render, as numbers. Thread: any. */
struct Measurements
{
    double peakDb = -400.0;
    /** Over the played part (first key down to last key up). */
    double rmsDb = -400.0;
    /** Loudest 300 ms window. */
    double loudestDb = -400.0;
    double dcOffset = 0.0;
    /** From the last release until the output stays below -80 dBFS; negative when it never does. */
    double tailSeconds = -1.0;
    double centroidHz = 0.0;
    /** Share of the played part's energy below 250 Hz. */
    double lowShare = 0.0;
    int clippedSamples = 0;
    bool isFinite = true;

    static Measurements of (const PresetPlayer::Stereo& audio, const PresetPlayer::Phrase& phrase,
                            double sampleRate);
    juce::String toString() const;
};

/** Pitch and envelope of one held key. */
struct HeldNoteMeasurements
{
    double pitchHz = 0.0;
    /** Time until the level first reaches -3 dB of its maximum. */
    double attackMs = 0.0;
    /** Level at the end of the hold relative to the maximum, in dB. */
    double holdEndDb = 0.0;

    static HeldNoteMeasurements of (const PresetPlayer::Stereo& audio, double holdSeconds, double sampleRate);
    juce::String toString (double expectedHz) const;
};
