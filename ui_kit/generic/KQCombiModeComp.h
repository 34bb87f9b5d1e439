#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace rui_components
{
/** A grey field naming a combination mode in blue. Message thread. */
class KQCombiModeComp : public juce::Component
{
public:
    explicit KQCombiModeComp (const juce::String& text = {});
    void setText (const juce::String&);
    void paint (juce::Graphics&) override;

private:
    juce::String text;
};
} // namespace rui_components
