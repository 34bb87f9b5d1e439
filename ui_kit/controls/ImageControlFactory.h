#pragma once

/*  The picture-drawn controls of the synth panel.

    - ResizableImageComponent: the base; scaling from the panel's design area, 1x or 2x
      pictures, the invisible value slider, change messages on presses, the mapping-view flags,
      the loader thread and its completion timer.
    - ResizableImageKnobComp, ResizableImageFaderComp (through ResizableImageFrameComp) and
      ResizableImageButtonComp: the value controls; they load their frames on a thread of their
      own and cache them in the processor's GuiComponentRegistry.
    - ResizableImageBackgroundComp, ResizableImageMidiKeyComp, ResizableImageOverlayComp: fixed
      pictures, keyboard keys and the mapping marks.
    - KQMidiKeyboardComp: the on-screen keyboard drawn from the key controls' pictures.
    - ImageControlFactory: style code -> control kind, installed into GuiComponentRegistry.

    Who calls whom: the editor asks the registry's createComponent for one control per record of
    the GUI description; the registry calls the factory installed here; the control reads its
    record from the registry's parser copy. The editor owns the controls and lays them out.

    Threads: message thread, except the picture loaders, which publish finished frame sets into
    the registry and hand them to their control.
*/

#include <juce_core/juce_core.h>

#include <cstdint>

class GuiComponentRegistry;
class ResizableImageComponent;

namespace ImageControlFactory
{
/** A new control for a style code, named `name`, reading its record from the registry's
    parser; null for style 4 ("imageToggleButton"), 0 and every code outside 1 to 8. The caller
    owns it. Message thread. */
ResizableImageComponent* create (std::int32_t style, const juce::String& name,
                                 GuiComponentRegistry& registry);

/** Installs create() as the control factory of every GuiComponentRegistry. Call once before the
    first editor builds its panel, for example in the processor's constructor; calling again is
    harmless.
    Message thread. */
void install();
} // namespace ImageControlFactory
