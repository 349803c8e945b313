#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Works the IMC page of the running program the way a screen reader does,
through AT-SPI: picks the tab, types weight and height into the fields found
by their names, presses "Calcular", waits for the index label to announce its
new text and reads it back. Before that, on the due-date page: the first
calendar is a table whose selected cell is today, a click on it leads the
focus to that day, and once a last-period date is entered the calendar
announces its new month and the due day.

Then, as the program itself shows them: the default error box of an empty
height (its title, its message, its button in Qt's Spanish) and, on the About
page, the version the build gave the program.

Needs a display and a session bus of its own (tests/app/atspi_imc.sh).
Usage: atspi_imc.py MOVIRA_EXECUTABLE VERSION
"""

import datetime
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

from waiting import Failure, wait_for

TIMEOUT = 20.0  # seconds for the program to show up and for each answer

WEEKDAYS = ["lunes", "martes", "miércoles", "jueves", "viernes", "sábado", "domingo"]
MONTHS = ["enero", "febrero", "marzo", "abril", "mayo", "junio", "julio", "agosto",
          "septiembre", "octubre", "noviembre", "diciembre"]


def check(condition, message):
    if not condition:
        raise Failure(message)


def pump(seconds):
    """Lets AT-SPI events arrive for a moment: the pause of a bounded wait."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if not context.iteration(False):
            # Pacing of a bounded wait: nothing pending, looked at again
            # 10 ms later until the pause is over.
            time.sleep(0.01)


def find_application(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        app = desktop.getChildAtIndex(index)
        try:
            if app is not None and app.get_process_id() == pid and app.childCount > 0:
                return app
        except GLib.Error:
            continue  # an application that went away meanwhile
    return None


def find(root, what, role, name=None, description=None, showing=False):
    def matches(node):
        if node is None or node.getRole() != role:
            return False
        if name is not None and node.name != name:
            return False
        if description is not None and node.description != description:
            return False
        return not showing or node.getState().contains(pyatspi.STATE_SHOWING)
    found = pyatspi.findDescendant(root, matches)
    check(found is not None, "no " + what + " in the accessibility tree")
    return found


def press(node):
    action = node.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    check("Press" in names, "%s offers no Press action (%s)" % (node.name, names))
    action.doAction(names.index("Press"))


def day_text(day):
    return "%s %d de %s de %d" % (WEEKDAYS[day.weekday()], day.day, MONTHS[day.month - 1], day.year)


def check_calendar(window, days):
    """The first due-date calendar is a 6 x 7 table whose selected cell is
    today, named with its weekday and full date."""
    table_node = find(window, "due-date calendar", pyatspi.ROLE_TABLE,
                      description="Primer mes de la fecha probable de parto")
    table = table_node.queryTable()
    check((table.nRows, table.nColumns) == (6, 7),
          "calendar table is %d x %d" % (table.nRows, table.nColumns))
    selected = [table.getAccessibleAt(row, column).name
                for row in range(table.nRows) for column in range(table.nColumns)
                if table.getAccessibleAt(row, column).getState().contains(pyatspi.STATE_SELECTED)]
    check(len(selected) == 1 and selected[0] in [day_text(d) for d in days],
          "selected calendar cell reads %r" % selected)
    header = table.getColumnHeader(0)
    check(header is not None and header.name == "domingo",
          "first column header reads %r" % (header.name if header else None))


def check_calendar_focus(window):
    """A click on a calendar gives it the focus; the screen reader is led on
    to the current day, named as its cell."""
    focused = []

    def on_focus(event):
        if event.detail1 and event.source is not None:
            focused.append((event.source.getRole(), event.source.name))

    pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
    table = find(window, "due-date calendar", pyatspi.ROLE_TABLE,
                 description="Primer mes de la fecha probable de parto").queryTable()
    current = next(table.getAccessibleAt(row, column)
                   for row in range(table.nRows) for column in range(table.nColumns)
                   if table.getAccessibleAt(row, column).getState().contains(pyatspi.STATE_SELECTED))
    box = table.getAccessibleAt(5, 6).queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    pyatspi.Registry.generateMouseEvent(box.x + box.width // 2, box.y + box.height // 2,
                                        pyatspi.MOUSE_B1C)
    wait_for("the focus on the current day",
             lambda: (pyatspi.ROLE_LIST_ITEM, current.name) in focused, TIMEOUT, pump)
    pyatspi.Registry.deregisterEventListener(on_focus, "object:state-changed:focused")


def check_due_date(window, announced):
    """A last-period date typed into the field and Enter pressed: the first
    calendar, whose cell for the due day a screen reader already holds,
    announces the new month and the due day."""
    field = find(window, "last-period field", pyatspi.ROLE_TEXT,
                 name="Fecha de inicio de la última menstruación", showing=True)
    table_node = find(window, "due-date calendar", pyatspi.ROLE_TABLE,
                      description="Primer mes de la fecha probable de parto")
    # 2025-10-08 falls in the second week row, fourth column, of October.
    due_cell = table_node.queryTable().getAccessibleAt(1, 3)
    field.queryEditableText().setTextContents("01/01/2025")
    field.queryComponent().grabFocus()
    wait_for("the focus in the last-period field",
             lambda: field.getState().contains(pyatspi.STATE_FOCUSED), TIMEOUT, pump)
    pyatspi.Registry.generateKeyboardEvent(0xFF0D, None, pyatspi.KEY_SYM)  # Return
    wait_for("the calendar to announce October",
             lambda: (pyatspi.ROLE_TABLE, "octubre de 2025") in announced, TIMEOUT, pump)
    due_day = (pyatspi.ROLE_TABLE_CELL, "miércoles 8 de octubre de 2025, día probable de parto")
    wait_for("the due day to be announced", lambda: due_day in announced, TIMEOUT, pump)
    due_cell.clearCache()
    check(due_cell.getState().contains(pyatspi.STATE_SELECTED), "the due day is not selected")
    due = find(window, "due-date label", pyatspi.ROLE_LABEL, description="Fecha probable de parto")
    check(due.name == "8 de octubre de 2025", "due-date label reads %r" % due.name)


def check_default_box(app, window, height):
    """An empty height: the error of an unreadable number reaches the default
    error box, a window of its own titled with the program's title, whose
    button Qt's own Spanish translation names, loaded by the program itself.
    Its button closes it."""
    height.queryEditableText().setTextContents("")
    press(find(window, "Calcular button", pyatspi.ROLE_PUSH_BUTTON, name="Calcular", showing=True))

    def box():
        for child in app:
            if child is not None and child.getRole() in (pyatspi.ROLE_ALERT, pyatspi.ROLE_DIALOG):
                return child
        return None

    shown = wait_for("the default error box", box, TIMEOUT, pump)
    check(shown.name == "Movira", "the default error box is titled %r" % shown.name)
    find(shown, "the message of an empty height", pyatspi.ROLE_LABEL,
         name="'' no es un valor de punto flotante válido.")
    press(find(shown, "the box's button Aceptar", pyatspi.ROLE_PUSH_BUTTON, name="Aceptar"))
    wait_for("the default error box to close", lambda: box() is None, TIMEOUT, pump)


def run(executable, version):
    started = time.monotonic()
    today = datetime.date.today()
    # The AT-SPI bus and its registry are started on the first request: have
    # them up before the program looks for them.
    desktop = pyatspi.Registry.getDesktop(0)
    check(desktop is not None and desktop.childCount >= 0, "no AT-SPI desktop")
    program = subprocess.Popen([executable])
    try:
        try:
            app = wait_for("the program on the accessibility bus",
                           lambda: find_application(program.pid), TIMEOUT, pump)
        except Failure:
            apps = [(child.name, child.get_process_id()) for child in desktop if child is not None]
            raise Failure("program %d (exit status %s) not among %r"
                          % (program.pid, program.poll(), apps))
        window = wait_for("the main window", lambda: next(
            (child for child in app if child is not None and child.getRole() == pyatspi.ROLE_FRAME
             and child.name == "Quirvel - Ostrivan"), None), TIMEOUT, pump)
        check_calendar(window, {today, datetime.date.today()})

        # What Orca hears when a label or a cell changes: its name's change
        # event.
        announced = []

        def on_name_change(event):
            if event.source is not None:
                announced.append((event.source.getRole(), event.source.name))

        pyatspi.Registry.registerEventListener(on_name_change, "object:property-change:accessible-name")

        check_calendar_focus(window)
        check_due_date(window, announced)

        press(find(window, "IMC tab", pyatspi.ROLE_PAGE_TAB, name="IMC"))
        weight = find(window, "weight field", pyatspi.ROLE_TEXT, name="Peso en kilogramos", showing=True)
        height = find(window, "height field", pyatspi.ROLE_TEXT, name="Altura en centímetros",
                      showing=True)
        check(weight.description == "Indique el Peso en kilogramos",
              "weight field described as %r" % weight.description)
        weight.queryEditableText().setTextContents("70")
        height.queryEditableText().setTextContents("170")
        index = find(window, "index label", pyatspi.ROLE_LABEL, description="Índice de masa corporal")
        check(index.name == "0.0", "index label reads %r before the computation" % index.name)

        press(find(window, "Calcular button", pyatspi.ROLE_PUSH_BUTTON, name="Calcular", showing=True))
        wait_for("the index to be announced", lambda: (pyatspi.ROLE_LABEL, "24.2") in announced,
                 TIMEOUT, pump)
        index.clearCache()
        check(index.name == "24.2", "index label reads %r" % index.name)
        result = find(window, "class label", pyatspi.ROLE_LABEL,
                      description="Clasificación del índice de masa corporal")
        check(result.name == "Ideal", "class label reads %r" % result.name)

        check_default_box(app, window, height)

        # The site link is on the About page: picked as the IMC tab was.
        press(find(window, "Acerca tab", pyatspi.ROLE_PAGE_TAB, name="Acerca"))
        link = find(window, "site link", pyatspi.ROLE_LINK, showing=True)
        check(link.name != "", "the site link has no name")
        # The version the program reads from its own file.
        label = "Versión: " + version
        find(window, "version label reading %r" % label, pyatspi.ROLE_LABEL, name=label,
             showing=True)
        pyatspi.Registry.deregisterEventListener(on_name_change, "object:property-change:accessible-name")
    finally:
        program.terminate()
        try:
            program.wait(5)
        except subprocess.TimeoutExpired:
            program.kill()
            program.wait()
    print("IMC page read back through AT-SPI in %.1f s" % (time.monotonic() - started))


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    try:
        run(sys.argv[1], sys.argv[2])
    except (Failure, GLib.Error) as error:
        print("FAIL: %s" % error, file=sys.stderr)
        return 1
    print("1 passed, 0 failed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
