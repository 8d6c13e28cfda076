// Twips, pixels and the page's scale: where a control is drawn, which twip a pointer is on, how
// a pointer travels, and how large the game is shown. No DOM here, so Node tests it.

import { TWIPS_PER_PIXEL } from './look.js';

// A length in twips as drawn at `k` device pixels per pixel of the design (the page's scale
// times the device pixel ratio), in the design's pixels: edges fall on device pixels, rounded,
// not sizes, so neighbouring controls meet as in twips. At k = 1, whole pixels as on the desktop.
// An edge half way across a device pixel takes that pixel: its centre is the edge's own twip.
export function pxAt(twips, k = 1) {
  return (Math.ceil((twips * k) / TWIPS_PER_PIXEL - 0.5) + 0) / k; // + 0: no -0
}

// The twip under a pointer `offset` CSS pixels from a form's client origin on screen, with the
// game shown at `scale` on a screen of `dpr` device pixels per CSS pixel: the twip at the centre
// of the device pixel there, so that a device pixel belongs to the control whose rounded edges
// enclose it.
export function twipsAt(offset, scale = 1, dpr = 1) {
  return Math.floor(((offset * dpr + 0.5) * TWIPS_PER_PIXEL) / (scale * dpr));
}

// The points a pointer passes moving in a straight line from (x0, y0) to (x1, y1), in twips, one
// pixel a step, the last point included and the first not, as a replay walks a `path`.
export function travel(x0, y0, x1, y1) {
  const steps = Math.ceil(Math.max(Math.abs(x1 - x0), Math.abs(y1 - y0)) / TWIPS_PER_PIXEL);
  const points = [];
  for (let step = 1; step <= steps; ++step) {
    points.push([x0 + Math.trunc(((x1 - x0) * step) / steps),
      y0 + Math.trunc(((y1 - y0) * step) / steps)]);
  }
  return points;
}

// The scale at which a `width` × `height` (CSS pixels at scale 1) shows whole and as large as
// possible in a `viewWidth` × `viewHeight` view, leaving `margin` free around it.
export function fitScale(width, height, viewWidth, viewHeight, margin = 0) {
  if (width <= 0 || height <= 0) return 1;
  const scale = Math.min((viewWidth - 2 * margin) / width, (viewHeight - 2 * margin) / height);
  return scale > 0 ? scale : Math.min(viewWidth / width, viewHeight / height);
}

// Full-width digits (which a Japanese input method may still send) as ASCII digits, the rest
// unchanged: what a number field takes.
export function asciiDigits(text) {
  return text.replace(/[０-９]/g, (d) => String.fromCharCode(d.charCodeAt(0) - 0xff10 + 0x30));
}
