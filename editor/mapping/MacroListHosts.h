#pragma once

/*  The macro assignment list: the parameters assigned to the selected macro, shown inside the
    mapping header (which owns the list box and its model), one row per parameter with the
    macro's name, the parameter ID and the macro range normalised to 0..1.

    - MacroListboxContents: the list box's model, a snapshot of the rows.
    - MacroListComp: one row (rename, range boxes, swap, remove).
    - MacroLabelsView and MacroListOwner: what the list needs of the macro panel
      (MacroComponent) and of the mapping header that holds it (MappingHeaderComponent); the
      model hands the owner to every row it makes.

    The rows come from the macro model's four target lists and its labels, the lists the
    "Macros"/"Macros_Params" trees are written from.

    The list changes only what the user edits (ranges, names, removals), and only through the
    macro model's operations (MacroMappingManager::setTargetRange, renameMacro, removeTarget);
    rebuilding it for a refresh reads only. Message thread.
*/

class MappingPanelHost;

/** The macro panel, as the list sees it: its four name labels follow the model. */
class MacroLabelsView
{
public:
    virtual ~MacroLabelsView() = default;

    /** Sets the four labels from the macro model, without notification. */
    virtual void updateMacroLabels() = 0;
};

/** The mapping header that holds the list, as the list's model and rows see it. */
class MacroListOwner
{
public:
    virtual ~MacroListOwner() = default;

    /** The macro whose rows are shown: 0..3, or -1 before any was selected. */
    virtual int getSelectedMacroIndex() const = 0;

    /** Selects the macro, refills the list, highlights the targets and updates the labels. */
    virtual void refresh() = 0;

    /** The same once the event being handled is over: a row's own click may lead to that row
        being deleted. */
    virtual void refreshLater() = 0;

    /** The synth panel whose controls lose their macro mark when a row is removed. */
    virtual MappingPanelHost& getPanelHost() = 0;
};
