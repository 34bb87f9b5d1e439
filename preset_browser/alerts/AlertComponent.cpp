#include "preset_browser/alerts/AlertComponent.h"

#include "preset_browser/BrowserPictures.h"

namespace
{
constexpr int kButtonRowFromBottom = 52; // the buttons' line, counted from the bottom edge
constexpr int kButtonHeight = 26;
constexpr int kButtonGap = 10;
constexpr float kMessageFontHeight = 12.0f; // shown 14.4 high
constexpr float kButtonFontHeight = 12.0f;  // 14.4 high
} // namespace

AlertComponent::AlertComponent (int initialMode, const juce::String& title, const juce::String& message)
    : mode (initialMode), titleLabel ({}, title), messageLabel ({}, message),
      okButton (std::make_unique<KQTextButton> ("Ok")),
      cancelButton (std::make_unique<KQTextButton> ("Cancel")),
      yesButton (std::make_unique<KQTextButton> ("Yes"))
{
    addAndMakeVisible (messageLabel);
    messageLabel.setFontHeight (kMessageFontHeight);
    messageLabel.setJustificationType (juce::Justification::centred);

    for (auto* button : {okButton.get(), cancelButton.get(), yesButton.get()})
    {
        addAndMakeVisible (button);
        button->addListener (this);
        button->setFontHeight (kButtonFontHeight);
        button->setColourType (1);
        // Always drawn in the orange "on" look.
        button->setToggleState (true, juce::dontSendNotification);
    }

    // Never drawn into: every alert of the process shares one decoded copy.
    picture = BrowserPictures::cached ("Images/TitleBar/New/Modal_Dailog_bg.png");
    background = picture;
}

AlertComponent::~AlertComponent()
{
    for (auto* button : {okButton.get(), cancelButton.get(), yesButton.get()})
        button->removeListener (this);
}

void AlertComponent::setMode (int newMode)
{
    mode = newMode;

    switch (mode)
    {
        case 0:
            okButton->setVisible (true);
            cancelButton->setVisible (false);
            break;
        case 1:
            okButton->setVisible (true);
            cancelButton->setVisible (true);
            break;
        case 3:
            yesButton->setVisible (true);
            cancelButton->setVisible (true);
            break;
        default:
            break;
    }
}

void AlertComponent::setMessage (const juce::String& text)
{
    messageLabel.setText (text, juce::dontSendNotification);
}

void AlertComponent::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto y = h - kButtonRowFromBottom;

    messageLabel.setBounds (0, 0, w, y);

    // Buttons the mode does not use keep an empty area and are not seen.
    for (auto* button : {okButton.get(), cancelButton.get(), yesButton.get()})
        button->setBounds ({});

    const auto place = [y] (KQTextButton& button, int x)
    { button.setBounds (x, y, button.getWidthToFitText(), kButtonHeight); };

    const auto wOk = okButton->getWidthToFitText();
    const auto wCancel = cancelButton->getWidthToFitText();
    const auto wYes = yesButton->getWidthToFitText();

    switch (mode)
    {
        case 0:
            place (*okButton, (w - wOk) / 2);
            break;
        case 1:
            place (*okButton, (w - kButtonGap - wOk - wCancel) / 2);
            place (*cancelButton, okButton->getRight() + kButtonGap);
            break;
        case 3:
            // 20, not 10: the pair sits 5 pixels left of the centre, as the dialogs were drawn.
            place (*yesButton, (w - 2 * kButtonGap - wYes - wCancel) / 2);
            place (*cancelButton, yesButton->getRight() + kButtonGap);
            break;
        default:
            break;
    }

    // Scaled from the picture as read, so laying out again never blurs it further.
    if (picture.isValid() && w > 0 && h > 0 && background.getBounds() != getLocalBounds())
        background = picture.rescaled (w, h, juce::Graphics::highResamplingQuality);
}

void AlertComponent::paint (juce::Graphics& g)
{
    if (background.isValid())
        g.drawImageAt (background, 0, 0);
}

void AlertComponent::buttonClicked (juce::Button* button)
{
    button->setToggleState (true, juce::dontSendNotification);

    if (button == okButton.get())
    {
        endDialog (1);
    }
    else if (button == cancelButton.get())
    {
        result = 0;
        endDialog (0);
    }
    else if (button == yesButton.get())
    {
        result = 1;
        endDialog (1);
    }
}

void AlertComponent::endDialog (int returnValue)
{
    // Without an enclosing dialog the click only stores the answer.
    if (auto* dialog = findParentComponentOfClass<juce::DialogWindow>())
        dialog->exitModalState (returnValue);
}
