# The helpers the Windows checks under Wine share (sourced by tools/check_windows_*.sh): a
# failure said in one line named for the check, a bounded wait, and a Linux path as Wine's
# Windows path.

fail() {
    echo "$(basename "$0"): $*" >&2
    exit 1
}

# wait_for SECONDS WHAT COMMAND...: runs COMMAND every 0.2 s until it succeeds.
wait_for() {
    local seconds=$1 what=$2
    shift 2
    local end=$((SECONDS + seconds))
    until "$@" >/dev/null 2>&1; do
        ((SECONDS < end)) || fail "no $what within $seconds s"
        sleep 0.2
    done
}

windows_path() { printf 'Z:%s' "${1//\//\\}"; }
