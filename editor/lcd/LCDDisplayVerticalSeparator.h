#pragma once

#include "editor/lcd/LCDDisplayChildComp.h"

/** A dotted divider between the columns of an LCD page: picture number n of the resources
    folder's "Images/lcdDisplay" (n.png), drawn at the right edge of the widget, scaled to fit
    and centred vertically. Clicks pass through it. Message thread. */
class LCDDisplayVerticalSeparator : public LCDDisplayChildComp
{
public:
    LCDDisplayVerticalSeparator (const juce::String& name, int pictureNumber);

    /** Null when the picture file does not exist. */
    const juce::Image& getPicture() const noexcept { return picture; }

    void paint (juce::Graphics& g) override;

private:
    juce::Image picture;
};
