// The display's number fields keep the keyboard while parameters move: in the synth panel every
// parameter change (automation, a learned controller, the wheels, the field's own arrow step)
// makes the panel show its current page again, which must leave the page that stays alone.
// Real key events go through the window's peer, as the X server's would.
#include "tests/editor/panel/SynthPanelTestSupport.h"

using namespace quorlin::test;

namespace
{
class LcdFieldFocus : public SynthPanelTest
{
protected:
    /** The Amp1 page shown, and its field for `id`. */
    LCDDisplayNumberBox& openField (const juce::String& id)
    {
        openPanel();
        setHostValue ("1group_Selection", 1.0f);
        deliverParameterChanges();
        EXPECT_EQ (panel->getPage ("Amp1"), panel->getVisiblePage());
        auto* field = findWidget (*panel->getPage ("Amp1"), id);
        EXPECT_NE (nullptr, field) << id;
        return *field;
    }

    void press (const juce::KeyPress& key) { window->getPeer()->handleKeyPress (key); }

    void type (const juce::String& text)
    {
        for (auto t = text.getCharPointer(); !t.isEmpty();)
        {
            const auto c = t.getAndAdvance();
            press (juce::KeyPress ((int)c, {}, c));
        }
    }

    static juce::Label* textBoxOf (juce::Slider& slider)
    {
        for (auto* child : slider.getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child))
                return label;
        return nullptr;
    }
};
} // namespace

TEST_F (LcdFieldFocus, ArrowKeysStepAgainAndAgainWhileThePointerRests)
{
    auto& field = openField ("Amp1 Pan Mod LFO1");
    auto& slider = field.getSlider();
    setHostValue ("Amp1 Pan Mod LFO1", 0.0f);
    deliverParameterChanges();

    mouse().moveTo (slider, slider.getLocalBounds().getCentre().toFloat());
    ASSERT_TRUE (pumpUntil ([&] { return slider.hasKeyboardFocus (false); }));

    // Each step is a parameter change the panel hears; the next step must still arrive.
    const auto step = (float)(slider.getMaximum() - slider.getMinimum()) / 100.0f;
    for (int i = 1; i <= 4; ++i)
    {
        press (juce::KeyPress (juce::KeyPress::upKey));
        deliverParameterChanges();
        EXPECT_NEAR (hostValue ("Amp1 Pan Mod LFO1"), (float)i * step, 1.0e-4f) << "step " << i;
        EXPECT_TRUE (slider.hasKeyboardFocus (false)) << "after step " << i;
    }

    // Automation of another parameter, and the wheels, leave the focus where it is too.
    setHostValue ("Filter1 Frequency", 2000.0f);
    setHostValue ("Mod-Wheel", 90.0f);
    deliverParameterChanges();
    press (juce::KeyPress (juce::KeyPress::downKey));
    deliverParameterChanges();
    EXPECT_NEAR (hostValue ("Amp1 Pan Mod LFO1"), 3.0f * step, 1.0e-4f);
}

TEST_F (LcdFieldFocus, TypingSurvivesOtherParametersMovingMeanwhile)
{
    auto& field = openField ("Amp1 Attack");
    auto& slider = field.getSlider();
    mouse().click (slider);
    auto* textBox = textBoxOf (slider);
    ASSERT_NE (nullptr, textBox);
    ASSERT_TRUE (textBox->isBeingEdited());
    textBox->getCurrentTextEditor()->selectAll();

    type ("12");
    setHostValue ("Filter1 Frequency", 3000.0f); // automation while the user types
    setHostValue ("PitchBend", 700.0f);
    deliverParameterChanges();
    ASSERT_TRUE (textBox->isBeingEdited()) << "the edit was closed half-way";
    EXPECT_EQ (juce::String ("12"), textBox->getCurrentTextEditor()->getText());

    type ("34");
    press (juce::KeyPress (juce::KeyPress::returnKey));
    deliverParameterChanges();
    EXPECT_NEAR (hostValue ("Amp1 Attack"), 1234.0f, 0.5f);
    EXPECT_FALSE (textBox->isBeingEdited());
}
