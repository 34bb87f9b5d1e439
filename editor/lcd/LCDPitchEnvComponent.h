#pragma once

#include "editor/lcd/LCDDisplayChildComp.h"
#include "editor/lcd/NewPitchEnvComponent.h"

/** The pitch-envelope editor as a widget of an LCD page. Message thread. */
class LCDPitchEnvComponent : public LCDDisplayChildComp
{
public:
    explicit LCDPitchEnvComponent (const juce::String& name);

    NewPitchEnvComponent& getView() noexcept { return view; }

    void resized() override;

private:
    NewPitchEnvComponent view;
};
