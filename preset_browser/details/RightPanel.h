#pragma once

#include "plugin_core/presets/PresetData.h"
#include "ui_kit/widgets/KQLabel.h"

#include <juce_gui_basics/juce_gui_basics.h>

class KQPresetHandler;
class PresetBrowser;

/** The preset browser's right column: the preset that was clicked or is current, with its name,
    designer and description. Message thread.

    Stand-in: the tag chips and the "Save As", "Load Preset" and "Delete Preset" actions come with
    the details panel itself; the interface is the one the browser calls.
*/
class RightPanel : public juce::Component
{
public:
    RightPanel (KQPresetHandler& handler, PresetBrowser& browser);

    /** Shows a copy of the record and lays the panel out again. */
    void showPresetDetails (const PresetData& preset);
    const PresetData& getShownPreset() const noexcept { return shownPreset; }

    /** The panel's height for a width (0 below 1 pixel). */
    int getRequiredHeight (int width) const;

    void paint (juce::Graphics& g) override;
    void resized() override;

    static constexpr juce::uint32 kBackgroundArgb = 0xff2d2d2d;

private:
    int descriptionHeight (int textWidth) const;

    KQPresetHandler& handler;
    PresetBrowser& browser;
    KQLabel nameLabel{"Default", {}};
    KQLabel designerLabel;
    KQLabel descriptionLabel;
    PresetData shownPreset;
};
