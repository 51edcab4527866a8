/*
 * Checks the main window's title, the application's display name and that the window shows, then
 * checks that the event-loop progress sink runs queued Qt events.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QTimer>

#include "ui/WindowApp.h"
#include "ui/WindowPrompts.h"
#include "ui/main/MainForm.h"

namespace {

TEST(WindowApp, MainWindowIsTitledFerrolune) {
  TWindowPrompts prompts;
  std::unique_ptr<QMainWindow> window = NewMainForm(prompts);
  window->show();
  EXPECT_EQ(window->windowTitle().toStdString(), "Ferrolune");
  EXPECT_EQ(QApplication::applicationDisplayName().toStdString(), "Ferrolune");
  EXPECT_TRUE(window->isVisible());

  // The sink the window hands long work runs Qt's pending events.
  bool ran = false;
  QTimer::singleShot(0, [&] { ran = true; });
  TEventLoopProgressSink sink;
  TProgressSink& handed = sink;
  // The zero-delay timer can only have fired if Progress, called through the base reference,
  // processed pending events.
  handed.Progress(1, 2);
  EXPECT_TRUE(ran);
}

}  // namespace
