// The classic frame a window draws inside itself where the window system draws none (GNOME's
// mutter frames no Wayland client): a raised edge, and a title bar with the window's icon, its
// title and a close box, as the web page draws every window.
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QWidget>

namespace view {

class WindowFrame : public QWidget {
 public:
  // Where the window's contents sit within the frame.
  static constexpr QMargins kMargins{3, 22, 3, 3};

  // Frames `window`, which it belongs to: the window's contents margins make room for the frame,
  // and the window keeps its contents where they were within them.
  explicit WindowFrame(QWidget& window);

  // The narrowest frame whose title bar shows the window's icon, its whole title and the close
  // box: a window narrower than its title is framed that wide (the state window).
  static int widthForTitle(const QWidget& window);

  // In the window's coordinates.
  QRect titleBar() const;
  QRect closeBox() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QWidget& window_;
  bool closePressed_ = false;  // the close box held down
  bool overClose_ = false;     // and the pointer on it
  bool dragging_ = false;      // moved by the frame itself, where the window system cannot
  QPoint grabbed_;             // the point of the window held, in its coordinates
};

}  // namespace view
