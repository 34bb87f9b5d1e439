#pragma once

#include "ui_kit/controls/PictureLoader.h"

#include <juce_graphics/juce_graphics.h>

#include <functional>

class GuiComponentRegistry;

/*  A large picture (a backdrop, a panel picture) kept only at exactly the size it is shown at.

    Resampling a picture of millions of pixels on every paint costs milliseconds, and keeping
    the picture as read beside the copy for the screen costs megabytes, so the picture is read
    and rescaled once per size on a picture worker, only the copy kept; or the copy is found
    ready when an editor of the process prepared it at that size (the component registry keeps
    the last one under the owner's name). Until the copy for the current size arrives, the owner
    draws the copy it has, stretched; while it has one, a new size is prepared only once sizes
    have rested (a corner being dragged asks for a new size at every step).
    Message thread.
*/
class SizedPicture
{
public:
    /** Reads the picture as its source holds it. Runs on a picture worker: it must be
        self-contained. */
    using Reader = std::function<juce::Image()>;

    /** `registryOwner` names the copy the registry keeps for later editors. */
    explicit SizedPicture (juce::String registryOwner);

    /** Asks for the picture `read` gives (what it reads described by `sourceKey`) at `size`,
        unless it is prepared or being prepared at that size. `onReady` runs when the copy
        arrives, unless another size was asked for meanwhile. */
    void prepare (const juce::String& sourceKey, Reader read, juce::Rectangle<int> size,
                  GuiComponentRegistry& registry, std::function<void()> onReady);

    /** Whether a copy asked for has not arrived yet. */
    bool isPreparing() const noexcept { return preparing; }

    /** The copy prepared last, whatever its size; null before the first. */
    const juce::Image& getPicture() const noexcept { return prepared; }

    /** Draws the copy into `area`: as it is when it has that size, else stretched. Nothing
        before the first copy. */
    void draw (juce::Graphics& g, juce::Rectangle<int> area) const;

    /** Where the copy, drawn into `area`, hides everything beneath it (it is fully opaque
        there); empty when nowhere for sure. */
    juce::Rectangle<int> getOpaqueArea (juce::Rectangle<int> area) const;

private:
    const juce::String owner;
    juce::Image prepared;
    juce::Rectangle<int> askedSize;
    bool preparing = false;
    // Last: it goes first, so its receiver never runs on an object being destroyed.
    PictureLoader loader;
};
