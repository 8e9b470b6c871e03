#!/bin/sh
# scripts/install-deps against an apt-get of the test's own, as on a fresh
# desktop that updates itself in its first minutes: while another package
# manager holds apt's lock it waits and asks again, and installs once the
# lock is free; it gives up when its patience runs out, and at once on any
# other failure. Nothing is installed: the test's own dpkg-query says every
# package is missing, and its sleep does not wait.
set -eu
script=$1

fake=$(mktemp -d)
trap 'rm -rf "$fake"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# apt-get: "update" fails for lack of the lock until the count in
# $fake/free runs out; another failure where $fake/broken exists.
cat >"$fake/apt-get" <<'FAKE'
#!/bin/sh
echo "$*" >>"$FAKE/calls"
[ ! -e "$FAKE/broken" ] || { echo "E: Unable to locate package nothing"; exit 100; }
case "$*" in *" update "* | *" update") ;; *) exit 0 ;; esac
left=$(cat "$FAKE/free")
[ "$left" -gt 0 ] || { echo "Hit: the lists"; exit 0; }
echo $((left - 1)) >"$FAKE/free"
echo "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 4242 (apt-get)"
exit 100
FAKE
printf '#!/bin/sh\nexit 1\n' >"$fake/dpkg-query"
printf '#!/bin/sh\nexit 0\n' >"$fake/sleep"
printf '#!/bin/sh\nexec "$@"\n' >"$fake/sudo"
chmod +x "$fake/apt-get" "$fake/dpkg-query" "$fake/sleep" "$fake/sudo"

run() {
    : >"$fake/calls"
    FAKE=$fake PATH="$fake:$PATH" INSTALL_DEPS_PATIENCE=30 "$script" >"$fake/out" 2>&1
}

# The lock is freed after three tries: it waits, then updates and installs.
echo 3 >"$fake/free"
run || fail "install-deps failed while another package manager held the lock: $(cat "$fake/out")"
grep -q "waiting for another package manager" "$fake/out" || fail "it did not say it waits"
[ "$(grep -c ' update ' "$fake/calls")" -eq 4 ] || fail "update was asked $(grep -c ' update ' "$fake/calls") times, not 4"
grep -q " install " "$fake/calls" || fail "nothing was installed once the lock was free"
grep -q "DPkg::Lock::Timeout=30" "$fake/calls" || fail "apt-get was not asked to wait for dpkg's lock"

# The lock is never freed: it gives up when its patience runs out.
echo 1000 >"$fake/free"
if run; then fail "install-deps succeeded with the lock never free"; fi
grep -q "Could not get lock" "$fake/out" || fail "giving up, it did not say why"
[ "$(grep -c ' update ' "$fake/calls")" -eq 7 ] || fail "it asked $(grep -c ' update ' "$fake/calls") times in 30 s of patience, not 7"

# Any other failure is one at once.
echo 0 >"$fake/free"
touch "$fake/broken"
if run; then fail "install-deps succeeded where apt-get failed"; fi
[ "$(wc -l <"$fake/calls")" -eq 1 ] || fail "a failure other than the lock was tried again"
echo "PASS: install-deps waits for the package manager's lock, and only for that"
