#pragma once
// Opens the main window's pages (SQL editors) through the tab pager and
// binds each to the destination database's connection.
#include <string>

class TDBObjectFactory;
class TMDIPager;
class TPrompts;
class TSqlForm;

class TDBConvertFormManager {
 public:
  TDBConvertFormManager(TMDIPager* pager, TDBObjectFactory* db, TPrompts& prompts);
  virtual ~TDBConvertFormManager() = default;

  // A workspace entry: a session file opens in its wizard, an SQL file in an editor.
  virtual void OpenEntry(const std::string& entry);
  virtual void ActivatePage(int index);
  // Editors hold no session, so their entry is empty.
  virtual std::string CurrentPageEntry();
  virtual int PageCount() const;
  // Stops a running editor first, then closes every page, last to first.
  virtual void CloseAllPages();

  // Caption " Query".
  TSqlForm* NewQueryPage();
  // Caption " " + the file name without folder; the file is loaded.
  TSqlForm* OpenSqlFilePage(const std::string& fileName);
  // Caption " " + the statement; the statement is run.
  TSqlForm* OpenStatementPage(const std::string& sql);
  TSqlForm* CurrentForm() const;
  TMDIPager* Pager() const { return FPager; }

 private:
  TSqlForm* AddSqlForm(const std::string& caption);

  TMDIPager* FPager;
  TDBObjectFactory* FDB;
  TPrompts& FPrompts;
};
