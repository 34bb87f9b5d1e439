/*
 * Scrolls the type chips. They take the visible width less 10 pixels and the height they need at
 * that width. refresh rebuilds the groups at the current width and then resizes the pane to its
 * new height.
 */
#include "preset_browser/filters/TypesCompViewport.h"

TypesCompViewport::TypesCompViewport (KQPresetHandler& handler) : types (handler)
{
    addChildComponent (types);
    addAndMakeVisible (viewport);
    viewport.setViewedComponent (&types, false);
}

void TypesCompViewport::refresh()
{
    types.refresh();
    types.setBounds (types.getX(), types.getY(), types.getWidth(),
                     types.getRequiredHeight (types.getWidth()));
}

void TypesCompViewport::resized()
{
    viewport.setBounds (getLocalBounds());
    const auto width = viewport.getMaximumVisibleWidth() - 10;
    types.setBounds (types.getX(), types.getY(), width, types.getRequiredHeight (width));
}
