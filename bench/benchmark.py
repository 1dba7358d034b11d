"""Measures the Release build of Nachtwerk on private desktops and prints one table.

Usage: benchmark.py PROGRAM --baseline BASELINE [--runs N] [--only KINDS] [--compare OTHER [ARGS...]]

Start-up and memory are measured first, one program alone at a time; the
other scenarios then run in parallel desktops.
"""
import argparse
import concurrent.futures
import datetime
import math
import os
import sys
import threading
import time

from figures_table import format_table
from scenarios import ArmedDaily, ArmedZeit, CountdownFiring, Idle, MomentFiring, OtherProgram, StartAlone

KINDS = ["start", "idle", "armed-zeit", "armed-daily", "countdown-1", "countdown-5", "zeit", "daily"]
# Desktop set-ups and start-ups run one at a time; this is roughly what each costs.
SET_UP_SECONDS = 1.5

POLL_INTERVALS = """Poll intervals, and the lateness each allows:
  Zeit       500 ms: fires between 1 ms and 0.5 s after the moment
  t\u00e4gl.      100 ms: fires within the first 0.1 s of the set minute
  Countdown  60000 ms: fires at the poll tick that makes the minutes 0, N x 60 s after OK
  The warning window counts 5 s before the action; the seconds tick is 1000 ms in every mode.
  The clock and the Zeit and daily polls wake together just after each whole second of the clock:
  the polls then fire at the same or an earlier moment than their interval allows. With the main
  window hidden, the program wakes only when the tooltip, the tray picture, a notice or the firing can
  change: the seconds tick once a minute (every second in the last minute), the poll at the moment."""


def parse_arguments():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("program", help="the Nachtwerk executable to measure")
    parser.add_argument("--baseline", required=True,
                        help="the baseline program: a bare Qt window with a clock label and a tray icon")
    parser.add_argument("--runs", type=int, default=3, help="runs of each figure (default 3)")
    parser.add_argument("--only", default=",".join(KINDS),
                        help="comma-separated scenarios to run, of: " + ", ".join(KINDS))
    parser.add_argument("--compare", nargs=argparse.REMAINDER, metavar="OTHER",
                        help="another timer program and its arguments (last on the line), measured where it makes sense")
    parser.add_argument("--other-has-tray", action="store_true",
                        help="the other program registers a tray icon, so its start-up to the tray is timed too")
    arguments = parser.parse_args()
    arguments.only = [kind for kind in arguments.only.split(",") if kind]
    # The programs run in their desktops' own folders.
    arguments.baseline = os.path.abspath(arguments.baseline)
    unknown = set(arguments.only) - set(KINDS)
    if unknown or arguments.runs < 1 or arguments.compare == []:
        parser.error("unknown scenarios %s" % ", ".join(sorted(unknown)) if unknown else
                     "--runs needs at least 1" if arguments.runs < 1 else "--compare needs a program")
    return arguments


def next_whole_minute(after):
    return math.ceil(after / 60) * 60


def others(arguments):
    """The programs measured beside Nachtwerk: the baseline always, another one if asked for."""
    programs = [("baseline", OtherProgram([arguments.baseline], True))]
    if arguments.compare:
        programs.append(("other", OtherProgram(arguments.compare, arguments.other_has_tray)))
    return programs


def measured_idle(arguments):
    """The programs measured idle beside Nachtwerk: those above, and the baseline with its window not shown,
    the floor of a program that waits in the tray with a clock ticking unseen."""
    return others(arguments) + [("hidden", OtherProgram([arguments.baseline, "--hidden"], True, shows_window=False))]


# The figures of Nachtwerk armed with its window hidden, each compared with the hidden baseline's idle one.
HIDDEN_FIGURES = {"%s_%s" % (figure, mode): "%s_idle" % figure
                  for figure in ("cpu", "wakes_main", "wakes_all") for mode in ("zeit", "daily", "countdown")}


def plan_alone(arguments, busy):
    """Start-up and memory, each program alone, taking turns so that drift hits all alike."""
    if "start" not in arguments.only:
        return []
    scenarios = []
    for run in range(arguments.runs):
        scenarios.append(("mine", StartAlone("start-%d" % run, arguments.program, busy)))
        for whose, other in others(arguments):
            scenarios.append((whose, StartAlone("start-%s-%d" % (whose, run), arguments.program, busy, other)))
    return scenarios


def plan(arguments, busy):
    """The parallel scenarios, longest first so that they start first."""
    program, runs, only = arguments.program, arguments.runs, arguments.only
    scenarios = []
    for run in range(runs):
        if "countdown-5" in only:
            scenarios.append(("mine", CountdownFiring("countdown-5-%d" % run, program, busy, 5)))
        if "countdown-1" in only:
            scenarios.append(("mine", CountdownFiring("countdown-1-%d" % run, program, busy, 1)))
    moments = [kind for kind in ("zeit", "daily") if kind in only]
    idle_others = measured_idle(arguments) if "idle" in only else []
    sessions = len(scenarios) + runs * (len(moments) + len([k for k in only if k.startswith(("idle", "armed"))])
                                        + len(idle_others))
    # Each moment gets a minute of its own, after every desktop has been set up.
    first = next_whole_minute(time.time() + 60 + SET_UP_SECONDS * sessions)
    slot = 0
    for run in range(runs):
        for kind in moments:
            scenarios.append(("mine", MomentFiring("%s-%d" % (kind, run), program, busy, kind, first + 60 * slot)))
            slot += 1
    for run in range(runs):
        if "idle" in only:
            scenarios.append(("mine", Idle("idle-%d" % run, program, busy)))
        if "armed-zeit" in only:
            scenarios.append(("mine", ArmedZeit("armed-zeit-%d" % run, program, busy)))
        if "armed-daily" in only:
            scenarios.append(("mine", ArmedDaily("armed-daily-%d" % run, program, busy)))
        for whose, other in idle_others:
            scenarios.append((whose, Idle("idle-%s-%d" % (whose, run), program, busy, other)))
    return scenarios


def collect(results, failures, whose, scenario, run):
    try:
        for name, values in run().items():
            results[whose].setdefault(name, []).extend(values)
            if name.startswith("threads_ended_"):
                results[whose].setdefault("threads_ended", []).extend(values)
        print("  %s done" % scenario.name, file=sys.stderr, flush=True)
    except Exception as error:  # one failed desktop leaves the others' figures
        failures.append("%s: %s" % (scenario.name, error))
        print("  %s failed: %s" % (scenario.name, error), file=sys.stderr, flush=True)


def main():
    arguments = parse_arguments()
    busy = threading.Lock()
    results = {"mine": {}, "baseline": {}, "hidden": {}, "other": {}}
    failures = []
    began = time.time()
    alone = plan_alone(arguments, busy)
    if alone:
        print("%d start-ups, one program alone at a time..." % len(alone), file=sys.stderr, flush=True)
    for whose, scenario in alone:
        collect(results, failures, whose, scenario, scenario.run)

    scenarios = plan(arguments, busy)
    parallel_began = time.time()
    if scenarios:
        print("%d private desktops, in parallel; about %.0f minutes..." % (
            len(scenarios), max([6.0 if "countdown-5" in arguments.only else 1.5] +
                                [(s.moment - parallel_began + 15) / 60
                                 for _, s in scenarios if isinstance(s, MomentFiring)])),
              file=sys.stderr, flush=True)
        with concurrent.futures.ThreadPoolExecutor(max_workers=len(scenarios)) as pool:
            futures = {pool.submit(scenario.run): (whose, scenario) for whose, scenario in scenarios}
            for future in concurrent.futures.as_completed(futures):
                whose, scenario = futures[future]
                collect(results, failures, whose, scenario, future.result)

    compared = " ".join(arguments.compare) if arguments.compare else "nothing else"
    print("Nachtwerk benchmarks, %s, %d cores (nproc), %d runs, compared with: the baseline; %s" % (
        datetime.datetime.now().strftime("%Y-%m-%d %H:%M"), os.cpu_count(), arguments.runs, compared))
    print("Start-up and memory: %d start-ups one after another, each program alone among the benchmark's.\n"
          "Then %d private desktops (Xvfb, openbox, tray watcher, mock logind) ran in parallel and shared the\n"
          "machine; their program start-ups ran one at a time. Whole run: %.1f minutes.\n" % (
              len(alone), len(scenarios), (time.time() - began) / 60))
    comparisons = [("baseline", results["baseline"], None), ("baseline hidden", results["hidden"], HIDDEN_FIGURES)]
    if arguments.compare:
        comparisons.append(("other", results["other"], None))
    print(format_table(results["mine"], comparisons))
    print("\nThe baseline: a bare Qt window whose label shows the time, changed once a second, and a tray icon\n"
          "(bench/BaselineProgram.cpp), started and measured as Nachtwerk is; a ratio is Nachtwerk's median\n"
          "divided by the other's. A window counts as shown when the X server tells that it became\n"
          "viewable (its frame mapped by the window manager); keys are pressed through the X server's\n"
          "test extension, at a known moment; the polled start-up is the earlier method (xdotool looking\n"
          "every 10 ms, the middle of the last miss and the first find). Bus calls and answers are timed\n"
          "by dbus-monitor; CPU time is each thread's time on a CPU from /proc/PID/task/*/schedstat, in\n"
          "nanoseconds. Arming waits for logind's answer whether the action can be done, so a countdown\n"
          "runs from that answer; the grace timer starts when the warning window is first painted.\n"
          "The baseline hidden is the same program with its window never shown (its label still changes\n"
          "every second); Nachtwerk's armed figures, with its window hidden, are compared with its idle ones.\n"
          "CPU windows count every thread, those that started or ended inside the window too (looked at\n"
          "every 20 ms; one that ended keeps its last figures). A wake-up is a voluntary context switch\n"
          "(/proc/PID/task/TID/status): each time a thread went to sleep, it was woken once after.\n"
          "Pss depends on the machine: it shares each library page among all processes that map it, here\n"
          "and elsewhere on the machine (a desktop's own Qt programs lower it), so only VmRSS and RssAnon\n"
          "compare across machines.")
    if arguments.compare:
        print("The other program: its first window shown; n/a where it has no such figure.")
    print(POLL_INTERVALS)
    if failures:
        print("\nFailed runs (their figures are missing above):")
        for failure in failures:
            print("  " + failure)


if __name__ == "__main__":
    main()
