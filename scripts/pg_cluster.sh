#!/usr/bin/env bash
# A throwaway PostgreSQL 15 cluster for the tests: initdb in DIR, reached only through a Unix socket
# in DIR (no TCP port is opened), password logins (scram-sha-256), orafce created in its database.
#
#   scripts/pg_cluster.sh start DIR   creates and starts it; prints its postgresql:// address
#   scripts/pg_cluster.sh stop DIR    stops it and removes DIR
#
# The server refuses to run as root: as root the cluster belongs to the user NEXOR_PG_OWNER
# (default nexorpg), created when missing. NEXOR_PG_PORT names the socket (default 5439).
# The address holds the test role's password, generated for this cluster only; the same address
# is kept in DIR/address (readable by its owner only).
set -euo pipefail

usage() {
  echo "usage: $0 start|stop DIR" >&2
  exit 2
}
[ $# -eq 2 ] || usage
action=$1
dir=$2

bin=${NEXOR_PG_BIN:-/usr/lib/postgresql/15/bin}
port=${NEXOR_PG_PORT:-5439}
owner=$(id -un)

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u "$owner" -- "$@"
  else
    "$@"
  fi
}

if [ "$(id -u)" -eq 0 ]; then
  owner=${NEXOR_PG_OWNER:-nexorpg}
  id -u "$owner" >/dev/null 2>&1 || useradd --system --no-create-home --shell /usr/sbin/nologin "$owner"
fi

case "$action" in
  start)
    [ -x "$bin/initdb" ] || {
      echo "PostgreSQL 15 is not installed ($bin/initdb missing): scripts/setup.sh packages" >&2
      exit 1
    }
    [ -e "$dir/data" ] && {
      echo "$dir already holds a cluster; stop it first" >&2
      exit 1
    }
    mkdir -p "$dir"
    dir=$(cd "$dir" && pwd)
    chmod 700 "$dir"
    [ "$(id -u)" -eq 0 ] && chown "$owner" "$dir"

    password=$(head -c 18 /dev/urandom | base64 | tr -d '/+=')
    umask 077
    printf '%s\n' "$password" >"$dir/pwfile"
    [ "$(id -u)" -eq 0 ] && chown "$owner" "$dir/pwfile"
    as_owner "$bin/initdb" -D "$dir/data" -U nexor_test --pwfile="$dir/pwfile" --auth=scram-sha-256 \
      --encoding=UTF8 --locale=C.UTF-8 >"$dir/initdb.log" 2>&1 || {
      cat "$dir/initdb.log" >&2
      exit 1
    }
    rm -f "$dir/pwfile"
    # Sockets only, in DIR; small buffers for a test machine; fsync off, as the data is thrown away.
    as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
      -o "-c listen_addresses='' -c unix_socket_directories='$dir' -p $port -c fsync=off \
          -c synchronous_commit=off -c full_page_writes=off -c shared_buffers=32MB -c max_connections=60" \
      start >/dev/null || {
      cat "$dir/server.log" >&2
      exit 1
    }
    export PGPASSWORD=$password
    psql=("$bin/psql" -X -q -v ON_ERROR_STOP=1 -h "$dir" -p "$port" -U nexor_test)
    "${psql[@]}" -d postgres -c "CREATE DATABASE nexor_test"
    "${psql[@]}" -d nexor_test -c "CREATE EXTENSION orafce"
    address="postgresql://nexor_test:$password@/nexor_test?host=$dir&port=$port"
    printf '%s\n' "$address" >"$dir/address"
    [ "$(id -u)" -eq 0 ] && chown "$owner" "$dir/address"
    echo "$address"
    ;;
  stop)
    [ -d "$dir/data" ] || exit 0
    as_owner "$bin/pg_ctl" -D "$dir/data" -m fast -w -t 60 stop >/dev/null || true
    rm -rf "$dir"
    ;;
  *) usage ;;
esac
