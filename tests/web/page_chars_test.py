#!/usr/bin/python3
"""Every character that the web page itself shows (its panel, its notes, the end of the game) is
in the subset font the page loads first, so that no browser fetches a whole font (6 MB) for the
page's own texts; and in headless Chromium, the page at its title with the panel's transcript
open fetches no whole font.

The page's texts are the text of its HTML, the strings and templates of its scripts (read with
acorn's tokenizer, so that comments and regular expressions are left out) and the `content` of
its style sheet.

Usage: page_chars_test.py SITE_DIR SOURCE_DIR
"""
import json
import os
import re
import subprocess
import sys
from html.parser import HTMLParser
from pathlib import Path

from fontTools.ttLib import TTFont
from selenium.webdriver.support.ui import WebDriverWait

sys.path.insert(0, str(Path(__file__).resolve().parent))
from page_test import browser, report, serve, whole_fonts_fetched  # noqa: E402

TOKENS = r"""
const acorn = require('acorn');
const out = {};
for (const file of process.argv.slice(1)) {
  const text = require('fs').readFileSync(file, 'utf8');
  const strings = [];
  for (const t of acorn.tokenizer(text, { ecmaVersion: 'latest', sourceType: 'module' })) {
    if (t.type === acorn.tokTypes.string) strings.push(t.value);
    if (t.type === acorn.tokTypes.template) strings.push(t.value);
  }
  out[file] = strings;
}
console.log(JSON.stringify(out));
"""


class Texts(HTMLParser):
    SHOWN_ATTRIBUTES = {"title", "alt", "placeholder", "aria-label", "value"}

    def __init__(self):
        super().__init__()
        self.texts, self.skip = [], 0

    def handle_starttag(self, tag, attrs):
        if tag in ("script", "style"):
            self.skip += 1
        self.texts.extend(v for k, v in attrs if k in self.SHOWN_ATTRIBUTES and v)

    def handle_endtag(self, tag):
        if tag in ("script", "style"):
            self.skip -= 1

    def handle_data(self, data):
        if not self.skip:
            self.texts.append(data)


def page_texts(page_dir):
    """(where, text) for every text the page's files can show."""
    found = []
    for html in sorted(page_dir.rglob("*.html")):
        parser = Texts()
        parser.feed(html.read_text(encoding="utf-8"))
        found += [(html.name, t) for t in parser.texts]
    scripts = sorted(str(p) for p in page_dir.rglob("*.js"))
    run = subprocess.run(["node", "-e", TOKENS, *scripts], capture_output=True, text=True,
                         check=True, timeout=60,
                         env={**os.environ, "NODE_PATH": "/usr/share/nodejs"})
    for file, strings in json.loads(run.stdout).items():
        found += [(Path(file).name, s) for s in strings]
    for css in sorted(page_dir.rglob("*.css")):
        text = re.sub(r"/\*.*?\*/", "", css.read_text(encoding="utf-8"), flags=re.S)
        found += [(css.name, m) for m in re.findall(r'content:\s*"([^"]*)"', text)]
    return found


def check_subset(site, source, failures):
    cmap = TTFont(site / "fonts/ipagp-game.woff2").getBestCmap()
    missing = {}
    texts = page_texts(source / "web/page")
    for where, text in texts:
        for c in text:
            if c >= " " and ord(c) not in cmap:
                missing.setdefault(c, set()).add(where)
    for c, where in sorted(missing.items()):
        failures.append(f"{c} (U+{ord(c):04X}) in {', '.join(sorted(where))} is not in the subset")
    print(f"the page's texts: {len(texts)}, every character in the subset font"
          if not missing else "the page's texts: characters missing from the subset")


def check_no_whole_font(site, failures):
    server = serve(site)
    driver = browser()
    try:
        driver.get(f"http://127.0.0.1:{server.server_address[1]}/index.html")
        WebDriverWait(driver, 30).until(lambda d: d.execute_script(
            "return window.dokasuka && window.dokasuka.looked"))
        whole = whole_fonts_fetched(driver)
        if whole:
            failures.append(f"the page at its title fetches whole fonts: {whole}")
    finally:
        driver.quit()
        server.shutdown()


def main():
    site, source = Path(sys.argv[1]), Path(sys.argv[2])
    failures = []
    check_subset(site, source, failures)
    check_no_whole_font(site, failures)
    return report("the page's characters", failures)


if __name__ == "__main__":
    sys.exit(main())
