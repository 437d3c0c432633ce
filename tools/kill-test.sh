#!/usr/bin/env bash
# The kill test of qzchart's writes: for every output kind (chart, report, PNG, PDF, SVG, and a chart
# file with a second hard link), ROUNDS times over: qzchart starts writing over an existing file of
# that kind and is killed with SIGKILL at a random moment of its run. After each kill the file must be
# the old one, byte for byte, or the complete new one; anything else counts as damaged. For the linked
# file both names must still be one file. Prints, per kind, the rounds whose kill came while qzchart
# ran, how many rounds left the file damaged and how many left the two names apart, and exits non-zero
# when any did. Too slow for the test suite (some minutes for 500 rounds).
#
#   tools/kill-test.sh [ROUNDS]      (500 unless given; QZCHART=path picks the binary)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
rounds="${1:-500}"
qzchart="${QZCHART:-$root/build/src/cli/qzchart}"
[[ -x "$qzchart" ]] || { echo "kill-test: no qzchart at $qzchart (build first)" >&2; exit 2; }
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"

# The chart written over (the old file) and the chart the new outputs are made from.
"$qzchart" new --name Old --date 1970-01-01 --time 06:00 -o old.ast
"$qzchart" new --name Ann --date 1990-07-15 --time 13:45 --notes "$(printf 'n%.0s' {1..4000})" -o new.ast

# Each kind: the arguments that write OUT (the file name is appended), and how OUT's name ends.
declare -A make=(
    [chart]="new --name Ann --date 1990-07-15 --time 13:45 --notes $(printf 'n%.0s' {1..4000}) -o"
    [report]="report account-html new.ast -o"
    [png]="render new.ast --page 0 --dpi 300 -o"
    [pdf]="render new.ast --page all -o"
    [svg]="render new.ast --page 0 -o"
    [linked]="new --name Ann --date 1990-07-15 --time 13:45 --notes $(printf 'n%.0s' {1..4000}) -o"
)
declare -A ending=([chart]=ast [report]=html [png]=png [pdf]=pdf [svg]=svg [linked]=ast)
declare -A oldArgs=(
    [chart]="new --name Old --date 1970-01-01 -o" [report]="report account-html old.ast -o"
    [png]="render old.ast --page 0 --dpi 300 -o" [pdf]="render old.ast --page all -o"
    [svg]="render old.ast --page 0 -o" [linked]="new --name Old --date 1970-01-01 -o"
)

# Whether FILE is a complete new output of KIND (the reference is REF).
complete() {
    local kind="$1" file="$2" ref="$3"
    case "$kind" in
        chart | linked)
            # The creation stamp follows the clock: the same size, and it loads.
            [[ $(stat -c %s "$file") == $(stat -c %s "$ref") ]] && "$qzchart" json "$file" >/dev/null 2>&1 ;;
        pdf)
            # The creation date differs from run to run: whole when it ends as a PDF ends.
            [[ $(stat -c %s "$file") -ge $(( $(stat -c %s "$ref") - 64 )) ]] && tail -c 6 "$file" | grep -q '%%EOF' ;;
        *) cmp -s "$file" "$ref" ;;
    esac
}

printf '%-8s %8s %8s %8s %8s\n' kind rounds killed damaged unlinked
status=0
for kind in chart report png pdf svg linked; do
    out="out.${ending[$kind]}" ref="ref.${ending[$kind]}" old="old-copy.${ending[$kind]}"
    # shellcheck disable=SC2086
    "$qzchart" ${make[$kind]} "$ref" >/dev/null 2>&1
    # shellcheck disable=SC2086
    "$qzchart" ${oldArgs[$kind]} "$old" >/dev/null 2>&1
    # How long a write takes: the kills fall anywhere within it, and a little after.
    start=$(date +%s%N)
    for _ in 1 2 3; do
        # shellcheck disable=SC2086
        "$qzchart" ${make[$kind]} "$out" >/dev/null 2>&1
    done
    micros=$(( ($(date +%s%N) - start) / 3000 ))
    killed=0 damaged=0 unlinked=0
    for ((round = 0; round < rounds; round++)); do
        rm -f out.* second-name
        cp "$old" "$out"
        [[ $kind == linked ]] && ln "$out" second-name
        pause=$(awk -v d=$((SRANDOM % (micros * 11 / 10 + 1))) 'BEGIN { printf "%.6f", d / 1e6 }')
        # shellcheck disable=SC2086
        "$qzchart" ${make[$kind]} "$out" >/dev/null 2>&1 &
        pid=$!
        sleep "$pause"
        kill -KILL "$pid" 2>/dev/null || true
        # 128 + 9 when the kill came before qzchart was done (a finished one is a zombie, still killable).
        code=0
        wait "$pid" 2>/dev/null || code=$?
        [[ $code -eq 137 ]] && killed=$((killed + 1))
        if ! cmp -s "$out" "$old" && ! complete "$kind" "$out" "$ref"; then damaged=$((damaged + 1)); fi
        if [[ $kind == linked && $(stat -c %i "$out") != $(stat -c %i second-name) ]]; then
            unlinked=$((unlinked + 1))
        fi
    done
    printf '%-8s %8d %8d %8d %8d\n' "$kind" "$rounds" "$killed" "$damaged" "$unlinked"
    [[ $damaged -eq 0 && $unlinked -eq 0 ]] || status=1
done
exit $status
