#include "preset_browser/save/SavePresetDialog.h"

#include "preset_browser/save/SaveComponent.h"

SavePresetDialog::~SavePresetDialog()
{
    if (auto* open = window.getComponent())
    {
        takeBack (*open);
        delete open;
    }
}

void SavePresetDialog::open (std::function<void()> onClosed)
{
    if (auto* open = window.getComponent())
    {
        takeBack (*open);
        delete open;
    }

    form.fillFromCurrentPreset();
    form.setSize (SaveComponent::kWidth, SaveComponent::kHeight);

    juce::DialogWindow::LaunchOptions options;
    options.dialogTitle = "Save New Preset";
    options.dialogBackgroundColour = juce::Colour (kBackgroundArgb);
    options.content.setNonOwned (&form);
    options.escapeKeyTriggersCloseButton = true;
    options.useNativeTitleBar = false;
    options.resizable = false;
    options.useBottomRightCornerResizer = false;

    auto* launched = options.launchAsync();
    launched->setLookAndFeel (&lookAndFeel);
    launched->setTitleBarHeight (kTitleBarHeight);
    // The window was sized for the framework's title bar; fit it to the form again.
    launched->setContentComponentSize (SaveComponent::kWidth, SaveComponent::kHeight);
    launched->centreAroundComponent (nullptr, launched->getWidth(), launched->getHeight());
    window = launched;
    const auto shown = ++serial;

    const juce::WeakReference<SavePresetDialog> weakThis (this);
    const juce::Component::SafePointer<juce::DialogWindow> ended (launched);
    juce::ModalComponentManager::getInstance()->attachCallback (
        launched, juce::ModalCallbackFunction::create (
                      [weakThis, ended, shown, onClosed = std::move (onClosed)] (int)
                      {
                          if (auto* self = weakThis.get())
                              self->finished (ended.getComponent(), shown, onClosed);
                      }));
}

void SavePresetDialog::takeBack (juce::DialogWindow& from)
{
    // The content is not owned: clearing it only removes the form from the window.
    if (from.getContentComponent() == &form)
        from.clearContentComponent();

    from.setLookAndFeel (nullptr);
}

void SavePresetDialog::finished (juce::DialogWindow* endedWindow, int endedSerial,
                                 const std::function<void()>& onClosed)
{
    if (endedSerial != serial)
        return;

    if (endedWindow != nullptr)
        takeBack (*endedWindow);

    window = nullptr;

    if (onClosed)
        onClosed();
}
