#include "plugin_core/presets/ResourceLocator.h"
#include "tests/support/MessageLoop.h"
#include "ui_kit/controls/ResizableImageKnobComp.h"
#include "ui_kit/description/GuiComponentRegistry.h"
#include "ui_kit/description/GuiXmlParser.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace
{
constexpr int kFrames = 64;
constexpr int kFrameSize2x = 120; // a knob frame of the shipped panel is about 60 pixels at 1x

/** A knob whose 64 frames have been read (as for every editor after the first), laid out at
    scale 0.75 on the 2x pictures: its strip is kept prepared for that size. */
struct CachedKnob
{
    CachedKnob()
    {
        const auto knobFolder = folder.getChildFile ("Kestrovan/Quorlin/Resources/Images/Knobs/K");
        ResourceLocator::getInstance().setNames ("Kestrovan", "Quorlin");
        ResourceLocator::setResourcesRootForTesting (folder);
        parser.parseText (R"(<mainNode><uiControl name="K" style="imageSlider" maxValue="64"
                                                  image="Images/Knobs/K/"/></mainNode>)");

        for (int i = 0; i < kFrames; ++i)
        {
            juce::Image big (juce::Image::ARGB, kFrameSize2x, kFrameSize2x, true);
            {
                juce::Graphics g (big);
                g.setColour (juce::Colours::orange);
                g.fillEllipse (big.getBounds().toFloat().reduced ((float)i * 0.5f));
            }
            const auto name = juce::String (i + 1) + ".png";
            writePicture (knobFolder.getChildFile ("200").getChildFile (name), big);
            writePicture (knobFolder.getChildFile ("100").getChildFile (name),
                          big.rescaled (kFrameSize2x / 2, kFrameSize2x / 2));
        }
        registry.setParser (parser);

        knob = std::make_unique<ResizableImageKnobComp> ("K", &registry.getGuiXmlParser(), &registry);
        knob->setDesignArea ({0, 0, 1000, 500});
        knob->setCurrentArea ({0, 0, 1500, 375}); // scale 0.75, wider than the design: 2x
        const auto b = knob->getScaledBounds();
        knob->setScaledBounds (b.getX(), b.getY(), b.getWidth(), b.getHeight());
        for (int i = 0; i < 500 && knob->isLoadingFrames(); ++i)
            quorlin::test::runDispatchLoopUntil (10);
    }

    static void writePicture (const juce::File& file, const juce::Image& picture)
    {
        file.getParentDirectory().createDirectory();
        juce::FileOutputStream stream (file);
        juce::PNGImageFormat().writeImageToStream (picture, stream);
    }

    ~CachedKnob()
    {
        knob.reset();
        ResourceLocator::setResourcesRootForTesting ({});
        folder.deleteRecursively();
    }

    juce::ScopedJuceInitialiser_GUI framework;
    juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getNonexistentChildFile ("quorlin-bench", {}, false);
    GuiXmlParser parser;
    GuiComponentRegistry::ParameterMap parameters;
    GuiComponentRegistry registry{parameters};
    std::unique_ptr<ResizableImageKnobComp> knob;
};

// A drag step that reaches a new frame: the frame, prepared for the displayed size, is taken.
void knobDragToNewFrame (benchmark::State& state)
{
    CachedKnob fixture;
    auto* slider = fixture.knob->getSlider();
    int value = 0;
    for (auto _ : state)
    {
        value = (value + 1) % kFrames;
        slider->setValue (value, juce::sendNotificationSync);
    }
}
BENCHMARK (knobDragToNewFrame);

// A repaint of the knob: one stretched draw of the prepared picture, no rescale.
void knobRepaint (benchmark::State& state)
{
    CachedKnob fixture;
    juce::Image canvas (juce::Image::ARGB, fixture.knob->getWidth(), fixture.knob->getHeight(), true);
    for (auto _ : state)
    {
        juce::Graphics g (canvas);
        fixture.knob->paint (g);
        benchmark::DoNotOptimize (canvas.getPixelAt (0, 0));
    }
}
BENCHMARK (knobRepaint);
} // namespace
