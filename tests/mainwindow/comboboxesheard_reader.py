#!/usr/bin/python3
# Reads the combo boxes of one program over the accessibility bus, as a
# screen reader does: what the toolkit's bridge sends for each, nothing read
# inside the program. Started by mainwindow_comboboxesheard with the
# program's process id; it answers one JSON line for each line of commands
# on its standard input:
#
#   combos  every combo box the program shows, in every window it shows:
#           where it is on the screen, its name, description, role, states,
#           the names of the objects it is labelled by, its interfaces, its
#           value (a number) where it has the value interface, its actions,
#           its text where it has the text interface, the entries of its
#           list child and which of them are selected
#   events  what a screen reader was told of combo boxes since the last
#           "events": each focus and each change of a name, with the name
#           (and for a focus the label names) read at that moment
#   quit    ends the reader
#
# The first line it writes says whether it found the program on the bus.

import json
import sys
import time

import pyatspi
from gi.repository import Atspi, GLib

SKIPPED_ROLES = {
    # Lists and tables hold rows and cells, no combo box.
    pyatspi.ROLE_TABLE,
    pyatspi.ROLE_TREE_TABLE,
    pyatspi.ROLE_TREE,
    pyatspi.ROLE_LIST,
    pyatspi.ROLE_LIST_BOX,
    pyatspi.ROLE_TABLE_CELL,
    pyatspi.ROLE_LIST_ITEM,
    pyatspi.ROLE_MENU_BAR,
    pyatspi.ROLE_SCROLL_BAR,
}

events = []


def write(obj):
    sys.stdout.write(json.dumps(obj) + "\n")
    sys.stdout.flush()


def find_application(pid, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            try:
                if app is not None and app.get_process_id() == pid:
                    return app
            except GLib.Error:
                continue
        time.sleep(0.1)
    return None


def state_names(acc):
    return sorted(pyatspi.stateToString(s) for s in acc.getState().getStates())


def labelled_by(acc):
    names = []
    for relation in acc.getRelationSet():
        if relation.getRelationType() != pyatspi.RELATION_LABELLED_BY:
            continue
        for i in range(relation.getNTargets()):
            target = relation.getTarget(i)
            if target is not None:
                names.append(target.name)
    return names


def list_entries(box):
    # The list child: every entry's name, and the selected ones.
    entries = []
    selected = []
    for i in range(box.childCount):
        child = box.getChildAtIndex(i)
        if child is None or child.getRole() not in (pyatspi.ROLE_LIST, pyatspi.ROLE_LIST_BOX,
                                                    pyatspi.ROLE_TABLE, pyatspi.ROLE_TREE):
            continue
        for j in range(child.childCount):
            item = child.getChildAtIndex(j)
            if item is None:
                continue
            entries.append(item.name)
            if item.getState().contains(pyatspi.STATE_SELECTED):
                selected.append(item.name)
    return entries, selected


def describe(box):
    extents = box.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    interfaces = sorted(box.get_interfaces())
    read = {
        "x": extents.x,
        "y": extents.y,
        "width": extents.width,
        "height": extents.height,
        "role": box.getRoleName(),
        "name": box.name,
        "description": box.description,
        "states": state_names(box),
        "labelledBy": labelled_by(box),
        "interfaces": interfaces,
    }
    if "Value" in interfaces:
        read["value"] = box.queryValue().currentValue
    if "Action" in interfaces:
        action = box.queryAction()
        read["actions"] = [action.getName(i) for i in range(action.nActions)]
    if "Text" in interfaces:
        read["text"] = box.queryText().getText(0, -1)
    read["entries"], read["selected"] = list_entries(box)
    return read


def showing(acc):
    try:
        return acc.getState().contains(pyatspi.STATE_SHOWING)
    except GLib.Error:
        return False


def collect(acc, found):
    for i in range(acc.childCount):
        child = acc.getChildAtIndex(i)
        if child is None or not showing(child):
            continue
        role = child.getRole()
        if role == pyatspi.ROLE_COMBO_BOX:
            found.append(describe(child))
        elif role not in SKIPPED_ROLES:
            collect(child, found)


def on_event(event):
    source = event.source
    try:
        if source is None or source.getRole() != pyatspi.ROLE_COMBO_BOX:
            return
        if event.type.startswith("object:state-changed:focused"):
            if event.detail1:
                events.append({"kind": "focus", "name": source.name, "labelledBy": labelled_by(source)})
        elif event.type.startswith("object:property-change:accessible-name"):
            events.append({"kind": "name", "name": source.name})
    except GLib.Error:
        pass


def main():
    pid = int(sys.argv[1])
    # The library gives a program 0.8 s to answer a call before it names it
    # hung; a program laying out a window on a busy machine may take longer.
    # The test bounds each of its questions itself (two minutes, against a
    # hang), so a call here waits as long as that.
    Atspi.set_timeout(120000, 120000)
    app = find_application(pid, 30)
    if app is None:
        write({"error": "the program did not come up on the accessibility bus"})
        return 1
    # Everything is read anew from the program each time: the library would
    # otherwise answer from what it kept of earlier reads, kept up to date
    # only by the events a reader listens to (a tab shown since would still
    # read as hidden).
    app.set_cache_mask(Atspi.Cache.NONE)
    # As a screen reader listens: the toolkit sends only the kinds of event
    # someone listens to, and tells a new entry of a combo box to those who
    # listen to changes of values, as a change of its name.
    pyatspi.Registry.registerEventListener(on_event, "object:state-changed:focused",
                                           "object:property-change:accessible-name", "object:value-changed",
                                           "object:selection-changed")

    def command(channel, condition):
        line = sys.stdin.readline()
        if not line or line.strip() == "quit":
            pyatspi.Registry.stop()
            return False
        what = line.strip()
        try:
            if what == "combos":
                found = []
                collect(app, found)
                write({"combos": found})
            elif what == "events":
                write({"events": list(events)})
                events.clear()
            else:
                write({"error": "unknown command " + what})
        except Exception as error:  # anything the bus refused: said, not swallowed
            write({"error": "%s: %s" % (type(error).__name__, error)})
        return True

    GLib.io_add_watch(GLib.IOChannel.unix_new(sys.stdin.fileno()), GLib.PRIORITY_DEFAULT,
                      GLib.IOCondition.IN | GLib.IOCondition.HUP, command)
    write({"ready": True})
    pyatspi.Registry.start()
    return 0


if __name__ == "__main__":
    sys.exit(main())
