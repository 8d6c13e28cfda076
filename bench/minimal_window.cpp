// The smallest Qt Widgets program that opens a window: the yardstick for the game's start-up
// time and memory. It reports the moment its window is first painted and exits, exactly like
// dokasuka2 does when DOKASUKA2_EXIT_WHEN_SHOWN is set.
#include <QApplication>
#include <QPainter>
#include <QWidget>

#include "view_qt/shown_report.h"

namespace {

class Window : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::black); }
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  view::ReportWhenShown report;
  app.installEventFilter(&report);
  Window window;
  window.setFixedSize(370, 448);  // the title screen's size
  window.setWindowTitle("Form1");
  window.show();
  return app.exec();
}
