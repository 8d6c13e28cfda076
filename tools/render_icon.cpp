// Renders the game's icon at one size, for the desktop's icon theme: `render_icon ICON.svg SIZE
// OUT.png`. Each size is drawn from the vector picture itself, never scaled from another bitmap.
// Below the size the icon was drawn for, its outlines are thickened in proportion, so that they
// stay about as many pixels wide as there: a 16-pixel icon with half-pixel outlines is a blur.
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

QByteArray thickenOutlines(QByteArray svg, double factor) {
  static const QRegularExpression width(QStringLiteral("stroke-width=\"([0-9.]+)\""));
  QString text = QString::fromUtf8(svg);
  QString out;
  qsizetype last = 0;
  for (auto it = width.globalMatch(text); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    out += text.mid(last, m.capturedStart() - last);
    out += QStringLiteral("stroke-width=\"%1\"").arg(m.captured(1).toDouble() * factor);
    last = m.capturedEnd();
  }
  out += text.mid(last);
  return out.toUtf8();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: render_icon ICON.svg SIZE OUT.png\n");
    return 2;
  }
  const int side = std::atoi(argv[2]);
  if (side < 1 || side > 1024) {
    std::fprintf(stderr, "render_icon: the size must be 1 to 1024 pixels, not \"%s\"\n", argv[2]);
    return 2;
  }
  QFile file(QString::fromLocal8Bit(argv[1]));
  if (!file.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "render_icon: cannot read %s\n", argv[1]);
    return 1;
  }
  QByteArray source = file.readAll();
  QSvgRenderer svg(source);
  if (!svg.isValid() || svg.defaultSize().isEmpty()) {
    std::fprintf(stderr, "render_icon: %s is not an SVG picture\n", argv[1]);
    return 1;
  }
  const double factor = std::max(1.0, double(svg.defaultSize().width()) / side);
  if (factor > 1.0) svg.load(thickenOutlines(source, factor));

  QImage image(side, side, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  svg.render(&painter, QRectF(0, 0, side, side));
  painter.end();
  if (!image.save(QString::fromLocal8Bit(argv[3]), "PNG")) {
    std::fprintf(stderr, "render_icon: cannot write %s\n", argv[3]);
    return 1;
  }
  return 0;
}
