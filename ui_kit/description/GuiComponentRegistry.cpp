/*
 * Keeps per-processor state for the image controls. createComponent fills a name-to-control map
 * through one process-wide factory, and forgetComponent empties it as controls die. A
 * mutex-guarded cache maps names to frame sets, and two containers hold shared frames so that they
 * stay alive. Because every registry reads the same factory, setControlFactory must run before
 * createComponent can return anything. Only the frame cache takes a lock; the other containers are
 * plain and belong to one thread.
 */
#include "ui_kit/description/GuiComponentRegistry.h"

#include <iterator>
#include <utility>

namespace
{
// A function-local static, built on first use, so every registry in the process shares this one
// factory.
GuiComponentRegistry::ControlFactory& controlFactory()
{
    static GuiComponentRegistry::ControlFactory factory;
    return factory;
}

// Styles outside the range from imageSlider to imageMidiKeyComponent, and the toggle style, get no
// control.
bool styleHasControl (std::int32_t style) noexcept
{
    return style >= GuiXmlParser::imageSlider && style <= GuiXmlParser::imageMidiKeyComponent &&
           style != GuiXmlParser::imageToggleButton;
}
} // namespace

GuiComponentRegistry::GuiComponentRegistry (ParameterMap& parameters) : parametersById (&parameters) {}

void GuiComponentRegistry::setParser (const GuiXmlParser& parser)
{
    guiXmlParser = parser;
}

ResizableImageComponent* GuiComponentRegistry::createComponent (const juce::String& name,
                                                                const ComponentData& record)
{
    const auto& factory = controlFactory();

    // An empty std::function means no factory is installed, so calling it would throw.
    if (!styleHasControl (record.style) || !factory)
        return nullptr;

    auto* control = factory (record.style, name, *this);

    // A null result leaves any earlier entry under this name untouched; a non-null result
    // overwrites it.
    if (control != nullptr)
        components[name] = control;

    return control;
}

ResizableImageComponent* GuiComponentRegistry::getComponent (const juce::String& name) const
{
    const auto found = components.find (name);
    return found != components.end() ? found->second : nullptr;
}

void GuiComponentRegistry::forgetComponent (const ResizableImageComponent* control)
{
    // erase returns the following iterator, which keeps the loop valid. Every name mapped to the
    // control is removed, not just the first.
    for (auto entry = components.begin(); entry != components.end();)
        entry = entry->second == control ? components.erase (entry) : std::next (entry);
}

void GuiComponentRegistry::storeImageFrames (const juce::String& name, ImageFrameSet frames)
{
    // The set arrives complete; only the hand-over into the map happens under the lock.
    const std::lock_guard<std::mutex> guard (imageFramesLock);
    imageFrames[name] = std::move (frames);
}

ImageFrameSet GuiComponentRegistry::getImageFrames (const juce::String& name) const
{
    const std::lock_guard<std::mutex> guard (imageFramesLock);
    const auto found = imageFrames.find (name);
    // Returns a copy taken while the lock is held, so the caller never reads the map while a
    // loader thread writes to it.
    return found != imageFrames.end() ? found->second : ImageFrameSet{};
}

void GuiComponentRegistry::setControlFactory (ControlFactory factory)
{
    controlFactory() = std::move (factory);
}

void GuiComponentRegistry::keepPictures (const std::vector<SharedFrames>& pictures)
{
    // Null or empty pictures are skipped. The set is keyed by pointer, so a picture passed twice
    // is held once.
    for (const auto& picture : pictures)
        if (picture != nullptr && !picture->empty())
            keptPictures.insert (picture);
}

void GuiComponentRegistry::keepPrepared (const juce::String& owner, SharedFrames prepared)
{
    // A null or empty set leaves the previous entry for this owner in place rather than clearing
    // it.
    if (prepared != nullptr && !prepared->empty())
        keptPrepared[owner] = std::move (prepared);
}
