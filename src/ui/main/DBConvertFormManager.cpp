/*
 * Opens SQL editor pages in the pager, each built on the destination factory's connection or on
 * none when there is no factory, and opens workspace entries by their extension. A file page is
 * closed again when its file cannot be loaded; closing all pages first stops any running editor.
 */
#include "ui/main/DBConvertFormManager.h"

#include <QMdiSubWindow>
#include <QTabBar>
#include <exception>

#include "infra/FileUtil.h"
#include "infra/StrUtil.h"
#include "sqlite/DBObjectFactory.h"
#include "ui/common/Prompts.h"
#include "ui/main/MDIPager.h"
#include "ui/sqleditor/SqlForm.h"
#include "ui/wizard/ImportWizards.h"

TDBConvertFormManager::TDBConvertFormManager(TMDIPager* pager, TDBObjectFactory* db, TPrompts& prompts)
    : FPager(pager), FDB(db), FPrompts(prompts) {}

TSqlForm* TDBConvertFormManager::AddSqlForm(const std::string& caption) {
  TSqlForm* form = nullptr;
  FPager->AddForm(
      [&]() -> QWidget* {
        form = new TSqlForm(FDB ? FDB->GetConnection() : nullptr, FPrompts);
        return form;
      },
      QString::fromStdString(caption));
  return form;
}

TSqlForm* TDBConvertFormManager::NewQueryPage() { return AddSqlForm(" Query"); }

TSqlForm* TDBConvertFormManager::OpenSqlFilePage(const std::string& fileName) {
  TSqlForm* form = AddSqlForm(" " + ExtractFileName(fileName));
  if (!form) return nullptr;
  try {
    form->LoadFromFile(fileName);
  } catch (const std::exception& e) {
    // An unreadable file is the user's to fix, not a fault of the program: no empty page stays.
    FPager->CloseTab(FPager->CurrentIndex());
    FPrompts.Error(FPager->Tabs()->window(), e.what());
    return nullptr;
  }
  return form;
}

TSqlForm* TDBConvertFormManager::OpenStatementPage(const std::string& sql) {
  TSqlForm* form = AddSqlForm(" " + sql);
  if (form) {
    form->SetSqlText(sql);
    // The statement runs at once; the caption holds the whole statement text.
    form->ExecuteSql();
  }
  return form;
}

void TDBConvertFormManager::OpenEntry(const std::string& entry) {
  const std::string ext = LowerCase(ExtractFileExt(entry));
  QWidget* parent = FPager->Tabs()->window();
  // The extension is lowercased, so ".SQL" matches ".sql"; any other extension does nothing.
  if (ext == ".jif")
    Open1To1SessionWizard(parent, FPrompts, entry);
  else if (ext == ".jin")
    OpenNTo1SessionWizard(parent, FPrompts, entry);

  else if (ext == ".sql")
    OpenSqlFilePage(entry);
}

void TDBConvertFormManager::ActivatePage(int index) { FPager->SelectTab(index); }

std::string TDBConvertFormManager::CurrentPageEntry() { return {}; }

int TDBConvertFormManager::PageCount() const { return FPager->Count(); }

TSqlForm* TDBConvertFormManager::CurrentForm() const {
  return qobject_cast<TSqlForm*>(FPager->FormAt(FPager->CurrentIndex()));
}

void TDBConvertFormManager::CloseAllPages() {
  // Running editors are stopped before CloseAll, so no page is closed while its statement runs.
  for (int i = FPager->Count() - 1; i >= 0; --i)
    if (auto* form = qobject_cast<TSqlForm*>(FPager->FormAt(i)); form && form->IsRunning()) form->StopRunning();
  FPager->CloseAll();
}
