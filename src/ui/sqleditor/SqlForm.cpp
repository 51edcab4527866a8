#include "ui/sqleditor/SqlForm.h"

// Stand-in until the SQL editor lands.
TSqlForm::TSqlForm(TSqliteConnection*, QWidget* parent) : QWidget(parent) { setObjectName("SqlForm"); }
TSqlForm::~TSqlForm() = default;
void TSqlForm::SetSqlText(const std::string&) {}
std::string TSqlForm::SqlText() const { return {}; }
void TSqlForm::LoadFromFile(const std::string&) {}
void TSqlForm::ExecuteSql() {}
bool TSqlForm::IsRunning() const { return false; }
void TSqlForm::StopRunning() {}
