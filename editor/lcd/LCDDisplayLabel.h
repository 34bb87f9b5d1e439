#pragma once

#include "editor/lcd/LCDDisplayChildComp.h"
#include "ui_kit/widgets/KQLabel.h"

/** A caption of an LCD page: its name as text, in the pixel face, light grey, left-aligned.
    Message thread. */
class LCDDisplayLabel : public LCDDisplayChildComp
{
public:
    explicit LCDDisplayLabel (const juce::String& name);

    KQLabel& getLabel() noexcept { return label; }

    /** The font follows the height: 0.4 of it in design points. */
    void resized() override;

private:
    KQLabel label;
};
