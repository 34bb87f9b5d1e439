#pragma once

/*  Mapping overlays of the LCD fields and their registry.

    ExtendedUIOverlayComp: the clickable mark over one value field or selector.
    ExtendedCompMappingManager: one editor's registry of those marks. Its LCD fields register
    their overlays while the editor builds them; the editor shows and hides all of them with its
    mapping views, remembers the ones the user clicked, and deletes them when it closes.

    Several plug-in instances may have their editors open at once. Each editor therefore has a
    registry of its own: its main component calls createInstance() first in its constructor and
    keeps the pointer; every later call of the static getInstance() (the LCD fields register
    through it while the pages are built) returns that newest registry. The main component then
    works only through its own pointer (setOverlaysMode, findOverlay, getRegisteredOverlays) and,
    when it is destroyed, calls clearRegisteredComponents() on it and deleteInstance() with
    it, which never touches another editor's overlays.

    Message thread only.
*/

#include "ui_kit/overlays/ExtendedUIOverlayComp.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

class ExtendedCompMappingManager : public juce::Component, public juce::ChangeBroadcaster
{
public:
    /** The registry new overlays go to: the newest one alive, made on the first call when none
        is. Message thread. */
    static ExtendedCompMappingManager* getInstance();

    /** A new, empty registry for an editor that is being built; getInstance() returns it from
        now on, until a newer one is made or it is deleted. Message thread. */
    static ExtendedCompMappingManager* createInstance();

    /** Deletes `manager` unless overlays registered with it are still alive (then nothing
        happens); null does nothing. getInstance() then returns the newest registry still alive,
        or makes a new one. Message thread. */
    static void deleteInstance (ExtendedCompMappingManager* manager);

    /** Overlays registered with any registry and not yet deleted. Message thread. */
    static int getNumLiveOverlaysInProcess();

    /** Takes ownership of an overlay, given through its broadcaster base, and counts it. Anything
        that is not an ExtendedUIOverlayComp, and an overlay that a registry already owns, is
        ignored. Message thread. */
    void registerComponent (juce::ChangeBroadcaster* overlay);

    /** Remembers an overlay the user clicked, so that it can be found by name; repeats are
        kept. Does not take ownership; non-overlays are ignored. Message thread. */
    void addOverlay (juce::ChangeBroadcaster* overlay);

    /** The first remembered overlay whose mapping name is `name`, or null. Message thread. */
    ExtendedUIOverlayComp* findOverlay (const juce::String& name) const;

    /** Shows (any mode but 0) or hides (0) every registered overlay and gives it the mode: it
        takes clicks while shown, glows from mode 2, and is repainted. Message thread. */
    void setOverlaysMode (int mode);

    std::vector<ExtendedUIOverlayComp*> getKnownOverlays() const { return knownOverlays; }
    std::vector<ExtendedUIOverlayComp*> getRegisteredOverlays() const { return registeredOverlays; }
    int getNumLiveOverlays() const noexcept { return numLiveOverlays; }

    /** Deletes every overlay registered here (taking each out of its parent first) and forgets
        both lists. Message thread. */
    void clearRegisteredComponents();

private:
    ExtendedCompMappingManager() = default;
    ~ExtendedCompMappingManager() override = default;

    bool owns (const ExtendedUIOverlayComp* overlay) const;

    std::vector<ExtendedUIOverlayComp*> knownOverlays;
    std::vector<ExtendedUIOverlayComp*> registeredOverlays;
    int numLiveOverlays = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ExtendedCompMappingManager)
};
