// The pictures compiled into the game: each at the size the screens were laid out for, and
// every picture a screen names is there.
#include "view_qt/pictures.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QXmlStreamReader>
#include <QtMath>
#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/screen.h"
#include "view/view_support.h"
#include "view_qt/translation.h"

namespace {

using namespace core;
using view_testing::NullHost;

std::map<std::string, QSize> catalog() {
  std::map<std::string, QSize> sizes;
  std::istringstream in(view_testing::readSourceFile("assets/catalog.tsv"));
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string name;
    int width = 0, height = 0;
    fields >> name >> width >> height;
    sizes[name] = QSize(width, height);
  }
  return sizes;
}

TEST(Pictures, EachHasExactlyItsCataloguedSize) {
  const auto sizes = catalog();
  ASSERT_FALSE(sizes.empty());
  std::set<std::string> compiledIn;
  for (const QString& file : QDir(QStringLiteral(":/pictures")).entryList(QDir::Files)) {
    const std::string name = file.chopped(4).toStdString();  // without ".svg"
    compiledIn.insert(name);
    SCOPED_TRACE(name);
    auto it = sizes.find(name);
    ASSERT_NE(it, sizes.end()) << "not in the catalogue";
    QSvgRenderer renderer(view::picturePath(name));
    ASSERT_TRUE(renderer.isValid());
    EXPECT_EQ(renderer.defaultSize(), it->second);
  }
  for (const auto& [name, size] : sizes) {
    EXPECT_EQ(compiledIn.count(name), 1u) << name << " is catalogued but not compiled in";
  }
}

// Every picture file compiled in: the pictures, then their English versions.
QStringList allPictureFiles() {
  QStringList files;
  for (const QString& folder : {QStringLiteral(":/pictures/"), QStringLiteral(":/pictures/en/")}) {
    for (const QString& file : QDir(folder).entryList(QDir::Files)) files.push_back(folder + file);
  }
  return files;
}

// Qt's SVG renderer takes a face by name at run time and falls back to whatever the machine has,
// so a picture that names a face, or leaves its lettering to one, differs from machine to machine.
TEST(Pictures, CarryTheirLetteringAsOutlines) {
  int pictures = 0;
  for (const QString& file : allPictureFiles()) {
    SCOPED_TRACE(file.toStdString());
    QFile svg(file);
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(svg.readAll());
    ++pictures;
    EXPECT_FALSE(text.contains(QStringLiteral("<text"))) << "lettering left to a face";
    EXPECT_FALSE(text.contains(QStringLiteral("<tspan")));
    EXPECT_FALSE(text.contains(QStringLiteral("font"), Qt::CaseInsensitive)) << "names a face";
  }
  EXPECT_GT(pictures, 0);
}

// Where a drawing lands in device pixels at 1x: translations and uniform scales only, or not
// `plain` at all (rotated, skewed).
struct Placement {
  qreal scale = 1, dx = 0, dy = 0;
  bool plain = true;

  Placement then(const QString& transform) const {
    Placement p = *this;
    static const QRegularExpression step(QStringLiteral(R"((\w+)\s*\(([^)]*)\))"));
    for (auto it = step.globalMatch(transform); it.hasNext();) {
      const auto m = it.next();
      QList<qreal> v;
      for (const QString& n :
           m.captured(2).split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts)) {
        v.push_back(n.toDouble());
      }
      const QString op = m.captured(1);
      if (op == QStringLiteral("translate") && !v.empty()) {
        p.dx += v[0] * p.scale;
        p.dy += (v.size() > 1 ? v[1] : 0) * p.scale;
      } else if (op == QStringLiteral("scale") && !v.empty()) {
        if (v.size() > 1 && v[1] != v[0]) p.plain = false;
        p.scale *= v[0];
      } else {
        p.plain = false;
      }
    }
    return p;
  }
};

bool onPixelCentre(qreal v) { return qAbs(v - qFloor(v) - 0.5) < 1e-6; }
bool whole(qreal v) { return qAbs(v - qRound(v)) < 1e-6; }

// Lines of the town pictures at 1x, where most players see them: no stroke thinner than a device
// pixel (it comes out as a grey haze), and one-pixel outlines and lines of unrotated drawings on
// pixel centres (on whole pixels they smear into two grey pixels).
std::vector<std::string> blurredLines(const QString& svg) {
  std::vector<std::string> faults;
  std::vector<Placement> stack{Placement{}};
  QXmlStreamReader xml(svg);
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isEndElement()) {
      stack.pop_back();
      continue;
    }
    if (!xml.isStartElement()) continue;
    const auto a = xml.attributes();
    const Placement at = stack.back().then(a.value(QStringLiteral("transform")).toString());
    stack.push_back(at);
    const QString stroke = a.value(QStringLiteral("stroke")).toString();
    if (stroke.isEmpty() || stroke == QStringLiteral("none")) continue;
    // A stroke in the colour of its own fill thickens lettering; it draws no line.
    if (stroke == a.value(QStringLiteral("fill"))) continue;
    const auto num = [&](const char* name) { return a.value(QLatin1String(name)).toDouble(); };
    const qreal width =
        (a.hasAttribute(QStringLiteral("stroke-width")) ? num("stroke-width") : 1) * at.scale;
    const std::string where =
        xml.name().toString().toStdString() + " at line " + std::to_string(xml.lineNumber());
    if (width < 1 - 1e-6) faults.push_back(where + ": stroke " + std::to_string(width) + " px");
    if (!at.plain || at.scale != 1 || qAbs(width - 1) > 1e-6) continue;
    if (xml.name() == QStringLiteral("rect")) {
      if (!onPixelCentre(num("x") + at.dx) || !onPixelCentre(num("y") + at.dy) ||
          !whole(num("width")) || !whole(num("height"))) {
        faults.push_back(where + ": outline between pixels");
      }
    } else if (xml.name() == QStringLiteral("line")) {
      if ((num("y1") == num("y2") && !onPixelCentre(num("y1") + at.dy)) ||
          (num("x1") == num("x2") && !onPixelCentre(num("x1") + at.dx))) {
        faults.push_back(where + ": line between pixels");
      }
    }
  }
  if (xml.hasError()) faults.push_back("unreadable: " + xml.errorString().toStdString());
  return faults;
}

TEST(Pictures, TownLinesAreCrispAtOneX) {
  // The street maps, the places on them and the move icons, in Japanese and in English.
  static const QRegularExpression town(QStringLiteral(R"(/Form([4-9]|10)_[^/]*$)"));
  int pictures = 0;
  for (const QString& file : allPictureFiles()) {
    if (!town.match(file).hasMatch()) continue;
    SCOPED_TRACE(file.toStdString());
    QFile svg(file);
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    const auto faults = blurredLines(QString::fromUtf8(svg.readAll()));
    ++pictures;
    for (std::size_t i = 0; i < std::min<std::size_t>(faults.size(), 5); ++i)
      ADD_FAILURE() << faults[i];
    EXPECT_TRUE(faults.empty()) << faults.size() << " in all";
  }
  EXPECT_EQ(pictures, 40 + 11);
}

// The checker itself, on drawings whose faults are known.
TEST(Pictures, BlurredLinesAreFound) {
  struct Case {
    const char* svg;
    std::size_t faults;
  };
  const Case cases[] = {
      {R"svg(<svg><rect x="2.5" y="3.5" width="4" height="4" stroke="#000" stroke-width="1"/></svg>)svg",
       0},
      {R"svg(<svg><rect x="2" y="3" width="4" height="4" stroke="#000" stroke-width="1"/></svg>)svg",
       1},
      {R"svg(<svg><g transform="translate(0.5,0.5)"><rect x="2" y="3" width="4" height="4" stroke="#000"/></g></svg>)svg",
       0},
      {R"svg(<svg><line x1="0" y1="4" x2="9" y2="4" stroke="#000" stroke-width="1"/></svg>)svg", 1},
      {R"svg(<svg><line x1="0" y1="4.5" x2="9" y2="4.5" stroke="#000" stroke-width="0.6"/></svg>)svg",
       1},
      {R"svg(<svg><g transform="translate(3,0) scale(0.5)"><circle r="4" stroke="#000" stroke-width="1.5"/></g></svg>)svg",
       1},
      {R"svg(<svg><g transform="rotate(20)"><rect x="2" y="3" width="4" height="4" stroke="#000"/></g></svg>)svg",
       0},
      {R"svg(<svg><path d="M0 0h4v4z" fill="#123" stroke="#123" stroke-width="0.4"/></svg>)svg", 0},
      {R"svg(<svg><rect x="2" y="3" width="4" height="4" stroke="none" stroke-width="0.2"/></svg>)svg",
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.svg);
    EXPECT_EQ(blurredLines(QString::fromUtf8(c.svg)).size(), c.faults);
  }
}

TEST(Pictures, EveryPictureAScreenNamesIsCatalogued) {
  const auto sizes = catalog();
  NullHost host;
  Runtime runtime(host);
  addAllForms(runtime);
  for (const Form* form : runtime.forms()) {
    const FormDesign& d = form->design();
    if (!d.icon.empty()) {
      EXPECT_EQ(sizes.count(d.icon), 1u) << d.name << " icon " << d.icon;
    }
    for (const ControlDesign& c : d.controls) {
      if (c.picture.empty()) continue;
      EXPECT_EQ(sizes.count(c.picture), 1u) << d.name << "." << c.name << " shows " << c.picture;
    }
  }
}

TEST(Pictures, RenderedAtTheDevicePixelRatioTheyAreShownAt) {
  for (qreal dpr : {1.0, 1.5, 2.0}) {
    SCOPED_TRACE(dpr);
    const QImage& image = view::pictureImage("Form4_Image8", dpr);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.deviceIndependentSize().toSize(), view::pictureSize("Form4_Image8"));
    EXPECT_EQ(image.width(), qCeil(view::pictureSize("Form4_Image8").width() * dpr));
  }
  EXPECT_TRUE(view::pictureImage("NoSuchPicture", 1).isNull());
  EXPECT_TRUE(view::pictureImage("", 1).isNull());
}

// The pictures with lettering drawn in them, each of which has an English version.
const char* const kLettered[] = {
    // signs on the town's places, and the maps and the move icon that show them
    "Form4_Image1", "Form4_Image4", "Form4_Image5", "Form4_Image11", "Form6_Image1", "Form6_Image2",
    "Form7_Image1", "Form7_Image4", "Form10_Image1", "Form10_Image2", "Form10_Image3",
    // shop signs, name plates and shouts in the scenes
    "Form11_Image1", "Form13_Picture2", "Form14_Image1", "Form15_Image1", "Form17_Image1",
    "Form17_Image2", "Form18_Image1", "Form19_Image1", "Form24_Image1", "Form24_Image2",
    "Form24_Image3", "Form24_Image4",
    // the ending and its slides' captions
    "Form29_Image1", "Form30_Image1", "Form30_Image2", "Form30_Image3", "Form30_Image4",
    "Form30_Image5", "Form30_Image6", "Form30_Image7", "Form30_Image8"};

QImage rendered(const QString& path) {
  QSvgRenderer renderer(path);
  QImage image(renderer.defaultSize(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  renderer.render(&painter);
  return image;
}

// Each English version stands in for a lettered picture: same name and size, other lettering.
TEST(Pictures, EnglishVersionsOfEveryLetteredPicture) {
  std::set<std::string> expected(std::begin(kLettered), std::end(kLettered));
  std::set<std::string> english;
  for (const QString& file : QDir(QStringLiteral(":/pictures/en")).entryList(QDir::Files)) {
    english.insert(file.chopped(4).toStdString());
  }
  EXPECT_EQ(english, expected);
  for (const std::string& name : english) {
    SCOPED_TRACE(name);
    const QString ja = view::picturePath(name, false);
    const QString en = view::picturePath(name, true);
    ASSERT_EQ(ja, QStringLiteral(":/pictures/") + QString::fromStdString(name) + ".svg");
    ASSERT_EQ(en, QStringLiteral(":/pictures/en/") + QString::fromStdString(name) + ".svg");
    const QImage jaImage = rendered(ja);
    const QImage enImage = rendered(en);
    ASSERT_EQ(enImage.size(), jaImage.size());
    EXPECT_NE(enImage, jaImage) << "the English version looks the same";
  }
}

// English chosen for the windows while it lives.
struct InEnglish {
  InEnglish() { view::setLanguage(view::Language::English); }
  ~InEnglish() { view::setLanguage(view::Language::Japanese); }
};

// A picture without lettering is the Japanese one in either language, and the language the
// windows are shown in decides which one they are given.
TEST(Pictures, EnglishFallsBackToTheJapanesePicture) {
  struct Case {
    const char* name;
    bool lettered;
  };
  const Case cases[] = {{"Form19_Image1", true}, {"Form4_Image5", true},  {"Form21_Image1", false},
                        {"Form1_Icon", false},   {"Form4_Image2", false}, {"Form30_Image8", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString ja = QStringLiteral(":/pictures/%1.svg").arg(QLatin1String(c.name));
    EXPECT_EQ(view::picturePath(c.name, false), ja);
    EXPECT_EQ(view::picturePath(c.name, true),
              c.lettered ? QStringLiteral(":/pictures/en/%1.svg").arg(QLatin1String(c.name)) : ja);

    ASSERT_EQ(view::language(), view::Language::Japanese);
    EXPECT_EQ(view::picturePath(c.name), ja);
    const QImage japanese = view::pictureImage(c.name, 1).copy();
    const QSize size = view::pictureSize(c.name);
    QImage english;
    {
      InEnglish inEnglish;
      EXPECT_EQ(view::picturePath(c.name), view::picturePath(c.name, true));
      english = view::pictureImage(c.name, 1).copy();
      EXPECT_EQ(view::pictureSize(c.name), size);
    }
    ASSERT_FALSE(english.isNull());
    EXPECT_EQ(english != japanese, c.lettered);
    EXPECT_EQ(view::pictureImage(c.name, 1), japanese) << "Japanese again once it is chosen again";
  }
  // A picture the game does not have is missing in English too.
  InEnglish inEnglish;
  EXPECT_TRUE(view::pictureImage("NoSuchPicture", 1).isNull());
}

}  // namespace
