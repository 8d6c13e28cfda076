#include "view_qt/snapshot.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QWidget>
#include <algorithm>

#include "view_qt/look.h"

namespace view {

namespace {

constexpr int kTitleHeight = 18;
constexpr int kCloseWidth = 16;
constexpr int kCloseHeight = 14;
constexpr int kInset = 4;

void drawCloseBox(QPainter& p, const QRect& r) {
  p.fillRect(r, toQColor(kFace));
  p.fillRect(QRect(r.left(), r.top(), r.width(), 1), toQColor(kLight));
  p.fillRect(QRect(r.left(), r.top(), 1, r.height()), toQColor(kLight));
  p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), toQColor(kDarkShadow));
  p.fillRect(QRect(r.right(), r.top(), 1, r.height()), toQColor(kDarkShadow));
  const QRect cross = r.adjusted(4, 3, -5, -4);
  QPen pen(toQColor(kText), 2);
  p.setPen(pen);
  p.drawLine(cross.topLeft(), cross.bottomRight());
  p.drawLine(cross.topRight(), cross.bottomLeft());
}

}  // namespace

QImage windowPicture(QWidget& window, const QString& caption) {
  // At the window's own pixel ratio, so that a run at a scale factor of 2 shows what a HiDPI
  // screen shows rather than a 1x picture blown up.
  const qreal dpr = window.devicePixelRatioF();
  QImage client(window.size() * dpr, QImage::Format_ARGB32_Premultiplied);
  client.setDevicePixelRatio(dpr);
  client.fill(Qt::transparent);
  window.render(&client);

  QFont font = fontFor(core::Font{});
  font.setBold(true);
  const int captionWidth = QFontMetrics(font).horizontalAdvance(caption);
  // A window narrower than its caption still has a title bar the caption fits in.
  const int width = std::max(window.width(), kInset + captionWidth + kInset + kCloseWidth + 2);

  QImage picture(QSize(width, kTitleHeight + window.height()) * dpr,
                 QImage::Format_ARGB32_Premultiplied);
  picture.setDevicePixelRatio(dpr);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  QLinearGradient bar(0, 0, width, 0);
  bar.setColorAt(0, toQColor(kActiveTitle));
  bar.setColorAt(1, toQColor(kActiveTitleEnd));
  p.fillRect(QRect(0, 0, width, kTitleHeight), bar);
  p.setFont(font);
  p.setPen(toQColor(kTitleText));
  p.drawText(QRect(kInset, 0, width - kInset, kTitleHeight), Qt::AlignLeft | Qt::AlignVCenter,
             caption);
  drawCloseBox(p, QRect(width - kCloseWidth - 2, (kTitleHeight - kCloseHeight) / 2, kCloseWidth,
                        kCloseHeight));
  p.drawImage(QPoint(0, kTitleHeight), client);
  p.end();
  return picture;
}

}  // namespace view
