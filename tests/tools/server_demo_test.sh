#!/usr/bin/env bash
# nexor-server-demo builds the demo company on a server's database and makes the demo users roles
# that log in with the demo password; a second run keeps the database, and a database of that name
# that holds no demo is left alone. Needs NEXOR_TEST_POSTGRES (an administrator's address); skipped
# (exit 77) without it.
set -euo pipefail
tool="$1"
sql="$2"
[ -n "${NEXOR_TEST_POSTGRES:-}" ] || exit 77
dir=$(mktemp -d)
name="nexor_demo_test_$$"

cleanup() {
  /usr/lib/postgresql/15/bin/psql -X -q "$NEXOR_TEST_POSTGRES" -c "DROP DATABASE IF EXISTS $name" \
    -c "DROP DATABASE IF EXISTS ${name}_empty" >/dev/null 2>&1 || true
  rm -rf "$dir"
}
trap cleanup EXIT
fail() { printf '%s\n' "$1" >&2; exit 1; }

umask 077
printf '%s\n' "$NEXOR_TEST_POSTGRES" >"$dir/admin"
export NEXOR_DEMO_PASSWORD="demo-test-$$"
out=$("$tool" --admin-file "$dir/admin" --database "$name" --work "$dir" 2>&1) || fail "first run failed: $out"
case "$out" in *" rows of "*" tables in "*) ;; *) fail "no copy reported: $out" ;; esac
[ -z "$(ls "$dir" | grep -v '^admin$')" ] || fail "the build file was left behind: $(ls "$dir")"

# The demo's clerk logs in with the demo password and sees the demo's orders.
address="${NEXOR_TEST_POSTGRES%%\?*}"
query="${NEXOR_TEST_POSTGRES#*\?}"
base="${address%/*}"
base="postgresql://vendedor:$NEXOR_DEMO_PASSWORD@${base#*@}"
orders=$("$sql" --database "$base/$name?$query" -c "SELECT COUNT(*) FROM NEXOR_VEN.PEDIDO" | tail -1)
[ "$orders" -gt 0 ] || fail "the clerk sees no orders: $orders"
case "$out$orders" in *"$NEXOR_DEMO_PASSWORD"*) fail "the password was printed" ;; esac

out=$("$tool" --admin-file "$dir/admin" --database "$name" --work "$dir" 2>&1) || fail "second run failed: $out"
case "$out" in *"already holds the demo company: kept"*) ;; *) fail "second run did not keep it: $out" ;; esac

/usr/lib/postgresql/15/bin/psql -X -q "$NEXOR_TEST_POSTGRES" -c "CREATE DATABASE ${name}_empty" >/dev/null
if out=$("$tool" --admin-file "$dir/admin" --database "${name}_empty" --work "$dir" 2>&1); then
  fail "a database without the demo was taken: $out"
fi
case "$out" in *"holds no demo company: it was left as it is"*) ;; *) fail "unexpected refusal: $out" ;; esac
echo "nexor-server-demo: all checks passed"
