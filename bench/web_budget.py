#!/usr/bin/python3
"""The web page's budget for a phone, next to the native program, measured side by side in one
run: the bytes that go over the wire before the title shows (served as a static server serves the
site, the precompressed .br copy of each file that has one), the time from loading the page to the
title window drawn, without and with Chromium's 4x CPU throttling, and the native program's time
from its start to the title window painted under Xvfb.

Each load is a first visit: the browser's cache and everything the site kept (storage, service
worker, caches) cleared before it. Targets: the title at most 1.5x the native start unthrottled
and at most 1 s throttled, at most 800 KiB before the title. Where the page's time goes is shown
too: the moments on the way to the title (the page's own performance marks and the arrival of
its files), medians.

With a second site (another build of the page, say the one before a change), both are loaded in
every round, each first in turn, and the report adds each time's ratio of the two, the median of
the ratios within the rounds: a pair loaded seconds apart shares the machine's load.

Usage: web_budget.py SITE_DIR DOKASUKA2 DISPLAY [RUNS [BEFORE_SITE_DIR]]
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


# The moments on the way to the title, in ms since the page began to load (null where there is
# none): when the page's HTML, the game's WebAssembly and the fonts had arrived, and the page's
# marks (web/page/main.js, bridge.js).
MOMENTS = """
const nav = performance.getEntriesByType('navigation')[0];
const files = performance.getEntriesByType('resource');
const arrived = (test) => {
  const ends = files.filter((e) => test(e.name)).map((e) => e.responseEnd);
  return ends.length ? Math.max(...ends) : null;
};
const mark = (name) => {
  const m = performance.getEntriesByName('dokasuka:' + name, 'mark')[0];
  return m ? m.startTime : null;
};
return {
  'HTML arrived': nav.responseEnd,
  'first paint (the page, not yet the game)':
    (performance.getEntriesByName('first-paint')[0] || {}).startTime ?? null,
  'game script arrived': arrived((n) => n.endsWith('/dokasuka.js')),
  'fonts arrived': arrived((n) => n.includes('/fonts/')),
  'WebAssembly arrived': arrived((n) => n.endsWith('/dokasuka.wasm')),
  'game script run, WebAssembly asked for': mark('game-script-run'),
  'WebAssembly compiled and set up': mark('game-ready'),
  'modules run': mark('modules-run'),
  'game handed to the page': mark('game-loaded'),
  'title window built': mark('first-window-built'),
  'title window drawn': mark('first-window-drawn'),
};
"""


class Precompressed(http.server.SimpleHTTPRequestHandler):
    """Sends FILE.br for FILE to a browser that accepts Brotli, as nginx's brotli_static does,
    over connections kept open, as static servers keep them."""

    protocol_version = "HTTP/1.1"
    # Each reply is written in two parts (head, body): without this the second would wait for the
    # browser to acknowledge the first, tens of milliseconds, on every file.
    disable_nagle_algorithm = True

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


class Server(http.server.ThreadingHTTPServer):
    def handle_error(self, request, client_address):
        # A browser that leaves a page drops what it no longer needs: nothing to report.
        if not isinstance(sys.exc_info()[1], ConnectionError):
            super().handle_error(request, client_address)


def serve(site):
    handler = functools.partial(Precompressed, directory=str(site))
    server = Server(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def native_start(binary, display, logs):
    start = time.time_ns()
    out = subprocess.run([binary], capture_output=True, text=True, timeout=60, check=True,
                         env={**os.environ, "DISPLAY": display, "XDG_DATA_HOME": logs,
                              "DOKASUKA2_EXIT_WHEN_SHOWN": "1"}).stdout
    shown = int(out.split("shown_ns=")[1].split()[0])
    return (shown - start) / 1e6


# The browser's own floor: a page with one line of text and nothing else, drawn (the same two
# frames as the title's moment in web/page/windows.js).
BARE_PAGE = ("<!doctype html><title>bare</title><div>bare</div>"
             "<script>requestAnimationFrame(() => requestAnimationFrame(() =>"
             " window.drawnMs = performance.now()));</script>")
TITLE_DRAWN = "window.dokasuka ? window.dokasuka.firstWindowMs : null"
BARE_DRAWN = "window.drawnMs ?? null"


def build_type(binary):
    """The CMake build type of the native program (the yardstick is an optimised build)."""
    cache = Path(binary).resolve().parent / "CMakeCache.txt"
    if cache.is_file():
        for line in cache.read_text(errors="replace").splitlines():
            if line.startswith("CMAKE_BUILD_TYPE:"):
                return line.split("=", 1)[1] or "unknown"
    return "unknown"


class Site:
    """One build of the page and what was measured of it."""

    def __init__(self, name, directory):
        self.name, self.directory = name, directory
        self.plain, self.throttled, self.wire, self.parts, self.moments = [], [], [], {}, {}
        self.server = serve(directory)
        self.url = f"http://127.0.0.1:{self.server.server_address[1]}/index.html"


def main():
    binary, display = sys.argv[2], sys.argv[3]
    runs = int(sys.argv[4]) if len(sys.argv) > 4 else 7
    sites = [Site("this site", Path(sys.argv[1]))]
    if len(sys.argv) > 5:
        sites.append(Site("before", Path(sys.argv[5])))
    bare_dir = tempfile.TemporaryDirectory()
    (Path(bare_dir.name) / "index.html").write_text(BARE_PAGE)
    bare_server = serve(Path(bare_dir.name))
    bare_url = f"http://127.0.0.1:{bare_server.server_address[1]}/index.html"
    driver = browser()
    driver.set_script_timeout(60)
    native = []
    bare = {1: [], 4: []}
    try:
        def load(address, drawn, rate):
            driver.get("about:blank")
            # A first visit: nothing cached, nothing kept (a cache turned off instead would also
            # turn off what the page asks for ahead, its preloads). The browser is given a moment
            # to finish clearing, which a real first visit does not wait for.
            driver.execute_cdp_cmd("Network.clearBrowserCache", {})
            driver.execute_cdp_cmd("Storage.clearDataForOrigin",
                                   {"origin": address.rsplit("/", 1)[0], "storageTypes": "all"})
            time.sleep(0.5)
            driver.execute_cdp_cmd("Emulation.setCPUThrottlingRate", {"rate": rate})
            driver.get(address)
            # Waited for inside the page, so that asking does not take the page's time.
            ms = driver.execute_async_script(
                "const done = arguments[0];"
                f"const look = () => {{ const ms = {drawn};"
                "  if (ms !== null) done(ms); else setTimeout(look, 50); };"
                "look();")
            driver.execute_cdp_cmd("Emulation.setCPUThrottlingRate", {"rate": 1})
            if ms is None:
                raise SystemExit(f"{address} was not drawn in a minute")
            return ms

        def title(site, rate):
            ms = load(site.url, TITLE_DRAWN, rate)
            for name, at in driver.execute_script(MOMENTS).items():
                site.moments.setdefault((rate, name), []).append(at)
            return ms

        with tempfile.TemporaryDirectory() as logs:
            native_start(binary, display, logs)  # the first start warms the disk cache for both
            for run in range(runs):
                # Round-robin, so that any drift of the machine hits each alike.
                native.append(native_start(binary, display, logs))
                for site in sites[run % len(sites):] + sites[:run % len(sites)]:
                    site.plain.append(title(site, 1))
                    # What came before the title: the page and everything it fetched by then.
                    fetched = driver.execute_script(
                        "const by = window.dokasuka.firstWindowMs;"
                        "const nav = performance.getEntriesByType('navigation')[0];"
                        "return [[nav.name, nav.encodedBodySize]].concat("
                        "  performance.getEntriesByType('resource')"
                        "    .filter((e) => e.startTime < by)"
                        "    .map((e) => [e.name, e.encodedBodySize]));")
                    site.wire.append(sum(n for _, n in fetched))
                    for name, n in fetched:
                        kind = name.rsplit("/", 1)[-1].split("?")[0]
                        kind = ("pictures" if "/pictures/" in name else
                                "fonts" if "/fonts/" in name else kind)
                        site.parts.setdefault(kind, {})[name] = n
                    site.throttled.append(title(site, 4))
                for rate in (1, 4):
                    bare[rate].append(load(bare_url, BARE_DRAWN, rate))
    finally:
        driver.quit()
        for server in [site.server for site in sites] + [bare_server]:
            server.shutdown()
        bare_dir.cleanup()

    med = statistics.median
    print(f"budget for a phone: runs: {runs} each, round-robin, medians; first visits "
          "(no HTTP cache, no service worker), Brotli as precompressed")
    print(f"  native program: {binary} ({build_type(binary)} build)")
    print(f"  {'native program, start to title':34s} {med(native):9.1f} ms")
    print(f"  {'a bare page drawn (the floor)':34s} {med(bare[1]):9.1f} ms   "
          f"{med(bare[1]) / med(native):6.2f}x native")
    print(f"  {'a bare page drawn, 4x throttled':34s} {med(bare[4]):9.1f} ms")
    for site in sites:
        if len(sites) > 1:
            print(f"{site.name}: {site.directory}")
        report(site, med(native))
    if len(sites) > 1:
        after, before = sites
        print("this site / before, the median of each round's ratio:")
        for label, a, b in (("plain", after.plain, before.plain),
                            ("4x throttled", after.throttled, before.throttled)):
            ratios = [x / y for x, y in zip(a, b)]
            print(f"  {'page, load to title, ' + label:34s} {med(ratios):9.2f}x   "
                  f"(rounds: {' '.join(f'{r:.2f}' for r in ratios)})")
        print(f"  {'bytes before the title':34s} {med(after.wire) / med(before.wire):9.2f}x")


def report(site, native):
    med = statistics.median
    print("  before the title, over the wire:")
    for kind, files in sorted(site.parts.items(), key=lambda kv: -sum(kv[1].values())):
        print(f"    {kind:32s} {sum(files.values()) / 1024:9.1f} KiB")
    kib = med(site.wire) / 1024
    print(f"  {'total':34s} {kib:9.1f} KiB   {kib / TARGET_KIB:6.2f}x the {TARGET_KIB} KiB target")
    print(f"  {'page, load to title':34s} {med(site.plain):9.1f} ms   "
          f"{med(site.plain) / native:6.2f}x native (target {TARGET_RATIO}x)")
    print(f"  {'page, load to title, 4x throttled':34s} {med(site.throttled):9.1f} ms   "
          f"{med(site.throttled) / native:6.2f}x native, "
          f"{med(site.throttled) / TARGET_THROTTLED_MS:.2f}x the {TARGET_THROTTLED_MS} ms target")
    print("  where the page's time goes (ms since the page began to load; medians):")
    print(f"    {'':40s} {'plain':>8s} {'4x':>8s}")
    names = [name for rate, name in site.moments if rate == 1]
    for name in sorted(names,
                       key=lambda n: med([v for v in site.moments[(1, n)] if v is not None] or [0])):
        cells = []
        for rate in (1, 4):
            seen = [v for v in site.moments.get((rate, name), []) if v is not None]
            cells.append(f"{med(seen):8.1f}" if seen else f"{'-':>8s}")
        print(f"    {name:40s} {' '.join(cells)}")


if __name__ == "__main__":
    main()
