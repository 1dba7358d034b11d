"""Memory and CPU figures of a running process, read from /proc."""
import os

CLOCK_TICKS = os.sysconf("SC_CLK_TCK")


def memory_kib(pid):
    """VmRSS and RssAnon from /proc/PID/status and Pss from /proc/PID/smaps_rollup, in KiB."""
    figures = {}
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            key, _, value = line.partition(":")
            if key in ("VmRSS", "RssAnon"):
                figures[key] = int(value.split()[0])
    with open("/proc/%d/smaps_rollup" % pid) as rollup:
        for line in rollup:
            key, _, value = line.partition(":")
            if key == "Pss":
                figures["Pss"] = int(value.split()[0])
    return figures


def cpu_seconds(pid):
    """utime + stime of all the process's threads so far."""
    with open("/proc/%d/stat" % pid) as stat:
        # The command name in parentheses may hold blanks; the fields after it do not.
        fields = stat.read().rpartition(")")[2].split()
    utime, stime = int(fields[11]), int(fields[12])
    return (utime + stime) / CLOCK_TICKS
