#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer)
# in build-fuzz/ and runs them one after the other, each for a time or a number of inputs.
#
#   fuzz/run.sh [SECONDS] [TARGET...]      each target for SECONDS (default 10)
#   fuzz/run.sh --runs N [TARGET...]       each target for N inputs
#   fuzz/run.sh --runs N --time S [T...]   each target for N inputs or S seconds, the first
#   fuzz/run.sh --check                    succeeds when clang with libFuzzer is there
#
# Each target starts from its seeds (fuzz/corpus/T) and every input that once broke it
# (fuzz/regressions/T); what it learns is kept in build-fuzz/corpus/T. A finding is left in
# build-fuzz/findings/T/ and the script ends in failure; the summary gives per target the
# inputs run, the coverage (edges, features) and the corpus size.
set -uo pipefail
cd "$(dirname "$0")/.."

cxx=${FUZZ_CXX:-clang++}
check_tools() {
    command -v "$cxx" >/dev/null 2>&1 || return 1
    local probe
    probe=$(mktemp -d) || return 1
    printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' \
        >"$probe/p.cpp"
    "$cxx" -fsanitize=fuzzer,address,undefined "$probe/p.cpp" -o "$probe/p" >/dev/null 2>&1
    local ok=$?
    rm -rf "$probe"
    return $ok
}

if [ "${1:-}" = "--check" ]; then
    check_tools
    exit $?
fi
if ! check_tools; then
    echo "fuzz: clang with libFuzzer is not available ($cxx)" >&2
    exit 2
fi

limit=(-max_total_time=10)
if [ "${1:-}" = "--runs" ]; then
    limit=(-runs="$2")
    shift 2
    # --runs N --time S: N inputs, or S seconds if that comes first.
    if [ "${1:-}" = "--time" ]; then
        limit+=(-max_total_time="$2")
        shift 2
    fi
elif [[ "${1:-}" =~ ^[0-9]+$ ]]; then
    limit=(-max_total_time="$1")
    shift
fi

build=build-fuzz
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
launcher=()
if command -v ccache >/dev/null; then
    export CCACHE_BASEDIR="$PWD"
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S fuzz -B "$build" "${generator[@]}" "${launcher[@]}" -DCMAKE_CXX_COMPILER="$cxx" \
        >/dev/null || exit 2
fi
cmake --build "$build" -j "${PELOR_BUILD_JOBS:-$(nproc)}" >"$build/build.log" 2>&1 || {
    tail -40 "$build/build.log"
    exit 2
}

targets=("$@")
if ((${#targets[@]} == 0)); then
    for f in fuzz/targets/*.cpp; do
        targets+=("$(basename "$f" .cpp)")
    done
fi

failed=0
summary=()
for t in "${targets[@]}"; do
    bin="$build/fuzz_$t"
    [ -x "$bin" ] || { echo "fuzz: no target $t" >&2; exit 2; }
    mkdir -p "$build/corpus/$t" "$build/findings/$t" "$build/logs"
    inputs=("$build/corpus/$t")
    for d in "fuzz/corpus/$t" "fuzz/regressions/$t"; do
        [ -d "$d" ] && inputs+=("$d")
    done
    # FUZZ_SEED makes a run repeatable (the short run of the tests uses one).
    seed=()
    [ -n "${FUZZ_SEED:-}" ] && seed=(-seed="$FUZZ_SEED")
    dict=()
    [ -f "fuzz/dictionaries/$t.dict" ] && dict=(-dict="fuzz/dictionaries/$t.dict")
    log="$build/logs/$t.log"
    start=$(date +%s)
    # One fuzzing process at a time, at the lowest priority: the machine is shared. (No
    # -jobs: even -jobs=1 makes libFuzzer run the fuzzing in a child process with its log in
    # the current folder.)
    ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 \
        nice -n 19 "$bin" "${limit[@]}" -timeout=20 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$build/findings/$t/" "${seed[@]}" "${dict[@]}" \
        "${inputs[@]}" >"$log" 2>&1
    status=$?
    seconds=$(($(date +%s) - start))
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1)
    last=$(grep -E '^#[0-9]+' "$log" | tail -1)
    cov=$(grep -o 'cov: [0-9]*' <<<"$last" | grep -o '[0-9]*')
    ft=$(grep -o 'ft: [0-9]*' <<<"$last" | grep -o '[0-9]*')
    corp=$(grep -o 'corp: [0-9]*' <<<"$last" | grep -o '[0-9]*')
    result=ok
    if [ $status -ne 0 ]; then
        result="FINDING (status $status, see $log)"
        failed=1
        grep -E 'ERROR|rule broken|runtime error|SUMMARY|Test unit written' "$log" | head -8
    fi
    summary+=("$(printf '%-22s %10s inputs  cov %6s  ft %7s  corpus %5s  %5ss  %s' \
        "$t" "${runs:-?}" "${cov:-?}" "${ft:-?}" "${corp:-?}" "$seconds" "$result")")
done
printf '%s\n' "${summary[@]}"
exit $failed
