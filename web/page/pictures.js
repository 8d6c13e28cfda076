// A picture's file. Pictures with lettering in them (signs, name plates, captions) have an
// English version in pictures/en/, listed in english-pictures.js, which the build makes from
// assets/en/. Where English is chosen the page shows it, and the Japanese picture wherever there
// is none.

import { ENGLISH_PICTURES } from './english-pictures.js';
import { inEnglish } from './language.js';

export function picturePath(name, english = inEnglish()) {
  return (english && ENGLISH_PICTURES.has(name) ? 'pictures/en/' : 'pictures/') + name + '.svg';
}
