#pragma once

#include <juce_core/juce_core.h>

#include <unordered_map>

class ExtendedCompMappingManager;
class ResizableImageComponent;

/** What the macro panel and the mapping header need of the synth panel that holds them: the four
    macro-assign flags (one per assign button), the image controls by parameter name, and the
    editor's registry of LCD-field overlays. The main component implements it. Message thread. */
class MappingPanelHost
{
public:
    using ControlMap = std::unordered_multimap<juce::String, ResizableImageComponent*>;

    virtual ~MappingPanelHost() = default;

    /** Flag `index` (0..3) follows its macro's assign button; other indexes change nothing. */
    virtual void setMacroAssignFlag (bool value, int index) = 0;
    /** Flag `index`; false for indexes outside 0..3. */
    virtual bool getMacroAssignFlag (int index) const = 0;

    /** The synth panel's image controls (not their overlays) by parameter name. */
    virtual ControlMap& getControlsByParameter() = 0;

    /** This editor's registry of LCD-field overlays; null when it has none. */
    virtual ExtendedCompMappingManager* getOverlayRegistry() = 0;
};
