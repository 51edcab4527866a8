#pragma once
// Macros of an SQL text: a name written right after a single "&" outside
// strings and comments ("&&name" is a defined-value reference instead).
#include <map>
#include <string>
#include <vector>

// Names in order of first appearance, each once.
std::vector<std::string> FindSqlMacros(const std::string& sql);
// Every macro of the text with a value in values replaced by it.
std::string ReplaceSqlMacros(const std::string& sql, const std::map<std::string, std::string>& values);
// Lines that start with "DEFINE" (the editor's own, unknown to the engine)
// turned into blanks of the same length, so error positions still fit.
std::string BlankDefineLines(std::string sql);
