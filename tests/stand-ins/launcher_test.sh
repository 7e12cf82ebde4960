#!/usr/bin/env bash
# Usage: launcher_test.sh LAUNCHER
# The quoted commands are for the launched shell to expand:
# shellcheck disable=SC2016
set -u
launch=$1
unset DISPLAY
status=0

# expect WHAT EXPECTED ACTUAL; the expectation is a pattern.
expect() {
    # shellcheck disable=SC2053
    [[ $3 == $2 ]] || {
        echo "$1: expected '$2', got '$3'"
        status=1
    }
}

expect "streams and status" "in 7" "$(printf in | "$launch" sh -c 'cat; exit 7'; echo " $?")"
expect "a missing program" "*127" "$("$launch" /no/such/program 2>&1; echo $?)"
expect "a killed program" 137 "$("$launch" sh -c 'kill -KILL $$'; echo $?)"
expect "a signal for the launcher" 9 \
    "$("$launch" sh -c 'trap "exit 9" TERM; kill $PPID; while :; do sleep 0.05; done'; echo $?)"
for screens in 0 17 2x; do
    expect "--screens $screens" "Usage*2" "$("$launch" --screens $screens true 2>&1; echo $?)"
done

# The outer launcher supplies the display that the inner one is given.
expect "a given display" "same" "$("$launch" --screens 2 sh -c \
    '[ "$("$0" printenv DISPLAY 2>&1)" = "$DISPLAY" ] && echo same' "$launch")"
exit $status
