# Shared by scripts/play and scripts/test (sourced): runs each stage quietly with a one-line progress
# note, and shows the stage's own output only when it fails.

# step "what is happening" command...: the command's output goes to a log; on failure the log is
# shown without ninja's progress lines, so the compiler's errors are what remains on screen.
step() {
  local label="$1"
  shift
  echo "-- $label" >&2
  local log
  log="$(mktemp "${TMPDIR:-/tmp}/storage-yard-step.XXXXXX")"
  local status=0
  "$@" >"$log" 2>&1 || status=$?
  if [ "$status" -eq 0 ]; then
    # A stage may name one summary line of its output to keep (the count of tests that passed).
    if [ -n "${STEP_SUMMARY:-}" ]; then grep -E "$STEP_SUMMARY" "$log" >&2 || true; fi
    rm -f "$log"
    return 0
  fi
  grep -Ev '^\[[0-9]+/[0-9]+\] ' "$log" >&2 || true
  rm -f "$log"
  echo "-- failed: $label" >&2
  return "$status"
}

# Builds share the machine: SY_JOBS caps the parallel jobs (default: every core).
build_jobs() {
  echo "${SY_JOBS:-$(nproc)}"
}
