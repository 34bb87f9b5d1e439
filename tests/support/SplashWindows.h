#pragma once

// Whether the editor's splash screen is showing, for tests that open editors.

#include "editor/splash/KQSplashScreen.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace quorlin::test
{
/** Whether a splash screen of this process is on the desktop. Message thread. */
inline bool isSplashOnDesktop()
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (dynamic_cast<KQSplashScreen*> (desktop.getComponent (i)) != nullptr)
            return true;
    return false;
}
} // namespace quorlin::test
