#!/usr/bin/env python3
"""The title bars the game draws itself, found in a picture of the screen (PPM, 8 bits, on stdin).

A bar's left column is its gradient's first colour (active or inactive), 18 pixels high, with the
frame's grey to its left and below. One line for each bar that shows whole, top to bottom:
X Y WIDTH of the window, active or inactive, and for an active bar the number of white pixels
of its caption."""
import sys

BAR_HEIGHT = 18
FACE = bytes((212, 208, 200))
STARTS = {bytes((10, 36, 106)): "active", bytes((128, 128, 128)): "inactive"}


def main():
    data = sys.stdin.buffer.read()
    _, w, h, _, pixels = data.split(maxsplit=4)
    w, h = int(w), int(h)

    def at(x, y):
        i = 3 * (y * w + x)
        return bytes(pixels[i:i + 3])

    found = []
    for start, state in STARTS.items():
        i = pixels.find(start)
        while i >= 0:
            x, y = (i // 3) % w, (i // 3) // w
            if (i % 3 == 0 and 3 <= x < w - 40 and 3 <= y < h - BAR_HEIGHT - 1
                    and at(x - 1, y) == FACE and at(x - 1, y - 1) == FACE
                    and at(x, y + BAR_HEIGHT) == FACE
                    and all(at(x, y + k) == start for k in range(BAR_HEIGHT))):
                right = x
                while right < w and at(right, y) != FACE:
                    right += 1
                if right < w and right - x > 40:
                    text = 0
                    if state == "active":
                        text = sum(1 for yy in range(y + 3, y + 15) for xx in range(x + 2, right - 20)
                                   if min(at(xx, yy)) >= 230)
                    found.append((y, x - 3, y - 3, right - x + 6, state, text))
            i = pixels.find(start, i + 1)
    for bar in sorted(found):
        print(*bar[1:])


if __name__ == "__main__":
    main()
