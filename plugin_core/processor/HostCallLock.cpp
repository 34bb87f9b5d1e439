/*
 * Takes the message manager's lock once, skipping it when already held here or no manager exists.
 */
#include "plugin_core/processor/HostCallLock.h"

void HostCallLock::acquire()
{
    if (messageManagerLock.has_value())
        return;

    auto* manager = juce::MessageManager::getInstanceWithoutCreating();
    if (manager == nullptr || manager->currentThreadHasLockedMessageManager())
        return;

    messageManagerLock.emplace();
}
