# Read by ctest after the test binaries' discovered tests, for tests that must not meet others.
#
# Tests sharing something of the machine hold a lock of ctest's, so a parallel run never starts
# two of them at once; each would otherwise wait on the other (tens of seconds each on a loaded
# machine) while holding a job another test could use.
# - audio-devices: the standalone program's device tests, which open the machine's audio system
#   and the test JACK server (one at a time across processes: see JackDummyServer).
#
# Tests that need the X server to themselves each run on one of their own (QUORLIN_OWN_DISPLAY,
# tools/testing/own-session.sh). On the shared one any other test's window may take the keyboard
# focus in the middle of a test that checks which field has it (one retried for tens of seconds,
# another found its field without the focus its click gave it and failed), or cover the running
# program's window that a test captures from the screen ("other windows keep covering the
# program's").
set (quorlin_own_display_tests
    # the keyboard focus
    "^EditorFrameTest\\.LayoutLeavesTheKeyboardWithTheFieldThatHasIt$"
    "^SplashScreen\\.ComesWithTheFirstEditorOfEachProcessorOnly$"
    "^LcdFieldFocus\\."
    "^NumberBoxComp\\.TheMouseOverAFieldGivesItTheArrowKeys$"
    "^MidiHeaderComponentTest\\.FineStepsAndArrowKeysStoreWhatTheBoxesShow$"
    "^SaveFormTest\\."
    "^DetailsAndChipsTest\\."
    "^PresetBrowserTest\\.TypingOffersSuggestionsAndReturnEmptiesTheBox$"
    "UnwritableUserData\\.EveryChangeNotWrittenIsSaidAndNotShown/"
    # pictures of windows captured from the screen
    "^Program\\."
    "^Roads/QuitRoad\\."
    "^WindowManagers/MaximisedRoad\\."
    "UnsavedSettings\\.AreSaidBeforeTheProgramEnds/"
    "UnreadSettings\\.AreSaidInTheWindowAndAgainAtTheQuit/"
    "^Vst3MissingResources\\.")

foreach (binary quorlin_ui_kit_tests quorlin_preset_browser_tests quorlin_editor_tests quorlin_standalone_tests
                quorlin_vst3_tests)
    foreach (test IN LISTS ${binary}_TESTS)
        if (test MATCHES "^(Holder|SettingsPage)\\.")
            set_tests_properties ("${test}" PROPERTIES RESOURCE_LOCK audio-devices)
        endif()
        foreach (pattern IN LISTS quorlin_own_display_tests)
            if (test MATCHES "${pattern}")
                set_tests_properties ("${test}" PROPERTIES ENVIRONMENT QUORLIN_OWN_DISPLAY=1)
            endif()
        endforeach()
    endforeach()
endforeach()
