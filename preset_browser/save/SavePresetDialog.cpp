#include "preset_browser/save/SavePresetDialog.h"

#include "preset_browser/alerts/AlertDialog.h"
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

    auto* launched = AlertDialog::launchLent ("Save New Preset", form, lookAndFeel);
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
