"""Measures the Release build of Nachtwerk on private desktops and prints one table.

Usage: benchmark.py PROGRAM [--runs N] [--only KINDS] [--compare OTHER [ARGS...]]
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
from scenarios import ArmedDaily, ArmedZeit, CountdownFiring, Idle, MomentFiring

KINDS = ["idle", "armed-zeit", "armed-daily", "countdown-1", "countdown-5", "zeit", "daily"]
# Desktop set-ups and start-ups run one at a time; this is roughly what each costs.
SET_UP_SECONDS = 1.5

POLL_INTERVALS = """Poll intervals, and the lateness each allows:
  Zeit       500 ms: fires between 1 ms and 0.5 s after the moment
  t\u00e4gl.      100 ms: fires within the first 0.1 s of the set minute
  Countdown  60000 ms: fires at the poll tick that makes the minutes 0, N x 60 s after OK
  The warning window counts 5 s before the action; the seconds tick is 1000 ms in every mode."""


def parse_arguments():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("program", help="the Nachtwerk executable to measure")
    parser.add_argument("--runs", type=int, default=3, help="runs of each figure (default 3)")
    parser.add_argument("--only", default=",".join(KINDS),
                        help="comma-separated scenarios to run, of: " + ", ".join(KINDS))
    parser.add_argument("--compare", nargs=argparse.REMAINDER, metavar="OTHER",
                        help="another timer program and its arguments (last on the line), measured where it makes sense")
    arguments = parser.parse_args()
    arguments.only = [kind for kind in arguments.only.split(",") if kind]
    unknown = set(arguments.only) - set(KINDS)
    if unknown or arguments.runs < 1 or arguments.compare == []:
        parser.error("unknown scenarios %s" % ", ".join(sorted(unknown)) if unknown else
                     "--runs needs at least 1" if arguments.runs < 1 else "--compare needs a program")
    return arguments


def next_whole_minute(after):
    return math.ceil(after / 60) * 60


def plan(arguments, busy):
    """The scenarios, longest first so that they start first."""
    program, runs, only = arguments.program, arguments.runs, arguments.only
    scenarios = []
    for run in range(runs):
        if "countdown-5" in only:
            scenarios.append(("mine", CountdownFiring("countdown-5-%d" % run, program, busy, 5)))
        if "countdown-1" in only:
            scenarios.append(("mine", CountdownFiring("countdown-1-%d" % run, program, busy, 1)))
    moments = [kind for kind in ("zeit", "daily") if kind in only]
    sessions = len(scenarios) + runs * (len(moments) + len([k for k in only if k.startswith(("idle", "armed"))])
                                        + (1 if arguments.compare else 0))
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
        if arguments.compare:
            scenarios.append(("other", Idle("other-%d" % run, program, busy, arguments.compare)))
    return scenarios


def main():
    arguments = parse_arguments()
    busy = threading.Lock()
    scenarios = plan(arguments, busy)
    began = time.time()
    print("%d private desktops, in parallel; about %.0f minutes..." % (
        len(scenarios), max([6.0 if "countdown-5" in arguments.only else 1.5] +
                            [(s.moment - began + 15) / 60 for _, s in scenarios if isinstance(s, MomentFiring)])),
          file=sys.stderr, flush=True)
    results = {"mine": {}, "other": {}}
    failures = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=len(scenarios)) as pool:
        futures = {pool.submit(scenario.run): (whose, scenario) for whose, scenario in scenarios}
        for future in concurrent.futures.as_completed(futures):
            whose, scenario = futures[future]
            try:
                for name, values in future.result().items():
                    results[whose].setdefault(name, []).extend(values)
                print("  %s done" % scenario.name, file=sys.stderr, flush=True)
            except Exception as error:  # one failed desktop leaves the others' figures
                failures.append("%s: %s" % (scenario.name, error))
                print("  %s failed: %s" % (scenario.name, error), file=sys.stderr, flush=True)

    compared = " ".join(arguments.compare) if arguments.compare else "nothing else"
    print("Nachtwerk benchmarks, %s, %d cores (nproc), %d runs, compared with: %s" % (
        datetime.datetime.now().strftime("%Y-%m-%d %H:%M"), os.cpu_count(), arguments.runs, compared))
    print("%d private desktops (Xvfb, openbox, tray watcher, mock logind) ran in parallel and share the "
          "machine;\ndesktop set-ups and program start-ups ran one at a time. Whole run: %.1f minutes.\n" % (
              len(scenarios), (time.time() - began) / 60))
    print(format_table(results["mine"], results["other"] if arguments.compare else None))
    print("\nWindows are looked for every 10 ms (xdotool); bus calls are timed by dbus-monitor; CPU time counts\n"
          "in clock ticks of %.0f ms. The grace timer starts when the warning window is shown, a little before\n"
          "it is mapped, so the power-off can come slightly under 5 s after the window was seen." % (1000 / os.sysconf("SC_CLK_TCK")))
    if arguments.compare:
        print("The other program: its first mapped window found by its PID; n/a where it has no such figure.")
    print(POLL_INTERVALS)
    if failures:
        print("\nFailed runs (their figures are missing above):")
        for failure in failures:
            print("  " + failure)


if __name__ == "__main__":
    main()
