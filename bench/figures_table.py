"""The benchmark's one table: min, median and max of each figure, and its ratio to other programs'."""
import statistics

# name, label, unit, factor from the measured unit (seconds or KiB), decimals
FIGURES = [
    ("start_window", "start-up, alone: exec to main window shown", "ms", 1000, 0),
    ("start_window_polled", "start-up, alone: the same, as polled every 10 ms", "ms", 1000, 0),
    ("start_tray", "start-up, alone: exec to tray icon registered", "ms", 1000, 0),
    ("vmrss", "memory after start + 3 s, alone: VmRSS", "MiB", 1 / 1024, 1),
    ("rssanon", "memory after start + 3 s, alone: RssAnon", "MiB", 1 / 1024, 1),
    ("pss", "memory after start + 3 s, alone: Pss", "MiB", 1 / 1024, 1),
    ("cpu_idle", "CPU time over 60 s idle, window open", "ms", 1000, 0),
    ("wakes_main_idle", "wake-ups over 60 s idle, window open: main thread", "count", 1, 0),
    ("wakes_all_idle", "wake-ups over 60 s idle, window open: all threads", "count", 1, 0),
    ("cpu_zeit", "CPU time over 60 s armed, window hidden, Zeit", "ms", 1000, 1),
    ("cpu_daily", "CPU time over 60 s armed, window hidden, t\u00e4gl.", "ms", 1000, 1),
    ("cpu_countdown", "CPU time over 60 s armed, window hidden, Countdown", "ms", 1000, 1),
    ("wakes_main_zeit", "wake-ups over 60 s armed, hidden, Zeit: main thread", "count", 1, 0),
    ("wakes_main_daily", "wake-ups over 60 s armed, hidden, t\u00e4gl.: main thread", "count", 1, 0),
    ("wakes_main_countdown", "wake-ups over 60 s armed, hidden, Countdown: main thread", "count", 1, 0),
    ("wakes_all_zeit", "wake-ups over 60 s armed, hidden, Zeit: all threads", "count", 1, 0),
    ("wakes_all_daily", "wake-ups over 60 s armed, hidden, t\u00e4gl.: all threads", "count", 1, 0),
    ("wakes_all_countdown", "wake-ups over 60 s armed, hidden, Countdown: all threads", "count", 1, 0),
    ("threads_ended", "threads that ended inside a 60 s window, counted", "count", 1, 0),
    ("late_zeit", "warning window after the moment, Zeit", "ms", 1000, 0),
    ("late_daily", "warning window after the moment, t\u00e4gl.", "ms", 1000, 0),
    ("arming", "OK key to logind's answer (arming), Countdown", "ms", 1000, 0),
    ("err_cd1", "warning window vs 60 s after the OK key, Countdown 1", "ms", 1000, 0),
    ("err_cd5", "warning window vs 300 s after the OK key, Countdown 5", "ms", 1000, 0),
    ("err_cd1_armed", "warning window vs 60 s after arming, Countdown 1", "ms", 1000, 0),
    ("err_cd5_armed", "warning window vs 300 s after arming, Countdown 5", "ms", 1000, 0),
    ("late_action", "power-off request after the 5 s grace, all firings", "ms", 1000, 0),
]


def _spread(values, factor, decimals):
    if not values:
        return ["n/a"] * 3
    scaled = [value * factor for value in values]
    return ["%.*f" % (decimals, figure) for figure in (min(scaled), statistics.median(scaled), max(scaled))]


def format_table(figures, comparisons=()):
    """figures: {name: [values]}; comparisons: [(label, {name: [values]}, {my name: its name} or None)],
    each given its median and a ratio; a mapping compares a figure of mine with another of theirs."""
    header = ["figure", "unit", "n", "min", "median", "max"]
    for label, _, _ in comparisons:
        header += [label + ": n", "median", "Nachtwerk / " + label]
    rows = []
    for name, label, unit, factor, decimals in FIGURES:
        values = figures.get(name, [])
        row = [label, unit, str(len(values))] + _spread(values, factor, decimals)
        for _, other, names in comparisons:
            theirs = other.get(name if names is None else names.get(name, ""), [])
            row += ["n/a" if not theirs else str(len(theirs)), _spread(theirs, factor, decimals)[1]]
            mine, compared = (statistics.median(v) if v else None for v in (values, theirs))
            row.append("%.2f" % (mine / compared) if mine is not None and compared else "n/a")
        rows.append(row)
    widths = [max(len(line[column]) for line in [header] + rows) for column in range(len(header))]
    numeric = lambda column: column >= 2

    def line(cells):
        return "| " + " | ".join(cell.rjust(width) if numeric(column) else cell.ljust(width)
                                 for column, (cell, width) in enumerate(zip(cells, widths))) + " |"

    rule = "|" + "|".join("-" * (width + 1) + (":" if numeric(column) else "-")
                          for column, width in enumerate(widths)) + "|"
    return "\n".join([line(header), rule] + [line(row) for row in rows])
