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
# With TEST_SECONDS naming a file of each test's time in an earlier run ("<seconds> <Suite.Test>"
# a line, as a run writes into the file TEST_SECONDS_WRITTEN names), a sharded binary's tests are
# dealt into its shards by their times instead (the longest first, each to the shard with the
# least time so far; a test the file does not know counts as their mean), and the processes start
# longest first: each binary's longest process, then the others. The longest processes start at once and the last ones to start are short, so that no
# single process runs on alone at the end; and a binary's other processes start after its first
# one has drawn the pictures they copy.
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

# One queue entry per process: "<binary> <shard> <shards> <GoogleTest's shards> <filter>".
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
times=${TEST_SECONDS:-}

# deal <binary> <filter> <shards>: the binary's tests (those the filter selects) dealt into at
# most <shards> lists by their times; prints "<seconds> <the list as a filter>" for each list.
deal() {
    (cd "$folder" && "./$1" --gtest_list_tests ${2:+"--gtest_filter=$2"} 2>/dev/null) |
        awk -v known="$times" '
            BEGIN {
                while ((getline line <known) > 0)
                    if (line !~ /^#/ && split (line, field, " ") == 2) { time[field[2]] = field[1]; sum += field[1]; ++n }
                mean = n > 0 ? sum / n : 1
            }
            /^[^ ]/ { suite = $1; next }
            { name = suite $1; print ((name in time) ? time[name] : mean), name }' |
        sort -k1,1gr |
        awk -v shards="$3" '
            {
                best = 0
                for (k = 1; k < shards; ++k)
                    if (load[k] + 0 < load[best] + 0) best = k
                load[best] += $1
                list[best] = count[best]++ ? list[best] ":" $2 : $2
            }
            END { for (k = 0; k < shards; ++k) if (count[k]) printf "%d %s\n", load[k] + 0.5, list[k] }'
}

queue=()
if [ -n "$times" ]; then
    # A binary whose tests cannot be listed runs whole, to fail where its output is shown.
    while read -r estimate item; do
        queue+=("$item")
    done < <(for i in "${!binaries[@]}"; do
        shard=0
        while read -r estimate list; do
            # A binary in one process keeps its own filter.
            [ "${counts[$i]}" = 1 ] && list=${filters[$i]}
            echo "$estimate ${binaries[$i]} $shard ${counts[$i]} 1 $list"
            shard=$((shard + 1))
        done < <(deal "${binaries[$i]}" "${filters[$i]}" "${counts[$i]}")
        [ "$shard" = 0 ] && echo "0 ${binaries[$i]} 0 1 1 ${filters[$i]}"
    done | sort -k1,1nr | awk '!seen[$2]++ { print; next } { later[++n] = $0 } END { for (i = 1; i <= n; ++i) print later[i] }')
else
    # The first shards of all binaries in the order given, then the second shards, and so on. A
    # binary's later shards thus start after its first one, which has drawn the pictures by then,
    # and the last processes to start are parts of long binaries, not a long binary whole.
    for ((shard = 0; shard < most; ++shard)); do
        for i in "${!binaries[@]}"; do
            [ "$shard" -lt "${counts[$i]}" ] && queue+=("${binaries[$i]} $shard ${counts[$i]} ${counts[$i]} ${filters[$i]}")
        done
    done
fi

# run_one <binary> <GoogleTest's shards> <shard> <filter> <log>
run_one() {
    local binary=$1 shards=$2 shard=$3 filter=$4 log=$5
    local started=$SECONDS status
    local arguments=(--gtest_brief=1)
    [ -n "$filter" ] && arguments+=("--gtest_filter=$filter")
    [ "$shards" = 1 ] && shard=0
    (cd "$folder" && GTEST_TOTAL_SHARDS=$shards GTEST_SHARD_INDEX=$shard GTEST_OUTPUT=xml:$log.xml \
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
    read -r binary shard shards gtest_shards filter <<<"$item"
    index=$((index + 1))
    while [ "${#running[@]}" -ge "$jobs" ]; do
        wait_for_one
    done
    name=$(name_of "$binary" "$shard" "$shards")
    if [ -n "$times" ] && [ "$shards" -gt 1 ]; then
        echo "-- $name ($(tr ':' '\n' <<<"$filter" | wc -l) tests)"
    else
        echo "-- $name${filter:+ (only $filter)}"
    fi
    run_one "$binary" "$gtest_shards" "$shard" "$filter" "$logs/$index" &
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

# Every test's time, for a later run's TEST_SECONDS, when TEST_SECONDS_WRITTEN names a file.
if [ -n "${TEST_SECONDS_WRITTEN:-}" ]; then
    cat "$logs"/*.xml 2>/dev/null |
        sed -n 's/.*<testcase name="\([^"]*\)".* time="\([^"]*\)".* classname="\([^"]*\)".*/\2 \3.\1/p' |
        sort -k2 >"$TEST_SECONDS_WRITTEN"
fi

# Nothing of the tree may run on: a process that left its session would be missed above.
"$testing/project-processes.sh" "the tests of $folder" "$folder/.." || failed=1
exit $failed
