#!/usr/bin/python3
"""Runs build/brettwerk as a user would, on an X server of its own: the window appears with
the about box over it, Enter closes the box, a mouse drag plays e2-e4, the computer answers,
the log shows both moves, the about box opened by F2 while a piece is held answers a click,
a loaded position is played to a draw by repetition that the window announces, and closing
asks "Programm beenden?" before "Ja" ends the program.

The window is read as a screen reader reads it (the accessibility bus), the board by
screenshots; keys and mouse go through the X server. No sound card is needed.
Usage: WindowEndToEnd.py PATH/TO/brettwerk
"""

import faulthandler
import os
import re
import select
import signal
import subprocess
import sys
import tempfile
import time

TIMEOUT = 20  # seconds for any one thing to happen; the whole run takes a few seconds
waiting_for = "the start"


def poll(what, probe, timeout=TIMEOUT, interval=0.05, seen=None):
    """Waits until probe() gives a true value and returns it; seen() says what was there instead."""
    global waiting_for
    waiting_for = what
    deadline = time.monotonic() + timeout
    while True:
        result = probe()
        if result:
            return result
        if time.monotonic() > deadline:
            raise AssertionError(f"timed out waiting for {what}" + (f"; there was: {seen()}" if seen else ""))
        time.sleep(interval)


def check(condition, message):
    if not condition:
        raise AssertionError(message)


class Session:
    """Xvfb, openbox, a session bus and the accessibility bus, each in a process group of
    its own so that stopping them stops what they started."""

    def __init__(self, workdir):
        self.processes = []
        self.workdir = workdir
        self.display = None
        for attempt in range(3):  # another server may take the display Xvfb picked
            read_fd, write_fd = os.pipe()
            xvfb = self.start(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                              pass_fds=(write_fd,), stderr=subprocess.DEVNULL)
            os.close(write_fd)
            # Xvfb writes the number of the display it found free once it listens there.
            ready, _, _ = select.select([read_fd], [], [], TIMEOUT)
            with os.fdopen(read_fd) as displayfd:
                number = displayfd.readline().strip() if ready else ""
            if number:
                self.display = ":" + number
                break
            os.killpg(xvfb.pid, signal.SIGKILL)
        check(self.display, "the X server did not start")
        self.env = dict(os.environ, DISPLAY=self.display)
        for name in ("QT_QPA_PLATFORM", "DBUS_SESSION_BUS_ADDRESS", "SESSION_MANAGER", "WAYLAND_DISPLAY"):
            self.env.pop(name, None)
        runtime = os.path.join(workdir, "runtime")
        os.mkdir(runtime, 0o700)
        self.env["XDG_RUNTIME_DIR"] = runtime

        bus = self.start(["dbus-daemon", "--session", "--nofork", "--print-address=1"], stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().decode().strip()
        # On a busy machine the window manager can lose its race with the new server and
        # quit; it is started again until it has claimed the screen.
        self.window_manager = None

        def window_manager_ready():
            if self.window_manager is None or self.window_manager.poll() is not None:
                self.window_manager = self.start(["openbox"], stdout=subprocess.DEVNULL,
                                                 stderr=subprocess.DEVNULL)
            return "window id" in self.run("xprop", "-root", "_NET_SUPPORTING_WM_CHECK")

        poll("the window manager", window_manager_ready, timeout=3 * TIMEOUT, interval=0.2)
        self.start(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        poll("the accessibility bus", lambda: "AT_SPI_BUS" in self.run("xprop", "-root", "AT_SPI_BUS"))

    def start(self, argv, **kwargs):
        process = subprocess.Popen(argv, env=getattr(self, "env", None), start_new_session=True, **kwargs)
        self.processes.append(process)
        return process

    def run(self, *argv):
        return subprocess.run(argv, env=self.env, capture_output=True, text=True, timeout=TIMEOUT).stdout

    def stop(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                try:
                    os.killpg(process.pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    os.killpg(process.pid, signal.SIGKILL)


# ---- The window as the accessibility bus shows it --------------------------------------

def find(accessible, predicate, depth=0):
    if accessible is None or depth > 12:
        return None
    try:
        if predicate(accessible):
            return accessible
        children = [accessible.getChildAtIndex(i) for i in range(accessible.childCount)]
    except Exception:  # objects vanish while they are read
        return None
    for child in children:
        found = find(child, predicate, depth + 1)
        if found is not None:
            return found
    return None


def text_of(accessible):
    try:
        return accessible.queryText().getText(0, -1)
    except Exception:
        return ""


class Window:
    def __init__(self, session, pyatspi):
        self.session = session
        self.pyatspi = pyatspi

    def application(self):
        for app in self.pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == "Brettwerk":
                return app
        return None

    def element(self, role, name=None):
        def matches(a):
            return a.getRoleName() == role and (name is None or a.name == name)
        return find(self.application(), matches)

    def showing(self, role, name):
        element = self.element(role, name)
        return element is not None and element.getState().contains(self.pyatspi.STATE_SHOWING)

    def extents(self, accessible):
        e = accessible.queryComponent().getExtents(self.pyatspi.DESKTOP_COORDS)
        return e.x, e.y, e.width, e.height

    def board(self):
        frame = self.element("frame", "Brettwerk V1.0")
        return find(frame, lambda a: a.getRoleName() != "frame" and self.extents(a)[2:] == (320, 320))

    def log_lines(self):
        log = self.element("text")
        return text_of(log).split("\n") if log is not None else []


def x_window(session, name):
    ids = session.run("xdotool", "search", "--onlyvisible", "--name", f"^{re.escape(name)}$").split()
    return ids[0] if ids else None


def stacking(session):
    line = session.run("xprop", "-root", "_NET_CLIENT_LIST_STACKING")
    return [int(w, 16) for w in re.findall(r"0x[0-9a-f]+", line)]


def square_pixels(session, shot, board, square):
    """The RGB bytes of one square of the board (White at the bottom)."""
    bx, by, _, _ = board
    file, rank = "abcdefgh".index(square[0]), int(square[1])
    x, y = bx + 20 + 35 * file, by + 20 + 35 * (8 - rank)
    return subprocess.run(["convert", shot, "-crop", f"35x35+{x}+{y}", "-depth", "8", "rgb:-"],
                          capture_output=True, check=True, timeout=TIMEOUT).stdout


def screenshot(session, path):
    subprocess.run(["import", "-window", "root", path], env=session.env, check=True, timeout=TIMEOUT)
    return path


# A position whose black king, the computer's, has one move at a time (a8-a7 and back), while
# the user's king goes h1-g1 and back: after four moves each the start stands for the third time.
REPETITION_POSITION = "k" + " B" + " " * 5 + " " * 48 + " R" + " " * 5 + "K"


def drag(session, centre, origin, target):
    (x0, y0), (x1, y1) = centre(origin), centre(target)
    session.run("xdotool", "mousemove", str(x0), str(y0), "mousedown", "1")
    for step in range(1, 6):
        session.run("xdotool", "mousemove", str(x0 + (x1 - x0) * step // 5), str(y0 + (y1 - y0) * step // 5))
        time.sleep(0.02)
    session.run("xdotool", "mouseup", "1")


def repetition(session, window, workdir, main_id, centre):
    """Loads the position through "Spiel → Laden" and plays it to a draw by repetition, which
    the window announces in the log, the status line and a box."""
    path = os.path.join(workdir, "wiederholung.bwk")
    text = REPETITION_POSITION.encode("latin-1")
    with open(path, "wb") as record:
        record.write(bytes([len(text)]) + text + bytes(255 - len(text)) + bytes([1]))

    session.run("xdotool", "windowactivate", "--sync", main_id, "key", "alt+s")
    poll("the menu Spiel", lambda: window.showing("menu item", "Laden"))
    session.run("xdotool", "key", "l")
    dialog_id = poll("the file dialog", lambda: (w := active_window(session)) and w != main_id and w)
    session.run("xdotool", "type", "--delay", "10", path)
    # The file field may first offer its completion: Return until the dialog has gone.
    def dialog_gone():
        if x_window(session, "Brettwerk") or active_window(session) != dialog_id:
            return True
        session.run("xdotool", "key", "Return")
        time.sleep(0.5)
        return False
    poll("the file dialog to take the file", dialog_gone)
    # The game of e2-e4 holds a whole move: loading asks first; "Ja" is the default button.
    question_id = poll("the question before loading", lambda: x_window(session, "Brettwerk"))
    poll("its text", lambda: find(window.application(), lambda a: "wirklich beendet" in (a.name or "")))
    session.run("xdotool", "windowactivate", "--sync", question_id, "key", "Return")
    poll("the loaded position", lambda: window.log_lines() in ([], [""]) and x_window(session, "Brettwerk") is None,
         seen=window.log_lines)

    for number, (origin, target) in enumerate([("h1", "g1"), ("g1", "h1")] * 2, start=1):
        drag(session, centre, origin, target)
        poll(f"the computer's answer to move {number}",
             lambda: window.log_lines().count("Gegenzug:") == number, seen=window.log_lines)

    announcement = "---> Remis durch dreifache Stellungswiederholung"
    lines = poll("the draw in the log", lambda: (l := window.log_lines()) and announcement in l and l,
                 seen=window.log_lines)
    check(lines.count(announcement) == 1, f"the draw announced once: {lines}")
    check(lines[-6:] == ["Gegenzug:", "Schwarz zieht von A-7 nach A-8", "Gültiger Zug", "", announcement, ""],
          f"the log's last lines: {lines[-6:]}")
    box_id = poll("the box telling of the draw", lambda: x_window(session, "Brettwerk"))
    poll("its text", lambda: find(window.application(),
                                  lambda a: (a.name or "") == "Remis durch dreifache Stellungswiederholung."))
    poll("the status line", lambda: find(window.application(), lambda a: (a.name or "") == "Remis (Wiederholung)"))
    session.run("xdotool", "windowactivate", "--sync", box_id, "key", "Return")
    poll("the box to close", lambda: x_window(session, "Brettwerk") is None)

    # No move is possible any more, and a try says why.
    drag(session, centre, "h1", "g1")
    poll("the refused move's reason",
         lambda: find(window.application(), lambda a: (a.name or "") == "Die Partie ist remis."))


def box_during_drag(session, window, main_id, centre):
    """F2 while a piece is held opens the about box; the drag makes way for it, and the box
    answers a click on its button. The pawn stays on its square."""
    x0, y0 = centre("d2")
    session.run("xdotool", "windowactivate", "--sync", main_id)
    session.run("xdotool", "mousemove", str(x0), str(y0), "mousedown", "1")
    for step in range(1, 5):
        session.run("xdotool", "mousemove", str(x0), str(y0 - 5 * step))
        time.sleep(0.02)
    session.run("xdotool", "key", "F2")
    poll("the about box over the drag", lambda: x_window(session, "Programminfo"))
    session.run("xdotool", "mouseup", "1")
    ok = poll("the about box's OK button", lambda: window.element("push button", "OK"))
    x, y, w, h = window.extents(ok)
    session.run("xdotool", "mousemove", str(x + w // 2), str(y + h // 2), "click", "1")
    poll("the about box to close on the click", lambda: x_window(session, "Programminfo") is None)
    check(find(window.application(), lambda a: (a.name or "") == "Gültiger Zug") is not None and
          find(window.application(), lambda a: (a.name or "") == "Ungültiger Zug") is None,
          "the drag ended by the box was reported as a refused move")
    check(window.log_lines().count("Gegenzug:") == 1, f"a move was played: {window.log_lines()}")

    # A menu opened by Alt while a piece is held: the piece goes back, the menu takes the keys.
    session.run("xdotool", "mousemove", str(x0), str(y0), "mousedown", "1")
    for step in range(1, 5):
        session.run("xdotool", "mousemove", str(x0), str(y0 - 5 * step))
        time.sleep(0.02)
    session.run("xdotool", "key", "alt+s")
    poll("the menu Spiel over the drag", lambda: window.showing("menu item", "Laden"))
    session.run("xdotool", "key", "Escape")
    session.run("xdotool", "key", "Escape")
    poll("the menu to close", lambda: not window.showing("menu item", "Laden"))
    session.run("xdotool", "mouseup", "1")
    check(find(window.application(), lambda a: (a.name or "") == "Ungültiger Zug") is None,
          "the drag ended by the menu was reported as a refused move")


def active_window(session):
    return session.run("xdotool", "getactivewindow").strip() or None


def run_session(play):
    """Runs play(session, program, workdir) on an X session of its own, for the program named
    on the command line."""
    # Should anything hang, stop with a message (and the processes cleaned up) before the
    # test's time runs out; should even that hang, say where.
    def overdue(signum, frame):
        raise AssertionError(f"the whole run took more than 150 s, waiting for {waiting_for}")
    signal.signal(signal.SIGALRM, overdue)
    signal.alarm(150)
    faulthandler.dump_traceback_later(105, exit=True)
    program = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory() as workdir:
        session = Session(workdir)
        try:
            play(session, program, workdir)
        finally:
            session.stop()


def main():
    run_session(play)
    print("end-to-end: window, about box, a move by mouse, the computer's answer, the log, a box during a drag, "
          "a draw by repetition and closing all right")


def launch(session, program, workdir):
    """Starts the program on the session's display and accessibility bus, with a configuration
    folder of its own; returns the process, the pyatspi module and the window's reader."""
    os.environ.update(DISPLAY=session.env["DISPLAY"],
                      DBUS_SESSION_BUS_ADDRESS=session.env["DBUS_SESSION_BUS_ADDRESS"])
    import pyatspi  # reads the display's accessibility bus when imported

    config = os.path.join(workdir, "config")
    os.mkdir(config)
    env = dict(session.env, XDG_CONFIG_HOME=config, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
    brettwerk = subprocess.Popen([program], env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    return brettwerk, pyatspi, Window(session, pyatspi)


def answer_yes_and_end(session, window, brettwerk):
    """Answers the closing question with "Ja" and waits for the program to end cleanly."""
    poll("the buttons Ja and Nein",
         lambda: window.element("push button", "Ja") and window.element("push button", "Nein"))
    question_id = poll("the question's window", lambda: x_window(session, "Brettwerk"))
    session.run("xdotool", "windowactivate", "--sync", question_id, "key", "Return")
    code = poll("the program to end", lambda: brettwerk.poll() is not None and [brettwerk.returncode])[0]
    check(code == 0, f"the program's exit code {code}")


def stop(brettwerk):
    """Kills the program if it still runs and shows what it printed."""
    if brettwerk.poll() is None:
        brettwerk.kill()
    output = brettwerk.communicate()[0].decode(errors="replace")
    if output:
        print("brettwerk said:\n" + output)


def close_about_box(session, window):
    """Waits for the window with the about box over it, closes the box with Enter as a user
    would once it has the focus, and returns the window's X id."""
    main_id = poll("the window \"Brettwerk V1.0\"", lambda: x_window(session, "Brettwerk V1.0"))
    about_id = poll("the about box", lambda: x_window(session, "Programminfo"))
    poll("the about box on top of the window",
         lambda: stacking(session).index(int(about_id)) > stacking(session).index(int(main_id)))
    poll("the about box's OK button", lambda: window.element("push button", "OK"))
    session.run("xdotool", "windowactivate", "--sync", about_id, "key", "Return")
    poll("the about box to close", lambda: x_window(session, "Programminfo") is None)
    return main_id


def play(session, program, workdir):
    brettwerk, pyatspi, window = launch(session, program, workdir)
    try:
        main_id = close_about_box(session, window)
        check(brettwerk.poll() is None, "the program ended with the about box")

        board = poll("the board", lambda: window.board() and window.extents(window.board()))
        before = screenshot(session, os.path.join(workdir, "before.png"))

        # A real drag from e2 to e4, in small steps, the button held.
        bx, by, _, _ = board
        def centre(square):
            file, rank = "abcdefgh".index(square[0]), int(square[1])
            return bx + 20 + 35 * file + 17, by + 20 + 35 * (8 - rank) + 17
        (x0, y0), (x1, y1) = centre("e2"), centre("e4")
        session.run("xdotool", "mousemove", str(x0), str(y0), "mousedown", "1")
        for step in range(1, 11):
            session.run("xdotool", "mousemove", str(x0 + (x1 - x0) * step // 10), str(y0 + (y1 - y0) * step // 10))
            time.sleep(0.02)
        session.run("xdotool", "mouseup", "1")

        # The log shows the user's move, then the computer's answer.
        lines = poll("the computer's answer in the log",
                     lambda: (l := window.log_lines()) and len(l) >= 7 and l[4] == "Gegenzug:" and l,
                     seen=window.log_lines)
        check(lines[:4] == ["Zug Nr. 1:", "Weiß zieht von E-2 nach E-4", "Gültiger Zug", ""],
              f"the log's first block: {lines[:4]}")
        answer = re.fullmatch(r"Schwarz zieht von ([A-H])-([1-8]) nach ([A-H])-([1-8])", lines[5])
        check(answer is not None and lines[6] == "Gültiger Zug", f"the log's second block: {lines[4:8]}")
        origin = answer.group(1).lower() + answer.group(2)
        target = answer.group(3).lower() + answer.group(4)

        # The board shows both moves: four squares changed, the others not.
        changed = {"e2", "e4", origin, target}
        unchanged = {"a1", "h8", "d2", "d7"} - changed
        def board_shows_both_moves():
            after = screenshot(session, os.path.join(workdir, "after.png"))
            return (all(square_pixels(session, before, board, s) != square_pixels(session, after, board, s)
                        for s in changed)
                    and all(square_pixels(session, before, board, s) == square_pixels(session, after, board, s)
                            for s in unchanged))
        poll(f"the board to show e2-e4 and {origin}-{target}", board_shows_both_moves)

        box_during_drag(session, window, main_id, centre)
        repetition(session, window, workdir, main_id, centre)

        # Closing asks; "Ja" (the default button) ends the program.
        session.run("xdotool", "windowactivate", "--sync", main_id, "key", "alt+F4")
        poll("the question \"Programm beenden?\"", lambda: window.element("label", "Programm beenden?")
             or find(window.application(), lambda a: "Programm beenden?" in (a.name or "") + text_of(a)))
        answer_yes_and_end(session, window, brettwerk)
    finally:
        stop(brettwerk)


if __name__ == "__main__":
    try:
        main()
    except AssertionError as failure:
        print(f"end-to-end: FAILED: {failure}", file=sys.stderr)
        sys.exit(1)
