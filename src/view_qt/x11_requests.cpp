#include "view_qt/x11_requests.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWindow>
#include <cstdlib>
#include <cstring>

namespace view::x11 {

namespace {

xcb_connection_t* connection() {
  auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  if (app == nullptr || QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
  auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
  return x11 == nullptr ? nullptr : x11->connection();
}

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
  if (reply == nullptr) return XCB_ATOM_NONE;
  const xcb_atom_t result = reply->atom;
  std::free(reply);
  return result;
}

// A client message to the root window, for the window manager (EWMH's way of asking it).
void ask(xcb_connection_t* c, xcb_window_t window, xcb_atom_t type,
         const std::uint32_t (&data)[5]) {
  xcb_client_message_event_t event{};
  event.response_type = XCB_CLIENT_MESSAGE;
  event.format = 32;
  event.window = window;
  event.type = type;
  std::memcpy(event.data.data32, data, sizeof data);
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  xcb_send_event(c, 0, root,
                 XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                 reinterpret_cast<const char*>(&event));
  xcb_flush(c);
}

}  // namespace

bool available() { return connection() != nullptr; }

std::uint32_t focusedWindow() {
  xcb_connection_t* c = connection();
  if (c == nullptr) return 0;
  xcb_get_input_focus_reply_t* reply =
      xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
  if (reply == nullptr) return 0;
  const std::uint32_t focus = reply->focus;
  std::free(reply);
  return focus;
}

void activate(QWindow& window, std::uint32_t time) {
  xcb_connection_t* c = connection();
  if (c == nullptr || !window.handle()) return;
  constexpr std::uint32_t kFromPager = 2;
  ask(c, static_cast<xcb_window_t>(window.winId()), atom(c, "_NET_ACTIVE_WINDOW"),
      {kFromPager, time, XCB_WINDOW_NONE, 0, 0});
}

void withdrawAttention(QWindow& window) {
  xcb_connection_t* c = connection();
  if (c == nullptr || !window.handle()) return;
  constexpr std::uint32_t kRemove = 0, kFromApplication = 1;
  ask(c, static_cast<xcb_window_t>(window.winId()), atom(c, "_NET_WM_STATE"),
      {kRemove, atom(c, "_NET_WM_STATE_DEMANDS_ATTENTION"), 0, kFromApplication, 0});
}

}  // namespace view::x11
