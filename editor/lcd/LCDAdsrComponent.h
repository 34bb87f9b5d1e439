#pragma once

#include "editor/lcd/LCDDisplayChildComp.h"
#include "editor/lcd/NewAdsrComponent.h"

/** The envelope editor as a widget of an LCD page: scaled like the page's other widgets, with
    its header following the page's scale. Message thread. */
class LCDAdsrComponent : public LCDDisplayChildComp
{
public:
    explicit LCDAdsrComponent (const juce::String& name);

    NewAdsrComponent& getView() noexcept { return view; }

    void setScaledBounds (float offsetX, float offsetY, float scaleX, float scaleY) override;
    void resized() override;

private:
    NewAdsrComponent view;
};
