#pragma once

#include "tools/preset_audition/PresetPlayer.h"

#include <juce_core/juce_core.h>

namespace Spectrogram
{
/** Draws the render's spectrogram (time across, 20 Hz to 20 kHz up on a logarithmic scale,
    -100..0 dBFS from black through red to yellow) with its level curve along the bottom, and
    writes it as PNG. Message thread or any thread without a message manager. */
bool write (const PresetPlayer::Stereo& audio, double sampleRate, const juce::File& file);
} // namespace Spectrogram
