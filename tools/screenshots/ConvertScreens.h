#pragma once
// The Summary and Convert pages and the session dialogs in a realistic
// state: the example sessions loaded into the wizards and run into a
// throw-away SQLite database.
#include <QWidget>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

using TScreenFactory = std::function<std::unique_ptr<QWidget>()>;

std::vector<std::pair<const char*, TScreenFactory>> ConvertScreens();
