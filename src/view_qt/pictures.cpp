#include "view_qt/pictures.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <utility>

#include "view_qt/translation.h"

namespace view {

namespace {

QSvgRenderer* renderer(const std::string& name) {
  static std::map<QString, std::unique_ptr<QSvgRenderer>> renderers;
  const QString path = picturePath(name);
  auto it = renderers.find(path);
  if (it == renderers.end()) {
    auto r = std::make_unique<QSvgRenderer>(path);
    if (!r->isValid()) {
      std::fprintf(stderr, "dokasuka2: no picture %s\n", name.c_str());
      r.reset();
    }
    it = renderers.emplace(path, std::move(r)).first;
  }
  return it->second.get();
}

}  // namespace

QString picturePath(const std::string& name, bool inEnglish) {
  const QString file = QString::fromStdString(name) + QStringLiteral(".svg");
  if (inEnglish) {
    const QString translated = QStringLiteral(":/pictures/en/") + file;
    if (QFile::exists(translated)) return translated;
  }
  return QStringLiteral(":/pictures/") + file;
}

QString picturePath(const std::string& name) {
  return picturePath(name, language() == Language::English);
}

QSize pictureSize(const std::string& name) {
  if (name.empty()) return {};
  QSvgRenderer* r = renderer(name);
  return r != nullptr ? r->defaultSize() : QSize();
}

const QImage& pictureImage(const std::string& name, qreal dpr) {
  static std::map<std::pair<QString, qreal>, QImage> cache;
  static const QImage none;
  if (name.empty()) return none;
  const QString path = picturePath(name);
  auto it = cache.find({path, dpr});
  if (it != cache.end()) return it->second;
  QImage image;
  if (QSvgRenderer* r = renderer(name)) {
    const QSize natural = r->defaultSize();
    image = QImage(static_cast<int>(std::ceil(natural.width() * dpr)),
                   static_cast<int>(std::ceil(natural.height() * dpr)),
                   QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    r->render(&painter, QRectF(QPointF(0, 0), QSizeF(natural)));
  }
  return cache.emplace(std::make_pair(path, dpr), std::move(image)).first->second;
}

QIcon pictureIcon(const std::string& name) {
  // The program's icon and its first window's are one picture: made once. Never freed, since
  // pixmaps must not be destroyed after the application object.
  static auto* const cache = new std::map<std::string, QIcon>;
  if (auto it = cache->find(name); it != cache->end()) return it->second;
  QIcon& icon = (*cache)[name];
  for (int side : {16, 24, 32, 48, 64}) {
    // Drawn when the game was built, with outlines kept visible at the small sizes; else here.
    const QString drawn =
        QStringLiteral(":/icons/%1-%2.png").arg(QString::fromStdString(name)).arg(side);
    if (QFile::exists(drawn)) {
      icon.addFile(drawn, QSize(side, side));
      continue;
    }
    QSvgRenderer* r = renderer(name);
    if (r == nullptr) return icon;
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    r->render(&painter, QRectF(0, 0, side, side));
    painter.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

}  // namespace view
