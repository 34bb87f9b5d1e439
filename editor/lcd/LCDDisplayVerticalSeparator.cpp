/*
 * Draws one dotted divider picture from LCDPictures; the widget takes no clicks.
 */
#include "editor/lcd/LCDDisplayVerticalSeparator.h"

#include "editor/lcd/LCDPictures.h"

LCDDisplayVerticalSeparator::LCDDisplayVerticalSeparator (const juce::String& name, int pictureNumber)
    : LCDDisplayChildComp (name), picture (LCDPictures::separator (pictureNumber))
{
    setInterceptsMouseClicks (false, false);
}

void LCDDisplayVerticalSeparator::paint (juce::Graphics& g)
{
    // Narrower than 2 pixels the dots would smear into a grey line.
    if (getWidth() < 2 || !picture.isValid() || g.isClipEmpty())
        return;

    // Drawn against the widget's right edge and scaled to fit, so widening the widget moves the
    // empty space to the left.
    g.drawImage (picture, getLocalBounds().toFloat(), juce::RectanglePlacement::xRight);
}
