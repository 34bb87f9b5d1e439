#pragma once

#include "engine/EngineParameter.h"
#include "engine/ParameterChoice.h"

#include <juce_core/juce_core.h>

#include <array>
#include <map>

/*  The engine's parameter table and the lists built from it.

    The table's order is the order of stored engine data (written and read back by position), so
    rows are only ever appended, never moved. `EngineParameterIndex` names each row's position for
    the code that reads values by index (the render and the voices).
*/
namespace EngineParameterIndex
{
constexpr int kMasterVolume = 0;
constexpr int kVoices = 1;
constexpr int kVoicePriority = 2;
constexpr int kKeyboardOctave = 3;
constexpr int kKeyboardSemi = 4;
constexpr int kKeyboardDetune = 5;
constexpr int kKeyboardPitchBendRange = 6;
constexpr int kKeyboardStretchTuning = 7;
constexpr int kKeyboardError = 8;
constexpr int kVibratoEnabled = 9;
constexpr int kVibratoAmount = 10;
constexpr int kVibratoRate = 11;
constexpr int kVibratoDelay = 12;
constexpr int kVibratoAttack = 13;
constexpr int kVibratoError = 14;
constexpr int kVibratoMWAmt = 15;
constexpr int kUnisonEnabled = 16;
constexpr int kUnisonVoices = 17;
constexpr int kUnisonDetune = 18;
constexpr int kUnisonDelay = 19;
constexpr int kGlissandoEnabled = 20;
constexpr int kGlissandoTime = 21;
constexpr int kGlissandoLegato = 22;
constexpr int kGlissandoMode = 23;
constexpr int kOsc1Enabled = 24;
constexpr int kOsc1Level = 25;
constexpr int kOsc1Waveform = 26;
constexpr int kOsc1Octave = 27;
constexpr int kOsc1Semi = 28;
constexpr int kOsc1Detune = 29;
constexpr int kOsc1F1F2 = 30;
constexpr int kOsc1PitchEnvInitial = 31;
constexpr int kOsc1PitchEnvTime = 32;
constexpr int kOsc1PitchModKeyboard = 33;
constexpr int kOsc1PitchModLFO1 = 34;
constexpr int kOsc1PulseWidth = 35;
constexpr int kOsc1PulseWidthLFO1 = 36;
constexpr int kOsc1SubSync = 37;
constexpr int kOsc1SubLevel = 38;
constexpr int kOsc1SyncRatio = 39;
constexpr int kOsc2Enabled = 40;
constexpr int kOsc2Level = 41;
constexpr int kOsc2Waveform = 42;
constexpr int kOsc2Octave = 43;
constexpr int kOsc2Semi = 44;
constexpr int kOsc2Detune = 45;
constexpr int kOsc2F1F2 = 46;
constexpr int kOsc2PitchEnvInitial = 47;
constexpr int kOsc2PitchEnvTime = 48;
constexpr int kOsc2PitchModKeyboard = 49;
constexpr int kOsc2PitchModLFO2 = 50;
constexpr int kOsc2PulseWidth = 51;
constexpr int kOsc2PulseWidthLFO2 = 52;
constexpr int kOsc2SubSync = 53;
constexpr int kOsc2SubLevel = 54;
constexpr int kOsc2SyncRatio = 55;
constexpr int kNoiseEnabled = 56;
constexpr int kNoiseLevel = 57;
constexpr int kNoiseColor = 58;
constexpr int kNoiseF1F2 = 59;
constexpr int kFilter1Enabled = 60;
constexpr int kFilter1Mode = 61;
constexpr int kFilter1ToF2 = 62;
constexpr int kFilter1Frequency = 63;
constexpr int kFilter1Resonance = 64;
constexpr int kFilter1EnvSlope = 65;
constexpr int kFilter1EnvLegato = 66;
constexpr int kFilter1EnvFree = 67;
constexpr int kFilter1EnvAttack = 68;
constexpr int kFilter1EnvDecay = 69;
constexpr int kFilter1EnvSustain = 70;
constexpr int kFilter1EnvSustainTime = 71;
constexpr int kFilter1EnvRelease = 72;
constexpr int kFilter1EnvLoop = 73;
constexpr int kFilter1EnvVelAtt = 74;
constexpr int kFilter1EnvVelEnv = 75;
constexpr int kFilter1Drive = 76;
constexpr int kFilter1FreqModLFO1 = 77;
constexpr int kFilter1FreqModKeyboard = 78;
constexpr int kFilter1FreqModEnv = 79;
constexpr int kFilter1ResModLFO1 = 80;
constexpr int kFilter1ResModKeyboard = 81;
constexpr int kFilter1ResModEnv = 82;
constexpr int kFilter2Enabled = 83;
constexpr int kFilter2Mode = 84;
constexpr int kFilter2Follow = 85;
constexpr int kFilter2Frequency = 86;
constexpr int kFilter2Resonance = 87;
constexpr int kFilter2EnvSlope = 88;
constexpr int kFilter2EnvLegato = 89;
constexpr int kFilter2EnvFree = 90;
constexpr int kFilter2EnvAttack = 91;
constexpr int kFilter2EnvDecay = 92;
constexpr int kFilter2EnvSustain = 93;
constexpr int kFilter2EnvSustainTime = 94;
constexpr int kFilter2EnvRelease = 95;
constexpr int kFilter2EnvLoop = 96;
constexpr int kFilter2EnvVelAtt = 97;
constexpr int kFilter2EnvVelEnv = 98;
constexpr int kFilter2Drive = 99;
constexpr int kFilter2FreqModLFO2 = 100;
constexpr int kFilter2FreqModKeyboard = 101;
constexpr int kFilter2FreqModEnv = 102;
constexpr int kFilter2ResModLFO2 = 103;
constexpr int kFilter2ResModKeyboard = 104;
constexpr int kFilter2ResModEnv = 105;
constexpr int kAmp1Enabled = 106;
constexpr int kAmp1Pan = 107;
constexpr int kAmp1Level = 108;
constexpr int kAmp1Slope = 109;
constexpr int kAmp1Legato = 110;
constexpr int kAmp1Free = 111;
constexpr int kAmp1Attack = 112;
constexpr int kAmp1Decay = 113;
constexpr int kAmp1Sustain = 114;
constexpr int kAmp1SustainTime = 115;
constexpr int kAmp1Release = 116;
constexpr int kAmp1Loop = 117;
constexpr int kAmp1VelAtt = 118;
constexpr int kAmp1VelEnv = 119;
constexpr int kAmp1PanModLFO1 = 120;
constexpr int kAmp1PanModKeyboard = 121;
constexpr int kAmp1PanModEnv = 122;
constexpr int kAmp1LevelModLFO1 = 123;
constexpr int kAmp1LevelModKeyboard = 124;
constexpr int kAmp2Enabled = 125;
constexpr int kAmp2Pan = 126;
constexpr int kAmp2Level = 127;
constexpr int kAmp2Slope = 128;
constexpr int kAmp2Legato = 129;
constexpr int kAmp2Free = 130;
constexpr int kAmp2Attack = 131;
constexpr int kAmp2Decay = 132;
constexpr int kAmp2Sustain = 133;
constexpr int kAmp2SustainTime = 134;
constexpr int kAmp2Release = 135;
constexpr int kAmp2Loop = 136;
constexpr int kAmp2VelAtt = 137;
constexpr int kAmp2VelEnv = 138;
constexpr int kAmp2PanModLFO2 = 139;
constexpr int kAmp2PanModKeyboard = 140;
constexpr int kAmp2PanModEnv = 141;
constexpr int kAmp2LevelModLFO2 = 142;
constexpr int kAmp2LevelModKeyboard = 143;
constexpr int kLFO1Enabled = 144;
constexpr int kLFO1Sync = 145;
constexpr int kLFO1RateFree = 146;
constexpr int kLFO1RateSync = 147;
constexpr int kLFO1Waveform = 148;
constexpr int kLFO1PulseWidth = 149;
constexpr int kLFO1Retrig = 150;
constexpr int kLFO1Offset = 151;
constexpr int kLFO1Delay = 152;
constexpr int kLFO1Attack = 153;
constexpr int kLFO2Enabled = 154;
constexpr int kLFO2Sync = 155;
constexpr int kLFO2RateFree = 156;
constexpr int kLFO2RateSync = 157;
constexpr int kLFO2Waveform = 158;
constexpr int kLFO2PulseWidth = 159;
constexpr int kLFO2Retrig = 160;
constexpr int kLFO2Offset = 161;
constexpr int kLFO2Delay = 162;
constexpr int kLFO2Attack = 163;
constexpr int k1groupSelection = 164;
} // namespace EngineParameterIndex

namespace EngineParameterTable
{
constexpr int kNumParameters = 165;
using Table = std::array<EngineParameter, kNumParameters>;

/** The 165 records in index order, each set to its default. Any thread; allocates nothing. */
Table create();

/** The unit of parameter `index`'s real value ("Hz", "ms", "s", "dB", "%", "st" for
    semitones, "oct", "deg"), or empty text where there is none. Any thread. */
juce::String unitOf (int index);

// Message thread (they build containers).
/** The 20 parameters operated by a button: section switches and selectors. */
juce::StringArray buttonParameterNames();
/** Every parameter that is not a button, plus "Filter2 Follow", in table order (146 names). */
juce::StringArray valueParameterNames();
/** The 39 selector buttons: parameter ID -> choice, in button order within one ID. */
std::multimap<juce::String, ParameterChoice> parameterChoices();
} // namespace EngineParameterTable
