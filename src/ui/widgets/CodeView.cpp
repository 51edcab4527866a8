/*
 * Sets up QScintilla views: LanguageOfFile maps a file extension to a language name, NewLexer maps
 * that name to a lexer, and NewCodeView adds fonts, line numbers, scrolling and Esc handling
 * around it. Names without a lexer give plain text in the same fixed-width font.
 */
#include "ui/widgets/CodeView.h"

#include <Qsci/qscilexerbash.h>
#include <Qsci/qscilexerjavascript.h>
#include <Qsci/qscilexerproperties.h>
#include <Qsci/qscilexersql.h>
#include <Qsci/qscilexerxml.h>
#include <Qsci/qsciscintilla.h>

#include <QFontDatabase>
#include <algorithm>
#include <cctype>
#include <string>

#include "ui/widgets/Keyboard.h"

namespace {

// Each lexer is parented to the view, so Qt deletes it with the view; an unknown or empty name
// returns null. JSON is highlighted with the JavaScript lexer.
QsciLexer* NewLexer(std::string_view language, QObject* parent) {
  if (language == "sql") return new QsciLexerSQL(parent);
  if (language == "json") return new QsciLexerJavaScript(parent);
  if (language == "xml") return new QsciLexerXML(parent);
  if (language == "ini") return new QsciLexerProperties(parent);
  if (language == "sh") return new QsciLexerBash(parent);
  return nullptr;
}

}  // namespace

QsciScintilla* NewCodeView(QWidget* parent, std::string_view language, bool readOnly) {
  auto* view = new QsciScintilla(parent);
  const QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  // With a lexer the text is drawn in the lexer's fonts, so the fixed font goes to the lexer;
  // without one it goes to the view.
  if (QsciLexer* lexer = NewLexer(language, view)) {
    lexer->setDefaultFont(font);
    lexer->setFont(font);
    view->setLexer(lexer);
  } else {
    view->setFont(font);
  }
  view->setUtf8(true);
  view->setMarginLineNumbers(0, true);
  view->setMarginWidth(0, "00000");
  view->setBraceMatching(QsciScintilla::SloppyBraceMatch);
  view->setReadOnly(readOnly);
  // A horizontal scroll bar only while a line is wider than the view.
  view->SendScintilla(QsciScintillaBase::SCI_SETSCROLLWIDTH, 1);
  view->SendScintilla(QsciScintillaBase::SCI_SETSCROLLWIDTHTRACKING, 1);
  // In a dialog, Esc in a view to read closes the dialog.
  if (readOnly) EscapeClosesDialog(view);
  return view;
}

std::string_view LanguageOfFile(std::string_view fileName) {
  const auto dot = fileName.rfind('.');
  if (dot == std::string_view::npos) return "";
  // The extension is lowercased, so "Data.JSON" maps to "json"; a name ending in a dot gives an
  // empty extension and so "".
  std::string ext(fileName.substr(dot + 1));
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  if (ext == "sql") return "sql";
  if (ext == "json" || ext == "jsonl" || ext == "ndjson") return "json";
  if (ext == "xml") return "xml";
  if (ext == "ini" || ext == "jif" || ext == "jin") return "ini";
  if (ext == "sh" || ext == "bat") return "sh";
  return "";
}
