"""Memory and CPU figures of a running process, read from /proc."""
import os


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
    """Time on a CPU of all the process's threads alive now, from their schedstat (nanoseconds).

    The first field of /proc/PID/task/TID/schedstat is the thread's time on a
    CPU, counted by the scheduler to the nanosecond; utime and stime count in
    clock ticks of 10 ms, too coarse for a few milliseconds a minute."""
    total = 0
    tasks = "/proc/%d/task" % pid
    for thread in os.listdir(tasks):
        try:
            with open(os.path.join(tasks, thread, "schedstat")) as schedstat:
                total += int(schedstat.read().split()[0])
        except (FileNotFoundError, ProcessLookupError):
            pass  # the thread ended meanwhile
    return total / 1e9
