// Auditions presets by rendering them:
//   quorlin_preset_audition [--png] [--trace] [--wheel N] OUT_DIR PRESET_FILE...
// For each preset: "<name>.wav" (24-bit stereo, 48000 Hz) of a phrase that suits its type, an
// optional "<name>.png" spectrogram, and one line of measurements on standard output: level,
// DC, release tail, spectrum, clipping, and the pitch and envelope of one held key.
#include "engine/Analog.h"
#include "plugin_core/presets/PresetFileReader.h"
#include "tools/preset_audition/Measurements.h"
#include "tools/preset_audition/PresetPlayer.h"
#include "tools/preset_audition/Spectrogram.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <iostream>

namespace
{
constexpr double kSampleRate = 48000.0;
constexpr double kTailSeconds = 8.0;
constexpr double kHoldSeconds = 1.5;

bool writeWav (const PresetPlayer::Stereo& audio, const juce::File& file)
{
    file.deleteFile();
    auto stream = std::make_unique<juce::FileOutputStream> (file);
    if (!stream->openedOk())
        return false;

    juce::WavAudioFormat format;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        format.createWriterFor (stream.get(), kSampleRate, 2, 24, {}, 0));
    if (writer == nullptr)
        return false;
    stream.release(); // the writer owns it now

    const float* channels[] = {audio.left.data(), audio.right.data()};
    return writer->writeFromFloatArrays (channels, 2, static_cast<int> (audio.left.size()));
}

/** The key whose pitch is checked, and the frequency a preset in tune plays for it. Basses
    sound an octave below the key they are played on; a kick is played on C2. */
std::pair<int, double> probeKey (const juce::String& type)
{
    if (type == "Bass")
        return {48, 65.406};
    if (type == "Drums")
        return {36, 65.406};
    return {60, 261.626};
}

/** With a wheel value, every phrase starts by moving the modulation wheel there. */
PresetPlayer::Phrase withWheel (PresetPlayer::Phrase phrase, int wheel)
{
    if (wheel >= 0)
        phrase.events.insert (phrase.events.begin(), {0.0, -1, wheel});
    return phrase;
}

/** The held key's level in dBFS: every 10 ms for its first 300 ms, then every 100 ms. */
juce::String levelTrace (const PresetPlayer::Stereo& held)
{
    juce::String trace;
    const auto step = static_cast<size_t> (kSampleRate * 0.01);
    for (size_t start = 0; start + step <= held.left.size(); start += step)
    {
        const auto index = start / step;
        if (index >= 30 && index % 10 != 0)
            continue;
        double sum = 0.0;
        for (size_t i = start; i < start + step; ++i)
            sum += 0.25 * double (held.left[i] + held.right[i]) * double (held.left[i] + held.right[i]);
        trace << juce::String (juce::roundToInt (10.0 * std::log10 (sum / double (step) + 1.0e-30))) << " ";
    }
    return trace;
}

bool audition (const juce::File& presetFile, const juce::File& outDir, bool withPng, bool withTrace,
               int wheel)
{
    const auto name = presetFile.getFileNameWithoutExtension();
    const auto root = PresetFileReader::parsePresetFile (presetFile);
    if (root == nullptr)
    {
        std::cerr << name << ": not a readable preset\n";
        return false;
    }
    const auto type = PresetPlayer::typeOf (*root);
    auto engine = PresetPlayer::makeEngine (*root);
    if (engine == nullptr)
    {
        std::cerr << name << ": no engine data\n";
        return false;
    }

    const auto phrase = withWheel (PresetPlayer::phraseFor (type, name), wheel);
    const auto audio = PresetPlayer::play (*engine, phrase, kSampleRate, kTailSeconds);
    const auto [key, expectedHz] = probeKey (type);
    const auto held = PresetPlayer::play (
        *engine, withWheel (PresetPlayer::heldNote (key, kHoldSeconds), wheel), kSampleRate, 0.0);

    const auto wavOk = writeWav (audio, outDir.getChildFile (name + ".wav"));
    const auto pngOk =
        !withPng || Spectrogram::write (audio, kSampleRate, outDir.getChildFile (name + ".png"));

    std::cout << name << " [" << type << ", " << phrase.name
              << "]: " << Measurements::of (audio, phrase, kSampleRate).toString() << "; "
              << HeldNoteMeasurements::of (held, kHoldSeconds, kSampleRate).toString (expectedHz) << "\n";
    if (withTrace)
        std::cout << "  held key level: " << levelTrace (held) << "\n";
    return wavOk && pngOk;
}
} // namespace

int main (int argc, char** argv)
{
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (argv[i]);

    const auto withPng = args.contains ("--png");
    args.removeString ("--png");
    const auto withTrace = args.contains ("--trace");
    args.removeString ("--trace");
    int wheel = -1;
    if (const auto at = args.indexOf ("--wheel"); at >= 0 && at + 1 < args.size())
    {
        wheel = juce::jlimit (0, 127, args[at + 1].getIntValue());
        args.removeRange (at, 2);
    }

    if (args.size() < 2)
    {
        std::cerr << "usage: quorlin_preset_audition [--png] [--trace] [--wheel N] OUT_DIR PRESET_FILE...\n";
        return 2;
    }

    const auto cwd = juce::File::getCurrentWorkingDirectory();
    const auto outDir = cwd.getChildFile (args[0]);
    if (!outDir.createDirectory())
    {
        std::cerr << "cannot create " << outDir.getFullPathName() << "\n";
        return 1;
    }

    int failures = 0;
    for (int i = 1; i < args.size(); ++i)
        failures += audition (cwd.getChildFile (args[i]), outDir, withPng, withTrace, wheel) ? 0 : 1;
    return failures == 0 ? 0 : 1;
}
