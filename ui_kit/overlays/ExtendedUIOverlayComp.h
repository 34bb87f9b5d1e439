#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** A clickable mark laid over a value field or selector of the LCD pages in the editor's
    MIDI-learn and macro-assign views, where these fields, not being image controls, could not
    be picked otherwise.

    Mode 0 (the start): draws nothing and lets every click through to the field below. Mode 1:
    a translucent tint with a 1-pixel outline, and the overlay takes clicks. Mode 2 and above
    (the editor uses 4 for a mapped target): a 2-pixel outline and a glow. A left (or any
    non-right) click sends a change message; a change message from anything this overlay
    listens to is passed on to its own listeners.

    The owning field adds it as a child and registers it with its editor's
    ExtendedCompMappingManager, which owns it from then on.

    Message thread.
*/
class ExtendedUIOverlayComp : public juce::Component,
                              public juce::ChangeListener,
                              public juce::ChangeBroadcaster
{
public:
    /** The editor's mode for a target that is mapped or assigned. */
    static constexpr int kAssignedMode = 4;

    ExtendedUIOverlayComp();
    ~ExtendedUIOverlayComp() override;

    /** Stores the mode. Up to 0 the overlay stops taking clicks (its effect is left as it is:
        nothing is drawn); from 1 it takes clicks and, from 2, glows. Repaints. Message thread. */
    void setMode (int newMode);
    int getMode() const noexcept { return mode; }

    /** The ID of the parameter the overlay stands for. Message thread. */
    void setMappingName (const juce::String& parameterId) { mappingName = parameterId; }
    /** Names the overlay after its parameter: the component name and the mapping name, which a
        click in a mapping view refers to. Message thread. */
    void setName (const juce::String& parameterId) override;
    const juce::String& getMappingName() const noexcept { return mappingName; }

    /** The parameter is assigned to a macro (set by the macro assignment). Message thread. */
    void setAssigned (bool isNowAssigned) noexcept { assigned = isNowAssigned; }
    bool isAssigned() const noexcept { return assigned; }

    /** Marks the editor's mapping lists keep on the overlay; they change nothing by
        themselves. Message thread. */
    void setMidiMapped (bool isNowMapped) noexcept { midiMapped = isNowMapped; }
    bool isMidiMapped() const noexcept { return midiMapped; }
    void setHighlighted (bool isNowHighlighted) noexcept { highlighted = isNowHighlighted; }
    bool isHighlighted() const noexcept { return highlighted; }

    /** The glow used from mode 2 on. */
    juce::GlowEffect& getGlow() noexcept { return *glow; }
    bool isGlowing() const noexcept { return getComponentEffect() == glow.get(); }

    /** Installs the glow for modes 2 and above and no effect for mode 1, repainting when that
        changed. Used by setMode and by the manager's mode switch. */
    void updateEffectForMode();

    void paint (juce::Graphics& g) override;
    /** Any button but the right one: sends a change message. */
    void mouseUp (const juce::MouseEvent& e) override;
    /** Passes the notification on to this overlay's listeners. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

private:
    int mode = 0;
    juce::String mappingName;
    bool assigned = false;
    bool midiMapped = false;
    bool highlighted = false;
    std::unique_ptr<juce::GlowEffect> glow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ExtendedUIOverlayComp)
};
