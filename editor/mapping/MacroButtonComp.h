#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The macro panel's master and assign buttons: a toggling picture button (the compiled-in
    62 x 38 pictures, the same for both types).

    A button that is on turns off when a press that began on it is released, wherever the pointer
    is then, even inside a radio group (where the framework would keep it on): so an armed macro
    is disarmed by clicking it again. Message thread. */
class MacroButtonComp : public juce::ImageButton
{
public:
    static constexpr int kMaster = 0;
    static constexpr int kAssign = 1;

    /** Unnamed, toggling on click, type 1. */
    MacroButtonComp();

    /** Sets the three pictures: normal, over at opacity 0.8, down (also shown while on). */
    void setType (int type);

    void mouseUp (const juce::MouseEvent& e) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MacroButtonComp)
};
