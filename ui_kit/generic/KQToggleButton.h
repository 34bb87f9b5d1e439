#pragma once

#include "ui_kit/generic/KQToggleButtonLookAndFeel.h"

namespace rui_components
{
/** A framework toggle button in the kit's tick-box look. Message thread. */
class KQToggleButton : public juce::ToggleButton
{
public:
    explicit KQToggleButton (const juce::String& buttonText = {});
    ~KQToggleButton() override;

private:
    KQToggleButtonLookAndFeel lookAndFeel;
};
} // namespace rui_components
