#pragma once
// "Save Session": where a wizard's session is saved, and whether a batch
// script is made for it afterwards.
#include <QDialog>
#include <string>

class QLabel;
class QPushButton;
class TFileNameEdit;
class TPrompts;
class TTaskSession;

class TSessionSaveDlg : public QDialog {
  Q_OBJECT

 public:
  TSessionSaveDlg(TTaskSession& session, TPrompts& prompts, QWidget* parent = nullptr);

  // After acceptance: the checked final path and which button accepted.
  const std::string& FileName() const { return FFileName; }
  bool MakeBatchFile() const { return FMakeBatchFile; }

  // "Save Session (" + description with its line breaks as two blanks + ")".
  static QString DescriptionText(const std::string& describe);
  // "Text (*.a)|*.a|Other (*.b)|*.b" as Qt's "Text (*.a);;Other (*.b)".
  static QString QtFilter(const std::string& filter);

 private:
  void Accept(bool makeBatch);

  TTaskSession& FSession;
  TPrompts& FPrompts;
  QLabel* FDescription;
  TFileNameEdit* FFile;
  QPushButton* FSave;
  QPushButton* FBatch;
  QPushButton* FCancel;
  std::string FFileName;
  bool FMakeBatchFile = false;
};
