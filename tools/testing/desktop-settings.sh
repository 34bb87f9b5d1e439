#!/usr/bin/env bash
# Runs a command on the X server named by DISPLAY with a desktop settings daemon beside it
# (xsettingsd, with desktop-settings.conf), as a user's desktop has one.
#
#   desktop-settings.sh <command> [<argument>...]
#
# The framework asks the desktop's settings for the theme (light or dark) and the display's
# scale when a process first uses its desktop. Where no settings daemon answers, it starts a
# child process (gsettings) to ask instead: a fork from a test process with many threads, which
# under ThreadSanitizer can hang between the fork and the exec for ever. With the daemon the test
# processes start no child process to ask.
set -uo pipefail

[ $# -ge 1 ] || { echo "usage: $0 <command> [<argument>...]" >&2; exit 2; }

xsettingsd -c "$(dirname "$0")/desktop-settings.conf" 2>/dev/null &
daemon=$!

end_daemon() {
    kill "$daemon" 2>/dev/null
    wait "$daemon" 2>/dev/null
}

# The daemon answers once it owns the settings selection of the display.
for ((tries = 0; tries < 200; ++tries)); do
    dump_xsettings >/dev/null 2>&1 && break
    kill -0 "$daemon" 2>/dev/null || break
    sleep 0.05
done
if ! dump_xsettings >/dev/null 2>&1; then
    echo "$0: no desktop settings daemon could start on display ${DISPLAY:-(none)}" >&2
    end_daemon
    exit 1
fi

trap 'kill -s TERM "$command" 2>/dev/null' INT TERM HUP
"$@" &
command=$!
wait "$command"
status=$?
# A signal ends the wait early: wait for the command itself too.
while kill -0 "$command" 2>/dev/null; do
    wait "$command"
    status=$?
done
end_daemon
exit "$status"
