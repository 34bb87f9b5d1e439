/*
 * Shows one preset's details and runs its Save As, Load and Delete actions. showPresetDetails
 * keeps a copy of the record in shownPreset, fills the labels, description and tag chips, and lays
 * the panel out again. resized and getRequiredHeight use the same margins and the same width test,
 * so the height the viewport asks for matches the layout. Delete reuses one message panel inside
 * one dialog, and the answer comes back through a SafePointer to deletePresetResult. That method
 * tries the deletion, then dropping a missing file, and otherwise reports the failure through
 * tell.
 */
#include "preset_browser/details/RightPanel.h"

#include "plugin_core/presets/KQPresetHandler.h"
#include "preset_browser/BrowserMessages.h"
#include "preset_browser/PresetBrowserHost.h"
#include "ui_kit/lookandfeel/Palette.h"

namespace
{
constexpr int kMargin = 10;
constexpr int kLineHeight = 20;
constexpr int kDetailsButtonHeight = 22;
// This is the offset of the second button row; getRequiredHeight adds the same 32 when the buttons
// wrap.
constexpr int kSecondLine = 32; // "Delete Preset" below the other two on a narrow panel

const juce::String kDeletePresetTitle{"Delete Preset"};
} // namespace

const juce::String RightPanel::deleteQuestion{"Are you sure you want to delete the preset?"};
const juce::String RightPanel::deleteFailedMessage{
    "The preset could not be deleted.\n Please check that its bank folder is writable."};

RightPanel::RightPanel (KQPresetHandler& presetHandler, PresetBrowserHost& owner)
    : handler (presetHandler), browser (owner),
      tagChips (SearchOptionHolderComp::optionsTextType, {}, presetHandler, false, false),
      messagePanel (3, "Delete Preset...", deleteQuestion)
{
    nameLabel.setFontHeight (14.0f);
    nameLabel.setColour (juce::Label::textColourId, juce::Colour (Palette::browserDetailsName));

    for (auto* button : {&loadButton, &deleteButton, &saveAsButton})
    {
        button->setColourType (2);
        // Always drawn in the "on" colours: orange with black text.
        button->setToggleState (true, juce::dontSendNotification);
        // A click only acts and never flips the toggle, so the buttons keep the "on" colours set
        // just above.
        button->setClickingTogglesState (false);
        button->setFontHeight (14.0f); // 16.8 high
        // The listeners are removed again in the destructor, before the buttons are destroyed.
        button->addListener (this);
    }

    for (auto* child : std::initializer_list<juce::Component*>{
             &nameLabel, &designerLabel, &description, &tagChips, &loadButton, &deleteButton, &saveAsButton})
        addAndMakeVisible (child);
}

RightPanel::~RightPanel()
{
    for (auto* button : {&loadButton, &deleteButton, &saveAsButton})
        button->removeListener (this);
}

void RightPanel::showPresetDetails (const PresetData& preset)
{
    // The panel keeps its own copy, so Load and Delete act on the preset shown even after the
    // caller's record changes.
    shownPreset = preset;
    nameLabel.setText (preset.name, juce::dontSendNotification);
    designerLabel.setText ("Created by " + preset.designer, juce::dontSendNotification);
    description.setDescription (preset.description);

    // All four tag fields are joined with "|" into one list of chip words.
    tagChips.setOptionsText (preset.types + "|" + preset.genres + "|" + preset.styles + "|" +
                             preset.characteristics);
    // This is called after setOptionsText so the chips are rebuilt from the new text.
    tagChips.setOptions (true, {});

    // Only a category that is exactly "Factory" hides Delete; juce::String comparison is
    // case-sensitive.
    deleteButton.setVisible (preset.category != "Factory");
    // This is called directly because the description and chip heights change even when the
    // panel's size does not, and an unchanged size would not trigger a layout.
    resized();
}

int RightPanel::getRequiredHeight (int width) const
{
    if (width < 1)
        return 0;

    // Height is the description D, plus the chips T, plus 122. The layout below ends its button
    // row at 92 + D + T, leaving 30 pixels beneath it. For a width of 220, a is 200, which is
    // below 205, so 32 more pixels are added for the wrapped Delete button.
    const auto a = width - 2 * kMargin;
    const auto height = description.getRequiredHeight (a) + tagChips.getRequiredHeight (a) + 122;
    return a < kOneLineWidth ? height + kSecondLine : height;
}

void RightPanel::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (Palette::browserDetailsBackground));
}

void RightPanel::resized()
{
    // A zero width would give a text width of -20, so the layout waits for a real size.
    if (getWidth() <= 0)
        return;

    const auto a = getWidth() - 2 * kMargin;
    nameLabel.setBounds (kMargin, kMargin, a, kLineHeight);
    designerLabel.setBounds (kMargin, nameLabel.getBottom() + kMargin, a, kLineHeight);
    description.setBounds (kMargin, designerLabel.getBottom() + kMargin, a,
                           description.getRequiredHeight (a));
    // The chips' group starts with an empty title row, so it may overlap the description's margin.
    tagChips.setBounds (kMargin, description.getBottom() - kMargin, a, tagChips.getRequiredHeight (a));

    const auto y = tagChips.getBottom() + kMargin;
    // The three buttons end at 10 + 50 + 10 + 65 + 10 + 70 = 215. A text width of at least 205
    // means a panel at least 225 wide, which leaves the 10-pixel right margin.
    saveAsButton.setBounds (kMargin, y, 50, kDetailsButtonHeight);
    loadButton.setBounds (saveAsButton.getRight() + kMargin, y, 65, kDetailsButtonHeight);
    if (a >= kOneLineWidth)
        deleteButton.setBounds (loadButton.getRight() + kMargin, y, 70, kDetailsButtonHeight);
    else
        deleteButton.setBounds (kMargin, y + kSecondLine, 70, kDetailsButtonHeight);
}

void RightPanel::buttonClicked (juce::Button* button)
{
    if (button == &saveAsButton)
    {
        handler.requestSavePresetDialog();
    }
    else if (button == &loadButton)
    {
        // Copies: loading changes what the panel shows.
        const auto name = shownPreset.name;
        const auto bank = shownPreset.bank;
        browser.activatePreset (name, bank);
    }
    else if (button == &deleteButton)
    {
        // tell switches this shared panel to mode 0 with another text, so mode 3 and the question
        // are restored before every ask.
        messagePanel.setMode (3);
        messagePanel.setMessage (deleteQuestion);
        confirmDeletePreset (shownPreset);
    }
}

void RightPanel::confirmDeletePreset (const PresetData& preset)
{
    // The dialog answers later. The SafePointer drops the answer if the panel is gone by then, and
    // the preset is captured by value so the answer acts on the preset that was asked about.
    const juce::Component::SafePointer<RightPanel> self (this);
    dialog.show (kDeletePresetTitle,
                 [self, preset] (int result)
                 {
                     if (self != nullptr)
                         self->deletePresetResult (result, preset);
                 });
}

void RightPanel::deletePresetResult (int result, const PresetData& preset)
{
    // Only result 1 with the panel confirmed goes on; any other answer leaves the files and the
    // lists untouched.
    if (result != 1 || !messagePanel.isConfirmed())
        return;

    // The library checks the names (a plain file in a plain bank folder, never a link) before it
    // deletes anything; it loads the first preset afterwards.
    if (handler.deletePreset (preset))
    {
        // After a deletion the host rebuilds its lists.
        browser.libraryChanged();
        return;
    }

    // Deleted behind the program's back: what the user asked for is already so.
    if (handler.forgetMissingPreset (preset))
    {
        // The user is told the preset was already gone, and the lists drop it.
        tell (BrowserMessages::presetGone);
        browser.libraryChanged();
        return;
    }

    // The file stays, and so does everything the user sees.
    tell (deleteFailedMessage);
}

void RightPanel::tell (const juce::String& message)
{
    // Mode 0 with no callback only shows the message; buttonClicked sets mode 3 back before the
    // next question.
    messagePanel.setMode (0);
    messagePanel.setMessage (message);
    dialog.show (kDeletePresetTitle, {});
}
