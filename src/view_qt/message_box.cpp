#include "view_qt/message_box.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "view_qt/form_window.h"
#include "view_qt/look.h"
#include "view_qt/translation.h"

namespace view {

namespace {

// Sizes of the desktop's own message boxes at 96 dpi.
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kMargin = 12;
// A title bar holds the window's icon and its close button beside the title, with room around
// them; window managers draw titles bold, in a font a little larger than the message's.
constexpr int kTitleBarButtons = 3;
constexpr int kTitleBarButtonWidth = 24;
constexpr int kTitleBarMargins = 32;

// Owned by the window it blocks, so the window manager keeps it above that window and ties it
// to it: no minimise button of its own (a minimised box would leave the game blocked behind an
// invisible window), and no maximise for a box of fixed size.
constexpr Qt::WindowFlags kFlags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;

}  // namespace

int MessageBox::minimumWidthForTitle(const QString& title, const QFont& font) {
  QFont titleFont = font;
  titleFont.setBold(true);
  titleFont.setPixelSize(std::max(font.pixelSize(), 12) + 2);
  return QFontMetrics(titleFont).horizontalAdvance(title) +
         kTitleBarButtons * kTitleBarButtonWidth + kTitleBarMargins;
}

MessageBox::MessageBox(const QString& text, QWidget* owner) : QDialog(owner, kFlags) {
  const QString title = shown(kAppTitle.toStdString());
  setWindowTitle(title);
  setWindowModality(Qt::ApplicationModal);
  setFont(fontFor(core::Font{}));

  auto* label = new QLabel(this);
  label->setTextFormat(Qt::PlainText);  // a message is text, never markup
  label->setText(text);
  label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

  ok_ = new QPushButton(QStringLiteral("OK"), this);
  ok_->setFixedSize(kButtonWidth, kButtonHeight);
  ok_->setDefault(true);
  connect(ok_, &QPushButton::clicked, this, [this] { answer(core::MsgBoxResult::Ok); });

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok_);
  buttons->addStretch();

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(kMargin + 6, kMargin + 6, kMargin + 6, kMargin);
  layout->setSpacing(kMargin + 6);
  layout->addWidget(label);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  label->setMinimumWidth(minimumWidthForTitle(title, font()) - 2 * (kMargin + 6));
  ok_->setFocus();
}

void MessageBox::placeOnScreen() {
  adjustSize();
  move(centredOnScreen(*this));
}

void MessageBox::answer(core::MsgBoxResult result) {
  if (onAnswer_) onAnswer_(result);
}

// Escape: the box's own way of being closed.
void MessageBox::reject() { answer(core::MsgBoxResult::Closed); }

void MessageBox::closeEvent(QCloseEvent* event) {
  event->ignore();
  answer(core::MsgBoxResult::Closed);
}

}  // namespace view
