/*
 * Builds the UI resources a processor keeps for its whole life: the constructor parses the
 * description once and hands the parsed copy to the registry, and `of` stores a new object in the
 * processor's slot or returns the one already there.
 */
#include "ui_kit/ProcessorGuiResources.h"

#include "plugin_core/processor/AudioProcessorBase.h"
#include "ui_kit/controls/ImageControlFactory.h"

ProcessorGuiResources::ProcessorGuiResources (GuiComponentRegistry::ParameterMap& parametersById)
    : componentRegistry (parametersById)
{
    GuiXmlParser parser;
    parser.parse();
    componentRegistry.setParser (parser);
}

ProcessorGuiResources& ProcessorGuiResources::of (KQPluginCore::AudioProcessorBase& processor)
{
    JUCE_ASSERT_MESSAGE_THREAD

    if (auto* existing = dynamic_cast<ProcessorGuiResources*> (processor.getGuiResources()))
        return *existing;

    ImageControlFactory::install();
    auto resources = std::make_unique<ProcessorGuiResources> (processor.getParametersById());
    auto& result = *resources;
    processor.setGuiResources (std::move (resources));
    return result;
}
