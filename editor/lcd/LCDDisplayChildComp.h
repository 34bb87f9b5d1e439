#pragma once

#include "ui_kit/overlays/ExtendedUIOverlayComp.h"

#include <juce_gui_basics/juce_gui_basics.h>

class ExtendedCompMappingManager;

/** A widget of an LCD page: a component with a rectangle in the page's design pixels, which the
    page scales with the display.

    Positions are relative to the page (the page itself is already placed by its owner), so the
    offsets of a placement are not added. Kinds with a value (number fields, lists) can carry a
    mapping overlay for MIDI learn and macro assignment; the others ignore the overlay calls.
    Message thread.
*/
class LCDDisplayChildComp : public juce::Component
{
public:
    explicit LCDDisplayChildComp (const juce::String& name);
    ~LCDDisplayChildComp() override = default;

    /** Bounds = the design rectangle times the scales, each truncated toward zero. */
    virtual void setScaledBounds (float offsetX, float offsetY, float scaleX, float scaleY);

    /** Gives the widget a mapping overlay over its whole area, registered with (and from then on
        owned by) `overlays`, the registry of the editor the page belongs to. Kinds without a
        value do nothing. */
    virtual void enableMappingOverlay (ExtendedCompMappingManager& overlays);
    /** Overlay mode (lists only): 0 lets clicks through to the list, 1 and above take them. */
    virtual void setOverlayMode (int mode);
    /** The parameter ID a click on the overlay stands for; nothing without an overlay. */
    virtual void setMappingName (const juce::String& parameterId);

    /** The mapping overlay, or null (none made, or its editor's registry deleted it). */
    ExtendedUIOverlayComp* getMappingOverlay() const noexcept { return overlay.getComponent(); }

    void setDesignBounds (juce::Rectangle<int> designBounds) noexcept { design = designBounds; }
    juce::Rectangle<int> getDesignBounds() const noexcept { return design; }
    const juce::String& getWidgetName() const noexcept { return widgetName; }

protected:
    /** Makes the overlay, a visible child on top of the widget, and registers it. */
    void addMappingOverlay (ExtendedCompMappingManager& overlays);
    /** Gives the inner component, and the overlay if any, the widget's whole area. */
    void fillWith (juce::Component& inner);

private:
    juce::String widgetName;
    juce::Rectangle<int> design;
    // The registry owns the overlay and deletes it when its editor closes, which may come
    // before or after this widget goes.
    juce::Component::SafePointer<ExtendedUIOverlayComp> overlay;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LCDDisplayChildComp)
};
