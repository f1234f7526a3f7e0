#!/usr/bin/python3
"""Print what a person can read in raz's windows, through the accessibility bus.

    atspi_dump.py [WINDOW-REGEX]

One line per showing control: <window> | <role> | <name> | <text or value>, where
<window> is the nearest enclosing window (top-level, dialog or inner window).
With WINDOW-REGEX only controls inside a window whose title matches are printed.
Exits 2 when raz is not on the accessibility bus.
"""
import re
import sys

import pyatspi

WINDOW_ROLES = {pyatspi.ROLE_FRAME, pyatspi.ROLE_DIALOG, pyatspi.ROLE_INTERNAL_FRAME,
                pyatspi.ROLE_WINDOW, pyatspi.ROLE_ALERT}
MAX_NODES = 6000


def text_of(acc):
    try:
        t = acc.queryText()
        return t.getText(0, t.characterCount)
    except Exception:
        pass
    try:
        return str(acc.queryValue().currentValue)
    except Exception:
        return ""


def walk(acc, titles, pattern, out, budget):
    if budget[0] <= 0:
        return
    budget[0] -= 1
    try:
        states = acc.getState()
        if not states.contains(pyatspi.STATE_SHOWING) and acc.getRole() != pyatspi.ROLE_APPLICATION:
            return
        role = acc.getRole()
        name = acc.name or ""
    except Exception:
        return
    if role in WINDOW_ROLES:
        titles = titles + [name]
    if pattern is None or any(pattern.search(t) for t in titles):
        text = text_of(acc) if role not in WINDOW_ROLES else ""
        if name or text:
            label = titles[-1] if titles else ""
            out.append("%s | %s | %s | %s" % (label, acc.getRoleName(),
                                              name.replace("\n", " "), text.replace("\n", " / ")))
    try:
        count = acc.childCount
    except Exception:
        return
    for i in range(min(count, 2000)):
        try:
            child = acc.getChildAtIndex(i)
        except Exception:
            continue
        if child is not None:
            walk(child, titles, pattern, out, budget)


def main():
    pattern = re.compile(sys.argv[1]) if len(sys.argv) > 1 and sys.argv[1] else None
    desktop = pyatspi.Registry.getDesktop(0)
    found = False
    out = []
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is None or (app.name or "") != "raz":
            continue
        found = True
        walk(app, [], pattern, out, [MAX_NODES])
    if not found:
        print("raz is not on the accessibility bus", file=sys.stderr)
        return 2
    sys.stdout.write("\n".join(out) + ("\n" if out else ""))
    return 0


if __name__ == "__main__":
    sys.exit(main())
