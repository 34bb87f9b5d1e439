/*
 * Holds the tooltip description as one UTF-8 XML raw string literal in static storage and returns
 * it unparsed through getText. The root mainNode holds toolTipControl elements, each carrying a
 * name, formatting attributes and a description sentence, with many attributes left empty. Nothing
 * in this file reads or checks the text, so an edit that breaks the XML shows up only where the
 * text is parsed.
 */
#include "ui_kit/description/TooltipDescription.h"

// One element per parameter name: decimals, suffix, multiplier, a table from engine values
// (one decimal) to the words shown for them, and the help sentence for the status bar. Some
// names differ from the parameter IDs; those entries are never looked up.
namespace
{
// The raw literal with its own delimiter lets quotes and line breaks appear unescaped. XML escapes
// are still needed inside attribute values, as in "Sample &amp; Hold". Keep each element's
// engineValue and readableValue lists the same length: Filter1 Mode pairs ten values with ten
// words, and LFO1 Rate Sync pairs twenty-four with twenty-four. For example, in Vibrato Enabled
// the value 1.0 sits at position two and so matches "On".
const char* const kTooltipDescription = R"QUORLINTIPS(<?xml version="1.0" encoding="UTF-8"?>

<mainNode>
  <!-- ToolTip Helper Quorlin Data -->
  <toolTipControl name="Master Volume" format_decimal="1" suffix=" db" prefix="" multiplier="1" engineValue="" readableValue="" description="Overall output volume"/>
  <toolTipControl name="Voices" format_decimal="1" suffix="" prefix="" multiplier="10" engineValue="" readableValue="" description="Number of voices"/>
  <toolTipControl name="Voice Priority" format_decimal="" suffix="" prefix="" multiplier="" engineValue="1.0,2.0,3.0" readableValue="High,Low,Last" description="Which note keeps sounding when you play more notes than there are voices"/>
  <toolTipControl name="Keyboard Octave" format_decimal="1" suffix="" prefix="" multiplier="" engineValue="" readableValue="" description="Shifts the whole keyboard up or down in octaves"/>
  <toolTipControl name="Keyboard Semi" format_decimal="1" suffix="" prefix="" multiplier="" engineValue="" readableValue="" description="Transposes the whole keyboard in semitones"/>
  <toolTipControl name="Keyboard Detune" format_decimal="2" suffix="" prefix="" multiplier="1" engineValue="" readableValue="" description="Fine-tunes the whole instrument, in semitones"/>
  <toolTipControl name="Keyboard Pitch Bend Range" format_decimal="1" suffix="" prefix="" multiplier="" engineValue="" readableValue="" description="How far the pitch wheel bends, in semitones"/>
  <toolTipControl name="Keyboard Stretch Tuning" format_decimal="2" suffix="" prefix="" multiplier="" engineValue="" readableValue="" description="Stretches the tuning so high notes go slightly sharp and low notes flat, like a piano"/>
  <toolTipControl name="Keyboard Error" format_decimal="" suffix="" prefix="" multiplier="" engineValue="" readableValue="" description="Random pitch drift per note, like an old analogue keyboard"/>
  <toolTipControl name="Vibrato Enabled" format_decimal="" suffix="" prefix="" multiplier="" engineValue="0.0,1.0" readableValue="Off,On" description="Switches vibrato on or off"/>
  <toolTipControl name="Vibrato Amount" format_decimal="" suffix=" %" prefix="" multiplier="1" engineValue="" readableValue="" description="Sets Vibrato amount"/>
  <toolTipControl name="Vibrato Rate" format_decimal="2" suffix="" prefix="" multiplier="" engineValue="" readableValue="" description="Speed of the vibrato, in cycles per second"/>
  <toolTipControl name="Vibrato Delay" format_decimal="1" suffix="" prefix="" multiplier="" engineValue="" readableValue="" description="Time in milliseconds before the vibrato starts after a note"/>
  <toolTipControl name="Vibrato Attack" format_decimal="1" suffix="" prefix="" multiplier="" engineValue="" readableValue="" description="Time in milliseconds the vibrato takes to fade in"/>
  <toolTipControl name="Vibrato Error" format_decimal="" suffix="" prefix="" multiplier="" engineValue="" readableValue="" description="Random variation of vibrato speed, depth and timing per note"/>
  <toolTipControl name="Vibrato MW_Amt" format_decimal="1" suffix=" %" prefix="" multiplier="" engineValue="" readableValue="" description="Vibrato depth added by the modulation wheel"/>
  <toolTipControl name="Vibrato Enabled" suffix="" prefix="" multiplier="" engineValue="0.0,1.0" readableValue="Off,On" description="Sets Vibrato Enabled or Disabled"/>
  <toolTipControl name="Vibrato Voices" format_decimal="" suffix="" prefix="" multiplier="" engineValue="" readableValue="" description="Number of voices stacked per note"/>
  <toolTipControl name="Unison Detune" format_decimal="2" suffix="" prefix="" multiplier="100" engineValue="" readableValue="" description="Set Detune amount for Vibrato"/>
  <toolTipControl name="VIbrato Delay" format_decimal="" suffix="" prefix="" multiplier="" engineValue="" readableValue="" description="Delay between the stacked unison voices"/>
  <toolTipControl name="Glissando Enabled" format_decimal="" suffix="" prefix="" multiplier="" engineValue="0.0,1.0" readableValue="Off,On" description="Glide: notes slide in pitch from one to the next"/>
  <toolTipControl name="Glissando Time" format_decimal="1" suffix="" prefix="" multiplier="" engineValue="" readableValue="" description="How long each glide takes"/>
  <toolTipControl name="Glissando Legato" format_decimal="" suffix="" prefix="" multiplier="" engineValue="0.0,1.0" readableValue="Off,On" description="Glide only while a previous note is still held"/>
  <toolTipControl name="Glissando Mode" format_decimal="" suffix="" prefix="" multiplier="" engineValue="0.0,1.0" readableValue="Constant time,Time per octave" description="Constant glide time, or a time that grows with the interval"/>
  <toolTipControl name="Osc1 Enabled" format_decimal="" suffix="" prefix="" multiplier="" engineValue="0.0,1.0" readableValue="Off,On" description="Switches oscillator 1 on or off"/>
  <toolTipControl name="Osc1 Level" format_decimal="1" suffix=" db" prefix="" multiplier="" engineValue="" readableValue="" description="Volume of oscillator 1"/>
  <toolTipControl name="Osc1 Waveform" format_decimal="2" suffix="" prefix="" multiplier="" engineValue="1.0,2.0,3.0,4.0" readableValue="Sin, Saw, Rect,Noise" description="Sets Waveform for VCO1"/>
  <toolTipControl name="Osc1 Octave" format_decimal="1" suffix="" prefix="" multiplier="" engineValue="" readableValue="" description="Oscillator 1 pitch in octaves"/>
  <toolTipControl name="Osc1 Semi" format_decimal="1" suffix=" st" prefix="" multiplier="" engineValue="" readableValue="" description="Oscillator 1 pitch in semitones"/>
  <toolTipControl name="Osc1 Detune" format_decimal="2" suffix="" prefix="" multiplier="" engineValue="" readableValue="" description="Fine-tunes oscillator 1, in semitones; a little detune against the other oscillator thickens the sound"/>
  <toolTipControl name="Osc1 F1_F2" format_decimal="2" suffix="" prefix="" multiplier="" engineValue="" readableValue="" description="Sends oscillator 1 to filter 1 (left) or filter 2 (right), or a blend of both"/>
  <toolTipControl name="Osc1 Pitch Env Initial" format_decimal="1" suffix="" suffix="" prefix="" multiplier="" engineValue="" readableValue="" description="Starting pitch offset of the pitch envelope: positive starts above the note, negative below"/>
  <toolTipControl name="Osc1 Pitch Env Time" format_decimal="1" suffix="%" suffix="" prefix="" multiplier="" engineValue="" readableValue="" description="How fast the pitch envelope returns to the note"/>
  <toolTipControl name="Osc1 Pitch Mod Keyboard" format_decimal="1" suffix="" prefix="" multiplier="" engineValue="" readableValue="" description="Keyboard tracking of oscillator 1: 100 follows the keys exactly, 0 keeps one pitch"/>
  <toolTipControl name="Osc1 Pitch Mod LFO1" format_decimal="2" suffix="" prefix="" multiplier="10" engineValue="" readableValue="" description="Pitch modulation of oscillator 1 by LFO1"/>
  <toolTipControl name="Osc1 Pulse Width" format_decimal="1" suffix="" prefix="" multiplier="" engineValue="" readableValue="" description="Width of the rectangle wave: 100 is a square, lower values sound thinner"/>
  <toolTipControl name="Osc1 Pulse Width LFO1" format_decimal="" suffix="" prefix="" multiplier="" engineValue="" readableValue="" description="Pulse width modulation by LFO1"/>
  <toolTipControl name="OSC1 Sub_Sync" format_decimal="" suffix="" prefix="" multiplier="" engineValue="1.0,2.0" readableValue="Sub,Sync" description="Partner oscillator: a sub-oscillator one octave down, or hard sync"/>
  <toolTipControl name="Osc1 Sub Level" format_decimal="" suffix="" prefix="" multiplier="" engineValue="" readableValue="" description="Level of the sub-oscillator one octave below"/>
  <toolTipControl name="Osc1 Sync Ratio" format_decimal="1" suffix="" prefix="" multiplier="" engineValue="" readableValue="" description="Pitch ratio of the synced oscillator: sweep it for the classic sync sound"/>
  <toolTipControl name="Osc2 Enabled" format_decimal="" suffix="" prefix="" multiplier="" engineValue="0.0,1.0" readableValue="Off,On" description="Switches oscillator 2 on or off"/>
  <toolTipControl name="Osc2 Level" format_decimal="1" suffix=" db" prefix="" multiplier="" engineValue="" readableValue="" description="Volume of oscillator 2"/>
  <toolTipControl name="Osc2 Waveform" format_decimal="1" suffix="" prefix="" multiplier="" engineValue="1.0,2.0,3.0,4.0" readableValue="Sin, Saw, Rect,Noise" description="Sets Waveform for VCO2"/>
  <toolTipControl name="Osc2 Octave" format_decimal="1" suffix="" prefix="" multiplier="" engineValue="" readableValue="" description="Oscillator 2 pitch in octaves"/>
  <toolTipControl name="Osc2 Semi" format_decimal="1" suffix=" st" prefix="" multiplier="" engineValue="" readableValue="" description="Oscillator 2 pitch in semitones"/>
  <toolTipControl name="Osc2 Detune" format_decimal="2" suffix="" prefix="" multiplier="" engineValue="" readableValue="" description="Fine-tunes oscillator 2, in semitones; a little detune against the other oscillator thickens the sound"/>
  <toolTipControl name="Osc2 F1_F2" format_decimal="2" suffix="" prefix="" multiplier="" engineValue="" readableValue="" description="Sends oscillator 2 to filter 1 (left) or filter 2 (right), or a blend of both"/>
  <toolTipControl name="Osc2 Pitch Env Initial" format_decimal="1" suffix="" prefix="" multiplier="" engineValue="" readableValue="" description="Starting pitch offset of the pitch envelope: positive starts above the note, negative below"/>
  <toolTipControl name="Osc2 Pitch Env Time" format_decimal="1" suffix="" prefix="" multiplier="" engineValue="" readableValue="" description="How fast the pitch envelope returns to the note"/>
  <toolTipControl name="Osc2 Pitch Mod Keyboard" format_decimal="1" suffix="" prefix="" multiplier="" engineValue="" readableValue="" description="Keyboard tracking of oscillator 2: 100 follows the keys exactly, 0 keeps one pitch"/>
  <toolTipControl name="Osc2 Pitch Mod LFO2" format_decimal="2" suffix="" prefix="" multiplier="10" engineValue="" readableValue="" description="Pitch modulation of oscillator 2 by LFO2"/>
  <toolTipControl name="Osc2 Pulse Width" format_decimal="1" suffix="" prefix="" multiplier="" engineValue="" readableValue="" description="Width of the rectangle wave: 100 is a square, lower values sound thinner"/>
  <toolTipControl name="Osc2 Pulse Width LFO2" format_decimal="" suffix="" prefix="" multiplier="" engineValue="" readableValue="" description="Pulse width modulation by LFO2"/>
  <toolTipControl name="Osc2 Sub_Sync" format_decimal="" suffix="" prefix="" multiplier="" engineValue="1.0,2.0" readableValue="Sub,Sync" description="Partner oscillator: a sub-oscillator one octave down, or hard sync"/>
  <toolTipControl name="Osc2 Sub Level" format_decimal="" suffix="" prefix="" multiplier="" engineValue="" readableValue="" description="Level of the sub-oscillator one octave below"/>
  <toolTipControl name="Osc2 Sync Ratio" format_decimal="1" suffix="" prefix="" multiplier="" engineValue="" readableValue="" description="Pitch ratio of the synced oscillator: sweep it for the classic sync sound"/>
  <toolTipControl name="Noise Enabled" format_decimal="" suffix="" prefix="" multiplier="" engineValue="0.0,1.0" readableValue="Off,On" description="Switches the noise source on or off"/>
  <toolTipControl name="Noise Level" format_decimal="1" suffix=" db" prefix="" multiplier="" engineValue="" readableValue="" description="Volume of the noise source"/>
  <toolTipControl name="Noise Color" format_decimal="" suffix="" prefix="" multiplier="" engineValue="" readableValue="" description="Tone of the noise: low values sound dark, high values bright"/>
  <toolTipControl name="Noise F1_F2" format_decimal="" suffix="" prefix="" multiplier="" engineValue="" readableValue="" description="Sends the noise to filter 1 (left) or filter 2 (right), or a blend of both"/>
  <toolTipControl name="Filter1 Enabled" format_decimal="" suffix="" prefix="" multiplier="" engineValue="0.0,1.0" readableValue="Off,On" description="Switches filter 1 on or off"/>
  <toolTipControl name="Filter1 Mode" format_decimal="" suffix=" db/oct" prefix="" multiplier="" engineValue="1.0,2.0,3.0,4.0,5.0,6.0,7.0,8.0,9.0,10.0" readableValue="LP12,LP24,BP6,BP12,Notch2,Notch4,HP12,HP24,Formant6,Formant12" description="Sets VCF1 Mode"/>
  <toolTipControl name="Filter1 To F2" format_decimal="1" suffix=" %" prefix="" multiplier="" engineValue="" readableValue="" description="How much of filter 1's output feeds filter 2"/>
  <toolTipControl name="Filter1 Frequency" format_decimal="1" suffix=" Hz" prefix="" multiplier="" engineValue="" readableValue="" description="Cutoff frequency of filter 1"/>
  <toolTipControl name="Filter1 Resonance" format_decimal="1" suffix=" %" prefix="" multiplier="" engineValue="" readableValue="" description="Emphasis at the cutoff; in formant mode it chooses the vowel"/>
  <toolTipControl name="Filter1 Env Slope" format_decimal="" suffix="" prefix="" multiplier="" engineValue="0.0,1.0" readableValue="Linear,Curved" description="Shape of the filter envelope's segments"/>
  <toolTipControl name="Filter1 Env Legato" format_decimal="" suffix="" prefix="" multiplier="" engineValue="0.0,1.0" readableValue="Off,On" description="All voices share one filter envelope that restarts only after every key is released"/>
  <toolTipControl name="Filter1 Env Free" format_decimal="" suffix="" prefix="" multiplier="" engineValue="0.0,1.0" readableValue="Off,On" description="The filter envelope runs through its stages without waiting for the key"/>
  <toolTipControl name="Filter1 Env Attack" format_decimal="1" suffix="" prefix="" multiplier="" engineValue="" readableValue="" description="Filter envelope attack time in milliseconds"/>
  <toolTipControl name="Filter1 Env Decay" format_decimal="1" suffix="" prefix="" multiplier="" engineValue="" readableValue="" description="Filter envelope decay time in milliseconds"/>
  <toolTipControl name="Filter1 Env Sustain" format_decimal="" suffix="" prefix="" multiplier="10" engineValue="" readableValue="" description="Filter envelope level while the key is held"/>
  <toolTipControl name="Filter1 Env Sustain Time" format_decimal="1" suffix="" prefix="" multiplier="" engineValue="" readableValue="" description="How long the sustain lasts before the envelope fades; the top of the range holds it for as long as the key is down"/>
  <toolTipControl name="Filter1 Env Release" format_decimal="1" suffix="" prefix="" multiplier="" engineValue="" readableValue="" description="Filter envelope release time in milliseconds"/>
  <toolTipControl name="Filter1 Env Loop" format_decimal="" suffix="" prefix="" multiplier="" engineValue="1.0,2.0,3.0,4.0" readableValue="One shot,Loop A-D,Loop A-D-R,Repeat" description="Repeats parts of the filter envelope while the key is held"/>
  <toolTipControl name="Filter1 Env Vel_Att" format_decimal="2" suffix="" prefix="" multiplier="" engineValue="" readableValue="" description="Harder playing shortens the filter envelope's attack"/>
  <toolTipControl name="Filter1 Env Vel_Env" format_decimal="2" suffix="" prefix="" multiplier="" engineValue="" readableValue="" description="Harder playing opens the filter envelope further"/>
  <toolTipControl name="Filter1 Drive" format_decimal="" suffix="" prefix="" multiplier="" engineValue="" readableValue="" description="Drive into the filter: higher settings add warmth and grit"/>
  <toolTipControl name="Filter1 Freq Mod LFO1" format_decimal="2" suffix="" prefix="" multiplier="" engineValue="" readableValue="" description="Cutoff modulation by LFO1, in octaves"/>
  <toolTipControl name="Fliter1 Freq Mod Keyboard" format_decimal="2" suffix="" prefix="" multiplier="" engineValue="" readableValue="" description="Keyboard tracking of the cutoff: 1 follows the keys exactly"/>
  <toolTipControl name="Filter1 Freq Mod Env" format_decimal="2" suffix="" prefix="" multiplier="" engineValue="" readableValue="" description="How far the filter envelope moves the cutoff, in octaves; negative values close the filter"/>
  <toolTipControl name="Filter1 Res Mod LFO1" format_decimal="" suffix="" prefix="" multiplier="" engineValue="" readableValue="" description="Resonance modulation by LFO1"/>
  <toolTipControl name="Filter1 Res Mod Keyboard" format_decimal="" suffix="" prefix="" multiplier="" engineValue="" readableValue="" description="Resonance change across the keyboard"/>
  <toolTipControl name="Filter1 Res Mod Env" format_decimal="" suffix="" prefix="" multiplier="" engineValue="" readableValue="" description="Resonance modulation by the filter envelope"/>
  <toolTipControl name="Filter2 Enabled" format_decimal="" suffix="" prefix="" multiplier="" engineValue="0.0,1.0" readableValue="Off,On" description="Switches filter 2 on or off"/>
  <toolTipControl name="Filter2 Mode" format_decimal="" suffix=" db/oct" prefix="" multiplier="" engineValue="1.0,2.0,3.0,4.0,5.0,6.0,7.0,8.0,9.0,10.0" readableValue="LP12,LP24,BP6,BP12,Notch2,Notch4,HP12,HP24,Formant6,Formant12" description="Sets VCF2 Mode"/>
  <toolTipControl name="Filter2 Follow" format_decimal="" suffix="" prefix="" multiplier="" engineValue="0.0,1.0" readableValue="Off,On" description="Filter 2 follows the cutoff of filter 1"/>
  <toolTipControl name="Filter2 Frequency" format_decimal="1" suffix=" Hz" prefix="" multiplier="" engineValue="" readableValue="" description="Cutoff frequency of filter 2"/>
  <toolTipControl name="Filter2 Resonance" format_decimal="1" suffix=" %" prefix="" multiplier="" engineValue="" readableValue="" description="Emphasis at the cutoff; in formant mode it chooses the vowel"/>
  <toolTipControl name="Filter2 Env Slope" format_decimal="" suffix="" prefix="" multiplier="" engineValue="0.0,1.0" readableValue="Linear,Curved" description="Shape of the filter envelope's segments"/>
  <toolTipControl name="Filter2 Env Legato" format_decimal="" suffix="" prefix="" multiplier="" engineValue="0.0,1.0" readableValue="Off,On" description="All voices share one filter envelope that restarts only after every key is released"/>
  <toolTipControl name="Filter2 Env Free" format_decimal="" suffix="" prefix="" multiplier="" engineValue="0.0,1.0" readableValue="Off,On" description="The filter envelope runs through its stages without waiting for the key"/>
  <toolTipControl name="Filter2 Env Attack" format_decimal="1" suffix="" prefix="" multiplier="" engineValue="" readableValue="" description="Filter envelope attack time in milliseconds"/>
  <toolTipControl name="Filter2 Env Decay" format_decimal="1" suffix="" prefix="" multiplier="" engineValue="" readableValue="" description="Filter envelope decay time in milliseconds"/>
  <toolTipControl name="Filter2 Env Sustain" format_decimal="" suffix="" prefix="" multiplier="10" engineValue="" readableValue="" description="Filter envelope level while the key is held"/>
  <toolTipControl name="Filter2 Env Sustain Time" format_decimal="1" suffix="" prefix="" multiplier="" engineValue="" readableValue="" description="How long the sustain lasts before the envelope fades; the top of the range holds it for as long as the key is down"/>
  <toolTipControl name="Filter2 Env Release" format_decimal="1" suffix="" prefix="" multiplier="" engineValue="" readableValue="" description="Filter envelope release time in milliseconds"/>
  <toolTipControl name="Filter2 Env Loop" format_decimal="" suffix="" prefix="" multiplier="" engineValue="1.0,2.0,3.0,4.0" readableValue="One shot,Loop A-D,Loop A-D-R,Repeat" description="Repeats parts of the filter envelope while the key is held"/>
  <toolTipControl name="Filter2 Env Vel_Att" format_decimal="2" suffix="" prefix="" multiplier="" engineValue="" readableValue="" description="Harder playing shortens the filter envelope's attack"/>
  <toolTipControl name="Filter2 Env Vel_Env" format_decimal="2" suffix="" prefix="" multiplier="" engineValue="" readableValue="" description="Harder playing opens the filter envelope further"/>
  <toolTipControl name="Filter2 Drive" format_decimal="" suffix="" prefix="" multiplier="" engineValue="" readableValue="" description="Drive into the filter: higher settings add warmth and grit"/>
  <toolTipControl name="Filter2 Freq Mod LFO2" format_decimal="2" suffix="" prefix="" multiplier="" engineValue="" readableValue="" description="Cutoff modulation by LFO2, in octaves"/>
  <toolTipControl name="Filter2 Freq Mod Keyboard" format_decimal="2" suffix="" prefix="" multiplier="" engineValue="" readableValue="" description="Keyboard tracking of the cutoff: 1 follows the keys exactly"/>
  <toolTipControl name="Filter2 Freq Mod Env" format_decimal="2" suffix="" prefix="" multiplier="" engineValue="" readableValue="" description="How far the filter envelope moves the cutoff, in octaves; negative values close the filter"/>
  <toolTipControl name="Filter2 Res Mod LFO2" format_decimal="" suffix="" prefix="" multiplier="" engineValue="" readableValue="" description="Resonance modulation by LFO2"/>
  <toolTipControl name="Filter2 Res Mod Keyboard" format_decimal="" suffix="" prefix="" multiplier="" engineValue="" readableValue="" description="Resonance change across the keyboard"/>
  <toolTipControl name="Filter2 Res Mod Env" format_decimal="" suffix="" prefix="" multiplier="" engineValue="" readableValue="" description="Resonance modulation by the filter envelope"/>
  <toolTipControl name="Amp1 Enabled" format_decimal="" suffix="" prefix="" multiplier="" engineValue="0.0,1.0" readableValue="Off,On" description="Switches amplifier 1 on or off"/>
  <toolTipControl name="Amp1 Pan" format_decimal="" suffix="" prefix="" multiplier="" engineValue="" readableValue="" description="Stereo position of amplifier 1"/>
  <toolTipControl name="Amp1 Level" format_decimal="1" suffix=" db" prefix="" multiplier="" engineValue="" readableValue="" description="Volume of amplifier 1"/>
  <toolTipControl name="Amp1 Slope" format_decimal="" suffix="" prefix="" multiplier="" engineValue="0.0,1.0" readableValue="Linear,Curved" description="Shape of the amplifier envelope's segments"/>
  <toolTipControl name="Amp1 Legato" format_decimal="" suffix="" prefix="" multiplier="" engineValue="0.0,1.0" readableValue="Off,On" description="Legato envelope: a new note joined to a held one does not restart the envelope"/>
  <toolTipControl name="Amp1 Free" format_decimal="" suffix="" prefix="" multiplier="" engineValue="0.0,1.0" readableValue="Off,On" description="The amplifier envelope runs through its stages without waiting for the key"/>
  <toolTipControl name="Amp1 Attack" format_decimal="1" suffix="" prefix="" multiplier="" engineValue="" readableValue="" description="Amplifier attack time in milliseconds"/>
  <toolTipControl name="Amp1 Decay" format_decimal="1" suffix="" prefix="" multiplier="" engineValue="" readableValue="" description="Amplifier decay time in milliseconds"/>
  <toolTipControl name="Amp1 Sustain" format_decimal="" suffix="" prefix="" multiplier="10" engineValue="" readableValue="" description="Amplifier level while the key is held"/>
  <toolTipControl name="Amp1 Sustain Time" format_decimal="" suffix="" prefix="" multiplier="" engineValue="" readableValue="" description="How long the sustain lasts before the sound fades; the top of the range holds it for as long as the key is down"/>
  <toolTipControl name="Amp1 Release" format_decimal="1" suffix="" prefix="" multiplier="" engineValue="" readableValue="" description="Amplifier release time in milliseconds"/>
  <toolTipControl name="Amp1 Loop" format_decimal="" suffix="" prefix="" multiplier="" engineValue="1.0,2.0,3.0,4.0" readableValue="One shot,Loop A-D,Loop A-D-R,Repeat" description="Repeats parts of the amplifier envelope while the key is held"/>
  <toolTipControl name="Amp1 Vel_Att" format_decimal="2" suffix="" prefix="" multiplier="" engineValue="" readableValue="" description="Harder playing shortens the attack"/>
  <toolTipControl name="Amp1 Vel_Env" format_decimal="2" suffix="" prefix="" multiplier="" engineValue="" readableValue="" description="How much harder playing makes the sound louder"/>
  <toolTipControl name="Amp1 Pan Mod LFO1" format_decimal="" suffix="" prefix="" multiplier="10" engineValue="" readableValue="" description="Stereo movement by LFO1"/>
  <toolTipControl name="Amp1 Pan Mod Keyboard" format_decimal="" suffix="" prefix="" multiplier="10" engineValue="" readableValue="" description="Spreads notes across the stereo field from low to high"/>
  <toolTipControl name="Amp1 Pan Mod Env" format_decimal="" suffix="" prefix="" multiplier="10" engineValue="" readableValue="" description="Stereo movement by the amplifier envelope"/>
  <toolTipControl name="Amp1 Level Mod LFO1" format_decimal="" suffix="" prefix="" multiplier="10" engineValue="" readableValue="" description="Tremolo: volume modulation by LFO1"/>
  <toolTipControl name="Amp1 Level Mod Keyboard" format_decimal="" suffix="" prefix="" multiplier="10" engineValue="" readableValue="" description="Makes high notes louder (positive) or softer (negative)"/>
  <toolTipControl name="Amp2 Enabled" format_decimal="" suffix="" prefix="" multiplier="" engineValue="0.0,1.0" readableValue="Off,On" description="Switches amplifier 2 on or off"/>
  <toolTipControl name="Amp2 Pan" format_decimal="" suffix="" prefix="" multiplier="" engineValue="" readableValue="" description="Stereo position of amplifier 2"/>
  <toolTipControl name="Amp2 Level" format_decimal="1" suffix=" db" prefix="" multiplier="" engineValue="" readableValue="" description="Volume of amplifier 2"/>
  <toolTipControl name="Amp2 Slope" format_decimal="" suffix="" prefix="" multiplier="" engineValue="0.0,1.0" readableValue="Linear,Curved" description="Shape of the amplifier envelope's segments"/>
  <toolTipControl name="Amp2 Legato" format_decimal="" suffix="" prefix="" multiplier="" engineValue="0.0,1.0" readableValue="Off,On" description="Legato envelope: a new note joined to a held one does not restart the envelope"/>
  <toolTipControl name="Amp2 Free" format_decimal="" suffix="" prefix="" multiplier="" engineValue="0.0,1.0" readableValue="Off,On" description="The amplifier envelope runs through its stages without waiting for the key"/>
  <toolTipControl name="Amp2 Attack" format_decimal="1" suffix="" prefix="" multiplier="" engineValue="" readableValue="" description="Amplifier attack time in milliseconds"/>
  <toolTipControl name="Amp2 Decay" format_decimal="1" suffix="" prefix="" multiplier="" engineValue="" readableValue="" description="Amplifier decay time in milliseconds"/>
  <toolTipControl name="Amp2 Sustain" format_decimal="" suffix="" prefix="" multiplier="10" engineValue="" readableValue="" description="Amplifier level while the key is held"/>
  <toolTipControl name="Amp2 Sustain Time" format_decimal="" suffix="" prefix="" multiplier="" engineValue="" readableValue="" description="How long the sustain lasts before the sound fades; the top of the range holds it for as long as the key is down"/>
  <toolTipControl name="Amp2 Release" format_decimal="1" suffix="" prefix="" multiplier="" engineValue="" readableValue="" description="Amplifier release time in milliseconds"/>
  <toolTipControl name="Amp2 Loop" format_decimal="" suffix="" prefix="" multiplier="" engineValue="1.0,2.0,3.0,4.0" readableValue="One shot,Loop A-D,Loop A-D-R,Repeat" description="Repeats parts of the amplifier envelope while the key is held"/>
  <toolTipControl name="Amp2 Vel_Attack" format_decimal="2" suffix="" prefix="" multiplier="" engineValue="" readableValue="" description="Harder playing shortens the attack"/>
  <toolTipControl name="Amp2 Vel_Env" format_decimal="2" suffix="" prefix="" multiplier="" engineValue="" readableValue="" description="How much harder playing makes the sound louder"/>
  <toolTipControl name="Amp2 Pan Mod LFO2" format_decimal="" suffix="" prefix="" multiplier="10" engineValue="" readableValue="" description="Stereo movement by LFO2"/>
  <toolTipControl name="Amp2 Pan Mod Keyboard" format_decimal="" suffix="" prefix="" multiplier="10" engineValue="" readableValue="" description="Spreads notes across the stereo field from low to high"/>
  <toolTipControl name="Amp2 Pan Mod Env" format_decimal="" suffix="" prefix="" multiplier="10" engineValue="" readableValue="" description="Stereo movement by the amplifier envelope"/>
  <toolTipControl name="Amp2 Level Mod LFO2" format_decimal="" suffix="" prefix="" multiplier="10" engineValue="" readableValue="" description="Tremolo: volume modulation by LFO2"/>
  <toolTipControl name="Amp2 Level Mod Keyboard" format_decimal="" suffix="" prefix="" multiplier="10" engineValue="" readableValue="" description="Makes high notes louder (positive) or softer (negative)"/>
  <toolTipControl name="LFO1 Enabled" format_decimal="" suffix="" prefix="" multiplier="" engineValue="0.0,1.0" readableValue="Off,On" description="Switches LFO 1 on or off"/>
  <toolTipControl name="LFO1 Sync" format_decimal="" suffix="" prefix="" multiplier="" engineValue="0.0,1.0" readableValue="Frequency,Beat" description="Sets if LFO1 is Free or in Sync"/>
  <toolTipControl name="LFO1 Rate Free" format_decimal="2" suffix=" Hz" prefix="" multiplier="" engineValue="" readableValue="" description="Speed of LFO 1 in cycles per second"/>
  <toolTipControl name="LFO1 Rate Sync" format_decimal="" suffix="" prefix="" multiplier="" engineValue="1.0,2.0,3.0,4.0,5.0,6.0,7.0,8.0,9.0,10.0,11.0,12.0,13.0,14.0,15.0,16.0,17.0,18.0,19.0,20.0,21.0,22.0,23.0,24.0" readableValue="4d,4,4t,2d,2,2t,1d,1,1t,1/2d,1/2,1/2t,1/4d,1/4,1/4t,1/8d,1/8,1/8t,1/16d,1/16,1/16t,1/32d,1/32,1/32t" description="Sets LFO1 Sync Divisions"/>
  <toolTipControl name="LFO1 Waveform" format_decimal="" suffix="" prefix="" multiplier="" engineValue="1.0,2.0,3.0,4.0,5.0" readableValue="Sine,Triangle,Pulse,Sample &amp; Hold,Random" description="Shape of LFO 1"/>
  <toolTipControl name="LFO1 Pulse Width" format_decimal="" suffix="" prefix="" multiplier="" engineValue="" readableValue="" description="Width of the LFO's pulse shape"/>
  <toolTipControl name="LFO1 Retrig" format_decimal="" suffix="" prefix="" multiplier="" engineValue="0.0,1.0" readableValue="Off,On" description="Restarts the LFO with every note instead of running freely"/>
  <toolTipControl name="LFO1 Offset" format_decimal="" suffix="" prefix="" multiplier="" engineValue="" readableValue="" description="Starting phase of the LFO in degrees"/>
  <toolTipControl name="LFO1 Delay" format_decimal="" suffix="" prefix="" multiplier="" engineValue="" readableValue="" description="Time in milliseconds before the LFO starts after a note"/>
  <toolTipControl name="LFO1 Attack" format_decimal="" suffix="" prefix="" multiplier="" engineValue="" readableValue="" description="Time in milliseconds the LFO takes to fade in"/>
  <toolTipControl name="LFO2 Enabled" format_decimal="" suffix="" prefix="" multiplier="" engineValue="0.0,1.0" readableValue="Off,On" description="Switches LFO 2 on or off"/>
  <toolTipControl name="LFO2 Sync" format_decimal="" suffix="" prefix="" multiplier="" engineValue="0.0,1.0" readableValue="Frequency,Beat" description="Sets if LFO2 is Free or in Sync"/>
  <toolTipControl name="LFO2 Rate Free" format_decimal="2" suffix=" Hz" prefix="" multiplier="" engineValue="" readableValue="" description="Speed of LFO 2 in cycles per second"/>
  <toolTipControl name="LFO2 Rate Sync" format_decimal="" suffix="" prefix="" multiplier="" engineValue="1.0,2.0,3.0,4.0,5.0,6.0,7.0,8.0,9.0,10.0,11.0,12.0,13.0,14.0,15.0,16.0,17.0,18.0,19.0,20.0,21.0,22.0,23.0,24.0" readableValue="4d,4,4t,2d,2,2t,1d,1,1t,1/2d,1/2,1/2t,1/4d,1/4,1/4t,1/8d,1/8,1/8t,1/16d,1/16,1/16t,1/32d,1/32,1/32t" description="Sets LFO2 Sync Divisions"/>
  <toolTipControl name="LFO2 Waveform" format_decimal="" suffix="" prefix="" multiplier="" engineValue="1.0,2.0,3.0,4.0,5.0" readableValue="Sine,Triangle,Pulse,Sample &amp; Hold,Random" description="Shape of LFO 2"/>
  <toolTipControl name="LFO2 Pulse Width" format_decimal="" suffix="" prefix="" multiplier="" engineValue="" readableValue="" description="Width of the LFO's pulse shape"/>
  <toolTipControl name="LFO2 Retrig" format_decimal="" suffix="" prefix="" multiplier="" engineValue="0.0,1.0" readableValue="Off,On" description="Restarts the LFO with every note instead of running freely"/>
  <toolTipControl name="LFO2 Offset" format_decimal="" suffix="" prefix="" multiplier="" engineValue="" readableValue="" description="Starting phase of the LFO in degrees"/>
  <toolTipControl name="LFO2 Delay" format_decimal="" suffix="" prefix="" multiplier="" engineValue="" readableValue="" description="Time in milliseconds before the LFO starts after a note"/>
  <toolTipControl name="LFO2 Attack" format_decimal="" suffix="" prefix="" multiplier="" engineValue="" readableValue="" description="Time in milliseconds the LFO takes to fade in"/>
</mainNode>
)QUORLINTIPS";
} // namespace

// Returns the address of the literal itself. The text has static storage duration, so the pointer
// stays valid for the whole program, every call returns the same text, and nothing is allocated.
const char* TooltipDescription::getText() noexcept
{
    return kTooltipDescription;
}
