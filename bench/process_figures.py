"""Memory, CPU and wake-up figures of a running process, read from /proc."""
import os
import threading
import time

# How often the threads are looked at while CPU time is counted: a thread that
# ends between two looks keeps the time of the last one.
SAMPLE_SECONDS = 0.02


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


def _thread_figures(pid, tid):
    """(time on a CPU in ns, wake-ups) of one thread, or None once it has ended.

    The first field of schedstat is the thread's time on a CPU, counted by the
    scheduler to the nanosecond (utime and stime count in clock ticks of 10 ms,
    too coarse for a few milliseconds a minute); each voluntary context switch
    is the thread going to sleep, so each is one wake-up to come."""
    folder = "/proc/%d/task/%d" % (pid, tid)
    try:
        with open(folder + "/schedstat") as schedstat:
            cpu = int(schedstat.read().split()[0])
        with open(folder + "/status") as status:
            switches = next(int(line.split()[1]) for line in status if line.startswith("voluntary_ctxt_switches"))
        return cpu, switches
    except (FileNotFoundError, ProcessLookupError, StopIteration):
        return None


def _threads(pid):
    try:
        return [int(tid) for tid in os.listdir("/proc/%d/task" % pid)]
    except FileNotFoundError:
        return []


class CpuMeter:
    """Counts a process's CPU time and wake-ups from start() to stop(), threads
    that start or end meanwhile included: every thread is looked at every
    20 ms, and one that ended keeps its last figures."""

    def __init__(self, pid):
        self.pid = pid
        self.first = {}
        self.last = {}
        self.ended = set()
        self.born = set()
        self._starting = True
        self._stop = threading.Event()
        self._looker = threading.Thread(target=self._look_until_stopped, daemon=True)

    def _look(self):
        alive = set()
        for tid in _threads(self.pid):
            figures = _thread_figures(self.pid, tid)
            if figures is None:
                continue
            alive.add(tid)
            if tid not in self.first:
                # A thread born inside the window counts from nothing.
                self.first[tid] = figures if self._starting else (0, 0)
                if not self._starting:
                    self.born.add(tid)
            self.last[tid] = figures
        self.ended |= set(self.last) - alive

    def _look_until_stopped(self):
        while not self._stop.wait(SAMPLE_SECONDS):
            self._look()

    def start(self):
        self._look()
        self._starting = False
        self._looker.start()

    def stop(self):
        self._stop.set()
        self._looker.join()
        self._look()
        cpu = sum(self.last[tid][0] - self.first[tid][0] for tid in self.last)
        main = self.last.get(self.pid, (0, 0))[1] - self.first.get(self.pid, (0, 0))[1]
        every = sum(self.last[tid][1] - self.first[tid][1] for tid in self.last)
        return {"cpu": cpu / 1e9, "wakes_main": main, "wakes_all": every,
                "threads_ended": len(self.ended), "threads_born": len(self.born)}
