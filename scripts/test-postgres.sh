#!/usr/bin/env bash
# A PostgreSQL for the test suite, on loopback, in a temporary folder, as an
# unprivileged user ("nobody" when run as root, as CI is):
#
#   eval "$(scripts/test-postgres.sh start)"   # exports ZB_TEST_POSTGRES_URL and ZB_TEST_POSTGRES_DIR
#   scripts/test-postgres.sh stop "$ZB_TEST_POSTGRES_DIR"
#
# The tests that need one skip, with a message, when ZB_TEST_POSTGRES_URL is
# unset and no postgresql is installed to start their own.
set -euo pipefail
bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1 || true)
as_service() { if [ "$(id -u)" -eq 0 ]; then setpriv --reuid=nobody --regid=nogroup --clear-groups -- "$@"; else "$@"; fi; }

case "${1:-}" in
  start)
    [ -n "$bin" ] || { echo "echo 'no postgresql installed' >&2"; exit 0; }
    dir=$(mktemp -d "${TMPDIR:-/tmp}/zb-test-postgres-XXXXXX")
    chmod 0755 "$dir"
    [ "$(id -u)" -eq 0 ] && chown nobody:nogroup "$dir"
    as_service "$bin/initdb" -D "$dir/data" -U zbtest -A trust --no-sync >"$dir/initdb.log" 2>&1
    for _ in 1 2 3 4 5; do
      port=$((20000 + RANDOM % 30000))
      if as_service "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
           -o "-h 127.0.0.1 -p $port -k $dir -c fsync=off -c max_connections=200" start >/dev/null 2>&1; then
        echo "export ZB_TEST_POSTGRES_URL=postgresql://zbtest@127.0.0.1:$port ZB_TEST_POSTGRES_DIR=$dir"
        exit 0
      fi
    done
    echo "echo 'PostgreSQL did not start; see $dir/server.log' >&2"
    ;;
  stop)
    dir=${2:?the folder start printed}
    as_service "$bin/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null 2>&1 || true
    rm -rf "$dir"
    ;;
  *)
    echo "usage: $0 start | stop DIR" >&2
    exit 2
    ;;
esac
