// The language the windows show the game in. The game itself, its scripts, logs and transcripts
// are Japanese whatever the player picks: only what the view draws is translated.
#pragma once

#include <QString>
#include <optional>
#include <string>
#include <string_view>

namespace view {

enum class Language { Japanese, English };

// Japanese unless the player asks for another: never taken from the desktop's locale.
Language language();
void setLanguage(Language language);
// "ja" or "en".
std::optional<Language> languageNamed(std::string_view name);

// The English for a whole text the game shows, or nothing where the catalog has none (numbers,
// and anything the game puts together as it plays). A form's own sense of the text comes first.
const char* englishFor(std::string_view japanese, std::string_view form = {});

// A text as the player reads it in the chosen language: its translation where there is one,
// else the text as the game has it. `form` names the window that shows it, if any.
std::string shownText(const std::string& text, std::string_view form = {});
QString shown(const std::string& text, std::string_view form = {});

}  // namespace view
