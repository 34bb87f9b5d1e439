#include "preset_browser/alerts/LentDialog.h"

#include "ui_kit/lookandfeel/Palette.h"
#include "ui_kit/widgets/MappedWindow.h"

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

namespace
{
/** The dialog window. It stays where the program put it until the X server shows it mapped: a
    window manager taking it in may make the framework read the screen's corner meanwhile, and
    the framework's first paint would send the window there (MappedWindow); the alert then stood
    in the corner, away from the window it speaks for. */
class LentWindow : public juce::DialogWindow
{
public:
    LentWindow (const juce::String& title, float scale)
        : juce::DialogWindow (title, juce::Colour (Palette::browserDialogBackground), true, false, scale)
    {
    }

    void closeButtonPressed() override { setVisible (false); } // ends the modal state

    void moved() override
    {
        juce::DialogWindow::moved();
        placeKeeper.windowMoved();
    }

    void broughtToFront() override
    {
        juce::DialogWindow::broughtToFront();
        placeKeeper.checkMapped();
    }

    /** Whether a window of this process stays on top: a dialog shown under it would be hidden. */
    static bool isAnyWindowOnTop()
    {
        auto& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* shown = desktop.getComponent (i); shown != nullptr && shown->isAlwaysOnTop())
                return true;
        return false;
    }

private:
    MappedWindow::PlaceKeeper placeKeeper{*this};

    JUCE_DECLARE_NON_COPYABLE (LentWindow)
};
} // namespace

juce::DialogWindow* LentDialog::launch (const juce::String& title, juce::Component* centreAround)
{
    // Taken before lending: the window's content takes its size from the window.
    const auto contentSize = panel.getLocalBounds();

    auto* launched = new LentWindow (
        title, centreAround != nullptr ? juce::Component::getApproximateScaleFactorForComponent (centreAround)
                                       : 1.0f);
    launched->setContentNonOwned (&panel, true);
    launched->setResizable (false, false);
    launched->setUsingNativeTitleBar (false);
    launched->setAlwaysOnTop (LentWindow::isAnyWindowOnTop());
    launched->setLookAndFeel (&lookAndFeel);
    launched->setTitleBarHeight (kTitleBarHeight);
    launched->setContentComponentSize (contentSize.getWidth(), contentSize.getHeight());
    launched->centreAroundComponent (centreAround, launched->getWidth(), launched->getHeight());

    // Made a desktop window once it has its size and place: the window manager is told one.
    launched->addToDesktop();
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
