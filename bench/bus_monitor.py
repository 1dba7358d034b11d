"""Time stamps of D-Bus messages as the bus delivers them.

dbus-monitor in profile mode prints each message with the moment the bus
handed it over, in seconds of the real clock, so a call's time does not
depend on how soon this script gets round to asking for it.
"""
import subprocess
import threading


class BusMonitor:
    def __init__(self, address, env, matches):
        self.times = {}  # member -> list of time stamps, in arrival order
        self._calls = {}  # member -> (sender, serial) of its first call
        self._answers = {}  # (destination, serial of the call) -> time stamp of the answer
        self._changed = threading.Condition()
        self._process = subprocess.Popen(["dbus-monitor", "--profile", "--address", address] + list(matches),
                                         env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()

    def _read(self):
        for line in self._process.stdout:
            # a call: type, timestamp, serial, sender, destination, path, interface, member;
            # an answer: type, timestamp, serial, sender, destination, serial of the call
            fields = line.rstrip("\n").split("\t")
            if line.startswith("#"):
                continue
            with self._changed:
                if fields[0] == "mc" and len(fields) >= 8:
                    self.times.setdefault(fields[7], []).append(float(fields[1]))
                    self._calls.setdefault(fields[7], (fields[3], fields[2]))
                elif fields[0] == "mr" and len(fields) >= 6:
                    self._answers[(fields[4], fields[5])] = float(fields[1])
                self._changed.notify_all()

    def wait(self, member, timeout):
        """The time stamp of the first message with that member, or None after timeout seconds."""
        with self._changed:
            self._changed.wait_for(lambda: member in self.times, timeout)
            stamps = self.times.get(member)
            return stamps[0] if stamps else None

    def answer(self, member, timeout):
        """The time stamp of the answer to the first call of that member, or None after timeout seconds."""
        def answered():
            call = self._calls.get(member)
            return call is not None and call in self._answers

        with self._changed:
            if not self._changed.wait_for(answered, timeout):
                return None
            return self._answers[self._calls[member]]

    def close(self):
        if self._process.poll() is None:
            self._process.terminate()
            self._process.wait(10)
        self._process.stdout.close()
