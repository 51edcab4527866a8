#pragma once
// A statement a window command runs (dropping a table) may wait seconds for
// another process's lock. It runs on a worker that holds the connection for
// it, while the window stays painted under the hourglass; when it takes
// longer than a moment a modal box offers Stop, which ends the wait.
#include <functional>

class QWidget;
class TSqliteConnection;

// True when work ran to its end; false when the user stopped it. Rethrows
// what work raised unless it was stopped.
bool RunOnConnection(QWidget* parent, TSqliteConnection* connection, const std::function<void()>& work);
