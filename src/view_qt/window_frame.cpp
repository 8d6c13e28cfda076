#include "view_qt/window_frame.h"

#include <QEvent>
#include <QFontMetrics>
#include <QIcon>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

#include "view_qt/look.h"

namespace view {

namespace {

constexpr int kBarHeight = 18;
constexpr int kBarPadding = 2;
constexpr int kGap = 3;
constexpr int kIconSize = 16;
constexpr int kCloseWidth = 16;
constexpr int kCloseHeight = 14;
// An inactive window's title bar.
constexpr core::Color kInactiveTitle = 0x808080;
constexpr core::Color kInactiveTitleEnd = 0xC0C0C0;

// Raised: light along the top and the left, shadows along the bottom and the right.
void drawRaised(QPainter& p, const QRect& r, bool sunken, bool inner) {
  const QColor light = toQColor(kLight), dark = toQColor(kDarkShadow);
  const QColor topLeft = sunken ? dark : light, bottomRight = sunken ? light : dark;
  p.fillRect(QRect(r.left(), r.top(), r.width(), 1), topLeft);
  p.fillRect(QRect(r.left(), r.top(), 1, r.height()), topLeft);
  p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), bottomRight);
  p.fillRect(QRect(r.right(), r.top(), 1, r.height()), bottomRight);
  if (!inner) return;
  const QRect in = r.adjusted(1, 1, -1, -1);
  const QColor shadow = toQColor(kShadow);
  if (sunken) {
    p.fillRect(QRect(in.left(), in.top(), in.width(), 1), shadow);
    p.fillRect(QRect(in.left(), in.top(), 1, in.height()), shadow);
  } else {
    p.fillRect(QRect(in.left(), in.bottom(), in.width(), 1), shadow);
    p.fillRect(QRect(in.right(), in.top(), 1, in.height()), shadow);
  }
}

QFont titleFont() {
  QFont font = fontFor(core::Font{});
  font.setBold(true);
  return font;
}

bool hasIcon(const QWidget& window) { return window.testAttribute(Qt::WA_SetWindowIcon); }

}  // namespace

int WindowFrame::widthForTitle(const QWidget& window) {
  const int icon = hasIcon(window) ? kIconSize + kGap : 0;
  const int title = QFontMetrics(titleFont()).horizontalAdvance(window.windowTitle());
  return kMargins.left() + kBarPadding + icon + title + kGap + kCloseWidth + kBarPadding +
         kMargins.right();
}

WindowFrame::WindowFrame(QWidget& window) : QWidget(&window), window_(window) {
  setAttribute(Qt::WA_NoSystemBackground);
  setFocusPolicy(Qt::NoFocus);
  setGeometry(window.rect());
  lower();
  window.installEventFilter(this);
  window.setContentsMargins(kMargins);
  show();
}

QRect WindowFrame::titleBar() const {
  const int edge = kMargins.left();  // the raised edge, the same all round
  return QRect(edge, edge, width() - 2 * edge, kBarHeight);
}

QRect WindowFrame::closeBox() const {
  const QRect bar = titleBar();
  return QRect(bar.right() + 1 - kBarPadding - kCloseWidth,
               bar.top() + (kBarHeight - kCloseHeight) / 2, kCloseWidth, kCloseHeight);
}

bool WindowFrame::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &window_) {
    switch (event->type()) {
      case QEvent::Resize:
        setGeometry(window_.rect());
        break;
      case QEvent::WindowTitleChange:
      case QEvent::WindowIconChange:
      case QEvent::ActivationChange:
        update(titleBar());
        break;
      default:
        break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void WindowFrame::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRect all = rect();
  const QMargins m = kMargins;
  const QColor face = toQColor(kFace);
  // The edge, around the contents, which paint themselves.
  p.fillRect(QRect(0, 0, all.width(), m.top()), face);
  p.fillRect(QRect(0, all.height() - m.bottom(), all.width(), m.bottom()), face);
  p.fillRect(QRect(0, 0, m.left(), all.height()), face);
  p.fillRect(QRect(all.width() - m.right(), 0, m.right(), all.height()), face);
  drawRaised(p, all, false, true);

  const QRect bar = titleBar();
  const bool active = window_.isActiveWindow();
  // From the centre of the first column to that of the last: both ends in their own colours.
  QLinearGradient gradient(bar.left() + 0.5, 0, bar.right() + 0.5, 0);
  gradient.setColorAt(0, toQColor(active ? kActiveTitle : kInactiveTitle));
  gradient.setColorAt(1, toQColor(active ? kActiveTitleEnd : kInactiveTitleEnd));
  p.fillRect(bar, gradient);

  int x = bar.left() + kBarPadding;
  if (hasIcon(window_)) {
    const QPixmap icon =
        window_.windowIcon().pixmap(QSize(kIconSize, kIconSize), devicePixelRatioF());
    p.drawPixmap(QRect(x, bar.top() + (kBarHeight - kIconSize) / 2, kIconSize, kIconSize), icon);
    x += kIconSize + kGap;
  }
  const QRect close = closeBox();
  p.setFont(titleFont());
  p.setPen(toQColor(active ? kTitleText : kFace));
  p.save();
  p.setClipRect(QRect(x, bar.top(), close.left() - kGap - x, bar.height()));
  p.drawText(QRect(x, bar.top(), close.left() - x, bar.height()),
             Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, window_.windowTitle());
  p.restore();

  const bool sunken = closePressed_ && overClose_;
  p.fillRect(close, face);
  drawRaised(p, close, sunken, true);
  const QRect cross = close.adjusted(4, 3, -5, -4).translated(sunken ? 1 : 0, sunken ? 1 : 0);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(toQColor(kText), 1.6, Qt::SolidLine, Qt::FlatCap));
  p.drawLine(QPointF(cross.left(), cross.top()) + QPointF(0.5, 0.5),
             QPointF(cross.right(), cross.bottom()) + QPointF(0.5, 0.5));
  p.drawLine(QPointF(cross.right(), cross.top()) + QPointF(0.5, 0.5),
             QPointF(cross.left(), cross.bottom()) + QPointF(0.5, 0.5));
}

void WindowFrame::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  if (event->button() != Qt::LeftButton || !titleBar().contains(at)) {
    event->ignore();
    return;
  }
  if (closeBox().contains(at)) {
    closePressed_ = overClose_ = true;
    update(closeBox());
    return;
  }
  // The window system moves the window, as it does by its own title bars; where it cannot, the
  // frame follows the pointer itself.
  QWindow* handle = window_.windowHandle();
  if (handle != nullptr && handle->startSystemMove()) return;
  dragging_ = true;
  grabbed_ = mapTo(&window_, at);
}

void WindowFrame::mouseMoveEvent(QMouseEvent* event) {
  if (closePressed_) {
    const bool over = closeBox().contains(event->position().toPoint());
    if (over != overClose_) {
      overClose_ = over;
      update(closeBox());
    }
  } else if (dragging_) {
    window_.move(event->globalPosition().toPoint() - grabbed_ -
                 (window_.geometry().topLeft() - window_.frameGeometry().topLeft()));
  } else {
    event->ignore();
  }
}

void WindowFrame::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    event->ignore();
    return;
  }
  dragging_ = false;
  if (!closePressed_) return;
  closePressed_ = false;
  update(closeBox());
  // As the window system's own close box closes it: the window decides what closing means.
  if (closeBox().contains(event->position().toPoint())) window_.close();
}

}  // namespace view
