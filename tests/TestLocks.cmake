# Read by ctest after the test binaries' discovered tests: tests that share something of the
# machine hold a lock of ctest's, so a parallel run never starts two of them at once. Each would
# otherwise wait on the other (tens of seconds each on a loaded machine) while holding a job that
# another test could use, or fail for the other's sake.
#
# - audio-devices: the standalone program's device tests, which open the machine's audio system
#   and the test JACK server (one at a time across processes: see JackDummyServer).
# - keyboard-focus: tests that check which field has the keyboard focus of their window on the
#   shared X server. Two at once take the focus from each other: one retried until it kept it for
#   a whole attempt (tens of seconds), another found its field without the focus and failed.
set (quorlin_keyboard_focus_tests
    "^EditorFrameTest\\.LayoutLeavesTheKeyboardWithTheFieldThatHasIt$"
    "^SplashScreen\\.ComesWithTheFirstEditorOfEachProcessorOnly$"
    "^LcdFieldFocus\\."
    "^NumberBoxComp\\.TheMouseOverAFieldGivesItTheArrowKeys$"
    "^MidiHeaderComponentTest\\.FineStepsAndArrowKeysStoreWhatTheBoxesShow$"
    "^SaveFormTest\\.TheNameAndDesignerFieldsTakeAtMost32Characters$"
    "^PresetBrowserTest\\.TypingOffersSuggestionsAndReturnEmptiesTheBox$"
    "UnwritableUserData\\.EveryChangeNotWrittenIsSaidAndNotShown/")

foreach (binary quorlin_ui_kit_tests quorlin_preset_browser_tests quorlin_editor_tests quorlin_standalone_tests)
    foreach (test IN LISTS ${binary}_TESTS)
        if (test MATCHES "^(Holder|SettingsPage)\\.")
            set_tests_properties ("${test}" PROPERTIES RESOURCE_LOCK audio-devices)
        endif()
        foreach (pattern IN LISTS quorlin_keyboard_focus_tests)
            if (test MATCHES "${pattern}")
                set_tests_properties ("${test}" PROPERTIES RESOURCE_LOCK keyboard-focus)
            endif()
        endforeach()
    endforeach()
endforeach()
