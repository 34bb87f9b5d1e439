#pragma once

/** Sets a flag (or another plain value) for the length of a scope and gives it its earlier
    value back at the end. Any thread; the value belongs to the thread that sets it.

    The program's own, for its flags, in place of the framework's juce::ScopedValueSetter<bool>:
    the thread sanitizer's suppressions name that setter's frame for a race inside the
    framework's VST3 wrapper (tools/sanitizers/tsan.supp), and a race on one of the program's
    flags must not hide behind them. */
template <typename Value> class ScopedValue
{
public:
    ScopedValue (Value& valueToSet, Value value) noexcept : target (valueToSet), previous (valueToSet)
    {
        target = value;
    }
    ~ScopedValue() { target = previous; }

    ScopedValue (const ScopedValue&) = delete;
    ScopedValue& operator= (const ScopedValue&) = delete;

private:
    Value& target;
    const Value previous;
};

using ScopedFlag = ScopedValue<bool>;
