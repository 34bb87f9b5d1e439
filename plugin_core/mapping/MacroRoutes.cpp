#include "plugin_core/mapping/MacroRoutes.h"

#include <cmath>
#include <limits>
#include <thread>

namespace
{
constexpr float kNotHeld = std::numeric_limits<float>::quiet_NaN();

bool isFiniteNonZero (float value) noexcept
{
    return std::isfinite (value) && value != 0.0f;
}

/** What the parameter-tree state reads as a macro's value: the plain image of its normalised
    value. */
float plainValueOf (const juce::RangedAudioParameter& parameter) noexcept
{
    return parameter.convertFrom0to1 (parameter.getValue());
}

/** Clears `held` unless a writer replaced `expected` meanwhile (a load holding afresh). */
void letGo (std::atomic<float>& held, float expected) noexcept
{
    held.compare_exchange_strong (expected, kNotHeld);
}
} // namespace

MacroRoutes::MacroRoutes (int recordCount)
    : numRecords (recordCount), macros (new std::atomic<int>[(size_t)recordCount]),
      lows (new std::atomic<float>[(size_t)recordCount]), highs (new std::atomic<float>[(size_t)recordCount]),
      heldValues (new std::atomic<float>[(size_t)recordCount])
{
    for (int i = 0; i < numRecords; ++i)
    {
        macros[(size_t)i].store (-1);
        lows[(size_t)i].store (0.0f);
        highs[(size_t)i].store (0.0f);
        heldValues[(size_t)i].store (kNotHeld);
    }
    for (auto& held : heldMacroValues)
        held.store (kNotHeld);
    macroRecords.fill (-1);
    macroParameters.fill (nullptr);
}

void MacroRoutes::attach (const KQUtilities::ParameterMap& map, juce::AudioProcessorValueTreeState& state,
                          const std::array<juce::String, kNumMacros>& macroParameterIds)
{
    targets.assign ((size_t)numRecords, {});
    for (int i = 0; i < numRecords && i < map.size(); ++i)
    {
        const auto& record = map.getDefault (i);
        auto& target = targets[(size_t)i];
        target.parameter = state.getParameter (record.id);
        if (target.parameter != nullptr)
            target.span = spanOf (target.parameter->getNormalisableRange());
        target.uneditedLow = record.macroMinimum;
        target.uneditedHigh = record.macroMaximum;
    }

    for (int n = 0; n < kNumMacros; ++n)
    {
        macroRecords[(size_t)n] = map.indexOfDefault (macroParameterIds[(size_t)n]);
        macroParameters[(size_t)n] = state.getParameter (macroParameterIds[(size_t)n]);
    }
    attached = true;
}

void MacroRoutes::publish (const KQUtilities::ParameterMap& map, const Lists& lists)
{
    if (!attached)
        return;

    std::vector<Route> table ((size_t)numRecords);
    for (int n = 0; n < kNumMacros; ++n)
    {
        for (const auto& parameterId : lists[(size_t)n])
        {
            const int index = map.indexOf (parameterId);
            // The lists never share an ID; should they, the first macro keeps it.
            if (index < 0 || index >= numRecords || table[(size_t)index].macro >= 0)
                continue;
            const auto& target = targets[(size_t)index];
            const auto [low, high] = resolveMacroRange (map[index].macroMinimum, map[index].macroMaximum,
                                                        target.uneditedLow, target.uneditedHigh);
            table[(size_t)index] = {n, low, high};
        }
    }

    // One writer at a time; readers see the sequence odd while the table is written.
    const std::lock_guard<std::mutex> lock (publishLock);
    const auto start = sequence.load (std::memory_order_relaxed);
    sequence.store (start + 1, std::memory_order_relaxed);
    std::atomic_thread_fence (std::memory_order_release);
    for (int i = 0; i < numRecords; ++i)
    {
        // A route edited since the last load (assigned, moved to another macro, a new range)
        // follows its macro from now on, as such an edit always made it.
        const auto& route = table[(size_t)i];
        if (route.macro != macros[(size_t)i].load (std::memory_order_relaxed) ||
            route.low != lows[(size_t)i].load (std::memory_order_relaxed) ||
            route.high != highs[(size_t)i].load (std::memory_order_relaxed))
            heldValues[(size_t)i].store (kNotHeld);

        macros[(size_t)i].store (route.macro, std::memory_order_relaxed);
        lows[(size_t)i].store (route.low, std::memory_order_relaxed);
        highs[(size_t)i].store (route.high, std::memory_order_relaxed);
    }
    sequence.store (start + 2, std::memory_order_release);
}

void MacroRoutes::holdLoadedValues() noexcept
{
    if (!attached)
        return;

    // The macros first: a reader that sees a record's new value then sees its macro's too.
    for (int n = 0; n < kNumMacros; ++n)
        heldMacroValues[(size_t)n].store (
            macroParameters[(size_t)n] != nullptr ? plainValueOf (*macroParameters[(size_t)n]) : kNotHeld);
    for (int i = 0; i < numRecords; ++i)
    {
        auto* parameter = targets[(size_t)i].parameter;
        heldValues[(size_t)i].store (parameter != nullptr ? parameter->getValue() : kNotHeld);
    }
}

bool MacroRoutes::keepsLoadedValue (int recordIndex, int macroIndex) const noexcept
{
    if (!attached || recordIndex < 0 || recordIndex >= numRecords || macroIndex < 0 ||
        macroIndex >= kNumMacros)
        return false;

    auto& heldValue = heldValues[(size_t)recordIndex];
    const float held = heldValue.load();
    if (std::isnan (held))
        return false;

    auto& heldMacro = heldMacroValues[(size_t)macroIndex];
    const float heldPosition = heldMacro.load();
    const auto* macroParameter = macroParameters[(size_t)macroIndex];
    const auto* parameter = targets[(size_t)recordIndex].parameter;
    const bool macroStayed = macroParameter != nullptr && plainValueOf (*macroParameter) == heldPosition;
    if (macroStayed && parameter != nullptr && parameter->getValue() == held)
        return true;

    // Moved since the load: the macro lets go of all its targets, the record of itself.
    if (!macroStayed && !std::isnan (heldPosition))
        letGo (heldMacro, heldPosition);
    letGo (heldValue, held);
    return false;
}

void MacroRoutes::prepare (Snapshot& snapshot) const
{
    snapshot.routes.assign ((size_t)numRecords, {});
    snapshot.version = 0; // the table as constructed: no route
}

bool MacroRoutes::tryCopy (Snapshot& snapshot, std::uint64_t expected) const noexcept
{
    if ((expected & 1u) != 0 || snapshot.routes.size() != (size_t)numRecords)
        return false;

    for (int i = 0; i < numRecords; ++i)
    {
        auto& route = snapshot.routes[(size_t)i];
        route.macro = macros[(size_t)i].load (std::memory_order_relaxed);
        route.low = lows[(size_t)i].load (std::memory_order_relaxed);
        route.high = highs[(size_t)i].load (std::memory_order_relaxed);
    }
    std::atomic_thread_fence (std::memory_order_acquire);
    if (sequence.load (std::memory_order_relaxed) != expected)
        return false;

    snapshot.version = expected;
    return true;
}

bool MacroRoutes::refresh (Snapshot& snapshot, Snapshot& scratch) const noexcept
{
    const auto current = sequence.load (std::memory_order_acquire);
    if (current == snapshot.version)
        return true;

    // A copy torn by a publication is thrown away; the old routes serve until the next try.
    if (!tryCopy (scratch, current))
        return false;
    std::swap (snapshot, scratch);
    return true;
}

void MacroRoutes::read (Snapshot& snapshot) const
{
    prepare (snapshot);
    while (!tryCopy (snapshot, sequence.load (std::memory_order_acquire)))
        std::this_thread::yield();
}

std::array<float, MacroRoutes::kNumMacros> MacroRoutes::getMacroValues (const Snapshot& snapshot) const noexcept
{
    std::array<float, kNumMacros> values{};
    for (int n = 0; n < kNumMacros; ++n)
        if (auto* parameter = macroParameters[(size_t)n])
            values[(size_t)n] = plainValueOf (*parameter);

    // A macro driven by another takes that macro's value for it; one pass per level of such
    // chains, and no more than there are macros, so a loop of macros ends.
    for (int pass = 0; pass < kNumMacros; ++pass)
    {
        for (int n = 0; n < kNumMacros; ++n)
        {
            const int record = macroRecords[(size_t)n];
            if (record < 0 || (size_t)record >= snapshot.routes.size())
                continue;
            const int driver = snapshot.routes[(size_t)record].macro;
            if (driver < 0 || driver == n)
                continue;
            if (const auto value = getTargetValue (snapshot, record, values))
                values[(size_t)n] = macroParameters[(size_t)n]->convertFrom0to1 (*value);
        }
    }
    return values;
}

std::optional<float> MacroRoutes::getTargetValue (const Snapshot& snapshot, int recordIndex,
                                                  const std::array<float, kNumMacros>& macroValues) const noexcept
{
    if (recordIndex < 0 || (size_t)recordIndex >= snapshot.routes.size() || (size_t)recordIndex >= targets.size())
        return std::nullopt;
    const auto& route = snapshot.routes[(size_t)recordIndex];
    const auto& target = targets[(size_t)recordIndex];
    if (route.macro < 0 || route.macro >= kNumMacros || target.parameter == nullptr ||
        keepsLoadedValue (recordIndex, route.macro))
        return std::nullopt;

    const auto plain = targetPlainValue (macroValues[(size_t)route.macro], target.span, route.low, route.high,
                                         target.uneditedLow, target.uneditedHigh);
    if (!plain.has_value())
        return std::nullopt;

    // As the host parameter holds it once set to it: snapped to its steps.
    auto* parameter = target.parameter;
    return parameter->convertTo0to1 (parameter->convertFrom0to1 (parameter->convertTo0to1 ((float)*plain)));
}

MacroRoutes::Span MacroRoutes::spanOf (const juce::NormalisableRange<float>& range) noexcept
{
    Span span{range.start, range.end};
    if (span.start >= 0.0f && span.end <= 1.0f)
    {
        span.start = range.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, span.start));
        span.end = range.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, span.end));
    }
    return span;
}

std::pair<float, float> MacroRoutes::resolveMacroRange (float low, float high, float uneditedLow,
                                                        float uneditedHigh) noexcept
{
    if (low >= 0.0f && high <= 1.0f)
    {
        low = uneditedLow + (uneditedHigh - uneditedLow) * juce::jlimit (0.0f, 1.0f, low);
        high = uneditedLow + (uneditedHigh - uneditedLow) * juce::jlimit (0.0f, 1.0f, high);
    }
    return {low, high};
}

std::optional<double> MacroRoutes::targetPlainValue (float macroValue, Span span, float low, float high,
                                                     float uneditedLow, float uneditedHigh) noexcept
{
    // An empty range, or one that does not divide (the macros' own records have an empty
    // unedited range; a hostile file can plant NaN), writes nothing and keeps the value.
    const float width = span.end - span.start;
    if (!std::isfinite (low) || !std::isfinite (high) || low == high || !isFiniteNonZero (width) ||
        !isFiniteNonZero (uneditedHigh - uneditedLow))
        return std::nullopt;

    const float macroTarget = span.start + (span.end - span.start) * macroValue / kMacroMaximum;
    const float x = low + (high - low) * (macroTarget - span.start) / width; // low at 0, high at 64
    const double result =
        (double)span.start + (double)width * (double)(x - uneditedLow) / (double)(uneditedHigh - uneditedLow);
    if (!std::isfinite (result))
        return std::nullopt;
    return result;
}
