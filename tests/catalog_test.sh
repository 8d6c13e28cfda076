#!/usr/bin/env bash
# The translation catalogs: the template holds exactly the Japanese texts the sources have today,
# and the English catalog translates every one of them, none fuzzy. A new Japanese text in a
# screen fails here until it is extracted and translated.
set -u
src=$1
python=${2:-python3}
failures=0
fail() {
  echo "FAIL $*"
  failures=$((failures + 1))
}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
catalog="$python $src/tools/i18n/catalog.py"

$catalog extract "$tmp/extracted.pot" || fail "the extraction fails"
diff -u "$src/po/dokasuka2.pot" "$tmp/extracted.pot" >"$tmp/diff" ||
  fail "po/dokasuka2.pot is not what the sources hold now: run tools/i18n/catalog.py extract" \
    "po/dokasuka2.pot and translate what is new in po/en.po:" "$(head -n 40 "$tmp/diff")"

msgfmt --check --statistics -o /dev/null "$src/po/en.po" 2>"$tmp/statistics" ||
  fail "msgfmt --check rejects po/en.po: $(cat "$tmp/statistics")"
grep -qE '^[0-9]+ translated messages?\.$' "$tmp/statistics" ||
  fail "po/en.po has fuzzy or untranslated texts: $(cat "$tmp/statistics")"
msgcmp "$src/po/en.po" "$src/po/dokasuka2.pot" 2>"$tmp/msgcmp" ||
  fail "po/en.po lacks texts of the template: $(head -n 20 "$tmp/msgcmp")"
$catalog check "$src/po/en.po" "$src/po/dokasuka2.pot" 2>"$tmp/check" ||
  fail "po/en.po and the template differ: $(head -n 20 "$tmp/check")"

# The same checks catch a screen that gains a text: a fixture tree with one more message.
mkdir -p "$tmp/tree/src/story"
cp -r "$src/src/story/." "$tmp/tree/src/story/"
printf '%s\n' '#include "core/screen.h"' 'void hint() { msgbox("ヒントはこちら"); }' \
  >"$tmp/tree/src/story/hint.cpp"
$catalog extract "$tmp/tree.pot" --root "$tmp/tree" || fail "the fixture's extraction fails"
grep -qx 'msgid "ヒントはこちら"' "$tmp/tree.pot" || fail "the extraction misses a new message"
if $catalog check "$src/po/en.po" "$tmp/tree.pot" 2>"$tmp/check"; then
  fail "a new text without a translation passes the check"
fi
grep -q "not in .*'ヒントはこちら'" "$tmp/check" || fail "the check does not name the new text"

[ "$failures" -eq 0 ] && echo "the catalogs are complete: $(cat "$tmp/statistics")"
[ "$failures" -eq 0 ]
