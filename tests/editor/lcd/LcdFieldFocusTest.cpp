// The display's number fields keep the keyboard while parameters move: in the synth panel every
// parameter change (automation, a learned controller, the wheels, the field's own arrow step)
// makes the panel show its current page again, which must leave the page that stays alone.
// Real key events go through the window's peer, as the X server's would.
#include "tests/editor/panel/SynthPanelTestSupport.h"

using namespace quorlin::test;

namespace
{
// Other test processes share the X server, and a window of theirs may take the keyboard focus
// from this one, which closes a text edit as surely as the fault does. An attempt during which
// that happened, or that could not take the focus to begin with, proves nothing and is made
// again.
constexpr int kAttempts = 5;
// A parameter change reaches the panel within the parameter state's timer period, a few tens of
// milliseconds; this is far beyond that on a loaded machine.
constexpr int kRefreshTimeoutMs = 5000;

class LcdFieldFocus : public SynthPanelTest, private juce::Value::Listener
{
protected:
    ~LcdFieldFocus() override { refresh.removeListener (this); }

    /** The Amp1 page shown, and its field for `id`. */
    LCDDisplayNumberBox& openField (const juce::String& id)
    {
        openPanel();
        refresh.referTo (processor.getRefreshValue());
        refresh.addListener (this);
        if (hostValue ("1group_Selection") != 1.0f)
            changeAndAwait ([this] { setHostValue ("1group_Selection", 1.0f); });
        EXPECT_EQ (panel->getPage ("Amp1"), panel->getVisiblePage());
        auto* field = findWidget (*panel->getPage ("Amp1"), id);
        EXPECT_NE (nullptr, field) << id;
        return *field;
    }

    /** Does what changes parameters, then runs the message loop until the panel has heard of
        it (the processor's refresh, on which the panel shows its page again), noting whether
        this window kept the X server's keyboard focus meanwhile. A change that never comes
        (a key that went nowhere) shows in the values the test reads afterwards. */
    template <typename Change> void changeAndAwait (Change&& change)
    {
        const int before = refreshes;
        change();
        pumpUntil (
            [&]
            {
                noteFocus();
                return refreshes > before;
            },
            kRefreshTimeoutMs);
        // What the refresh sets off runs in the same round of messages; a few more rounds for
        // anything it posts.
        pumpUntil (
            [this]
            {
                noteFocus();
                return false;
            },
            30);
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

    /** Notes whether a text editor lost the keyboard focus while it lives: another test's
        window on the shared X server may take it, which closes an edit as the fault did. */
    struct FocusLossWatch : juce::TextEditor::Listener
    {
        explicit FocusLossWatch (juce::TextEditor* watched) : editor (watched)
        {
            if (editor != nullptr)
                editor->addListener (this);
        }
        ~FocusLossWatch() override
        {
            if (editor != nullptr)
                editor->removeListener (this);
        }
        void textEditorFocusLost (juce::TextEditor&) override { lost = true; }

        juce::Component::SafePointer<juce::TextEditor> editor;
        bool lost = false;
    };

    static juce::Label* textBoxOf (juce::Slider& slider)
    {
        for (auto* child : slider.getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child))
                return label;
        return nullptr;
    }

    bool focusKept = true;

private:
    void valueChanged (juce::Value&) override { ++refreshes; }
    void noteFocus() { focusKept = focusKept && window->getPeer()->isFocused(); }

    juce::Value refresh;
    int refreshes = 0;
};
} // namespace

TEST_F (LcdFieldFocus, ArrowKeysStepAgainAndAgainWhileThePointerRests)
{
    const juce::String id ("Amp1 Pan Mod LFO1");
    auto& slider = openField (id).getSlider();
    const auto step = (float)(slider.getMaximum() - slider.getMinimum()) / 100.0f;

    for (int attempt = 1; attempt <= kAttempts; ++attempt)
    {
        SCOPED_TRACE (attempt);
        // The pointer comes onto the field: it takes the keys.
        focusKept = true;
        mouse().moveTo (*panel, {2.0f, 2.0f});
        mouse().moveTo (slider, slider.getLocalBounds().getCentre().toFloat());
        if (!pumpUntil ([&] { return slider.hasKeyboardFocus (false); }, 2000) && attempt < kAttempts)
            continue;
        ASSERT_TRUE (slider.hasKeyboardFocus (false));
        const auto start = hostValue (id);

        // Each step is a parameter change the panel hears; the next step must still arrive.
        std::vector<float> values;
        std::vector<bool> focused;
        for (int i = 1; i <= 3; ++i)
        {
            changeAndAwait ([&] { press (juce::KeyPress (juce::KeyPress::upKey)); });
            values.push_back (hostValue (id) - start);
            focused.push_back (slider.hasKeyboardFocus (false));
        }
        // Automation of another parameter, and the wheels, leave the focus where it is too.
        changeAndAwait (
            [&]
            {
                setHostValue ("Filter1 Frequency", 2000.0f + 100.0f * (float)attempt);
                setHostValue ("Mod-Wheel", 90.0f - (float)attempt);
            });
        changeAndAwait ([&] { press (juce::KeyPress (juce::KeyPress::downKey)); });
        values.push_back (hostValue (id) - start);

        if (!focusKept && attempt < kAttempts)
            continue;
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_NEAR (values[(size_t)i], (float)(i + 1) * step, 1.0e-4f) << "step " << i + 1;
            EXPECT_TRUE (focused[(size_t)i]) << "after step " << i + 1;
        }
        EXPECT_NEAR (values.back(), 2.0f * step, 1.0e-4f) << "after the automation";
        break;
    }
}

TEST_F (LcdFieldFocus, TypingSurvivesOtherParametersMovingMeanwhile)
{
    auto& slider = openField ("Amp1 Attack").getSlider();
    auto* textBox = textBoxOf (slider);
    ASSERT_NE (nullptr, textBox);

    for (int attempt = 1; attempt <= kAttempts; ++attempt)
    {
        SCOPED_TRACE (attempt);
        if (textBox->isBeingEdited())
            textBox->hideEditor (true);
        focusKept = true;
        mouse().click (slider);
        if (!textBox->isBeingEdited() && attempt < kAttempts)
            continue;
        ASSERT_TRUE (textBox->isBeingEdited());
        textBox->getCurrentTextEditor()->selectAll();
        const FocusLossWatch watch (textBox->getCurrentTextEditor());

        // Automation while the user types.
        type ("12");
        changeAndAwait (
            [&]
            {
                setHostValue ("Filter1 Frequency", 3000.0f + 100.0f * (float)attempt);
                setHostValue ("PitchBend", 700.0f - (float)attempt);
            });
        const bool stillEditing = textBox->isBeingEdited();
        // Lost before Return, which ends the edit itself.
        const bool editorKeptFocus = !watch.lost;
        const auto typed = stillEditing ? textBox->getCurrentTextEditor()->getText() : juce::String();
        // Each attempt types a value of its own, so that its Return changes the parameter.
        const auto rest = juce::String (30 + attempt);
        if (stillEditing)
        {
            type (rest);
            changeAndAwait ([&] { press (juce::KeyPress (juce::KeyPress::returnKey)); });
        }

        if ((!focusKept || !editorKeptFocus) && attempt < kAttempts)
            continue;
        ASSERT_TRUE (stillEditing) << "the edit was closed half-way";
        EXPECT_EQ (juce::String ("12"), typed);
        EXPECT_NEAR (hostValue ("Amp1 Attack"), ("12" + rest).getFloatValue(), 0.5f);
        EXPECT_FALSE (textBox->isBeingEdited());
        break;
    }
}
