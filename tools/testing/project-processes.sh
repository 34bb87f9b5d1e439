#!/usr/bin/env bash
# Ends every process still running a program of this checkout's build folders (the program, the
# test binaries, a fork of one that never reached its exec) and fails if there was one, naming
# each. Run after a stage's tests, when nothing of the project should be left.
#
#   project-processes.sh <what just ended> [<build folder>...]
#
# Without folders: every build* folder of the checkout.
set -uo pipefail

checkout=$(cd "$(dirname "$0")/../.." && pwd -P)
stage=${1:-the tests}
shift
patterns=()
for folder in "$@"; do
    patterns+=(-o -lname "$(cd "$folder" && pwd -P)/*")
done
[ ${#patterns[@]} -gt 0 ] || patterns=(-o -lname "$checkout/build*/*")

# One look at every process's executable, without a process per entry.
left() {
    find /proc -mindepth 2 -maxdepth 2 -name exe \( -false "${patterns[@]}" \) 2>/dev/null |
        while IFS=/ read -r _ _ pid _; do echo "$pid"; done
}

found=$(left)
[ -z "$found" ] && exit 0

for pid in $found; do
    echo "PROCESS LEFT BEHIND after $stage: process $pid ($(readlink "/proc/$pid/exe" 2>/dev/null))" \
        "$(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null), working in $(readlink "/proc/$pid/cwd" 2>/dev/null)" >&2
done
for signal in TERM KILL; do
    for pid in $(left); do
        kill -s "$signal" "$pid" 2>/dev/null
    done
    for ((tries = 0; tries < 20; ++tries)); do
        [ -z "$(left)" ] && break
        sleep 0.1
    done
done
exit 1
