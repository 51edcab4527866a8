// The framework's contracts: control lookup, controllers and views.
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QWidget>

#include "engine/DataConvertModel.h"
#include "infra/Exception.h"
#include "infra/Log.h"
#include "infra/MemoryLogAppender.h"
#include "ui/common/RecordingPrompts.h"
#include "ui/destination/FieldMapUIPackage.h"
#include "ui/wizard/DataConvertController.h"
#include "ui/wizard/WizardObjectFactory.h"
#include "ui/wizard/WizardTestSupport.h"

namespace {

// Returns what() of a std::exception thrown by f, or an empty string when f returns normally.
std::string ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return {};
}

// Saving and loading do nothing and Equals always reports a match. Only AfterLoad is recorded,
// into Calls, which must be set before the model is used.
class TCountingModel : public TDataConvertModel {
 public:
  void SaveToIni(TIniFile&, const std::string&) override {}
  void LoadFromIni(TIniFile&, const std::string&) override {}
  bool Equals(const TDataConvertModel&) const override { return true; }
  void AfterLoad() override { Calls->push_back("AfterLoad"); }
  std::vector<std::string>* Calls = nullptr;
};

// The framework's own tests show nothing.
TRecordingPrompts& QuietPrompts() {
  // A single static recorder shared by every view in this file, so its messages accumulate across
  // tests.
  static TRecordingPrompts prompts;
  return prompts;
}

// Validate records "<Name>.view" and returns ViewOk, letting a test make the view refuse.
class TRecordingView : public TDataConvertView {
 public:
  TRecordingView() : TDataConvertView(QuietPrompts()) {}
  bool Validate() override {
    Calls->push_back(Name + ".view");
    return ViewOk;
  }
  std::vector<std::string>* Calls = nullptr;
  std::string Name;
  bool ViewOk = true;
};

// Records every step; children are Init-ed by the parent.
class TRecordingController : public TDataConvertController {
 public:
  // Parent and child share one calls vector, so it records the order in which steps ran across
  // both levels.
  TRecordingController(std::string name, std::vector<std::string>* calls) : Name(std::move(name)), Calls(calls) {}
  // The raw FView pointer is kept before ownership passes to SetView, so tests can change ViewOk
  // after Init.
  void InitUI() override {
    auto view = std::make_unique<TRecordingView>();
    view->Calls = Calls;
    view->Name = Name;
    FView = view.get();
    SetView(std::move(view));
  }
  // Overriding this keeps the framework's parent-with-children check satisfied. Each child is
  // initialised with this controller's own package.
  void InitUIForSubControllers() override {
    for (auto* c : SubControllers()) c->Init(UIPackage());
  }
  // A non-empty Fail makes load and save throw EError with that text, after recording the call.
  void LoadOptionsToView() override {
    Calls->push_back(Name + ".load");
    if (!Fail.empty()) throw EError(Fail);
  }
  void SaveViewToOptions() override {
    Calls->push_back(Name + ".save");
    if (!Fail.empty()) throw EError(Fail);
  }
  bool ValidateOptions() override {
    Calls->push_back(Name + ".options");
    return OptionsOk;
  }
  // Gives tests access to the protected AddSubController.
  void Add(TDataConvertController* child) { AddSubController(child); }

  std::string Name;
  std::vector<std::string>* Calls;
  TRecordingView* FView = nullptr;
  std::string Fail;
  bool OptionsOk = true;
};

}  // namespace

// A parent that makes a child and forgets to hand it its package.
class TForgetfulParentController : public TDataConvertController {
 public:
  // The child is registered but InitUIForSubControllers is not overridden, which is what makes
  // Init throw.
  TForgetfulParentController() { AddSubController(&FChild); }

 private:
  TDataConvertController FChild;
};

TEST_F(TWizardTest, ControlsAreFoundByNameAndMissingOnesNamed) {
  QWidget form;
  form.setObjectName("TSetTableDlg");
  TFieldMapUIPackage fieldMap;
  // The error names the missing control and the form's object name.
  EXPECT_EQ(ErrorOf([&] { fieldMap.BindControls(&form); }), "Can not find 'grdFields' in 'TSetTableDlg'");

  // cbMapColumns is optional: absent, it stays empty.
  for (const char* name : {"grdFields"}) (new QTableView(&form))->setObjectName(name);
  for (const char* name : {"btnSelectAll", "btnSelectNone"}) (new QPushButton(&form))->setObjectName(name);
  fieldMap.BindControls(&form);
  EXPECT_EQ(fieldMap.cbMapColumns, nullptr);
  EXPECT_NE(fieldMap.grdFields, nullptr);

  TPartUIPackage part;
  // The error names both the requested package type and the real one.
  EXPECT_EQ(ErrorOf([&] { CastPackage<TFieldMapUIPackage>(&part); }),
            "Cast Error: TUIPackage to TFieldMapUIPackage, Real type: TPartUIPackage");
}

TEST_F(TWizardTest, ControllerWithChildrenMustInitThem) {
  TForgetfulParentController parent;
  TPartUIPackage package;
  // A controller with children must override InitUIForSubControllers; a lone controller may leave
  // it alone.
  EXPECT_EQ(ErrorOf([&] { parent.Init(&package); }),
            "Should inherited InitUIForSubControllers for TForgetfulParentController");
  TDataConvertController lone;
  EXPECT_NO_THROW(lone.Init(&package));
}

TEST_F(TWizardTest, LoadAndSaveGoThroughTheTreeInOrderAndWrapErrors) {
  std::vector<std::string> calls;
  TRecordingController parent("p", &calls), child("c", &calls);
  parent.Add(&child);
  TPartUIPackage package;
  parent.Init(&package);

  parent.LoadSessionOptions();
  parent.SaveSessionOptions();
  // Loading runs parent before child and saving runs child before parent.
  EXPECT_EQ(calls, (std::vector<std::string>{"p.load", "c.load", "c.save", "p.save"}));

  // Each level logs what it caught: the child the cause, the parent the wrapped text.
  TMemoryLogAppender log;
  TLog::GetLogger()->AddAppender(&log);
  child.Fail = "disk gone";
  EXPECT_EQ(ErrorOf([&] { parent.LoadSessionOptions(); }), "Can not load session");
  EXPECT_EQ(ErrorOf([&] { parent.SaveSessionOptions(); }), "Can not save session");
  TLog::GetLogger()->RemoveAppender(&log);
  std::string text = log.GetText();
  size_t at = 0;
  for (const char* line : {"Class: TRecordingController.LoadSessionOptions, disk gone",
                           "Class: TRecordingController.LoadSessionOptions, Can not load session",
                           "Class: TRecordingController.SaveSessionOptions, disk gone",
                           "Class: TRecordingController.SaveSessionOptions, Can not save session"}) {
    // Each search starts where the previous line was found, so the four lines must appear in this
    // order. The child logs the cause before the parent logs its wrapped text.
    at = text.find(line, at);
    ASSERT_NE(at, std::string::npos) << line << "\n" << text;
  }
}

TEST_F(TWizardTest, ValidateAllChecksViewThenOptionsThenChildrenAndStopsAtTheFirstNo) {
  struct TCase {
    bool ParentView, ParentOptions, ChildView;
    std::vector<std::string> Calls;
    bool Result;
  };
  // Validation stops at the first false. Parent view, then parent options, then child view, and
  // the child's options run only when all of those passed.
  const TCase cases[] = {
      {true, true, true, {"p.view", "p.options", "c.view", "c.options"}, true},
      {false, true, true, {"p.view"}, false},
      {true, false, true, {"p.view", "p.options"}, false},
      {true, true, false, {"p.view", "p.options", "c.view"}, false},
  };
  for (const TCase& k : cases) {
    std::vector<std::string> calls;
    TRecordingController parent("p", &calls), child("c", &calls);
    parent.Add(&child);
    TPartUIPackage package;
    parent.Init(&package);
    parent.FView->ViewOk = k.ParentView;
    parent.OptionsOk = k.ParentOptions;
    child.FView->ViewOk = k.ChildView;
    EXPECT_EQ(parent.ValidateAll(), k.Result);
    EXPECT_EQ(calls, k.Calls);
  }
}

TEST_F(TWizardTest, ChangeRefreshesTheModelOnlyWhenSomeoneListens) {
  std::vector<std::string> calls;
  TCountingModel model;
  model.Calls = &calls;
  TRecordingController controller("p", &calls);
  controller.SetOptions(&model);
  TPartUIPackage package;
  controller.Init(&package);

  // With no OnChange handler set, a change only saves the view into the options.
  controller.View()->DoChange(nullptr);
  EXPECT_EQ(calls, (std::vector<std::string>{"p.save"}));

  calls.clear();
  controller.SetOnChange([&](QObject*) { calls.push_back("handler"); });
  controller.View()->DoChange(nullptr);
  // With a handler, the model's AfterLoad runs between the save and the handler.
  EXPECT_EQ(calls, (std::vector<std::string>{"p.save", "AfterLoad", "handler"}));
}

TEST_F(TWizardTest, DisabledEventsFireNoHandlerAndComeBackAsTheyWere) {
  QWidget form;
  auto* edit = new QLineEdit(&form);
  edit->setObjectName("edtName");
  auto* other = new QLineEdit(&form);
  other->setObjectName("edtOther");
  other->blockSignals(true);  // blocked before: stays blocked
  TDataConvertView view(QuietPrompts());
  view.RegisterEvent(edit, "OnChange");
  view.RegisterEvent(edit, "OnExit");
  view.RegisterEvent(other, "OnChange");
  int changes = 0;
  QObject::connect(edit, &QLineEdit::textChanged, [&] { ++changes; });

  {
    // The scope blocks signals of the registered controls while it lives, so the setText inside it
    // triggers no handler. On exit each control gets back its earlier state: edit, registered
    // twice, is unblocked, and other stays blocked.
    TEventsDisabledScope quiet(&view);
    EXPECT_TRUE(view.EventsDisabled());
    edit->setText("loaded");
  }
  EXPECT_EQ(changes, 0);
  EXPECT_FALSE(view.EventsDisabled());
  edit->setText("typed");
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(other->signalsBlocked());
}

TEST_F(TWizardTest, UnsupportedTypesNameTheFactoryStep) {
  const TWizardObjectFactory& factory = TWizardObjectFactory::Instance();
  TConvertTypeOptions xml("XmlToTable");
  TConvertTypeOptions toXml("JsonToXml");
  TConvertTypeOptions odd("JsonToTableSet");  // a set only on the destination side
  const std::string tail = " Error ConvertTypeOptions: ConvertType: ";
  // The message names the factory method, then the convert type split into source type, dest type
  // and an empty store type. For example, "XmlToTable" gives Xml and Table.
  EXPECT_EQ(ErrorOf([&] { factory.NewSourceAreaUIPackage(xml); }),
            "TConvertSessionObjectFactory.NewSourceAreaUIPackage" + tail +
                "XmlToTable, SourceType: Xml, DestType: Table, SourceStoreType: ");
  EXPECT_EQ(ErrorOf([&] { factory.NewDestAreaUIPackage(toXml); }),
            "TConvertSessionObjectFactory.NewDestAreaUIPackage" + tail +
                "JsonToXml, SourceType: Json, DestType: Xml, SourceStoreType: ");
  // For this type only the method name is checked, as a substring of the error.
  EXPECT_NE(ErrorOf([&] { factory.NewExecuteUIPackage(odd); }).find("NewExecuteUIPackage Error"), std::string::npos);
  EXPECT_NE(ErrorOf([&] { factory.NewItemMapUIPackage(odd); }).find("NewItemMapUIPackage Error"), std::string::npos);
  EXPECT_EQ(ErrorOf([&] { factory.CreateWizardPage("Xml", "Source", QuietPrompts()); }),
            "Error ItemType/DlgType: Xml/Source");
}
