#pragma once

#include "plugin_core/presets/KQPresetHandler.h"
#include "plugin_core/presets/PresetPaths.h"
#include "plugin_core/presets/ResourceLocator.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <map>

namespace quorlin::test
{
inline juce::StringArray namesOf (const PresetDataArray& list)
{
    juce::StringArray names;
    for (const auto& record : list)
        names.add (record.name);
    return names;
}

/** A handler whose file operations only record what they were asked to do; the files in
    `damagedPaths` are refused as files that are no preset (and not recorded). */
class RecordingPresetHandler : public KQPresetHandler
{
public:
    juce::StringArray loadedPaths;
    juce::StringArray damagedPaths;

    void setBrowserVisible (bool) override {}
    void requestSavePresetDialog() override {}
    bool savePreset (const PresetData&) override { return false; }
    bool saveCurrentPreset() override { return false; }
    LoadProblem loadPreset (const juce::String& filePath) override
    {
        if (damagedPaths.contains (filePath))
            return LoadProblem::notAPreset;
        loadedPaths.add (filePath);
        return LoadProblem::none;
    }
    std::unique_ptr<juce::XmlElement> createEngineData() override { return nullptr; }
    void loadEngineData (const juce::XmlElement&) override {}
    void loadPresetByName (const juce::String&) override {}

    juce::String lastLoadedPath() const { return loadedPaths[loadedPaths.size() - 1]; }
};

/** A fresh HOME and a private resources root (standing in for the public documents folder) for
    each test, with the program's folder names set. */
class PresetLibraryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResourceLocator::getInstance().setNames ("Kestrovan", "Quorlin");
        ResourceLocator::setResourcesRootForTesting (resourcesRoot());
    }

    void TearDown() override { ResourceLocator::setResourcesRootForTesting (juce::File()); }

    juce::File resourcesRoot() const { return home.getFolder().getChildFile ("opt"); }

    juce::File resourcesFolder() const
    {
        return resourcesRoot().getChildFile ("Kestrovan").getChildFile ("Quorlin").getChildFile ("Resources");
    }

    juce::File factoryFolder() const
    {
        return resourcesFolder().getChildFile ("Presets").getChildFile ("Factory");
    }
    juce::File presetsFolder() const { return PresetPaths::getPresetsFolder(); }
    juce::File userDataFolder() const { return ResourceLocator::getInstance().getUserDataFolder(); }

    /** Writes a preset file as the program writes them, with the given "Info" attributes. */
    static juce::File writePreset (const juce::File& folder, const juce::String& name,
                                   const std::map<juce::String, juce::String>& info = {{"Category", "User"}})
    {
        juce::XmlElement root ("QuorlinAU");
        auto* infoElement = root.createNewChildElement ("Info");
        for (const auto& [key, value] : info)
            infoElement->setAttribute (key, value);
        root.createNewChildElement ("EngineData");

        (void)folder.createDirectory();
        const auto file = folder.getChildFile (name + ".Quorlin");
        EXPECT_TRUE (root.writeTo (file));
        return file;
    }

    static juce::File writeText (const juce::File& file, const juce::String& text)
    {
        (void)file.getParentDirectory().createDirectory();
        EXPECT_TRUE (file.replaceWithText (text, false, false, nullptr));
        return file;
    }

    ScopedTemporaryHome home;
};
} // namespace quorlin::test
