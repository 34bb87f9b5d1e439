#pragma once

#include <juce_core/juce_core.h>

/*  The colours of the editor, the preset browser and the kit's widgets, in one place.

    Every value is 0xAARRGGBB, turned into a colour where it is used: `juce::Colour (Palette::x)`.
    A name says what it colours, not what it looks like; two names may share a value today and
    part later. Colours a widget computes (a tint of one of these, a hover shade) stay with the
    widget, and so does "nothing" (juce::Colours::transparentBlack).

    Any thread: plain constants.
*/
namespace Palette
{
// Popup menus outside the LCD: the preset menu, combo-box lists, the settings page.
constexpr juce::uint32 popupMenuBackground = 0xff000000;
constexpr juce::uint32 popupMenuHighlight = 0xff17181b;

// The editor's tooltip box.
constexpr juce::uint32 tooltipFill = 0xff202020;
constexpr juce::uint32 tooltipOutline = 0xff000000;
constexpr juce::uint32 tooltipText = 0xffffffff;

// Dialog windows' frame and title bar.
constexpr juce::uint32 dialogTitleBar = 0xff484848; // also the frame and the border
// Painted under the border; shows only where the border does not cover it.
constexpr juce::uint32 dialogWindowBackground = 0xffff0000;
constexpr juce::uint32 dialogTitleText = 0xffffffff;
constexpr juce::uint32 dialogTitleSeparator = 0xff343434;
constexpr juce::uint32 dialogResizerLight = 0xffd3d3d3;
constexpr juce::uint32 dialogResizerDark = 0xff555555;

// The mark over a control or an LCD field in the MIDI-learn and macro views.
constexpr juce::uint32 mappingMarkFill = 0x33da00ed;    // the outline's colour at alpha 0.2
constexpr juce::uint32 mappingMarkOutline = 0xffda00ed; // also its glow

// Tables and scroll bars of the kit's looks.
constexpr juce::uint32 tableHeaderSortMark = 0x99000000;
constexpr juce::uint32 scrollBarThumb = 0xffdedede; // drawn at a quarter alpha

// The default look (the standalone settings page): boxes and text selection.
constexpr juce::uint32 defaultBoxBackground = 0xff242424; // combo boxes and list boxes
constexpr juce::uint32 defaultTextHighlight = 0xff464646;

// The macro panel's dials.
constexpr juce::uint32 macroDialTrack = 0xff363636;
constexpr juce::uint32 macroDialValue = 0xffffb608;
constexpr juce::uint32 macroDialBodyLight = 0xff696969; // the body's gradient, lit from the top left
constexpr juce::uint32 macroDialBodyDark = 0xff424242;

// The macro panel's buttons (a grey pill, a darker gradient while on).
constexpr juce::uint32 pillButtonFillOff = 0xff656565;
constexpr juce::uint32 pillButtonFillOnTop = 0xff424242;
constexpr juce::uint32 pillButtonFillOnBottom = 0xff505050;
constexpr juce::uint32 pillButtonOutline = 0xff000000;

// The kit's flat text button in its two colour types (1: no fill while off; 2: grey).
constexpr juce::uint32 textButtonFillOff = 0xff424242;
constexpr juce::uint32 textButtonFillOn = 0xffffa700;
constexpr juce::uint32 textButtonTextOff = 0xffffffff;
constexpr juce::uint32 textButtonTextOn = 0xff000000;

// The number boxes' value fields.
constexpr juce::uint32 numberBoxText = 0xfff5f5f5;
constexpr juce::uint32 numberBoxThumb = 0xff324a76; // cornflower blue (100, 149, 237) at half per channel

// The kit's sliders: flat bars (blue on grey, or orange on black for the "Type2" ID) and rotaries.
constexpr juce::uint32 sliderBarBackground = 0xff2d2d2d;
constexpr juce::uint32 sliderBarTrack = 0xff151515;
constexpr juce::uint32 sliderBarFill = 0xff00aaee;
constexpr juce::uint32 sliderBarType2Background = 0xff191919;
constexpr juce::uint32 sliderBarType2Track = 0xff2d2d2d;
constexpr juce::uint32 sliderBarType2Fill = 0xffffa700;
constexpr juce::uint32 rotaryTrack = 0xff191919;
constexpr juce::uint32 rotaryValue = 0xff68a1d5;
constexpr juce::uint32 rotaryKnob = 0xff656565;
constexpr juce::uint32 rotaryPointer = 0xff191919;

// The kit's generic panels, bands, separators and tick boxes.
constexpr juce::uint32 bandBackground = 0xff2d2d2d; // a band's defaults
constexpr juce::uint32 bandText = 0xffffffff;
constexpr juce::uint32 separator = 0xff000000;
constexpr juce::uint32 combiModeBackground = 0xff424242;
constexpr juce::uint32 combiModeText = 0xff68a1d5;
constexpr juce::uint32 timePolarityBackground = 0xff424242;
constexpr juce::uint32 toggleTickFill = 0xffffffff;

// The kit's envelope editor: its panel and the graph with the A/D/S/R handles.
constexpr juce::uint32 envelopePanelBackground = 0xff424242;
constexpr juce::uint32 envelopeGraphBackground = 0xff1e1e1e; // also the fill of a handle not selected
constexpr juce::uint32 envelopeGraphLine = 0xffb7b7b7;
constexpr juce::uint32 envelopeGraphEndPoint = 0xffffffff;
constexpr juce::uint32 envelopeGraphReadout = 0xffffffff;
constexpr juce::uint32 envelopeHandleFrame = 0xffffffff;
constexpr juce::uint32 envelopeHandleLetter = 0xffffffff;
constexpr juce::uint32 envelopeHandleSelectedFill = 0xffffffff;
constexpr juce::uint32 envelopeHandleSelectedLetter = 0xff000000;

// The editor's frame: the backdrop's placeholder, the sound-off cover, the splash's version.
constexpr juce::uint32 backdropPlaceholderTop = 0xff26292e; // the backdrop picture's own graphite gradient
constexpr juce::uint32 backdropPlaceholderBottom = 0xff16181b;
constexpr juce::uint32 soundOffCover = 0x80000000; // black at half alpha
constexpr juce::uint32 splashVersionText = 0xff212020;
constexpr juce::uint32 missingResourcesAlertBackground = 0xff000000;

// The editor's header and status bar.
constexpr juce::uint32 headerBottomLine = 0xff3d3d3d;
constexpr juce::uint32 statusBarBackground = 0xff222121;
constexpr juce::uint32 statusBarTopEdge = 0xff1a1a1a;
constexpr juce::uint32 statusBarText = 0xffa7a7a7;

// The LCD display: white lines and text on dark glass, blue popup menus.
constexpr juce::uint32 lcdLabelText = 0xffb7bfcf;
constexpr juce::uint32 lcdSectionCover = 0x4c000000; // black at alpha 76 over a section switched off
constexpr juce::uint32 lcdButtonFrame = 0xffffffff;  // and the fill while the button is on
constexpr juce::uint32 lcdButtonTextOn = 0xff23629f; // the popup blue, readable on the white fill
constexpr juce::uint32 lcdButtonTextOff = 0xffffffff;
constexpr juce::uint32 lcdPopupMenuBackground = 0xff23629f;
constexpr juce::uint32 lcdPopupMenuHighlight = 0xff2c68a3;
constexpr juce::uint32 lcdPopupMenuOutline = 0xffffffff;
constexpr juce::uint32 lcdEnvelopeCurve = 0xffffffff;
constexpr juce::uint32 lcdPitchEnvelopeAxis = 0xffb7bfcf;  // the zero line and its "0" marks
constexpr juce::uint32 lcdPitchEnvelopeCurve = 0xffffffff; // the lines and their handles
constexpr juce::uint32 lcdWaveform = 0xff00ffff;

// The MIDI-learn and macro panels, twins in one design.
constexpr juce::uint32 mappingHeadingText = 0xffdedede;
constexpr juce::uint32 mappingPanelBackground = 0xff1d1d1d; // black brightened by 0.13
constexpr juce::uint32 mappingListBackground = 0xff2b2b2b;
constexpr juce::uint32 mappingRowSeparator = 0x40dedede;  // the headings' colour at alpha 0x40
constexpr juce::uint32 midiColumnRule = 0x40dedede;       // the headings' colour at alpha 0x40
constexpr juce::uint32 midiListSelectedRow = 0x26ffa700;  // the accent colour at alpha 0x26
constexpr juce::uint32 macroListSelectedRow = 0xffadd8e6; // light blue
constexpr juce::uint32 macroDialsBackground = 0xff1d1d1d; // black brightened by 0.13
constexpr juce::uint32 macroNameText = 0xffdedede;
constexpr juce::uint32 macroNameFrame = 0xffdedede; // in the master view

// The preset browser's panels and search field.
constexpr juce::uint32 browserBackground = 0xff2d2d2d;
constexpr juce::uint32 browserPanelDivider = 0xff000000; // behind the library and between the panels
constexpr juce::uint32 browserCentreBackground = 0xff313131;
constexpr juce::uint32 browserSearchBackground = 0xff2d2d2d;
constexpr juce::uint32 browserSearchOutline = 0xff242424;
constexpr juce::uint32 browserSearchHint = 0xffffffff;
constexpr juce::uint32 browserLibraryBackground = 0xff202020;
constexpr juce::uint32 browserFilterMenuBackground = 0xff202020;
constexpr juce::uint32 browserDetailsBackground = 0xff2d2d2d;
constexpr juce::uint32 browserDetailsName = 0xffffa918;
constexpr juce::uint32 browserDialogBackground = 0xff484848;

// The preset browser's table: every row alike, the selected ones in the accent colour.
constexpr juce::uint32 browserTableBackground = 0xff2d2d2d;
constexpr juce::uint32 browserTableText = 0xffffffff;
constexpr juce::uint32 browserTableHeaderBackground = 0xff646464;
constexpr juce::uint32 browserTableHeaderText = 0xffffffff;
constexpr juce::uint32 browserTableScrollThumb = 0xff5a5a5a; // quiet on the dark rows
constexpr juce::uint32 browserRowBackground = 0xff343434;
constexpr juce::uint32 browserRowSelectedBackground = 0xffffa918;
constexpr juce::uint32 browserRowLine = 0xff242424;
constexpr juce::uint32 browserRowText = 0xffffffff;
constexpr juce::uint32 browserRowSelectedText = 0xff000000;

// The preset browser's chips (tags, types, the save form's groups) and search-term chips.
constexpr juce::uint32 chipOutlineOff = 0xffd3d3d3;
constexpr juce::uint32 chipTextOff = 0xffffffff;
constexpr juce::uint32 chipAccentOn = 0xffffa918; // outline and text while on
constexpr juce::uint32 searchChipFill = 0xff000000;
constexpr juce::uint32 searchChipOutline = 0xffffa918;

// The save form's fields.
constexpr juce::uint32 saveFieldBackground = 0xff2d2d2d;
constexpr juce::uint32 saveDescriptionHint = 0xffffffff;
} // namespace Palette
