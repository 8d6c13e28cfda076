// The language the page shows the game in. The game, its transcript and its kept log are
// Japanese whatever is chosen: only what the windows, message boxes and the page's notes show is
// translated, from english.js, which the build makes from po/en.po.
//
// Japanese unless the player asks: `?lang=en` or `?lang=ja`, or the panel's switch; the page
// remembers the last choice.

import ENGLISH from './english.js';
import { fillPlaces } from './kept-log.js';

export const LANGUAGE_KEY = 'dokasuka2.lang';

let english = false;

// Takes the language from the address or, failing that, from what the page remembers.
export function chooseLanguage(search, storage) {
  const asked = new URLSearchParams(search).get('lang');
  let lang = asked === 'en' || asked === 'ja' ? asked : null;
  try {
    if (lang) storage?.setItem(LANGUAGE_KEY, lang);
    else lang = storage?.getItem(LANGUAGE_KEY) ?? null;
  } catch (e) {
    // A page that cannot keep anything still shows the language it was asked for.
  }
  english = lang === 'en';
  return english;
}

export const inEnglish = () => english;

// A text as the player reads it: its translation where there is one (the window's own sense of
// it first), else the text as the game has it, numbers and all.
export function shown(text, form) {
  if (!english) return text;
  return (form && ENGLISH[form + '\x04' + text]) || ENGLISH[text] || text;
}

// A note of the page's own with details in its numbered places, {0}, {1}.
export function say(text, ...details) {
  return fillPlaces(shown(text), ...details);
}

// The page's own words in its HTML: every element marked data-shown, and the title.
export function translatePage(doc) {
  doc.documentElement.lang = english ? 'en' : 'ja';
  doc.title = shown(doc.title);
  for (const el of doc.querySelectorAll('[data-shown]')) {
    const node = [...el.childNodes].find((n) => n.nodeType === 3 && n.data.trim());
    if (node) node.data = node.data.replace(node.data.trim(), shown(node.data.trim()));
  }
}
