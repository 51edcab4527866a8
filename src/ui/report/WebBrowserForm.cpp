/*
 * Shows the report service's answer as HTML in a dialog: Document normalises the text, and the
 * constructor puts it into a text browser that fills the window.
 */
#include "ui/report/WebBrowserForm.h"

#include <QTextBrowser>
#include <QVBoxLayout>

QString TWebBrowserForm::Document(const std::string& answer) {
  // Decoded as UTF-8 and trimmed, so "  <p>ok</p>\n" becomes "<p>ok</p>" and then
  // "<html><p>ok</p>"; the check is case-sensitive, so "<HTML>" still gets the prefix.
  QString html = QString::fromUtf8(answer.data(), static_cast<qsizetype>(answer.size())).trimmed();
  if (!html.startsWith("<html>")) html.prepend("<html>");
  return html;
}

TWebBrowserForm::TWebBrowserForm(QWidget* parent, const std::string& answer) : QDialog(parent) {
  setObjectName("WebBrowserForm");
  setWindowTitle("Web Browser");
  resize(584, 362);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  FBrowser = new QTextBrowser;
  FBrowser->setObjectName("WebBrowser");
  // A clicked link opens in the desktop's browser instead of inside this page.
  FBrowser->setOpenExternalLinks(true);
  FBrowser->setHtml(Document(answer));
  layout->addWidget(FBrowser);
}
