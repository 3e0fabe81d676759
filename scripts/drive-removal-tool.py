#!/usr/bin/env python3
"""Drives the removal tool on an X display the way a person would: real clicks
(xdotool) on what the screen shows, with a PNG screenshot of each stage.

  drive-removal-tool.py SHOTS_DIR [--expect completed|restart-question|error-popup]
                        [--pid PID] [--timeout SECONDS]

The tool must be starting or running on $DISPLAY (a screen of its own: the driver
moves the pointer). Its windows are the X windows of removal-tool.exe: the largest is
the main window, any other one a popup. Buttons are found on a screenshot by their
1-pixel border, whose colour gives their state (the pages' "grey-button" style); the
main window's two buttons, left to right, are "FIND REFERENCES" and "REMOVE ALL", a
question popup's are "Yes" and "No", the error popup has one, "CLOSE". The close button
of the main window lies 7 pixels from its top right corner (21 x 21).

The run: wait for the main window; click "FIND REFERENCES" and wait for the list
("REMOVE ALL" enabled); click "REMOVE ALL" and wait for the outcome: the removal
completed, or the restart question (answered "No", never "Yes"), or the error popup
(closed with its button, after which the tool closes itself); then, unless the tool has
closed, click the close button and "Yes" and wait for the tool to end. --expect names
the outcome the run must have (default: completed). Each wait polls the screen.

Screenshots of an earlier run in SHOTS_DIR (N-name.png, failure.png) are deleted first.
Exit code 0 when the run went as expected; 1 otherwise, with failure.png of the screen.
"""

import argparse
import os
import re
import subprocess
import sys
import time

TOOL_CLASS = "removal-tool"
# Border colours of a grey button by state.
BUTTON_BORDERS = {
    b"\xab\xab\xab": "enabled",
    b"\xf1\xbc\x56": "hover",
    b"\xe2\xb0\x4e": "pressed",
    b"\xd5\xd5\xd5": "disabled",
}
BUTTON_WIDTH = (60, 300)
BUTTON_HEIGHT = (20, 27)  # the drop-down list above them is 28 high
POLL = 0.2


class Failure(Exception):
    pass


class Rect:
    def __init__(self, x, y, w, h):
        self.x, self.y, self.w, self.h = x, y, w, h

    def centre(self):
        return self.x + self.w // 2, self.y + self.h // 2

    def contains(self, other):
        return (self.x <= other.x and self.y <= other.y and other.x + other.w <= self.x + self.w
                and other.y + other.h <= self.y + self.h)

    def __repr__(self):
        return "%dx%d+%d+%d" % (self.w, self.h, self.x, self.y)


class Button(Rect):
    def __init__(self, x, y, w, h, state):
        Rect.__init__(self, x, y, w, h)
        self.state = state

    def enabled(self):
        return self.state != "disabled"


def run(*command, data=None):
    return subprocess.run(command, input=data, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                          check=False).stdout


def tool_windows():
    """The visible X windows of the tool, largest first."""
    ids = run("xdotool", "search", "--onlyvisible", "--classname", TOOL_CLASS).split()
    windows = []
    for window in ids:
        fields = dict(line.split("=", 1) for line in
                      run("xdotool", "getwindowgeometry", "--shell", window).decode().split()
                      if "=" in line)
        try:
            rect = Rect(int(fields["X"]), int(fields["Y"]), int(fields["WIDTH"]), int(fields["HEIGHT"]))
        except (KeyError, ValueError):
            continue  # gone meanwhile
        if rect.w >= 100 and rect.h >= 100:
            windows.append(rect)
    windows.sort(key=lambda r: r.w * r.h, reverse=True)
    return windows


class Screen:
    """One screenshot with the tool's windows as they were when it was taken."""

    def __init__(self):
        self.windows = tool_windows()
        self.ppm = run("import", "-window", "root", "-depth", "8", "ppm:-")
        header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", self.ppm)
        if not header:
            raise Failure("no screenshot of the display")
        self.width, self.height = int(header.group(1)), int(header.group(2))
        self.pixels = memoryview(self.ppm)[header.end():]
        self.stride = self.width * 3

    @property
    def main(self):
        return self.windows[0] if self.windows else None

    @property
    def popup(self):
        return self.windows[1] if len(self.windows) > 1 else None

    def pixel(self, x, y):
        i = y * self.stride + x * 3
        return bytes(self.pixels[i:i + 3])

    def buttons(self, area, outside=None):
        """Grey buttons inside area (and not inside outside), top to bottom, left to right."""
        x0, x1 = max(area.x, 0), min(area.x + area.w, self.width)
        y0, y1 = max(area.y, 0), min(area.y + area.h, self.height)
        found = []
        for colour, state in BUTTON_BORDERS.items():
            line = re.compile(b"(?:" + re.escape(colour) + b"){%d,%d}" % BUTTON_WIDTH)
            tops = {}
            for y in range(y0, y1):
                row = self.pixels[y * self.stride + x0 * 3:y * self.stride + x1 * 3].tobytes()
                for m in line.finditer(row):
                    if m.start() % 3 == 0:
                        tops.setdefault((x0 + m.start() // 3, x0 + m.end() // 3), []).append(y)
            for (left, right), rows in tops.items():
                for i, top in enumerate(rows):
                    bottom = next((b for b in rows[i + 1:]
                                   if BUTTON_HEIGHT[0] <= b - top + 1 <= BUTTON_HEIGHT[1]), None)
                    if bottom is None:
                        continue
                    if all(self.pixel(left, y) == colour and self.pixel(right - 1, y) == colour
                           for y in range(top, bottom + 1)):
                        button = Button(left, top, right - left, bottom - top + 1, state)
                        if outside is None or not outside.contains(button):
                            found.append(button)
        found.sort(key=lambda b: (b.y, b.x))
        return found

    def main_buttons(self):
        """[FIND REFERENCES, REMOVE ALL] of the main window, or None."""
        if not hasattr(self, "_main_buttons"):
            main = self.main
            self._main_buttons = None
            if main:
                lower = Rect(main.x, main.y + main.h * 2 // 3, main.w, main.h - main.h * 2 // 3)
                buttons = self.buttons(lower, self.popup)
                self._main_buttons = buttons if len(buttons) == 2 else None
        return self._main_buttons

    def popup_buttons(self):
        return self.buttons(self.popup) if self.popup else []

    def save_png(self, path):
        """The tool's windows (the main window with any popup over it) as a PNG."""
        area = self.main or Rect(0, 0, self.width, self.height)
        run("convert", "ppm:-", "-crop", "%dx%d+%d+%d" % (area.w, area.h, area.x, area.y), "+repage",
            "png:" + path, data=self.ppm)
        if not os.path.isfile(path):
            raise Failure("could not write " + path)


class Driver:
    def __init__(self, shots, pid, timeout):
        self.shots = shots
        self.pid = pid
        self.timeout = timeout
        self.count = 0

    def tool_running(self):
        if self.pid is None:
            return True
        try:
            os.kill(self.pid, 0)
        except OSError:
            return False
        return True

    def wait(self, what, condition, timeout=None, settle=True):
        """Polls the screen until condition(screen) holds; returns that screen. With settle,
        the condition must hold on a second screenshot a moment later (fully painted)."""
        deadline = time.monotonic() + (timeout or self.timeout)
        while True:
            screen = Screen()
            if condition(screen):
                if not settle:
                    return screen
                time.sleep(0.3)
                again = Screen()
                if condition(again):
                    return again
                continue
            if not self.tool_running():
                raise Failure("the removal tool ended while waiting for " + what)
            if time.monotonic() > deadline:
                raise Failure("timed out waiting for " + what)
            time.sleep(POLL)

    def shot(self, screen, name, what):
        self.count += 1
        path = os.path.join(self.shots, "%d-%s.png" % (self.count, name))
        screen.save_png(path)
        print("screenshot %s: %s" % (path, what), flush=True)

    def click(self, screen, point, what):
        print("click: " + what, flush=True)
        x, y = point
        run("xdotool", "mousemove", "--sync", str(x), str(y), "sleep", "0.1", "click", "1")
        # The pointer rests on an empty spot of the main window, so no button shows hover.
        main = screen.main
        if main:
            run("xdotool", "mousemove", str(main.x + 20), str(main.y + main.h - 20))

    def remove(self, expect):
        idle = lambda s: (s.popup is None and s.main_buttons() is not None
                          and s.main_buttons()[0].enabled())
        screen = self.wait("the main window", lambda s: idle(s) and not s.main_buttons()[1].enabled())
        self.shot(screen, "main-window", "the main window as it opens")

        self.click(screen, screen.main_buttons()[0].centre(), "FIND REFERENCES")
        screen = self.wait("the list of references (REMOVE ALL enabled)",
                           lambda s: idle(s) and s.main_buttons()[1].enabled())
        self.shot(screen, "references-found", "the references found: modules, files and folders, registry keys")

        self.click(screen, screen.main_buttons()[1].centre(), "REMOVE ALL")
        self.wait("the removal to start (FIND REFERENCES disabled)",
                  lambda s: s.popup is not None or (s.main_buttons() and not s.main_buttons()[0].enabled()),
                  timeout=60, settle=False)
        screen = self.wait("the end of the removal", lambda s: s.popup is not None or idle(s))

        buttons = screen.popup_buttons()
        if screen.popup is None:
            outcome = "completed"
            self.shot(screen, "removal-completed", "the removal completed")
        elif len(buttons) == 2:
            outcome = "restart-question"
            self.shot(screen, "restart-question", "the restart question over the files not deleted")
            # The right-hand button is "No": the restart itself must never be asked for.
            self.click(screen, buttons[1].centre(), "No (no restart)")
            screen = self.wait("the restart question to close", idle)
            self.shot(screen, "files-not-deleted", "the files not deleted, with their error codes")
        elif len(buttons) == 1:
            outcome = "error-popup"
            self.shot(screen, "error-popup", "the installer error popup")
            self.click(screen, buttons[0].centre(), "CLOSE")
            self.wait("the tool to close itself after the error popup", lambda s: s.main is None,
                      settle=False)
        else:
            raise Failure("a popup with %d buttons after the removal" % len(buttons))
        print("outcome: " + outcome, flush=True)
        if outcome != "error-popup":
            self.exit(screen)
        if outcome != expect:
            raise Failure("the removal ended with %s, not %s" % (outcome, expect))

    def exit(self, screen):
        main = screen.main
        self.click(screen, (main.x + main.w - 18, main.y + 18), "the close button")
        screen = self.wait("the exit question", lambda s: len(s.popup_buttons()) == 2)
        self.shot(screen, "exit-question", "the exit question")
        self.click(screen, screen.popup_buttons()[0].centre(), "Yes (exit)")
        self.wait("the tool to close", lambda s: s.main is None, settle=False)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("shots", help="folder for the PNG screenshots")
    parser.add_argument("--expect", choices=["completed", "restart-question", "error-popup"],
                        default="completed")
    parser.add_argument("--pid", type=int, help="process of the tool, to notice its end")
    parser.add_argument("--timeout", type=float, default=300, help="seconds for each wait")
    args = parser.parse_args()
    os.makedirs(args.shots, exist_ok=True)
    for name in os.listdir(args.shots):
        if re.fullmatch(r"\d+-[a-z-]+\.png|failure\.png", name):
            os.remove(os.path.join(args.shots, name))
    driver = Driver(args.shots, args.pid, args.timeout)
    try:
        driver.remove(args.expect)
    except Failure as failure:
        try:
            Screen().save_png(os.path.join(args.shots, "failure.png"))
        except Failure:
            pass
        print("drive-removal-tool: %s (screen: %s)" % (failure, os.path.join(args.shots, "failure.png")),
              file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
