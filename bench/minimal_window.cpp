// The smallest Qt Widgets program that opens a window: the yardstick for the game's start-up
// time and memory. It reports the moment its window is first painted and exits, exactly like
// dokasuka2 does when DOKASUKA2_EXIT_WHEN_SHOWN is set.
#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <cstdio>

#include "view_qt/shown_report.h"

namespace {

class Window : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter(this).fillRect(rect(), Qt::black);
    if (reported_) return;
    reported_ = true;
    // Once this paint has gone out to the window, as the game reports it.
    QTimer::singleShot(0, [] {
      std::printf("%s\n", view::shownReport().c_str());
      std::fflush(stdout);
      QApplication::quit();
    });
  }

 private:
  bool reported_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  Window window;
  window.setFixedSize(370, 448);  // the title screen's size
  window.setWindowTitle("Form1");
  window.show();
  return app.exec();
}
