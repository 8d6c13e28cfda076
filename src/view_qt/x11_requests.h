// Requests to an X11 window manager that Qt does not make the way the game needs them.
#pragma once

#include <cstdint>

class QWindow;

namespace view::x11 {

// True where the game's windows are X windows.
bool available();

// The X window that has the keyboard focus (0: none). Where a window manager focuses a window that
// a modal box blocks, Qt hands the focus on to the box in its own books at once, whether or not
// the window manager follows: only the server knows where the keys go.
std::uint32_t focusedWindow();

// Asks the window manager to raise and focus `window` on behalf of the player's press of a mouse
// button at `time` (server time): the request of a pager, which a window manager grants where it
// would turn down the same request from the program itself (KWin's focus-stealing prevention).
void activate(QWindow& window, std::uint32_t time);

// Takes back the demand for attention that a window manager puts on a window that opened without
// taking the focus (KWin marks every such window, and the task bar flashes it).
void withdrawAttention(QWindow& window);

}  // namespace view::x11
