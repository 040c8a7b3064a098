#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2027 The OrvQt developers
# SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

# Runs every harness of BUILD_DIR for SECONDS each, starting from its seed corpus (copied to
# a scratch folder, so the committed seeds never grow), and tells for each the inputs it ran
# and the checks that held. A crash, a leak, a failed check or an input slower than 10 s
# fails the run; the input is kept under BUILD_DIR/fuzz-findings.
#   run_fuzzers.sh BUILD_DIR SECONDS [HARNESS...]   (default: every harness)
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "${1:?build folder}" && pwd)"
seconds="${2:-60}"
harnesses=(fuzz_feature_value fuzz_filter_block fuzz_attribute_lists fuzz_catalogue_json fuzz_restore_state
           fuzz_window_keys)
[ $# -gt 2 ] && harnesses=("${@:3}")

export QT_QPA_PLATFORM=offscreen
asan_options="detect_leaks=1:strict_string_checks=1"
export LSAN_OPTIONS="suppressions=$here/../lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
findings="$build/fuzz-findings"
rm -rf "$findings"

failed=()
for harness in "${harnesses[@]}"; do
    exe="$build/tests/fuzz/$harness"
    if [ ! -x "$exe" ]; then
        echo "run_fuzzers: $exe is missing"
        failed+=("$harness")
        continue
    fi
    corpus="$scratch/$harness"
    mkdir -p "$corpus" "$findings/$harness"
    [ -d "$here/corpus/$harness" ] && cp "$here/corpus/$harness"/* "$corpus"/ 2>/dev/null
    echo "run_fuzzers: $harness for ${seconds}s"
    options="$asan_options"
    flags=()
    # a dictionary of the words and metacharacters the harness's input is made of
    [ -f "$here/dict/$harness.dict" ] && flags+=("-dict=$here/dict/$harness.dict")
    # the JSON parser's own leak is known by its function (lsan.supp): unwind whole stacks
    [ "$harness" = fuzz_catalogue_json ] && options="$options:fast_unwind_on_malloc=0"
    if ASAN_OPTIONS="$options" "$exe" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -max_len=4096 \
            -artifact_prefix="$findings/$harness/" -print_final_stats=1 "${flags[@]}" \
            "$corpus" > "$scratch/$harness.log" 2>&1; then
        # what the harness ran: libFuzzer's count of inputs, the harness's of checks that held
        runs="$(sed -n 's/^Done \([0-9]*\) runs.*/\1/p' "$scratch/$harness.log" | tail -1)"
        checks="$(sed -n 's/^checks passed: \([0-9]*\)$/\1/p' "$scratch/$harness.log" | tail -1)"
        slowest="$(sed -n 's/^stat::slowest_unit_time_sec: *\([0-9.]*\)$/\1/p' "$scratch/$harness.log" | tail -1)"
        echo "  $harness: ${runs:-?} inputs run, ${checks:-?} checks passed, slowest input ${slowest:-?} s"
    else
        echo "run_fuzzers: $harness FAILED; the input is under $findings/$harness"
        grep -v -E '^#[0-9]+' "$scratch/$harness.log" | tail -60
        failed+=("$harness")
    fi
done

passed=$(( ${#harnesses[@]} - ${#failed[@]} ))
if [ ${#failed[@]} -ne 0 ]; then
    echo "run_fuzzers: findings in ${failed[*]}"
    echo "fuzzing: $passed passed, ${#failed[@]} failed"
    exit 1
fi
rm -rf "$findings"
echo "run_fuzzers: every harness ran ${seconds}s without a finding"
echo "fuzzing: $passed passed, 0 failed"
