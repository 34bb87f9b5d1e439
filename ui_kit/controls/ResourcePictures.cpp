#include "ui_kit/controls/ResourcePictures.h"

#include "plugin_core/presets/ResourceLocator.h"

namespace ResourcePictures
{
juce::File join (const juce::File& base, const juce::String& relativePath)
{
    auto file = base;
    for (const auto& piece : juce::StringArray::fromTokens (relativePath, "/", {}))
        if (piece.isNotEmpty())
            file = file.getChildFile (piece);
    return file;
}

juce::File resolve (const juce::String& relativePath)
{
    return join (ResourceLocator::getInstance().getResourcesFolder(), relativePath);
}

juce::Image read (const juce::File& file)
{
    if (!file.existsAsFile())
        return {};
    return juce::ImageFileFormat::loadFrom (file);
}

juce::Image readFirstPng (const juce::File& folder)
{
    if (!folder.isDirectory())
        return {};

    const auto files = folder.findChildFiles (juce::File::findFiles, false, "*.png");
    return files.isEmpty() ? juce::Image() : read (files.getFirst());
}
} // namespace ResourcePictures
