#pragma once
// "Select Convert Type": where the one JSON source comes from ("File" or "Url").
#include <QDialog>
#include <string>

class QGroupBox;
class QRadioButton;

class TSelectSourceFileTypeDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TSelectSourceFileTypeDlg(QWidget* parent = nullptr);
  // Cleared by the main window before each showing; set by OK.
  bool Confirmed = false;
  // The text of the selected "From" item.
  std::string SourceFrom() const;
  QRadioButton* FromFile() const { return FFile; }
  QRadioButton* FromUrl() const { return FUrl; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QRadioButton* FFile;
  QRadioButton* FUrl;
  QGroupBox* FFormat;
};
