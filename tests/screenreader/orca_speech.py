"""Walks the window with the keyboard while Orca runs, and checks what Orca says after each key
against a table of expected words. Orca speaks through a speech server whose only voice appends
the text to a file, and its debug log carries every "SPEECH OUTPUT: '...'" as it is spoken."""

import os
import re
import shutil
import signal
import subprocess
import time

from desktop import SKIPPED, Failure, Window, press, run, wait_for

# After each key, the words Orca must say, in this order.
WALK = [
    ("Tab", ["Number to generate: 10 spin button"]),
    ("Up", ["11"]),
    ("Down", ["10"]),
    ("Tab", ["Potion Types avaliable", "Mending row header", "Weight column header",
             "Mending, Weight text", "120"]),
    ("Down", ["150"]),
    ("7", ["7"]),
    ("Tab", ["Edit Potion List check box not checked"]),
    ("space", ["checked"]),
    ("Tab", ["Report text"]),
    ("KP_Up", ["1\t: "]),
    ("Tab", ["Generate push button", "Push to generate potions."]),
]
START = ["Vialwright 1.2 frame", "Generate push button", "Push to generate potions."]
KEY_WAIT = 8  # seconds for the speech after one key
START_WAIT = 30  # seconds for Orca to start and present the window

SPEECH = re.compile(r"SPEECH OUTPUT: '(.*)'\s*\[?\{'established")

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


class Orca:
    def __init__(self, work):
        self.log = os.path.join(work, "orca.log")
        open(self.log, "w").close()
        # Orca writes its debug lines to a file in blocks, but to a terminal line by line: it
        # writes to the terminal that script gives it, and script copies each line to the log.
        self.process = subprocess.Popen(
            ["script", "-qfec", "orca --replace --debug-file=/dev/stdout", self.log],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            start_new_session=True)

    def spoken(self):
        with open(self.log, errors="replace") as log:
            return [m.group(1) for m in map(SPEECH.search, log) if m]

    def await_words(self, since, words, seconds, what):
        """Waits until the speech after the first `since` phrases holds the words in order."""
        def heard():
            if self.process.poll() is not None:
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
        if self.process.poll() is None:
            os.killpg(self.process.pid, signal.SIGTERM)
            try:
                self.process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                os.killpg(self.process.pid, signal.SIGKILL)
                self.process.wait()
        # Orca's speech server runs on as a daemon of its own.
        pid_file = os.path.join(os.environ["XDG_RUNTIME_DIR"], "speech-dispatcher", "pid",
                                "speech-dispatcher.pid")
        try:
            with open(pid_file) as text:
                os.kill(int(text.read().strip()), signal.SIGTERM)
        except (OSError, ValueError):
            pass


def check(program, folder, work):
    for tool in ("orca", "script", "speech-dispatcher"):
        if not shutil.which(tool):
            print("SKIP: %s is not installed (scripts/setup.sh installs it)" % tool)
            raise SystemExit(SKIPPED)
    configure_speech(work)
    window = Window(program, folder, work)
    orca = None
    try:
        window.find()
        orca = Orca(work)
        print("at the start: %s" % orca.await_words(0, START, START_WAIT,
                                                   "Orca to present the window"))
        # Generate first, so that the report box has a report to read.
        press("space")
        for key, words in WALK:
            since = len(orca.spoken())
            press(key)
            said = orca.await_words(since, words, KEY_WAIT,
                                    "%s to be said after %s" % (words, key))
            print("after %s: %s" % (key, said))
    finally:
        if orca:
            orca.stop()
        window.stop()


run(check)
