/*
 * Passes a target's mapping name or component ID and the four macro selection flags to
 * MacroMappingManager::assignParameter, then shows the result on the target. A refused result
 * changes nothing; a removal gives the unassigned look; being assigned to or listed in a macro
 * gives the assigned look. The overlay entry point sets only the assigned flag and mode, while the
 * control entry point also sets a highlight from the listed macro's flag.
 */
#include "ui_kit/macros/MacroAssignment.h"

#include "plugin_core/mapping/MacroMappingManager.h"
#include "ui_kit/controls/ResizableImageComponent.h"
#include "ui_kit/overlays/ExtendedUIOverlayComp.h"

namespace
{
constexpr int kUnassignedMode = 1;
constexpr int kAssignedMode = ExtendedUIOverlayComp::kAssignedMode;

void markOverlay (ExtendedUIOverlayComp& overlay, bool isAssigned)
{
    overlay.setAssigned (isAssigned);
    // Sets the assigned flag and the matching mode together, so the two stay in step.
    overlay.setMode (isAssigned ? kAssignedMode : kUnassignedMode);
}
} // namespace

namespace MacroAssignment
{
void assignOverlayToMacro (MacroMappingManager& macros, ExtendedUIOverlayComp& overlay, bool macro1Selected,
                           bool macro2Selected, bool macro3Selected, bool macro4Selected)
{
    const auto result = macros.assignParameter (
        overlay.getMappingName(), {macro1Selected, macro2Selected, macro3Selected, macro4Selected});
    if (result.isRefused)
        return;

    // Removal is applied first, so a result that both removes and assigns ends in the assigned
    // look.
    if (result.wasRemoved)
        markOverlay (overlay, false);
    if (result.assignedMacro > 0 || result.listedInMacro > 0)
        markOverlay (overlay, true);
}

void assignControlToMacro (MacroMappingManager& macros, ResizableImageComponent& control, bool macro1Selected,
                           bool macro2Selected, bool macro3Selected, bool macro4Selected)
{
    const std::array<bool, MacroMappingManager::kNumMacros> buttons{macro1Selected, macro2Selected,
                                                                    macro3Selected, macro4Selected};
    const auto result = macros.assignParameter (control.getComponentID(), buttons);
    if (result.isRefused)
        return;

    // Same order as for overlays: removal first, then assignment or listing can override it.
    if (result.wasRemoved)
    {
        control.setMacroMapped (false);
        control.setOverlayMode (kUnassignedMode);
    }

    if (result.assignedMacro > 0)
    {
        control.setMacroMapped (true);
        control.setOverlayMode (kAssignedMode);
    }

    if (result.listedInMacro > 0)
    {
        // The highlight tells whether the macro the parameter stands in is the one being
        // assigned now.
        control.setMacroMapped (true);
        // listedInMacro counts from 1, so macro 2 reads buttons[1]: the highlight is on only when
        // that macro's flag was passed as selected.
        control.setMappingHighlight (buttons[(size_t)(result.listedInMacro - 1)]);
        control.setOverlayMode (kAssignedMode);
    }
}
} // namespace MacroAssignment
