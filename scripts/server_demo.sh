#!/usr/bin/env bash
# The demo on a local PostgreSQL server: installs what it needs, builds, starts a PostgreSQL 15
# cluster kept in a folder of yours (reached through a Unix socket in that folder; no TCP port
# unless you open one, see README), creates the database with the schema, the routines and the
# same demo company as the embedded demo, makes the demo users roles, and prints the address.
# Run it again at any time: what exists is kept (the cluster is started if it stopped).
#
#   scripts/server_demo.sh [--large] [--rebuild] [--data DIR] [--port N]
#   scripts/server_demo.sh --stop [--data DIR]
#
#   --large     the benchmarks' scale (5,000 products, 50,000 orders), database nexor_demo_large
#   --rebuild   builds the demo database again (its orders since are lost)
#   --data DIR  the cluster's folder (default ./nexor-server, or NEXOR_SERVER_DATA)
#   --port N    the port of a new cluster (default 5432, or NEXOR_SERVER_PORT); with a Unix socket
#               it only names the socket file, so it clashes with no other server's
#   --stop      stops the cluster (the data stays)
#
# The administrator (nexor_admin) gets a generated password, kept in DIR/admin.password (mode 600).
# The demo users log in with NEXOR_DEMO_PASSWORD, else the published default "demo".
# The server refuses to run as root: as root the cluster belongs to the user NEXOR_PG_OWNER
# (default nexorpg), created when missing.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
  sed -n '8,9p' "$0" | sed 's/^# *//' >&2
  exit 2
}

large="" rebuild="" stop=""
dir=${NEXOR_SERVER_DATA:-nexor-server}
port=${NEXOR_SERVER_PORT:-5432}
while [ $# -gt 0 ]; do
  case "$1" in
    --large) large=1 ;;
    --rebuild) rebuild=1 ;;
    --stop) stop=1 ;;
    --data) [ $# -ge 2 ] || usage; dir=$2; shift ;;
    --port) [ $# -ge 2 ] || usage; port=$2; shift ;;
    *) usage ;;
  esac
  shift
done
case "$port" in '' | *[!0-9]*) echo "server_demo.sh: --port takes a number, not '$port'" >&2; exit 2 ;; esac

bin=${NEXOR_PG_BIN:-/usr/lib/postgresql/15/bin}
owner=$(id -un)
if [ "$(id -u)" -eq 0 ]; then
  owner=${NEXOR_PG_OWNER:-nexorpg}
fi
as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u "$owner" -- "$@"; else "$@"; fi
}

if [ -n "$stop" ]; then
  if [ -f "$dir/data/PG_VERSION" ] && as_owner "$bin/pg_ctl" -D "$dir/data" status >/dev/null 2>&1; then
    as_owner "$bin/pg_ctl" -D "$dir/data" -m fast -w -t 60 stop >/dev/null
    echo "The server in $dir stopped; its data stays there."
  else
    echo "No server runs in $dir."
  fi
  exit 0
fi

# Packages (PostgreSQL 15, orafce, libpq) and the optimised build, as ./run.sh does.
scripts/setup.sh release
[ -x "$bin/initdb" ] || {
  echo "server_demo.sh: PostgreSQL 15 is not installed ($bin/initdb missing)" >&2
  exit 1
}
if [ "$(id -u)" -eq 0 ] && ! id -u "$owner" >/dev/null 2>&1; then
  useradd --system --no-create-home --shell /usr/sbin/nologin "$owner"
fi

umask 077
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
chmod 700 "$dir"
[ "$(id -u)" -eq 0 ] && chown "$owner" "$dir"
# The socket's path must fit in 107 bytes.
if [ $((${#dir} + 20)) -gt 107 ]; then
  echo "server_demo.sh: the folder's path is too long for the server's socket: $dir (use --data)" >&2
  exit 1
fi

if [ ! -f "$dir/data/PG_VERSION" ]; then
  echo "Creating the PostgreSQL cluster in $dir/data..."
  head -c 18 /dev/urandom | base64 | tr -d '/+=\n' >"$dir/admin.password"
  [ "$(id -u)" -eq 0 ] && chown "$owner" "$dir/admin.password"
  as_owner "$bin/initdb" -D "$dir/data" -U nexor_admin --pwfile="$dir/admin.password" --auth=scram-sha-256 \
    --encoding=UTF8 --locale=C.UTF-8 >"$dir/initdb.log" 2>&1 || {
    cat "$dir/initdb.log" >&2
    exit 1
  }
  cat >>"$dir/data/postgresql.conf" <<CONF

# The server demo (scripts/server_demo.sh): a Unix socket in its folder and no TCP port. To reach
# it from other machines set listen_addresses and add a line to pg_hba.conf (see README).
listen_addresses = ''
unix_socket_directories = '$dir'
port = $port
CONF
fi
port=$(sed -n 's/^port = \([0-9]*\).*/\1/p' "$dir/data/postgresql.conf" | tail -1)
if ! as_owner "$bin/pg_ctl" -D "$dir/data" status >/dev/null 2>&1; then
  echo "Starting the server (log: $dir/server.log)..."
  as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 start >/dev/null || {
    tail -20 "$dir/server.log" >&2
    exit 1
  }
fi

database=nexor_demo
[ -n "$large" ] && database=nexor_demo_large
printf 'postgresql://nexor_admin:%s@/postgres?host=%s&port=%s\n' "$(cat "$dir/admin.password")" "$dir" "$port" \
  >"$dir/admin.address"
build/release/tools/nexor-server-demo --admin-file "$dir/admin.address" --database "$database" --work "$dir" \
  ${large:+--large} ${rebuild:+--rebuild}

address="postgresql://demo@/$database?host=$dir&port=$port"
echo
echo "The server demo is ready: database $database on the server in $dir (port $port, Unix socket only)."
echo "  Address:        $address"
if [ -z "${NEXOR_DEMO_PASSWORD:-}" ] || [ "${NEXOR_DEMO_PASSWORD}" = demo ]; then
  echo "  Users:          demo, vendedor, supervisor, expedicao, consulta; password \"demo\" (the published default)"
else
  echo "  Users:          demo, vendedor, supervisor, expedicao, consulta; password: your NEXOR_DEMO_PASSWORD"
fi
echo "  Administrator:  nexor_admin; its password is kept in $dir/admin.password (mode 600)"
echo "  A host on it:   ./run.sh --database '$address'"
echo "  Stop it:        scripts/server_demo.sh --stop --data $dir"
