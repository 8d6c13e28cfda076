// The replay-script language: one command per line, words separated by blanks, text in double
// quotes with \" and \\ as its only escapes.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace core {
enum class MouseButton;
}

namespace replay {

// A script line that cannot be carried out.
struct ScriptError {
  int line;
  std::string reason;
};

class Executor;
struct Command;

// A command of the language: its arguments, how they are checked, and what carries it out.
struct Verb {
  const char* name;
  std::size_t minArgs;
  std::size_t maxArgs;
  const char* usage;
  int textArg;  // the argument written in double quotes, or -1
  bool input;   // the player's input (not time, nor a look at the game)
  // Checks the arguments beyond their number; throws ScriptError.
  void (*check)(const std::vector<std::string>& words, int line);
  void (Executor::*run)(const Command& cmd);
};

// The commands, in the order the documentation lists them.
const std::vector<Verb>& verbs();
const Verb* findVerb(const std::string& name);

struct Command {
  const Verb* spec = nullptr;
  int line = 0;
  std::string source;              // the line as written, without surrounding blanks
  std::string verb;                // spec->name
  std::vector<std::string> words;  // the arguments, quotes removed
  std::vector<bool> quoted;        // per argument: was it written in quotes
};

// Splits one line into a command. Returns nothing for blank and comment lines; throws
// ScriptError for a line that is not well formed (unknown command, wrong arguments).
std::optional<Command> parseLine(const std::string& text, int line);

// Checks that `text` is valid UTF-8.
bool isUtf8(const std::string& text);

// Quotes a text with the script's escapes.
std::string quote(const std::string& text);

// "Form4.Image7" -> {"Form4", "Image7"}; a name without a dot gives an empty control.
std::pair<std::string, std::string> splitName(const std::string& name);

// A word of the script as an error message shows it: quoted, control characters escaped, and
// cut short when it is too long to read.
std::string shown(const std::string& word);

// A name `shot` may use for its pictures: letters, digits, '-', '_' and '.', not starting with a
// dot, so that the pictures stay in their folder.
bool isShotName(const std::string& name);

// The mouse buttons as the language names them: "left", "right" and "middle".
const char* buttonWord(core::MouseButton button);
std::optional<core::MouseButton> buttonNamed(const std::string& word);

// Parses a whole number of twips; throws ScriptError on anything else.
int parseTwips(const std::string& word, int line);

// Parses milliseconds (a decimal number with up to three decimals) into microseconds.
long long parseMillis(const std::string& word, int line);

}  // namespace replay
