#!/usr/bin/env bash
# Runs test binaries of a sanitizer build, several at a time, each whole in one process (the GUI
# tests build their generated resources once per process) on an X server of its own (xvfb-run -a
# retries another display number when two start at once), so windows, focus and the pointer of one
# binary never meet another's.
#
#   run-tests.sh <folder of the binaries> <binaries at a time> <binary>[=<gtest filter>]...
#
# The sanitizers' options come from the environment, and XVFB_SERVER_ARGS (the X server's screen
# and extensions) when set. Each binary's output is kept apart and shown whole when it ends, with
# its time; the run fails when any binary fails, after all have ended.
set -uo pipefail

folder=$1
jobs=$2
shift 2

server_args=${XVFB_SERVER_ARGS:-"-screen 0 1920x1080x24 -noreset"}
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

run_one() {
    local binary=$1 filter=$2 log=$3
    local started=$SECONDS status
    local arguments=(--gtest_brief=1)
    [ -n "$filter" ] && arguments+=("--gtest_filter=$filter")
    (cd "$folder" && xvfb-run -a -s "$server_args" "./$binary" "${arguments[@]}") >"$log" 2>&1
    status=$?
    echo "$status $((SECONDS - started))" >"$log.status"
}

report() {
    local name=$1 log=$2
    read -r status seconds <"$log.status"
    echo "== $name: $( [ "$status" = 0 ] && echo passed || echo "FAILED ($status)") in ${seconds} s"
    cat "$log"
    [ "$status" = 0 ]
}

declare -A running=()
failed=0

wait_for_one() {
    wait -n
    for pid in "${!running[@]}"; do
        if ! kill -0 "$pid" 2>/dev/null; then
            wait "$pid"
            report "${running[$pid]}" "$logs/${running[$pid]}" || failed=1
            unset "running[$pid]"
        fi
    done
}

index=0
for entry in "$@"; do
    binary=${entry%%=*}
    filter=
    [ "$entry" != "$binary" ] && filter=${entry#*=}
    index=$((index + 1))
    name="$index-$binary"
    while [ "${#running[@]}" -ge "$jobs" ]; do
        wait_for_one
    done
    echo "-- $binary${filter:+ (only $filter)}"
    run_one "$binary" "$filter" "$logs/$name" &
    running[$!]=$name
done
while [ "${#running[@]}" -gt 0 ]; do
    wait_for_one
done

exit $failed
