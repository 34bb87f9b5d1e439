#pragma once

#include "editor/lcd/LCDDisplayChildComp.h"
#include "editor/lcd/NumberBoxComp.h"

/** A number field of an LCD page (NumberBoxComp), with an optional mapping overlay.

    Range, decimals and suffix set here govern the text until the page binds the field to a host
    parameter; the binding then gives it the parameter's range and text (the suffix stays).
    Message thread.
*/
class LCDDisplayNumberBox : public LCDDisplayChildComp
{
public:
    explicit LCDDisplayNumberBox (const juce::String& name);

    NumberBoxComp& getSlider() noexcept { return slider; }
    const NumberBoxComp& getSlider() const noexcept { return slider; }

    void setRange (double minimum, double maximum, double interval);
    /** Decimal places of the slider's own text; the text is refreshed. */
    void setDecimals (int places);
    /** The text ends with a blank and `suffix`; set (and the text refreshed) only on a change. */
    void setSuffix (const juce::String& suffix);

    void enableMappingOverlay (ExtendedCompMappingManager& overlays) override;
    void resized() override;

private:
    NumberBoxComp slider;
};
