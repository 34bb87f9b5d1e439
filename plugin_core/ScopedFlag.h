#pragma once

/** Sets a flag for the length of a scope and gives it its earlier value back at the end.

    The program's own, for its flags, in place of the framework's juce::ScopedValueSetter<bool>:
    a report of the thread sanitizer whose top frame is that setter then comes from the
    framework's own code (its VST3 wrapper's restore flag, suppressed in
    tools/sanitizers/tsan.supp), never from the program's. */
class ScopedFlag
{
public:
    ScopedFlag (bool& flagToSet, bool value) noexcept : flag (flagToSet), previous (flagToSet) { flag = value; }
    ~ScopedFlag() { flag = previous; }

    ScopedFlag (const ScopedFlag&) = delete;
    ScopedFlag& operator= (const ScopedFlag&) = delete;

private:
    bool& flag;
    const bool previous;
};
