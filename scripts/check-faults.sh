# Sourced by the test scripts that report every fault they find before they
# end: fail() prints one and counts it in $failures, the script's exit status.
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
