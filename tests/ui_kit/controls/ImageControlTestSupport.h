#pragma once

#include "plugin_core/presets/ResourceLocator.h"
#include "ui_kit/controls/ResizableImageComponent.h"
#include "ui_kit/description/GuiComponentRegistry.h"
#include "ui_kit/description/GuiXmlParser.h"

#include "tests/support/GuiTestKit.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestParameterProcessor.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace quorlin::test
{
/** Marker in a picture's blue channel: which resolution folder it came from. */
constexpr juce::uint8 kBlue1x = 100;
constexpr juce::uint8 kBlue2x = 200;

/** A resources folder of small made-up pictures in a temporary public-documents stand-in,
    pointed at through the locator's test hook for the fixture's lifetime. Every picture is one
    flat colour, so a rendered pixel tells which file was shown: knob frame n has red n and the
    blue of its resolution.
*/
class PictureFolder
{
public:
    PictureFolder()
        : root (makeTemporaryFolder ("quorlin-controls"))
    {
        resources().createDirectory();
        ResourceLocator::getInstance().setNames ("Kestrovan", "Quorlin");
        ResourceLocator::setResourcesRootForTesting (root);
    }

    ~PictureFolder()
    {
        ResourceLocator::setResourcesRootForTesting ({});
        root.deleteRecursively();
    }

    juce::File resources() const
    {
        return root.getChildFile ("Kestrovan").getChildFile ("Quorlin").getChildFile ("Resources");
    }

    /** Writes a flat picture at a path relative to the resources folder ("/"-separated). */
    void write (const juce::String& relativePath, int width, int height, juce::Colour colour) const
    {
        auto file = resources();
        for (const auto& piece : juce::StringArray::fromTokens (relativePath, "/", {}))
            if (piece.isNotEmpty())
                file = file.getChildFile (piece);

        file.getParentDirectory().createDirectory();
        file.deleteFile();

        juce::Image picture (juce::Image::ARGB, width, height, true);
        picture.clear (picture.getBounds(), colour);

        juce::FileOutputStream stream (file);
        juce::PNGImageFormat().writeImageToStream (picture, stream);
    }

    /** Frames 1..count of a knob folder: 20 by 20 at 1x, 40 by 40 at 2x. */
    void writeFrames (const juce::String& folder, int count) const
    {
        for (int n = 1; n <= count; ++n)
        {
            write (folder + "/100/" + juce::String (n) + ".png", 20, 20, frameColour (n, kBlue1x));
            write (folder + "/200/" + juce::String (n) + ".png", 40, 40, frameColour (n, kBlue2x));
        }
    }

    void remove (const juce::String& relativePath) const
    {
        auto file = resources();
        for (const auto& piece : juce::StringArray::fromTokens (relativePath, "/", {}))
            if (piece.isNotEmpty())
                file = file.getChildFile (piece);
        file.deleteFile();
    }

    static juce::Colour frameColour (int n, juce::uint8 blue)
    {
        return juce::Colour ((juce::uint8)n, 0, blue);
    }

private:
    juce::File root;
};

/** A parser holding the given `uiControl` elements. */
inline GuiXmlParser parserFor (const juce::String& elements)
{
    GuiXmlParser parser;
    parser.parseText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<mainNode>" + elements + "</mainNode>");
    return parser;
}

/** Lays a control out as the editor does: design area (by default a 1000 by 500 panel), current
    area (by default the design: scale 1), then the scaled bounds. */
inline void layOut (ResizableImageComponent& control, juce::Rectangle<float> current = {0, 0, 1000, 500},
                    juce::Rectangle<float> design = {0, 0, 1000, 500})
{
    control.setDesignArea (design);
    control.setCurrentArea (current);
    const auto b = control.getScaledBounds();
    control.setScaledBounds (b.getX(), b.getY(), b.getWidth(), b.getHeight());
}

/** Runs the message loop until the control has no frames on the way. */
inline bool pumpUntilLoaded (const ResizableImageComponent& control)
{
    return pumpUntil ([&] { return !control.isLoadingFrames(); });
}

/** A control made as the registry makes it, laid out at scale 1 (which asks for its 1x
    frames), once they have arrived. Nobody lays it out again: it does so itself. */
template <typename Control>
std::unique_ptr<Control> makeLoaded (const juce::String& name, const GuiXmlParser& parser,
                                     GuiComponentRegistry& registry)
{
    auto control = std::make_unique<Control> (name, &parser, &registry);
    layOut (*control);
    EXPECT_TRUE (pumpUntilLoaded (*control));
    return control;
}

/** The control rendered on its own; the pixel at its centre. */
inline juce::Colour centrePixel (juce::Component& component)
{
    if (component.getWidth() <= 0 || component.getHeight() <= 0)
        return juce::Colours::transparentBlack;

    const auto snapshot = component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f);
    return snapshot.getPixelAt (snapshot.getWidth() / 2, snapshot.getHeight() / 2);
}

/** A real processor whose parameter-tree state holds the given float parameters, with the
    map from parameter ID to parameter that the registry reads. */
struct ParameterProcessor
{
    struct Spec
    {
        juce::String id;
        float minimum;
        float maximum;
        float step;
    };

    explicit ParameterProcessor (const std::vector<Spec>& specs) : processor (makeLayout (specs))
    {
        for (const auto& spec : specs)
            parametersById[spec.id] = processor.state.getParameter (spec.id);
    }

    TestParameterProcessor processor;
    GuiComponentRegistry::ParameterMap parametersById;

private:
    static juce::AudioProcessorValueTreeState::ParameterLayout makeLayout (const std::vector<Spec>& specs)
    {
        juce::AudioProcessorValueTreeState::ParameterLayout layout;
        for (const auto& spec : specs)
            layout.add (std::make_unique<juce::AudioParameterFloat> (
                juce::ParameterID{spec.id, 1}, spec.id,
                juce::NormalisableRange<float> (spec.minimum, spec.maximum, spec.step), spec.minimum));
        return layout;
    }
};
} // namespace quorlin::test
