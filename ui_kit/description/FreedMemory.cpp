/*
 * Trims the C library's heaps on glibc, either at once or folded into one later turn of the
 * message loop.
 */
#include "ui_kit/description/FreedMemory.h"

#include <juce_events/juce_events.h>

#include <atomic>

#if defined(__GLIBC__)
    #include <malloc.h>
#endif

namespace FreedMemory
{
namespace
{
std::atomic<bool> isGivingBackSoon{false};
} // namespace

void giveBack()
{
#if defined(__GLIBC__)
    ::malloc_trim (0);
#endif
}

void giveBackSoon()
{
    // exchange tests and sets in one step, so calls from several threads before the trim runs post
    // it once.
    if (isGivingBackSoon.exchange (true))
        return;

    const auto posted = juce::MessageManager::callAsync (
        []
        {
            // Cleared before trimming, so a release during the trim posts another.
            isGivingBackSoon = false;
            giveBack();
        });
    // callAsync fails without a message loop, so the flag is reset for later calls and the trim
    // runs here.
    if (!posted)
    {
        isGivingBackSoon = false;
        giveBack();
    }
}
} // namespace FreedMemory
