#!/usr/bin/env bash
# The game binary as a black box: its command line, exit statuses and error lines.
set -u
bin=$1
failures=0
check() {  # NAME EXPECTED ACTUAL
  if [ "$2" != "$3" ]; then
    echo "FAIL $1: expected [$2], got [$3]"
    failures=$((failures + 1))
  fi
}
tmp=$(mktemp -d)
walkthrough=$(dirname "$0")/../scripts/walkthrough.txt
trap 'rm -rf "$tmp"' EXIT

"$bin" --version >"$tmp/out"; check "version status" 0 $?
grep -q '^dokasuka2 [0-9]' "$tmp/out"; check "version line" 0 $?
"$bin" --help >"$tmp/out"; check "help status" 0 $?
"$bin" --frobnicate 2>"$tmp/err"; check "unknown option status" 2 $?

# The demo plays the whole game headless and ends with the program.
"$bin" --demo >"$tmp/out"; check "demo status" 0 $?
check "demo first line" "0 load Form1" "$(head -n 1 "$tmp/out")"
check "demo last line" "end" "$(tail -n 1 "$tmp/out" | cut -d' ' -f2-)"
check "demo never loses" 0 "$(grep -c 'load Form19' "$tmp/out")"

# A malformed script names its line; the transcript before it is still written.
printf 'click Form1.Command1\n# fine so far\njump Form2\n' >"$tmp/bad.txt"
"$bin" --replay "$tmp/bad.txt" >"$tmp/out" 2>"$tmp/err"; check "bad script status" 2 $?
check "bad script error" "$tmp/bad.txt:3: unknown command \"jump\"" "$(cat "$tmp/err")"
check "bad script transcript" "0 show Form2" "$(tail -n 1 "$tmp/out")"
"$bin" --replay "$tmp/missing.txt" >/dev/null 2>"$tmp/err"; check "missing script status" 2 $?
printf 'dump\n' | "$bin" --replay - >"$tmp/out"; check "stdin status" 0 $?
check "stdin transcript" "0 forms Form1*" "$(tail -n 1 "$tmp/out")"

# Pictures of the windows need no display.
printf 'shot title\nclick Form1.Command1\nshot quit\n' >"$tmp/shots.txt"
env -u DISPLAY QT_QPA_PLATFORM= "$bin" --replay "$tmp/shots.txt" --shots "$tmp/shots" >/dev/null 2>&1
check "shots status" 0 $?
check "shots written" "quit-Form1.png quit-Form2.png title-Form1.png" "$(cd "$tmp/shots" && echo *.png)"

# At a scale of 2 every shot has twice the pixels each way, the title bar's included.
png_size() {  # the width and height in a PNG's header
  od -An -tu1 -j16 -N8 "$1" | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4, $5 * 16777216 + $6 * 65536 + $7 * 256 + $8 }'
}
check "shot at 1x" "370 466" "$(png_size "$tmp/shots/title-Form1.png")"
env -u DISPLAY QT_QPA_PLATFORM= QT_SCALE_FACTOR=3 "$bin" --replay "$tmp/shots.txt" --shots "$tmp/shots2" \
  --shot-scale 2 >/dev/null 2>&1
check "shots at 2x status" 0 $?
check "shot at 2x" "740 932" "$(png_size "$tmp/shots2/title-Form1.png")"
check "message box at 2x is twice the 1x one" \
  "$(png_size "$tmp/shots/quit-Form2.png" | awk '{ print $1 * 2, $2 * 2 }')" \
  "$(png_size "$tmp/shots2/quit-Form2.png")"
for bad in "--shot-scale 3" "--shot-scale" "--shot-scale 2 --replay $tmp/shots.txt"; do
  # shellcheck disable=SC2086
  "$bin" $bad >/dev/null 2>&1; check "rejects $bad" 2 $?
done

# English is the view's business: the walkthrough in English does what it does in Japanese,
# transcript for transcript and picture for picture.
"$bin" --replay "$walkthrough" >"$tmp/ja.transcript"
env -u DISPLAY QT_QPA_PLATFORM= "$bin" --lang en --replay "$walkthrough" --shots "$tmp/en-shots" \
  >"$tmp/en.transcript" 2>"$tmp/err"
check "English walkthrough status" 0 $?
cmp -s "$tmp/ja.transcript" "$tmp/en.transcript"; check "English walkthrough transcript" 0 $?
check "English walkthrough pictures" "$(grep -c '^shot ' "$walkthrough")" \
  "$(cd "$tmp/en-shots" && ls | sed 's/-[^-]*\.png$//' | sort -u | wc -l)"
"$bin" --lang ja --demo >"$tmp/out"; check "--lang ja demo status" 0 $?
cmp -s "$tmp/ja.transcript" "$tmp/out"; check "--lang ja demo transcript" 0 $?
for bad in "--lang fr" "--lang" "--lang EN" "--lang en --lang ja"; do
  # shellcheck disable=SC2086
  "$bin" $bad --demo >/dev/null 2>"$tmp/err"; check "rejects $bad" 2 $?
done

# A picture that cannot be written fails the run at its line; nothing is written outside DIR.
printf 'dump\nshot title\n' >"$tmp/one-shot.txt"
touch "$tmp/a-file"
for dir in "$tmp/a-file" /proc/dokasuka2-shots; do
  env -u DISPLAY QT_QPA_PLATFORM= "$bin" --replay "$tmp/one-shot.txt" --shots "$dir" >/dev/null 2>"$tmp/err"
  check "shots into $dir status" 2 $?
  check "shots into $dir error" "$tmp/one-shot.txt:2: cannot write the picture $dir/title-Form1.png" \
    "$(tail -n 1 "$tmp/err")"
done
mkdir -p "$tmp/inner/pics"
printf 'shot ../escaped\n' >"$tmp/escape.txt"
"$bin" --replay "$tmp/escape.txt" --shots "$tmp/inner/pics" >/dev/null 2>"$tmp/err"
check "shot name status" 2 $?
check "nothing escapes the pictures folder" "pics" "$(ls "$tmp/inner")"

# Empty and repeated options are usage errors, never the interactive game.
for args in "--replay|" "--record|" "--replay|$tmp/bad.txt|--shots|" "--replay|a|--replay|b" \
  "--record|a|--record|b" "--demo|--demo" "--demo|--shots|a|--shots|b" "--continue|--continue" \
  "--continue|--record|a" "--continue|--shots|a" "--lang|" "--lang|en|--lang|en"; do
  IFS='|' read -r -a argv <<<"$args"
  [ "${args: -1}" = "|" ] && argv+=("")
  env -u DISPLAY -u WAYLAND_DISPLAY timeout 20 "$bin" "${argv[@]}" >/dev/null 2>"$tmp/err"
  check "usage error for [$args]" 2 $?
  check "usage line for [$args]" 1 "$(grep -c '^usage:' "$tmp/err")"
done

# Under --replay -, each transcript line comes out as it happens, so a program can feed the
# game a line at a time and read what it did.
coproc game { "$bin" --replay -; }
game_pid=$game_PID  # bash forgets game_PID as soon as it has reaped the game
read -r -t 20 first <&"${game[0]}"; read -r -t 20 second <&"${game[0]}"
check "streamed start" "0 load Form1|0 show Form1" "$first|$second"
printf 'wait 250\ndump\n' >&"${game[1]}"
read -r -t 20 state <&"${game[0]}"; read -r -t 20 forms <&"${game[0]}"
check "streamed answer" "250 state unloaded|250 forms Form1*" "$state|$forms"
exec {game[1]}>&-
wait "$game_pid"; check "streamed status" 0 $?

# Where no window system starts, the game says so in one line of its own and fails, instead of
# Qt's abort and its screenful of advice. An X display is tried first where one is named.
while IFS='|' read -r name settings; do
  # shellcheck disable=SC2086  # the settings are words for env
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE XDG_RUNTIME_DIR="$tmp" \
    DOKASUKA2_EXIT_WHEN_SHOWN=1 $settings "$bin" >/dev/null 2>"$tmp/err"
  check "$name: status" 1 $?
  check "$name: one line" 1 "$(wc -l <"$tmp/err")"
  check "$name: the game's words" "dokasuka2: cannot open a window" "$(cut -c1-31 "$tmp/err")"
done <<'EOF'
no such platform plugin|QT_QPA_PLATFORM=nonexistent
no display at all|
Wayland session without its compositor|XDG_SESSION_TYPE=wayland
X display not there|DISPLAY=:49
Wayland display not there|QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=dokasuka-test-gone
neither X nor Wayland there|DISPLAY=:49 WAYLAND_DISPLAY=dokasuka-test-gone
EOF
# The player's own choice of platform wins over an X display.
env -u WAYLAND_DISPLAY DISPLAY=:49 QT_QPA_PLATFORM=offscreen DOKASUKA2_EXIT_WHEN_SHOWN=1 \
  XDG_DATA_HOME="$tmp/data" "$bin" \
  >"$tmp/out" 2>/dev/null
check "chosen platform: status" 0 $?
grep -q '^shown_ns=' "$tmp/out"; check "chosen platform: window shown" 0 $?

# Every game in the windows is kept as its log; --continue plays the last unfinished one on.
live() {  # DATA_HOME ARGS...: the game in windows nobody sees, its own messages filtered out
  local data=$1
  shift
  env -u DISPLAY -u XDG_DATA_HOME HOME="$data" QT_QPA_PLATFORM=offscreen "$@" 2>&1 >/dev/null |
    grep '^dokasuka2:'
}
logs=$tmp/home/.local/share/dokasuka2
DOKASUKA2_EXIT_WHEN_SHOWN=1 live "$tmp/home" "$bin"
check "a new game's log" "# dokasuka2 $("$bin" --version | cut -d' ' -f2) game log" \
  "$(cat "$logs"/game-*.txt)"
header=$(head -n 1 "$logs"/game-*.txt)
rm "$logs"/game-*.txt
# The walkthrough up to its last slide: continued, the slideshow runs out on the real clock.
last_wait=$(grep -n '^wait' "$walkthrough" | tail -n 1 | cut -d: -f1)
{ echo "$header"; head -n $((last_wait - 1)) "$walkthrough"; } >"$logs/game-whole.txt"
"$bin" --replay "$logs/game-whole.txt" >"$tmp/replayed"
check "continue: messages" "" "$(DOKASUKA2_TRANSCRIPT=$tmp/continued live "$tmp/home" "$bin" --continue)"
check "continue: the same game" "$(cat "$tmp/replayed")" "$(head -n "$(wc -l <"$tmp/replayed")" "$tmp/continued")"
check "continue: to its end" "end" "$(tail -n 1 "$tmp/continued" | cut -d' ' -f2-)"
check "continue: marked finished" "# finished" "$(tail -n 1 "$logs/game-whole.txt")"
check "continue: nothing left" "dokasuka2: there is no game to continue; starting a new game" \
  "$(DOKASUKA2_EXIT_WHEN_SHOWN=1 live "$tmp/home" "$bin" --continue)"
rm "$logs"/game-*.txt
printf '# dokasuka2 0.1 game log\nclick Form1.Image1\n' >"$logs/game-old.txt"
check "continue: another version" "dokasuka2: the last game cannot be continued: game-old.txt: it was written by version 0.1, this is $(cut -d' ' -f3 <<<"$header") (kept as game-old.txt.bad); starting a new game" \
  "$(DOKASUKA2_EXIT_WHEN_SHOWN=1 live "$tmp/home" "$bin" --continue)"
check "continue: the bad log kept" "click Form1.Image1" "$(tail -n 1 "$logs/game-old.txt.bad")"
check "continue: a new game instead" "$header" "$(cat "$logs"/game-2*.txt)"

# Every way the desktop entry starts the game opens its window, "Play in English" too.
desktop_entry=$(dirname "$0")/../packaging/io.github.dokasuka2.Dokasuka2.desktop
while read -r exec_line; do
  read -r -a words <<<"${exec_line#Exec=dokasuka2}"
  env -u DISPLAY -u XDG_DATA_HOME HOME="$tmp/entry" QT_QPA_PLATFORM=offscreen \
    DOKASUKA2_EXIT_WHEN_SHOWN=1 "$bin" "${words[@]}" >"$tmp/out" 2>/dev/null
  check "desktop entry [$exec_line]: status" 0 $?
  grep -q '^shown_ns=' "$tmp/out"; check "desktop entry [$exec_line]: window shown" 0 $?
done < <(grep '^Exec=' "$desktop_entry")
check "desktop entry: plays in English" 1 "$(grep -c '^Exec=dokasuka2 --lang en$' "$desktop_entry")"

[ "$failures" -eq 0 ] && echo "every command-line check passed"
[ "$failures" -eq 0 ]
