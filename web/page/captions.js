// A caption laid out in its label as the desktop does: wrapped within the label's width, and,
// where the stand-in face runs wider than the designed one, narrowed a little (down to three
// quarters) rather than wrapped onto a line the label has no room for.

export const NARROWEST = 0.75;
export const NARROWING_STEP = 0.05;
// A last line shows when this much of it fits in the label.
export const READABLE_LINE = 0.8;

// How many lines of `lineHeight` a label of `height` shows readably (at least one).
export function roomFor(height, lineHeight) {
  return Math.max(1, Math.floor(height / lineHeight + 1 - READABLE_LINE));
}

// How much a caption is narrowed in a label `width` wide with room for `room` lines, where
// `linesAt(w)` is how many lines it wraps to at width w: 1 when it fits as it is, the least
// narrowing (in steps, down to NARROWEST) at which it fits, or null when it does not fit at all.
export function narrowing(width, room, linesAt) {
  if (linesAt(width) <= room) return 1;
  for (let squeeze = 1 - NARROWING_STEP; squeeze >= NARROWEST - 1e-9; squeeze -= NARROWING_STEP) {
    if (linesAt(width / squeeze) <= room) return squeeze;
  }
  return null;
}

export function fitCaption(label, caption) {
  let text = label.firstChild;
  if (!text) {
    text = label.ownerDocument.createElement('div');
    text.className = 'caption-text';
    label.appendChild(text);
  }
  text.textContent = caption;
  label.dataset.caption = caption;
  layOutCaption(label);
}

// Lays a label's caption out again (once it is on the page, or once the fonts are in).
export function layOutCaption(label) {
  const text = label.firstChild;
  if (!text) return;
  const width = label.clientWidth;
  text.style.width = '';
  text.style.transform = '';
  if (!text.textContent || width === 0) return;
  const probe = label.ownerDocument.createElement('div');
  probe.className = 'caption-text';
  probe.style.position = 'absolute';
  probe.style.visibility = 'hidden';
  // Ten lines, for a line height to a tenth of a pixel from layout sizes (not the box on
  // screen, which the page's scale changes).
  probe.textContent = Array(10).fill('\u3042').join('\n'); // a kana, for the line height
  label.appendChild(probe);
  const lineHeight = probe.offsetHeight / 10 || 1;
  probe.remove();
  const linesAt = (w) => {
    text.style.width = w + 'px';
    return Math.round(text.scrollHeight / lineHeight);
  };
  const squeeze = narrowing(width, roomFor(label.clientHeight, lineHeight), linesAt);
  if (squeeze === null || squeeze === 1) {
    text.style.width = ''; // fits as it is, or too long whatever we do: as designed, cut off
    return;
  }
  text.style.width = width / squeeze + 'px';
  text.style.transform = `scaleX(${squeeze})`;
}
