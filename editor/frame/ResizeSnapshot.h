#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** What an editor shows while its size changes step after step: itself as it was laid out,
    painted once into a picture and copied to the screen at every step.

    A host resizing its window from its own frame, or the user dragging the editor's corner,
    sets a new size every few milliseconds. Laying the editor out and drawing its hundreds of
    pictures anew at every step took the host's thread several times what a plain editor takes;
    copying one picture costs what filling the window with a colour costs. The picture is
    painted the first time it is shown, from the editor's children where the last layout put
    them; where the editor has grown past it, a plain gradient in the backdrop's colours shows.
    Repaints the editor's children ask for meanwhile are not drawn: the editor is laid out and
    painted whole once its size rests, and the snapshot goes then.

    Its pixels live in memory mapped for it alone, given back as soon as the size rests.
    Message thread. */
class ResizeSnapshot final : public juce::CachedComponentImage
{
public:
    /** `laidOut`: the area of `owner` its last layout filled, which the picture covers. */
    ResizeSnapshot (juce::Component& owner, juce::Rectangle<int> laidOut);

    void paint (juce::Graphics& g) override;
    /** The whole editor is repainted (its size changed): the picture is kept. */
    bool invalidateAll() override { return true; }
    /** A child asks for a repaint: nothing to draw until the size rests. */
    bool invalidate (const juce::Rectangle<int>&) override { return false; }
    void releaseResources() override { picture = {}; }

private:
    juce::Component& owner;
    const juce::Rectangle<int> laidOut;
    juce::Image picture;

    JUCE_DECLARE_NON_COPYABLE (ResizeSnapshot)
};
