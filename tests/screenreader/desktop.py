"""The window on a private desktop, as the checks drive it: started in a folder of list files,
found on the accessibility bus, worked by keys from xdotool, stopped at the end."""

import os
import signal
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

SKIPPED = 77
TITLE = "Vialwright 1.2"

# Three types of the check's own, so that what is heard does not hang on the shipped lists.
TYPES = [("Mending", 120), ("Small Mending", 150), ("Deep Mending", 40)]


class Failure(Exception):
    pass


class Skipped(Exception):
    """The check cannot run here at all; the reason is shown."""


def write_types(folder):
    lines = [b"Name\xb7\tWeight\xb7\r\n"]
    for name, weight in TYPES:
        lines.append(name.encode().replace(b" ", b"\xb7") + b"\xb7\t" + str(weight).encode() + b"\r\n")
    with open(os.path.join(folder, "Types.pot"), "wb") as out:
        out.write(b"".join(lines))


def pump(seconds):
    """Handles the bus's messages for a while."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if not context.iteration(False):
            time.sleep(0.01)


def wait_for(condition, seconds, what):
    """Handles the bus's messages until the condition holds; fails after the given time."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while True:
        result = condition()
        if result:
            return result
        if time.monotonic() >= end:
            raise Failure("waited %.0f s in vain for %s" % (seconds, what))
        if not context.iteration(False):
            time.sleep(0.01)


def press(key):
    subprocess.run(["xdotool", "key", "--clearmodifiers", key], check=True, timeout=10)


def describe(accessible):
    try:
        return "[%s | %s]" % (accessible.getRoleName(), accessible.name)
    except Exception as error:  # an object gone from the bus
        return "[gone: %s]" % error


class Window:
    """The program, started in the folder with the accessibility bridge always on."""

    def __init__(self, program, folder, work, environment=None):
        write_types(folder)
        env = dict(os.environ)
        env.update(environment or {})
        env.update({"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1", "QT_QPA_PLATFORM": "xcb"})
        # Under AddressSanitizer, its strict string checks stop the program inside the X keymap
        # library, which hands strndup a string without an end; every other check stays on.
        if env.get("ASAN_OPTIONS"):
            env["ASAN_OPTIONS"] += ":strict_string_checks=0"
        self.stderr_path = os.path.join(work, "program.err")
        with open(self.stderr_path, "w") as stderr:
            self.process = subprocess.Popen([program], cwd=folder, env=env,
                                            stdout=subprocess.DEVNULL, stderr=stderr)

    def find(self, seconds=20):
        """The program's application object on the bus, once its window is active."""
        def active_frame():
            if self.process.poll() is not None:
                raise Failure("the program ended with %s: %s" % (self.process.returncode,
                                                                 self.errors()))
            desktop = pyatspi.Registry.getDesktop(0)
            for app in desktop:
                if app is None or app.get_process_id() != self.process.pid:
                    continue
                for window in app:
                    if window is not None and window.getState().contains(pyatspi.STATE_ACTIVE):
                        return window
            return None
        return wait_for(active_frame, seconds, "the window, active, on the accessibility bus")

    def errors(self):
        with open(self.stderr_path, errors="replace") as text:
            return text.read()

    def end_cleanly(self):
        """Ends the program with SIGTERM, as a session end does, and checks that it ended well."""
        self.stop()
        if self.process.returncode != 0:
            raise Failure("the program ended with %s: %s" % (self.process.returncode,
                                                             self.errors()[-2000:]))

    def stop(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


def run(check):
    """Runs check(program, folder, work), reporting a Failure as the check's failure."""
    program, folder, work = sys.argv[1:4]
    try:
        check(program, folder, work)
    except Failure as failure:
        print("FAIL: %s" % failure)
        sys.exit(1)
    except Skipped as reason:
        print("SKIP: %s" % reason)
        sys.exit(SKIPPED)
    print("PASS")
