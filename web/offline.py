#!/usr/bin/python3
"""Readies the built site for playing offline and for a static server:

- writes SITE/sw.js from the service worker's source, with the list of the files it keeps and the
  build's name, a hash of those files' contents (a build that changes any of them is a new
  version for the browsers that have the last one);
- puts a Brotli (.br) and a gzip (.gz) copy beside every file that compresses, for servers that
  send them as they are (nginx's brotli_static and gzip_static, for example); a copy that is no
  smaller than its file is not kept;
- checks that the page asks at once for every module it imports (index.html's modulepreload
  links), so that no import waits for the module that names it to arrive first.

The whole fonts are left out of the list: the service worker keeps them once a page needs them.

Usage: offline.py SITE_DIR SW_SOURCE
"""
import gzip
import hashlib
import json
import re
import sys
from pathlib import Path

import brotli

ON_DEMAND = ("fonts/ipagp.ttf", "fonts/ipamp.ttf")
# Brotli's best takes a minute for each whole font; those, fetched only on demand, get a quicker
# setting that loses a tenth.
BIG = 2 * 1024 * 1024
COMPRESSIBLE = {".html", ".js", ".css", ".wasm", ".svg", ".txt", ".webmanifest", ".ttf", ".json"}


def kept_files(site):
    files = []
    for path in sorted(site.rglob("*")):
        name = path.relative_to(site).as_posix()
        if (path.is_file() and path.suffix not in (".br", ".gz") and name != "sw.js"
                and name not in ON_DEMAND):
            files.append(name)
    return files


def build_name(site, files, worker):
    digest = hashlib.sha256(worker.encode("utf-8"))
    for name in files:
        digest.update(name.encode() + b"\0")
        digest.update(hashlib.sha256((site / name).read_bytes()).digest())
    return digest.hexdigest()[:16]


def write_if_changed(path, data):
    if not path.exists() or path.read_bytes() != data:
        path.write_bytes(data)


def precompress(path):
    """The .br and .gz copies of one file, made again only when the file is newer."""
    data = None
    quality = 11 if path.stat().st_size < BIG else 5
    for suffix, squeeze in ((".br", lambda d: brotli.compress(d, quality=quality)),
                            (".gz", lambda d: gzip.compress(d, compresslevel=9, mtime=0))):
        copy = path.with_name(path.name + suffix)
        if copy.exists() and copy.stat().st_mtime >= path.stat().st_mtime:
            continue
        if data is None:
            data = path.read_bytes()
        squeezed = squeeze(data)
        if len(squeezed) < len(data):
            copy.write_bytes(squeezed)
        elif copy.exists():
            copy.unlink()


def unpreloaded_modules(site):
    """The modules that the page's module scripts import, directly or not, without a
    modulepreload link in index.html."""
    page = (site / "index.html").read_text(encoding="utf-8")
    preloaded = set(re.findall(r'<link rel="modulepreload" href="([^"]+)"', page))
    todo = re.findall(r'<script type="module" src="([^"]+)"', page)
    seen = set()
    while todo:
        name = todo.pop()
        if name in seen:
            continue
        seen.add(name)
        text = (site / name).read_text(encoding="utf-8")
        todo += re.findall(r"^import\b[^;]*?from '\./([^']+)'", text, re.MULTILINE | re.DOTALL)
    return sorted(seen - preloaded)


def main():
    site, source = Path(sys.argv[1]), Path(sys.argv[2])
    missing = unpreloaded_modules(site)
    if missing:
        raise SystemExit("offline.py: index.html has no modulepreload link for " + ", ".join(missing))
    files = kept_files(site)
    worker = source.read_text(encoding="utf-8")
    build = build_name(site, files, worker)
    for placeholder in ("'@BUILD@'", "'@FILES@'"):
        if placeholder not in worker:
            raise SystemExit(f"offline.py: {source} has no {placeholder}")
    worker = (worker.replace("'@BUILD@'", json.dumps(build))
              .replace("'@FILES@'", json.dumps(files, indent=2)))
    write_if_changed(site / "sw.js", worker.encode("utf-8"))
    for path in sorted(site.rglob("*")):
        if path.is_file() and path.suffix in COMPRESSIBLE:
            precompress(path)
    print(f"build {build}: {len(files)} files kept offline")


if __name__ == "__main__":
    main()
