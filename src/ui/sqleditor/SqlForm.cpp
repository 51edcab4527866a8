/*
 * Provides the SQL editor widget. Text from the editor runs on a TSqlRunThread, which answers
 * through the TSqlRunListener overrides. ExecuteSql substitutes defined values and macros, then
 * either runs a script while the message panel shows or opens a single query whose rows go to the
 * grid. For a query not read to its end, a record count starts once the first rows are painted.
 * Fetches and cell writes pause that count and restart it. FRunning and FCounting decide what Stop
 * and Esc do.
 */
#include "ui/sqleditor/SqlForm.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cctype>
#include <map>

#include "infra/Exception.h"
#include "infra/Log.h"
#include "infra/Registry.h"
#include "sqlite/SqlMacros.h"
#include "sqlite/SqliteConnection.h"
#include "sqlite/SqliteScriptRunner.h"
#include "ui/common/Prompts.h"
#include "ui/sqleditor/SqlGridPanel.h"
#include "ui/sqleditor/SqlResultGrid.h"
#include "ui/sqleditor/SqlResultModel.h"
#include "ui/sqleditor/TextViewer.h"
#include "ui/widgets/AppIcons.h"
#include "ui/widgets/CodeView.h"
#include "ui/widgets/Keyboard.h"

namespace {

// These registry keys hold the list of recent SQL files and the splitter sizes, stored as
// "top,bottom".
const std::string kSqlFileList = std::string(kRegistryRoot) + "\\SqlFileList";
const std::string kFormKey = std::string(kRegistryRoot) + "\\SqlForm";
// A cell text longer than this opens in the text viewer when clicked.
constexpr int kLongText = 200;
// How long a query may take before its "Executing..." shows.
constexpr int kQuietMs = 150;
const char* const kSqlFilter = "Sql file (*.sql)|*.sql";

// Trims spaces, tabs, CR and LF, then lowercases byte by byte. For example, "  SELECT 1\n" gives
// "select 1", and blank text gives an empty string.
std::string LowerTrimmed(const std::string& text) {
  const auto b = text.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  const auto e = text.find_last_not_of(" \t\r\n");
  std::string t = text.substr(b, e - b + 1);
  std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return std::tolower(c); });
  return t;
}

}  // namespace

TSqlForm::TSqlForm(TSqliteConnection* connection, TPrompts& prompts, QWidget* parent)
    : QWidget(parent), FConnection(connection), FPrompts(prompts) {
  setObjectName("SqlForm");
  setWindowTitle("Query");
  // The run thread is created first; it answers through the private listener base of this form.
  FRunThread = std::make_unique<TSqlRunThread>(connection, static_cast<TSqlRunListener*>(this));
  // Unregistered at the start of the destructor.
  TConnectionLease::Register(this);

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  auto* body = new QHBoxLayout;
  body->setSpacing(0);
  outer->addLayout(body, 1);

  auto* tools = new QToolBar(this);
  tools->setObjectName("ToolBar");
  tools->setOrientation(Qt::Vertical);
  tools->setToolButtonStyle(Qt::ToolButtonIconOnly);
  body->addWidget(tools);

  FSplitter = new QSplitter(Qt::Vertical, this);
  FSplitter->setObjectName("Splitter");
  body->addWidget(FSplitter, 1);

  FEditor = NewCodeView(FSplitter, "sql", false);
  FEditor->setObjectName("edtSql");
  FEditor->setAccessibleName("SQL");
  FSplitter->addWidget(FEditor);

  FPanels = new QStackedWidget(FSplitter);
  FSplitter->addWidget(FPanels);
  BuildGridPanel();
  FInfoPanel = new QWidget(FPanels);
  FInfoPanel->setObjectName("pnlInfo");
  auto* infoLayout = new QVBoxLayout(FInfoPanel);
  infoLayout->setContentsMargins(0, 0, 0, 0);
  FInfo = NewCodeView(FInfoPanel, "", true);
  FInfo->setObjectName("memInfo");
  FInfo->setAccessibleName("Messages");
  FInfo->setMarginLineNumbers(0, false);
  // The first three margins get zero width, so messages show without a gutter.
  for (int margin = 0; margin < 3; ++margin) FInfo->setMarginWidth(margin, 0);
  FInfo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  FInfo->setWrapMode(QsciScintilla::WrapWord);
  infoLayout->addWidget(FInfo);
  FPanels->addWidget(FInfoPanel);
  FPanels->setCurrentWidget(FInfoPanel);
  FSplitter->setStretchFactor(0, 0);
  FSplitter->setStretchFactor(1, 1);
  FSplitter->setSizes({150, 400});
  std::string sizes;
  // Only a two-part value with a positive first part is used. "0,500" or a non-number is ignored,
  // so the editor never starts collapsed.
  if (ReadRegValue(kFormKey, "Splitter", sizes)) {
    const QStringList parts = QString::fromStdString(sizes).split(',');
    if (parts.size() == 2 && parts[0].toInt() > 0) FSplitter->setSizes({parts[0].toInt(), parts[1].toInt()});
  }

  auto* statusBar = new QStatusBar(this);
  statusBar->setObjectName("SqlStatusBar");
  statusBar->setSizeGripEnabled(false);
  FStatus = new QLabel(statusBar);
  statusBar->addWidget(FStatus, 1);
  outer->addWidget(statusBar);

  BuildTools();
  // Every action that BuildTools added through addAction goes onto the toolbar.
  tools->addActions(actions());
  tools->insertSeparator(FStopAction);
}

TSqlForm::~TSqlForm() {
  TConnectionLease::Unregister(this);
  // First, so that no answer of the worker arrives at a half-destroyed form.
  FRunThread.reset();
  const QList<int> sizes = FSplitter->sizes();
  // An MDI child is hidden before it is freed, so visibility says nothing here.
  if (sizes.size() == 2 && sizes[0] > 0) {
    try {
      WriteRegString(kFormKey, "Splitter", std::to_string(sizes[0]) + "," + std::to_string(sizes[1]));
    } catch (const std::exception&) {
      // An unwritable store only loses the splitter position.
    }
  }
}

void TSqlForm::BuildTools() {
  QStyle* s = style();
  // The WidgetWithChildrenShortcut context makes F5, F8 and Esc act only while focus is inside
  // this form. addAction puts each action in actions() for the toolbar.
  auto add = [this](const char* name, const QIcon& icon, const QString& hint) {
    auto* a = new QAction(icon, hint, this);
    a->setObjectName(name);
    a->setToolTip(hint);
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(a);
    return a;
  };
  connect(add("tbLoad", s->standardIcon(QStyle::SP_DialogOpenButton), "Open Sql File"), &QAction::triggered, this,
          &TSqlForm::OpenSqlFile);
  connect(add("tbSave", s->standardIcon(QStyle::SP_DialogSaveButton), "Save Sql"), &QAction::triggered, this,
          &TSqlForm::SaveSqlFile);
  connect(add("actClear", s->standardIcon(QStyle::SP_DialogResetButton), "Clear Text"), &QAction::triggered, this,
          [this] { FEditor->clear(); });
  FRunAction = add("actRunSql", s->standardIcon(QStyle::SP_MediaPlay), "Execute");
  FRunAction->setText("Run");
  FRunAction->setShortcuts({QKeySequence(Qt::Key_F8), QKeySequence(Qt::Key_F5)});
  connect(FRunAction, &QAction::triggered, this, &TSqlForm::ExecuteSql);
  QAction* wrap = add("btnWrap", WordWrapIcon(), "Word Wrap");
  wrap->setCheckable(true);
  connect(wrap, &QAction::toggled, this,
          [this](bool on) { FEditor->setWrapMode(on ? QsciScintilla::WrapWord : QsciScintilla::WrapNone); });
  FStopAction = add("actStop", s->standardIcon(QStyle::SP_BrowserStop), "Stop");
  FStopAction->setShortcut(QKeySequence(Qt::Key_Escape));
  FStopAction->setEnabled(false);
  connect(FStopAction, &QAction::triggered, this, &TSqlForm::StopRunning);
  // The editor would take Esc for itself; while a statement runs it stops it.
  OnKey(FEditor, Qt::Key_Escape, [this] {
    if (!FRunning && !FCounting) return false;
    StopRunning();
    return true;
  });
}

void TSqlForm::BuildGridPanel() {
  FGridPanel = new TSqlGridPanel(FPanels);
  FPanels->addWidget(FGridPanel);
  FGrid = FGridPanel->Grid();
  FModel = FGridPanel->Model();
  FGridPanel->SetFontChooser([this](const QFont& current) -> std::optional<QFont> {
    QFont font = current;
    // A cancelled font dialog gives no font, and the grid keeps its own.
    if (!FPrompts.ChooseFont(this, font)) return std::nullopt;
    return font;
  });
  connect(FGridPanel, &TSqlGridPanel::Message, this, &TSqlForm::SetStatus);
  connect(FGrid, &TSqlResultGrid::CellClicked, this, &TSqlForm::ShowCell);
  connect(FGrid, &TSqlResultGrid::RowsPainted, this, &TSqlForm::CountWhenPainted);

  // The count yields the run thread while more rows are fetched, then starts again.
  FModel->SetFetcher([this] {
    const bool paused = PauseCount();
    FRunThread->FetchMore();
    ResumeCount(paused);
  });
  FModel->SetFetchAll([this] { FetchAll(); });
  // An empty string means the database took the value; anything else is its error and is shown.
  FModel->SetCellWriter(
      [this](const std::string& table, const std::string& column, std::int64_t rowId, const TSqliteCell& value) {
        const bool paused = PauseCount();
        std::string error = FRunThread->UpdateCell(table, column, rowId, value);
        ResumeCount(paused);
        if (!error.empty()) ShowEditError(QString::fromStdString(error));
        return error;
      });
}

void TSqlForm::SetSqlText(const std::string& sql) {
  FEditor->setText(QString::fromStdString(sql));
  // Text set by code does not count as unsaved.
  FEditor->setModified(false);
}

// A modified text that is only whitespace does not count as unsaved.
bool TSqlForm::HasUnsavedText() const { return FEditor->isModified() && !FEditor->text().trimmed().isEmpty(); }

std::string TSqlForm::SqlText() const { return FEditor->text().toStdString(); }

void TSqlForm::LoadFromFile(const std::string& fileName) {
  QFile file(QString::fromStdString(fileName));
  if (!file.open(QIODevice::ReadOnly))
    throw EError("Cannot open the SQL file \"" + fileName + "\": " + file.errorString().toStdString());
  FEditor->setText(QString::fromUtf8(file.readAll()));
  FEditor->setModified(false);
  FFileName = fileName;
  AddToMruList(kSqlFileList, fileName);
  emit FileNameChanged(QString::fromStdString(fileName));
}

void TSqlForm::SaveToFile(const std::string& fileName) {
  QFile file(QString::fromStdString(fileName));
  // write returns -1 on failure. A failed flush also raises, so a half-written file is reported.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(FEditor->text().toUtf8()) < 0 ||
      !file.flush())
    throw EError("Cannot write the SQL file \"" + fileName + "\": " + file.errorString().toStdString());
  FEditor->setModified(false);
  FFileName = fileName;
  AddToMruList(kSqlFileList, fileName);
  emit FileNameChanged(QString::fromStdString(fileName));
}

void TSqlForm::OpenSqlFile() {
  const std::string name = FPrompts.OpenFileName(this, "Open Sql File", kSqlFilter, "");
  if (name.empty()) return;
  try {
    LoadFromFile(name);
  } catch (const std::exception& e) {
    FPrompts.Inform(this, e.what());
  }
}

void TSqlForm::SaveSqlFile() {
  // An empty editor is not saved, and no file dialog appears.
  if (FEditor->text().isEmpty()) return;
  const std::string name = FPrompts.SaveFileName(this, "Save Sql", kSqlFilter, "sql");
  if (name.empty()) return;
  try {
    SaveToFile(name);
    FPrompts.Inform(this, "Sql File \"" + name + "\" Saved");
  } catch (const std::exception& e) {
    FPrompts.Inform(this, e.what());
  }
}

void TSqlForm::ShowCell(const QModelIndex& index) {
  if (!index.isValid()) return;
  const TSqliteCell& cell = FModel->Cell(index.row(), index.column());
  const TFieldType type = FModel->Column(index.column()).DataType;
  // For example, a single-line text of 201 bytes opens the viewer, and one of 200 does not. memo
  // holds only when longText does, so the viewer opens for blobs and long text. It is created once
  // and reused.
  const bool longText =
      cell.Kind == TSqliteCell::Text && (cell.Data.size() > kLongText || cell.Data.find('\n') != std::string::npos);
  const bool memo = cell.Kind == TSqliteCell::Text && (type == ftMemo || type == ftWideMemo) && longText;
  if (cell.Kind != TSqliteCell::Blob && !memo && !longText) return;
  if (!FViewer) FViewer = new TTextViewer(this);
  if (cell.Kind == TSqliteCell::Blob)
    FViewer->ShowBytes(cell.Data);
  else
    FViewer->ShowText(FModel->CellText(index.row(), index.column()));
}

bool TSqlForm::IsRunning() const { return FRunning; }

void TSqlForm::StopCount() {
  // A count never stops during a run. Clearing FCountSql keeps a pending CountWhenPainted from
  // starting it.
  if (!FCounting || FRunning) return;
  FRunThread->CancelCount();
  FCounting = false;
  FCountSql.clear();
}

void TSqlForm::StopRunning() {
  if (FRunning)
    FRunThread->Interrupt();
  else
    StopCount();
}

bool TSqlForm::PauseCount() {
  // FCountSql is cleared when the count is handed to the thread. While it still waits for a paint,
  // nothing runs, so nothing is paused. FCounting stays true so that ResumeCount reissues the
  // count.
  if (!FCounting || !FCountSql.empty()) return false;
  FRunThread->CancelCount();
  return true;
}

void TSqlForm::ResumeCount(bool paused) {
  // Restarts with FQuerySql, the statement of the rows shown.
  if (paused && FCounting) FRunThread->Count(FQuerySql);
}

void TSqlForm::FetchAll() {
  if (FRunning) return;
  // Remembered until AllFetched ends, which decides whether to resume.
  FCountPaused = PauseCount();
  SetRunning(true);
  SetStatus("Fetching...");
  FRunThread->FetchAll();
}

// Arrives once per batch. done false only adds rows and updates the status count. At the end,
// atEnd means every row is in the model, so the row count is the record count. Clearing FCountSql
// keeps a count waiting for a paint from starting.
void TSqlForm::AllFetched(std::vector<TSqliteRow> rows, bool done, bool atEnd, const std::string& error) {
  FModel->AppendRows(std::move(rows), false);
  if (!done) {
    SetStatus("Fetching... " + QString::number(FModel->rowCount()) + " record(s)");
    return;
  }
  SetRunning(false);
  if (atEnd) {
    // Every row is here: that is the count.
    FCountSql.clear();
    Counted(FModel->rowCount());
  } else {
    SetStatus(error.empty() ? QString::number(FModel->rowCount()) + " record(s) fetched, stopped"
                            : QString::fromStdString(error));
    // Counted would have cleared FCounting, so this restarts a count only after a stopped or
    // failed fetch.
    ResumeCount(FCountPaused);
  }
  FCountPaused = false;
  FModel->FetchAllEnded(atEnd);
}

void TSqlForm::SetRunning(bool running) {
  // Returns on no change, so RunningChanged fires only when the state flips.
  if (FRunning == running) return;
  FRunning = running;
  FRunAction->setEnabled(!running);
  FStopAction->setEnabled(running);
  if (running)
    FEditor->viewport()->setCursor(Qt::BusyCursor);
  else
    FEditor->viewport()->unsetCursor();
  emit RunningChanged(running);
}

void TSqlForm::SetInfo(const QStringList& lines, bool red) {
  FInfoLines = lines;
  FInfoRed = red;
  FInfo->setColor(red ? QColor(Qt::red) : QColor(Qt::black));
  FInfo->setText(FInfoLines.join('\n'));
}

void TSqlForm::ShowMessages() { FPanels->setCurrentWidget(FInfoPanel); }

bool TSqlForm::ShowsGrid() const { return FPanels->currentWidget() == FGridPanel; }

QString TSqlForm::StatusText() const { return FStatus->text(); }

void TSqlForm::SetStatus(const QString& text) {
  // Clears the red bold style that ShowEditError may have left.
  FStatus->setStyleSheet(QString());
  FStatus->setText(text);
}

void TSqlForm::ShowEditError(const QString& error) {
  // The edit did not reach the database: an error, not a remark.
  FStatus->setText("The cell was not saved: " + error);
  FStatus->setStyleSheet("color: #c00000; font-weight: bold");
  FPrompts.Inform(this, ("The cell was not saved: " + error).toStdString());
}

QString TSqlForm::Elapsed() {
  // Uses milliseconds over 1000 with up to 12 significant digits: 1234 ms gives "1.234" and 1000
  // ms gives "1". The point then becomes the locale's decimal separator.
  QString seconds = QString::number(static_cast<double>(FClock.elapsed()) / 1000.0, 'g', 12);
  seconds.replace(QLatin1Char('.'), QLocale().decimalPoint());
  return seconds;
}

std::string TSqlForm::PrepareText(std::string text) {
  // Defined values go in first, so macros found in their substitutions are asked for too. A
  // cancelled prompt leaves the value empty, and the macro is still replaced.
  text = FDefinedValues.Apply(text);
  const std::vector<std::string> macros = FindSqlMacros(text);
  if (macros.empty()) return text;
  std::map<std::string, std::string> values;
  for (const std::string& name : macros) {
    std::string value;  // empty when cancelled
    FPrompts.AskText(this, "Set Value", "Enter value for \"" + name + "\"", value);
    values[name] = value;
  }
  return ReplaceSqlMacros(text, values);
}

void TSqlForm::ExecuteSql() {
  if (FRunning) return;
  FClock.start();
  // A new run drops any count of the previous query, so an old count cannot report.
  FCounting = false;
  FCountSql.clear();
  SetStatus({});
  SetInfo({"Executing..."}, false);
  // The editor's selection flag can outlive a selection typed over: the text decides.
  const QString selected = FEditor->selectedText();
  std::string text = !selected.isEmpty() ? selected.toStdString() : SqlText();
  FFailedStatement = -1;
  FRunFirstLine = 0;
  if (!selected.isEmpty()) {
    int lineFrom = 0, indexFrom = 0, lineTo = 0, indexTo = 0;
    FEditor->getSelection(&lineFrom, &indexFrom, &lineTo, &indexTo);
    // Scintilla lines are zero-based; this offset maps run text lines back to editor lines for
    // MarkFailedStatement.
    FRunFirstLine = lineFrom;
  }
  TLog::GetLogger()->Debug(text);
  try {
    text = PrepareText(std::move(text));
  } catch (const std::exception& e) {
    // Keeps "Executing..." as the first line, which FinishWithoutQuery drops, then adds the error
    // and a blank line. The whole text shows in red.
    SetInfo({FInfoLines.value(0), QString::fromStdString(e.what()), ""}, true);
    ShowMessages();
    FinishWithoutQuery(0);
    return;
  }
  // FLastRunText holds the substituted text, and FRunText the text after define lines are blanked,
  // which the database receives and MarkFailedStatement splits.
  FLastRunText = text;
  text = BlankDefineLines(std::move(text));
  FRunText = text;
  FModel->Clear();
  FGrid->ForgetSelection();
  SetRunning(true);
  SetStatus("Executing...");
  const std::string t = LowerTrimmed(text);
  // "  Select * from t" counts as a query; text starting with "with", or several statements led by
  // a select, runs as a script.
  const bool query = t.rfind("select", 0) == 0 || t.rfind("pragma", 0) == 0;
  if (!query || TSqliteScriptRunner::Split(text).size() > 1) {
    // Several statements run as a script; a last one with rows still shows them.
    ShowMessages();
    FRunThread->RunScript(text);
    return;
  }
  // A query that answers at once goes straight to its rows, without a flash
  // of the message panel in between.
  QTimer::singleShot(kQuietMs, this, [this, run = ++FRuns] {
    // Not when the rows came and their fetch went on meanwhile.
    if (FRunning && run == FRuns && !ShowsGrid()) ShowMessages();
  });
  FRunThread->OpenQuery(text);
}

void TSqlForm::FinishWithoutQuery(std::int64_t total) {
  // Drops the first line ("Executing..." or the progress line) and keeps the red state of the
  // lines already set.
  QStringList lines = FInfoLines;
  if (!lines.isEmpty()) lines.removeFirst();
  lines << QString::number(total) + " Affected" << Elapsed() + " seconds. ";
  SetInfo(lines, FInfoRed);
  ShowMessages();
  SetStatus({});
  SetRunning(false);
}

void TSqlForm::RunProgress(std::int64_t total) {
  // A single line, so that FinishWithoutQuery's removal of the first line drops it.
  SetInfo({"Executing... " + QString::number(total) + " Affected"}, false);
}

void TSqlForm::ScriptFailedAt(int statementsRun) { FFailedStatement = statementsRun; }

QString TSqlForm::MarkFailedStatement() {
  if (FFailedStatement < 0) return {};
  // Splits FRunText again to get the same pieces. Each piece is searched from the end of the one
  // before. For the failing piece, at stays at its start.
  const std::vector<std::string> statements = TSqliteScriptRunner::Split(FRunText);
  if (FFailedStatement >= static_cast<int>(statements.size())) return {};
  // The pieces are the run text's own, in order: find the failing one's place.
  std::size_t at = 0;
  for (int i = 0; i <= FFailedStatement; ++i) {
    const std::size_t found = FRunText.find(statements[i], at);
    if (found == std::string::npos) return {};
    at = found + (i < FFailedStatement ? statements[i].size() : 0);
  }
  const std::string& statement = statements[FFailedStatement];
  const int firstLine = FRunFirstLine + static_cast<int>(std::count(FRunText.begin(), FRunText.begin() + at, '\n'));
  const int lastLine = firstLine + static_cast<int>(std::count(statement.begin(), statement.end(), '\n'));
  QString lastText = FEditor->text(lastLine);
  while (lastText.endsWith('\n') || lastText.endsWith('\r')) lastText.chop(1);
  FEditor->setSelection(firstLine, 0, lastLine, static_cast<int>(lastText.size()));
  FEditor->ensureLineVisible(firstLine);
  QString shown = QString::fromStdString(statement).section('\n', 0, 0).trimmed();
  // A first line longer than 80 characters becomes 77 characters plus "...", which is 80 in all.
  if (shown.size() > 80) shown = shown.left(77) + "...";
  return "At line " + QString::number(firstLine + 1) + ": " + shown;
}

void TSqlForm::ScriptFinished(std::int64_t total, const std::string& error) {
  if (!error.empty()) {
    QStringList lines = FInfoLines + QStringList{QString::fromStdString(error)};
    if (const QString where = MarkFailedStatement(); !where.isEmpty()) lines << where;
    SetInfo(lines << QString(), true);
  }
  // Reset so that a later run marks nothing unless it fails too.
  FFailedStatement = -1;
  FinishWithoutQuery(total);
}

void TSqlForm::QueryFailed(std::int64_t total, const std::string& error) {
  SetInfo(FInfoLines + QStringList{QString::fromStdString(error).trimmed()}, true);
  FinishWithoutQuery(total);
}

void TSqlForm::QueryOpened(std::int64_t, const std::string& sql, std::vector<TSqliteColumn> columns,
                           std::vector<TSqliteRow> rows, bool atEnd, const std::string& editTable) {
  // Taken before the rows are moved into the model.
  const auto fetched = static_cast<std::int64_t>(rows.size());
  FGrid->ExpectRows();
  FModel->Reset(std::move(columns), std::move(rows), atEnd, editTable);
  FPanels->setCurrentWidget(FGridPanel);
  FGrid->resizeColumnsToContents();
  FGrid->NarrowColumns(200);
  // Drops "Executing...", so a later failure does not repeat it.
  if (!FInfoLines.isEmpty()) FInfoLines.removeFirst();
  FElapsed = Elapsed();
  SetStatus(FElapsed + " second(s)");
  SetRunning(false);
  FQuerySql = sql;
  const std::string t = LowerTrimmed(sql);
  if (t.rfind("pragma", 0) == 0 || t.find(" pivot") != std::string::npos) return;
  if (atEnd) {
    Counted(fetched);  // every row is here already
    return;
  }
  // The count waits for the first rows on the screen (see CountWhenPainted).
  FCounting = true;
  FCountSql = sql;
}

void TSqlForm::CountWhenPainted() {
  // Each paint of rows signals. The count starts on the first paint only, because starting it
  // clears FCountSql.
  if (FCountSql.empty()) return;
  // Signalled from within the paint: the count starts after the paint ends.
  QTimer::singleShot(0, this, [this] {
    // Checked again because StopCount, AllFetched or a new run may have cleared the statement
    // before the timer fired.
    if (FCountSql.empty()) return;
    FRunThread->Count(FCountSql);
    FCountSql.clear();
  });
}

void TSqlForm::RowsFetched(std::vector<TSqliteRow> rows, bool atEnd, const std::string& error) {
  FModel->AppendRows(std::move(rows), atEnd);
  // The rows that came are kept even when an error follows them.
  if (!error.empty()) SetStatus(QString::fromStdString(error));
}

void TSqlForm::Counted(std::int64_t count) {
  FCounting = false;
  // A negative count leaves the status as it is.
  if (count >= 0) SetStatus(QString::number(count) + " record(s)  " + FElapsed + " second(s)");
}

void TSqlForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  FEditor->setFocus();
}
