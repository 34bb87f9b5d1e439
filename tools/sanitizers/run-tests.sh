#!/usr/bin/env bash
# Runs test binaries of a sanitizer build, several processes at a time, each on an X server of its
# own (xvfb-run -a retries another display number when two start at once), so windows, focus and
# the pointer of one process never meet another's.
#
#   run-tests.sh <folder of the binaries> <processes at a time> <binary>[@<shards>][=<gtest filter>]...
#
# A binary runs whole in one process, or split by GoogleTest's own sharding into <shards>
# processes that together run each of its tests exactly once: under a sanitizer one long binary
# would otherwise keep a single core busy long after the others are done. List the longest
# binaries first. Every test still runs in a process with other tests of its binary, as in one
# whole run.
#
# The sanitizers' options come from the environment, and XVFB_SERVER_ARGS (the X server's screen
# and extensions) when set. Each X server has a desktop settings daemon beside it, and each test
# process runs as the leader of a session of its own: whatever it leaves running when it exits is
# named with the binary and ended, and the process counts as failed (tools/testing). Each
# process's output is kept apart and shown whole when it ends, with its time; the run fails when
# any process fails, after all have ended, and ends with a table of every binary's processes and
# times.
set -uo pipefail

folder=$1
jobs=$2
shift 2
testing=$(cd "$(dirname "$0")/../testing" && pwd)

server_args=${XVFB_SERVER_ARGS:-"-screen 0 1920x1080x24 -noreset"}
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

# One queue entry per process: "<binary> <shard> <shards> <filter>": the first shards of all
# binaries in the order given, then the second shards, and so on. A binary's later shards thus
# start after its first one, which has drawn the pictures by then, and the last processes to
# start are parts of long binaries, not a long binary whole.
binaries=() filters=() counts=()
most=1
for entry in "$@"; do
    binary=${entry%%=*}
    filter=
    [ "$entry" != "$binary" ] && filter=${entry#*=}
    shards=1
    if [[ $binary == *@* ]]; then
        shards=${binary#*@}
        binary=${binary%%@*}
    fi
    binaries+=("$binary") filters+=("$filter") counts+=("$shards")
    [ "$shards" -gt "$most" ] && most=$shards
done
queue=()
for ((shard = 0; shard < most; ++shard)); do
    for i in "${!binaries[@]}"; do
        [ "$shard" -lt "${counts[$i]}" ] && queue+=("${binaries[$i]} $shard ${counts[$i]} ${filters[$i]}")
    done
done

run_one() {
    local binary=$1 shard=$2 shards=$3 filter=$4 log=$5
    local started=$SECONDS status
    local arguments=(--gtest_brief=1)
    [ -n "$filter" ] && arguments+=("--gtest_filter=$filter")
    (cd "$folder" && GTEST_TOTAL_SHARDS=$shards GTEST_SHARD_INDEX=$shard \
        xvfb-run -a -s "$server_args" "$testing/desktop-settings.sh" \
        "$testing/own-session.sh" "./$binary" "${arguments[@]}") >"$log" 2>&1
    status=$?
    echo "$status $((SECONDS - started))" >"$log.status"
}

name_of() {
    local binary=$1 shard=$2 shards=$3
    if [ "$shards" -gt 1 ]; then echo "$binary (shard $((shard + 1))/$shards)"; else echo "$binary"; fi
}

declare -A running=() names=()
failed=0
summary=()

report() {
    local name=$1 log=$2 status seconds
    read -r status seconds <"$log.status"
    grep -q "^PROCESS LEFT BEHIND" "$log" && status="$status, left a process running"
    echo "== $name: $( [ "$status" = 0 ] && echo passed || echo "FAILED ($status)") in ${seconds} s"
    cat "$log"
    summary+=("$seconds ${status// /_} $name")
    [ "$status" = 0 ]
}

wait_for_one() {
    wait -n
    for pid in "${!running[@]}"; do
        if ! kill -0 "$pid" 2>/dev/null; then
            wait "$pid"
            report "${names[$pid]}" "${running[$pid]}" || failed=1
            unset "running[$pid]" "names[$pid]"
        fi
    done
}

index=0
for item in "${queue[@]}"; do
    read -r binary shard shards filter <<<"$item"
    index=$((index + 1))
    while [ "${#running[@]}" -ge "$jobs" ]; do
        wait_for_one
    done
    name=$(name_of "$binary" "$shard" "$shards")
    echo "-- $name${filter:+ (only $filter)}"
    run_one "$binary" "$shard" "$shards" "$filter" "$logs/$index" &
    running[$!]=$logs/$index
    names[$!]=$name
done
while [ "${#running[@]}" -gt 0 ]; do
    wait_for_one
done

echo "== Times (s), longest first:"
printf '%s\n' "${summary[@]}" | sort -rn | while read -r seconds status name; do
    printf '%6d  %s%s\n' "$seconds" "$name" "$( [ "$status" = 0 ] || echo "  FAILED (${status//_/ })")"
done

# Nothing of the tree may run on: a process that left its session would be missed above.
"$testing/project-processes.sh" "the tests of $folder" "$folder/.." || failed=1
exit $failed
