#!/usr/bin/python3
"""Runs build/brettwerk on an X server of its own and plays against Debian's stockfish as a
user would: "&Einstellungen" opened by its key, "Gegner" lists stockfish under its own name
once the engines have answered, a click chooses it and "0,5 sec." under "Bedenkzeit", three
moves dragged by the mouse are each answered in the log, the engine runs as the program's
child process, and closing the program ends it.

Uses the X session and the accessibility helpers of WindowEndToEnd.py.
Usage: OpponentEndToEnd.py PATH/TO/brettwerk
"""

import os
import re
import signal
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import WindowEndToEnd as e2e  # noqa: E402
from WindowEndToEnd import check, find, poll, x_window  # noqa: E402

STOCKFISH = "/usr/games/stockfish"
SKIPPED = 77


def children(pid):
    """The programs the process started, by process id."""
    out = subprocess.run(["ps", "-o", "pid=,comm=", "--ppid", str(pid)], capture_output=True, text=True).stdout
    return {int(p): c for p, c in (line.split(None, 1) for line in out.splitlines() if line.strip())}


def main():
    if not os.access(STOCKFISH, os.X_OK):
        print("opponent end-to-end: skipped, stockfish is not installed (scripts/bootstrap installs it)")
        sys.exit(SKIPPED)

    e2e.run_session(play)
    print("opponent end-to-end: stockfish chosen in the menu, three moves answered, its process ended with the program")


def play(session, program, workdir):
    brettwerk, pyatspi, window = e2e.launch(session, program, workdir)
    engine_pid = None
    try:
        main_id = e2e.close_about_box(session, window)
        check(not children(brettwerk.pid), f"no engine runs before it is chosen: {children(brettwerk.pid)}")

        def menu_item(name_pattern):
            return find(window.application(),
                        lambda a: a.getRoleName() in ("menu item", "check menu item", "radio menu item")
                        and re.fullmatch(name_pattern, a.name or "") is not None)

        def showing(item):
            return item is not None and item.getState().contains(pyatspi.STATE_SHOWING) and item

        def click(item):
            x, y, w, h = window.extents(item)
            session.run("xdotool", "mousemove", str(x + w // 2), str(y + h // 2), "click", "1")

        def choose(submenu_key, pattern, what):
            session.run("xdotool", "windowactivate", "--sync", main_id, "key", "alt+e")
            poll("the settings menu", lambda: showing(menu_item(r"Einstellungen für das nächste Mal sichern|"
                                                                  r"Einstellungen für das nächste Mal s&ichern")))
            session.run("xdotool", "key", submenu_key)
            item = poll(what, lambda: showing(menu_item(pattern)))
            click(item)
            poll("the menu to close", lambda: not showing(menu_item(pattern)))

        # Opening the settings menu asks the installed engines for their names; "Gegner"
        # then lists stockfish under its own.
        choose("g", r"Stockfish [0-9.]+", "stockfish under its own name in \"Gegner\"")
        choose("d", r"0,5 sec\.", "\"0,5 sec.\" under \"Bedenkzeit\"")
        engine_pid = poll("the engine's process", lambda: next(
            (p for p, c in children(brettwerk.pid).items() if c.startswith("stockfish")), None))

        board = poll("the board", lambda: window.board() and window.extents(window.board()))
        bx, by, _, _ = board

        def centre(square):
            file, rank = "abcdefgh".index(square[0]), int(square[1])
            return bx + 20 + 35 * file + 17, by + 20 + 35 * (8 - rank) + 17

        def drag(origin, target):
            e2e.drag(session, centre, origin, target)

        def answers():
            return [l for l in window.log_lines() if l.startswith("Schwarz zieht von")]

        # Three moves that stay legal whatever Black answers; each is answered in the log.
        for number, (origin, target) in enumerate([("e2", "e4"), ("g1", "f3"), ("b1", "c3")], start=1):
            drag(origin, target)
            lines = poll(f"the engine's answer to {origin}-{target}",
                         lambda: len(answers()) >= number and window.log_lines(), seen=window.log_lines)
            check(f"Weiß zieht von {origin.upper()[0]}-{origin[1]} nach {target.upper()[0]}-{target[1]}" in lines,
                  f"the user's move {origin}-{target} in the log: {lines}")
        check(re.fullmatch(r"Schwarz zieht von [A-H]-[1-8] nach [A-H]-[1-8]", answers()[-1]) is not None,
              f"the engine's moves in the log: {answers()}")
        check(brettwerk.poll() is None, "the program is still running")
        # A failing engine would have said so in a box titled "Brettwerk".
        check(x_window(session, "Brettwerk") is None, "no box about a failing engine")

        # Closing the program ends the engine.
        session.run("xdotool", "windowactivate", "--sync", main_id, "key", "alt+F4")
        e2e.answer_yes_and_end(session, window, brettwerk)
        poll("the engine's process to be gone", lambda: not os.path.exists(f"/proc/{engine_pid}")
             or "stockfish" not in open(f"/proc/{engine_pid}/comm").read())
    finally:
        e2e.stop(brettwerk)
        if engine_pid and os.path.exists(f"/proc/{engine_pid}"):
            try:
                os.kill(engine_pid, signal.SIGKILL)
            except ProcessLookupError:
                pass


if __name__ == "__main__":
    try:
        main()
    except AssertionError as failure:
        print(f"opponent end-to-end: FAILED: {failure}", file=sys.stderr)
        sys.exit(1)
