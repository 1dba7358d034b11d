"""The Windows program's figures under wine, beside a bare Win32 window with a tray icon.

Usage: wine_figures.py NACHTWERK_EXE BASELINE_EXE [--runs N]

Each run has a desktop and wine prefix of its own (tests/e2e-windows). Measured:
start-up from exec to the main window mapped (polled every 10 ms), the working
set 3 s after (VmRSS of the program's process, wine's own libraries in it),
and CPU time and wake-ups over 60 s armed with the window hidden (a 5-minute
countdown with the alarm as its action), of the program's process and of the
prefix's wine server, which serves every message and timer call. The baseline
is measured shown for start-up and memory, and with --hidden for the CPU.
"""
import argparse
import os
import statistics
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e-windows"))
from process_figures import CpuMeter, memory_kib  # noqa: E402
from wine_session import WineSession, wait_for  # noqa: E402

CPU_WINDOW = 60.0
ALARM_COUNTDOWN = "[Modus]\nAusschalt-Modus=Wecker\n[Zeit]\nModus=Countdown\nCountdown=5\n"


def started(session, title):
    """Seconds from exec to the window mapped, and the program's process."""
    begun = time.time()
    session.start_program()
    while not session.visible_windows(title):
        if time.time() - begun > 120:
            raise RuntimeError("no window %s" % title)
        time.sleep(0.01)
    shown = time.time() - begun
    return shown, wait_for(session.program_processes, 30, "the program's process")[0]


def wine_server(session):
    for pid in session.prefix_processes():
        with open("/proc/%d/comm" % pid) as comm:
            if comm.read().strip().startswith("wineserver"):
                return pid
    return None


def cpu_over_window(session, pid):
    meters = [CpuMeter(pid)]
    server = wine_server(session)
    if server:
        meters.append(CpuMeter(server))
    for meter in meters:
        meter.start()
    time.sleep(CPU_WINDOW)
    counted = [meter.stop() for meter in meters]
    figures = {"cpu": [counted[0]["cpu"]], "wakes_main": [counted[0]["wakes_main"]]}
    if len(counted) > 1:
        figures["cpu_server"] = [counted[1]["cpu"]]
    return figures


def measure_nachtwerk(program):
    figures = {}
    with WineSession(program, "bench-nachtwerk") as session:
        with open(session.settings_file, "w", encoding="cp1252", newline="\r\n") as settings:
            settings.write(ALARM_COUNTDOWN)
        shown, pid = started(session, "Nachtwerk 3.0")
        figures["start"] = [shown]
        time.sleep(3)
        figures["vmrss"] = [memory_kib(pid)["VmRSS"]]
        window = session.visible_windows("Nachtwerk 3.0")[0]
        session.xdotool("windowactivate", "--sync", window)
        time.sleep(1)
        session.keys("Return")
        wait_for(lambda: not session.visible_windows("Nachtwerk 3.0"), 30, "arming to hide the main window")
        # Past the first ticks after arming.
        time.sleep(6)
        figures.update(cpu_over_window(session, pid))
    return figures


def measure_baseline(program):
    figures = {}
    with WineSession(program, "bench-baseline") as session:
        shown, pid = started(session, "Baseline")
        figures["start"] = [shown]
        time.sleep(3)
        figures["vmrss"] = [memory_kib(pid)["VmRSS"]]
    with WineSession(program, "bench-baseline-hidden") as session:
        session._spawn("program", session.wine.wine(session.executable, "--hidden"), session.env,
                       cwd=session.app_folder)
        pid = wait_for(session.program_processes, 60, "the baseline's process")[0]
        time.sleep(5)
        figures.update(cpu_over_window(session, pid))
    return figures


ROWS = [
    ("start", "start-up under wine: exec to main window mapped (polled 10 ms)", "ms", 1000),
    ("vmrss", "working set 3 s after start-up: VmRSS of the process", "MiB", 1 / 1024),
    ("cpu", "CPU over 60 s, armed and hidden (baseline: hidden): the program", "ms", 1000),
    ("cpu_server", "CPU over 60 s, the same: the prefix's wine server", "ms", 1000),
    ("wakes_main", "wake-ups over 60 s, the same: main thread", "count", 1),
]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("nachtwerk")
    parser.add_argument("baseline")
    parser.add_argument("--runs", type=int, default=3)
    arguments = parser.parse_args()
    mine, theirs = {}, {}
    for _ in range(arguments.runs):
        for results, measure, program in ((mine, measure_nachtwerk, arguments.nachtwerk),
                                          (theirs, measure_baseline, arguments.baseline)):
            try:
                for name, values in measure(program).items():
                    results.setdefault(name, []).extend(values)
            except Exception as error:  # one failed run leaves the others' figures
                print("  a run failed: %s" % error, file=sys.stderr, flush=True)
    print("\nThe Windows program under wine (%s), %d runs, beside a bare Win32 window with a tray icon"
          % (os.path.basename(arguments.nachtwerk), arguments.runs))
    print("| figure | unit | Nachtwerk.exe, median | baseline, median | ratio |")
    print("|---|---|---:|---:|---:|")
    for name, label, unit, factor in ROWS:
        a, b = mine.get(name), theirs.get(name)
        ma = statistics.median(a) * factor if a else None
        mb = statistics.median(b) * factor if b else None
        show = lambda value: "n/a" if value is None else "%.1f" % value
        ratio = "%.2f" % (ma / mb) if ma is not None and mb else "n/a"
        print("| %s | %s | %s | %s | %s |" % (label, unit, show(ma), show(mb), ratio))


if __name__ == "__main__":
    main()
