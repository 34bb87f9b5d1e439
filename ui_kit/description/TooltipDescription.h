#pragma once

namespace TooltipDescription
{
/** The compiled-in tooltip description: UTF-8 XML, one `toolTipControl` element per parameter
    name with the rules for its value read-out and its help sentence. The value formatter parses
    it. Static storage; any thread. */
const char* getText() noexcept;
} // namespace TooltipDescription
