/*
 * Supplies the synth panel's layout as one XML text compiled into the binary, which getText hands
 * out as-is.
 */
#include "ui_kit/description/GuiDescription.h"

// The synth panel, laid out in design pixels of the 1x background picture (1440 x 660):
// section frames across the top and bottom rows, the display in the middle, the keyboard
// along the bottom with the wheels to its left. Each frame encloses its section's controls,
// so a click on any control selects the section whose frame contains it.
namespace
{
// The raw string ends only at its custom delimiter, so the XML's quotes, slashes and parentheses
// need no escaping. Each uiControl gives a name, a style, a position in design pixels and the host
// parameter it drives. Buttons that share a param and a radioGrpId other than -1 form one
// exclusive group. For example, the ten section frames share group 1010, and the eight Filter1
// mode buttons share group 1003. A radioGrpId of -1 marks a standalone toggle. Knobs point at a
// folder of frames with maxValue 64, and the two wheels use 63.
const char* const kGuiDescription = R"QUORLINGUI(<?xml version="1.0" encoding="UTF-8"?>

<mainNode>

  <!-- Section frames: clicking anywhere in a frame shows its section on the display -->
  <uiControl name="1group_Selection_Master" style="imageButton" x="31" y="64" onImage="Images/Buttons/_x_/Frame_Master_On.png" onDownImage="Images/Buttons/_x_/Frame_Master_On.png" offImage="Images/Buttons/_x_/Frame_Master_Off.png" offDownImage="Images/Buttons/_x_/Frame_Master_Off.png" param="1group_Selection" radioGrpId="1010"/>
  <uiControl name="1group_Selection_LFO1" style="imageButton" x="117" y="64" onImage="Images/Buttons/_x_/Frame_LFO1_On.png" onDownImage="Images/Buttons/_x_/Frame_LFO1_On.png" offImage="Images/Buttons/_x_/Frame_LFO1_Off.png" offDownImage="Images/Buttons/_x_/Frame_LFO1_Off.png" param="1group_Selection" radioGrpId="1010"/>
  <uiControl name="1group_Selection_LFO2" style="imageButton" x="292" y="64" onImage="Images/Buttons/_x_/Frame_LFO2_On.png" onDownImage="Images/Buttons/_x_/Frame_LFO2_On.png" offImage="Images/Buttons/_x_/Frame_LFO2_Off.png" offDownImage="Images/Buttons/_x_/Frame_LFO2_Off.png" param="1group_Selection" radioGrpId="1010"/>
  <uiControl name="1group_Selection_Filter1" style="imageButton" x="467" y="64" onImage="Images/Buttons/_x_/Frame_Filter1_On.png" onDownImage="Images/Buttons/_x_/Frame_Filter1_On.png" offImage="Images/Buttons/_x_/Frame_Filter1_Off.png" offDownImage="Images/Buttons/_x_/Frame_Filter1_Off.png" param="1group_Selection" radioGrpId="1010"/>
  <uiControl name="1group_Selection_Filter2" style="imageButton" x="847" y="64" onImage="Images/Buttons/_x_/Frame_Filter2_On.png" onDownImage="Images/Buttons/_x_/Frame_Filter2_On.png" offImage="Images/Buttons/_x_/Frame_Filter2_Off.png" offDownImage="Images/Buttons/_x_/Frame_Filter2_Off.png" param="1group_Selection" radioGrpId="1010"/>
  <uiControl name="1group_Selection_Vibrato" style="imageButton" x="1225" y="64" onImage="Images/Buttons/_x_/Frame_Vibrato_On.png" onDownImage="Images/Buttons/_x_/Frame_Vibrato_On.png" offImage="Images/Buttons/_x_/Frame_Vibrato_Off.png" offDownImage="Images/Buttons/_x_/Frame_Vibrato_Off.png" param="1group_Selection" radioGrpId="1010"/>
  <uiControl name="1group_Selection_Osc1" style="imageButton" x="31" y="348" onImage="Images/Buttons/_x_/Frame_Osc1_On.png" onDownImage="Images/Buttons/_x_/Frame_Osc1_On.png" offImage="Images/Buttons/_x_/Frame_Osc1_Off.png" offDownImage="Images/Buttons/_x_/Frame_Osc1_Off.png" param="1group_Selection" radioGrpId="1010"/>
  <uiControl name="1group_Selection_Osc2" style="imageButton" x="320" y="348" onImage="Images/Buttons/_x_/Frame_Osc2_On.png" onDownImage="Images/Buttons/_x_/Frame_Osc2_On.png" offImage="Images/Buttons/_x_/Frame_Osc2_Off.png" offDownImage="Images/Buttons/_x_/Frame_Osc2_Off.png" param="1group_Selection" radioGrpId="1010"/>
  <uiControl name="1group_Selection_Amp1" style="imageButton" x="834" y="348" onImage="Images/Buttons/_x_/Frame_Amp1_On.png" onDownImage="Images/Buttons/_x_/Frame_Amp1_On.png" offImage="Images/Buttons/_x_/Frame_Amp1_Off.png" offDownImage="Images/Buttons/_x_/Frame_Amp1_Off.png" param="1group_Selection" radioGrpId="1010"/>
  <uiControl name="1group_Selection_Amp2" style="imageButton" x="1130" y="348" onImage="Images/Buttons/_x_/Frame_Amp2_On.png" onDownImage="Images/Buttons/_x_/Frame_Amp2_On.png" offImage="Images/Buttons/_x_/Frame_Amp2_Off.png" offDownImage="Images/Buttons/_x_/Frame_Amp2_Off.png" param="1group_Selection" radioGrpId="1010"/>

  <!-- Master: output level and unison -->
  <uiControl name="KNOBS_MASTER-VOLUME" style="imageSlider" x="51" y="90" maxValue="64" image="Images/Knobs/KNOBS_MASTER-VOLUME/" param="Master Volume"/>
  <uiControl name="BUTTON_UNISON" style="imageButton" x="52" y="208" onImage="Images/Buttons/_x_/Button_UNISON-Amber_On.png" onDownImage="Images/Buttons/_x_/Button_UNISON-Amber_On.png" offImage="Images/Buttons/_x_/Button_UNISON-Amber_Off.png" offDownImage="Images/Buttons/_x_/Button_UNISON-Amber_Off.png" param="Unison Enabled" radioGrpId="-1"/>
  <uiControl name="KNOBS_UNISON-DETUNE" style="imageSlider" x="51" y="240" maxValue="64" image="Images/Knobs/KNOBS_UNISON-DETUNE/" param="Unison Detune"/>

  <!-- LFO 1: free rate and tempo-synced rate share one place; the sync buttons choose which shows -->
  <uiControl name="BUTTON_LFO-1" style="imageButton" x="127" y="100" onImage="Images/Buttons/_x_/Button_LFO-1_On.png" onDownImage="Images/Buttons/_x_/Button_LFO-1_On.png" offImage="Images/Buttons/_x_/Button_LFO-1_Off.png" offDownImage="Images/Buttons/_x_/Button_LFO-1_Off.png" param="LFO1 Enabled" radioGrpId="-1"/>
  <uiControl name="KNOBS_LFO-1-RATE" style="imageSlider" x="180" y="90" maxValue="64" image="Images/Knobs/KNOBS_LFO-1-RATE/" param="LFO1 Rate Free"/>
  <uiControl name="KNOBS_LFO-1-Sync" style="imageSlider" x="180" y="90" maxValue="64" image="Images/Knobs/KNOBS_LFO-1-RATE/" param="LFO1 Rate Sync"/>
  <uiControl name="LFO1 Sync_Hz" style="imageButton" x="234" y="92" onImage="Images/Buttons/_x_/Button_LFO-1_HZ_On.png" onDownImage="Images/Buttons/_x_/Button_LFO-1_HZ_On.png" offImage="Images/Buttons/_x_/Button_LFO-1_HZ_Off.png" offDownImage="Images/Buttons/_x_/Button_LFO-1_HZ_Off.png" param="LFO1 Sync" radioGrpId="1005"/>
  <uiControl name="LFO1 Sync_Note" style="imageButton" x="234" y="116" onImage="Images/Buttons/_x_/Button_LFO-1_NOTE_On.png" onDownImage="Images/Buttons/_x_/Button_LFO-1_NOTE_On.png" offImage="Images/Buttons/_x_/Button_LFO-1_NOTE_Off.png" offDownImage="Images/Buttons/_x_/Button_LFO-1_NOTE_Off.png" param="LFO1 Sync" radioGrpId="1005"/>

  <!-- LFO 2: free rate and tempo-synced rate share one place; the sync buttons choose which shows -->
  <uiControl name="BUTTON_LFO-2" style="imageButton" x="302" y="100" onImage="Images/Buttons/_x_/Button_LFO-2_On.png" onDownImage="Images/Buttons/_x_/Button_LFO-2_On.png" offImage="Images/Buttons/_x_/Button_LFO-2_Off.png" offDownImage="Images/Buttons/_x_/Button_LFO-2_Off.png" param="LFO2 Enabled" radioGrpId="-1"/>
  <uiControl name="KNOBS_LFO-2-RATE" style="imageSlider" x="355" y="90" maxValue="64" image="Images/Knobs/KNOBS_LFO-2-RATE/" param="LFO2 Rate Free"/>
  <uiControl name="KNOBS_LFO-2-Sync" style="imageSlider" x="355" y="90" maxValue="64" image="Images/Knobs/KNOBS_LFO-2-RATE/" param="LFO2 Rate Sync"/>
  <uiControl name="LFO2 Sync_Hz" style="imageButton" x="409" y="92" onImage="Images/Buttons/_x_/Button_LFO-2_HZ_On.png" onDownImage="Images/Buttons/_x_/Button_LFO-2_HZ_On.png" offImage="Images/Buttons/_x_/Button_LFO-2_HZ_Off.png" offDownImage="Images/Buttons/_x_/Button_LFO-2_HZ_Off.png" param="LFO2 Sync" radioGrpId="1006"/>
  <uiControl name="LFO2 Sync_Note" style="imageButton" x="409" y="116" onImage="Images/Buttons/_x_/Button_LFO-2_NOTE_On.png" onDownImage="Images/Buttons/_x_/Button_LFO-2_NOTE_On.png" offImage="Images/Buttons/_x_/Button_LFO-2_NOTE_Off.png" offDownImage="Images/Buttons/_x_/Button_LFO-2_NOTE_Off.png" param="LFO2 Sync" radioGrpId="1006"/>

  <!-- Filter 1: each mode button shows the response it selects; the type-2 buttons lie on their plain twins and the panel shows one of each pair -->
  <uiControl name="BUTTON_VCF-1" style="imageButton" x="477" y="100" onImage="Images/Buttons/_x_/Button_VCF-1_On.png" onDownImage="Images/Buttons/_x_/Button_VCF-1_On.png" offImage="Images/Buttons/_x_/Button_VCF-1_Off.png" offDownImage="Images/Buttons/_x_/Button_VCF-1_Off.png" param="Filter1 Enabled" radioGrpId="-1"/>
  <uiControl name="Filter1 Mode_LP" style="imageButton" x="527" y="92" onImage="Images/Buttons/_x_/Button_VCF-1_LP_On.png" onDownImage="Images/Buttons/_x_/Button_VCF-1_LP_On.png" offImage="Images/Buttons/_x_/Button_VCF-1_LP_Off.png" offDownImage="Images/Buttons/_x_/Button_VCF-1_LP_Off.png" param="Filter1 Mode" radioGrpId="1003"/>
  <uiControl name="Filter1 Mode_LP_type2" style="imageButton" x="527" y="92" onImage="Images/Buttons/_x_/Button_VCF-1_LP_On.png" onDownImage="Images/Buttons/_x_/Button_VCF-1_LP_On.png" offImage="Images/Buttons/_x_/Button_VCF-1_LP_Off.png" offDownImage="Images/Buttons/_x_/Button_VCF-1_LP_Off.png" param="Filter1 Mode" radioGrpId="1003"/>
  <uiControl name="Filter1 Mode_BP" style="imageButton" x="571" y="92" onImage="Images/Buttons/_x_/Button_VCF-1_BP_On.png" onDownImage="Images/Buttons/_x_/Button_VCF-1_BP_On.png" offImage="Images/Buttons/_x_/Button_VCF-1_BP_Off.png" offDownImage="Images/Buttons/_x_/Button_VCF-1_BP_Off.png" param="Filter1 Mode" radioGrpId="1003"/>
  <uiControl name="Filter1 Mode_BP_type2" style="imageButton" x="571" y="92" onImage="Images/Buttons/_x_/Button_VCF-1_BP_On.png" onDownImage="Images/Buttons/_x_/Button_VCF-1_BP_On.png" offImage="Images/Buttons/_x_/Button_VCF-1_BP_Off.png" offDownImage="Images/Buttons/_x_/Button_VCF-1_BP_Off.png" param="Filter1 Mode" radioGrpId="1003"/>
  <uiControl name="Filter1 Mode_HP" style="imageButton" x="527" y="116" onImage="Images/Buttons/_x_/Button_VCF-1_HP_On.png" onDownImage="Images/Buttons/_x_/Button_VCF-1_HP_On.png" offImage="Images/Buttons/_x_/Button_VCF-1_HP_Off.png" offDownImage="Images/Buttons/_x_/Button_VCF-1_HP_Off.png" param="Filter1 Mode" radioGrpId="1003"/>
  <uiControl name="Filter1 Mode_HP_type2" style="imageButton" x="527" y="116" onImage="Images/Buttons/_x_/Button_VCF-1_HP_On.png" onDownImage="Images/Buttons/_x_/Button_VCF-1_HP_On.png" offImage="Images/Buttons/_x_/Button_VCF-1_HP_Off.png" offDownImage="Images/Buttons/_x_/Button_VCF-1_HP_Off.png" param="Filter1 Mode" radioGrpId="1003"/>
  <uiControl name="Filter1 Mode_Formant" style="imageButton" x="571" y="116" onImage="Images/Buttons/_x_/Button_VCF-1_FORMANT_On.png" onDownImage="Images/Buttons/_x_/Button_VCF-1_FORMANT_On.png" offImage="Images/Buttons/_x_/Button_VCF-1_FORMANT_Off.png" offDownImage="Images/Buttons/_x_/Button_VCF-1_FORMANT_Off.png" param="Filter1 Mode" radioGrpId="1003"/>
  <uiControl name="Filter1 Mode_Formant_type2" style="imageButton" x="571" y="116" onImage="Images/Buttons/_x_/Button_VCF-1_FORMANT_On.png" onDownImage="Images/Buttons/_x_/Button_VCF-1_FORMANT_On.png" offImage="Images/Buttons/_x_/Button_VCF-1_FORMANT_Off.png" offDownImage="Images/Buttons/_x_/Button_VCF-1_FORMANT_Off.png" param="Filter1 Mode" radioGrpId="1003"/>
  <uiControl name="KNOBS_VCF-1-CUTOFF" style="imageSlider" x="630" y="90" maxValue="64" image="Images/Knobs/KNOBS_VCF-1-CUTOFF/" param="Filter1 Frequency"/>
  <uiControl name="KNOBS_VCF-1-RESO" style="imageSlider" x="684" y="90" maxValue="64" image="Images/Knobs/KNOBS_VCF-1-RESO/" param="Filter1 Resonance"/>
  <uiControl name="KNOBS_VCF-1-LEVEL" style="imageSlider" x="738" y="90" maxValue="64" image="Images/Knobs/KNOBS_VCF-1-LEVEL/" param="Filter1 Freq Mod Env"/>
  <uiControl name="KNOBS_VCF-1-TO-VCF-2" style="imageSlider" x="792" y="90" maxValue="64" image="Images/Knobs/KNOBS_VCF-1-TO-VCF-2/" param="Filter1 To F2"/>

  <!-- Filter 2 -->
  <uiControl name="BUTTON_VCF-2" style="imageButton" x="857" y="92" onImage="Images/Buttons/_x_/Button_VCF-2_On.png" onDownImage="Images/Buttons/_x_/Button_VCF-2_On.png" offImage="Images/Buttons/_x_/Button_VCF-2_Off.png" offDownImage="Images/Buttons/_x_/Button_VCF-2_Off.png" param="Filter2 Enabled" radioGrpId="-1"/>
  <uiControl name="BUTTON_SLAVE" style="imageButton" x="857" y="116" onImage="Images/Buttons/_x_/Button_SLAVE_On.png" onDownImage="Images/Buttons/_x_/Button_SLAVE_On.png" offImage="Images/Buttons/_x_/Button_SLAVE_Off.png" offDownImage="Images/Buttons/_x_/Button_SLAVE_Off.png" param="Filter2 Follow" radioGrpId="-1"/>
  <uiControl name="Filter2 Mode_LP" style="imageButton" x="907" y="92" onImage="Images/Buttons/_x_/Button_VCF-2_LP_On.png" onDownImage="Images/Buttons/_x_/Button_VCF-2_LP_On.png" offImage="Images/Buttons/_x_/Button_VCF-2_LP_Off.png" offDownImage="Images/Buttons/_x_/Button_VCF-2_LP_Off.png" param="Filter2 Mode" radioGrpId="1002"/>
  <uiControl name="Filter2 Mode_LP_type2" style="imageButton" x="907" y="92" onImage="Images/Buttons/_x_/Button_VCF-2_LP_On.png" onDownImage="Images/Buttons/_x_/Button_VCF-2_LP_On.png" offImage="Images/Buttons/_x_/Button_VCF-2_LP_Off.png" offDownImage="Images/Buttons/_x_/Button_VCF-2_LP_Off.png" param="Filter2 Mode" radioGrpId="1002"/>
  <uiControl name="Filter2 Mode_BP" style="imageButton" x="951" y="92" onImage="Images/Buttons/_x_/Button_VCF-2_BP_On.png" onDownImage="Images/Buttons/_x_/Button_VCF-2_BP_On.png" offImage="Images/Buttons/_x_/Button_VCF-2_BP_Off.png" offDownImage="Images/Buttons/_x_/Button_VCF-2_BP_Off.png" param="Filter2 Mode" radioGrpId="1002"/>
  <uiControl name="Filter2 Mode_BP_type2" style="imageButton" x="951" y="92" onImage="Images/Buttons/_x_/Button_VCF-2_BP_On.png" onDownImage="Images/Buttons/_x_/Button_VCF-2_BP_On.png" offImage="Images/Buttons/_x_/Button_VCF-2_BP_Off.png" offDownImage="Images/Buttons/_x_/Button_VCF-2_BP_Off.png" param="Filter2 Mode" radioGrpId="1002"/>
  <uiControl name="Filter2 Mode_HP" style="imageButton" x="907" y="116" onImage="Images/Buttons/_x_/Button_VCF-2_HP_On.png" onDownImage="Images/Buttons/_x_/Button_VCF-2_HP_On.png" offImage="Images/Buttons/_x_/Button_VCF-2_HP_Off.png" offDownImage="Images/Buttons/_x_/Button_VCF-2_HP_Off.png" param="Filter2 Mode" radioGrpId="1002"/>
  <uiControl name="Filter2 Mode_HP_type2" style="imageButton" x="907" y="116" onImage="Images/Buttons/_x_/Button_VCF-2_HP_On.png" onDownImage="Images/Buttons/_x_/Button_VCF-2_HP_On.png" offImage="Images/Buttons/_x_/Button_VCF-2_HP_Off.png" offDownImage="Images/Buttons/_x_/Button_VCF-2_HP_Off.png" param="Filter2 Mode" radioGrpId="1002"/>
  <uiControl name="Filter2 Mode_Formant" style="imageButton" x="951" y="116" onImage="Images/Buttons/_x_/Button_VCF-2_FORMANT_On.png" onDownImage="Images/Buttons/_x_/Button_VCF-2_FORMANT_On.png" offImage="Images/Buttons/_x_/Button_VCF-2_FORMANT_Off.png" offDownImage="Images/Buttons/_x_/Button_VCF-2_FORMANT_Off.png" param="Filter2 Mode" radioGrpId="1002"/>
  <uiControl name="Filter2 Mode_Formant_type2" style="imageButton" x="951" y="116" onImage="Images/Buttons/_x_/Button_VCF-2_FORMANT_On.png" onDownImage="Images/Buttons/_x_/Button_VCF-2_FORMANT_On.png" offImage="Images/Buttons/_x_/Button_VCF-2_FORMANT_Off.png" offDownImage="Images/Buttons/_x_/Button_VCF-2_FORMANT_Off.png" param="Filter2 Mode" radioGrpId="1002"/>
  <uiControl name="KNOBS_VCF-2-CUTOFF" style="imageSlider" x="1015" y="90" maxValue="64" image="Images/Knobs/KNOBS_VCF-2-CUTOFF/" param="Filter2 Frequency"/>
  <uiControl name="KNOBS_VCO-2-RESO" style="imageSlider" x="1080" y="90" maxValue="64" image="Images/Knobs/KNOBS_VCO-2-RESO/" param="Filter2 Resonance"/>
  <uiControl name="KNOBS_VCF-2-LEVEL" style="imageSlider" x="1145" y="90" maxValue="64" image="Images/Knobs/KNOBS_VCF-2-LEVEL/" param="Filter2 Freq Mod Env"/>

  <!-- Vibrato and glide -->
  <uiControl name="KNOBS_VIBREATO-DEPTH" style="imageSlider" x="1245" y="90" maxValue="64" image="Images/Knobs/KNOBS_VIBREATO-DEPTH/" param="Vibrato Amount"/>
  <uiControl name="KNOBS_VIBREATO-RATE" style="imageSlider" x="1300" y="90" maxValue="64" image="Images/Knobs/KNOBS_VIBREATO-RATE/" param="Vibrato Rate"/>
  <uiControl name="BUTTON_VIBRATO" style="imageButton" x="1360" y="100" onImage="Images/Buttons/_x_/Button_VIBRATO-Amber_On.png" onDownImage="Images/Buttons/_x_/Button_VIBRATO-Amber_On.png" offImage="Images/Buttons/_x_/Button_VIBRATO-Amber_Off.png" offDownImage="Images/Buttons/_x_/Button_VIBRATO-Amber_Off.png" param="Vibrato Enabled" radioGrpId="-1"/>
  <uiControl name="KNOBS_UNISON-GLIDE" style="imageSlider" x="1245" y="234" maxValue="64" image="Images/Knobs/KNOBS_UNISON-GLIDE/" param="Glissando Time"/>
  <uiControl name="BUTTON_GLIDE" style="imageButton" x="1360" y="244" onImage="Images/Buttons/_x_/Button_VIBRATO-Amber_On.png" onDownImage="Images/Buttons/_x_/Button_VIBRATO-Amber_On.png" offImage="Images/Buttons/_x_/Button_GLIDE-Amber_Off.png" offDownImage="Images/Buttons/_x_/Button_GLIDE-Amber_Off.png" param="Glissando Enabled" radioGrpId="-1"/>

  <!-- Oscillator 1 -->
  <uiControl name="BUTTON_VCO-1" style="imageButton" x="49" y="383" onImage="Images/Buttons/_x_/Button_VCO-1_On.png" onDownImage="Images/Buttons/_x_/Button_VCO-1_On.png" offImage="Images/Buttons/_x_/Button_VCO-1_Off.png" offDownImage="Images/Buttons/_x_/Button_VCO-1_Off.png" param="Osc1 Enabled" radioGrpId="-1"/>
  <uiControl name="Osc1 Waveform_Sine" style="imageButton" x="141" y="383" onImage="Images/Buttons/_x_/Button_VCO-1_SINE_On.png" onDownImage="Images/Buttons/_x_/Button_VCO-1_SINE_On.png" offImage="Images/Buttons/_x_/Button_VCO-1_SINE_Off.png" offDownImage="Images/Buttons/_x_/Button_VCO-1_SINE_Off.png" param="Osc1 Waveform" radioGrpId="1004"/>
  <uiControl name="Osc1 Waveform_Sawtooth" style="imageButton" x="181" y="383" onImage="Images/Buttons/_x_/Button_VCO-1_SAW_On.png" onDownImage="Images/Buttons/_x_/Button_VCO-1_SAW_On.png" offImage="Images/Buttons/_x_/Button_VCO-1_SAW_Off.png" offDownImage="Images/Buttons/_x_/Button_VCO-1_SAW_Off.png" param="Osc1 Waveform" radioGrpId="1004"/>
  <uiControl name="Osc1 Waveform_Rect" style="imageButton" x="221" y="383" onImage="Images/Buttons/_x_/Button_VCO-1_RECT_On.png" onDownImage="Images/Buttons/_x_/Button_VCO-1_RECT_On.png" offImage="Images/Buttons/_x_/Button_VCO-1_RECT_Off.png" offDownImage="Images/Buttons/_x_/Button_VCO-1_RECT_Off.png" param="Osc1 Waveform" radioGrpId="1004"/>
  <uiControl name="KNOBS_VCO-1-OCTAVE" style="imageSlider" x="45" y="414" maxValue="64" image="Images/Knobs/KNOBS_VCO-1-OCTAVE/" param="Osc1 Octave"/>
  <uiControl name="KNOBS_VCO-1-SEMI" style="imageSlider" x="99" y="414" maxValue="64" image="Images/Knobs/KNOBS_VCO-1-SEMI/" param="Osc1 Semi"/>
  <uiControl name="KNOBS_VCO-1-DETUNE" style="imageSlider" x="153" y="414" maxValue="64" image="Images/Knobs/KNOBS_VCO-1-DETUNE/" param="Osc1 Detune"/>
  <uiControl name="KNOBS_VCO-1-LEVEL" style="imageSlider" x="207" y="414" maxValue="64" image="Images/Knobs/KNOBS_VCO-1-LEVEL/" param="Osc1 Level"/>
  <uiControl name="KNOBS_VCO-1-1-VCF-2" style="imageSlider" x="261" y="414" maxValue="64" image="Images/Knobs/KNOBS_VCO-1-1-VCF-2/" param="Osc1 F1_F2"/>

  <!-- Oscillator 2 -->
  <uiControl name="BUTTON_VCO-2" style="imageButton" x="338" y="383" onImage="Images/Buttons/_x_/Button_VCO-2_On.png" onDownImage="Images/Buttons/_x_/Button_VCO-2_On.png" offImage="Images/Buttons/_x_/Button_VCO-2_Off.png" offDownImage="Images/Buttons/_x_/Button_VCO-2_Off.png" param="Osc2 Enabled" radioGrpId="-1"/>
  <uiControl name="Osc2_Waveform_Sine" style="imageButton" x="430" y="383" onImage="Images/Buttons/_x_/Button_VCO-2_SINE_On.png" onDownImage="Images/Buttons/_x_/Button_VCO-2_SINE_On.png" offImage="Images/Buttons/_x_/Button_VCO-2_SINE_Off.png" offDownImage="Images/Buttons/_x_/Button_VCO-2_SINE_Off.png" param="Osc2 Waveform" radioGrpId="1001"/>
  <uiControl name="Osc2_Waveform_Sawtooth" style="imageButton" x="470" y="383" onImage="Images/Buttons/_x_/Button_VCO-2_SAW_On.png" onDownImage="Images/Buttons/_x_/Button_VCO-2_SAW_On.png" offImage="Images/Buttons/_x_/Button_VCO-2_SAW_Off.png" offDownImage="Images/Buttons/_x_/Button_VCO-2_SAW_Off.png" param="Osc2 Waveform" radioGrpId="1001"/>
  <uiControl name="Osc2_Waveform_Rect" style="imageButton" x="510" y="383" onImage="Images/Buttons/_x_/Button_VCO-2_RECT_On.png" onDownImage="Images/Buttons/_x_/Button_VCO-2_RECT_On.png" offImage="Images/Buttons/_x_/Button_VCO-2_RECT_Off.png" offDownImage="Images/Buttons/_x_/Button_VCO-2_RECT_Off.png" param="Osc2 Waveform" radioGrpId="1001"/>
  <uiControl name="KNOBS_VCO-2-OCTAVE" style="imageSlider" x="334" y="414" maxValue="64" image="Images/Knobs/KNOBS_VCO-2-OCTAVE/" param="Osc2 Octave"/>
  <uiControl name="KNOBS_VCO-2-SEMI" style="imageSlider" x="388" y="414" maxValue="64" image="Images/Knobs/KNOBS_VCO-2-SEMI/" param="Osc2 Semi"/>
  <uiControl name="KNOBS_VCO-2-DETUNE" style="imageSlider" x="442" y="414" maxValue="64" image="Images/Knobs/KNOBS_VCO-2-DETUNE/" param="Osc2 Detune"/>
  <uiControl name="KNOBS_VCO-2-LEVEL" style="imageSlider" x="496" y="414" maxValue="64" image="Images/Knobs/KNOBS_VCO-2-LEVEL/" param="Osc2 Level"/>
  <uiControl name="KNOBS_VCO-2-1-VCF-2" style="imageSlider" x="550" y="414" maxValue="64" image="Images/Knobs/KNOBS_VCO-2-1-VCF-2/" param="Osc2 F1_F2"/>

  <!-- Noise source (no section of its own on the display) -->
  <!-- <uiControl name="NOISE" style="imageButton" x="609" y="348" onImage="Images/Buttons/_x_/Frame_Noise_On.png" onDownImage="Images/Buttons/_x_/Frame_Noise_On.png" offImage="Images/Buttons/_x_/Frame_Noise_Off.png" offDownImage="Images/Buttons/_x_/Frame_Noise_Off.png" param="1group_Selection" radioGrpId="1010"/> -->
  <uiControl name="BUTTON_NOISE" style="imageButton" x="627" y="383" onImage="Images/Buttons/_x_/Button_NOISE_On.png" onDownImage="Images/Buttons/_x_/Button_NOISE_On.png" offImage="Images/Buttons/_x_/Button_NOISE_Off.png" offDownImage="Images/Buttons/_x_/Button_NOISE_Off.png" param="Noise Enabled" radioGrpId="-1"/>
  <uiControl name="KNOBS_NOISE-LEVEL" style="imageSlider" x="640" y="414" maxValue="64" image="Images/Knobs/KNOBS_NOISE-LEVEL/" param="Noise Level"/>
  <uiControl name="KNOBS_NOISE-COLOR" style="imageSlider" x="700" y="414" maxValue="64" image="Images/Knobs/KNOBS_NOISE-COLOR/" param="Noise Color"/>
  <uiControl name="KNOBS_NOISE-1-VCF-2" style="imageSlider" x="760" y="414" maxValue="64" image="Images/Knobs/KNOBS_NOISE-1-VCF-2/" param="Noise F1_F2"/>

  <!-- Amplifier 1 -->
  <uiControl name="BUTTON_VCA-1" style="imageButton" x="852" y="383" onImage="Images/Buttons/_x_/Button_VCA-1_On.png" onDownImage="Images/Buttons/_x_/Button_VCA-1_On.png" offImage="Images/Buttons/_x_/Button_VCA-1_Off.png" offDownImage="Images/Buttons/_x_/Button_VCA-1_Off.png" param="Amp1 Enabled" radioGrpId="-1"/>
  <uiControl name="KNOBS_VCA-1-LEVEL" style="imageSlider" x="924" y="414" maxValue="64" image="Images/Knobs/KNOBS_VCA-1-LEVEL/" param="Amp1 Level"/>
  <uiControl name="KNOBS_VCA-1-PAN" style="imageSlider" x="1004" y="414" maxValue="64" image="Images/Knobs/KNOBS_VCA-1-PAN/" param="Amp1 Pan"/>

  <!-- Amplifier 2 -->
  <uiControl name="BUTTON_VCA-2" style="imageButton" x="1148" y="383" onImage="Images/Buttons/_x_/Button_VCA-2_On.png" onDownImage="Images/Buttons/_x_/Button_VCA-2_On.png" offImage="Images/Buttons/_x_/Button_VCA-2_Off.png" offDownImage="Images/Buttons/_x_/Button_VCA-2_Off.png" param="Amp2 Enabled" radioGrpId="-1"/>
  <uiControl name="KNOBS_VCA-2-LEVEL" style="imageSlider" x="1220" y="414" maxValue="64" image="Images/Knobs/KNOBS_VCA-2-LEVEL/" param="Amp2 Level"/>
  <uiControl name="KNOBS_VCA-2-PAN" style="imageSlider" x="1300" y="414" maxValue="64" image="Images/Knobs/KNOBS_VCA-2-PAN/" param="Amp2 Pan"/>

  <!-- Display -->
  <uiControl name="lcdDisplay" style="imageBgComponent" x="117" y="157" maxValue="1" image="Images/lcd_display.png" image2xPath="Images/lcd_display_2x.png" param=""/>

  <!-- Wheels -->
  <uiControl name="WHEEL_Pitch" style="imageFader" x="35" y="545" maxValue="63" image="Images/Knobs/WHEEL_Pitch/" param="PitchBend"/>
  <uiControl name="WHEEL_Mod" style="imageFader" x="72" y="546" maxValue="63" image="Images/Knobs/WHEEL_Mod/" param="Mod-Wheel"/>

  <!-- Keyboard: the back panel sets the playing area, the note-key picture the scale -->
  <uiControl name="keyboardBackPanel" style="imageBgComponent" x="126" y="475" maxValue="1" image="Images/Keyboard/backpanel.png" image2xPath="Images/Keyboard/backpanel_2x.png" param=""/>
  <uiControl name="keyboardBackPanel" style="imageBgComponent" x="126" y="476" maxValue="1" image="Images/Keyboard/backpanel.png" image2xPath="Images/Keyboard/backpanel_2x.png" param=""/>
  <uiControl name="keyboardNoteKey" style="imageBgComponent" x="179" y="475" maxValue="1" image="Images/Keyboard/keyboard_white_note.png" image2xPath="Images/Keyboard/keyboard_white_note_200.png" param=""/>

  <!-- Keys: note 36 (key1) to note 96 (key61) -->
  <uiControl name="key1" style="imageMidiKeyComponent" x="126" y="475" maxValue="1" image="Images/Keyboard/Normal/" onImage="Images/Keyboard/Down/" param=""/>
  <uiControl name="key2" style="imageMidiKeyComponent" x="146.85" y="475" maxValue="1" image="Images/Keyboard/Normal/" onImage="Images/Keyboard/Down/" param=""/>
  <uiControl name="key3" style="imageMidiKeyComponent" x="162.5" y="475" maxValue="1" image="Images/Keyboard/Normal/" onImage="Images/Keyboard/Down/" param=""/>
  <uiControl name="key4" style="imageMidiKeyComponent" x="187.56" y="475" maxValue="1" image="Images/Keyboard/Normal/" onImage="Images/Keyboard/Down/" param=""/>
  <uiControl name="key5" style="imageMidiKeyComponent" x="197.49" y="475" maxValue="1" image="Images/Keyboard/Normal/" onImage="Images/Keyboard/Down/" param=""/>
  <uiControl name="key6" style="imageMidiKeyComponent" x="233.23" y="475" maxValue="1" image="Images/Keyboard/Normal/" onImage="Images/Keyboard/Down/" param=""/>
  <uiControl name="key7" style="imageMidiKeyComponent" x="251.6" y="475" maxValue="1" image="Images/Keyboard/Normal/" onImage="Images/Keyboard/Down/" param=""/>
  <uiControl name="key8" style="imageMidiKeyComponent" x="268.97" y="475" maxValue="1" image="Images/Keyboard/Normal/" onImage="Images/Keyboard/Down/" param=""/>
  <uiControl name="key9" style="imageMidiKeyComponent" x="292.3" y="475" maxValue="1" image="Images/Keyboard/Normal/" onImage="Images/Keyboard/Down/" param=""/>
  <uiControl name="key10" style="imageMidiKeyComponent" x="304.71" y="475" maxValue="1" image="Images/Keyboard/Normal/" onImage="Images/Keyboard/Down/" param=""/>
  <uiControl name="key11" style="imageMidiKeyComponent" x="333.01" y="475" maxValue="1" image="Images/Keyboard/Normal/" onImage="Images/Keyboard/Down/" param=""/>
  <uiControl name="key12" style="imageMidiKeyComponent" x="340.46" y="475" maxValue="1" image="Images/Keyboard/Normal/" onImage="Images/Keyboard/Down/" param=""/>
  <uiControl name="key13" style="imageMidiKeyComponent" x="376.2" y="475" maxValue="1" image="Images/Keyboard/Normal/" onImage="Images/Keyboard/Down/" param=""/>
  <uiControl name="key14" style="imageMidiKeyComponent" x="397.05" y="475" maxValue="1" image="Images/Keyboard/Normal/" onImage="Images/Keyboard/Down/" param=""/>
  <uiControl name="key15" style="imageMidiKeyComponent" x="411.94" y="475" maxValue="1" image="Images/Keyboard/Normal/" onImage="Images/Keyboard/Down/" param=""/>
  <uiControl name="key16" style="imageMidiKeyComponent" x="437.76" y="475" maxValue="1" image="Images/Keyboard/Normal/" onImage="Images/Keyboard/Down/" param=""/>
  <uiControl name="key17" style="imageMidiKeyComponent" x="447.69" y="475" maxValue="1" image="Images/Keyboard/Normal/" onImage="Images/Keyboard/Down/" param=""/>
  <uiControl name="key18" style="imageMidiKeyComponent" x="483.43" y="475" maxValue="1" image="Images/Keyboard/Normal/" onImage="Images/Keyboard/Down/" param=""/>
  <uiControl name="key19" style="imageMidiKeyComponent" x="501.8" y="475" maxValue="1" image="Images/Keyboard/Normal/" onImage="Images/Keyboard/Down/" param=""/>
  <uiControl name="key20" style="imageMidiKeyComponent" x="519.17" y="475" maxValue="1" image="Images/Keyboard/Normal/" onImage="Images/Keyboard/Down/" param=""/>
  <uiControl name="key21" style="imageMidiKeyComponent" x="542.5" y="475" maxValue="1" image="Images/Keyboard/Normal/" onImage="Images/Keyboard/Down/" param=""/>
  <uiControl name="key22" style="imageMidiKeyComponent" x="554.91" y="475" maxValue="1" image="Images/Keyboard/Normal/" onImage="Images/Keyboard/Down/" param=""/>
  <uiControl name="key23" style="imageMidiKeyComponent" x="583.21" y="475" maxValue="1" image="Images/Keyboard/Normal/" onImage="Images/Keyboard/Down/" param=""/>
  <uiControl name="key24" style="imageMidiKeyComponent" x="590.66" y="475" maxValue="1" image="Images/Keyboard/Normal/" onImage="Images/Keyboard/Down/" param=""/>
  <uiControl name="key25" style="imageMidiKeyComponent" x="626.4" y="475" maxValue="1" image="Images/Keyboard/Normal/" onImage="Images/Keyboard/Down/" param=""/>
  <uiControl name="key26" style="imageMidiKeyComponent" x="647.25" y="475" maxValue="1" image="Images/Keyboard/Normal/" onImage="Images/Keyboard/Down/" param=""/>
  <uiControl name="key27" style="imageMidiKeyComponent" x="662.14" y="475" maxValue="1" image="Images/Keyboard/Normal/" onImage="Images/Keyboard/Down/" param=""/>
  <uiControl name="key28" style="imageMidiKeyComponent" x="687.96" y="475" maxValue="1" image="Images/Keyboard/Normal/" onImage="Images/Keyboard/Down/" param=""/>
  <uiControl name="key29" style="imageMidiKeyComponent" x="697.89" y="475" maxValue="1" image="Images/Keyboard/Normal/" onImage="Images/Keyboard/Down/" param=""/>
  <uiControl name="key30" style="imageMidiKeyComponent" x="733.63" y="475" maxValue="1" image="Images/Keyboard/Normal/" onImage="Images/Keyboard/Down/" param=""/>
  <uiControl name="key31" style="imageMidiKeyComponent" x="752" y="475" maxValue="1" image="Images/Keyboard/Normal/" onImage="Images/Keyboard/Down/" param=""/>
  <uiControl name="key32" style="imageMidiKeyComponent" x="769.37" y="475" maxValue="1" image="Images/Keyboard/Normal/" onImage="Images/Keyboard/Down/" param=""/>
  <uiControl name="key33" style="imageMidiKeyComponent" x="792.7" y="475" maxValue="1" image="Images/Keyboard/Normal/" onImage="Images/Keyboard/Down/" param=""/>
  <uiControl name="key34" style="imageMidiKeyComponent" x="805.11" y="475" maxValue="1" image="Images/Keyboard/Normal/" onImage="Images/Keyboard/Down/" param=""/>
  <uiControl name="key35" style="imageMidiKeyComponent" x="833.41" y="475" maxValue="1" image="Images/Keyboard/Normal/" onImage="Images/Keyboard/Down/" param=""/>
  <uiControl name="key36" style="imageMidiKeyComponent" x="840.86" y="475" maxValue="1" image="Images/Keyboard/Normal/" onImage="Images/Keyboard/Down/" param=""/>
  <uiControl name="key37" style="imageMidiKeyComponent" x="876.6" y="475" maxValue="1" image="Images/Keyboard/Normal/" onImage="Images/Keyboard/Down/" param=""/>
  <uiControl name="key38" style="imageMidiKeyComponent" x="897.45" y="475" maxValue="1" image="Images/Keyboard/Normal/" onImage="Images/Keyboard/Down/" param=""/>
  <uiControl name="key39" style="imageMidiKeyComponent" x="912.34" y="475" maxValue="1" image="Images/Keyboard/Normal/" onImage="Images/Keyboard/Down/" param=""/>
  <uiControl name="key40" style="imageMidiKeyComponent" x="938.16" y="475" maxValue="1" image="Images/Keyboard/Normal/" onImage="Images/Keyboard/Down/" param=""/>
  <uiControl name="key41" style="imageMidiKeyComponent" x="948.09" y="475" maxValue="1" image="Images/Keyboard/Normal/" onImage="Images/Keyboard/Down/" param=""/>
  <uiControl name="key42" style="imageMidiKeyComponent" x="983.83" y="475" maxValue="1" image="Images/Keyboard/Normal/" onImage="Images/Keyboard/Down/" param=""/>
  <uiControl name="key43" style="imageMidiKeyComponent" x="1002.2" y="475" maxValue="1" image="Images/Keyboard/Normal/" onImage="Images/Keyboard/Down/" param=""/>
  <uiControl name="key44" style="imageMidiKeyComponent" x="1019.57" y="475" maxValue="1" image="Images/Keyboard/Normal/" onImage="Images/Keyboard/Down/" param=""/>
  <uiControl name="key45" style="imageMidiKeyComponent" x="1042.9" y="475" maxValue="1" image="Images/Keyboard/Normal/" onImage="Images/Keyboard/Down/" param=""/>
  <uiControl name="key46" style="imageMidiKeyComponent" x="1055.31" y="475" maxValue="1" image="Images/Keyboard/Normal/" onImage="Images/Keyboard/Down/" param=""/>
  <uiControl name="key47" style="imageMidiKeyComponent" x="1083.61" y="475" maxValue="1" image="Images/Keyboard/Normal/" onImage="Images/Keyboard/Down/" param=""/>
  <uiControl name="key48" style="imageMidiKeyComponent" x="1091.06" y="475" maxValue="1" image="Images/Keyboard/Normal/" onImage="Images/Keyboard/Down/" param=""/>
  <uiControl name="key49" style="imageMidiKeyComponent" x="1126.8" y="475" maxValue="1" image="Images/Keyboard/Normal/" onImage="Images/Keyboard/Down/" param=""/>
  <uiControl name="key50" style="imageMidiKeyComponent" x="1147.65" y="475" maxValue="1" image="Images/Keyboard/Normal/" onImage="Images/Keyboard/Down/" param=""/>
  <uiControl name="key51" style="imageMidiKeyComponent" x="1162.54" y="475" maxValue="1" image="Images/Keyboard/Normal/" onImage="Images/Keyboard/Down/" param=""/>
  <uiControl name="key52" style="imageMidiKeyComponent" x="1188.36" y="475" maxValue="1" image="Images/Keyboard/Normal/" onImage="Images/Keyboard/Down/" param=""/>
  <uiControl name="key53" style="imageMidiKeyComponent" x="1198.29" y="475" maxValue="1" image="Images/Keyboard/Normal/" onImage="Images/Keyboard/Down/" param=""/>
  <uiControl name="key54" style="imageMidiKeyComponent" x="1234.03" y="475" maxValue="1" image="Images/Keyboard/Normal/" onImage="Images/Keyboard/Down/" param=""/>
  <uiControl name="key55" style="imageMidiKeyComponent" x="1252.4" y="475" maxValue="1" image="Images/Keyboard/Normal/" onImage="Images/Keyboard/Down/" param=""/>
  <uiControl name="key56" style="imageMidiKeyComponent" x="1269.77" y="475" maxValue="1" image="Images/Keyboard/Normal/" onImage="Images/Keyboard/Down/" param=""/>
  <uiControl name="key57" style="imageMidiKeyComponent" x="1293.1" y="475" maxValue="1" image="Images/Keyboard/Normal/" onImage="Images/Keyboard/Down/" param=""/>
  <uiControl name="key58" style="imageMidiKeyComponent" x="1305.51" y="475" maxValue="1" image="Images/Keyboard/Normal/" onImage="Images/Keyboard/Down/" param=""/>
  <uiControl name="key59" style="imageMidiKeyComponent" x="1333.81" y="475" maxValue="1" image="Images/Keyboard/Normal/" onImage="Images/Keyboard/Down/" param=""/>
  <uiControl name="key60" style="imageMidiKeyComponent" x="1341.26" y="475" maxValue="1" image="Images/Keyboard/Normal/" onImage="Images/Keyboard/Down/" param=""/>
  <uiControl name="key61" style="imageMidiKeyComponent" x="1377" y="475" maxValue="1" image="Images/Keyboard/Normal/" onImage="Images/Keyboard/Down/" param=""/>
</mainNode>
)QUORLINGUI";
} // namespace

// Returns a pointer to static, null-terminated storage that lives for the whole program. The
// caller must not free it, and calling this again returns the same text without allocating, which
// is why it can be noexcept.
const char* GuiDescription::getText() noexcept
{
    return kGuiDescription;
}
