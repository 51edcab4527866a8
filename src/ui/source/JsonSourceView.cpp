/*
 * Browses a lazily read tree of a JSON file and previews the first rows at the chosen node.
 * LoadFile probes the file through TJsonSourceFile, adds a root "[]" or "{}" item and picks a
 * first node; expanding or selecting a node calls Populate, which opens the shared TJsonReader at
 * that node's path to list its children. Selecting a node, or changing the sub-level or array
 * mode, runs FullRefresh, which fills the grid and rebuilds the record-on list, while a record-on
 * choice only refreshes the preview. Handlers run through Guarded, so errors become dialogs.
 */
#include "ui/source/JsonSourceView.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QSignalBlocker>
#include <QTableView>
#include <QTreeWidget>

#include "infra/FileUtil.h"
#include "json/JsonReader.h"
#include "ui/common/Prompts.h"
#include "ui/common/WaitCursor.h"
#include "ui/source/JsonSourceFile.h"
#include "ui/source/JsonSourceUIPackage.h"
#include "ui/source/PreviewTableModel.h"
#include "ui/source/WorkProgress.h"
#include "ui/wizard/FileNameEdit.h"

namespace {

// This item data role marks a tree node whose children were already read, so Populate reads each
// node only once.
constexpr int kPopulatedRole = Qt::UserRole + 1;

QString NotExistsText(const std::string& name) {
  return QString::fromStdString("Json File: \"" + name + "\" not exists.");
}

}  // namespace

TJsonSourceView::TJsonSourceView(TPrompts& prompts, TJsonSourceUIPackage* package)
    : TDataConvertView(prompts),
      FPackage(package),
      FReader(std::make_unique<TJsonReader>()),
      FFile(std::make_unique<TJsonSourceFile>()),
      FModel(new TPreviewTableModel(this)) {
  FPackage->grdSheet->setModel(FModel);
  FPackage->tvNodes->setHeaderHidden(true);
  FPackage->tvNodes->setColumnCount(1);

  RegisterEvent(FPackage->edtDataFile, "OnChange");
  RegisterEvent(FPackage->tvNodes, "OnChange");
  RegisterEvent(FPackage->cbbSubLevel, "OnChange");
  RegisterEvent(FPackage->cbbRecordOn, "OnChange");
  RegisterEvent(FPackage->cbbArrayDataMode, "OnChange");

  // Each handler below calls DoChange only when Guarded returns true, so a cancelled or failed
  // step is not reported as a change.
  connect(FPackage->edtDataFile, &TFileNameEdit::FileNameAccepted, this, [this](const QString& name) {
    std::string file = name.trimmed().toStdString();
    if (file.empty()) return;
    if (Guarded([&] { LoadFile(file); })) DoChange(FPackage->edtDataFile);
  });
  connect(FPackage->tvNodes, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    if (!item) return;
    if (Guarded([&] { SelectNode(item); })) DoChange(FPackage->tvNodes);
  });
  connect(FPackage->tvNodes, &QTreeWidget::itemExpanded, this,
          [this](QTreeWidgetItem* item) { Guarded([&] { Populate(item); }); });
  connect(FPackage->cbbSubLevel, &QComboBox::currentIndexChanged, this, [this] {
    if (Guarded([&] { FullRefresh(); })) DoChange(FPackage->cbbSubLevel);
  });
  connect(FPackage->cbbArrayDataMode, &QComboBox::currentIndexChanged, this, [this] {
    if (Guarded([&] { FullRefresh(); })) DoChange(FPackage->cbbArrayDataMode);
  });
  // Skipped while FullRefresh runs, since it sets FRebuilding around its own preview and list
  // rebuild.
  connect(FPackage->cbbRecordOn, &QComboBox::currentIndexChanged, this, [this] {
    if (FRebuilding) return;
    if (Guarded([&] { RefreshPreview(); })) DoChange(FPackage->cbbRecordOn);
  });
  connect(FPackage->cbbShowAs, &QComboBox::currentIndexChanged, this, &TJsonSourceView::ShowAs);
  // Applies the initial Show As choice: index 1 shows the file text, and any other index shows the
  // tree.
  ShowAs(FPackage->cbbShowAs->currentIndex());
}

TJsonSourceView::~TJsonSourceView() = default;

// Returns true only if step completes. ECancelled returns false silently; any other std::exception
// is shown as an error, prefixed with the file name unless the message already contains it, e.g.
// "bad token" for a.json becomes "a.json: bad token".
template <class F>
bool TJsonSourceView::Guarded(F&& step) {
  try {
    step();
    return true;
  } catch (const ECancelled&) {
    return false;
  } catch (const std::exception& e) {
    // Parse errors name line and column; the user also needs the file.
    std::string text = e.what();
    std::string file = GetFileName();
    if (!file.empty() && text.find(file) == std::string::npos) text = file + ": " + text;
    Prompts().Error(FPackage->tvNodes->window(), text);
    return false;
  }
}

std::string TJsonSourceView::GetFileName() const { return FPackage->edtDataFile->FileName().trimmed().toStdString(); }

// The blocker keeps any signal from this programmatic edit away from the handlers; the load is
// done directly below instead.
void TJsonSourceView::SetFileName(const std::string& fileName) {
  {
    QSignalBlocker block(FPackage->edtDataFile);
    FPackage->edtDataFile->SetFileName(QString::fromStdString(fileName));
  }
  if (!fileName.empty()) LoadFile(fileName);
}

int TJsonSourceView::GetSubLevel() const { return FPackage->cbbSubLevel->currentText().toInt(); }
std::string TJsonSourceView::GetRecordOn() const { return FPackage->cbbRecordOn->currentText().toStdString(); }
std::string TJsonSourceView::GetArrayDataMode() const {
  return FPackage->cbbArrayDataMode->currentText().toStdString();
}

void TJsonSourceView::ShowAs(int index) {
  bool file = index == 1;
  FPackage->tvNodes->setVisible(!file);
  FPackage->edtFileContent->setVisible(file);
}

// A missing file only informs the user and leaves the current tree, grid and FLoadedFile as they
// were.
void TJsonSourceView::LoadFile(const std::string& fileName) {
  if (!FileExists(fileName)) {
    Prompts().Inform(FPackage->tvNodes->window(), NotExistsText(fileName).toStdString());
    return;
  }
  TWaitCursor busy;
  // FLoadedFile is cleared first and set only at the end, so IsLoaded stays false for a load that
  // throws part way.
  FLoadedFile.clear();
  QTreeWidget* tree = FPackage->tvNodes;
  {
    QSignalBlocker block(tree);
    tree->clear();
  }
  FDataItem.clear();
  FModel->Clear();
  FPackage->lblValueNode->clear();
  FPackage->lblRows->clear();

  {
    TWorkProgress work(tree->window(), "Counting lines...");
    FFile->Load(fileName, &work.Control());
  }
  FPackage->edtFileContent->setText(QString::fromStdString(FFile->PreviewText()));
  const bool isArray = FFile->IsArray();
  // The root's text comes from the probe: "[]" when the records form an array, otherwise "{}". It
  // is also the first segment of every node path.
  auto* root = new QTreeWidgetItem(QStringList(isArray ? "[]" : "{}"));
  root->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
  {
    QSignalBlocker block(tree);
    tree->addTopLevelItem(root);
  }

  Populate(root);
  {
    QSignalBlocker block(tree);
    root->setExpanded(true);
  }
  // First selection: for an array whose first child is an object, that object is opened too and
  // the root is selected; for an object with exactly one key, that key is selected; otherwise
  // nothing is selected.
  QTreeWidgetItem* selected = nullptr;
  if (isArray && root->childCount() > 0 && root->child(0)->text(0) == "{}") {
    Populate(root->child(0));
    QSignalBlocker block(tree);
    root->child(0)->setExpanded(true);
    selected = root;
  } else if (!isArray && root->childCount() == 1) {
    selected = root->child(0);
  }
  if (selected) {
    // The node is made current under a blocker, so currentItemChanged does not fire; SelectNode
    // then runs directly and no change is reported from here.
    SetCurrentNode(selected);
    SelectNode(selected);
  }
  tree->scrollToTop();
  FLoadedFile = fileName;
}

bool TJsonSourceView::IsLoaded(const std::string& fileName) const {
  return fileName == FLoadedFile && FFile->Holds(fileName);
}

// Builds the path from the root down: keys join with "|", and an unnamed "{}" item joins as "^"
// plus its index under its parent. Example: key "items" inside the first object of root "[]" gives
// "[]^0|items".
std::string TJsonSourceView::NodePath(const QTreeWidgetItem* item) {
  if (!item) return {};
  const QTreeWidgetItem* parent = item->parent();
  std::string text = item->text(0).toStdString();
  if (!parent) return text;
  if (text == "{}")
    return NodePath(parent) + "^" + std::to_string(parent->indexOfChild(const_cast<QTreeWidgetItem*>(item)));
  return NodePath(parent) + "|" + text;
}

// Opens the reader at the item's path with sub-level 1, no record-on and the first-item array
// mode, then adds one child per top name. The populated flag is set only after the read succeeds,
// and a node with no names loses its expand indicator.
void TJsonSourceView::Populate(QTreeWidgetItem* item) {
  if (!item || item->data(0, kPopulatedRole).toBool()) return;
  std::string file = GetFileName();
  TWorkProgress work(FPackage->tvNodes->window(), "Reading JSON...");
  // The reader lets go of the progress before it goes, also when reading fails
  // (the node then stays unread and can be opened again).
  struct TRelease {
    TJsonReader& Reader;
    ~TRelease() {
      Reader.Close();
      Reader.SetWorkControl({});
    }
  } release{*FReader};
  FReader->Close();
  FReader->SetWorkControl(work.Control());
  FReader->SetFileName(file);
  FReader->DataItem = NodePath(item);
  FReader->SubLevel = 1;
  FReader->RecordOn.clear();
  FReader->ArrayDataMode = kUseFirstItem;
  FReader->Open();
  QList<QTreeWidgetItem*> children;
  for (const std::string& name : FReader->TopNames()) {
    auto* child = new QTreeWidgetItem(QStringList(QString::fromStdString(name)));
    child->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    children.append(child);
  }
  QSignalBlocker block(FPackage->tvNodes);
  item->setData(0, kPopulatedRole, true);
  item->addChildren(children);
  if (children.isEmpty()) item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
}

void TJsonSourceView::SetCurrentNode(QTreeWidgetItem* item) {
  QSignalBlocker block(FPackage->tvNodes);
  FPackage->tvNodes->setCurrentItem(item);
}

void TJsonSourceView::SelectNode(QTreeWidgetItem* item) {
  Populate(item);
  FDataItem = NodePath(item);
  FullRefresh();
}

// While FRebuilding is set, RefreshPreview reads without a record-on. The flag is reset on both
// the normal and the exception path. The record-on list is then refilled from that reader's array
// names, with nothing selected.
void TJsonSourceView::FullRefresh() {
  FRebuilding = true;
  try {
    RefreshPreview();
    QComboBox* recordOn = FPackage->cbbRecordOn;
    {
      QSignalBlocker block(recordOn);
      recordOn->clear();
      for (const std::string& name : FReader->ArrayNames()) recordOn->addItem(QString::fromStdString(name));
      recordOn->setCurrentIndex(-1);
    }
    // Flat columns and child tables take the arrays themselves.
    recordOn->setEnabled(GetArrayDataMode() != kFlatArrayItems && GetArrayDataMode() != kChildTables);
  } catch (...) {
    FRebuilding = false;
    throw;
  }
  FRebuilding = false;
}

// Returns quietly when there is no file, no selected node or a missing file. The sub-level is
// raised to at least 1, and an empty array mode falls back to the first-item mode. The reader is
// closed and its progress released whether filling the grid succeeds or throws.
void TJsonSourceView::RefreshPreview() {
  std::string file = GetFileName();
  if (file.empty() || FDataItem.empty() || !FileExists(file)) return;
  TWaitCursor busy;
  TWorkProgress work(FPackage->tvNodes->window(), "Reading JSON...");
  FReader->Close();
  FReader->SetWorkControl(work.Control());
  FReader->SetFileName(file);
  FReader->DataItem = FDataItem;
  FReader->SubLevel = std::max(1, GetSubLevel());
  FReader->ArrayDataMode = GetArrayDataMode().empty() ? std::string(kUseFirstItem) : GetArrayDataMode();
  FReader->RecordOn = FRebuilding ? std::string() : GetRecordOn();
  try {
    FReader->Open();
    FPackage->lblValueNode->setText(QString::fromStdString(FReader->LastSegment()));
    FPackage->lblRows->setText(QString::number(FReader->RowCount()) + " Rows");
    FillGrid();
  } catch (...) {
    FReader->Close();
    FReader->SetWorkControl({});
    throw;
  }
  FReader->Close();
  FReader->SetWorkControl({});
}

// Reads at most kPreviewRows (20) rows and cuts each value to kValueCut (600) characters. Next is
// not called after the last kept row.
void TJsonSourceView::FillGrid() {
  QStringList headers;
  int columns = FReader->ColumnCount();
  for (int i = 0; i < columns; ++i) headers << QString::fromStdString(FReader->GetColumnName(i));
  std::vector<QStringList> rows;
  while (static_cast<int>(rows.size()) < kPreviewRows && FReader->HasNext()) {
    QStringList row;
    for (int i = 0; i < columns; ++i) {
      std::string_view value = FReader->GetValue(i);
      QString text = QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size()));
      row << text.left(kValueCut);
    }
    rows.push_back(std::move(row));
    if (static_cast<int>(rows.size()) < kPreviewRows) FReader->Next();
  }
  FModel->SetData(headers, std::move(rows));

  // Widths by text length: header + 5 characters, widened by values up to 300 pixels.
  QTableView* grid = FPackage->grdSheet;
  // Example: with an average character width of 7, header "id" gives 7 × 7 = 49 pixels, and a
  // 60-character value gives 7 × 65 = 455, capped at 300; the inner loop stops once a column
  // reaches 300.
  const int charWidth = QFontMetrics(grid->font()).averageCharWidth();
  for (int c = 0; c < columns; ++c) {
    int width = charWidth * (headers[c].size() + 5);
    for (const QStringList& row : FModel->Rows()) {
      if (width >= 300) break;
      width = std::max(width, charWidth * (static_cast<int>(row[c].size()) + 5));
    }
    grid->setColumnWidth(c, std::min(width, 300));
  }
}

// Walks the saved path from the first top-level item, populating and expanding each item entered.
// Each "|" segment is a key name, or "{}"/"[]", which stay on the current item, optionally
// followed by "^index" to pick a child by position. On an unknown name or an out-of-range index,
// the user is told and the walk stops at the last item reached.
void TJsonSourceView::SetDataItem(const std::string& path) {
  QTreeWidget* tree = FPackage->tvNodes;
  QTreeWidgetItem* current = tree->topLevelItem(0);
  if (!current) return;
  Populate(current);
  {
    QSignalBlocker block(tree);
    current->setExpanded(true);
  }
  auto enter = [&](QTreeWidgetItem* item) {
    Populate(item);
    QSignalBlocker block(tree);
    item->setExpanded(true);
    current = item;
  };
  size_t start = 0;
  while (start <= path.size()) {
    size_t bar = path.find('|', start);
    std::string segment = path.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
    start = bar == std::string::npos ? path.size() + 1 : bar + 1;
    size_t caret = segment.find('^');
    std::string name = segment.substr(0, caret);
    if (name != "{}" && name != "[]") {
      QTreeWidgetItem* child = nullptr;
      for (int i = 0; i < current->childCount() && !child; ++i)
        if (current->child(i)->text(0).toStdString() == name) child = current->child(i);
      if (!child) {
        Prompts().Inform(tree->window(), "Node: \"" + name + "\" not exists.");
        break;
      }
      enter(child);
    }
    if (caret != std::string::npos) {
      // Example: segment "[]^2" gives name "[]", so there is no key step, and index 2, which needs
      // at least 3 children.
      int index = std::atoi(segment.c_str() + caret + 1);
      if (index < 0 || current->childCount() < index + 1) {
        Prompts().Inform(tree->window(), "Node \"" + name + "\" child count is " +
                                             std::to_string(current->childCount()) + ", index is " +
                                             std::to_string(index));
        break;
      }
      enter(current->child(index));
    }
  }
  SetCurrentNode(current);
  FDataItem = path;
  RefreshPreview();
}

// An unlisted value only informs the user; the list keeps its current value and FullRefresh still
// runs.
void TJsonSourceView::SetSubLevel(int n) {
  QComboBox* list = FPackage->cbbSubLevel;
  int index = list->findText(QString::number(n));
  if (index < 0) {
    Prompts().Inform(list->window(), "Can not set SubLevel to \"" + std::to_string(n) + "\".");
  } else {
    QSignalBlocker block(list);
    list->setCurrentIndex(index);
  }
  FullRefresh();
}

// An empty text that is not in the list is accepted silently. Only the preview is refreshed, so
// the list built by an earlier FullRefresh stays as it is.
void TJsonSourceView::SetRecordOn(const std::string& text) {
  QComboBox* list = FPackage->cbbRecordOn;
  int index = list->findText(QString::fromStdString(text));
  if (index >= 0) {
    QSignalBlocker block(list);
    list->setCurrentIndex(index);
  } else if (!text.empty()) {
    Prompts().Inform(list->window(), "Can not set Record On \"" + text + "\".");
  }
  RefreshPreview();
}

void TJsonSourceView::SetArrayDataMode(const std::string& text) {
  QComboBox* list = FPackage->cbbArrayDataMode;
  int index = list->findText(QString::fromStdString(text));
  if (index < 0) {
    Prompts().Inform(list->window(), "Can not set Array Data \"" + text + "\".");
  } else {
    QSignalBlocker block(list);
    list->setCurrentIndex(index);
  }
  FullRefresh();
}

// A disabled file edit, which happens for any set type other than "SetType1To1", leaves nothing to
// check.
bool TJsonSourceView::Validate() {
  TFileNameEdit* edit = FPackage->edtDataFile;
  if (!edit->isEnabled()) return true;
  std::string file = GetFileName();
  if (file.empty()) {
    Prompts().Inform(edit->window(), "Please select data file.");
    edit->setFocus();
    return false;
  }
  if (!FileExists(file)) {
    Prompts().Inform(edit->window(), NotExistsText(file).toStdString());
    return false;
  }
  return true;
}
