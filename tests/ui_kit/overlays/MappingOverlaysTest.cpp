/*
 * Tests ExtendedUIOverlayComp, the overlay laid over an LCD value field, and
 * ExtendedCompMappingManager, the registry that holds those overlays and deletes them. Field
 * builds an overlay, makes it its child and registers it with the registry that getInstance
 * returns at that moment. Editor therefore creates its registry first, and on destruction clears
 * the registry before deleting it. The overlay tests cover click pass-through in mode 0, the fill
 * and outline painted in modes 1 and 4, the glow, and change notifications. The registry tests
 * cover switching every overlay's mode, remembering clicked overlays by name, deleting each
 * overlay once, replacing a deleted registry, and keeping two editors' registries apart.
 */
#include "ui_kit/overlays/ExtendedCompMappingManager.h"
#include "ui_kit/lookandfeel/Palette.h"
#include "ui_kit/overlays/ExtendedUIOverlayComp.h"

#include "tests/ui_kit/lookandfeel/RenderProbe.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using quorlin::test::hex;
using quorlin::test::isNear;
using quorlin::test::renderComponent;

namespace
{
struct ChangeCounter : juce::ChangeListener
{
    // Counts the change callbacks received, so a test can tell how many notifications arrived.
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
    int count = 0;
};

void pump()
{
    // Change messages are delivered asynchronously on the message loop, so counts are only checked
    // after the loop has been run.
    quorlin::test::runDispatchLoopUntil (30);
}

void releaseMouse (ExtendedUIOverlayComp& overlay, int buttons)
{
    const auto now = juce::Time::getCurrentTime();
    // Builds a mouse event at (5, 5) inside the overlay, carrying only the given button flags, so
    // that calling mouseUp directly simulates releasing that button.
    const juce::MouseEvent e (juce::Desktop::getInstance().getMainMouseSource(), {5.0f, 5.0f},
                              juce::ModifierKeys (buttons), juce::MouseInputSource::defaultPressure, 0.0f,
                              0.0f, 0.0f, 0.0f, &overlay, &overlay, now, {5.0f, 5.0f}, now, 1, false);
    overlay.mouseUp (e);
    pump();
}

/** Stands in for an LCD value field: makes its overlay, lays it over itself and registers it
    with whatever registry getInstance() gives, as the editor's fields do. */
struct Field : juce::Component
{
    explicit Field (const juce::String& parameterId)
    {
        // The overlay is sized to these 100 by 20 bounds, so the point (50, 10) that the tests
        // probe lies inside both the field and its overlay.
        setBounds (0, 0, 100, 20);
        setVisible (true);
        overlay = new ExtendedUIOverlayComp();
        overlay->setMappingName (parameterId);
        addAndMakeVisible (overlay);
        overlay->setBounds (getLocalBounds());
        // This uses whichever registry is current, so an Editor's own registry must be created
        // before its fields.
        ExtendedCompMappingManager::getInstance()->registerComponent (overlay);
    }

    ExtendedUIOverlayComp* overlay = nullptr; // owned by the registry
};

/** One editor: its own registry, made first, then its fields. Tears down as the editor's main
    component does. */
struct Editor
{
    explicit Editor (const juce::StringArray& parameterIds)
        : registry (ExtendedCompMappingManager::createInstance())
    {
        for (const auto& id : parameterIds)
            fields.push_back (std::make_unique<Field> (id));
    }

    ~Editor()
    {
        // Clearing comes first: the registry-lifecycle test shows that deleteInstance on a
        // registry with live overlays leaves that registry in place as the current instance.
        // Clearing deletes the overlays and detaches them from the fields, which are destroyed
        // only after this body runs.
        registry->clearRegisteredComponents();
        ExtendedCompMappingManager::deleteInstance (registry);
    }

    ExtendedCompMappingManager* registry;
    std::vector<std::unique_ptr<Field>> fields;
};
} // namespace

TEST (ExtendedUIOverlay, NewOverlayDrawsNothingAndLetsClicksThrough)
{
    // Field registers its overlay with the process-wide registry, which the end of this test
    // clears and deletes so that nothing carries over into later tests.
    Field field ("Voices");
    auto& overlay = *field.overlay;

    EXPECT_EQ (0, overlay.getMode());
    EXPECT_EQ (&field, field.getComponentAt (50, 10)) << "a click must reach the field below";
    const auto picture = renderComponent (overlay);
    EXPECT_EQ (juce::Colours::transparentBlack, picture.getPixelAt (0, 0));
    EXPECT_EQ (juce::Colours::transparentBlack, picture.getPixelAt (50, 10));

    // Mode 1 makes the overlay catch clicks at the probe point, and returning to mode 0 lets
    // clicks through to the field again.
    overlay.setMode (1);
    EXPECT_EQ (&overlay, field.getComponentAt (50, 10));
    overlay.setMode (0);
    EXPECT_EQ (&field, field.getComponentAt (50, 10));

    auto* registry = ExtendedCompMappingManager::getInstance();
    registry->clearRegisteredComponents();
    ExtendedCompMappingManager::deleteInstance (registry);
}

TEST (ExtendedUIOverlay, ModesTintOutlineAndGlow)
{
    ExtendedUIOverlayComp overlay;
    overlay.setBounds (0, 0, 100, 20);
    const juce::Colour fill (Palette::mappingMarkFill);
    const juce::Colour outline (Palette::mappingMarkOutline);

    overlay.setMode (1);
    EXPECT_FALSE (overlay.isGlowing());
    auto picture = renderComponent (overlay);
    // The translucent fill is stored premultiplied: its colour channels round coarsely.
    constexpr int kFillTolerance = 4;
    EXPECT_TRUE (isNear (fill, picture.getPixelAt (50, 10), kFillTolerance))
        << hex (picture.getPixelAt (50, 10));
    // These are the midpoints of the four edges of the 100 by 20 bounds: x of 0 and 99, and y of 0
    // and 19.
    for (const auto& edge : {juce::Point<int> (0, 10), {99, 10}, {50, 0}, {50, 19}})
        EXPECT_TRUE (isNear (outline, picture.getPixelAt (edge.x, edge.y))) << edge.toString();
    // In mode 1 the pixel one step in from the left edge still shows the fill; in mode 4 the same
    // pixel shows outline colour.
    EXPECT_TRUE (isNear (fill, picture.getPixelAt (1, 10), kFillTolerance)) << "1 pixel outline in mode 1";

    overlay.setMode (4);
    EXPECT_TRUE (overlay.isGlowing());
    picture = renderComponent (overlay);
    EXPECT_TRUE (isNear (outline, picture.getPixelAt (1, 10))) << "2 pixel outline from mode 2";
    EXPECT_TRUE (isNear (outline, picture.getPixelAt (50, 1)));

    overlay.setMode (1);
    EXPECT_FALSE (overlay.isGlowing()) << "mode 1 removes the glow";
}

TEST (ExtendedUIOverlay, LeftClickAndForwardedChangesNotifyRightClickDoesNot)
{
    ExtendedUIOverlayComp overlay;
    overlay.setMode (1);
    ChangeCounter counter;
    overlay.addChangeListener (&counter);

    // A right-button release must not notify listeners, while a left-button release notifies them
    // once.
    releaseMouse (overlay, juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ (0, counter.count);
    releaseMouse (overlay, juce::ModifierKeys::leftButtonModifier);
    EXPECT_EQ (1, counter.count);

    // The field's own notifications are passed on.
    juce::ChangeBroadcaster field;
    // The overlay is registered as a listener of the field, so the field's own message reaches the
    // counter through the overlay and raises the count to 2.
    field.addChangeListener (&overlay);
    field.sendChangeMessage();
    pump();
    EXPECT_EQ (2, counter.count);

    // Both links are removed before the locals are destroyed, so no listener list is left holding
    // a destroyed object.
    field.removeChangeListener (&overlay);
    overlay.removeChangeListener (&counter);
}

TEST (ExtendedCompMappingManager, ModeSwitchShowsAndHidesEveryRegisteredOverlay)
{
    Editor editor ({"Voices", "Osc1 Octave", "LFO1 Waveform"});
    auto overlays = editor.registry->getRegisteredOverlays();
    ASSERT_EQ (3u, overlays.size());

    // In mode 1 every registered overlay is shown without a glow and catches clicks at its field's
    // centre; mode 4 adds the glow; mode 0 hides the overlays and gives the click back to the
    // field.
    editor.registry->setOverlaysMode (1);
    for (auto* overlay : overlays)
    {
        EXPECT_TRUE (overlay->isVisible());
        EXPECT_EQ (1, overlay->getMode());
        EXPECT_FALSE (overlay->isGlowing());
        EXPECT_EQ (overlay, overlay->getParentComponent()->getComponentAt (50, 10));
    }

    editor.registry->setOverlaysMode (4);
    for (auto* overlay : overlays)
        EXPECT_TRUE (overlay->isGlowing());

    editor.registry->setOverlaysMode (0);
    for (auto* overlay : overlays)
    {
        EXPECT_FALSE (overlay->isVisible());
        EXPECT_EQ (0, overlay->getMode());
        EXPECT_EQ (overlay->getParentComponent(), overlay->getParentComponent()->getComponentAt (50, 10));
    }
}

TEST (ExtendedCompMappingManager, RemembersClickedOverlaysByName)
{
    Editor editor ({"Voices", "Osc1 Octave"});
    auto* registry = editor.registry;
    auto* octave = editor.fields[1]->overlay;

    // addOverlay records a clicked overlay and keeps repeats; findOverlay searches only these
    // recorded overlays, so a registered overlay that was never added is not found.
    registry->addOverlay (octave);
    registry->addOverlay (octave);
    EXPECT_EQ (2u, registry->getKnownOverlays().size()) << "repeats are kept";
    EXPECT_EQ (octave, registry->findOverlay ("Osc1 Octave"));
    EXPECT_EQ (nullptr, registry->findOverlay ("Voices")) << "registered but never clicked";
    EXPECT_EQ (nullptr, registry->findOverlay ("Unknown"));

    juce::ChangeBroadcaster notAnOverlay;
    // An object that is not an overlay, and a null pointer, are ignored both by addOverlay and by
    // registerComponent, so the counts stay at 2.
    registry->addOverlay (&notAnOverlay);
    registry->registerComponent (&notAnOverlay);
    registry->registerComponent (nullptr);
    EXPECT_EQ (2u, registry->getKnownOverlays().size());
    EXPECT_EQ (2, registry->getNumLiveOverlays());
}

// The LCD fields name their overlays through the component's setName: that must store the
// mapping name, or a click in a mapping view would refer to an empty parameter ID.
TEST (ExtendedUIOverlay, NamingTheOverlayNamesItsParameter)
{
    Editor editor ({});
    auto* overlay = new ExtendedUIOverlayComp();
    editor.registry->registerComponent (overlay);

    juce::Component& asComponent = *overlay;
    // The name is set through the base Component interface, the route the LCD fields use. The
    // overlay must then report it both as its mapping name and as its component name.
    asComponent.setName ("Filter1 Frequency");
    EXPECT_EQ (juce::String ("Filter1 Frequency"), overlay->getMappingName());
    EXPECT_EQ (juce::String ("Filter1 Frequency"), overlay->getName());

    overlay->setMappingName ("Osc1 Level");
    EXPECT_EQ (juce::String ("Osc1 Level"), overlay->getMappingName())
        << "the mapping name alone still works";

    editor.registry->addOverlay (overlay);
    EXPECT_EQ (overlay, editor.registry->findOverlay ("Osc1 Level"));
}

TEST (ExtendedCompMappingManager, ClearingDeletesOverlaysOnceAndAFreshRegistryFollows)
{
    // The process-wide count of live overlays is recorded first, so the test can check afterwards
    // that exactly the overlays it created have been deleted.
    const int before = ExtendedCompMappingManager::getNumLiveOverlaysInProcess();
    auto* registry = ExtendedCompMappingManager::createInstance();
    Field first ("Voices");
    Field second ("Osc1 Octave");
    registry->addOverlay (first.overlay);

    // Registering again must not make the overlay deleted twice.
    registry->registerComponent (first.overlay);
    // Registering the same overlay again keeps the live count at 2, one for each field.
    EXPECT_EQ (2, registry->getNumLiveOverlays());

    ExtendedCompMappingManager::deleteInstance (registry);
    // Deleting a registry that still has live overlays leaves it in place as the current instance.
    EXPECT_EQ (registry, ExtendedCompMappingManager::getInstance()) << "live overlays keep their registry";

    // The SafePointer becomes null when the overlay is deleted, which shows that clearing deleted
    // it. Both fields lose their child, and the process-wide count returns to its starting value.
    juce::Component::SafePointer<ExtendedUIOverlayComp> watched (first.overlay);
    registry->clearRegisteredComponents();
    EXPECT_EQ (nullptr, watched.getComponent());
    EXPECT_EQ (0, first.getNumChildComponents());
    EXPECT_EQ (0, second.getNumChildComponents());
    EXPECT_TRUE (registry->getRegisteredOverlays().empty());
    EXPECT_TRUE (registry->getKnownOverlays().empty());
    EXPECT_EQ (before, ExtendedCompMappingManager::getNumLiveOverlaysInProcess());

    ExtendedCompMappingManager::deleteInstance (registry);
    // Once the cleared registry is deleted, getInstance supplies a new registry with no overlays.
    auto* fresh = ExtendedCompMappingManager::getInstance();
    EXPECT_TRUE (fresh->getRegisteredOverlays().empty());
    EXPECT_TRUE (fresh->getKnownOverlays().empty());
    EXPECT_EQ (0, fresh->getNumLiveOverlays());
    ExtendedCompMappingManager::deleteInstance (fresh);
}

TEST (ExtendedCompMappingManager, TwoOpenEditorsKeepTheirOverlaysApart)
{
    auto first = std::make_unique<Editor> (juce::StringArray{"Voices", "Osc1 Octave"});
    Editor second ({"Voices", "Filter1 Mode"});
    // The registry created last becomes the current instance.
    EXPECT_EQ (second.registry, ExtendedCompMappingManager::getInstance());
    EXPECT_EQ (2, first->registry->getNumLiveOverlays());
    EXPECT_EQ (2, second.registry->getNumLiveOverlays());

    // The first editor opens its MIDI-learn view: the second one's fields stay untouched.
    first->registry->setOverlaysMode (1);
    for (auto* overlay : second.registry->getRegisteredOverlays())
        EXPECT_EQ (0, overlay->getMode());

    second.registry->setOverlaysMode (1);
    second.registry->addOverlay (second.fields[1]->overlay);

    // Closing the first editor deletes its overlays only.
    std::vector<juce::Component::SafePointer<ExtendedUIOverlayComp>> survivors;
    // These SafePointers become null if closing the first editor deletes any of the second
    // editor's overlays; the ASSERT_NE below checks that none was deleted.
    for (auto* overlay : second.registry->getRegisteredOverlays())
        survivors.emplace_back (overlay);
    first.reset();

    for (auto& overlay : survivors)
    {
        ASSERT_NE (nullptr, overlay.getComponent());
        EXPECT_TRUE (overlay->isVisible());
        EXPECT_EQ (1, overlay->getMode());
    }
    EXPECT_EQ (2, second.registry->getNumLiveOverlays());
    EXPECT_EQ (second.fields[1]->overlay, second.registry->findOverlay ("Filter1 Mode"));
    // Closing the first editor leaves the second editor's registry current, with its recorded
    // overlay still found by name.
    EXPECT_EQ (second.registry, ExtendedCompMappingManager::getInstance());
}
