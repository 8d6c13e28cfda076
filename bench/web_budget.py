#!/usr/bin/python3
"""The web page's budget for a phone, next to the native program, measured side by side in one
run: the bytes that go over the wire before the title shows (served as a static server serves the
site, the precompressed .br copy of each file that has one), the time from loading the page to the
title window drawn, without and with Chromium's 4x CPU throttling, and the native program's time
from its start to the title window painted under Xvfb.

Each load is a first visit: the HTTP cache off and the service worker bypassed. Targets: the
title at most 1.5x the native start unthrottled and at most 1 s throttled, at most 800 KiB
before the title.

Usage: web_budget.py SITE_DIR DOKASUKA2 DISPLAY [RUNS]
"""
import functools
import http.server
import os
import statistics
import subprocess
import sys
import tempfile
import threading
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "tests/web"))
from page_test import browser  # noqa: E402

TARGET_KIB = 800
TARGET_THROTTLED_MS = 1000
TARGET_RATIO = 1.5


class Precompressed(http.server.SimpleHTTPRequestHandler):
    """Sends FILE.br for FILE to a browser that accepts Brotli, as nginx's brotli_static does."""

    def log_message(self, *args):
        pass

    def send_head(self):
        path = Path(self.translate_path(self.path))
        if path.is_dir():
            path = path / "index.html"
        squeezed = path.with_name(path.name + ".br")
        if "br" not in self.headers.get("Accept-Encoding", "") or not squeezed.is_file():
            return super().send_head()
        f = open(squeezed, "rb")
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(str(path)))
        self.send_header("Content-Encoding", "br")
        self.send_header("Content-Length", str(squeezed.stat().st_size))
        self.send_header("Vary", "Accept-Encoding")
        self.end_headers()
        return f


def serve(site):
    handler = functools.partial(Precompressed, directory=str(site))
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def native_start(binary, display, logs):
    start = time.time_ns()
    out = subprocess.run([binary], capture_output=True, text=True, timeout=60, check=True,
                         env={**os.environ, "DISPLAY": display, "XDG_DATA_HOME": logs,
                              "DOKASUKA2_EXIT_WHEN_SHOWN": "1"}).stdout
    shown = int(out.split("shown_ns=")[1].split()[0])
    return (shown - start) / 1e6


def main():
    site, binary, display = Path(sys.argv[1]), sys.argv[2], sys.argv[3]
    runs = int(sys.argv[4]) if len(sys.argv) > 4 else 7
    server = serve(site)
    url = f"http://127.0.0.1:{server.server_address[1]}/index.html"
    driver = browser()
    native, plain, throttled, wire, parts = [], [], [], [], {}
    try:
        driver.execute_cdp_cmd("Network.enable", {})
        driver.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": True})
        driver.execute_cdp_cmd("Network.setBypassServiceWorker", {"bypass": True})

        def title(rate):
            driver.execute_cdp_cmd("Emulation.setCPUThrottlingRate", {"rate": rate})
            driver.get("about:blank")
            driver.get(url)
            deadline = time.monotonic() + 60
            while time.monotonic() < deadline:
                ms = driver.execute_script(
                    "return window.dokasuka ? window.dokasuka.firstWindowMs : null")
                if ms is not None:
                    driver.execute_cdp_cmd("Emulation.setCPUThrottlingRate", {"rate": 1})
                    return ms
                time.sleep(0.01)
            raise SystemExit("the page did not draw its title in a minute")

        with tempfile.TemporaryDirectory() as logs:
            native_start(binary, display, logs)  # the first start warms the disk cache for both
            for _ in range(runs):
                # Round-robin, so that any drift of the machine hits each alike.
                native.append(native_start(binary, display, logs))
                plain.append(title(1))
                # What came before the title: the page and everything it fetched by then.
                fetched = driver.execute_script(
                    "const by = window.dokasuka.firstWindowMs;"
                    "const nav = performance.getEntriesByType('navigation')[0];"
                    "return [[nav.name, nav.encodedBodySize]].concat("
                    "  performance.getEntriesByType('resource')"
                    "    .filter((e) => e.startTime < by)"
                    "    .map((e) => [e.name, e.encodedBodySize]));")
                wire.append(sum(n for _, n in fetched))
                for name, n in fetched:
                    kind = name.rsplit("/", 1)[-1].split("?")[0]
                    kind = ("pictures" if "/pictures/" in name else
                            "fonts" if "/fonts/" in name else kind)
                    parts.setdefault(kind, {})[name] = n
                throttled.append(title(4))
    finally:
        driver.quit()
        server.shutdown()

    med = statistics.median
    print(f"budget for a phone: runs: {runs} each, round-robin, medians; first visits "
          "(no HTTP cache, no service worker), Brotli as precompressed")
    print("  before the title, over the wire:")
    for kind, files in sorted(parts.items(), key=lambda kv: -sum(kv[1].values())):
        print(f"    {kind:32s} {sum(files.values()) / 1024:9.1f} KiB")
    kib = med(wire) / 1024
    print(f"  {'total':34s} {kib:9.1f} KiB   {kib / TARGET_KIB:6.2f}x the {TARGET_KIB} KiB target")
    print(f"  {'native program, start to title':34s} {med(native):9.1f} ms")
    print(f"  {'page, load to title':34s} {med(plain):9.1f} ms   "
          f"{med(plain) / med(native):6.2f}x native (target {TARGET_RATIO}x)")
    print(f"  {'page, load to title, 4x throttled':34s} {med(throttled):9.1f} ms   "
          f"{med(throttled) / med(native):6.2f}x native, "
          f"{med(throttled) / TARGET_THROTTLED_MS:.2f}x the {TARGET_THROTTLED_MS} ms target")


if __name__ == "__main__":
    main()
