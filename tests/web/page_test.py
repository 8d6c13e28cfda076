#!/usr/bin/python3
"""The game's web page in real headless Chromium.

A player's session with real mouse clicks and keys (the title, the quit question answered いいえ,
the opening, section 1 up to a message box and its OK) gives the same transcript in the page as
`dokasuka2 --replay` of the input the page recorded. The same session broken off by a reload and
continued from the game's log in the page's storage shows its windows and message box as they
were and goes on to the same transcript; bad logs are put aside with a note. The walkthrough
replayed inside the page gives its golden transcript. With ?lang=en the same session shows no
Japanese character in any window, message box or the panel, while its transcript is still the
Japanese one, and the page remembers the choice; its switch goes back to Japanese, continuing the
game. With --shots, pictures of a few windows are
compared with those of `--replay --shots` at the same moments.

Usage: page_test.py SITE_DIR DOKASUKA2 SOURCE_DIR [--shots OUT_DIR]
"""
import functools
import http.server
import os
import re
import subprocess
import sys
import threading
import time
from pathlib import Path

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

TIMEOUT = 30  # seconds for the page to react; a bound on a broken page, not a measurement


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


class QuietServer(http.server.ThreadingHTTPServer):
    def handle_error(self, request, client_address):
        # A page left while its preloads still arrive drops them: nothing to report.
        if not isinstance(sys.exc_info()[1], ConnectionError):
            super().handle_error(request, client_address)


def serve(site):
    handler = functools.partial(QuietHandler, directory=str(site))
    server = QuietServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def browser(width=1280, height=960):
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for arg in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                f"--window-size={width},{height}", "--force-device-scale-factor=1",
                "--hide-scrollbars", "--font-render-hinting=none"):
        options.add_argument(arg)
    return webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)


class Page:
    def __init__(self, driver, url, shots=None, first="Form1"):
        self.driver = driver
        self.shots = shots
        self.moments = []
        driver.get(url)
        self.wait_for("window.dokasuka && window.dokasuka.looked")
        self.window(first)

    def wait_for(self, script, *args):
        return WebDriverWait(self.driver, TIMEOUT).until(
            lambda d: d.execute_script("return " + script, *args))

    def settle(self):
        self.driver.execute_async_script(
            "const done = arguments[arguments.length - 1]; window.dokasuka.settled().then(done);")

    def window(self, form):
        return WebDriverWait(self.driver, TIMEOUT).until(
            lambda d: d.find_element(By.CSS_SELECTOR, f'.window[data-form="{form}"]'))

    def control(self, form, control):
        return self.window(form).find_element(By.CSS_SELECTOR, f'[data-control="{control}"]')

    def click(self, form, control):
        ActionChains(self.driver).move_to_element(self.control(form, control)).click().perform()
        self.settle()

    def key(self, keys):
        ActionChains(self.driver).send_keys(keys).perform()
        self.settle()

    def message_box(self):
        return WebDriverWait(self.driver, TIMEOUT).until(
            lambda d: d.find_element(By.CSS_SELECTOR, ".msgbox"))

    def shot(self, name, form):
        """The client area of a window now, with the input that led here, for --shots."""
        if self.shots is None:
            return
        client = self.window(form).find_element(By.CSS_SELECTOR, ".client")
        # Once its fonts and pictures are in.
        self.driver.execute_async_script(
            "const done = arguments[arguments.length - 1];"
            "document.fonts.ready.then(() => Promise.all([...arguments[0].querySelectorAll('img')]"
            "  .map((i) => i.decode().catch(() => {})))).then(() => requestAnimationFrame(() =>"
            "  requestAnimationFrame(done)));", client)
        path = self.shots / f"{name}-{form}-page.png"
        client.screenshot(str(path))
        self.moments.append((name, form, path, self.input_script()))

    def transcript(self):
        return self.driver.execute_script("return window.dokasuka.transcript()")

    def input_script(self):
        return self.driver.execute_script("return window.dokasuka.inputScript()")

    def state(self):
        return self.driver.execute_script("return window.dokasuka.state()")

    def note(self):
        return self.driver.find_element(By.ID, "note").text

    def offers_to_continue(self):
        return self.driver.find_element(By.ID, "continue").is_displayed()

    def kept_log(self, game=None):
        """The log of a kept game (the newest without `game`) in the page's storage, or None."""
        return self.driver.execute_script(
            "const k = window.dokasuka.kept();"
            "const id = arguments[0] === null ? k.games[k.games.length - 1] : arguments[0];"
            "return id === undefined ? null : window.dokasuka.keptLog(id);", game)

    def kept_logs(self):
        """The logs of every kept game, oldest first."""
        return self.driver.execute_script(
            "return window.dokasuka.kept().games.map((id) => window.dokasuka.keptLog(id));")

    def offered(self):
        """The log of the game the page offers to continue, or None."""
        game = self.driver.execute_script("return window.dokasuka.kept().offered")
        return None if game is None else self.kept_log(game)

    def keep_log(self, text):
        """Puts `text` into the page's storage as the newest kept game, where a page from before
        the games were numbered kept its one game (the page takes it over when it starts)."""
        self.driver.execute_script(
            "for (let i = 0; localStorage.getItem('dokasuka2.log.' + i) !== null; ++i)"
            "  localStorage.removeItem('dokasuka2.log.' + i);"
            "localStorage.removeItem('dokasuka2.bad-log');"
            "localStorage.setItem('dokasuka2.log.0', arguments[0]);"
            "localStorage.setItem('dokasuka2.log.pieces', '1');", text)


def console_errors(driver):
    """The errors the browser's console took since the last look."""
    return [e.get("message") for e in driver.get_log("browser") if e.get("level") == "SEVERE"]


def whole_fonts_fetched(driver):
    """The whole fonts (not the subset ones) the page has fetched, with the transcript panel
    opened, once its fonts are ready and two frames are drawn."""
    driver.execute_script("document.getElementById('transcript-box').open = true;")
    fetched = driver.execute_async_script(
        "const done = arguments[arguments.length - 1];"
        "document.fonts.ready.then(() => requestAnimationFrame(() => requestAnimationFrame(() =>"
        "  done(performance.getEntriesByType('resource').map((e) => e.name)))));")
    return [f for f in fetched if f.endswith(".ttf")]


def report(what, failures):
    """Prints the failures and how WHAT went; the exit status."""
    for f in failures:
        print("FAIL", f)
    print(f"{what}:", "FAILED" if failures else "passed")
    return 1 if failures else 0


def native_replay(binary, script, *extra):
    run = subprocess.run([binary, "--replay", "-", *extra], input=script.encode(),
                         capture_output=True, timeout=60,
                         env={**os.environ, "QT_QPA_PLATFORM": "offscreen"})
    if run.returncode != 0:
        raise AssertionError(f"native replay failed: {run.stderr.decode()}")
    return run.stdout.decode()


def play_opening(page):
    """The title, the quit question answered いいえ, the opening and section 1 up to the pasta
    restaurant's message box, by mouse and keyboard."""
    page.shot("title", "Form1")
    page.click("Form1", "Command1")       # 終了: the quit question
    page.window("Form2")
    page.shot("quit", "Form2")
    page.click("Form2", "Command2")       # いいえ
    page.click("Form1", "Image1")         # the photograph starts the story
    page.window("Form3")
    page.shot("opening", "Form3")
    for i in range(17):                   # 次, by mouse and by keyboard in turn
        if i % 2 == 0:
            page.click("Form3", "Command1")
        else:
            page.control("Form3", "Command1")  # still there: the orders go on
            page.key(Keys.ENTER if i % 4 == 1 else Keys.SPACE)
    page.window("Form4")
    page.shot("section1", "Form4")
    page.shot("section1", "F5")
    page.click("Form4", "Image6")         # the pasta restaurant: a message box
    return page.message_box()


def check_session(page, binary, failures):
    """The opening played by hand; its transcript against the native replay of its input."""
    box = play_opening(page)
    if page.driver.execute_script("return window.dokasuka.boxes()") != 1:
        failures.append("one message box should be open")
    # The windows behind take no input while it is open: nothing reaches the game.
    before = page.input_script()
    ActionChains(page.driver).move_to_element(page.control("Form4", "Image6")).click().perform()
    page.settle()
    if page.input_script() != before:
        failures.append("a click on the window behind a message box reached the game")
    box.find_element(By.CSS_SELECTOR, ".ok").click()   # OK by mouse
    page.settle()
    page.message_box()
    page.key(Keys.ENTER)                  # and the next one by keyboard
    page.wait_for("window.dokasuka.boxes() === 0 || null")

    transcript = page.transcript()
    script = page.input_script()
    native = native_replay(binary, script)
    if transcript != native:
        failures.append("the page's transcript differs from the native replay of its input:\n"
                        f"--- page\n{transcript}--- native\n{native}--- script\n{script}")
    for needed in ("load Form2", "unload Form2", "show Form4", "msgbox", " ok"):
        if needed not in transcript:
            failures.append(f"the session never reached '{needed}':\n{transcript}")
    return transcript


def untimed(transcript):
    """A transcript without its times: what the game did, whenever the player did it."""
    return [line.split(" ", 1)[1] for line in transcript.splitlines()]


def same_shown(before, after):
    """Whether two states of the page show the same: the same windows, controls and boxes, each
    control within a pixel and a half of the same place. Edges fall on device pixels at the
    page's scale, which follows the room the panel leaves and so differs from moment to moment."""
    def places(state):
        return [[float(v.removesuffix("px")) for v in c["place"].split()]
                for w in state["windows"] for c in w["controls"]]

    def without_places(state):
        return {"boxes": state["boxes"],
                "windows": [{**w, "controls": [{**c, "place": None} for c in w["controls"]]}
                            for w in state["windows"]]}

    a, b = places(before), places(after)
    return (without_places(before) == without_places(after) and len(a) == len(b)
            and all(len(p) == len(q) and all(abs(x - y) <= 1.5 for x, y in zip(p, q))
                    for p, q in zip(a, b)))


def check_continue(driver, url, binary, session, failures):
    """The session of check_session broken off by a reload while its second message box is open,
    continued from the log the page keeps, and played on to the end of the program. The game of
    check_session, left unfinished, is kept all along and offered again at the end."""
    page = Page(driver, url)
    first = page.kept_log()
    if not page.offers_to_continue() or page.offered() != first:
        failures.append("a reload after the session does not offer to continue it")
    box = play_opening(page)
    if not page.offers_to_continue() or page.offered() != first or page.kept_logs()[-2] != first:
        failures.append("a new game played put the last unfinished one out of reach")
    box.find_element(By.CSS_SELECTOR, ".ok").click()
    page.settle()
    page.wait_for("window.dokasuka.boxes() === 1 || null")
    header = page.input_script().splitlines()[0]
    if not header.startswith("# dokasuka2 ") or not header.endswith(" game log"):
        failures.append(f"the log's first line names no version: {header}")
    before, transcript, log = page.state(), page.transcript(), page.kept_log()
    if log != page.input_script():
        failures.append(f"the kept log is not the game's input:\n{log}")

    page = Page(driver, url)              # the tab closed and opened again: the title
    if [w["form"] for w in page.state()["windows"]] != ["Form1"] or not page.offers_to_continue():
        failures.append("a reload does not start at the title with the offer to continue")
    driver.find_element(By.ID, "continue").click()
    page.wait_for("window.dokasuka && window.dokasuka.live")
    after = page.state()
    # Which window is in front of which is the window system's: a click raises a window.
    for state in (before, after):
        state["windows"].sort(key=lambda w: w["form"])
    if not same_shown(before, after):
        failures.append(f"the continued game does not show what was shown:\n{before}\n{after}")
    if page.transcript() != transcript:
        failures.append("the continued game's transcript up to the reload differs:\n"
                        f"--- before\n{transcript}--- continued\n{page.transcript()}")
    ms = driver.execute_script("return window.dokasuka.continueMs")
    page.key(Keys.ENTER)                  # the box open at the reload
    page.wait_for("window.dokasuka.boxes() === 0 || null")
    if untimed(page.transcript()) != untimed(session):
        failures.append("the continued session does not do what the whole one did:\n"
                        f"--- continued\n{page.transcript()}--- whole\n{session}")

    # Closing the window played in ends the program but only puts the game away, as on the
    # desktop: its log says so, and a reload offers it again, as it was before the close.
    front = page.state()["windows"][0]["form"]   # the battle that the box began
    before_close = page.state()
    page.window(front).find_element(By.CSS_SELECTOR, ".closebox").click()
    page.wait_for("document.querySelector('.ended-note') || null")
    log = page.kept_log()
    native = native_replay(binary, log)
    if page.transcript() != native or not page.transcript().endswith(" end\n"):
        failures.append("the continued game's transcript differs from the native replay of its log:"
                        f"\n--- page\n{page.transcript()}--- native\n{native}--- log\n{log}")
    if not log.endswith(f"\nclose {front}\n# put away: the window was closed, the game goes on "
                        "from before\n"):
        failures.append(f"the log of a game whose window was closed is not marked put away:\n{log}")
    page = Page(driver, url)
    if not page.offers_to_continue() or page.offered() != log:
        failures.append("a game put away by closing its window is not the one offered")
    driver.find_element(By.ID, "continue").click()
    page.wait_for("window.dokasuka && window.dokasuka.live")
    after = page.state()
    for state in (before_close, after):
        state["windows"].sort(key=lambda w: w["form"])
    if not same_shown(before_close, after):
        failures.append("the game put away does not come back as it was before the close:\n"
                        f"{before_close}\n{after}")
    return ms, log


def check_bad_logs(driver, url, good, failures):
    """Logs that cannot be continued: a note on the page, a new game at the title, the log kept
    under another key. A log cut in its last line goes on from the line before."""
    page = Page(driver, url)
    cut = good + "click Form4.Ima"
    cases = [  # (what, log, address, part of the note)
        ("from another version", "# dokasuka2 0.9 game log\n" + good.split("\n", 1)[1], "",
         "written by version 0.9"),
        ("with a line that no longer applies", good + "click Form4.Image99\n", "?continue=1",
         'Form4 has no control "Image99"'),
        ("not a script", "\u007fELF\u0002\u0001 not a log\n", "", "not a game log"),
    ]
    for what, text, address, problem in cases:
        page.keep_log(text)
        page = Page(driver, url + address)
        note = page.note()
        kept = driver.execute_script("return localStorage.getItem('dokasuka2.bad-log')")
        if (problem not in note or "続けられません" not in note
                or '「dokasuka2.bad-log」' not in note):
            failures.append(f"a log {what}: the note says: {note}")
        if kept != text or text in page.kept_logs() or page.offers_to_continue():
            failures.append(f"a log {what} is not put aside under dokasuka2.bad-log")
        if [w["form"] for w in page.state()["windows"]] != ["Form1"]:
            failures.append(f"a log {what}: the new game does not start at the title")

    page.keep_log(cut)
    page = Page(driver, url)
    if not page.offers_to_continue() or page.note():
        failures.append("a log cut in its last line is not offered for continuing")
    driver.find_element(By.ID, "continue").click()
    page.wait_for("window.dokasuka && window.dokasuka.live")
    if "切れて" not in page.note() or page.kept_log() != good:
        failures.append(f"a log cut in its last line: {page.note()}\n{page.kept_log()}")
    if page.driver.execute_script("return window.dokasuka.boxes()") != 1:
        failures.append("a log cut in its last line does not go on from the line before")

    # A second tab plays without keeping its game: one log, one writer.
    first = driver.current_window_handle
    driver.switch_to.new_window("tab")
    other = Page(driver, url)
    if "別のタブ" not in other.note() or other.offers_to_continue():
        failures.append(f"a second tab: {other.note()}")
    driver.close()
    driver.switch_to.window(first)


# Two renderings of one window differ in the antialiasing of text and curves; a pixel counts as
# different when its colour is more than FUZZ away, and a window as the same when fewer than
# MAX_DIFFERENT of its pixels are.
FUZZ = "20%"
MAX_DIFFERENT = 0.06


def check_shots(page, binary, failures):
    """Each picture from the page against --shots of the native replay at the same moment."""
    for name, form, page_png, script in page.moments:
        native_dir = page.shots / f"native-{name}"
        native_dir.mkdir(exist_ok=True)
        native_replay(binary, script + f"shot {name}\n", "--shots", str(native_dir))
        native_png = native_dir / f"{name}-{form}.png"
        if not native_png.exists():
            failures.append(f"no native picture of {form} at {name}")
            continue
        size = subprocess.run(["/usr/bin/identify", "-format", "%w %h", str(page_png)],
                              capture_output=True, check=True, text=True).stdout.split()
        w, h = int(size[0]), int(size[1])
        # The native picture has the 18-pixel title bar above the client area.
        client = page.shots / f"{name}-{form}-native.png"
        subprocess.run(["/usr/bin/convert", str(native_png), "-crop", f"{w}x{h}+0+18", "+repage",
                        str(client)], check=True)
        native_size = subprocess.run(["/usr/bin/identify", "-format", "%w %h", str(client)],
                                     capture_output=True, check=True, text=True).stdout.split()
        if native_size != size:
            failures.append(f"{name} {form}: page client {size}, native {native_size}")
            continue
        diff = subprocess.run(["/usr/bin/compare", "-metric", "AE", "-fuzz", FUZZ, str(page_png),
                               str(client), str(page.shots / f"{name}-{form}-diff.png")],
                              capture_output=True, text=True)
        different = float(diff.stderr.split()[0]) / (w * h)
        print(f"shot {name} {form}: {w}x{h}, {different:.2%} of the pixels differ")
        if different >= MAX_DIFFERENT:
            failures.append(f"{name} {form}: {different:.2%} of the pixels differ from --shots")


def check_timers(page, binary, source, failures):
    """The walkthrough's input in real time through the page's input queue, up to the end of the
    part-time job: ten seconds of clicks against its timer. The ticks and the clicks must
    interleave in the page as the native replay of the recorded input has them."""
    lines = (source / "scripts/walkthrough.txt").read_text(encoding="utf-8").splitlines()
    end = next(i for i, l in enumerate(lines) if l.startswith("# --- A meal at the restaurant"))
    page.driver.set_script_timeout(120)
    drive = (Path(__file__).parent / "live_driver.js").read_text(encoding="utf-8")
    page.driver.execute_async_script(
        "const done = arguments[arguments.length - 1];"
        f"const drive = {drive};"
        "drive(arguments[0], window.dokasuka, 0).then(() => window.dokasuka.settled()).then(done);",
        "\n".join(lines[:end]) + "\n")
    transcript = page.transcript()
    script = page.input_script()
    native = native_replay(binary, script)
    if transcript != native:
        failures.append("with timers, the page's transcript differs from the native replay:\n"
                        f"--- page\n{transcript}--- native\n{native}")
    if "show Form25" not in transcript or "unload Form25" not in transcript:
        failures.append(f"the part-time job was not played to its end:\n{transcript}")
    return transcript


JAPANESE = re.compile("[\u3000-\u30ff\u3400-\u9fff\uf900-\ufaff\uff00-\uffef]")


def japanese_shown(page):
    """The Japanese texts the page shows now: in its windows (title bars, labels, buttons, text
    boxes), its message boxes, its panel and its title."""
    texts = page.driver.execute_script(
        "const shown = [...document.querySelectorAll('.window')]"
        "  .filter((w) => w.getClientRects().length > 0);"
        "return shown.map((w) => w.innerText + ' ' +"
        "    [...w.querySelectorAll('input, textarea')].map((i) => i.value).join(' '))"
        "  .concat([document.getElementById('panel').innerText, document.title]);")
    return [t for t in texts if JAPANESE.search(t)]


def check_english(driver, url, binary, failures):
    """The title, the opening and section 1 up to the gentleman battle in English: every window
    and message box without a Japanese character, the transcript the Japanese one."""
    page = Page(driver, url + "?lang=en")
    moments = []

    def look(moment):
        page.settle()
        for text in japanese_shown(page):
            failures.append(f"in English, {moment} shows Japanese: {text!r}")
        moments.append(moment)

    look("the title")
    page.click("Form1", "Command1")
    page.window("Form2")
    look("the quit question")
    page.click("Form2", "Command2")
    page.click("Form1", "Image1")
    for line in range(17):
        look(f"line {line + 1} of the opening")
        page.click("Form3", "Command1")
    page.window("Form4")
    look("section 1")
    page.click("Form4", "Image6")
    page.message_box()
    look("the pasta restaurant's first message")
    page.key(Keys.ENTER)
    look("its second message")
    page.key(Keys.ENTER)
    page.window("Form13")
    look("the gentleman battle")
    if "Gentleman" not in page.window("Form13").text:
        failures.append("the gentleman battle does not say Gentleman in English")
    transcript, script = page.transcript(), page.input_script()
    native = native_replay(binary, script)
    if transcript != native or "msgbox \"従業員「うちのパスタは、さいこうねーー！！」\"" not in transcript:
        failures.append("in English, the transcript is not the Japanese one of the native replay:\n"
                        f"--- page\n{transcript}--- native\n{native}")

    # Remembered: a plain address is English too, the game continues in English, and the switch
    # goes back to Japanese with the game continued where it was.
    page = Page(driver, url)
    if not driver.find_element(By.ID, "english").is_selected() or japanese_shown(page):
        failures.append("the page does not remember English")
    driver.find_element(By.ID, "continue").click()
    page.wait_for("window.dokasuka && window.dokasuka.live")
    look("the game continued in English")
    driver.find_element(By.ID, "english").click()
    page.wait_for("window.dokasuka && window.dokasuka.live")
    if driver.find_element(By.ID, "english").is_selected() or \
            "ジェントルマン" not in page.window("Form13").text:
        failures.append("the switch does not go back to Japanese with the game continued")
    if untimed(page.transcript()) != untimed(transcript):
        failures.append("the game continued in Japanese does not do what it did in English")
    driver.execute_script("localStorage.removeItem('dokasuka2.lang')")
    return len(moments)


def check_freeze(driver, url, binary, source, failures):
    """The final battle continued from a kept log, the page frozen for two seconds through the
    browser's page lifecycle (as a phone freezes a tab in the background) while the number runs:
    the log the page kept replays natively to what the page showed."""
    lines = (source / "scripts/walkthrough.txt").read_text(encoding="utf-8").splitlines()
    first_attack = lines.index("click Form28.Command1")
    # A tab of its own: once frozen, Chromium keeps a tab from drawing frames after it thaws.
    first_tab = driver.current_window_handle
    driver.get("about:blank")  # its game lets go of the kept log
    driver.switch_to.new_window("tab")
    page = Page(driver, url)
    header = page.input_script().splitlines()[0]
    page.keep_log(header + "\n" + "\n".join(lines[:first_attack]) + "\n")
    page = Page(driver, url + "?continue=1", first="Form28")
    page.wait_for("window.dokasuka.live || null")
    drive = (Path(__file__).parent / "live_driver.js").read_text(encoding="utf-8")
    play = ("const done = arguments[arguments.length - 1];"
            f"const drive = {drive};"
            "drive(arguments[0], window.dokasuka, 0).then(() => window.dokasuka.settled()).then(done);")
    for _ in range(2):
        page.driver.execute_async_script(play, "click Form28.Command1\n")
        time.sleep(0.3)
        driver.execute_cdp_cmd("Page.setWebLifecycleState", {"state": "frozen"})
        time.sleep(2)
        driver.execute_cdp_cmd("Page.setWebLifecycleState", {"state": "active"})
        time.sleep(0.3)
        page.driver.execute_async_script(play, "click Form28.Command1\n")
        # The boxes that tell the blow, each answered as it opens.
        while page.driver.execute_script("return window.dokasuka.boxes()") > 0:
            page.driver.execute_async_script(play, "ok\n")
            time.sleep(0.1)
    log = page.kept_log()
    native = native_replay(binary, page.input_script())
    if "\nlapse " not in log:
        failures.append(f"the log of the frozen page has no lapse:\n{log[-600:]}")
    if page.transcript() != native:
        failures.append("after a freeze, the page's transcript differs from the native replay of "
                        f"its log:\n--- page\n{page.transcript()[-1500:]}--- native\n{native[-1500:]}")
    driver.close()
    driver.switch_to.window(first_tab)
    return log.count("\nlapse ")


def check_demo(driver, url, source, failures):
    """The page's demo plays the walkthrough on the game's side through the replay's own
    executor, only paced for watching: what it has played after a few seconds is the start of
    the walkthrough's golden transcript, dumps and all."""
    golden = (source / "tests/golden/walkthrough.transcript").read_text(encoding="utf-8")
    driver.get(url + "?demo=1&pace=20")
    WebDriverWait(driver, 30).until(
        lambda d: d.execute_script("return window.dokasuka && window.dokasuka.ready"))
    time.sleep(6)
    shown = driver.execute_script("return window.dokasuka.transcript()")
    lines = shown.splitlines(keepends=True)
    if len(lines) < 20:
        failures.append(f"the demo played too little in six seconds:\n{shown}")
    elif not golden.startswith("".join(lines)):
        failures.append(f"the demo's transcript is not the walkthrough's:\n{shown}")
    if driver.execute_script("return window.dokasuka.inputScript()").strip():
        failures.append("the demo's game was recorded as the player's")
    return len(lines)


def check_walkthrough(page, source, failures):
    """The bundled walkthrough replayed inside the page gives its golden transcript."""
    script = (source / "scripts/walkthrough.txt").read_text(encoding="utf-8")
    golden = (source / "tests/golden/walkthrough.transcript").read_text(encoding="utf-8")
    result = page.driver.execute_script(
        "const r = window.dokasuka.replay(arguments[0], 'walkthrough.txt');"
        "return [r.transcript, r.status, r.ms];", script)
    if result[1] != 0 or result[0] != golden:
        failures.append("the walkthrough replayed in the page is not its golden transcript")
    return result[2]


def main():
    args = sys.argv[1:]
    site, binary, source = Path(args[0]), args[1], Path(args[2])
    shots = Path(args[args.index("--shots") + 1]) if "--shots" in args else None
    if shots:
        shots.mkdir(parents=True, exist_ok=True)
    server = serve(site)
    url = f"http://127.0.0.1:{server.server_address[1]}/index.html"
    failures = []
    driver = browser()
    try:
        # At scale 1, for pictures compared pixel for pixel with the desktop's.
        page = Page(driver, url + "?scale=1", shots)
        session = check_session(page, binary, failures)
        print(f"session: {len(session.splitlines())} transcript lines compared")
        if shots:
            check_shots(page, binary, failures)
        ms = check_walkthrough(page, source, failures)
        continue_ms, log = check_continue(driver, url, binary, session, failures)
        print(f"continued: {len(log.splitlines())} log lines replayed and the page shown again in "
              f"{continue_ms:.0f} ms")
        lines = log.splitlines(keepends=True)
        good = "".join(lines[:lines.index("ok\n") + 1])  # the second message box open
        check_bad_logs(driver, url, good, failures)
        lapses = check_freeze(driver, url, binary, source, failures)
        print(f"frozen page: {lapses} lapses in its log")
        demo_lines = check_demo(driver, url, source, failures)
        print(f"demo: {demo_lines} transcript lines of the walkthrough played on the page")
        page = Page(driver, url)
        transcript = check_timers(page, binary, source, failures)
        print(f"timers: {len(transcript.splitlines())} transcript lines compared")
        moments = check_english(driver, url, binary, failures)
        print(f"English: {moments} moments without a Japanese character")
        print(f"walkthrough replayed in the page in {ms:.0f} ms")
        for message in console_errors(driver):
            failures.append(f"browser console: {message}")
    finally:
        driver.quit()
        server.shutdown()
    return report("page test", failures)


if __name__ == "__main__":
    sys.exit(main())
