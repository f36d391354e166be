#!/usr/bin/env bash
# Runs the benchmarks behind the performance figures, each next to its paired
# reference in the same run, and prints one table with the ratios.
#
#   ./scripts/bench.sh [build-dir]      (default: build)
#
# The machine is usually shared: every benchmark is repeated (in random
# interleaved order, so load hits both sides of a pair alike) and the
# medians are compared. Ratios against the reference are what count;
# absolute times move with the load.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
if [[ ! -x "$build/zb_bench" ]]; then
    cmake -S . -B "$build" -DZB_BUILD_BENCH=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" -j"${ZB_JOBS:-6}" --target zb_bench zimblebombs >/dev/null

filter='BM_HoleOn|BM_NaiveHoleOn|BM_PlainHoleOn|BM_LevelFrame/|BM_PhysicsStep$|BM_PhysicsStepPlainBox2D|BM_StartUpToFirstFrame|BM_MinimalSdlFirstFrame|BM_NineLinkedMinisGoingOff'
json="$(mktemp)"
trap 'rm -f "$json"' EXIT
"$build/zb_bench" --benchmark_filter="$filter" --benchmark_repetitions="${ZB_BENCH_REPETITIONS:-5}" \
    --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true \
    --benchmark_format=json --benchmark_out="$json" --benchmark_out_format=json >/dev/null

python3 - "$json" <<'PY'
import json, sys
data = json.load(open(sys.argv[1]))
ctx = data["context"]
med = {}
extra = {}
for b in data["benchmarks"]:
    if b.get("aggregate_name") != "median":
        continue
    name = b["run_name"].split("/iterations")[0]
    scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}[b["time_unit"]]
    # The physics pair runs on this thread alone: its processor time is its
    # cost, and unlike the wall time it does not count the moments a busy
    # machine gives the processor to someone else. The rest are wall times.
    clock = "cpu_time" if name.startswith("BM_PhysicsStep") else "real_time"
    med[name] = b[clock] * scale  # microseconds
    extra[name] = b
def us(n):
    return med.get(n)
def fmt(v):
    if v is None: return "n/a"
    return f"{v/1000:.2f} ms" if v >= 1000 else f"{v:.1f} µs"
print(f"machine: {ctx.get('host_name')}, {ctx.get('num_cpus')} CPUs at {ctx.get('mhz_per_cpu')} MHz, "
      f"load average {', '.join(f'{x:.1f}' for x in ctx.get('load_avg', []))}; "
      f"medians of {data['benchmarks'][0].get('repetitions', '?')} interleaved repetitions")
print()
print("| figure | measured | reference | ratio | goal |")
print("|---|---|---|---|---|")
h, n = us("BM_HoleOnCrateredGround"), us("BM_NaiveHoleOnCrateredGround")
pl = us("BM_PlainHoleOnCrateredGround")
print(f"| one 50 px hole, 1024×512 ground cratered by 100 holes | {fmt(h)} | old path in full (carve + recount + "
      f"full upload + outline + star scan): {fmt(n)}; plain carve + recount + full upload: {fmt(pl)} | "
      f"{n/h:.1f}× faster; {pl/h:.1f}× the plain one | ≤ 10 µs |" if h and n and pl else "| one hole | n/a | | | |")
sizes = ["w:512/h:320", "w:1024/h:512", "w:2048/h:1024"]
hs = [us(f"BM_HoleOnIntactGround/{s}") for s in sizes]
ns = [us(f"BM_NaiveHoleOnIntactGround/{s}") for s in sizes]
if all(hs) and all(ns):
    print(f"| hole on intact 512×320 → 1024×512 → 2048×1024 | {' → '.join(fmt(v) for v in hs)} | naive: "
          f"{' → '.join(fmt(v) for v in ns)} | largest/smallest {max(hs)/min(hs):.2f} (naive {ns[-1]/ns[0]:.1f}) | within 1.5× |")
lf = us("BM_LevelFrame/holes:4/drawn:0")
print(f"| logic-only level frame, six bombs queued, four holes | {fmt(lf)} | 60 fps budget 16.7 ms | "
      f"{16667/lf:.0f}× inside | ≤ 0.3 ms |" if lf else "| logic frame | n/a | | | |")
d4, d0 = us("BM_LevelFrame/holes:4/drawn:1"), us("BM_LevelFrame/holes:0/drawn:1")
if d4 and d0:
    print(f"| the same frame drawn headless at 1280×720 | {fmt(d4)}; {fmt(d0)} with no holes | 16.7 ms | "
          f"{16667/d4:.1f}× inside | ≤ 4 ms |")
p, b = us("BM_PhysicsStep"), us("BM_PhysicsStepPlainBox2D")
print(f"| physics step, 60 balls, 30 triggers, 163-piece ground | {fmt(p)} | plain Box2D: {fmt(b)} | {p/b:.2f}× | ≤ 1.1× |"
      if p and b else "| physics | n/a | | | |")
# The powers' worst frame: logic and physics without drawing, heaviest
# frame and mean of the half second, with the holes and without them.
m0 = extra.get("BM_NineLinkedMinisGoingOff/0")
m1 = extra.get("BM_NineLinkedMinisGoingOff/1")
if m0 and m1:
    h0, h1 = m0["heaviest frame ms"], m1["heaviest frame ms"]
    a0, a1 = m0["mean frame ms"], m1["mean frame ms"]
    print(f"| powers' worst half second: nine linked minis going off, {m0['holes']:.0f} holes, six bombs queued "
          f"(logic + physics, heaviest frame; mean) | {h1*1000:.0f} µs; {a1*1000:.0f} µs without the holes' work | "
          f"with it: {h0*1000:.0f} µs; {a0*1000:.0f} µs | carving adds {max(0.0, h0-h1)*1000:.0f} µs; "
          f"{max(0.0, a0-a1)*1000:.0f} µs | ≤ 1 ms without carving |")
s, m = us("BM_StartUpToFirstFrame"), us("BM_MinimalSdlFirstFrame")
if s and m:
    mb = extra["BM_StartUpToFirstFrame"].get("peak_MB", 0)
    cpu = extra["BM_StartUpToFirstFrame"].get("cpu_ms", 0)
    mmb = extra["BM_MinimalSdlFirstFrame"].get("peak_MB", 0)
    mcpu = extra["BM_MinimalSdlFirstFrame"].get("cpu_ms", 0)
    print(f"| start-up to the first frame, `--level 1-1 --headless --frames 1` | {fmt(s)} ({cpu:.0f} ms of processor time), "
          f"{mb:.0f} MB peak | minimal SDL program, renderer and one frame: {fmt(m)} ({mcpu:.0f} ms), {mmb:.0f} MB | "
          f"{s/m:.1f}× | ≤ 3×, ≤ 50 MB |")
PY
