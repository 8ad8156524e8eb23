#!/usr/bin/python3
"""The program as a screen reader sees it, over AT-SPI, in a real window.

Usage: accessibility_test.py PROGRAM

Runs its own X server (Xvfb, display chosen by the server), a private session bus and
accessibility bus, and the program on a fresh data folder; then, through pyatspi: the application
is found by name, its 30 keys are listed by their spoken names, pressing seven, plus, eight and
equals shows 15.00 in the first row and announces it, the category button's menu lists the categories and a choice
from it is made, a message box is read and its OK pressed, and Exit ends the program.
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
NEEDED = ["Xvfb", "dbus-run-session", "dbus-send", "/usr/libexec/at-spi-bus-launcher"]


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

    bar = child(app, "menu bar")
    press(child(bar, "push button", "Area"))
    menu = wait_for("the category menu", lambda: child(app, "popup menu"))
    items = [c.name for c in menu]
    assert items[0] == "Temperature" and "Currency" in items and len(items) == 14, items
    press(child(menu, "menu item", "Length"))
    wait_for("the category button showing Length",
             lambda: child(child(app, "menu bar"), "push button", "Length"))

    press(child(child(app, "menu bar"), "push button", "Menu"))
    menu = wait_for("Menu's menu", lambda: child(app, "popup menu"))
    press(child(menu, "menu item", "View memory"))
    alert = wait_for("the memory box", lambda: child(app, "alert"))
    text = child(alert, "label").name
    assert "0.00" in text, text
    press(child(alert, "push button", "OK"))
    wait_for("the box to close", lambda: child(app, "alert") is None)

    press(child(child(app, "menu bar"), "push button", "Menu"))
    menu = wait_for("Menu's menu", lambda: child(app, "popup menu"))
    press(child(menu, "menu item", "Exit"))
    wait_for("the program to end", lambda: run.poll() is not None)
    assert run.returncode == 0, run.stderr.read()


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
