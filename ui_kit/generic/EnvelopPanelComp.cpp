/*
 * Frames an EnvelopGenerator under a title and a radio row of A, D, S and R buttons, keeping the
 * row and the graph's selection matched in both directions. Clicking a button selects its handle
 * on the graph. Pressing a handle toggles its button without notification, so no click comes back
 * to the panel. Drag steps reach registered listeners as envelopeChanged.
 */
#include "ui_kit/generic/EnvelopPanelComp.h"

#include "ui_kit/lookandfeel/Palette.h"

namespace rui_components
{
namespace
{
// Index i pairs a handle with kButtonTexts[i] and buttons[i].
constexpr std::array<int, 4> kHandles{EnvelopGenerator::attackHandle, EnvelopGenerator::decayHandle,
                                      EnvelopGenerator::sustainHandle, EnvelopGenerator::releaseHandle};
const char* const kButtonTexts[] = {"A", "D", "S", "R"};
// All four buttons share one group id, so turning one on turns the others off.
constexpr int kRadioGroup = 0x7e11;
} // namespace

EnvelopPanelComp::EnvelopPanelComp (const juce::String& title, int envelopeMode, int heightOfTitle)
    : titleLabel ("title", title), generator (envelopeMode, this), titleHeight (heightOfTitle)
{
    addAndMakeVisible (titleLabel);

    for (size_t i = 0; i < buttons.size(); ++i)
    {
        buttons[i] = std::make_unique<KQTextButton> (kButtonTexts[i]);
        buttons[i]->setRadioGroupId (kRadioGroup, juce::dontSendNotification);
        buttons[i]->addListener (this);
        addAndMakeVisible (*buttons[i]);
    }

    addAndMakeVisible (generator);
}

EnvelopPanelComp::~EnvelopPanelComp()
{
    // The generator member outlives this body; clearing its owner stops it calling back into a
    // panel being torn down.
    generator.setOwner (nullptr);
    for (auto& b : buttons)
        b->removeListener (this);
}

void EnvelopPanelComp::selectButtonForPoint (int handle)
{
    // The start handle or an unknown number matches no button, leaving the row as it is.
    for (size_t i = 0; i < kHandles.size(); ++i)
        if (kHandles[i] == handle)
            buttons[i]->setToggleState (true, juce::dontSendNotification);
}

void EnvelopPanelComp::notifyListeners()
{
    // The checker ends the calls early if a listener deletes the panel.
    juce::Component::BailOutChecker checker (this);
    listeners.callChecked (checker, [this] (Listener& l) { l.envelopeChanged (this); });
}

void EnvelopPanelComp::addListener (Listener* l)
{
    listeners.add (l);
}

void EnvelopPanelComp::removeListener (Listener* l)
{
    listeners.remove (l);
}

void EnvelopPanelComp::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (Palette::envelopePanelBackground));
}

void EnvelopPanelComp::resized()
{
    // Four buttons of width c sit 2 px apart between 10 px margins: width 226 gives c 50, with
    // buttons at x 10, 62, 114 and 166, and the last ends at 216.
    const int c = (getWidth() - 26) / 4;
    titleLabel.setBounds (10, 0, c, titleHeight);

    int x = 10;
    for (auto& b : buttons)
    {
        b->setBounds (x, titleHeight + 10, c, 20);
        x += c + 2;
    }

    // The graph fills the space below the buttons, with 10 px margins at the sides and bottom.
    generator.setBounds (10, titleHeight + 40, getWidth() - 20, getHeight() - titleHeight - 50);
}

void EnvelopPanelComp::buttonClicked (juce::Button* clicked)
{
    for (size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i].get() == clicked)
            generator.setSelectedPoint (kHandles[i]);
}
} // namespace rui_components
