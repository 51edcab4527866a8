/*
 * Builds the "Create Batch File" dialog from a TBatchOptions made by the creator. It shows one
 * panel per logon that exists, with passwords masked, and three save-mode file boxes filled from
 * the options. OK and Create && Schedule both go through CreateFiles, which copies the trimmed
 * boxes back into the options, validates them and writes the files. OK then reports and opens the
 * script, and Schedule hands it to the task scheduler.
 */
#include "ui/session/LogonBatchFileCreateDlg.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/BatchFileCreator.h"
#include "app/LogonBatchFileCreator.h"
#include "app/LogonBatchOptions.h"
#include "sqlite/DBLogonOption.h"
#include "ui/common/Prompts.h"
#include "ui/tasks/TaskSchedulerLauncher.h"
#include "ui/wizard/FileNameEdit.h"

namespace {

TFileNameEdit* NewFileBox(TPrompts& prompts, QWidget* parent, const char* name, const QString& filter,
                          const QString& ext) {
  // Each box is a save-mode TFileNameEdit, so the user may name files that do not exist yet.
  auto* box = new TFileNameEdit(prompts, parent);
  box->setObjectName(name);
  box->SetFilter(filter);
  box->SetDefaultExt(ext);
  box->SetSaveMode(true);
  return box;
}

}  // namespace

TLogonBatchFileCreateDlg::TLogonBatchFileCreateDlg(TLogonBatchFileCreator& creator, const std::string& sessionFile,
                                                   TPrompts& prompts, QWidget* parent)
    : QDialog(parent),
      FPrompts(prompts),
      FOptions(creator.NewOptions(sessionFile)),
      FSessionFile(NewFileBox(prompts, this, "edtSessionFile", "Json Import Session (*.jif *.jin)", QString())),
      FLogFile(NewFileBox(prompts, this, "edtLogFile", "Log files (*.log)", "log")),
      FBatchFile(NewFileBox(prompts, this, "edtBatchFile", "Shell scripts (*.sh)", TBatchFileCreator::kDefaultExt)),
      FOk(new QPushButton("&OK", this)),
      FSchedule(new QPushButton("Create && &Schedule Task", this)),
      FCancel(new QPushButton("Cancel", this)) {
  setObjectName("LogonBatchFileCreateDlg");
  setWindowTitle("Create Batch File");
  auto* layout = new QVBoxLayout(this);
  setLayout(layout);
  // The order of these calls puts the source panel above the target panel; each is skipped when
  // that logon option is null.
  AddLogonPanel(creator.SourceLogonOption(), " (Source DB)");
  AddLogonPanel(creator.DestLogonOption(), " (Target DB)");

  FSessionFile->SetFileName(QString::fromStdString(FOptions->SessionFile));
  FLogFile->SetFileName(QString::fromStdString(FOptions->LogFile));
  FBatchFile->SetFileName(QString::fromStdString(FOptions->BatchFile));
  auto* files = new QFormLayout;
  files->addRow("Session File", FSessionFile);
  files->addRow("Log File", FLogFile);
  files->addRow("Batch File", FBatchFile);
  layout->addLayout(files);
  layout->addStretch(1);

  FOk->setObjectName("btnOK");
  FOk->setDefault(true);
  FSchedule->setObjectName("btnSchedule");
  // Scheduling is offered only where a task scheduler is available.
  FSchedule->setEnabled(TaskSchedulerAvailable());
  FCancel->setObjectName("btnCancel");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(FOk);
  buttons->addWidget(FSchedule);
  buttons->addWidget(FCancel);
  layout->addLayout(buttons);
  resize(600, 300);

  connect(FOk, &QPushButton::clicked, this, &TLogonBatchFileCreateDlg::Ok);
  connect(FSchedule, &QPushButton::clicked, this, &TLogonBatchFileCreateDlg::Schedule);
  connect(FCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TLogonBatchFileCreateDlg::~TLogonBatchFileCreateDlg() = default;

std::string TLogonBatchFileCreateDlg::MaskPassword(const std::string& optionString) {
  static const std::string kKey = "password=\"";
  // Only the first password="…" is masked. In 'a=1 password="abc" b=2' the text up to and
  // including the opening quote is kept, "abc" becomes "******", and '" b=2' follows. Without a
  // closing quote, everything after the opening quote is replaced.
  const size_t start = optionString.find(kKey);
  if (start == std::string::npos) return optionString;
  const size_t value = start + kKey.size();
  const size_t end = optionString.find('"', value);
  return optionString.substr(0, value) + "******" + (end == std::string::npos ? "" : optionString.substr(end));
}

void TLogonBatchFileCreateDlg::AddLogonPanel(TDBLogonOption* option, const char* side) {
  if (!option) return;
  // The panel and label names are chosen from side: text containing "Source" gives pnlSourceDB and
  // lblSourceDB, and anything else gives the Target names.
  const bool source = std::string(side).find("Source") != std::string::npos;
  auto* panel = new QGroupBox(QString::fromStdString(option->GetDBType() + side), this);
  panel->setObjectName(source ? "pnlSourceDB" : "pnlTargetDB");
  auto* text = new QLabel(QString::fromStdString(MaskPassword(option->GetCmdLineText())), panel);
  text->setObjectName(source ? "lblSourceDB" : "lblTargetDB");
  text->setWordWrap(true);
  // The command-line text can be selected and copied, but not edited.
  text->setTextInteractionFlags(Qt::TextSelectableByMouse);
  auto* panelLayout = new QVBoxLayout(panel);
  panelLayout->addWidget(text);
  layout()->addWidget(panel);
}

bool TLogonBatchFileCreateDlg::CreateFiles() {
  // The boxes are trimmed and written into the options before validation, so the options always
  // hold what was checked.
  FOptions->SessionFile = FSessionFile->FileName().trimmed().toStdString();
  FOptions->LogFile = FLogFile->FileName().trimmed().toStdString();
  FOptions->BatchFile = FBatchFile->FileName().trimmed().toStdString();
  // On a failed check the options' Message is shown and nothing is written.
  if (!FOptions->Validate()) {
    FPrompts.Inform(this, FOptions->Message);
    return false;
  }
  try {
    FOptions->CreateFiles();
  } catch (const std::exception& e) {
    FPrompts.Inform(this, e.what());
    return false;
  }
  FCreated = FOptions->BatchFile;
  return true;
}

void TLogonBatchFileCreateDlg::Ok() {
  if (!CreateFiles()) {
    // A failed check or write closes the dialog as rejected after its message.
    reject();
    return;
  }
  FPrompts.Inform(this, "File " + FCreated + " Created.");
  // After the success message, the script is opened as a document.
  FPrompts.OpenDocument(FCreated);
  accept();
}

void TLogonBatchFileCreateDlg::Schedule() {
  if (!CreateFiles()) {
    reject();
    return;
  }
  // The owner and the script path are read before accept() closes this dialog, and the scheduler
  // is shown with the owner as its parent.
  QWidget* owner = parentWidget();
  const std::string script = FCreated;
  accept();
  ScheduleBatchFile(owner, FPrompts, script);
}
