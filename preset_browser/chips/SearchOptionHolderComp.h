#pragma once

#include "ui_kit/widgets/KQLabel.h"

#include <juce_gui_basics/juce_gui_basics.h>

class KQPresetHandler;
class PresetBrowser;

/** A titled group of toggle chips, one per word of a vocabulary (type 0 the types of the
    category named by the title, 1 genres, 2 characteristics, 3 styles, 8 the options text).
    A group linked to the browser turns chip clicks into search terms. Message thread.

    Stand-in: shows its title only, until the chip groups are built; the interface is the one the
    browser and its panes call.
*/
class SearchOptionHolderComp : public juce::Component
{
public:
    SearchOptionHolderComp (int type, const juce::String& title, KQPresetHandler& handler, bool showAddButton,
                            bool showIcon);

    /** Rebuilds the chips; selected words (or, when empty, the chips on now) stay on. */
    void setOptions (bool relayout, const juce::StringArray& selected);
    int getRequiredHeight (int width) const;
    void setChipSelected (const juce::String& text, bool on);
    void setOptionsText (const juce::String& text) { optionsText = text; }
    void setBrowser (PresetBrowser* newBrowser) { browser = newBrowser; }

    void resized() override;

private:
    KQPresetHandler& handler;
    int type;
    KQLabel titleLabel;
    PresetBrowser* browser = nullptr;
    juce::String optionsText;
};
