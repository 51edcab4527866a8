#pragma once
// "Options": the default field type of new destination columns, kept in
// config.ini [DBImport] DefaultFieldType.
#include <QDialog>
#include <memory>

class QComboBox;
class TDBObjectFactory;

class TLoadOptionDlg : public QDialog {
  Q_OBJECT
 public:
  // Offers the field-type modes of db's table creator (the destination's when none).
  explicit TLoadOptionDlg(TDBObjectFactory* db = nullptr, QWidget* parent = nullptr);
  QComboBox* FieldTypes() const { return FFieldTypes; }
  // OK: stores the choice and writes it to config.ini.
  void Save();

 private:
  QComboBox* FFieldTypes;
};

// The application's "Options" dialog.
std::unique_ptr<QDialog> CreateOptionsDialog(QWidget* parent);
