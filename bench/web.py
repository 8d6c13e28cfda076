#!/usr/bin/python3
"""The web page's size, its time from loading to the title window drawn in headless Chromium next
to a bare page's, and the walkthrough's replay time in the page next to the native program's,
measured side by side in one run. Then the game the page keeps: the title drawn while the log of
a whole game (the walkthrough up to its last slide) waits in the page's storage, which the page
checks as it starts, and that game continued, up to its windows drawn.

Usage: web.py SITE_DIR DOKASUKA2 WALKTHROUGH [RUNS]
"""
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "tests/web"))
from page_test import browser, serve  # noqa: E402


def size(paths):
    return sum(p.stat().st_size for p in paths)


def main():
    site, binary, walkthrough = Path(sys.argv[1]), sys.argv[2], Path(sys.argv[3])
    runs = int(sys.argv[4]) if len(sys.argv) > 4 else 7
    script = walkthrough.read_text(encoding="utf-8")
    # The log a player leaves after the whole game, up to the last slide: everything but the
    # last wait, after which the program ends; the header as the page writes it.
    lines = script.splitlines(keepends=True)
    last_wait = max(i for i, line in enumerate(lines) if line.startswith("wait"))
    whole_game = lines[:last_wait]

    parts = {
        "wasm": [site / "dokasuka.wasm"],
        "JavaScript, HTML, CSS": sorted(site.glob("*.js")) + sorted(site.glob("*.css"))
        + [site / "index.html"],
        "fonts (the game's characters)": sorted((site / "fonts").glob("*-game.woff2")),
        "fonts (full, on demand)": sorted((site / "fonts").glob("*.ttf")),
        "pictures": sorted((site / "pictures").glob("*.svg")),
    }
    print("page size")
    total = 0
    for name, paths in parts.items():
        total += size(paths)
        print(f"  {name:30s} {size(paths) / 1024:9.1f} KiB")
    print(f"  {'total':30s} {total / 1024:9.1f} KiB")

    with tempfile.TemporaryDirectory() as bare_dir:
        (Path(bare_dir) / "index.html").write_text(
            "<!doctype html><title>bare</title><div>bare</div>"
            "<script>requestAnimationFrame(() => requestAnimationFrame(() =>"
            " window.drawnMs = performance.now()));</script>")
        game_server, bare_server = serve(site), serve(Path(bare_dir))
        driver = browser()
        try:
            driver.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": True})

            def load(server, probe, address=""):
                driver.get("about:blank")
                driver.get(f"http://127.0.0.1:{server.server_address[1]}/index.html{address}")
                deadline = time.monotonic() + 60
                while time.monotonic() < deadline:
                    ms = driver.execute_script(f"return {probe}")
                    if ms is not None:
                        return ms
                    time.sleep(0.01)
                raise SystemExit("the page did not draw in a minute")

            def keep(log):
                driver.execute_script(
                    "localStorage.clear();"
                    "if (arguments[0] === null) return;"
                    "localStorage.setItem('dokasuka2.log.0', arguments[0]);"
                    "localStorage.setItem('dokasuka2.log.pieces', '1');", log)

            load(game_server, "window.dokasuka && window.dokasuka.ready ? 1 : null")
            header = driver.execute_script("return window.dokasuka.inputScript()").splitlines()[0]
            log = header + "\n" + "".join(whole_game)
            first_window = "window.dokasuka ? window.dokasuka.firstWindowMs : null"

            title, bare, page_replay, native_replay, fetched = [], [], [], [], []
            title_kept, offered, continued = [], [], []
            for _ in range(runs):
                # Alternate, so that any drift of the machine hits both alike.
                bare.append(load(bare_server, "window.drawnMs ?? null"))
                title.append(load(game_server, first_window))
                fetched.append(driver.execute_script(
                    "return performance.getEntriesByType('resource')"
                    ".reduce((n, e) => n + e.encodedBodySize, 0)"
                    " + performance.getEntriesByType('navigation')[0].encodedBodySize"))
                page_replay.append(driver.execute_script(
                    "return window.dokasuka.replay(arguments[0], 'walkthrough.txt').ms", script))
                started = time.perf_counter()
                subprocess.run([binary, "--replay", str(walkthrough)], check=True,
                               stdout=subprocess.DEVNULL)
                native_replay.append((time.perf_counter() - started) * 1000)
                keep(log)
                offered.append(load(game_server,
                                    "window.dokasuka ? window.dokasuka.lookedMs : null"))
                title_kept.append(driver.execute_script("return window.dokasuka.firstWindowMs"))
                if not driver.execute_script(
                        "return !document.getElementById('continue').hidden"):
                    raise SystemExit("the page does not offer the whole game for continuing")
                continued.append(load(game_server, first_window, "?continue=1"))
                if driver.execute_script("return window.dokasuka.live") is not True:
                    raise SystemExit("the whole game was not continued")
                keep(None)
        finally:
            driver.quit()
            game_server.shutdown()
            bare_server.shutdown()

    med = statistics.median
    print(f"runs: {runs} each, alternating, medians")
    print(f"  {'fetched up to the title':34s} {med(fetched) / 1024:9.1f} KiB")
    print(f"  {'bare page drawn':34s} {med(bare):9.1f} ms")
    print(f"  {'title window drawn':34s} {med(title):9.1f} ms   {med(title) / med(bare):6.2f}x")
    print(f"  {'walkthrough, native process':34s} {med(native_replay):9.1f} ms")
    print(f"  {'walkthrough, in the page':34s} {med(page_replay):9.1f} ms   "
          f"{med(page_replay) / med(native_replay):6.2f}x")
    print(f"whole-game log kept: {len(log.splitlines())} lines")
    print(f"  {'title drawn':34s} {med(title_kept):9.1f} ms   "
          f"{med(title_kept) / med(title):6.2f}x the title alone")
    print(f"  {'its check done, continuing offered':34s} {med(offered):9.1f} ms   "
          f"{med(offered) / med(title):6.2f}x the title alone")
    print(f"  {'the whole game continued, drawn':34s} {med(continued):9.1f} ms   "
          f"{med(continued) / med(title):6.2f}x the title alone")


if __name__ == "__main__":
    main()
