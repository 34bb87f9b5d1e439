#pragma once

#include "ui_kit/widgets/KQImageButton.h"
#include "ui_kit/widgets/KQLabel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class KQPresetHandler;

/** The preset bar in the editor's header: previous and next carets, a name box showing the
    current preset (with " *" while it is modified), and three toggle buttons that open the
    preset browser, save the preset and mark it as a favourite. A press in the name box opens the
    preset handler's preset menu.

    Everything goes through the preset handler; the bar follows it through the handler's refresh
    and favourites values. It sends a change message at the start of every button click (the
    header closes its macro panel then). The editor turns the browser and save buttons off,
    without notification, when the browser is hidden and when the save dialog closes
    (switchOffBrowserAndSave). Message thread.
*/
class KQPresetHeaderComp : public juce::Component,
                           public juce::ChangeBroadcaster,
                           private juce::Button::Listener,
                           private juce::Value::Listener
{
public:
    explicit KQPresetHeaderComp (KQPresetHandler& handler);
    ~KQPresetHeaderComp() override;

    /** Shows the current preset's name (" *" while modified) and its favourite state. */
    void refreshPresetName();

    /** The browser and save buttons off, without notification. */
    void switchOffBrowserAndSave();

    juce::Label& getNameLabel() noexcept { return nameLabel; }
    juce::Button& getBrowserButton() noexcept { return *browserButton; }
    juce::Button& getSaveButton() noexcept { return *saveButton; }
    juce::Button& getFavouriteButton() noexcept { return *favouriteButton; }
    juce::Button& getPreviousButton() noexcept { return previousButton; }
    juce::Button& getNextButton() noexcept { return nextButton; }
    juce::Component& getNameBox() noexcept { return nameBox; }
    juce::Component& getCaretDownIcon() noexcept { return *caretDownIcon; }

    void mouseDown (const juce::MouseEvent& event) override;
    void resized() override;

private:
    void buttonClicked (juce::Button* button) override;
    void valueChanged (juce::Value& value) override;
    void refreshFavourite();

    KQLabel nameLabel{"m_inputLabel", {}};
    std::unique_ptr<KQImageButton> browserButton, saveButton, favouriteButton, caretDownIcon;
    juce::ImageButton nameBox, previousButton, nextButton;
    KQPresetHandler& handler;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KQPresetHeaderComp)
};
