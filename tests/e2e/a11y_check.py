#!/usr/bin/python3
"""Reads the running fretora through the accessibility bus (AT-SPI), as a screen reader
does, screen after screen while the test driver walks the program (its "a11y" scenario).

    a11y_check.py <folder> <pid>

For each <folder>/<n>.screen the driver writes, it walks the accessible tree of the
program's window and reports, for that screen:
  - every control that can take the focus or be pressed, and has no name;
  - every text field without a name, and text fields that share one;
  - every table column without a header, progress bar without a name, and drop-down
    list without a label tied to it;
  - every line "expect <role> <state|-> <name>" or "hidden <role> <name>" of the
    screen file that the tree does not bear out (the driver's word for what the
    screen's controls are, and for what the open menu covers);
  - every line "rowaction <header> <name>" that no table shown bears out: a row whose
    last cell, in sight, is read as <name> under the column header <header> (a row's
    action, met while reading the row);
  - every table that Tab or Shift+Tab does not leave with one press (the driver's walk,
    in the screen file);
then writes <folder>/<n>.read so that the driver goes on. It prints one line per screen,
"screen <name> actionable <count> unnamed <count>", and one line per finding, and ends
with 1 when anything was found, with 2 when the program or the driver went away or never
appeared on the bus, and with 0 otherwise.
"""
import os
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

R = Atspi.Role
S = Atspi.StateType

# Roles that a user presses or changes.
ACTIONABLE = {
    R.PUSH_BUTTON, R.TOGGLE_BUTTON, R.CHECK_BOX, R.RADIO_BUTTON, R.MENU_ITEM,
    R.CHECK_MENU_ITEM, R.RADIO_MENU_ITEM, R.COMBO_BOX, R.LINK, R.PAGE_TAB, R.SPIN_BUTTON,
    R.SLIDER, R.LIST_ITEM, R.TABLE, R.LIST, R.TREE_TABLE, R.TREE, R.SCROLL_BAR,
}
TEXT = {R.TEXT, R.PASSWORD_TEXT, R.ENTRY, R.EDITBAR}
# Their items are the model's data; the table as a whole is checked.
ITEM_VIEWS = {R.TABLE, R.TREE_TABLE, R.TREE}
# Not pressed, but read out: they need a name too.
INDICATORS = {R.PROGRESS_BAR}
WAIT_S = 120


def alive(pid):
    """Whether the process runs (a zombie waiting for its parent does not)."""
    try:
        with open(f"/proc/{pid}/stat", encoding="ascii") as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False


def find_app(pid):
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except gi.repository.GLib.Error:
            continue
    return None


def describe(node):
    """Where a node sits: its role and the names of its named ancestors."""
    path = []
    parent = node.get_parent()
    while parent is not None and len(path) < 3:
        try:
            name = parent.get_name()
            if name:
                path.append(f"{parent.get_role_name()} '{name}'")
            if parent.get_role() in (R.FRAME, R.APPLICATION):
                break
            parent = parent.get_parent()
        except gi.repository.GLib.Error:
            break
    where = " in " + " < ".join(path) if path else ""
    # The first names inside it help to find it.
    inside = []
    try:
        for i in range(min(node.get_child_count(), 12)):
            child = node.get_child_at_index(i)
            name = (child.get_name() or "").strip() if child is not None else ""
            if name and len(inside) < 3:
                inside.append(name.replace("\n", " ")[:30])
    except gi.repository.GLib.Error:
        pass
    return node.get_role_name() + where + (f" (holding '{', '.join(inside)}')" if inside else "")


def labelled(node):
    """Whether a label is tied to the node (a buddy, LABELLED_BY)."""
    for relation in node.get_relation_set() or []:
        if relation.get_relation_type() == Atspi.RelationType.LABELLED_BY and relation.get_n_targets() > 0:
            return True
    return False


def shown_nodes(app):
    """The application and every node shown in it, item views included but not their
    items (the model's data). A node gone while read is skipped."""
    pending = [app]
    while pending:
        node = pending.pop()
        try:
            if node is not app and not node.get_state_set().contains(S.SHOWING):
                continue
            yield node
            if node.get_role() in ITEM_VIEWS:
                continue
            for i in range(min(node.get_child_count(), 400)):
                child = node.get_child_at_index(i)
                if child is not None:
                    pending.append(child)
        except gi.repository.GLib.Error:
            continue


def check_expectations(app, expected, hidden):
    """The driver's lines "expect <role> <state|-> <name>": a node shown with that name
    is read with that role (and state: selected, unselected, expanded, collapsed); and
    "hidden <role> <name>": no node shown with that role and name is offered."""
    shown = [node for node in shown_nodes(app) if node.get_role() not in ITEM_VIEWS]
    findings = []
    for role, name in hidden:
        if any((n.get_name() or "").strip() == name and n.get_role_name().replace(" ", "_") == role for n in shown):
            findings.append(f"'{name}' ({role.replace('_', ' ')}) is read though it is covered")
    for role, state, name in expected:
        nodes = [n for n in shown if (n.get_name() or "").strip() == name]
        if not nodes:
            findings.append(f"nothing is read as '{name}' (expected a {role})")
            continue
        wanted = [n for n in nodes if n.get_role_name().replace(" ", "_") == role]
        if not wanted:
            read = sorted({n.get_role_name() for n in nodes})
            findings.append(f"'{name}' is read as {' or '.join(read)}, not as {role.replace('_', ' ')}")
            continue
        states = wanted[0].get_state_set()
        checks = {
            "selected": states.contains(S.SELECTED),
            "unselected": not states.contains(S.SELECTED),
            "expanded": states.contains(S.EXPANDABLE) and states.contains(S.EXPANDED),
            "collapsed": states.contains(S.EXPANDABLE) and not states.contains(S.EXPANDED),
        }
        if state != "-" and not checks.get(state, False):
            findings.append(f"'{name}' ({role.replace('_', ' ')}) is not read as {state}")
    return findings


def check_row_actions(app, expected):
    """The driver's lines "rowaction <header> <name>": a table shown has a row whose last
    cell is read as <name>, in sight, under a last column headed <header>."""
    if not expected:
        return []
    tables = [node for node in shown_nodes(app) if node.get_role() in ITEM_VIEWS]

    def holds(table, header, name):
        try:
            columns = table.get_n_columns()
            if columns < 1:
                return False
            head = table.get_column_header(columns - 1)
            if head is None or (head.get_name() or "").strip() != header:
                return False
            for row in range(min(table.get_n_rows(), 400)):
                cell = table.get_accessible_at(row, columns - 1)
                if (cell is not None and (cell.get_name() or "").strip() == name
                        and cell.get_state_set().contains(S.SHOWING)):
                    return True
        except Exception:  # no table interface, or gone while read
            return False
        return False

    return [f"no table shown has a row ending in '{name}' under '{header}'"
            for header, name in expected if not any(holds(t, header, name) for t in tables)]


def read_screen(app):
    """(actionable, findings) of the window shown."""
    actionable = 0
    findings = []
    field_names = []
    pending = [app]
    while pending:
        node = pending.pop()
        try:
            role = node.get_role()
            states = node.get_state_set()
            if node is not app and not states.contains(S.SHOWING):
                continue
            name = (node.get_name() or "").strip()
            focusable = states.contains(S.FOCUSABLE)
            if role == R.COMBO_BOX and not labelled(node):
                # Its name is the entry chosen; what it chooses comes from its label.
                findings.append("drop-down list without a label: " + describe(node))
            if role in INDICATORS and not name:
                findings.append("indicator without a name: " + describe(node))
            if role in TEXT:
                actionable += 1
                if not name:
                    findings.append("text field without a name: " + describe(node))
                else:
                    field_names.append(name)
            elif role in ACTIONABLE or (focusable and role not in (R.TABLE_CELL, R.LABEL)):
                if role in (R.LIST_ITEM, R.SCROLL_BAR) and not focusable:
                    pass
                else:
                    actionable += 1
                    if not name:
                        findings.append("control without a name: " + describe(node))
            if role in ITEM_VIEWS:
                try:
                    columns = node.get_n_columns()
                except Exception:  # no table interface
                    columns = 0
                for column in range(columns):
                    header = node.get_column_header(column)
                    title = (header.get_name() or "").strip() if header is not None else ""
                    if not title:
                        findings.append(f"table column {column + 1} without a header: " + describe(node))
                continue
            count = node.get_child_count()
            for i in range(min(count, 400)):
                child = node.get_child_at_index(i)
                if child is not None:
                    pending.append(child)
        except gi.repository.GLib.Error:
            continue  # gone while read: the next screen reads it again
    # Two fields read alike cannot be told apart by ear.
    for name in sorted({n for n in field_names if field_names.count(n) > 1}):
        findings.append(f"text fields with the same name: '{name}' ({field_names.count(name)} times)")
    return actionable, findings


def main():
    folder, pid = sys.argv[1], int(sys.argv[2])
    app = None
    found_any = False
    screen = 1
    while True:
        started = time.monotonic()
        path = os.path.join(folder, f"{screen}.screen")
        while not os.path.exists(path):
            if os.path.exists(os.path.join(folder, "end")):
                print(f"screens read: {screen - 1}")
                return 1 if found_any else 0
            if not alive(pid):
                print(f"FAIL: fretora ended before screen {screen}")
                return 2
            if time.monotonic() - started > WAIT_S:
                print(f"FAIL: no screen {screen} after {WAIT_S} s")
                return 2
            time.sleep(0.05)
        with open(path, encoding="utf-8") as f:
            lines = f.read().splitlines()
        name = lines[0]
        while app is None:
            app = find_app(pid)
            if app is None:
                if time.monotonic() - started > WAIT_S:
                    print("FAIL: fretora is not on the accessibility bus")
                    return 2
                time.sleep(0.1)
        actionable, findings = read_screen(app)
        expected = [line.split(" ", 3)[1:] for line in lines[1:] if line.startswith("expect ")]
        hidden = [line.split(" ", 2)[1:] for line in lines[1:] if line.startswith("hidden ")]
        findings += check_expectations(app, expected, hidden)
        row_actions = [line.split(" ", 2)[1:] for line in lines[1:] if line.startswith("rowaction ")]
        findings += check_row_actions(app, row_actions)
        for line in lines[1:]:
            if not line.startswith("table "):
                continue
            _, table, forward, backward = line.split()
            if forward != "1" or backward != "1":
                findings.append(f"table {table} kept the focus (Tab: {forward} presses to leave, "
                                f"Shift+Tab: {backward}; 0 is never)")
        print(f"screen {name} actionable {actionable} unnamed {sum('without a name' in f for f in findings)}"
              f" findings {len(findings)}")
        for finding in sorted(set(findings)):
            times = findings.count(finding)
            print(f"  {name}: {finding}" + (f" (x{times})" if times > 1 else ""))
        found_any = found_any or bool(findings)
        sys.stdout.flush()
        with open(os.path.join(folder, f"{screen}.read"), "w", encoding="utf-8"):
            pass
        screen += 1


if __name__ == "__main__":
    sys.exit(main())
