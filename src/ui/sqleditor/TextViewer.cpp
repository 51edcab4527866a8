#include "ui/sqleditor/TextViewer.h"

#include <Qsci/qsciscintilla.h>

#include <QVBoxLayout>

#include "ui/sqleditor/SqlResultModel.h"
#include "ui/widgets/CodeView.h"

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
  resize(640, 420);
}

void TTextViewer::ShowText(const QString& text) {
  FMemo->setText(text);
  show();
  raise();
}

void TTextViewer::ShowBytes(const std::string& bytes) {
  constexpr std::size_t kLine = 32;
  QString text;
  for (std::size_t at = 0; at < bytes.size(); at += kLine) {
    if (at) text += QLatin1Char('\n');
    text += HexOf(bytes.substr(at, kLine));
  }
  ShowText(text);
}

QString TTextViewer::Text() const { return FMemo->text(); }
