#pragma once
// The Target page, "Create Table" and "Sql Message" in a realistic state:
// the example orders file against the example orders table.
#include <QWidget>
#include <memory>
#include <string>

std::unique_ptr<QWidget> TargetPageScreen(const std::string& examples);
std::unique_ptr<QWidget> CreateTableScreen(bool sqlView);
std::unique_ptr<QWidget> SqlMessageScreen();
