#!/usr/bin/env bash
# Builds the bench preset (Release) and runs the benchmarks, measures the frame's one-shot commands
# (CPU time of fresh processes, best of N, beside the floors: `true` and a program that only loads
# the libraries), then prints each figure beside its target. Arguments go to the benchmark program
# (e.g. --benchmark_filter=Upload).
#   QDV_BENCH_MIN_TIME  seconds each benchmark runs at least (default 0.2)
#   QDV_ONE_SHOT_RUNS   fresh processes per one-shot command, the best counts (default 7)
#   QDV_BUILD_DIR       build folder (default build/bench)
#   QDV_JOBS            parallel build jobs (default: all cores)
#   QDV_ONE_SHOT_INSTRUCTIONS=1  also counts the instructions of each one-shot command and floor
#                       (one run each under valgrind --tool=callgrind; the load of the machine does
#                       not change them, so they judge changes smaller than the noise)
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${QDV_BUILD_DIR:-build/bench}
jobs=${QDV_JOBS:-$(nproc)}
min_time=${QDV_BENCH_MIN_TIME:-0.2}

bash scripts/setup.sh
cmake --preset bench -B "$dir" >/dev/null
cmake --build "$dir" --target qdv_bench qdv730-frame qdv_load_floor -j"$jobs"

out="$dir/out"
json="$dir/bench.json"
# From the out folder, where the library finds Resources/ and XMLData/ beside it.
(cd "$out" && ./qdv_bench --benchmark_min_time="$min_time" --benchmark_out="$(realpath -m ../bench.json)" \
  --benchmark_out_format=json "$@")

if ! command -v python3 >/dev/null; then
  echo "bench: python3 is missing, so no table; the figures are in $json"
  exit 0
fi
python3 - "$json" "$out" "${QDV_ONE_SHOT_RUNS:-7}" <<'EOF'
import json, os, resource, shutil, subprocess, sys, tempfile

runs = {b["name"]: b for b in json.load(open(sys.argv[1]))["benchmarks"] if "error_message" not in b}
scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}

def ms(name):
    b = runs.get(name)
    return b["cpu_time"] * scale[b["time_unit"]] if b else None

def counter(name, key):
    b = runs.get(name)
    return b.get(key) if b else None

def sum_of(*values):
    return None if any(v is None for v in values) else sum(values)

def us(seconds):
    return None if seconds is None else seconds * 1e6

def cpu_us(name):
    value = ms(name)
    return None if value is None else value * 1e3

def instructions(args, cwd):
    """Instructions of one run under callgrind, in millions; None without valgrind."""
    if not shutil.which("valgrind"):
        return None
    with tempfile.TemporaryDirectory(prefix="qdv-cg-") as folder:
        done = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=" + os.path.join(folder, "cg.out")]
                              + args, cwd=cwd, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                              stderr=subprocess.PIPE, text=True)
        if done.returncode != 0:
            return None
        for line in done.stderr.splitlines():
            if "Collected :" in line:
                return int(line.split(":")[-1]) / 1e6
    return None

def one_shot(args, cwd, runs):
    """CPU time (user + system) of the best of runs fresh processes, in ms."""
    best = None
    for _ in range(runs):
        before = resource.getrusage(resource.RUSAGE_CHILDREN)
        done = subprocess.run(args, cwd=cwd, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
        after = resource.getrusage(resource.RUSAGE_CHILDREN)
        if done.returncode != 0:
            return None
        cpu = (after.ru_utime - before.ru_utime + after.ru_stime - before.ru_stime) * 1e3
        best = cpu if best is None else min(best, cpu)
    return best

out = os.path.abspath(sys.argv[2])
processes = int(sys.argv[3])
frame = os.path.join(out, "qdv730-frame")
scratch = tempfile.mkdtemp(prefix="qdv-bench-")
project = os.path.join(scratch, "p.qdv")
shots = {}
counts = {}
count = os.environ.get("QDV_ONE_SHOT_INSTRUCTIONS") == "1"
try:
    floors = {"true": ["true"], "load": [os.path.join(out, "qdv_load_floor")]}
    for name, args in floors.items():
        shots[name] = one_shot(args, out, processes)
        if count:
            counts[name] = instructions(args, out)
    if subprocess.run([frame, "--project", project, "new"], cwd=out, stdout=subprocess.DEVNULL).returncode == 0:
        for command in ("get", "upload", "doc"):
            shots[command] = one_shot([frame, "--project", project, command], out, processes)
            if count:
                counts[command] = instructions([frame, "--project", project, command], out)
finally:
    shutil.rmtree(scratch, ignore_errors=True)

rows = [
    # what, figure, unit, target (None: no target)
    ("new instance + InitNew", ms("NewInstance"), "ms", 5),
    ("new instance while 200 others stay alive", ms("NewInstanceAmongOthers/200"), "ms", 1),
    ("new instance in fresh memory (a fresh process's second)", counter("Cold/SecondInstance/iterations:7/manual_time", "best_ms"), "ms", 1),
    ("the same in the frame's heap", counter("Cold/SecondInstanceInFrameHeap/iterations:7/manual_time", "best_ms"), "ms", 1),
    ("memory per instance (200 live)", counter("InstanceMemory/200/iterations:1", "MB_per_inst"), "MB", 0.5),
    ("memory of 200 instances", counter("InstanceMemory/200/iterations:1", "MB_total"), "MB", None),
    ("memory per uploaded instance (200 live)", counter("UploadedInstanceMemory/200/iterations:1", "MB_per_inst"), "MB", 0.5),
    ("one upload transaction (data model)", cpu_us("UploadTransaction"), "us", 20),
    ("upload, per transaction (whole road)", us(counter("Transfer/Upload", "per_tx")), "us", 9),
    ("download, per transaction (whole road)", us(counter("Transfer/Download", "per_tx")), "us", 9),
    ("whole upload", ms("Transfer/Upload"), "ms", None),
    ("whole download", ms("Transfer/Download"), "ms", None),
    ("memory a connected instance keeps after 40 uploads", counter("TransferHistory/40/iterations:1", "kept_MB"), "MB", None),
    ("the same after 300 uploads", counter("TransferHistory/300/iterations:1", "kept_MB"), "MB", None),
    ("project save", ms("ProjectSave"), "ms", None),
    ("project load", ms("ProjectLoad"), "ms", None),
    ("project save + load", sum_of(ms("ProjectSave"), ms("ProjectLoad")), "ms", 3),
    ("GetParameters, whole set", ms("GetParameters"), "ms", 10),
    ("SetParameters, writable variables", ms("SetParameters"), "ms", 3),
    ("GetDocumentation, whole device (pages' parameters)", ms("GetDocumentation"), "ms", None),
]
page_functions = [10, 20, 31, 32, 33, 34, 40, 50, 60, 65, 70, 80, 90, 110]
for f in page_functions:
    rows.append((f"page {f}: open + release", ms(f"PageOpen/function:{f}"), "ms", 5))
rows.append(("page 70 with the transducer tab", ms("PageOpenProfileTransducer"), "ms", 5))
for f in (31, 50):
    rows.append((f"page {f}: one cyclic tick", cpu_us(f"PageTick/function:{f}"), "us", 500))
rows.append(("page 10: language switch (en <-> de)", ms("PageLanguage"), "ms", 2))
rows.append(("page 10: first language switch of a process",
             counter("Cold/FirstLanguageSwitch/iterations:7/manual_time", "best_ms"), "ms", 2))
rows.append(("the same in the frame's heap",
             counter("Cold/FirstLanguageSwitchInFrameHeap/iterations:7/manual_time", "best_ms"), "ms", 2))
for f in page_functions:
    rows.append((f"page {f}: memory while open",
                 counter(f"PageMemory/function:{f}/iterations:1", "KB_open"), "KB", 300))
rows += [
    (f"floor: true (best of {processes} processes)", shots.get("true"), "ms", None),
    ("floor: a program loading the libraries", shots.get("load"), "ms", None),
    ("one-shot qdv730-frame get", shots.get("get"), "ms", 15),
    ("one-shot qdv730-frame upload", shots.get("upload"), "ms", None),
    ("one-shot qdv730-frame doc", shots.get("doc"), "ms", 20),
]
skipped = {b["name"]: b["error_message"] for b in json.load(open(sys.argv[1]))["benchmarks"] if "error_message" in b}
elements = counter("NewInstance", "elements")
print()
print(f"{'figure (CPU)':52} {'measured':>12} {'target':>10}  verdict")
for what, value, unit, target in rows:
    shown = "n/a" if value is None else f"{value:.3g} {unit}"
    goal = "" if target is None else f"< {target} {unit}"
    verdict = "" if target is None or value is None else ("ok" if value < target else "MISSED")
    print(f"{what:52} {shown:>12} {goal:>10}  {verdict}")
if counts:
    print(f"\n{'one-shot instructions (callgrind, one run)':52} {'measured':>12}")
    names = {"true": "floor: true", "load": "floor: a program loading the libraries", "get": "qdv730-frame get",
             "upload": "qdv730-frame upload", "doc": "qdv730-frame doc"}
    for name, value in counts.items():
        shown = "n/a" if value is None else f"{value:.1f} M"
        print(f"{names[name]:52} {shown:>12}")
if elements is not None:
    print(f"\nelements per instance: {elements:.0f}")
for name, why in skipped.items():
    print(f"skipped {name}: {why}")
EOF
