/*
 * Binds the folder page's controls to change reporting. Folder, filter and recursion changes clear
 * the shown scan and show a timed hint pointing at Preview before DoChange, while the file-name
 * column and move switches update enabling and then report. The Preview button runs the OnPreview
 * callback set from outside. ShowScan and ClearScan keep FScanned in step with the count and
 * first-file labels, and the folder getters trim and strip a trailing delimiter before Validate
 * compares them.
 */
#include "ui/source/FolderChoiceView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <filesystem>

#include "infra/FileUtil.h"
#include "ui/common/Prompts.h"
#include "ui/source/FolderChoiceUIPackage.h"
#include "ui/wizard/FileNameEdit.h"

// The timer is single-shot and restarted on every scan-setting change, so the hint hides kHintMs
// (5000 ms) after the last change, not the first.
TFolderChoiceView::TFolderChoiceView(TPrompts& prompts, TFolderChoiceUIPackage* package)
    : TDataConvertView(prompts), FPackage(package), FHintTimer(new QTimer(this)) {
  FHintTimer->setSingleShot(true);
  FHintTimer->setInterval(kHintMs);
  connect(FHintTimer, &QTimer::timeout, FPackage->hintPreview, &QLabel::hide);
  FPackage->hintPreview->hide();

  RegisterEvent(FPackage->edtDataFolder, "OnChange");
  RegisterEvent(FPackage->cbbFilter, "OnChange");
  RegisterEvent(FPackage->chkRecursive, "OnClick");
  RegisterEvent(FPackage->chkFileNameAsColumn, "OnClick");
  RegisterEvent(FPackage->chkWithoutExt, "OnClick");
  RegisterEvent(FPackage->chkMoveFiles, "OnClick");
  RegisterEvent(FPackage->edtMoveToFolder, "OnChange");

  // Typing only drops the last scan; a folder chosen or confirmed is a change.
  connect(FPackage->edtDataFolder, &TFileNameEdit::FileNameChanged, this, &TFolderChoiceView::ClearScan);
  connect(FPackage->edtDataFolder, &TFileNameEdit::FileNameAccepted, this,
          [this] { ScanSettingChanged(FPackage->edtDataFolder); });
  connect(FPackage->cbbFilter, &QComboBox::currentTextChanged, this,
          [this] { ScanSettingChanged(FPackage->cbbFilter); });
  connect(FPackage->chkRecursive, &QCheckBox::toggled, this, [this] { ScanSettingChanged(FPackage->chkRecursive); });
  // For both gating switches, UpdateEnabling runs before DoChange reports the toggle.
  connect(FPackage->chkFileNameAsColumn, &QCheckBox::toggled, this, [this] {
    UpdateEnabling();
    DoChange(FPackage->chkFileNameAsColumn);
  });
  connect(FPackage->chkWithoutExt, &QCheckBox::toggled, this, [this] { DoChange(FPackage->chkWithoutExt); });
  connect(FPackage->chkMoveFiles, &QCheckBox::toggled, this, [this] {
    UpdateEnabling();
    DoChange(FPackage->chkMoveFiles);
  });
  connect(FPackage->edtMoveToFolder, &TFileNameEdit::FileNameAccepted, this,
          [this] { DoChange(FPackage->edtMoveToFolder); });
  // An exception from the callback becomes an error dialog on the button's window rather than
  // escaping the slot.
  connect(FPackage->btnPreview, &QPushButton::clicked, this, [this] {
    try {
      if (OnPreview) OnPreview();
    } catch (const std::exception& e) {
      Prompts().Error(FPackage->btnPreview->window(), e.what());
    }
  });
  ClearScan();
  UpdateEnabling();
}

// A change to the folder, filter or recursion makes the shown count stale, so the scan is cleared
// before the change is reported.
void TFolderChoiceView::ScanSettingChanged(QObject* sender) {
  ClearScan();
  FPackage->hintPreview->setText("Click \"Preview\" button to see the chanage");
  FPackage->hintPreview->show();
  FHintTimer->start();
  DoChange(sender);
}

void TFolderChoiceView::ClearScan() {
  FScanned = false;
  FPackage->lblFileCount->setText("Files :");
  FPackage->lblFirstFile->setText("First File :");
}

// Example: ShowScan(3, "a.csv") shows "Files : 3" and "First File : a.csv" and sets FScanned.
void TFolderChoiceView::ShowScan(int count, const std::string& firstFile) {
  FScanned = true;
  FPackage->lblFileCount->setText("Files : " + QString::number(count));
  FPackage->lblFirstFile->setText("First File : " + QString::fromStdString(firstFile));
}

// Without-extension only matters while the file-name column is on, and the move target only while
// moving is on.
void TFolderChoiceView::UpdateEnabling() {
  FPackage->chkWithoutExt->setEnabled(FPackage->chkFileNameAsColumn->isChecked());
  bool move = FPackage->chkMoveFiles->isChecked();
  FPackage->lblMoveToFolder->setEnabled(move);
  FPackage->edtMoveToFolder->setEnabled(move);
}

std::string TFolderChoiceView::DataFolder() const {
  return ExcludeTrailingPathDelimiter(FPackage->edtDataFolder->FileName().trimmed().toStdString());
}
void TFolderChoiceView::SetDataFolder(const std::string& folder) {
  FPackage->edtDataFolder->SetFileName(QString::fromStdString(folder));
}
std::string TFolderChoiceView::Filter() const { return FPackage->cbbFilter->currentText().trimmed().toStdString(); }
// A filter that is not in the list is appended and selected, so a saved value outside the preset
// entries still shows.
void TFolderChoiceView::SetFilter(const std::string& filter) {
  QComboBox* list = FPackage->cbbFilter;
  int index = list->findText(QString::fromStdString(filter));
  if (index < 0) {
    list->addItem(QString::fromStdString(filter));
    index = list->count() - 1;
  }
  list->setCurrentIndex(index);
}
bool TFolderChoiceView::Recursive() const { return FPackage->chkRecursive->isChecked(); }
void TFolderChoiceView::SetRecursive(bool on) { FPackage->chkRecursive->setChecked(on); }
bool TFolderChoiceView::FileNameAsColumn() const { return FPackage->chkFileNameAsColumn->isChecked(); }
// UpdateEnabling is called directly because setChecked emits no toggled signal when the value does
// not change.
void TFolderChoiceView::SetFileNameAsColumn(bool on) {
  FPackage->chkFileNameAsColumn->setChecked(on);
  UpdateEnabling();
}
bool TFolderChoiceView::WithoutFileExt() const { return FPackage->chkWithoutExt->isChecked(); }
void TFolderChoiceView::SetWithoutFileExt(bool on) { FPackage->chkWithoutExt->setChecked(on); }
bool TFolderChoiceView::MoveFiles() const { return FPackage->chkMoveFiles->isChecked(); }
void TFolderChoiceView::SetMoveFiles(bool on) {
  FPackage->chkMoveFiles->setChecked(on);
  UpdateEnabling();
}
std::string TFolderChoiceView::MoveToFolder() const {
  return ExcludeTrailingPathDelimiter(FPackage->edtMoveToFolder->FileName().trimmed().toStdString());
}
void TFolderChoiceView::SetMoveToFolder(const std::string& folder) {
  FPackage->edtMoveToFolder->SetFileName(QString::fromStdString(folder));
}

// Checks run in order: a data folder is given; then, only when moving, the target is given, is an
// existing directory and differs from the data folder. The first failure informs the user and
// returns false.
bool TFolderChoiceView::Validate() {
  QWidget* page = FPackage->edtDataFolder->window();
  if (DataFolder().empty()) {
    Prompts().Inform(page, "Please select data folder.");
    FPackage->edtDataFolder->setFocus();
    return false;
  }
  if (!MoveFiles()) return true;
  std::string target = MoveToFolder();
  if (target.empty()) {
    Prompts().Inform(page, "Please select Move To Folder.");
    FPackage->edtMoveToFolder->setFocus();
    return false;
  }
  // The error_code overload does not throw; any error is treated like a missing directory.
  std::error_code ec;
  if (!std::filesystem::is_directory(target, ec)) {
    Prompts().Inform(page, "The Move To Folder \"" + target + "\" not exists.");
    return false;
  }
  // Both paths are compared as strings after the same trimming and delimiter stripping.
  if (target == DataFolder()) {
    Prompts().Inform(page, "The Move To Folder can not same to Data Folder.");
    return false;
  }
  return true;
}
