/*
 * Puts a QComboBox in a grid cell. createEditor fills it from FItems at each edit, setEditorData
 * selects the cell's text, and setModelData writes the combo's current text back.
 */
#include "ui/destination/ComboDelegate.h"

#include <QComboBox>

TComboDelegate::TComboDelegate(std::function<QStringList()> items, bool editable, QObject* parent)
    : QStyledItemDelegate(parent), FItems(std::move(items)), FEditable(editable) {}

QWidget* TComboDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const {
  auto* combo = new QComboBox(parent);
  combo->setEditable(FEditable);
  combo->addItems(FItems());
  // A pick commits at once, so the grid sees it without leaving the cell.
  connect(combo, &QComboBox::activated, this, [this, combo] {
    // createEditor is const, while emitting commitData needs a non-const delegate.
    auto* self = const_cast<TComboDelegate*>(this);
    emit self->commitData(combo);
  });
  return combo;
}

void TComboDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  auto* combo = static_cast<QComboBox*>(editor);
  const QString text = index.data(Qt::EditRole).toString();
  // MatchFixedString ignores case. A text missing from the list stays as typed in an editable
  // combo, and a pick list shows no selection.
  const int i = combo->findText(text, Qt::MatchFixedString);
  if (i >= 0)
    combo->setCurrentIndex(i);
  else if (FEditable)
    combo->setEditText(text);
  else
    combo->setCurrentIndex(-1);
}

void TComboDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
  auto* combo = static_cast<QComboBox*>(editor);
  model->setData(index, combo->currentText(), Qt::EditRole);
}
