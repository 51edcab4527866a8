#pragma once
// A file name edit with a browse button, as the pages use for data files,
// log files and session files. Its objectName is the control's name; the
// line edit inside is "<name>Edit". The browse button asks through the
// prompts its creator hands in.
#include <QWidget>

class QLineEdit;
class QToolButton;
class TPrompts;

class TFileNameEdit : public QWidget {
  Q_OBJECT
 public:
  explicit TFileNameEdit(QWidget* parent = nullptr);
  TFileNameEdit(TPrompts& prompts, QWidget* parent);

  // For forms made before their prompts are known (the wizard's pages get
  // theirs from the wizard that makes them).
  void SetPrompts(TPrompts& prompts) { FPrompts = &prompts; }
  bool HasPrompts() const { return FPrompts != nullptr; }

  QString FileName() const;
  // Emits FileNameChanged when the text differs.
  void SetFileName(const QString& name);
  // Qt filter text, e.g. "JSON files (*.json);;All files (*)".
  void SetFilter(const QString& filter) { FFilter = filter; }
  void SetDefaultExt(const QString& ext) { FDefaultExt = ext; }
  // A save dialog instead of an open dialog.
  void SetSaveMode(bool save) { FSaveMode = save; }
  // Browses for a folder instead of a file.
  void SetFolderMode(bool folder) { FFolderMode = folder; }
  // Only the browse button changes the name.
  void SetTypingAllowed(bool allowed);
  QLineEdit* LineEdit() const { return FEdit; }
  QToolButton* BrowseButton() const { return FButton; }

 signals:
  void FileNameChanged(const QString& name);
  // A name chosen with the browse button or typed and confirmed (Enter,
  // leaving the edit); not emitted twice for the same name.
  void FileNameAccepted(const QString& name);

 private:
  void Browse();
  void Accept();

  TPrompts* FPrompts = nullptr;
  QLineEdit* FEdit;
  QToolButton* FButton;
  QString FFilter;
  QString FDefaultExt;
  bool FSaveMode = false;
  bool FFolderMode = false;
  QString FAccepted;
};
