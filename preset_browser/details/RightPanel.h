#pragma once

#include "plugin_core/presets/PresetData.h"
#include "preset_browser/alerts/AlertComponent.h"
#include "preset_browser/alerts/AlertDialog.h"
#include "preset_browser/chips/SearchOptionHolderComp.h"
#include "preset_browser/details/PresetDescription.h"
#include "ui_kit/widgets/KQLabel.h"
#include "ui_kit/widgets/KQTextButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

class KQPresetHandler;
class PresetBrowserHost;

/** The preset browser's right column: the preset that was clicked or is current, with its name,
    designer, description and tags (as chips), and the actions "Save As", "Load Preset" and
    "Delete Preset". Deleting asks first, in a modal dialog; factory presets offer no delete. A
    deletion that fails (a read-only bank folder) says so and changes nothing; a preset whose
    file is already gone is dropped from the lists with a word that it was gone.

    The panel reaches the browser only through PresetBrowserHost (load a preset, the library
    changed). Message thread.
*/
class RightPanel : public juce::Component, private juce::Button::Listener
{
public:
    RightPanel (KQPresetHandler& handler, PresetBrowserHost& browser);
    ~RightPanel() override;

    /** Shows a copy of the record and lays the panel out again. */
    void showPresetDetails (const PresetData& preset);
    const PresetData& getShownPreset() const noexcept { return shownPreset; }

    /** The panel's height for a width (0 below 1 pixel). */
    int getRequiredHeight (int width) const;

    /** Asks whether to delete the preset; deletePresetResult runs with the answer. */
    void confirmDeletePreset (const PresetData& preset);
    void deletePresetResult (int result, const PresetData& preset);

    // What the browser and tests reach.
    KQTextButton& getSaveAsButton() noexcept { return saveAsButton; }
    KQTextButton& getLoadButton() noexcept { return loadButton; }
    KQTextButton& getDeleteButton() noexcept { return deleteButton; }
    SearchOptionHolderComp& getTagChips() noexcept { return tagChips; }
    juce::Label& getNameLabel() noexcept { return nameLabel; }
    juce::Label& getDesignerLabel() noexcept { return designerLabel; }
    PresetDescription& getDescription() noexcept { return description; }
    AlertComponent& getMessagePanel() noexcept { return messagePanel; }
    juce::DialogWindow* getDialog() const noexcept { return dialog.getWindow(); }

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Below this text width "Delete Preset" moves to a second line. */
    static constexpr int kOneLineWidth = 205;

    static const juce::String deleteQuestion;
    static const juce::String deleteFailedMessage;

private:
    void buttonClicked (juce::Button* button) override;
    void tell (const juce::String& message);

    KQPresetHandler& handler;
    PresetBrowserHost& browser;
    KQLabel nameLabel{"Default", {}};
    KQLabel designerLabel;
    PresetDescription description;
    SearchOptionHolderComp tagChips;
    PresetData shownPreset;
    KQTextButton loadButton{"Load Preset"}, deleteButton{"Delete Preset"}, saveAsButton{"Save As"};
    AlertComponent messagePanel;
    AlertDialog dialog{messagePanel};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RightPanel)
};
