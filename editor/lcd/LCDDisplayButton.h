#pragma once

#include "editor/lcd/LCDDisplayChildComp.h"

/** A toggle button of an LCD page: its name as text (none for a tick box), a white frame that
    fills white while it is on. A click toggles it. Message thread. */
class LCDDisplayButton : public LCDDisplayChildComp
{
public:
    explicit LCDDisplayButton (const juce::String& name);

    juce::TextButton& getButton() noexcept { return button; }

    void resized() override;

private:
    juce::TextButton button;
};
