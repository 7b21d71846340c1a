#!/usr/bin/env bash
# Builds the tree with AddressSanitizer + UndefinedBehaviorSanitizer into build-asan/ and runs every test
# there, and builds the test programs of the threaded parts with ThreadSanitizer into build-tsan/ and runs
# them. The two builds run side by side (-O1, little debug info, unity sources, no benchmarks, no compiler
# cache). Any sanitizer report fails its test, and so the run.
#
#   run-sanitizers.sh [build|test|all]      (default all)
#
# QUORVANEL_ASAN_BUILD and QUORVANEL_TSAN_BUILD choose other build folders.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
asan_build=${QUORVANEL_ASAN_BUILD:-$top/build-asan}
tsan_build=${QUORVANEL_TSAN_BUILD:-$top/build-tsan}
suppressions=$top/tests/sanitizers
jobs=$(nproc)

phase=${1:-all}
case $phase in
  build | test | all) ;;
  *) echo "usage: $0 [build|test|all]" >&2; exit 2 ;;
esac

# The threaded parts: the log thread, the registration receiver and the network walk, the workstation lock
# and the exit watchdog, the activation channel, the database cursors' worker threads, the live-view flag.
tsan_targets=(
  test_app_core test_cameras_core test_platform_netenum test_platform_shell test_app_shell fake_comctl
  test_platform_instance instance_helper test_platform_db test_platform_db_pg test_cameras English
)

# Their tests: the log thread and the exit, the receiver, the walk and its look-ups, the lock, the exit
# watchdog, the activation channel and the instance lock, the database reads with their worker, the live
# video host's flag. The dialogs' own tests stay out: their reports are inside Qt's threads, without symbols.
tsan_tests='^(CTH_LogTest|ExitTest|SignalExit|RegistrationReceiver|NetWalk|NeighbourComputers|SmbNetworkBrowser|NetworkBrowserFactory|HostLookup|WorkstationLockTest|LockDialog|ActivationChannel|SingleInstance|InstanceLock|PgRecordset|PgThroughProxy|ConnectionThread|AdoDatabase|CD_LiveXTest|Host)\.|^quorvanel_pg_'

# The tests that run Qt WebEngine (the live view's program).
webengine_tests='^LiveView'

# Unity builds (several sources compiled as one) cut the two builds' time to a third; the plain build
# stays one source at a time.
configure() { # <build dir> <sanitizers>
  cmake -S "$top" -B "$1" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_UNITY_BUILD=ON \
    "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" \
    -DQUORVANEL_SANITIZE="$2" -DQUORVANEL_BENCHMARKS=OFF \
    -DCMAKE_CXX_COMPILER_LAUNCHER= -DCMAKE_C_COMPILER_LAUNCHER= >/dev/null
}

build() {
  configure "$asan_build" address,undefined
  configure "$tsan_build" thread
  # The ThreadSanitizer build is the smaller one: it takes fewer jobs and ends first.
  cmake --build "$asan_build" -j "$jobs" >"$asan_build/build.log" 2>&1 &
  local asan=$!
  cmake --build "$tsan_build" -j "$(((jobs + 1) / 2))" --target "${tsan_targets[@]}" >"$tsan_build/build.log" 2>&1 &
  local tsan=$!
  local failed=0
  wait "$asan" || { tail -40 "$asan_build/build.log" >&2; echo "the address/undefined build failed" >&2; failed=1; }
  wait "$tsan" || { tail -40 "$tsan_build/build.log" >&2; echo "the thread build failed" >&2; failed=1; }
  return $failed
}

test_asan() {
  cd "$asan_build"
  # allocator_may_return_null: a test asks for an impossible array and expects the failure as the program
  # sees it without the sanitizer.
  local options=allocator_may_return_null=1:detect_leaks=1:halt_on_error=1
  export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
  export LSAN_OPTIONS=suppressions=$suppressions/lsan.supp:print_suppressions=0
  export QT_QPA_PLATFORM=offscreen
  local failed=0
  ASAN_OPTIONS=$options ctest --output-on-failure -j "$jobs" --timeout 900 -E "$webengine_tests" || failed=1
  # Qt WebEngine frees inside its own library what it allocated with another family of calls; this
  # sanitizer has no suppression for that kind of report, so the check is off for its programs only.
  ASAN_OPTIONS=$options:alloc_dealloc_mismatch=0:new_delete_type_mismatch=0 \
    ctest --output-on-failure -j "$jobs" --timeout 900 -R "$webengine_tests" || failed=1
  return $failed
}

test_tsan() {
  cd "$tsan_build"
  # Only the programs built; the cluster fixture comes with the tests that need it.
  TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=$suppressions/tsan.supp:print_suppressions=0 \
  QT_QPA_PLATFORM=offscreen \
    ctest --output-on-failure -j "$jobs" --timeout 900 -R "$tsan_tests" -E '_NOT_BUILT$'
}

if [ "$phase" = build ] || [ "$phase" = all ]; then
  build
fi
if [ "$phase" = test ] || [ "$phase" = all ]; then
  failed=0
  (test_asan) || failed=1
  (test_tsan) || failed=1
  exit $failed
fi
