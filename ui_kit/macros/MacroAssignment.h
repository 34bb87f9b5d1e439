#pragma once

/*  Macro assignment from the editor.

    In the macro-assign view the user switches on one macro's assign button and clicks items of
    the synth panel: a mapping overlay of an LCD field or a picture-drawn control. Each click
    moves the item's parameter to the first macro whose button is on (out of any other macro)
    and marks the item so the editor shows what is assigned; with no button on the click only
    marks the item again from the macro trees. Parameters the processor refuses for macros
    ("PitchBend", "Mod-Wheel", the section selector) change nothing.

    The lists and trees are the macro model's (MacroMappingManager::assignParameter); these
    functions add the marking of the clicked item, which the model below the UI kit cannot see.

    Message thread: the editor's main component calls them from its click handling.
*/

class ExtendedUIOverlayComp;
class MacroMappingManager;
class ResizableImageComponent;

namespace MacroAssignment
{
/** A click on a mapping overlay: the parameter is the overlay's mapping name. Marked assigned:
    its flag set and mode 4; marked not assigned: flag cleared and mode 1. The four flags are
    the assign buttons of macros 1 to 4. Message thread. */
void assignOverlayToMacro (MacroMappingManager& macros, ExtendedUIOverlayComp& overlay, bool macro1Selected,
                           bool macro2Selected, bool macro3Selected, bool macro4Selected);

/** A click on an image control: the parameter is the control's component ID (the ID of the
    parameter bound to it). Marked assigned: macro mark set and overlay mode 4; assigned to a
    macro found in the trees: also the mapping highlight follows that macro's assign button;
    marked not assigned: macro mark cleared and overlay mode 1. Message thread. */
void assignControlToMacro (MacroMappingManager& macros, ResizableImageComponent& control, bool macro1Selected,
                           bool macro2Selected, bool macro3Selected, bool macro4Selected);
} // namespace MacroAssignment
