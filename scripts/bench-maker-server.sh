#!/usr/bin/env bash
# Load benchmark of the maker's server, on loopback only, with wrk (Debian's
# package): the server alone (TLS) and behind nginx with the deployment's
# configuration (server/deploy/), the newsletter on SQLite and on
# PostgreSQL, slow sockets and a flood of header lines. Not a test: it
# prints figures (docs/PERFORMANCE.md keeps them) and checks the stores hold
# exactly the addresses posted.
#
#   scripts/bench-maker-server.sh [BUILD_DIR] [SECONDS]
#
# ZB_BENCH_ONLY="clock intake" runs only the sections named (clock, intake,
# posts, slow, flood, nginx); all of them by default.
#
# With 8 cores or more, the servers run on cores 0-3 and the load on 4-7.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$here/${1:-build}
seconds=${2:-10}
server_bin=$build/zb_maker_server
bench=$here/bench/maker-server
key=k3y-0f-ten
for tool in wrk python3 nginx; do
  command -v "$tool" >/dev/null || { echo "needs $tool (apt-get install wrk nginx-light python3)" >&2; exit 1; }
done
[ -x "$server_bin" ] || { echo "no $server_bin: build first" >&2; exit 1; }

work=$(mktemp -d)
chmod 0755 "$work"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  [ -n "${pg_data:-}" ] && as_service "$pg_bin/pg_ctl" -D "$pg_data" -m immediate stop >/dev/null 2>&1 || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

if [ "$(nproc)" -ge 8 ]; then
  serve=(taskset -c 0-3); load=(taskset -c 4-7); layout="servers on cores 0-3, load on cores 4-7"
else
  serve=(); load=(); layout="not pinned ($(nproc) cores)"
fi
# Services run unprivileged: as "nobody" when this script runs as root.
if [ "$(id -u)" -eq 0 ]; then unprivileged=(setpriv --reuid=nobody --regid=nogroup --clear-groups --); else unprivileged=(); fi
as_service() { "${unprivileged[@]}" "$@"; }

# Starts zb_maker_server with the given arguments; sets server_pid and port.
start_server() {
  local out=$work/server.$RANDOM
  ZB_NEWSLETTER_API_KEY=$key "${serve[@]}" "$server_bin" --port 0 --per-address-limit 0 \
    --certificate "$work/server.pem" --promo "$build/promo" "$@" >"$out" 2>"$out.err" &
  server_pid=$!
  pids+=("$server_pid")
  for _ in $(seq 500); do grep -q "listening on" "$out" 2>/dev/null && break; sleep 0.02; done
  port=$(sed -n 's/.*listening on https\{0,1\}:\/\/127\.0\.0\.1:\([0-9]*\).*/\1/p' "$out")
  [ -n "$port" ] || { cat "$out.err" >&2; exit 1; }
}
stop_server() { kill "$server_pid"; wait "$server_pid" 2>/dev/null || true; }

# wrk's figures: "requests/s p99".
figures() { awk '/Requests\/sec/ {rps=$2} /^ +99%/ {p99=$2} END {print rps, p99}'; }
run_wrk() { "${load[@]}" wrk -t4 -c"$1" -d"${seconds}s" --latency "${@:2}"; }
results=()
want() { [ -z "${ZB_BENCH_ONLY:-}" ] || [[ " $ZB_BENCH_ONLY " == *" $1 "* ]]; }
note() { results+=("$1"); echo "$1"; }

if want clock; then
echo "== clock, server alone (TLS, keep-alive, c=200)"
start_server
read -r rps p99 < <(run_wrk 200 "https://127.0.0.1:$port/TimerForGames.php" | tee "$work/wrk.txt" | figures)
grep -q "Non-2xx" "$work/wrk.txt" && { echo "error answers:"; cat "$work/wrk.txt"; }
note "clock, server alone: $rps requests/s, p99 $p99"
read -r rps p99 < <(run_wrk 50 -H "Connection: close" "https://127.0.0.1:$port/TimerForGames.php" | figures)
note "clock, server alone, a TLS handshake per request (c=50): $rps requests/s, p99 $p99"
stop_server
fi

if want intake; then
  echo "== leaderboard submissions taken in, server alone (TLS, keep-alive, c=200; SQLite board file, no verifier)"
  [ -x "$build/zb_submission_body" ] || { echo "no $build/zb_submission_body: build first" >&2; exit 1; }
  "$build/zb_submission_body" "$work/submission.json"
  start_server --leaderboard-db "$work/board.db"
  out=$(ZB_BENCH_SUBMISSION=$work/submission.json run_wrk 200 -s "$bench/submit.lua" "https://127.0.0.1:$port")
  read -r rps p99 < <(echo "$out" | figures)
  sent=$(echo "$out" | sed -n 's/submissions: sent=\([0-9]*\).*/\1/p')
  queued=$(echo "$out" | sed -n 's/.*queued=\([0-9]*\).*/\1/p')
  other=$(echo "$out" | sed -n 's/.*other=\([0-9]*\).*/\1/p')
  sleep 1  # the answers still in flight when wrk stopped
  stored=$(python3 -c "import sqlite3,sys; print(sqlite3.connect(sys.argv[1]).execute('select count(*) from submissions').fetchone()[0])" "$work/board.db")
  verdict="ok"
  [ "$other" = 0 ] && [ "$stored" -ge "$queued" ] && [ "$stored" -le "$sent" ] || verdict="MISMATCH"
  note "leaderboard intake, server alone: $rps submissions/s, p99 $p99; sent $sent, answered 202 $queued, other answers $other, stored $stored ($verdict)"
  stop_server
fi

count_sqlite() { python3 -c "import sqlite3,sys; print(sqlite3.connect(sys.argv[1]).execute('select count(*) from subscriptions').fetchone()[0])" "$1"; }

# Posts newsletter forms to `url`; checks `count_command` then reports exactly the addresses sent.
post_bench() {
  local label=$1 url=$2; shift 2
  local out
  out=$(ZB_BENCH_KEY=$key run_wrk 200 -s "$bench/post.lua" "$url")
  read -r rps p99 < <(echo "$out" | figures)
  local sent created other stored
  sent=$(echo "$out" | sed -n 's/posts: sent=\([0-9]*\).*/\1/p')
  created=$(echo "$out" | sed -n 's/.*created=\([0-9]*\).*/\1/p')
  other=$(echo "$out" | sed -n 's/.*other=\([0-9]*\).*/\1/p')
  sleep 1  # the answers still in flight when wrk stopped
  stored=$("$@")
  local verdict="ok"
  [ "$other" = 0 ] && [ "$stored" -ge "$created" ] && [ "$stored" -le "$sent" ] || verdict="MISMATCH"
  note "newsletter, $label: $rps posts/s, p99 $p99; sent $sent, answered 201 $created, other answers $other, stored $stored ($verdict)"
}

if want posts; then
echo "== newsletter posts, server alone, SQLite (WAL)"
start_server --newsletter-db "$work/news.db"
post_bench "server alone, SQLite" "https://127.0.0.1:$port" count_sqlite "$work/news.db"
stop_server

pg_bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1 || true)
if [ -n "$pg_bin" ]; then
  echo "== newsletter posts, server alone, PostgreSQL"
  pg_data=$work/pg
  pg_port=$((20000 + RANDOM % 20000))
  mkdir -p "$pg_data" && [ "$(id -u)" -eq 0 ] && chown nobody:nogroup "$work" "$pg_data"
  as_service "$pg_bin/initdb" -D "$pg_data" -U zbbench -A trust >/dev/null
  as_service "$pg_bin/pg_ctl" -D "$pg_data" -l "$work/pg.log" -w \
    -o "-h 127.0.0.1 -p $pg_port -k $work -c max_connections=200 -c shared_buffers=256MB" start >/dev/null
  pg_url="postgresql://zbbench@127.0.0.1:$pg_port/postgres"
  count_pg() { "$pg_bin/psql" -tA "$pg_url" -c "select count(*) from subscriptions"; }
  start_server --newsletter-db "$pg_url"
  post_bench "server alone, PostgreSQL" "https://127.0.0.1:$port" count_pg
  stop_server
else
  note "newsletter, PostgreSQL: not measured (no postgresql installed)"
fi
fi

if want slow; then
echo "== 1,000 slow sockets open while the clock is asked (c=50)"
start_server
python3 "$bench/slow_clients.py" sockets "$port" 1000 $((seconds + 10)) >"$work/slow.txt" &
slow_pid=$!
pids+=("$slow_pid")
for _ in $(seq 1500); do grep -q "^open" "$work/slow.txt" 2>/dev/null && break; sleep 0.02; done
read -r rps p99 < <(run_wrk 50 "https://127.0.0.1:$port/TimerForGames.php" | figures)
note "clock with $(cut -d' ' -f2 "$work/slow.txt") slow sockets open: $rps requests/s, p99 $p99"
kill "$slow_pid" 2>/dev/null || true
stop_server
fi

if want flood; then
echo "== a million header lines on each of four connections"
start_server
rss_before=$(awk '/VmRSS/ {print $2}' "/proc/$server_pid/status")
python3 "$bench/slow_clients.py" flood "$port" 4 1000000
hwm=$(awk '/VmHWM/ {print $2}' "/proc/$server_pid/status")
note "header flood: server RSS $((rss_before / 1024)) MB before, peak $((hwm / 1024)) MB"
stop_server
fi

if want nginx; then
echo "== through nginx (the deployment's configuration; per-address and rate limits off for one loaded address)"
start_server --plain --trust-forwarded-address --newsletter-db "$work/news-nginx.db"
backend=$port
nginx_port=$((20000 + RANDOM % 20000))
mkdir -p "$work/nginx"
openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -days 2 -subj /CN=127.0.0.1 \
  -keyout "$work/nginx/key.pem" -out "$work/nginx/cert.pem" 2>/dev/null
sed -e "s|server 127.0.0.1:8080;|server 127.0.0.1:$backend;|" \
    -e "s|listen 443 ssl http2;|listen 127.0.0.1:$nginx_port ssl http2;|" -e "/listen \[::\]:443/d" \
    -e "s|/etc/ssl/zimble-maker/fullchain.pem|$work/nginx/cert.pem|" -e "s|/etc/ssl/zimble-maker/privkey.pem|$work/nginx/key.pem|" \
    -e "s|/var/log/nginx/zimble-maker.access.log|off|" -e "s|/usr/share/zimble-maker-server/promo/|$build/promo/|" \
    -e "s|/etc/nginx/zimble-maker-proxy.conf|$work/nginx/proxy.conf|" -e "/limit_conn zimble_per_address/d" -e "/limit_req zone/d" \
    "$here/server/deploy/zimble-maker.nginx.conf" >"$work/nginx/site.conf"
cp "$here/server/deploy/zimble-maker-proxy.conf" "$work/nginx/proxy.conf"
cat >"$work/nginx/nginx.conf" <<CONF
worker_processes 4;
pid $work/nginx/nginx.pid;
error_log $work/nginx/error.log;
events { worker_connections 4096; }
http {
  client_body_temp_path $work/nginx/body; proxy_temp_path $work/nginx/proxy;
  fastcgi_temp_path $work/nginx/fastcgi; uwsgi_temp_path $work/nginx/uwsgi; scgi_temp_path $work/nginx/scgi;
  default_type application/octet-stream;
  include $work/nginx/site.conf;
}
CONF
[ "$(id -u)" -eq 0 ] && chown -R nobody:nogroup "$work/nginx"
# setpriv and taskset each become the next program: $! is nginx's master itself.
"${unprivileged[@]}" "${serve[@]}" nginx -e "$work/nginx/error.log" -p "$work/nginx" -c "$work/nginx/nginx.conf" -g "daemon off;" &
pids+=("$!")
for _ in $(seq 500); do (exec 3<>"/dev/tcp/127.0.0.1/$nginx_port") 2>/dev/null && break; sleep 0.02; done
read -r rps p99 < <(run_wrk 200 "https://127.0.0.1:$nginx_port/TimerForGames.php" | figures)
note "clock through nginx: $rps requests/s, p99 $p99"
post_bench "through nginx, SQLite" "https://127.0.0.1:$nginx_port" count_sqlite "$work/news-nginx.db"
stop_server
fi

echo
echo "== summary ($layout; ${seconds}s per run; wrk -t4)"
printf '%s\n' "${results[@]}"
