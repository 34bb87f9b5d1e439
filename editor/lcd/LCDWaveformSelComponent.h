#pragma once

#include "editor/lcd/LCDDisplayChildComp.h"
#include "editor/lcd/WaveformComponent.h"

/** An LFO's wave picture as a widget of an LCD page. Message thread. */
class LCDWaveformSelComponent : public LCDDisplayChildComp
{
public:
    explicit LCDWaveformSelComponent (const juce::String& name);

    WaveformComponent& getView() noexcept { return view; }

    /** Forwarded to the picture, which repaints. */
    void setWaveType (int type);
    void setPulseWidth (float width);
    void setPhase (float radians);

    void resized() override;

private:
    WaveformComponent view;
};
