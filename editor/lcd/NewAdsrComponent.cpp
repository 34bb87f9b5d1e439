/*
 * Assembles the envelope editor from a header of LCD buttons and captions above an envelope curve,
 * and relays what the user does to its own listeners. Button clicks and curve events arrive
 * through the listener interfaces this class implements, are matched to their source, and become
 * calls on Listener. Each call is guarded so the loop stops if this component is deleted
 * meanwhile.
 */
#include "editor/lcd/NewAdsrComponent.h"

namespace
{
template <typename Widget>
std::shared_ptr<Widget> makeHeaderWidget (const juce::String& name, juce::Rectangle<int> design)
{
    // The design rectangle is stored on the widget; resized() later scales it through
    // setScaledBounds.
    auto widget = std::make_shared<Widget> (name);
    widget->setDesignBounds (design);
    return widget;
}
} // namespace

// header is declared after the seven widgets, so their pointers already exist when the vector is
// built here.
NewAdsrComponent::NewAdsrComponent()
    : slopeCaption (makeHeaderWidget<LCDDisplayLabel> ("Slope", {4, 4, 60, 24})),
      linButton (makeHeaderWidget<LCDDisplayButton> ("LIN", {64, 6, 30, 20})),
      expButton (makeHeaderWidget<LCDDisplayButton> ("EXP", {94, 6, 30, 20})),
      legatoBox (makeHeaderWidget<LCDDisplayButton> ({}, {176, 8, 14, 14})),
      legatoCaption (makeHeaderWidget<LCDDisplayLabel> ("Legato", {188, 4, 70, 24})),
      freeBox (makeHeaderWidget<LCDDisplayButton> ({}, {266, 8, 14, 14})),
      freeCaption (makeHeaderWidget<LCDDisplayLabel> ("Free", {278, 4, 60, 24})),
      header ({slopeCaption.get(), linButton.get(), expButton.get(), legatoBox.get(), legatoCaption.get(),
               freeBox.get(), freeCaption.get()})
{
    setLookAndFeel (&lookAndFeel);

    addAndMakeVisible (envelope);
    envelope.addListener (this);

    for (auto* widget : header)
        addAndMakeVisible (widget);

    for (auto* button : {&getLinButton(), &getExpButton(), &getLegatoButton(), &getFreeButton()})
        button->addListener (this);
    getLinButton().setRadioGroupId (kSlopeRadioGroup);
    getExpButton().setRadioGroupId (kSlopeRadioGroup);

    // Starts on EXP, matching exponential's default, and passes slope 1 to the curve.
    setSlope (1);
}

NewAdsrComponent::~NewAdsrComponent()
{
    envelope.removeListener (this);
    // Cleared before the lookAndFeel member is destroyed, so the component never refers to a
    // deleted look-and-feel.
    setLookAndFeel (nullptr);
}

void NewAdsrComponent::setSlope (int slope)
{
    // Only 1 means exponential; 0, 2 or -1 all select LIN.
    exponential = slope == 1;
    // Each button sits in its own holder, so the framework's radio grouping (siblings only)
    // cannot switch the other one off.
    getExpButton().setToggleState (exponential, juce::dontSendNotification);
    getLinButton().setToggleState (!exponential, juce::dontSendNotification);
    envelope.setSlope (exponential ? 1 : 0);
}

void NewAdsrComponent::setLegato (int value)
{
    getLegatoButton().setToggleState (value > 0, juce::dontSendNotification);
}

void NewAdsrComponent::setFree (int value)
{
    getFreeButton().setToggleState (value > 0, juce::dontSendNotification);
}

void NewAdsrComponent::setHeaderScale (float scaleX, float scaleY)
{
    // Stored only; the header takes the new scale at the next resized().
    headerScaleX = scaleX;
    headerScaleY = scaleY;
}

void NewAdsrComponent::addListener (Listener* listener)
{
    listeners.add (listener);
}

void NewAdsrComponent::removeListener (Listener* listener)
{
    listeners.remove (listener);
}

void NewAdsrComponent::resized()
{
    for (auto* widget : header)
        widget->setScaledBounds (1.0f, 1.0f, headerScaleX, headerScaleY);

    // For a height of 200, the curve gets y 35 and height 165.
    envelope.setBounds (0, kHeaderHeight, getWidth(), getHeight() - kHeaderHeight);
}

void NewAdsrComponent::buttonClicked (juce::Button* button)
{
    if (button == &getLinButton() || button == &getExpButton())
    {
        // A click that leaves the button off is no choice.
        if (!button->getToggleState())
            return;

        // The state and curve are updated before listeners run, so slopeChanged reports the new
        // exponential value.
        setSlope (button == &getExpButton() ? 1 : 0);
        listeners.callChecked (juce::Component::BailOutChecker (this),
                               [this] (Listener& l) { l.slopeChanged (exponential); });
    }
    else if (button == &getLegatoButton())
    {
        // Reports the tick box's state after the click toggled it.
        listeners.callChecked (juce::Component::BailOutChecker (this),
                               [button] (Listener& l) { l.legatoChanged (button->getToggleState()); });
    }
    else if (button == &getFreeButton())
    {
        listeners.callChecked (juce::Component::BailOutChecker (this),
                               [button] (Listener& l) { l.freeChanged (button->getToggleState()); });
    }
}

void NewAdsrComponent::envelopeChanged (EnvelopComp* source)
{
    if (source != &envelope)
        return;

    // Read once, and the same values are passed to every listener.
    const auto values = envelope.getValues();
    listeners.callChecked (juce::Component::BailOutChecker (this),
                           [&values] (Listener& l) { l.envelopeChanged (values); });
}

void NewAdsrComponent::envelopeDragStarted (EnvelopComp* source)
{
    if (source == &envelope)
        listeners.callChecked (juce::Component::BailOutChecker (this),
                               [] (Listener& l) { l.envelopeDragStarted(); });
}

void NewAdsrComponent::envelopeDragEnded (EnvelopComp* source)
{
    if (source == &envelope)
        listeners.callChecked (juce::Component::BailOutChecker (this),
                               [] (Listener& l) { l.envelopeDragEnded(); });
}
