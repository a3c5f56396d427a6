# Sourced by the test scripts that report every fault they find before they
# end: fail() prints one and counts it in $failures, the script's exit status;
# skip() ends a test that cannot run here, saying why (CTest's SKIP_RETURN_CODE
# 77); within() waits for a condition.
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
skip() {
    echo "SKIPPED: $*"
    exit 77
}
# Waits up to $1 seconds for the command after it to succeed.
within() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        [ $SECONDS -ge "$deadline" ] && return 1
        sleep 0.1
    done
}
