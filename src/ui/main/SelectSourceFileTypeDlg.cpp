/*
 * Asks whether a conversion source comes from a file or a URL. Only the OK button closes it with
 * Confirmed set, and SourceFrom reads the radio choice afterwards. A format group is built but
 * hidden each time the dialog is shown.
 */
#include "ui/main/SelectSourceFileTypeDlg.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TSelectSourceFileTypeDlg::TSelectSourceFileTypeDlg(QWidget* parent)
    : QDialog(parent), FFile(new QRadioButton("&File")), FUrl(new QRadioButton("&Url")) {
  setObjectName("SelectSourceFileTypeDlg");
  setWindowTitle("Select Convert Type");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel("Source Type"));

  auto* from = new QGroupBox("From");
  from->setObjectName("rgSourceFrom");
  auto* fromLayout = new QHBoxLayout(from);
  FFile->setChecked(true);
  fromLayout->addWidget(FFile);
  fromLayout->addWidget(FUrl);
  layout->addWidget(from);

  // Kept for the other source kinds of the family; JSON is the only one here.
  FFormat = new QGroupBox("Format");
  FFormat->setObjectName("rgSourceFormat");
  auto* formatLayout = new QGridLayout(FFormat);
  int i = 0;
  // The six buttons fill a three-column grid: index i goes to row i / 3, column i % 3, so XML at
  // index 4 lands in row 1, column 1.
  for (const char* format : {"TXT", "CSV", "TSV", "Excel", "XML", "JSON"}) {
    formatLayout->addWidget(new QRadioButton(format), i / 3, i % 3);
    ++i;
  }
  layout->addWidget(FFormat);

  auto* ok = new QPushButton("&OK");
  ok->setObjectName("btnOK");
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, [this] {
    // Set before accept so that the flag is already true when exec returns.
    Confirmed = true;
    accept();
  });
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  layout->addLayout(buttons);
  // Wide enough for the whole caption beside the frame's buttons.
  setFixedWidth(360);
}

std::string TSelectSourceFileTypeDlg::SourceFrom() const { return FUrl->isChecked() ? "Url" : "File"; }

void TSelectSourceFileTypeDlg::showEvent(QShowEvent* event) {
  // Hidden here, and the dialog shrunk to fit, on every showing.
  FFormat->hide();
  adjustSize();
  QDialog::showEvent(event);
}
