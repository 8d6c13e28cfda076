#include "view_qt/view.h"

#include <QApplication>
#include <QDir>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <utility>

#include "core/screen.h"
#include "replay/input_log.h"
#include "view_qt/form_window.h"
#include "view_qt/game.h"
#include "view_qt/look.h"
#include "view_qt/message_box.h"
#include "view_qt/pictures.h"
#include "view_qt/platform.h"
#include "view_qt/shown_report.h"
#include "view_qt/snapshot.h"
#include "view_qt/translation.h"

namespace view {

namespace {

// Logs of earlier games kept besides the one being played: the last few, for continuing and
// for bug reports, without the folder growing game after game.
constexpr std::size_t kLogsKept = 10;

}  // namespace

int play(int& argc, char** argv, const std::string& recordPath, bool continueGame) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("dokasuka2"));
  // No display name: the window system would append it to every title, and a window's title
  // is its form's caption alone.
  // Wayland compositors find the menu entry, and with it the icon, by this name.
  QApplication::setDesktopFileName(QStringLiteral(DOKASUKA_APP_ID));
  QApplication::setQuitOnLastWindowClosed(false);  // the runtime says when the program ends
  applyLook();
  QApplication::setWindowIcon(pictureIcon("Form1_Icon"));

  GameOptions options;
  options.quitApplication = true;
  options.ownFrames = windowsNeedOwnFrames();
  options.focusedAsTheyMap = windowsFocusedAsTheyMap();
  std::ofstream record;
  if (!recordPath.empty()) {
    record.open(recordPath, std::ios::binary | std::ios::trunc);
    if (!record) {
      std::cerr << "dokasuka2: cannot write " << recordPath << '\n';
      return 2;
    }
    options.record = &record;
  }
  std::ofstream transcript;
  if (const char* path = std::getenv("DOKASUKA2_TRANSCRIPT"); path != nullptr && *path != 0) {
    transcript.open(path, std::ios::binary | std::ios::trunc);
    if (!transcript) {
      std::cerr << "dokasuka2: cannot write " << path << '\n';
      return 2;
    }
    options.transcript = &transcript;
  }

  // Every game is kept as its log. A game that cannot be kept is still a game: say so, play on.
  const auto logs = replay::logDirectory();
  replay::Continuation continuation;
  if (continueGame) {
    continuation = replay::findContinuation(logs);
    if (!continuation.note.empty()) std::cerr << "dokasuka2: " << continuation.note << '\n';
  }
  std::string error;
  std::unique_ptr<replay::InputLog> log;
  if (!continuation.path.empty()) {
    log = replay::InputLog::resume(continuation.path, continuation.script.size(),
                                   std::move(*continuation.lock), error);
  } else {
    replay::pruneLogs(logs, kLogsKept);
    log = replay::InputLog::begin(logs, error);
  }
  if (log) {
    options.log = &log->stream();
    // Said once; the log keeps what it holds, marked as cut there, and the game plays on.
    options.logFailed = [&log] {
      std::cerr << "dokasuka2: the game's log " << log->path().string()
                << " cannot be written any more (" << std::strerror(errno)
                << "); the game goes on, but what follows is not kept for continuing\n";
      log->markCut();
    };
  } else {
    std::cerr << "dokasuka2: this game is not kept for continuing: " << error << '\n';
  }

  // With what choosing the platform cost before Qt started.
  ReportWhenShown report(" platform_us=" + std::to_string(platformChoiceMicros()));
  if (std::getenv("DOKASUKA2_EXIT_WHEN_SHOWN") != nullptr) app.installEventFilter(&report);

  Game game(std::move(options));
  if (!continuation.path.empty()) {
    std::istringstream script(continuation.script);
    try {
      game.resume(script, core::kFirstForm);
    } catch (const replay::ScriptError& e) {
      // The log was carried out once already, on a throwaway game; this cannot differ.
      std::cerr << "dokasuka2: " << continuation.path.string() << ":" << e.line << ": " << e.reason
                << '\n';
      return 2;
    }
  } else {
    game.start(core::kFirstForm);
  }
  if (!game.runtime().ended()) QApplication::exec();
  return 0;
}

namespace {

class Shots : public replay::ShotWriter {
 public:
  explicit Shots(QString directory) : directory_(std::move(directory)) {}

  std::optional<std::string> shot(const std::string& name, core::Runtime& runtime,
                                  const std::vector<std::string>& boxes) override {
    const QString prefix = directory_ + QLatin1Char('/') + QString::fromStdString(name);
    for (core::Form* form : runtime.loadOrder()) {
      if (!form->visible()) continue;
      FormWindow& w = windowOf(*form);
      w.syncAll();
      const QString path =
          prefix + QLatin1Char('-') + QString::fromStdString(form->name()) + QStringLiteral(".png");
      if (!save(windowPicture(w, w.windowTitle()), path)) return cannotWrite(path);
    }
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      MessageBox box(shown(boxes[i]));
      box.setAttribute(Qt::WA_DontShowOnScreen);
      box.setWindowModality(Qt::NonModal);
      box.show();
      const QString suffix = i == 0 ? QString() : QString::number(i + 1);
      const QString path = prefix + QStringLiteral("-msgbox") + suffix + QStringLiteral(".png");
      const bool saved = save(windowPicture(box, box.windowTitle()), path);
      box.hide();
      if (!saved) return cannotWrite(path);
    }
    return std::nullopt;
  }

 private:
  FormWindow& windowOf(core::Form& form) {
    auto& w = windows_[&form];
    if (!w) {
      w = std::make_unique<FormWindow>(form, nullptr);
      w->setAttribute(Qt::WA_DontShowOnScreen);
      w->show();
    }
    return *w;
  }

  static bool save(const QImage& picture, const QString& path) { return picture.save(path, "PNG"); }

  static std::string cannotWrite(const QString& path) {
    return "cannot write the picture " + path.toStdString();
  }

  QString directory_;
  std::map<core::Form*, std::unique_ptr<FormWindow>> windows_;
};

}  // namespace

std::unique_ptr<replay::ShotWriter> makeShotWriter(const std::string& directory) {
  // Pictures are taken on the offscreen platform, which remarks on every window property it
  // has no use for; a scripted run's error output is for the script's errors.
  static const QtMessageHandler previous = qInstallMessageHandler(nullptr);
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& msg) {
    if (type < QtCriticalMsg && msg.startsWith(QStringLiteral("This plugin does not support"))) {
      return;
    }
    if (previous != nullptr) previous(type, context, msg);
  });
  const QString dir = QString::fromStdString(directory);
  if (!QDir().mkpath(dir)) std::cerr << "dokasuka2: cannot create " << directory << '\n';
  applyLook();
  return std::make_unique<Shots>(dir);
}

}  // namespace view
