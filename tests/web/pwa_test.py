#!/usr/bin/python3
"""The web page installed and offline, in headless Chromium.

- Chromium finds nothing missing for installing the page (Page.getInstallabilityErrors), and
  the manifest's icons are pictures of the sizes it says.
- With the page's server stopped and the browser's HTTP cache cleared, a reload starts the game
  from the service worker, the opening plays, and the whole fonts, fetched once while online,
  load.
- A new build waits while a game is being played in another tab; once that tab is gone, the next
  load runs the new build, and the last build's cache is deleted.

Usage: pwa_test.py SITE_DIR SOURCE_DIR
"""
import json
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import urllib.request
from pathlib import Path

from selenium.common.exceptions import WebDriverException
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

sys.path.insert(0, str(Path(__file__).resolve().parent))
from page_test import browser, console_errors, report, serve  # noqa: E402

TIMEOUT = 30  # seconds for the page to react; a bound on a broken page, not a measurement


def wait_for(driver, script, *args):
    return WebDriverWait(driver, TIMEOUT).until(
        lambda d: d.execute_script("return " + script, *args))


def wait_async(driver, script, *args):
    """Runs `script`, an async function body, and returns what it resolves to."""
    driver.set_script_timeout(TIMEOUT)
    return driver.execute_async_script(
        "const done = arguments[arguments.length - 1];"
        f"(async (...args) => {{ {script} }})(...arguments).then(done, (e) => done('error: ' + e));",
        *args)


def title(driver, url):
    """Loads the page and waits for the title window."""
    driver.get(url)
    wait_for(driver, "window.dokasuka && window.dokasuka.looked && "
             "document.querySelector('.window[data-form=\"Form1\"]')")


def controlled(driver):
    """Waits until the service worker is ready and answers the page's requests."""
    wait_async(driver, "await navigator.serviceWorker.ready; return true;")
    if not driver.execute_script("return Boolean(navigator.serviceWorker.controller)"):
        wait_for(driver, "Boolean(navigator.serviceWorker.controller)")


def click(driver, form, control):
    el = driver.find_element(By.CSS_SELECTOR,
                             f'.window[data-form="{form}"] [data-control="{control}"]')
    ActionChains(driver).move_to_element(el).click().perform()
    wait_async(driver, "await window.dokasuka.settled(); return true;")


def png_size(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    return struct.unpack(">II", data[16:24])


def check_installable(driver, base, failures):
    errors = driver.execute_cdp_cmd("Page.getInstallabilityErrors", {})
    if errors.get("installabilityErrors"):
        failures.append(f"not installable: {errors['installabilityErrors']}")
    manifest = driver.execute_cdp_cmd("Page.getAppManifest", {})
    if manifest.get("errors"):
        failures.append(f"the manifest has errors: {manifest['errors']}")
    parsed = json.loads(manifest.get("data") or "{}")
    for field, wanted in (("name", "ドカスカ2"), ("display", "standalone"),
                          ("start_url", "./index.html")):
        if parsed.get(field) != wanted:
            failures.append(f"the manifest's {field} is {parsed.get(field)!r}, not {wanted!r}")
    purposes = set()
    for icon in parsed.get("icons", []):
        with urllib.request.urlopen(base + icon["src"], timeout=TIMEOUT) as response:
            size = png_size(response.read())
        w, h = (int(n) for n in icon["sizes"].split("x"))
        if size != (w, h):
            failures.append(f"icon {icon['src']} is {size}, not the {w}x{h} the manifest says")
        purposes.add((icon.get("purpose", "any"), w))
    for needed in (("any", 192), ("any", 512), ("maskable", 192), ("maskable", 512)):
        if needed not in purposes:
            failures.append(f"the manifest has no {needed[0]} icon of {needed[1]} pixels")


def check_offline(site, failures):
    server = serve(site)
    base = f"http://127.0.0.1:{server.server_address[1]}/"
    driver = browser()
    try:
        title(driver, base + "index.html")
        controlled(driver)
        check_installable(driver, base, failures)
        # A character that the subset fonts lack brings the whole font, into the worker's cache.
        online = wait_async(driver, "return (await document.fonts.load('12px \"IPAPGothic Full\"',"
                                    " '\u9b31')).length;")
        if online != 1:
            failures.append(f"the whole Gothic font does not load online: {online}")
        # Its response is put into the cache after the page has it.
        wait_async(driver, "for (let i = 0; i < 100; ++i) {"
                   "  for (const k of await caches.keys()) {"
                   "    if (await (await caches.open(k)).match('fonts/ipagp.ttf')) return true; }"
                   "  await new Promise((r) => setTimeout(r, 100)); }"
                   "return false;")
        server.shutdown()
        server.server_close()
        driver.execute_cdp_cmd("Network.clearBrowserCache", {})
        try:
            urllib.request.urlopen(base + "index.html", timeout=5)
            failures.append("the server still answers: the offline check proves nothing")
        except OSError:
            pass
        title(driver, base + "index.html")
        click(driver, "Form1", "Image1")  # the photograph: the opening
        wait_for(driver, "document.querySelector('.window[data-form=\"Form3\"]')")
        fonts = wait_async(driver, "await document.fonts.ready;"
                           "const faces = [...document.fonts].filter((f) => f.status === 'loaded');"
                           "const full = await document.fonts.load('12px \"IPAPGothic Full\"', '\u9b31');"
                           "return [faces.map((f) => f.family).sort().join(','), full.length];")
        if "IPAPGothic" not in fonts[0] or fonts[1] != 1:
            failures.append(f"offline, the fonts do not all load: {fonts}")
        transcript = driver.execute_script("return window.dokasuka.transcript()")
        if "show Form3" not in transcript:
            failures.append(f"offline, the opening did not start:\n{transcript}")
        errors = console_errors(driver)
        if errors:
            failures.append(f"offline, the console has errors: {errors}")
    finally:
        driver.quit()
        server.shutdown()
    print("offline: checked installing, and starting the game from the service worker alone")


MARK = "/* the next build */"


def new_build(site, source):
    """A build with one page file changed, readied as the build does it."""
    style = site / "style.css"
    style.write_text(style.read_text(encoding="utf-8") + MARK + "\n", encoding="utf-8")
    subprocess.run(["/usr/bin/python3", str(source / "web/offline.py"), str(site),
                    str(source / "web/sw.js")], check=True, capture_output=True, timeout=120)


def served_style(driver):
    return wait_async(driver, "return (await fetch('style.css')).text();")


def check_update(site, source, failures):
    server = serve(site)
    url = f"http://127.0.0.1:{server.server_address[1]}/index.html"
    driver = browser()
    try:
        title(driver, url)
        controlled(driver)
        first_cache = wait_async(driver, "return (await caches.keys()).join(',');")
        player = driver.current_window_handle
        click(driver, "Form1", "Image1")  # a game begins in this tab
        wait_for(driver, "document.querySelector('.window[data-form=\"Form3\"]')")

        new_build(site, source)
        driver.switch_to.new_window("tab")
        title(driver, url)
        # The new build is installed, and waits for the game in the other tab.
        waiting = wait_async(driver, "for (let i = 0; i < 100; ++i) {"
                             "  const r = await navigator.serviceWorker.getRegistration();"
                             "  if (r && r.waiting) return true;"
                             "  await new Promise((s) => setTimeout(s, 100)); }"
                             "return false;")
        time.sleep(1)  # time for a wrong take-over to happen
        if not waiting:
            failures.append("the new build's worker never came to wait")
        if MARK in served_style(driver):
            failures.append("the new build took over while a game was being played in another tab")

        second = driver.current_window_handle
        driver.switch_to.window(player)
        driver.close()
        driver.switch_to.window(second)
        title(driver, url)  # the next load, with no game being played anywhere
        # The page reloads itself into the new build once its worker has taken over, and the
        # worker deletes the last build's cache.
        new, caches_now = False, first_cache
        deadline = time.monotonic() + TIMEOUT
        while not (new and caches_now != first_cache and "," not in caches_now) \
                and time.monotonic() < deadline:
            try:
                new = MARK in served_style(driver) and driver.execute_script(
                    "return Boolean(window.dokasuka && window.dokasuka.looked && "
                    "document.querySelector('link[href=\"style.css\"]').sheet.cssRules.length)")
                caches_now = wait_async(driver, "return (await caches.keys()).join(',');")
            except WebDriverException:
                pass  # the page went away under the script: the reload
            time.sleep(0.2)
        if not new:
            failures.append("the load after the game's tab closed does not run the new build: " +
                            wait_async(driver, "const r = await navigator.serviceWorker.ready;"
                                       "return JSON.stringify({waiting: Boolean(r.waiting),"
                                       " locks: await navigator.locks.query(),"
                                       " log: window.dokasuka.inputScript()});"))
        if caches_now == first_cache or "," in caches_now:
            failures.append(f"the caches after the update: {first_cache} -> {caches_now}")
    finally:
        driver.quit()
        server.shutdown()
    print("update: checked that the new build waits for the game in another tab, then takes over")


def main():
    site, source = Path(sys.argv[1]), Path(sys.argv[2])
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        check_offline(site, failures)
        copy = Path(tmp) / "site"
        shutil.copytree(site, copy)
        check_update(copy, source, failures)
    return report("installed and offline", failures)


if __name__ == "__main__":
    sys.exit(main())
