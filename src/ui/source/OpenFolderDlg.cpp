/*
 * Builds the folder page inside the wizard's work panel. It creates a folder picker, a filter list
 * split from the constructor's mask, a recursion switch, a Preview button with a hint label,
 * file-count and first-file labels, two file-name switches and a move-to folder. Every control is
 * created and named first, then placed: a four-column grid holds folder, filter and preview, and
 * rows below it hold the switches and the move-to folder. No signals are connected here.
 */
#include "ui/source/OpenFolderDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/wizard/FileNameEdit.h"

TOpenFolderDlg::TOpenFolderDlg(const std::string& fileMask, QWidget* parent) : TWizardDlg(parent) {
  setObjectName("OpenFolderDlg");
  QWidget* panel = WorkPanel();

  auto* edtDataFolder = new TFileNameEdit(panel);
  edtDataFolder->setObjectName("edtDataFolder");
  edtDataFolder->SetFolderMode(true);
  // Focus given to the page as a whole goes on to the folder edit.
  setFocusProxy(edtDataFolder);
  auto* cbbFilter = new QComboBox(panel);
  cbbFilter->setObjectName("cbbFilter");
  // A doubled or trailing ';' adds no blank entry; "*.json;*.dat;*.*" gives three items, the first
  // of them selected next.
  cbbFilter->addItems(QString::fromStdString(fileMask).split(';', Qt::SkipEmptyParts));
  cbbFilter->setCurrentIndex(0);
  auto* chkRecursive = new QCheckBox("&Recursive Folders", panel);
  chkRecursive->setObjectName("chkRecursive");
  auto* btnPreview = new QPushButton("&Preview", panel);
  btnPreview->setObjectName("btnPreview");
  // Without this, a focused Preview button would become the default button and take the Enter key
  // from the wizard.
  btnPreview->setAutoDefault(false);
  auto* hintPreview = new QLabel(panel);
  hintPreview->setObjectName("hintPreview");
  hintPreview->setStyleSheet(
      "QLabel { background: #ffffe1; border: 1px solid #767676; border-radius: 6px; padding: 4px; }");
  auto* lblFileCount = new QLabel("Files :", panel);
  lblFileCount->setObjectName("lblFileCount");
  auto* lblFirstFile = new QLabel("First File :", panel);
  lblFirstFile->setObjectName("lblFirstFile");
  // Wraps a long file path instead of widening the page.
  lblFirstFile->setWordWrap(true);

  auto* chkFileNameAsColumn = new QCheckBox("&FileName As Column", panel);
  chkFileNameAsColumn->setObjectName("chkFileNameAsColumn");
  auto* chkWithoutExt = new QCheckBox("Without File E&xt", panel);
  chkWithoutExt->setObjectName("chkWithoutExt");
  auto* chkMoveFiles = new QCheckBox("After Converting, &move successful files to another folder", panel);
  chkMoveFiles->setObjectName("chkMoveFiles");
  auto* lblMoveToFolder = new QLabel("Move &To Folder", panel);
  lblMoveToFolder->setObjectName("lblMoveToFolder");
  auto* edtMoveToFolder = new TFileNameEdit(panel);
  edtMoveToFolder->setObjectName("edtMoveToFolder");
  edtMoveToFolder->SetFolderMode(true);
  // The label's mnemonic (Alt+T) moves focus into the move-to edit.
  lblMoveToFolder->setBuddy(edtMoveToFolder);

  auto* grid = new QGridLayout();
  auto* lblDataFolder = new QLabel("&Data Folder", panel);
  lblDataFolder->setBuddy(edtDataFolder);
  grid->addWidget(lblDataFolder, 0, 0);
  // The folder edit spans grid columns 1 to 3, past the filter and recursion cells below it.
  grid->addWidget(edtDataFolder, 0, 1, 1, 3);
  auto* lblFilter = new QLabel("Fi&lter", panel);
  lblFilter->setBuddy(cbbFilter);
  grid->addWidget(lblFilter, 1, 0);
  grid->addWidget(cbbFilter, 1, 1);
  grid->addWidget(chkRecursive, 1, 2);
  auto* previewRow = new QHBoxLayout();
  previewRow->addWidget(btnPreview);
  previewRow->addWidget(hintPreview);
  previewRow->addStretch(1);
  grid->addLayout(previewRow, 2, 1, 1, 3);
  grid->addWidget(lblFileCount, 3, 1, 1, 3);
  grid->addWidget(lblFirstFile, 4, 1, 1, 3);
  // Only column 3 takes spare width, so the filter list and the recursion switch keep their
  // natural sizes.
  grid->setColumnStretch(3, 1);

  auto* fileName = new QHBoxLayout();
  fileName->addWidget(chkFileNameAsColumn);
  fileName->addWidget(chkWithoutExt);
  fileName->addStretch(1);
  auto* moveRow = new QHBoxLayout();
  moveRow->addWidget(lblMoveToFolder);
  moveRow->addWidget(edtMoveToFolder, 1);

  auto* layout = new QVBoxLayout(panel);
  layout->addLayout(grid);
  layout->addSpacing(12);
  layout->addLayout(fileName);
  layout->addWidget(chkMoveFiles);
  layout->addLayout(moveRow);
  // The closing stretch takes spare height and keeps every row at the top of the panel.
  layout->addStretch(1);
}
