#pragma once
// The SQL editor window: an editor over one connection, its result grid and status.
#include <QElapsedTimer>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <string>

#include "sqlite/DefinedValuesParser.h"
#include "ui/common/ConnectionLease.h"
#include "ui/sqleditor/SqlRunThread.h"

class TSqliteConnection;
class TPrompts;
class TSqlGridPanel;
class TSqlResultGrid;
class TSqlResultModel;
class TTextViewer;
class QAction;
class QLabel;
class QSplitter;
class QStackedWidget;
class QsciScintilla;

class TSqlForm : public QWidget, private TSqlRunListener, private TConnectionLease::TUser {
  Q_OBJECT
 public:
  TSqlForm(TSqliteConnection* connection, TPrompts& prompts, QWidget* parent = nullptr);
  ~TSqlForm() override;

  void SetSqlText(const std::string& sql);
  std::string SqlText() const;
  // Loads a file into the editor and remembers it as the editor's file.
  void LoadFromFile(const std::string& fileName);
  // Runs the selection, or the whole text when nothing is selected.
  void ExecuteSql();
  // A statement runs, or every row is being fetched.
  bool IsRunning() const override;
  // The user typed text that no file holds.
  bool HasUnsavedText() const;
  // Drops a record count still running after the rows (someone else needs the connection).
  void StopCount() override;
  void StopRunning();

  // Writes the editor's text to the file and remembers it.
  void SaveToFile(const std::string& fileName);
  const std::string& FileName() const { return FFileName; }
  TSqlResultGrid* Grid() const { return FGrid; }
  TSqlResultModel* ResultModel() const { return FModel; }
  TTextViewer* Viewer() const { return FViewer; }
  QString InfoText() const { return FInfoLines.join('\n'); }
  bool InfoIsRed() const { return FInfoRed; }
  QString StatusText() const;
  // The grid shows (a query ran) rather than the messages.
  bool ShowsGrid() const;
  // The text handed to the engine by the last run, after substitution.
  const std::string& LastRunText() const { return FLastRunText; }

 signals:
  void FileNameChanged(const QString& fileName);
  void RunningChanged(bool running);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void BuildTools();
  void BuildGridPanel();
  void OpenSqlFile();
  void SaveSqlFile();
  void ShowCell(const QModelIndex& index);
  void SetRunning(bool running);
  void SetInfo(const QStringList& lines, bool red);
  void ShowMessages();
  // Steps 4 to 6 of a run that opened no query.
  void FinishWithoutQuery(std::int64_t total);
  QString Elapsed();
  void SetStatus(const QString& text);
  // A cell edit the database refused.
  void ShowEditError(const QString& error);
  std::string PrepareText(std::string text);

  void RunProgress(std::int64_t total) override;
  void ScriptFinished(std::int64_t total, const std::string& error) override;
  void ScriptFailedAt(int statementsRun) override;
  // "At line n: <statement>" for the statement that failed, which is selected in the editor.
  QString MarkFailedStatement();
  void QueryOpened(std::int64_t total, const std::string& sql, std::vector<TSqliteColumn> columns,
                   std::vector<TSqliteRow> rows, bool atEnd, const std::string& editTable) override;
  // The count statement runs once the first rows are on the screen, so that
  // it does not compete with them for the machine.
  void CountWhenPainted();
  void QueryFailed(std::int64_t total, const std::string& error) override;
  void RowsFetched(std::vector<TSqliteRow> rows, bool atEnd, const std::string& error) override;
  void AllFetched(std::vector<TSqliteRow> rows, bool done, bool atEnd, const std::string& error) override;
  void Counted(std::int64_t count) override;
  void FetchAll();
  // A count still running gives way to work the user waits for, and starts
  // again after it; true when it gave way.
  bool PauseCount();
  void ResumeCount(bool paused);

  TSqliteConnection* FConnection;
  TPrompts& FPrompts;
  TDefinedValuesParser FDefinedValues;
  std::unique_ptr<TSqlRunThread> FRunThread;
  QAction* FRunAction = nullptr;
  QAction* FStopAction = nullptr;
  QsciScintilla* FEditor = nullptr;
  QSplitter* FSplitter = nullptr;
  QStackedWidget* FPanels = nullptr;
  TSqlGridPanel* FGridPanel = nullptr;
  QWidget* FInfoPanel = nullptr;
  QsciScintilla* FInfo = nullptr;
  TSqlResultGrid* FGrid = nullptr;
  TSqlResultModel* FModel = nullptr;
  QLabel* FStatus = nullptr;
  TTextViewer* FViewer = nullptr;
  QStringList FInfoLines;
  bool FInfoRed = false;
  bool FRunning = false;
  bool FCounting = false;
  bool FCountPaused = false;  // by the fetch of every row
  int FRuns = 0;
  std::string FCountSql;  // waits for the first painted rows
  std::string FQuerySql;  // of the rows shown
  QElapsedTimer FClock;
  QString FElapsed;  // of the last run, as shown
  std::string FFileName;
  std::string FLastRunText;
  std::string FRunText;   // as handed to the database
  int FRunFirstLine = 0;  // the editor line the run text starts at
  int FFailedStatement = -1;
};
