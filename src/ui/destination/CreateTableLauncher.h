#pragma once
// The "Create Table" dialog as the database tree opens it.
#include <string>

class QWidget;
class TDBObjectFactory;
class TPrompts;

// A new empty table on the destination database; true when one was created.
bool ShowCreateNewTable(QWidget* parent, TPrompts& prompts, TDBObjectFactory& db);
// "View Table Struct": the table's columns and indexes, view only.
void ShowTableStruct(QWidget* parent, TPrompts& prompts, TDBObjectFactory& db, const std::string& table);
