/*
 * Builds the engine's parameter records from a constant row table and answers fixed questions
 * about it. Those questions are each parameter's unit text, which parameters are handled as
 * buttons and which as values, and which labels choose which values of a selector parameter.
 * `create` expands the rows into a Table of EngineParameter records, each constructed at its
 * default. Every function reads only constant arrays and the ID strings. None of them may
 * therefore run during another file's static initialisation, because the ID constants may not be
 * built yet.
 */
#include "engine/EngineParameterTable.h"

#include "engine/EngineParameterIds.h"

#include <cstdint>
#include <utility>

namespace EngineParameterTable
{
namespace
{
using namespace EngineParameterIds;

// One row per parameter. Row order gives the Table order and the index that unitOf takes. The
// array can be constexpr because it holds only the addresses of the ID strings, and those
// addresses are fixed even though the strings are built at run time.
struct Row
{
    const juce::String* id;
    float minimum;
    float maximum;
    float defaultValue;
    float step;
    std::int32_t skew;
    const char* unit = ""; // of the real value, for hosts; empty where there is none
};

// Real values; step 0 is continuous; skew 0 linear, 1 square, 2 cube. Times the voices take in
// milliseconds are "ms", the sustain times (1000 holds) "s"; pitch offsets are in semitones.
// clang-format off
constexpr Row kRows[kNumParameters] = {
    { &kMasterVolume, -80.0f, 6.0f, 0.0f, 0.0f, 0, "dB" },
    { &kVoices, 1.0f, 32.0f, 32.0f, 1.0f, 0 },
    { &kVoicePriority, 1.0f, 3.0f, 3.0f, 1.0f, 0 },
    { &kKeyboardOctave, -3.0f, 3.0f, 0.0f, 1.0f, 0, "oct" },
    { &kKeyboardSemi, -12.0f, 12.0f, 0.0f, 1.0f, 0, "st" },
    { &kKeyboardDetune, -0.5f, 0.5f, 0.0f, 0.0f, 0, "st" },
    { &kKeyboardPitchBendRange, 0.0f, 12.0f, 2.0f, 0.0f, 0, "st" },
    { &kKeyboardStretchTuning, -10.0f, 10.0f, 0.0f, 0.0f, 0 },
    { &kKeyboardError, 0.0f, 100.0f, 0.0f, 0.0f, 0, "%" },
    { &kVibratoEnabled, 0.0f, 1.0f, 0.0f, 1.0f, 0 },
    { &kVibratoAmount, 0.0f, 100.0f, 0.0f, 0.0f, 0, "%" },
    { &kVibratoRate, 0.3f, 10.0f, 5.1f, 0.0f, 0, "Hz" },
    { &kVibratoDelay, 0.0f, 5000.0f, 0.0f, 0.0f, 0, "ms" },
    { &kVibratoAttack, 0.0f, 5000.0f, 0.0f, 0.0f, 0, "ms" },
    { &kVibratoError, 0.0f, 100.0f, 0.0f, 0.0f, 0, "%" },
    { &kVibratoMWAmt, 0.0f, 100.0f, 0.0f, 0.0f, 0, "%" },
    { &kUnisonEnabled, 0.0f, 1.0f, 0.0f, 1.0f, 0 },
    { &kUnisonVoices, 2.0f, 4.0f, 2.0f, 2.0f, 0 },
    { &kUnisonDetune, 0.0f, 1.0f, 0.0f, 0.0f, 1 },
    { &kUnisonDelay, 0.0f, 100.0f, 0.0f, 0.0f, 0, "ms" },
    { &kGlissandoEnabled, 0.0f, 1.0f, 0.0f, 1.0f, 0 },
    { &kGlissandoTime, 0.0f, 100.0f, 50.0f, 0.0f, 0 },
    { &kGlissandoLegato, 0.0f, 1.0f, 0.0f, 1.0f, 0 },
    { &kGlissandoMode, 0.0f, 1.0f, 0.0f, 1.0f, 0 },
    { &kOsc1Enabled, 0.0f, 1.0f, 1.0f, 1.0f, 0 },
    { &kOsc1Level, -40.0f, 9.5f, 0.0f, 0.0f, 0, "dB" },
    { &kOsc1Waveform, 1.0f, 4.0f, 2.0f, 1.0f, 0 },
    { &kOsc1Octave, -3.0f, 3.0f, 0.0f, 1.0f, 0, "oct" },
    { &kOsc1Semi, -12.0f, 12.0f, 0.0f, 1.0f, 0, "st" },
    { &kOsc1Detune, -3.0f, 3.0f, 0.0f, 0.0f, 0, "st" },
    { &kOsc1F1F2, 0.0f, 1.0f, 0.0f, 0.0f, 0 },
    { &kOsc1PitchEnvInitial, -100.0f, 100.0f, 0.0f, 0.0f, 0 },
    { &kOsc1PitchEnvTime, 0.0f, 100.0f, 50.0f, 0.0f, 0, "%" },
    { &kOsc1PitchModKeyboard, 0.0f, 200.0f, 100.0f, 0.0f, 0, "%" },
    { &kOsc1PitchModLFO1, -1.0f, 1.0f, 0.0f, 0.0f, 0 },
    { &kOsc1PulseWidth, 0.0f, 100.0f, 50.0f, 0.0f, 0, "%" },
    { &kOsc1PulseWidthLFO1, -1.0f, 1.0f, 0.0f, 0.0f, 0 },
    { &kOsc1SubSync, 1.0f, 2.0f, 1.0f, 1.0f, 0 },
    { &kOsc1SubLevel, 0.0f, 100.0f, 0.0f, 0.0f, 0, "%" },
    { &kOsc1SyncRatio, 0.0f, 100.0f, 0.0f, 0.0f, 0 },
    { &kOsc2Enabled, 0.0f, 1.0f, 0.0f, 1.0f, 0 },
    { &kOsc2Level, -40.0f, 9.5f, 0.0f, 0.0f, 0, "dB" },
    { &kOsc2Waveform, 1.0f, 4.0f, 1.0f, 1.0f, 0 },
    { &kOsc2Octave, -3.0f, 3.0f, 0.0f, 1.0f, 0, "oct" },
    { &kOsc2Semi, -12.0f, 12.0f, 0.0f, 1.0f, 0, "st" },
    { &kOsc2Detune, -3.0f, 3.0f, 0.0f, 0.0f, 0, "st" },
    { &kOsc2F1F2, 0.0f, 1.0f, 0.0f, 0.0f, 0 },
    { &kOsc2PitchEnvInitial, -100.0f, 100.0f, 0.0f, 0.0f, 0 },
    { &kOsc2PitchEnvTime, 0.0f, 100.0f, 50.0f, 0.0f, 0, "%" },
    { &kOsc2PitchModKeyboard, 0.0f, 200.0f, 100.0f, 0.0f, 0, "%" },
    { &kOsc2PitchModLFO2, -1.0f, 1.0f, 0.0f, 0.0f, 0 },
    { &kOsc2PulseWidth, 0.0f, 100.0f, 50.0f, 0.0f, 0, "%" },
    { &kOsc2PulseWidthLFO2, -1.0f, 1.0f, 0.0f, 0.0f, 0 },
    { &kOsc2SubSync, 1.0f, 2.0f, 1.0f, 1.0f, 0 },
    { &kOsc2SubLevel, 0.0f, 100.0f, 0.0f, 0.0f, 0, "%" },
    { &kOsc2SyncRatio, 0.0f, 100.0f, 0.0f, 0.0f, 0 },
    { &kNoiseEnabled, 0.0f, 1.0f, 0.0f, 1.0f, 0 },
    { &kNoiseLevel, -40.0f, 9.5f, 0.0f, 0.0f, 0, "dB" },
    { &kNoiseColor, 20.0f, 22000.0f, 682.0f, 0.0f, 2, "Hz" },
    { &kNoiseF1F2, 0.0f, 1.0f, 0.0f, 0.0f, 0 },
    { &kFilter1Enabled, 0.0f, 1.0f, 1.0f, 1.0f, 0 },
    { &kFilter1Mode, 1.0f, 10.0f, 1.0f, 1.0f, 0 },
    { &kFilter1ToF2, 0.0f, 100.0f, 100.0f, 0.0f, 0, "%" },
    { &kFilter1Frequency, 30.0f, 22000.0f, 22000.0f, 0.0f, 2, "Hz" },
    { &kFilter1Resonance, 0.0f, 100.0f, 0.0f, 0.0f, 0, "%" },
    { &kFilter1EnvSlope, 0.0f, 1.0f, 1.0f, 1.0f, 0 },
    { &kFilter1EnvLegato, 0.0f, 1.0f, 0.0f, 1.0f, 0 },
    { &kFilter1EnvFree, 0.0f, 1.0f, 0.0f, 1.0f, 0 },
    { &kFilter1EnvAttack, 5.0f, 15000.0f, 5.0f, 0.0f, 0, "ms" },
    { &kFilter1EnvDecay, 5.0f, 15000.0f, 626.0f, 0.0f, 0, "ms" },
    { &kFilter1EnvSustain, 0.0f, 1.0f, 0.5f, 0.0f, 0 },
    { &kFilter1EnvSustainTime, 0.0f, 1000.0f, 1000.0f, 0.0f, 2, "s" },
    { &kFilter1EnvRelease, 5.0f, 15000.0f, 250.0f, 0.0f, 0, "ms" },
    { &kFilter1EnvLoop, 1.0f, 4.0f, 1.0f, 1.0f, 0 },
    { &kFilter1EnvVelAtt, 0.0f, 8.0f, 0.0f, 0.0f, 0 },
    { &kFilter1EnvVelEnv, 0.0f, 8.0f, 0.0f, 0.0f, 0 },
    { &kFilter1Drive, 1.0f, 7.0f, 2.0f, 1.0f, 0 },
    { &kFilter1FreqModLFO1, -4.0f, 4.0f, 0.0f, 0.0f, 0 },
    { &kFilter1FreqModKeyboard, -4.0f, 4.0f, 0.0f, 0.0f, 0 },
    { &kFilter1FreqModEnv, -16.0f, 16.0f, 4.0f, 0.0f, 0 },
    { &kFilter1ResModLFO1, -4.0f, 4.0f, 0.0f, 0.0f, 0 },
    { &kFilter1ResModKeyboard, -4.0f, 4.0f, 0.0f, 0.0f, 0 },
    { &kFilter1ResModEnv, -4.0f, 4.0f, 0.0f, 0.0f, 0 },
    { &kFilter2Enabled, 0.0f, 1.0f, 0.0f, 1.0f, 0 },
    { &kFilter2Mode, 1.0f, 10.0f, 1.0f, 1.0f, 0 },
    { &kFilter2Follow, 0.0f, 1.0f, 0.0f, 1.0f, 0 },
    { &kFilter2Frequency, 30.0f, 22000.0f, 22000.0f, 0.0f, 2, "Hz" },
    { &kFilter2Resonance, 0.0f, 100.0f, 0.0f, 0.0f, 0, "%" },
    { &kFilter2EnvSlope, 0.0f, 1.0f, 1.0f, 1.0f, 0 },
    { &kFilter2EnvLegato, 0.0f, 1.0f, 0.0f, 1.0f, 0 },
    { &kFilter2EnvFree, 0.0f, 1.0f, 0.0f, 1.0f, 0 },
    { &kFilter2EnvAttack, 5.0f, 15000.0f, 5.0f, 0.0f, 0, "ms" },
    { &kFilter2EnvDecay, 5.0f, 15000.0f, 626.0f, 0.0f, 0, "ms" },
    { &kFilter2EnvSustain, 0.0f, 1.0f, 0.5f, 0.0f, 0 },
    { &kFilter2EnvSustainTime, 0.0f, 1000.0f, 1000.0f, 0.0f, 2, "s" },
    { &kFilter2EnvRelease, 5.0f, 15000.0f, 250.0f, 0.0f, 0, "ms" },
    { &kFilter2EnvLoop, 1.0f, 4.0f, 1.0f, 1.0f, 0 },
    { &kFilter2EnvVelAtt, 0.0f, 8.0f, 0.0f, 0.0f, 0 },
    { &kFilter2EnvVelEnv, 0.0f, 8.0f, 0.0f, 0.0f, 0 },
    { &kFilter2Drive, 1.0f, 7.0f, 2.0f, 1.0f, 0 },
    { &kFilter2FreqModLFO2, -4.0f, 4.0f, 0.0f, 0.0f, 0 },
    { &kFilter2FreqModKeyboard, -4.0f, 4.0f, 0.0f, 0.0f, 0 },
    { &kFilter2FreqModEnv, -16.0f, 16.0f, 4.0f, 0.0f, 0 },
    { &kFilter2ResModLFO2, -4.0f, 4.0f, 0.0f, 0.0f, 0 },
    { &kFilter2ResModKeyboard, -4.0f, 4.0f, 0.0f, 0.0f, 0 },
    { &kFilter2ResModEnv, -4.0f, 4.0f, 0.0f, 0.0f, 0 },
    { &kAmp1Enabled, 0.0f, 1.0f, 1.0f, 1.0f, 0 },
    { &kAmp1Pan, -50.0f, 50.0f, 0.0f, 0.0f, 0 },
    { &kAmp1Level, -41.0f, 6.0f, -18.0f, 0.0f, 0, "dB" },
    { &kAmp1Slope, 0.0f, 1.0f, 1.0f, 1.0f, 0 },
    { &kAmp1Legato, 0.0f, 1.0f, 0.0f, 1.0f, 0 },
    { &kAmp1Free, 0.0f, 1.0f, 0.0f, 1.0f, 0 },
    { &kAmp1Attack, 5.0f, 15000.0f, 5.0f, 0.0f, 0, "ms" },
    { &kAmp1Decay, 5.0f, 15000.0f, 626.0f, 0.0f, 0, "ms" },
    { &kAmp1Sustain, 0.0f, 1.0f, 1.0f, 0.0f, 0 },
    { &kAmp1SustainTime, 0.0f, 1000.0f, 1000.0f, 0.0f, 2, "s" },
    { &kAmp1Release, 5.0f, 15000.0f, 500.0f, 0.0f, 0, "ms" },
    { &kAmp1Loop, 1.0f, 4.0f, 1.0f, 1.0f, 0 },
    { &kAmp1VelAtt, 0.0f, 8.0f, 0.0f, 0.0f, 0 },
    { &kAmp1VelEnv, 0.0f, 8.0f, 4.0f, 0.0f, 0 },
    { &kAmp1PanModLFO1, -1.0f, 1.0f, 0.0f, 0.0f, 0 },
    { &kAmp1PanModKeyboard, -1.0f, 1.0f, 0.0f, 0.0f, 0 },
    { &kAmp1PanModEnv, -1.0f, 1.0f, 0.0f, 0.0f, 0 },
    { &kAmp1LevelModLFO1, -1.0f, 1.0f, 0.0f, 0.0f, 0 },
    { &kAmp1LevelModKeyboard, -1.0f, 1.0f, 0.0f, 0.0f, 0 },
    { &kAmp2Enabled, 0.0f, 1.0f, 0.0f, 1.0f, 0 },
    { &kAmp2Pan, -50.0f, 50.0f, 0.0f, 0.0f, 0 },
    { &kAmp2Level, -41.0f, 6.0f, -18.0f, 0.0f, 0, "dB" },
    { &kAmp2Slope, 0.0f, 1.0f, 1.0f, 1.0f, 0 },
    { &kAmp2Legato, 0.0f, 1.0f, 0.0f, 1.0f, 0 },
    { &kAmp2Free, 0.0f, 1.0f, 0.0f, 1.0f, 0 },
    { &kAmp2Attack, 5.0f, 15000.0f, 5.0f, 0.0f, 0, "ms" },
    { &kAmp2Decay, 5.0f, 15000.0f, 626.0f, 0.0f, 0, "ms" },
    { &kAmp2Sustain, 0.0f, 1.0f, 1.0f, 0.0f, 0 },
    { &kAmp2SustainTime, 0.0f, 1000.0f, 1000.0f, 0.0f, 2, "s" },
    { &kAmp2Release, 5.0f, 15000.0f, 500.0f, 0.0f, 0, "ms" },
    { &kAmp2Loop, 1.0f, 4.0f, 1.0f, 1.0f, 0 },
    { &kAmp2VelAtt, 0.0f, 8.0f, 0.0f, 0.0f, 0 },
    { &kAmp2VelEnv, 0.0f, 8.0f, 4.0f, 0.0f, 0 },
    { &kAmp2PanModLFO2, -1.0f, 1.0f, 0.0f, 0.0f, 0 },
    { &kAmp2PanModKeyboard, -1.0f, 1.0f, 0.0f, 0.0f, 0 },
    { &kAmp2PanModEnv, -1.0f, 1.0f, 0.0f, 0.0f, 0 },
    { &kAmp2LevelModLFO2, -1.0f, 1.0f, 0.0f, 0.0f, 0 },
    { &kAmp2LevelModKeyboard, -1.0f, 1.0f, 0.0f, 0.0f, 0 },
    { &kLFO1Enabled, 0.0f, 1.0f, 0.0f, 1.0f, 0 },
    { &kLFO1Sync, 0.0f, 1.0f, 0.0f, 1.0f, 0 },
    { &kLFO1RateFree, 0.1f, 17.0f, 0.9f, 0.0f, 2, "Hz" },
    { &kLFO1RateSync, 1.0f, 24.0f, 14.0f, 1.0f, 0 },
    { &kLFO1Waveform, 1.0f, 5.0f, 1.0f, 1.0f, 0 },
    { &kLFO1PulseWidth, 1.0f, 99.0f, 50.0f, 0.0f, 0, "%" },
    { &kLFO1Retrig, 0.0f, 1.0f, 0.0f, 1.0f, 0 },
    { &kLFO1Offset, 0.0f, 360.0f, 0.0f, 0.0f, 0, "deg" },
    { &kLFO1Delay, 0.0f, 5000.0f, 0.0f, 0.0f, 0, "ms" },
    { &kLFO1Attack, 0.0f, 5000.0f, 0.0f, 0.0f, 0, "ms" },
    { &kLFO2Enabled, 0.0f, 1.0f, 0.0f, 1.0f, 0 },
    { &kLFO2Sync, 0.0f, 1.0f, 0.0f, 1.0f, 0 },
    { &kLFO2RateFree, 0.1f, 17.0f, 0.9f, 0.0f, 2, "Hz" },
    { &kLFO2RateSync, 1.0f, 24.0f, 14.0f, 1.0f, 0 },
    { &kLFO2Waveform, 1.0f, 5.0f, 1.0f, 1.0f, 0 },
    { &kLFO2PulseWidth, 1.0f, 99.0f, 50.0f, 0.0f, 0, "%" },
    { &kLFO2Retrig, 0.0f, 1.0f, 0.0f, 1.0f, 0 },
    { &kLFO2Offset, 0.0f, 360.0f, 0.0f, 0.0f, 0, "deg" },
    { &kLFO2Delay, 0.0f, 5000.0f, 0.0f, 0.0f, 0, "ms" },
    { &kLFO2Attack, 0.0f, 5000.0f, 0.0f, 0.0f, 0, "ms" },
    { &k1groupSelection, 1.0f, 11.0f, 1.0f, 1.0f, 0 },
};
// clang-format on

template <std::size_t... I> Table buildTable (std::index_sequence<I...>)
{
    // The index pack runs from 0 to kNumParameters - 1 and builds one record per row, in row
    // order. The unit is not passed, because EngineParameter has no field for it; unitOf reads it
    // from kRows instead. Each record runs setValue on its default in its constructor, so it
    // starts rounded to its step.
    return {{EngineParameter (kRows[I].id, kRows[I].minimum, kRows[I].maximum, kRows[I].defaultValue,
                              kRows[I].step, kRows[I].skew)...}};
}

// These are the parameters handled as buttons: on/off switches together with the selector
// parameters that have label choices. buttonParameterNames returns them in this order, not in
// table order.
const juce::String* const kButtonNames[] = {
    &kNoiseEnabled,   &kOsc1Enabled,      &kLFO1Enabled,    &kLFO2Enabled,  &kOsc2Enabled,
    &kFilter2Follow,  &kFilter1Enabled,   &kFilter2Enabled, &kAmp1Enabled,  &kAmp2Enabled,
    &kVibratoEnabled, &kGlissandoEnabled, &kUnisonEnabled,  &kOsc1Waveform, &kOsc2Waveform,
    &kLFO1Sync,       &kLFO2Sync,         &kFilter1Mode,    &kFilter2Mode,  &k1groupSelection,
};

// "Filter2 Follow" is a button that is also read as a value.
const juce::String* const kButtonsAlsoValues[] = {&kFilter2Follow};

// Pairs a selector parameter with one label and the whole value that pressing that label sets.
struct ChoiceRow
{
    const juce::String* parameterId;
    const juce::String* labelId;
    std::int32_t value;
};

// Filter modes 3/4 play band-pass and 7/8 high-pass, so the "_BP" labels select 3/4 and the
// "_HP" labels 7/8. Modes 5 and 6 have no button.
const ChoiceRow kChoices[] = {
    {&kOsc1Waveform, &kOsc1WaveformSine, 1},
    {&kOsc1Waveform, &kOsc1WaveformSawtooth, 2},
    {&kOsc1Waveform, &kOsc1WaveformRect, 3},
    {&kOsc1Waveform, &kOsc1WaveformNoise, 4},
    {&kOsc2Waveform, &kOsc2WaveformSine, 1},
    {&kOsc2Waveform, &kOsc2WaveformSawtooth, 2},
    {&kOsc2Waveform, &kOsc2WaveformRect, 3},
    {&kOsc2Waveform, &kOsc2WaveformNoise, 4},
    {&kLFO1Sync, &kLFO1SyncHz, 0},
    {&kLFO1Sync, &kLFO1SyncNote, 1},
    {&kLFO2Sync, &kLFO2SyncHz, 0},
    {&kLFO2Sync, &kLFO2SyncNote, 1},
    {&kFilter1Mode, &kFilter1ModeLP, 1},
    {&kFilter1Mode, &kFilter1ModeBP, 3},
    {&kFilter1Mode, &kFilter1ModeHP, 7},
    {&kFilter1Mode, &kFilter1ModeFormant, 9},
    {&kFilter1Mode, &kFilter1ModeLPType2, 2},
    {&kFilter1Mode, &kFilter1ModeBPType2, 4},
    {&kFilter1Mode, &kFilter1ModeHPType2, 8},
    {&kFilter1Mode, &kFilter1ModeFormantType2, 10},
    {&kFilter2Mode, &kFilter2ModeLP, 1},
    {&kFilter2Mode, &kFilter2ModeBP, 3},
    {&kFilter2Mode, &kFilter2ModeHP, 7},
    {&kFilter2Mode, &kFilter2ModeFormant, 9},
    {&kFilter2Mode, &kFilter2ModeLPType2, 2},
    {&kFilter2Mode, &kFilter2ModeBPType2, 4},
    {&kFilter2Mode, &kFilter2ModeHPType2, 8},
    {&kFilter2Mode, &kFilter2ModeFormantType2, 10},
    {&k1groupSelection, &k1groupSelectionAmp1, 1},
    {&k1groupSelection, &k1groupSelectionAmp2, 2},
    {&k1groupSelection, &k1groupSelectionFilter1, 3},
    {&k1groupSelection, &k1groupSelectionFilter2, 4},
    {&k1groupSelection, &k1groupSelectionLfo1, 5},
    {&k1groupSelection, &k1groupSelectionLfo2, 6},
    {&k1groupSelection, &k1groupSelectionMaster, 7},
    {&k1groupSelection, &k1groupSelectionOsc1, 8},
    {&k1groupSelection, &k1groupSelectionOsc2, 9},
    {&k1groupSelection, &k1groupSelectionVibrato, 10},
    {&k1groupSelection, &k1groupSelectionNoise, 11},
};

// Matches by text with String ==, not by pointer, so any String with equal text counts. The search
// is linear, which means valueParameterNames makes up to one comparison per button name for each
// table row.
bool isIn (const juce::String& name, const juce::String* const* begin, const juce::String* const* end)
{
    for (auto* it = begin; it != end; ++it)
        if (**it == name)
            return true;
    return false;
}
} // namespace

// Each call builds a fresh, independent set of records at their defaults.
Table create()
{
    return buildTable (std::make_index_sequence<kNumParameters>{});
}

juce::String unitOf (int index)
{
    // The index must lie in 0..kNumParameters-1; this is checked only by jassert.
    jassert (juce::isPositiveAndBelow (index, kNumParameters));
    // Rows that give no unit take the Row default, so for them the result is an empty String.
    return juce::String::fromUTF8 (kRows[index].unit);
}

juce::StringArray buttonParameterNames()
{
    // The result follows the order of kButtonNames.
    juce::StringArray names;
    for (auto* name : kButtonNames)
        names.add (*name);
    return names;
}

juce::StringArray valueParameterNames()
{
    juce::StringArray names;
    // Walking kRows keeps the result in table order.
    for (const auto& row : kRows)
    {
        const bool isButton = isIn (*row.id, std::begin (kButtonNames), std::end (kButtonNames));
        const bool isAlsoValue =
            isIn (*row.id, std::begin (kButtonsAlsoValues), std::end (kButtonsAlsoValues));
        // A row is kept when it is not a button or is listed as also a value. For example, Osc1
        // Level is kept, Osc1 Enabled is dropped, and Filter2 Follow is kept, so it appears in
        // both name lists.
        if (!isButton || isAlsoValue)
            names.add (*row.id);
    }
    return names;
}

std::multimap<juce::String, ParameterChoice> parameterChoices()
{
    // Keys are parameter ID texts, ordered by juce::String comparison; one key holds every label
    // of its parameter.
    std::multimap<juce::String, ParameterChoice> choices;
    for (const auto& row : kChoices)
    {
        // The label is carried as the address of its static ID constant, so it stays valid for the
        // life of the program.
        ParameterChoice choice;
        choice.labelId = row.labelId;
        choice.value = row.value;
        // A multimap keeps entries of one key in insertion order: the button order.
        choices.emplace (*row.parameterId, std::move (choice));
    }
    // For example, the entries for Filter1 Mode come back as LP, BP, HP, Formant and then the four
    // Type2 labels, with values 1, 3, 7, 9, 2, 4, 8, 10.
    return choices;
}
} // namespace EngineParameterTable
