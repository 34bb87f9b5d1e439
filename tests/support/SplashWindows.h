#pragma once

// Whether the editor's splash screen is showing, for tests that open editors.

#include "editor/splash/KQSplashScreen.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace quorlin::test
{
/** Whether a splash screen of this process is on the desktop, or made and about to appear
    there (its window is made once its picture and its editor's first frame are there).
    Message thread. */
inline bool isSplashOnDesktop()
{
    return !KQSplashScreen::getOpenSplashes().isEmpty();
}
} // namespace quorlin::test
