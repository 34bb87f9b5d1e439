#pragma once

#include "ui_kit/generic/EnvelopGenerator.h"
#include "ui_kit/widgets/KQLabel.h"
#include "ui_kit/widgets/KQTextButton.h"

namespace rui_components
{
/** A titled panel around an EnvelopGenerator with one button per handle (A, D, S, R): a button
    selects its handle, and selecting a handle in the drawing lights its button. Listeners hear
    of every drag. Message thread. */
class EnvelopPanelComp : public juce::Component, private juce::Button::Listener
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void envelopeChanged (EnvelopPanelComp* panel) = 0;
    };

    explicit EnvelopPanelComp (const juce::String& title, int envelopeMode = 0, int titleHeight = 20);
    ~EnvelopPanelComp() override;

    EnvelopGenerator& getGenerator() noexcept { return generator; }
    KQTextButton& getButton (int index) { return *buttons[(size_t)index]; }

    /** Lights the button of handle 2, 3, 4 or 6 without notification; other handles: nothing. */
    void selectButtonForPoint (int handle);
    /** Calls the listeners from the last added to the first; stops if one deletes the panel. */
    void notifyListeners();
    void addListener (Listener*);
    void removeListener (Listener*);

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void buttonClicked (juce::Button*) override;

    KQLabel titleLabel;
    std::array<std::unique_ptr<KQTextButton>, 4> buttons;
    EnvelopGenerator generator;
    juce::ListenerList<Listener> listeners;
    int titleHeight;
};
} // namespace rui_components
