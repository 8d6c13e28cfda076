#include "view_qt/translation.h"

#include <algorithm>
#include <string>

#include "view_qt/translation_table.h"

namespace view {

namespace {

Language chosen = Language::Japanese;

}  // namespace

Language language() { return chosen; }

void setLanguage(Language language) { chosen = language; }

std::optional<Language> languageNamed(std::string_view name) {
  if (name == "ja") return Language::Japanese;
  if (name == "en") return Language::English;
  return std::nullopt;
}

namespace {

const char* lookUp(std::string_view key) {
  const CatalogEntry* end = kEnglish + kEnglishSize;
  const CatalogEntry* it = std::lower_bound(
      kEnglish, end, key,
      [](const CatalogEntry& e, std::string_view k) { return std::string_view(e.japanese) < k; });
  if (it == end || std::string_view(it->japanese) != key) return nullptr;
  return it->english;
}

}  // namespace

const char* englishFor(std::string_view japanese, std::string_view form) {
  if (!form.empty()) {
    std::string key(form);
    key += '\x04';
    key += japanese;
    if (const char* english = lookUp(key)) return english;
  }
  return lookUp(japanese);
}

std::string shownText(const std::string& text, std::string_view form) {
  if (chosen == Language::English) {
    if (const char* english = englishFor(text, form)) return english;
  }
  return text;
}

QString shown(const std::string& text, std::string_view form) {
  return QString::fromStdString(shownText(text, form));
}

}  // namespace view
