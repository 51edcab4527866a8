#pragma once
// A grid column edited with a combo box: a pick list (only its items) or an
// editable combo (items plus free text). Items are asked for on each edit.
#include <QStringList>
#include <QStyledItemDelegate>
#include <functional>

class TComboDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  TComboDelegate(std::function<QStringList()> items, bool editable, QObject* parent);

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

 private:
  std::function<QStringList()> FItems;
  bool FEditable;
};
