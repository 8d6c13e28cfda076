// dokasuka2: the game, or a scripted run of it.
#include <QApplication>
#include <QFile>
#include <QList>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "replay/replay.h"
#include "view_qt/platform.h"
#include "view_qt/stream_lines.h"
#include "view_qt/translation.h"
#include "view_qt/view.h"

namespace {

constexpr const char* kUsage =
    "usage: dokasuka2                          play the game\n"
    "       dokasuka2 --replay FILE [--shots DIR]  run a replay script headless ('-' reads stdin)\n"
    "       dokasuka2 --continue               go on with the last game, where it stopped\n"
    "       dokasuka2 --record FILE            play, and write your input to FILE as a script\n"
    "       dokasuka2 --demo [--shots DIR]     replay the bundled walkthrough headless\n"
    "       dokasuka2 --help | --version\n"
    "  --shot-scale 1|2   with --shots: the pictures' device pixel ratio (2 shows HiDPI screens)\n"
    "  --lang ja|en       with any mode: the language of the windows and message boxes (ja);\n"
    "                     the game, its logs and transcripts stay the same\n";

int usageError(const std::string& message) {
  std::cerr << "dokasuka2: " << message << "\n" << kUsage;
  return 2;
}

// When no window system can be opened Qt aborts with a screenful of advice; the player gets one
// line instead and a plain failure status. Qt's remarks made while it starts are held back until
// it has started, so that they do not pile up in front of that line.
struct PendingMessage {
  QtMsgType type;
  QString text;
};
// The Wayland plugin already has its event thread while it starts, and it may remark too.
std::mutex startupMutex;
std::optional<QList<PendingMessage>> pendingMessages;
QtMessageHandler messagesAfterStart = nullptr;

void holdStartupMessages(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  {
    const std::lock_guard lock(startupMutex);
    if (pendingMessages && type == QtFatalMsg) {
      const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
      std::fprintf(stderr,
                   "dokasuka2: cannot open a window: Qt's platform%s%s%s did not start (it needs "
                   "an X display, or a Wayland one with qt6-wayland installed)\n",
                   platform.isEmpty() ? "" : " \"", platform.constData(),
                   platform.isEmpty() ? "" : "\"");
      std::_Exit(1);
    }
    if (pendingMessages) {
      pendingMessages->append({type, text});
      return;
    }
  }
  qt_message_output(type, context, text);  // raced the release: the handler is back already
}

void releaseStartupMessages() {
  QList<PendingMessage> held;
  {
    const std::lock_guard lock(startupMutex);
    qInstallMessageHandler(messagesAfterStart);
    held = std::move(*pendingMessages);
    pendingMessages.reset();
  }
  for (const PendingMessage& m : held) qt_message_output(m.type, QMessageLogContext(), m.text);
}

void guardPlatformStart() {
  pendingMessages.emplace();
  messagesAfterStart = qInstallMessageHandler(holdStartupMessages);
  // Runs inside QApplication's constructor, once the platform is up.
  qAddPreRoutine(releaseStartupMessages);
}

int runReplay(std::istream& in, const std::string& name, const std::string& shotsDir,
              const std::string& shotScale, int& argc, char** argv) {
  // Pictures of the windows need Qt, but never a display.
  std::unique_ptr<QApplication> app;
  std::unique_ptr<replay::ShotWriter> shots;
  if (!shotsDir.empty()) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Set whatever the environment says, so that shots are the same on every desktop.
    qputenv("QT_SCALE_FACTOR", QByteArray::fromStdString(shotScale));
    guardPlatformStart();
    app = std::make_unique<QApplication>(argc, argv);
    shots = view::makeShotWriter(shotsDir);
  }
  std::ios::sync_with_stdio(false);
  view::StreamLines script(in);
  // A script on standard input may come from a program that reads what each line did before
  // it writes the next one.
  replay::Replay replay(script, view::streamSink(std::cout, &in == &std::cin), name);
  replay.setShotWriter(shots.get());
  const replay::Outcome outcome = replay.run();
  // The pictures' windows show the replay's forms: they go before the forms do.
  replay.setShotWriter(nullptr);
  shots.reset();
  std::cout.flush();
  if (outcome.status != 0) std::cerr << outcome.error << '\n';
  return outcome.status;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string replayPath, recordPath, shotsDir, shotScale, lang;
  bool demo = false, continueGame = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // An option's value: present, not empty, and given once (an empty FILE would otherwise
    // mean no option at all and start the interactive game).
    std::string problem;
    auto value = [&](std::string& into, const char* what) {
      if (!into.empty()) {
        problem = a + " is given twice";
      } else if (i + 1 >= args.size()) {
        problem = a + " needs " + what;
      } else if (args[i + 1].empty()) {
        problem = a + " needs " + what + ", not an empty one";
      } else {
        into = args[++i];
      }
      return problem.empty();
    };
    if (a == "--help" || a == "-h") {
      std::cout << "ドカスカ2: guide モーリン through the town.\n\n" << kUsage;
      return 0;
    } else if (a == "--version") {
      std::cout << "dokasuka2 " << DOKASUKA_VERSION << '\n';
      return 0;
    } else if (a == "--replay") {
      if (!value(replayPath, "a FILE")) return usageError(problem);
    } else if (a == "--record") {
      if (!value(recordPath, "a FILE")) return usageError(problem);
    } else if (a == "--shots") {
      if (!value(shotsDir, "a DIR")) return usageError(problem);
    } else if (a == "--shot-scale") {
      if (!value(shotScale, "1 or 2")) return usageError(problem);
      if (shotScale != "1" && shotScale != "2") return usageError("--shot-scale needs 1 or 2");
    } else if (a == "--lang") {
      if (!value(lang, "ja or en")) return usageError(problem);
      if (!view::languageNamed(lang)) return usageError("--lang needs ja or en");
    } else if (a == "--demo") {
      if (demo) return usageError("--demo is given twice");
      demo = true;
    } else if (a == "--continue") {
      if (continueGame) return usageError("--continue is given twice");
      continueGame = true;
    } else {
      return usageError("unknown argument \"" + a + "\"");
    }
  }
  const int modes = !replayPath.empty() + !recordPath.empty() + demo + continueGame;
  if (modes > 1) {
    return usageError("--replay, --record, --demo and --continue exclude one another");
  }
  if (!shotsDir.empty() && replayPath.empty() && !demo) {
    return usageError("--shots goes with --replay or --demo");
  }
  if (!shotScale.empty() && shotsDir.empty()) return usageError("--shot-scale goes with --shots");
  if (shotScale.empty()) shotScale = "1";
  // Japanese unless asked: the desktop's language does not change the game.
  view::setLanguage(view::languageNamed(lang).value_or(view::Language::Japanese));
  if (replayPath == "-") return runReplay(std::cin, "-", shotsDir, shotScale, argc, argv);
  if (!replayPath.empty()) {
    std::ifstream file(replayPath, std::ios::binary);
    if (!file) {
      std::cerr << replayPath << ":0: the script cannot be read\n";
      return 2;
    }
    return runReplay(file, replayPath, shotsDir, shotScale, argc, argv);
  }
  if (demo) {
    // The walkthrough is compiled in, so the demo plays wherever the binary is.
    QFile walkthrough(QStringLiteral(":/scripts/walkthrough.txt"));
    if (!walkthrough.open(QIODevice::ReadOnly)) {
      std::cerr << "dokasuka2: the bundled walkthrough is missing\n";
      return 2;
    }
    std::istringstream script(walkthrough.readAll().toStdString());
    return runReplay(script, "walkthrough.txt", shotsDir, shotScale, argc, argv);
  }
  view::choosePlatform();
  guardPlatformStart();
  return view::play(argc, argv, recordPath, continueGame);
}
