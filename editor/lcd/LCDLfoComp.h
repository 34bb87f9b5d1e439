#pragma once

#include "editor/lcd/LCDDisplayButton.h"
#include "editor/lcd/LCDDisplayComboBox.h"
#include "editor/lcd/LCDDisplayComp.h"
#include "editor/lcd/LCDDisplayNumberBox.h"
#include "editor/lcd/LCDWaveformSelComponent.h"

#include <array>

/** The LFO page, shared by the "LFO1" and "LFO2" sections: LFO 1 in the upper half, LFO 2 in
    the lower. Each half shows a picture of its wave and its waveform, pulse width, rate (free in
    hertz or synchronised to the tempo as a note length such as "1/4" or "1/8t", whichever the
    LFO's sync switch chooses), retrigger ("R"), phase offset, delay and attack; it lies under a
    dark cover while its LFO is off.

    The picture draws as many cycles as the rate (hertz, or the index of the synchronised rate),
    starts at the phase offset and follows the pulse width. The page's IDs do not depend on its
    key, and it uses neither the base's section switch nor its cover. Message thread.
*/
class LCDLfoComp : public LCDDisplayComp
{
public:
    static constexpr int kNumLfos = 2;

    LCDLfoComp (const juce::String& key, KQPluginCore::AudioProcessorBase& processor,
                ExtendedCompMappingManager& overlays);

    /** Wave lists and pictures, retrigger buttons, rates. Writes nothing. */
    void refreshFromParameters() override;
    /** The argument is ignored: each half's cover follows its own LFO's switch. */
    void setSectionEnabled (bool) override;
    /** Pulse width, offset and rate move the picture; the sync switch shows its rate field. */
    void sliderValueChanged (juce::Slider* slider) override;
    /** A retrigger button to its parameter; an LFO switch moves its cover. */
    void buttonClicked (juce::Button* button) override;
    /** A wave list to its parameter and picture. */
    void comboBoxChanged (juce::ComboBox* box) override;

    /** The controls of one LFO (index 0 for LFO 1). */
    struct Half
    {
        juce::String name; // "LFO1", "LFO2"
        std::shared_ptr<LCDWaveformSelComponent> picture;
        std::shared_ptr<LCDDisplayComboBox> waveList;
        std::shared_ptr<LCDDisplayNumberBox> pulseWidth;
        std::shared_ptr<LCDDisplayNumberBox> freeRate;
        std::shared_ptr<LCDDisplayNumberBox> syncRate;
        std::shared_ptr<LCDDisplayButton> retrigger;
        std::shared_ptr<LCDDisplayNumberBox> offset;
        juce::Slider* waveValue = nullptr;
        juce::Slider* retriggerValue = nullptr;
        juce::Slider* syncValue = nullptr;
        juce::Button* enabledSwitch = nullptr;
        juce::Label cover;
    };

    Half& getHalf (int lfo) noexcept { return halves[(size_t)lfo]; }
    const juce::Label& getLfoCover (int lfo) const noexcept { return halves[(size_t)lfo].cover; }

    /** The picture's phase for an offset in degrees. */
    static float offsetToPhase (double degrees);

private:
    void buildHalf (Half& half, int row);
    void bindHalf (Half& half);
    void showRate (Half& half);
    void updateCovers();

    std::array<Half, kNumLfos> halves;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LCDLfoComp)
};
