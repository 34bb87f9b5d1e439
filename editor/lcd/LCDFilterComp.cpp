/*
 * Builds the filter page on the envelope page and keeps the drive and slope lists in step with the
 * "Drive" and "Mode" parameters. Each list has a hidden slider attached to its parameter, and a
 * user's choice is written back through that slider with setFromUser. The slope list is rebuilt
 * from the current mode whenever the mode slider changes, the parameters are refreshed or a slope
 * is chosen. A slope choice can only move between the two modes of one pair (1/2, 3/4 … 9/10).
 */
#include "editor/lcd/LCDFilterComp.h"

namespace
{
const juce::StringArray kDrives{"Off", "Sym1", "Sym2", "Sym3", "Asym1", "Asym2", "Asym3"};
// Shown until the first refresh puts the parameter's drive there.
constexpr int kInitialDriveIndex = 4;

constexpr int kFirstMode = 1;
constexpr int kLastMode = 10;
// The filter's low-pass modes are 1 and 2, its high-pass modes 7 and 8 (3/4 band-pass, 5/6
// notch, 9/10 formant): those two kinds have the 12 and 24 dB slopes.
constexpr int kLowPassFirst = 1;
constexpr int kHighPassFirst = 7;

juce::Rectangle<int> list (int x)
{
    return {x, 150, 70, 24};
}

/** The odd mode of the pair `mode` belongs to. */
int firstOfPair (int mode)
{
    // The mode is clamped first, so 0 counts as 1 and 12 as 10. An even mode then steps down one:
    // 8 gives 8 - (7 % 2) = 7, and 7 stays 7.
    const auto m = juce::jlimit (kFirstMode, kLastMode, mode);
    return m - (m - kFirstMode) % 2;
}
} // namespace

LCDFilterComp::LCDFilterComp (const juce::String& pageKey, KQPluginCore::AudioProcessorBase& processorToUse,
                              ExtendedCompMappingManager& overlayRegistry)
    : LCDEnvelopePageComp (pageKey, processorToUse, overlayRegistry, "Env ")
{
    // Any key that does not end in "1" gets LFO 2's modulation IDs.
    const auto lfo = pageKey.endsWith ("1") ? juce::String ("LFO1") : juce::String ("LFO2");

    addWidget<LCDDisplayVerticalSeparator> ({365, 10, 5, 164}, "67%", 6);

    addWidget<LCDDisplayLabel> (rowCell (371, 122), "Drive");
    driveList = addWidget<LCDDisplayComboBox> (list (371), "67%");
    driveList->setItems (kDrives, kInitialDriveIndex);
    addWidget<LCDDisplayLabel> (rowCell (461, 122), "SVF Slope");
    slopeList = addWidget<LCDDisplayComboBox> (list (461), "67%");

    addModulationGroup (
        551, "Cutoff Mod", 84,
        {parameterId ("Freq Mod " + lfo), parameterId ("Freq Mod Keyboard"), parameterId ("Freq Mod Env")});
    addModulationGroup (
        821, "Res Mod", 150,
        {parameterId ("Res Mod " + lfo), parameterId ("Res Mod Keyboard"), parameterId ("Res Mod Env")});

    driveValue = &addHiddenSlider ("_driveValue", parameterId ("Drive"));
    bindList (*driveList, parameterId ("Drive"));
    modeValue = &addHiddenSlider ("_fltSlpValue", parameterId ("Mode"));
    bindList (*slopeList, parameterId ("Mode"));

    // This needs modeValue, so it stays after the hidden mode slider is added. The list then shows
    // the attached parameter's mode.
    rebuildSlopeList();
}

juce::StringArray LCDFilterComp::slopeItemsForMode (int mode)
{
    const auto first = firstOfPair (mode);
    if (first == kLowPassFirst || first == kHighPassFirst)
        return {"12 dB", "24 dB"};
    return {"6 dB", "12 dB"};
}

int LCDFilterComp::slopeItemForMode (int mode)
{
    // Mode 7 gives item 1 and mode 8 gives item 2.
    return mode % 2 != 0 ? 1 : 2;
}

int LCDFilterComp::modeForSlope (int mode, int item)
{
    // Mode 8 with item 1 gives pair 7, so the result is 7. Mode 3 with item 2 gives 3 + 1 = 4. Any
    // item other than 2 picks the odd mode.
    return firstOfPair (mode) + (item == 2 ? 1 : 0);
}

void LCDFilterComp::rebuildSlopeList()
{
    const auto mode = (int)modeValue->getValue();
    // The second argument is the 0-based index, hence the item minus one.
    slopeList->setItems (slopeItemsForMode (mode), slopeItemForMode (mode) - 1);
}

void LCDFilterComp::refreshFromParameters()
{
    LCDEnvelopePageComp::refreshFromParameters();

    const auto drive = getParameterValue (parameterId ("Drive"));
    driveValue->setValue (drive, juce::dontSendNotification);
    driveList->getComboBox().setSelectedId ((int)drive, juce::dontSendNotification);

    // The value is set without notification, so sliderValueChanged does not run and the list is
    // rebuilt here instead.
    modeValue->setValue (getParameterValue (parameterId ("Mode")), juce::dontSendNotification);
    rebuildSlopeList();
}

void LCDFilterComp::sliderValueChanged (juce::Slider* slider)
{
    if (slider == modeValue)
        rebuildSlopeList();
    else if (slider != driveValue)
        LCDEnvelopePageComp::sliderValueChanged (slider);
}

void LCDFilterComp::comboBoxChanged (juce::ComboBox* box)
{
    if (box == nullptr)
        return;

    const auto item = box->getSelectedId();
    if (box == &driveList->getComboBox())
    {
        // getSelectedId is 0 when nothing is selected, and then nothing is written.
        if (item > 0)
            setFromUser (*driveValue, item);
    }
    else if (box == &slopeList->getComboBox())
    {
        // The pair the parameter holds now, not the one the list was built for: both are the
        // same unless the mode moved while the list was open.
        const auto mode = (int)getParameterValue (parameterId ("Mode"));
        if (item > 0)
            setFromUser (*modeValue, modeForSlope (mode, item));
        // The list is rebuilt even when nothing was written, so it shows the parameter's item
        // again.
        rebuildSlopeList();
    }
    else
    {
        LCDEnvelopePageComp::comboBoxChanged (box);
    }
}
