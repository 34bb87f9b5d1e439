/*
 * Maps the GUI description's style codes to picture-drawn control classes and installs that
 * mapping in the component registry. Each new control gets its name, a pointer to the registry's
 * own parser copy and the registry itself, and the caller takes ownership.
 */
#include "ui_kit/controls/ImageControlFactory.h"

#include "ui_kit/controls/ResizableImageBackgroundComp.h"
#include "ui_kit/controls/ResizableImageButtonComp.h"
#include "ui_kit/controls/ResizableImageFaderComp.h"
#include "ui_kit/controls/ResizableImageKnobComp.h"
#include "ui_kit/controls/ResizableImageMidiKeyComp.h"
#include "ui_kit/controls/ResizableImageOverlayComp.h"
#include "ui_kit/description/GuiComponentRegistry.h"

namespace ImageControlFactory
{
ResizableImageComponent* create (std::int32_t style, const juce::String& name, GuiComponentRegistry& registry)
{
    // The parser handed to each control is the registry's copy, so every control reads the same
    // description the registry holds.
    const auto* parser = &registry.getGuiXmlParser();

    switch (style)
    {
        case GuiXmlParser::imageSlider:
            return new ResizableImageKnobComp (name, parser, &registry);
        case GuiXmlParser::imageFader:
            return new ResizableImageFaderComp (name, parser, &registry);
        case GuiXmlParser::imageButton:
            return new ResizableImageButtonComp (name, parser, &registry);
        case GuiXmlParser::imageComponent:
            return new ResizableImageComponent (name, parser, &registry);
        case GuiXmlParser::imageOverlay:
            return new ResizableImageOverlayComp (name, parser, &registry);
        case GuiXmlParser::imageBgComponent:
            return new ResizableImageBackgroundComp (name, parser, &registry);
        case GuiXmlParser::imageMidiKeyComponent:
            return new ResizableImageMidiKeyComp (name, parser, &registry);
        // Any code without a case here yields null, and the caller must check for it.
        default:
            return nullptr;
    }
}

void install()
{
    GuiComponentRegistry::setControlFactory (&create);
}
} // namespace ImageControlFactory
