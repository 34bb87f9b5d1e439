/*
 * Keeps a process-wide list of per-editor overlay registries, newest last, so that getInstance()
 * hands out the registry of the editor being built while each editor keeps working through its own
 * pointer. Overlays enter a registry through registerComponent, which takes ownership and raises
 * its live count. clearRegisteredComponents deletes them and lowers the count, and deleteInstance
 * erases and deletes a registry only once that count is back to zero. addOverlay and findOverlay
 * work on a second, non-owning list of clicked overlays, which is cleared together with the owned
 * one.
 */
#include "ui_kit/overlays/ExtendedCompMappingManager.h"

#include <algorithm>

namespace
{
// Every registry alive, oldest first; the last one is what getInstance() returns. Plain
// pointers: registries outlive no editor, and one nobody deleted is left to process exit, as
// a single process-wide instance would be.
std::vector<ExtendedCompMappingManager*>& liveManagers()
{
    static std::vector<ExtendedCompMappingManager*> managers;
    return managers;
}
} // namespace

ExtendedCompMappingManager* ExtendedCompMappingManager::getInstance()
{
    auto& managers = liveManagers();
    // With no registry alive one is made on the spot, so this never returns null.
    return managers.empty() ? createInstance() : managers.back();
}

ExtendedCompMappingManager* ExtendedCompMappingManager::createInstance()
{
    auto* manager = new ExtendedCompMappingManager();
    liveManagers().push_back (manager);
    return manager;
}

void ExtendedCompMappingManager::deleteInstance (ExtendedCompMappingManager* manager)
{
    // A registry whose overlays are still alive is kept, so the overlays it owns are not left
    // without an owner; clearRegisteredComponents has to run first.
    if (manager == nullptr || manager->numLiveOverlays != 0)
        return;

    auto& managers = liveManagers();
    const auto found = std::find (managers.begin(), managers.end(), manager);
    // A pointer not in the list, because it was already deleted or never made here, is left alone.
    if (found == managers.end())
        return;

    managers.erase (found);
    delete manager;
}

int ExtendedCompMappingManager::getNumLiveOverlaysInProcess()
{
    int total = 0;
    for (const auto* manager : liveManagers())
        total += manager->numLiveOverlays;
    return total;
}

bool ExtendedCompMappingManager::owns (const ExtendedUIOverlayComp* overlay) const
{
    return std::find (registeredOverlays.begin(), registeredOverlays.end(), overlay) !=
           registeredOverlays.end();
}

void ExtendedCompMappingManager::registerComponent (juce::ChangeBroadcaster* broadcaster)
{
    auto* overlay = dynamic_cast<ExtendedUIOverlayComp*> (broadcaster);
    if (overlay == nullptr)
        return;

    // A second registration would delete the overlay twice when its editor closes.
    for (const auto* manager : liveManagers())
        if (manager->owns (overlay))
            return;

    registeredOverlays.push_back (overlay);
    // The count, not the list size, is what deleteInstance and getNumLiveOverlaysInProcess read,
    // and only clearRegisteredComponents lowers it.
    ++numLiveOverlays;
}

void ExtendedCompMappingManager::addOverlay (juce::ChangeBroadcaster* broadcaster)
{
    if (auto* overlay = dynamic_cast<ExtendedUIOverlayComp*> (broadcaster))
        knownOverlays.push_back (overlay);
}

ExtendedUIOverlayComp* ExtendedCompMappingManager::findOverlay (const juce::String& name) const
{
    for (auto* overlay : knownOverlays)
        if (overlay->getMappingName() == name)
            return overlay;
    return nullptr;
}

void ExtendedCompMappingManager::setOverlaysMode (int mode)
{
    for (auto* overlay : registeredOverlays)
    {
        const bool isShown = mode != 0;
        overlay->setVisible (isShown);
        overlay->setMode (mode);

        // Here any mode but 0 counts as shown, a negative one too.
        if (isShown)
        {
            overlay->setInterceptsMouseClicks (true, true);
            overlay->updateEffectForMode();
        }
    }
}

void ExtendedCompMappingManager::clearRegisteredComponents()
{
    for (auto* overlay : registeredOverlays)
    {
        // Only an overlay whose parent is this registry is detached here; an overlay placed inside
        // its LCD field is not taken out by this step.
        if (overlay->getParentComponent() == this)
            removeChildComponent (overlay);
        overlay->setInterceptsMouseClicks (false, false);
        delete overlay;
        --numLiveOverlays;
    }

    // The remembered list is emptied as well, since it may hold pointers to overlays that were
    // just deleted.
    registeredOverlays.clear();
    knownOverlays.clear();
}
