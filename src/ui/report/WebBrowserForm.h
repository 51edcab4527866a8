#pragma once
// "Web Browser": the report service's answer as a read-only HTML page (no scripts run).
#include <QDialog>
#include <string>

class QTextBrowser;

class TWebBrowserForm : public QDialog {
  Q_OBJECT
 public:
  TWebBrowserForm(QWidget* parent, const std::string& answer);
  // The answer trimmed, with "<html>" put in front when it does not start with it.
  static QString Document(const std::string& answer);
  QTextBrowser* Browser() const { return FBrowser; }

 private:
  QTextBrowser* FBrowser = nullptr;
};
