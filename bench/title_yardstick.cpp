// The least any program must do to show the title screen: a bare Qt window of its size that
// paints its three texts in their fonts, its push button and its photograph, and nothing else.
// The game's start-up is measured against it, so that what is left over is the game's own.
// Reports the moment of its first paint and exits, as dokasuka2 does with
// DOKASUKA2_EXIT_WHEN_SHOWN.
#include <QApplication>
#include <QFont>
#include <QPainter>
#include <QPushButton>
#include <QSvgRenderer>
#include <QWidget>

#include "view_qt/shown_report.h"

namespace {

QFont face(const char* family, int pixels) {
  QFont f{QString::fromLatin1(family)};
  f.setPixelSize(pixels);
  f.setBold(true);
  return f;
}

class Title : public QWidget {
 public:
  Title() : photo_(QStringLiteral(DOKASUKA_SOURCE_DIR "/assets/Form1_Image1.svg")) {
    setFixedSize(370, 448);
    setWindowTitle(QStringLiteral("Form1"));
    auto* quit = new QPushButton(QStringLiteral("終了"), this);
    quit->setGeometry(304, 384, 57, 25);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    p.setPen(QColor(0xC0, 0xC0, 0xFF));
    p.setFont(face("IPAPGothic", 64));
    p.drawText(QRect(0, 0, 329, 65), Qt::AlignLeft | Qt::TextWordWrap, QStringLiteral("ドカスカ"));
    p.setPen(QColor(0xFF, 0x00, 0x00));
    p.setFont(face("IPAPMincho", 96));
    p.drawText(QRect(320, 0, 49, 89), Qt::AlignLeft | Qt::TextWordWrap, QStringLiteral("2"));
    photo_.render(&p, QRectF(40, 64, 266, 341));
    p.setPen(Qt::white);
    p.setFont(face("IPAPGothic", 32));
    p.drawText(QRect(24, 408, 305, 41), Qt::AlignLeft | Qt::TextWordWrap,
               QStringLiteral("写真を押してください"));
  }

 private:
  QSvgRenderer photo_;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  view::ReportWhenShown report;
  app.installEventFilter(&report);
  Title window;
  window.show();
  return app.exec();
}
