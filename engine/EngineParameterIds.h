/*
 * Declares one shared text constant for each engine parameter, in the same order as the parameter
 * table rows. After them come the label constants that pair with selector parameters. Only
 * declarations appear here: each extern constant is defined once in a single translation unit and
 * reached by reference everywhere else. Users match these texts by value, and the choice table
 * pairs each label with the whole value that its button sets.
 */
#pragma once

#include <juce_core/juce_core.h>

/*  The engine's vocabulary as text constants.

    Every engine parameter's ID is also its name, its host parameter ID, its attribute in stored
    engine data and the `param` of the editor controls bound to it, so each text exists once,
    here. The choice label IDs name the editor's selector buttons (an editor control whose name
    equals a label ID, ignoring case, selects that choice); the section-group label IDs name the
    buttons that pick the section shown on the display.

    The constants are built during static initialisation of this file and never change. Do not
    read them from another file's static initialisers: the order between files is unspecified.
    Any thread may read them afterwards.

    Naming: "k", then the words of the text with blanks and underscores dropped and each word's
    first letter capitalised ("Osc1 F1_F2" -> kOsc1F1F2, "1group_Selection" -> k1groupSelection).
*/
namespace EngineParameterIds
{
// Parameter IDs, in table order.
extern const juce::String kMasterVolume;
// In the table, Voices runs from 1 to 32 in whole steps and defaults to 32.
extern const juce::String kVoices;
// Voice Priority takes the whole values 1, 2 and 3 and defaults to 3.
extern const juce::String kVoicePriority;
extern const juce::String kKeyboardOctave;
extern const juce::String kKeyboardSemi;
extern const juce::String kKeyboardDetune;
// Pitch Bend Range is continuous from 0 to 12 semitones and defaults to 2.
extern const juce::String kKeyboardPitchBendRange;
extern const juce::String kKeyboardStretchTuning;
extern const juce::String kKeyboardError;
// The Enabled switches are 0..1 with step 1, so any value set on them rounds to 0 or 1. 0.5 rounds
// up to 1 under the round-half-up rule.
extern const juce::String kVibratoEnabled;
extern const juce::String kVibratoAmount;
extern const juce::String kVibratoRate;
extern const juce::String kVibratoDelay;
extern const juce::String kVibratoAttack;
extern const juce::String kVibratoError;
extern const juce::String kVibratoMWAmt;
extern const juce::String kUnisonEnabled;
// Unison Voices has minimum 2, step 2 and maximum 4, so only 2 and 4 can be stored; 3 rounds to 4.
extern const juce::String kUnisonVoices;
// Unison Detune is the one row with square skew (1), so normalised 0.5 gives the real value 0.25.
extern const juce::String kUnisonDetune;
extern const juce::String kUnisonDelay;
extern const juce::String kGlissandoEnabled;
extern const juce::String kGlissandoTime;
extern const juce::String kGlissandoLegato;
extern const juce::String kGlissandoMode;
extern const juce::String kOsc1Enabled;
extern const juce::String kOsc1Level;
// Osc1 Waveform takes whole values 1..4, which the four Osc1 waveform labels below select. It
// defaults to 2, while Osc2 Waveform defaults to 1.
extern const juce::String kOsc1Waveform;
extern const juce::String kOsc1Octave;
extern const juce::String kOsc1Semi;
extern const juce::String kOsc1Detune;
// The F1F2 parameters are continuous from 0 to 1.
extern const juce::String kOsc1F1F2;
extern const juce::String kOsc1PitchEnvInitial;
extern const juce::String kOsc1PitchEnvTime;
extern const juce::String kOsc1PitchModKeyboard;
extern const juce::String kOsc1PitchModLFO1;
extern const juce::String kOsc1PulseWidth;
extern const juce::String kOsc1PulseWidthLFO1;
extern const juce::String kOsc1SubSync;
extern const juce::String kOsc1SubLevel;
extern const juce::String kOsc1SyncRatio;
extern const juce::String kOsc2Enabled;
extern const juce::String kOsc2Level;
extern const juce::String kOsc2Waveform;
extern const juce::String kOsc2Octave;
extern const juce::String kOsc2Semi;
extern const juce::String kOsc2Detune;
extern const juce::String kOsc2F1F2;
extern const juce::String kOsc2PitchEnvInitial;
extern const juce::String kOsc2PitchEnvTime;
extern const juce::String kOsc2PitchModKeyboard;
extern const juce::String kOsc2PitchModLFO2;
extern const juce::String kOsc2PulseWidth;
extern const juce::String kOsc2PulseWidthLFO2;
extern const juce::String kOsc2SubSync;
extern const juce::String kOsc2SubLevel;
extern const juce::String kOsc2SyncRatio;
extern const juce::String kNoiseEnabled;
extern const juce::String kNoiseLevel;
// Noise Color uses cube skew over 20..22000 Hz and defaults to 682.
extern const juce::String kNoiseColor;
extern const juce::String kNoiseF1F2;
extern const juce::String kFilter1Enabled;
// Filter1 Mode takes whole values 1..10. Eight of them have a label constant below.
extern const juce::String kFilter1Mode;
extern const juce::String kFilter1ToF2;
// The filter frequencies use cube skew over 30..22000 Hz and default to the top of the range,
// which is normalised 1.
extern const juce::String kFilter1Frequency;
extern const juce::String kFilter1Resonance;
extern const juce::String kFilter1EnvSlope;
extern const juce::String kFilter1EnvLegato;
extern const juce::String kFilter1EnvFree;
extern const juce::String kFilter1EnvAttack;
extern const juce::String kFilter1EnvDecay;
extern const juce::String kFilter1EnvSustain;
// The sustain times use cube skew over 0..1000 and default to 1000.
extern const juce::String kFilter1EnvSustainTime;
extern const juce::String kFilter1EnvRelease;
// The envelope Loop parameters take whole values 1..4.
extern const juce::String kFilter1EnvLoop;
extern const juce::String kFilter1EnvVelAtt;
extern const juce::String kFilter1EnvVelEnv;
// Drive takes whole values 1..7 and defaults to 2.
extern const juce::String kFilter1Drive;
extern const juce::String kFilter1FreqModLFO1;
extern const juce::String kFilter1FreqModKeyboard;
// Freq Mod Env spans -16..16 with default 4, while the other filter modulation amounts span -4..4.
extern const juce::String kFilter1FreqModEnv;
extern const juce::String kFilter1ResModLFO1;
extern const juce::String kFilter1ResModKeyboard;
extern const juce::String kFilter1ResModEnv;
extern const juce::String kFilter2Enabled;
extern const juce::String kFilter2Mode;
// Filter2 Follow appears both among the button parameters and among the value parameters.
extern const juce::String kFilter2Follow;
extern const juce::String kFilter2Frequency;
extern const juce::String kFilter2Resonance;
extern const juce::String kFilter2EnvSlope;
extern const juce::String kFilter2EnvLegato;
extern const juce::String kFilter2EnvFree;
extern const juce::String kFilter2EnvAttack;
extern const juce::String kFilter2EnvDecay;
extern const juce::String kFilter2EnvSustain;
extern const juce::String kFilter2EnvSustainTime;
extern const juce::String kFilter2EnvRelease;
extern const juce::String kFilter2EnvLoop;
extern const juce::String kFilter2EnvVelAtt;
extern const juce::String kFilter2EnvVelEnv;
extern const juce::String kFilter2Drive;
extern const juce::String kFilter2FreqModLFO2;
extern const juce::String kFilter2FreqModKeyboard;
extern const juce::String kFilter2FreqModEnv;
extern const juce::String kFilter2ResModLFO2;
extern const juce::String kFilter2ResModKeyboard;
extern const juce::String kFilter2ResModEnv;
extern const juce::String kAmp1Enabled;
extern const juce::String kAmp1Pan;
// The amp levels span -41..6 dB and default to -18.
extern const juce::String kAmp1Level;
extern const juce::String kAmp1Slope;
extern const juce::String kAmp1Legato;
extern const juce::String kAmp1Free;
extern const juce::String kAmp1Attack;
extern const juce::String kAmp1Decay;
extern const juce::String kAmp1Sustain;
extern const juce::String kAmp1SustainTime;
extern const juce::String kAmp1Release;
extern const juce::String kAmp1Loop;
extern const juce::String kAmp1VelAtt;
extern const juce::String kAmp1VelEnv;
extern const juce::String kAmp1PanModLFO1;
extern const juce::String kAmp1PanModKeyboard;
extern const juce::String kAmp1PanModEnv;
extern const juce::String kAmp1LevelModLFO1;
extern const juce::String kAmp1LevelModKeyboard;
extern const juce::String kAmp2Enabled;
extern const juce::String kAmp2Pan;
extern const juce::String kAmp2Level;
extern const juce::String kAmp2Slope;
extern const juce::String kAmp2Legato;
extern const juce::String kAmp2Free;
extern const juce::String kAmp2Attack;
extern const juce::String kAmp2Decay;
extern const juce::String kAmp2Sustain;
extern const juce::String kAmp2SustainTime;
extern const juce::String kAmp2Release;
extern const juce::String kAmp2Loop;
extern const juce::String kAmp2VelAtt;
extern const juce::String kAmp2VelEnv;
extern const juce::String kAmp2PanModLFO2;
extern const juce::String kAmp2PanModKeyboard;
extern const juce::String kAmp2PanModEnv;
extern const juce::String kAmp2LevelModLFO2;
extern const juce::String kAmp2LevelModKeyboard;
extern const juce::String kLFO1Enabled;
// LFO1 Sync is 0 or 1; the Hz label selects 0 and the Note label selects 1.
extern const juce::String kLFO1Sync;
// The free LFO rates use cube skew over 0.1..17 Hz and default to 0.9.
extern const juce::String kLFO1RateFree;
// The synced LFO rates take whole values 1..24 and default to 14.
extern const juce::String kLFO1RateSync;
extern const juce::String kLFO1Waveform;
extern const juce::String kLFO1PulseWidth;
extern const juce::String kLFO1Retrig;
// The LFO offsets are continuous from 0 to 360 degrees.
extern const juce::String kLFO1Offset;
extern const juce::String kLFO1Delay;
extern const juce::String kLFO1Attack;
extern const juce::String kLFO2Enabled;
extern const juce::String kLFO2Sync;
extern const juce::String kLFO2RateFree;
extern const juce::String kLFO2RateSync;
extern const juce::String kLFO2Waveform;
extern const juce::String kLFO2PulseWidth;
extern const juce::String kLFO2Retrig;
extern const juce::String kLFO2Offset;
extern const juce::String kLFO2Delay;
extern const juce::String kLFO2Attack;
// The last table row takes whole values 1..11, one for each section-group label below.
extern const juce::String k1groupSelection;

// Choice label IDs of the selector buttons (waveforms, LFO sync, filter modes).
extern const juce::String kOsc1WaveformSine;
// The waveform labels select 1..4 in declaration order: sine, sawtooth, rect, noise.
extern const juce::String kOsc1WaveformSawtooth;
extern const juce::String kOsc1WaveformRect;
extern const juce::String kOsc1WaveformNoise;
extern const juce::String kOsc2WaveformSine;
extern const juce::String kOsc2WaveformSawtooth;
extern const juce::String kOsc2WaveformRect;
extern const juce::String kOsc2WaveformNoise;
extern const juce::String kLFO1SyncHz;
extern const juce::String kLFO1SyncNote;
extern const juce::String kLFO2SyncHz;
extern const juce::String kLFO2SyncNote;
// The filter mode labels select LP 1, BP 3, HP 7 and Formant 9, and each Type2 variant selects the
// value one higher.
extern const juce::String kFilter1ModeLP;
extern const juce::String kFilter1ModeBP;
extern const juce::String kFilter1ModeHP;
extern const juce::String kFilter1ModeFormant;
extern const juce::String kFilter1ModeLPType2;
extern const juce::String kFilter1ModeBPType2;
extern const juce::String kFilter1ModeHPType2;
extern const juce::String kFilter1ModeFormantType2;
extern const juce::String kFilter2ModeLP;
extern const juce::String kFilter2ModeBP;
extern const juce::String kFilter2ModeHP;
extern const juce::String kFilter2ModeFormant;
extern const juce::String kFilter2ModeLPType2;
extern const juce::String kFilter2ModeBPType2;
extern const juce::String kFilter2ModeHPType2;
extern const juce::String kFilter2ModeFormantType2;

// Section-group label IDs: the buttons of the "1group_Selection" selector.
extern const juce::String k1groupSelectionAmp1;
// The section labels select 1..11 in declaration order, from Amp1 at 1 to Noise at 11.
extern const juce::String k1groupSelectionAmp2;
extern const juce::String k1groupSelectionFilter1;
extern const juce::String k1groupSelectionFilter2;
extern const juce::String k1groupSelectionLfo1;
extern const juce::String k1groupSelectionLfo2;
extern const juce::String k1groupSelectionMaster;
extern const juce::String k1groupSelectionOsc1;
extern const juce::String k1groupSelectionOsc2;
extern const juce::String k1groupSelectionVibrato;
extern const juce::String k1groupSelectionNoise;
} // namespace EngineParameterIds
