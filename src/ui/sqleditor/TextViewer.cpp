/*
 * A top-level "Text" window with a code view and a Close button. ShowText replaces the whole text
 * and brings the window forward, and it centres the window over its owner only when the window was
 * hidden. ShowBytes turns the bytes into lines of hex through HexOf and then hands them to
 * ShowText. Text reads back what the view holds now.
 */
#include "ui/sqleditor/TextViewer.h"

#include <Qsci/qsciscintilla.h>

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/sqleditor/SqlResultModel.h"
#include "ui/widgets/CodeView.h"
#include "ui/widgets/Keyboard.h"

// Qt::Window makes this a window of its own even though the parent still owns it; the Close button
// and CloseOnEscape both end in QWidget::close.
TTextViewer::TTextViewer(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName("TextViewer");
  setWindowTitle("Text");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  FMemo = NewCodeView(this, "", true);
  FMemo->setObjectName("memText");
  FMemo->setWrapMode(QsciScintilla::WrapNone);
  FMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  FMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  layout->addWidget(FMemo);
  auto* buttons = new QHBoxLayout;
  buttons->setContentsMargins(6, 0, 6, 6);
  buttons->addStretch();
  auto* close = new QPushButton("&Close", this);
  close->setObjectName("btnClose");
  connect(close, &QPushButton::clicked, this, &QWidget::close);
  buttons->addWidget(close);
  layout->addLayout(buttons);
  CloseOnEscape(this);
  resize(640, 420);
}

void TTextViewer::ShowText(const QString& text) {
  FMemo->setText(text);
  // An open viewer stays where the user put it; only a show after hiding or closing places it
  // again.
  if (!isVisible()) {
    // Over the program's window, not wherever the desktop puts new windows.
    if (QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr)
      move(owner->geometry().center() - QPoint(width() / 2, height() / 2));
  }
  // raise and activateWindow bring forward a viewer that was already open, which show alone does
  // not do.
  show();
  raise();
  activateWindow();
}

void TTextViewer::ShowBytes(const std::string& bytes) {
  constexpr std::size_t kLine = 32;
  QString text;
  // For example, 70 bytes give lines of 32, 32 and 6 bytes, since substr clamps the last piece;
  // newlines go only between lines, and no bytes give an empty text.
  for (std::size_t at = 0; at < bytes.size(); at += kLine) {
    if (at) text += QLatin1Char('\n');
    text += HexOf(bytes.substr(at, kLine));
  }
  ShowText(text);
}

QString TTextViewer::Text() const { return FMemo->text(); }
