// The English catalog as the build compiles it from po/en.po: pairs of a Japanese text and its
// translation, sorted by the Japanese text's bytes. A text that one window shows in a sense of
// its own is keyed as gettext keys it: the form's name, "\x04", the text.
#pragma once

#include <cstddef>

namespace view {

struct CatalogEntry {
  const char* japanese;
  const char* english;
};

extern const CatalogEntry kEnglish[];
extern const std::size_t kEnglishSize;

}  // namespace view
