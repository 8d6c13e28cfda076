// Renders one SVG file the way the game does (Qt's SVG renderer) at a whole-number scale, for
// looking at a picture as it is being drawn: `picture_png IN.svg OUT.png [SCALE]`. SCALE 8 and up
// shows the pixels of the 1x picture enlarged, so soft edges and thin lines can be seen.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "usage: picture_png IN.svg OUT.png [SCALE]\n");
    return 2;
  }
  const int scale = argc == 4 ? std::atoi(argv[3]) : 1;
  if (scale < 1 || scale > 16) {
    std::fprintf(stderr, "picture_png: SCALE is a whole number from 1 to 16\n");
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
  if (!renderer.isValid()) {
    std::fprintf(stderr, "picture_png: cannot read %s\n", argv[1]);
    return 1;
  }
  const QSize size = renderer.defaultSize();
  // Up to 2x the picture is drawn at that pixel ratio; beyond, the 1x pixels are enlarged.
  const int drawn = scale <= 2 ? scale : 1;
  QImage image(size * drawn, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  QPainter p(&image);
  renderer.render(&p, QRectF(QPointF(0, 0), QSizeF(size * drawn)));
  p.end();
  if (scale > 2) image = image.scaled(size * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  if (!image.save(QString::fromLocal8Bit(argv[2]))) {
    std::fprintf(stderr, "picture_png: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
