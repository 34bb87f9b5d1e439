#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace rui_components
{
/** A black separator line or block. Message thread. */
class KQSeparatorComp : public juce::Component
{
public:
    KQSeparatorComp() = default;
    void paint (juce::Graphics&) override;
};
} // namespace rui_components
