#pragma once

#include "editor/lcd/LCDEnvelopePageComp.h"

/** The page of one filter ("Filter1" or "Filter2"): its envelope (LCDEnvelopePageComp, the
    parameters "<key> Env ..."), the drive, the slope of the filter's mode, and the cutoff and
    resonance modulation by LFO, keyboard and envelope. The first filter is modulated by LFO 1,
    the second by LFO 2. Cutoff and resonance themselves are knobs of the synth panel.

    The slope list offers the two variants of the current mode's kind: "12 dB" / "24 dB" for the
    low-pass and high-pass modes, "6 dB" / "12 dB" for the others; choosing one keeps the kind.
    Message thread.
*/
class LCDFilterComp : public LCDEnvelopePageComp
{
public:
    LCDFilterComp (const juce::String& key, KQPluginCore::AudioProcessorBase& processor,
                   ExtendedCompMappingManager& overlays);

    /** The envelope page's lists and view, then the drive and slope lists. Writes nothing. */
    void refreshFromParameters() override;
    /** The hidden mode slider rebuilds the slope list; the rest is the envelope page's. */
    void sliderValueChanged (juce::Slider* slider) override;
    /** Drive and slope lists to their parameters; the loop list is the envelope page's. */
    void comboBoxChanged (juce::ComboBox* box) override;

    /** The slope list's two items for a filter mode (1..10). */
    static juce::StringArray slopeItemsForMode (int mode);
    /** The list item (1 or 2) a mode selects: the first variant of a kind is odd, its "type 2"
        variant even. */
    static int slopeItemForMode (int mode);
    /** The mode of the same kind as `mode` with the slope of `item` (1 or 2). */
    static int modeForSlope (int mode, int item);

    LCDDisplayComboBox& getDriveList() noexcept { return *driveList; }
    LCDDisplayComboBox& getSlopeList() noexcept { return *slopeList; }

private:
    void rebuildSlopeList();

    std::shared_ptr<LCDDisplayComboBox> driveList;
    std::shared_ptr<LCDDisplayComboBox> slopeList;
    juce::Slider* driveValue = nullptr;
    juce::Slider* modeValue = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LCDFilterComp)
};
