# Sourced by scripts/test and scripts/soak: the build with AddressSanitizer (leaks
# included) and UndefinedBehaviorSanitizer, and the options its programs run under.

# Configures <build dir> once and builds it.
#   sanitized_build <root> <build dir>
sanitized_build() {
  local root="$1" build="$2"
  if [ ! -f "$build/build.ninja" ]; then
    # Lean: no benchmarks and no package, which the sanitizers have nothing to check in.
    # -O1 with line tables only: the stacks of a finding name function, file and line,
    # and the build takes far less time than one with full debugging information.
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" -DFRETORA_SANITIZE=ON \
      -DFRETORA_BUILD_BENCH=OFF -DFRETORA_PACKAGING=OFF >/dev/null
  fi
  cmake --build "$build" -- -j"$(nproc)"
}

# Leaks are reported at exit; a finding of either sanitizer ends the process with a
# failure. The suppressions name only leaks inside system libraries.
#   sanitizer_options <root>
sanitizer_options() {
  local root="$1"
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_init_order=1:check_initialization_order=1:detect_stack_use_after_return=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
  export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
}
