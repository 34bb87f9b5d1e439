#pragma once

#include "editor/lcd/EnvelopComp.h"
#include "editor/lcd/LCDDisplayButton.h"
#include "editor/lcd/LCDDisplayCompLookAndFeel.h"
#include "editor/lcd/LCDDisplayLabel.h"

#include <memory>
#include <vector>

/** The envelope editor of the filter and amplifier pages: the ADSR curve under a header with the
    slope (LIN / EXP) and the Legato and Free tick boxes.

    The setters change what is shown without telling anyone; only the user's clicks and drags
    reach the listeners. The header follows the page's scale; the curve fills the rest below a
    35-pixel band. Message thread.
*/
class NewAdsrComponent : public juce::Component, public juce::Button::Listener, public EnvelopComp::Listener
{
public:
    /** LIN and EXP are one radio pair. */
    static constexpr int kSlopeRadioGroup = 121314;

    class Listener
    {
    public:
        virtual ~Listener() = default;
        /** After every drag step of the curve. */
        virtual void envelopeChanged (const EnvelopeValues& values) = 0;
        /** true: exponential (EXP). */
        virtual void slopeChanged (bool isExponential) = 0;
        virtual void legatoChanged (bool isOn) = 0;
        virtual void freeChanged (bool isOn) = 0;
        /** A press on the curve that may start a drag, and its release. */
        virtual void envelopeDragStarted() {}
        virtual void envelopeDragEnded() {}
    };

    NewAdsrComponent();
    ~NewAdsrComponent() override;

    // Forwarded to the curve unchanged.
    void setAttack (float attack) { envelope.setAttack (attack); }
    void setDecay (float decay) { envelope.setDecay (decay); }
    void setSustainLevel (float level) { envelope.setSustainLevel (level); }
    void setSustainTime (float time) { envelope.setSustainTime (time); }
    void setRelease (float release) { envelope.setRelease (release); }

    /** 1: EXP on and a curved shape; anything else: LIN on and straight segments. */
    void setSlope (int slope);
    /** Tick box on for a value above 0. */
    void setLegato (int value);
    void setFree (int value);
    bool isExponential() const noexcept { return exponential; }

    /** The page's scale, which the header follows. */
    void setHeaderScale (float scaleX, float scaleY);

    EnvelopComp& getEnvelope() noexcept { return envelope; }
    juce::Button& getLinButton() noexcept { return linButton->getButton(); }
    juce::Button& getExpButton() noexcept { return expButton->getButton(); }
    juce::Button& getLegatoButton() noexcept { return legatoBox->getButton(); }
    juce::Button& getFreeButton() noexcept { return freeBox->getButton(); }

    void addListener (Listener* listener);
    void removeListener (Listener* listener);

    void resized() override;
    void buttonClicked (juce::Button* button) override;
    void envelopeChanged (EnvelopComp* source) override;
    void envelopeDragStarted (EnvelopComp* source) override;
    void envelopeDragEnded (EnvelopComp* source) override;

private:
    static constexpr int kHeaderHeight = 35;

    bool exponential = true;
    EnvelopComp envelope;
    std::shared_ptr<LCDDisplayLabel> slopeCaption;
    std::shared_ptr<LCDDisplayButton> linButton;
    std::shared_ptr<LCDDisplayButton> expButton;
    std::shared_ptr<LCDDisplayButton> legatoBox;
    std::shared_ptr<LCDDisplayLabel> legatoCaption;
    std::shared_ptr<LCDDisplayButton> freeBox;
    std::shared_ptr<LCDDisplayLabel> freeCaption;
    std::vector<LCDDisplayChildComp*> header;
    float headerScaleX = 1.0f;
    float headerScaleY = 1.0f;
    LCDDisplayCompLookAndFeel lookAndFeel;
    juce::ListenerList<Listener> listeners; // called last added first

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NewAdsrComponent)
};
