#pragma once

#include "editor/lcd/LCDDisplayComboBox.h"
#include "editor/lcd/LCDDisplayComp.h"
#include "editor/lcd/LCDDisplayLabel.h"
#include "editor/lcd/LCDDisplayNumberBox.h"
#include "editor/lcd/LCDPitchEnvComponent.h"

/** The page of one oscillator ("Osc1" or "Osc2"): its pitch envelope (drawn, draggable, and as
    numbers), pitch modulation by LFO and keyboard, pulse width and its LFO modulation, and the
    partner mode, sub-oscillator or hard sync, with the sub level or the sync ratio. The first
    oscillator is modulated by LFO 1, the second by LFO 2. Message thread.
*/
class LCDOscComp : public LCDDisplayComp, public NewPitchEnvComponent::Listener
{
public:
    LCDOscComp (const juce::String& key, KQPluginCore::AudioProcessorBase& processor,
                ExtendedCompMappingManager& overlays);
    ~LCDOscComp() override;

    /** The mode from its parameter, then the pitch view from the two envelope fields (not while
        the user drags it). */
    void refreshFromParameters() override;
    /** The mode list: the user's choice goes to the mode parameter. */
    void comboBoxChanged (juce::ComboBox* box) override;

    /** A drag in the pitch view: its handle's value goes to its field, and so to the parameter. */
    void pitchEnvelopeChanged (NewPitchEnvComponent* view) override;
    void pitchEnvelopeDragStarted (NewPitchEnvComponent* view) override;
    void pitchEnvelopeDragEnded (NewPitchEnvComponent* view) override;

    /** Level widgets for the sub-oscillator, ratio widgets for hard sync, by the mode list. */
    void updateSubSyncVisibility();

    NewPitchEnvComponent& getPitchView() noexcept { return pitchView->getView(); }
    LCDDisplayComboBox& getModeList() noexcept { return *modeList; }

    /** The view's initial level (-0.5..0.5) to the initial pitch (-100..100 %), and back. */
    static double levelToInitialPitch (float level) { return ((double)level + 0.5) * 200.0 - 100.0; }
    static float initialPitchToLevel (double pitch) { return (float)((pitch + 100.0) / 200.0 - 0.5); }

private:
    std::shared_ptr<LCDPitchEnvComponent> pitchView;
    std::shared_ptr<LCDDisplayNumberBox> initialPitch;
    std::shared_ptr<LCDDisplayNumberBox> envelopeTime;
    std::shared_ptr<LCDDisplayComboBox> modeList;
    std::shared_ptr<LCDDisplayLabel> ratioCaption;
    std::shared_ptr<LCDDisplayNumberBox> ratio;
    std::shared_ptr<LCDDisplayLabel> levelCaption;
    std::shared_ptr<LCDDisplayNumberBox> level;
    juce::Slider* subSyncMode = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LCDOscComp)
};
