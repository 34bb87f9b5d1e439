# Read by ctest after the test binaries' discovered tests: tests that share something of the
# machine hold a lock of ctest's, so a parallel run never starts two of them at once. Each would
# otherwise wait on the other (tens of seconds each on a loaded machine) while holding a job that
# another test could use.
#
# - audio-devices: the standalone program's device tests, which open the machine's audio system
#   and the test JACK server (one at a time across processes: see JackDummyServer).
# - keyboard-focus: tests that type into a field of their window on the shared X server; two at
#   once take the focus from each other, and each retries until it kept it for a whole attempt.
foreach (binary quorlin_standalone_tests quorlin_editor_tests)
    foreach (test IN LISTS ${binary}_TESTS)
        if (test MATCHES "^(Holder|SettingsPage)\\.")
            set_tests_properties ("${test}" PROPERTIES RESOURCE_LOCK audio-devices)
        elseif (test MATCHES "^LcdFieldFocus\\.")
            set_tests_properties ("${test}" PROPERTIES RESOURCE_LOCK keyboard-focus)
        endif()
    endforeach()
endforeach()
