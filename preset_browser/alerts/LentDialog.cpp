#include "preset_browser/alerts/LentDialog.h"

#include "ui_kit/lookandfeel/Palette.h"

LentDialog::~LentDialog()
{
    closeOpenWindow();
}

void LentDialog::closeOpenWindow()
{
    if (auto* open = window.getComponent())
    {
        takeBack (*open);
        delete open;
    }
}

void LentDialog::show (const juce::String& title, std::function<void (int result)> onEnd,
                       juce::Component* centreAround)
{
    closeOpenWindow();

    auto* launched = launch (title, centreAround);
    window = launched;
    const auto shown = ++serial;

    // The window may outlive this object (and its owner): the answer reaches them only while
    // they exist.
    const juce::WeakReference<LentDialog> weakThis (this);
    const juce::Component::SafePointer<juce::DialogWindow> ended (launched);
    juce::ModalComponentManager::getInstance()->attachCallback (
        launched, juce::ModalCallbackFunction::create (
                      [weakThis, ended, shown, onEnd = std::move (onEnd)] (int result)
                      {
                          if (auto* self = weakThis.get())
                              self->finished (ended.getComponent(), shown, result, onEnd);
                      }));
}

juce::DialogWindow* LentDialog::launch (const juce::String& title, juce::Component* centreAround)
{
    // Taken before launching: a taller title bar shrinks the content to the old window.
    const auto contentSize = panel.getLocalBounds();

    juce::DialogWindow::LaunchOptions options;
    options.dialogTitle = title;
    options.dialogBackgroundColour = juce::Colour (Palette::browserDialogBackground);
    options.content.setNonOwned (&panel);
    options.escapeKeyTriggersCloseButton = true;
    options.useNativeTitleBar = false;
    options.resizable = false;
    options.useBottomRightCornerResizer = false;

    // Shown only once it has its size and place: a window manager that frames a new window
    // takes it in where it is first shown, and moved later it may stay in the corner.
    auto* launched = options.create();
    launched->setLookAndFeel (&lookAndFeel);
    launched->setTitleBarHeight (kTitleBarHeight);
    // The window was sized for the framework's title bar; fit it to the content again.
    launched->setContentComponentSize (contentSize.getWidth(), contentSize.getHeight());
    launched->centreAroundComponent (centreAround, launched->getWidth(), launched->getHeight());
    launched->enterModalState (true, nullptr, true);
    return launched;
}

void LentDialog::takeBack (juce::DialogWindow& from)
{
    // The content is not owned: clearing it only removes the panel from the window.
    if (from.getContentComponent() == &panel)
        from.clearContentComponent();

    from.setLookAndFeel (nullptr);
}

void LentDialog::finished (juce::DialogWindow* endedWindow, int endedSerial, int result,
                           const std::function<void (int)>& onEnd)
{
    // A dialog replaced by a newer one was already taken back and deleted; its answer is void.
    if (endedSerial != serial)
        return;

    if (endedWindow != nullptr)
        takeBack (*endedWindow);

    window = nullptr;

    if (onEnd)
        onEnd (result);
}
