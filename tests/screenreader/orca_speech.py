"""Walks the window with the keyboard while Orca runs, and checks what Orca says after each key
against a table of expected words. Orca speaks through a speech server whose only voice appends
the text to a file, and its debug log carries every "SPEECH OUTPUT: '...'" as it is spoken."""

import ctypes
import os
import re
import shutil
import signal
import subprocess
import time

from desktop import Failure, Skipped, Window, press, run, wait_for

# After each key, the words Orca must say, in this order, and any it must not say.
WALK = [
    # Generate makes a report and says what it made, and the focus stays on the button.
    ("space", ["space", "10 potions"], ["Report"]),
    ("Tab", ["Number to generate: 10 spin button"]),
    ("Up", ["11"]),
    ("Down", ["10"]),
    # Entering the grid: the table, then the current cell's row read whole, its type's name first.
    ("Tab", ["Potion Types avaliable", "table with 3 rows 2 columns", "Mending", "120",
             "The potion types and their statistical weights."], ["Weight column header"]),
    # A move to another row reads that row; the editor's own changes on the way are not heard.
    ("Down", ["Small Mending", "150"], ["selected", "Selection deleted", "unselected"]),
    ("Down", ["Deep Mending", "40"], ["selected", "Selection deleted", "unselected"]),
    ("KP_Enter", ["Weight", "Deep Mending", "table cell", "40", "column 2 of 2 row 3 of 3"]),
    ("Up", ["Small Mending", "150"], ["selected"]),
    ("7", ["7"]),
    ("Tab", ["Edit Potion List check box not checked"]),
    # Back into the grid: its own current cell, not the first one.
    ("shift+Tab", ["Potion Types avaliable", "Small Mending", "7"], ["Mending, Weight"]),
    ("Tab", ["Edit Potion List check box not checked"]),
    ("space", ["checked"], ["not checked"]),
    # In list-edit mode the names are cells, the first one current: a move to another column
    # says the column's title and the cell, whole.
    ("shift+Tab", ["table with 4 rows 2 columns", "Mending", "120"]),
    ("Down", ["Small Mending", "7"], ["selected"]),
    ("Right", ["Weight column header", "7"], ["selected"]),
    ("Left", ["Name column header", "Small Mending"], ["selected"]),
    ("Down", ["Deep Mending", "40"], ["selected"]),
    ("Tab", ["Edit Potion List check box checked"]),
    ("space", ["not checked"]),
    ("Tab", ["Report text", "1\t: "]),
    # Down reads the next potion whole, however it wraps, and no more.
    ("Down", ["2\t: ", " appearance."], ["3\t: "]),
    # Say All reads on from the caret to the last potion.
    ("KP_Add", ["3\t: ", "10\t: "]),
    ("Tab", ["Generate push button", "Alt+G", "Push to generate potions."]),
    # Each control's shortcut goes to it; Orca says a button's and a check box's with them.
    ("alt+e", ["Edit Potion List check box not checked", "Alt+E"], ["box checked"]),
    ("alt+n", ["Number to generate: 10 spin button"]),
    ("alt+p", ["Potion Types avaliable", "Mending", "120"]),
    ("alt+r", ["Report text"]),
    # A count of nothing makes nothing, and says so.
    ("alt+n", ["Number to generate: 10 spin button"]),
    ("0", ["0"]),
    ("alt+g", ["no potions"], ["Report"]),
    ("alt+r", ["Report text"]),
    # The count for a long run (check_long_run).
    ("alt+n", ["Number to generate: 0 spin button"]),
] + [(digit, [digit]) for digit in "1000000"]
SLOW_PIECE_MS = 200  # a pause after each piece of a run
CANCELLED_RUN = 1400000  # potions in a run that is cancelled as its progress box shows
LONG_RUN_WAIT = 60  # seconds for a run of a million potions on a slow machine
START = ["Vialwright 1.2 frame", "Generate push button", "Push to generate potions."]
KEY_WAIT = 8  # seconds for the speech after one key
START_WAIT = 30  # seconds for Orca to start and present the window

# What Orca says when another Orca of the same user runs, on any desktop.
ANOTHER_ORCA = "Another screen reader process is already running"
ANOTHER_ORCA_RUNS = ("Orca already runs for this user (a screen reader in use, or another run "
                     "of this check), and only one can")

SPEECH = re.compile(r"SPEECH OUTPUT: '(.*)'\s*\[?\{'established")
# Say All hands each piece of text to the speech server itself, and logs it so (a report line
# with its line break runs over two lines of the log: the first is enough).
SAY_ALL = re.compile(r"SAY ALL: \[[^]]*\] '(.*)")

# The speech server plays nothing: its audio goes to libao's null device.
SPEECHD_CONF = ('AddModule "textfile" "sd_generic" "textfile.conf"\nDefaultModule textfile\n'
                'AudioOutputMethod "libao"\n')
# The module hands each text to the shell as $DATA; it only has to answer, not to sound.
TEXTFILE_CONF = ("GenericExecuteSynth \"printf '%%s\\\\n' \\'$DATA\\' >> %s\"\n"
                 'AddVoice "en" "MALE1" "textfile"\n')


def configure_speech(work):
    folder = os.path.join(os.environ["XDG_CONFIG_HOME"], "speech-dispatcher")
    os.makedirs(os.path.join(folder, "modules"), exist_ok=True)
    with open(os.path.join(folder, "speechd.conf"), "w") as conf:
        conf.write(SPEECHD_CONF)
    with open(os.path.join(folder, "modules", "textfile.conf"), "w") as conf:
        conf.write(TEXTFILE_CONF % os.path.join(work, "spoken.txt"))
    with open(os.path.join(os.environ["HOME"], ".libao"), "w") as conf:
        conf.write("default_driver=null\n")


PR_SET_CHILD_SUBREAPER = 36


class Orca:
    def __init__(self, work):
        # Orca can outlive script, and its ended processes would wait for the system to clear
        # them away; as their reaper, the check clears them itself, since an Orca not yet cleared
        # away makes the next one refuse to start.
        ctypes.CDLL(None, use_errno=True).prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)
        self.log = os.path.join(work, "orca.log")
        open(self.log, "w").close()
        # Orca writes its debug lines to a file in blocks, but to a terminal line by line: it
        # writes to the terminal that script gives it, and script copies each line to the log.
        # Never with --replace, which kills every other Orca of the user, a screen reader in use
        # among them: a second Orca refuses to start instead, and the check skips.
        self.process = subprocess.Popen(
            ["script", "-qfec", "orca --debug-file=/dev/stdout", self.log],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            start_new_session=True)

    def refused(self):
        with open(self.log, errors="replace") as log:
            return ANOTHER_ORCA in log.read()

    def spoken(self):
        with open(self.log, errors="replace") as log:
            return [m.group(1) for line in log
                    for m in [SPEECH.search(line) or SAY_ALL.search(line)] if m]

    def await_words(self, since, words, seconds, what):
        """Waits until the speech after the first `since` phrases holds the words in order."""
        def heard():
            if self.process.poll() is not None:
                if self.refused():
                    raise Skipped(ANOTHER_ORCA_RUNS)
                raise Failure("Orca ended with %s" % self.process.returncode)
            said = " | ".join(self.spoken()[since:])
            position = 0
            for word in words:
                position = said.find(word, position)
                if position < 0:
                    return None
                position += len(word)
            return said
        try:
            return wait_for(heard, seconds, what)
        except Failure as failure:
            raise Failure("%s; Orca said %s" % (failure, self.spoken()[since:]))

    def stop(self):
        # Orca runs in a session of its own on script's terminal: it is ended by its process id,
        # with whatever else runs under script, and then its speech server, a daemon of its own.
        end([self.process.pid] + descendants(self.process.pid))
        self.process.wait()
        pid_file = os.path.join(os.environ["XDG_RUNTIME_DIR"], "speech-dispatcher", "pid",
                                "speech-dispatcher.pid")
        try:
            with open(pid_file) as text:
                end([int(text.read().strip())])
        except (OSError, ValueError):
            pass


def end(pids):
    """Ends the processes: asked first, killed after five seconds, and cleared away."""
    for pid in pids:
        signal_process(pid, signal.SIGTERM)
    deadline = time.monotonic() + 5
    while any(alive(pid) for pid in pids) and time.monotonic() < deadline:
        time.sleep(0.05)
    for pid in pids:
        signal_process(pid, signal.SIGKILL)
        reap(pid)


def descendants(pid):
    found = subprocess.run(["pgrep", "-P", str(pid)], capture_output=True, text=True,
                           check=False)
    children = [int(child) for child in found.stdout.split()]
    return children + [grandchild for child in children for grandchild in descendants(child)]


def signal_process(pid, number):
    try:
        os.kill(pid, number)
    except ProcessLookupError:
        pass


def reap(pid):
    try:
        os.waitpid(pid, 0)
    except ChildProcessError:
        pass  # not handed to this process, or cleared already


def alive(pid):
    try:
        with open("/proc/%d/stat" % pid) as stat:
            return stat.read().split(")")[-1].split()[0] != "Z"
    except OSError:
        return False


def other_orcas():
    found = subprocess.run(["pgrep", "-u", str(os.getuid()), "-x", "orca"],
                           capture_output=True, text=True, check=False)
    return found.stdout.split()


def check_long_run(orca):
    """Alt+G from the count field starts a run of a million: its progress box is presented as
    the dialog it is, and once the run is over the window is active again with the focus where
    it was, with no window manager to give it back, its result is said, and Orca goes on hearing
    the keys."""
    since = len(orca.spoken())
    press("alt+g")
    # On a busy machine Orca may reach the box only as it goes, too late to read its title.
    said = orca.await_words(since, ["dialog", "Vialwright 1.2 frame",
                                    "Number to generate: 1000000 spin button",
                                    "1000000 potions"],
                            LONG_RUN_WAIT, "the progress box, then the window and the result")
    print("after alt+g: %s" % said)
    if " percent" not in said:
        raise Failure("the progress box's bar was not heard: Orca said %s" % said)
    # And Orca still hears the keys.
    since = len(orca.spoken())
    press("Tab")
    said = orca.await_words(since, ["Potion Types avaliable"], LONG_RUN_WAIT,
                            "Tab to be heard after the long run")
    print("after Tab: %s" % said)


CANCELLED = re.compile(r"cancelled, (\d+) potions made")


def check_cancelled_run(orca):
    """A run too long to wait for shows its progress box; Escape cancels it, and Orca says how
    many potions it made, once the window is back."""
    since = len(orca.spoken())
    press("alt+n")
    for key in ["ctrl+a"] + list(str(CANCELLED_RUN)) + ["alt+g"]:
        press(key)
    said = orca.await_words(since, ["dialog"], LONG_RUN_WAIT, "the progress box")
    since = len(orca.spoken())
    press("Escape")
    said = orca.await_words(since, ["Number to generate: %d spin button" % CANCELLED_RUN,
                                    "cancelled, ", " potions made"],
                            LONG_RUN_WAIT, "the cancelled run's result")
    print("after Escape: %s" % said)
    made = int(CANCELLED.search(said).group(1))
    if not 0 < made < CANCELLED_RUN:
        raise Failure("Orca said %d potions were made of %d" % (made, CANCELLED_RUN))


def check(program, folder, work):
    for tool in ("orca", "script", "speech-dispatcher", "pgrep"):
        if not shutil.which(tool):
            raise Skipped("%s is not installed (scripts/setup.sh installs it)" % tool)
    if other_orcas():
        raise Skipped(ANOTHER_ORCA_RUNS)
    configure_speech(work)
    # Pieces as slow as a slow machine makes them, so that each long run shows its progress box
    # for some seconds, however fast this machine is.
    window = Window(program, folder, work, {"VIALWRIGHT_TEST_PIECE_PAUSE_MS": str(SLOW_PIECE_MS)})
    orca = None
    try:
        window.find()
        orca = Orca(work)
        print("at the start: %s" % orca.await_words(0, START, START_WAIT,
                                                   "Orca to present the window"))
        for key, words, *unwanted in WALK:
            since = len(orca.spoken())
            press(key)
            said = orca.await_words(since, words, KEY_WAIT,
                                    "%s to be said after %s" % (words, key))
            print("after %s: %s" % (key, said))
            wrong = [word for word in sum(unwanted, []) if word in said]
            if wrong:
                raise Failure("Orca said %s after %s" % (wrong, key))
        check_long_run(orca)
        check_cancelled_run(orca)
        window.end_cleanly()
    finally:
        if orca:
            orca.stop()
        window.stop()


run(check)
