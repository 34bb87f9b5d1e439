#pragma once

#include <juce_core/juce_core.h>

#include <map>

/** A description parsed into records keyed by control name.

    The map orders names by the framework string's case-sensitive comparison (character code
    order), so iterating it visits digits, then upper-case, then lower-case names. Copying a
    parser copies every record. Message thread.
*/
template <typename Record> class KQXmlParser
{
public:
    virtual ~KQXmlParser() = default;

    /** Reads the description into `dataMap`, replacing records of the same name. */
    virtual void parse() = 0;

    std::map<juce::String, Record> dataMap;
};
