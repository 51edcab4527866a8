/*
 * Builds the Target page the way a wizard does, so tests can drive its controls directly.
 * NewOptions must run before MakePage, because MakePage hands the controllers raw pointers into
 * FSource and FDest. The destination controller's change callback counts each change in
 * FDestChanges and tells the map controller the destination moved, which keeps the columns map in
 * step with the chosen table. DropPage resets the controllers before the form they bound to, and
 * TearDown drops the page before releasing the options it points at. Helpers find controls by
 * object name and list the columns map as table fields.
 */
#pragma once
// The Target page as a wizard builds it: the page form, its two packages
// bound by name, the destination and columns map controllers over a JSON
// source and a table destination, wired as the view configuration wires them.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <memory>

#include "TargetFixture.h"
#include "json/JsonSourceOptions.h"
#include "sqlite/DBConvertObjectFactory.h"
#include "sqlite/TableDestOptions.h"
#include "ui/destination/DestTableController.h"
#include "ui/destination/DestTableView.h"
#include "ui/destination/FieldMapModel.h"
#include "ui/destination/FieldMapUIPackage.h"
#include "ui/destination/SetTableDlg.h"
#include "ui/destination/TableDestController.h"
#include "ui/destination/TableDestUIPackage.h"
#include "ui/destination/TableFieldMapController.h"
#include "ui/destination/TableFieldMapView.h"
#include "ui/wizard/FileNameEdit.h"

class TTargetPageTest : public TTargetTest {
 public:
  void SetUp() override {
    TTargetTest::SetUp();
    // The convert factory shares the connection the fixture logged on with, so options built later
    // see the test database.
    FConvert.SetConnection(FFactory->GetConnection());
  }
  void TearDown() override {
    // The page goes first, because its controllers hold pointers to FSource and FDest, which are
    // freed next.
    DropPage();
    FSource.reset();
    FDest.reset();
    TTargetTest::TearDown();
  }
  // Fresh options for a source file with columns and sample rows.
  void NewOptions(const std::string& file, std::vector<std::string> columns, TSampleRows samples) {
    FSource = std::make_unique<TJsonSourceOptions>();
    FSource->SetSourceFile((dir_ / file).string());
    FSource->ColumnNames = std::move(columns);
    FSource->SampleRows = std::move(samples);
    FDest = std::make_unique<TTableDestOptions>();
    // Both factories are borrowed as raw pointers, so FFactory and FConvert must outlive FDest.
    FDest->SetFactories(FFactory.get(), &FConvert);
  }
  void MakePage() {
    // Table-driven tests call MakePage once per case; each call discards the previous page and
    // restarts the change count.
    DropPage();
    FDestChanges = 0;
    FPage = std::make_unique<TSetTableDlg>();
    FDestPackage = std::make_unique<TTableDestUIPackage>();
    FMapPackage = std::make_unique<TFieldMapUIPackage>();
    // Packages find their controls by object name on the form, so the form must exist before
    // binding.
    FDestPackage->BindControls(FPage.get());
    FMapPackage->BindControls(FPage.get());
    FDestCtl = std::make_unique<TTableDestController>();
    FDestCtl->SetOptions(FDest.get());
    FDestCtl->SetSourceOptions(FSource.get());
    FMapCtl = std::make_unique<TTableFieldMapController>();
    FMapCtl->SetOptions(FSource.get());
    FMapCtl->SetDestOptions(FDest.get());
    // Each destination change is counted and passed on to the map controller; tests compare
    // FDestChanges with the number they expect.
    FDestCtl->SetOnChange([this](QObject*) {
      ++FDestChanges;
      FMapCtl->DestChanged();
    });
    FDestCtl->SetPrompts(FPrompts);
    FMapCtl->SetPrompts(FPrompts);
    // Init comes only after options, callback and prompts are in place on both controllers.
    FDestCtl->Init(FDestPackage.get());
    FMapCtl->Init(FMapPackage.get());
  }
  void DropPage() {
    // Controllers are reset before the form whose controls they were bound to.
    FDestCtl.reset();
    FMapCtl.reset();
    FPage.reset();
  }
  // What the user does with a drop-down list.
  static void Pick(QComboBox* combo, const QString& text) {
    const int i = combo->findText(text);
    // A missing item fails the test and returns from Pick without touching the combo.
    ASSERT_GE(i, 0) << text.toStdString();
    combo->setCurrentIndex(i);
    // setCurrentIndex does not fire activated, which Qt emits only for user interaction, so it is
    // emitted by hand to run the view's handlers as for a real pick.
    emit combo->activated(i);
  }
  template <class T>
  T* Control(const char* name) {
    return FPage->findChild<T*>(name);
  }
  TDestTableView& TableView() { return *FDestCtl->TableController()->TableView(); }
  TTableFieldMapView& MapView() { return *FMapCtl->MapView(); }
  const TFieldMapRows& Rows() { return MapView().Model().Map(); }
  // Collects the table field of each map row, in row order.
  std::vector<std::string> Mapped() {
    std::vector<std::string> out;
    for (int i = 0; i < Rows().Count(); ++i) out.push_back(Rows().TableField(i));
    return out;
  }
  // && stops at the first failure, so when both checks would fail only the destination's message
  // is shown.
  bool PageValid() { return FDestCtl->ValidateAll() && FMapCtl->ValidateAll(); }

  TDBConvertObjectFactory FConvert;
  std::unique_ptr<TJsonSourceOptions> FSource;
  std::unique_ptr<TTableDestOptions> FDest;
  std::unique_ptr<TSetTableDlg> FPage;
  std::unique_ptr<TTableDestUIPackage> FDestPackage;
  std::unique_ptr<TFieldMapUIPackage> FMapPackage;
  std::unique_ptr<TTableDestController> FDestCtl;
  std::unique_ptr<TTableFieldMapController> FMapCtl;
  int FDestChanges = 0;
};
