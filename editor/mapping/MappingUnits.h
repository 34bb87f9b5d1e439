#pragma once

namespace KQPluginCore
{
class AudioProcessorBase;
}

/*  The units the mapping panels show a parameter's values in: the same the parameter's knob, the
    LCD display and the host's parameter texts show. The host parameters built from the engine
    table are linear between their bounds while the engine skews what it receives, so for the
    skewed ones ("Filter1 Frequency" and the like) the plain host value is not what anyone
    hears; these helpers go through the same conversion as the host texts. The processor's own
    parameters (wheels, macros) show their plain value. Message thread.
*/
namespace MappingUnits
{
/** What is shown for `hostValue`, a plain value of the host parameter of record `recordIndex`
    in the processor's parameter map. An index outside the map gives the value back. */
float toShown (KQPluginCore::AudioProcessorBase& processor, int recordIndex, float hostValue);

/** The plain host value that shows as `shownValue` (the inverse of toShown; for a skewed
    parameter limited to its range). An index outside the map gives the value back. */
float toHost (KQPluginCore::AudioProcessorBase& processor, int recordIndex, float shownValue);
} // namespace MappingUnits
