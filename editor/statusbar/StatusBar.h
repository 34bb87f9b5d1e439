#pragma once

#include "plugin_core/processor/EditorServices.h"
#include "ui_kit/widgets/KQLabel.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The thin bar along the bottom of the editor: on the left the help line (the description of
    the control under the mouse pointer, written by the tooltip window through the
    HelperTextDisplay side), on the right the program's version, set once by the editor.

    The main component owns it; the editor places it. Message thread. */
class StatusBar : public juce::Component, public KQPluginCore::HelperTextDisplay
{
public:
    StatusBar();

    /** The version label reads "V " followed by `version`; no notification. */
    void setVersionText (const juce::String& version);

    /** HelperTextDisplay: the help line's text; no notification. */
    void setHelperText (const juce::String& text) override;

    void resized() override;
    void paint (juce::Graphics& g) override;

    KQLabel& getVersionLabel() noexcept { return versionLabel; }
    KQLabel& getHelperLabel() noexcept { return helperLabel; }

private:
    static constexpr float kFontHeight = 12.0f;

    juce::String versionString{"1.0.0"};
    KQLabel versionLabel{"_versionLabel", "V " + versionString};
    KQLabel helperLabel{"_helperLabel", " "};
    juce::Font labelFont;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StatusBar)
};
