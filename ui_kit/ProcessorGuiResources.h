#pragma once

#include "plugin_core/processor/EditorServices.h"
#include "ui_kit/controls/PictureLoader.h"
#include "ui_kit/description/GuiComponentRegistry.h"
#include "ui_kit/description/GuiXmlParser.h"

namespace KQPluginCore
{
class AudioProcessorBase;
}

/** What the UI kit keeps with a processor for the processor's whole life: the parsed GUI
    description and the component registry with its frame cache, so that an editor opened again
    reuses the pictures the first one loaded, and the process's picture workers, so that they
    are not ended and started again with every editor.

    The processor owns it through its GuiResources slot (the plug-in core cannot see these
    types); `of` makes it on first use. Message thread.
*/
class ProcessorGuiResources final : public KQPluginCore::GuiResources
{
public:
    explicit ProcessorGuiResources (GuiComponentRegistry::ParameterMap& parametersById);

    /** The processor's resources, made the first time they are asked for: the description is
        parsed once, the registry is created over the processor's host parameters, and the
        image-control factory is installed. Message thread. */
    static ProcessorGuiResources& of (KQPluginCore::AudioProcessorBase& processor);

    /** The registry's copy of the description: the one the controls read. */
    const GuiXmlParser& getGuiXmlParser() const noexcept { return componentRegistry.getGuiXmlParser(); }
    GuiComponentRegistry& getComponentRegistry() noexcept { return componentRegistry; }

private:
    PictureLoader::KeepAlive pictureWorkers;
    GuiComponentRegistry componentRegistry;
};
