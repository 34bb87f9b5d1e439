#pragma once

#include "preset_browser/chips/SearchOptionHolderComp.h"

#include <juce_gui_basics/juce_gui_basics.h>

class KQPresetHandler;
class PresetBrowserHost;

/** The type chips of the preset browser's "Type" pane: one group per type category, with the
    category's icon and its types as chips, three groups to a row, rows 20 pixels apart.
    Message thread. */
class TypesComp : public juce::Component
{
public:
    explicit TypesComp (KQPresetHandler& handler);

    /** Links every type group to the browser's search terms. */
    void setBrowser (PresetBrowserHost* newBrowser);

    /** Marks the chip of this text on or off in every type group. */
    void setChipSelected (const juce::String& text, bool on);

    /** Rebuilds every group's chips and lays the pane out. */
    void refresh();

    /** The rows' tallest groups at a third of the width each, plus 20 between two rows. */
    int getRequiredHeight (int width) const;

    int getNumGroups() const noexcept { return groups.size(); }
    SearchOptionHolderComp* getGroup (int index) const noexcept { return groups[index]; }

    void resized() override;

    static constexpr int kRowGap = 20;
    static constexpr int kGroupsPerRow = 3;

private:
    KQPresetHandler& handler;
    PresetBrowserHost* browser = nullptr;
    juce::OwnedArray<SearchOptionHolderComp> groups;
};
