#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""What a blind user hears: the Orca screen reader and the program on one
desktop, driven with real key presses (xdotool), and Orca's own record of
every utterance (its debug log, "SPEECH OUTPUT: '...'") checked step by step
on a walk through the four pages.

Orca is started on its own command line with a preferences directory of
the walk's: its ordinary scripts and settings, only its speech server (there
is no audio device) and its echo of the keys left out, so it still builds and
logs every utterance. Needs a display and a session bus of its own
(orca_speech.sh).
With --late-orca the program starts first, with no screen reader running,
and Orca after it: the next key press must be heard.
Usage: orca_speech.py [--late-orca] MOVIRA_EXECUTABLE WORK_DIR [TRANSCRIPT_FILE]
"""

import datetime
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import time

from waiting import Failure, wait_for

TIMEOUT = 10.0  # seconds for an expected utterance
START_TIMEOUT = 30.0  # for Orca and the program to come up

WEEKDAYS = ["lunes", "martes", "miércoles", "jueves", "viernes", "sábado", "domingo"]
MONTHS = ["enero", "febrero", "marzo", "abril", "mayo", "junio", "julio", "agosto",
          "septiembre", "octubre", "noviembre", "diciembre"]

# Orca's preferences directory, as its preferences dialog writes it
# (user-settings.conf): no speech server, so that Orca only logs what it
# would say; no sound or braille device; no echo of the keys pressed, which
# Orca 48 logs in the same form as what it says of the program. Everything
# else stays Orca's default.
USER_SETTINGS = {
    "general": {
        "speechServerFactory": "",
        "enableKeyEcho": False,
        "enableSound": False,
        "enableBraille": False,
    },
    "profiles": {"default": {"profile": ["Default", "default"]}},
    "pronunciations": {},
    "keybindings": {},
}
# Orca opens its debug file block-buffered; the log is followed line by
# line. Orca loads orca-customizations.py from the preferences directory
# once the debug file is open (Orca 43 and 48 alike).
CUSTOMIZATIONS = '''\
import orca.debug

if orca.debug.debugFile:
    orca.debug.debugFile.reconfigure(line_buffering=True)
'''

# The utterance, then Orca's voice settings: Orca 43 writes them right after
# the closing quote (a voice's name first, " voice=uppercase"), Orca 48 after
# a space.
SPEECH = re.compile(r"SPEECH OUTPUT: '(.*)'(?: ?voice=\w+)? ?(?:\{.*\}|None)?$")
# Orca reads a field by the label that stands for it.
LAST_PERIOD = r"Fec\. Ult\. Menstruación"
# Orca's log line once it has registered for its events and enters its
# loop: Orca 43 starts pyatspi's registry, Orca 48 AT-SPI's loop itself.
ORCA_RUNNING = re.compile(r"ORCA: Starting (registry|Atspi main event loop)$", re.MULTILINE)
# What the field is for: Orca 43 reads the label alone and then the field's
# hint (its description); Orca 48 reads the field's name after the label and
# leaves out a description as close to the name as this hint is.
LAST_PERIOD_HINT = r"Escriba la Fecha de inicio"
LAST_PERIOD_NAME = LAST_PERIOD + r": Fecha de inicio de la última menstruación"


def orca_version():
    """The major version of the Orca that runs: what it reads out differs
    between releases in wording and, here and there, in what it leaves out."""
    said = subprocess.run(["orca", "--version"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                          text=True).stdout
    # "43.1" from Orca 43, "Orca version 48.1, AT-SPI2 version: 2.56.2" from 48.
    found = re.search(r"(\d+)\.\d+", said)
    if not found:
        raise Failure("no version from orca --version: %r" % said)
    return int(found.group(1))


def whole(value):
    """An utterance that begins with value and goes on with no further
    character of it: the last digit is heard."""
    return "^" + re.escape(value) + r"(?![\w/,]|[.]\w)"


def long_date(day):
    return "%d de %s de %d" % (day.day, MONTHS[day.month - 1], day.year)


def day_text(day):
    return "%s %s" % (WEEKDAYS[day.weekday()], long_date(day))


def due_date_result(due):
    """The due-date page's announcement of its result (Orca reads it after
    the word for a notification)."""
    return r"Fecha probable de parto: " + re.escape(long_date(due))


def bus_has_owner():
    reply = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                            "/", "org.freedesktop.DBus.NameHasOwner", "string:org.a11y.Bus"],
                           stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    return "boolean true" in reply.stdout


def a11y_bus_address():
    reply = subprocess.run(["dbus-send", "--session", "--print-reply=literal", "--dest=org.a11y.Bus",
                            "/org/a11y/bus", "org.a11y.Bus.GetAddress"],
                           stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    if reply.returncode != 0 or not reply.stdout.strip():
        raise Failure("no address of the accessibility bus: " + reply.stderr.strip())
    return reply.stdout.strip()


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

    def holds(self, pattern):
        """The log holds a match of pattern (a compiled regular expression)."""
        try:
            with open(self.path, encoding="utf-8", errors="replace") as log:
                return pattern.search(log.read()) is not None
        except FileNotFoundError:
            return False

    def wait_log(self, pattern, timeout):
        """True once the log holds a match of pattern, None after timeout."""
        try:
            return wait_for("%r in Orca's log" % pattern.pattern, lambda: self.holds(pattern), timeout)
        except Failure:
            return None

    def mark(self):
        self.poll()
        return len(self.said)

    def wait(self, pattern, since, timeout=TIMEOUT):
        """Index of the first utterance from `since` on that matches pattern
        (a regular expression), or None once timeout has passed."""
        expression = re.compile(pattern)

        def heard():
            self.poll()
            # The index in a tuple, true even for the first utterance.
            return next(((index,) for index in range(since, len(self.said))
                         if expression.search(self.said[index])), None)
        try:
            return wait_for("an utterance matching %r" % pattern, heard, timeout)[0]
        except Failure:
            return None


class Walk:
    def __init__(self, executable, work, late_orca=False):
        self.executable = executable
        self.work = work
        self.late_orca = late_orca
        self.orca = None  # its major version, once start() has asked
        self.failures = []
        self.processes = []
        self.speech = Speech(os.path.join(work, "orca.log"))

    # -- set-up ---------------------------------------------------------------

    def spawn(self, command, name, **kwargs):
        """command, its output in NAME.log; with start_new_session=True it
        leads a process group of its own, which stop() ends as a whole."""
        log = open(os.path.join(self.work, name + ".log"), "wb")
        process = subprocess.Popen(command, stdout=log, stderr=subprocess.STDOUT, **kwargs)
        self.processes.append(process)
        return process

    def start(self):
        self.orca = orca_version()
        prefs = os.path.join(self.work, "orca-prefs")
        os.makedirs(prefs, exist_ok=True)
        with open(os.path.join(prefs, "user-settings.conf"), "w", encoding="utf-8") as f:
            json.dump(USER_SETTINGS, f, indent=4)
        with open(os.path.join(prefs, "orca-customizations.py"), "w", encoding="utf-8") as f:
            f.write(CUSTOMIZATIONS)
        self.spawn(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], "at-spi")
        wait_for("the accessibility bus on the session bus", bus_has_owner, START_TIMEOUT)
        if self.late_orca:
            # On X11 the bus launcher also writes the bus's address on the
            # root window (AT_SPI_BUS), and Qt 6.8 joins a bus found there at
            # start-up, screen reader or not. A Wayland session (GNOME's, where
            # the window goes through XWayland) has no such property: there
            # only the bus's status tells Qt that a screen reader has come,
            # and that is the case walked here. The launcher writes the
            # property before it first answers GetAddress.
            a11y_bus_address()
            subprocess.run(["xprop", "-root", "-remove", "AT_SPI_BUS"], check=True)
            # The program as a user starts it, with no screen reader running
            # and nothing in its environment that asks for the bridge.
            self.start_program()
            wait_for("the program's window on the screen", self.window_shown, START_TIMEOUT)
            # Where the Qt at run time follows the bus's status the program
            # joins the bus only once Orca turns it on; where it does not,
            # the program joins at its start. Either way the next key is
            # heard.
            print("the program on the accessibility bus before Orca starts: %s"
                  % ("yes" if self.on_bus() else "not yet"), flush=True)
            self.start_orca()
            return
        self.start_orca()
        since = self.speech.mark()
        self.start_program()
        self.start_mark = since
        if self.speech.wait(LAST_PERIOD, since, START_TIMEOUT) is None:
            raise Failure("the program's first focus was never spoken")

    def start_orca(self):
        """Orca as a user starts it, on its own command line, with the
        preferences directory and debug file of this walk."""
        prefs = os.path.join(self.work, "orca-prefs")
        orca = ["orca", "--user-prefs", prefs, "--debug-file", self.speech.path]
        # Orca will not start while another Orca of the same user runs
        # anywhere on the machine (it looks with pgrep), and --replace would
        # kill that one: a user's own screen reader, or the Orca of a walk
        # running beside this one. In a process namespace of its own, with
        # its own /proc, Orca sees only itself; it goes when the walk ends.
        # The new /proc is mounted over the old one in a mount namespace of
        # its own, the old one private first so that nothing reaches the
        # machine's (unshare's own --mount-proc makes "/" private, which a
        # chroot refuses).
        namespace = ["unshare", "--pid", "--fork", "--kill-child", "--mount", "--propagation", "unchanged"]
        if os.geteuid() != 0:
            namespace.append("--map-current-user")
        namespace += ["sh", "-c", 'mount --make-private /proc && mount -t proc proc /proc && exec "$@"', "orca"]
        # unshare itself waits out SIGTERM: stop() sends it to Orca too,
        # which then shuts down as it does for a user.
        self.spawn(namespace + orca, "orca-stderr", start_new_session=True)
        # Orca has registered for every event it follows (and has begun to
        # take them) once its main loop runs.
        if self.speech.wait_log(ORCA_RUNNING, START_TIMEOUT) is None:
            with open(os.path.join(self.work, "orca-stderr.log"), encoding="utf-8", errors="replace") as f:
                said = f.read().strip()
            raise Failure("Orca did not start (see its log)" + (": " + said if said else ""))

    def start_program(self):
        env = dict(os.environ, QT_QPA_PLATFORM="xcb")
        env.pop("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", None)
        self.program = self.spawn([self.executable], "movira", env=env)

    def window_shown(self):
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.program.pid),
                                "--name", "^Quirvel - Ostrivan$"],
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        if self.program.poll() is not None:
            raise Failure("the program ended on start")
        return found.returncode == 0 and found.stdout.strip()

    def on_bus(self):
        import pyatspi
        from gi.repository import GLib
        # The registry's news of applications arrives through the main loop.
        while GLib.MainContext.default().iteration(False):
            pass
        desktop = pyatspi.Registry.getDesktop(0)
        return any(app is not None and app.get_process_id() == self.program.pid for app in desktop)

    @staticmethod
    def signal_process(process, number):
        if process.poll() is not None:
            return
        try:
            if os.getpgid(process.pid) == process.pid:
                os.killpg(process.pid, number)
            else:
                process.send_signal(number)
        except ProcessLookupError:
            pass

    def stop(self):
        for process in reversed(self.processes):
            self.signal_process(process, signal.SIGTERM)
        for process in reversed(self.processes):
            try:
                process.wait(5)
            except subprocess.TimeoutExpired:
                self.signal_process(process, signal.SIGKILL)
                process.wait()

    # -- actions and checks ---------------------------------------------------

    def keys(self, *names):
        since = self.speech.mark()
        # At a person's pace: one key every 150 ms.
        subprocess.run(["xdotool", "key", "--clearmodifiers", "--delay", "150", *names], check=True)
        return since

    def type(self, text):
        since = self.speech.mark()
        # At a quick typist's pace: one character every 60 ms.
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
        """pattern was said once from `since` up to `until`, the index of an
        utterance heard later."""
        if until is None:
            self.fail("%s: the later utterance to check against was never heard" % what, since)
            return
        matches = [s for s in self.speech.said[since:until] if re.search(pattern, s)]
        if len(matches) != 1:
            self.fail("%s: said %d times instead of once" % (what, len(matches)), since)
        else:
            print("ok: %s" % what, flush=True)

    def expect_none(self, what, pattern, since, until):
        """Nothing matching pattern was said from `since` up to `until`, the
        index of an utterance heard later (the marker after which anything
        that should not have come would have come)."""
        if until is None:
            self.fail("%s: the later utterance to check against was never heard" % what, since)
            return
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
        field = self.expect("Tab into the date field speaks it", LAST_PERIOD, since)
        if self.orca < 48:
            self.expect("the date field's hint follows", LAST_PERIOD_HINT, field)
        else:
            self.expect("the date field's name follows its label", "^" + LAST_PERIOD_NAME, since)
        self.expect_none("nothing unnamed at start-up", r"panel superpuesto", start, field)

        # A date typed and the field left with Tab: the result is spoken.
        lmp = datetime.date(2025, 1, 1)
        self.type(lmp.strftime("%d%m%Y"))
        since = self.keys("Tab")
        due = lmp + datetime.timedelta(days=280)
        weeks = abs((today - lmp).days) // 7
        first, last = due - datetime.timedelta(days=6), due + datetime.timedelta(days=6)
        result = self.expect("due date and weeks spoken", r"%s.*\b%d semanas" % (long_date(due), weeks), since)
        # The blank field holds only its separators: it is read as empty,
        # and the digits typed into it are not read back before the result.
        self.expect_none("the blank date field is read as empty", r"/|barra", field, result)
        self.expect("span of high probability spoken",
                    r"%s.*%s" % (re.escape(long_date(first)), re.escape(long_date(last))), since)
        after = self.keys("shift+Tab")
        back = self.expect("Shift+Tab back into the date field speaks it", LAST_PERIOD, after)
        # Every value is read whole, its last character too.
        self.expect("the typed date is read whole", whole(lmp.strftime("%d/%m/%Y")), after)
        if result is not None:
            self.expect_once("due date spoken once", re.escape(long_date(due)), since, back)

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
            stepped = self.expect("%s in the calendar speaks %s" % (key, day_text(day)),
                                  "^" + re.escape(day_text(day)) + meaning, since)
        # The click left the date field, whose result is computed again: the
        # same as spoken when the field was left before, so not spoken again.
        self.expect_none("the field left for the calendar: its unchanged result is not spoken again",
                         due_date_result(due), clicked, stepped)

        # The drop-down calendar: each move speaks the day, accepting speaks
        # the field's new date.
        # The calendars lie outside the Tab cycle: Shift+Tab from one goes on
        # from the close button.
        since = self.keys("shift+Tab")
        closer = self.expect("Shift+Tab from the calendar reaches Cerrar", r"Cerrar", since)
        self.expect_none("no unnamed container when a calendar gets the focus",
                         r"panel superpuesto", clicked, closer)
        since = self.keys("shift+Tab")
        self.expect("Shift+Tab from Cerrar into the date field speaks it", LAST_PERIOD, since)
        self.expect("the date is read whole when the field is entered again",
                    whole(lmp.strftime("%d/%m/%Y")), since)
        since = self.keys("alt+Down")
        self.expect("the drop-down names its day in full", re.escape(day_text(lmp)), since)
        since = self.keys("Right")
        picked = lmp + datetime.timedelta(days=1)
        moved = self.expect("a move in the drop-down speaks the day", "^" + re.escape(day_text(picked)), since)
        since = self.keys("Return")
        accepted = self.expect("accepting reads the picked date whole in the field",
                               whole(picked.strftime("%d/%m/%Y")), since)
        if moved is not None:
            self.expect_none("a move speaks no whole week", r"^\d+[.]?$", moved, accepted)
        due = picked + datetime.timedelta(days=280)
        self.expect("the accepted day's due date is spoken", due_date_result(due), since)
        # Enter on the date now in the field asks for the result: it is spoken
        # again, though unchanged.
        since = self.keys("Return")
        self.expect("Enter on the unchanged date speaks its result again", due_date_result(due), since)

        # Ctrl+Tab from the date field goes straight to the next page's field.
        since = self.keys("ctrl+Tab")
        left = since
        self.expect("Ctrl+Tab into the fertile-days field speaks it", LAST_PERIOD, since)

        # Fertile days: the cycle lists speak their values.
        lmp = datetime.date(2025, 1, 20)
        self.type(lmp.strftime("%d%m%Y"))
        typed = self.keys("Tab")
        listed = self.expect("the minimum list speaks its value", r"(?i)ciclo mínimo.*\b28\b", typed)
        self.expect_none("Ctrl+Tab does not pass through Cerrar", r"Cerrar", since, listed)
        # Leaving the date field computed its result again, unchanged since
        # it was spoken: a result is spoken once.
        self.expect_none("the field left for the next page: its unchanged result is not spoken again",
                         due_date_result(due), left, listed)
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
        day = self.expect("a clicked calendar speaks the ovulation day",
                          re.escape(day_text(ovulation)) + ", ovulación", since)
        if result is not None:
            self.expect_once("fertile days spoken once", re.escape(long_date(last)), result, day)
        since = self.keys("Right")
        self.expect("Right in the calendar speaks a fertile day",
                    "^" + re.escape(day_text(ovulation + datetime.timedelta(days=1))) + ", día fértil", since)

        # Body-mass index: Ctrl+Tab from the calendar, which lies on the page.
        since = self.keys("ctrl+Tab")
        self.expect("Ctrl+Tab into the weight field speaks it", r"Peso:", since)
        self.expect("the weight field's 0 is read", whole("0") + " seleccionado", since)
        self.keys("ctrl+a")
        self.type("70")
        since = self.keys("Tab")
        self.expect("Tab into the height field speaks it", r"Altura:", since)
        self.expect("the height field's 0 is read", whole("0") + " seleccionado", since)
        self.keys("ctrl+a")
        self.type("170")
        since = self.keys("Tab", "space")
        # The index as es_ES, the walk's locale, writes it: a decimal comma.
        index = r"\b24,2\b"
        result = self.expect("index and class spoken", index + r".*Ideal", since)
        after = self.keys("shift+Tab")
        back = self.expect("Shift+Tab back into the height field", r"Altura:", after)
        self.expect("the height is read whole", whole("170") + " seleccionado", after)
        if result is not None:
            self.expect_once("index spoken once", index, since, back)
        self.keys("ctrl+a")
        self.type("0")
        since = self.keys("Tab", "space")
        self.expect("the error box is read", r"La Altura no puede ser cero", since)
        since = self.keys("Return")
        self.expect("the focus back in the height field", r"Altura:", since)
        self.expect("the height is read whole after the error box", whole("0"), since)
        after = self.keys("shift+Tab")
        weight = self.expect("Shift+Tab into the weight field", r"Peso:", after)
        self.expect("the weight is read whole", whole("70") + " seleccionado", after)
        self.expect_none("nothing unnamed after the error box", r"panel superpuesto", since, weight)

        since = self.keys("ctrl+Tab")
        about = self.expect("the About page", r"Acerca", since)
        # Back to the IMC page: the last utterance of the walk, after which
        # nothing unnamed can have been said unheard.
        since = self.keys("ctrl+shift+Tab")
        end = self.expect("Ctrl+Shift+Tab back to the IMC page", r"IMC|Peso:", since)
        if about is not None:
            self.expect_none("no unnamed container anywhere", r"panel superpuesto", start, end)

    def run_late(self):
        """The program started before Orca: Orca speaks its window, at once
        or at the latest on the first key press, and the key is heard."""
        self.start()
        since = self.keys("Tab")
        self.expect("the window is spoken", r"^Quirvel - Ostrivan", 0)
        self.expect("the focus the key moved to is spoken", r"^Cerrar botón", since)


def main():
    arguments = sys.argv[1:]
    late_orca = "--late-orca" in arguments
    if late_orca:
        arguments.remove("--late-orca")
    if len(arguments) not in (2, 3):
        print(__doc__, file=sys.stderr)
        return 2
    started = time.monotonic()
    walk = Walk(arguments[0], arguments[1], late_orca)
    try:
        if late_orca:
            walk.run_late()
        else:
            walk.run()
    except Failure as error:
        walk.failures.append(str(error))
        print("FAIL: %s" % error, file=sys.stderr)
    finally:
        walk.stop()
        walk.speech.poll()
    transcript = "\n".join("SPEECH OUTPUT: '%s'" % s for s in walk.speech.said)
    if len(arguments) == 3 and arguments[2]:
        with open(arguments[2], "w", encoding="utf-8") as f:
            f.write(transcript + "\n")
        shutil.copyfile(walk.speech.path, arguments[2] + ".orca.log")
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
