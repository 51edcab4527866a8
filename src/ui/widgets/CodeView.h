#pragma once
// Code and text views with highlighting: QScintilla with the lexer of a
// language and a monospace font, shared by the SQL editor and the viewers.
#include <string_view>

class QWidget;
class QsciScintilla;

// language: "sql", "json", "xml", "ini", "sh" or "" (plain text).
QsciScintilla* NewCodeView(QWidget* parent, std::string_view language, bool readOnly);
// The language of a file by its extension (.sql, .json, .xml, .ini, .sh/.bat); "" otherwise.
std::string_view LanguageOfFile(std::string_view fileName);
