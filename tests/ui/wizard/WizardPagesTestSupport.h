#pragma once
// Stand-in Target, Summary and Convert pages for the types whose real
// pages are not registered, so the wizards have all their pages.
#include <string>
#include <utility>
#include <vector>

#include "ui/wizard/ConvertDlg.h"
#include "ui/wizard/SummaryDlg.h"
#include "ui/wizard/WizardObjectFactory.h"
#include "ui/wizard/WizardTestSupport.h"

class TStubSummaryDlg : public TSummaryDlg {
 public:
  void ShowSummary(TConvertSession&) override { ++Shown; }
  int Shown = 0;
};

class TWizardPagesTest : public TWizardTest {
 protected:
  void SetUp() override {
    TWizardTest::SetUp();
    TWizardObjectFactory& factory = TWizardObjectFactory::Instance();
    auto stub = [&](const std::string& type, const std::string& part, TWizardObjectFactory::TPageFactory make) {
      if (factory.HasPage(type, part)) return;
      factory.RegisterPage(type, part, std::move(make));
      FStubs.emplace_back(type, part);
    };
    stub("Table", "Dest", [](const std::string&, const std::string&) { return new TWizardDlg(); });
    stub("Table", "Summary", [](const std::string&, const std::string&) { return new TStubSummaryDlg(); });
    for (const char* source : {"Json", "JsonSet"})
      stub(source, "Convert", [](const std::string&, const std::string&) { return new TConvertDlg(); });
  }
  void TearDown() override {
    for (const auto& [type, part] : FStubs) TWizardObjectFactory::Instance().UnregisterPage(type, part);
    FStubs.clear();
    TWizardTest::TearDown();
  }

 private:
  std::vector<std::pair<std::string, std::string>> FStubs;
};
