#pragma once

#include <juce_core/juce_core.h>

/** What the preset browser's panels ask of the browser they live in: the library panel and the
    bank grid choose a view, the chip groups and the suggestions pick search terms, the details
    panel loads a preset or reports that the library changed under it.

    The browser implements it and hands it down when it builds its panels, so no panel knows the
    browser's class (and none includes its header). Message thread.
*/
class PresetBrowserHost
{
public:
    /** The library views; the table also knows searchResultsMode. */
    enum ViewMode
    {
        exploreView = 0,     // all presets
        savedView = 1,       // the user presets of all banks
        likedView = 2,       // the favourites
        factoryBankView = 3, // the factory presets
        userBankView = 4,    // the handler's selected bank
        myBanksView = 5,     // the bank grid instead of the table
        searchResultsMode = 6
    };

    virtual ~PresetBrowserHost() = default;

    /** Shows a library view (ViewMode); the browser returns to it after a save or a deletion. */
    virtual void setViewMode (int mode) = 0;

    /** Picks or drops a search term (a chip switched on or off). */
    virtual void addSearchTerm (const juce::String& term) = 0;
    virtual void removeSearchTerm (const juce::String& term) = 0;

    /** Loads the preset and closes the browser, as a double click on its row does. */
    virtual void activatePreset (const juce::String& name, const juce::String& bank) = 0;

    /** The lists changed under the browser (a preset deleted or found gone): it shows its view
        again and follows the current preset. */
    virtual void libraryChanged() = 0;
};
