/*
 * Drives the table rows of the Target page over the database dictionary: the table list for the
 * current schema, its update keys, and the SQL file settings. New creates a table through the
 * creator and its dialog, then selects it. In child-table mode the view also samples the source to
 * tell which child tables exist and which are missing. Code-driven selections block combo signals,
 * and only user actions report changes through DoChange.
 */
#include "ui/destination/DestTableView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <algorithm>
#include <filesystem>

#include "app/ChildTablesDesign.h"
#include "app/QuickImportChildPlan.h"
#include "engine/SourceOptions.h"
#include "infra/FileUtil.h"
#include "infra/StrUtil.h"
#include "json/JsonReader.h"
#include "json/JsonSourceOptions.h"
#include "sqlite/ChildTableFinder.h"
#include "sqlite/DBDictionary.h"
#include "sqlite/DBObjectFactory.h"
#include "sqlite/DestTableCreator.h"
#include "sqlite/UniSqlExecutor.h"
#include "ui/common/Prompts.h"
#include "ui/common/WaitCursor.h"
#include "ui/destination/CreateTableWindow.h"
#include "ui/destination/TableDestUIPackage.h"
#include "ui/wizard/FileNameEdit.h"

namespace {
QString Q(const std::string& s) { return QString::fromStdString(s); }

// Matching ignores case. A missing text gives index -1 and, for an editable combo, clears the
// typed text, since that text would otherwise be read back as the value.
void SelectItem(QComboBox* combo, const std::string& text) {
  const int i = combo->findText(Q(text), Qt::MatchFixedString);
  combo->setCurrentIndex(i);
  if (i < 0 && combo->isEditable()) combo->setEditText({});
}

// Only these load types show the key row, and Validate then requires a key.
bool IsKeyed(const std::string& loadType) { return loadType == "Update" || loadType == "Upsert"; }

// Enough records to meet the arrays of a source; the run meets the rest.
constexpr std::int64_t kChildSampleRecords = 1000;

// Example: {"a", "b"} gives "a, b"; an empty list gives an empty string.
std::string JoinNames(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
  return out;
}
}  // namespace

TDestTableView::TDestTableView(TPrompts& prompts, TDestTableUIPackage& package, TDBObjectFactory* db)
    : TDataConvertView(prompts),
      FTable(package.cbbDestTable),
      FLoadType(package.cbbLoadType),
      FUpdateKeyLabel(package.lblUpdateKey),
      FUpdateKey(package.cbbUpdateKey),
      FSaveToSql(package.chkSaveToSql),
      FSqlFile(package.edtSqlFile),
      FEncoding(package.cbbEncoding),
      FChildTables(package.lblChildTables) {
  // Without a database there is no dictionary, creator or create dialog, so the table list stays
  // empty and NewTable does nothing.
  if (db) {
    FDictionary = db->GetDictionary();
    FSchema = FDictionary->GetDefaultSchema();
    FCreator = std::make_unique<TDestTableCreator>(db->GetDBType(), FDictionary, db->GetSqlExecutor());
    SetCreateTableDialog(std::make_unique<TCreateTableWindow>(Window(), Prompts()));
  }
  FillTables();
  // Adding the first item would select it; -1 starts with no table until the options are loaded.
  FTable->setCurrentIndex(-1);
  ShowUpdateKey();
  SaveToSqlChanged();

  RegisterEvent(package.btnNewTable, "OnClick");
  RegisterEvent(package.btnRefreshTables, "OnClick");
  RegisterEvent(FTable, "OnChange");
  RegisterEvent(FLoadType, "OnChange");
  RegisterEvent(FUpdateKey, "OnChange");
  // Qt's controls also signal changes made in code; loading keeps them quiet.
  RegisterEvent(FSaveToSql, "OnClick");
  RegisterEvent(FSqlFile, "OnChange");
  RegisterEvent(FEncoding, "OnChange");
  RegisterEvent(FUpdateKey->lineEdit(), "OnChange");

  connect(package.btnNewTable, &QToolButton::clicked, this, &TDestTableView::NewTable);
  connect(package.btnRefreshTables, &QToolButton::clicked, this, &TDestTableView::RefreshTables);
  connect(FTable, &QComboBox::activated, this, &TDestTableView::TableChanged);
  connect(FLoadType, &QComboBox::activated, this, &TDestTableView::LoadTypeChanged);
  connect(FUpdateKey, &QComboBox::activated, this, [this] { DoChange(FUpdateKey); });
  connect(FUpdateKey->lineEdit(), &QLineEdit::textEdited, this, [this] { DoChange(FUpdateKey); });
  connect(FSaveToSql, &QCheckBox::toggled, this, [this] {
    SaveToSqlChanged();
    DoChange(FSaveToSql);
  });
  connect(FSqlFile, &TFileNameEdit::FileNameChanged, this, [this] { DoChange(FSqlFile); });
  connect(FEncoding, &QComboBox::activated, this, [this] { DoChange(FEncoding); });
}

TDestTableView::~TDestTableView() = default;

// A dialog set without a creator is held but never shown, because NewTable needs the creator.
void TDestTableView::SetCreateTableDialog(std::unique_ptr<TCreateTableDialog> dialog) {
  FCreateDialog = std::move(dialog);
  if (FCreator) FCreator->SetDialog(FCreateDialog.get());
}

void TDestTableView::SetSourceOptions(TSourceOptions* source) {
  FSource = source;
  ShowChildTables();
}

void TDestTableView::FillTables() {
  // Clearing and refilling change the current index; blocking keeps those changes from reaching
  // listeners. The list follows FSchema, so callers set FSchema first.
  const QSignalBlocker block(FTable);
  FTable->clear();
  if (!FDictionary) return;
  for (const std::string& t : FDictionary->GetTables(FSchema)) FTable->addItem(Q(t));
}

void TDestTableView::SwitchSchema(const std::string& schema) {
  if (schema == FSchema) return;
  // The table is kept by name and looked up in the new schema's list. If the name is not there, no
  // table is selected.
  const std::string table = TableName();
  FSchema = schema;
  FillTables();
  SelectTable(table);
}

void TDestTableView::SelectTable(const std::string& name) {
  {
    // Only the selection itself is silenced; the scope ends before the key and child-table
    // refreshes.
    const QSignalBlocker block(FTable);
    SelectItem(FTable, name);
  }
  FillUpdateKeys();
  ShowChildTables();
}

void TDestTableView::FillUpdateKeys() {
  const QSignalBlocker block(FUpdateKey);
  FUpdateKey->clear();
  FUpdateKey->setEditText({});
  const std::string table = TableName();
  if (table.empty() || !FDictionary) return;
  // Unique index fields come first, then every other field not already listed, compared ignoring
  // case. Example: unique "ID" with fields id and name gives ID, name.
  std::vector<std::string> keys = FDictionary->GetUniqueIndexFields(FSchema, table);
  for (const std::string& f : FDictionary->GetFieldNames(FSchema, table))
    if (std::none_of(keys.begin(), keys.end(), [&](const std::string& k) { return SameText(k, f); })) keys.push_back(f);
  for (const std::string& k : keys) FUpdateKey->addItem(Q(k));
  // Both the index and the edit text are reset so no key is preselected; SelectUpdateKey then
  // picks the stored one.
  FUpdateKey->setCurrentIndex(-1);
  FUpdateKey->setEditText({});
}

void TDestTableView::SelectLoadType(const std::string& loadType) {
  SelectItem(FLoadType, loadType);
  ShowUpdateKey();
}

void TDestTableView::SelectUpdateKey(const std::string& key) { SelectItem(FUpdateKey, key); }

void TDestTableView::SetSaveToSql(bool save) {
  FSaveToSql->setChecked(save);
  SaveToSqlChanged();
}

void TDestTableView::SetSqlFileName(const std::string& name) { FSqlFile->SetFileName(Q(name)); }

void TDestTableView::SetEncoding(const std::string& encoding) {
  // A stored encoding the list does not know leaves the choice as it is.
  const int i = FEncoding->findText(Q(encoding));
  if (i >= 0) FEncoding->setCurrentIndex(i);
}

QWidget* TDestTableView::Window() const { return FTable->window(); }

std::string TDestTableView::TableName() const { return FTable->currentText().toStdString(); }
std::string TDestTableView::LoadType() const { return FLoadType->currentText().toStdString(); }
std::string TDestTableView::UpdateKey() const { return FUpdateKey->currentText().toStdString(); }
bool TDestTableView::SaveToSql() const { return FSaveToSql->isChecked(); }
std::string TDestTableView::SqlFileName() const { return FSqlFile->FileName().toStdString(); }
std::string TDestTableView::Encoding() const { return FEncoding->currentText().toStdString(); }

void TDestTableView::TableChanged() {
  FillUpdateKeys();
  ShowChildTables();
  DoChange(FTable);
}

void TDestTableView::ShowUpdateKey() {
  const bool keyed = IsKeyed(LoadType());
  FUpdateKeyLabel->setVisible(keyed);
  FUpdateKey->setVisible(keyed);
}

void TDestTableView::LoadTypeChanged() {
  ShowUpdateKey();
  DoChange(FLoadType);
}

void TDestTableView::SaveToSqlChanged() {
  FSqlFile->setEnabled(FSaveToSql->isChecked());
  FEncoding->setEnabled(FSaveToSql->isChecked());
}

// The same name is selected again after the refill. If the refreshed list no longer holds it, no
// table is selected. No change is reported.
void TDestTableView::RefreshTables() {
  const std::string table = TableName();
  FillTables();
  const QSignalBlocker block(FTable);
  SelectTable(table);
}

// Needs both a database and a source, and creates the table in the page's current schema. An
// exception is shown as a message and leaves the page as it was. A false result changes nothing.
// On success the list is refilled, the new table is selected and the change is reported.
void TDestTableView::NewTable() {
  if (!FCreator || !FSource) return;
  FCreator->SetSchema(FSchema);
  FCreator->SetSourceOptions(FSource);
  bool created = false;
  try {
    created = FCreator->CreateForSource();
  } catch (const std::exception& e) {
    Prompts().Inform(Window(), e.what());
    return;
  }
  if (!created) return;
  FillTables();
  SelectTable(FCreator->GetTableName());
  DoChange(FTable);
}

void TDestTableView::PreselectTable(const std::string& itemName) {
  SelectTable(itemName);
  // "orders.json" also finds the table "orders".
  if (TableName().empty()) SelectTable(ChangeFileExt(itemName, ""));
  // The change is reported only when one of the two names found a table.
  if (!TableName().empty()) DoChange(FTable);
}

// Checks run in page order and stop at the first problem, with focus moved to its control.
bool TDestTableView::Validate() {
  TPrompts& prompts = Prompts();
  auto fail = [&](QWidget* control, const char* message) {
    control->setFocus();
    prompts.Inform(Window(), message);
    return false;
  };
  if (Trim(TableName()).empty()) return fail(FTable, "select table name");
  if (Trim(LoadType()).empty()) return fail(FLoadType, "select load type");
  if (IsKeyed(LoadType()) && UpdateKey().empty()) return fail(FUpdateKey, "select update key");
  if (SaveToSql() && SqlFileName().empty()) return fail(FSqlFile, "enter SQL file name");
  // Without them every record with such an array would be rejected.
  if (!SaveToSql()) {
    const std::vector<std::string> missing = MissingChildTables();
    if (!missing.empty()) {
      // Refreshes the label so it lists the same missing names as the message.
      ShowChildTables();
      const std::string message =
          "Child Tables: the arrays of table " + TableName() + " have no table" + (missing.size() > 1 ? "s" : "") +
          " to go to: " + JoinNames(missing) +
          " (each with a FOREIGN KEY to its parent table). Create the table with New, which makes its child tables "
          "too, or create them before the run.";
      return fail(FTable, message.c_str());
    }
  }
  return true;
}

// Returns null unless the source is in child-table mode. The cache key joins file, data item,
// sublevel, size and write time, so an edited file is sampled again. On a file error both calls
// return fixed error values, so the key stays stable.
const TQuickImportChildPlan* TDestTableView::SamplePlan() {
  if (!TChildTablesDesign::On(FSource)) return nullptr;
  const auto* json = dynamic_cast<const TJsonSourceOptions*>(FSource);
  std::error_code ec;
  const auto size = std::filesystem::file_size(json->SourceFile, ec);
  const auto time = std::filesystem::last_write_time(json->SourceFile, ec).time_since_epoch().count();
  const std::string key = json->SourceFile + "\n" + json->DataItem + "\n" + std::to_string(json->Sublevel) + "\n" +
                          std::to_string(size) + "\n" + std::to_string(time);
  if (FSamplePlan && key == FSampleKey) return FSamplePlan.get();
  FSampleKey = key;
  // The empty plan is stored before sampling, so an unreadable source caches an empty plan for
  // this key and is not read again until the key changes.
  FSamplePlan = std::make_unique<TQuickImportChildPlan>();
  TWaitCursor wait;
  try {
    // At most kChildSampleRecords records are read; a null reader leaves the plan empty.
    if (std::unique_ptr<TJsonReader> reader = TChildTablesDesign::ReaderFor(FSource))
      TChildTablesDesign::Sample(*reader, *FSamplePlan, kChildSampleRecords);
  } catch (const std::exception&) {
    // The source page and the run report a source they cannot read.
  }
  return FSamplePlan.get();
}

std::vector<std::string> TDestTableView::ChildTables() const {
  if (!FDictionary || TableName().empty()) return {};
  return TChildTableFinder::Names(FDictionary->Connection(), FSchema, TableName());
}

std::vector<std::string> TDestTableView::MissingChildTables() {
  const TQuickImportChildPlan* plan = SamplePlan();
  // Empty when not in child-table mode, with no table chosen, or with no database.
  if (!plan || TableName().empty() || !FDictionary) return {};
  return TChildTablesDesign::Missing(*plan, TableName(), ChildTables());
}

// The label may be absent. Example: found a, b with missing c reads "Child tables: a, b; missing:
// c". Only missing c reads "Child tables: missing: c". Nothing either way reads "Child tables:
// none".
void TDestTableView::ShowChildTables() {
  if (!FChildTables) return;
  const bool on = TChildTablesDesign::On(FSource);
  FChildTables->setVisible(on);
  if (!on) return;
  std::string text;
  if (TableName().empty()) {
    text = "New creates the table together with the child tables of its arrays.";
  } else {
    const std::vector<std::string> found = ChildTables();
    const std::vector<std::string> missing = MissingChildTables();
    text = found.empty() && missing.empty() ? "none" : JoinNames(found);
    if (!missing.empty()) text += std::string(found.empty() ? "" : "; ") + "missing: " + JoinNames(missing);
  }
  FChildTables->setText(Q("Child tables: " + text));
}
