#!/usr/bin/python3
"""The program as a screen reader sees it, over AT-SPI, in a real window.

Usage: accessibility_test.py PROGRAM

Runs its own X server (Xvfb, display chosen by the server), a private session bus and
accessibility bus, and the program on a fresh data folder; then, through pyatspi: the application
is found by name, its 30 keys are listed by their spoken names, pressing seven, plus, eight and
equals shows 15.00 in the first row and announces it; from the keyboard (xdotool) Tab moves the
focus through the rows and keys with focus events, a typed 7 and Space on the focused key are
announced in the row's words, a deletion event carries the removed text, F4 opens the focused
row's picker (named for its row) with the row's unit lit and Enter chooses another; the history
and the category button's menu are named, a choice from the category menu is made, a message
box is read (its text inside it) and its OK pressed, and Exit ends the program.
Exits 77 (skipped) when the tools it needs are missing.
"""

import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import time

SKIP = 77
TIMEOUT = 15.0
NEEDED = ["Xvfb", "xdotool", "dbus-run-session", "dbus-send", "/usr/libexec/at-spi-bus-launcher"]


def wait_for(what, condition, timeout=TIMEOUT):
    """The first true value of condition() within the time-out; fails naming `what`."""
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        value = condition()
        if value:
            return value
        time.sleep(0.05)
    raise AssertionError(f"timed out waiting for {what}")


def start_xvfb():
    read, write = os.pipe()
    # -noreset: the server would refuse clients while it resets after its last one leaves.
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "800x800x24",
                               "-nolisten", "tcp", "-noreset"], pass_fds=[write],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    with os.fdopen(read) as pipe:
        number = pipe.readline().strip()
    if not number:
        raise AssertionError("Xvfb gave no display")
    return server, ":" + number


def inside_session(program):
    """Runs inside the private session bus: the accessibility bus, the program, the checks."""
    launcher = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        address = wait_for("the accessibility bus", bus_address)
        os.environ["AT_SPI_BUS_ADDRESS"] = address
        folder = pathlib.Path(os.environ["HOME"]) / "data"
        folder.mkdir()
        (folder / "Currencies.txt").write_text("2006-11-11\nEUR 1\nUSD 1.2864\n")
        run = subprocess.Popen([program, "--data-dir", str(folder)],
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        try:
            check_program(run)
        finally:
            if run.poll() is None:
                run.kill()
                run.wait()
        saved = (folder / "Quillo.txt").read_text()
        assert "category=1" in saved, "Exit through its action saved the settings:\n" + saved
    finally:
        launcher.terminate()
        launcher.wait()


def bus_address():
    answer = subprocess.run(["dbus-send", "--session", "--print-reply=literal",
                             "--dest=org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus.GetAddress"],
                            capture_output=True, text=True)
    return answer.stdout.strip() if answer.returncode == 0 else None


def check_program(run):
    import pyatspi

    def application():
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == "Quillo":
                return app
        return None

    def child(node, role, name=None):
        for c in node:
            if c is not None and c.getRoleName() == role and (name is None or c.name == name):
                return c
        return None

    def press(node):
        action = node.queryAction()
        assert action.nActions >= 1, f"{node.name!r} has no action"
        action.doAction(0)

    app = wait_for("the application named Quillo", application)
    frame = wait_for("the main window's frame", lambda: child(app, "frame", "Quillo"))
    buttons = wait_for("the keys", lambda: [c.name for c in frame
                                            if c.getRoleName() == "push button"] or None)
    assert len(buttons) == 30, buttons
    for name in ("seven", "decimal point", "plus", "memory recall", "square root", "equals"):
        assert name in buttons, f"no key named {name!r} in {buttons}"

    def key(name):
        return child(frame, "push button", name)

    def first_row_text():
        row = frame[0]
        text = row.queryText()
        return text.getText(0, -1)

    # A screen reader hears of each new result: the row's name changes, and says so.
    from gi.repository import GLib
    heard = []
    pyatspi.Registry.registerEventListener(
        lambda event: heard.append(event.source.name if event.source else ""),
        "object:property-change:accessible-name")

    def announced(ending):
        GLib.MainContext.default().iteration(False)
        return any(name.endswith(ending) for name in heard)

    for name in ("seven", "plus", "eight", "equals"):
        press(key(name))
    wait_for("15.00 in the first row", lambda: first_row_text() == "15.00")
    assert frame[0].name.endswith(", 15.00"), frame[0].name
    wait_for("the result announced", lambda: announced(", 15.00"))
    assert key("seven").queryAction().getKeyBinding(0).endswith("7")

    check_keyboard(run, pyatspi, app, frame, child)

    bar = child(app, "menu bar")
    press(child(bar, "push button", "Area"))
    menu = wait_for("the category menu", lambda: child(app, "popup menu"))
    assert menu.name == "Category", menu.name
    items = [c.name for c in menu]
    assert items[0] == "Temperature" and "Currency" in items and len(items) == 14, items
    press(child(menu, "menu item", "Length"))
    wait_for("the category button showing Length",
             lambda: child(child(app, "menu bar"), "push button", "Length"))

    press(child(child(app, "menu bar"), "push button", "Menu"))
    menu = wait_for("Menu's menu", lambda: child(app, "popup menu"))
    press(child(menu, "menu item", "View memory"))
    alert = wait_for("the memory box", lambda: child(app, "alert"))
    label = child(alert, "label")
    text = label.name
    assert "0.00" in text, text
    box = alert.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    inner = label.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    assert inner.width > 0 and inner.height > 0, inner
    assert (box.x <= inner.x and inner.x + inner.width <= box.x + box.width and
            box.y <= inner.y and inner.y + inner.height <= box.y + box.height), (box, inner)
    press(child(alert, "push button", "OK"))
    wait_for("the box to close", lambda: child(app, "alert") is None)

    press(child(child(app, "menu bar"), "push button", "Menu"))
    menu = wait_for("Menu's menu", lambda: child(app, "popup menu"))
    press(child(menu, "menu item", "Exit"))
    wait_for("the program to end", lambda: run.poll() is not None)
    assert run.returncode == 0, run.stderr.read()


def check_keyboard(run, pyatspi, app, frame, child):
    """The keyboard's focus, the announcements it brings, and the picker from its key."""
    from gi.repository import GLib
    focused, announced, deleted = [], [], []

    def source_name(event):
        """The name of the event's object; None for one gone by the time it is asked."""
        try:
            return event.source.name
        except Exception:
            return None

    pyatspi.Registry.registerEventListener(
        lambda e: e.detail1 and focused.append(source_name(e)), "object:state-changed:focused")
    pyatspi.Registry.registerEventListener(lambda e: announced.append(str(e.any_data)),
                                           "object:announcement")
    pyatspi.Registry.registerEventListener(
        lambda e: deleted.append((source_name(e), str(e.any_data))), "object:text-changed:delete")

    def events(what, condition):
        def seen():
            GLib.MainContext.default().iteration(False)
            return condition()
        return wait_for(what, seen)

    window = wait_for("the program's window", lambda: subprocess.run(
        ["xdotool", "search", "--pid", str(run.pid)], capture_output=True,
        text=True).stdout.split())[-1]
    subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True)

    def keys(*names):
        subprocess.run(["xdotool", "key", "--delay", "60", *names], check=True)

    keys("Escape")
    events("the cleared row announced", lambda: announced and announced[-1].endswith(", 0.00"))
    keys("7")
    events("7 announced in the row's words", lambda: "Sq.Meter, 7.00" in announced)
    for name, part in (("Tab", "Sq.Meter, 7.00"), ("Tab", "Sq.Centimeter, 70000.00"),
                       ("Tab", "equals"),  # the key last pressed
                       ("Up", "three"), ("Up", "six"), ("Left", "five"), ("Up", "eight"),
                       ("Left", "seven")):
        keys(name)
        events(f"the focus on {part} after {name}", lambda: focused and focused[-1] == part)
    keys("space")
    events("Space pressed the focused key", lambda: "Sq.Meter, 77.00" in announced)
    events("the deletion of 7.00", lambda: ("Sq.Meter, 77.00", "7.00") in deleted)
    expression = child(frame, "text")
    events("the deletion of the line's 7", lambda: (expression.name, "7") in deleted)

    keys("shift+Tab")
    events("the focus on the second row",
           lambda: (focused[-1] or "").startswith("Sq.Centimeter"))
    keys("F4")
    menu = wait_for("the second row's picker", lambda: child(app, "popup menu"))
    assert menu.name == "Unit for the second row", menu.name
    lit = [c.name for c in menu if c.getState().contains(pyatspi.STATE_FOCUSED)]
    assert lit == ["cm², Sq.Centimeter"], lit
    keys("Down", "Return")
    wait_for("the picker closed", lambda: child(app, "popup menu") is None)
    wait_for("the second row in inches", lambda: frame[1].name == "Sq.Inch, 119350.24")
    events("the focus back on the second row", lambda: focused[-1] == "Sq.Inch, 119350.24")

    keys("ctrl+h")
    menu = wait_for("the history", lambda: child(app, "popup menu"))
    assert menu.name == "History", menu.name
    keys("Escape")
    wait_for("the history closed", lambda: child(app, "popup menu") is None)


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--inside-session":
        inside_session(sys.argv[2])
        return 0
    missing = [tool for tool in NEEDED if shutil.which(tool) is None]
    try:
        import pyatspi  # noqa: F401
    except ImportError:
        missing.append("python3-pyatspi")
    if missing:
        print("skipped: missing " + ", ".join(missing))
        return SKIP
    program = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory() as home:
        server, display = start_xvfb()
        try:
            runtime = pathlib.Path(home) / "runtime"
            runtime.mkdir(mode=0o700)
            environment = dict(os.environ, DISPLAY=display, HOME=home,
                               XDG_RUNTIME_DIR=str(runtime), XDG_CACHE_HOME=home + "/cache")
            for name in ("AT_SPI_BUS_ADDRESS", "DBUS_SESSION_BUS_ADDRESS", "QUILLO_HOME",
                         "NO_AT_BRIDGE"):
                environment.pop(name, None)
            session = subprocess.run(["dbus-run-session", "--", sys.executable, __file__,
                                      "--inside-session", program], env=environment,
                                     timeout=120)
            return session.returncode
        finally:
            server.terminate()
            server.wait()


if __name__ == "__main__":
    sys.exit(main())
