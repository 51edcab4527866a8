/*
 * Registers stub Target, Summary and Convert pages in the wizard object factory for the parts that
 * have no page yet, and removes them after each test. Each stub is a bare page carrying child
 * controls with the object names those page types are looked up by, and is named after its dialog
 * class. The TWizardPagesTest fixture skips any part the factory already has and records only the
 * ones it added. TearDown unregisters exactly those, so real registrations survive from test to
 * test.
 */
#pragma once
// Stand-in Target, Summary and Convert pages for the types whose real
// pages are not registered, so the wizards have all their pages.
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <string>
#include <utility>
#include <vector>

#include "ui/wizard/ConvertDlg.h"
#include "ui/wizard/FileNameEdit.h"
#include "ui/wizard/SummaryDlg.h"
#include "ui/wizard/WizardObjectFactory.h"
#include "ui/wizard/WizardTestSupport.h"

class TStubSummaryDlg : public TSummaryDlg {
 public:
  // The stub renders nothing; it counts calls so tests can check how often the summary was shown.
  void ShowSummary(TConvertSession&) override { ++Shown; }
  int Shown = 0;
};

// Gives page the named controls the framework's packages look up.
template <class T>
void AddControls(QWidget* page, std::initializer_list<const char*> names) {
  // Each control is created with page as its Qt parent, so it is deleted with the page.
  for (const char* name : names) (new T(page))->setObjectName(name);
}

inline TWizardDlg* StubTargetPage() {
  auto* page = new TWizardDlg();
  page->setObjectName("TSetTableDlg");
  AddControls<QTableView>(page, {"grdFields"});
  AddControls<QPushButton>(page, {"btnSelectAll", "btnSelectNone"});
  return page;
}

inline TSummaryDlg* StubSummaryPage() {
  auto* page = new TStubSummaryDlg();
  page->setObjectName("TPreviewSummaryDlg");
  AddControls<QComboBox>(page, {"cbbConvertRows"});
  AddControls<QSpinBox>(page, {"edtConvertRows", "edtSkipRows", "edtErrorsToAllow"});
  AddControls<QLabel>(page, {"lblSkipRows"});
  AddControls<TFileNameEdit>(page, {"edtLogFile"});
  AddControls<QTableView>(page, {"grdPreview"});
  return page;
}

inline TConvertDlg* StubConvertPage() {
  auto* page = new TConvertDlg();
  page->setObjectName("TOutputDlg");
  AddControls<QProgressBar>(page, {"pbConvert", "pbBatch"});
  AddControls<QLabel>(
      page, {"lblMessage", "lblNotify", "lblPercent", "lblBatchMessage", "lblBatchNotify", "lblBatchPercent"});
  AddControls<QPlainTextEdit>(page, {"memOutput"});
  AddControls<QPushButton>(page, {"btnView"});
  return page;
}

class TWizardPagesTest : public TWizardTest {
 protected:
  void SetUp() override {
    TWizardTest::SetUp();
    TWizardObjectFactory& factory = TWizardObjectFactory::Instance();
    // A part the factory already holds is left alone and not recorded, so TearDown never
    // unregisters it.
    auto stub = [&](const std::string& type, const std::string& part, TWizardObjectFactory::TPageFactory make) {
      if (factory.HasPage(type, part)) return;
      factory.RegisterPage(type, part, std::move(make));
      FStubs.emplace_back(type, part);
    };
    stub("Table", "Dest", [](const std::string&, const std::string&, TPrompts&) { return StubTargetPage(); });
    stub("Table", "Summary", [](const std::string&, const std::string&, TPrompts&) { return StubSummaryPage(); });
    // The Convert stub is offered for both the "Json" and the "JsonSet" source type.
    for (const char* source : {"Json", "JsonSet"})
      stub(source, "Convert", [](const std::string&, const std::string&, TPrompts&) { return StubConvertPage(); });
  }
  void TearDown() override {
    for (const auto& [type, part] : FStubs) TWizardObjectFactory::Instance().UnregisterPage(type, part);
    FStubs.clear();
    TWizardTest::TearDown();
  }

 private:
  // Holds the (type, part) pairs this fixture registered, in order, for TearDown to remove.
  std::vector<std::pair<std::string, std::string>> FStubs;
};
