/*
 * Builds the master LCD page of vibrato, keyboard, voice, unison and glide settings and keeps its
 * four drop-down lists in step with their parameters. Number fields are bound directly. Each list
 * instead has a hidden slider on the same parameter, written by comboBoxChanged through
 * setFromUser and set silently by refreshFromParameters, with static helpers translating between
 * list items and stored values. Three section switches decide which dark covers lie over their
 * columns; updateCovers recomputes them from the page size and switch states after construction,
 * each resize and each switch click.
 */
#include "editor/lcd/LCDVibratoUnisonComp.h"

#include "editor/lcd/LCDDisplayLabel.h"
#include "editor/lcd/LCDDisplayNumberBox.h"
#include "editor/lcd/LCDDisplayTimeNumberBox.h"
#include "editor/lcd/LCDDisplayVerticalSeparator.h"
#include "ui_kit/lookandfeel/Palette.h"

#include <algorithm>

namespace
{
// The voice counts of the voices list, item 1 ("Mono") first.
constexpr std::array<int, 10> kVoiceCounts{1, 2, 4, 8, 12, 16, 20, 24, 28, 32};
// Same order as kVoiceCounts, so item n shows the count kVoiceCounts[n - 1]; item 4 is "8".
const juce::StringArray kVoiceItems{"Mono", "2", "4", "8", "12", "16", "20", "24", "28", "32"};
// The priority value is the selected item ID itself, in both directions.
const juce::StringArray kPriorityItems{"High", "Low", "Last"};
// A stored count of 2 selects item 1; any other count selects item 2 ("4").
const juce::StringArray kUnisonItems{"2", "4"};
// A glide value of 0 selects item 1 ("Const"); item 2 writes 1.
const juce::StringArray kGlideItems{"Const", "Prop"};

// In Section order, so switches[i] decides covers[i]; each string is passed as both arguments of
// addHiddenSwitch.
const std::array<juce::String, 3> kSwitchIds{"Vibrato Enabled", "Unison Enabled", "Glissando Enabled"};

// The covers' share of the page width: the vibrato columns take a third, unison and glide each
// half of 0.166 from 0.8265 on.
constexpr double kSideColumnShare = 0.166 * 0.5;
// Worked through updateCovers for a width of 1200: unison starts at 991, glide at 1091, each of
// those covers is 99 wide, and the vibrato cover spans 400.
constexpr float kUnisonStartShare = 0.8265f;

// A drop-down's design box: 70 by 24 at the given top-left.
juce::Rectangle<int> list (int x, int y)
{
    return {x, y, 70, 24};
}
} // namespace

LCDVibratoUnisonComp::LCDVibratoUnisonComp (const juce::String& pageKey,
                                            KQPluginCore::AudioProcessorBase& processorToUse,
                                            ExtendedCompMappingManager& overlayRegistry)
    : LCDDisplayComp (pageKey, processorToUse, overlayRegistry)
{
    using Time = LCDDisplayTimeNumberBox;
    using Number = LCDDisplayNumberBox;

    addWidget<LCDDisplayVerticalSeparator> ({5, 38, 5, 134}, "67%", 5);
    addWidget<LCDDisplayLabel> (rowCell (11, 38), "Vibrato");
    addWidget<LCDDisplayLabel> (rowCell (11, 66), "Delay");
    auto vibratoDelay = addWidget<Time> (rowCell (11, 94), "67%");
    addWidget<LCDDisplayLabel> (rowCell (11, 122), "Error");
    auto vibratoError = addWidget<Number> (rowCell (11, 150), "67%");
    addWidget<LCDDisplayLabel> (rowCell (101, 66), "Attack");
    auto vibratoAttack = addWidget<Time> (rowCell (101, 94), "67%");
    addWidget<LCDDisplayLabel> (rowCell (101, 122), "Amt<MW");
    auto wheelAmount = addWidget<Number> (rowCell (101, 150), "67%");

    addWidget<LCDDisplayVerticalSeparator> ({365, 38, 5, 134}, "67%", 5);
    addWidget<LCDDisplayLabel> (rowCell (371, 38), "Keyboard");
    addWidget<LCDDisplayLabel> (rowCell (371, 66), "Octave");
    auto octave = addWidget<Number> (rowCell (371, 94), "67%");
    addWidget<LCDDisplayLabel> (rowCell (371, 122), "PB Range");
    auto bendRange = addWidget<Number> (rowCell (371, 150), "67%");
    addWidget<LCDDisplayLabel> (rowCell (461, 66), "Semi");
    auto semitones = addWidget<Number> (rowCell (461, 94), "67%");
    addWidget<LCDDisplayLabel> (rowCell (461, 122), "Stretch");
    auto stretch = addWidget<Number> (rowCell (461, 150), "67%");
    addWidget<LCDDisplayLabel> (rowCell (551, 66), "Detune");
    auto detune = addWidget<Number> (rowCell (551, 94), "67%");
    addWidget<LCDDisplayLabel> (rowCell (551, 122), "Error");
    auto keyboardError = addWidget<Number> (rowCell (551, 150), "67%");
    addWidget<LCDDisplayLabel> (rowCell (641, 66), "Voices");
    voicesList = addWidget<LCDDisplayComboBox> (list (641, 94), "26%");
    addWidget<LCDDisplayLabel> (rowCell (641, 122), "Priority");
    priorityList = addWidget<LCDDisplayComboBox> (list (641, 150), "26%");

    addWidget<LCDDisplayVerticalSeparator> ({905, 38, 5, 134}, "67%", 5);
    addWidget<LCDDisplayLabel> (rowCell (911, 38), "Unison");
    addWidget<LCDDisplayLabel> (rowCell (911, 66), "Voices");
    unisonVoicesList = addWidget<LCDDisplayComboBox> (list (911, 94), "26%");
    addWidget<LCDDisplayLabel> (rowCell (911, 122), "Delay");
    auto unisonDelay = addWidget<Time> (rowCell (911, 150), "67%");

    addWidget<LCDDisplayVerticalSeparator> ({995, 38, 5, 80}, "67%", 3);
    addWidget<LCDDisplayLabel> (rowCell (1001, 38), "Glide");
    addWidget<LCDDisplayLabel> (rowCell (1001, 66), "Mode");
    glideModeList = addWidget<LCDDisplayComboBox> (list (1001, 94), "26%");

    for (auto* percent : {vibratoError.get(), wheelAmount.get(), stretch.get(), keyboardError.get()})
        percent->setSuffix ("%");
    semitones->setSuffix ("st");

    voicesList->setItems (kVoiceItems, 0);
    priorityList->setItems (kPriorityItems, 0);
    unisonVoicesList->setItems (kUnisonItems, 0);
    glideModeList->setItems (kGlideItems, 0);

    bindField (*vibratoDelay, "Vibrato Delay");
    bindField (*vibratoError, "Vibrato Error");
    bindField (*vibratoAttack, "Vibrato Attack");
    bindField (*wheelAmount, "Vibrato MW_Amt");
    bindField (*octave, "Keyboard Octave");
    bindField (*bendRange, "Keyboard Pitch Bend Range");
    bindField (*semitones, "Keyboard Semi");
    bindField (*stretch, "Keyboard Stretch Tuning");
    bindField (*detune, "Keyboard Detune");
    bindField (*keyboardError, "Keyboard Error");
    bindField (*unisonDelay, "Unison Delay");

    // Each list is paired with a hidden slider on its parameter; the list shows the value and the
    // slider carries the user's writes.
    voicesValue = &addHiddenSlider ("_voicesValue", "Voices");
    bindList (*voicesList, "Voices");
    priorityValue = &addHiddenSlider ("_priorityValue", "Voice Priority");
    bindList (*priorityList, "Voice Priority");
    unisonVoicesValue = &addHiddenSlider ("_unisonVoicesValue", "Unison Voices");
    bindList (*unisonVoicesList, "Unison Voices");
    glideModeValue = &addHiddenSlider ("_glideModeValue", "Glissando Mode");
    bindList (*glideModeList, "Glissando Mode");

    // Added after every widget, so each cover lies above its section's widgets in the child order.
    for (auto& sectionCover : covers)
    {
        sectionCover.setColour (juce::Label::backgroundColourId, juce::Colour (Palette::lcdSectionCover));
        addAndMakeVisible (sectionCover);
    }
    // Kept so buttonClicked can recognise the section switches and updateCovers can read their
    // states.
    for (size_t i = 0; i < kSwitchIds.size(); ++i)
        switches[i] = &addHiddenSwitch (kSwitchIds[i], kSwitchIds[i]);
    // resized() repeats this once the page has its real size.
    updateCovers();
}

// Returns the 1-based item for an exact count: 8 gives 4, while 3 or 33 gives 0.
int LCDVibratoUnisonComp::voicesItemForValue (int voices)
{
    for (size_t i = 0; i < kVoiceCounts.size(); ++i)
        if (kVoiceCounts[i] == voices)
            return (int)i + 1;
    return 0;
}

int LCDVibratoUnisonComp::voicesForItem (int item)
{
    // Items outside 1..10, such as 0 or 11, fall back to the last count, 32.
    return item >= 1 && item <= (int)kVoiceCounts.size() ? kVoiceCounts[(size_t)item - 1]
                                                         : kVoiceCounts.back();
}

void LCDVibratoUnisonComp::showVoices (float voices)
{
    auto& box = voicesList->getComboBox();
    // Rounded first, so 7.6 shows item 4 ("8"), while 6 shows the text "6".
    const auto count = juce::roundToInt (voices);
    if (const auto item = voicesItemForValue (count); item > 0)
        box.setSelectedId (item, juce::dontSendNotification);
    else
        // A count the list has no item for (automation may set any whole number): shown as it
        // is rather than as a neighbour the engine does not play.
        box.setText (juce::String (count), juce::dontSendNotification);
}

void LCDVibratoUnisonComp::refreshFromParameters()
{
    // Each value goes to its hidden slider and list without notifications, so comboBoxChanged is
    // not called and nothing is written back.
    const auto voices = getParameterValue ("Voices");
    voicesValue->setValue (voices, juce::dontSendNotification);
    showVoices (voices);

    const auto priority = getParameterValue ("Voice Priority");
    priorityValue->setValue (priority, juce::dontSendNotification);
    priorityList->getComboBox().setSelectedId ((int)priority, juce::dontSendNotification);

    const auto unisonVoices = getParameterValue ("Unison Voices");
    unisonVoicesValue->setValue (unisonVoices, juce::dontSendNotification);
    unisonVoicesList->getComboBox().setSelectedId (unisonItemForValue ((int)unisonVoices),
                                                   juce::dontSendNotification);

    const auto glideMode = getParameterValue ("Glissando Mode");
    glideModeValue->setValue (glideMode, juce::dontSendNotification);
    // A glide value of 1.0 gives ID 2 ("Prop"); the cast truncates, so 0.9 still gives ID 1.
    glideModeList->getComboBox().setSelectedId ((int)(glideMode + 1.0f), juce::dontSendNotification);
}

void LCDVibratoUnisonComp::comboBoxChanged (juce::ComboBox* box)
{
    // ID 0 means the box's text matches no item, as after showVoices writes a count the list
    // lacks, so nothing is written.
    if (box == nullptr || box->getSelectedId() <= 0)
        return;

    const auto item = box->getSelectedId();
    // The voices item becomes a count: item 1 ("Mono") writes 1, item 10 writes 32.
    if (box == &voicesList->getComboBox())
        setFromUser (*voicesValue, voicesForItem (item));
    else if (box == &priorityList->getComboBox())
        setFromUser (*priorityValue, item);
    else if (box == &unisonVoicesList->getComboBox())
        setFromUser (*unisonVoicesValue, unisonVoicesForItem (item));
    else if (box == &glideModeList->getComboBox())
        setFromUser (*glideModeValue, item == 1 ? 0.0 : 1.0);
}

void LCDVibratoUnisonComp::setSectionEnabled (bool)
{
    updateCovers();
}

void LCDVibratoUnisonComp::resized()
{
    // The base lays out the widgets first; the covers then follow the new size.
    LCDDisplayComp::resized();
    updateCovers();
}

void LCDVibratoUnisonComp::buttonClicked (juce::Button* button)
{
    // Other buttons leave the covers as they are.
    if (std::find (switches.begin(), switches.end(), button) != switches.end())
        updateCovers();
}

void LCDVibratoUnisonComp::updateCovers()
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto side = (int)(w * kSideColumnShare);
    const auto unisonX = (int)((float)w * kUnisonStartShare);
    const auto glideX = (int)((double)((float)w * kUnisonStartShare) + w * kSideColumnShare);
    const std::array<juce::Rectangle<int>, 3> areas{
        juce::Rectangle<int> (0, 0, w / 3, h), {unisonX, 0, side, h}, {glideX, 0, side, h}};

    for (size_t i = 0; i < covers.size(); ++i)
    {
        // A switch not yet stored counts as on and so gets no cover.
        const bool isOn = switches[i] == nullptr || switches[i]->getToggleState();
        if (isOn)
        {
            // Empty bounds hide the cover without changing its visibility.
            covers[i].setBounds ({});
        }
        else
        {
            // Raised without taking keyboard focus, so it stays over any sibling brought forward
            // since construction.
            covers[i].toFront (false);
            covers[i].setBounds (areas[i]);
        }
    }
}
