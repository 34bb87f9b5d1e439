#pragma once

#include "editor/lcd/LCDAdsrComponent.h"
#include "editor/lcd/LCDDisplayComboBox.h"
#include "editor/lcd/LCDDisplayComp.h"
#include "editor/lcd/LCDDisplayLabel.h"
#include "editor/lcd/LCDDisplayNumberBox.h"
#include "editor/lcd/LCDDisplayTimeNumberBox.h"
#include "editor/lcd/LCDDisplayVerticalSeparator.h"

#include <initializer_list>

/** What the amplifier and filter pages share: the envelope, drawn and draggable on the left and
    as numbers along the top row (velocity amounts, attack, decay, sustain level and time,
    release, loop), with the slope, legato and free switches in the view's header.

    The parameter IDs are "<key> <prefix><suffix>": the amplifier's envelope has no prefix
    ("Amp1 Attack"), the filter's has "Env " ("Filter1 Env Attack"). The pages add their
    modulation rows below.

    The view shows attack, decay and release as positions 0..1 on a curve that gives short times
    room: position = ((time - 5 ms) / 14995 ms) ^ 0.3. The sustain time is the parameter's value
    / 1000 of a segment. Message thread.
*/
class LCDEnvelopePageComp : public LCDDisplayComp, public NewAdsrComponent::Listener
{
public:
    /** Attack, decay or release time (ms) to the view's position, and back. */
    static float timeToPosition (float milliseconds);
    static float positionToTime (float position);

    ~LCDEnvelopePageComp() override;

    /** Loop list, slope, legato and free, and the envelope view, from their parameters. */
    void refreshFromParameters() override;

    /** The time and level fields move the view; the hidden slope, legato and free sliders set
        its header. A page with sliders or lists of its own overrides these two and calls them. */
    void sliderValueChanged (juce::Slider* slider) override;
    /** The loop list: the user's choice goes to the loop parameter. */
    void comboBoxChanged (juce::ComboBox* box) override;

    // The user's edits in the envelope view, to the parameters of what was edited.
    void envelopeChanged (const EnvelopeValues& values) override;
    void slopeChanged (bool isExponential) override;
    void legatoChanged (bool isOn) override;
    void freeChanged (bool isOn) override;
    void envelopeDragStarted() override;
    void envelopeDragEnded() override;

    NewAdsrComponent& getEnvelopeView() noexcept { return envelopeView->getView(); }
    LCDDisplayComboBox& getLoopList() noexcept { return *loopList; }

protected:
    LCDEnvelopePageComp (const juce::String& key, KQPluginCore::AudioProcessorBase& processor,
                         ExtendedCompMappingManager& overlays, const juce::String& envelopePrefix);

    /** "<key> <prefix><suffix>". */
    juce::String envelopeId (const juce::String& suffix) const { return parameterId (prefix + suffix); }

    /** A group of modulation amounts in the rows under the envelope's fields, from design column
        `x`: its title, then one field per source 90 apart, each under its source's name ("LFO",
        "Key", "Env", in that order). `ids` are the amounts' parameters (-1..1 before binding, 2
        decimals), one per source shown. */
    void addModulationGroup (int x, const juce::String& title, int titleWidth,
                             std::initializer_list<juce::String> ids);

private:
    void bindEnvelope();
    void showSustainTimeAsEngineTime();

    juce::String prefix;

    std::shared_ptr<LCDAdsrComponent> envelopeView;
    std::shared_ptr<LCDDisplayNumberBox> attackVelocity;
    std::shared_ptr<LCDDisplayNumberBox> envelopeVelocity;
    std::shared_ptr<LCDDisplayTimeNumberBox> attackTime;
    std::shared_ptr<LCDDisplayTimeNumberBox> decayTime;
    std::shared_ptr<LCDDisplayNumberBox> sustainLevel;
    std::shared_ptr<LCDDisplayTimeNumberBox> sustainTime;
    std::shared_ptr<LCDDisplayTimeNumberBox> releaseTime;
    std::shared_ptr<LCDDisplayComboBox> loopList;

    juce::Slider* loopMode = nullptr;
    juce::Slider* slopeValue = nullptr;
    juce::Slider* legatoValue = nullptr;
    juce::Slider* freeValue = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LCDEnvelopePageComp)
};
