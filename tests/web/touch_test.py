#!/usr/bin/python3
"""The game's web page on phones and tablets, in headless Chromium's mobile emulation with touch
input through the DevTools protocol.

- A phone upright (412x915): the title, the quit question and the opening by taps; the first map
  wholly on screen and as large as the screen allows, then the phone turned sideways (915x412):
  the map and a message box still whole on screen; the title whole sideways too. The session's
  transcript equals `dokasuka2 --replay` of the input the page recorded.
- A tablet (820x1180): the electric maze cleared by a finger dragged along the corridor, and lost
  when the finger lands on ゴール without travelling there; both against the native replay.
- The final battle's phase box tapped and typed into as a soft keyboard does (a full-width digit
  among them), visible above the keyboard.
- Presses at the corners of controls, inside and just outside, at scales 0.6, 1 and 2.625 and at
  a device pixel ratio of 2.625: the game takes exactly those inside.

Usage: touch_test.py SITE_DIR DOKASUKA2 SOURCE_DIR
"""
import math
import sys
from pathlib import Path

from page_test import Page, browser, console_errors, native_replay, report, serve

PHONE = (412, 915, 2.625)
TABLET = (820, 1180, 2)
MARGIN = 4  # what the page keeps free around the window being played


SCREEN = {}  # the size emulated now


def emulate(driver, width, height, dpr, mobile=True):
    SCREEN["size"] = [width, height]
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
        "width": width, "height": height, "deviceScaleFactor": dpr, "mobile": mobile,
        "screenOrientation": {"type": "portraitPrimary" if height >= width else "landscapePrimary",
                              "angle": 0 if height >= width else 90}})
    driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled",
                           {"enabled": mobile, "maxTouchPoints": 5 if mobile else 1})


def touch(driver, kind, x=None, y=None):
    points = [] if kind == "touchEnd" else [{"x": x, "y": y, "id": 0}]
    driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})


class TouchPage(Page):
    def rect(self, selector, element=None):
        return self.driver.execute_script(
            "const r = (arguments[1] || document).querySelector(arguments[0]).getBoundingClientRect();"
            "return {left: r.left, top: r.top, right: r.right, bottom: r.bottom};", selector, element)

    def client(self, form):
        return self.rect(f'.window[data-form="{form}"] .client')

    def scale(self):
        return self.driver.execute_script(
            "const m = /scale\\(([0-9.e-]+)\\)/.exec(document.getElementById('desktop').style.transform);"
            "return Number(m[1]);")

    def at(self, form, x, y):
        """Where a point of a form (client twips) is on screen, in CSS pixels."""
        r, s = self.client(form), self.scale()
        return r["left"] + x / 15 * s, r["top"] + y / 15 * s

    def centre(self, form, control):
        r = self.rect(f'.window[data-form="{form}"] [data-control="{control}"]')
        return (r["left"] + r["right"]) / 2, (r["top"] + r["bottom"]) / 2

    def tap(self, x, y):
        touch(self.driver, "touchStart", x, y)
        touch(self.driver, "touchEnd")
        self.settle()

    def tap_control(self, form, control):
        self.control(form, control)
        self.tap(*self.centre(form, control))

    def drag(self, points):
        """A finger on the first point, moved through the others (a few pixels a move, as a real
        one reports), and lifted."""
        touch(self.driver, "touchStart", *points[0])
        for (x0, y0), (x1, y1) in zip(points, points[1:]):
            steps = max(1, math.ceil(max(abs(x1 - x0), abs(y1 - y0)) / 6))
            for i in range(1, steps + 1):
                touch(self.driver, "touchMove", x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps)
        touch(self.driver, "touchEnd")
        self.settle()

    def tap_ok(self):
        box = self.message_box()
        r = self.rect(".ok", box)
        self.tap((r["left"] + r["right"]) / 2, (r["top"] + r["bottom"]) / 2)

    def viewport(self):
        return self.driver.execute_script("return [innerWidth, innerHeight]")

    def on_screen(self, rect):
        w, h = self.viewport()
        return rect["left"] >= 0 and rect["top"] >= 0 and rect["right"] <= w and rect["bottom"] <= h

    def frame(self, form):
        return self.rect(f'.window[data-form="{form}"]')

    def boxes_text(self):
        return self.driver.execute_script("return window.dokasuka.state().boxes")


def check_fits(page, form, what, failures):
    """The window wholly on screen and as large as it allows: it meets two opposite edges."""
    frame = page.frame(form)
    w, h = page.viewport()
    if [w, h] != SCREEN["size"]:
        failures.append(f"{what}: the browser shows the page in {w}x{h}, not at the screen's "
                        f"{SCREEN['size']}: it runs off the screen somewhere")
    if not page.on_screen(frame):
        failures.append(f"{what}: {form} is not wholly on screen: {frame} in {w}x{h}")
    width, height = frame["right"] - frame["left"], frame["bottom"] - frame["top"]
    if width < w - 2 * MARGIN - 2 and height < h - 2 * MARGIN - 2:
        failures.append(f"{what}: {form} could be larger: {width:.0f}x{height:.0f} in {w}x{h}")


def same_as_native(page, binary, what, failures):
    transcript, script = page.transcript(), page.input_script()
    native = native_replay(binary, script)
    if transcript != native:
        failures.append(f"{what}: the page's transcript differs from the native replay of its input:"
                        f"\n--- page\n{transcript}--- native\n{native}--- script\n{script}")
    return transcript


def check_phone(driver, url, binary, failures):
    emulate(driver, *PHONE)
    page = TouchPage(driver, url)
    check_fits(page, "Form1", "the title upright", failures)
    for where in (".titlebar .icon", ".titlebar", ".client img.picture", ".client .label"):
        if not driver.execute_script(
                "const e = new MouseEvent('contextmenu', {bubbles: true, cancelable: true});"
                "document.querySelector(arguments[0]).dispatchEvent(e); return e.defaultPrevented;",
                f'.window[data-form="Form1"] {where}'):
            failures.append(f"a long press on {where} brings up the browser's menu")
    page.tap_control("Form1", "Command1")     # 終了: the quit question
    page.window("Form2")
    page.tap_control("Form2", "Command2")     # いいえ
    page.tap_control("Form1", "Image1")       # the photograph starts the story
    page.window("Form3")
    check_fits(page, "Form3", "the opening upright", failures)
    for _ in range(17):                       # 次
        page.tap_control("Form3", "Command1")
    page.window("Form4")
    check_fits(page, "Form4", "the first map upright", failures)

    emulate(driver, PHONE[1], PHONE[0], PHONE[2])  # turned sideways
    page.wait_for("window.innerWidth > window.innerHeight || null")
    page.driver.execute_async_script("requestAnimationFrame(() => requestAnimationFrame(arguments[0]))")
    check_fits(page, "Form4", "the first map sideways", failures)
    page.tap_control("Form4", "Image6")       # the pasta restaurant: a message box
    box = page.message_box()
    r = page.rect(".msgbox")
    if page.viewport() != SCREEN["size"]:
        failures.append(f"sideways with a box open, the page runs off the screen: {page.viewport()}")
    if not page.on_screen(r):
        failures.append(f"sideways, the message box is not wholly on screen: {r}")
    if not page.on_screen(page.frame("Form4")):
        failures.append("sideways, the map with its box open is not wholly on screen")
    del box
    page.tap_ok()
    page.message_box()
    page.tap_ok()
    page.wait_for("window.dokasuka.boxes() === 0 || null")
    transcript = same_as_native(page, binary, "a phone session by taps", failures)
    for needed in ("unload Form2", "show Form4", "msgbox"):
        if needed not in transcript:
            failures.append(f"the phone session never reached '{needed}':\n{transcript}")

    page = TouchPage(driver, url)             # the title, sideways from the start
    check_fits(page, "Form1", "the title sideways", failures)
    return transcript


def walkthrough_log(page, source, before):
    """A kept game: the walkthrough up to the line `before`, under the page's log header."""
    lines = (source / "scripts/walkthrough.txt").read_text(encoding="utf-8").splitlines()
    header = page.input_script().splitlines()[0]
    return "\n".join([header] + lines[:lines.index(before)]) + "\n"


def continued(driver, url, log, form):
    """A page that continues the kept game `log`, by a tap on 続きから."""
    page = TouchPage(driver, url)
    page.keep_log(log)
    page = TouchPage(driver, url)
    r = page.rect("#continue")
    page.tap((r["left"] + r["right"]) / 2, (r["top"] + r["bottom"]) / 2)
    page.wait_for("window.dokasuka && window.dokasuka.live")
    page.window(form)
    return page


# The corridor of the electric room, in twips of its form (as the walkthrough steers it).
CORRIDOR = [(547, 1747), (3487, 1747), (3487, 3127), (1147, 3127), (1147, 4327), (5107, 4327),
            (5107, 2047), (6367, 2047), (6367, 5347), (1507, 5347), (1507, 5947)]


def check_maze(driver, url, binary, source, failures):
    emulate(driver, *TABLET)
    log = walkthrough_log(TouchPage(driver, url), source, "click Form27.Command1")

    page = continued(driver, url, log, "Form27")
    check_fits(page, "Form27", "the maze on a tablet", failures)
    page.tap_control("Form27", "Command1")    # スタート: the walls come
    page.drag([page.at("Form27", x, y) for x, y in CORRIDOR])
    if page.driver.execute_script("return window.dokasuka.boxes()") != 0:
        failures.append(f"a finger along the corridor touched a wall: {page.boxes_text()}")
    page.tap_control("Form27", "Command2")    # ゴール
    if page.boxes_text() != ["モーリンは、カギを見つけた！"]:
        failures.append(f"the maze was not cleared by a finger along the corridor: {page.boxes_text()}")
    page.tap_ok()
    page.wait_for("window.dokasuka.boxes() === 0 || null")
    same_as_native(page, binary, "the maze cleared by a finger", failures)

    page = continued(driver, url, log, "Form27")
    page.tap_control("Form27", "Command1")
    page.tap_control("Form27", "Command2")    # straight onto ゴール: the pointer crosses walls
    if page.boxes_text()[:1] != ["どっカーン！"]:
        failures.append(f"a finger landing on ゴール without travelling cleared the maze: "
                        f"{page.boxes_text()}")
    for _ in range(3):
        page.tap_ok()
    page.window("Form19")
    same_as_native(page, binary, "the maze lost by a finger", failures)


def check_phase_box(driver, url, binary, source, failures):
    emulate(driver, *PHONE)
    log = walkthrough_log(TouchPage(driver, url), source, "click Form28.Command1")
    page = continued(driver, url, log, "Form28")
    phase = page.control("Form28", "Text1")
    if phase.get_attribute("inputmode") != "numeric" or not phase.get_attribute("enterkeyhint"):
        failures.append("the phase box does not ask for the numeric keyboard")
    page.tap_control("Form28", "Text1")
    if not page.driver.execute_script("return document.activeElement === arguments[0]", phase):
        failures.append("a tap on the phase box does not give it the focus (no soft keyboard)")
    # The soft keyboard takes the lower 355 pixels: the phase box shows above it.
    emulate(driver, PHONE[0], PHONE[1] - 355, PHONE[2])
    page.wait_for("window.innerHeight < 700 || null")
    page.driver.execute_async_script("requestAnimationFrame(() => requestAnimationFrame(arguments[0]))")
    r = page.rect('.window[data-form="Form28"] [data-control="Text1"]')
    visible = page.driver.execute_script(
        "const v = window.visualViewport; return [v.offsetTop, v.offsetTop + v.height];")
    if r["top"] < visible[0] or r["bottom"] > visible[1]:
        failures.append(f"the phase box is hidden by the soft keyboard: {r}, visible {visible}")
    # What a soft keyboard sends: the text committed, no key events. A full-width digit.
    page.driver.execute_script("arguments[0].select()", phase)
    page.driver.execute_cdp_cmd("Input.insertText", {"text": "１"})
    page.settle()
    if phase.get_attribute("value") != "1":
        failures.append(f"the full-width digit was not taken as 1: {phase.get_attribute('value')}")
    emulate(driver, *PHONE)
    page.tap_control("Form28", "Command1")    # 攻撃 in phase 1: the number stops at once
    if page.boxes_text()[:1] != ["オヤジは、ダメージを受けた！"]:
        failures.append(f"攻撃 after typing 1 did not strike: {page.boxes_text()}")
    transcript = same_as_native(page, binary, "the phase box typed into", failures)
    if 'type Form28.Text1 "1"' not in page.input_script():
        failures.append(f"the typed digit is not in the log:\n{page.input_script()}")
    return transcript


def press(driver, x, y):
    for kind in ("mousePressed", "mouseReleased"):
        driver.execute_cdp_cmd("Input.dispatchMouseEvent", {
            "type": kind, "x": x, "y": y, "button": "left", "clickCount": 1})


def corners(rect, dpr, outside):
    """The top-left corners, in CSS pixels, of the device pixels at the four corners of `rect`:
    the last ones inside it, or the first ones diagonally outside. The page puts edges on device
    pixels, which the browser's layout keeps to 1/64 of a CSS pixel."""
    left, top = round(rect["left"] * dpr), round(rect["top"] * dpr)
    right, bottom = round(rect["right"] * dpr) - 1, round(rect["bottom"] * dpr) - 1
    if outside:
        left, top, right, bottom = left - 1, top - 1, right + 1, bottom + 1
    return [(x / dpr, y / dpr) for x, y in ((left, top), (right, top), (right, bottom), (left, bottom))]


def check_corners(driver, url, binary, failures):
    """終了 pressed at each corner opens the quit question; いいえ pressed just outside each corner
    leaves it open, just inside closes it."""
    for scale, dpr in ((0.6, 1), (1, 1), (2.625, 1), (1, 2.625)):
        emulate(driver, 1400, 1400, dpr, mobile=False)
        page = TouchPage(driver, f"{url}?scale={scale}")
        scale = f"{scale} (device pixel ratio {dpr})"
        quit_corners = corners(page.rect('.window[data-form="Form1"] [data-control="Command1"]'), dpr, False)
        for i, inside in enumerate(quit_corners):
            press(driver, *inside)
            page.settle()
            if not page.driver.execute_script("return !!document.querySelector('.window[data-form=\"Form2\"]')"):
                failures.append(f"scale {scale}: 終了 pressed at its corner {inside} did nothing")
                break
            no = page.rect('.window[data-form="Form2"] [data-control="Command2"]')
            press(driver, *corners(no, dpr, True)[i])
            page.settle()
            if not page.driver.execute_script("return !!document.querySelector('.window[data-form=\"Form2\"]')"):
                failures.append(f"scale {scale}: a press just outside いいえ's corner {i} took it")
                break
            press(driver, *corners(no, dpr, False)[i])
            page.settle()
            if page.driver.execute_script("return !!document.querySelector('.window[data-form=\"Form2\"]')"):
                failures.append(f"scale {scale}: いいえ pressed just inside its corner {i} did nothing")
                break
        same_as_native(page, binary, f"corners at scale {scale}", failures)


def main():
    site, binary, source = Path(sys.argv[1]), sys.argv[2], Path(sys.argv[3])
    server = serve(site)
    url = f"http://127.0.0.1:{server.server_address[1]}/index.html"
    failures = []
    driver = browser()
    try:
        transcript = check_phone(driver, url, binary, failures)
        print(f"phone: {len(transcript.splitlines())} transcript lines compared")
        check_maze(driver, url, binary, source, failures)
        print("tablet: the maze cleared by a drag and lost by a tap")
        check_phase_box(driver, url, binary, source, failures)
        print("phone: the phase box typed into")
        check_corners(driver, url, binary, failures)
        print("corners pressed at scales 0.6, 1 and 2.625")
        for message in console_errors(driver):
            failures.append(f"browser console: {message}")
    finally:
        driver.quit()
        server.shutdown()
    return report("touch test", failures)


if __name__ == "__main__":
    sys.exit(main())
