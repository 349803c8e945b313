#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""What a blind user hears: the Orca screen reader and the program on one
desktop, driven with real key presses (xdotool), and Orca's own record of
every utterance (its debug log, "SPEECH OUTPUT: '...'") checked step by step
on a walk through the four pages.

Orca runs with its ordinary scripts and settings; only its speech server is
left out (there is no audio device), so it still builds and logs every
utterance. Needs a display and a session bus of its own (orca_speech.sh).
Usage: orca_speech.py MOVIRA_EXECUTABLE WORK_DIR [TRANSCRIPT_FILE]
"""

import datetime
import os
import re
import shutil
import subprocess
import sys
import time

TIMEOUT = 10.0  # seconds for an expected utterance
START_TIMEOUT = 30.0  # for Orca and the program to come up

WEEKDAYS = ["lunes", "martes", "miércoles", "jueves", "viernes", "sábado", "domingo"]
MONTHS = ["enero", "febrero", "marzo", "abril", "mayo", "junio", "julio", "agosto",
          "septiembre", "octubre", "noviembre", "diciembre"]

# Orca's preferences directory: its settings stay the defaults; the log is
# written line by line so that it can be followed, and speech goes nowhere.
CUSTOMIZATIONS = '''\
import orca.debug
import orca.speech

if orca.debug.debugFile:
    orca.debug.debugFile.reconfigure(line_buffering=True)


def _no_speech_server():
    orca.debug.println(orca.debug.LEVEL_INFO, "SPEECH: no speech server in this session", True)


orca.speech.init = _no_speech_server
'''

# What /usr/bin/orca does to start with a preferences directory and a debug
# file, without its refusal to start while another Orca of the same user
# runs elsewhere on the machine.
LAUNCHER = '''\
import sys
from orca import debug
debug.debugLevel = debug.LEVEL_ALL
debug.eventDebugLevel = debug.LEVEL_OFF
debug.debugFile = open(sys.argv[2], "w", encoding="utf-8")
from orca import orca
manager = orca.getSettingsManager()
manager.activate(sys.argv[1], {})
sys.path.insert(0, manager.getPrefsDir())
sys.exit(orca.main())
'''

# The utterance, then Orca's voice settings.
SPEECH = re.compile(r"SPEECH OUTPUT: '(.*)'(\{.*\}|\s*voice=.*)?$")
# Orca reads a field by the label that stands for it.
LAST_PERIOD = r"Fec\. Ult\. Menstruación"


def long_date(day):
    return "%d de %s de %d" % (day.day, MONTHS[day.month - 1], day.year)


def day_text(day):
    return "%s %s" % (WEEKDAYS[day.weekday()], long_date(day))


class Failure(Exception):
    pass


class StartFailure(Failure):
    """Orca never spoke the program's first focus."""


class Speech:
    """Follows Orca's debug log; utterances are numbered from 0 in the order
    spoken."""

    def __init__(self, path):
        self.path = path
        self.offset = 0
        self.pending = ""
        self.said = []

    def poll(self):
        try:
            with open(self.path, "rb") as log:
                log.seek(self.offset)
                data = log.read()
        except FileNotFoundError:
            return
        self.offset += len(data)
        self.pending += data.decode("utf-8", errors="replace")
        *lines, self.pending = self.pending.split("\n")
        for line in lines:
            match = SPEECH.search(line)
            if match:
                self.said.append(match.group(1))

    def mark(self):
        self.poll()
        return len(self.said)

    def wait(self, pattern, since, timeout=TIMEOUT):
        """Index of the first utterance from `since` on that matches pattern
        (a regular expression), or None once timeout has passed."""
        expression = re.compile(pattern)
        end = time.monotonic() + timeout
        while True:
            self.poll()
            for index in range(since, len(self.said)):
                if expression.search(self.said[index]):
                    return index
            if time.monotonic() > end:
                return None
            time.sleep(0.05)


class Walk:
    def __init__(self, executable, work):
        self.executable = executable
        self.work = work
        self.failures = []
        self.failed_at_start = False
        self.processes = []
        self.speech = Speech(os.path.join(work, "orca.log"))

    # -- set-up ---------------------------------------------------------------

    def spawn(self, command, name, **kwargs):
        log = open(os.path.join(self.work, name + ".log"), "wb")
        process = subprocess.Popen(command, stdout=log, stderr=subprocess.STDOUT, **kwargs)
        self.processes.append(process)
        return process

    def start(self):
        prefs = os.path.join(self.work, "orca-prefs")
        os.makedirs(prefs, exist_ok=True)
        with open(os.path.join(prefs, "orca-customizations.py"), "w", encoding="utf-8") as f:
            f.write(CUSTOMIZATIONS)
        self.spawn(["openbox", "--sm-disable"], "openbox")
        self.spawn(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], "at-spi")
        self.spawn([sys.executable, "-c", LAUNCHER, prefs, self.speech.path], "orca-stderr")
        if self.speech.wait(r".", 0, START_TIMEOUT) is None:
            raise Failure("Orca said nothing on start (see its log)")
        env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
        since = self.speech.mark()
        self.program = self.spawn([self.executable], "movira", env=env)
        self.start_mark = since
        if self.speech.wait(LAST_PERIOD, since, START_TIMEOUT) is None:
            raise StartFailure("the program's first focus was never spoken")

    def stop(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
        for process in reversed(self.processes):
            try:
                process.wait(5)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()

    # -- actions and checks ---------------------------------------------------

    def keys(self, *names):
        since = self.speech.mark()
        for name in names:
            subprocess.run(["xdotool", "key", "--clearmodifiers", name], check=True)
            time.sleep(0.15)
        return since

    def type(self, text):
        since = self.speech.mark()
        subprocess.run(["xdotool", "type", "--delay", "60", text], check=True)
        return since

    def click(self, x, y):
        since = self.speech.mark()
        subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "1"], check=True)
        return since

    def fail(self, what, since=None):
        heard = self.speech.said[since:] if since is not None else []
        self.failures.append("%s; heard %r" % (what, heard))
        print("FAIL: " + self.failures[-1], flush=True)

    def expect(self, what, pattern, since, timeout=TIMEOUT):
        """The utterance matching pattern is heard from `since` on; its index."""
        index = self.speech.wait(pattern, since, timeout)
        if index is None:
            self.fail("%s: nothing matching %r was said" % (what, pattern), since)
        else:
            print("ok: %s" % what, flush=True)
        return index

    def expect_once(self, what, pattern, since, until):
        matches = [s for s in self.speech.said[since:until] if re.search(pattern, s)]
        if len(matches) != 1:
            self.fail("%s: said %d times instead of once" % (what, len(matches)), since)
        else:
            print("ok: %s" % what, flush=True)

    def expect_none(self, what, pattern, since, until):
        matches = [s for s in self.speech.said[since:until] if re.search(pattern, s)]
        if matches:
            self.fail("%s: %r was said" % (what, matches), since)
        else:
            print("ok: %s" % what, flush=True)

    def calendar_centre(self, description):
        """Screen position of the middle of a calendar, found through AT-SPI
        by its description."""
        import pyatspi
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is None or app.get_process_id() != self.program.pid:
                continue
            table = pyatspi.findDescendant(
                app, lambda n: n is not None and n.getRole() == pyatspi.ROLE_TABLE
                and n.description == description)
            if table is not None:
                box = table.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                return box.x + box.width // 2, box.y + box.height // 2
        raise Failure("no calendar described as %r" % description)

    # -- the walk -------------------------------------------------------------

    def run(self):
        today = datetime.date.today()
        self.start()
        start = self.start_mark

        # Due-date page. Tab round the cycle back into the date field: the
        # close button, the tab strip, the field.
        since = self.keys("Tab", "Tab")
        self.expect("Tab reaches the tab strip", r"FPP", since)
        since = self.keys("Tab")
        self.expect("Tab into the date field speaks it", LAST_PERIOD, since)
        self.expect_none("nothing unnamed at start-up", r"panel superpuesto", start, since)

        # A date typed and the field left with Tab: the result is spoken.
        lmp = datetime.date(2025, 1, 1)
        self.type(lmp.strftime("%d%m%Y"))
        since = self.keys("Tab")
        due = lmp + datetime.timedelta(days=280)
        weeks = abs((today - lmp).days) // 7
        first, last = due - datetime.timedelta(days=6), due + datetime.timedelta(days=6)
        result = self.expect("due date and weeks spoken", r"%s.*\b%d semanas" % (long_date(due), weeks), since)
        self.expect("span of high probability spoken",
                    r"%s.*%s" % (re.escape(long_date(first)), re.escape(long_date(last))), since)
        after = self.keys("shift+Tab")
        self.expect("Shift+Tab back into the date field speaks it", LAST_PERIOD, after)
        if result is not None:
            self.expect_once("due date spoken once", re.escape(long_date(due)), since, after)

        # A click on the first calendar: its current day, the due date, then
        # the days around it with what they mean.
        x, y = self.calendar_centre("Primer mes de la fecha probable de parto")
        since = self.click(x, y)
        self.expect("a clicked calendar speaks its day",
                    re.escape(day_text(due)) + ", día probable de parto", since)
        clicked = since
        # Each key, the day it leads to (days after the due date) and what
        # that day means; the window of high probability ends 6 days after.
        for key, offset, meaning in (("Right", 1, ", día de alta probabilidad"),
                                     ("Down", 8, "[.]?$"),
                                     ("Up", 1, ", día de alta probabilidad"),
                                     ("Left", 0, ", día probable de parto")):
            since = self.keys(key)
            day = due + datetime.timedelta(days=offset)
            self.expect("%s in the calendar speaks %s" % (key, day_text(day)),
                        "^" + re.escape(day_text(day)) + meaning, since)
        self.expect_none("no unnamed container when a calendar gets the focus",
                         r"panel superpuesto", clicked, self.speech.mark())

        # The drop-down calendar: each move speaks the day, accepting speaks
        # the field's new date.
        # The calendars lie outside the Tab cycle: Shift+Tab from one goes on
        # from the close button.
        since = self.keys("shift+Tab")
        self.expect("Shift+Tab from the calendar reaches Cerrar", r"Cerrar", since)
        since = self.keys("shift+Tab")
        self.expect("Shift+Tab from Cerrar into the date field speaks it", LAST_PERIOD, since)
        since = self.keys("alt+Down")
        self.expect("the drop-down names its day in full", re.escape(day_text(lmp)), since)
        since = self.keys("Right")
        picked = lmp + datetime.timedelta(days=1)
        self.expect("a move in the drop-down speaks the day", "^" + re.escape(day_text(picked)), since)
        self.expect_none("a move speaks no whole week", r"^\d+[.]?$", since, self.speech.mark())
        since = self.keys("Return")
        # Qt 6.4's line edits report an empty run of text attributes at each
        # offset, and Orca 43 then reads the field's line without its last
        # character: the year's last digit is not heard (so in any field).
        self.expect("accepting speaks the new date in the field",
                    re.escape(picked.strftime("%d/%m/%Y")[:-1]), since)
        due = picked + datetime.timedelta(days=280)
        self.expect("the accepted day's due date is spoken", re.escape(long_date(due)), since)

        # Ctrl+Tab from the date field goes straight to the next page's field.
        since = self.keys("ctrl+Tab")
        self.expect("Ctrl+Tab into the fertile-days field speaks it", LAST_PERIOD, since)
        self.expect_none("Ctrl+Tab does not pass through Cerrar", r"Cerrar", since, self.speech.mark())

        # Fertile days: the cycle lists speak their values.
        lmp = datetime.date(2025, 1, 20)
        self.type(lmp.strftime("%d%m%Y"))
        since = self.keys("Tab")
        self.expect("the minimum list speaks its value", r"(?i)ciclo mínimo.*\b28\b", since)
        since = self.keys("Tab")
        self.expect("the maximum list speaks its value", r"(?i)ciclo máximo.*\b28\b", since)
        since = self.keys("Down")
        self.expect("a change in a list speaks the new value", r"\b29\b", since)
        since = self.keys("Tab", "space")
        first = lmp + datetime.timedelta(days=28 - 19)
        last = lmp + datetime.timedelta(days=29 - 12)
        ovulation = first + datetime.timedelta(days=(29 + 7 - 28) // 2 + 1)
        result = self.expect("fertile days spoken",
                             r"%s.*%s" % (re.escape(long_date(first)), re.escape(long_date(last))), since)
        self.expect("ovulation day spoken", r"[Oo]vulación.*" + re.escape(long_date(ovulation)), since)

        x, y = self.calendar_centre("Segundo mes de los días fértiles")
        since = self.click(x, y)
        self.expect("a clicked calendar speaks the ovulation day",
                    re.escape(day_text(ovulation)) + ", ovulación", since)
        if result is not None:
            self.expect_once("fertile days spoken once", re.escape(long_date(last)), result, since)
        since = self.keys("Right")
        self.expect("Right in the calendar speaks a fertile day",
                    "^" + re.escape(day_text(ovulation + datetime.timedelta(days=1))) + ", día fértil", since)

        # Body-mass index: Ctrl+Tab from the calendar, which lies on the page.
        since = self.keys("ctrl+Tab")
        self.expect("Ctrl+Tab into the weight field speaks it", r"Peso:", since)
        self.keys("ctrl+a")
        self.type("70")
        self.keys("Tab", "ctrl+a")
        self.type("170")
        since = self.keys("Tab", "space")
        result = self.expect("index and class spoken", r"24[.,]2.*Ideal", since)
        after = self.keys("shift+Tab")
        self.expect("Shift+Tab back into the height field", r"Altura:", after)
        if result is not None:
            self.expect_once("index spoken once", r"24[.,]2", since, after)
        self.keys("ctrl+a")
        self.type("0")
        since = self.keys("Tab", "space")
        self.expect("the error box is read", r"La Altura no puede ser cero", since)
        since = self.keys("Return")
        self.expect("the focus back in the height field", r"Altura:", since)
        self.expect_none("nothing unnamed after the error box", r"panel superpuesto", since, self.speech.mark())

        since = self.keys("ctrl+Tab")
        self.expect("the About page", r"Acerca", since)
        self.speech.mark()
        self.expect_none("no unnamed container anywhere", r"panel superpuesto", start, len(self.speech.said))


def walk_once(executable, work):
    """One walk with every process started afresh in work; the walk."""
    os.makedirs(work, exist_ok=True)
    walk = Walk(executable, work)
    try:
        walk.run()
    except Failure as error:
        walk.failures.append(str(error))
        walk.failed_at_start = isinstance(error, StartFailure)
        print("FAIL: %s" % error, file=sys.stderr)
    finally:
        walk.stop()
        walk.speech.poll()
    return walk


def main():
    if len(sys.argv) not in (3, 4):
        print(__doc__, file=sys.stderr)
        return 2
    started = time.monotonic()
    # Three daemons (the accessibility bus, its registry, Orca) and the
    # program come up together, and on a loaded machine the program's first
    # focus can be reported before Orca has taken the program in. A walk that
    # fails that way at its very start is tried once more with everything
    # started afresh; any other failure, or the same one twice, stands.
    walk = walk_once(sys.argv[1], os.path.join(sys.argv[2], "walk1"))
    if walk.failed_at_start:
        print("the first focus was not spoken at start; walking again", file=sys.stderr)
        walk = walk_once(sys.argv[1], os.path.join(sys.argv[2], "walk2"))
    transcript = "\n".join("SPEECH OUTPUT: '%s'" % s for s in walk.speech.said)
    if len(sys.argv) == 4 and sys.argv[3]:
        with open(sys.argv[3], "w", encoding="utf-8") as f:
            f.write(transcript + "\n")
        shutil.copyfile(walk.speech.path, sys.argv[3] + ".orca.log")
    print("--- what Orca said ---\n" + transcript)
    print("walk took %.1f s" % (time.monotonic() - started))
    if walk.failures:
        print("%d failed checks:" % len(walk.failures))
        for failure in walk.failures:
            print("  " + failure)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
