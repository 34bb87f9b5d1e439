#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class KQPresetHandler;
class PresetBrowser;

/** The suggestions shown under the preset browser's search box while the user types: chip
    sections of the types and tag words that contain the typed text. Message thread.

    Stand-in: offers nothing until the filter menu is built, and so draws nothing and lets clicks
    through to the table below; the interface is the one the browser calls.
*/
class PopupMenuComponentViewport : public juce::Component
{
public:
    PopupMenuComponentViewport (KQPresetHandler& handler, PresetBrowser& browser);

    /** Offers the words that contain the text and takes the height they need at the current
        width. */
    void showMatches (const juce::String& text);

private:
    KQPresetHandler& handler;
    PresetBrowser& browser;
};
