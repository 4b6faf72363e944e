#!/usr/bin/env python3
"""Every benchmark behind the README's table, run several times, and what users wait for end to end.

    python3 bench/run_all.py [BUILD_DIR] [--runs N] [--repetitions N] [--only bench|e2e] [--json FILE]

Runs each benchmark program of BUILD_DIR/bench (build/ by default) --runs times (5), the
programs taking turns, and reports every row and ratio as the median of those runs with its
range. Then times whole qnhost processes, each command --repetitions times (40) in a shuffled
order per round: the console commands beside a bare QCoreApplication program, publishing ten
menus of a hundred Material Design Icons (a font-library font made by `qnhost font add`) beside
the same menus in Font Awesome, and a save reaching the page that `qnhost serve` shows
(bench/save_to_reload.py) for the default project and one of 100 objects.
Each ratio of the end-to-end rows is the ratio of the medians; its range comes from the ratios
of the medians of five slices of the rounds. A figure, not a test: nothing here fails a build.
"""
import argparse
import atexit
import json
import os
import random
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, HERE)
import memory_peaks  # noqa: E402  (the project builder)
import save_to_reload  # noqa: E402  (a save reaching the served page)

PROGRAMS = ["bench_record", "bench_readers", "bench_output", "bench_editor"]


def time_text(seconds):
    if seconds is None:
        return "—"
    if seconds >= 1:
        return "%.2f s" % seconds
    if seconds >= 1e-3:
        return "%.2f ms" % (seconds * 1e3)
    if seconds >= 1e-6:
        return "%.1f µs" % (seconds * 1e6)
    return "%.0f ns" % (seconds * 1e9)


# --- the benchmark programs --------------------------------------------------------------


def run_programs(build, runs, env):
    """{program: [summary, ...]} with one summary per run (see bench/bench_support.h)."""
    results = {p: [] for p in PROGRAMS if os.path.exists(os.path.join(build, "bench", p))}
    with tempfile.TemporaryDirectory() as scratch:
        for run in range(runs):
            for program in results:
                summary = os.path.join(scratch, "%s-%d.json" % (program, run))
                print("run %d/%d: %s" % (run + 1, runs, program), file=sys.stderr, flush=True)
                subprocess.run([os.path.join(build, "bench", program)], stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL, env=dict(env, VELQUOR_BENCH_SUMMARY=summary), check=False)
                if os.path.exists(summary):
                    with open(summary) as f:
                        results[program].append(json.load(f))
    return results


def spread_text(values, scale=1.0, fmt="%.2f"):
    if len(values) < 2:
        return ""
    return (fmt + "–" + fmt) % (min(values) * scale, max(values) * scale)


def print_programs(results, out):
    for program, summaries in results.items():
        if not summaries:
            out.append("\n### %s: no run gave results\n" % program)
            continue
        out.append("\n### %s (%d runs; each row the median of its runs, with the range of the runs' medians)\n"
                   % (program, len(summaries)))
        out.append("| Row | Median | Range | Spread within a run |")
        out.append("|---|---:|---:|---:|")
        names = sorted({n for s in summaries for n in s["rows"]})
        for name in names:
            medians = [s["rows"][name]["median"] for s in summaries if name in s["rows"]]
            spreads = [s["rows"][name]["spread"] for s in summaries if name in s["rows"]]
            out.append("| %s | %s | %s – %s | %.1f %% |" % (name, time_text(statistics.median(medians)),
                                                          time_text(min(medians)), time_text(max(medians)),
                                                          statistics.median(spreads) * 100))
        out.append("")
        out.append("| Ratio | Median | Range | Goal | Met |")
        out.append("|---|---:|---:|---:|---|")
        for i, ratio in enumerate(summaries[0]["ratios"]):
            values = [s["ratios"][i]["value"] for s in summaries if s["ratios"][i]["value"] is not None]
            if not values:
                out.append("| %s | not measured | | | |" % ratio["label"])
                continue
            value = statistics.median(values)
            limit = ratio["limit"]
            goal = "≤ %.2f" % limit if limit > 0 else "—"
            met = ("yes" if value <= limit else "no") if limit > 0 else ""
            out.append("| %s | %.2f | %s | %s | %s |" % (ratio["label"], value, spread_text(values), goal, met))


# --- whole processes ---------------------------------------------------------------------


def spawn_seconds(argv, env):
    """(wall, cpu): the seconds of one process from its start to its end and the processor time
    it took (user and system), its output thrown away; None when it failed."""
    devnull = os.open(os.devnull, os.O_WRONLY)
    try:
        start = time.perf_counter()
        pid = os.posix_spawn(argv[0], argv, env, file_actions=[(os.POSIX_SPAWN_DUP2, devnull, 1),
                                                               (os.POSIX_SPAWN_DUP2, devnull, 2)])
        _, status, usage = os.wait4(pid, 0)
        seconds = time.perf_counter() - start
    finally:
        os.close(devnull)
    if os.waitstatus_to_exitcode(status) != 0:
        return None
    return seconds, usage.ru_utime + usage.ru_stime


def material_design_icons(qnhost, scratch, env):
    """A font library holding Material Design Icons as qnhost font add makes it, and its map."""
    library = os.path.join(scratch, "font-library")
    mdi = os.path.join(ROOT, "assets", "icon-fonts", "mdi")
    subprocess.run([qnhost, "font", "add", os.path.join(mdi, "fonts", "materialdesignicons-webfont.woff2"),
                    "--css", os.path.join(mdi, "css", "materialdesignicons.css"), "--font-library", library],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env, check=True)
    folder = os.path.join(library, "Material Design Icons")
    map_file = [os.path.join(folder, f) for f in os.listdir(folder) if f.endswith(".json")][0]
    return library, map_file


def font_awesome_names():
    with open(os.path.join(ROOT, "icons", "icon_table_font_awesome.cpp")) as f:
        return re.findall(r'\{u"([a-z0-9-]+)", 0x', f.read())


def menus_project(path, library, names, button):
    """Ten menus of a hundred icons each, taken in turn from names."""
    records = [memory_peaks.record(100, library, icon=[names[(m * 100 + i) % len(names)] for i in range(100)],
                                   button=button) for m in range(10)]
    with open(path, "wb") as f:
        f.write(memory_peaks.project(records))


def e2e_cases(build, scratch, env, library, map_file):
    """(rows {name: argv}, ratios [(label, row, base, limit)]) of the whole-process rows."""
    qnhost = os.path.join(build, "qnhost")
    with open(map_file) as f:
        mdi_names = [v["name"] for v in json.load(f)["icons"].values()]
    default = os.path.join(scratch, "default.qnp")
    subprocess.run([qnhost, "new", default], stdout=subprocess.DEVNULL, env=env, check=True)
    menu_json = os.path.join(scratch, "menu.json")
    subprocess.run([qnhost, "export", default, "--out", menu_json], stdout=subprocess.DEVNULL, env=env, check=True)
    imported = os.path.join(scratch, "import.qnp")
    shutil.copy(default, imported)
    # The same import with the project in memory: a save's fdatasync and rename wait for the disk.
    memory = tempfile.mkdtemp(dir="/dev/shm") if os.path.isdir("/dev/shm") else scratch
    if memory != scratch:
        atexit.register(shutil.rmtree, memory, True)
    imported_in_memory = os.path.join(memory, "import.qnp")
    shutil.copy(default, imported_in_memory)
    mdi = os.path.join(scratch, "mdi.qnp")
    fa = os.path.join(scratch, "fa.qnp")
    menus_project(mdi, "Material Design Icons", mdi_names, "menu")
    menus_project(fa, "Font Awesome", font_awesome_names(), "th")
    out = os.path.join(scratch, "out")
    lib = ["--font-library", library]
    rows = {
        "start-up/bare QCoreApplication": [os.path.join(build, "bench", "bare_qt_app")],
        "start-up/qnhost --version": [qnhost, "--version"],
        "start-up/qnhost info": [qnhost, "info", default],
        "start-up/qnhost links": [qnhost, "links", default],
        "start-up/qnhost export": [qnhost, "export", default],
        "start-up/qnhost import": [qnhost, "import", imported, menu_json],
        "start-up/qnhost import, project in memory": [qnhost, "import", imported_in_memory, menu_json],
        "files/qnhost export --out FILE": [qnhost, "export", default, "--out", os.path.join(scratch, "e.json")],
        "start-up/qnhost output css": [qnhost, "output", default, "--what", "css"],
        "publish/default project": [qnhost, "publish", default, "--out", out + "-default"],
        "publish/10 x 100 Font Awesome, whole fonts": [qnhost, "publish", fa, "--out", out + "-fa", "--full-fonts"]
        + lib,
        "publish/10 x 100 Material Design Icons, whole fonts": [qnhost, "publish", mdi, "--out", out + "-mdi",
                                                                "--full-fonts"] + lib,
        "publish/10 x 100 Font Awesome": [qnhost, "publish", fa, "--out", out + "-fa2"] + lib,
        "publish/10 x 100 Material Design Icons": [qnhost, "publish", mdi, "--out", out + "-mdi2"] + lib,
    }
    base = "start-up/bare QCoreApplication"
    ratios = [("%s over a bare QCoreApplication" % name.split("/", 1)[1], name, base, 1.5)
              for name in rows if name.startswith("start-up/qnhost")]
    ratios.append(("export --out FILE (a durable save) over a bare QCoreApplication", "files/qnhost export --out FILE",
                   base, 0))
    ratios += [("publish, library font over Font Awesome, 10 x 100 icons, whole fonts",
                "publish/10 x 100 Material Design Icons, whole fonts", "publish/10 x 100 Font Awesome, whole fonts", 1.3),
               ("publish, library font over Font Awesome, 10 x 100 icons, fonts cut to the page",
                "publish/10 x 100 Material Design Icons", "publish/10 x 100 Font Awesome", 0)]
    return rows, ratios


def run_e2e(build, repetitions, env, library, map_file):
    with tempfile.TemporaryDirectory() as scratch:
        env = dict(env, XDG_RUNTIME_DIR=scratch, HOME=scratch)
        rows, ratios = e2e_cases(build, scratch, env, library, map_file)
        times = {name: [] for name in rows}
        for name, argv in rows.items():  # once each before timing: the page cache warm for all
            if spawn_seconds(argv, env) is None:
                print("e2e: %s failed: %s" % (name, " ".join(argv)), file=sys.stderr)
        order = list(rows)
        for round_ in range(repetitions):
            random.shuffle(order)
            for name in order:
                times[name].append(spawn_seconds(rows[name], env))
        print("e2e: %d rounds done" % repetitions, file=sys.stderr, flush=True)
        goals = []
        # A save reaching the served page (bench/save_to_reload.py), beside inotify's own delay.
        qnhost = os.path.join(build, "qnhost")
        for name, make in (("default project", None), ("100 objects", save_to_reload.hundred_objects)):
            project = os.path.join(scratch, "serve-" + name.replace(" ", "-") + ".qnp")
            subprocess.run([qnhost, "new", project], check=True, stdout=subprocess.DEVNULL, env=env)
            if make:
                make(project)
            floor, reload = save_to_reload.measure(qnhost, project, repetitions)
            times["save to reload/%s, inotify to a watcher" % name] = [ms / 1000 for ms in floor]
            times["save to reload/%s, rename to the reload event" % name] = [ms / 1000 for ms in reload]
            ratios.append(("save to reload, %s, over inotify's own delay" % name,
                           "save to reload/%s, rename to the reload event" % name,
                           "save to reload/%s, inotify to a watcher" % name, 0))
            goals.append(("save to reload, %s" % name, "save to reload/%s, rename to the reload event" % name,
                          0.020))
        print("e2e: save to reload done", file=sys.stderr, flush=True)
        return times, ratios, goals


def wall(v):
    return v if isinstance(v, float) else v[0]


def cpu(v):
    return None if isinstance(v, float) else v[1]


def print_e2e(times, ratios, goals, out):
    out.append("\n### End to end: whole processes (%d rounds, in a shuffled order each round)\n"
               % max(len(v) for v in times.values()))
    out.append("Wall time from start to end, and the processor time the process took (user and system),")
    out.append("which other work on the machine disturbs less.\n")
    out.append("| Row | Median | Middle half | Processor time | Failed |")
    out.append("|---|---:|---:|---:|---:|")
    for name, values in times.items():
        good = [v for v in values if v is not None]
        walls = sorted(wall(v) for v in good)
        cpus = [cpu(v) for v in good if cpu(v) is not None]
        if not good:
            out.append("| %s | failed | | | %d |" % (name, len(values)))
            continue
        q = statistics.quantiles(walls, n=4) if len(walls) >= 4 else [walls[0], walls[-1], walls[-1]]
        out.append("| %s | %s | %s – %s | %s | %d |" % (
            name, time_text(statistics.median(walls)), time_text(q[0]), time_text(q[2]),
            time_text(statistics.median(cpus)) if cpus else "", len(values) - len(good)))
    out.append("")
    out.append("| Ratio | Median | Range over five slices | Processor time | Goal | Met |")
    out.append("|---|---:|---:|---:|---:|---|")
    for label, row, base, limit in ratios:
        a, b = times.get(row, []), times.get(base, [])
        n = min(len(a), len(b))
        pairs = [(x, y) for x, y in zip(a[:n], b[:n]) if x is not None and y is not None]
        if not pairs:
            out.append("| %s | not measured | | | | |" % label)
            continue
        value = statistics.median(wall(x) for x, _ in pairs) / statistics.median(wall(y) for _, y in pairs)
        cpu_pairs = [(cpu(x), cpu(y)) for x, y in pairs if cpu(x) is not None and cpu(y) is not None]
        cpu_value = (statistics.median(x for x, _ in cpu_pairs) / statistics.median(y for _, y in cpu_pairs)
                     if cpu_pairs and statistics.median(y for _, y in cpu_pairs) > 0 else None)
        slices = []
        size = max(1, len(pairs) // 5)
        for i in range(0, size * 5 if len(pairs) >= 5 else len(pairs), size):
            part = pairs[i:i + size]
            slices.append(statistics.median(wall(x) for x, _ in part) / statistics.median(wall(y) for _, y in part))
        goal = "≤ %.2f" % limit if limit > 0 else "—"
        met = ("yes" if value <= limit else "no") if limit > 0 else ""
        if limit > 0 and cpu_value:
            # Judged by both: wall time, and the processor time the load disturbs less.
            met = "wall %s, processor %s" % (met, "yes" if cpu_value <= limit else "no")
        out.append("| %s | %.2f | %s | %s | %s | %s |" % (label, value, spread_text(slices),
                                                         "%.2f" % cpu_value if cpu_value else "", goal, met))
    if goals:
        out.append("")
        out.append("| Goal in time | Median | Goal | Met |")
        out.append("|---|---:|---:|---|")
        for label, row, limit in goals:
            values = [wall(v) for v in times.get(row, []) if v is not None]
            if not values:
                out.append("| %s | not measured | ≤ %s | |" % (label, time_text(limit)))
                continue
            value = statistics.median(values)
            out.append("| %s | %s | ≤ %s | %s |" % (label, time_text(value), time_text(limit),
                                                    "yes" if value <= limit else "no"))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("build", nargs="?", default=os.path.join(ROOT, "build"))
    parser.add_argument("--runs", type=int, default=5, help="runs of every benchmark program (5)")
    parser.add_argument("--repetitions", type=int, default=40, help="rounds of the end-to-end rows (40)")
    parser.add_argument("--only", choices=["bench", "e2e"], help="only the benchmark programs or only the processes")
    parser.add_argument("--json", help="also write every figure to this file")
    a = parser.parse_args()
    build = os.path.abspath(a.build)
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    out = ["## Benchmarks, %s UTC, %s" % (time.strftime("%Y-%m-%d %H:%M", time.gmtime()), build)]
    load_before = os.getloadavg()
    everything = {}
    times, ratios = {}, []
    with tempfile.TemporaryDirectory() as work:
        # The library font of the publishing rows, whose map the reader benchmark also parses.
        library, map_file = material_design_icons(os.path.join(build, "qnhost"), work, env)
        env["VELQUOR_BENCH_LIBRARY_MAP"] = map_file
        if a.only != "e2e":
            results = run_programs(build, a.runs, env)
            everything["programs"] = results
            print_programs(results, out)
        if a.only != "bench":
            times, ratios, goals = run_e2e(build, a.repetitions, env, library, map_file)
            everything["e2e"] = {"times": times, "ratios": ratios, "goals": goals}
            print_e2e(times, ratios, goals, out)
    # The machine's load (1, 5 and 15 minute averages) at the start and the end: wall times
    # spread with it.
    out.insert(1, "\nLoad average at the start %s, at the end %s (%d processors).\n" % (
        " / ".join("%.1f" % v for v in load_before), " / ".join("%.1f" % v for v in os.getloadavg()),
        os.cpu_count() or 0))
    everything["load"] = {"start": load_before, "end": os.getloadavg()}
    print("\n".join(out))
    if a.json:
        with open(a.json, "w") as f:
            json.dump(everything, f, indent=1)


if __name__ == "__main__":
    main()
