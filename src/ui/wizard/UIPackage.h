#pragma once
// UI packages gather the controls a controller works on. A page plugs in by
// deriving a package from TUIPackage (or TSourceUIPackage for a source),
// overriding BindControls to look its controls up by objectName with
// FindControl, and registering the class in WizardUiClassInit.cpp.
#include <QString>
#include <QWidget>
#include <string>
#include <typeinfo>

#include "infra/Exception.h"
#include "infra/Object.h"
#include "infra/RttiUtil.h"

class TUIPackage : public TObject {
 public:
  virtual void BindControls(QWidget* /*form*/) {}
};

// The package of a part that has no controls.
class TPartUIPackage : public TUIPackage {};

// "Can not find '<name>' in '<form name>'".
std::string MissingControlText(const std::string& name, const QWidget* form);

// A control of form by objectName: a missing mandatory one raises
// MissingControlText, a missing optional one gives nullptr.
template <class T>
T* FindControl(QWidget* form, const char* name, bool mandatory = true) {
  T* control = form ? form->findChild<T*>(QString::fromLatin1(name)) : nullptr;
  if (!control && mandatory) throw EError(MissingControlText(name, form));
  return control;
}

// "Cast Error: <base> to <expected>, Real type: <actual>".
std::string PackageCastErrorText(const std::string& base, const std::string& expected, const std::string& real);

// The package as T; a package of another class raises the cast error.
template <class T>
T* CastPackage(TUIPackage* package) {
  if (T* typed = dynamic_cast<T*>(package)) return typed;
  std::string real = package ? TRttiUtil::ClassNameOf(typeid(*package)) : std::string("nil");
  throw EError(PackageCastErrorText("TUIPackage", TRttiUtil::ClassNameOf(typeid(T)), real));
}
