#pragma once

#include "ui_kit/controls/PictureLoader.h"

#include <juce_graphics/juce_graphics.h>

#include <functional>

class GuiComponentRegistry;

/*  A large picture (a backdrop, a panel picture) drawn at exactly the size it is shown at.

    Resampling a picture of millions of pixels on every paint costs milliseconds, so a copy is
    rescaled once per size on a picture worker, or found ready when an earlier editor of the
    process prepared it at that size, and kept in the component registry under the owner's
    name. Until the copy for the current size arrives, the owner draws its source stretched.
    Message thread; the loader must outlive this object's requests (declare it after this).
*/
class SizedPicture
{
public:
    /** `registryOwner` names the copy the registry keeps for later editors. */
    SizedPicture (PictureLoader& loader, juce::String registryOwner);

    /** Asks for `source` (decoded under `sourceKey`) at `size`, unless it is prepared or being
        prepared at that size. `onReady` runs when the copy arrives, unless another size was asked
        for meanwhile. */
    void prepare (const SharedFrames& source, const juce::String& sourceKey, juce::Rectangle<int> size,
                  GuiComponentRegistry& registry, std::function<void()> onReady);

    /** Whether a copy asked for has not arrived yet. */
    bool isPreparing() const noexcept { return preparing; }

    /** The copy when it has the size `size`, else a null image. */
    juce::Image at (juce::Rectangle<int> size) const;

private:
    PictureLoader& loader;
    const juce::String owner;
    juce::Image prepared;
    juce::Rectangle<int> askedSize;
    int requests = 0;
    bool preparing = false;
};
