/*
 * Lays out the JSON source page inside the wizard's work panel: a file picker with JSON filters, a
 * settings grid of four lists and two value labels, and a vertical splitter. The splitter holds a
 * node tree over a read-only preview table. A code view for the raw file text sits in the same
 * container as the tree but starts hidden. NewList gives each list its object name, items and
 * starting selection. No signals are wired here.
 */
#include "ui/source/OpenJsonDlg.h"

#include <Qsci/qsciscintilla.h>

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSplitter>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "ui/widgets/CodeView.h"
#include "ui/wizard/FileNameEdit.h"

namespace {
// Creates a named combo box filled with items, selecting the first item, or none when items is
// empty.
QComboBox* NewList(QWidget* parent, const char* name, const QStringList& items) {
  auto* list = new QComboBox(parent);
  list->setObjectName(name);
  list->addItems(items);
  // Index -1 leaves an empty list with no current item rather than a selection that points
  // nowhere.
  list->setCurrentIndex(items.isEmpty() ? -1 : 0);
  return list;
}
}  // namespace

TOpenJsonDlg::TOpenJsonDlg(QWidget* parent) : TWizardDlg(parent) {
  setObjectName("OpenJsonDlg");
  QWidget* panel = WorkPanel();

  auto* lblDataFile = new QLabel("Open a JSON &file", panel);
  lblDataFile->setObjectName("lblDataFile");
  auto* edtDataFile = new TFileNameEdit(panel);
  edtDataFile->setObjectName("edtDataFile");
  // Four ";;"-separated filters, ending with one for all files.
  edtDataFile->SetFilter("JSON files (*.json);;JSON Lines files (*.jsonl);;Data files (*.dat);;All files (*.*)");
  setFocusProxy(edtDataFile);
  lblDataFile->setBuddy(edtDataFile);

  QStringList levels;
  // Sub-level choices run from "1" to "10", and "1" starts selected.
  for (int i = 1; i <= 10; ++i) levels << QString::number(i);
  QComboBox* cbbShowAs = NewList(panel, "cbbShowAs", {"Struct", "File"});
  QComboBox* cbbSubLevel = NewList(panel, "cbbSubLevel", levels);
  // Starts empty, so nothing is selected and the minimum width below keeps it from collapsing.
  QComboBox* cbbRecordOn = NewList(panel, "cbbRecordOn", {});
  cbbRecordOn->setMinimumWidth(120);
  QComboBox* cbbArrayDataMode =
      NewList(panel, "cbbArrayDataMode", {"Use First Item", "Flat Array Items", "Child Tables"});

  auto* nodes = new QWidget(panel);
  auto* tvNodes = new QTreeWidget(nodes);
  tvNodes->setObjectName("tvNodes");
  tvNodes->setAccessibleName("JSON nodes");
  QsciScintilla* edtFileContent = NewCodeView(nodes, "json", true);
  edtFileContent->setObjectName("edtFileContent");
  edtFileContent->setAccessibleName("File content");
  // The tree and the text view share one container; hiding the text view leaves the tree alone in
  // the splitter's upper pane.
  edtFileContent->setVisible(false);
  auto* nodesLayout = new QVBoxLayout(nodes);
  // Zero margins line the tree up with the panel edges instead of indenting it inside the
  // splitter.
  nodesLayout->setContentsMargins(0, 0, 0, 0);
  nodesLayout->addWidget(tvNodes);
  nodesLayout->addWidget(edtFileContent);

  auto* lblValueNode = new QLabel(panel);
  lblValueNode->setObjectName("lblValueNode");
  auto* lblRows = new QLabel(panel);
  lblRows->setObjectName("lblRows");
  auto* grdSheet = new QTableView(panel);
  grdSheet->setObjectName("grdSheet");
  grdSheet->setAccessibleName("Rows preview");
  // The preview grid is for viewing only; no cell can be edited.
  grdSheet->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Rows are 20 pixels high.
  grdSheet->verticalHeader()->setDefaultSectionSize(20);

  // A label whose mnemonic puts the keys into its control.
  auto buddy = [panel](const char* text, QWidget* control) {
    auto* label = new QLabel(text, panel);
    label->setBuddy(control);
    return label;
  };
  auto* settings = new QGridLayout();
  settings->addWidget(buddy("&Show As", cbbShowAs), 0, 0);
  settings->addWidget(cbbShowAs, 0, 1);
  // Value Node and Records get plain labels, since their partners are labels that show values and
  // take no keys.
  settings->addWidget(new QLabel("Value Node:", panel), 0, 2);
  settings->addWidget(lblValueNode, 0, 3);
  settings->addWidget(new QLabel("Records:", panel), 0, 4);
  settings->addWidget(lblRows, 0, 5);
  settings->addWidget(buddy("To Sub&level", cbbSubLevel), 1, 0);
  settings->addWidget(cbbSubLevel, 1, 1);
  settings->addWidget(buddy("Record &On", cbbRecordOn), 1, 2);
  settings->addWidget(cbbRecordOn, 1, 3);
  settings->addWidget(buddy("&Array Data", cbbArrayDataMode), 1, 4);
  settings->addWidget(cbbArrayDataMode, 1, 5);
  // Columns 3 and 5 hold the Value Node/Record On and Records/Array Data cells; only they share
  // the spare width.
  settings->setColumnStretch(3, 1);
  settings->setColumnStretch(5, 1);

  auto* split = new QSplitter(Qt::Vertical, panel);
  split->addWidget(nodes);
  split->addWidget(grdSheet);
  // Spare height is split 3 to 2 between the node pane and the preview grid.
  split->setStretchFactor(0, 3);
  split->setStretchFactor(1, 2);

  auto* layout = new QVBoxLayout(panel);
  layout->addWidget(lblDataFile);
  layout->addWidget(edtDataFile);
  layout->addLayout(settings);
  // Stretch factor 1 gives the splitter all height left over after the file picker and settings.
  layout->addWidget(split, 1);
}
