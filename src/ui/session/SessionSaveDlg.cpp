/*
 * Builds the "Save Session" dialog for a task session. The constructor fills the description and a
 * save-mode file box from the session. Both buttons go through Accept, which resolves the typed
 * name with the session's default extension. Accept closes the dialog only when that succeeds, and
 * afterwards FileName and MakeBatchFile tell which path was chosen and which button was pressed.
 */
#include "ui/session/SessionSaveDlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "engine/SessionSaver.h"
#include "engine/TaskSession.h"
#include "ui/common/Prompts.h"
#include "ui/wizard/FileNameEdit.h"

TSessionSaveDlg::TSessionSaveDlg(TTaskSession& session, TPrompts& prompts, QWidget* parent)
    : QDialog(parent),
      FSession(session),
      FPrompts(prompts),
      FDescription(new QLabel(this)),
      FFile(new TFileNameEdit(prompts, this)),
      FSave(new QPushButton("&OK", this)),
      FBatch(new QPushButton("Save && &Make Batch File", this)),
      FCancel(new QPushButton("Cancel", this)) {
  setObjectName("SessionSaveDlg");
  setWindowTitle("Save Session");
  FDescription->setObjectName("lblSessionDesc");
  FDescription->setWordWrap(true);
  FDescription->setText(DescriptionText(session.Describe()));
  FFile->setObjectName("edtSessionFile");
  // The session's "|"-separated filter is converted to Qt's ";;" form before the box gets it.
  FFile->SetFilter(QtFilter(session.Filter));
  FFile->SetDefaultExt(QString::fromStdString(session.DefaultExt));
  FFile->SetSaveMode(true);
  FFile->SetFileName(QString::fromStdString(session.FilePath));
  FSave->setObjectName("btnSave");
  FSave->setDefault(true);
  FBatch->setObjectName("btnBatch");
  FCancel->setObjectName("btnCancel");

  auto* fileRow = new QHBoxLayout;
  auto* fileLabel = new QLabel("Session &File", this);
  // The label's shortcut, Alt+F, moves focus to the name's line edit.
  fileLabel->setBuddy(FFile->LineEdit());
  fileRow->addWidget(fileLabel);
  fileRow->addWidget(FFile, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(FSave);
  buttons->addWidget(FBatch);
  buttons->addWidget(FCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(FDescription);
  layout->addLayout(fileRow);
  layout->addStretch(1);
  layout->addLayout(buttons);
  resize(560, 170);
  // The keys go to the name first.
  FFile->LineEdit()->setFocus();

  connect(FSave, &QPushButton::clicked, this, [this] { Accept(false); });
  connect(FBatch, &QPushButton::clicked, this, [this] { Accept(true); });
  connect(FCancel, &QPushButton::clicked, this, &QDialog::reject);
}

QString TSessionSaveDlg::DescriptionText(const std::string& describe) {
  QString text = QString::fromStdString(describe);
  // Only "\r\n" pairs are replaced: "A\r\nB" gives "Save Session (A  B)", while a lone "\n" stays.
  text.replace("\r\n", "  ");
  return "Save Session (" + text + ")";
}

QString TSessionSaveDlg::QtFilter(const std::string& filter) {
  // Unlike the file box's converter, this one always splits. A filter without '|' becomes one part
  // and is returned as it is, and an empty filter gives "".
  const QStringList parts = QString::fromStdString(filter).split('|');
  QStringList names;
  for (int i = 0; i < parts.size(); i += 2) names << parts[i];
  return names.join(";;");
}

void TSessionSaveDlg::Accept(bool makeBatch) {
  std::string path, error;
  // The typed name is resolved with the session's default extension; on failure the error is shown
  // and the dialog stays open with focus on the name.
  if (!TSessionSaver::ResolveFileName(FFile->FileName().toStdString(), FSession.DefaultExt, path, error)) {
    FPrompts.Inform(this, error);
    FFile->setFocus();
    return;
  }
  // The box shows the resolved path, which is what FileName() returns after acceptance.
  FFile->SetFileName(QString::fromStdString(path));
  FFileName = path;
  FMakeBatchFile = makeBatch;
  accept();
}
