#!/usr/bin/env bash
# Runs a test process as the leader of a session of its own and, once it has exited, ends every
# process still in that session: whatever the test process started and left behind (a child it
# never waited for, a fork that never reached its exec). Each one is named with the test that
# left it, and the run fails, since such a process keeps a core or a file busy long after the
# test that made it passed.
#
#   own-session.sh <command> [<argument>...]
#
# The exit status is the command's, or 3 when the command succeeded but left a process. The
# name printed is the command's file name and arguments (for a test binary under CTest: the
# test's filter). A signal ending this script ends the session first.
set -uo pipefail

[ $# -ge 1 ] || { echo "usage: $0 <command> [<argument>...]" >&2; exit 2; }

# A test that checks which of its window's fields has the keyboard focus runs on an X server of
# its own (ctest sets QUORLIN_OWN_DISPLAY for it, tests/TestLocks.cmake): on a server shared with
# other tests, any of their windows may take the focus in the middle of it.
if [ -n "${QUORLIN_OWN_DISPLAY:-}" ]; then
    unset QUORLIN_OWN_DISPLAY
    exec xvfb-run -a -s "${XVFB_SERVER_ARGS:--screen 0 1920x1080x24 -noreset}" \
        "$(dirname "$0")/desktop-settings.sh" "$0" "$@"
fi

name="${1##*/}${2:+ ${*:2}}"

# setsid makes the background process a session (and process group) leader before the command
# replaces it; it is no group leader before (a background process of a shell without job
# control stays in the shell's group), so setsid does not fork, and the session's number is the
# command's own process number.
setsid "$@" &
session=$!

session_members() {
    local pid state
    for pid in $(pgrep -s "$1"); do
        # A zombie has ended; only its parent's wait is missing.
        state=$(awk '{ sub (/^.*\) /, ""); print $1 }' "/proc/$pid/stat" 2>/dev/null)
        [ -n "$state" ] && [ "$state" != Z ] && echo "$pid"
    done
}

end_session() {
    local session=$1 signal pid tries
    for signal in TERM KILL; do
        for pid in $(session_members "$session"); do
            kill -s "$signal" "$pid" 2>/dev/null
        done
        for ((tries = 0; tries < 20; ++tries)); do
            [ -z "$(session_members "$session")" ] && return
            sleep 0.1
        done
    done
}

on_signal() {
    end_session "$session"
    exit 130
}
trap on_signal INT TERM HUP

wait "$session"
status=$?

# Most runs leave nothing: the signal test on the process group costs no process of its own.
# A process that left the group for one of its own is still in the session, which the end of
# the whole run checks too (project-processes.sh).
left=
kill -0 -- "-$session" 2>/dev/null && left=$(session_members "$session")
if [ -n "$left" ]; then
    for pid in $left; do
        exe=$(readlink "/proc/$pid/exe" 2>/dev/null)
        command_line=$(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)
        echo "PROCESS LEFT BEHIND by $name: process $pid (${exe:-gone}) ${command_line}" >&2
    done
    end_session "$session"
    [ "$status" = 0 ] && status=3
fi
exit "$status"
