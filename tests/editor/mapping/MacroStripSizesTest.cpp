// The mapping panels in the real editor, in a real window, at editor shapes across the size
// limits: in the macro strip's plain and master views every dial, name, button and list row lies
// inside the strip the editor shows, nothing covers it, and the real mouse arms a macro; the
// MIDI-learn panel's rows stay inside their panel too.
#include "editor/mapping/MidiListComp.h"

#include "tests/editor/frame/FrameTestSupport.h"

namespace quorlin::test
{
namespace
{
struct StripSize
{
    int width, height;
};

inline void PrintTo (const StripSize& s, std::ostream* os)
{
    *os << s.width << "x" << s.height;
}

/** `part`'s bounds in `frame`'s coordinates. */
juce::Rectangle<int> boundsIn (juce::Component& frame, juce::Component& part)
{
    return frame.getLocalArea (&part, part.getLocalBounds());
}

class MacroStripSizes : public EditorFrameTest, public ::testing::WithParamInterface<StripSize>
{
protected:
    /** `part` lies wholly inside the strip and inside every ancestor up to the editor (nothing
        clips it), has a usable size, and the editor's hit test at its centre finds it or one of
        its children. */
    void expectShown (juce::AudioProcessorEditor& editor, juce::Component& strip, juce::Component& part,
                      const juce::String& what)
    {
        const auto size = GetParam();
        const auto where = juce::String (size.width) + "x" + juce::String (size.height) + " " + what;
        EXPECT_TRUE (part.isShowing()) << where;

        const auto whole = boundsIn (editor, part);
        auto visible = whole.getIntersection (boundsIn (editor, strip));
        for (auto* parent = part.getParentComponent(); parent != nullptr && parent != &editor;
             parent = parent->getParentComponent())
            visible = visible.getIntersection (boundsIn (editor, *parent));
        const auto share = (double)(visible.getWidth() * visible.getHeight()) /
                           (double)juce::jmax (1, whole.getWidth() * whole.getHeight());
        EXPECT_GE (share, 1.0) << where << ": " << whole.toString() << " shows only " << visible.toString()
                               << " within the strip " << boundsIn (editor, strip).toString();
        EXPECT_GE (part.getHeight(), 8) << where;
        EXPECT_GE (part.getWidth(), 8) << where;

        const auto centre = whole.getCentre();
        auto* hit = editor.getComponentAt (centre);
        EXPECT_TRUE (hit == &part || part.isParentOf (hit))
            << where << ": covered by " << (hit != nullptr ? hit->getName() : juce::String ("nothing"));
    }
};

TEST_P (MacroStripSizes, WholeStripStaysVisibleAndUsable)
{
    const auto size = GetParam();
    processor.getMacroMappingManager().assignParameter ("Master Volume", {true, false, false, false});
    processor.getMacroMappingManager().assignParameter ("Filter1 Resonance", {true, false, false, false});

    OpenEditor open (processor);
    auto& editor = *open.editor;
    editor.setSize (size.width, size.height);
    open.setState (KQConstants::guiStateMacroHeader);
    pump();
    // The pictures drawn are the ones for this size, not the ones of the size before stretched.
    ASSERT_TRUE (pumpUntil ([&] { return open.picturesLoaded(); }));

    auto& strip = open.panel().getMappingHeader();
    auto& macroPanel = strip.getMacroComponent();
    ASSERT_GT (strip.getHeight(), 0);
    EXPECT_TRUE (editor.getLocalBounds().contains (strip.getBounds()));

    for (int k = 0; k < 4; ++k)
    {
        expectShown (editor, strip, macroPanel.getDial (k), "dial " + juce::String (k + 1));
        expectShown (editor, strip, macroPanel.getLabel (k), "name " + juce::String (k + 1));
    }
    expectShown (editor, strip, macroPanel.getMasterButton(), "master button");
    writeArtefact (editor.createComponentSnapshot (strip.getBounds().withHeight (strip.getHeight() + 20)),
                   "macro-strip-" + juce::String (size.width) + "x" + juce::String (size.height) + "-header");

    // The master view: assign buttons under the dials, the list with its rows beside them.
    click (macroPanel.getMasterButton());
    ASSERT_TRUE (pumpUntil ([&] { return editor.getGuiState() == KQConstants::guiStateMacroMasterMapping; }));
    strip.refresh();
    pump();
    for (int k = 0; k < 4; ++k)
    {
        expectShown (editor, strip, macroPanel.getDial (k), "master view dial " + juce::String (k + 1));
        expectShown (editor, strip, macroPanel.getLabel (k), "master view name " + juce::String (k + 1));
        expectShown (editor, strip, macroPanel.getAssignButton (k), "assign button " + juce::String (k + 1));
    }
    expectShown (editor, strip, macroPanel.getMasterButton(), "master view master button");
    for (int i = 0; i < 4; ++i)
        expectShown (editor, strip, strip.getHeading (i), "heading " + juce::String (i));
    auto& list = strip.getAssignmentList();
    ASSERT_EQ (2, strip.getAssignmentListModel().getNumRows());
    for (int row = 0; row < 2; ++row)
    {
        auto* rowComponent = list.getComponentForRowNumber (row);
        ASSERT_NE (nullptr, rowComponent) << row;
        expectShown (editor, strip, *rowComponent, "list row " + juce::String (row + 1));
    }
    writeArtefact (editor.createComponentSnapshot (strip.getBounds().withHeight (strip.getHeight() + 20)),
                   "macro-strip-" + juce::String (size.width) + "x" + juce::String (size.height) + "-master");

    // The real mouse arms macro 3, and the editor goes to the assignment view.
    click (macroPanel.getAssignButton (2));
    EXPECT_TRUE (pumpUntil ([&] { return editor.getGuiState() == KQConstants::guiStateMacroMapping; }, 3000));
    EXPECT_TRUE (macroPanel.getAssignButton (2).getToggleState());
    EXPECT_TRUE (open.panel().getMacroAssignFlag (2));
}

// The MIDI-learn panel sits where the macro strip does, in the same share of the height.
TEST_P (MacroStripSizes, MidiLearnPanelStaysVisibleToo)
{
    const auto size = GetParam();
    auto& learn = processor.getMidiMappingManager();
    learn.setLearnMode (true);
    learn.armLearn ("Master Volume");
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 20, 64), 0);
    processor.processBlock (buffer, midi);
    learn.armLearn ("Filter1 Resonance"); // a second row, waiting

    OpenEditor open (processor);
    auto& editor = *open.editor;
    editor.setSize (size.width, size.height);
    open.setState (KQConstants::guiStateMidiMapping);
    auto& panel = open.panel().getMidiHeader();
    ASSERT_TRUE (pumpUntil ([&] { return panel.getModel().getNumRows() == 2; }));
    pump();
    ASSERT_TRUE (pumpUntil ([&] { return open.picturesLoaded(); }));

    auto& list = panel.getListBox();
    for (int row = 0; row < 2; ++row)
    {
        auto* rowComponent = dynamic_cast<MidiListComp*> (list.getComponentForRowNumber (row));
        ASSERT_NE (nullptr, rowComponent) << row;
        const auto what = "MIDI row " + juce::String (row + 1);
        expectShown (editor, panel, *rowComponent, what);
        expectShown (editor, panel, rowComponent->getMinimumBox(), what + " minimum");
        expectShown (editor, panel, rowComponent->getMaximumBox(), what + " maximum");
        expectShown (editor, panel, rowComponent->getRemoveButton(), what + " remove");
    }
    writeArtefact (editor.createComponentSnapshot (panel.getBounds().withHeight (panel.getHeight() + 20)),
                   "midi-panel-" + juce::String (size.width) + "x" + juce::String (size.height));
    learn.setLearnMode (false);
}

INSTANTIATE_TEST_SUITE_P (Limits, MacroStripSizes,
                          ::testing::Values (StripSize{1728, 768}, StripSize{1728, 700}, StripSize{1400, 520},
                                             StripSize{1880, 520}, StripSize{900, 520}, StripSize{2880, 520},
                                             StripSize{2880, 1100}, StripSize{900, 1100},
                                             StripSize{1280, 900}));
} // namespace
} // namespace quorlin::test
