#pragma once

#include "ui_kit/widgets/KQLabel.h"
#include "ui_kit/widgets/KQTextButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The preset system's own message and confirmation panel: a centred message above one or two
    buttons, drawn on the dialog background picture.

    It is not a window. Its owner (the details panel, the bank grid, the save form) keeps one for
    its whole life and lends it to a modal dialog each time it asks something (AlertDialog does
    the lending); the answer is read when the dialog ends, and the panel is taken back.

    Modes: 0 "Ok"; 1 "Ok" and "Cancel"; 3 "Yes" and "Cancel". "Yes" stores 1 and ends the dialog
    with 1, "Cancel" stores 0 and ends it with 0, "Ok" ends it with 1 and leaves the stored answer.
    Message thread.
*/
class AlertComponent : public juce::Component, private juce::Button::Listener
{
public:
    AlertComponent (int mode, const juce::String& title, const juce::String& message);
    ~AlertComponent() override;

    /** Shows the mode's buttons; the layout follows when the panel is next laid out. */
    void setMode (int newMode);
    int getMode() const noexcept { return mode; }

    void setMessage (const juce::String& text);
    juce::String getMessage() const { return messageLabel.getText(); }
    juce::String getTitle() const { return titleLabel.getText(); }

    /** Whether the last answer was "Yes". */
    bool isConfirmed() const noexcept { return result == 1; }
    int getResult() const noexcept { return result; }

    juce::Button& getOkButton() noexcept { return *okButton; }
    juce::Button& getCancelButton() noexcept { return *cancelButton; }
    juce::Button& getYesButton() noexcept { return *yesButton; }

    void resized() override;
    void paint (juce::Graphics& g) override;

    /** The size every owner gives the panel before lending it. */
    static constexpr int kWidth = 322;
    static constexpr int kHeight = 165;

private:
    void buttonClicked (juce::Button* button) override;
    void endDialog (int returnValue);

    int mode;
    /** Kept for the owner; the dialog window shows its own title, so it is never a child. */
    KQLabel titleLabel;
    KQLabel messageLabel;
    std::unique_ptr<KQTextButton> okButton, cancelButton, yesButton;
    int result = 0;
    juce::Image picture;    // as read; null when it cannot be read
    juce::Image background; // the picture at the panel's size

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AlertComponent)
};
