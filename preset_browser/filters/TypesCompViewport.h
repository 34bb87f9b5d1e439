#pragma once

#include "preset_browser/filters/TypesComp.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The "Type" pane of the preset browser: the type chips (TypesComp), scrolled. Message thread. */
class TypesCompViewport : public juce::Component
{
public:
    explicit TypesCompViewport (KQPresetHandler& handler);

    /** Links the pane's chip groups to the browser's search terms. */
    void setBrowser (PresetBrowserHost* newBrowser) { types.setBrowser (newBrowser); }

    /** Marks the chip of this text on or off in every type group. */
    void setChipSelected (const juce::String& text, bool on) { types.setChipSelected (text, on); }

    /** Rebuilds the chips and takes the height they need. */
    void refresh();

    TypesComp& getTypes() noexcept { return types; }

    void resized() override;

private:
    juce::Viewport viewport;
    TypesComp types;
};
