#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/*  What the processor needs from the layers above it.

    The processor lives in the plug-in core, which may not include the UI kit, the editor or the
    preset browser; those layers include the processor instead. So the core declares here what it
    calls upwards and the upper layers implement it:

    - EditorFactory (EditorFactory.h) makes the editor and shows the splash; the shells hand one
      to the processor when they make it.
    - PresetEditorRequests is the part of the editor base that the processor's preset requests
      reach; the processor finds it on its active editor with a dynamic_cast.
    - HelperTextDisplay is what the tooltip window writes its help text into: the editor's status
      bar implements it, so the UI kit can reach the status bar without knowing the editor.
    - GuiResources is what the UI kit keeps with the processor for the processor's whole life (the
      parsed GUI description and the component registry with its frame cache); the processor owns
      it through this interface and never looks inside.

    Thread: message thread for everything here.
*/
namespace KQPluginCore
{
/** The preset requests the editor base answers. */
class PresetEditorRequests
{
public:
    virtual ~PresetEditorRequests() = default;

    /** Opens the modal "Save New Preset" dialog around the save form; returns at once. */
    virtual void showSavePresetDialog() = 0;

    /** Shows the preset browser (selecting the current preset's row) or hides it, switching the
        browser toggle buttons off without notification. */
    virtual void showPresetBrowser (bool shouldBeVisible) = 0;
};

/** The status bar's help label, as the tooltip window sees it. */
class HelperTextDisplay
{
public:
    virtual ~HelperTextDisplay() = default;

    /** Sets the help text without change notification; "" clears it. */
    virtual void setHelperText (const juce::String& text) = 0;
};

/** Processor-owned data of the UI layers (see above). */
class GuiResources
{
public:
    virtual ~GuiResources() = default;
};
} // namespace KQPluginCore
