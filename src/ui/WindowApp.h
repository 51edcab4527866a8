#pragma once
// The window application: Qt start-up, the main window and the event loop.
#include <memory>

class QMainWindow;

// Runs until the main window closes; returns the event loop's status.
int RunWindowApplication(int argc, char** argv);
// Names the application, keeps C number formatting and lets long runs
// process pending events (needs a QApplication).
void ConfigureWindowApplication();
// The main window as the window application shows it (needs a QApplication).
std::unique_ptr<QMainWindow> CreateMainWindow();
