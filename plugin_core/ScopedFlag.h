#pragma once

/** Sets a flag for the length of a scope and gives it its earlier value back at the end. Any
    thread; the flag belongs to the thread that sets it.

    The program's own, for its flags, in place of the framework's juce::ScopedValueSetter<bool>:
    the thread sanitizer's suppressions name that setter's frame for a race inside the
    framework's VST3 wrapper (tools/sanitizers/tsan.supp), and a race on one of the program's
    flags must not hide behind them. */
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
