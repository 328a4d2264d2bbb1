#!/usr/bin/python3
"""A screen reader's view of the running program, read over the AT-SPI bus:
logs in with the login window's OK button, then reads the register page's
field names. Exit 0 when they are all there, 1 when not, 77 when the bus
gives no access at all."""
import sys
import time

import pyatspi

WANTED = ["Starting balance", "Row 1 Check number", "Row 5 Balance", "Row 12 Payment",
          "Row 29 Description", "Row 31 Balance", "Date column title"]


def walk(node, depth=0):
    if node is None or depth > 40:
        return
    yield node
    for i in range(node.childCount):
        try:
            child = node.getChildAtIndex(i)
        except Exception:
            continue
        yield from walk(child, depth + 1)


def find_application(name, timeout):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name.lower() == name.lower():
                return app
        time.sleep(0.2)
    return None


def wait_for(app, predicate, timeout):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        found = [n for n in walk(app) if predicate(n)]
        if found:
            return found
        time.sleep(0.2)
    return []


def main():
    try:
        pyatspi.Registry.getDesktop(0)
    except Exception as error:  # no registry on the bus
        print(f"SKIP: the AT-SPI registry does not answer: {error}")
        return 77
    app = find_application(sys.argv[1] if len(sys.argv) > 1 else "quillane", 20)
    if app is None:
        print("FAIL: the program never appeared on the AT-SPI bus")
        return 1

    ok = wait_for(app, lambda n: n.getRoleName() == "push button" and n.name == "OK", 10)
    if not ok:
        print("FAIL: the login window's OK button is not on the bus")
        return 1
    password = [n for n in walk(app) if n.getRoleName() == "password text"]
    print(f"login password field: {[n.name for n in password]}")
    if [n.name for n in password] != ["Password"]:
        print("FAIL: the login's password field is not a protected text named Password")
        return 1
    ok[0].queryAction().doAction(0)

    fields = wait_for(app, lambda n: n.name == "Row 31 Balance", 15)
    if not fields:
        print("FAIL: the register page's fields never appeared")
        return 1
    page = fields[0].parent
    texts = [n for n in walk(page) if n.getRoleName() in ("text", "entry", "password text")]
    names = [n.name for n in texts]
    print(f"register page: {len(texts)} text fields, for example {names[:3]}")
    missing = [w for w in WANTED if w not in names]
    nameless = sum(1 for name in names if not name.strip())
    if missing or nameless or len(texts) < 225:
        print(f"FAIL: missing {missing}, {nameless} without a name, {len(texts)} fields")
        return 1
    print("register page names read over AT-SPI: all 225 fields named")
    return 0


if __name__ == "__main__":
    sys.exit(main())
