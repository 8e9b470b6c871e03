#!/usr/bin/python3
"""Reads what the running kotonami window shows, as a screen reader does,
through AT-SPI.

    atspi.py apps     each application on the accessibility bus, with its
                      windows and whether each shows
    atspi.py shown    whether the window is on the accessibility bus now
    atspi.py turn     the question as "TEXT<tab>NAME", then "TOP<tab>TEXT<tab>NAME"
                      per answer slot: each verse as it is written (its
                      description) and as a screen reader says it (its name)
    atspi.py pointed  what a screen reader finds at the centre of each verse
                      as drawn, as a touch screen's exploration and Orca's
                      mouse review ask for it: "ROLE<tab>NAME<tab>TEXT" a
                      verse, the deepest object at that point, TEXT what it
                      offers for review (empty where it has no text)
    atspi.py bar      the answer-time bar's value
    atspi.py full     the answer-time bar's value when full, its maximum
    atspi.py alerts   "TITLE<tab>TEXT" for each message box that is open
    atspi.py press NAME
                      presses the push button of that name, in the window or
                      in a message box, with its own action, as a screen
                      reader's user does
"""
import sys
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

APP = "kotonami"


def application():
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_name() == APP:
            return app
    return None


def children(node):
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is not None:
            yield child


def descendants(node):
    for child in children(node):
        yield child
        yield from descendants(child)


def window(app):
    return next(w for w in children(app) if w.get_name() == "Form1")


# Roles are compared by their enum: their display names change between
# releases (AT-SPI 2.56 calls a push button "button").
Role = Atspi.Role


def find(node, role, name=None, prefix=None):
    for child in descendants(node):
        if child.get_role() != role:
            continue
        if name is not None and child.get_name() != name:
            continue
        if prefix is not None and not child.get_name().startswith(prefix):
            continue
        return child
    raise LookupError(f"no {role.value_nick} {name or prefix or ''}")


def top(node):
    return node.get_extents(Atspi.CoordType.WINDOW).y


def apps():
    desktop = Atspi.get_desktop(0)
    for app in children(desktop):
        print(f"{app.get_name() or '(no name)'} (pid {app.get_process_id()})")
        for win in children(app):
            showing = win.get_state_set().contains(Atspi.StateType.SHOWING)
            print(f"    {win.get_role().value_nick} \"{win.get_name()}\""
                  f"{'' if showing else ', not showing'}")
    if desktop.get_child_count() == 0:
        print("no application")
    return 0


def shown():
    app = application()
    try:
        return 0 if app is not None and window(app) is not None else 1
    except StopIteration:
        return 1


def press(name):
    app = application()
    for button in descendants(app):
        if button.get_role() == Role.PUSH_BUTTON and button.get_name() == name:
            for i in range(button.get_n_actions()):
                # Newer libatspi names this get_name; Debian 12's has only
                # the old name, which the newer one calls deprecated.
                with warnings.catch_warnings():
                    warnings.simplefilter("ignore", DeprecationWarning)
                    name_of_action = button.get_action_name(i)
                if name_of_action == "Press":
                    button.do_action(i)
                    return 0
            print(f"the button {name} has no Press action", file=sys.stderr)
            return 1
    print(f"no push button {name}", file=sys.stderr)
    return 1


def turn():
    form = window(application())
    question = find(form, Role.LABEL, prefix="問題")
    panel = find(form, Role.FILLER, name="解答")
    print(f"{question.get_description()}\t{question.get_name()}")
    for label in children(panel):
        print(f"{top(label) - top(panel)}\t{label.get_description()}\t{label.get_name()}")
    return 0


def verses(form):
    """The question's label and the answer slots', each with the part of
    it that its panel shows."""
    for panel, labels in ((find(form, Role.FILLER, name="問題"),
                           [find(form, Role.LABEL, prefix="問題")]),
                          (find(form, Role.FILLER, name="解答"), None)):
        clip = panel.get_extents(Atspi.CoordType.SCREEN)
        for label in labels or list(children(panel)):
            box = label.get_extents(Atspi.CoordType.SCREEN)
            left, top = max(box.x, clip.x), max(box.y, clip.y)
            right = min(box.x + box.width, clip.x + clip.width)
            bottom = min(box.y + box.height, clip.y + clip.height)
            yield label, (left + right) // 2, (top + bottom) // 2


def at_point(node, x, y):
    """The deepest object at screen point X, Y below NODE."""
    while True:
        child = node.get_accessible_at_point(x, y, Atspi.CoordType.SCREEN)
        if child is None or child == node:
            return node
        node = child


def pointed():
    form = window(application())
    for _, x, y in verses(form):
        found = at_point(form, x, y)
        text = ""
        if "Text" in found.get_interfaces():
            text = Atspi.Text.get_text(found, 0, Atspi.Text.get_character_count(found))
        role = "label" if found.get_role() == Role.LABEL else found.get_role().value_nick
        print(f"{role}\t{found.get_name()}\t{text}")
    return 0


def bar():
    form = window(application())
    print(int(find(form, Role.PROGRESS_BAR).get_current_value()))
    return 0


def full():
    form = window(application())
    print(int(find(form, Role.PROGRESS_BAR).get_maximum_value()))
    return 0


def alerts():
    for win in children(application()):
        if win.get_role() in (Role.ALERT, Role.DIALOG):
            texts = [c.get_name() for c in descendants(win) if c.get_role() == Role.LABEL]
            print(f"{win.get_name()}\t{' '.join(t for t in texts if t)}")
    return 0


if __name__ == "__main__":
    commands = {"apps": apps, "shown": shown, "turn": turn, "pointed": pointed, "bar": bar,
                "full": full, "alerts": alerts}
    if len(sys.argv) == 3 and sys.argv[1] == "press":
        sys.exit(press(sys.argv[2]))
    if len(sys.argv) != 2 or sys.argv[1] not in commands:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    sys.exit(commands[sys.argv[1]]())
