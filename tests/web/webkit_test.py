#!/usr/bin/python3
"""The game's web page in WebKit, the engine of every iPhone browser: WebKitGTK's MiniBrowser
driven by WebKitWebDriver under Xvfb. The title, the opening and the first map of the town by
clicks at the controls' positions (WebKit's driver refuses to click an element that takes no
pointer events, as the page's buttons do: the game hit-tests for them), with the same transcript
as `dokasuka2 --replay` of the input the page recorded; and the page, with its panel open, fetches
no whole font.

Usage: webkit_test.py SITE_DIR DOKASUKA2
"""
import os
import subprocess
import sys
from pathlib import Path

from selenium import webdriver
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.support.ui import WebDriverWait

sys.path.insert(0, str(Path(__file__).resolve().parent))
from page_test import native_replay, report, serve, whole_fonts_fetched  # noqa: E402

TIMEOUT = 60  # seconds for the page to react; a bound on a broken page, not a measurement
MINIBROWSER = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser"


def xvfb():
    """A virtual display of our own: the server and its name."""
    read, write = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24",
                               "-nolisten", "tcp"], pass_fds=[write],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    with os.fdopen(read) as f:
        number = f.readline().strip()
    if not number:
        server.kill()
        raise SystemExit("Xvfb did not start")
    return server, ":" + number


def browser(display):
    options = webdriver.WebKitGTKOptions()
    options.binary_location = MINIBROWSER
    options.add_argument("--automation")
    options.add_argument("--geometry=1280x960")
    os.environ["DISPLAY"] = display
    # GPU-less machines: no hardware compositing, no sandbox that needs namespaces.
    os.environ.setdefault("WEBKIT_DISABLE_COMPOSITING_MODE", "1")
    os.environ.setdefault("WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS", "1")
    return webdriver.WebKitGTK(executable_path="/usr/bin/WebKitWebDriver", options=options)


class Page:
    def __init__(self, driver):
        self.driver = driver

    def wait_for(self, script):
        return WebDriverWait(self.driver, TIMEOUT).until(
            lambda d: d.execute_script("return " + script))

    def window(self, form):
        return self.wait_for(f"document.querySelector('.window[data-form=\"{form}\"]')")

    def settle(self):
        self.driver.execute_async_script(
            "const done = arguments[arguments.length - 1]; window.dokasuka.settled().then(done);")

    def click(self, form, control):
        """A click at the middle of the control, wherever the pointer is."""
        self.window(form)
        x, y = self.driver.execute_script(
            "const r = document.querySelector(arguments[0]).getBoundingClientRect();"
            "return [Math.round(r.left + r.width / 2), Math.round(r.top + r.height / 2)];",
            f'.window[data-form="{form}"] [data-control="{control}"]')
        actions = ActionBuilder(self.driver)
        actions.pointer_action.move_to_location(x, y).click()
        actions.perform()
        self.settle()


def main():
    site, binary = Path(sys.argv[1]), sys.argv[2]
    failures = []
    server = serve(site)
    display, driver = None, None
    try:
        display, name = xvfb()
        driver = browser(name)
        driver.set_script_timeout(TIMEOUT)
        driver.get(f"http://127.0.0.1:{server.server_address[1]}/index.html")
        page = Page(driver)
        page.wait_for("window.dokasuka && window.dokasuka.looked")
        page.window("Form1")
        page.click("Form1", "Image1")          # the photograph: the opening
        page.window("Form3")
        for _ in range(17):                    # 次
            page.click("Form3", "Command1")
        page.window("Form4")                   # the first map of the town
        page.click("Form4", "Image6")          # the pasta restaurant: a message box
        page.wait_for("window.dokasuka.boxes() === 1 || null")
        transcript = driver.execute_script("return window.dokasuka.transcript()")
        script = driver.execute_script("return window.dokasuka.inputScript()")
        native = native_replay(binary, script)
        if transcript != native:
            failures.append("in WebKit, the page's transcript differs from the native replay:\n"
                            f"--- page\n{transcript}--- native\n{native}--- script\n{script}")
        for needed in ("show Form3", "show Form4", "msgbox"):
            if needed not in transcript:
                failures.append(f"in WebKit, the game never reached '{needed}':\n{transcript}")
        ActionChains(driver).pause(0).perform()
        whole = whole_fonts_fetched(driver)
        if whole:
            failures.append(f"in WebKit, the page fetches whole fonts: {whole}")
        print(f"WebKit: {len(transcript.splitlines())} transcript lines compared")
    finally:
        if driver:
            driver.quit()
        if display:
            display.kill()
            display.wait()
        server.shutdown()
    return report("WebKit page test", failures)


if __name__ == "__main__":
    sys.exit(main())
