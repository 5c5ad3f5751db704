"""Walks the window with the keyboard and checks what reaches a screen reader through AT-SPI:
the top-level frame, one focus per Tab with the control's name and role, the count's value
changes, the grid's cells, the check box's state, and Generate's result as a notification."""

import pyatspi

from desktop import Failure, Window, describe, press, pump, run, wait_for

NUMBER = "Number to generate:"
GRID = "Potion Types avaliable"
SETTLE = 0.3  # for events that must not follow, once the expected one is in


class Recorder:
    KINDS = ["object:state-changed:focused", "object:state-changed:checked",
             "object:property-change:accessible-value", "object:property-change:accessible-name",
             "object:text-changed:insert", "object:text-changed:delete",
             "object:text-selection-changed", "object:text-caret-moved",
             "object:state-changed:showing"]

    def __init__(self):
        self.events = []
        pyatspi.Registry.registerEventListener(self.record, *self.KINDS)

    def record(self, event):
        source = event.source
        try:
            parent = source.parent
            told = {"type": event.type, "detail1": event.detail1, "role": source.getRoleName(),
                    "name": source.name, "parent": describe(parent) if parent else "",
                    "data": event.any_data, "source": source}
            if event.type.startswith("object:property-change:accessible-value"):
                told["value"] = source.queryValue().currentValue
        except Exception as error:
            told = {"type": event.type, "detail1": event.detail1, "error": str(error)}
        self.events.append(told)

    def clear(self):
        self.events = []

    def focuses(self):
        return [e for e in self.events
                if e["type"].startswith("object:state-changed:focused") and e["detail1"] == 1]

    def await_event(self, what, matches, seconds=5):
        return wait_for(lambda: next((e for e in self.events if matches(e)), None), seconds,
                        "%s (had: %s)" % (what, self.summary()))

    def summary(self):
        return "; ".join("%s %s %s" % (e["type"], e.get("role"), e.get("name"))
                         for e in self.events) or "nothing"


def descendants(accessible):
    for child in accessible:
        if child is None:
            continue
        yield child
        # A table's cells are not walked: its row and column titles hold no controls.
        if child.getRole() != pyatspi.ROLE_TABLE:
            yield from descendants(child)


def check_frame(frame):
    if frame.getRole() != pyatspi.ROLE_FRAME or frame.name != "Vialwright 1.2":
        raise Failure("the top-level window is %s, not the frame named by the title"
                      % describe(frame))
    inner = list(descendants(frame))
    frames = [describe(o) for o in inner if o.getRole() in (pyatspi.ROLE_FRAME,
                                                            pyatspi.ROLE_WINDOW)]
    if frames:
        raise Failure("a panel is presented as a window: %s" % frames)
    counts = [describe(o) for o in inner if o.name == NUMBER and o.getRole() != pyatspi.ROLE_LABEL]
    if counts != ["[spin button | %s]" % NUMBER]:
        raise Failure("the count field is not one spin button: %s" % counts)


def tab_to(recorder, role, name):
    """Presses Tab and checks that exactly one control took the focus, the one expected."""
    recorder.clear()
    press("Tab")
    told = recorder.await_event("the focus on [%s | %s]" % (role, name),
                                lambda e: e in recorder.focuses())
    pump(SETTLE)
    focuses = [(e["role"], e["name"]) for e in recorder.focuses()]
    if focuses != [(role, name)]:
        raise Failure("Tab to %s gave the focus events %s" % (name, focuses))
    return told["source"]


def check_walk(recorder, frame):
    generate = wait_for(lambda: next((o for o in descendants(frame)
                                      if o.getState().contains(pyatspi.STATE_FOCUSED)), None),
                        5, "the first focus")
    if (generate.getRoleName(), generate.name) != ("push button", "Generate") \
            or generate.description != "Push to generate potions.":
        raise Failure("the first focus is %s (%r)" % (describe(generate), generate.description))
    # A report, so that the report box has text to read: told as one change, the whole report.
    recorder.clear()
    press("space")
    recorder.await_event("the report told", lambda e: e["type"].startswith(
        "object:text-changed:insert") and e.get("name") == "Report")
    pump(SETTLE)
    told = [e for e in recorder.events if e["type"].startswith("object:text-changed:insert")
            and e.get("name") == "Report"]
    if len(told) != 1 or not told[0]["data"].startswith("1\t: ") \
            or told[0]["data"].count("\n") != 10:
        raise Failure("the report was told as %d insertions: %r" % (
            len(told), [e["data"][:40] for e in told]))

    check_result(recorder, "10 potions")

    count = tab_to(recorder, "spin button", NUMBER)
    if count.queryValue().currentValue != 10:
        raise Failure("the count field's value is %s" % count.queryValue().currentValue)

    # The grid's focus is its current cell, which reads and edits as the editor over it.
    cell = tab_to(recorder, "table cell", "120")
    if describe(cell.parent) != "[table | %s]" % GRID or cell.getIndexInParent() < 0:
        raise Failure("the grid's current cell sits in %s" % describe(cell.parent))
    text = cell.queryText()
    if text.getText(0, -1) != "120" or not cell.getState().contains(pyatspi.STATE_EDITABLE):
        raise Failure("the current cell reads %r" % text.getText(0, -1))

    box = tab_to(recorder, "check box", "Edit Potion List")
    if box.getState().contains(pyatspi.STATE_CHECKED):
        raise Failure("the check box is ticked at the start")

    report = tab_to(recorder, "text", "Report")
    text = report.queryText()
    lines = text.getText(0, text.characterCount).split("\n")
    if not lines[0].startswith("1\t: ") or not lines[9].startswith("10\t: "):
        raise Failure("the report reads %r" % lines[:2])
    # A line is the report's own line, one potion, however the box wraps it.
    second = len(lines[0]) + 1
    line, start, end = text.getTextAtOffset(second + 3, pyatspi.TEXT_BOUNDARY_LINE_START)
    if (line, start) != (lines[1] + "\n", second):
        raise Failure("the line at the second potion reads %r from %d" % (line, start))
    word, start, end = text.getTextAtOffset(second + len("2\t: ") + 1,
                                            pyatspi.TEXT_BOUNDARY_WORD_START)
    if word.rstrip("\t ") not in ("Small", "Deep", "Mending"):
        raise Failure("the word in the second potion's type reads %r" % word)

    tab_to(recorder, "push button", "Generate")


def check_result(recorder, result):
    """What Generate made comes into view as a notification in a status bar, its message a label
    inside it, as desktop notices are; the focus stays where it was."""
    told = recorder.await_event("the result shown", lambda e: e["type"].startswith(
        "object:state-changed:showing") and e["detail1"] == 1 and e.get("role") == "notification")
    notification = told["source"]
    labels = [child.name for child in notification if child is not None
              and child.getRole() in (pyatspi.ROLE_LABEL, pyatspi.ROLE_STATIC)]
    if told["parent"] != "[status bar | ]" or labels != [result]:
        raise Failure("the result shows in %s with the labels %s" % (told["parent"], labels))
    if recorder.focuses():
        raise Failure("the result moved the focus: %s" % recorder.summary())


def check_count(recorder):
    tab_to(recorder, "spin button", NUMBER)
    for key, value in (("Up", 11), ("Down", 10)):
        recorder.clear()
        press(key)
        recorder.await_event("the count's value %d after %s" % (value, key),
                             lambda e: e["type"].endswith("accessible-value")
                             and e["role"] == "spin button" and e.get("value") == value)


def check_grid(recorder):
    tab_to(recorder, "table cell", "120")
    recorder.clear()
    press("Down")
    told = recorder.await_event("the focus on the cell below",
                                lambda e: e in recorder.focuses() and e["role"] == "table cell")
    cell = told["source"]
    table = cell.parent.queryTable()
    index = cell.getIndexInParent()
    row, column = table.getRowAtIndex(index), table.getColumnAtIndex(index)
    titles = (table.getRowHeader(row).name, table.getColumnHeader(column).name)
    if (cell.name, titles, column) != ("150", ("Small Mending", "Weight"), 1):
        raise Failure("Down reached %s in column %d with the titles %s"
                      % (describe(cell), column, titles))
    # The row read whole is read with its type's name, the first column.
    name = table.getAccessibleAt(row, 0)
    if describe(name) != "[table row header | Small Mending]":
        raise Failure("the row of %s starts with %s" % (describe(cell), describe(name)))
    pump(SETTLE)
    moves = ["%s %s" % (e["type"], e.get("name")) for e in recorder.events
             if not e["type"].startswith("object:state-changed:focused")]
    if moves:
        raise Failure("the move told more than the focus: %s" % moves)
    recorder.clear()
    press("7")
    recorder.await_event("the typed 7 as an edit of the cell",
                         lambda e: e["type"].startswith("object:text-changed:insert")
                         and e["data"] == "7" and e["role"] == "table cell")


def check_shortcuts(recorder, frame):
    """Alt+R goes to the report, where an Alt combination types nothing and Alt+G presses
    Generate with the focus left where it is; Generate tells its shortcut as its key binding."""
    recorder.clear()
    press("alt+r")
    report = recorder.await_event("the focus on the report after Alt+R",
                                  lambda e: e in recorder.focuses() and e["name"] == "Report")
    text = report["source"].queryText()
    before = text.getText(0, -1)
    recorder.clear()
    press("alt+x")
    pump(SETTLE)
    if text.getText(0, -1) != before:
        raise Failure("Alt+X typed into the report: %s" % recorder.summary())
    press("alt+g")
    recorder.await_event("the new report after Alt+G", lambda e: e["type"].startswith(
        "object:text-changed:insert") and e.get("name") == "Report")
    pump(SETTLE)
    if recorder.focuses() or text.getText(0, -1) == before:
        raise Failure("Alt+G in the report gave %s" % recorder.summary())
    # The same result again is told again.
    check_result(recorder, "10 potions")
    generate = next(o for o in descendants(frame) if o.name == "Generate")
    binding = generate.queryAction().getKeyBinding(0)
    if binding.split(";")[-1] != "Alt+G":
        raise Failure("Generate's key binding is %r" % binding)


def check_box(recorder):
    tab_to(recorder, "check box", "Edit Potion List")
    recorder.clear()
    press("space")
    recorder.await_event("the check box ticked",
                         lambda e: e["type"].startswith("object:state-changed:checked")
                         and e["detail1"] == 1 and e["role"] == "check box")


def check(program, folder, work):
    window = Window(program, folder, work)
    try:
        recorder = Recorder()
        frame = window.find()
        check_frame(frame)
        check_walk(recorder, frame)
        check_count(recorder)
        check_grid(recorder)
        check_box(recorder)
        check_shortcuts(recorder, frame)
        warnings = [line for line in window.errors().splitlines() if "ccessib" in line]
        if warnings:
            raise Failure("accessibility warnings on standard error: %s" % warnings[:3])
        window.end_cleanly()
    finally:
        window.stop()


run(check)
