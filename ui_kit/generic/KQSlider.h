#pragma once

#include "ui_kit/generic/KQSliderLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace rui_components
{
/** A framework slider in the kit's slider look, with a listener list of its own. Message thread. */
class KQSlider : public juce::Slider
{
public:
    /** Told of every value change, on the message thread. */
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void sliderValueChanged (KQSlider* slider) = 0;
    };

    explicit KQSlider (const juce::String& name = {});
    ~KQSlider() override;

    void addListener (Listener*);
    void removeListener (Listener*);
    using juce::Slider::addListener;
    using juce::Slider::removeListener;

    /** Calls the listeners from the last added to the first; stops if one deletes the slider. */
    void valueChanged() override;

private:
    KQSliderLookAndFeel lookAndFeel;
    juce::ListenerList<Listener> kqListeners;
};
} // namespace rui_components
