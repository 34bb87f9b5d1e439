/*
 * Takes a removed MIDI or macro mark off the synth panel's first control bound to the parameter,
 * or, failing that, off the registry's LCD overlay for it; with neither, nothing changes.
 */
#include "editor/mapping/MappingPanelHost.h"

#include "ui_kit/controls/ResizableImageComponent.h"
#include "ui_kit/overlays/ExtendedCompMappingManager.h"

void MappingPanelHost::clearMappingMark (const juce::String& parameterId, Mapping mapping)
{
    if (auto* control = findControl (parameterId))
    {
        if (mapping == Mapping::midi)
            control->setMidiMapped (false);
        else
            control->setMacroMapped (false);
        control->setOverlayMode ((float)MappingMarks::kPlainMode);
        // A found control ends the call, so an overlay of the same parameter keeps its mark.
        return;
    }

    if (auto* registry = getOverlayRegistry())
    {
        if (auto* overlay = registry->findOverlay (parameterId))
        {
            if (mapping == Mapping::midi)
                overlay->setMidiMapped (false);
            else
                overlay->setAssigned (false);
            overlay->setMode (MappingMarks::kPlainMode);
        }
    }
}
