// The whole synth panel as the first and a second editor build it: the compiled-in GUI
// description through the registry's factory, over the generated resources folder.
#include "ui_kit/controls/ImageControlFactory.h"
#include "ui_kit/controls/KQMidiKeyboardComp.h"
#include "ui_kit/controls/ResizableImageButtonComp.h"

#include "plugin_core/presets/ResourceLocator.h"
#include "tests/support/GeneratedResources.h"
#include "tests/ui_kit/controls/ImageControlTestSupport.h"

#include <cmath>
#include <map>
#include <memory>

using namespace quorlin::test;

namespace
{
// Larger than the panel, so every control lies inside it; laid out at this size the scale is 1.
const juce::Rectangle<float> kShippedDesign (0.0f, 0.0f, 1600.0f, 900.0f);

struct ShippedPanel : ::testing::Test
{
    ShippedPanel()
    {
        ResourceLocator::getInstance().setNames ("Kestrovan", "Quorlin");
        ResourceLocator::setResourcesRootForTesting (GeneratedResources::root());
        ImageControlFactory::install();

        GuiXmlParser parser;
        parser.parse();
        registry.setParser (parser);
    }

    ~ShippedPanel() override
    {
        GuiComponentRegistry::setControlFactory ({});
        ResourceLocator::setResourcesRootForTesting ({});
    }

    using Panel = std::map<juce::String, std::unique_ptr<ResizableImageComponent>>;

    /** One control per record, in name order, as the editor makes them, laid out at the
        design size (1x); `loadersStarted` counts the controls that went to their files. */
    Panel buildPanel (int& loadersStarted)
    {
        Panel panel;
        loadersStarted = 0;
        for (const auto& [name, record] : registry.getGuiXmlParser().dataMap)
            if (auto* control = registry.createComponent (name, record))
            {
                panel[name].reset (control);
                layOut (*control, kShippedDesign, kShippedDesign);
                loadersStarted += control->isLoadingFrames() ? 1 : 0;
            }
        return panel;
    }

    static bool allLoaded (const Panel& panel)
    {
        for (const auto& entry : panel)
            if (entry.second->isLoadingFrames())
                return false;
        return true;
    }

    GuiComponentRegistry::ParameterMap parameters;
    GuiComponentRegistry registry{parameters};
};
} // namespace

TEST_F (ShippedPanel, FirstEditorLoadsEveryFrameSetAndASecondOneLoadsNothing)
{
    ASSERT_TRUE (GeneratedResources::isComplete());

    int loaders = 0;
    {
        auto panel = buildPanel (loaders);
        EXPECT_EQ (148u, panel.size()); // every record names a kind with a control
        // 33 knobs, 2 faders, 49 buttons; one may find its pictures decoded by an earlier
        // control that shows the same ones.
        EXPECT_GT (loaders, 0);
        EXPECT_LE (loaders, 84);
        ASSERT_TRUE (pumpUntil ([&] { return allLoaded (panel); }, 120000));

        for (const auto& [name, control] : panel)
        {
            const auto record = registry.getGuiXmlParser().getData (name);
            const auto frames = registry.getImageFrames (name);
            switch (record.style)
            {
                case GuiXmlParser::imageSlider:
                case GuiXmlParser::imageFader:
                    EXPECT_EQ ((size_t)std::ceil (record.maxValue), frames.get (false).size()) << name;
                    EXPECT_EQ (nullptr, frames.frames2x) << name; // never shown at 2x
                    break;
                case GuiXmlParser::imageButton:
                    EXPECT_EQ (4u, frames.get (false).size()) << name;
                    EXPECT_EQ (nullptr, frames.frames2x) << name;
                    break;
                default:
                    // Keys and backgrounds are only measured: their pictures are never decoded.
                    EXPECT_TRUE (frames.isEmpty()) << name;
                    EXPECT_FALSE (control->getCurrentImage().isValid()) << name;
            }

            // Each control placed itself when its frames came: it has the size of its picture.
            if (!frames.isEmpty())
            {
                EXPECT_TRUE (control->getCurrentImage().isValid()) << name;
            }
            EXPECT_GT (control->getWidth(), 0) << name;
        }
    }

    auto again = buildPanel (loaders);
    EXPECT_EQ (0, loaders);
}

TEST_F (ShippedPanel, KeyboardDrawsItsKeysFromTheGeneratedPictures)
{
    int loaders = 0;
    auto panel = buildPanel (loaders);
    ASSERT_TRUE (pumpUntil ([&] { return allLoaded (panel); }, 120000));

    juce::MidiKeyboardState state;
    KQMidiKeyboardComp keyboard (state);
    keyboard.buildKeysFromGui (registry.getGuiXmlParser(), &registry);

    // Note 37's picture is narrower and shorter than note 36's.
    EXPECT_GT (keyboard.getBlackNoteWidthProportion(), 0.0f);
    EXPECT_LT (keyboard.getBlackNoteWidthProportion(), 1.0f);
    EXPECT_LT (keyboard.getBlackNoteLengthProportion(), 1.0f);

    const auto design = kShippedDesign;
    juce::Rectangle<int> covered;
    for (int k = 1; k <= keyboard.getNumKeys(); ++k)
    {
        auto& key = *panel.at ("key" + juce::String (k));
        layOut (key, design, design);
        covered = covered.isEmpty() ? key.getBounds() : covered.getUnion (key.getBounds());
    }

    keyboard.setDesignArea (design);
    keyboard.setCurrentArea (design);
    keyboard.setScaledBounds ((float)covered.getX(), (float)covered.getY(), (float)covered.getWidth(),
                              (float)covered.getHeight());
    ASSERT_TRUE (pumpUntil ([&] { return !keyboard.isLoadingPictures(); }));

    const auto pressed = [&] (int note)
    {
        const auto snapshot = keyboard.createComponentSnapshot (keyboard.getLocalBounds());
        const auto& key = *panel.at ("key" + juce::String (note - 35));
        const auto at = key.getBounds().getCentre() - keyboard.getPosition();
        return snapshot.getPixelAt (at.x, at.y);
    };

    const auto before = pressed (60);
    EXPECT_GT (before.getAlpha(), 0);
    state.noteOn (1, 60, 1.0f);
    EXPECT_NE (before, pressed (60)); // the pressed picture differs from the normal one
}
