/*
 * A dialog that shows a message label above an SQL code view, with one default Close button that
 * accepts the dialog.
 */
#include "ui/destination/SqlMessageForm.h"

#include <Qsci/qsciscintilla.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/widgets/CodeView.h"

TSqlMessageForm::TSqlMessageForm(const std::string& message, const std::string& sql, QWidget* parent)
    : QDialog(parent) {
  setObjectName("SqlMessageForm");
  setWindowTitle("Sql Message");
  resize(560, 320);
  FMessage = new QLabel(QString::fromStdString(message), this);
  FMessage->setObjectName("lblMessage");
  FSql = NewCodeView(this, "sql", true);
  FSql->setObjectName("memSql");
  FSql->setText(QString::fromStdString(sql));
  auto* close = new QPushButton("&Close", this);
  close->setObjectName("btnClose");
  close->setDefault(true);
  // Close accepts the dialog, and because it is the default button, Enter also closes it.
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(FMessage);
  // Only the SQL view grows when the dialog is resized.
  layout->addWidget(FSql, 1);
  layout->addLayout(buttons);
}

QString TSqlMessageForm::Message() const { return FMessage->text(); }
QString TSqlMessageForm::SqlText() const { return FSql->text(); }
