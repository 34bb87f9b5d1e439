/*
 * Renders the owner once, on the first paint after the snapshot is installed: its whole tree is
 * drawn into an opaque picture the size of the last laid-out area. Each later paint copies that
 * picture at the origin and fills only the part of the owner's current bounds lying outside it
 * with the placeholder gradient.
 */
#include "editor/frame/ResizeSnapshot.h"

#include "ui_kit/controls/MappedPictures.h"
#include "ui_kit/lookandfeel/Palette.h"

ResizeSnapshot::ResizeSnapshot (juce::Component& ownerToShow, juce::Rectangle<int> laidOutArea)
    : owner (ownerToShow), laidOut (laidOutArea.withZeroOrigin())
{
}

void ResizeSnapshot::paint (juce::Graphics& g)
{
    if (!picture.isValid() && !laidOut.isEmpty())
    {
        // Opaque: the editor paints every pixel of its area.
        picture = MappedPictures::make (juce::Image::RGB, laidOut.getWidth(), laidOut.getHeight());
        juce::Graphics pictureGraphics (picture);
        owner.paintEntireComponent (pictureGraphics, true);
    }

    if (picture.isValid())
        g.drawImageAt (picture, 0, 0);

    juce::RectangleList<int> uncovered (owner.getLocalBounds());
    uncovered.subtract (picture.getBounds());
    // When the editor shrank or kept its size, the picture covers everything and no gradient is
    // drawn.
    if (uncovered.isEmpty())
        return;

    g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (Palette::backdropPlaceholderTop), 0.0f,
                                                       juce::Colour (Palette::backdropPlaceholderBottom),
                                                       (float)owner.getHeight()));
    g.fillRectList (uncovered);
}
