#include "replay/script.h"

#include <cstdint>
#include <cstdio>

#include "core/state.h"
#include "replay/replay.h"

namespace replay {

bool isUtf8(const std::string& text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = p + text.size();
  while (p < end) {
    const unsigned char c = *p;
    int extra;
    std::uint32_t cp;
    if (c < 0x80) {
      ++p;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      extra = 1;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3;
      cp = c & 0x07;
    } else {
      return false;
    }
    if (end - p <= extra) return false;
    for (int i = 1; i <= extra; ++i) {
      if ((p[i] & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (p[i] & 0x3F);
    }
    // Overlong forms, surrogates and values past the last code point are not UTF-8.
    static constexpr std::uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    p += extra + 1;
  }
  return true;
}

std::string quote(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  out += '"';
  return out;
}

std::string shown(const std::string& word) {
  // Long enough for any name the game has, short enough for one line of a terminal.
  constexpr std::size_t kLongest = 40;
  std::string out = "\"";
  std::size_t characters = 0;
  for (std::size_t i = 0; i < word.size(); ++characters) {
    if (characters == kLongest) {
      out += "\u2026";
      break;
    }
    const auto c = static_cast<unsigned char>(word[i]);
    // A whole UTF-8 sequence at a time, so that a cut never splits a character; a byte that
    // starts none is escaped like a control character.
    std::size_t length = c < 0x80   ? 1
                         : c < 0xC0 ? 0
                         : c < 0xE0 ? 2
                         : c < 0xF0 ? 3
                         : c < 0xF8 ? 4
                                    : 0;
    for (std::size_t k = 1; k < length; ++k) {
      if (i + k >= word.size() || (static_cast<unsigned char>(word[i + k]) & 0xC0) != 0x80) {
        length = 0;
      }
    }
    if (c < 0x20 || c == 0x7F || length == 0) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
      out += escaped;
      ++i;
      continue;
    }
    if (c == '"' || c == '\\') out += '\\';
    out.append(word, i, length);
    i += length;
  }
  out += '"';
  return out;
}

bool isShotName(const std::string& name) {
  // The form name and ".png" are added to it; the whole must fit a file name anywhere.
  if (name.empty() || name.size() > 100 || name[0] == '.') return false;
  for (char c : name) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '_' || c == '.';
    if (!plain) return false;
  }
  return true;
}

std::pair<std::string, std::string> splitName(const std::string& name) {
  const auto dot = name.find('.');
  if (dot == std::string::npos) return {name, {}};
  return {name.substr(0, dot), name.substr(dot + 1)};
}

namespace {

[[noreturn]] void fail(int line, std::string reason) { throw ScriptError{line, std::move(reason)}; }

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// "F5.Text1" to "F5.Text16", written as the game names them.
bool isSlotName(const std::string& name) {
  for (int i = 1; i <= core::kSlotCount; ++i) {
    if (name == "F5." + core::slotControl(static_cast<core::Slot>(i))) return true;
  }
  return false;
}

void checkClick(const std::vector<std::string>& words, int line) {
  if (words.size() == 2) {
    fail(line, "wrong number of arguments; usage: click FORM.CONTROL | click FORM X Y");
  }
}

void checkDown(const std::vector<std::string>& words, int line) {
  if (words.size() == 2 && !buttonNamed(words[1])) {
    fail(line, "the mouse button is left, right or middle");
  }
}

void checkPath(const std::vector<std::string>& words, int line) {
  if ((words.size() - 1) % 2 != 0) fail(line, "path needs pairs of coordinates");
}

void checkKey(const std::vector<std::string>& words, int line) {
  if (words[1] != "enter" && words[1] != "space") fail(line, "the key is enter or space");
}

void checkShot(const std::vector<std::string>& words, int line) {
  if (!isShotName(words[0])) {
    fail(line, shown(words[0]) +
                   " is not a plain name for pictures (letters, digits, -, _ and ., not first .)");
  }
}

void checkSet(const std::vector<std::string>& words, int line) {
  if (!isSlotName(words[0])) {
    fail(line, "only F5.Text1 to F5.Text16 can be set, not " + shown(words[0]));
  }
}

void checkMillis(const std::vector<std::string>& words, int line) { parseMillis(words[0], line); }

}  // namespace

// Every command of the language: what the parser checks and what the executor does, in one place.
const std::vector<Verb>& verbs() {
  using E = Executor;
  static const std::vector<Verb> table = {
      {"click", 1, 3, "click FORM.CONTROL | click FORM X Y", -1, true, checkClick, &E::click},
      {"down", 1, 2, "down FORM.CONTROL [left|right|middle]", -1, true, checkDown, &E::down},
      {"move", 3, 3, "move FORM X Y", -1, true, nullptr, &E::move},
      {"path", 5, 100000, "path FORM X1 Y1 X2 Y2 ...", -1, true, checkPath, &E::path},
      {"type", 2, 2, "type FORM.CONTROL \"TEXT\"", 1, true, nullptr, &E::type},
      {"key", 2, 2, "key FORM.CONTROL enter|space", -1, true, checkKey, &E::key},
      {"close", 1, 1, "close FORM | close msgbox", -1, true, nullptr, &E::close},
      {"ok", 0, 0, "ok", -1, true, nullptr, &E::ok},
      {"wait", 1, 1, "wait MS", -1, false, checkMillis, &E::wait},
      {"lapse", 1, 1, "lapse MS", -1, false, checkMillis, &E::lapse},
      {"dump", 0, 1, "dump [FORM]", -1, false, nullptr, &E::dump},
      {"shot", 1, 1, "shot NAME", -1, false, checkShot, &E::shot},
      {"set", 2, 2, "set F5.TextN \"VALUE\"", 1, false, checkSet, &E::set},
  };
  return table;
}

const Verb* findVerb(const std::string& name) {
  for (const Verb& verb : verbs()) {
    if (name == verb.name) return &verb;
  }
  return nullptr;
}

std::optional<Command> parseLine(const std::string& text, int line) {
  Command cmd;
  cmd.line = line;
  std::size_t i = 0;
  while (i < text.size() && isBlank(text[i])) ++i;
  if (i == text.size() || text[i] == '#') return std::nullopt;
  std::size_t last = text.size();
  while (last > i && isBlank(text[last - 1])) --last;
  cmd.source = text.substr(i, last - i);

  std::vector<std::string> words;
  std::vector<bool> quoted;
  while (i < text.size()) {
    if (isBlank(text[i])) {
      ++i;
      continue;
    }
    std::string word;
    if (text[i] == '"') {
      ++i;
      bool closed = false;
      while (i < text.size()) {
        char c = text[i++];
        if (c == '\\') {
          if (i == text.size() || (text[i] != '"' && text[i] != '\\')) {
            fail(line, "only \\\" and \\\\ may follow a backslash in a text");
          }
          word += text[i++];
        } else if (c == '"') {
          closed = true;
          break;
        } else {
          word += c;
        }
      }
      if (!closed) fail(line, "a text is not closed with \"");
      if (i < text.size() && !isBlank(text[i])) fail(line, "a blank must follow a closing \"");
      quoted.push_back(true);
    } else {
      while (i < text.size() && !isBlank(text[i])) {
        if (text[i] == '"') fail(line, "a quote inside a word");
        word += text[i++];
      }
      quoted.push_back(false);
    }
    words.push_back(std::move(word));
  }

  cmd.verb = words.front();
  if (quoted.front()) fail(line, "a line must start with a command");
  words.erase(words.begin());
  quoted.erase(quoted.begin());
  const Verb* verb = findVerb(cmd.verb);
  if (verb == nullptr) fail(line, "unknown command " + shown(cmd.verb));
  if (words.size() < verb->minArgs || words.size() > verb->maxArgs) {
    fail(line, std::string("wrong number of arguments; usage: ") + verb->usage);
  }
  for (std::size_t k = 0; k < words.size(); ++k) {
    const bool textArgument = static_cast<int>(k) == verb->textArg;
    if (quoted[k] != textArgument) {
      fail(line, textArgument ? "the text must be written in double quotes"
                              : "only the text of \"type\" and \"set\" is written in quotes");
    }
  }
  if (verb->check != nullptr) verb->check(words, line);
  cmd.spec = verb;
  cmd.words = std::move(words);
  cmd.quoted = std::move(quoted);
  return cmd;
}

const char* buttonWord(core::MouseButton button) {
  switch (button) {
    case core::MouseButton::Right:
      return "right";
    case core::MouseButton::Middle:
      return "middle";
    case core::MouseButton::Left:
      break;
  }
  return "left";
}

std::optional<core::MouseButton> buttonNamed(const std::string& word) {
  for (const auto button :
       {core::MouseButton::Left, core::MouseButton::Right, core::MouseButton::Middle}) {
    if (word == buttonWord(button)) return button;
  }
  return std::nullopt;
}

int parseTwips(const std::string& word, int line) {
  std::size_t i = 0;
  if (!word.empty() && word[0] == '-') i = 1;
  if (i == word.size() || word.size() - i > 9) fail(line, shown(word) + " is not a whole number");
  int value = 0;
  for (; i < word.size(); ++i) {
    if (word[i] < '0' || word[i] > '9') fail(line, shown(word) + " is not a whole number");
    value = value * 10 + (word[i] - '0');
  }
  return word[0] == '-' ? -value : value;
}

long long parseMillis(const std::string& word, int line) {
  long long whole = 0;
  long long micros = 0;
  std::size_t i = 0;
  int digits = 0;
  for (; i < word.size() && word[i] >= '0' && word[i] <= '9'; ++i) {
    if (++digits > 12) fail(line, shown(word) + " is too long a wait");
    whole = whole * 10 + (word[i] - '0');
  }
  if (digits == 0) fail(line, shown(word) + " is not a number of milliseconds");
  if (i < word.size()) {
    if (word[i] != '.') fail(line, shown(word) + " is not a number of milliseconds");
    ++i;
    int decimals = 0;
    for (; i < word.size(); ++i) {
      if (word[i] < '0' || word[i] > '9' || ++decimals > 3) {
        fail(line, shown(word) + " is not a number of milliseconds (at most three decimals)");
      }
      micros = micros * 10 + (word[i] - '0');
    }
    if (decimals == 0) fail(line, shown(word) + " is not a number of milliseconds");
    for (; decimals < 3; ++decimals) micros *= 10;
  }
  return whole * 1000 + micros;
}

}  // namespace replay
