#!/usr/bin/env python3
"""The game's texts for translators, and the translations for the views.

  catalog.py extract [OUT] [--root DIR]
                                  the template of every Japanese text the views show
                                  (po/dokasuka2.pot), from the screens' design tables and
                                  handlers, the view's own texts and the page's notes
  catalog.py cpp PO OUT           the translations as a sorted C++ table for the program
  catalog.py js PO OUT            the translations as an ES module for the page
  catalog.py check PO POT         every text of the template translated, none fuzzy, none
                                  left over

Only whole texts are looked up: a text the game puts together is shown as it is, so the
catalog holds the texts that the game shows whole. The page's notes that carry a detail are
written with numbered places, {0}, {1}, which the translation keeps.
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]

# Where the texts that the views show are written, in the order the template lists them.
CPP_SOURCES = [
    "src/view_qt/look.h",  # the message boxes' title
    "src/story", "src/map", "src/shops", "src/battles", "src/bomb", "src/minigames",
    "src/core/state.cpp",  # the state window's labels
]
# Texts that mean something else in one window are looked up with the window's form name as
# their context first: the state window's "水" is the water, the map panel's the bomb count.
CONTEXTS = {"src/core/state.cpp": "F5"}
PAGE_SOURCES = ["web/page"]

JAPANESE = re.compile("[\u3000-\u30ff\u3400-\u9fff\uf900-\ufaff\uff00-\uffef]")


def has_japanese(text):
    return JAPANESE.search(text) is not None


def files(sources, suffixes):
    for source in sources:
        path = ROOT / source
        if path.is_file():
            yield path
        else:
            yield from sorted(p for p in path.rglob("*") if p.suffix in suffixes and p.is_file())


CPP_ESCAPES = {"n": "\n", "t": "\t", "r": "\r", '"': '"', "'": "'", "\\": "\\", "0": "\0"}


def cpp_strings(text):
    """(literal, shown in a message box) of C++ source: adjacent literals joined, comments
    skipped; a literal handed straight to msgbox() is a message, any other may be a caption."""
    i, n = 0, len(text)
    pending = None  # a literal that the next one may continue
    message = False
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            i = text.find("\n", i)
            i = n if i < 0 else i
        elif text.startswith("/*", i):
            i = text.find("*/", i + 2)
            i = n if i < 0 else i + 2
        elif c == "'":
            j = i + 1
            while j < n and text[j] != "'":
                j += 2 if text[j] == "\\" else 1
            i = j + 1
        elif c == '"':
            j, value = i + 1, []
            while j < n and text[j] != '"':
                if text[j] == "\\":
                    value.append(CPP_ESCAPES.get(text[j + 1], text[j + 1]))
                    j += 2
                else:
                    value.append(text[j])
                    j += 1
            if pending is None:
                message = re.search(r"\bmsgbox\(\s*$", text[max(0, i - 40):i]) is not None
            i = j + 1
            pending = (pending or "") + "".join(value)
        elif c.isspace():
            i += 1
        else:
            if pending is not None:
                yield pending, message
                pending = None
            i += 1
    if pending is not None:
        yield pending, message


JS_ESCAPES = {"n": "\n", "t": "\t", "r": "\r", '"': '"', "'": "'", "\\": "\\", "`": "`", "$": "$"}


def js_strings(text):
    """The string and template literals of a script; a template's ${...} is a numbered place."""
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            i = text.find("\n", i)
            i = n if i < 0 else i
        elif text.startswith("/*", i):
            i = text.find("*/", i + 2)
            i = n if i < 0 else i + 2
        elif c in "'\"`":
            j, value, places = i + 1, [], 0
            while j < n and text[j] != c:
                if text[j] == "\\":
                    value.append(JS_ESCAPES.get(text[j + 1], text[j + 1]))
                    j += 2
                elif c == "`" and text.startswith("${", j):
                    depth, j = 1, j + 2
                    while j < n and depth:
                        depth += {"{": 1, "}": -1}.get(text[j], 0)
                        j += 1
                    value.append("{%d}" % places)
                    places += 1
                else:
                    value.append(text[j])
                    j += 1
            i = j + 1
            yield "".join(value)
        else:
            i += 1


def html_texts(text):
    """The texts between a page's tags, and its titles and labels in attributes."""
    text = re.sub(r"<script\b.*?</script>|<style\b.*?</style>|<!--.*?-->", "", text, flags=re.S)
    for m in re.finditer(r'(?:title|aria-label|placeholder)="([^"]*)"|>([^<]+)<', text):
        yield " ".join((m.group(1) or m.group(2)).split())


def extract():
    """((context, text), [files], kind) in the order of first appearance; context may be None.
    The kind is "caption" for a text a control may show, which has to fit it; "message box" for
    one only ever shown in message boxes, which grow to fit it; "the page's own words" for the
    page's notes and panel."""
    found, kinds = {}, {}

    def add(text, path, kind):
        if has_japanese(text):
            rel = path.relative_to(ROOT).as_posix()
            key = (CONTEXTS.get(rel), text)
            where = found.setdefault(key, [])
            if rel not in where:
                where.append(rel)
            # A caption anywhere is a caption; then a message.
            order = ["caption", "message box", "the page's own words"]
            kinds[key] = min(kinds.get(key, kind), kind, key=order.index)

    for path in files(CPP_SOURCES, {".cpp", ".h"}):
        for s, message in cpp_strings(path.read_text(encoding="utf-8")):
            add(s, path, "message box" if message else "caption")
    for path in files(PAGE_SOURCES, {".js", ".mjs", ".html"}):
        source = path.read_text(encoding="utf-8")
        for s in html_texts(source) if path.suffix == ".html" else js_strings(source):
            add(s, path, "the page's own words")
    return [(key, where, kinds[key]) for key, where in found.items()]


def po_quote(text):
    escaped = (text.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n")
               .replace("\t", "\\t").replace("\r", "\\r"))
    return '"%s"' % escaped


POT_HEADER = """\
# The texts of ドカスカ2 that its views show, for translators.
# Made by tools/i18n/catalog.py extract; do not edit by hand.
msgid ""
msgstr ""
"Project-Id-Version: dokasuka2\\n"
"MIME-Version: 1.0\\n"
"Content-Type: text/plain; charset=UTF-8\\n"
"Content-Transfer-Encoding: 8bit\\n"
"""


def write_pot(out):
    parts = [POT_HEADER]
    for (context, text), where, kind in extract():
        parts.append("\n#. %s\n" % ("caption: fits its control" if kind == "caption" else kind))
        parts.append("#: %s\n" % " ".join(where))
        if context is not None:
            parts.append("msgctxt %s\n" % po_quote(context))
        parts.append("msgid %s\nmsgstr \"\"\n" % po_quote(text))
    out.write("".join(parts))


PO_UNESCAPES = {"n": "\n", "t": "\t", "r": "\r", '"': '"', "\\": "\\"}


def po_unquote(line):
    body = line.strip()
    if not (body.startswith('"') and body.endswith('"')):
        raise ValueError("not a quoted string: " + line)
    return re.sub(r"\\(.)", lambda m: PO_UNESCAPES.get(m.group(1), m.group(1)), body[1:-1])


def read_po(path):
    """[(key, msgstr, fuzzy)] of a catalog, header and obsolete entries left out. The key is
    the msgid, preceded by its context and "\\x04" where it has one, as gettext keys them."""
    entries, entry, field = [], None, None

    def finish():
        if entry and entry.get("msgid"):
            key = entry["msgid"]
            if "msgctxt" in entry:
                key = entry["msgctxt"] + "\x04" + key
            entries.append((key, entry.get("msgstr", ""), entry["fuzzy"]))

    for line in pathlib.Path(path).read_text(encoding="utf-8").splitlines():
        stripped = line.strip()
        if not stripped:
            continue
        if stripped.startswith("#~"):
            continue
        if stripped.startswith("#"):
            if field is not None and field != "comments":
                finish()
                entry, field = None, None
            if entry is None:
                entry, field = {"fuzzy": False}, "comments"
            if stripped.startswith("#,") and "fuzzy" in stripped:
                entry["fuzzy"] = True
            continue
        m = re.match(r"(msgctxt|msgid|msgstr)\s+(.*)", stripped)
        if m:
            if m.group(1) in ("msgctxt", "msgid") and field not in (None, "comments", "msgctxt"):
                finish()
                entry = None
            if entry is None:
                entry = {"fuzzy": False}
            field = m.group(1)
            entry[field] = po_unquote(m.group(2))
        elif field in ("msgctxt", "msgid", "msgstr"):
            entry[field] += po_unquote(stripped)
        else:
            raise ValueError("%s: cannot read the line %r" % (path, line))
    finish()
    return entries


def translations(po):
    return sorted((ja, en) for ja, en, fuzzy in read_po(po) if en and not fuzzy)


def cpp_quote(text):
    # Escapes, and every non-ASCII character as a universal character name, so the table reads
    # the same whatever the compiler takes the source's encoding to be.
    out = []
    for ch in text:
        if ch in '"\\':
            out.append("\\" + ch)
        elif ch == "\n":
            out.append("\\n")
        elif ord(ch) < 0x20:
            out.append('\\x%02x" "' % ord(ch))  # ended, so no digit after it joins it
        elif ord(ch) > 0x7E:
            out.append("\\U%08X" % ord(ch))
        else:
            out.append(ch)
    return '"%s"' % "".join(out)


def write_cpp(po, out):
    rows = "".join("    {%s, %s},\n" % (cpp_quote(ja), cpp_quote(en)) for ja, en in translations(po))
    out.write(
        "// Made from %s by tools/i18n/catalog.py; do not edit.\n"
        "#include \"view_qt/translation_table.h\"\n\n"
        "namespace view {\n\n"
        "const CatalogEntry kEnglish[] = {\n%s};\n\n"
        "const std::size_t kEnglishSize = sizeof kEnglish / sizeof kEnglish[0];\n\n"
        "}  // namespace view\n" % (pathlib.Path(po).name, rows))


def write_js(po, out):
    import json
    table = json.dumps(dict(translations(po)), ensure_ascii=False, indent=0, sort_keys=True)
    out.write("// Made from %s by tools/i18n/catalog.py; do not edit.\n"
              "export default %s;\n" % (pathlib.Path(po).name, table))


def check(po, pot):
    wanted = [ja for ja, _, _ in read_po(pot)]
    have = {ja: (en, fuzzy) for ja, en, fuzzy in read_po(po)}
    problems = []
    for ja in wanted:
        if ja not in have:
            problems.append("not in %s: %r" % (po, ja))
        elif have[ja][1]:
            problems.append("fuzzy: %r" % ja)
        elif not have[ja][0]:
            problems.append("not translated: %r" % ja)
        elif len(re.findall(r"\{\d+\}", have[ja][0])) != len(re.findall(r"\{\d+\}", ja)):
            problems.append("the numbered places differ: %r" % ja)
    for ja in set(have) - set(wanted):
        problems.append("no longer in the template: %r" % ja)
    for p in problems:
        print(p, file=sys.stderr)
    return 1 if problems else 0


def main(argv):
    global ROOT
    if len(argv) >= 2 and argv[1] == "extract":
        if len(argv) >= 4 and argv[-2] == "--root":
            ROOT = pathlib.Path(argv[-1]).resolve()
            argv = argv[:-2]
        if len(argv) == 3:
            with open(argv[2], "w", encoding="utf-8", newline="\n") as out:
                write_pot(out)
        else:
            write_pot(sys.stdout)
        return 0
    if len(argv) == 4 and argv[1] in ("cpp", "js"):
        with open(argv[3], "w", encoding="utf-8", newline="\n") as out:
            (write_cpp if argv[1] == "cpp" else write_js)(argv[2], out)
        return 0
    if len(argv) == 4 and argv[1] == "check":
        return check(argv[2], argv[3])
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
