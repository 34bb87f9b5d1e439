#pragma once

#include "editor/lcd/LCDDisplayChildComp.h"

/** A choice list of an LCD page: a transparent combo box whose items carry the IDs 1, 2, 3 ...,
    with an optional mapping overlay. Message thread. */
class LCDDisplayComboBox : public LCDDisplayChildComp
{
public:
    explicit LCDDisplayComboBox (const juce::String& name);

    juce::ComboBox& getComboBox() noexcept { return comboBox; }

    /** Replaces the items (IDs from 1, in order) and selects the item at position
        min (index, number of items), all without notification; no selection when that position
        does not exist. */
    void setItems (const juce::StringArray& items, int index);

    void enableMappingOverlay (ExtendedCompMappingManager& overlays) override;
    /** Puts the overlay on top in `mode`: below 1 it lets clicks through to the list, from 1 on
        it takes them. */
    void setOverlayMode (int mode) override;
    void resized() override;

private:
    juce::ComboBox comboBox;
};
