/*
 * Wraps one chip group, with its add button and no icon, in a vertically scrolling viewport. The
 * group is resized to the visible width less 10 and its required height whenever the wrapper
 * resizes or the selection changes.
 */
#include "preset_browser/chips/SearchOptionHolderViewport.h"

SearchOptionHolderViewport::SearchOptionHolderViewport (int type, const juce::String& title,
                                                        KQPresetHandler& handler)
    : group (type, title, handler, true, false)
{
    addChildComponent (group);
    addAndMakeVisible (viewport);
    viewport.setScrollBarsShown (true, false);
    viewport.setViewedComponent (&group, false);
}

void SearchOptionHolderViewport::selectOptions (const juce::StringArray& words)
{
    // An empty list would keep the chips that are on now; a preset without tags clears them.
    if (words.isEmpty())
    {
        // Switching every chip off first makes the empty-selection rebuild keep nothing on.
        for (int i = 0; i < group.getNumChips(); ++i)
            group.getChip (i)->setToggleState (false, juce::dontSendNotification);
        group.setOptions (true, {});
    }
    else
    {
        group.setOptions (true, words);
    }
    resized();
}

void SearchOptionHolderViewport::resized()
{
    viewport.setBounds (getLocalBounds());
    const auto width = viewport.getMaximumVisibleWidth() - 10;
    group.setBounds (group.getX(), group.getY(), width, group.getRequiredHeight (width));
}
