#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class KQPresetHandler;

/** Holds the preset bar's place in the header until the preset bar itself joins it: the name box
    with the current preset's name. Like the bar it broadcasts a change when it is clicked, so
    the header's reaction to the bar (closing the macro panel) works already.

    The header builds it with the processor's preset handler and places it; the real bar takes
    its member's place with the same constructor. Message thread. */
class PresetBarPlace : public juce::Component, public juce::ChangeBroadcaster
{
public:
    explicit PresetBarPlace (KQPresetHandler& handler);

    void paint (juce::Graphics& g) override;
    void mouseUp (const juce::MouseEvent& e) override;

private:
    KQPresetHandler& handler;
    juce::Image nameBox;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetBarPlace)
};
