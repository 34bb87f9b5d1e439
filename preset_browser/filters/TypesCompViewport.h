#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class KQPresetHandler;
class PresetBrowser;

/** The "Type" pane of the preset browser: one chip group per preset type category, scrolled.
    Message thread.

    Stand-in: empty until the type chips are built; the interface is the one the browser calls.
*/
class TypesCompViewport : public juce::Component
{
public:
    explicit TypesCompViewport (KQPresetHandler& handler);

    /** Links the pane's chip groups to the browser's search terms. */
    void setBrowser (PresetBrowser* newBrowser) { browser = newBrowser; }

    /** Marks the chip of this text on or off in every type group. */
    void setChipSelected (const juce::String& text, bool on);

    /** Rebuilds the chips and takes the height they need. */
    void refresh();

private:
    KQPresetHandler& handler;
    PresetBrowser* browser = nullptr;
};
